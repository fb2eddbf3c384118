/*
 * Runs the post effects, a filter with its modulator, a delay with warble and a reverb with
 * predelay and bend, on generated signals. All memory between frames lives in one PostFxState:
 * prepare sizes its lines for a sample rate, processPostFxSample handles one stereo frame in
 * place, advancePostFxIdle moves the phases on for a whole silent block, and clearSignalHistory
 * empties the lines. The tests hold these calls to one another: processing must not allocate,
 * whatever rate it is called with, and the idle advance must end where frame-by-frame silence
 * would. FxRig bundles a prepared state with a modulation frame, a sample rate and helpers that
 * run signals.
 */
#include "PostFxTestRig.h"
#include "RealtimeGuard.h"

#include <gtest/gtest.h>

using namespace zorvel::test;
using zorvel::ModulationFrame;
using zorvel::PostFxState;
using zorvel::RenderSettings;

namespace
{
/** Every stage busy: filter with its modulator, stereo delay with warble,
    reverb with predelay, bend and width. */
RenderSettings everythingOn()
{
    // Starts from the quiet settings and raises the stages one by one, so a test can switch off a
    // single stage by changing one or two fields of the result.
    auto s = quietCatSettings();
    s.filterMix = 0.7f;
    s.filterType = 3;
    s.filterCutoff = 1500.0f;
    s.filterResonance = 0.4f;
    s.filterDrive = 0.3f;
    s.filterCutoffAlt = s.filterResonanceAlt = s.filterDriveAlt = s.filterMixAlt = true;
    s.filterAutoModAmount = 0.4f;
    s.filterAutoModRate = 7.3f;
    s.filterAutoModShape = 4;
    s.filterContext = 0.3f;
    s.delayStereoMode = true;
    s.delayPingPong = true;
    s.delayMixL = s.delayMixR = 0.4f;
    s.delayFeedbackL = s.delayFeedbackR = 0.6f;
    s.delayDjFilterL = -0.3f;
    s.delayDjFilterR = 0.4f;
    s.delayPanL = -0.3f;
    s.delayPanR = 0.6f;
    s.delayDjStereoAlt = true;
    s.delayWarbleL = s.delayWarbleR = 0.5f;
    s.delayFeedbackStereoAlt = true;
    s.delaySmoothingR = 2;
    s.reverbMix = 0.5f;
    s.reverbRoom = 9;
    s.reverbSizeAlt = s.reverbRoomAlt = s.reverbDecayAlt = s.reverbMixAlt = true;
    s.reverbBend = -5.0f;
    s.reverbPredelay = 0.12f;
    s.reverbWidth = 1.6f;
    return s;
}
} // namespace

TEST (PostFxState, FreshRecordBeforeItsFirstPrepare)
{
    PostFxState state;
    // The rate has a usable value before prepare, so it says nothing about whether the lines
    // exist; isPrepared() does.
    EXPECT_EQ (state.sampleRate, 44100.0);
    EXPECT_FALSE (state.isPrepared());
    EXPECT_TRUE (state.delayLineL.empty());
    EXPECT_TRUE (state.bendLineR.empty());

    const auto& p = state.reverb.getParameters();
    // These six are the defaults of juce::Reverb: a fresh record has not yet sent it any settings.
    EXPECT_EQ (p.roomSize, 0.5f);
    EXPECT_EQ (p.damping, 0.5f);
    EXPECT_EQ (p.wetLevel, 0.33f);
    EXPECT_EQ (p.dryLevel, 0.4f);
    EXPECT_EQ (p.width, 1.0f);
    EXPECT_EQ (p.freezeMode, 0.0f);
}

TEST (PostFxState, PreparedLinesHoldTheLongestTimes)
{
    // A 2 s echo fits at every rate, the rate is held to at least 8 kHz, and
    // preparing resets the free-running phases.
    for (double rate : { 4000.0, 8000.0, 44100.0, 192000.0 })
    {
        FxRig rig (rate);
        // The rate of 4000 is raised to 8000, which puts the read heads at 2000 and 3000 samples
        // (0.25 s and 0.375 s).
        const double sr = std::max (rate, 8000.0);
        EXPECT_EQ (rig.state->sampleRate, sr);
        EXPECT_EQ (rig.state->delayReadL, 0.25 * sr);
        EXPECT_EQ (rig.state->delayReadR, 0.375 * sr);
        EXPECT_EQ (rig.state->warblePhaseR, 0.25);
        EXPECT_EQ (rig.state->autoModSeed, 0x9e3779b9u);

        // From here the rig calls with the rate the record really runs at, so the echo is measured
        // in the record's own samples.
        rig.sampleRate = sr;
        auto s = quietCatSettings();
        s.delayMix = 1.0f;
        s.delayFeedback = 0.0f;
        s.delayTime = 2.0f;
        // The read heads glide to a new time. Half a second of silence lets them arrive at 2 s
        // before the impulse is sent.
        rig.silence (0.5, s);
        // The signal runs ten frames past the expected echo, for example 16010 frames at 8000 Hz
        // for an echo at 16000.
        const auto out = rig.run (impulse ((size_t) (2.0 * sr) + 10, 1.0f, 0.0f), s);
        EXPECT_NEAR (firstAbove (out.left, 0.5f), 2.0 * sr, 1.0) << rate;
    }
}

TEST (PostFxChain, BaseLevelLeavesTheFrameAndTheStateAlone)
{
    auto s = everythingOn();
    s.whiskelModeActive = false;
    FxRig rig;
    const auto in = noise (8192, 0.8f, 21);
    const auto out = rig.run (in, s);
    // Exact equality on purpose: at the base level the samples are left as they are, not merely
    // processed with neutral settings.
    EXPECT_EQ (out.left, in.left);
    EXPECT_EQ (out.right, in.right);
    EXPECT_EQ (rig.state->delayWriteIndex, 0);
    EXPECT_EQ (rig.state->autoModPhase, 0.0);
    EXPECT_EQ (rig.state->warblePhaseL, 0.0);
}

TEST (PostFxChain, AudioPathNeverAllocatesOrLocks)
{
    FxRig rig;
    auto s = everythingOn();
    const auto in = noise (20000, 0.7f, 8);
    PostFxState unprepared;

    // Counting starts only here, after the signal, the rig and both records have been built, since
    // those do allocate.
    ScopedRealtimeCheck check;
    for (size_t i = 0; i < in.size(); ++i)
    {
        // Parameters that the reverb is sent change all the time.
        s.reverbRoom = (int) (i / 500) % 12;
        s.reverbSize = (float) (i % 1000) / 1000.0f;
        rig.frame.amount[zorvel::modDelayTime] = (float) std::sin ((double) i * 0.001);
        float l = in.left[i], r = in.right[i];
        rig.process (l, r, s);

        // Neither a record prepared for another rate nor an unprepared one
        // resizes anything here.
        zorvel::processPostFxSample (l, r, s, rig.frame, *rig.state, 48000.0, 120.0);
        zorvel::processPostFxSample (l, r, s, rig.frame, unprepared, 44100.0, 120.0);
    }
    // The idle advance and the clearing are held to the same rule as the frame processing.
    zorvel::advancePostFxIdle (*rig.state, s, rig.frame, 4096, 44100.0, 120.0);
    rig.state->clearSignalHistory();
    EXPECT_EQ (check.allocations(), 0u);
    EXPECT_EQ (check.locks(), 0u);
    // Shows that the unprepared record was really left unsized, not prepared on its first frame.
    EXPECT_TRUE (unprepared.delayLineL.empty());
}

TEST (PostFxChain, UnpreparedRecordPassesFramesThrough)
{
    PostFxState state;
    const auto s = everythingOn();
    const ModulationFrame frame;
    for (int i = 0; i < 100; ++i)
    {
        // Set anew for each frame, because the call writes its result into these two variables.
        float l = 0.3f, r = -0.2f;
        zorvel::processPostFxSample (l, r, s, frame, state, 44100.0, 120.0);
        EXPECT_EQ (l, 0.3f);
        EXPECT_EQ (r, -0.2f);
    }
}

TEST (PostFxChain, RecordKeepsItsPreparedRateUntilPreparedAgain)
{
    // Within 1 Hz the caller's rate is used; beyond, the record runs at the
    // rate its lines were sized for, so a 0.1 s echo stays 4410 samples long.
    struct Case { double callerRate; double echoAt; };
    // At 44100.9 the caller's rate is used and 0.1 s is 4410.09 samples. At 48000 it is ignored;
    // otherwise the echo would come at 4800.
    const Case cases[] = { { 44100.0, 4410.0 }, { 44100.9, 4410.09 }, { 48000.0, 4410.0 }, { 22050.0, 4410.0 } };
    for (const auto& c : cases)
    {
        auto s = quietCatSettings();
        s.delayMix = 1.0f;
        s.delayFeedback = 0.0f;
        s.delayTime = 0.1f;
        FxRig rig (44100.0);
        rig.sampleRate = c.callerRate;
        // Long enough for the read heads to settle from their starting times to 0.1 s.
        rig.silence (0.6, s);
        const auto out = rig.run (impulse (5000, 1.0f, 0.0f), s);
        const long onset = firstAbove (out.left, 1.0e-3f);
        // Fatal, because the onset is used as an index just below.
        ASSERT_GT (onset, 0);
        // An echo between two samples is spread over both, so their weighted mean gives its true
        // place: weights of 0.91 at 4410 and 0.09 at 4411 give 4410.09.
        const double centroid = (onset * std::abs (out.left[(size_t) onset]) + (onset + 1) * std::abs (out.left[(size_t) onset + 1]))
                                / (std::abs (out.left[(size_t) onset]) + std::abs (out.left[(size_t) onset + 1]));
        EXPECT_NEAR (centroid, c.echoAt, 0.02) << c.callerRate;
        EXPECT_EQ (rig.state->sampleRate, 44100.0);
    }
}

TEST (PostFxChain, ClearingTheHistorySilencesEveryStageButKeepsThePhases)
{
    auto s = everythingOn();
    s.filterType = 6; // comb: a line of its own
    FxRig rig;
    // Fills the comb, delay, predelay, bend and reverb memories, so the clearing has something to
    // remove.
    rig.run (noise (30000, 0.5f, 17), s);

    auto& st = *rig.state;
    // Phases, read heads and the random seed are positions, not sound. Clearing must leave them,
    // or the modulation would jump.
    const double autoModPhase = st.autoModPhase, warbleL = st.warblePhaseL, bend = st.bendPhase;
    const double readL = st.delayReadL;
    const auto seed = st.autoModSeed;
    st.clearSignalHistory();
    EXPECT_EQ (st.autoModPhase, autoModPhase);
    EXPECT_EQ (st.warblePhaseL, warbleL);
    EXPECT_EQ (st.bendPhase, bend);
    EXPECT_EQ (st.delayReadL, readL);
    EXPECT_EQ (st.autoModSeed, seed);

    // One second of silent input. The energy must be exactly zero, so a single sample left behind
    // in any line would fail.
    const auto out = rig.run (StereoSignal (44100), s);
    EXPECT_EQ (energy (out.left, 0, out.size()), 0.0);
    EXPECT_EQ (energy (out.right, 0, out.size()), 0.0);
}

TEST (PostFxChain, IdleAdvanceMatchesRunningTheChainOnSilence)
{
    struct Case { const char* name; RenderSettings settings; };
    auto running = everythingOn();
    running.delayWarbleL = running.delayWarbleR = 0.0f; // read heads then settle exactly
    auto quietStages = running;
    quietStages.filterMix = 0.0f; // modulator frozen
    quietStages.reverbMix = 0.0f; // with the slot below, the reverb and its bend stay off
    auto synced = running;
    synced.filterAutoModRate = -2.0f; // 1/16 triplet
    synced.delayStereoMode = false;
    synced.delaySync = true;
    synced.delayDivision = 5;

    const Case cases[] = { { "all stages", running }, { "filter and reverb skipped", quietStages }, { "synced", synced } };
    for (const auto& c : cases)
    {
        ModulationFrame frame;
        // Modulation is included because both ways of advancing have to apply it when they work
        // out the delay time and whether the reverb runs.
        frame.amount[zorvel::modDelayTime] = 0.2f;
        frame.amount[zorvel::modReverbMix] = -0.1f;

        FxRig chain (44100.0, 132.0), idle (44100.0, 132.0);
        chain.frame = frame;
        // 300 blocks of 441 frames are 132300 frames, 3 s at 44100 Hz, for both rigs.
        const int blocks = 300, blockSize = 441;
        chain.silence (blocks * blockSize / 44100.0, c.settings);
        for (int b = 0; b < blocks; ++b)
            zorvel::advancePostFxIdle (*idle.state, c.settings, frame, blockSize, 44100.0, 132.0);

        const auto& a = *chain.state;
        const auto& i = *idle.state;
        // Adding a phase step per frame and advancing by whole blocks round differently, hence the
        // small tolerance.
        EXPECT_NEAR (i.autoModPhase, a.autoModPhase, 1.0e-7) << c.name;
        // Seed and held value must match exactly: one draw too many or too few gives a different
        // seed.
        EXPECT_EQ (i.autoModSeed, a.autoModSeed) << c.name;
        EXPECT_EQ (i.autoModHeld, a.autoModHeld) << c.name;
        EXPECT_NEAR (i.warblePhaseL, a.warblePhaseL, 1.0e-7) << c.name;
        EXPECT_NEAR (i.warblePhaseR, a.warblePhaseR, 1.0e-7) << c.name;
        EXPECT_NEAR (i.bendPhase, a.bendPhase, 1.0e-7) << c.name;
        // The chain glides towards its target and gets very close, while the idle advance puts the
        // heads there directly. The tolerance is a twentieth of a sample.
        EXPECT_NEAR (i.delayReadL, a.delayReadL, 0.05) << c.name;
        EXPECT_NEAR (i.delayReadR, a.delayReadR, 0.05) << c.name;
    }

    // The idle advance draws one sample-and-hold value per modulator cycle.
    auto s = everythingOn();
    s.filterAutoModRate = 10.0f;
    FxRig idle;
    // A positive rate is in Hz, so 10 Hz over 44100 frames makes ten cycles and ten draws.
    zorvel::advancePostFxIdle (*idle.state, s, {}, 44100, 44100.0, 120.0); // ten cycles
    juce::uint32 seed = 0x9e3779b9;
    // Repeats the generator's step by hand. The unsigned 32-bit arithmetic wraps on overflow, and
    // that is part of the sequence.
    for (int k = 0; k < 10; ++k)
        seed = seed * 1664525u + 1013904223u;
    EXPECT_EQ (idle.state->autoModSeed, seed);
}

TEST (PostFxChain, NaNInputCostsOneFrameAndNoStage)
{
    // A bad sample arriving at the chain shows in its own frame only: the
    // filter, the delay lines and the reverb all keep working.
    const auto s = everythingOn();
    auto in = noise (44100, 0.3f, 31);
    FxRig clean, poisoned;
    const auto reference = clean.run (in, s);
    // One bad sample, on the left side only; the right output has to stay finite even in that
    // frame.
    in.left[5000] = std::numeric_limits<float>::quiet_NaN();
    const auto out = poisoned.run (in, s);

    EXPECT_FALSE (std::isfinite (out.left[5000]));
    EXPECT_TRUE (allFinite (out.left, 5001));
    EXPECT_TRUE (allFinite (out.right));
    // Finite output alone could also be silence. Well after the bad frame, the energy must be
    // within 10 percent of the run without it.
    EXPECT_NEAR (energy (out.left, 30000, 44100) / energy (reference.left, 30000, 44100), 1.0, 0.1);
}

TEST (PostFxState, LineLengthsRoundHalvesToEven)
{
    // Comb line sr / 18, delay 2.1 sr, predelay 0.55 sr, bend 0.08 sr, each
    // with its floor; 44109 / 18 and 44127 / 18 fall exactly half-way.
    struct Case { double rate; size_t comb, delay, predelay, bend; };
    // 44109 / 18 is 2450.5 and goes down to the even 2450; 44127 / 18 is 2451.5 and goes up to
    // 2452. Rounding halves away from zero would give 2451 for the first.
    const Case cases[] = {
        { 8000.0, 444, 16800, 4400, 640 },
        { 44100.0, 2450, 92610, 24255, 3528 },
        { 44109.0, 2450, 92629, 24260, 3529 },
        { 44127.0, 2452, 92667, 24270, 3530 },
    };
    for (const auto& c : cases)
    {
        PostFxState st;
        st.prepare (c.rate);
        EXPECT_EQ (st.combLineL.size(), c.comb) << c.rate;
        EXPECT_EQ (st.combLineR.size(), c.comb) << c.rate;
        EXPECT_EQ (st.delayLineL.size(), c.delay) << c.rate;
        EXPECT_EQ (st.delayLineR.size(), c.delay) << c.rate;
        EXPECT_EQ (st.predelayLineL.size(), c.predelay) << c.rate;
        EXPECT_EQ (st.predelayLineR.size(), c.predelay) << c.rate;
        EXPECT_EQ (st.bendLineL.size(), c.bend) << c.rate;
        EXPECT_EQ (st.bendLineR.size(), c.bend) << c.rate;
    }
}

TEST (PostFxChain, IdleAdvanceOfAnEmptyBlockStillSettlesTheReadHeads)
{
    // An idle block without samples moves no phase, yet the read heads take
    // their targets: the first echo afterwards comes at the set time at once,
    // without a glide from the 0.25 s the record was prepared with.
    auto s = quietCatSettings();
    s.delayMix = 1.0f;
    s.delayFeedback = 0.0f;
    s.delayTime = 0.1f;
    FxRig rig;
    const double warbleL = rig.state->warblePhaseL, warbleR = rig.state->warblePhaseR;
    zorvel::advancePostFxIdle (*rig.state, s, {}, 0, 44100.0, 120.0);
    EXPECT_EQ (rig.state->warblePhaseL, warbleL);
    EXPECT_EQ (rig.state->warblePhaseR, warbleR);

    // Were the heads still gliding from 0.25 s (11025 samples on the left), the echo would come
    // late or not at all within these 5000 frames.
    const auto out = rig.run (impulse (5000, 1.0f, 1.0f), s);
    for (const auto* side : { &out.left, &out.right })
    {
        EXPECT_EQ (firstAbove (*side, 1.0e-3f, 1), 4410);
        EXPECT_NEAR ((*side)[4410], 1.0f, 1.0e-3f);
    }
}
