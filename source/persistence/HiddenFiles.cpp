#include "persistence/HiddenFiles.h"

#include "persistence/SafeFiles.h"
#include "persistence/SafeXml.h"

#include <cstring>
#include <map>
#include <unordered_set>
#include <vector>

#if JUCE_MAC
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace zorvel
{
namespace
{
HiddenFileFlags* currentFlags = nullptr;

#if ! JUCE_MAC
bool isListableName (const juce::String& name)
{
    return name.isNotEmpty() && ! name.containsAnyOf ("\r\n");
}

/** A folder's list as it stands (no list at all is an empty one). False when a list is
    there that is not ours to read or rewrite: no regular file, too large, or not plain
    UTF-8 text (a NUL or a malformed sequence would be lost in a rewrite). */
bool readList (const juce::File& list, juce::StringArray& lines)
{
    lines.clear();
    if (! somethingAt (list))
        return true;

    juce::MemoryBlock bytes;
    juce::String text;
    if (! readRegularFile (list, SystemHiddenFileFlags::maxListBytes, bytes, false)
        || std::memchr (bytes.getData(), 0, bytes.getSize()) != nullptr
        || ! decodeUntrustedText (bytes.getData(), bytes.getSize(), text))
        return false;

    lines.addLines (text);
    // A final line break leaves an empty last entry; it is not a name.
    while (! lines.isEmpty() && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);
    return true;
}

/** Adds (hidden) or removes the names in one folder's list: read once, changed in memory, written once. */
void updateList (const juce::File& folder, const juce::StringArray& names, bool hidden)
{
    const auto list = folder.getChildFile (".hidden");
    juce::StringArray lines;
    if (! folder.isDirectory() || ! readList (list, lines))
        return;

    const auto linesBefore = lines.size();
    if (hidden)
    {
        std::unordered_set<juce::String> listed (lines.begin(), lines.end());
        for (const auto& name : names)
            if (listed.insert (name).second)
                lines.add (name);
    }
    else
    {
        const std::unordered_set<juce::String> removed (names.begin(), names.end());
        juce::StringArray kept;
        kept.ensureStorageAllocated (lines.size());
        for (const auto& line : lines)
            if (removed.count (line) == 0)
                kept.add (line);
        lines.swapWith (kept);
    }

    if (lines.size() == linesBefore)
        return;

    if (lines.isEmpty())
        list.deleteFile();
    else
        replaceFileSafely (list, lines.joinIntoString ("\n") + "\n");
}
#endif
} // namespace

juce::File SystemHiddenFileFlags::listFileFor (const juce::File& file)
{
    return file.getParentDirectory().getChildFile (".hidden");
}

bool SystemHiddenFileFlags::isHidden (const juce::File& file) const
{
#if JUCE_MAC
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_flags & UF_HIDDEN) != 0;
#else
    juce::StringArray lines;
    return isListableName (file.getFileName()) && readList (listFileFor (file), lines) && lines.contains (file.getFileName());
#endif
}

void SystemHiddenFileFlags::setHidden (const juce::File& file, bool hidden)
{
    setHiddenForAll ({ file }, hidden);
}

void SystemHiddenFileFlags::setHiddenForAll (const juce::Array<juce::File>& files, bool hidden)
{
#if JUCE_MAC
    for (const auto& file : files)
    {
        struct stat info;
        const auto path = file.getFullPathName().toRawUTF8();
        if (::stat (path, &info) != 0)
            continue;
        const auto flags = hidden ? (info.st_flags | UF_HIDDEN) : (info.st_flags & ~(decltype (info.st_flags)) UF_HIDDEN);
        if (flags != info.st_flags)
            ::chflags (path, flags);
    }
#else
    // Grouped by folder, folders in the order they first come up.
    std::vector<std::pair<juce::File, juce::StringArray>> folders;
    std::map<juce::String, size_t> indexOfFolder;
    for (const auto& file : files)
    {
        const auto name = file.getFileName();
        if (! isListableName (name))
            continue;

        const auto folder = file.getParentDirectory();
        const auto [found, added] = indexOfFolder.emplace (folder.getFullPathName(), folders.size());
        if (added)
            folders.push_back ({ folder, {} });
        folders[found->second].second.add (name);
    }

    for (const auto& [folder, names] : folders)
        updateList (folder, names, hidden);
#endif
}

HiddenFileFlags& presetHiddenFileFlags()
{
    static SystemHiddenFileFlags system;
    return currentFlags != nullptr ? *currentFlags : system;
}

ScopedPresetHiddenFileFlags::ScopedPresetHiddenFileFlags (HiddenFileFlags& replacement)
    : previous (currentFlags)
{
    currentFlags = &replacement;
}

ScopedPresetHiddenFileFlags::~ScopedPresetHiddenFileFlags()
{
    currentFlags = previous;
}
} // namespace zorvel
