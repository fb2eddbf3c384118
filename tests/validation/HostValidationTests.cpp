// What a plug-in validator checks, run in-process against the instrument as a host
// builds it: every rate and block size, automation in small sub-blocks, state round
// trips into fresh instances, parameter fuzzing and text conversions, and state
// restores on a host thread while audio plays. The runs live in ValidationRuns.h
// and take an optional editor; the checks with an open editor use the same runs.

#include "validation/ValidationRuns.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zorvel::test::validation;
using zorvel::Level;

namespace
{
std::string levelParamName (const ::testing::TestParamInfo<Level>& info)
{
    return levelName (info.param);
}

/** A parameter's value in its own units (choice index, 0/1, or the float value). */
float realValue (const juce::AudioProcessorParameter& parameter, float normalised)
{
    return dynamic_cast<const juce::RangedAudioParameter&> (parameter).convertFrom0to1 (normalised);
}

float rangeOf (const juce::AudioProcessorParameter& parameter)
{
    const auto& range = dynamic_cast<const juce::RangedAudioParameter&> (parameter).getNormalisableRange();
    return range.end - range.start;
}

/** Where two saved states part, with some text around it. */
std::string firstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto* x = static_cast<const char*> (a.getData());
    const auto* y = static_cast<const char*> (b.getData());
    size_t i = 0;
    while (i < a.getSize() && i < b.getSize() && x[i] == y[i])
        ++i;
    const size_t from = i > 60 ? i - 60 : 0;
    auto around = [from] (const char* p, size_t size) { return std::string (p + from, std::min<size_t> (size - from, 120)); };
    return "byte " + std::to_string (i) + ": \"" + around (x, a.getSize()) + "\" against \"" + around (y, b.getSize()) + "\"";
}

class ProcessingSweep : public ::testing::TestWithParam<Level> {};
class Automation : public ::testing::TestWithParam<Level> {};
class StateRoundTrip : public ::testing::TestWithParam<Level> {};
class ParameterFuzz : public ::testing::TestWithParam<Level> {};
} // namespace

//==============================================================================
TEST_P (ProcessingSweep, EveryRateAndBlockSizePlaysCleanWithoutTouchingTheHeapOrALock)
{
    const auto results = runProcessingSweep (GetParam());
    ASSERT_EQ (results.size(), std::size (sweepRates) * std::size (sweepBlockSizes) + std::size (sweepBlockSizes));

    for (const auto& r : results)
    {
        EXPECT_TRUE (r.report.clean()) << levelName (GetParam()) << " level, " << r.sampleRate << " Hz, block " << r.blockSize
                                       << ", seed " << r.seed << ": " << describe (r.report);
        EXPECT_LE (r.report.peak, runawayPeak) << r.sampleRate << " Hz, block " << r.blockSize << ", seed " << r.seed;
    }
}

INSTANTIATE_TEST_SUITE_P (Levels, ProcessingSweep, ::testing::Values (Level::base, Level::cat, Level::game), levelParamName);

//==============================================================================
TEST_P (Automation, UpToTenChangesBeforeEverySubBlockOfThirtyTwoSamples)
{
    const auto result = runAutomation (GetParam(), 4000, 7u + (unsigned) GetParam());
    EXPECT_TRUE (result.report.clean()) << describe (result.report);
    EXPECT_LE (result.report.peak, runawayPeak);

    // Every parameter was automated, many times over.
    for (int i = 0; i < zorvel::parameterCount; ++i)
        EXPECT_GE (result.changes[(size_t) i], 20) << zorvel::parameterInfo (i).id;
}

INSTANTIATE_TEST_SUITE_P (Levels, Automation, ::testing::Values (Level::base, Level::cat), levelParamName);

//==============================================================================
TEST_P (StateRoundTrip, RandomParametersRestoreIntoAFreshInstanceAndSaveTheSameBytes)
{
    std::mt19937 random (31u + (unsigned) GetParam());
    for (auto freshLevel : { Level::base, Level::cat })
        for (int trial = 0; trial < 2; ++trial)
        {
            ValidationHost source (GetParam());
            source.prepare (48000.0, 256);
            source.randomiseParameters (random);
            juce::MidiBuffer midi;
            ValidationHost::randomMidi (random, 256, midi);
            source.play (256, midi);
            const auto blob = source.saveState();

            ValidationHost fresh (freshLevel);
            fresh.restoreState (blob);
            EXPECT_EQ (fresh.processor().currentLevel(), GetParam());

            const auto& was = source.parameters();
            const auto& now = fresh.parameters();
            ASSERT_EQ (was.size(), now.size());
            for (int i = 0; i < was.size(); ++i)
            {
                // Choices, switches and stepped values come back exactly; continuous ones to float precision.
                const float before = realValue (*was[i], was[i]->getValue());
                const float after = realValue (*now[i], now[i]->getValue());
                EXPECT_NEAR (after, before, 1.0e-6f * rangeOf (*was[i]))
                    << zorvel::parameterInfo (i).id << " restored into a fresh " << levelName (freshLevel) << "-level instance";
            }

            const auto again = fresh.saveState();
            EXPECT_EQ (again, blob) << "a restored state saves other bytes (fresh " << levelName (freshLevel)
                                    << "-level instance, trial " << trial << "): " << firstDifference (blob, again);
        }
}

INSTANTIATE_TEST_SUITE_P (Levels, StateRoundTrip, ::testing::Values (Level::base, Level::cat, Level::game), levelParamName);

//==============================================================================
TEST_P (ParameterFuzz, FiveRandomValuesForEveryParameterWhilePlaying)
{
    ValidationHost host (GetParam());
    host.prepare (48000.0, 256);
    std::mt19937 random (53u + (unsigned) GetParam());
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    juce::MidiBuffer midi;

    for (int i = 0; i < host.parameters().size(); ++i)
    {
        auto& parameter = *host.parameters()[i];
        for (int k = 0; k < 5; ++k)
        {
            const float v = unit (random);
            host.setParameter (i, v);
            const float stored = parameter.getValue();
            ASSERT_TRUE (stored >= 0.0f && stored <= 1.0f) << parameter.getName (64) << " holds " << stored << " after " << v;
            // A value the parameter holds is one it keeps.
            host.setParameter (i, stored);
            EXPECT_FLOAT_EQ (parameter.getValue(), stored) << parameter.getName (64);

            ValidationHost::randomMidi (random, 256, midi);
            host.play (256, midi);
        }
    }

    EXPECT_TRUE (host.report().clean()) << describe (host.report());
    EXPECT_LE (host.report().peak, runawayPeak);
}

INSTANTIATE_TEST_SUITE_P (Levels, ParameterFuzz, ::testing::Values (Level::base, Level::cat, Level::game), levelParamName);

//==============================================================================
// The texts a host shows for a value and the value it sets for typed text, through the
// host-facing parameters with the length the VST3 wrapper asks for.
TEST (ParameterText, ValueToTextToValueComesBackToTheSameText)
{
    constexpr int hostTextLength = 128;
    ValidationHost host (Level::base);
    std::mt19937 random (71u);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (auto* parameter : host.parameters())
    {
        const auto name = parameter->getName (64);
        std::vector<float> values { 0.0f, 1.0f, parameter->getDefaultValue() };
        for (int k = 0; k < 5; ++k)
            values.push_back (unit (random));

        for (float v : values)
        {
            const auto text = parameter->getText (v, hostTextLength);
            ASSERT_TRUE (text.isNotEmpty()) << name << " at " << v;

            const float parsed = parameter->getValueForText (text);
            ASSERT_TRUE (parsed >= 0.0f && parsed <= 1.0f) << name << ": \"" << text << "\" gives " << parsed;
            EXPECT_EQ (parameter->getText (parsed, hostTextLength), text) << name << " at " << v;

            // The text names the value: a choice or switch exactly, a number to the digits shown.
            const float shown = realValue (*parameter, v), read = realValue (*parameter, parsed);
            if (parameter->isDiscrete())
                EXPECT_EQ (read, shown) << name << ": \"" << text << "\"";
            else
                EXPECT_NEAR (read, shown, 1.0e-5f * rangeOf (*parameter)) << name << ": \"" << text << "\"";
        }
    }
}

TEST (ParameterText, TypedNonsenseGivesAValueInRange)
{
    ValidationHost host (Level::base);
    const char* typed[] = { "", " ", "abc", "nan", "NaN", "-nan", "inf", "-inf", "1e40", "-1e40", "1e-45", "0x10", "--3",
                            "12abc", "\xc3\xa9", "999999999999999999999" };

    for (auto* parameter : host.parameters())
        for (const char* text : typed)
        {
            const float v = parameter->getValueForText (juce::String::fromUTF8 (text));
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << parameter->getName (64) << ": \"" << text << "\" gives " << v;
        }
}

//==============================================================================
TEST (HostThreads, StatesRestoreOnAHostThreadWhileAudioPlaysAndTheMessageThreadWorks)
{
    const auto result = runRestoresWhileProcessing (60, 91u);
    EXPECT_EQ (result.restores, 60);
    EXPECT_GT (result.audio.blocks, 0);
    EXPECT_TRUE (result.audio.clean()) << describe (result.audio);
    EXPECT_LE (result.audio.peak, runawayPeak);
    EXPECT_EQ (result.parametersAfter, zorvel::parameterCount);
}

//==============================================================================
// The editor checks plug an editor into the same runs; the hook keeps to its contract:
// opened before the first block and closed before the instrument goes, idle only on the
// message thread and paced by the audio played.
TEST (EditorHook, RunsOpenIdleAndCloseTheEditorOnTheMessageThread)
{
    struct Recorder final : EditorSession
    {
        void open (ZorvelAudioProcessor& p) override
        {
            ++opened;
            processor = &p;
            EXPECT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
        }
        void idle (double audioSeconds) override
        {
            ++idles;
            offMessageThread += juce::MessageManager::existsAndIsCurrentThread() ? 0 : 1;
            EXPECT_GE (audioSeconds, lastSeconds);
            lastSeconds = audioSeconds;
        }
        void close() override { ++closed; }

        ZorvelAudioProcessor* processor = nullptr;
        int opened = 0, idles = 0, closed = 0, offMessageThread = 0;
        double lastSeconds = 0.0;
    };

    Recorder automation;
    const auto automated = runAutomation (Level::cat, 64, 3u, &automation);
    EXPECT_TRUE (automated.report.clean()) << describe (automated.report);
    EXPECT_EQ (automation.opened, 1);
    EXPECT_EQ (automation.closed, 1);
    EXPECT_EQ (automation.idles, 64);
    EXPECT_NEAR (automation.lastSeconds, 64 * 32 / 44100.0, 1.0e-9);

    Recorder threaded;
    const auto restored = runRestoresWhileProcessing (6, 5u, &threaded);
    EXPECT_EQ (restored.restores, 6);
    EXPECT_EQ (threaded.opened, 1);
    EXPECT_EQ (threaded.closed, 1);
    EXPECT_GT (threaded.idles, 0);
    EXPECT_EQ (threaded.offMessageThread, 0);
}
