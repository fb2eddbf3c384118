#include "persistence/PresetFolder.h"

#include "persistence/EmbeddedResources.h"
#include "persistence/UserFolders.h"

#include <atomic>
#include <cerrno>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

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

bool hasExtension (const juce::File& file, const juce::String& extension)
{
    return asciiLowerCase (file.getFileExtension()) == "." + asciiLowerCase (extension);
}

/** Every file below the folder with the extension, hidden ones included. Symbolic links
    to folders are not followed, so a link to a large tree cannot make this slow. */
juce::Array<juce::File> filesBelow (const juce::File& folder, const juce::String& extension)
{
    juce::Array<juce::File> found;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles, juce::File::FollowSymlinks::no))
        if (hasExtension (entry.getFile(), extension))
            found.add (entry.getFile());

    // Directory order is the file system's; keep ours stable.
    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b) { return a.getFullPathName() < b.getFullPathName(); });
    return found;
}

bool samePathIgnoringCase (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase (b.getFullPathName());
}

/** Something (a file, a folder, a link, even a dangling one) stands at this path. */
bool somethingAt (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.exists();
#else
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
#endif
}

juce::File temporarySibling (const juce::File& target)
{
    for (;;)
    {
        const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
        // Starts with a dot and ends in something that is no preset extension.
        auto temp = target.getSiblingFile ("." + target.getFileName() + ".partial-" + suffix);
        if (! somethingAt (temp))
            return temp;
    }
}

/** Moves a finished temporary file to the target unless something is already there. */
bool publish (const juce::File& temp, const juce::File& target)
{
#if JUCE_WINDOWS
    const bool moved = ! target.exists() && temp.moveFileTo (target);
#else
    bool moved = ::link (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
    if (! moved && errno != EEXIST && ! somethingAt (target))
        // File systems without hard links: a rename, now that nothing is at the target.
        moved = ::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
#endif
    temp.deleteFile();
    return moved;
}

template <typename WriteFunction>
bool writeThroughTemporary (const juce::File& target, WriteFunction&& write)
{
    if (target.getFileName().isEmpty() || somethingAt (target) || ! target.getParentDirectory().isDirectory())
        return false;

    const auto temp = temporarySibling (target);
    bool written = false;
    {
        juce::FileOutputStream out (temp, 16384);
        if (out.openedOk())
        {
            written = write (out);
            out.flush(); // also syncs the data to the disk
            written = written && out.getStatus().wasOk();
        }
    }

    if (! written)
    {
        temp.deleteFile();
        return false;
    }
    return publish (temp, target);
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
bool writeNewFile (const juce::File& target, const void* data, size_t size)
{
    return writeThroughTemporary (target, [&] (juce::FileOutputStream& out) { return out.write (data, size); });
}

bool copyToNewFile (const juce::File& source, const juce::File& target)
{
    juce::FileInputStream in (source);
    if (! in.openedOk())
        return false;

    const auto expected = in.getTotalLength();
    return writeThroughTemporary (target, [&] (juce::FileOutputStream& out) { return out.writeFromInputStream (in, -1) == expected; });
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

                if (source.existsAsFile())
                    copyToNewFile (source, target);
            }

            if (hasExtension (target, "wskl") && target.exists())
                flags.setHidden (target, true);
        }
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
    const bool hidden = presetLevelInfo (level).hiddenInFileBrowser;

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
            flags.setHidden (target, hidden);
    }
}

void applyPresetVisibilityPolicy (const juce::File& folder, const juce::String& extension, bool hidden, HiddenFileFlags& flags)
{
    for (const auto& file : filesBelow (folder, extension))
        if (file.exists())
            flags.setHidden (file, hidden);
}

juce::File preparePresetFolder (PresetLevel level, HiddenFileFlags& flags)
{
    const auto& info = presetLevelInfo (level);
    const auto folder = commonPresetDirectory (flags);
    writeMissingFactoryPresets (folder, level, flags);
    applyPresetVisibilityPolicy (folder, info.extension, info.hiddenInFileBrowser, flags);
    return folder;
}
} // namespace zorvel
