#include "EngineTestRig.h"
#include "PostFxTestRig.h"
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

// The engine renders runs of frames at once, keeps what it worked out for a block while
// the settings stay, and goes stage by stage through a run. Each of these must give the
// very frames that one frame at a time with everything worked out afresh gives: here the
// two ways are compared bit for bit, with settings that change on the way.

namespace
{
using namespace zorvel;
using namespace zorvel::test;

/** Index of the first sample whose bits differ, or -1. */
int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return (int) i;
    return -1;
}

int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return 0;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (std::memcmp (a.getReadPointer (ch) + i, b.getReadPointer (ch) + i, sizeof (float)) != 0)
                return i;
    return -1;
}

/** Run lengths from 1 to 64 in an irregular order. */
struct RunLengths
{
    std::mt19937 rng { 5 };
    int next() { return std::uniform_int_distribution<int> (1, DropRenderer::maxChunk) (rng); }
};
} // namespace

TEST (RenderRuns, AVoiceInRunsGivesTheSamplesOfOneAtATime)
{
    struct Case
    {
        const char* what;
        bool catLevel;
        int waveform;
    };
    const Case cases[] = {
        { "sine", false, 0 },       { "triangle", false, 1 }, { "saw", false, 2 },       { "square", false, 3 },
        { "noise", false, 4 },      { "pulse 25", false, 5 }, { "pulse 12.5", false, 6 }, { "folded sine", false, 7 },
        { "harmonic 2", false, 8 }, { "harmonic 3", false, 9 }, { "cat recording", true, 12 },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig (44100.0, c.catLevel);
        rig.setWaveform ((float) c.waveform);
        rig.settings.waveform = c.waveform;
        rig.settings.attackTime = 0.01f;
        rig.settings.releaseTime = 0.05f;
        rig.settings.dropTime = 0.3f;
        rig.settings.waveSpacingAlt = true;
        rig.settings.grainDensity = 180.0f;

        Voice& started = rig.start (57);
        Voice oneByOne = started, inRuns = started;
        std::vector<float> expected, actual;
        RunLengths runs;

        const int total = 16000;
        for (int done = 0; done < total;)
        {
            // Settings that change on the way (the smoothing glides to them), and a fade.
            if (done >= 3000)
                rig.settings.attackCurve = 0.4f;
            if (done >= 5000)
                rig.settings.dropTime = 0.25f;
            if (done >= 9000 && ! oneByOne.fadingOut)
                for (auto* v : { &oneByOne, &inRuns })
                {
                    v->fadingOut = true;
                    v->fadeLength = 2000;
                    v->fadePosition = 0;
                }

            const int n = std::min (runs.next(), total - done);
            for (int i = 0; i < n; ++i)
                expected.push_back (rig.renderOne (oneByOne));

            std::vector<float> run ((size_t) n);
            renderVoice (inRuns, rig.settings, rig.frame, rig.sampleRate, rig.engine.catSamples, run.data(), n);
            actual.insert (actual.end(), run.begin(), run.end());
            done += n;
        }

        EXPECT_EQ (firstDifference (expected, actual), -1) << c.what;
        EXPECT_FALSE (inRuns.active) << c.what;
    }
}

TEST (RenderRuns, TheEffectChainInRunsGivesTheFramesOfOneAtATime)
{
    auto base = quietCatSettings();
    base.filterMix = 0.8f;
    base.filterCutoff = 1500.0f;
    base.filterResonance = 0.5f;
    base.filterDrive = 0.3f;
    base.filterCutoffAlt = base.filterResonanceAlt = base.filterDriveAlt = base.filterMixAlt = true;
    base.filterAutoModAmount = 0.5f;
    base.filterAutoModRate = 3.0f;
    base.filterContext = 0.4f;
    base.delayMix = 0.5f;
    base.delayFeedback = 0.6f;
    base.delayTime = 0.05f;
    base.delayDjFilter = -0.4f;
    base.delayDjStereoAlt = true;
    base.delayWarbleL = 0.6f;
    base.delayFeedbackStereoAlt = true;
    base.delaySmoothingL = 2;
    base.reverbMix = 0.4f;
    base.reverbRoomAlt = base.reverbSizeAlt = base.reverbMixAlt = true;
    base.reverbPredelay = 0.01f;
    base.reverbBend = 5.0f;
    base.reverbWidth = 1.5f;

    for (int type = 0; type < 8; ++type)
        for (bool stereo : { false, true })
        {
            auto s = base;
            s.filterType = type;
            s.filterAutoModShape = type % 5;
            s.delayStereoMode = stereo;
            s.delayPingPong = type % 2 == 0;
            s.delayMixL = s.delayMixR = 0.5f;
            s.delayTimeL = 0.03f;
            s.delayDjFilterR = 0.5f;
            s.delayWarbleR = 0.3f;

            FxRig oneByOne (48000.0, 133.0), inRuns (48000.0, 133.0);
            std::mt19937 rng ((unsigned) (type * 2 + (stereo ? 1 : 0)));
            std::uniform_real_distribution<float> signal (-0.8f, 0.8f), modulation (-1.0f, 1.0f);
            RunLengths runs;

            std::vector<float> expected, actual;
            const int total = 12000;
            for (int done = 0; done < total;)
            {
                const int n = std::min (runs.next(), total - done);
                std::vector<float> left ((size_t) n), right ((size_t) n);
                std::vector<ModulationFrame> frames ((size_t) n);
                for (int i = 0; i < n; ++i)
                {
                    // Equal channels, as the voices give them, except for a stretch in the middle.
                    left[(size_t) i] = signal (rng);
                    right[(size_t) i] = done > 4000 && done < 6000 ? signal (rng) : left[(size_t) i];
                    for (auto& m : frames[(size_t) i].amount)
                        m = modulation (rng);
                }

                for (int i = 0; i < n; ++i)
                {
                    float l = left[(size_t) i], r = right[(size_t) i];
                    oneByOne.frame = frames[(size_t) i];
                    oneByOne.process (l, r, s);
                    expected.push_back (l);
                    expected.push_back (r);
                }

                const auto plan = planPostFx (s, *inRuns.state, inRuns.sampleRate, inRuns.bpm);
                processPostFxRun (left.data(), right.data(), frames.data(), n, plan, s, *inRuns.state);
                for (int i = 0; i < n; ++i)
                {
                    actual.push_back (left[(size_t) i]);
                    actual.push_back (right[(size_t) i]);
                }
                done += n;
            }

            EXPECT_EQ (firstDifference (expected, actual), -1) << "filter type " << type << (stereo ? ", stereo delay" : "");
        }
}

TEST (RenderRuns, EveryBlockSizeGivesTheSameFramesAndSettingsChangesLandInTheNextBlock)
{
    // The same drops, settings changes and a stop, in blocks of 1 to 4096 samples. The
    // changes come at multiples of 4096 samples, where every block size has a boundary.
    const auto render = [] (bool catLevel, int blockSize, bool withChanges)
    {
        // (The stop too comes with the changes: blocks of 37 have no boundary there.)
        EngineRig rig (48000.0, catLevel);
        if (catLevel)
        {
            for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> {
                     { "waveform", 10 }, { "filterMix", 0.7f }, { "filterType", 3 }, { "filterCutoff", 1500 },
                     { "delayMix", 0.4f }, { "reverbMix", 0.3f }, { "lfo1Depth", 0.3f }, { "lfo2Depth", 0.4f },
                     { "lfo2Target", 1 }, { "modEnvAmount", 0.5f }, { "modEnvTarget", 3 } })
                rig.set (id, value);
        }
        rig.set ("dropTime", 0.4f);

        const int total = 48000;
        juce::AudioBuffer<float> out (2, total);
        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min (blockSize, total - start);
            juce::MidiBuffer midi;
            for (int t : { 100, 5000, 5001, 20000 })
                if (t >= start && t < start + n)
                    midi.addEvent (noteOn (48 + t % 7), t - start);

            // Settings that change between blocks (and back): the snapshot and the plans follow.
            if (withChanges && start == 12288)
                rig.set ("outputGain", 2.0f);
            if (withChanges && start == 16384)
                rig.set (catLevel ? "filterCutoff" : "attackCurve", catLevel ? 3000.0f : 0.3f);
            if (withChanges && start == 20480)
                rig.set (catLevel ? "filterCutoff" : "attackCurve", catLevel ? 1500.0f : 0.0f);
            if (withChanges && start == 28672)
                rig.engine.postStopRequest();

            juce::AudioBuffer<float> block (2, n);
            rig.process (block, midi);
            for (int ch = 0; ch < 2; ++ch)
                out.copyFrom (ch, start, block, ch, 0, n);
        }
        return out;
    };

    for (bool catLevel : { false, true })
    {
        const auto reference = render (catLevel, 64, true);
        for (int blockSize : { 1, 4096 })
            EXPECT_EQ (firstDifference (reference, render (catLevel, blockSize, true)), -1)
                << (catLevel ? "cat level" : "base level") << ", blocks of " << blockSize;

        // Without settings changes any block size, one without a boundary at those points
        // too, gives the same frames.
        const auto unchanged = render (catLevel, 64, false);
        EXPECT_EQ (firstDifference (unchanged, render (catLevel, 37, false)), -1) << (catLevel ? "cat level" : "base level");

        // The changes are heard from the block they were made before, not later and not earlier.
        EXPECT_EQ (firstDifference (unchanged, reference), 12288) << (catLevel ? "cat level" : "base level");
    }
}
