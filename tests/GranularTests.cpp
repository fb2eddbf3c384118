/*
 * Plays synthetic recordings through the granular voice and works out from the output, or from the
 * grains' own fields, when grains start, where they read, how fast and how loud. A GrainRig is
 * filled with a recording, its settings and modulation amounts are set, and only then is a voice
 * started and rendered sample by sample. Constant sources show the window and level, ramps show
 * the read position and sines show the pitch. Most expected numbers rest on the default grain of
 * 2822 samples at 44.1 kHz.
 */
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

#include <functional>

using zorvel::test::VoiceRig;

namespace
{
/** A cat-level rig whose first cat sample (waveform 10) is a synthetic recording. */
struct GrainRig : VoiceRig
{
    GrainRig() : VoiceRig (44100.0, true)
    {
        setWaveform (10);
        settings.dropTime = 2.0f;
        settings.startPitch = settings.endPitch = 0.0f; // the voice sounds at the note itself
    }

    // Writes a whole recording into the engine's first cat sample, with the region over its full
    // length and gain 1. A test that wants another region or gain must set it after this call,
    // which would otherwise overwrite it.
    void fill (int channels, int length, double sourceRate, float rootHz, const std::function<float (int, int)>& sample)
    {
        auto& s = engine.catSamples[0];
        s.audio.setSize (channels, length);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                s.audio.setSample (ch, i, sample (ch, i));
        s.sourceSampleRate = sourceRate;
        s.regionStart = 0;
        s.regionEnd = length;
        s.gain = 1.0f;
        s.rootHz = rootHz;
    }

    // A root of 440 Hz at the rig's own rate means note 69 reads one source sample per output
    // sample. With every sample alike, the output is the grain windows and level alone, wherever
    // the grains read.
    void fillConstant (int length, float value = 1.0f)
    {
        fill (1, length, 44100.0, 440.0f, [value] (int, int) { return value; });
    }

    std::vector<float> play (int samples, int note = 69)
    {
        auto& v = start (note);
        return render (v, samples);
    }

    // Counts the active voice only; grains that have moved on to the tail voice are left out.
    int activeGrains() const
    {
        int n = 0;
        for (const auto& g : engine.activeVoice.grains)
            n += g.active ? 1 : 0;
        return n;
    }
};

// Compares without tolerance, so a setting said to have no effect may not change even one sample.
bool identical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a == b;
}

// Takes the samples from `from` up to but not including `to`, which must be the larger.
double meanOf (const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += x[(size_t) i];
    return sum / (to - from);
}

constexpr float fullGrain = 0.78f * 0.88f; // one grain at its hold, normalisation 1, voice at full level
} // namespace

//==============================================================================
TEST (GranularPlayer, DefaultGrainsFollowEachOtherEvery2822Samples)
{
    GrainRig rig;
    // Three seconds of source keep the grains well inside the region: this render covers less than
    // a fifth of the 2 s drop.
    rig.fillConstant (3 * 44100);
    const auto out = rig.play (6 * 2822 + 10);

    EXPECT_NEAR (zorvel::test::peakOf (out), fullGrain, 1.0e-4f) << "one grain at a time, normalisation 1";

    for (int k = 0; k < 6; ++k)
    {
        const int s = k * 2822;
        EXPECT_EQ (out[(size_t) s], 0.0f) << "grain " << k << " starts from silence";
        if (k > 0)
        {
            // The limit catches a grain that is cut off before its fall is done, or that runs on
            // into the next one.
            EXPECT_LT (out[(size_t) s - 1], 5.0e-5f) << "grain " << k - 1 << " has faded by the next start";
        }
        EXPECT_NEAR (out[(size_t) s + 353], 0.5f * fullGrain, 2.0e-3f) << "halfway up the 706-sample attack";
        EXPECT_NEAR (out[(size_t) s + 706 + 700], fullGrain, 1.0e-4f) << "the 1411-sample hold";
        EXPECT_NEAR (out[(size_t) s + 2117 + 353], 0.5f * fullGrain, 2.0e-3f) << "halfway down the fall";
    }
}

TEST (GranularPlayer, GrainsWithTheShortestAttacksFadeOutBeforeTheyEnd)
{
    // The window's fades last at least 2 ms (88 samples); the grain is as long as its
    // window, so it never stops while its fall is still loud (a click).
    for (const float attack : { 0.001f, 0.0015f, 0.002f })
    {
        GrainRig rig;
        rig.fillConstant (3 * 44100);
        rig.settings.grainAttack = attack;
        rig.settings.grainHold = 0.001f;
        // The grain lasts 88 + 44 + 88 = 220 samples, so the next one starts at 660 and leaves a
        // silent gap to check.
        rig.settings.grainSpacing = 300.0f; // three grain lengths apart: one grain at a time
        const auto out = rig.play (4000);

        float largestStep = 0.0f;
        for (size_t i = 1; i < out.size(); ++i)
            largestStep = std::max (largestStep, std::abs (out[i] - out[i - 1]));
        // An even fade over 88 samples moves about 0.011 of the level per sample. The limit leaves
        // room for a curved fade, while a grain cut off at its hold would jump by the whole level.
        EXPECT_LT (largestStep, 0.04f * fullGrain) << "attack " << attack;

        EXPECT_NEAR (out[44], 0.5f * fullGrain, 2.0e-3f) << "halfway up the 88-sample attack, attack " << attack;
        EXPECT_NEAR (out[88 + 20], fullGrain, 1.0e-4f) << "the hold, attack " << attack;
        EXPECT_NEAR (out[88 + 44 + 44], 0.5f * fullGrain, 2.0e-3f) << "halfway down the fall, attack " << attack;
        // A straight fade would still stand at 1/88 of full level here, so this limit asks for a
        // fall that flattens out towards its end.
        EXPECT_LT (out[88 + 44 + 87], 1.0e-3f * fullGrain) << "faded at the grain's last sample, attack " << attack;
        EXPECT_EQ (zorvel::test::peakOf (out, 88 + 44 + 88, 600), 0.0f) << "nothing until the next grain, attack " << attack;
    }
}

TEST (GranularPlayer, OverlapIsNormalisedByTheSquareRootOfTheGrainCount)
{
    struct Case
    {
        const char* what;
        float spacing, density;
        bool densityOn;
        double levelRatio; // mean level relative to the default grain train
        int grainsAtOnceMin, grainsAtOnceMax;
    };

    // The hop is 2822 times spacing over density, rounded: 2822 * 0.25 / 4 gives 176. Sixteen
    // overlapping grains add up to sixteen times the mean and are divided by the square root of
    // 16, which leaves four times the default. Where grains do not overlap nothing is divided, so
    // the mean simply falls with the gaps: a third at 300 %, a half at density 50 %.
    const Case cases[] = {
        { "defaults", 100, 100, false, 1.0, 0, 1 },
        { "spacing 25 %, density 400 %: hop 176, sixteen grains", 25, 400, true, std::sqrt (2822.0 / 176.0), 16, 17 },
        { "density needs its switch", 25, 400, false, std::sqrt (2822.0 / 706.0), 3, 4 },
        { "spacing 300 %: gaps between grains", 300, 100, false, 1.0 / 3.0, 0, 1 },
        { "density 50 %", 100, 50, true, 0.5, 0, 1 },
    };

    // Renders one case on a fresh rig, returns its mean level and reports through the two pointers
    // the fewest and most grains seen at once.
    const auto steadyMean = [] (const Case& c, int* minGrains, int* maxGrains)
    {
        GrainRig rig;
        rig.fillConstant (3 * 44100);
        rig.settings.grainSpacing = c.spacing;
        rig.settings.grainDensity = c.density;
        // In this player waveSpacingAlt is the switch for density: with it off, the third case
        // keeps the hop of 706 that spacing alone gives.
        rig.settings.waveSpacingAlt = c.densityOn;
        auto& v = rig.start (69);

        std::vector<float> out;
        *minGrains = 100;
        *maxGrains = 0;
        // The first 2822 samples are skipped so that the overlap has built up. The 33864 measured
        // ones are whole numbers of hops in the sparse cases, 12 of 2822, 4 of 8466 and 6 of 5644,
        // so the mean does not depend on where the measurement cuts the grain train.
        for (int i = 0; i < 2822 + 33864; ++i)
        {
            out.push_back (rig.renderOne (v));
            if (i >= 2822)
            {
                *minGrains = std::min (*minGrains, rig.activeGrains());
                *maxGrains = std::max (*maxGrains, rig.activeGrains());
            }
        }
        return meanOf (out, 2822, 2822 + 33864);
    };

    int lo = 0, hi = 0;
    const double reference = steadyMean (cases[0], &lo, &hi);
    // The reference is a divisor below, so a silent player must stop the test here.
    ASSERT_GT (reference, 0.3);

    for (const auto& c : cases)
    {
        const double mean = steadyMean (c, &lo, &hi);
        EXPECT_NEAR (mean / reference, c.levelRatio, 0.02 * c.levelRatio) << c.what;
        EXPECT_GE (lo, c.grainsAtOnceMin) << c.what;
        EXPECT_LE (hi, c.grainsAtOnceMax) << c.what;
    }
}

TEST (GranularPlayer, GrainStartsTravelThroughTheRegionWithTheDrop)
{
    // A ramp source: what a grain reads tells where in the region it started.
    constexpr int length = 44100;
    const auto playRamp = [] (float wave, bool ramp)
    {
        GrainRig rig;
        rig.settings.dropTime = 1.0f;
        rig.settings.waveSpacing = wave;
        // Each ramp sample holds its own position as a share of the region, so the output level
        // tells where a grain reads. The flat source gives the same windows and levels without the
        // position.
        rig.fill (2, length, 44100.0, 440.0f, [ramp] (int ch, int i) { return ramp ? (float) i / length + 0.0f * ch : 1.0f; });
        return rig.play (12 * 2822);
    };

    for (const float wave : { 100.0f, -100.0f })
    {
        const auto ramp = playRamp (wave, true);
        const auto flat = playRamp (wave, false);

        // Grain 0 is left out because, played backwards, it starts at the end of the region and
        // stops at once.
        for (const int k : { 1, 4, 8, 11 })
        {
            const int s = k * 2822;
            double weighted = 0.0, weights = 0.0;
            for (int i = s; i < s + 2822; ++i)
            {
                weighted += ramp[(size_t) i];
                weights += flat[(size_t) i];
            }

            const double startProgress = (double) s / 44100.0;
            const double halfGrain = 1411.0 / length; // a grain reads on for its length at the voice's pitch
            const double expected = wave > 0 ? startProgress + halfGrain : 1.0 - startProgress + halfGrain;
            // Dividing by the flat run cancels window and gain and leaves the grain's mean
            // position. The window is symmetrical, so that is its start plus half its length. For
            // grain 4 forwards: 11288 / 44100 + 0.032 = 0.288.
            EXPECT_NEAR (weighted / weights, expected, 0.01) << "wave spacing " << wave << ", grain " << k;
        }
    }
}

TEST (GranularPlayer, OnlyTheSignOfWaveSpacingAndNotScanChangeTheSound)
{
    const auto playWith = [] (float wave, bool scanOn, float scan)
    {
        GrainRig rig;
        // The tone grows louder along the recording, so grains read from other places give other
        // output and a change of direction cannot go unnoticed.
        rig.fill (1, 44100, 44100.0, 440.0f, [] (int, int i) { return std::sin (0.0627f * (float) i) * (float) i / 44100.0f; });
        rig.settings.dropTime = 0.5f;
        rig.settings.waveSpacing = wave;
        rig.settings.grainSpacingAlt = scanOn;
        rig.settings.grainScan = scan;
        // The scan amount goes into the modulation frame as well as the settings, so neither way
        // in may alter the sound.
        rig.frame.amount[zorvel::modScan] = scan;
        return rig.play (20000);
    };

    const auto forwards = playWith (100.0f, false, 0.0f);
    const auto backwards = playWith (-100.0f, false, 0.0f);
    // This must hold first: if both directions sounded alike, the equalities below would prove
    // nothing.
    EXPECT_FALSE (identical (forwards, backwards));
    EXPECT_TRUE (identical (playWith (300.0f, false, 0.0f), forwards));
    EXPECT_TRUE (identical (playWith (25.0f, false, 0.0f), forwards));
    EXPECT_TRUE (identical (playWith (100.0f, true, 1.0f), forwards));
    EXPECT_TRUE (identical (playWith (100.0f, true, -0.7f), forwards));
    EXPECT_TRUE (identical (playWith (-300.0f, false, 0.0f), backwards));
    EXPECT_TRUE (identical (playWith (-100.0f, true, 0.5f), backwards));
}

TEST (GranularPlayer, GrainPitchFollowsTheVoice)
{
    // The expected tone is sourceHz times the voice's frequency over the root, with that ratio
    // held between 1/80 and 32 and the root taken as at least 20 Hz. For the root of 10 Hz and a
    // voice at 100 Hz: 100 / 20 = 5, and 5 * 10 Hz = 50 Hz. For the root of 4000 Hz the voice is
    // at 27.5 Hz, a ratio of about 1/145, which is held at 1/80 and gives 50 Hz.
    struct Case
    {
        const char* what;
        float sourceHz;     // the recording's tone, in real time
        double sourceRate;
        float rootHz;
        float voiceSemitones; // relative to A4
        double expectedHz;
    };

    const Case cases[] = {
        { "at the root", 440.0f, 44100.0, 440.0f, 0.0f, 440.0 },
        { "an octave up reads twice as fast", 440.0f, 44100.0, 440.0f, 12.0f, 880.0 },
        { "an octave down", 440.0f, 44100.0, 440.0f, -12.0f, 220.0 },
        { "a recording at 22.05 kHz keeps its pitch", 440.0f, 22050.0, 440.0f, 7.0f, 440.0 * std::pow (2.0, 7.0 / 12.0) },
        { "speed held at 32 x the root", 20.0f, 44100.0, 20.0f, 12.0f * std::log2 (1000.0f / 440.0f), 640.0 },
        { "roots below 20 Hz count as 20 Hz", 10.0f, 44100.0, 10.0f, 12.0f * std::log2 (100.0f / 440.0f), 50.0 },
        { "speed held at 1/80 of the root", 4000.0f, 44100.0, 4000.0f, -48.0f, 50.0 },
    };

    for (const auto& c : cases)
    {
        GrainRig rig;
        // Sixteen seconds suffice even at 32 times the speed, where the 0.45 s up to the end of
        // the hold use 14.4 s of the recording.
        const int length = (int) (c.sourceRate * 16.0);
        const double w = 2.0 * juce::MathConstants<double>::pi * c.sourceHz / c.sourceRate;
        rig.fill (1, length, c.sourceRate, c.rootHz, [w] (int, int i) { return (float) std::sin (w * i); });
        rig.settings.dropTime = 5.0f;
        rig.settings.grainAttack = 0.2f;
        rig.settings.grainHold = 0.25f;
        // Equal start and end pitches keep the voice from gliding, so one frequency holds for the
        // whole measurement.
        rig.settings.startPitch = rig.settings.endPitch = c.voiceSemitones;

        const auto out = rig.play (22050);
        // Inside the hold of the first grain (8820 .. 19845): one grain, flat window.
        const double hz = zorvel::test::meanFrequency (out, 9000, 19000, 44100.0);
        EXPECT_NEAR (hz / c.expectedHz, 1.0, 0.003) << c.what << ": " << hz << " Hz";
    }
}

TEST (GranularPlayer, ChannelsAreAveragedAndGainApplied)
{
    GrainRig rig;
    rig.fill (2, 3 * 44100, 44100.0, 440.0f, [] (int ch, int) { return ch == 0 ? 1.0f : 0.2f; });
    // Set after fill, which puts the gain back to 1.
    rig.engine.catSamples[0].gain = 1.9f;
    const auto out = rig.play (2000);
    // Sample 1500 lies in the first grain's hold (706 to 2117). The channels average to (1 + 0.2)
    // / 2 = 0.6.
    EXPECT_NEAR (out[1500], 0.6f * 1.9f * fullGrain, 1.0e-4f);
}

TEST (GranularPlayer, NoGrainStartsAtTheVeryEndOfTheDrop)
{
    GrainRig rig;
    rig.fillConstant (44100);
    // A drop of 100 s moves progress by only about 2.3e-7 per sample, so the values set by hand
    // below hardly change while rendering.
    rig.settings.dropTime = 100.0f;

    auto& v = rig.start (69);
    v.progress = 0.999995f;
    rig.renderOne (v);
    EXPECT_EQ (rig.activeGrains(), 0);
    // The skipped start still sets the countdown to the full hop of 2822, and the rendered sample
    // takes one off.
    EXPECT_EQ (v.grainCountdown, 2821) << "the schedule still moves on";

    // A grain already sounding plays on.
    auto& w = rig.start (69);
    rig.renderOne (w);
    rig.render (w, 999);
    ASSERT_EQ (rig.activeGrains(), 1);
    w.progress = 0.999995f;
    // Makes a new start due on the very next sample, so a count that stays at one shows the start
    // was refused and not merely not yet due.
    w.grainCountdown = 0;
    const float a = rig.renderOne (w);
    EXPECT_EQ (rig.activeGrains(), 1);
    EXPECT_GT (a, 0.0f);
    EXPECT_EQ (w.grains[0].age, 1001);

    // Just before that point grains still start.
    auto& x = rig.start (69);
    x.progress = 0.99998f;
    rig.renderOne (x);
    // The one grain counted is new: the earlier one left with its voice when start was called
    // again.
    EXPECT_EQ (rig.activeGrains(), 1);
}

TEST (GranularPlayer, AGrainLeavingTheRegionEndsAtOnce)
{
    GrainRig rig;
    rig.fillConstant (44100);
    rig.settings.waveSpacing = -100.0f; // grains start at the end of the region

    auto& v = rig.start (93); // four times the root: four source samples per output sample
    const float first = rig.renderOne (v);
    EXPECT_EQ (first, 0.0f);
    ASSERT_EQ (rig.activeGrains(), 1);
    // The grain starts two samples before the region's end, at 44098, and one output sample at
    // four times the speed takes it to 44102. That is past the end, so the next render finds it
    // outside and drops it.
    EXPECT_EQ (v.grains[0].position, 44100.0 - 2.0 + 4.0);

    EXPECT_EQ (rig.renderOne (v), 0.0f);
    EXPECT_EQ (rig.activeGrains(), 0);
}

TEST (GranularPlayer, AMissingRecordingIsSilentButTheDropRunsItsCourse)
{
    struct Case
    {
        const char* what;
        int channels, length, regionStart, regionEnd;
        bool sounds;
    };

    // The third case has plenty of audio but a region of only three samples, which shows that the
    // region's length matters as well as the buffer's.
    const Case cases[] = {
        { "empty buffer", 0, 0, 0, 0, false },
        { "three samples", 1, 3, 0, 3, false },
        { "region of three samples", 1, 44100, 100, 103, false },
        { "a proper recording", 1, 44100, 0, 44100, true },
    };

    for (const auto& c : cases)
    {
        GrainRig rig;
        rig.settings.dropTime = 0.1f;
        rig.fill (c.channels, c.length, 44100.0, 440.0f, [] (int, int) { return 0.5f; });
        rig.engine.catSamples[0].regionStart = c.regionStart;
        rig.engine.catSamples[0].regionEnd = c.regionEnd;

        auto& v = rig.start (69);
        const auto out = rig.renderToEnd (v, 100000);
        // A drop of 0.1 s is 4410 samples. The voice must last that long even when no grain can
        // start, so its end may not depend on the grains.
        EXPECT_NEAR ((double) out.size(), 4410.0, 1.0) << c.what;
        EXPECT_EQ (zorvel::test::peakOf (out) > 0.0f, c.sounds) << c.what;
        if (! c.sounds)
        {
            EXPECT_EQ (rig.activeGrains(), 0) << c.what;
        }
    }
}

TEST (GranularPlayer, SpreadAndJitterVaryTheGrains)
{
    const auto grainStarts = [] (bool switchesOn)
    {
        GrainRig rig;
        rig.fillConstant (44100);
        rig.settings.grainSpread = 1.0f;
        rig.settings.grainPitchJitter = 12.0f;
        // grainHoldAlt and grainAttackAlt act here as the switches for spread and jitter, not for
        // the hold and attack set below.
        rig.settings.grainHoldAlt = switchesOn;
        rig.settings.grainAttackAlt = switchesOn;
        rig.settings.grainAttack = 0.002f; // the shortest grains
        rig.settings.grainHold = 0.001f;
        auto& v = rig.start (69);

        std::vector<std::pair<double, float>> starts; // (position at start, pitch ratio)
        // Grains of 220 samples follow each other without overlap, so forty of them need about
        // 8800 samples; the limit of 10000 ends the loop if starts fail to come.
        for (int i = 0; i < 40 * 250 && starts.size() < 40; ++i)
        {
            rig.renderOne (v);
            // A grain has age 1 only right after its first sample, so each is recorded once. Its
            // position has by then moved on by one pitch ratio, which is taken off again to get
            // the start.
            for (const auto& g : v.grains)
                if (g.active && g.age == 1)
                    starts.emplace_back (g.position - g.pitchRatio * 1.0, g.pitchRatio);
        }
        return starts;
    };

    const auto plain = grainStarts (false);
    ASSERT_EQ (plain.size(), 40u);
    for (const auto& [position, ratio] : plain)
        EXPECT_EQ (ratio, 1.0f) << "without their switches spread and jitter do nothing";

    const auto varied = grainStarts (true);
    ASSERT_EQ (varied.size(), 40u);
    float lowest = 10.0f, highest = 0.0f;
    double furthest = 0.0;
    for (size_t k = 0; k < varied.size(); ++k)
    {
        lowest = std::min (lowest, varied[k].second);
        highest = std::max (highest, varied[k].second);
        EXPECT_GE (varied[k].second, 0.5f - 1.0e-6f);
        EXPECT_LE (varied[k].second, 2.0f + 1.0e-6f);
        // Grain k can be compared with grain k of the plain run because spread and jitter leave
        // the start times alone. Only the read position differs.
        furthest = std::max (furthest, std::abs (varied[k].first - plain[k].first));
        EXPECT_LE (std::abs (varied[k].first - plain[k].first), 0.18 * 44100 + 1.0);
    }
    EXPECT_LT (lowest, 0.8f);
    EXPECT_GT (highest, 1.25f);
    EXPECT_GT (furthest, 0.1 * 44100) << "spread scatters starts by up to 18 % of the region";
}

TEST (GranularPlayer, ModulationMovesTheGrainSpacingAndDensity)
{
    struct Case
    {
        const char* what;
        float spacing, spacingMod;
        bool densityOn;
        float density, densityMod;
        int expectedHop;
    };

    // A modulation of 1 adds 100 points to spacing and 150 to density, and the sums are held to
    // 25..300 % and 25..400 %. Density -0.5 gives 100 - 75 = 25 %, so the hop is 2822 / 0.25 =
    // 11288. Density 300 + 150 is held at 400 %, and 2822 / 4 = 705.5 rounds to 706.
    const Case cases[] = {
        { "spacing +0.5: 150 %", 100, 0.5f, false, 100, 0, 4233 },
        { "spacing -1 held at 25 %", 100, -1.0f, false, 100, 0, 706 },
        { "spacing 300 % + 1 held at 300 %", 300, 1.0f, false, 100, 0, 8466 },
        { "density +1: 250 %", 100, 0, true, 100, 1.0f, 1129 },
        { "density -0.5: 25 %", 100, 0, true, 100, -0.5f, 11288 },
        { "density held at 400 %", 100, 0, true, 300, 1.0f, 706 },
        { "density modulation needs its switch", 100, 0, false, 100, 1.0f, 2822 },
    };

    for (const auto& c : cases)
    {
        GrainRig rig;
        rig.fillConstant (3 * 44100);
        rig.settings.grainSpacing = c.spacing;
        rig.settings.grainDensity = c.density;
        rig.settings.waveSpacingAlt = c.densityOn;
        rig.frame.amount[zorvel::modGrainSpacing] = c.spacingMod;
        rig.frame.amount[zorvel::modDensity] = c.densityMod;

        auto& v = rig.start (69);
        std::vector<int> starts;
        // The first grain starts at sample 0, so four hops and a few samples more hold exactly
        // five starts.
        for (int i = 0; i < 4 * c.expectedHop + 10; ++i)
        {
            rig.renderOne (v);
            for (const auto& g : v.grains)
                if (g.active && g.age == 1)
                    starts.push_back (i);
        }

        ASSERT_EQ (starts.size(), 5u) << c.what;
        for (size_t k = 1; k < starts.size(); ++k)
            EXPECT_EQ (starts[k] - starts[k - 1], c.expectedHop) << c.what;
    }
}

TEST (GranularPlayer, WaveSpacingModulationCanTurnTheDirection)
{
    const auto playWith = [] (float wave, float waveMod)
    {
        GrainRig rig;
        rig.fill (1, 44100, 44100.0, 440.0f, [] (int, int i) { return std::sin (0.0627f * (float) i) * (float) i / 44100.0f; });
        rig.settings.dropTime = 0.5f;
        rig.settings.waveSpacing = wave;
        // A modulation of 1 adds 200 points to the wave spacing. Only the sign of the sum counts,
        // so each result must match one of the two reference runs exactly.
        rig.frame.amount[zorvel::modWaveSpacing] = waveMod;
        return rig.play (20000);
    };

    const auto forwards = playWith (100.0f, 0.0f);
    const auto backwards = playWith (-100.0f, 0.0f);
    ASSERT_FALSE (identical (forwards, backwards));
    EXPECT_TRUE (identical (playWith (100.0f, -1.0f), backwards)) << "100 % - 200 %";
    EXPECT_TRUE (identical (playWith (100.0f, -0.4f), forwards)) << "100 % - 80 %";
    EXPECT_TRUE (identical (playWith (100.0f, -0.5f), forwards)) << "exactly 0 % plays forwards";
    EXPECT_TRUE (identical (playWith (-100.0f, 0.75f), forwards)) << "-100 % + 150 %";
    EXPECT_TRUE (identical (playWith (-300.0f, 1.0f), backwards)) << "-300 % + 200 %";
}

TEST (GranularPlayer, ModulationWidensSpreadAndJitter)
{
    struct Case
    {
        const char* what;
        bool switchesOn;
        float spread, spreadMod, jitter, jitterMod;
        double maxOffset;   // share of the region
        float ratioRange;   // pitch ratios stay within 1/range .. range
    };

    // A modulation of 1 adds 0.5 to spread and 12 semitones to jitter, and the sums are held to
    // 0..1 and 0..24. In the third case 0.8 + 0.5 is held at 1, which allows offsets of 18 % of
    // the region, and 20 + 12 is held at 24 semitones, a ratio of 4.
    const Case cases[] = {
        { "switches off", false, 0.0f, 1.0f, 0.0f, 1.0f, 0.0, 1.0f },
        { "spread +0.5, jitter +12 semitones", true, 0.0f, 1.0f, 0.0f, 1.0f, 0.09, 2.0f },
        { "held at spread 1 and 24 semitones", true, 0.8f, 1.0f, 20.0f, 1.0f, 0.18, 4.0f },
        { "held at none", true, 0.3f, -1.0f, 6.0f, -1.0f, 0.0, 1.0f },
    };

    constexpr int regionLength = 44100;

    for (const auto& c : cases)
    {
        GrainRig rig;
        rig.fillConstant (regionLength);
        rig.settings.grainSpread = c.spread;
        rig.settings.grainPitchJitter = c.jitter;
        rig.settings.grainHoldAlt = c.switchesOn;
        rig.settings.grainAttackAlt = c.switchesOn;
        rig.settings.grainAttack = 0.002f; // the shortest grains
        rig.settings.grainHold = 0.001f;
        rig.settings.dropTime = 100.0f; // the base position hardly moves
        rig.frame.amount[zorvel::modSpread] = c.spreadMod;
        rig.frame.amount[zorvel::modPitchJitter] = c.jitterMod;

        auto& v = rig.start (69);
        double furthest = 0.0;
        float lowest = 100.0f, highest = 0.0f;
        for (int i = 0; i < 60 * 220; ++i)
        {
            // Read before rendering, because the render moves progress on and the new grain's base
            // position comes from the value before that.
            const double progress = v.progress;
            rig.renderOne (v);
            for (const auto& g : v.grains)
                if (g.active && g.age == 1)
                {
                    const double base = (regionLength - 2) * (double) progress;
                    furthest = std::max (furthest, std::abs (g.position - g.pitchRatio - base));
                    lowest = std::min (lowest, g.pitchRatio);
                    highest = std::max (highest, g.pitchRatio);
                }
        }

        EXPECT_LE (furthest, c.maxOffset * regionLength + 1.0) << c.what;
        // The random draws need not reach the very edge, but among some sixty grains one must
        // cover at least 60 % of the allowed range. Without this, modulation that did nothing
        // would pass.
        EXPECT_GE (furthest, 0.6 * c.maxOffset * regionLength) << c.what;
        EXPECT_GE (lowest, 1.0f / c.ratioRange - 1.0e-6f) << c.what;
        EXPECT_LE (highest, c.ratioRange + 1.0e-6f) << c.what;
        // The same 60 % counted in semitones: for 12 semitones that is 7.2, a ratio of about 1.52
        // or its inverse.
        EXPECT_LE (lowest, 1.0f / std::pow (c.ratioRange, 0.6f) + 1.0e-6f) << c.what;
        EXPECT_GE (highest, std::pow (c.ratioRange, 0.6f) - 1.0e-6f) << c.what;
    }
}

TEST (GranularPlayer, GrainsMoveWithTheirVoiceIntoTheTail)
{
    GrainRig rig;
    rig.fillConstant (3 * 44100);
    auto& p = rig.engine;
    rig.render (rig.start (69), 1000);
    ASSERT_EQ (rig.activeGrains(), 1);

    // The new voice gets another waveform, so the old grain can sound on only if its voice took
    // along what it was playing.
    rig.setWaveform (0);
    rig.start (69);

    int tailGrains = 0;
    for (const auto& g : p.tailVoice.grains)
        tailGrains += g.active ? 1 : 0;
    EXPECT_EQ (tailGrains, 1);
    // The age carries on from the 1000 samples already rendered; a restarted grain would begin
    // again from silence.
    EXPECT_EQ (p.tailVoice.grains[0].age, 1000);

    const auto tail = rig.renderToEnd (p.tailVoice, 5000);
    // 12 ms are 529 samples. The grain reaches age 1529 in that time, still inside its hold, so
    // the falling level comes from the voice's fade alone.
    EXPECT_EQ (tail.size(), 529u) << "the 12 ms fade";
    EXPECT_NEAR (tail.front(), fullGrain, 1.0e-3f) << "the grain sounds on at its hold";
    EXPECT_NEAR (tail[264], 0.5f * fullGrain, 3.0e-3f);
}
