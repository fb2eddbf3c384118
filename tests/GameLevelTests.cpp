/*
 * Runs a game level on a real processor at the cat level, with recording fakes for the controls
 * and the window. Values placed in the processor's state tree or in the high-score file are taken
 * in by open() or presetLoaded(). Scores come back through the same tree at once and through the
 * file later, after a number of game ticks or when the level is destroyed.
 */
#include "GameTestSupport.h"
#include "game/GameLevel.h"
#include "parameters/StateKeys.h"

#include <gtest/gtest.h>

namespace
{
// The level works on the processor, knobs and view and calls back into this rig, so game stays the
// last member: it is built after them and destroyed before them.
struct LevelRig
{
    zorvel::test::CatProcessor cat;
    zorvel::test::FakeKnobs knobs;
    zorvel::test::FakeView view;
    std::vector<zorvel::game::NamePromptRequest> asked;
    std::function<void (bool, const juce::String&)> answer;
    std::unique_ptr<zorvel::game::GameLevel> game = make();

    std::unique_ptr<zorvel::game::GameLevel> make()
    {
        // The prompt is not answered here. The request is recorded and its completion kept, so a
        // test decides when the player answers.
        return std::make_unique<zorvel::game::GameLevel> (cat.p, knobs, view, [this] (const auto& r, auto done) { asked.push_back (r); answer = done; });
    }
    juce::ValueTree& state() { return cat.p.apvts.state; }
    juce::File file() const { return cat.highScoreFile(); }
};
} // namespace

TEST (GameLevel, OpeningReadsBackAndLimitsTheGameSettings)
{
    LevelRig r;
    auto& s = r.state();
    // Both numbers lie outside their limits: the score comes back as 99999999 and the event count
    // of -3 as 0.
    s.setProperty ("gyrabbleCurrentScore", 123456789, nullptr);
    s.setProperty ("gyrabbleHighScoreEventCount", -3, nullptr);
    s.setProperty ("gyrabbleVoiceoversOn", false, nullptr);
    s.setProperty ("gyrabbleMode", true, nullptr);
    s.setProperty ("gyrabblePlayerName", "Mittens", nullptr);
    // The file has to be in place before open() merges it. Its 500 points rank below the running
    // 99999999, so Al ends second.
    r.file().getParentDirectory().createDirectory();
    r.file().replaceWithText ("<GYRABBLE_HIGH_SCORES version=\"1\"><ENTRY score=\"500\" name=\"Al\"/></GYRABBLE_HIGH_SCORES>");

    r.game->open();
    EXPECT_EQ (r.game->score.score(), 99999999);
    EXPECT_EQ ((int) s["gyrabbleCurrentScore"], 99999999);
    EXPECT_EQ ((int) s["gyrabbleHighScoreEventCount"], 0);
    EXPECT_FALSE (r.game->voiceOversOn);
    EXPECT_TRUE (r.game->scoreboardOn);
    EXPECT_TRUE ((bool) s["gyrabbleScoreboardOn"]);
    EXPECT_TRUE (r.game->session.gameMode);
    EXPECT_EQ (r.knobs.outline.size(), 60u); // colours at the game level

    // The file merged in, the running score listed under its player.
    EXPECT_EQ (s["gyrabbleTopName1"].toString(), "Mittens");
    EXPECT_EQ (s["gyrabbleTopName2"].toString(), "Al");

    const auto look = r.game->tickScoreButton();
    ASSERT_TRUE (look.has_value());
    EXPECT_EQ (look->text, "99999999");
    EXPECT_TRUE (look->visible);
}

TEST (GameLevel, AGameFromEntryToClosingTheWindow)
{
    LevelRig r;
    r.game->open();
    EXPECT_FALSE (r.game->tickScoreButton().has_value()); // nothing to show outside the game

    r.game->toggleGameMode();
    ASSERT_TRUE (r.game->session.gameMode);
    ASSERT_TRUE (r.game->tickGame());

    // A burst hits two controls, then is judged: two points, no event.
    r.knobs.exposed[1] = "dropTime";
    r.knobs.exposed[2] = "attackTime";
    r.game->burstThrown (1, false);
    // The two hits lie 10 below the centres of their hit circles. The third point is left of and
    // above the whole grid, which starts at (10, 10), so it meets no control.
    juce::Point<float> v { 0.0f, 0.0f };
    EXPECT_TRUE (r.game->sparkCollision (r.knobs.circlePoint (1, 0.0f, 10.0f), v, 1));
    EXPECT_TRUE (r.game->sparkCollision (r.knobs.circlePoint (2, 0.0f, 10.0f), v, 1));
    EXPECT_FALSE (r.game->sparkCollision ({ -50.0f, -50.0f }, v, 1));
    r.game->burstFinished (1);
    EXPECT_EQ (r.game->score.score(), 2);

    // A name for the score; the file follows a little later.
    r.game->scoreButtonClicked();
    ASSERT_EQ (r.asked.size(), 1u);
    r.answer (true, "Purrcy");
    EXPECT_EQ (r.state()["gyrabbleTopName1"].toString(), "Purrcy");
    EXPECT_FALSE (r.file().exists());
    for (int i = 0; i < zorvel::game::Leaderboard::writeDelayTicks; ++i)
        r.game->tickGame();
    EXPECT_TRUE (r.file().loadFileAsString().contains ("<ENTRY score=\"2\" name=\"Purrcy\"/>"));

    // A point more, then the window closes: the pending write goes out.
    r.game->sparkCollision (r.knobs.circlePoint (1, 0.0f, 10.0f), v, 2);
    // No tick follows the hit that raised the score from 2 to 3, so the delayed write can only
    // come from destroying the level.
    r.game.reset();
    EXPECT_TRUE (r.file().loadFileAsString().contains ("<ENTRY score=\"3\" name=\"Purrcy\"/>"));
}

TEST (GameLevel, InitTakesALockedScoreWithItsLock)
{
    LevelRig r;
    r.game->open();
    r.game->toggleGameMode();
    auto& s = r.state();
    s.setProperty ("gyrabbleCurrentScore", 5000, nullptr);
    s.setProperty ("gyrabblePendingNameToken", zorvel::encodeGyrabblePlayerName ("Owner"), nullptr);
    // The score and its lock were written straight into the tree; this call makes the running
    // score follow them.
    r.game->presetLoaded();
    EXPECT_EQ (r.game->score.score(), 5000);

    // A trip out of the game level and back keeps the lock with the score.
    r.game->session.setGameMode (false, false, zorvel::page::remembered);
    r.game->session.setGameMode (true, false, zorvel::page::remembered);
    EXPECT_TRUE (s.hasProperty ("gyrabblePendingNameToken"));
    EXPECT_EQ ((int) s["gyrabbleCurrentScore"], 5000);

    r.game->initialisedPatch();
    EXPECT_EQ (r.game->score.score(), 0);
    EXPECT_FALSE (s.hasProperty ("gyrabblePendingNameToken"));
}
