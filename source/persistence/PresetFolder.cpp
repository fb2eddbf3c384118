#include "persistence/PresetFolder.h"

#include "persistence/EmbeddedResources.h"
#include "persistence/SafeXml.h"
#include "persistence/UserFolders.h"

#include <atomic>
#include <cstring>

namespace zorvel
{
namespace
{
/** The legacy folders are migrated once per process, by whichever getter runs first. */
std::atomic<bool> migrated { false };

const PresetLevelInfo levelInfos[] = {
    { "zrvel", "Zorvel", "zorvelPresetVersion", 7, false },
    { "wskl", "Whiskel", "whiskelPresetVersion", 7, true },
    { "gyrb", "Gyrabble", "gyrabblePresetVersion", 2, true },
};

/** Whether a file name (UTF-8) ends in the extension after a dot, ignoring ASCII case. */
bool nameHasExtension (const char* name, const juce::String& extension)
{
    const auto* ext = extension.toRawUTF8();
    const auto nameLength = std::strlen (name), extLength = std::strlen (ext);
    if (nameLength < extLength + 1 || name[nameLength - extLength - 1] != '.')
        return false;

    const auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };
    for (size_t i = 0; i < extLength; ++i)
        if (lower (name[nameLength - extLength + i]) != lower (ext[i]))
            return false;
    return true;
}

/** Every regular file below the folder with the extension, hidden ones included. Symbolic
    links are not followed, to folders or to anything else: a link to a large tree cannot make
    this slow, and a pipe or a device is never taken for a preset. */
juce::Array<juce::File> filesBelow (const juce::File& folder, const juce::String& extension)
{
    return regularFilesBelow (folder, [&extension] (const char* name) { return nameHasExtension (name, extension); });
}

bool samePathIgnoringCase (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}

/** The level's factory presets that are missing, written out; returns the factory files now there. */
juce::Array<juce::File> writeMissingFactoryPresetFiles (const juce::File& folder, PresetLevel level)
{
    juce::Array<juce::File> present;
    for (const auto& entry : factoryPresets (level))
    {
        const auto target = folder.getChildFile (entry.fileName);
        if (! target.existsAsFile())
        {
            int size = 0;
            const char* data = findEmbeddedResource (entry.resourceName, size);
            if (data != nullptr && size > 0)
                writeNewFile (target, data, (size_t) size); // never replaces a file or folder already there
        }

        if (target.existsAsFile())
            present.add (target);
    }
    return present;
}
} // namespace

const PresetLevelInfo& presetLevelInfo (PresetLevel level) noexcept
{
    return levelInfos[(int) level];
}

juce::File presetFolderLocation()
{
    return UserFolders::documents().getChildFile ("Brimvale Audio").getChildFile ("Zorvel").getChildFile ("Presets");
}

juce::Array<juce::File> legacyPresetFolders()
{
    const auto base = UserFolders::documents().getChildFile ("Brimvale Audio");
    return { base.getChildFile ("zorvel").getChildFile ("Presets"), base.getChildFile ("Whiskel").getChildFile ("Presets") };
}

FactoryPresetTable factoryPresets (PresetLevel level) noexcept
{
    switch (level)
    {
        case PresetLevel::base: return { zorvelFactoryPresets, (int) std::size (zorvelFactoryPresets) };
        case PresetLevel::cat:  return { whiskelFactoryPresets, (int) std::size (whiskelFactoryPresets) };
        case PresetLevel::game: return { gyrabbleFactoryPresets, (int) std::size (gyrabbleFactoryPresets) };
    }
    return {};
}

bool isFactoryPresetFileName (const juce::String& fileName, PresetLevel level)
{
    const auto name = asciiLowerCase (fileName);
    for (const auto& entry : factoryPresets (level))
        if (name == asciiLowerCase (entry.fileName))
            return true;
    return false;
}

juce::String asciiLowerCase (const juce::String& text)
{
    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        result += (c >= 'A' && c <= 'Z') ? (juce::juce_wchar) (c - 'A' + 'a') : c;
    }
    return result;
}

//==============================================================================
size_t maxPresetFileBytes() noexcept
{
    return maxFileBytes (presetXmlLimits);
}

bool copyToNewFile (const juce::File& source, const juce::File& target)
{
    juce::MemoryBlock bytes;
    return readRegularFile (source, maxPresetFileBytes(), bytes, false) && writeNewFile (target, bytes.getData(), bytes.getSize());
}

//==============================================================================
void migrateLegacyPresetFolders (const juce::File& presetFolder, HiddenFileFlags& flags)
{
    for (const auto& legacy : legacyPresetFolders())
    {
        if (legacy.getFullPathName().isEmpty() || ! legacy.isDirectory() || samePathIgnoringCase (legacy, presetFolder))
            continue;

        // Base presets first, then cat presets; game presets stay where they are.
        auto files = filesBelow (legacy, "zrvel");
        files.addArray (filesBelow (legacy, "wskl"));

        juce::Array<juce::File> catTargets;
        for (const auto& source : files)
        {
            // Built by hand: a relative path starting with "~" must not turn into a home-folder path.
            const auto target = juce::File (presetFolder.getFullPathName() + juce::File::getSeparatorString()
                                             + source.getRelativePathFrom (legacy));
            target.getParentDirectory().createDirectory();

            if (! target.existsAsFile() && ! samePathIgnoringCase (source, target))
            {
                if (target.isDirectory() && target.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
                    target.deleteFile(); // an empty folder in the way goes; a full one blocks the copy

                copyToNewFile (source, target); // a source that went away meanwhile is simply not copied
            }

            if (nameHasExtension (target.getFileName().toRawUTF8(), "wskl") && target.exists())
                catTargets.add (target);
        }
        flags.setHiddenForAll (catTargets, true);
    }
}

juce::File commonPresetDirectory (HiddenFileFlags& flags)
{
    const auto folder = presetFolderLocation();
    folder.createDirectory();

    if (! migrated.exchange (true))
        migrateLegacyPresetFolders (folder, flags);

    return folder;
}

void writeMissingFactoryPresets (const juce::File& folder, PresetLevel level, HiddenFileFlags& flags)
{
    flags.setHiddenForAll (writeMissingFactoryPresetFiles (folder, level), presetLevelInfo (level).hiddenInFileBrowser);
}

void applyPresetVisibilityPolicy (const juce::File& folder, const juce::String& extension, bool hidden, HiddenFileFlags& flags)
{
    flags.setHiddenForAll (filesBelow (folder, extension), hidden);
}

juce::File preparePresetFolder (PresetLevel level, HiddenFileFlags& flags)
{
    const auto& info = presetLevelInfo (level);
    const auto folder = commonPresetDirectory (flags);

    // The tree as it was, then the factory files, the ones written just now among them.
    auto files = filesBelow (folder, info.extension);
    for (const auto& factory : writeMissingFactoryPresetFiles (folder, level))
        files.addIfNotAlreadyThere (factory);

    flags.setHiddenForAll (files, info.hiddenInFileBrowser);
    return folder;
}
} // namespace zorvel
