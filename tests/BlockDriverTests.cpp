/*
 * Drives the engine block by block through a test rig and compares its output samples and internal
 * state with values worked out in each test. A test sets parameters, posts requests straight on
 * the engine, then renders with block or run, and MIDI events carry sample positions inside the
 * block. Requests take effect when the next block is rendered, so posting order and block
 * boundaries are part of what is tested. Many tests render two or more rigs that differ in one
 * respect and compare them sample by sample, which relies on rendering being deterministic. State
 * carries over between blocks of one rig, so the order of calls matters and most cases build a
 * fresh rig.
 */
#include "EngineTestRig.h"
#include "RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using zorvel::test::EngineRig;
using zorvel::test::noteOn;

namespace
{
// Exact test with no tolerance: one stray tiny value or a NaN makes it false. A buffer with no
// channels or no samples counts as all zero.
bool allZero (const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < b.getNumChannels(); ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (b.getSample (ch, i) != 0.0f)
                return false;
    return true;
}

// Shapes are compared first, so the sample loop can index both buffers with one set of bounds.
// Samples must be equal without tolerance, and a NaN in either buffer makes the result false.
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

// One channel of a constant level, so a test can tell from a single output sample which clip
// sounds and with what gain.
juce::AudioBuffer<float> constantClip (int length, float value)
{
    juce::AudioBuffer<float> clip (1, length);
    for (int i = 0; i < length; ++i)
        clip.setSample (0, i, value);
    return clip;
}
} // namespace

// Renders 0.6 seconds for each of 72 set-ups (two levels, six rates, six block sizes) while notes,
// controllers, requests, tempo and limiter mode keep changing. Real-time behaviour is checked
// around each process call and the samples after it.
TEST (BlockDriver, AudioThreadNeverAllocatesLocksOrOpensFilesAndOutputStaysClean)
{
    const double rates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
    const int blocks[] = { 1, 7, 64, 512, 1000, 4096 };

    for (bool cat : { false, true })
        for (double rate : rates)
            for (int blockSize : blocks)
            {
                EngineRig rig (rate, cat, blockSize);
                auto& p = rig.engine;
                if (cat)
                {
                    // At the cat level many stages are switched on together, so the run exercises
                    // filter, delay, reverb and modulation at once instead of their idle paths.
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

                // The seed depends on rate and block size alone, so a failure repeats on every run
                // and both levels get the same notes for a given pair.
                std::mt19937 rng ((unsigned) (rate + blockSize));
                const int total = (int) (0.6 * rate);
                juce::AudioBuffer<float> buffer (2, blockSize);
                juce::MidiBuffer midi;
                midi.ensureSize (4096);

                // blockIndex drives the whole event schedule. The periods 5, 11, 7 and 13 share no
                // factor, so the events meet in changing combinations instead of in a fixed
                // pattern.
                for (int start = 0, blockIndex = 0; start < total; start += blockSize, ++blockIndex)
                {
                    midi.clear();
                    // Notes run from 36 to 83. Velocity starts at 1 because a note-on with
                    // velocity 0 means note-off in MIDI and would start nothing.
                    if (blockIndex % 5 == 0)
                        midi.addEvent (noteOn (36 + (int) (rng() % 48), 1 + (int) (rng() % 127)), (int) (rng() % (unsigned) blockSize));
                    if (blockIndex % 11 == 3)
                        midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
                    if (blockIndex % 7 == 2)
                        midi.addEvent (juce::MidiMessage::noteOff (1, 60), blockSize - 1);

                    // At most one request is posted per block, with its argument cycling through
                    // several values: cues 0 to 3, score sounds 1 to 4, voice-overs 1 and 2. Large
                    // blocks at low rates reach few of these cases: 4096 samples at 8000 Hz give
                    // just two blocks.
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
                    // Integer division holds each mode for 17 blocks: blocks 0 to 16 use mode 0,
                    // 17 to 33 mode 1, 34 to 50 mode 2, then mode 0 again.
                    rig.set ("limiterMode", (float) (blockIndex / 17 % 3)); // crossfades between modes

                    // The last block is cut to what is left of total, so the engine also meets a
                    // block shorter than the size it was prepared with.
                    const int n = std::min (blockSize, total - start);
                    buffer.setSize (2, n, false, false, true);
                    {
                        // The scope holds the process call and the reading of the counters.
                        // Building MIDI, posting requests and resizing the buffer happen before it
                        // and are not counted.
                        zorvel::test::ScopedRealtimeCheck check;
                        rig.process (buffer, midi);
                        ASSERT_EQ (check.allocations(), 0u) << "rate " << rate << " block " << blockSize << " cat " << cat;
                        ASSERT_EQ (check.locks(), 0u) << "rate " << rate << " block " << blockSize << " cat " << cat;
                        ASSERT_EQ (check.fileOpens(), 0u) << "rate " << rate << " block " << blockSize << " cat " << cat;
                    }

                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < n; ++i)
                        {
                            const float x = buffer.getSample (ch, i);
                            // Checked on every sample: no infinity or NaN, no denormal value,
                            // which can slow a processor down badly in feedback paths, and no
                            // level beyond full scale.
                            ASSERT_TRUE (std::isfinite (x));
                            ASSERT_FALSE (x != 0.0f && std::fpclassify (x) == FP_SUBNORMAL);
                            ASSERT_LE (std::abs (x), 1.0f);
                        }
                }
            }
}

TEST (BlockDriver, NoteStartsOnItsSampleAndOnlyNoteOnsStartDrops)
{
    // A note at sample 100 is the note at sample 0, moved by exactly 100 samples.
    EngineRig late, early;
    // Both rigs start from the same state, so any difference between the two renders comes from
    // the event position alone.
    const auto shifted = late.block (512, { { 100, noteOn (60) } });
    const auto reference = early.block (512, { { 0, noteOn (60) } });
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (shifted.getSample (0, i), 0.0f) << i;
    for (int i = 100; i < 512; ++i)
        ASSERT_EQ (shifted.getSample (0, i), reference.getSample (0, i - 100)) << i;
    // Guards against a comparison of silence with silence. 412 is the part of the reference that
    // the shifted render can hold: 512 - 100.
    EXPECT_NE (reference.getMagnitude (0, 0, 412), 0.0f);

    // Note-offs, velocity-0 note-ons, other controllers and pitch bend change nothing.
    EngineRig plain, noisy;
    plain.block (256, { { 0, noteOn (48) } });
    noisy.block (256, { { 0, noteOn (48) } });
    // The same 64 samples are rendered with and without the extra events while note 48 sounds. The
    // events are spread over different positions and channels, so splitting the block at them must
    // not alter a sample either.
    const auto quietBlock = plain.block (64);
    const auto noisyBlock = noisy.block (64, { { 3, juce::MidiMessage::noteOff (1, 48) }, { 9, noteOn (50, 0) },
                                                { 20, juce::MidiMessage::controllerEvent (2, 64, 127) },
                                                { 25, juce::MidiMessage::controllerEvent (16, 121, 0) },
                                                { 30, juce::MidiMessage::pitchWheel (1, 9000) },
                                                { 40, juce::MidiMessage::midiClock() } });
    EXPECT_TRUE (identical (quietBlock, noisyBlock));
    EXPECT_FALSE (allZero (quietBlock));
    // Goes on for 4096 samples to catch an effect that would show later, such as a release that
    // starts slowly. The state checks below confirm that note 48 was neither replaced by 50 nor
    // set fading.
    EXPECT_TRUE (identical (plain.run (4096), noisy.run (4096)));
    EXPECT_EQ (noisy.engine.activeVoice.note, 48);
    EXPECT_FALSE (noisy.engine.activeVoice.fadingOut);
}

// The first note has no samples of its own before the second arrives, so nothing of it may be
// heard. Had it been moved into a fade-out instead, the two renders would differ.
TEST (BlockDriver, SecondNoteOnTheSameSampleReplacesTheFirstOutright)
{
    EngineRig twice, once;
    const auto a = twice.block (2048, { { 10, noteOn (40) }, { 10, noteOn (72) } });
    const auto b = once.block (2048, { { 10, noteOn (72) } });
    EXPECT_TRUE (identical (a, b));
}

// Both controllers are tried with values 0 and 127 and on a channel of their own, so neither value
// nor channel may decide whether the voice fades.
TEST (BlockDriver, AllNotesOffControllersFadeOverTwelveMilliseconds)
{
    for (int controller : { 120, 123 })
        for (int value : { 0, 127 })
        {
            EngineRig rig;
            // A long drop keeps the voice sounding well past the measured part, so the silence
            // found below comes from the controller and not from the note ending.
            rig.set ("dropTime", 5.0f);
            rig.block (4410, { { 0, noteOn (60) } });
            const auto out = rig.block (2048, { { 0, juce::MidiMessage::controllerEvent (7, controller, value) } });
            // 0.012 * 44100 = 529.2, rounded to 529. The voice must still sound at sample 132, a
            // quarter of the way, and be exactly zero from sample 530 on.
            const int fade = (int) std::llround (0.012 * 44100.0);
            EXPECT_NE (out.getSample (0, fade / 4), 0.0f) << controller;
            for (int i = fade + 1; i < 2048; ++i)
                ASSERT_EQ (out.getSample (0, i), 0.0f) << controller << " at " << i;
        }

    // A voice that is already fading keeps its own fade: a second controller changes nothing.
    EngineRig once, twice;
    for (auto* rig : { &once, &twice })
    {
        rig->set ("dropTime", 5.0f);
        rig->block (4410, { { 0, noteOn (60) } });
    }
    // The second controller at sample 300 falls inside the 529-sample fade begun at sample 0. If
    // it restarted the fade, the second rig would sound longer and the buffers would differ.
    const auto a = once.block (1024, { { 0, juce::MidiMessage::controllerEvent (1, 123, 0) } });
    const auto b = twice.block (1024, { { 0, juce::MidiMessage::controllerEvent (1, 123, 0) },
                                        { 300, juce::MidiMessage::controllerEvent (3, 120, 0) } });
    EXPECT_TRUE (identical (a, b));
}

// After a stop the last output value is held and faded out over 10 ms in place of the running
// signal. That avoids a click and lets the effects be cleared behind it.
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
        // The left sample of the last rendered frame. It must not be zero, or the checks on the
        // fade would hold for plain silence as well.
        const float held = rig.engine.lastOutput[0];
        ASSERT_NE (held, 0.0f);

        rig.engine.postStopRequest();
        const auto out = rig.block (1024);
        // The fade starts at factor 1, so the first sample equals the held one and the output does
        // not jump. At sample 220 of 441 the factor is 0.5 * cos (pi * 220 / 441) + 0.5, about
        // 0.502, within the allowed two percent.
        EXPECT_FLOAT_EQ (out.getSample (0, 0), held);
        EXPECT_NEAR (out.getSample (0, 220), held * 0.5f, std::abs (held) * 0.02f); // half-way down the raised cosine
        for (int i = 441; i < 1024; ++i)
            ASSERT_EQ (out.getSample (0, i), 0.0f) << i;

        // The effect tails do not come back.
        EXPECT_TRUE (allZero (rig.run (44100))) << cat;
    }
}

// The audition comes after the stop and wins: its drop, note 60, plays in the same block, and the
// stop leaves neither a pending flush nor a held fade behind. The level is measured in the second
// half, well after the old note's last samples.
TEST (BlockDriver, StopThenAuditionInOneBlockPlaysTheNewDrop)
{
    EngineRig rig;
    rig.block (4000, { { 0, noteOn (30) } });
    rig.engine.postStopRequest();
    rig.engine.postAuditionRequest();
    const auto out = rig.block (4096);
    EXPECT_TRUE (rig.engine.activeVoice.active);
    EXPECT_EQ (rig.engine.activeVoice.note, 60);
    EXPECT_FALSE (rig.engine.stopFlushPending);
    EXPECT_EQ (rig.engine.stopFadeRemaining, 0);
    EXPECT_GT (out.getMagnitude (0, 2048, 2048), 0.01f);
}

// Both requests reach the engine in the same block, so their posting order has to survive until
// then. The later one decides: a stop cancels an earlier voice-over but not a later one.
TEST (BlockDriver, VoiceOversAreOrderedAgainstStops)
{
    struct Case { const char* what; bool stopFirst; bool plays; };
    const Case cases[] = { { "voice-over then stop", false, false }, { "stop then voice-over", true, true } };

    for (const auto& c : cases)
    {
        EngineRig rig;
        // Voice-over 1 plays the clip in slot 4. The clip is longer than the block, so it is still
        // playing when the state is checked.
        rig.engine.oneShots[4].audio = constantClip (2000, 0.25f);
        if (c.stopFirst)
            rig.engine.postStopRequest();
        rig.engine.postVoiceOverRequest (1);
        if (! c.stopFirst)
            rig.engine.postStopRequest();

        const auto out = rig.block (512);
        EXPECT_EQ (rig.engine.voiceOverPlaying.load(), c.plays) << c.what;
        EXPECT_EQ (allZero (out), ! c.plays) << c.what;
        if (c.plays)
        {
            // 0.25 * 0.7079458 is about 0.177. The output gain or the limiter would move the value
            // away from this by more than the tolerance.
            EXPECT_NEAR (out.getSample (0, 10), 0.25f * 0.7079458f, 1.0e-6f) << c.what; // no gain, no limiter
        }
    }

    // The entering clip reports its end; its number is taken once.
    EngineRig rig;
    // 300 samples end inside the block of 512, so one block covers both the start and the end of
    // the clip.
    rig.engine.oneShots[4].audio = constantClip (300, 0.1f);
    rig.engine.postVoiceOverRequest (1);
    // Read before rendering to keep the number this request was given. The finished number must
    // match it, which is how a caller can tell which request has ended.
    const auto id = rig.engine.voiceOverRequestId.load();
    rig.block (512);
    EXPECT_FALSE (rig.engine.voiceOverPlaying.load());
    EXPECT_EQ (rig.engine.finishedVoiceOverId.load(), id);
    // A second block shows that a request already taken does not start the clip again.
    EXPECT_TRUE (allZero (rig.block (512)));
}

// A clip without samples has nothing to play, but its request must still be reported as finished
// in the first block, like one that was played to its end.
TEST (BlockDriver, EnteringVoiceOverWithAnEmptyClipFinishesAtOnce)
{
    EngineRig rig;
    rig.engine.oneShots[4].audio.setSize (0, 0);
    rig.engine.postVoiceOverRequest (1);
    rig.block (64);
    EXPECT_EQ (rig.engine.finishedVoiceOverId.load(), rig.engine.voiceOverRequestId.load());
    EXPECT_FALSE (rig.engine.voiceOverPlaying.load());
}

TEST (BlockDriver, RequestsAreTakenOnceAndScoreSoundsReplaceEachOther)
{
    EngineRig rig;
    auto& p = rig.engine;
    // Slots 6 to 9 get the levels 0.1, 0.2, 0.3 and 0.4, and score sound n plays slot n + 5. The
    // output level therefore tells which score sound is heard.
    for (int k = 6; k <= 9; ++k)
        p.oneShots[(size_t) k].audio = constantClip (20000, 0.1f * (float) (k - 5));

    p.postScoreSoundRequest (1);
    rig.block (64);
    EXPECT_TRUE (p.oneShots[6].playing);
    // Taking a request sets it back to 0, so the next block does not start the sound again.
    EXPECT_EQ (p.scoreSoundRequest.load(), 0);

    p.postScoreSoundRequest (2);
    const auto out = rig.block (64);
    EXPECT_FALSE (p.oneShots[6].playing);
    EXPECT_TRUE (p.oneShots[7].playing);
    // Exactly the level of slot 7. With slot 6 still sounding the sum would be 0.3. The right
    // channel is read, which also shows that a mono clip reaches both sides.
    EXPECT_NEAR (out.getSample (1, 32), 0.2f, 1.0e-6f);

    p.postAuditionRequest();
    rig.block (64);
    EXPECT_FALSE (p.auditionRequested.load());
    EXPECT_TRUE (p.activeVoice.active);

    // Cue 2 stops cue 3 and the other way round.
    p.oneShots[2].audio = constantClip (20000, 0.1f);
    p.oneShots[3].audio = constantClip (20000, 0.1f);
    // Each cue gets its own block, so cue 3 is really playing when cue 2 arrives. Posted without a
    // block between them, they would not show one cue stopping another.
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
    EXPECT_FALSE (rig.engine.outputGainSmoother.isSmoothing());
    EXPECT_FLOAT_EQ (rig.engine.outputGainSmoother.getCurrentValue(), 1.0f);
    EXPECT_FLOAT_EQ (rig.engine.limiterAmountSmoother.getCurrentValue(), 1.0f);
}

TEST (BlockDriver, TempoIsPolledAndHeldInRange)
{
    struct Case { double reported; bool reports; double expected; };
    // Positive tempos are clamped to 20 to 400. NaN, a negative tempo and a host that reports none
    // give 120 instead: -3 does not become 20.
    const Case cases[] = { { 90.0, true, 90.0 }, { 1000.0, true, 400.0 }, { 5.0, true, 20.0 },
                           { std::nan (""), true, 120.0 }, { -3.0, true, 120.0 }, { 77.0, false, 120.0 } };
    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.head.bpm = c.reported;
        rig.head.reportTempo = c.reports;
        rig.block (16);
        EXPECT_DOUBLE_EQ (rig.engine.hostBpm.load(), c.expected) << c.reported;
    }

    // Polled every 20 ms of audio, not every block.
    EngineRig rig;
    rig.head.bpm = 100.0;
    // The first block polls at once and reads 100. The change to 140 falls inside the running
    // interval, so the second block must not see it.
    rig.block (16);
    rig.head.bpm = 140.0;
    rig.block (16);
    EXPECT_DOUBLE_EQ (rig.engine.hostBpm.load(), 100.0);
    // Two blocks of 16 have gone by, so this ends at sample 882, which is 20 ms at 44.1 kHz. Its
    // last block still starts before that point; the next one starts on it and polls.
    rig.run (882 - 32);
    EXPECT_DOUBLE_EQ (rig.engine.hostBpm.load(), 100.0);
    rig.block (16);
    EXPECT_DOUBLE_EQ (rig.engine.hostBpm.load(), 140.0);
}

TEST (BlockDriver, SampleRateIsAtLeast8000AndMonoOutputsWork)
{
    // Rates below 8000 are raised to 8000, in the constructor's preparation as well as in a later
    // prepare. NaN ends at the same floor, so no length is derived from an unusable rate.
    EngineRig rig (4000.0);
    EXPECT_DOUBLE_EQ (rig.engine.engineSampleRate.load(), 8000.0);
    rig.engine.prepare (std::nan (""));
    EXPECT_DOUBLE_EQ (rig.engine.engineSampleRate.load(), 8000.0);

    EngineRig mono;
    const auto out = mono.block (4096, { { 0, noteOn (60) } }, 1);
    EXPECT_GT (out.getMagnitude (0, 0, 4096), 0.01f);
    // A buffer with no channels has to pass through without a sample being written.
    const auto none = mono.block (64, {}, 0);
    EXPECT_EQ (none.getNumChannels(), 0);
}

// Measures from outside how long the tail stays quiet before the engine clears its effects. The
// flush must wait for about three seconds of continuous quiet, and the chain must start again with
// the next note.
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
    // The search is limited to 30 seconds of audio, so a tail that is never flushed fails the
    // checks below instead of looping forever.
    for (int b = 1; b < 44100 * 30 / blockSize && flushedBlock < 0; ++b)
    {
        const auto out = rig.block (blockSize);
        const float peak = std::max (out.getMagnitude (0, 0, blockSize), out.getMagnitude (1, 0, blockSize));
        // A louder block discards the quiet stretch found so far, so firstQuietBlock ends up as
        // the start of the last unbroken stretch.
        if (peak > 1.58489329e-5f * 0.5f) // gain and limiter sit after the detector's tap
            firstQuietBlock = -1;
        else if (firstQuietBlock < 0)
            firstQuietBlock = b;
        if (rig.engine.effectsFlushed)
            flushedBlock = b;
    }

    // Both start at -1, so these checks also catch a tail that never became quiet or was never
    // flushed.
    ASSERT_GT (firstQuietBlock, 0);
    ASSERT_GT (flushedBlock, 0);
    // Both end blocks count, hence the + 1. Three seconds are about 258 blocks of 512. The half
    // second of slack on each side covers the threshold here being measured at another point than
    // the engine's own.
    const double quietSeconds = (double) (flushedBlock - firstQuietBlock + 1) * blockSize / 44100.0;
    EXPECT_GT (quietSeconds, 2.5);
    EXPECT_LT (quietSeconds, 3.5);

    // From then on the output is exact silence, and a new note wakes the chain up again.
    EXPECT_TRUE (allZero (rig.run (44100)));
    const auto again = rig.block (4096, { { 0, noteOn (60) } });
    EXPECT_FALSE (rig.engine.effectsFlushed);
    EXPECT_GT (again.getMagnitude (0, 0, 4096), 0.001f);
}

namespace
{
// Different constant levels on the two sides, so a swap, a mix or a copy of one side shows in the
// output values.
juce::AudioBuffer<float> stereoClip (int length, float left, float right)
{
    juce::AudioBuffer<float> clip (2, length);
    for (int i = 0; i < length; ++i)
    {
        clip.setSample (0, i, left);
        clip.setSample (1, i, right);
    }
    return clip;
}

// Decibels to a linear factor: 0 gives 1, -6 about 0.501 and 6 about 1.995.
float outputGainFactor (float dB) { return std::pow (10.0f, dB * 0.05f); }
} // namespace

TEST (BlockDriver, LimiterModeChangesCrossfadeLinearlyOverTenMillisecondsDuringANote)
{
    // Three identical loud notes: one stays in Transparent, one in Soft Clip, one
    // switches from Transparent to Soft Clip after 2048 samples.
    auto prepare = [] (EngineRig& rig, float mode)
    {
        rig.set ("dropTime", 5.0f);
        rig.set ("outputGain", 6.0f);
        rig.set ("limiterAmount", 1.0f);
        rig.set ("limiterMode", mode);
        rig.block (64); // nothing sounds at the base level: the new mode applies at once
        EXPECT_EQ (rig.engine.previousLimiterMode, rig.engine.currentLimiterMode);
        rig.block (2048, { { 0, noteOn (72, 127) } });
    };

    EngineRig transparent, soft, switching;
    prepare (transparent, 0.0f);
    prepare (soft, 2.0f);
    prepare (switching, 0.0f);
    // Set between two blocks while the note sounds, so the crossfade starts with the first sample
    // of the next block and index 0 below is its start.
    switching.set ("limiterMode", 2.0f);

    // The two steady rigs give the signal on either side of the crossfade, so the expected mix can
    // be computed for each sample.
    const auto a = transparent.block (1024);
    const auto b = soft.block (1024);
    const auto c = switching.block (1024);

    const int length = 441; // 10 ms at 44.1 kHz
    EXPECT_EQ (switching.engine.limiterCrossfadeLength, length);
    float largestDifference = 0.0f;
    for (int i = 0; i < 1024; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            const float x = a.getSample (ch, i), y = b.getSample (ch, i);
            largestDifference = std::max (largestDifference, std::abs (x - y));
            // The weight divides by length - 1, so sample 0 is purely the old mode, sample 220 is
            // half and half, and sample 440 is already the new mode alone.
            const float w = i < length ? (float) i / (float) (length - 1) : 1.0f;
            ASSERT_NEAR (c.getSample (ch, i), x + (y - x) * w, 1.0e-6f) << ch << " at " << i;
        }
    EXPECT_GT (largestDifference, 0.01f); // the two modes really differ on this signal
}

// The two rigs differ in the gain target alone. Dividing one output by the other cancels the note
// itself and leaves the gain curve.
TEST (BlockDriver, OutputGainGlidesOverThirtyMilliseconds)
{
    auto prepare = [] (EngineRig& rig)
    {
        rig.set ("dropTime", 5.0f);
        rig.set ("outputGain", -18.0f);
        rig.set ("limiterAmount", 0.0f); // Soft Clip with its knee at 0.84: these levels pass untouched
        rig.block (64);
        rig.block (2048, { { 0, noteOn (60) } });
    };

    EngineRig steady, changed;
    prepare (steady);
    prepare (changed);
    changed.set ("outputGain", -6.0f);

    const auto a = steady.block (2048);
    const auto b = changed.block (2048);

    // About 0.126 and 0.501. The measured ratio therefore climbs from near 1 to about 3.98, which
    // is 12 dB.
    const float from = outputGainFactor (-18.0f), to = outputGainFactor (-6.0f);
    const int rampLength = 1323; // floor (0.03 * 44100)
    int checked = 0;
    for (int i = 0; i < 2048; ++i)
    {
        const float x = a.getSample (0, i);
        // Near a zero crossing the division would blow up rounding errors, so such samples are
        // skipped.
        if (std::abs (x) < 1.0e-3f)
            continue;
        // The ramp has already made one step at the first sample, hence i + 1. It reaches the
        // target at sample 1322 and stays there.
        const float progress = std::min (1.0f, (float) (i + 1) / (float) rampLength);
        ASSERT_NEAR (b.getSample (0, i) / x, (from + (to - from) * progress) / from, 2.0e-3f) << i;
        ++checked;
    }
    // Makes sure the skipping above left enough samples to prove something. The check after it
    // confirms that the louder render stayed under the knee, without which the ratio would not be
    // the gain alone.
    EXPECT_GT (checked, 1000);
    EXPECT_LT (b.getMagnitude (0, 0, 2048), 0.84f);
}

TEST (BlockDriver, OutputModulationAddsTwelveDecibelsAtTheCatLevel)
{
    // LFO 1 as a slow square wave at +1 on the "Output" slot.
    auto render = [] (float depth)
    {
        EngineRig rig (44100.0, true);
        rig.set ("dropTime", 5.0f);
        rig.set ("outputGain", -24.0f);
        rig.set ("limiterAmount", 0.0f);
        rig.set ("lfo1Wave", 3.0f);
        // 0.02 cycles per second means a period of 50 seconds. The whole render lasts about 0.15
        // seconds, so the square wave stays on its first level throughout.
        rig.set ("lfo1Rate", 0.02f);
        rig.set ("lfo1Target", 6.0f);
        rig.set ("lfo1Depth", depth);
        // 2048 samples outlast the 1323-sample gain ramp, so the note starts with the base gain
        // settled.
        rig.run (2048);
        rig.block (512, { { 0, noteOn (60) } });
        return rig.block (4096);
    };

    const auto plain = render (0.0f);
    const auto modulated = render (1.0f);
    int checked = 0;
    for (int i = 0; i < 4096; ++i)
    {
        const float x = plain.getSample (0, i);
        if (std::abs (x) < 1.0e-3f)
            continue;
        // 10 to the power 0.6 is about 3.98, or 12 dB. Depth 0 and depth 1 are the only difference
        // between the renders, so the ratio is the modulation's gain.
        ASSERT_NEAR (modulated.getSample (0, i) / x, std::pow (10.0f, 0.6f), 1.0e-3f) << i;
        ++checked;
    }
    EXPECT_GT (checked, 1000);
    EXPECT_LT (modulated.getMagnitude (0, 0, 4096), 0.84f);
}

// Checks how the two internal sides map to the output: one channel gets the left side, not a mix,
// and a third channel repeats the left.
TEST (BlockDriver, OutputChannelsMonoStereoAndMore)
{
    // A cue (through gain and limiter) and a score sound (after them), each a
    // stereo clip with different sides.
    struct Case { int slot; float gain; };
    // The cue passes the output gain, which the rig leaves at -7.5 dB, a factor of about 0.422:
    // 0.1 becomes 0.042 and 0.3 becomes 0.127. The score sound keeps its own level.
    const Case cases[] = { { 1, outputGainFactor (-7.5f) }, { 6, 1.0f } };

    for (const auto& c : cases)
        for (int channels : { 1, 2, 3 })
        {
            EngineRig rig;
            rig.engine.oneShots[(size_t) c.slot].audio = stereoClip (1000, 0.1f, 0.3f);
            if (c.slot == 1)
                rig.engine.postCueRequest (1);
            else
                rig.engine.postScoreSoundRequest (1);

            const auto out = rig.block (256, {}, channels);
            for (int i = 0; i < 256; ++i)
            {
                ASSERT_FLOAT_EQ (out.getSample (0, i), 0.1f * c.gain) << c.slot << " " << channels << " at " << i;
                if (channels > 1)
                {
                    ASSERT_FLOAT_EQ (out.getSample (1, i), 0.3f * c.gain) << c.slot << " " << channels << " at " << i;
                }
                if (channels > 2)
                {
                    ASSERT_EQ (out.getSample (2, i), out.getSample (0, i)) << c.slot << " at " << i;
                }
            }
            // The held output used by later fades is the last frame of the block. With a single
            // channel, both entries take the left value.
            EXPECT_EQ (rig.engine.lastOutput[0], out.getSample (0, 255));
            EXPECT_EQ (rig.engine.lastOutput[1], out.getSample (channels > 1 ? 1 : 0, 255));
        }
}

// One rig renders its first block into no channels, the other into normal ones. If voice or clip
// stood still without channels, the next blocks would be out of step and differ.
TEST (BlockDriver, ABufferWithoutChannelsStillMovesTheEngineOn)
{
    EngineRig silentHost, listening;
    silentHost.engine.oneShots[6].audio = constantClip (700, 0.2f);
    listening.engine.oneShots[6].audio = constantClip (700, 0.2f);
    silentHost.engine.postScoreSoundRequest (1);
    listening.engine.postScoreSoundRequest (1);

    const auto none = silentHost.block (512, { { 0, noteOn (60) } }, 0);
    EXPECT_EQ (none.getNumChannels(), 0);
    listening.block (512, { { 0, noteOn (60) } });

    // The clip has 700 samples, so 188 are left after the first 512. It ends inside this block in
    // both rigs.
    EXPECT_TRUE (identical (silentHost.block (1024), listening.block (1024)));
    EXPECT_FALSE (silentHost.engine.oneShots[6].playing);
}

TEST (BlockDriver, OneShotsKeepTheirSpeedAtAnyRateAndStopBeforeTheirLastSample)
{
    struct Case { double engineRate; double clipRate; };
    const Case cases[] = { { 44100.0, 44100.0 }, { 88200.0, 44100.0 }, { 44100.0, 22050.0 }, { 44100.0, 48000.0 } };
    const int clipLength = 100;

    for (const auto& c : cases)
    {
        EngineRig rig (c.engineRate);
        auto& shot = rig.engine.oneShots[6]; // score sound: gain 1, no gain stage, no limiter
        shot.audio = juce::AudioBuffer<float> (1, clipLength);
        // The clip is a straight line whose value gives the position: position x reads as 0.001 *
        // (x + 1), also between samples. An error in speed or interpolation shows at once.
        for (int i = 0; i < clipLength; ++i)
            shot.audio.setSample (0, i, 0.001f * (float) (i + 1));
        shot.sourceSampleRate = c.clipRate;

        rig.engine.postScoreSoundRequest (1);
        const auto out = rig.block (512);

        // Clip samples per output sample: 0.5 when the engine runs at twice the clip's rate, about
        // 1.088 for a 48 kHz clip at 44.1 kHz.
        const double step = c.clipRate / c.engineRate;
        int sounding = 0;
        for (int k = 0; k < 512; ++k)
        {
            const double x = step * k;
            const int j = (int) x;
            // Interpolation needs the sample after j, so the clip sounds while j + 1 is inside it.
            // The last sample serves as an end point for interpolation and is not reached itself.
            const float expected = j + 1 < clipLength ? 0.001f * (float) (x + 1.0) : 0.0f;
            ASSERT_NEAR (out.getSample (0, k), expected, 1.0e-6f) << c.engineRate << " " << c.clipRate << " at " << k;
            sounding += expected != 0.0f ? 1 : 0;
        }
        // Output samples until position 99 is reached: 99 at step 1, 198 at step 0.5, and 91 for
        // 48 kHz at 44.1 kHz, since 99 / 1.088 is about 90.96.
        EXPECT_EQ (sounding, (int) std::ceil ((clipLength - 1) / step)) << c.engineRate << " " << c.clipRate;
        EXPECT_FALSE (shot.playing);
    }
}

TEST (BlockDriver, RequestsPostedWithAStopAreDroppedButLaterGameClipsSound)
{
    EngineRig rig;
    auto& p = rig.engine;
    p.oneShots[1].audio = constantClip (5000, 0.3f);
    p.oneShots[6].audio = constantClip (5000, 0.25f);
    p.oneShots[4].audio = constantClip (5000, 0.2f);

    // All three requests are posted ahead of the stop and taken in the same block, so the stop has
    // to cancel each of them before a sample of it is heard.
    p.postCueRequest (1);
    p.postScoreSoundRequest (1);
    p.postVoiceOverRequest (1);
    p.postStopRequest();
    EXPECT_TRUE (allZero (rig.block (256)));
    for (int k = 0; k < 10; ++k)
        EXPECT_FALSE (p.oneShots[(size_t) k].playing) << k;
    EXPECT_FALSE (p.voiceOverPlaying.load());
    // A voice-over that was dropped did not finish, so the finished number stays at its initial 0.
    EXPECT_EQ (p.finishedVoiceOverId.load(), 0u);

    // A score sound posted during a stop fade is added on top of the fading held
    // output and does not end the stop.
    rig.set ("dropTime", 5.0f);
    rig.block (4096, { { 0, noteOn (60) } });
    const float held = p.lastOutput[0];
    ASSERT_NE (held, 0.0f);
    p.postStopRequest();
    // Uses up the first 100 of the 441 fade samples, so that the score sound arrives in the middle
    // of the fade.
    rig.block (100);
    p.postScoreSoundRequest (1);
    const auto during = rig.block (64);
    EXPECT_TRUE (p.stopFlushPending);
    const auto after = rig.block (960);

    // The fade factor at sample 100 of 441, about 0.878. The score sound adds its full 0.25 to the
    // held value times this factor.
    const float e = 0.5f * std::cos (juce::MathConstants<float>::pi * 100.0f / 441.0f) + 0.5f;
    EXPECT_NEAR (during.getSample (0, 0), held * e + 0.25f, 1.0e-6f);
    // 341 fade samples were left when the score sound started, and 64 of them are in the buffer
    // before, so the fade is over at index 277 here.
    for (int i = 341 - 64; i < 960; ++i)
        ASSERT_FLOAT_EQ (after.getSample (0, i), 0.25f) << i;
}

// Unlike a stop, a level switch reset ends the voice but lets cues run on. The cue is hidden
// during the held fade and heard again after it, without restarting.
TEST (BlockDriver, ResetKeepsCuesPlayingBehindTheHeldFade)
{
    EngineRig rig;
    auto& p = rig.engine;
    p.oneShots[1].audio = constantClip (20000, 0.2f);
    p.postCueRequest (1);
    rig.block (300, { { 0, noteOn (60) } });
    const float held = p.lastOutput[0];
    ASSERT_NE (held, 0.0f);

    p.postLevelSwitchReset();
    const auto out = rig.block (1024);
    EXPECT_FALSE (p.activeVoice.active);
    EXPECT_TRUE (p.oneShots[1].playing);
    // 300 samples before the reset and 1024 after it: the position moved on through the fade
    // although the cue was not heard.
    EXPECT_DOUBLE_EQ (p.oneShots[1].position, 1324.0);

    const float cue = 0.2f * outputGainFactor (-7.5f);
    // Exactly the held value. Had the cue been added on top, as a score sound is during a stop,
    // this sample would be higher by about 0.084.
    EXPECT_FLOAT_EQ (out.getSample (0, 0), held);
    EXPECT_NEAR (out.getSample (0, 220), held * 0.5f, std::abs (held) * 0.02f);
    for (int i = 441; i < 1024; ++i)
        ASSERT_FLOAT_EQ (out.getSample (0, i), cue) << i;
    EXPECT_FALSE (p.stopFlushPending);
}

TEST (BlockDriver, PrepareToPlayResetsTheEngineButKeepsPendingRequests)
{
    EngineRig rig;
    auto& p = rig.engine;
    p.oneShots[1].audio = constantClip (20000, 0.2f);
    p.oneShots[4].audio = constantClip (20000, 0.2f);
    rig.set ("limiterMode", 0.0f);
    rig.set ("dropTime", 5.0f);
    rig.set ("outputGain", 3.0f);
    rig.block (64);
    rig.block (2048, { { 0, noteOn (60, 127) } });
    p.postCueRequest (1);
    p.postVoiceOverRequest (1);
    rig.block (64);
    ASSERT_TRUE (p.voiceOverPlaying.load());
    // The limiter must be pulling the level down at this point, or the later check that its gain
    // is back at 1 would prove nothing.
    ASSERT_LT (p.limiterState.gain[0], 1.0f);

    // Changed just before prepare with no block in between, so the checks below show that prepare
    // takes over new values directly, without a ramp or a mode crossfade.
    rig.set ("outputGain", 0.0f);
    rig.set ("limiterMode", 1.0f);
    p.postVoiceOverRequest (2); // its number is reset with the rest: never played
    p.postAuditionRequest();    // flags survive: played by the first block
    p.prepare (48000.0);

    EXPECT_FALSE (p.activeVoice.active);
    for (const auto& shot : p.oneShots)
        EXPECT_FALSE (shot.playing);
    EXPECT_FALSE (p.voiceOverPlaying.load());
    // Request number and counter both go back to 0, so the voice-over posted before prepare no
    // longer looks new to the first block. The audition is a plain flag and is still set.
    EXPECT_EQ (p.voiceOverRequestId.load(), 0u);
    EXPECT_EQ (p.requestCounter.load(), 0u);
    EXPECT_EQ (p.limiterState.gain[0], 1.0f);
    EXPECT_EQ (p.currentLimiterMode, 1);
    EXPECT_EQ (p.previousLimiterMode, 1);
    EXPECT_FALSE (p.outputGainSmoother.isSmoothing());
    EXPECT_FLOAT_EQ (p.outputGainSmoother.getCurrentValue(), 1.0f);
    EXPECT_EQ (p.lastOutput[0], 0.0f);
    EXPECT_TRUE (p.auditionRequested.load());

    rig.block (512);
    EXPECT_TRUE (p.activeVoice.active);
    EXPECT_EQ (p.activeVoice.note, 60);
    // Slot 5 holds the clip of voice-over 2, the request whose number was reset.
    EXPECT_FALSE (p.oneShots[5].playing);
    EXPECT_EQ (p.limiterCrossfadePosition, p.limiterCrossfadeLength); // no crossfade into the prepared mode
}

// A MIDI clock message changes no sound, yet a block that contains one does not count as quiet.
// Six seconds, twice the time needed for a flush, must leave the count at 0.
TEST (BlockDriver, MidiInEveryBlockKeepsTheIdleDetectorFromCounting)
{
    EngineRig rig (44100.0, true);
    rig.set ("dropTime", 0.1f);
    rig.block (512, { { 0, noteOn (60) } });
    for (int b = 0; b < 44100 * 6 / 512; ++b)
        rig.block (512, { { 17, juce::MidiMessage::midiClock() } });
    EXPECT_FALSE (rig.engine.effectsFlushed);
    EXPECT_EQ (rig.engine.quietSampleCount, 0);

    // With no more MIDI the count starts from 0, so the full three seconds are needed. The extra
    // 1024 samples allow for the counting going by whole blocks.
    rig.run (44100 * 3 + 1024);
    EXPECT_TRUE (rig.engine.effectsFlushed);
}

TEST (BlockDriver, MonoOutputFeedsTheLeftResultToBothLimiterInputs)
{
    // At the cat level with the delay's two sides hard left and right, the sides differ.
    auto render = [] (int channels, float mode, float amount, float outputGain)
    {
        EngineRig rig (44100.0, true);
        rig.set ("dropTime", 3.0f);
        rig.set ("delayStereoMode", 1.0f);
        rig.set ("delayMixL", 1.0f);
        rig.set ("delayMixR", 1.0f);
        rig.set ("delayTimeL", 0.011f);
        rig.set ("delayTimeR", 0.037f);
        rig.set ("delayFeedbackL", 0.7f);
        rig.set ("delayFeedbackR", 0.7f);
        rig.set ("outputGain", outputGain);
        rig.set ("limiterAmount", amount);
        rig.set ("limiterMode", mode);
        rig.run (4096, 512, channels); // ramps and mode crossfade settle on silence
        // The first block carries the note and the rest follows in blocks of 512. Both parts are
        // joined so that index 0 is the first sample of the note.
        juce::AudioBuffer<float> out (channels, 8192);
        const auto first = rig.block (512, { { 0, noteOn (60, 127) } }, channels);
        const auto rest = rig.run (8192 - 512, 512, channels);
        for (int ch = 0; ch < channels; ++ch)
        {
            out.copyFrom (ch, 0, first, ch, 0, 512);
            out.copyFrom (ch, 512, rest, ch, 0, 8192 - 512);
        }
        return out;
    };

    // Soft Clip below its knee passes the gained left side untouched.
    const auto left = render (1, 2.0f, 0.0f, -6.0f);
    // Below the knee the render equals the limiter's input, so it can be fed to a limiter here.
    // The lower bound makes sure the signal is loud and not nearly silent.
    ASSERT_LT (left.getMagnitude (0, 0, 8192), 0.84f);
    ASSERT_GT (left.getMagnitude (0, 0, 8192), 0.7f);

    const auto mono = render (1, 0.0f, 1.0f, -6.0f);
    const auto stereo = render (2, 0.0f, 1.0f, -6.0f);

    // One state for the whole loop: the gain of each frame depends on the frames before it. It can
    // start fresh because the engine's limiter had just silence before the note.
    zorvel::LimiterFrameState state;
    float sidesDiffer = 0.0f;
    for (int i = 0; i < 8192; ++i)
    {
        // With one output channel the limiter gets the left side on both inputs. The call rewrites
        // l and r in place, so l then holds the expected mono sample.
        float l = left.getSample (0, i), r = l;
        zorvel::applyLimiterModeFrame (0, 1.0f, 44100.0f, l, r, state);
        ASSERT_FLOAT_EQ (mono.getSample (0, i), l) << i;
        sidesDiffer = std::max (sidesDiffer, std::abs (stereo.getSample (0, i) - mono.getSample (0, i)));
    }
    EXPECT_GT (sidesDiffer, 0.01f); // in stereo the right side pulls the linked gain down too
}

// A finished number stands for a clip that played to its end. A newer voice-over, a stop or a
// prepare cuts the clip short, so its number must not appear.
TEST (BlockDriver, EnteringVoiceOverCutShortIsNeverReportedFinished)
{
    enum class Cut { newerVoiceOver, stop, prepare };
    for (auto cut : { Cut::newerVoiceOver, Cut::stop, Cut::prepare })
    {
        EngineRig rig;
        auto& p = rig.engine;
        p.oneShots[4].audio = constantClip (20000, 0.1f);
        p.oneShots[5].audio = constantClip (20000, 0.1f);
        p.postVoiceOverRequest (1);
        rig.block (256);
        ASSERT_TRUE (p.voiceOverPlaying.load());

        if (cut == Cut::newerVoiceOver)
            p.postVoiceOverRequest (2);
        else if (cut == Cut::stop)
            p.postStopRequest();
        else
            p.prepare (44100.0);

        // One second is longer than the 20000-sample clips, so voice-over 2 also ends here. The
        // finished number still stays 0, so its ending is not reported either.
        rig.run (44100);
        EXPECT_EQ (p.finishedVoiceOverId.load(), 0u) << (int) cut;
        EXPECT_FALSE (p.oneShots[4].playing) << (int) cut;
        EXPECT_FALSE (p.voiceOverPlaying.load()) << (int) cut; // the leaving clip has ended by itself too
    }

    // A voice-over posted after a stop ends the stop's held fade at once.
    EngineRig rig;
    auto& p = rig.engine;
    p.oneShots[4].audio = constantClip (20000, 0.1f);
    // The note gives the stop something to hold. The block that follows has 64 samples, far fewer
    // than the 441 of the fade, so a remaining count of 0 can come only from the voice-over ending
    // it.
    rig.block (2048, { { 0, noteOn (60) } });
    p.postStopRequest();
    p.postVoiceOverRequest (1);
    rig.block (64);
    EXPECT_FALSE (p.stopFlushPending);
    EXPECT_EQ (p.stopFadeRemaining, 0);
    EXPECT_EQ (p.stopFadeLength, 0);
    EXPECT_TRUE (p.voiceOverPlaying.load());
}

TEST (BlockDriver, IdlePathKeepsTheModulationMovingAndSettlesTheRamps)
{
    EngineRig rig (44100.0, true);
    auto& p = rig.engine;
    rig.set ("lfo1Rate", 1.0f);
    rig.set ("dropTime", 0.1f);
    rig.block (512, { { 0, noteOn (60) } });
    // Waits for the flush, for at most about ten seconds, to bring the engine onto its idle path.
    // The note is short so that the quiet time starts early.
    for (int b = 0; b < 44100 * 10 / 512 && ! p.effectsFlushed; ++b)
        rig.block (512);
    ASSERT_TRUE (p.effectsFlushed);

    const double phase = p.modState.lfoPhase[0];
    rig.set ("outputGain", 0.0f);
    rig.set ("limiterMode", 0.0f);
    EXPECT_TRUE (allZero (rig.block (4410)));
    // At one cycle per second 4410 samples move the phase by 0.1. Adding 1 before fmod covers a
    // wrap: from 0.95 to 0.05 the difference is -0.9, which becomes 0.1.
    EXPECT_NEAR (std::fmod (p.modState.lfoPhase[0] - phase + 1.0, 1.0), 0.1, 1.0e-6);
    EXPECT_TRUE (p.effectsFlushed);
    EXPECT_FALSE (p.outputGainSmoother.isSmoothing());
    EXPECT_FLOAT_EQ (p.outputGainSmoother.getCurrentValue(), 1.0f);
    EXPECT_EQ (p.previousLimiterMode, 0);
    EXPECT_EQ (p.currentLimiterMode, 0);
    EXPECT_EQ (p.lastOutput[0], 0.0f);

    // An idle block of no samples is fine too.
    rig.block (0);
    EXPECT_TRUE (p.effectsFlushed);
}

// The lengths use different rounding rules, and these rates are chosen so that the rules give
// different results. Using one rule for all of them would fail at least one row.
TEST (BlockDriver, LengthsRoundAsTheEngineDefinesThem)
{
    struct Case { double rate; int stopFade; int crossfade; int ramp; juce::int64 voiceFade; int tempoPoll; };
    const Case cases[] = {
        { 22050.0, 220, 220, 661, 265, 441 },   // fades: 220.5 to even; ramp: 661.5 floored
        { 11025.0, 110, 110, 330, 132, 221 },   // tempo poll: 220.5 away from zero
        { 44100.0, 441, 441, 1323, 529, 882 },
    };

    for (const auto& c : cases)
    {
        EngineRig rig (c.rate);
        auto& p = rig.engine;
        rig.set ("dropTime", 5.0f);
        rig.block (2048, { { 0, noteOn (60) } });

        // Output gain ramp: counts its steps.
        rig.set ("outputGain", 0.0f);
        rig.set ("limiterMode", 0.0f);
        // A single sample starts both the gain ramp and the mode crossfade, so the lengths are set
        // while almost the whole ramp is still ahead.
        rig.block (1);
        EXPECT_EQ (p.limiterCrossfadeLength, c.crossfade) << c.rate;
        // A copy of the smoother: stepping it to its end leaves the engine's own ramp where it is.
        auto ramp = p.outputGainSmoother;
        int steps = 1; // one value went out with the block above
        while (ramp.isSmoothing())
        {
            ramp.getNextValue();
            ++steps;
        }
        EXPECT_EQ (steps, c.ramp) << c.rate;

        // Stop: the voices fade over 12 ms, the held output over 10 ms, then exact silence.
        p.postStopRequest();
        const auto out = rig.block (1024);
        EXPECT_EQ (p.activeVoice.fadeLength, c.voiceFade) << c.rate;
        // The last fade sample is tiny but not zero: at 44.1 kHz the factor at sample 440 is about
        // 0.000013. Together with the loop below this fixes the length to the sample.
        EXPECT_NE (out.getSample (0, c.stopFade - 1), 0.0f) << c.rate;
        for (int i = c.stopFade; i < 1024; ++i)
            ASSERT_EQ (out.getSample (0, i), 0.0f) << c.rate << " at " << i;

        // Tempo poll: a change reaches the engine at the first block starting a full interval after the last poll.
        EngineRig tempo (c.rate);
        tempo.head.bpm = 100.0;
        tempo.block (1);
        tempo.head.bpm = 150.0;
        // With blocks of one sample, each sample can be a polling point. After this loop tempoPoll
        // samples have been rendered and the last block started one sample too early, so the next
        // block is the first that may poll.
        for (int i = 1; i < c.tempoPoll; ++i)
            tempo.block (1);
        EXPECT_DOUBLE_EQ (tempo.engine.hostBpm.load(), 100.0) << c.rate;
        tempo.block (1);
        EXPECT_DOUBLE_EQ (tempo.engine.hostBpm.load(), 150.0) << c.rate;
    }
}
