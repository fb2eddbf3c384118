/*
 * Measures the filter of the effect chain from outside, by sending tones, impulses and noise
 * through an FxRig. filterSettings builds the settings, sineGain turns a settled sine into a gain,
 * and relativeDb sets that gain against the flat path, so the frequency-response tests can state
 * plain decibels. The comb, modulator, NaN and silence tests look at output samples or at the
 * rig's state instead. Filter memory lives in the rig, so separate measurements use separate rigs.
 */
#include "PostFxTestRig.h"

#include <gtest/gtest.h>

using namespace zorvel::test;
using zorvel::RenderSettings;

namespace
{
// The values go into filterType as plain integers, so their order has to match the filter's own
// numbering. The NaN test loops from LP12 to Vowel and relies on there being no gaps.
enum Type { LP12, BP12, HP12, LP24, BP24, HP24, Comb, Vowel };

RenderSettings filterSettings (int type, float cutoff, float resonance = 0.0f)
{
    auto s = quietCatSettings();
    s.filterMix = 1.0f;
    s.filterType = type;
    s.filterCutoff = cutoff;
    s.filterResonance = resonance;
    return s;
}

/** Steady-state gain of the chain for a quiet sine (left channel). */
double sineGain (const RenderSettings& s, double frequency, double sampleRate = 44100.0,
                 zorvel::ModulationFrame frame = {})
{
    FxRig rig (sampleRate);
    rig.frame = frame;
    // Small enough to stay on the nearly straight part of the drive stage's curve, so the gain
    // hardly depends on level.
    const float amplitude = 0.01f;
    // The first quarter second is left out of the measurement, so the filter's start-up ringing
    // does not count.
    const auto settle = (size_t) rig.samples (0.25), measure = (size_t) rig.samples (0.5);
    const auto out = rig.run (sine (frequency, sampleRate, settle + measure, amplitude), s);
    return toneAmplitude (out.left, settle, measure, frequency, sampleRate) / amplitude;
}

/** Gain relative to the filter's flat path, which includes the drive stage's
    normalisation of quiet signals. */
double relativeDb (const RenderSettings& s, double frequency, double sampleRate = 44100.0,
                   zorvel::ModulationFrame frame = {})
{
    // Worked out once, on the first call, and shared by later calls at any sample rate. It is
    // about 1.313 (1 / tanh(1)), so a raw gain of 0.93 gives 0.93 / 1.313 = 0.708, or -3 dB.
    static const double flat = sineGain (filterSettings (LP12, 20000.0f), 200.0);
    return toDb (sineGain (s, frequency, sampleRate, frame) / flat);
}
} // namespace

TEST (Filter, DriveStageNormalisesFullScaleAndLiftsQuietSignals)
{
    // Even at zero drive the stage saturates: full scale stays at 1, quiet
    // signals come up by 1 / tanh(1).
    EXPECT_NEAR (sineGain (filterSettings (LP12, 20000.0f), 200.0), 1.0 / std::tanh (1.0), 0.005);

    FxRig rig;
    const auto out = rig.run (sine (100.0, 44100.0, 44100, 1.0f), filterSettings (LP12, 20000.0f));
    float peak = 0.0f;
    // Skips the first 0.1 s of settling, which leaves 90 whole cycles of 441 samples in which to
    // find the peak.
    for (size_t i = 4410; i < out.size(); ++i)
        peak = std::max (peak, std::abs (out.left[i]));
    EXPECT_NEAR (peak, 1.0f, 0.01f);

    // Full drive multiplies quiet signals by ten.
    auto driven = filterSettings (LP12, 20000.0f);
    driven.filterDrive = 1.0f;
    // Uses the raw gain: 20 log10(10) = 20 dB. relativeDb would also divide by the zero-drive gain
    // of 1.313 and give about 17.6 dB.
    EXPECT_NEAR (toDb (sineGain (driven, 200.0)), 20.0, 0.1);
}

TEST (Filter, GainAtAndAroundTheCutoff)
{
    struct Case { const char* name; int type; float cutoff, resonance; double frequency, expectedDb, tolerance, rate; };
    // The 24 dB types are expected to show twice the decibels of the 12 dB types, as two equal
    // stages in series would: -3 becomes -6 at the cutoff, and -9 becomes -18 two octaves from the
    // centre. The 96 kHz row checks that the cutoff stays in hertz when the sample rate changes.
    const Case cases[] = {
        { "LP12 passband", LP12, 1000.0f, 0.0f, 100.0, 0.0, 0.2, 44100.0 },
        { "LP12 at cutoff", LP12, 1000.0f, 0.0f, 1000.0, -3.0, 0.3, 44100.0 },
        { "LP12 at cutoff, 96 kHz", LP12, 1000.0f, 0.0f, 1000.0, -3.0, 0.3, 96000.0 },
        { "LP12 resonant peak", LP12, 1000.0f, 1.0f, 1000.0, 23.9, 1.0, 44100.0 },
        { "HP12 passband", HP12, 1000.0f, 0.0f, 10000.0, 0.0, 0.3, 44100.0 },
        { "HP12 at cutoff", HP12, 1000.0f, 0.0f, 1000.0, -3.0, 0.3, 44100.0 },
        { "BP12 centre", BP12, 1000.0f, 0.0f, 1000.0, 0.0, 0.2, 44100.0 },
        { "BP12 two octaves below", BP12, 1000.0f, 0.0f, 250.0, -9.0, 1.0, 44100.0 },
        { "BP12 two octaves above", BP12, 1000.0f, 0.0f, 4000.0, -9.0, 1.0, 44100.0 },
        { "LP24 at cutoff", LP24, 1000.0f, 0.0f, 1000.0, -6.0, 0.5, 44100.0 },
        { "HP24 at cutoff", HP24, 1000.0f, 0.0f, 1000.0, -6.0, 0.5, 44100.0 },
        { "BP24 centre", BP24, 1000.0f, 0.0f, 1000.0, 0.0, 0.3, 44100.0 },
        { "BP24 two octaves above", BP24, 1000.0f, 0.0f, 4000.0, -18.0, 2.0, 44100.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (relativeDb (filterSettings (c.type, c.cutoff, c.resonance), c.frequency, c.rate), c.expectedDb, c.tolerance)
            << c.name;
}

TEST (Filter, StopbandSlopesPerOctave)
{
    struct Case { const char* name; int type; float cutoff; double f1, f2, dbPerOctave; };
    // Both tones lie two or more octaves into the stopband, where the slope has become straight,
    // and they are one octave apart. f1 is the one nearer the cutoff, so the difference comes out
    // positive for low-pass and high-pass alike.
    const Case cases[] = {
        { "LP12", LP12, 200.0f, 1600.0, 3200.0, 12.0 },
        { "LP24", LP24, 200.0f, 1600.0, 3200.0, 24.0 },
        { "HP12", HP12, 5000.0f, 1250.0, 625.0, 12.0 },
        { "HP24", HP24, 5000.0f, 1250.0, 625.0, 24.0 },
    };
    for (const auto& c : cases)
    {
        const auto s = filterSettings (c.type, c.cutoff);
        EXPECT_NEAR (relativeDb (s, c.f1) - relativeDb (s, c.f2), c.dbPerOctave, 1.5) << c.name;
    }
}

TEST (Filter, CutoffSlotsMoveTheCutoffByUpToFourOctaves)
{
    struct Case { const char* name; int type; float cutoff; zorvel::ModTarget slot; float amount; double minus3dBAt; };
    // The slot shifts the cutoff by amount times four octaves: 250 * 2^(0.5 * 4) = 1000, 2000 *
    // 2^(-0.25 * 4) = 1000 and 62.5 * 2^4 = 1000. Each row therefore has its -3 dB point at 1 kHz;
    // a shift wrong by one octave would read about -0.3 or -12.3 dB there.
    const Case cases[] = {
        { "Filter slot up two octaves", LP12, 250.0f, zorvel::modFilter, 0.5f, 1000.0 },
        { "Filter slot down one octave", LP12, 2000.0f, zorvel::modFilter, -0.25f, 1000.0 },
        { "Filter slot at full reach", LP12, 62.5f, zorvel::modFilter, 1.0f, 1000.0 },
        { "Vowel Morph leaves other types alone", LP12, 1000.0f, zorvel::modVowelMorph, 0.5f, 1000.0 },
    };
    for (const auto& c : cases)
    {
        zorvel::ModulationFrame frame;
        frame.amount[c.slot] = c.amount;
        EXPECT_NEAR (relativeDb (filterSettings (c.type, c.cutoff), c.minus3dBAt, 44100.0, frame), -3.0, 0.3) << c.name;
    }
}

TEST (Filter, CombDelayFollowsTheCutoffAndResonanceSetsItsFeedback)
{
    struct Case { double rate; float cutoff, resonance; long delay; double secondToFirst; };
    // The delay is the sample rate over the cutoff in whole samples: 44100 / 20000 = 2.2 gives 2,
    // and 48000 / 20 gives 2400. The echo ratio grows evenly with resonance, from 0.05 at 0 to
    // 0.90 at 1, so 0.5 gives 0.05 + 0.85 / 2 = 0.475.
    const Case cases[] = {
        { 44100.0, 20000.0f, 0.0f, 2, 0.05 },
        { 44100.0, 20.0f, 0.0f, 2205, 0.05 },
        { 44100.0, 441.0f, 1.0f, 100, 0.90 },
        { 48000.0, 20.0f, 0.5f, 2400, 0.475 },
        { 8000.0, 20.0f, 0.0f, 400, 0.05 },
        { 96000.0, 1000.0f, 0.0f, 96, 0.05 },
    };
    for (const auto& c : cases)
    {
        FxRig rig (c.rate);
        const auto out = rig.run (impulse ((size_t) (3 * c.delay + 10), 0.5f, 0.5f), filterSettings (Comb, c.cutoff, c.resonance));
        // The search starts at sample 1 to pass over the impulse itself.
        const long first = firstAbove (out.left, 1.0e-6f, 1);
        // Asserted, because the checks below use this index to find the second echo and to read
        // samples.
        ASSERT_EQ (first, c.delay) << c.rate << " Hz, cutoff " << c.cutoff;
        EXPECT_EQ (firstAbove (out.right, 1.0e-6f, 1), c.delay);
        EXPECT_EQ (firstAbove (out.left, 1.0e-6f, (size_t) first + 1), 2 * c.delay);
        EXPECT_NEAR (out.left[(size_t) (2 * c.delay)] / out.left[(size_t) first], c.secondToFirst, 0.001);
    }
}

TEST (Filter, VowelFormantsSitWhereTheCutoffPutsThem)
{
    // Narrow formants (full resonance) so each peak stands out; the peaks are
    // found by sweeping a sine in 1/48-octave steps.
    struct Case { float cutoff; double f1, f2; };
    const Case cases[] = { { 20.0f, 280.0, 900.0 }, { 20000.0f, 820.0, 2600.0 } };

    const auto peakBetween = [] (const RenderSettings& s, double lo, double hi)
    {
        double best = 0.0, bestFrequency = lo;
        // The sweep starts at expected / 1.5, so step 28 lands on 0.9989 of the expected formant.
        // Step 29 (1.0134) still passes the 0.015 tolerance below, while step 27 (0.9846) does
        // not.
        for (double f = lo; f <= hi; f *= std::pow (2.0, 1.0 / 48.0))
        {
            const double g = sineGain (s, f);
            if (g > best)
            {
                best = g;
                bestFrequency = f;
            }
        }
        return bestFrequency;
    };

    // The two search ranges do not overlap (at cutoff 20 they are 187 to 420 Hz and 600 to 1350
    // Hz), so neither search can pick up the other formant.
    for (const auto& c : cases)
    {
        const auto s = filterSettings (Vowel, c.cutoff, 1.0f);
        EXPECT_NEAR (peakBetween (s, c.f1 / 1.5, c.f1 * 1.5) / c.f1, 1.0, 0.015) << "F1 at cutoff " << c.cutoff;
        EXPECT_NEAR (peakBetween (s, c.f2 / 1.5, c.f2 * 1.5) / c.f2, 1.0, 0.015) << "F2 at cutoff " << c.cutoff;
    }
}

TEST (Filter, VowelSpreadPushesTheFormantsApart)
{
    // Context enabled at 1: spread 1.85, so F1 falls and F2 rises.
    auto s = filterSettings (Vowel, 20.0f, 1.0f);
    s.filterMixAlt = true;
    s.filterContext = 1.0f;
    // About 151 Hz and 1665 Hz. Each must be over 6 dB, or twice, louder than the formant's
    // unspread place.
    const double f1 = 280.0 / 1.85, f2 = 900.0 * 1.85;
    EXPECT_GT (relativeDb (s, f1), relativeDb (s, 280.0) + 6.0);
    EXPECT_GT (relativeDb (s, f2), relativeDb (s, 900.0) + 6.0);
}

TEST (Filter, AutomaticModulatorRate)
{
    // A square modulator at half amount throws the cutoff two octaves either
    // way (8 kHz and 500 Hz); a 4 kHz tone then switches between loud and
    // quiet at the modulator's rate. Counted over two seconds.
    struct Case { const char* name; float rate; bool rateEnabled; int expectedCycles; };
    // Positive rates are in hertz, so 4 Hz gives 8 cycles in two seconds. Negative ones choose
    // note lengths: at 120 bpm a 1/32 note lasts 0.0625 s, which gives 32 cycles.
    const Case cases[] = {
        { "4 Hz", 4.0f, true, 8 },
        { "1/32 note at 120 bpm", -1.0f, true, 32 },
        { "1/16 note at 120 bpm", -3.0f, true, 16 },
        { "16/1 is 32 s long", -13.0f, true, 0 },
        { "just below zero is 0 Hz", -0.005f, true, 0 },
        { "rate knob not enabled", 4.0f, false, 0 },
    };
    for (const auto& c : cases)
    {
        auto s = filterSettings (LP12, 2000.0f);
        // The Alt flags switch on the modulator's values: this one the amount, filterResonanceAlt
        // the rate and filterDriveAlt the shape.
        s.filterCutoffAlt = true;
        s.filterAutoModAmount = 0.5f;
        s.filterResonanceAlt = c.rateEnabled;
        s.filterAutoModRate = c.rate;
        s.filterDriveAlt = true;
        s.filterAutoModShape = 3; // Square

        FxRig rig;
        const auto out = rig.run (sine (4000.0, 44100.0, 88200, 0.01f), s);

        int rises = 0;
        bool loud = true; // the square starts high
        // About 1 ms, or four cycles of the 4 kHz tone, so each window holds a full peak yet is
        // far shorter than a half cycle of the modulator.
        const size_t window = 44;
        for (size_t i = 0; i + window <= out.size(); i += window)
        {
            float peak = 0.0f;
            for (size_t j = i; j < i + window; ++j)
                peak = std::max (peak, std::abs (out.left[j]));
            // The loud level is near 0.013 and the quiet one, three octaves above the cutoff,
            // below 0.0003, so the threshold lies well clear of both.
            const bool nowLoud = peak > 0.003f;
            if (nowLoud && ! loud)
                ++rises;
            loud = nowLoud;
        }
        // The square starts high, so that first loud stretch is not a rise: 4 Hz gives rises at
        // 0.25 s to 1.75 s, seven for eight cycles. The tolerance of 1 covers this.
        EXPECT_NEAR (rises, c.expectedCycles, 1) << c.name;
    }
}

TEST (Filter, FrozenModulatorHoldsItsStartingValue)
{
    // Amount on but no rate: the modulator stays at its first phase, a fixed
    // cutoff offset (Triangle and Saw start at -1: four octaves down).
    struct Case { int shape; double minus3dBAt; };
    // At full amount a start of 0 keeps 1000 Hz, -1 gives 1000 / 16 = 62.5 Hz and +1 gives 1000 *
    // 16 = 16000 Hz.
    const Case cases[] = { { 0, 1000.0 }, { 1, 62.5 }, { 2, 62.5 }, { 3, 16000.0 } };
    for (const auto& c : cases)
    {
        auto s = filterSettings (LP12, 1000.0f);
        s.filterCutoffAlt = true;
        s.filterAutoModAmount = 1.0f;
        s.filterDriveAlt = true;
        s.filterAutoModShape = c.shape;
        EXPECT_NEAR (relativeDb (s, c.minus3dBAt), -3.0, 0.5) << "shape " << c.shape;
    }
}

TEST (Filter, ZeroMixLeavesTheFrameUntouched)
{
    auto s = filterSettings (LP24, 200.0f, 1.0f);
    s.filterDrive = 1.0f;
    s.filterMix = 0.0f;
    FxRig rig;
    const auto in = noise (4096, 0.9f, 3);
    const auto out = rig.run (in, s);
    // Compared exactly, with drive and resonance at full, so the slightest trace of the filtered
    // signal would fail.
    EXPECT_EQ (out.left, in.left);
    EXPECT_EQ (out.right, in.right);
}

TEST (Filter, NaNInputDoesNotPoisonAnyFilterType)
{
    for (int type = LP12; type <= Vowel; ++type)
    {
        const auto s = filterSettings (type, 1200.0f, 0.6f);
        auto in = noise (22050, 0.3f, 11);
        FxRig clean, poisoned;
        const auto reference = clean.run (in, s);

        // Feedback could carry a single NaN into every later sample, so one is enough for the
        // test.
        in.left[1000] = std::numeric_limits<float>::quiet_NaN();
        const auto out = poisoned.run (in, s);

        // Sample 1000 itself may be NaN, so the left channel is checked from 1001. The right
        // channel had no bad sample and must be finite throughout.
        EXPECT_TRUE (allFinite (out.left, 1001)) << "type " << type;
        EXPECT_TRUE (allFinite (out.right)) << "type " << type;
        // The filter keeps filtering: the level after the bad sample matches the clean run.
        const double ratio = energy (out.left, 11025, 22050) / energy (reference.left, 11025, 22050);
        EXPECT_NEAR (ratio, 1.0, 0.05) << "type " << type;
    }
}

TEST (Filter, TheModulatorMovesOnThroughSilence)
{
    // A filter left silent by its input rests, but its sample-and-hold modulator runs on:
    // after a tone, a second of silence and the tone again, its phase and draws are those
    // of a filter that heard the tone all along.
    juce::ScopedNoDenormals noDenormals; // as the block driver runs it
    auto s = filterSettings (LP12, 2000.0f);
    s.filterCutoffAlt = true;
    s.filterAutoModAmount = 0.5f;
    s.filterResonanceAlt = true;
    s.filterAutoModRate = 7.0f;
    s.filterDriveAlt = true;
    s.filterAutoModShape = 4; // Sample & Hold

    const auto tone = sine (4000.0, 44100.0, 44100, 0.5f);
    StereoSignal withGap (3 * 44100);
    for (size_t i = 0; i < 44100; ++i)
    {
        withGap.left[i] = withGap.left[i + 88200] = tone.left[i];
        withGap.right[i] = withGap.right[i + 88200] = tone.right[i];
    }
    StereoSignal throughout (3 * 44100);
    for (size_t i = 0; i < throughout.size(); ++i)
        throughout.left[i] = throughout.right[i] = tone.left[i % 44100];

    FxRig gap, steady;
    const auto out = gap.run (withGap, s);
    steady.run (throughout, s);

    EXPECT_EQ (out.left[88199], 0.0f); // the silence came out silent
    // The silence lasts seven whole cycles at 7 Hz, so a modulator that had stopped would show
    // nearly the same phase. The seed and the held value reveal missed draws. The comparison is
    // exact, so resting must also advance the phase with the same rounding as filtering.
    EXPECT_EQ (gap.state->autoModPhase, steady.state->autoModPhase);
    EXPECT_EQ (gap.state->autoModSeed, steady.state->autoModSeed);
    EXPECT_EQ (gap.state->autoModHeld, steady.state->autoModHeld);
}
