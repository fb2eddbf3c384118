#include "persistence/HiddenFiles.h"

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
/** A ".hidden" list larger than this is not ours to rewrite. */
constexpr juce::int64 maxListBytes = 1024 * 1024;

bool isListableName (const juce::String& name)
{
    return name.isNotEmpty() && ! name.containsAnyOf ("\r\n");
}

juce::StringArray readList (const juce::File& list)
{
    juce::StringArray lines;
    if (list.existsAsFile() && list.getSize() <= maxListBytes)
        lines.addLines (list.loadFileAsString());
    // A final line break leaves an empty last entry; it is not a name.
    while (! lines.isEmpty() && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);
    return lines;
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
    return isListableName (file.getFileName()) && readList (listFileFor (file)).contains (file.getFileName());
#endif
}

void SystemHiddenFileFlags::setHidden (const juce::File& file, bool hidden)
{
#if JUCE_MAC
    struct stat info;
    const auto path = file.getFullPathName().toRawUTF8();
    if (::stat (path, &info) != 0)
        return;
    const auto flags = hidden ? (info.st_flags | UF_HIDDEN) : (info.st_flags & ~(decltype (info.st_flags)) UF_HIDDEN);
    if (flags != info.st_flags)
        ::chflags (path, flags);
#else
    const auto name = file.getFileName();
    const auto list = listFileFor (file);
    if (! isListableName (name) || ! file.getParentDirectory().isDirectory() || list.isDirectory())
        return;
    if (list.existsAsFile() && list.getSize() > maxListBytes)
        return;

    auto lines = readList (list);
    const bool listed = lines.contains (name);
    if (listed == hidden)
        return;

    if (hidden)
        lines.add (name);
    else
        lines.removeString (name);

    if (lines.isEmpty())
    {
        list.deleteFile();
        return;
    }

    // Written through a temporary file, so an interrupted write keeps the old list.
    list.replaceWithText (lines.joinIntoString ("\n") + "\n", false, false, "\n");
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
