/*
 * Drives a RunningScore one tick at a time and checks the text, colour and visibility that step()
 * returns. Points, drains, blinks and the welcome take effect in the score at once, while step()
 * moves the shown digits and counts the flash, blink and marquee ticks down. Each test builds its
 * own ScoreRig, which pairs the score with the state it mirrors values into. Because a step uses
 * up a tick, one call more or less shifts the colours and texts expected after it.
 */
#include "GameTestSupport.h"

#include <gtest/gtest.h>

using zorvel::game::RunningScore;

namespace
{
/** The digits the button shows, step by step, until they reach the score. */
std::vector<int> easingSteps (RunningScore& score)
{
    std::vector<int> shown;
    // The cap of 1000 steps turns digits that never arrive into a failed expectation in the caller
    // instead of an endless loop. If the digits already equal the score the list is empty, so
    // callers change the score first.
    for (int i = 0; i < 1000 && score.displayedScore() != score.score(); ++i)
    {
        score.step (true, true);
        shown.push_back (score.displayedScore());
    }
    return shown;
}
} // namespace

TEST (RunningScore, TheDigitsEaseTowardTheScoreByAnEighthAtLeastOne)
{
    zorvel::test::ScoreRig rig;
    rig.score.addPoints (4000, RunningScore::none);
    const auto up = easingSteps (rig.score);
    ASSERT_GE (up.size(), 4u);
    // Integer division gives the steps: 4000 / 8 = 500, then 3500 / 8 = 437 to reach 937, 3063 / 8
    // = 382 to reach 1319, and 2681 / 8 = 335 to reach 1654.
    EXPECT_EQ (std::vector<int> (up.begin(), up.begin() + 4), (std::vector<int> { 500, 937, 1319, 1654 }));
    EXPECT_EQ (up.back(), 4000);
    EXPECT_EQ (up[up.size() - 2], 3999); // the last steps are 1
    for (size_t i = 1; i < up.size(); ++i)
        EXPECT_GE (up[i] - up[i - 1], 1);

    // A game over counts down the same way: 4000 drains to 999.
    rig.score.drainForGameOver();
    EXPECT_EQ (rig.score.score(), 999);
    EXPECT_EQ ((int) rig.state["gyrabbleCurrentScore"], 999);
    const auto down = easingSteps (rig.score);
    EXPECT_EQ (down.front(), 4000 - 375);
    EXPECT_EQ (down.back(), 999);

    EXPECT_EQ (rig.score.step (true, true).text, "00000999");
}

TEST (RunningScore, DrainsSaturationAndTheButtonsVisibility)
{
    struct Case { int before, after; };
    // 1000 drops to 0 while 1001 keeps 999, so the boundary lies just above 1000. A drain with
    // nothing to lose still starts the red flash of 120 ticks.
    for (const auto& c : { Case { 1000, 0 }, Case { 1001, 999 }, Case { 5, 0 }, Case { 0, 0 } })
    {
        zorvel::test::ScoreRig rig;
        rig.score.addPoints (c.before, RunningScore::none);
        rig.score.drainForGameOver();
        EXPECT_EQ (rig.score.score(), c.after) << c.before;
        EXPECT_EQ (rig.score.flashKind(), RunningScore::red);
        EXPECT_EQ (rig.score.flashTicks(), 120);
    }

    zorvel::test::ScoreRig rig;
    rig.score.addPoints (99999990, RunningScore::none);
    rig.score.addPoints (100000, RunningScore::none);
    EXPECT_EQ (rig.score.score(), 99999999);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ (rig.score.step (true, true).text.length(), 8);
    EXPECT_EQ (rig.score.step (true, true).text, "99999999");

    // Hidden outside the game level or with the scoreboard off; the score still counts.
    EXPECT_FALSE (rig.score.step (false, true).visible);
    EXPECT_FALSE (rig.score.step (true, false).visible);
    EXPECT_TRUE (rig.score.step (true, true).visible);
}

TEST (RunningScore, FlashesBlinkInTheirColoursForTheirLengths)
{
    zorvel::test::ScoreRig rig;
    rig.score.addPoints (4000, RunningScore::green);
    EXPECT_EQ (rig.score.flashTicks(), 90);

    // k = ticks / 5: 90 even (opaque), 89..85 odd (0.45, alpha 0x73), 84..80 even again.
    std::vector<juce::uint32> colours;
    // The colour is chosen before the tick is counted down, so colours[i] belongs to tick 90 - i
    // and the 91st step is the first at rest.
    for (int i = 0; i < 90; ++i)
        colours.push_back (rig.score.step (true, true).colour.getARGB());
    EXPECT_EQ (colours[0], 0xff00ff00u);  // 90 / 5 = 18
    EXPECT_EQ (colours[1], 0x7300ff00u);  // 89 / 5 = 17
    EXPECT_EQ (colours[5], 0x7300ff00u);  // 85 / 5 = 17
    EXPECT_EQ (colours[6], 0xff00ff00u);  // 84 / 5 = 16
    EXPECT_EQ (rig.score.step (true, true).colour.getARGB(), RunningScore::restingColour);
    EXPECT_EQ (rig.score.flashKind(), RunningScore::none);

    // A hit leaves a running flash alone; the rainbow runs 150 ticks; the red one dims to 0x6b.
    rig.score.addPoints (10000, RunningScore::magenta);
    rig.score.addPoints (1, RunningScore::none);
    EXPECT_EQ (rig.score.flashKind(), RunningScore::magenta);
    rig.score.addPoints (100000, RunningScore::rainbow);
    EXPECT_EQ (rig.score.flashKind(), RunningScore::rainbow);
    EXPECT_EQ (rig.score.flashTicks(), 150);
    const auto rainbow = rig.score.step (true, true).colour;
    EXPECT_EQ (rainbow.getAlpha(), 255);
    // The hue comes from the tick the step began with: 150 * 0.037 = 5.55, whose fraction is 0.55.
    EXPECT_NEAR (rainbow.getHue(), std::fmod (150 * 0.037, 1.0), 0.01);

    rig.score.drainForGameOver();
    rig.score.step (true, true);                                      // 120: even
    EXPECT_EQ (rig.score.step (true, true).colour.getARGB(), 0x6bff0000u); // 119 / 5 = 23: odd
}

TEST (RunningScore, TheIncorrectBlinkHoldsTheDigitsThenTheyCatchUp)
{
    zorvel::test::ScoreRig rig;
    // The blink starts before the points, so both the easing and the green flash have to wait for
    // it: the digits stay at 0 and the flash at 90 until the 120 ticks are over.
    rig.score.startIncorrectBlink();
    rig.score.addPoints (4000, RunningScore::green);

    std::vector<juce::uint32> alpha;
    for (int tick = 0; tick < 120; ++tick)
    {
        const auto look = rig.score.step (true, true);
        EXPECT_EQ (look.text, "INCORRECT");
        alpha.push_back (look.colour.getAlpha());
    }
    // 120 ticks down to 1: (ticks / 6) even at full red, odd at 0.35 (0x59), switching every 6 ticks.
    EXPECT_EQ (alpha[0], 0xffu);   // 120 / 6 = 20
    EXPECT_EQ (alpha[1], 0x59u);   // 119 / 6 = 19
    EXPECT_EQ (alpha[6], 0x59u);   // 114 / 6 = 19
    EXPECT_EQ (alpha[7], 0xffu);   // 113 / 6 = 18
    EXPECT_FALSE (rig.score.incorrectActive());
    EXPECT_EQ (rig.score.displayedScore(), 0);
    EXPECT_EQ (rig.score.flashTicks(), 90); // the flash started meanwhile keeps its full length

    const auto after = rig.score.step (true, true);
    EXPECT_EQ (after.text, "00000500");
    EXPECT_EQ (after.colour.getARGB(), 0xff00ff00u);
}

TEST (RunningScore, TheWelcomeMarqueeScrollsEveryFourTicksAndStopsAtItsEnd)
{
    zorvel::test::ScoreRig rig;
    rig.score.startWelcome ("Al");
    EXPECT_EQ (rig.score.marqueeText(), "WELCOME BACK AL");
    // The message has 15 characters, so 4 * 15 + 64 = 124 and the minimum of 180 applies.
    EXPECT_EQ (rig.score.marqueeTicks(), 180); // max (180, 4 * 15 + 64)

    std::vector<juce::String> texts;
    for (int tick = 0; tick < 180; ++tick)
    {
        const auto look = rig.score.step (true, true);
        EXPECT_EQ (look.colour.getARGB(), 0xff00ff00u);
        texts.push_back (look.text);
    }
    // An eight-character window slides over the message with eight blanks on either side, 8 + 15 +
    // 8 = 31 characters. Its start is tick / 4, at most 31 - 8 = 23: tick 32 starts at 8 and shows
    // the first word, tick 88 starts at 22 on the final L, and tick 179 would give 44 but stays at
    // 23.
    EXPECT_EQ (texts[0], "        ");
    EXPECT_EQ (texts[3], "        ");
    EXPECT_EQ (texts[4], "       W");
    EXPECT_EQ (texts[8 * 4], "WELCOME ");
    EXPECT_EQ (texts[179], juce::String ("        "));    // 31 characters: stops at the last eight
    EXPECT_EQ (texts[(31 - 8) * 4], "        ");
    EXPECT_EQ (texts[(31 - 8) * 4 - 4], "L       ");

    // Then the green flash that followed the message.
    EXPECT_EQ (rig.score.step (true, true).colour.getARGB(), 0xff00ff00u);

    zorvel::test::ScoreRig longer;
    longer.score.startWelcome ("Abcdefghijklmnopqrstuvwxyz0");
    EXPECT_EQ (longer.score.marqueeText().length(), 40);
    EXPECT_EQ (longer.score.marqueeTicks(), 224);
}

TEST (RunningScore, ReadBackClampsWhatTheStateHolds)
{
    zorvel::test::ScoreRig rig;
    // 4294967297 is 2^32 + 1: narrowed to 32 bits it would read as 1, so the maximum expected
    // below shows that the value is clamped before it is narrowed.
    rig.state.setProperty ("gyrabbleCurrentScore", "4294967297", nullptr);
    rig.state.setProperty ("gyrabbleHighScoreEventCount", -3, nullptr);
    rig.state.setProperty ("gyrabblePlayerName", juce::String ("  Mit") + juce::String::charToString (1) + "tens and a very long tail  ", nullptr);
    rig.score.readBack();
    EXPECT_EQ (rig.score.score(), 99999999);
    EXPECT_EQ (rig.score.displayedScore(), 99999999);
    EXPECT_EQ (rig.score.jackpotCount(), 0);
    // Outer blanks and the control character are gone. The cut at 24 characters comes after the
    // trimming, which is why the blank after "long" remains.
    EXPECT_EQ (rig.score.playerName(), "Mittens and a very long ");
    EXPECT_EQ ((int) rig.state["gyrabbleCurrentScore"], 99999999);
    EXPECT_EQ ((int) rig.state["gyrabbleHighScoreEventCount"], 0);

    // The jackpot count saturates instead of overflowing.
    rig.state.setProperty ("gyrabbleHighScoreEventCount", "99999999999", nullptr);
    rig.score.readBack();
    EXPECT_EQ (rig.score.countJackpot(), zorvel::maxGyrabbleScore);
}
