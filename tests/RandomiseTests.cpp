/*
 * Randomises a processor from fixed seeds and judges the result from outside, through the
 * parameters' real values. Many runs over consecutive seeds check both that values stay within
 * their limits and that every weighted outcome turns up, while the remaining tests compare
 * snapshots of all parameters around one run, an undo or a second processor. Each seeded call
 * builds its own generator, so a failure can be repeated from the seed alone. Parameters keep
 * their values between runs on the same processor.
 */
#include "TestSupport.h"
#include "processor/PluginProcessor.h"
#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
using zorvel::test::ScopedTemporaryHome;

// Goes through the normalised value and back, so the result carries the parameter's rounding and
// the limits in the tests leave a small margin for it. An unknown id records a failure and gives
// 0, which lets the test go on.
float realValue (ZorvelAudioProcessor& processor, const char* id)
{
    auto* p = processor.apvts.getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return p == nullptr ? 0.0f : p->convertFrom0to1 (p->getValue());
}

int indexValue (ZorvelAudioProcessor& processor, const char* id)
{
    // Rounded rather than cut off, as the conversion could return 2.9999 for choice 3.
    return juce::roundToInt (realValue (processor, id));
}

// The assertion leaves this helper, not the calling test, so after an unknown id the caller
// carries on with the old value.
void setReal (ZorvelAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.apvts.getParameter (id);
    ASSERT_NE (p, nullptr) << id;
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

/** Every parameter's real value, in host order. */
std::vector<float> allValues (ZorvelAudioProcessor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < zorvel::parameterCount; ++i)
        values.push_back (realValue (processor, zorvel::parameterInfo (i).id));
    return values;
}

// The generator lives for one call, so what is drawn depends on the seed and not on how many runs
// came before.
void randomiseWithSeed (ZorvelAudioProcessor& processor, juce::int64 seed)
{
    juce::Random random (seed);
    processor.randomiseGyrabblePatch (random);
}

// The home is declared first, so it is in place before the processor's constructor runs and is
// removed after its destructor.
struct Fixture
{
    ScopedTemporaryHome home;
    ZorvelAudioProcessor processor;
};

// Seeds run from 1 to 300, enough draws for the less likely choices to appear; being fixed, they
// give the same verdict on each run.
constexpr int seedCount = 300;
} // namespace

TEST (Randomise, ShapedValuesStayInTheirRanges)
{
    Fixture f;
    auto& p = f.processor;

    struct Range
    {
        const char* id;
        float low, high;
    };

    // Narrowed ranges, with room for the parameters' own steps.
    const Range ranges[] {
        { "startPitch", -12.0f, 24.0f },
        { "endPitch", -84.0f, 12.0f },
        { "curve", -0.9205f, 0.4805f },
        { "dropTime", 0.2999f, 5.0001f },
        { "attackTime", 0.001f - 1e-6f, 0.098f + 1e-6f },
        { "releaseTime", 0.02f - 1e-6f, 0.95f + 1e-6f },
        { "filterResonance", 0.0f, 0.2405f },
        { "filterDrive", 0.0f, 0.2405f },
        { "filterContext", 0.0f, 0.2405f },
        { "filterAutoModAmount", 0.0f, 0.1405f },
        { "delayFeedback", 0.0395f, 0.3805f },
        { "delayFeedbackL", 0.0395f, 0.3805f },
        { "delayFeedbackR", 0.0395f, 0.3805f },
        { "delayMix", 0.0f, 0.5805f },
        { "delayMixL", 0.0f, 0.5805f },
        { "delayMixR", 0.0f, 0.5805f },
        { "reverbMix", 0.0f, 0.5205f },
        { "grainDensity", 44.95f, 250.05f },
    };

    // Indexed by filterType. Types 0 to 2 and 3 to 5 share the same three bands; 6 and 7 have
    // their own.
    const float cutoffLow[8] { 1200, 220, 35, 1200, 220, 35, 55, 120 };
    const float cutoffHigh[8] { 16000, 6200, 1500, 16000, 6200, 1500, 3200, 3200 };

    // Gathered over all seeds and checked after the loop, since no single run can show that every
    // outcome is reachable.
    std::set<int> octaves, shapes, filterTypes, syncs;
    int filterTargetCount = 0, negativeDepths = 0, positiveDepths = 0;

    for (int seed = 1; seed <= seedCount; ++seed)
    {
        SCOPED_TRACE (seed);
        randomiseWithSeed (p, seed);

        for (const auto& r : ranges)
        {
            const float v = realValue (p, r.id);
            EXPECT_GE (v, r.low) << r.id;
            EXPECT_LE (v, r.high) << r.id;
        }

        // The drop falls 12 to 66 semitones (both ends are rounded to whole semitones).
        const float start = realValue (p, "startPitch"), end = realValue (p, "endPitch");
        if (end > -84.0f)
        {
            // Rounding moves each end by up to half a semitone, so the distance can shift by one:
            // 12 may read as 11, and 66 as 67.
            EXPECT_GE (start - end, 11.0f);
            EXPECT_LE (start - end, 67.0f);
        }

        octaves.insert (indexValue (p, "octave"));
        shapes.insert (indexValue (p, "dropShape"));
        syncs.insert (indexValue (p, "dropSync"));

        const int type = indexValue (p, "filterType");
        filterTypes.insert (type);
        // Fatal, because the type indexes the two eight-element tables below.
        ASSERT_GE (type, 0);
        ASSERT_LE (type, 7);
        const float cutoff = realValue (p, "filterCutoff");
        EXPECT_GE (cutoff, cutoffLow[type] * 0.999f);
        EXPECT_LE (cutoff, cutoffHigh[type] * 1.001f);
        const float mix = realValue (p, "filterMix");
        EXPECT_GE (mix, 0.0995f);
        // Types 6 and 7 have the lower ceiling for the mix.
        EXPECT_LE (mix, type <= 5 ? 0.5805f : 0.5205f);

        // Modulation: no LFO on its own rate, nothing on the output, one source at most on the filter.
        const struct
        {
            const char* target;
            const char* depth;
            // The target index that would point an LFO at its own rate. The envelope and the step
            // source have none; -1 never matches, since targets start at 0.
            int ownRate;
        } sources[] { { "lfo1Target", "lfo1Depth", 12 }, { "lfo2Target", "lfo2Depth", 13 },
                      { "lfo3Target", "lfo3Depth", 20 }, { "lfo4Target", "lfo4Depth", 21 },
                      { "modEnvTarget", "modEnvAmount", -1 }, { "stepTarget", "stepDepth", -1 } };

        int onFilter = 0;
        for (const auto& s : sources)
        {
            const int target = indexValue (p, s.target);
            const float depth = realValue (p, s.depth);
            EXPECT_NE (target, s.ownRate) << s.target;
            EXPECT_NE (target, 6) << s.target;
            EXPECT_GE (target, 0);
            EXPECT_LE (target, 26);
            onFilter += target == 1 ? 1 : 0;

            EXPECT_GE (std::abs (depth), 0.0395f) << s.depth;
            // The sign is free, so the limits apply to the magnitude. A source aimed at the
            // filter, target 1, is held to about 0.16 instead of 0.62.
            EXPECT_LE (std::abs (depth), target == 1 ? 0.1605f : 0.6205f) << s.depth;
            (depth < 0 ? negativeDepths : positiveDepths)++;
        }
        EXPECT_LE (onFilter, 1);
        filterTargetCount += onFilter;
    }

    // The weighted choices reach every outcome.
    EXPECT_EQ (octaves, (std::set<int> { -1, 0, 1 }));
    EXPECT_EQ (shapes, (std::set<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (syncs, (std::set<int> { 0, 1 }));
    // The count is enough here, as each type was already asserted to lie in 0 to 7.
    EXPECT_EQ (filterTypes.size(), 8u);
    // Shows that the tighter depth limit for the filter was really exercised.
    EXPECT_GT (filterTargetCount, 0);
    // Six sources over 300 seeds give 1800 depths; each sign must take more than 300 of them, a
    // sixth.
    EXPECT_GT (negativeDepths, seedCount);
    EXPECT_GT (positiveDepths, seedCount);
}

TEST (Randomise, DropDivisionsAreTheLengthsBetweenAQuarterSecondAndFiveSeconds)
{
    struct Case
    {
        double bpm;
        std::set<int> candidates; // indices of the division list
    };

    // 1/4T 1/4 1/2 1/1 2/1 1/2T 1/1T 2/1T at 120 BPM; 1/8 (0.25 s) and 4/1T (5.33 s) are out.
    const std::set<int> at120 { 5, 6, 7, 8, 9, 13, 14, 15 };
    // At 400 BPM a quarter note lasts 0.15 s, so 1/4 (index 6) drops out and 1/2 (index 7) stays
    // with 0.3 s. A tempo of zero or NaN is expected to behave like 120.
    const Case cases[] {
        { 120.0, at120 },
        { 400.0, { 7, 8, 9, 10, 11, 14, 15, 16, 17 } },
        { 0.0, at120 },
        { std::numeric_limits<double>::quiet_NaN(), at120 },
        { 1000.0, { 7, 8, 9, 10, 11, 14, 15, 16, 17 } }, // held to 400
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bpm);
        Fixture f;
        // Stored directly, so no play head or audio block is needed to supply the tempo.
        f.processor.hostBpm.store (c.bpm);

        std::map<int, int> chosen;
        for (int seed = 1; seed <= seedCount; ++seed)
        {
            randomiseWithSeed (f.processor, seed);
            ++chosen[indexValue (f.processor, "dropDivision")];
        }

        std::set<int> seen;
        for (const auto& [index, count] : chosen)
            seen.insert (index);
        // Equality works both ways: a stray division fails, and so does a candidate that was never
        // drawn.
        EXPECT_EQ (seen, c.candidates);

        if (c.bpm == 120.0)
        {
            // Lengths near 1.2 s weigh most: 1/2 (1 s) beats 1/4 (0.5 s) and 2/1 (4 s).
            EXPECT_GT (chosen[7], chosen[6]);
            EXPECT_GT (chosen[7], chosen[9]);
        }
    }
}

TEST (Randomise, LeavesTheOutputStagePatchSlotsAndStateKeysAlone)
{
    Fixture f;
    auto& p = f.processor;
    setReal (p, "outputGain", -3.21f);
    setReal (p, "limiterAmount", 0.777f);
    setReal (p, "limiterMode", 0.0f);
    p.apvts.state.setProperty ("sparksOn", false, nullptr);

    // Read back instead of reusing the literals, because the parameter may have snapped them to
    // its own steps.
    const float gain = realValue (p, "outputGain"), amount = realValue (p, "limiterAmount");
    // A ValueTree is a shared handle, so a plain assignment would follow later changes and the
    // comparison could not fail.
    const auto zorvelSlot = p.zorvelPatch.createCopy();
    const auto stateBefore = p.apvts.copyState();

    for (int seed = 1; seed <= 20; ++seed)
    {
        randomiseWithSeed (p, seed);
        EXPECT_EQ (realValue (p, "outputGain"), gain);
        EXPECT_EQ (realValue (p, "limiterAmount"), amount);
        EXPECT_EQ (indexValue (p, "limiterMode"), 0);
    }

    EXPECT_TRUE (p.zorvelPatch.isEquivalentTo (zorvelSlot));
    // Neither slot is filled in a new processor, and randomising must not fill one.
    EXPECT_FALSE (p.whiskelPatch.isValid());
    EXPECT_FALSE (p.gyrabblePatch.isValid());

    const auto stateAfter = p.apvts.copyState();
    // Only the root's own properties are compared; the parameter values sit in child trees, which
    // do change. Equal counts together with unchanged old keys rule out an added key.
    ASSERT_EQ (stateAfter.getNumProperties(), stateBefore.getNumProperties());
    for (int i = 0; i < stateBefore.getNumProperties(); ++i)
    {
        const auto key = stateBefore.getPropertyName (i);
        EXPECT_EQ (stateAfter.getProperty (key), stateBefore.getProperty (key)) << key.toString();
    }
}

TEST (Randomise, OneUndoStepRestoresEveryParameter)
{
    Fixture f;
    auto& p = f.processor;

    // A sound that is not the defaults, settled into its own undo step.
    p.undoManager.beginNewTransaction ("setup");
    setReal (p, "gyrabbleSparkSpeed", 1.7f);
    setReal (p, "reverbSize", 0.8f);
    setReal (p, "filterCutoff", 500.0f);
    setReal (p, "lfo2Target", 4.0f);
    // Copying the state first writes pending parameter values into the tree, so the four settings
    // land in the setup step and not in the edit that follows.
    p.apvts.copyState();
    p.undoManager.beginNewTransaction ("edit");

    // An edit that the tree has not picked up yet belongs to that edit, not to the randomise.
    setReal (p, "delayTime", 1.25f);
    // Taken after the delay edit, so the undo below has to bring back 1.25 s and not the earlier
    // delay time.
    const auto before = allValues (p);

    randomiseWithSeed (p, 42);
    const auto after = allValues (p);
    EXPECT_EQ (p.undoManager.getUndoDescription(), "Gyrabble randomise");

    int changed = 0;
    for (int i = 0; i < zorvel::parameterCount; ++i)
        changed += before[(size_t) i] != after[(size_t) i] ? 1 : 0;
    EXPECT_GT (changed, 90); // booleans keep their value half the time

    // The spark parameters are randomised too.
    for (const auto* id : { "gyrabbleSparkSpeed", "gyrabbleSparkLifetime", "gyrabbleSparkDamage", "gyrabbleSparkAmount" })
        EXPECT_NE (before[(size_t) zorvel::parameterIndexOf (id)], after[(size_t) zorvel::parameterIndexOf (id)]) << id;

    ASSERT_TRUE (p.undoManager.undo());
    const auto undone = allValues (p);
    for (int i = 0; i < zorvel::parameterCount; ++i)
    {
        const auto& info = zorvel::parameterInfo (i);
        // Continuous values get a tolerance in proportion to their range. The other kinds use a
        // span of 1, so they must return to the same step.
        const float span = info.kind == zorvel::ParamKind::floating ? (float) (info.end - info.start) : 1.0f;
        EXPECT_NEAR (undone[(size_t) i], before[(size_t) i], 1.0e-5f * span) << info.id;
    }
    EXPECT_NEAR (realValue (p, "delayTime"), 1.25f, 1.0e-5f);
}

TEST (Randomise, ASeededRunRepeatsAndOthersDiffer)
{
    Fixture a, b;
    randomiseWithSeed (a.processor, 1234);
    randomiseWithSeed (b.processor, 1234);
    EXPECT_EQ (allValues (a.processor), allValues (b.processor));

    // The first processor still holds the result of seed 1234, which makes this a comparison of
    // two seeds.
    randomiseWithSeed (b.processor, 1235);
    EXPECT_NE (allValues (a.processor), allValues (b.processor));

    // Without a seed of its own, each call draws fresh numbers.
    a.processor.randomiseGyrabblePatch();
    const auto first = allValues (a.processor);
    a.processor.randomiseGyrabblePatch();
    EXPECT_NE (allValues (a.processor), first);
}

TEST (Randomise, TheUniformPassCoversEveryUnshapedKind)
{
    // A boolean, a choice and a continuous parameter that have no shaped value
    // all spread over their whole range.
    Fixture f;
    std::set<int> pingPong, rooms;
    // Started at the opposite ends, so the first reading replaces both.
    float sizeLow = 1.0f, sizeHigh = 0.0f;
    bool dualityOn = false, dualityOff = false;

    for (int seed = 1; seed <= seedCount; ++seed)
    {
        randomiseWithSeed (f.processor, seed);
        pingPong.insert (indexValue (f.processor, "delayPingPong"));
        rooms.insert (indexValue (f.processor, "reverbRoom"));
        const float size = realValue (f.processor, "reverbSize");
        sizeLow = std::min (sizeLow, size);
        sizeHigh = std::max (sizeHigh, size);
        (indexValue (f.processor, "gyrabbleSparkDuality") != 0 ? dualityOn : dualityOff) = true;
    }

    EXPECT_EQ (pingPong, (std::set<int> { 0, 1 }));
    EXPECT_EQ (rooms.size(), 12u);
    // With 300 uniform draws the chance of none falling below 0.05 is about 2 in 10 million (0.95
    // to the power 300); the same holds for the top end.
    EXPECT_LT (sizeLow, 0.05f);
    EXPECT_GT (sizeHigh, 0.95f);
    EXPECT_TRUE (dualityOn && dualityOff);
}
