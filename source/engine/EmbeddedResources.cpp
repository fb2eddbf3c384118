/*
 * Looks up data compiled into the binary by its resource name; a null or empty name, or a build
 * without BinaryData.h, gives null and size 0.
 */
#include "engine/EmbeddedResources.h"

#if __has_include(<BinaryData.h>)
 #include <BinaryData.h>
 #define ZORVEL_HAS_RESOURCES 1
#endif

namespace zorvel
{
const char* findEmbeddedResource (const char* resourceName, int& sizeInBytes) noexcept
{
    sizeInBytes = 0;
#if ZORVEL_HAS_RESOURCES
    if (resourceName != nullptr && *resourceName != 0)
        return BinaryData::getNamedResource (resourceName, sizeInBytes);
#else
    (void) resourceName;
#endif
    return nullptr;
}
} // namespace zorvel
