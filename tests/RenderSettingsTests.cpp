/*
 * Sets raw parameter values, the level flag, the tempo and the sample rate on an engine, then
 * checks what `captureRenderSettings` makes of them: the limits, rounding, level gating, tempo
 * sync and derived values. A capture reflects the engine's state at the moment of the call, so
 * each change has to come before the capture that should show it. The tables of parameter, member
 * pointer and limits let the same loops check many fields, and `RawOverride` bends one value at a
 * time and puts it back. One test goes further and renders audio, to see that a synced drop time
 * reaches the voice.
 */
#include "EngineTestRig.h"

#include <gtest/gtest.h>

using zorvel::test::EngineRig;

// The parameters are set while the base level is on, and the same stored values are then captured
// again at the cat level. This shows that gating happens during the capture and leaves the
// parameters alone: the cutoff reads 20000 at first, then the 300 that was there throughout.
TEST (RenderSettings, LevelGatesTheCatFieldsAndTheWaveformRange)
{
    EngineRig rig;
    rig.set ("waveform", 15.0f);
    rig.set ("filterCutoff", 300.0f);
    rig.set ("stepSync", 0.0f);
    rig.set ("lfo2Target", 13.0f);

    auto s = rig.engine.captureRenderSettings();
    // The waveform is limited at the base level, not replaced by its default: 15 comes out as 9,
    // the highest index there. The cutoff and `stepSync` below do fall back to their defaults.
    EXPECT_EQ (s.waveform, 9);
    EXPECT_FLOAT_EQ (s.filterCutoff, 20000.0f);
    EXPECT_TRUE (s.stepSync);

    rig.engine.whiskelModeActive.store (true);
    s = rig.engine.captureRenderSettings();
    EXPECT_EQ (s.waveform, 15);
    EXPECT_FLOAT_EQ (s.filterCutoff, 300.0f);
    EXPECT_FALSE (s.stepSync);
    EXPECT_EQ (s.lfo2Target, 0); // its own rate is no target

    // The neighbouring index passes unchanged, so the rule that turned 13 into 0 is about that one
    // target and not an upper limit.
    rig.set ("lfo2Target", 12.0f);
    EXPECT_EQ (rig.engine.captureRenderSettings().lfo2Target, 12);
}

TEST (RenderSettings, SyncedDropTimeFollowsTheTempo)
{
    struct Case { double bpm; double seconds; };
    // Division 6 is one beat, so the drop lasts 60 / bpm seconds: 0.5 at 120. The extremes show a
    // limited tempo: 10 BPM would give 6 s but gives the 3 s of 20 BPM, and 1000 BPM gives the
    // 0.15 s of 400 BPM. NaN gives the same 0.5 s as 120 BPM, so it must not reach the drop time.
    const Case cases[] = { { 120.0, 0.5 }, { 10.0, 3.0 }, { 1000.0, 0.15 }, { std::nan (""), 0.5 } };

    for (const auto& c : cases)
    {
        // A new rig for each case keeps one tempo from carrying over into the next.
        EngineRig rig;
        rig.set ("dropSync", 1.0f);
        rig.set ("dropDivision", 6.0f);
        rig.engine.hostBpm.store (c.bpm);
        EXPECT_NEAR (rig.engine.captureRenderSettings().dropTime, c.seconds, 1.0e-6) << c.bpm;
    }

    // The expected values are beats times 0.5 s per beat. Index 19 is 1/16 of a beat, 0.03125 s,
    // while index 18 is 128/3 beats, about 21.33 s, so the index order is not an order of length.
    EXPECT_NEAR (zorvel::divisionSeconds (19, 120.0), 0.0625 * 0.5, 1.0e-12); // "1/64"
    EXPECT_NEAR (zorvel::divisionSeconds (18, 120.0), 128.0 / 3.0 * 0.5, 1.0e-9);
}

TEST (RenderSettings, DerivedValues)
{
    EngineRig rig;
    auto s = rig.engine.captureRenderSettings();
    // Both expected exponents in this test fit 2 to the power of 2.5 times the curve: a curve of 1
    // gives 5.657, and 0.2726 corresponds to a curve of -0.75.
    EXPECT_NEAR (s.curveExponent, 0.2726f, 1.0e-4f);
    EXPECT_NEAR (s.smoothingCoefficient, 0.000648f, 1.0e-6f);

    rig.set ("curve", 1.0f);
    rig.engine.whiskelModeActive.store (true);
    struct Decay { float seconds; float norm; };
    // The normalised decay is logarithmic between 0.1 and 20 s: ln(1.8 / 0.1) / ln(20 / 0.1) =
    // 2.890 / 5.298 = 0.5455. A linear scale would put 1.8 s at about 0.085.
    for (const auto& d : { Decay { 0.1f, 0.0f }, Decay { 20.0f, 1.0f }, Decay { 1.8f, 0.5455f } })
    {
        rig.set ("reverbDecay", d.seconds);
        s = rig.engine.captureRenderSettings();
        EXPECT_NEAR (s.reverbDecayNorm, d.norm, 1.0e-3f) << d.seconds;
    }
    // `s` still holds the capture from the last round of the loop, which was taken with the curve
    // at 1.
    EXPECT_NEAR (s.curveExponent, 5.657f, 1.0e-3f);

    // A rate of 500 is not used as it stands: the coefficient stays at the value the rig gave at
    // the start, where one worked out for so low a rate would be far larger.
    rig.engine.engineSampleRate.store (500.0);
    EXPECT_NEAR (rig.engine.captureRenderSettings().smoothingCoefficient, 0.00064766407f, 1.0e-9f);
}

TEST (RenderSettings, ASyncedDropEndsOnTheBeatThroughTheWholeEngine)
{
    // A quarter note at 120 BPM is 0.5 s: the drop's last sample is 22050 samples in at 44.1 kHz.
    EngineRig rig;
    rig.set ("dropSync", 1.0f);
    rig.set ("dropDivision", 6.0f);
    rig.set ("releaseTime", 0.01f);
    // The tempo comes in through the play head here, not by storing `hostBpm` directly, so the
    // path from host to drop time is covered too.
    rig.head.bpm = 120.0;
    rig.block (1, {});
    rig.block (512, { { 0, zorvel::test::noteOn (60) } });
    // Together with the note's block this makes 44100 samples, twice the length of the drop, which
    // leaves ample silence after its end.
    const auto rest = rig.run (44100 - 512);

    // Stays -1 if the rest is silent, which then fails the check below. Since `rest` starts 512
    // samples after the note, `i + 512` counts from the note itself; the one-sample block before
    // it is not counted.
    int last = -1;
    for (int i = 0; i < rest.getNumSamples(); ++i)
        if (rest.getSample (0, i) != 0.0f)
            last = i + 512;
    // 40 samples are about 0.9 ms at 44.1 kHz.
    EXPECT_NEAR (last, 22050, 40);
    EXPECT_FALSE (rig.engine.activeVoice.active);
}

namespace
{
using zorvel::Param;
using Settings = zorvel::RenderSettings;

// The member pointer lets a loop read the matching field from any snapshot with `.*` or `->*`, and
// `name` tells in a failure message which row it was. Both limits are inclusive.
struct FloatField { Param param; float Settings::*field; float lo, hi; const char* name; };
struct IntField { Param param; int Settings::*field; int lo, hi; const char* name; };
struct BoolField { Param param; bool Settings::*field; const char* name; };

// One name serves as enumerator, field and message text, so these macros fit only where the
// parameter and the field are spelled alike. The polarities differ in name and are therefore
// written out.
#define ZV_FLOAT(name, lo, hi) FloatField { Param::name, &Settings::name, lo, hi, #name }
#define ZV_INT(name, lo, hi) IntField { Param::name, &Settings::name, lo, hi, #name }
#define ZV_BOOL(name) BoolField { Param::name, &Settings::name, #name }
// Pastes the number into the names and yields three table rows: `ZV_LFO (2)` gives `lfo2Rate`,
// `lfo2Phase` and `lfo2Depth`.
#define ZV_LFO(n)                                                                                          \
    ZV_FLOAT (lfo##n##Rate, 0.02f, 22000.0f), ZV_FLOAT (lfo##n##Phase, 0.0f, 360.0f), ZV_FLOAT (lfo##n##Depth, -1.0f, 1.0f)

// Fields that only the cat level reads, with the limits the snapshot holds them to.
const FloatField catFloats[] = {
    ZV_FLOAT (grainAttack, 0.001f, 0.2f), ZV_FLOAT (grainHold, 0.001f, 0.25f), ZV_FLOAT (grainSpacing, 25.0f, 300.0f),
    ZV_FLOAT (waveSpacing, -300.0f, 300.0f), ZV_FLOAT (grainPitchJitter, 0.0f, 24.0f), ZV_FLOAT (grainScan, -1.0f, 1.0f),
    ZV_FLOAT (grainSpread, 0.0f, 1.0f), ZV_FLOAT (grainDensity, 25.0f, 400.0f),
    ZV_FLOAT (filterCutoff, 20.0f, 20000.0f), ZV_FLOAT (filterResonance, 0.0f, 1.0f), ZV_FLOAT (filterDrive, 0.0f, 1.0f),
    ZV_FLOAT (filterMix, 0.0f, 1.0f), ZV_FLOAT (filterAutoModAmount, 0.0f, 1.0f), ZV_FLOAT (filterAutoModRate, -13.0f, 20.0f),
    ZV_FLOAT (filterContext, 0.0f, 1.0f),
    ZV_FLOAT (delayTime, 0.005f, 2.0f), ZV_FLOAT (delayFeedback, 0.0f, 0.95f), ZV_FLOAT (delayMix, 0.0f, 1.0f),
    ZV_FLOAT (delayDjFilter, -1.0f, 1.0f), ZV_FLOAT (delayTimeL, 0.005f, 2.0f), ZV_FLOAT (delayTimeR, 0.005f, 2.0f),
    ZV_FLOAT (delayMixL, 0.0f, 1.0f), ZV_FLOAT (delayMixR, 0.0f, 1.0f), ZV_FLOAT (delayFeedbackL, 0.0f, 0.95f),
    ZV_FLOAT (delayFeedbackR, 0.0f, 0.95f), ZV_FLOAT (delayDjFilterL, -1.0f, 1.0f), ZV_FLOAT (delayDjFilterR, -1.0f, 1.0f),
    ZV_FLOAT (delayPanL, -1.0f, 1.0f), ZV_FLOAT (delayPanR, -1.0f, 1.0f), ZV_FLOAT (delayWarbleL, 0.0f, 1.0f),
    ZV_FLOAT (delayWarbleR, 0.0f, 1.0f),
    ZV_FLOAT (reverbSize, 0.0f, 1.0f), ZV_FLOAT (reverbDecay, 0.1f, 20.0f), ZV_FLOAT (reverbMix, 0.0f, 1.0f),
    ZV_FLOAT (reverbBend, -12.0f, 12.0f), ZV_FLOAT (reverbPredelay, 0.0f, 0.5f), ZV_FLOAT (reverbDamp, 0.0f, 1.0f),
    ZV_FLOAT (reverbWidth, 0.0f, 2.0f),
    ZV_LFO (1), ZV_LFO (2), ZV_LFO (3), ZV_LFO (4),
    ZV_FLOAT (modEnvAttack, 0.001f, 5.0f), ZV_FLOAT (modEnvRelease, 0.005f, 10.0f), ZV_FLOAT (modEnvAmount, -1.0f, 1.0f),
    ZV_FLOAT (stepRate, 0.1f, 30.0f), ZV_FLOAT (stepDepth, -1.0f, 1.0f),
};

// `waveform` is in none of the tables because its upper limit depends on the level. The rows for
// LFO targets give just the outer range: an LFO's own rate inside it, such as 13 for `lfo2Target`,
// still reads as 0. The values tried below come to 0, 1 and 26 and so miss that case.
const IntField catInts[] = {
    ZV_INT (filterType, 0, 7), ZV_INT (filterAutoModShape, 0, 4), ZV_INT (delayDivision, 0, 18),
    ZV_INT (delayDivisionL, 0, 18), ZV_INT (delayDivisionR, 0, 18), ZV_INT (delaySmoothingL, 0, 2),
    ZV_INT (delaySmoothingR, 0, 2), ZV_INT (reverbRoom, 0, 11),
    ZV_INT (lfo1Division, 0, 19), ZV_INT (lfo1Wave, 0, 5), ZV_INT (lfo1Target, 0, 26),
    ZV_INT (lfo2Division, 0, 19), ZV_INT (lfo2Wave, 0, 5), ZV_INT (lfo2Target, 0, 26),
    ZV_INT (lfo3Division, 0, 19), ZV_INT (lfo3Wave, 0, 5), ZV_INT (lfo3Target, 0, 26),
    ZV_INT (lfo4Division, 0, 19), ZV_INT (lfo4Wave, 0, 5), ZV_INT (lfo4Target, 0, 26),
    ZV_INT (modEnvAttackDivision, 0, 18), ZV_INT (modEnvReleaseDivision, 0, 18), ZV_INT (modEnvMode, 0, 2),
    ZV_INT (modEnvTarget, 0, 26), ZV_INT (stepDivision, 0, 18), ZV_INT (stepPattern, 0, 5), ZV_INT (stepTarget, 0, 26),
};

const BoolField catBools[] = {
    ZV_BOOL (grainAttackAlt), ZV_BOOL (grainSpacingAlt), ZV_BOOL (grainHoldAlt), ZV_BOOL (waveSpacingAlt),
    ZV_BOOL (filterCutoffAlt), ZV_BOOL (filterResonanceAlt), ZV_BOOL (filterDriveAlt), ZV_BOOL (filterMixAlt),
    ZV_BOOL (delaySync), ZV_BOOL (delayPingPong), ZV_BOOL (delayStereoMode), ZV_BOOL (delayTimeStereoAlt),
    ZV_BOOL (delayFeedbackStereoAlt), ZV_BOOL (delayDjStereoAlt), ZV_BOOL (reverbSizeAlt), ZV_BOOL (reverbRoomAlt),
    ZV_BOOL (reverbDecayAlt), ZV_BOOL (reverbMixAlt), ZV_BOOL (lfo1Sync), ZV_BOOL (lfo2Sync), ZV_BOOL (lfo3Sync),
    ZV_BOOL (lfo4Sync), ZV_BOOL (modEnvAttackSync), ZV_BOOL (modEnvReleaseSync), ZV_BOOL (stepSync),
};

// The polarity choices: index 1 is "Unipolar".
const BoolField polarities[] = {
    { Param::lfo1Polarity, &Settings::lfo1Unipolar, "lfo1Unipolar" }, { Param::lfo2Polarity, &Settings::lfo2Unipolar, "lfo2Unipolar" },
    { Param::lfo3Polarity, &Settings::lfo3Unipolar, "lfo3Unipolar" }, { Param::lfo4Polarity, &Settings::lfo4Unipolar, "lfo4Unipolar" },
};

// Fields read at every level.
const FloatField everyLevelFloats[] = {
    ZV_FLOAT (curve, -1.0f, 1.0f), ZV_FLOAT (attackTime, 0.0f, 2.0f), ZV_FLOAT (attackCurve, -1.0f, 1.0f),
    ZV_FLOAT (releaseTime, 0.01f, 5.0f), ZV_FLOAT (releaseCurve, -1.0f, 1.0f), ZV_FLOAT (outputGain, -24.0f, 6.0f),
    ZV_FLOAT (limiterAmount, 0.0f, 1.0f),
};
const IntField everyLevelInts[] = { ZV_INT (octave, -3, 3), ZV_INT (dropShape, 0, 5), ZV_INT (limiterMode, 0, 2) };

#undef ZV_FLOAT
#undef ZV_INT
#undef ZV_BOOL
#undef ZV_LFO

/** Holds one cached value at a raw number the parameter itself would never take, for one capture. */
struct RawOverride
{
    // Dereferences the cached pointer, so it must not be used while the cache is filled with
    // nulls.
    RawOverride (zorvel::EngineShared& p, Param param, float raw) : slot (*p.rawParameters[(size_t) param]), saved (slot.load())
    {
        slot.store (raw);
    }
    // Puts the old value back at the end of the scope, so the next row starts from the defaults
    // again.
    ~RawOverride() { slot.store (saved); }

    // Must stay declared before `saved`: members are initialised in order of declaration, and
    // `saved` is loaded through this reference. It refers into the engine's parameters, which have
    // to outlive the override.
    std::atomic<float>& slot;
    float saved;
};
} // namespace

TEST (RenderSettings, EachFieldReadsItsOwnParameterWithinItsLimits)
{
    EngineRig rig;
    auto& p = rig.engine;
    const Settings defaults;

    // The level flag stays as the last call left it, so each check names the level it wants.
    auto captureAt = [&] (bool cat)
    {
        p.whiskelModeActive.store (cat);
        return p.captureRenderSettings();
    };

    for (const auto& f : catFloats)
    {
        // Goes well past each limit: for `filterCutoff`, 21000 must give 20000 and -980 must give
        // 20.
        for (const auto& [raw, expected] : { std::pair { f.hi + 1000.0f, f.hi }, std::pair { f.lo - 1000.0f, f.lo } })
        {
            // Has to be a named object: a temporary would restore the value at the end of this
            // statement, before the captures below.
            const RawOverride o (p, f.param, raw);
            EXPECT_FLOAT_EQ (captureAt (true).*f.field, expected) << f.name << " " << raw;
            EXPECT_FLOAT_EQ (captureAt (false).*f.field, defaults.*f.field) << f.name << " at the base level";
        }
    }

    for (const auto& f : everyLevelFloats)
        for (const bool cat : { false, true })
            for (const auto& [raw, expected] : { std::pair { f.hi + 1000.0f, f.hi }, std::pair { f.lo - 1000.0f, f.lo } })
            {
                const RawOverride o (p, f.param, raw);
                EXPECT_FLOAT_EQ (captureAt (cat).*f.field, expected) << f.name << " " << raw;
            }

    // Whole-number fields go to the nearest integer before they are limited.
    auto checkInt = [&] (const IntField& f, bool cat, bool gated)
    {
        // For `octave`, limited to -3 to 3, the raw values are 1003, -1003, -2.4 and 2.6, and the
        // results 3, -3, -2 and 3. The 2.6 tells rounding from cutting off the fraction, which
        // would give 2.
        const std::pair<float, int> cases[] = { { (float) f.hi + 1000.0f, f.hi }, { (float) f.lo - 1000.0f, f.lo },
                                                { (float) f.lo + 0.6f, f.lo + 1 }, { (float) f.hi - 0.4f, f.hi } };
        for (const auto& [raw, expected] : cases)
        {
            const RawOverride o (p, f.param, raw);
            // A gated field keeps its default at the base level whatever the raw value; an ungated
            // one must give the same result at both levels.
            EXPECT_EQ (captureAt (cat).*f.field, gated && ! cat ? defaults.*f.field : expected) << f.name << " " << raw;
        }
    };
    for (const auto& f : catInts)
        for (const bool cat : { false, true })
            checkInt (f, cat, true);
    for (const auto& f : everyLevelInts)
        for (const bool cat : { false, true })
            checkInt (f, cat, false);

    auto checkBool = [&] (const BoolField& f, std::initializer_list<std::pair<float, bool>> cases)
    {
        for (const auto& [raw, expected] : cases)
        {
            const RawOverride o (p, f.param, raw);
            EXPECT_EQ (captureAt (true).*f.field, expected) << f.name << " " << raw;
            EXPECT_EQ (captureAt (false).*f.field, defaults.*f.field) << f.name << " at the base level";
        }
    };
    // Switches turn on at exactly 0.5.
    for (const auto& f : catBools)
        checkBool (f, { { 0.5f, true }, { 0.49f, false } });
    // The polarity behaves as an index rounded and then held to 0 or 1: 0.6 becomes 1 and 0.4
    // becomes 0, while 5 still counts as 1 and -2 as 0.
    for (const auto& f : polarities)
        checkBool (f, { { 1.0f, true }, { 0.6f, true }, { 0.4f, false }, { 5.0f, true }, { -2.0f, false } });

    // Pitches and the free drop time pass through unlimited.
    for (const auto& [param, field] : { std::pair { Param::startPitch, &Settings::startPitch }, std::pair { Param::endPitch, &Settings::endPitch },
                                        std::pair { Param::dropTime, &Settings::dropTime } })
    {
        // 1234.5 is far outside any ordinary pitch or drop time, so a limit, or a drop time taken
        // from the tempo, would show at once.
        const RawOverride o (p, param, 1234.5f);
        EXPECT_FLOAT_EQ (captureAt (false).*field, 1234.5f);
    }

    // The decay's normalised form follows the limited decay.
    {
        const RawOverride o (p, Param::reverbDecay, 500.0f);
        EXPECT_FLOAT_EQ (captureAt (true).reverbDecayNorm, 1.0f);
    }
    {
        // The order matters here: the logarithm of a negative decay would be NaN, whereas -3
        // limited to 0.1 s first gives 0.
        const RawOverride o (p, Param::reverbDecay, -3.0f);
        EXPECT_FLOAT_EQ (captureAt (true).reverbDecayNorm, 0.0f);
    }
}

TEST (RenderSettings, DefaultsAndMissingParametersMatchTheParameterDefaults)
{
    EngineRig rig;
    auto& p = rig.engine;
    const Settings defaults;

    // With every parameter at its default, the cat level reads the same values the
    // base level keeps as defaults.
    p.whiskelModeActive.store (true);
    const auto live = p.captureRenderSettings();

    // With every cached value missing, each field falls back to its default.
    const auto cached = p.rawParameters;
    // The level flag is still on, so the cat fields take the path through the missing pointers too
    // instead of being skipped by the gate.
    p.rawParameters.fill (nullptr);
    const auto missing = p.captureRenderSettings();
    // The pointers go back as soon as the capture is done, so the rig is whole again for whatever
    // follows, including its own teardown.
    p.rawParameters = cached;

    for (const auto* s : { &live, &missing })
    {
        const char* what = s == &live ? "live" : "missing";
        // The parameters' own defaults pass through their normalised form: allow a few parts in a million.
        auto near = [] (float a, float b) { return std::abs (a - b) <= 4.0e-6f * std::max (1.0f, std::abs (b)); };
        // The tolerance is absolute up to 1 and relative above it: 4e-6 for a mix of 0.5, but 0.08
        // for a cutoff of 20000. `EXPECT_PRED2` prints both values when they differ.
        for (const auto& f : catFloats)
            EXPECT_PRED2 (near, s->*f.field, defaults.*f.field) << f.name << " " << what;
        for (const auto& f : everyLevelFloats)
            EXPECT_PRED2 (near, s->*f.field, defaults.*f.field) << f.name << " " << what;
        // Whole numbers and switches must match exactly, since rounding and the 0.5 threshold
        // absorb the small error of the normalised form.
        for (const auto& f : catInts)
            EXPECT_EQ (s->*f.field, defaults.*f.field) << f.name << " " << what;
        for (const auto& f : everyLevelInts)
            EXPECT_EQ (s->*f.field, defaults.*f.field) << f.name << " " << what;
        for (const auto& f : catBools)
            EXPECT_EQ (s->*f.field, defaults.*f.field) << f.name << " " << what;
        for (const auto& f : polarities)
            EXPECT_EQ (s->*f.field, defaults.*f.field) << f.name << " " << what;
        // These fields are in no table, and they are compared with literal numbers, so a default
        // changed in the parameters and the struct alike is still noticed.
        EXPECT_EQ (s->waveform, 0) << what;
        EXPECT_FLOAT_EQ (s->startPitch, -12.0f) << what;
        EXPECT_FLOAT_EQ (s->endPitch, -48.0f) << what;
        EXPECT_FLOAT_EQ (s->dropTime, 2.43f) << what;
        EXPECT_NEAR (s->reverbDecayNorm, defaults.reverbDecayNorm, 1.0e-3f) << what;
    }
}
