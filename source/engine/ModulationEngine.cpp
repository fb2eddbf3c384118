#include "engine/ModulationEngine.h"

#include "engine/FloatMaths.h"

#include <algorithm>
#include <cmath>

// The modulation engine: four LFOs, the modulation envelope and the 8-step
// modulator, advanced by one sample per call. Runs on the audio thread (and on
// the export worker with its own state): nothing here allocates or locks.

namespace
{
constexpr int lfoCount = 4;
constexpr int lfoRateTargets[lfoCount] { zorvel::modLfo1Rate, zorvel::modLfo2Rate, zorvel::modLfo3Rate, zorvel::modLfo4Rate };

enum LfoWave : int { waveSine, waveTriangle, waveSaw, waveSquare, waveSampleHold, waveSmoothRandom };
enum EnvelopeMode : int { envOneShot, envBounce, envCycling };

/** Limits v to lo..hi; a NaN becomes nanValue, so a bad value cannot stick in the state. */
inline double limit (double v, double lo, double hi, double nanValue) noexcept
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return std::isnan (v) ? nanValue : v;
}

inline int clampTarget (int t) noexcept { return juce::jlimit (0, (int) zorvel::modTargetCount - 1, t); }

inline bool isLfoRateTarget (int t) noexcept
{
    return t == zorvel::modLfo1Rate || t == zorvel::modLfo2Rate || t == zorvel::modLfo3Rate || t == zorvel::modLfo4Rate;
}

/** Fractional part in 0..1 (never 1 itself). */
inline double wrapUnit (double x) noexcept
{
    x -= std::floor (x);
    return (x >= 0.0 && x < 1.0) ? x : 0.0;
}

/** One step of the engine's generator, mapped to -1..1. */
inline float drawRandom (juce::uint32& state) noexcept
{
    state = state * 1664525u + 1013904223u;
    return (float) (state >> 8) / 8388607.5f - 1.0f;
}

/** Rate in Hz of a source synced to a division: the division lasts one cycle. */
inline double syncedRate (int division, double bpm) noexcept
{
    return 1.0 / std::max (zorvel::divisionSeconds (division, bpm), 0.001);
}

/** One LFO's settings, gathered from the snapshot's per-LFO fields. */
struct LfoSettings
{
    float rate;
    bool sync;
    int division;
    float phase;
    int wave;
    float depth;
    bool unipolar;
    int target;
};

inline void gatherLfoSettings (const zorvel::RenderSettings& s, LfoSettings (&lfo)[lfoCount]) noexcept
{
    lfo[0] = { s.lfo1Rate, s.lfo1Sync, s.lfo1Division, s.lfo1Phase, s.lfo1Wave, s.lfo1Depth, s.lfo1Unipolar, s.lfo1Target };
    lfo[1] = { s.lfo2Rate, s.lfo2Sync, s.lfo2Division, s.lfo2Phase, s.lfo2Wave, s.lfo2Depth, s.lfo2Unipolar, s.lfo2Target };
    lfo[2] = { s.lfo3Rate, s.lfo3Sync, s.lfo3Division, s.lfo3Phase, s.lfo3Wave, s.lfo3Depth, s.lfo3Unipolar, s.lfo3Target };
    lfo[3] = { s.lfo4Rate, s.lfo4Sync, s.lfo4Division, s.lfo4Phase, s.lfo4Wave, s.lfo4Depth, s.lfo4Unipolar, s.lfo4Target };

    for (int n = 0; n < lfoCount; ++n)
    {
        auto& l = lfo[n];
        l.wave = juce::jlimit (0, (int) waveSmoothRandom, l.wave);
        l.target = clampTarget (l.target);

        // An LFO never drives its own rate; like the snapshot, treat that as Pitch.
        if (l.target == lfoRateTargets[n])
            l.target = zorvel::modPitch;
    }
}

/** A phase that has just been advanced by less than one cycle, back into 0..1;
    any other value through its fractional part. */
inline double wrapAdvanced (double x) noexcept
{
    return x >= 0.0 && x < 2.0 ? zorvel::wrapPhase (x) : wrapUnit (x);
}

/** Envelope value 0..1 at t seconds after the note start. */
inline double envelopeValue (const zorvel::ModulationPlan& plan, double t) noexcept
{
    const double attack = plan.envelopeAttack, release = plan.envelopeRelease;

    if (plan.envelopeMode == envOneShot)
        return limit (t / attack, 0.0, 1.0, 0.0);

    const double cycle = plan.envelopeCycle;
    const double u = plan.envelopeMode == envCycling ? std::fmod (t, cycle) : std::min (t, cycle);

    double e = 0.0;
    if (u < attack)
        e = u / attack;
    else if (u < cycle)
        e = 1.0 - (u - attack) / release;

    return limit (e, 0.0, 1.0, 0.0);
}

/** The frame slot a source with this target adds into: none for the LFO rates. */
inline int frameSlotOf (int target) noexcept
{
    return isLfoRateTarget (target) ? -1 : target;
}

/** Adds a source's value into its slot and holds the slot to -1..1; a source that writes
    its slot (the plan's writesSlot) sets it to what 0 plus its value held there gives. */
inline void accumulate (zorvel::ModulationFrame& frame, int slot, double value, bool writes = false) noexcept
{
    if (slot < 0)
        return;

    auto& amount = frame.amount[slot];
    if (writes)
        amount = (float) (value + 0.0); // as 0 + value: a negative zero becomes a positive one
    else
        amount = (float) limit ((double) amount + value, -1.0, 1.0, 0.0);
}
} // namespace

//==============================================================================
float zorvel::stepPatternValue (int pattern, int step) noexcept
{
    static constexpr float randomSteps[8] { -0.82f, 0.31f, 0.94f, -0.17f, 0.58f, -0.64f, 0.08f, 0.73f };
    static constexpr float stairSteps[8] { -1.0f, -1.0f, -0.33f, -0.33f, 0.33f, 0.33f, 1.0f, 1.0f };
    constexpr float stepSize = 0.2857143f; // 2 / 7

    const int k = juce::jlimit (0, 7, step);

    switch (juce::jlimit (0, 5, pattern))
    {
        case 0:  return -1.0f + (float) k * stepSize;          // Up
        case 1:  return 1.0f - (float) k * stepSize;           // Down
        case 2:  return (k % 2 == 0) ? -1.0f : 1.0f;           // Alternate
        case 3:  return k < 4 ? 1.0f : -1.0f;                  // Pulse
        case 4:  return randomSteps[k];                        // Random
        default: return stairSteps[k];                         // Stairs
    }
}

zorvel::ModulationPlan zorvel::planModulation (const RenderSettings& settings, double sampleRate, double bpm) noexcept
{
    ModulationPlan plan;
    plan.active = settings.whiskelModeActive;
    if (! plan.active)
        return plan;

    const double sr = (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : 44100.0;
    plan.sampleRate = sr;

    // Envelope times.
    plan.envelopeAttack = std::max (settings.modEnvAttackSync ? zorvel::divisionSeconds (settings.modEnvAttackDivision, bpm)
                                                              : (double) settings.modEnvAttack,
                                    0.001);
    plan.envelopeRelease = std::max (settings.modEnvReleaseSync ? zorvel::divisionSeconds (settings.modEnvReleaseDivision, bpm)
                                                                : (double) settings.modEnvRelease,
                                     0.005);
    plan.envelopeCycle = std::max (plan.envelopeAttack + plan.envelopeRelease, 0.006);
    plan.envelopeMode = juce::jlimit (0, (int) envCycling, settings.modEnvMode);
    plan.envelopeAmount = (double) settings.modEnvAmount;

    // Step modulator: the rate counts whole 8-step cycles per second.
    const double stepRate = settings.stepSync ? syncedRate (settings.stepDivision, bpm) : (double) settings.stepRate;
    const double stepIncrement = stepRate / sr;
    plan.stepIncrement = std::isfinite (stepIncrement) ? stepIncrement : 0.0;
    for (int k = 0; k < 8; ++k)
        plan.stepValues[k] = (double) stepPatternValue (settings.stepPattern, k) * (double) settings.stepDepth;

    LfoSettings lfo[lfoCount];
    gatherLfoSettings (settings, lfo);

    const int envTarget = clampTarget (settings.modEnvTarget);
    const int stepTarget = clampTarget (settings.stepTarget);
    plan.envelopeSlot = frameSlotOf (envTarget);
    plan.stepSlot = frameSlotOf (stepTarget);
    plan.maximumRate = std::min (0.499 * sr, 22000.0);

    for (int n = 0; n < lfoCount; ++n)
    {
        const auto& l = lfo[n];
        auto& p = plan.lfo[n];
        p.wave = l.wave;
        p.phaseOffset = (double) l.phase / 360.0;
        p.depth = (double) l.depth;
        p.unipolar = l.unipolar;
        p.slot = frameSlotOf (l.target);
        p.baseRate = l.sync ? syncedRate (l.division, bpm) : (double) l.rate;

        // Rate modulation of each LFO, from the envelope, the step modulator and the
        // other LFOs' previous outputs.
        const int rateTarget = lfoRateTargets[n];
        p.envelopeDrivesRate = envTarget == rateTarget;
        p.stepDrivesRate = stepTarget == rateTarget;
        p.rateDriven = p.envelopeDrivesRate || p.stepDrivesRate;
        for (int m = 0; m < lfoCount; ++m)
        {
            p.driven[m] = m != n && lfo[m].target == rateTarget;
            p.rateDriven = p.rateDriven || p.driven[m];
        }

        // Nothing drives the rate: the factor is 2^0 and the increment stays for the block.
        p.increment = limit (p.baseRate, 0.001, plan.maximumRate, 0.001) / sr;
    }

    // The slots the sources add into; a source whose depth is 0 adds zeros.
    const auto addSlot = [&plan] (int slot, double depth)
    {
        if (slot < 0)
            return;
        if (std::find (plan.slots, plan.slots + plan.slotCount, slot) == plan.slots + plan.slotCount)
            plan.slots[plan.slotCount++] = slot;
        if (depth != 0.0)
            plan.movingSlots |= 1u << slot;
    };
    for (const auto& l : plan.lfo)
        addSlot (l.slot, l.depth);
    addSlot (plan.envelopeSlot, plan.envelopeAmount);
    addSlot (plan.stepSlot, (double) settings.stepDepth);

    // Every LFO shape and the envelope lie within -1..1 (and are finite), so a source whose
    // depth does too stays within it; the step modulator by its step values.
    double stepPeak = 0.0;
    for (const double v : plan.stepValues)
        stepPeak = std::abs (v) <= 1.0 ? std::max (stepPeak, std::abs (v)) : 2.0;
    const int sourceSlots[lfoCount + 2] { plan.lfo[0].slot, plan.lfo[1].slot, plan.lfo[2].slot, plan.lfo[3].slot,
                                          plan.envelopeSlot, plan.stepSlot };
    const double sourceDepths[lfoCount + 2] { plan.lfo[0].depth, plan.lfo[1].depth, plan.lfo[2].depth, plan.lfo[3].depth,
                                              plan.envelopeAmount, stepPeak };
    plan.clearsSlots = false;
    for (int n = 0; n < lfoCount + 2; ++n)
    {
        const int slot = sourceSlots[n];
        if (slot < 0 || std::find (sourceSlots, sourceSlots + n, slot) != sourceSlots + n)
            continue;
        plan.writesSlot[n] = std::abs (sourceDepths[n]) <= 1.0;
        plan.clearsSlots = plan.clearsSlots || ! plan.writesSlot[n];
    }
    if (plan.clearsSlots)
        std::fill (std::begin (plan.writesSlot), std::end (plan.writesSlot), false);

    return plan;
}

void zorvel::renderModulationFrame (const ModulationPlan& plan, ModEngineState& state, ModulationFrame& frame) noexcept
{
    if (! plan.active)
        return;

    if (plan.clearsSlots)
        for (int k = 0; k < plan.slotCount; ++k)
            frame.amount[plan.slots[k]] = 0.0f;

    // Envelope value, then the clock moves on.
    const double t = (double) state.envelopeSamples / plan.sampleRate;
    ++state.envelopeSamples;
    const double envelope = envelopeValue (plan, t) * plan.envelopeAmount;

    // Step modulator.
    state.stepPhase = wrapAdvanced (state.stepPhase + plan.stepIncrement);
    const int step = juce::jlimit (0, 7, (int) (8.0 * state.stepPhase)); // the phase is in 0..1: truncation is its floor
    const double stepValue = plan.stepValues[step];

    // Rate modulation, from the envelope, the step modulator and the other LFOs' outputs
    // of the previous sample, before any LFO moves on.
    double increment[lfoCount];
    for (int n = 0; n < lfoCount; ++n)
    {
        const auto& l = plan.lfo[n];
        increment[n] = l.increment;
        if (! l.rateDriven)
            continue;

        double s = 0.0;
        if (l.envelopeDrivesRate) s += envelope;
        if (l.stepDrivesRate) s += stepValue;
        for (int m = 0; m < lfoCount; ++m)
            if (l.driven[m])
                s += (double) state.lfoLastValue[m] * plan.lfo[m].depth;

        const double factor = s < -1.0 ? 0.0625 : (double) exp2f (4.0f * (float) std::min (s, 1.0));
        increment[n] = limit (l.baseRate * factor, 0.001, plan.maximumRate, 0.001) / plan.sampleRate;
    }

    // Each LFO in turn: advance its phase (random draws happen at the wraps, LFO 1 to 4 in
    // order), then its value at the phase before the advance, into its slot.
    for (int n = 0; n < lfoCount; ++n)
    {
        const auto& l = plan.lfo[n];
        const double before = state.lfoPhase[n];
        double v = 0.0;

        if (l.wave == waveSmoothRandom)
        {
            if (! state.lfoSmoothPrimed[n])
            {
                state.lfoSmooth[n].from = drawRandom (state.randomState);
                state.lfoSmooth[n].to = drawRandom (state.randomState);
                state.lfoSmoothPrimed[n] = true;
            }

            // The wrapping sample still ends the old glide, so the curve has no one-sample jump.
            const auto glide = state.lfoSmooth[n];
            const double from = glide.from, to = glide.to;
            v = limit (from + (to - from) * before * before * (3.0 - 2.0 * before), -1.0, 1.0, 0.0);
        }

        state.lfoPhase[n] += increment[n];
        if (state.lfoPhase[n] >= 1.0)
        {
            state.lfoPhase[n] = wrapAdvanced (state.lfoPhase[n]);

            if (l.wave == waveSampleHold)
            {
                state.lfoHeld[n] = drawRandom (state.randomState);
            }
            else if (l.wave == waveSmoothRandom)
            {
                state.lfoSmooth[n].from = state.lfoSmooth[n].to;
                state.lfoSmooth[n].to = drawRandom (state.randomState);
            }
        }

        // Triangle, saw, square and sample & hold lie within -1..1 by their making.
        switch (l.wave)
        {
            case waveSine:       v = limit (zorvel::sine (juce::MathConstants<double>::twoPi * wrapAdvanced (before + l.phaseOffset)), -1.0, 1.0, 0.0); break;
            case waveTriangle:   v = 1.0 - 4.0 * std::abs (wrapAdvanced (before + l.phaseOffset) - 0.5); break;
            case waveSaw:        v = 2.0 * wrapAdvanced (before + l.phaseOffset) - 1.0; break;
            case waveSquare:     v = wrapAdvanced (before + l.phaseOffset) < 0.5 ? 1.0 : -1.0; break;
            case waveSampleHold: v = state.lfoHeld[n]; break;
            default:             break;
        }

        if (l.unipolar)
            v = 0.5 * v + 0.5;

        state.lfoLastValue[n] = (float) v;
        accumulate (frame, l.slot, v * l.depth, plan.writesSlot[n]);
    }

    accumulate (frame, plan.envelopeSlot, envelope, plan.writesSlot[lfoCount]);
    accumulate (frame, plan.stepSlot, stepValue, plan.writesSlot[lfoCount + 1]);
}

zorvel::ModulationFrame zorvel::renderModulationFrame (const RenderSettings& settings, ModEngineState& state,
                                                      double sampleRate, double bpm) noexcept
{
    ModulationFrame frame;
    renderModulationFrame (planModulation (settings, sampleRate, bpm), state, frame);
    return frame;
}
