/*
 * Plays voices one sample at a time through VoiceRig and compares the output with values worked
 * out independently in the tests. A test first sets the waveform parameter, the render settings
 * and the modulation frame, then starts a note and renders it. The start call returns a reference
 * to the engine's one active voice, so a later start changes what an earlier reference shows. The
 * DropVoice tests measure the sound itself: pitch, length, envelope, spectrum and fades. The
 * StartVoice tests inspect the state a new note leaves behind in the active voice, the tail voice
 * and the declick ramp.
 */
#include "RealtimeGuard.h"
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>

using zorvel::test::VoiceRig;

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

/** Where along the drop (0 = start pitch, 1 = end pitch) each curve family is at progress p. */
double referenceShape (int shape, double p, double k)
{
    // The curve amount becomes an exponent, 2^(2.5k), with 0 giving a straight line. For k = -0.75
    // it is about 0.27, so halfway through the time 0.5^0.27, about 83 % of the drop, is already
    // done. Within -1..1 the smallest value is about 0.18, so the floor of 0.08 is not reached
    // there.
    const double e = std::max (std::pow (2.0, 2.5 * k), 0.08);
    const double smooth = p * p * (3.0 - 2.0 * p);

    switch (shape)
    {
        case 0: return std::pow (p, e);
        case 1: return p;
        case 2: return 1.0 - std::pow (p, e);
        case 3: return 1.0 - p;
        // The curve amount adds a half-sine bump that vanishes at both ends, so the start and end
        // pitches stay put. With k = 0.8 the midpoint moves from 0.5 to 0.5 + 0.096 = 0.596. The
        // clamp keeps the bump from carrying the pitch past either end.
        case 4: return juce::jlimit (0.0, 1.0, smooth + 0.12 * k * std::sin (pi * p));
        case 5: return juce::jlimit (0.0, 1.0, 1.0 - smooth - 0.12 * k * std::sin (pi * p));
        default: return 0.0;
    }
}
} // namespace

//==============================================================================
TEST (DropVoice, PitchFollowsEachCurveFamily)
{
    struct Case
    {
        const char* what;
        int shape;
        float curve;
        float dropTime;
        int octave;
        bool catLevel;
        float curveMod, pitchMod;
    };

    const Case cases[] = {
        { "exponential down, default curve", 0, -0.75f, 1.0f, 0, false, 0, 0 },
        { "exponential down, positive curve", 0, 0.6f, 0.7f, 0, false, 0, 0 },
        { "linear down, an octave lower", 1, 0.0f, 1.5f, -1, false, 0, 0 },
        { "exponential up", 2, 0.3f, 1.0f, 0, false, 0, 0 },
        { "linear up", 3, 0.0f, 0.8f, 0, false, 0, 0 },
        { "s-curve", 4, 0.8f, 1.0f, 0, false, 0, 0 },
        { "reverse s-curve", 5, -0.5f, 1.2f, 1, false, 0, 0 },
        { "cat level, curve and pitch modulated", 0, -0.75f, 1.0f, 0, true, 0.5f, 0.25f },
        { "cat level, curve modulated past +1", 0, 0.6f, 1.0f, 0, true, 0.9f, 0.0f },
        { "cat level, s-curve with its curve modulated past -1", 4, -0.5f, 1.0f, 0, true, -0.8f, -0.5f },
    };

    constexpr int note = 93; // 1760 Hz
    // Three octaves down from 1760 Hz ends at 220 Hz, before the octave setting and the pitch
    // modulation are added.
    constexpr float startPitch = 0.0f, endPitch = -36.0f;

    for (const auto& c : cases)
    {
        VoiceRig rig (44100.0, c.catLevel);
        // A sine has exactly one rising zero crossing per cycle, so the distance between two
        // neighbouring crossings is one period.
        rig.setWaveform (0);
        rig.settings.dropShape = c.shape;
        rig.setCurve (c.curve);
        rig.settings.dropTime = c.dropTime;
        rig.settings.octave = c.octave;
        rig.settings.startPitch = startPitch;
        rig.settings.endPitch = endPitch;
        rig.frame.amount[zorvel::modCurve] = c.curveMod;
        rig.frame.amount[zorvel::modPitch] = c.pitchMod;

        auto& voice = rig.start (note);
        const auto out = rig.renderToEnd (voice, 200000);

        const double samplesPerDrop = (double) c.dropTime * rig.sampleRate;
        // Curve modulation counts only at the cat level, and the sum is held to -1..1: 0.6 + 0.9
        // becomes 1, and -0.5 - 0.8 becomes -1.
        const double k = c.catLevel ? juce::jlimit (-1.0, 1.0, (double) c.curve + c.curveMod) : (double) c.curve;
        const auto expectedHz = [&] (double sample)
        {
            const double p = juce::jlimit (0.0, 1.0, sample / samplesPerDrop);
            // Everything is summed in semitones before the conversion to a ratio. A pitch
            // modulation of 1 is one octave, so 0.25 raises the whole drop by 3 semitones.
            const double semis = 12.0 * c.octave + startPitch + (endPitch - startPitch) * referenceShape (c.shape, p, k)
                                 + 12.0 * c.pitchMod;
            return 440.0 * std::pow (2.0, (note - 69) / 12.0) * std::pow (2.0, semis / 12.0);
        };

        for (const double at : { 0.15, 0.5, 0.85 })
        {
            const int centre = (int) (at * samplesPerDrop);
            // The lowest pitch measured, about 150 Hz in the case an octave lower, has a period of
            // roughly 294 samples, so a window of 2000 samples still holds several cycles.
            const auto t = zorvel::test::risingCrossings (out, centre - 1000, centre + 1000);
            ASSERT_GE (t.size(), 2u) << c.what;

            // Steps forward to the pair of crossings that encloses the centre. The limit i + 2 <
            // t.size() keeps t[i + 1] inside the list when the loop runs to its end.
            size_t i = 0;
            while (i + 2 < t.size() && t[i + 1] < centre)
                ++i;

            // One period measures the mean frequency over that period.
            double mean = 0.0;
            // The pitch moves within the measured period, so the expected value is averaged at 64
            // midpoints across it instead of being read at one instant.
            constexpr int steps = 64;
            for (int s = 0; s < steps; ++s)
                mean += expectedHz (t[i] + (t[i + 1] - t[i]) * (s + 0.5) / steps) / steps;

            const double measured = rig.sampleRate / (t[i + 1] - t[i]);
            // The tolerance is relative, so it is equally strict at high and low pitches; 0.5 % is
            // a little under 9 cents.
            EXPECT_NEAR (measured / mean, 1.0, 0.005) << c.what << " at progress " << at << ": " << measured << " Hz";
        }
    }
}

TEST (DropVoice, EndsAtTheEndOfItsDropTime)
{
    struct Case
    {
        const char* what;
        double sampleRate;
        float dropTime;
        bool catLevel;
        float dropTimeMod;
        double expectedSamples;
    };

    // The expected length is the drop time times the sample rate, after the 5 ms floor and the
    // modulation. An amount of 1 gives 0.05 x 4 x 44100 = 8820 samples, while -2 is held at a
    // quarter: 0.1 x 0.25 x 44100 = 1102.5.
    const Case cases[] = {
        { "50 ms", 44100.0, 0.05f, false, 0, 2205 },
        { "one second at 48 kHz", 48000.0, 1.0f, false, 0, 48000 },
        { "below the 5 ms floor", 44100.0, 0.001f, false, 0, 220.5 },
        { "negative drop time", 44100.0, -1.0f, false, 0, 220.5 },
        { "modulation x4", 44100.0, 0.05f, true, 1.0f, 8820 },
        { "modulation x2", 44100.0, 0.05f, true, 0.5f, 4410 },
        { "modulation held at x0.25", 44100.0, 0.1f, true, -2.0f, 1102.5 },
        { "modulation ignored at the base level", 44100.0, 0.05f, false, 1.0f, 2205 },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig (c.sampleRate, c.catLevel);
        rig.setWaveform (0);
        rig.settings.dropTime = c.dropTime;
        rig.frame.amount[zorvel::modDropTime] = c.dropTimeMod;

        auto& voice = rig.start (60);
        // The limit of 100000 samples is above the longest case, 48000. A voice that failed to end
        // would stop the loop there and still be active, which the next check catches.
        const auto out = rig.renderToEnd (voice, 100000);
        EXPECT_FALSE (voice.active) << c.what;
        // Progress runs in single precision, which may end a long drop a few samples early.
        EXPECT_NEAR ((double) out.size(), std::ceil (c.expectedSamples), 1.0 + 1.0e-3 * c.expectedSamples) << c.what;
        EXPECT_EQ (rig.renderOne (voice), 0.0f) << c.what << ": an ended voice stays silent";
    }
}

TEST (DropVoice, AttackAndReleaseEnvelopes)
{
    struct Point { double seconds; float level; }; // negative seconds count back from the end
    struct Case
    {
        const char* what;
        float attack, attackCurve, release, releaseCurve, velocity;
        std::vector<Point> points;
    };

    // With a curve of 0 the levels follow a raised cosine, not a straight line: a third of the way
    // through the attack, 0.5 x (1 - cos 60°) = 0.25, times 0.88 is 0.22. The curve then raises
    // that value to the power 2^(2.5 x curve). A release curve of 0.4 means a power of 2, so
    // halfway through the release 0.5 squared times 0.88 is again 0.22.
    const Case cases[] = {
        { "no attack", 0.0f, 0, 0.01f, 0, 1.0f, { { 1.0 / 44100.0, 0.88f }, { 0.1, 0.88f } } },
        { "10 ms attack", 0.01f, 0, 0.01f, 0, 1.0f, { { 0.01 / 3, 0.22f }, { 0.005, 0.44f }, { 0.01, 0.88f }, { 0.05, 0.88f } } },
        { "attack curve +1", 0.01f, 1.0f, 0.01f, 0, 1.0f, { { 0.005, 0.88f * std::pow (0.5f, 5.656854f) } } },
        { "attack curve -1", 0.01f, -1.0f, 0.01f, 0, 1.0f, { { 0.005, 0.88f * std::pow (0.5f, 0.1767767f) } } },
        { "10 ms release", 0.0f, 0, 0.01f, 0, 1.0f, { { -0.02, 0.88f }, { -0.005, 0.44f }, { -1.0 / 44100.0, 0.0f } } },
        { "release curve 0.4", 0.0f, 0, 0.05f, 0.4f, 1.0f, { { -0.025, 0.22f }, { -0.1, 0.88f } } },
        { "half velocity", 0.0f, 0, 0.01f, 0, 0.5f, { { 0.1, 0.44f } } },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.setWaveform (3); // a slow square: its magnitude is the envelope
        rig.settings.startPitch = rig.settings.endPitch = 0.0f;
        rig.settings.dropTime = 0.5f;
        rig.settings.attackTime = c.attack;
        rig.settings.attackCurve = c.attackCurve;
        rig.settings.releaseTime = c.release;
        rig.settings.releaseCurve = c.releaseCurve;

        // Note 24 is about 32.7 Hz, so each half cycle of the square lasts some 674 samples and
        // the few samples around a point meet at most one edge.
        auto& voice = rig.start (24, c.velocity);
        const auto out = rig.renderToEnd (voice, 30000);
        ASSERT_NEAR ((double) out.size(), 22050.0, 20.0) << c.what;

        for (const auto& point : c.points)
        {
            // A negative time is counted back from the real end of the render, which may lie a few
            // samples from 22050. For example, -0.02 s is 882 samples before the end.
            const int index = point.seconds >= 0 ? (int) std::lround (point.seconds * 44100.0)
                                                 : (int) out.size() + (int) std::lround (point.seconds * 44100.0);
            // The band-limited edges touch at most two samples; the median of five carries the envelope.
            std::vector<float> around;
            // The window is cut at the ends of the output: index 1 gives the four samples 0 to 3,
            // and the last index gives three. The median is therefore taken from the actual count,
            // not from a fixed five.
            for (int j = std::max (index - 2, 0); j <= std::min (index + 2, (int) out.size() - 1); ++j)
                around.push_back (std::abs (out[(size_t) j]));
            std::sort (around.begin(), around.end());
            const float level = around[around.size() / 2];
            EXPECT_NEAR (level, point.level, 0.005f) << c.what << " at " << point.seconds << " s";
        }
    }
}

TEST (DropVoice, PeakGainIs088AtFullVelocity)
{
    for (const int waveform : { 0, 3 })
    {
        VoiceRig rig;
        rig.setWaveform ((float) waveform);
        rig.settings.attackTime = 0.008f;
        rig.settings.releaseTime = 0.1f;
        // Two octaves below note 69 is 110 Hz, about 401 samples per cycle, so some sample falls
        // close enough to the sine's crest for the peak to be read directly.
        rig.settings.startPitch = rig.settings.endPitch = -24.0f;
        // MIDI velocity 127 scaled to 0..1 in single precision, where the product need not be
        // exactly 1.
        auto& voice = rig.start (69, 127.0f * (1.0f / 127.0f));
        const auto out = rig.renderToEnd (voice, 200000);
        EXPECT_NEAR (zorvel::test::peakOf (out), 0.88f, 1.0e-3f) << "waveform " << waveform;
    }
}

TEST (DropVoice, OscillatorsTurnIntoSinesAtHighPitch)
{
    struct Case
    {
        const char* what;
        int waveform;
        double hz;
        double minRatio, maxRatio; // share of the signal outside the fundamental
        double amplitude;          // fitted fundamental, 0 to skip
    };

    // The limits depend on pitch as a share of the sample rate: 12 kHz is 0.272 of it and 13 kHz
    // is 0.295. At 12 kHz the remaining 5 % of triangle carries overtones of about 0.005 of the
    // signal, hence the range 0.003 to 0.008. Where the added harmonic has gone, the sine keeps
    // its share of the mix and is not turned up: 0.76 x 0.88 is about 0.67.
    const Case cases[] = {
        { "sine", 0, 1000.0, 0.0, 1.0e-3, 0.88 },
        { "triangle, low", 1, 440.0, 0.08, 1.0, 0 },
        { "triangle at 12 kHz: 95 % sine", 1, 12000.0, 0.003, 0.008, 0 },
        { "triangle above 0.28 of the rate: pure sine", 1, 13000.0, 0.0, 1.0e-3, 0.88 },
        { "folded sine, low", 7, 440.0, 0.1, 1.0, 0 },
        { "folded sine above 0.28 of the rate: pure sine", 7, 13000.0, 0.0, 1.0e-3, 0.88 },
        { "harmonic 2, low", 8, 2000.0, 0.1, 1.0, 0 },
        { "harmonic 2 at 0.245 of the rate: sine alone", 8, 0.245 * 44100.0, 0.0, 1.0e-3, 0.76 * 0.88 },
        { "harmonic 3, low", 9, 2000.0, 0.1, 1.0, 0 },
        { "harmonic 3 at 0.17 of the rate: sine alone", 9, 0.17 * 44100.0, 0.0, 1.0e-3, 0.72 * 0.88 },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.setWaveform ((float) c.waveform);
        const float semis = (float) (12.0 * std::log2 (c.hz / 440.0));
        // Equal start and end pitches hold the note steady through the drop. Note 69 is 440 Hz, so
        // this offset alone sets the frequency.
        rig.settings.startPitch = rig.settings.endPitch = semis;

        auto& voice = rig.start (69);
        const auto out = rig.render (voice, 6000);

        // The frequency the oscillator actually runs at (its per-sample step is single precision).
        const float hz = voice.noteHz * std::exp2 (semis / 12.0f);
        // The fit needs the frequency after single-precision rounding. Using the nominal one would
        // let the phases drift apart over the 4410 samples, and that drift would count as signal
        // outside the fundamental.
        const double runHz = (double) (hz / 44100.0f) * 44100.0;

        double amplitude = 0.0;
        const double ratio = zorvel::test::nonFundamentalRatio (out, 100, 4510, runHz, 44100.0, &amplitude);
        // The lower limit matters as well: at low pitches it proves that the overtones are
        // present, so a waveform that was always a sine would fail.
        EXPECT_GE (ratio, c.minRatio) << c.what;
        EXPECT_LE (ratio, c.maxRatio) << c.what;
        if (c.amplitude > 0)
        {
            EXPECT_NEAR (amplitude, c.amplitude, 2.0e-3) << c.what;
        }
    }
}

TEST (DropVoice, EdgedWaveformsKeepTheirShapeAndAreBandLimited)
{
    // Amplitude of the component at hz over [from, to).
    const auto componentAt = [] (const std::vector<float>& x, int from, int to, double hz)
    {
        double re = 0.0, im = 0.0;
        for (int i = from; i < to; ++i)
        {
            const double a = 2.0 * pi * hz * i / 44100.0;
            re += x[(size_t) i] * std::cos (a);
            im += x[(size_t) i] * std::sin (a);
        }
        // Correlating with both cosine and sine makes the result independent of phase. A sine of
        // amplitude A over N samples of whole cycles sums to A x N / 2, so the factor 2 / N gives
        // A back.
        return 2.0 * std::hypot (re, im) / (to - from);
    };

    struct Case
    {
        const char* what;
        int waveform;
        double duty;         // share of each cycle above zero
        double fundamental;  // of the ideal shape at full level: 2/pi (saw), 4/pi sin(pi duty) (pulses)
        double naiveNinth;   // the ninth harmonic of the ideal shape
    };

    // The 12.5 % pulse needs the absolute value because sin(9 pi / 8) is negative, and a negative
    // amplitude would make the alias limit below impossible to meet. At 25 % the ninth harmonic
    // has a positive sign already.
    const Case cases[] = {
        { "saw", 2, 0.5, 2.0 / pi, 2.0 / (9.0 * pi) },
        { "square", 3, 0.5, 4.0 / pi, 4.0 / (9.0 * pi) },
        { "pulse 25 %", 5, 0.25, 4.0 / pi * std::sin (pi * 0.25), 4.0 / (9.0 * pi) * std::sin (9.0 * pi * 0.25) },
        { "pulse 12.5 %", 6, 0.125, 4.0 / pi * std::sin (pi * 0.125), 4.0 / (9.0 * pi) * std::abs (std::sin (9.0 * pi * 0.125)) },
    };

    for (const auto& c : cases)
    {
        // Each call uses a fresh rig and renders one second of the rig's two-second drop, so the
        // release stays out of the measurement. The frequency handed back includes the
        // oscillator's single-precision rounding, which the spectrum measurements need.
        const auto play = [&c] (double hz, float* runHz)
        {
            VoiceRig rig;
            rig.setWaveform ((float) c.waveform);
            const float semis = (float) (12.0 * std::log2 (hz / 440.0));
            rig.settings.startPitch = rig.settings.endPitch = semis;
            auto& voice = rig.start (69);
            *runHz = (float) ((double) (voice.noteHz * std::exp2 (semis / 12.0f) / 44100.0f) * 44100.0);
            return rig.render (voice, 44100);
        };

        // At 100 Hz the shape is the ideal one: duty cycle, level, direction.
        float lowHz = 0.0f;
        const auto low = play (100.0, &lowHz);
        double mean = 0.0;
        int above = 0, rising = 0;
        // Leaving out the first tenth of a second keeps 39690 samples, which is 90 cycles at 100
        // Hz. Nearly whole cycles matter because a partial one would shift both the duty count and
        // the mean.
        for (int i = 4410; i < 44100; ++i)
        {
            mean += low[(size_t) i];
            above += low[(size_t) i] > 0.0f ? 1 : 0;
            rising += low[(size_t) i] > low[(size_t) i - 1] ? 1 : 0;
        }
        const int n = 44100 - 4410;
        EXPECT_NEAR ((double) above / n, c.duty, 0.005) << c.what;
        // A pulse that is high for a share d of the time averages d - (1 - d) = 2d - 1. At 25 %
        // this is -0.5 x 0.88 = -0.44, so no offset correction is expected.
        EXPECT_NEAR (mean / n, 0.88 * (2.0 * c.duty - 1.0), 0.005) << c.what;
        EXPECT_NEAR (componentAt (low, 4410, 44100, lowHz), 0.88 * c.fundamental, 2.0e-3) << c.what;
        if (c.waveform == 2)
        {
            // The saw falls only around its jump, once in about 441 samples, so more than 99 % of
            // the steps go up.
            EXPECT_GT ((double) rising / n, 0.99) << "the saw ramps upwards";
        }
        else
        {
            // One cycle is about 441 samples. Sample 30 is 7 % of the way in, inside even the 12.5
            // % pulse; sample 330, checked next, is about 75 % in and past the high part of all
            // three pulses.
            EXPECT_GT (low[30], 0.0f) << c.what << ": a cycle starts high";
            EXPECT_LT (low[(size_t) (441 * 0.75)], 0.0f) << c.what << ": and ends low";
        }

        // At 5 kHz the ninth harmonic (45 kHz) would fold down to 900 Hz without the edge correction.
        float highHz = 0.0f;
        const auto high = play (5000.0, &highHz);
        const double alias = componentAt (high, 4410, 44100, 9.0 * highHz - 44100.0);
        // The folded harmonic may keep at most 5 % of the level it has in the ideal shape. For the
        // square this is 0.05 x 0.88 x 4 / (9 pi), about 0.006.
        EXPECT_LT (alias, 0.05 * 0.88 * c.naiveNinth) << c.what << ": folded ninth harmonic " << alias;
        // Guards against passing the alias check by filtering everything: the fundamental may lose
        // no more than a tenth of its level.
        EXPECT_GT (componentAt (high, 4410, 44100, highHz), 0.9 * 0.88 * c.fundamental) << c.what;
    }
}

TEST (DropVoice, NoiseIsWhiteAndFillsTheRange)
{
    VoiceRig rig;
    rig.setWaveform (4);
    auto& voice = rig.start (60);
    const auto out = rig.render (voice, 44100);

    // The three sums give the mean, the power and the correlation between neighbouring samples.
    // Dividing the last by the power makes it independent of level, with 0 for unrelated samples
    // and 1 for a constant signal.
    double sum = 0.0, squares = 0.0, lagged = 0.0;
    for (int i = 1000; i < 44100; ++i)
    {
        sum += out[(size_t) i];
        squares += (double) out[(size_t) i] * out[(size_t) i];
        lagged += (double) out[(size_t) i] * out[(size_t) i - 1];
    }
    const int n = 44100 - 1000;
    EXPECT_NEAR (sum / n, 0.0, 0.02);
    // Values spread evenly over -1..1 have a mean square of 1/3, so the expected rms is 0.88 /
    // sqrt(3), about 0.508.
    EXPECT_NEAR (std::sqrt (squares / n), 0.88 / std::sqrt (3.0), 0.01) << "uniform over -1..1 at full level";
    EXPECT_NEAR (lagged / squares, 0.0, 0.03) << "successive samples are unrelated";
    EXPECT_LE (zorvel::test::peakOf (out), 0.88f);
    EXPECT_GT (zorvel::test::peakOf (out), 0.87f);
}

TEST (DropVoice, TrianglesAndSawsStartAtTheirZeroCrossing)
{
    // Only noise, waveform 4, is left out of 0 to 9. The pulses are included although they jump at
    // the start of a cycle, so their first sample must be zero too.
    for (const int waveform : { 0, 1, 2, 3, 5, 6, 7, 8, 9 })
    {
        VoiceRig rig;
        rig.setWaveform ((float) waveform);
        auto& voice = rig.start (60);
        EXPECT_NEAR (rig.renderOne (voice), 0.0f, 1.0e-6f) << "waveform " << waveform;
    }
}

TEST (DropVoice, EachStartGetsItsOwnNoise)
{
    VoiceRig rig;
    rig.setWaveform (4);

    // Both voices have to be copies. The start call returns a reference to the active voice, and
    // the second start overwrites that voice.
    zorvel::Voice first = rig.start (60);
    zorvel::Voice second = rig.start (60);
    const auto a = rig.render (first, 512);
    const auto b = rig.render (second, 512);

    // If one voice were silent, hardly any samples would match and the comparison below would pass
    // without proving anything.
    EXPECT_GT (zorvel::test::peakOf (a, 1), 0.1f);
    EXPECT_GT (zorvel::test::peakOf (b, 1), 0.1f);

    int same = 0;
    for (size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i] ? 1 : 0;
    EXPECT_LT (same, 8) << "two starts of the same note must not repeat the same noise";

    // A fresh processor plays the same sequence again, so renders are repeatable.
    VoiceRig again;
    again.setWaveform (4);
    zorvel::Voice replay = again.start (60);
    // The match is exact, sample for sample, so the noise of a start may depend only on the
    // engine's own sequence of starts.
    EXPECT_TRUE (again.render (replay, 512) == a);
}

TEST (DropVoice, FadeOutIsARaisedCosineThatEndsTheVoice)
{
    struct Case { juce::int64 length; std::vector<std::pair<int, float>> points; };
    // The fade runs over length - 1 steps, so the last sample is exactly silent. For a length of
    // 100, position 33 is a third of the way: 0.5 x (1 + cos 60°) = 0.75. A length of 1 has no
    // steps to divide by, and its single sample must be zero.
    const Case cases[] = {
        { 529, { { 0, 0.88f }, { 264, 0.44f }, { 528, 0.0f } } },
        { 100, { { 0, 0.88f }, { 33, 0.88f * 0.75f }, { 99, 0.0f } } },
        { 1, { { 0, 0.0f } } },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig;
        rig.setWaveform (3);
        rig.settings.startPitch = rig.settings.endPitch = 0.0f;
        // At note 24 the first half cycle of the square lasts about 674 samples. The 10 rendered
        // before the fade and the longest fade, 529, fit inside it, so no edge disturbs the
        // levels.
        auto& voice = rig.start (24);
        rig.render (voice, 10);

        voice.fadingOut = true;
        voice.fadeLength = c.length;
        voice.fadePosition = 0;

        const auto out = rig.renderToEnd (voice, 10000);
        EXPECT_EQ ((juce::int64) out.size(), c.length);
        EXPECT_FALSE (voice.active);
        for (const auto& [index, level] : c.points)
            EXPECT_NEAR (std::abs (out[(size_t) index]), level, 2.0e-3f) << "fade of " << c.length << " at " << index;
    }
}

TEST (DropVoice, AFadingVoiceOutlivesItsDrop)
{
    VoiceRig rig;
    rig.setWaveform (0);
    rig.settings.dropTime = 0.01f; // 441 samples
    auto& voice = rig.start (60);
    rig.render (voice, 400);

    // The fade starts 41 samples before the drop ends and lasts 200. The voice must therefore run
    // on to sample 600 of a 441-sample drop, with its progress at about 1.36, because the fade
    // decides when it ends.
    voice.fadingOut = true;
    voice.fadeLength = 200;
    voice.fadePosition = 0;

    const auto out = rig.renderToEnd (voice, 10000);
    EXPECT_EQ (out.size(), 200u);
    EXPECT_GT (voice.progress, 1.0f);
    // Index 60 of this render is sample 460 of the voice, already beyond the 441 of its drop.
    EXPECT_EQ (zorvel::test::peakOf (out, 60), 0.0f) << "past its end the release holds the voice at silence";
}

TEST (DropVoice, ParameterChangesGlideOver35ms)
{
    VoiceRig rig;
    rig.settings.dropTime = 1.0f;
    rig.settings.releaseTime = 0.2f;
    auto& voice = rig.start (60);
    // These samples must come before the change: the first one takes over the settings directly,
    // so a change made earlier would be adopted at once with no glide to measure.
    rig.render (voice, 10);
    EXPECT_FLOAT_EQ (voice.smoothedDropTime, 1.0f) << "the first sample takes the settings as they are";
    EXPECT_FLOAT_EQ (voice.smoothedReleaseTime, 0.2f);

    rig.settings.dropTime = 0.5f;
    rig.settings.releaseTime = 0.1f;
    rig.render (voice, (int) std::lround (0.035 * 44100.0));
    // After one time constant, 1 - 1/e or about 63 % of the way is covered, so the drop time
    // should stand near 0.684 and the release time near 0.137.
    EXPECT_NEAR (voice.smoothedDropTime, 1.0f - 0.5f * (1.0f - std::exp (-1.0f)), 0.005f);
    EXPECT_NEAR (voice.smoothedReleaseTime, 0.2f - 0.1f * (1.0f - std::exp (-1.0f)), 0.001f);
}

//==============================================================================
TEST (StartVoice, AVoiceThatHasNotSoundedIsReplacedWithoutTail)
{
    VoiceRig rig;
    // Nothing is rendered between the two starts, so the first voice has no output that would
    // click when it is overwritten.
    rig.start (60);
    rig.start (64);

    EXPECT_TRUE (rig.engine.activeVoice.active);
    EXPECT_EQ (rig.engine.activeVoice.note, 64);
    EXPECT_FALSE (rig.engine.tailVoice.active);
    EXPECT_FALSE (rig.engine.declickActive);
}

TEST (StartVoice, ASoundingVoiceFadesOutAsTheTail)
{
    VoiceRig rig;
    rig.setWaveform (3);
    rig.settings.startPitch = rig.settings.endPitch = 0.0f;
    // Ten rendered samples are enough to make the voice count as sounding, which is what sends it
    // to the tail at the next start.
    rig.render (rig.start (24), 10);
    rig.start (72);

    auto& p = rig.engine;
    EXPECT_EQ (p.activeVoice.note, 72);
    EXPECT_EQ (p.activeVoice.samplesRendered, 0);
    ASSERT_TRUE (p.tailVoice.active);
    EXPECT_EQ (p.tailVoice.note, 24);
    EXPECT_EQ (p.tailVoice.samplesRendered, 10);
    EXPECT_TRUE (p.tailVoice.fadingOut);
    EXPECT_EQ (p.tailVoice.fadeLength, 529) << "12 ms at 44.1 kHz";
    EXPECT_EQ (p.tailVoice.fadePosition, 0);
    EXPECT_FALSE (p.declickActive) << "nothing was dropped, so there is nothing to smooth";

    const auto tail = rig.renderToEnd (p.tailVoice, 5000);
    EXPECT_EQ (tail.size(), 529u);
    EXPECT_NEAR (tail.front(), 0.88f, 1.0e-3f);
    EXPECT_NEAR (tail[264], 0.44f, 2.0e-3f);
    EXPECT_NEAR (tail.back(), 0.0f, 1.0e-6f);
}

TEST (StartVoice, ADroppedTailLeavesADeclickRamp)
{
    struct Case
    {
        const char* what;
        bool tailActive;
        float tailLastOutput;
        bool declickActive;
        float declickValue;
        bool expectDeclick;
        float expectedStart;
    };

    // The ramp starts from the sum of what is being cut off: 0.3 from the tail plus 0.1 from a
    // ramp still running makes 0.4. Values belonging to an inactive source are ignored, as the 0.5
    // in the second case and the 0.3 in the third show. A sum as small as 5.0e-8 starts no ramp at
    // all.
    const Case cases[] = {
        { "tail and declick", true, 0.3f, true, 0.1f, true, 0.4f },
        { "tail only", true, -0.25f, false, 0.5f, true, -0.25f },
        { "declick only", false, 0.3f, true, 0.1f, true, 0.1f },
        { "silent tail", true, 0.0f, false, 0.0f, false, 0.0f },
        { "below the threshold", true, 5.0e-8f, false, 0.0f, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig (48000.0);
        auto& p = rig.engine;
        // Three notes are needed: 60 becomes the tail when 62 starts, and 62 must sound as well so
        // that the start of 64 moves it into the tail slot and pushes 60 out.
        rig.render (rig.start (60), 10);
        rig.start (62);
        rig.render (p.activeVoice, 10);
        if (! c.tailActive)
            p.tailVoice = {};

        p.tailLastOutput = c.tailLastOutput;
        p.declickActive = c.declickActive;
        p.declickValue = c.declickValue;
        // A leftover position, so that the check for 0 shows the new ramp really starts from its
        // beginning.
        p.declickPosition = 17;

        rig.start (64);

        EXPECT_EQ (p.declickActive, c.expectDeclick) << c.what;
        EXPECT_FLOAT_EQ (p.declickStart, c.expectedStart) << c.what;
        EXPECT_FLOAT_EQ (p.declickValue, c.expectedStart) << c.what;
        EXPECT_EQ (p.declickLength, c.expectDeclick ? 288 : 0) << c.what << ": 6 ms at 48 kHz";
        EXPECT_EQ (p.declickPosition, 0) << c.what;
        EXPECT_EQ (p.tailLastOutput, 0.0f) << c.what;
        EXPECT_EQ (p.tailVoice.note, 62) << c.what << ": the previous active voice is the new tail";
        EXPECT_EQ (p.tailVoice.fadeLength, 576) << c.what;
        EXPECT_EQ (p.activeVoice.note, 64) << c.what;
    }
}

TEST (StartVoice, AVoiceAlreadyFadingKeepsItsFade)
{
    VoiceRig rig;
    auto& p = rig.engine;
    rig.render (rig.start (60), 10);
    // Position 40 of a 100-sample fade is at about 65 % of full level. Starting a new 12 ms fade
    // there would jump back up to full level, so length and position must move to the tail
    // unchanged.
    p.activeVoice.fadingOut = true;
    p.activeVoice.fadeLength = 100;
    p.activeVoice.fadePosition = 40;

    rig.start (61);
    EXPECT_TRUE (p.tailVoice.fadingOut);
    EXPECT_EQ (p.tailVoice.fadeLength, 100);
    EXPECT_EQ (p.tailVoice.fadePosition, 40);
}

TEST (StartVoice, EndsAPendingStopAndRestartsTheModulationEnvelope)
{
    VoiceRig rig;
    auto& p = rig.engine;
    // Every field gets a value other than its reset value, so each check below can fail if the
    // start leaves that field alone.
    p.stopFlushPending = true;
    p.stopFadeRemaining = 100;
    p.stopFadeLength = 441;
    p.effectsFlushed = true;
    p.quietSampleCount = 5000;
    p.modState.envelopeSamples = 12345;

    rig.start (60);
    EXPECT_FALSE (p.stopFlushPending);
    EXPECT_EQ (p.stopFadeRemaining, 0);
    EXPECT_EQ (p.stopFadeLength, 0);
    EXPECT_FALSE (p.effectsFlushed);
    EXPECT_EQ (p.quietSampleCount, 0);
    EXPECT_EQ (p.modState.envelopeSamples, 0);
}

TEST (StartVoice, TakesTheWaveformAndLevelAtTheStart)
{
    struct Case
    {
        bool catLevel;
        float parameter;
        int waveform;
        int catSample;
        double phase;
    };

    // The parameter is rounded, with halves going to the even number: 2.5 gives 2 but 3.5 gives 4.
    // It is then limited to 0..9 at the base level and 0..29 at the cat level. From 10 upwards the
    // cat sample is the waveform minus 10, and below that it is -1. The triangle starts at phase
    // 0.25 and the saw at 0.5, while the others start at 0.
    const Case cases[] = {
        { false, 15.0f, 9, -1, 0.0 },  { true, 15.0f, 15, 5, 0.0 }, { true, 10.0f, 10, 0, 0.0 },
        { true, 29.0f, 29, 19, 0.0 },  { true, 40.0f, 29, 19, 0.0 }, { false, 1.0f, 1, -1, 0.25 },
        { false, 2.0f, 2, -1, 0.5 },   { false, 2.5f, 2, -1, 0.5 },  { false, 3.5f, 4, -1, 0.0 },
        { false, -3.0f, 0, -1, 0.0 },  { true, 9.0f, 9, -1, 0.0 },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig (44100.0, c.catLevel);
        rig.setWaveform (c.parameter);
        const auto& v = rig.start (60);
        const auto where = juce::String (c.catLevel ? "cat level, " : "base level, ") + juce::String (c.parameter);
        EXPECT_EQ (v.waveform, c.waveform) << where;
        EXPECT_EQ (v.catSampleIndex, c.catSample) << where;
        EXPECT_EQ (v.phase, c.phase) << where;
    }
}

TEST (StartVoice, ResetsTheVoiceForTheNewNote)
{
    VoiceRig rig;
    auto& p = rig.engine;
    rig.render (rig.start (60), 100);
    // Grain state left over from the old note would go on sounding in the new one, so it is made
    // dirty here and must be cleared by the start.
    p.activeVoice.grains[3].active = true;
    p.activeVoice.grainCountdown = 50;
    p.activeVoice.samplesRendered = 0; // replaced in place, not moved to the tail

    // Both arguments are out of range and must be clamped, the note to 127 and the velocity to 1.
    // The frequency follows the clamped note: 440 x 2^(58/12) is about 12543.85 Hz.
    const auto& v = rig.start (200, 1.5f);
    EXPECT_TRUE (v.active);
    EXPECT_FALSE (v.fadingOut);
    EXPECT_FALSE (v.smoothingPrimed);
    EXPECT_EQ (v.note, 127);
    EXPECT_EQ (v.velocity, 1.0f);
    EXPECT_NEAR (v.noteHz, 12543.854f, 0.01f);
    EXPECT_EQ (v.progress, 0.0f);
    EXPECT_EQ (v.samplesRendered, 0);
    EXPECT_FALSE (v.grains[3].active);
    EXPECT_EQ (v.grainCountdown, 0);

    EXPECT_NEAR (rig.start (69, 0.25f).noteHz, 440.0f, 1.0e-4f);
    EXPECT_EQ (p.activeVoice.velocity, 0.25f);
}

TEST (DropVoice, RendersWithoutAllocatingOrLocking)
{
    VoiceRig rig (44100.0, true);
    // Waveform 10 plays cat sample 0, so this entry gets a second of a 440 Hz sine with its region
    // covering the whole length.
    auto& source = rig.engine.catSamples[0];
    source.audio.setSize (1, 44100);
    for (int i = 0; i < 44100; ++i)
        source.audio.setSample (0, i, std::sin (2.0f * juce::MathConstants<float>::pi * 440.0f * (float) i / 44100.0f));
    source.regionStart = 0;
    source.regionEnd = 44100;
    rig.settings.grainSpacing = 25.0f;

    // Allocated before the check begins. Its 2000 samples outlast the 529-sample fade of the tail,
    // so the loop also covers calls on a voice that has ended.
    std::vector<float> out (2000);
    for (const int waveform : { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })
    {
        rig.setWaveform ((float) waveform);
        // The rendered samples make this voice count as sounding, so the start inside the check
        // takes the longer path that moves it to the tail.
        rig.render (rig.start (60), 10);

        // Counting begins here. The rig's own render function returns a new vector and would
        // allocate, so the loop below calls renderVoiceSample directly.
        zorvel::test::ScopedRealtimeCheck check;
        rig.engine.startVoice (60, 1.0f);
        for (auto& s : out)
            s = zorvel::renderVoiceSample (rig.engine.activeVoice, rig.settings, rig.frame, 44100.0, rig.engine.catSamples)
                + zorvel::renderVoiceSample (rig.engine.tailVoice, rig.settings, rig.frame, 44100.0, rig.engine.catSamples);
        EXPECT_EQ (check.allocations(), 0u) << "waveform " << waveform;
        EXPECT_EQ (check.locks(), 0u) << "waveform " << waveform;
    }
}
