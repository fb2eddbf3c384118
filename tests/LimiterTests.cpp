/*
 * Feeds stereo frames through applyLimiterModeFrame and checks both the samples it writes back and
 * the gains it keeps in LimiterFrameState. The call overwrites its two channel arguments, so a
 * loop that needs a steady signal sets them again before calling. The state carries one gain for
 * mode 0 and one for mode 1 from frame to frame, both starting at 1. Tests make a new state where
 * they need that known start and reuse one where they follow a gain over time. Expected gains are
 * worked out here from decibel thresholds and time constants.
 */
#include "engine/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using zorvel::applyLimiterModeFrame;
using zorvel::LimiterFrameState;

TEST (Limiter, NeverExceedsItsCeilings)
{
    // The fixed seed makes a failure repeatable. The generator runs on through the nine
    // combinations, so they see different stretches of the sequence. A level of 20 is about 26 dB
    // above full scale.
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> level (-20.0f, 20.0f);

    for (int mode : { 0, 1, 2 })
        for (float amount : { 0.0f, 0.5f, 1.0f })
        {
            LimiterFrameState state;
            // As 10^(dB/20), 0.8913 is about -1 dB and 0.9441 about -0.5 dB.
            const float ceiling = mode == 2 ? 0.89125097f : 0.94406086f;
            for (int i = 0; i < 20000; ++i)
            {
                float l = level (rng), r = level (rng);
                applyLimiterModeFrame (mode, amount, 44100.0f, l, r, state);
                ASSERT_LE (std::abs (l), ceiling) << mode << " " << amount;
                ASSERT_LE (std::abs (r), ceiling) << mode << " " << amount;
            }
        }
}

TEST (Limiter, NonFiniteInputBecomesSilenceAndLeavesTheGainAlone)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (int mode : { 0, 1, 2 })
        for (float x : bad)
        {
            // A new state per case means a gain of 1 afterwards was left alone by this very frame.
            // A NaN stored here would be carried into the frames that follow.
            LimiterFrameState state;
            float l = x, r = x;
            applyLimiterModeFrame (mode, 0.5f, 48000.0f, l, r, state);
            EXPECT_EQ (l, 0.0f);
            EXPECT_EQ (r, 0.0f);
            EXPECT_EQ (state.gain[0], 1.0f);
            EXPECT_EQ (state.gain[1], 1.0f);
        }
}

TEST (Limiter, SoftClipKneeMovesWithTheAmount)
{
    LimiterFrameState state;
    float l = 0.84f, r = -0.84f;
    applyLimiterModeFrame (2, 0.0f, 44100.0f, l, r, state);
    EXPECT_FLOAT_EQ (l, 0.84f);
    EXPECT_FLOAT_EQ (r, -0.84f);

    // Far above the knee the output must land between 0.891 and 0.89125: close to the ceiling but
    // not past it, and mirrored for the negative side.
    l = 10.0f, r = -10.0f;
    applyLimiterModeFrame (2, 0.0f, 44100.0f, l, r, state);
    EXPECT_LE (l, 0.89125097f);
    EXPECT_GT (l, 0.891f);
    EXPECT_FLOAT_EQ (r, -l);

    l = 0.6f, r = 0.55f;
    applyLimiterModeFrame (2, 1.0f, 44100.0f, l, r, state);
    EXPECT_LT (l, 0.6f);       // above the 0.56 knee: bent
    EXPECT_FLOAT_EQ (r, 0.55f); // below it: untouched
}

TEST (Limiter, PeakModesPullTowardsTheirThresholdWithTheirTimeConstants)
{
    struct Case { int mode; float amount; float thresholdDb; double attackSeconds; double releaseSeconds; };
    const Case cases[] = { { 0, 0.5f, -2.15f, 0.0018, 0.105 }, { 1, 1.0f, -6.0f, 0.00045, 0.028 } };
    const float sr = 44100.0f;

    for (const auto& c : cases)
    {
        LimiterFrameState state;
        // -2.15 dB gives a gain of about 0.781, -6 dB about 0.501.
        const float threshold = std::pow (10.0f, c.thresholdDb / 20.0f);

        // A steady full-scale signal: the gain falls with the attack time constant.
        const int attackSamples = (int) std::lround (c.attackSeconds * sr);
        // For mode 0, 1.8 ms at 44.1 kHz is 79 samples, after which the gain should be near 0.781
        // + 0.219 * 0.368 = 0.861. For mode 1 it is 20 samples. The tolerance of 0.01 covers the
        // rounding to whole samples.
        for (int i = 0; i < attackSamples; ++i)
        {
            float l = 1.0f, r = 0.2f;
            applyLimiterModeFrame (c.mode, c.amount, sr, l, r, state);
        }
        const float g = state.gain[c.mode];
        // After one time constant, 1 - 1/e of the way from 1 to the threshold gain.
        EXPECT_NEAR (g, threshold + (1.0f - threshold) * std::exp (-1.0f), 0.01f) << c.mode;

        // Twenty more time constants leave about e^-20 of the remaining distance, so the gain has
        // settled before the release is measured.
        for (int i = 0; i < 20 * attackSamples; ++i)
        {
            float l = 1.0f, r = 1.0f;
            applyLimiterModeFrame (c.mode, c.amount, sr, l, r, state);
        }
        EXPECT_NEAR (state.gain[c.mode], threshold, 1.0e-3f) << c.mode;

        // Silence: the gain recovers with the release time constant.
        const int releaseSamples = (int) std::lround (c.releaseSeconds * sr);
        // Recovery is measured from the gain actually reached. For mode 0 it goes from 0.781 to
        // about 1 - 0.219 * 0.368 = 0.919.
        const float start = state.gain[c.mode];
        for (int i = 0; i < releaseSamples; ++i)
        {
            float l = 0.0f, r = 0.0f;
            applyLimiterModeFrame (c.mode, c.amount, sr, l, r, state);
        }
        EXPECT_NEAR (state.gain[c.mode], 1.0f - (1.0f - start) * std::exp (-1.0f), 0.01f) << c.mode;

        // The other mode's gain was never touched.
        EXPECT_EQ (state.gain[1 - c.mode], 1.0f);
    }
}

TEST (Limiter, SoftCeilingAfterThePeakModes)
{
    LimiterFrameState state;
    float l = 0.9f, r = 0.5f;
    // Amount 0 in Transparent: threshold -0.3 dB lies above 0.9, so the gain stays 1.
    applyLimiterModeFrame (0, 0.0f, 44100.0f, l, r, state);
    // With the gain still at 1, the drop from 0.9 to 0.89427 can come only from the ceiling stage
    // behind the gain. 0.5 lies below its bend and passes unchanged.
    EXPECT_NEAR (l, 0.89427f, 1.0e-5f);
    EXPECT_FLOAT_EQ (r, 0.5f);
}

TEST (Limiter, OutOfRangeModesAmountsAndRatesFollowTheNearestValidOne)
{
    struct Case { int mode; float amount; float rate; int sameMode; float sameAmount; float sameRate; };
    const Case cases[] = {
        { -1, 0.5f, 44100.0f, 0, 0.5f, 44100.0f }, // below 0: Transparent
        { -7, 0.5f, 44100.0f, 0, 0.5f, 44100.0f },
        { 3, 0.5f, 44100.0f, 2, 0.5f, 44100.0f },  // above 2: Soft Clip
        { 9, 0.3f, 44100.0f, 2, 0.3f, 44100.0f },
        { 0, -0.5f, 44100.0f, 0, 0.0f, 44100.0f }, // amounts limited to 0..1
        { 1, 1.7f, 44100.0f, 1, 1.0f, 44100.0f },
        { 2, 4.0f, 44100.0f, 2, 1.0f, 44100.0f },
        { 0, 0.5f, 4000.0f, 0, 0.5f, 8000.0f },    // rates below 8000 count as 8000
        { 1, 0.5f, 0.0f, 1, 0.5f, 8000.0f },
    };

    for (const auto& c : cases)
    {
        // Separate states keep the two runs from influencing each other. Exact equality is fair
        // because limited settings should lead to the same arithmetic, and levels up to 3 exceed
        // the thresholds, so a different coefficient would show in the samples.
        LimiterFrameState a, b;
        std::mt19937 rng (11);
        std::uniform_real_distribution<float> level (-3.0f, 3.0f);
        for (int i = 0; i < 2000; ++i)
        {
            float l1 = level (rng), r1 = level (rng);
            float l2 = l1, r2 = r1;
            applyLimiterModeFrame (c.mode, c.amount, c.rate, l1, r1, a);
            applyLimiterModeFrame (c.sameMode, c.sameAmount, c.sameRate, l2, r2, b);
            ASSERT_EQ (l1, l2) << c.mode << " " << c.amount << " " << c.rate << " at " << i;
            ASSERT_EQ (r1, r2) << c.mode << " " << c.amount << " " << c.rate << " at " << i;
        }
        EXPECT_EQ (a.gain[0], b.gain[0]);
        EXPECT_EQ (a.gain[1], b.gain[1]);
    }
}

TEST (Limiter, PeakModesAreStereoLinkedAndStepWithTheirCoefficients)
{
    // Transparent at amount 0.5: threshold -2.15 dB, attack coefficient 0.98748 at 44.1 kHz.
    LimiterFrameState state;
    const float threshold = std::pow (10.0f, -2.15f / 20.0f);
    float l = 0.0f, r = 1.0f; // the loud side sets the gain of both
    applyLimiterModeFrame (0, 0.5f, 44100.0f, l, r, state);
    const float g = state.gain[0];
    // One attack step from 1: 0.7807 + 0.2193 * 0.98748 = 0.99726, where 0.98748 is exp(-1 /
    // (44100 * 0.0018)).
    EXPECT_NEAR (g, threshold + (1.0f - threshold) * 0.98748f, 2.0e-6f);
    EXPECT_EQ (l, 0.0f);

    l = 0.5f, r = 0.5f; // below the threshold: recovery with the 105 ms release
    applyLimiterModeFrame (0, 0.5f, 44100.0f, l, r, state);
    const float recovered = state.gain[0];
    EXPECT_NEAR (recovered, 1.0f - (1.0f - g) * std::exp (-1.0f / (44100.0f * 0.105f)), 1.0e-6f);
    // The gain is updated before it is applied, so this frame already uses the recovered value.
    // 0.5 is low enough that the ceiling stage does not bend the product.
    EXPECT_FLOAT_EQ (l, 0.5f * recovered);
    EXPECT_FLOAT_EQ (r, 0.5f * recovered);

    // Punch at amount 1: a quiet left side is pulled down with the loud right one.
    LimiterFrameState punch;
    // 2000 samples are about 100 attack time constants, so the gain settles. A peak of 2 needs
    // 0.501 / 2 = 0.2506 to come down to the threshold, which takes the left side from 0.1 to
    // 0.02506.
    for (int i = 0; i < 2000; ++i)
    {
        l = 0.1f, r = -2.0f;
        applyLimiterModeFrame (1, 1.0f, 44100.0f, l, r, punch);
    }
    const float punchThreshold = std::pow (10.0f, -6.0f / 20.0f);
    EXPECT_NEAR (punch.gain[1], punchThreshold / 2.0f, 1.0e-5f);
    EXPECT_NEAR (l, 0.1f * punchThreshold / 2.0f, 1.0e-6f);
    EXPECT_NEAR (r, -punchThreshold, 1.0e-5f);
    EXPECT_EQ (punch.gain[0], 1.0f);
}
