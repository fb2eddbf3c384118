#include "persistence/ModeFile.h"

#include "persistence/SafeXml.h"
#include "persistence/UserFolders.h"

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
    // Written through a temporary file in the same folder; a failed write keeps the old content.
    location().replaceWithText (catLevel ? "Whiskel" : "Zorvel", false, false, "\r\n");
}

bool namesCatLevel()
{
    const auto file = location();
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    // A file of that size cannot hold one padded word; anything that is not text is not the word either.
    juce::MemoryBlock bytes;
    juce::String text;
    return file.getSize() <= 4096 && file.loadFileAsData (bytes)
           && decodeUntrustedText (bytes.getData(), bytes.getSize(), text)
           && text.trim().equalsIgnoreCase ("Whiskel");
}
} // namespace zorvel::modefile
