/*
 * Drives the game's visual state tick by tick from seeded random numbers and checks what comes
 * out. A GameVisuals is first entered, then tickGame moves its mode, hue, intensity, flash and bar
 * counts on, and gameLook, exitLook or finishedLook turns that state into a look. The tests read
 * the state's fields between ticks or set them beforehand, so the order of reading and ticking
 * matters. One test applies the exit look to a real overlay and paints it.
 */
#include "controls/ZorvGyrabbleOverlay.h"
#include "game/GameVisuals.h"

#include <gtest/gtest.h>

using zorvel::game::GameVisuals;
using zorvel::game::SparkSettings;

namespace
{
GameVisuals entered (juce::Random& random, float amount = 1.0f)
{
    GameVisuals v;
    v.enter (random, 1.0f, amount);
    return v;
}

/** Over many ticks: how often a flash starts, and the longest flash and bar run seen. */
struct ShowCounts { int flashStarts = 0, longestFlash = 0, longestBars = 0; };

// A flash counts as started only when flashCount rises from zero, so a flash renewed while still
// running adds nothing to flashStarts.
ShowCounts runShow (float damage, int ticks, int seed)
{
    juce::Random random (seed);
    auto v = entered (random);
    v.ticks = 1000; // past the full-rate start
    ShowCounts counts;
    int previousFlash = 0;
    for (int i = 0; i < ticks; ++i)
    {
        v.tickGame ({ 1.0f, 1.0f, damage }, true, random);
        if (v.flashCount > 0 && previousFlash == 0)
            ++counts.flashStarts;
        previousFlash = v.flashCount;
        counts.longestFlash = std::max (counts.longestFlash, v.flashCount);
        counts.longestBars = std::max (counts.longestBars, v.barCount);
    }
    return counts;
}
} // namespace

TEST (GameVisuals, TheFirstTickDecidesTheLookAndEachPeriodStaysInItsRange)
{
    juce::Random random (11);
    auto v = entered (random);
    EXPECT_EQ (v.modeTicks, 1);
    v.tickGame ({}, true, random);

    int strobes = 0, decisions = 0;
    for (int i = 0; i < 40000; ++i)
    {
        // Read before the tick: a count of 1 or less means this tick starts a new period, and
        // modeTicks then already holds the new length.
        const int before = v.modeTicks;
        v.tickGame ({}, true, random);
        if (before <= 1)
        {
            ++decisions;
            strobes += v.strobe ? 1 : 0;
            // A fresh period: strobe 20..87 ticks, calm 100..359.
            if (v.strobe)
                EXPECT_TRUE (v.modeTicks >= 20 && v.modeTicks <= 87) << v.modeTicks;
            else
                EXPECT_TRUE (v.modeTicks >= 100 && v.modeTicks <= 359) << v.modeTicks;
            EXPECT_TRUE (v.strobe ? (v.intensity >= 0.68f && v.intensity <= 0.93f) : (v.intensity >= 0.38f && v.intensity <= 0.66f));
        }
        EXPECT_TRUE (v.hue >= 0.0f && v.hue < 1.0f) << v.hue;
    }
    // With the ranges above, a period averages about 156 ticks, so 40000 ticks give some 257
    // decisions, enough for a stable strobe share.
    ASSERT_GT (decisions, 100);
    EXPECT_NEAR ((double) strobes / decisions, 0.42, 0.08);
}

TEST (GameVisuals, SparkDamageSetsTheShowsRateAfterItsStart)
{
    // Damage 2 runs the full show; damage 0 a fiftieth of it, every flash and bar one tick long.
    const auto full = runShow (2.0f, 30000, 3);
    const auto slow = runShow (0.0f, 30000, 3);
    EXPECT_GT (full.flashStarts, 60);
    EXPECT_LT (slow.flashStarts, 15);
    EXPECT_LE (slow.longestFlash, 1);
    EXPECT_LE (slow.longestBars, 1);
    EXPECT_GE (full.longestBars, 5);

    // For the first 900 ticks the show runs at full rate whatever the damage.
    juce::Random random (3);
    // Here ticks keeps the value enter gave it, unlike in runShow, so damage 0 does not slow the
    // show yet.
    auto v = entered (random);
    int longest = 0;
    for (int i = 0; i < 900; ++i)
    {
        v.tickGame ({ 1.0f, 1.0f, 0.0f }, true, random);
        longest = std::max (longest, v.barCount);
    }
    EXPECT_GE (longest, 3);
}

TEST (GameVisuals, HitFlashesTheCalmDriftAndTheBackgroundFade)
{
    juce::Random random (2);
    auto v = entered (random, 1.0f);
    // A period with 200 ticks left keeps the next tick from choosing a new look over the values
    // set here.
    v.modeTicks = 200;
    v.strobe = false;
    v.hue = 0.9f;
    v.hueTarget = 0.1f;
    v.tickGame ({ 1.5f, 1.0f, 1.0f }, true, random);
    EXPECT_NEAR (v.hue, 0.904f, 1e-5f); // the shorter way round: 0.9 towards 1.1
    EXPECT_TRUE (v.altBackgroundLatched);
    EXPECT_NEAR (v.maxBackgroundTarget, 0.5f, 1e-6f);
    EXPECT_NEAR (v.maxBackgroundFade, 1.0f / 60.0f, 1e-6f);

    // A large burst: nine white flashes with the tint on every other one.
    v.noteLargeBurst();
    EXPECT_EQ (v.graceTicks, 600);
    EXPECT_GE (v.barCount, 12);
    std::vector<int> hitFlashes, tints;
    for (int i = 0; i < 9; ++i)
    {
        // Taken before the tick, so the first entry is the full nine and the ninth tick leaves
        // zero.
        hitFlashes.push_back (v.gameLook().hitFlashCount);
        v.tickGame ({}, true, random);
        tints.push_back (v.flashCount);
    }
    EXPECT_EQ (hitFlashes, (std::vector<int> { 9, 8, 7, 6, 5, 4, 3, 2, 1 }));
    EXPECT_EQ (v.hitFlash, 0);
    // Entries 0, 2, 4, 6 and 8 must show a tint; the ones between are left open.
    for (size_t i = 0; i < tints.size(); i += 2)
        EXPECT_GE (tints[i], 1) << i;
}

TEST (GameVisuals, TheExitFlashBrightensTheWindowHalfWayThrough)
{
    juce::Random random (9);
    auto v = entered (random);
    v.tickGame ({}, true, random);

    // The image starts clear, so the alpha of one pixel measures how much the exit look painted
    // there, whatever its colour.
    const auto brightnessAt = [&v] (float progress)
    {
        ZorvGyrabbleOverlay overlay;
        overlay.setSize (120, 60);
        v.exitLook (progress).applyTo (overlay);
        juce::Image image (juce::Image::ARGB, 120, 60, true);
        juce::Graphics g (image);
        overlay.paintEntireComponent (g, false);
        return image.getPixelAt (60, 31).getAlpha();
    };

    const auto look = v.exitLook (0.5f);
    EXPECT_TRUE (look.visible());
    EXPECT_NEAR (look.intensity, 0.5f * v.intensity, 1e-6f);
    EXPECT_GT (brightnessAt (0.5f), brightnessAt (0.05f));
    EXPECT_GT (brightnessAt (0.05f), 0);

    const auto finished = v.finishedLook();
    EXPECT_FALSE (finished.visible());
    EXPECT_EQ (finished.barCount, 0);
    EXPECT_EQ (finished.hitFlashCount, 0);
}
