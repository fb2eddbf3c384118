#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace zorvel::test
{
/** Points HOME at a fresh empty folder for the life of the object, so that
    the instrument's per-user files land somewhere private. */
class ScopedTemporaryHome
{
public:
    ScopedTemporaryHome()
        : previous (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          folder (juce::File::createTempFile ("zorvel-home"))
    {
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedTemporaryHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& path() const noexcept { return folder; }

private:
    juce::String previous;
    juce::File folder;
};
} // namespace zorvel::test
