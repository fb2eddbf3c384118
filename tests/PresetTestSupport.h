/*
 * Supplies test doubles and byte loaders for preset tests. The flag recorder keeps a current mark
 * per full path next to a log of calls in order, so a test can check both the final state and how
 * it was reached.
 */
#pragma once

#include "persistence/EmbeddedResources.h"
#include "persistence/HiddenFiles.h"

#include <map>
#include <vector>

namespace zorvel::test
{
/** Hidden marks kept in memory, with every change recorded. */
class RecordingHiddenFlags final : public HiddenFileFlags
{
public:
    struct Call { juce::String path; bool hidden; };

    bool isHidden (const juce::File& file) const override
    {
        // A path without a mark reads as visible; use markOf to tell it from one set to visible.
        const auto found = marks.find (file.getFullPathName());
        return found != marks.end() && found->second;
    }

    void setHidden (const juce::File& file, bool hidden) override
    {
        // Logged even when the mark does not change, so repeated calls can be counted.
        calls.push_back ({ file.getFullPathName(), hidden });
        marks[file.getFullPathName()] = hidden;
    }

    /** The last mark set on the file: 1 hidden, 0 visible, -1 never touched. */
    int markOf (const juce::File& file) const
    {
        const auto found = marks.find (file.getFullPathName());
        return found == marks.end() ? -1 : (found->second ? 1 : 0);
    }

    std::map<juce::String, bool> marks;
    std::vector<Call> calls;
};

inline juce::MemoryBlock embeddedBytes (const char* resourceName)
{
    int size = 0;
    const char* data = findEmbeddedResource (resourceName, size);
    // An unknown name gives an empty block.
    return data != nullptr ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
}

inline juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace zorvel::test
