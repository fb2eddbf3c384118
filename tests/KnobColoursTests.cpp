#include "GameTestSupport.h"
#include "game/KnobColours.h"

#include <gtest/gtest.h>

using zorvel::game::KnobColours;

namespace
{
float hueDistance (float a, float b)
{
    const float d = std::fmod (b - a + 2.0f, 1.0f);
    return d;
}
} // namespace

TEST (KnobColours, EachControlsHueLiesTheGoldenRatioFurtherRound)
{
    zorvel::test::FakeKnobs knobs;
    KnobColours colours (knobs);
    juce::Random random (7);
    colours.randomise (random);

    ASSERT_EQ (colours.colours().size(), 60u);
    for (int knob = 1; knob < 60; ++knob)
    {
        const auto a = knobs.outline.at (knob), b = knobs.outline.at (knob + 1);
        EXPECT_NEAR (hueDistance (a.getHue(), b.getHue()), 0.618034f, 2e-3f) << knob;
        EXPECT_EQ (a.getAlpha(), 255);
        EXPECT_GE (a.getSaturation(), 0.71f);
        EXPECT_GE (a.getBrightness(), 0.81f);
        EXPECT_EQ (colours.restColour (knob), a);
    }

    // A different start gives different colours; reset gives every outline its default back.
    juce::Random other (8);
    const auto first = knobs.outline.at (1);
    colours.randomise (other);
    EXPECT_NE (knobs.outline.at (1), first);
    colours.reset();
    for (int knob = 1; knob <= 60; ++knob)
        EXPECT_EQ (knobs.outline.at (knob).getARGB(), KnobColours::defaultOutline);
    EXPECT_TRUE (colours.colours().empty());
}

TEST (KnobColours, BlinksAlternateEverySixTicksAndEndOnTheRestColour)
{
    zorvel::test::FakeKnobs knobs;
    KnobColours colours (knobs);
    juce::Random random (1);
    colours.randomise (random);

    // A combo of six passes only its first four; a game-over blink on a control without a colour.
    colours.startFeedback ({ 1, 2, 3, 4, 5, 6 }, KnobColours::combo);
    ASSERT_EQ (colours.feedback()[0].knobs, (std::vector<int> { 1, 2, 3, 4 }));
    colours.startFeedback ({}, KnobColours::gameOver); // nothing
    EXPECT_EQ (colours.feedback().size(), 1u);

    std::vector<bool> lit;
    for (int t = 1; t <= 60; ++t)
    {
        colours.step();
        lit.push_back (knobs.outline.at (1).getARGB() == KnobColours::comboColour);
        EXPECT_EQ (knobs.outline.at (5), colours.restColour (5));
    }
    // Ticks 1-5 lit, 6-11 rest, 12-17 lit ... and at 60 the rest colour, the entry gone.
    EXPECT_TRUE (lit[0] && lit[4]);
    EXPECT_FALSE (lit[5] || lit[10]);
    EXPECT_TRUE (lit[11] && lit[16]);
    EXPECT_FALSE (lit[59]);
    EXPECT_EQ (knobs.outline.at (1), colours.restColour (1));
    EXPECT_TRUE (colours.feedback().empty());

    // Re-rolled colours during a blink: its odd phases and its end use the new rest colours.
    colours.startFeedback ({ 7 }, KnobColours::gameOver);
    colours.step();
    EXPECT_EQ (knobs.outline.at (7).getARGB(), KnobColours::gameOverColour);
    juce::Random reroll (99);
    colours.randomise (reroll);
    for (int t = 2; t <= 6; ++t)
        colours.step();
    EXPECT_EQ (knobs.outline.at (7), colours.restColour (7));

    colours.reset();
    colours.startFeedback ({ 9 }, KnobColours::gameOver);
    for (int t = 1; t <= 60; ++t)
        colours.step();
    EXPECT_EQ (knobs.outline.at (9).getARGB(), KnobColours::defaultOutline);

    // Knob numbers outside the window are skipped.
    colours.startFeedback ({ 0, 61, -3 }, KnobColours::combo);
    colours.step();
}

TEST (KnobColours, TheJackpotRainbowSpeedsUpAndFadesOverItsLastTicks)
{
    zorvel::test::FakeKnobs knobs;
    KnobColours colours (knobs);
    colours.startFeedback ({ 3 }, KnobColours::jackpot);

    std::vector<juce::Colour> seen;
    for (int t = 1; t <= 300; ++t)
    {
        colours.step();
        seen.push_back (knobs.outline.at (3));
    }
    EXPECT_EQ (seen[179].getAlpha(), 255);                       // t = 180
    EXPECT_EQ (seen[239].getAlpha(), juce::roundToInt (0.5 * 255)); // t = 240: (300 - 240) / 120
    EXPECT_EQ (seen[299].getARGB(), KnobColours::defaultOutline); // the end: rest colour
    const double p = 150.0 / 300.0;
    EXPECT_NEAR (seen[149].getHue(), std::fmod (1.5 * p + 7.5 * p * p, 1.0), 1e-2);
    EXPECT_NEAR (seen[149].getSaturation(), 0.96f, 1e-2f);
    EXPECT_TRUE (colours.feedback().empty());

    // Later entries win a control they share in the same tick.
    colours.startFeedback ({ 4 }, KnobColours::jackpot);
    colours.startFeedback ({ 4 }, KnobColours::gameOver);
    colours.step();
    EXPECT_EQ (knobs.outline.at (4).getARGB(), KnobColours::gameOverColour);
}
