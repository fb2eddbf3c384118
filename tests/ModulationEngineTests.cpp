/*
 * Renders modulation frames one sample at a time from hand-built settings and measures what
 * reaches the target slots. A state object carries LFO phases, held random values, the step phase,
 * the envelope's sample count and the random generator from call to call, so reusing one continues
 * a run and a new one starts afresh. Small helpers collect one slot into a vector and turn it into
 * periods, frequencies or crossing times. The tests then cover the envelope, the step patterns and
 * the LFOs, followed by modulation of LFO rates, the order in which sources are summed and the
 * random shapes.
 */
#include "RealtimeGuard.h"
#include "engine/ModulationEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

// The modulation engine is exercised the way the block driver uses it: one call
// per sample with a settings snapshot built by hand. Behaviour is read back from
// the produced frames over time.

namespace
{
using Settings = zorvel::RenderSettings;
using Frame = zorvel::ModulationFrame;
using State = zorvel::ModEngineState;

constexpr int tPitch = zorvel::modPitch;
constexpr int tFilter = zorvel::modFilter;
constexpr int tDrive = zorvel::modDrive;
constexpr int tOutput = zorvel::modOutput;
constexpr int tComb = zorvel::modCombFeedback;
// Indexed by LFO number from 1 to 4. Entry 0 only fills the gap.
constexpr int rateTargetOf[5] { -1, zorvel::modLfo1Rate, zorvel::modLfo2Rate, zorvel::modLfo3Rate, zorvel::modLfo4Rate };

// The values are written straight into the wave settings, so their order has to match the engine's
// wave numbers.
enum Wave { sine, triangle, saw, square, sampleHold, smoothRandom };

/** Cat-level settings with every source silent (all depths and amounts at 0). */
Settings catLevel()
{
    Settings s;
    // Without this flag the engine returns zero frames and its state stands still, so a test built
    // on other settings would measure nothing.
    s.whiskelModeActive = true;
    return s;
}

// The tests fill this by position, so moving a field would silently change their meaning. Fields
// left out keep the defaults here: a bipolar 1 Hz sine at full depth on the filter slot.
struct Lfo
{
    float rate = 1.0f;
    int wave = sine;
    float depth = 1.0f;
    int target = tFilter;
    bool unipolar = false;
    // In degrees, so 90 starts a quarter of a cycle in.
    float phase = 0.0f;
    bool sync = false;
    // Index 6 is a quarter note, which at 120 BPM gives 2 Hz. It counts only while sync is on.
    int division = 6;
};

/** Writes one LFO's group of fields (n = 1..4). */
void setLfo (Settings& s, int n, const Lfo& l)
{
    // The settings hold separate named fields for the LFOs instead of an array. Taking references
    // lets one body fill whichever group the switch passes in.
    auto apply = [&l] (float& rate, bool& sync, int& division, float& phase, int& wave, float& depth, bool& unipolar, int& target)
    {
        rate = l.rate; sync = l.sync; division = l.division; phase = l.phase;
        wave = l.wave; depth = l.depth; unipolar = l.unipolar; target = l.target;
    };

    switch (n)
    {
        case 1: apply (s.lfo1Rate, s.lfo1Sync, s.lfo1Division, s.lfo1Phase, s.lfo1Wave, s.lfo1Depth, s.lfo1Unipolar, s.lfo1Target); break;
        case 2: apply (s.lfo2Rate, s.lfo2Sync, s.lfo2Division, s.lfo2Phase, s.lfo2Wave, s.lfo2Depth, s.lfo2Unipolar, s.lfo2Target); break;
        case 3: apply (s.lfo3Rate, s.lfo3Sync, s.lfo3Division, s.lfo3Phase, s.lfo3Wave, s.lfo3Depth, s.lfo3Unipolar, s.lfo3Target); break;
        default: apply (s.lfo4Rate, s.lfo4Sync, s.lfo4Division, s.lfo4Phase, s.lfo4Wave, s.lfo4Depth, s.lfo4Unipolar, s.lfo4Target); break;
    }
}

// Advances the caller's state by one sample per frame, so a second call with the same state
// carries on where the first stopped.
std::vector<Frame> renderFrames (const Settings& s, State& state, double sampleRate, double bpm, int count)
{
    std::vector<Frame> frames ((size_t) count);
    for (auto& f : frames)
        f = zorvel::renderModulationFrame (s, state, sampleRate, bpm);
    return frames;
}

std::vector<Frame> renderFrames (const Settings& s, double sampleRate, double bpm, int count)
{
    // A fresh state means phase 0, the envelope at its start and the generator at its seed.
    State state;
    return renderFrames (s, state, sampleRate, bpm, count);
}

// Renders whole frames and keeps one slot, so all sources still run and can act on one another.
std::vector<float> renderSlot (const Settings& s, State& state, int slot, double sampleRate, double bpm, int count)
{
    std::vector<float> out;
    out.reserve ((size_t) count);
    for (const auto& f : renderFrames (s, state, sampleRate, bpm, count))
        out.push_back (f.amount[slot]);
    return out;
}

std::vector<float> renderSlot (const Settings& s, int slot, double sampleRate, double bpm, int count)
{
    State state;
    return renderSlot (s, state, slot, sampleRate, bpm, count);
}

/** Sample indices at which a rising sawtooth starts a new cycle. */
std::vector<int> cycleStarts (const std::vector<float>& saw)
{
    std::vector<int> starts;
    // A wrap shows up as a fall between neighbours. With less than half a cycle per sample there
    // is one fall per wrap, even close to Nyquist. The start at sample 0 is not reported.
    for (size_t i = 1; i < saw.size(); ++i)
        if (saw[i] < saw[i - 1])
            starts.push_back ((int) i);
    return starts;
}

/** Mean period in seconds between successive events (needs two or more). */
double meanPeriod (const std::vector<int>& events, double sampleRate)
{
    // One event gives no interval. The 0 returned here makes sawFrequency() report 0 instead of
    // dividing by zero.
    if (events.size() < 2)
        return 0.0;
    // Averages over all intervals, which evens out rounding to whole samples: events at 100, 201
    // and 300 give 200 / 2 = 100 samples.
    return (double) (events.back() - events.front()) / (double) (events.size() - 1) / sampleRate;
}

/** Frequency of a sawtooth-shaped signal from its cycle starts. */
double sawFrequency (const std::vector<float>& saw, double sampleRate)
{
    const double period = meanPeriod (cycleStarts (saw), sampleRate);
    return period > 0.0 ? 1.0 / period : 0.0;
}

/** Frequency of an LFO sawtooth over a short stretch without a wrap, from its
    slope (at depth 1 the saw spans 2 per cycle). */
double slopeFrequency (const std::vector<float>& saw, int index, double sampleRate, int span = 1)
{
    // A 0.5 Hz saw climbs 2 x 0.5 / 48000 per sample, and dividing by 2 and multiplying by the
    // sample rate gives 0.5 back. A wrap inside the span would make the result wrong.
    return (double) (saw[(size_t) (index + span)] - saw[(size_t) index]) / 2.0 * sampleRate / span;
}

/** Sample indices at which a signal rises through a level. */
std::vector<int> risingCrossings (const std::vector<float>& v, float level)
{
    std::vector<int> at;
    // Needs one sample below the level and the next at or above it, so a signal that stays up
    // counts once and one that starts above does not count.
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i - 1] < level && v[i] >= level)
            at.push_back ((int) i);
    return at;
}

// Returns the first index at or after from whose value passes, or -1 if there is none. The
// predicate is a plain function pointer, so a lambda passed here cannot capture anything.
int firstIndex (const std::vector<float>& v, int from, bool (*pred) (float))
{
    for (size_t i = (size_t) std::max (0, from); i < v.size(); ++i)
        if (pred (v[i]))
            return (int) i;
    return -1;
}

// Compares for exact equality, since a state left alone or reset must match bit for bit. The
// expectations do not stop at the first difference, so a failure lists all fields that moved.
void expectSameState (const State& a, const State& b)
{
    for (int n = 0; n < 4; ++n)
    {
        EXPECT_EQ (a.lfoPhase[n], b.lfoPhase[n]);
        EXPECT_EQ (a.lfoHeld[n], b.lfoHeld[n]);
        EXPECT_EQ (a.lfoSmooth[n].from, b.lfoSmooth[n].from);
        EXPECT_EQ (a.lfoSmooth[n].to, b.lfoSmooth[n].to);
        EXPECT_EQ (a.lfoSmoothPrimed[n], b.lfoSmoothPrimed[n]);
        EXPECT_EQ (a.lfoLastValue[n], b.lfoLastValue[n]);
    }
    EXPECT_EQ (a.stepPhase, b.stepPhase);
    EXPECT_EQ (a.envelopeSamples, b.envelopeSamples);
    EXPECT_EQ (a.randomState, b.randomState);
}

/** Settings with every source busy, for tests that need a lively engine. */
Settings everythingMoving()
{
    auto s = catLevel();
    setLfo (s, 1, { 3.0f, sine, 0.5f, tPitch });
    // The rate targets chain the sources together: LFO 2 drives LFO 1, LFO 4 drives LFO 3, and the
    // envelope drives LFO 2.
    setLfo (s, 2, { 5.0f, sampleHold, 0.7f, zorvel::modLfo1Rate });
    setLfo (s, 3, { 2.0f, smoothRandom, 0.4f, tDrive });
    // By position: unipolar, 45 degrees of phase, synced, division 3. The negative depth slows LFO
    // 3 down.
    setLfo (s, 4, { 7.0f, square, -0.3f, zorvel::modLfo3Rate, true, 45.0f, true, 3 });
    s.modEnvAmount = 0.8f;
    // Mode 2 repeats, so the envelope keeps moving however long a test runs.
    s.modEnvMode = 2;
    s.modEnvTarget = zorvel::modLfo2Rate;
    s.stepDepth = 0.6f;
    s.stepPattern = 4;
    s.stepTarget = tOutput;
    return s;
}
} // namespace

//==============================================================================
TEST (ModulationEngine, BaseLevelGivesZeroFramesAndLeavesStateStill)
{
    auto lively = everythingMoving();

    // Bring the state somewhere non-trivial first.
    State state;
    renderFrames (lively, state, 48000.0, 120.0, 30000);
    // A copy taken after 30000 frames, when phases, held values and the generator have left their
    // reset values. Comparing with a fresh state would not show whether the switched-off engine
    // resets them.
    const State before = state;

    auto base = lively;
    base.whiskelModeActive = false;

    for (const auto& f : renderFrames (base, state, 48000.0, 120.0, 4800))
        for (float v : f.amount)
            ASSERT_EQ (v, 0.0f);

    expectSameState (state, before);
}

TEST (ModulationEngine, DefaultStateIsTheResetState)
{
    State state;
    renderFrames (everythingMoving(), state, 44100.0, 120.0, 10000);
    state.reset();
    expectSameState (state, State {});
    // The seed is pinned because the random tests below compare with fixed draws that follow from
    // it.
    EXPECT_EQ (state.randomState, 0x13579bdfu);
    EXPECT_EQ (state.envelopeSamples, 0);
}

TEST (ModulationEngine, PerSampleCallNeitherAllocatesNorLocks)
{
    const auto s = everythingMoving();
    State state;
    Frame sink;

    // Created after the settings, state and frame, so that only the loop is watched. Nothing
    // inside its scope may allocate before the counts are read.
    zorvel::test::ScopedRealtimeCheck check;
    for (int i = 0; i < 48000; ++i)
        sink = zorvel::renderModulationFrame (s, state, 48000.0, 133.0);

    EXPECT_EQ (check.allocations(), 0u);
    EXPECT_EQ (check.locks(), 0u);
    EXPECT_TRUE (std::isfinite (sink.amount[tPitch]));
}

//==============================================================================
TEST (ModulationEngine, EnvelopeModesShapeRiseFallAndRepeat)
{
    struct Case
    {
        const char* name;
        int mode;
        float attack, release;
        bool attackSync; int attackDivision;
        bool releaseSync; int releaseDivision;
        double bpm;
        double peakAt;   // seconds until the envelope first reaches its top
        double zeroAt;   // seconds until it is back at 0 after the top (< 0: never)
        double period;   // repeat period (0: does not repeat)
        // Read only for cases that do not repeat. The -1 in the cycling rows is not compared with
        // anything.
        float lateValue; // value 3 s after the note
    };

    // Synced times follow from the tempo: at 120 BPM division 6 lasts 0.5 s and 7 lasts 1 s, so
    // the peak is at 0.5 and the end at 1.5. At 60 BPM both double, to 1.0 and 3.0.
    const Case cases[] {
        { "1 Shot rises then holds", 0, 0.05f, 0.5f, false, 0, false, 6, 120.0, 0.05, -1.0, 0.0, 1.0f },
        { "1 Shot ignores release", 0, 0.4f, 0.005f, false, 0, false, 6, 120.0, 0.4, -1.0, 0.0, 1.0f },
        { "Bounce rises, falls, stays 0", 1, 0.05f, 0.5f, false, 0, false, 6, 120.0, 0.05, 0.55, 0.0, 0.0f },
        { "Cycling repeats every 550 ms", 2, 0.05f, 0.5f, false, 0, false, 6, 120.0, 0.05, 0.55, 0.55, -1.0f },
        { "Cycling at shortest times repeats every 6 ms", 2, 0.001f, 0.005f, false, 0, false, 6, 120.0, 0.001, 0.006, 0.006, -1.0f },
        { "Bounce synced at 120 BPM", 1, 0.05f, 0.5f, true, 6, true, 7, 120.0, 0.5, 1.5, 0.0, 0.0f },
        { "Bounce synced at 60 BPM", 1, 0.05f, 0.5f, true, 6, true, 7, 60.0, 1.0, 3.0, 0.0, 0.0f },
        { "Synced attack, free release", 1, 0.05f, 0.2f, true, 4, false, 7, 120.0, 0.25, 0.45, 0.0, 0.0f },
        { "Cycling synced 1/16 + 1/16 at 150 BPM", 2, 0.05f, 0.5f, true, 2, true, 2, 150.0, 0.1, 0.2, 0.2, -1.0f },
    };

    constexpr double sr = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = catLevel();
        s.modEnvMode = c.mode;
        s.modEnvAttack = c.attack;
        s.modEnvRelease = c.release;
        s.modEnvAttackSync = c.attackSync;
        s.modEnvAttackDivision = c.attackDivision;
        s.modEnvReleaseSync = c.releaseSync;
        s.modEnvReleaseDivision = c.releaseDivision;
        s.modEnvAmount = 1.0f;
        s.modEnvTarget = tFilter;

        // 3.6 seconds reach past the late check at 3 s and hold six full periods of the 550 ms
        // cycle.
        const auto env = renderSlot (s, tFilter, sr, c.bpm, (int) (3.6 * sr));
        // One percent of the attack, but at least half a millisecond, since the top is detected at
        // 0.999 and lands on a whole sample.
        const double tolerance = std::max (0.0005, 0.01 * c.peakAt);

        // The first frame shows the envelope before it has advanced, so the start is exactly 0.
        EXPECT_EQ (env[0], 0.0f);
        for (float v : env)
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f);

        const int top = firstIndex (env, 0, [] (float v) { return v >= 0.999f; });
        ASSERT_GE (top, 0);
        EXPECT_NEAR (top / sr, c.peakAt, tolerance);

        // Halfway up at half the attack: the rise is a straight line.
        EXPECT_NEAR (env[(size_t) (c.peakAt * 0.5 * sr)], 0.5f, 0.01f);

        // Searches from the top onwards, because the envelope is also near 0 at the start of its
        // rise.
        const int zero = firstIndex (env, top, [] (float v) { return v <= 0.001f; });
        if (c.zeroAt < 0.0)
        {
            // A one-shot envelope holds its top, so no value near 0 may follow.
            EXPECT_EQ (zero, -1);
        }
        else
        {
            ASSERT_GE (zero, 0);
            EXPECT_NEAR (zero / sr, c.zeroAt, std::max (0.0005, 0.01 * c.zeroAt));
        }

        const auto rises = risingCrossings (env, 0.5f);
        if (c.period > 0.0)
        {
            ASSERT_GE (rises.size(), 3u);
            EXPECT_NEAR (meanPeriod (rises, sr), c.period, 0.0002);
        }
        else
        {
            // A single rise through the middle shows that the envelope did not start again by
            // itself.
            EXPECT_EQ (rises.size(), 1u);
            EXPECT_NEAR (env[(size_t) (3.0 * sr)], c.lateValue, 1e-6f);
        }
    }
}

TEST (ModulationEngine, EnvelopeAmountScalesAndRestartsWithTheNote)
{
    constexpr double sr = 48000.0;
    auto s = catLevel();
    s.modEnvMode = 0;
    s.modEnvAttack = 0.05f;
    s.modEnvAmount = -0.5f;
    s.modEnvTarget = tComb;
    // A witness on another slot: if restarting the envelope also touched the LFO, its saw would
    // jump.
    setLfo (s, 1, { 1.0f, saw, 1.0f, tPitch });

    State state;
    const auto first = renderFrames (s, state, sr, 120.0, (int) (0.2 * sr));
    EXPECT_NEAR (first.back().amount[tComb], -0.5f, 1e-6f);
    const float lfoBeforeNote = first.back().amount[tPitch];

    // A new note restarts the envelope only; the LFO runs on.
    state.envelopeSamples = 0;
    const auto second = renderFrames (s, state, sr, 120.0, (int) (0.2 * sr));
    EXPECT_EQ (second.front().amount[tComb], 0.0f);
    // Half way through the 50 ms attack the envelope is at 0.5, and the amount of -0.5 turns that
    // into -0.25.
    EXPECT_NEAR (second[(size_t) (0.025 * sr)].amount[tComb], -0.25f, 0.001f);
    EXPECT_NEAR (second.back().amount[tComb], -0.5f, 1e-6f);
    // A 1 Hz saw climbs by 2 per second, so one sample adds 2 / 48000. Only 0.4 seconds are
    // rendered in total, so no wrap gets in the way.
    EXPECT_NEAR (second.front().amount[tPitch], lfoBeforeNote + 2.0f / (float) sr, 1e-4f);
}

//==============================================================================
TEST (ModulationEngine, StepPatternsPlayTheirEightValues)
{
    struct Case { const char* name; int pattern; float depth; float values[8]; };
    // Up rises in equal steps from -1 to 1, so step k is -1 + 2k / 7 and step 1 is -0.714286. The
    // depth scales the value, and a negative one flips it.
    const Case cases[] {
        { "Up", 0, 1.0f, { -1.0f, -0.714286f, -0.428571f, -0.142857f, 0.142857f, 0.428571f, 0.714286f, 1.0f } },
        { "Down", 1, 1.0f, { 1.0f, 0.714286f, 0.428571f, 0.142857f, -0.142857f, -0.428571f, -0.714286f, -1.0f } },
        { "Alternate", 2, 1.0f, { -1, 1, -1, 1, -1, 1, -1, 1 } },
        { "Pulse", 3, 1.0f, { 1, 1, 1, 1, -1, -1, -1, -1 } },
        { "Random", 4, 1.0f, { -0.82f, 0.31f, 0.94f, -0.17f, 0.58f, -0.64f, 0.08f, 0.73f } },
        { "Stairs", 5, 1.0f, { -1, -1, -0.33f, -0.33f, 0.33f, 0.33f, 1, 1 } },
        { "Up at half depth", 0, 0.5f, { -0.5f, -0.357143f, -0.214286f, -0.071429f, 0.071429f, 0.214286f, 0.357143f, 0.5f } },
        { "Pulse inverted", 3, -1.0f, { -1, -1, -1, -1, 1, 1, 1, 1 } },
    };

    constexpr double sr = 48000.0;
    const double stepSeconds = 1.0 / 2.0 / 8.0; // 2 Hz cycle, 62.5 ms per step

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = catLevel();
        // The step rate is used only with sync off. The rate counts whole eight-step cycles, not
        // steps.
        s.stepSync = false;
        s.stepRate = 2.0f;
        s.stepPattern = c.pattern;
        s.stepDepth = c.depth;
        s.stepTarget = tDrive;

        const auto v = renderSlot (s, tDrive, sr, 120.0, (int) (2.0 * sr));
        // Four cycles show that the pattern repeats after its eighth step.
        for (int cycle = 0; cycle < 4; ++cycle)
            for (int k = 0; k < 8; ++k)
                EXPECT_NEAR (v[(size_t) (((cycle * 8 + k) + 0.5) * stepSeconds * sr)], c.values[k], 1e-5f) << "cycle " << cycle << " step " << k;
    }
}

TEST (ModulationEngine, StepLengthFollowsRateOrTempo)
{
    struct Case { const char* name; bool sync; float rate; int division; double bpm; double stepSeconds; };
    // The division or rate sets the length of the whole cycle, and a step is an eighth of it: 1/1
    // at 120 BPM lasts 2 s, so a step lasts 0.25 s.
    const Case cases[] {
        { "free 2 Hz", false, 2.0f, 4, 120.0, 0.0625 },
        { "free 30 Hz", false, 30.0f, 4, 120.0, 1.0 / 240.0 },
        { "free 0.5 Hz, tempo ignored", false, 0.5f, 4, 77.0, 0.25 },
        { "1/1 at 120 BPM lasts the whole cycle", true, 2.0f, 8, 120.0, 0.25 },
        { "1/8 at 120 BPM", true, 2.0f, 4, 120.0, 0.25 / 8.0 },
        { "1/8 at 90 BPM", true, 2.0f, 4, 90.0, 1.0 / 3.0 / 8.0 },
        { "1/4T at 140 BPM", true, 2.0f, 5, 140.0, 60.0 / 140.0 * 2.0 / 3.0 / 8.0 },
        { "1/4 with no usable tempo counts 120 BPM", true, 2.0f, 6, std::numeric_limits<double>::quiet_NaN(), 0.5 / 8.0 },
    };

    constexpr double sr = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = catLevel();
        s.stepSync = c.sync;
        s.stepRate = c.rate;
        s.stepDivision = c.division;
        s.stepPattern = 0; // Up: every step differs from its neighbour
        s.stepDepth = 1.0f;
        s.stepTarget = tFilter;

        // Three cycles make 24 steps, and the few extra samples cover rounding of the last edge.
        const auto v = renderSlot (s, tFilter, sr, c.bpm, (int) (c.stepSeconds * 8 * 3 * sr) + 10);
        std::vector<int> changes;
        // Counting changes works because in the Up pattern neighbouring steps differ, and so do
        // the last step and the first.
        for (size_t i = 1; i < v.size(); ++i)
            if (v[i] != v[i - 1])
                changes.push_back ((int) i);

        ASSERT_GE (changes.size(), 20u);
        // The mean step length may be off by one sample at most. At 30 Hz a step is 1 / 240 s, or
        // 200 samples.
        EXPECT_NEAR (meanPeriod (changes, sr), c.stepSeconds, 1.0 / sr);
        EXPECT_FLOAT_EQ (v.front(), -1.0f);
    }
}

TEST (ModulationEngine, StepPatternValueHoldsOutOfRangeInputs)
{
    // A step index outside 0 to 7 is held to the nearest end, and so is a pattern number outside 0
    // to 5: step 12 reads step 7, and pattern 9 reads pattern 5.
    EXPECT_FLOAT_EQ (zorvel::stepPatternValue (0, -3), -1.0f);
    EXPECT_FLOAT_EQ (zorvel::stepPatternValue (0, 12), 1.0f);
    EXPECT_FLOAT_EQ (zorvel::stepPatternValue (9, 0), -1.0f);      // Stairs
    EXPECT_FLOAT_EQ (zorvel::stepPatternValue (-1, 1), -5.0f / 7.0f); // Up
}

//==============================================================================
TEST (ModulationEngine, LfoShapesPolarityPhaseAndDepth)
{
    struct Case
    {
        const char* name;
        int wave; bool unipolar; float phase; float depth;
        // The LFO runs at 1 Hz, so first is sample 0 and atQuarter is a quarter of a second later.
        float first, atQuarter, lowest, highest, mean;
    };

    // Unipolar moves the wave to 0 to 1 before the depth is applied. The inverted unipolar
    // triangle is at its middle after a quarter, so it gives 0.5 x -1 = -0.5.
    const Case cases[] {
        { "Sine", sine, false, 0, 1, 0, 1, -1, 1, 0 },
        { "Sine from 90 degrees", sine, false, 90, 1, 1, 0, -1, 1, 0 },
        { "Sine unipolar", sine, true, 0, 1, 0.5f, 1, 0, 1, 0.5f },
        { "Triangle starts at its trough", triangle, false, 0, 1, -1, 0, -1, 1, 0 },
        { "Triangle from 180 degrees", triangle, false, 180, 1, 1, 0, -1, 1, 0 },
        { "Triangle unipolar, inverted", triangle, true, 0, -1, 0, -0.5f, -1, 0, -0.5f },
        { "Saw", saw, false, 0, 1, -1, -0.5f, -1, 1, 0 },
        { "Saw at half depth, inverted", saw, false, 0, -0.5f, 0.5f, 0.25f, -0.5f, 0.5f, 0 },
        { "Saw from 360 degrees is the plain saw", saw, false, 360, 1, -1, -0.5f, -1, 1, 0 },
        { "Square", square, false, 0, 1, 1, 1, -1, 1, 0 },
        { "Square from 225 degrees", square, false, 225, 1, -1, -1, -1, 1, 0 },
        { "Square unipolar at 0.3 depth", square, true, 0, 0.3f, 0.3f, 0.3f, 0, 0.3f, 0.15f },
    };

    constexpr double sr = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = catLevel();
        setLfo (s, 1, { 1.0f, c.wave, c.depth, tOutput, c.unipolar, c.phase });

        // Exactly one second, which is one whole cycle. A partial cycle would shift the mean.
        const auto v = renderSlot (s, tOutput, sr, 120.0, (int) sr);
        const double mean = std::accumulate (v.begin(), v.end(), 0.0) / (double) v.size();

        EXPECT_NEAR (v.front(), c.first, 1e-4f);
        EXPECT_NEAR (v[(size_t) (sr / 4)], c.atQuarter, 1e-4f);
        // A sampled wave may stop just short of its end: the saw's last sample is 2 / 48000 below
        // 1, well inside this tolerance.
        EXPECT_NEAR (*std::min_element (v.begin(), v.end()), c.lowest, 1e-3f);
        EXPECT_NEAR (*std::max_element (v.begin(), v.end()), c.highest, 1e-3f);
        EXPECT_NEAR (mean, c.mean, 1e-3);
    }
}

TEST (ModulationEngine, LfoRatesFollowRateOrTempo)
{
    struct Case
    {
        const char* name;
        int lfo; bool sync; float rate; int division; double bpm; double sampleRate;
        bool pushedUp; // the envelope drives the LFO's rate to the top (factor 16)
        double expectedHz;
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A synced rate is one over the note length: 1/64 at 120 BPM lasts 0.03125 s, which gives 32
    // Hz. In the 32 kHz case, 15968 Hz is 0.499 of the sample rate.
    const Case cases[] {
        { "free 0.5 Hz", 1, false, 0.5f, 6, 120.0, 48000.0, false, 0.5 },
        { "free 7.3 Hz, tempo ignored", 2, false, 7.3f, 6, 60.0, 44100.0, false, 7.3 },
        { "1/64 at 120 BPM", 1, true, 0.5f, 19, 120.0, 48000.0, false, 32.0 },
        { "1/4 at 120 BPM, own rate ignored", 2, true, 5.0f, 6, 120.0, 48000.0, false, 2.0 },
        { "1/4 at 90 BPM", 3, true, 0.5f, 6, 90.0, 48000.0, false, 1.5 },
        { "1/1 at 120 BPM", 4, true, 0.5f, 8, 120.0, 48000.0, false, 0.5 },
        { "1/2T at 120 BPM", 1, true, 0.5f, 13, 120.0, 44100.0, false, 1.5 },
        { "1/8T at 120 BPM", 2, true, 0.5f, 3, 120.0, 44100.0, false, 6.0 },
        { "1/4 with NaN tempo counts 120", 3, true, 0.5f, 6, nan, 48000.0, false, 2.0 },
        { "1/4 with zero tempo counts 120", 4, true, 0.5f, 6, 0.0, 48000.0, false, 2.0 },
        { "1/4 at 1000 BPM is held to 400", 1, true, 0.5f, 6, 1000.0, 48000.0, false, 400.0 / 60.0 },
        { "1/4 at 10 BPM is held to 20", 2, true, 0.5f, 6, 10.0, 48000.0, false, 1.0 / 3.0 },
        { "22 kHz pushed up stays at 22 kHz", 3, false, 22000.0f, 6, 120.0, 44100.0, true, 22000.0 },
        { "22 kHz pushed up at 32 kHz stops below Nyquist", 4, false, 22000.0f, 6, 120.0, 32000.0, true, 15968.0 },
        { "1 kHz pushed up by 16", 1, false, 1000.0f, 6, 120.0, 48000.0, true, 16000.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = catLevel();
        setLfo (s, c.lfo, { c.rate, saw, 1.0f, tFilter, false, 0.0f, c.sync, c.division });
        if (c.pushedUp)
        {
            // A one-shot envelope with the shortest attack climbs within 1 ms and stays at 1,
            // which holds the rate factor at 16 for the measurement.
            s.modEnvMode = 0;
            s.modEnvAttack = 0.001f;
            s.modEnvAmount = 1.0f;
            s.modEnvTarget = rateTargetOf[c.lfo];
        }

        State state;
        // 10 ms go by before the measurement, so the envelope's rise is over and the rate is
        // constant.
        const int settle = (int) (0.01 * c.sampleRate);
        renderFrames (s, state, c.sampleRate, c.bpm, settle);
        // At least three and a half cycles, so there are at least three cycle starts to average,
        // and not less than 0.1 s, so that fast rates are averaged over many.
        const double seconds = std::max (3.5 / c.expectedHz, 0.1);
        const auto v = renderSlot (s, state, tFilter, c.sampleRate, c.bpm, (int) (seconds * c.sampleRate));

        EXPECT_NEAR (sawFrequency (v, c.sampleRate), c.expectedHz, c.expectedHz * 0.002);
    }
}

//==============================================================================
TEST (ModulationEngine, EnvelopeAimedAtLfoRateSpeedsItUp)
{
    constexpr double sr = 48000.0;
    auto s = catLevel();
    setLfo (s, 1, { 0.5f, saw, 1.0f, tPitch });
    s.modEnvMode = 0;
    s.modEnvAttack = 0.05f;
    s.modEnvAmount = 1.0f;
    s.modEnvTarget = zorvel::modLfo1Rate;

    State state;
    const auto start = renderSlot (s, state, tPitch, sr, 120.0, (int) (0.1 * sr));
    // The envelope is still at 0 here, so the saw runs at its own rate.
    EXPECT_NEAR (slopeFrequency (start, 0, sr), 0.5, 0.01);
    // Full modulation means four octaves, a factor of 16. At half the envelope that is 2 to the
    // power 2, which takes 0.5 Hz to 2 Hz.
    EXPECT_NEAR (slopeFrequency (start, (int) (0.025 * sr), sr), 2.0, 0.05); // halfway up: 2^2

    const auto later = renderSlot (s, state, tPitch, sr, 120.0, (int) sr);
    // The envelope now holds at 1, and 0.5 x 16 gives 8 Hz.
    EXPECT_NEAR (sawFrequency (later, sr), 8.0, 0.02);
}

TEST (ModulationEngine, LfoModulatesAnotherLfosRateFromItsPreviousOutput)
{
    struct Case
    {
        const char* name;
        int carrier, modulator;
        float modulatorDepth;
        bool modulatorUnipolar;
        // Equal to 2 to the power 4 x depth: a depth of -0.25 gives 2 to the power -1, or 0.5.
        double factor; // on the carrier's rate while the modulator sits at its top
    };

    const Case cases[] {
        { "LFO 2 drives LFO 1 fully", 1, 2, 1.0f, false, 16.0 },
        { "LFO 3 drives LFO 2 at half depth", 2, 3, 0.5f, false, 4.0 },
        { "LFO 1 drives LFO 4 at negative depth", 4, 1, -0.25f, false, 0.5 },
        { "LFO 4 drives LFO 3 fully down", 3, 4, -1.0f, false, 1.0 / 16.0 },
        { "unipolar LFO 1 drives LFO 3", 3, 1, 0.75f, true, 8.0 },
    };

    constexpr double sr = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = catLevel();
        setLfo (s, c.carrier, { 8.0f, saw, 1.0f, tFilter });
        // A slow square: at its top for the first five seconds.
        setLfo (s, c.modulator, { 0.1f, square, c.modulatorDepth, rateTargetOf[c.carrier], c.modulatorUnipolar });

        State state;
        // Four seconds end before the modulator's square falls at five, so the carrier's rate does
        // not change during the run.
        const auto v = renderSlot (s, state, tFilter, sr, 120.0, (int) (4.0 * sr));

        // The first sample still sees the modulator's previous (reset) output of 0.
        EXPECT_NEAR (slopeFrequency (v, 0, sr), 8.0, 0.02);
        // From the second sample on, the carrier runs at its modulated rate.
        EXPECT_NEAR (slopeFrequency (v, 1, sr, 100) / c.factor, 8.0, 0.02);
        // The slowest case runs at 0.5 Hz and wraps too seldom in four seconds to be counted well.
        // Its slope has been checked above.
        if (8.0 * c.factor >= 1.0)
        {
            EXPECT_NEAR (sawFrequency (v, sr), 8.0 * c.factor, 8.0 * c.factor * 0.01);
        }
    }
}

TEST (ModulationEngine, RateModulationsSumAndBothDirectionsWork)
{
    constexpr double sr = 48000.0;

    // Two LFOs at a quarter each on LFO 1's rate: together 2^(4 x 0.5) = 4.
    {
        auto s = catLevel();
        setLfo (s, 1, { 1.0f, saw, 1.0f, tFilter });
        setLfo (s, 2, { 0.1f, square, 0.25f, zorvel::modLfo1Rate });
        setLfo (s, 3, { 0.1f, square, 0.25f, zorvel::modLfo1Rate });
        EXPECT_NEAR (sawFrequency (renderSlot (s, tFilter, sr, 120.0, (int) (3.0 * sr)), sr), 4.0, 0.04);
    }

    // The step modulator on LFO 4's rate: Pulse at half depth gives 4x, then 1/4x.
    {
        auto s = catLevel();
        setLfo (s, 4, { 8.0f, saw, 1.0f, tFilter });
        s.stepSync = false;
        s.stepRate = 0.25f; // two seconds up, two seconds down
        s.stepPattern = 3;
        s.stepDepth = 0.5f;
        s.stepTarget = zorvel::modLfo4Rate;

        const auto v = renderSlot (s, tFilter, sr, 120.0, (int) (4.0 * sr));
        // Split where the Pulse pattern drops, so each part has one constant rate: 8 x 4 = 32 Hz,
        // then 8 / 4 = 2 Hz.
        const std::vector<float> up (v.begin(), v.begin() + (int) (2.0 * sr));
        const std::vector<float> down (v.begin() + (int) (2.0 * sr), v.end());
        EXPECT_NEAR (sawFrequency (up, sr), 32.0, 0.2);
        EXPECT_NEAR (sawFrequency (down, sr), 2.0, 0.02);
    }
}

TEST (ModulationEngine, RateTargetsNeverReachTheFrame)
{
    auto s = catLevel();
    // The four LFOs modulate one another in a ring, and the envelope and steps join in, so all
    // sources are busy while the frame must stay empty.
    setLfo (s, 1, { 2.0f, sine, 1.0f, zorvel::modLfo2Rate });
    setLfo (s, 2, { 3.0f, square, 1.0f, zorvel::modLfo3Rate });
    setLfo (s, 3, { 4.0f, saw, 1.0f, zorvel::modLfo4Rate });
    setLfo (s, 4, { 5.0f, triangle, 1.0f, zorvel::modLfo1Rate });
    s.modEnvAmount = 1.0f;
    s.modEnvTarget = zorvel::modLfo1Rate;
    s.stepDepth = 1.0f;
    s.stepTarget = zorvel::modLfo2Rate;

    for (const auto& f : renderFrames (s, 48000.0, 120.0, 48000))
        for (float v : f.amount)
            ASSERT_EQ (v, 0.0f);
}

TEST (ModulationEngine, LfoAimedAtItsOwnRateActsOnPitch)
{
    constexpr double sr = 48000.0;
    for (int n = 1; n <= 4; ++n)
    {
        SCOPED_TRACE (n);
        auto s = catLevel();
        // An LFO may not drive itself. Its output goes to the pitch slot instead, and its own rate
        // has to stay at 2 Hz.
        setLfo (s, n, { 2.0f, saw, 1.0f, rateTargetOf[n] });
        const auto v = renderSlot (s, tPitch, sr, 120.0, (int) (2.0 * sr));
        EXPECT_FLOAT_EQ (v.front(), -1.0f);
        EXPECT_NEAR (sawFrequency (v, sr), 2.0, 0.01);
    }
}

//==============================================================================
TEST (ModulationEngine, SummedTargetsAreClampedInSourceOrder)
{
    struct Case
    {
        const char* name;
        float lfoDepth[4];
        float envAmount, stepDepth;
        int target;       // the one target every source aims at
        int slot;         // where the sum shows up
        float expected;
    };

    // Every source sits at +1 when sampled: square LFOs in their first half,
    // the envelope after its attack, the Pulse step pattern in its first half.
    const Case cases[] {
        { "two LFOs at 0.8 give 1, not 1.6", { 0.8f, 0.8f, 0, 0 }, 0, 0, tPitch, tPitch, 1.0f },
        { "then an LFO at -1 gives 0", { 0.8f, 0.8f, -1, 0 }, 0, 0, tPitch, tPitch, 0.0f },
        { "the envelope comes after the LFOs", { 0.8f, 0.8f, 0, 0 }, -1, 0, tPitch, tPitch, 0.0f },
        { "the step modulator comes last", { 1, 0, 0, 0 }, 1, -1, tFilter, tFilter, 0.0f },
        { "clamped at the bottom too", { -0.6f, -0.6f, 0, 0 }, 0, 0.3f, tDrive, tDrive, -0.7f },
        { "no clamp below the limits", { 0.3f, 0.3f, 0.3f, 0 }, 0, 0, tOutput, tOutput, 0.9f },
        { "everything together", { 0.25f, 0.25f, 0.25f, 0.25f }, 0.5f, -0.75f, tComb, tComb, 0.25f },
        { "a target past the list lands on the last slot", { 0.4f, 0, 0, 0 }, 0.2f, 0, 99, tComb, 0.6f },
        { "a negative target lands on Pitch", { 0, 0, 0, 0.5f }, 0, 0.25f, -4, tPitch, 0.75f },
    };

    constexpr double sr = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = catLevel();
        for (int n = 1; n <= 4; ++n)
            setLfo (s, n, { 0.25f, square, c.lfoDepth[n - 1], c.target });
        s.modEnvMode = 0;
        s.modEnvAttack = 0.001f;
        s.modEnvAmount = c.envAmount;
        s.modEnvTarget = c.target;
        s.stepSync = false;
        s.stepRate = 0.25f;
        s.stepPattern = 3;
        s.stepDepth = c.stepDepth;
        s.stepTarget = c.target;

        // 10 ms is past the 1 ms attack, so the envelope is at 1 in the last frame, the one that
        // is checked.
        const auto frames = renderFrames (s, sr, 120.0, (int) (0.01 * sr));
        const auto& f = frames.back();
        EXPECT_NEAR (f.amount[c.slot], c.expected, 1e-6f);
        // An out-of-range target must be moved to a single slot and leave no trace in the others.
        for (int i = 0; i < zorvel::modTargetCount; ++i)
        {
            if (i != c.slot)
            {
                EXPECT_EQ (f.amount[i], 0.0f) << "slot " << i;
            }
        }
    }
}

TEST (ModulationEngine, ASlotIsSetWhateverItHeldBefore)
{
    // A renderer uses its frames again from run to run: what a target's slot held before
    // never leaks into the next frame, and a depth made by hand beyond the range is still
    // held to -1..1. Square LFOs sit at +1 on their first sample.
    struct Case { const char* name; float depth; int lfos; float expected; };
    const Case cases[] {
        { "one LFO sets its slot", 0.5f, 1, 0.5f },
        { "a depth beyond the range is held", 2.0f, 1, 1.0f },
        { "two LFOs in one slot are summed and held", 0.75f, 2, 1.0f },
        { "below zero", -0.25f, 2, -0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto s = catLevel();
        // The LFOs above this count keep depth 0 and add nothing.
        for (int n = 1; n <= c.lfos; ++n)
            setLfo (s, n, { 0.25f, square, c.depth, tFilter });

        // Splits the work in two: settings, sample rate and tempo go into a plan once, and the
        // frame call then needs only the plan and the state.
        const auto plan = zorvel::planModulation (s, 48000.0, 120.0);
        State state;
        Frame frame;
        frame.amount[tFilter] = 0.7f; // left from an earlier frame
        // This overload writes into a frame the caller already owns. If it added to the old 0.7,
        // the first case would give 1.0 instead of 0.5.
        zorvel::renderModulationFrame (plan, state, frame);
        EXPECT_EQ (frame.amount[tFilter], c.expected);
    }
}

//==============================================================================
TEST (ModulationEngine, SampleAndHoldTakesSuccessiveGeneratorDraws)
{
    // The first draws of the engine's generator from its reset seed.
    const float draws[] { -0.30652723f, 0.32770392f, -0.22288831f, -0.61993921f, 0.26342747f, -0.06893343f };

    constexpr double sr = 1024.0; // 8 Hz: exactly 128 samples per cycle
    auto s = catLevel();
    setLfo (s, 1, { 8.0f, sampleHold, 1.0f, tPitch, false, 180.0f }); // the phase offset does not move the hold
    setLfo (s, 2, { 8.0f, sampleHold, 1.0f, tFilter });

    const auto frames = renderFrames (s, sr, 120.0, 128 * 4 + 10);

    // Nothing is held before the first cycle ends.
    for (int i = 0; i < 127; ++i)
    {
        // Indices 0 to 126 still give 0. The 128th call completes the cycle, and its frame at
        // index 127 already carries the new draw.
        ASSERT_EQ (frames[(size_t) i].amount[tPitch], 0.0f);
        ASSERT_EQ (frames[(size_t) i].amount[tFilter], 0.0f);
    }

    // Both wrap on the same samples: LFO 1 draws first, then LFO 2.
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        const auto& f = frames[(size_t) (127 + 128 * cycle)];
        // The last frame before the next wrap, 127 samples on, where the held value must be
        // unchanged.
        const auto& end = frames[(size_t) (127 + 128 * cycle + 127)];
        // The LFOs share one generator, so a wrap uses up two draws: cycle 1 gives draws 2 and 3.
        // Handling the LFOs in another order would swap them.
        EXPECT_FLOAT_EQ (f.amount[tPitch], draws[2 * cycle]);
        EXPECT_FLOAT_EQ (f.amount[tFilter], draws[2 * cycle + 1]);
        EXPECT_EQ (end.amount[tPitch], f.amount[tPitch]);
        EXPECT_EQ (end.amount[tFilter], f.amount[tFilter]);
    }
}

TEST (ModulationEngine, SampleAndHoldSpreadsOverTheWholeRange)
{
    auto s = catLevel();
    // Close to a new draw every second sample, so 200000 samples hold about 100000 draws, enough
    // to come near both ends of the range.
    setLfo (s, 2, { 4000.0f, sampleHold, 1.0f, tDrive });
    const auto v = renderSlot (s, tDrive, 8000.0, 120.0, 200000);

    double sum = 0.0;
    for (float x : v)
    {
        ASSERT_GE (x, -1.0f);
        ASSERT_LE (x, 1.0f);
        sum += x;
    }
    EXPECT_NEAR (sum / (double) v.size(), 0.0, 0.02);
    EXPECT_LT (*std::min_element (v.begin(), v.end()), -0.99f);
    EXPECT_GT (*std::max_element (v.begin(), v.end()), 0.99f);
}

TEST (ModulationEngine, SmoothRandomGlidesBetweenDrawsWithoutJumps)
{
    const float draws[] { -0.30652723f, 0.32770392f, -0.22288831f, -0.61993921f };

    constexpr double sr = 1024.0;
    auto s = catLevel();
    // The 90 degree offset must not shift the glide, since sample 0 is expected to sit exactly on
    // the first draw.
    setLfo (s, 3, { 8.0f, smoothRandom, 1.0f, tOutput, false, 90.0f });
    const auto v = renderSlot (s, tOutput, sr, 120.0, 128 * 3);

    // Each cycle starts on one draw, passes the midpoint halfway, and lands on the next.
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        // The first call takes two draws, a start and a goal. After that a wrap needs one more, as
        // the old goal becomes the new start.
        const float from = draws[cycle], to = draws[cycle + 1];
        EXPECT_NEAR (v[(size_t) (128 * cycle)], from, 1e-6f);
        EXPECT_NEAR (v[(size_t) (128 * cycle + 64)], 0.5f * (from + to), 1e-5f);
        // One sample before the wrap, so the glide is not quite there, but it has flattened out
        // enough to be within 0.001.
        EXPECT_NEAR (v[(size_t) (128 * cycle + 127)], to, 0.001f);
    }

    // Smooth means smooth: no sample moves further than the steepest part of the glide.
    float largestStep = 0.0f;
    for (size_t i = 1; i < v.size(); ++i)
        largestStep = std::max (largestStep, std::abs (v[i] - v[i - 1]));
    // An S-shaped glide is steepest in the middle, at 1.5 times the average slope. The largest gap
    // between these draws is about 0.63, so 0.7 leaves some room, and a jump between draws would
    // be far above the limit.
    EXPECT_LT (largestStep, 1.5f * 0.7f / 128.0f);
}
