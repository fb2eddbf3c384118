#include "GameTestSupport.h"
#include "game/HighScoreTable.h"
#include "parameters/StateKeys.h"
#include "persistence/SafeXml.h"
#include "persistence/ScoreGuard.h"

#include <gtest/gtest.h>

using zorvel::game::HighScoreTable;
using Entry = HighScoreTable::Entry;

namespace
{
std::vector<Entry> entriesOf (const HighScoreTable& table) { return table.entries(); }

HighScoreTable tableOf (std::initializer_list<Entry> entries)
{
    HighScoreTable table;
    for (const auto& e : entries)
        table.offer (e);
    return table;
}

const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
} // namespace

TEST (HighScores, ScoreNumbersSaturateInsteadOfWrapping)
{
    struct Case { juce::var value; int lo, hi, expected; };
    const int max = zorvel::maxGyrabbleScore;
    const Case cases[] = {
        { "4294967297", 0, max, max },          // no wrap-around to 1
        { "99999999999999999999999", 0, max, max },
        { "12abc", 0, max, 12 },                 // leading digits, as the C library reads them
        { "  +7", 0, max, 7 },
        { "  -5", 0, max, 0 },
        { "1e9", 0, max, 1 },
        { "abc", 0, max, 0 },
        { "", 0, max, 0 },
        { "-2147483649", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min() },
        { (juce::int64) 5000000000LL, 0, max, max },
        { 123456789, 0, max, max },
        { -3, 0, max, 0 },
        { 12.9, 0, max, 12 },
        { std::numeric_limits<double>::quiet_NaN(), 0, max, 0 },
        { juce::var(), 0, max, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zorvel::saturatedWholeNumber (c.value, c.lo, c.hi), c.expected) << c.value.toString();
}

TEST (HighScores, EachPlayerKeepsTheirBestAndTheTableSortsHighestFirst)
{
    // Names compare trimmed and without ASCII case; a lower score never replaces a higher one.
    auto table = tableOf ({ { 500, "mo" }, { 900, " MO " }, { 300, "Al" }, { 200, "al" }, { 700, "Cy" }, { 100, "Di" } });
    EXPECT_EQ (entriesOf (table), (std::vector<Entry> { { 900, "MO" }, { 700, "Cy" }, { 300, "Al" } }));

    table.offer ({ 800, "mO" });
    EXPECT_EQ (table.entries().front(), (Entry { 900, "MO" }));
    EXPECT_EQ (table.aboutLines(), juce::StringArray ({ "1. MO  00000900", "2. CY  00000700", "3. AL  00000300" }));

    // Unusable entries are refused; long names keep 24 characters, and the about line shows 16 in upper case.
    HighScoreTable other;
    other.offer ({ 0, "Zero" });
    other.offer ({ 50, "   " });
    other.offer ({ 123456789, "Abcdefghijklmnopqrstuvwxyz" });
    ASSERT_EQ (other.entries().size(), 1u);
    EXPECT_EQ (other.entries()[0], (Entry { zorvel::maxGyrabbleScore, "Abcdefghijklmnopqrstuvwx" }));
    EXPECT_EQ (other.aboutLines(), juce::StringArray ({ "1. ABCDEFGHIJKLMNOP  99999999", "2. ---  00000000", "3. ---  00000000" }));

    EXPECT_EQ (HighScoreTable().aboutLines(), juce::StringArray ({ "1. ---  00000000", "2. ---  00000000", "3. ---  00000000" }));
}

TEST (HighScores, ImportTakesTheFirstThreeUsableEntriesInDocumentOrder)
{
    const auto xml = zorvel::parseUntrustedXml (
        "<gyrabble_high_scores version=\"7\">"
        "<ENTRY score=\"0\" name=\"Zero\"/>"
        "<entry score=\"500\" name=\"  Mo  \"/>"                    // tag in other letter case; name trimmed
        "<ENTRY SCORE=\"900\" name=\"Caps\"/>"                      // attribute spelled otherwise: score 0, skipped
        "<OTHER score=\"800\" name=\"Other\"/>"
        "<ENTRY score=\"4294967297\" name=\"Wrap\"/>"               // saturated, not wrapped
        "<ENTRY score=\"12\" name=\"\"/>"
        "<ENTRY score=\"700\" name=\"Abcdefghijklmnopqrstuvwxyz01\"/>"
        "<ENTRY score=\"999\" name=\"Fourth\"/>"                    // past the first three usable ones
        "</gyrabble_high_scores>");
    ASSERT_NE (xml, nullptr);

    const auto table = HighScoreTable::fromDocument (*xml);
    ASSERT_TRUE (table.has_value());
    EXPECT_EQ (entriesOf (*table), (std::vector<Entry> { { zorvel::maxGyrabbleScore, "Wrap" },
                                                          { 700, "Abcdefghijklmnopqrstuvwx" },
                                                          { 500, "Mo" } }));

    EXPECT_FALSE (HighScoreTable::fromDocument (*zorvel::parseUntrustedXml ("<HIGH_SCORES><ENTRY score=\"5\" name=\"A\"/></HIGH_SCORES>")));
    const auto empty = HighScoreTable::fromDocument (*zorvel::parseUntrustedXml ("<GYRABBLE_HIGH_SCORES/>"));
    ASSERT_TRUE (empty.has_value());
    EXPECT_TRUE (empty->entries().empty());
}

TEST (HighScores, TheFileHoldsExactlyTheDeclarationCrlfAndTheEntries)
{
    EXPECT_EQ (tableOf ({ { 20, "B&o \"x\"" }, { 5000, "Al" } }).toFileText(),
               declaration + "<GYRABBLE_HIGH_SCORES version=\"1\">\r\n"
                             "  <ENTRY score=\"5000\" name=\"Al\"/>\r\n"
                             "  <ENTRY score=\"20\" name=\"B&amp;o &quot;x&quot;\"/>\r\n"
                             "</GYRABBLE_HIGH_SCORES>\r\n");
    EXPECT_EQ (HighScoreTable().toFileText(), declaration + "<GYRABBLE_HIGH_SCORES version=\"1\"/>\r\n");

    // Through the leaderboard: the file is what the table says, byte for byte.
    zorvel::test::ScoreRig rig;
    rig.score.addPoints (1234, 0);
    rig.score.setPlayerName ("Mittens");
    rig.leaderboard.flush();
    EXPECT_EQ (rig.fileText(), declaration + "<GYRABBLE_HIGH_SCORES version=\"1\">\r\n"
                                             "  <ENTRY score=\"1234\" name=\"Mittens\"/>\r\n"
                                             "</GYRABBLE_HIGH_SCORES>\r\n");
}

TEST (HighScores, ARunningScoreNeverLowersItsPlayersEntry)
{
    zorvel::test::ScoreRig rig;
    auto& s = rig.state;
    s.setProperty ("gyrabbleTopScore1", 900, nullptr);
    s.setProperty ("gyrabbleTopName1", "Mittens", nullptr);
    s.setProperty ("gyrabbleCurrentScore", 300, nullptr);
    s.setProperty ("gyrabblePlayerName", "MITTENS ", nullptr);
    rig.score.readBack();

    // Where a lower running score used to replace the player's 900, the 900 stays.
    rig.score.refreshLeaderboard();
    EXPECT_EQ (rig.topScore (1), 900);
    EXPECT_EQ (rig.topName (1), "Mittens");
    EXPECT_EQ (rig.topScore (2), 0);

    // A game over keeps the best of the run, also after the score climbs again from the drain.
    rig.score.addPoints (4700, 0);
    EXPECT_EQ (rig.topScore (1), 5000);
    rig.score.drainForGameOver();
    EXPECT_EQ (rig.score.score(), 999);
    rig.score.addPoints (1, 0);
    EXPECT_EQ (rig.topScore (1), 5000);
    EXPECT_EQ (rig.lines[0], "1. MITTENS  00005000");
}

TEST (HighScores, ARenamedPlayerKeepsOneEntryPerRun)
{
    zorvel::test::ScoreRig rig;
    rig.score.setPlayerName ("Al");
    rig.score.addPoints (5000, 0);
    rig.score.drainForGameOver(); // 999 now; the run's best is 5000

    // The run moves to the new name with its best; the old name gets nothing of it.
    rig.score.setPlayerName ("Bo");
    EXPECT_EQ (rig.topName (1), "Bo");
    EXPECT_EQ (rig.topScore (1), 5000);
    EXPECT_EQ (rig.topScore (2), 0);

    // A player's record from before the run stays with them when the run moves on.
    zorvel::test::ScoreRig second;
    second.state.setProperty ("gyrabbleTopScore1", 9000, nullptr);
    second.state.setProperty ("gyrabbleTopName1", "Cy", nullptr);
    second.score.setPlayerName ("cy");
    second.score.addPoints (3000, 0);
    EXPECT_EQ (second.topScore (1), 9000);
    second.score.setPlayerName ("Di");
    EXPECT_EQ (second.topName (1), "Cy");
    EXPECT_EQ (second.topScore (1), 9000);
    EXPECT_EQ (second.topName (2), "Di");
    EXPECT_EQ (second.topScore (2), 3000);
    EXPECT_EQ (second.topScore (3), 0);
}

TEST (HighScores, ALockedScoreIsListedUnderNoName)
{
    zorvel::test::ScoreRig rig;
    rig.state.setProperty ("gyrabbleCurrentScore", 8000, nullptr);
    rig.state.setProperty ("gyrabblePlayerName", "Thief", nullptr);
    rig.state.setProperty ("gyrabblePendingNameToken", zorvel::encodeGyrabblePlayerName ("Owner"), nullptr);
    rig.score.readBack();
    rig.score.addPoints (1, 0);
    EXPECT_EQ (rig.topScore (1), 0);
    EXPECT_EQ (rig.topName (1), "");
}

TEST (HighScores, TheFileIsWrittenAfterAShortDelayNotOnEveryPoint)
{
    zorvel::test::ScoreRig rig;
    rig.score.setPlayerName ("Al");
    for (int tick = 1; tick < zorvel::game::Leaderboard::writeDelayTicks; ++tick)
    {
        rig.score.addPoints (1, 0); // a hit on every tick does not put the write off
        rig.leaderboard.tick();
    }
    EXPECT_FALSE (rig.fileLocation.exists());
    EXPECT_TRUE (rig.leaderboard.writePending());

    rig.leaderboard.tick();
    EXPECT_TRUE (rig.fileLocation.existsAsFile());
    EXPECT_FALSE (rig.leaderboard.writePending());
    EXPECT_TRUE (rig.fileText().contains ("score=\"29\" name=\"Al\""));

    // A pending write goes out when the window closes (flush, or the leaderboard's end).
    const auto location = rig.fileLocation;
    {
        zorvel::test::ScoreRig closing (location);
        closing.score.setPlayerName ("Bo");
        closing.score.addPoints (70, 0);
        EXPECT_TRUE (closing.leaderboard.writePending());
    }
    EXPECT_TRUE (location.loadFileAsString().contains ("score=\"70\" name=\"Bo\""));
    EXPECT_TRUE (location.loadFileAsString().contains ("score=\"29\" name=\"Al\""));
}

TEST (HighScores, TwoInstancesNeverEraseEachOthersScores)
{
    zorvel::test::ScoreRig first;
    zorvel::test::ScoreRig second (first.fileLocation);
    first.leaderboard.importFile();
    second.leaderboard.importFile();

    first.score.setPlayerName ("Al");
    first.score.addPoints (5000, 0);
    first.leaderboard.flush();

    second.score.setPlayerName ("Bo");
    second.score.addPoints (3000, 0);
    second.leaderboard.flush();

    // The second write kept the first's entry and took it into its own table too.
    const auto fromFile = HighScoreTable::fromDocument (*zorvel::parseUntrustedXmlFile (first.fileLocation, zorvel::highScoreXmlLimits));
    EXPECT_EQ (entriesOf (*fromFile), (std::vector<Entry> { { 5000, "Al" }, { 3000, "Bo" } }));
    EXPECT_EQ (second.topName (1), "Al");
    EXPECT_EQ (second.lines[0], "1. AL  00005000");

    // What an instance dropped itself (a renamed run) stays dropped; the other's entry stays.
    first.score.setPlayerName ("Ann");
    first.leaderboard.flush();
    EXPECT_EQ (entriesOf (*HighScoreTable::fromDocument (*zorvel::parseUntrustedXmlFile (first.fileLocation, zorvel::highScoreXmlLimits))),
               (std::vector<Entry> { { 5000, "Ann" }, { 3000, "Bo" } }));
}

TEST (HighScores, OpeningMergesTheFileIntoTheTable)
{
    zorvel::test::ScoreRig rig;
    rig.state.setProperty ("gyrabbleTopScore1", 800, nullptr);
    rig.state.setProperty ("gyrabbleTopName1", "Mo", nullptr);

    // A file holding only its root leaves the table as it is (it no longer clears it).
    rig.writeFile ("<GYRABBLE_HIGH_SCORES version=\"1\"/>");
    rig.leaderboard.importFile();
    EXPECT_EQ (rig.topName (1), "Mo");

    rig.writeFile ("<GYRABBLE_HIGH_SCORES version=\"1\"><ENTRY score=\"5000\" name=\"Al\"/><ENTRY score=\"100\" name=\"mo\"/></GYRABBLE_HIGH_SCORES>");
    rig.leaderboard.importFile();
    EXPECT_EQ (rig.topName (1), "Al");
    EXPECT_EQ (rig.topScore (1), 5000);
    EXPECT_EQ (rig.topName (2), "Mo");
    EXPECT_EQ (rig.topScore (2), 800);
    EXPECT_EQ (rig.lines[1], "2. MO  00000800");
}

TEST (HighScores, AnUnreadableFileIsMovedAsideNeverOverwritten)
{
    zorvel::test::ScoreRig rig;
    rig.state.setProperty ("gyrabbleTopScore1", 800, nullptr);
    rig.state.setProperty ("gyrabbleTopName1", "Mo", nullptr);
    const auto aside = rig.fileLocation.getSiblingFile ("GyrabbleHighScores.unreadable.xml");
    const auto asideAgain = rig.fileLocation.getSiblingFile ("GyrabbleHighScores.unreadable-2.xml");

    struct Case { const char* what; juce::String text; };
    const Case cases[] = {
        { "not XML", "<GYRABBLE_HIGH_SCORES><ENTRY" },
        { "another root", "<SETTINGS volume=\"3\"/>" },
        { "too large", "<GYRABBLE_HIGH_SCORES>" + juce::String::repeatedString ("<!-- padding -->", 2000) + "</GYRABBLE_HIGH_SCORES>" },
    };
    for (const auto& c : cases)
    {
        aside.deleteFile();
        asideAgain.deleteFile();
        rig.writeFile (c.text);
        rig.leaderboard.importFile();

        EXPECT_EQ (aside.loadFileAsString(), c.text) << c.what;
        EXPECT_FALSE (rig.fileLocation.exists()) << c.what;
        EXPECT_EQ (rig.topName (1), "Mo") << c.what; // nothing read from it; the state's table stays

        // The next write begins a new file; a second unreadable file goes beside the first.
        rig.score.refreshLeaderboard();
        rig.leaderboard.flush();
        EXPECT_TRUE (rig.fileText().contains ("name=\"Mo\"")) << c.what;
        rig.writeFile (c.text);
        rig.score.refreshLeaderboard();
        rig.leaderboard.flush();
        EXPECT_EQ (asideAgain.loadFileAsString(), c.text) << c.what;
        EXPECT_EQ (aside.loadFileAsString(), c.text) << c.what;
        EXPECT_TRUE (rig.fileText().contains ("name=\"Mo\"")) << c.what;
    }

    // A folder in the file's place is left alone, and nothing is written.
    rig.fileLocation.deleteFile();
    aside.deleteFile();
    asideAgain.deleteFile();
    ASSERT_TRUE (rig.fileLocation.createDirectory());
    rig.leaderboard.importFile();
    rig.score.refreshLeaderboard();
    rig.leaderboard.flush();
    EXPECT_TRUE (rig.fileLocation.isDirectory());
    EXPECT_FALSE (aside.exists());
}
