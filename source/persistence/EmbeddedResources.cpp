/*
 * Guards the BinaryData lookup so that a null or empty name gives null and size 0 without reaching
 * it.
 */
#include "persistence/EmbeddedResources.h"

#include <BinaryData.h>

namespace zorvel
{
const char* findEmbeddedResource (const char* resourceName, int& sizeInBytes) noexcept
{
    sizeInBytes = 0;
    if (resourceName == nullptr || *resourceName == 0)
        return nullptr;
    return BinaryData::getNamedResource (resourceName, sizeInBytes);
}
} // namespace zorvel
