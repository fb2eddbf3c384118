/*
 * Pins down the processor's parameters as a host meets them: their number, order and kinds, their
 * ranges and defaults, and the conversions between normalised values, real values and text. Tests
 * build their own processor, so a value set in one cannot leak into another. Some walk the
 * parameter table and compare the live parameters with it, while others use literal numbers, so
 * that a wrong entry in the table cannot confirm itself. The helpers look parameters up by ID and
 * do the conversions that the checks share.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Throws on an unknown ID, so a mistyped one fails the test with its name in the message instead
// of dereferencing null. The processor owns the parameter, so the reference must not outlive it.
juce::RangedAudioParameter& param (ZorvelAudioProcessor& p, const char* id)
{
    auto* found = p.apvts.getParameter (id);
    if (found == nullptr)
        throw std::runtime_error (std::string ("no parameter ") + id);
    return *found;
}

// Only converts: the parameter's current value is neither read nor changed.
float realAt (ZorvelAudioProcessor& p, const char* id, float normalised)
{
    auto& prm = param (p, id);
    return prm.convertFrom0to1 (normalised);
}

// Takes and returns real units. The setter wants a normalised value, so the number goes through
// the range both ways, and the result shows any snapping to a step.
float setAndRead (ZorvelAudioProcessor& p, const char* id, float realValue)
{
    auto& prm = param (p, id);
    prm.setValueNotifyingHost (prm.convertTo0to1 (realValue));
    return p.apvts.getRawParameterValue (id)->load();
}
} // namespace

TEST (ParameterLayout, HostSeesAllParametersInOrderWithTheirKinds)
{
    ZorvelAudioProcessor p;
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 137);

    int floats = 0, choices = 0, bools = 0;
    for (auto* prm : params)
    {
        if (dynamic_cast<juce::AudioParameterFloat*> (prm) != nullptr) ++floats;
        else if (dynamic_cast<juce::AudioParameterChoice*> (prm) != nullptr) ++choices;
        else if (dynamic_cast<juce::AudioParameterBool*> (prm) != nullptr) ++bools;
        EXPECT_TRUE (prm->isAutomatable());
        EXPECT_FALSE (prm->isMetaParameter());
        EXPECT_EQ (prm->getLabel(), juce::String());
        // JUCE uses the version hint when it orders Audio Unit parameters, so a different value
        // can change the order that such hosts see.
        EXPECT_EQ (prm->getVersionHint(), 1);
    }
    // The three kinds add up to 70 + 35 + 32 = 137, the full size, so no parameter is of another
    // type.
    EXPECT_EQ (floats, 70);
    EXPECT_EQ (choices, 35);
    EXPECT_EQ (bools, 32);

    // The base parameter type has no ID, hence the cast to the ranged type.
    auto idOf = [] (juce::AudioProcessorParameter* prm) { return dynamic_cast<juce::RangedAudioParameter*> (prm)->getParameterID(); };
    EXPECT_EQ (idOf (params.getFirst()), "startPitch");
    EXPECT_EQ (params.getFirst()->getName (100), "Start Pitch");
    EXPECT_EQ (idOf (params.getLast()), "gyrabbleSparkDuality");
    EXPECT_EQ (params.getLast()->getName (100), "Gyrabble Spark Duality");
    // The ID and the displayed name are separate strings: this name shares only its first word
    // with the ID.
    EXPECT_EQ (param (p, "reverbWidth").getName (100), "Reverb Huuuge Ay");

    // The tree holds no parameter groups.
    EXPECT_EQ (p.getParameterTree().getSubgroups (false).size(), 0);
}

TEST (ParameterLayout, EveryContinuousParameterHasItsCentreAtHalfTravel)
{
    ZorvelAudioProcessor p;
    int continuous = 0;

    for (int i = 0; i < zorvel::parameterCount; ++i)
    {
        const auto& info = zorvel::parameterInfo (i);
        // Choices, switches and floats with a step are left out, because only continuous floats
        // have a centre to check.
        if (info.kind != zorvel::ParamKind::floating || info.step > 0.0)
            continue;

        ++continuous;
        // The tolerance is relative, because the centres differ so much in size: 1000 may be off
        // by 0.1, but 2.43 by only 0.000243.
        EXPECT_NEAR (realAt (p, info.id, 0.5f), info.centre, info.centre * 1.0e-4) << info.id;
        EXPECT_FLOAT_EQ (realAt (p, info.id, 0.0f), (float) info.start) << info.id;
        EXPECT_FLOAT_EQ (realAt (p, info.id, 1.0f), (float) info.end) << info.id;
    }
    // Without this count the test would also pass if the loop skipped every parameter.
    EXPECT_EQ (continuous, 17);

    // A few centres written out, independent of the table.
    EXPECT_NEAR (realAt (p, "dropTime", 0.5f), 2.43f, 1.0e-4f);
    EXPECT_NEAR (realAt (p, "filterCutoff", 0.5f), 1000.0f, 0.05f);
    EXPECT_NEAR (realAt (p, "lfo4Rate", 0.5f), 0.73f, 1.0e-4f);
    EXPECT_NEAR (realAt (p, "delayTimeR", 0.5f), 0.375f, 1.0e-5f);
    // The skew follows from the centre as log(0.5) / log((centre - start) / (end - start)). Here
    // (2.43 - 0.05) / 29.95 is 0.0795, which gives 0.2737. The nearer the centre lies to the
    // start, the smaller the skew.
    EXPECT_NEAR (param (p, "dropTime").getNormalisableRange().skew, 0.273708f, 1.0e-5f);
    EXPECT_NEAR (param (p, "lfo1Rate").getNormalisableRange().skew, 0.0645823f, 1.0e-6f);
}

TEST (ParameterLayout, RangesCarryTheirSkewOrStep)
{
    ZorvelAudioProcessor p;

    // Continuous ranges: start, end, the value at half travel and the stored
    // skew factor, written out independently of the parameter table.
    struct Continuous { const char* id; float start, end, centre; double skew; };
    const Continuous continuous[] = {
        { "dropTime", 0.05f, 30.0f, 2.43f, 0.273708 },      { "attackTime", 0.0f, 2.0f, 0.08f, 0.215338 },
        { "releaseTime", 0.01f, 5.0f, 0.32f, 0.249457 },    { "grainAttack", 0.001f, 0.2f, 0.016f, 0.268116 },
        { "grainHold", 0.001f, 0.25f, 0.032f, 0.33269 },    { "filterCutoff", 20.0f, 20000.0f, 1000.0f, 0.229905 },
        { "delayTime", 0.005f, 2.0f, 0.25f, 0.33052 },      { "delayTimeL", 0.005f, 2.0f, 0.25f, 0.33052 },
        { "delayTimeR", 0.005f, 2.0f, 0.375f, 0.411389 },   { "reverbDecay", 0.1f, 20.0f, 1.8f, 0.281757 },
        { "lfo1Rate", 0.02f, 22000.0f, 0.5f, 0.0645823 },   { "lfo2Rate", 0.02f, 22000.0f, 0.17f, 0.0582677 },
        { "modEnvAttack", 0.001f, 5.0f, 0.05f, 0.149864 },  { "modEnvRelease", 0.005f, 10.0f, 0.5f, 0.230643 },
        { "stepRate", 0.1f, 30.0f, 2.0f, 0.251504 },        { "lfo3Rate", 0.02f, 22000.0f, 0.31f, 0.0616862 },
        { "lfo4Rate", 0.02f, 22000.0f, 0.73f, 0.0670272 },
    };

    for (const auto& c : continuous)
    {
        const auto& range = param (p, c.id).getNormalisableRange();
        EXPECT_EQ (range.start, c.start) << c.id;
        EXPECT_EQ (range.end, c.end) << c.id;
        // An interval of 0 means that values are not snapped.
        EXPECT_EQ (range.interval, 0.0f) << c.id;
        EXPECT_FALSE (range.symmetricSkew) << c.id;
        // The table writes the skews to about six digits, so they cannot be compared exactly as
        // the ends are.
        EXPECT_NEAR (range.skew, c.skew, c.skew * 2.0e-6) << c.id;
        EXPECT_NEAR (range.convertFrom0to1 (0.5f), c.centre, c.centre * 1.0e-4f) << c.id;
    }

    // Linear ranges, one or more of each step size.
    struct Stepped { const char* id; float start, end, step; };
    const Stepped stepped[] = {
        { "startPitch", -72.0f, 36.0f, 1.0f },       { "endPitch", -84.0f, 24.0f, 1.0f },
        { "octave", -3.0f, 3.0f, 1.0f },             { "curve", -1.0f, 1.0f, 0.001f },
        { "limiterAmount", 0.0f, 1.0f, 0.001f },     { "reverbPredelay", 0.0f, 0.5f, 0.001f },
        { "reverbWidth", 0.0f, 2.0f, 0.001f },       { "delayFeedbackR", 0.0f, 0.95f, 0.001f },
        { "outputGain", -24.0f, 6.0f, 0.01f },       { "grainPitchJitter", 0.0f, 24.0f, 0.01f },
        { "reverbBend", -12.0f, 12.0f, 0.01f },      { "filterAutoModRate", -13.0f, 20.0f, 0.01f },
        { "gyrabbleSparkLifetime", 0.05f, 3.0f, 0.01f }, { "grainSpacing", 25.0f, 300.0f, 0.1f },
        { "waveSpacing", -300.0f, 300.0f, 0.1f },    { "grainDensity", 25.0f, 400.0f, 0.1f },
        { "lfo3Phase", 0.0f, 360.0f, 0.1f },
    };

    for (const auto& c : stepped)
    {
        const auto& range = param (p, c.id).getNormalisableRange();
        EXPECT_EQ (range.start, c.start) << c.id;
        EXPECT_EQ (range.end, c.end) << c.id;
        EXPECT_EQ (range.interval, c.step) << c.id;
        // A skew of 1 makes the travel linear: half travel of startPitch is -18, midway between
        // -72 and 36.
        EXPECT_EQ (range.skew, 1.0f) << c.id;
    }
}

TEST (ParameterLayout, ChoiceListsEndWhereTheyShould)
{
    ZorvelAudioProcessor p;
    struct Case { const char* id; int lastIndex; const char* lastName; };
    const Case cases[] = {
        { "lfo1Division", 19, "1/64" }, { "lfo4Division", 19, "1/64" }, { "dropDivision", 18, "16/1T" },
        { "delayDivisionR", 18, "16/1T" }, { "waveform", 29, "Haskett Cat Meow" }, { "modEnvTarget", 26, "Comb Feedback" },
        { "reverbRoom", 11, "Cavernous Nebulonic Void" }, { "filterAutoModShape", 4, "Sample & Hold" },
    };

    for (const auto& c : cases)
    {
        // The cast gives null for any other kind of parameter, and the assertion stops the test
        // before the pointer is used.
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&param (p, c.id));
        ASSERT_NE (choice, nullptr) << c.id;
        // A choice parameter's real value is its index, so full travel gives the last index, one
        // less than the list's size.
        EXPECT_EQ ((int) realAt (p, c.id, 1.0f), c.lastIndex) << c.id;
        EXPECT_EQ (choice->choices.size(), c.lastIndex + 1) << c.id;
        EXPECT_EQ (choice->choices[c.lastIndex], c.lastName) << c.id;
    }

    const auto lfoNames = ZorvelAudioProcessor::getLfoDivisionNames();
    auto* dropDivision = dynamic_cast<juce::AudioParameterChoice*> (&param (p, "dropDivision"));
    ASSERT_EQ (lfoNames.size(), 20);
    EXPECT_EQ (lfoNames[19], "1/64");
    // Entries 0 to 18 match, so an index in that span means the same division in both lists. The
    // LFO list only adds "1/64" after them; putting it anywhere else would shift the indices.
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ (lfoNames[i], dropDivision->choices[i]);
}

TEST (ParameterLayout, SteppedFloatsSnapToTheirStep)
{
    ZorvelAudioProcessor p;
    // Steps are counted from the start of the range: -12.4 lies 59.6 steps above -72, which rounds
    // to 60 and gives -12. In the same way 123.456 lies 984.56 steps of 0.1 above 25, which rounds
    // to 985 and gives 123.5.
    EXPECT_FLOAT_EQ (setAndRead (p, "startPitch", -12.4f), -12.0f);
    EXPECT_FLOAT_EQ (setAndRead (p, "curve", -0.7504f), -0.75f);
    EXPECT_NEAR (setAndRead (p, "grainSpacing", 123.456f), 123.5f, 1.0e-3f);
    EXPECT_NEAR (setAndRead (p, "outputGain", -3.333f), -3.33f, 1.0e-4f);
    EXPECT_FLOAT_EQ (setAndRead (p, "octave", 2.6f), 3.0f);
}

TEST (ParameterLayout, DefaultsThatStandOut)
{
    ZorvelAudioProcessor p;
    // Raw values are floats in real units whatever the kind: a choice reads as its index and a
    // switch as 0 or 1.
    auto value = [&p] (const char* id) { return p.apvts.getRawParameterValue (id)->load(); };

    EXPECT_FLOAT_EQ (value ("attackTime"), 0.008f);
    EXPECT_FLOAT_EQ (value ("waveSpacing"), 100.0f);
    EXPECT_FLOAT_EQ (value ("reverbWidth"), 1.0f);
    EXPECT_FLOAT_EQ (value ("limiterMode"), 2.0f);
    EXPECT_FLOAT_EQ (value ("modEnvMode"), 1.0f);
    EXPECT_FLOAT_EQ (value ("lfo1Wave"), 0.0f);
    EXPECT_FLOAT_EQ (value ("lfo2Wave"), 1.0f);
    EXPECT_FLOAT_EQ (value ("lfo3Wave"), 2.0f);
    EXPECT_FLOAT_EQ (value ("lfo4Wave"), 3.0f);
    EXPECT_FLOAT_EQ (value ("delayPanL"), -1.0f);
    EXPECT_FLOAT_EQ (value ("filterCutoff"), 20000.0f);

    // The check inside the loop says which switch may be on, and the count makes sure that it is
    // on.
    int trueBools = 0;
    for (auto* prm : p.getParameters())
        if (auto* b = dynamic_cast<juce::AudioParameterBool*> (prm))
            if (b->get())
            {
                ++trueBools;
                EXPECT_EQ (b->getParameterID(), "stepSync");
            }
    EXPECT_EQ (trueBools, 1);
}

// A value a continuous parameter holds comes back exactly from its normalised value, as a
// state restore and host automation pass it (in single precision about one value in twenty
// moved by a rounding step per trip, so a restored state saved other bytes). The travel is
// the single-precision skew's, to within a rounding step.
TEST (ParameterLayout, ContinuousValuesComeBackExactlyFromTheirNormalisedValue)
{
    ZorvelAudioProcessor p;
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    juce::Random random (5);

    for (int i = 0; i < zorvel::parameterCount; ++i)
    {
        const auto& info = zorvel::parameterInfo (i);
        if (info.kind != zorvel::ParamKind::floating || info.step > 0.0)
            continue;

        auto& prm = param (p, info.id);
        const auto& range = prm.getNormalisableRange();
        int moved = 0;
        for (int k = 0; k < 20000; ++k)
        {
            // The first two rounds force the ends of the travel. nextFloat stays below 1, so it
            // would never give the upper end.
            const float n = k == 0 ? 0.0f : k == 1 ? 1.0f : random.nextFloat();
            // Starts from a converted value, not from an arbitrary real one, so that the round
            // trip is tested on values the parameter can really produce.
            const float v = prm.convertFrom0to1 (n);
            // Moved values are counted and checked once after the loop, which gives one message
            // for a parameter instead of up to 20000.
            if (prm.convertFrom0to1 (prm.convertTo0to1 (v)) != v)
                ++moved;

            // This is start + (end - start) * n^(1 / skew) in single precision. For filterCutoff
            // at n = 0.5 the power is about 0.04905, and 20 + 19980 * 0.04905 is about 1000. At n
            // = 0 the logarithm is minus infinity, so that point is not compared.
            const float skewed = range.start + (range.end - range.start) * std::exp (std::log (n) / range.skew);
            if (n > 0.0f)
            {
                EXPECT_NEAR (v, skewed, std::abs (skewed) * 2.0e-6f + 1.0e-9f) << info.id << " at " << n;
            }
        }
        EXPECT_EQ (moved, 0) << info.id;
    }
}

// What a host sets for typed text stays in the range: "nan" used to give a NaN value, and
// numbers past an end an out-of-range one.
TEST (ParameterLayout, TypedTextGivesAValueInTheRange)
{
    ZorvelAudioProcessor p;
    struct Case { const char* id; const char* text; float expected; };
    // Text that gives no usable number ends up as 0 if the range holds it, as for startPitch, and
    // otherwise at the nearest end: 20 for filterCutoff and 0.05 for dropTime. "1e40" is too large
    // for a float and gives the upper end.
    const Case cases[] = {
        { "startPitch", "nan", 0.0f },         { "startPitch", "-nan", 0.0f },       { "startPitch", "1e40", 36.0f },
        { "startPitch", "-inf", -72.0f },      { "startPitch", "abc", 0.0f },        { "startPitch", "-13", -13.0f },
        { "filterCutoff", "nan", 20.0f },      { "filterCutoff", "inf", 20000.0f },  { "filterCutoff", "440", 440.0f },
        { "dropTime", "-5", 0.05f },           { "dropTime", "NaN", 0.05f },         { "outputGain", "99", 6.0f },
    };

    for (const auto& c : cases)
    {
        auto& prm = param (p, c.id);
        const float v = prm.getValueForText (c.text);
        // A NaN fails both comparisons, so this catches it as well as a value outside 0 to 1.
        ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << c.id << " \"" << c.text << "\" gives " << v;
        // The text gives a normalised value, so it is converted back before the comparison. The
        // small fixed term leaves some tolerance where the expected value is 0.
        EXPECT_NEAR (prm.convertFrom0to1 (v), c.expected, 1.0e-4f * std::abs (c.expected) + 1.0e-6f) << c.id << " \"" << c.text << "\"";
    }
}
