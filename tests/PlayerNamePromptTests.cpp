#include "GameTestSupport.h"
#include "game/PlayerNamePrompt.h"
#include "game/ScoreLock.h"

#include <gtest/gtest.h>

using zorvel::game::NamePromptRequest;
using zorvel::game::PlayerNamePrompt;

namespace
{
/** A prompt whose dialog only records what it was asked and keeps the answer for later. */
struct PromptRig
{
    PromptRig()
    {
        rig.state.setProperty ("gyrabbleCurrentScore", 5000, nullptr);
        rig.score.readBack();
    }

    void lockTo (const juce::String& owner)
    {
        rig.state.setProperty ("gyrabblePendingNameToken", zorvel::encodeGyrabblePlayerName (owner), nullptr);
        rig.state.setProperty ("gyrabblePendingScore", 5000, nullptr);
    }

    /** Opens the dialog and answers it. */
    void answer (const juce::String& typed, bool accepted = true)
    {
        ASSERT_TRUE (prompt.open (true, true));
        done (accepted, typed);
    }

    zorvel::test::ScoreRig rig;
    std::vector<NamePromptRequest> asked;
    std::function<void (bool, const juce::String&)> done;
    std::unique_ptr<PlayerNamePrompt> owned = std::make_unique<PlayerNamePrompt> (
        rig.state, rig.score, [this] (const NamePromptRequest& r, auto callback) { asked.push_back (r); done = callback; });
    PlayerNamePrompt& prompt = *owned;
};
} // namespace

TEST (PlayerNamePrompt, SettingANameListsTheRunningScoreUnderIt)
{
    PromptRig r;
    r.rig.state.setProperty ("gyrabblePlayerName", "Old", nullptr);
    r.rig.score.readBack();

    r.answer ("  Captain Whiskers the Magnificent  ");
    const auto& request = r.asked.back();
    EXPECT_FALSE (request.unlock);
    EXPECT_EQ (request.title, "Gyrabble Score");
    EXPECT_EQ (request.message, "Add a player name to this score.");
    EXPECT_EQ (request.fieldLabel, "Player name:");
    EXPECT_EQ (request.initialText, "Old");
    EXPECT_EQ (request.acceptButton, "Set Name");
    EXPECT_EQ (request.cancelButton, "Cancel");

    EXPECT_EQ (r.rig.score.playerName(), "Captain Whiskers the Mag"); // trimmed, 24 characters
    EXPECT_EQ (r.rig.state["gyrabblePlayerName"].toString(), "Captain Whiskers the Mag");
    EXPECT_EQ (r.rig.topName (1), "Captain Whiskers the Mag");
    EXPECT_EQ (r.rig.topScore (1), 5000);

    // Blanks only, cancel, and control characters alone change nothing.
    r.answer ("   ");
    r.answer ("Someone", false);
    r.answer (juce::String::charToString (7));
    EXPECT_EQ (r.rig.score.playerName(), "Captain Whiskers the Mag");

    // Without the game level or the scoreboard the click asks nothing.
    const auto count = r.asked.size();
    EXPECT_FALSE (r.prompt.open (false, true));
    EXPECT_FALSE (r.prompt.open (true, false));
    EXPECT_EQ (r.asked.size(), count);
}

TEST (PlayerNamePrompt, UnlockingComparesTokensAndAWrongNameKeepsTheLock)
{
    PromptRig r;
    r.lockTo ("Captain Whiskers");

    r.answer ("Mittens");
    EXPECT_TRUE (r.asked.back().unlock);
    EXPECT_EQ (r.asked.back().message, "Enter the original player name to unlock this saved score.");
    EXPECT_EQ (r.asked.back().acceptButton, "Unlock");
    EXPECT_EQ (r.asked.back().initialText, "");
    EXPECT_TRUE (r.rig.score.incorrectActive());
    EXPECT_EQ (r.rig.score.incorrectTicks(), 120);
    EXPECT_TRUE (zorvel::game::scoreIsLocked (r.rig.state));
    EXPECT_EQ (r.rig.score.playerName(), "");
    EXPECT_EQ (r.rig.topScore (1), 0); // nobody claimed it

    r.answer ("");
    EXPECT_TRUE (zorvel::game::scoreIsLocked (r.rig.state));

    // The right name in other letter case with blanks round it: unlocked, stored as typed (trimmed).
    r.answer ("  captain WHISKERS ");
    EXPECT_FALSE (zorvel::game::scoreIsLocked (r.rig.state));
    EXPECT_FALSE (r.rig.state.hasProperty ("gyrabblePendingScore"));
    EXPECT_EQ (r.rig.score.playerName(), "captain WHISKERS");
    EXPECT_EQ (r.rig.topName (1), "captain WHISKERS");
    EXPECT_EQ (r.rig.topScore (1), 5000);
    EXPECT_EQ (r.rig.score.marqueeText(), "WELCOME BACK CAPTAIN WHISKERS");
    EXPECT_EQ (r.rig.score.marqueeTicks(), std::max (180, 4 * 29 + 64));
    EXPECT_EQ (r.rig.score.flashKind(), zorvel::game::RunningScore::green);
    EXPECT_EQ (r.rig.score.flashTicks(), 90);
    EXPECT_FALSE (r.rig.score.incorrectActive());

    // A long name unlocks with its first 24 characters.
    PromptRig longer;
    longer.lockTo ("Abcdefghijklmnopqrstuvwxyz0123");
    longer.answer ("Abcdefghijklmnopqrstuvwx and more");
    EXPECT_FALSE (zorvel::game::scoreIsLocked (longer.rig.state));
    EXPECT_EQ (longer.rig.score.playerName(), "Abcdefghijklmnopqrstuvwx");
    PromptRig threeLetters;
    threeLetters.lockTo ("Bob");
    threeLetters.answer ("bob");
    EXPECT_EQ (threeLetters.rig.score.marqueeTicks(), 180);
}

TEST (PlayerNamePrompt, NoOtherNameCanClaimALockedScore)
{
    // Locked while a set-name dialog was open: setting the name is refused.
    PromptRig r;
    ASSERT_TRUE (r.prompt.open (true, true));
    r.lockTo ("Owner");
    r.done (true, "Thief");
    EXPECT_EQ (r.rig.score.playerName(), "");
    EXPECT_TRUE (zorvel::game::scoreIsLocked (r.rig.state));
    EXPECT_EQ (r.rig.topScore (1), 0);

    // Another preset's lock came while the unlock dialog was open: the old owner's name no longer unlocks.
    PromptRig swapped;
    swapped.lockTo ("First");
    ASSERT_TRUE (swapped.prompt.open (true, true));
    swapped.lockTo ("Second");
    swapped.done (true, "First");
    EXPECT_TRUE (swapped.rig.score.incorrectActive());
    EXPECT_EQ (swapped.rig.state["gyrabblePendingNameToken"].toString(), zorvel::encodeGyrabblePlayerName ("Second"));

    // A dialog that outlives its prompt changes nothing when it closes.
    PromptRig gone;
    gone.lockTo ("Owner");
    ASSERT_TRUE (gone.prompt.open (true, true));
    auto late = gone.done;
    gone.owned.reset();
    late (true, "Owner");
    EXPECT_TRUE (zorvel::game::scoreIsLocked (gone.rig.state));
}

TEST (PlayerNamePrompt, InitClearsTheScoreWithItsLockAndTheMenuPutsBothBack)
{
    zorvel::test::ScoreRig rig;
    auto& s = rig.state;
    s.setProperty ("gyrabbleCurrentScore", 5000, nullptr);
    s.setProperty ("gyrabblePendingNameToken", zorvel::encodeGyrabblePlayerName ("Owner"), nullptr);
    s.setProperty ("gyrabblePendingScore", 5000, nullptr);

    // The display menu's snapshot: a hovered game preset's score and lock go again on closing.
    const auto snapshot = zorvel::ScoreStateSnapshot::capture (s);
    s.setProperty ("gyrabbleCurrentScore", 77, nullptr);
    s.setProperty ("gyrabblePendingNameToken", zorvel::encodeGyrabblePlayerName ("Other"), nullptr);
    s.setProperty ("gyrabblePlayerName", "", nullptr);
    s.setProperty ("gyrabbleHighScoreEventCount", 3, nullptr);
    snapshot.restore (s);
    EXPECT_EQ ((int) s["gyrabbleCurrentScore"], 5000);
    EXPECT_EQ (s["gyrabblePendingNameToken"].toString(), zorvel::encodeGyrabblePlayerName ("Owner"));
    EXPECT_FALSE (s.hasProperty ("gyrabblePlayerName"));
    EXPECT_FALSE (s.hasProperty ("gyrabbleHighScoreEventCount"));

    // Init: the lock goes, and the score it guarded with it.
    zorvel::game::clearLockedScore (s);
    EXPECT_EQ ((int) s["gyrabbleCurrentScore"], 0);
    EXPECT_FALSE (s.hasProperty ("gyrabblePendingNameToken"));
    EXPECT_FALSE (s.hasProperty ("gyrabblePendingScore"));

    // An unlocked score is the player's own: Init leaves it.
    s.setProperty ("gyrabbleCurrentScore", 1234, nullptr);
    zorvel::game::clearLockedScore (s);
    EXPECT_EQ ((int) s["gyrabbleCurrentScore"], 1234);
}
