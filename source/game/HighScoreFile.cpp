#include "game/HighScoreFile.h"

#include "persistence/SafeFiles.h"
#include "persistence/SafeXml.h"
#include "persistence/UserFolders.h"

#include <algorithm>

namespace zorvel::game
{
HighScoreFile::HighScoreFile() : HighScoreFile (defaultLocation()) {}

HighScoreFile::HighScoreFile (juce::File location) : file (std::move (location)) {}

juce::File HighScoreFile::defaultLocation()
{
    auto folder = UserFolders::productSettingsFolder();
    folder.createDirectory(); // outcome ignored: the write then fails and is ignored too
    return folder.getChildFile ("GyrabbleHighScores.xml");
}

HighScoreFile::Contents HighScoreFile::read() const
{
    if (file.getFullPathName().isEmpty() || ! somethingAt (file) || file.isDirectory())
        return {};

    if (const auto xml = parseUntrustedXmlFile (file, highScoreXmlLimits))
        if (auto table = HighScoreTable::fromDocument (*xml))
            return { Found::table, std::move (*table) };

    return { Found::unreadable, {} };
}

bool HighScoreFile::moveUnreadableAside()
{
    const auto wanted = file.getSiblingFile (file.getFileNameWithoutExtension() + ".unreadable" + file.getFileExtension());
    return moveAsideWithoutReplacing (file, wanted, movedAside);
}

void HighScoreFile::mergeInto (HighScoreTable& table)
{
    auto contents = read();
    if (contents.found == Found::unreadable)
        moveUnreadableAside();
    if (contents.found != Found::table)
        return;

    for (const auto& entry : contents.table.entries())
        table.offer (entry);
    known = contents.table;
}

bool HighScoreFile::mergeAndWrite (HighScoreTable& table)
{
    const auto contents = read();
    if (contents.found == Found::unreadable && ! moveUnreadableAside())
        return false;

    // Entries this instance knows of and has since dropped (a renamed run, one pushed out of
    // the three) stay dropped; everything else in the file was written by someone else.
    for (const auto& entry : contents.table.entries())
    {
        const auto& ours = known.entries();
        if (std::find (ours.begin(), ours.end(), entry) == ours.end())
            table.offer (entry);
    }

    if (! replaceFileSafely (file, table.toFileText()))
        return false;
    known = table;
    return true;
}
} // namespace zorvel::game
