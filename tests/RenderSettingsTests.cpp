#include "EngineTestRig.h"

#include <gtest/gtest.h>

using zorvel::test::EngineRig;

TEST (RenderSettings, LevelGatesTheCatFieldsAndTheWaveformRange)
{
    EngineRig rig;
    rig.set ("waveform", 15.0f);
    rig.set ("filterCutoff", 300.0f);
    rig.set ("stepSync", 0.0f);
    rig.set ("lfo2Target", 13.0f);

    auto s = rig.processor.captureRenderSettings();
    EXPECT_EQ (s.waveform, 9);
    EXPECT_FLOAT_EQ (s.filterCutoff, 20000.0f);
    EXPECT_TRUE (s.stepSync);

    rig.processor.whiskelModeActive.store (true);
    s = rig.processor.captureRenderSettings();
    EXPECT_EQ (s.waveform, 15);
    EXPECT_FLOAT_EQ (s.filterCutoff, 300.0f);
    EXPECT_FALSE (s.stepSync);
    EXPECT_EQ (s.lfo2Target, 0); // its own rate is no target

    rig.set ("lfo2Target", 12.0f);
    EXPECT_EQ (rig.processor.captureRenderSettings().lfo2Target, 12);
}

TEST (RenderSettings, SyncedDropTimeFollowsTheTempo)
{
    struct Case { double bpm; double seconds; };
    const Case cases[] = { { 120.0, 0.5 }, { 10.0, 3.0 }, { 1000.0, 0.15 }, { std::nan (""), 0.5 } };

    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.set ("dropSync", 1.0f);
        rig.set ("dropDivision", 6.0f);
        rig.processor.hostBpm.store (c.bpm);
        EXPECT_NEAR (rig.processor.captureRenderSettings().dropTime, c.seconds, 1.0e-6) << c.bpm;
    }

    EXPECT_NEAR (zorvel::divisionSeconds (19, 120.0), 0.0625 * 0.5, 1.0e-12); // "1/64"
    EXPECT_NEAR (zorvel::divisionSeconds (18, 120.0), 128.0 / 3.0 * 0.5, 1.0e-9);
}

TEST (RenderSettings, DerivedValues)
{
    EngineRig rig;
    auto s = rig.processor.captureRenderSettings();
    EXPECT_NEAR (s.curveExponent, 0.2726f, 1.0e-4f);
    EXPECT_NEAR (s.smoothingCoefficient, 0.000648f, 1.0e-6f);

    rig.set ("curve", 1.0f);
    rig.processor.whiskelModeActive.store (true);
    struct Decay { float seconds; float norm; };
    for (const auto& d : { Decay { 0.1f, 0.0f }, Decay { 20.0f, 1.0f }, Decay { 1.8f, 0.5455f } })
    {
        rig.set ("reverbDecay", d.seconds);
        s = rig.processor.captureRenderSettings();
        EXPECT_NEAR (s.reverbDecayNorm, d.norm, 1.0e-3f) << d.seconds;
    }
    EXPECT_NEAR (s.curveExponent, 5.657f, 1.0e-3f);

    rig.processor.engineSampleRate.store (500.0);
    EXPECT_NEAR (rig.processor.captureRenderSettings().smoothingCoefficient, 0.00064766407f, 1.0e-9f);
}

TEST (RenderSettings, ASyncedDropEndsOnTheBeatThroughTheWholeEngine)
{
    // A quarter note at 120 BPM is 0.5 s: the drop's last sample is 22050 samples in at 44.1 kHz.
    EngineRig rig;
    rig.set ("dropSync", 1.0f);
    rig.set ("dropDivision", 6.0f);
    rig.set ("releaseTime", 0.01f);
    rig.head.bpm = 120.0;
    rig.block (1, {});
    rig.block (512, { { 0, zorvel::test::noteOn (60) } });
    const auto rest = rig.run (44100 - 512);

    int last = -1;
    for (int i = 0; i < rest.getNumSamples(); ++i)
        if (rest.getSample (0, i) != 0.0f)
            last = i + 512;
    EXPECT_NEAR (last, 22050, 40);
    EXPECT_FALSE (rig.processor.activeVoice.active);
}
