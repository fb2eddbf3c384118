#include "PostFxTestRig.h"

#include <gtest/gtest.h>

using namespace zorvel::test;
using zorvel::RenderSettings;

namespace
{
RenderSettings reverbSettings (float mix = 1.0f)
{
    auto s = quietCatSettings();
    s.reverbMix = mix;
    return s;
}

/** First sample of the wet signal after an impulse at sample 0. */
long wetOnset (const RenderSettings& s, double rate = 44100.0, size_t length = 30000)
{
    FxRig rig (rate);
    rig.settleReverb (s);
    const auto out = rig.run (impulse (length, 1.0f, 1.0f), s);
    return firstAbove (out.left, 0.0f, 1);
}

StereoSignal tailOfLeftImpulse (const RenderSettings& s, size_t length = 22050)
{
    FxRig rig;
    rig.settleReverb (s);
    return rig.run (impulse (length, 1.0f, 0.0f), s);
}
} // namespace

TEST (Reverb, ZeroMixBypassesAndTheTailWaits)
{
    auto s = reverbSettings (1.0f);
    s.reverbRoomAlt = true;
    s.reverbPredelay = 0.05f;
    s.reverbSizeAlt = true;
    s.reverbBend = 6.0f;
    s.reverbMixAlt = true;
    s.reverbWidth = 2.0f;

    FxRig rig;
    rig.run (noise (4410, 0.5f, 1), s);

    // Mix 0 (and a mix pushed below 0 by its slot): the frame passes unchanged.
    for (float slot : { 0.0f, -0.5f })
    {
        auto off = s;
        off.reverbMix = slot == 0.0f ? 0.0f : 0.2f;
        rig.frame.amount[zorvel::modReverbMix] = slot;
        const auto in = noise (4410, 0.5f, 2);
        const auto out = rig.run (in, off);
        EXPECT_EQ (out.left, in.left) << slot;
        EXPECT_EQ (out.right, in.right) << slot;
    }

    // Raised again, the reverb carries on with the tail it had.
    rig.frame = {};
    const auto resumed = rig.run (StereoSignal (4410), s);
    EXPECT_GT (energy (resumed.left, 0, 4410), 1.0e-3);
    EXPECT_GT (energy (resumed.right, 0, 4410), 1.0e-3);
}

TEST (Reverb, PredelayInSamples)
{
    struct Case { double rate; float predelay; long extra; };
    const Case cases[] = {
        { 44100.0, 0.0f, 1 }, { 44100.0, 0.1f, 4410 }, { 44100.0, 0.5f, 22050 }, { 48000.0, 0.25f, 12000 },
    };
    for (const auto& c : cases)
    {
        const auto plain = reverbSettings();
        auto delayed = plain;
        delayed.reverbRoomAlt = true;
        delayed.reverbPredelay = c.predelay;

        const long base = wetOnset (plain, c.rate);
        ASSERT_GT (base, 0);
        EXPECT_EQ (wetOnset (delayed, c.rate) - base, c.extra) << c.rate << " Hz, " << c.predelay << " s";
    }

    // The predelay knob does nothing while its switch is off.
    auto knobOnly = reverbSettings();
    knobOnly.reverbPredelay = 0.3f;
    EXPECT_EQ (wetOnset (knobOnly), wetOnset (reverbSettings()));
}

TEST (Reverb, WidthZeroMakesTheWetSignalMono)
{
    const auto sideEnergy = [] (const StereoSignal& x)
    {
        double e = 0.0;
        for (size_t i = 1; i < x.size(); ++i)
            e += std::pow ((double) x.left[i] - x.right[i], 2.0);
        return e;
    };

    auto mono = reverbSettings();
    mono.reverbMixAlt = true;
    mono.reverbWidth = 0.0f;
    const auto monoTail = tailOfLeftImpulse (mono);
    for (size_t i = 1; i < monoTail.size(); ++i)
        ASSERT_EQ (monoTail.left[i], monoTail.right[i]) << i;
    EXPECT_GT (energy (monoTail.left, 0, monoTail.size()), 1.0e-3);

    auto normal = mono;
    normal.reverbWidth = 1.0f;
    auto doubled = mono;
    doubled.reverbWidth = 2.0f;
    const double side1 = sideEnergy (tailOfLeftImpulse (normal));
    EXPECT_GT (side1, 1.0e-3);
    EXPECT_NEAR (sideEnergy (tailOfLeftImpulse (doubled)) / side1, 4.0, 0.01); // twice the side signal

    // Without its switch the width knob has no effect.
    auto ignored = reverbSettings();
    ignored.reverbWidth = 0.0f;
    const auto a = tailOfLeftImpulse (ignored), b = tailOfLeftImpulse (reverbSettings());
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

TEST (Reverb, BiggerRoomsAndLongerDecaysRingLonger)
{
    // Share of the tail's energy that comes after the first half second.
    const auto lateShare = [] (int room, float decay)
    {
        auto s = reverbSettings();
        s.reverbRoom = room;
        s.reverbDecay = decay;
        s.reverbDecayNorm = juce::jlimit (0.0f, 1.0f, std::log (decay / 0.1f) / std::log (200.0f));
        const auto tail = tailOfLeftImpulse (s, 88200);
        return energy (tail.left, 22050, 88200) / energy (tail.left, 0, 88200);
    };

    struct Case { const char* name; int smallRoom; float shortDecay; int bigRoom; float longDecay; };
    const Case cases[] = {
        { "room 0 to Hall", 0, 1.8f, 6, 1.8f },
        { "Hall to the Void", 6, 1.8f, 11, 1.8f },
        { "decay 0.1 s to 20 s", 3, 0.1f, 3, 20.0f },
    };
    for (const auto& c : cases)
        EXPECT_GT (lateShare (c.bigRoom, c.longDecay), 1.5 * lateShare (c.smallRoom, c.shortDecay)) << c.name;
}

TEST (Reverb, DampingKnobDarkensTheTail)
{
    // Share of the tail's energy in its sample-to-sample differences: a
    // measure of its brightness.
    const auto brightness = [] (float damp)
    {
        auto s = reverbSettings();
        s.reverbDecayAlt = true;
        s.reverbDamp = damp;
        const auto tail = tailOfLeftImpulse (s, 44100);
        double diff = 0.0;
        for (size_t i = 11025; i < tail.size(); ++i)
            diff += std::pow ((double) tail.left[i] - tail.left[i - 1], 2.0);
        return diff / energy (tail.left, 11025, tail.size());
    };
    EXPECT_LT (brightness (1.0f), 0.5 * brightness (0.0f));
}

TEST (Reverb, BendDelaysTheWetSignalBySweptAmounts)
{
    // The bend sits behind the reverb as a 22 ms delay swept by up to 18 ms.
    // The wet onset (about 50 ms in) falls early in the sweep: a positive
    // bend has added a little delay by then, a negative bend (inverted sweep)
    // has taken the same amount away, and a small bend barely sweeps.
    const long base = wetOnset (reverbSettings());
    const auto shift = [base] (float bend)
    {
        auto s = reverbSettings();
        s.reverbSizeAlt = true;
        s.reverbBend = bend;
        return wetOnset (s) - base;
    };
    const double centre = 0.022 * 44100.0;
    const long up = shift (12.0f), down = shift (-12.0f), slight = shift (2.0f);
    EXPECT_NEAR (slight, centre, 15.0);
    EXPECT_GT (up, slight + 50);
    EXPECT_LT (down, slight - 50);
    EXPECT_NEAR ((up - centre) / (centre - down), 1.0, 0.1);
    for (long s : { up, down, slight })
    {
        EXPECT_GE (s, 0.004 * 44100.0);
        EXPECT_LE (s, 0.040 * 44100.0);
    }

    // At 0.01 or less (either sign) the bend stays off.
    for (float bend : { 0.01f, -0.01f })
    {
        auto s = reverbSettings();
        s.reverbSizeAlt = true;
        s.reverbBend = bend;
        const auto a = tailOfLeftImpulse (s), b = tailOfLeftImpulse (reverbSettings());
        EXPECT_EQ (a.left, b.left) << bend;
    }
}

TEST (Reverb, MixCrossfadesWithTheIncomingFrame)
{
    // Half mix: the dry impulse comes through at half level, the tail at half
    // of the fully wet tail.
    const auto full = tailOfLeftImpulse (reverbSettings (1.0f));
    const auto half = tailOfLeftImpulse (reverbSettings (0.5f));
    EXPECT_FLOAT_EQ (half.left[0], 0.5f);
    for (size_t i = 1; i < full.size(); i += 97)
        EXPECT_NEAR (half.left[i], 0.5f * full.left[i], 1.0e-6f) << i;
}

TEST (Reverb, FreshRecordGlidesFromItsConstructionLevels)
{
    // The reverb starts at its construction levels (dry 0.4, wet 0.33) and
    // glides to fully wet over 10 ms the first time the stage runs, so for
    // those 10 ms some of the incoming frame sounds through it. Its echoes
    // need more than 25 ms to come back, so until then the output is that
    // leak alone. A record whose reverb has run before starts fully wet.
    const auto s = reverbSettings (1.0f);
    StereoSignal in (1000);
    std::fill (in.left.begin(), in.left.end(), 0.5f);
    std::fill (in.right.begin(), in.right.end(), 0.5f);

    FxRig fresh;
    const auto out = fresh.run (in, s);
    const double ramp = 441.0; // 10 ms
    for (size_t i = 0; i < in.size(); ++i)
    {
        const double leak = 0.5 * 0.8 * std::max (0.0, 1.0 - (double) (i + 1) / ramp);
        ASSERT_NEAR (out.left[i], leak, 1.0e-4) << i;
        ASSERT_NEAR (out.right[i], leak, 1.0e-4) << i;
    }

    FxRig played;
    played.settleReverb (s);
    const auto settled = played.run (in, s);
    EXPECT_EQ (energy (settled.left, 0, settled.size()), 0.0);
    EXPECT_EQ (energy (settled.right, 0, settled.size()), 0.0);
}
