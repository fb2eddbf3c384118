#include "persistence/ModeFile.h"

#include "persistence/SafeFiles.h"
#include "persistence/SafeXml.h"
#include "persistence/UserFolders.h"

#include <cstring>

namespace zorvel::modefile
{
juce::File location()
{
    auto folder = UserFolders::productSettingsFolder();
    folder.createDirectory(); // outcome ignored: a missing folder simply means the base level
    return folder.getChildFile ("Mode.setting");
}

void write (bool catLevel)
{
    const auto file = location();
    const juce::String word (catLevel ? "Whiskel" : "Zorvel");

    // Every preset load and level change writes the file; a file that already holds exactly
    // the word is left as it is (no write and flush to the disk each time).
    juce::MemoryBlock bytes;
    if (readRegularFile (file, 4096, bytes, false) && bytes.getSize() == word.getNumBytesAsUTF8()
        && std::memcmp (bytes.getData(), word.toRawUTF8(), bytes.getSize()) == 0)
        return;

    // Written through a temporary file in the same folder that replaces the old one only once
    // all of it is on the disk; a failed write (a full disk) keeps the old content and is ignored.
    replaceFileSafely (file, word);
}

bool namesCatLevel()
{
    const auto file = location();
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    // A file of that size cannot hold one padded word; anything that is not text is not the word
    // either; a pipe or a device in its place is not read at all.
    juce::MemoryBlock bytes;
    juce::String text;
    return readRegularFile (file, 4096, bytes, true)
           && decodeUntrustedText (bytes.getData(), bytes.getSize(), text)
           && text.trim().equalsIgnoreCase ("Whiskel");
}
} // namespace zorvel::modefile
