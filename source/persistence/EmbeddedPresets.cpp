/*
 * Finds an embedded resource, parses its bytes as XML and builds a ValueTree, giving up with an
 * invalid tree at the first failure.
 */
#include "persistence/EmbeddedPresets.h"

#include "persistence/EmbeddedResources.h"
#include "persistence/SafeXml.h"

namespace zorvel
{
juce::ValueTree readEmbeddedPatch (const char* resourceName)
{
    int size = 0;
    const char* data = findEmbeddedResource (resourceName, size);
    // The first byte is read only once the size is known to be positive.
    if (data == nullptr || size <= 0 || data[0] == 0)
        return {};

    auto xml = parseUntrustedXmlBytes (data, (size_t) size);
    if (xml == nullptr)
        return {};

    auto tree = valueTreeFromUntrustedXml (*xml);
    return tree.hasType ("PARAMETERS") ? tree : juce::ValueTree();
}
} // namespace zorvel
