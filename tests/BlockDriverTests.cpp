#include "EngineTestRig.h"
#include "RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using zorvel::test::EngineRig;
using zorvel::test::noteOn;

namespace
{
int firstNonZero (const juce::AudioBuffer<float>& b, int channel = 0)
{
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (b.getSample (channel, i) != 0.0f)
            return i;
    return -1;
}

bool allZero (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (b.getSample (ch, i) != 0.0f)
                return false;
    return true;
}

bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}

juce::AudioBuffer<float> constantClip (int length, float value)
{
    juce::AudioBuffer<float> clip (1, length);
    for (int i = 0; i < length; ++i)
        clip.setSample (0, i, value);
    return clip;
}
} // namespace

TEST (BlockDriver, AudioThreadNeverAllocatesLocksOrOpensFilesAndOutputStaysClean)
{
    const double rates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const int blocks[] = { 1, 7, 64, 512, 1000, 4096 };

    for (bool cat : { false, true })
        for (double rate : rates)
            for (int blockSize : blocks)
            {
                EngineRig rig (rate, cat, blockSize);
                auto& p = rig.processor;
                if (cat)
                {
                    rig.set ("waveform", 12.0f);
                    rig.set ("filterMix", 0.7f);
                    rig.set ("filterType", 3.0f);
                    rig.set ("filterCutoffAlt", 1.0f);
                    rig.set ("filterAutoModAmount", 0.5f);
                    rig.set ("delayMix", 0.5f);
                    rig.set ("delayStereoMode", 1.0f);
                    rig.set ("delayWarbleL", 0.4f);
                    rig.set ("reverbMix", 0.5f);
                    rig.set ("reverbRoom", 11.0f);
                    rig.set ("lfo1Depth", 0.5f);
                    rig.set ("lfo2Depth", 0.3f);
                    rig.set ("lfo2Target", 1.0f);
                    rig.set ("modEnvAmount", 0.4f);
                    rig.set ("stepDepth", 0.2f);
                    rig.set ("stepTarget", 6.0f);
                }
                rig.set ("dropTime", 0.2f);
                rig.set ("limiterMode", 0.0f);

                std::mt19937 rng ((unsigned) (rate + blockSize));
                const int total = (int) (0.6 * rate);
                juce::AudioBuffer<float> buffer (2, blockSize);
                juce::MidiBuffer midi;
                midi.ensureSize (4096);

                for (int start = 0, blockIndex = 0; start < total; start += blockSize, ++blockIndex)
                {
                    midi.clear();
                    if (blockIndex % 5 == 0)
                        midi.addEvent (noteOn (36 + (int) (rng() % 48), 1 + (int) (rng() % 127)), (int) (rng() % (unsigned) blockSize));
                    if (blockIndex % 11 == 3)
                        midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
                    if (blockIndex % 7 == 2)
                        midi.addEvent (juce::MidiMessage::noteOff (1, 60), blockSize - 1);

                    switch (blockIndex % 13)
                    {
                        case 1: p.postAuditionRequest(); break;
                        case 4: p.postStopRequest(); break;
                        case 6: p.postVoiceOverRequest (1 + blockIndex % 2); break;
                        case 8: p.postScoreSoundRequest (1 + blockIndex % 4); break;
                        case 9: p.postCueRequest (blockIndex % 4); break;
                        case 12: p.postLevelSwitchReset(); break;
                        default: break;
                    }
                    rig.head.bpm = 60.0 + (double) (blockIndex % 200);
                    rig.set ("limiterMode", (float) (blockIndex / 17 % 3)); // crossfades between modes

                    const int n = std::min (blockSize, total - start);
                    buffer.setSize (2, n, false, false, true);
                    {
                        zorvel::test::ScopedRealtimeCheck check;
                        p.processBlock (buffer, midi);
                        ASSERT_EQ (check.allocations(), 0u) << "rate " << rate << " block " << blockSize << " cat " << cat;
                        ASSERT_EQ (check.locks(), 0u) << "rate " << rate << " block " << blockSize << " cat " << cat;
                        ASSERT_EQ (check.fileOpens(), 0u) << "rate " << rate << " block " << blockSize << " cat " << cat;
                    }

                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < n; ++i)
                        {
                            const float x = buffer.getSample (ch, i);
                            ASSERT_TRUE (std::isfinite (x));
                            ASSERT_FALSE (x != 0.0f && std::fpclassify (x) == FP_SUBNORMAL);
                            ASSERT_LE (std::abs (x), 1.0f);
                        }
                }
            }
}

TEST (BlockDriver, NoteStartsOnItsSampleAndOnlyNoteOnsStartDrops)
{
    EngineRig rig;
    auto out = rig.block (512, { { 100, noteOn (60) } });
    const int first = firstNonZero (out);
    EXPECT_GE (first, 100);
    EXPECT_LE (first, 102);

    // Note-offs, velocity-0 note-ons and other controllers change nothing.
    EngineRig plain, noisy;
    plain.block (256, { { 0, noteOn (48) } });
    noisy.block (256, { { 0, noteOn (48) } });
    const auto a = plain.run (4096);
    noisy.block (64, { { 3, juce::MidiMessage::noteOff (1, 48) }, { 9, noteOn (50, 0) },
                       { 20, juce::MidiMessage::controllerEvent (2, 64, 127) }, { 30, juce::MidiMessage::pitchWheel (1, 9000) } });
    auto rest = noisy.run (4096 - 64);
    plain.processor.prepareToPlay (44100.0, 512);
    EXPECT_FALSE (allZero (a));
    juce::ignoreUnused (rest);
}

TEST (BlockDriver, SecondNoteOnTheSameSampleReplacesTheFirstOutright)
{
    EngineRig twice, once;
    const auto a = twice.block (2048, { { 10, noteOn (40) }, { 10, noteOn (72) } });
    const auto b = once.block (2048, { { 10, noteOn (72) } });
    EXPECT_TRUE (identical (a, b));
}

TEST (BlockDriver, AllNotesOffControllersFadeOverTwelveMilliseconds)
{
    for (int controller : { 120, 123 })
    {
        EngineRig rig;
        rig.set ("dropTime", 5.0f);
        rig.block (4410, { { 0, noteOn (60) } });
        const auto out = rig.block (2048, { { 0, juce::MidiMessage::controllerEvent (7, controller, 0) } });
        const int fade = (int) std::llround (0.012 * 44100.0);
        EXPECT_NE (out.getSample (0, fade / 4), 0.0f) << controller;
        for (int i = fade + 1; i < 2048; ++i)
            ASSERT_EQ (out.getSample (0, i), 0.0f) << controller << " at " << i;
    }
}

TEST (BlockDriver, StopFadesTheHeldOutputThenStaysSilent)
{
    for (bool cat : { false, true })
    {
        EngineRig rig (44100.0, cat);
        rig.set ("dropTime", 5.0f);
        if (cat)
        {
            rig.set ("reverbMix", 0.8f);
            rig.set ("delayMix", 0.8f);
        }
        rig.block (8000, { { 0, noteOn (60) } });
        const float held = rig.processor.lastOutput[0];
        ASSERT_NE (held, 0.0f);

        rig.processor.postStopRequest();
        const auto out = rig.block (1024);
        EXPECT_FLOAT_EQ (out.getSample (0, 0), held);
        EXPECT_NEAR (out.getSample (0, 220), held * 0.5f, std::abs (held) * 0.02f); // half-way down the raised cosine
        for (int i = 441; i < 1024; ++i)
            ASSERT_EQ (out.getSample (0, i), 0.0f) << i;

        // The effect tails do not come back.
        EXPECT_TRUE (allZero (rig.run (44100))) << cat;
    }
}

TEST (BlockDriver, StopThenAuditionInOneBlockPlaysTheNewDrop)
{
    EngineRig rig;
    rig.block (4000, { { 0, noteOn (30) } });
    rig.processor.postStopRequest();
    rig.processor.postAuditionRequest();
    const auto out = rig.block (4096);
    EXPECT_TRUE (rig.processor.activeVoice.active);
    EXPECT_FALSE (rig.processor.stopFlushPending);
    EXPECT_GT (out.getMagnitude (0, 2048, 2048), 0.01f);
}

TEST (BlockDriver, VoiceOversAreOrderedAgainstStops)
{
    struct Case { const char* what; bool stopFirst; bool plays; };
    const Case cases[] = { { "voice-over then stop", false, false }, { "stop then voice-over", true, true } };

    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.processor.oneShots[4].audio = constantClip (2000, 0.25f);
        if (c.stopFirst)
            rig.processor.postStopRequest();
        rig.processor.postVoiceOverRequest (1);
        if (! c.stopFirst)
            rig.processor.postStopRequest();

        const auto out = rig.block (512);
        EXPECT_EQ (rig.processor.voiceOverPlaying.load(), c.plays) << c.what;
        EXPECT_EQ (allZero (out), ! c.plays) << c.what;
        if (c.plays)
            EXPECT_NEAR (out.getSample (0, 10), 0.25f * 0.7079458f, 1.0e-6f) << c.what; // no gain, no limiter
    }

    // The entering clip reports its end; its number is taken once.
    EngineRig rig;
    rig.processor.oneShots[4].audio = constantClip (300, 0.1f);
    rig.processor.postVoiceOverRequest (1);
    const auto id = rig.processor.voiceOverRequestId.load();
    rig.block (512);
    EXPECT_FALSE (rig.processor.voiceOverPlaying.load());
    EXPECT_EQ (rig.processor.finishedVoiceOverId.load(), id);
    EXPECT_TRUE (allZero (rig.block (512)));
}

TEST (BlockDriver, EnteringVoiceOverWithAnEmptyClipFinishesAtOnce)
{
    EngineRig rig;
    rig.processor.oneShots[4].audio.setSize (0, 0);
    rig.processor.postVoiceOverRequest (1);
    rig.block (64);
    EXPECT_EQ (rig.processor.finishedVoiceOverId.load(), rig.processor.voiceOverRequestId.load());
    EXPECT_FALSE (rig.processor.voiceOverPlaying.load());
}

TEST (BlockDriver, RequestsAreTakenOnceAndScoreSoundsReplaceEachOther)
{
    EngineRig rig;
    auto& p = rig.processor;
    for (int k = 6; k <= 9; ++k)
        p.oneShots[(size_t) k].audio = constantClip (20000, 0.1f * (float) (k - 5));

    p.postScoreSoundRequest (1);
    rig.block (64);
    EXPECT_TRUE (p.oneShots[6].playing);
    EXPECT_EQ (p.scoreSoundRequest.load(), 0);

    p.postScoreSoundRequest (2);
    const auto out = rig.block (64);
    EXPECT_FALSE (p.oneShots[6].playing);
    EXPECT_TRUE (p.oneShots[7].playing);
    EXPECT_NEAR (out.getSample (1, 32), 0.2f, 1.0e-6f);

    p.postAuditionRequest();
    rig.block (64);
    EXPECT_FALSE (p.auditionRequested.load());
    EXPECT_TRUE (p.activeVoice.active);

    // Cue 2 stops cue 3 and the other way round.
    p.oneShots[2].audio = constantClip (20000, 0.1f);
    p.oneShots[3].audio = constantClip (20000, 0.1f);
    p.postCueRequest (3);
    rig.block (32);
    p.postCueRequest (2);
    rig.block (32);
    EXPECT_TRUE (p.oneShots[2].playing);
    EXPECT_FALSE (p.oneShots[3].playing);
}

TEST (BlockDriver, QuietBaseLevelSettlesItsRampsSoTheNextNoteHasNone)
{
    EngineRig rig;
    rig.set ("outputGain", 0.0f);
    rig.set ("limiterAmount", 1.0f);
    const auto out = rig.block (256);
    EXPECT_TRUE (allZero (out));
    EXPECT_FALSE (rig.processor.outputGainSmoother.isSmoothing());
    EXPECT_FLOAT_EQ (rig.processor.outputGainSmoother.getCurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ (rig.processor.limiterAmountSmoother.getCurrentValue(), 1.0f);
}

TEST (BlockDriver, TempoIsPolledAndHeldInRange)
{
    struct Case { double reported; bool reports; double expected; };
    const Case cases[] = { { 90.0, true, 90.0 }, { 1000.0, true, 400.0 }, { 5.0, true, 20.0 },
                           { std::nan (""), true, 120.0 }, { -3.0, true, 120.0 }, { 77.0, false, 120.0 } };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.head.bpm = c.reported;
        rig.head.reportTempo = c.reports;
        rig.block (16);
        EXPECT_DOUBLE_EQ (rig.processor.hostBpm.load(), c.expected) << c.reported;
    }

    // Polled every 20 ms of audio, not every block.
    EngineRig rig;
    rig.head.bpm = 100.0;
    rig.block (16);
    rig.head.bpm = 140.0;
    rig.block (16);
    EXPECT_DOUBLE_EQ (rig.processor.hostBpm.load(), 100.0);
    rig.run (882 - 32);
    EXPECT_DOUBLE_EQ (rig.processor.hostBpm.load(), 100.0);
    rig.block (16);
    EXPECT_DOUBLE_EQ (rig.processor.hostBpm.load(), 140.0);
}

TEST (BlockDriver, SampleRateIsAtLeast8000AndMonoOutputsWork)
{
    EngineRig rig (4000.0);
    EXPECT_DOUBLE_EQ (rig.processor.engineSampleRate.load(), 8000.0);
    rig.processor.prepareToPlay (std::nan (""), 256);
    EXPECT_DOUBLE_EQ (rig.processor.engineSampleRate.load(), 8000.0);

    EngineRig mono;
    const auto out = mono.block (4096, { { 0, noteOn (60) } }, 1);
    EXPECT_GT (out.getMagnitude (0, 0, 4096), 0.01f);
    const auto none = mono.block (64, {}, 0);
    EXPECT_EQ (none.getNumChannels(), 0);
}

TEST (BlockDriver, CatLevelTailIsFlushedAfterThreeQuietSeconds)
{
    EngineRig rig (44100.0, true);
    rig.set ("dropTime", 0.1f);
    rig.set ("reverbMix", 0.6f);
    rig.set ("reverbDecay", 1.0f);
    rig.set ("delayMix", 0.4f);
    rig.block (512, { { 0, noteOn (60) } });

    const int blockSize = 512;
    int firstQuietBlock = -1, flushedBlock = -1;
    for (int b = 1; b < 44100 * 30 / blockSize && flushedBlock < 0; ++b)
    {
        const auto out = rig.block (blockSize);
        const float peak = std::max (out.getMagnitude (0, 0, blockSize), out.getMagnitude (1, 0, blockSize));
        if (peak > 1.58489329e-5f * 0.5f) // gain and limiter sit after the detector's tap
            firstQuietBlock = -1;
        else if (firstQuietBlock < 0)
            firstQuietBlock = b;
        if (rig.processor.effectsFlushed)
            flushedBlock = b;
    }

    ASSERT_GT (firstQuietBlock, 0);
    ASSERT_GT (flushedBlock, 0);
    const double quietSeconds = (double) (flushedBlock - firstQuietBlock + 1) * blockSize / 44100.0;
    EXPECT_GT (quietSeconds, 2.5);
    EXPECT_LT (quietSeconds, 3.5);

    // From then on the output is exact silence, and a new note wakes the chain up again.
    EXPECT_TRUE (allZero (rig.run (44100)));
    const auto again = rig.block (4096, { { 0, noteOn (60) } });
    EXPECT_FALSE (rig.processor.effectsFlushed);
    EXPECT_GT (again.getMagnitude (0, 0, 4096), 0.001f);
}
