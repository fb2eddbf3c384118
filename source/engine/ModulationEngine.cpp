#include "engine/ModulationEngine.h"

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

/** Envelope value 0..1 at t seconds after the note start. */
inline double envelopeValue (int mode, double t, double attack, double release) noexcept
{
    if (mode == envOneShot)
        return limit (t / attack, 0.0, 1.0, 0.0);

    const double cycle = std::max (attack + release, 0.006);
    const double u = mode == envCycling ? std::fmod (t, cycle) : std::min (t, cycle);

    double e = 0.0;
    if (u < attack)
        e = u / attack;
    else if (u < cycle)
        e = 1.0 - (u - attack) / release;

    return limit (e, 0.0, 1.0, 0.0);
}

/** Adds a source's value into its slot and holds the slot to -1..1. */
inline void accumulate (zorvel::ModulationFrame& frame, int target, double value) noexcept
{
    if (isLfoRateTarget (target))
        return;

    auto& slot = frame.amount[target];
    slot = (float) limit ((double) slot + value, -1.0, 1.0, 0.0);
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

zorvel::ModulationFrame zorvel::renderModulationFrame (const RenderSettings& settings, ModEngineState& state,
                                                      double sampleRate, double bpm) noexcept
{
    ModulationFrame frame;

    if (! settings.whiskelModeActive)
        return frame;

    const double sr = (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : 44100.0;

    // 1. Envelope times.
    const double attack = std::max (settings.modEnvAttackSync ? zorvel::divisionSeconds (settings.modEnvAttackDivision, bpm)
                                                              : (double) settings.modEnvAttack,
                                    0.001);
    const double release = std::max (settings.modEnvReleaseSync ? zorvel::divisionSeconds (settings.modEnvReleaseDivision, bpm)
                                                                : (double) settings.modEnvRelease,
                                     0.005);

    // 2. Envelope value, then the clock moves on.
    const double t = (double) state.envelopeSamples / sr;
    ++state.envelopeSamples;
    const int envMode = juce::jlimit (0, (int) envCycling, settings.modEnvMode);
    const double envelope = envelopeValue (envMode, t, attack, release) * (double) settings.modEnvAmount;

    // 3. Step modulator: the rate counts whole 8-step cycles per second.
    const double stepRate = settings.stepSync ? syncedRate (settings.stepDivision, bpm) : (double) settings.stepRate;
    const double stepIncrement = stepRate / sr;
    state.stepPhase = wrapUnit (state.stepPhase + (std::isfinite (stepIncrement) ? stepIncrement : 0.0));
    const int step = juce::jlimit (0, 7, (int) std::floor (8.0 * state.stepPhase));
    const double stepValue = (double) stepPatternValue (settings.stepPattern, step) * (double) settings.stepDepth;

    LfoSettings lfo[lfoCount];
    gatherLfoSettings (settings, lfo);

    const int envTarget = clampTarget (settings.modEnvTarget);
    const int stepTarget = clampTarget (settings.stepTarget);

    // 4. Rate modulation of each LFO, from the other LFOs' previous outputs.
    double rateSum[lfoCount] {};
    for (int n = 0; n < lfoCount; ++n)
    {
        const int rateTarget = lfoRateTargets[n];
        double s = 0.0;
        if (envTarget == rateTarget) s += envelope;
        if (stepTarget == rateTarget) s += stepValue;

        for (int m = 0; m < lfoCount; ++m)
            if (m != n && lfo[m].target == rateTarget)
                s += (double) state.lfoLastValue[m] * (double) lfo[m].depth;

        rateSum[n] = s;
    }

    // 5. Advance the phases; random draws happen at the wraps, LFO 1 to 4 in order.
    const double maxRate = std::min (0.499 * sr, 22000.0);
    double phaseBefore[lfoCount];
    zorvel::SmoothRandomPair glide[lfoCount]; // the pair the current cycle glides across

    for (int n = 0; n < lfoCount; ++n)
    {
        const auto& l = lfo[n];

        if (l.wave == waveSmoothRandom && ! state.lfoSmoothPrimed[n])
        {
            state.lfoSmooth[n].from = drawRandom (state.randomState);
            state.lfoSmooth[n].to = drawRandom (state.randomState);
            state.lfoSmoothPrimed[n] = true;
        }

        const double baseRate = l.sync ? syncedRate (l.division, bpm) : (double) l.rate;
        const double s = rateSum[n];
        const double factor = s < -1.0 ? 0.0625 : (double) exp2f (4.0f * (float) std::min (s, 1.0));
        const double increment = limit (baseRate * factor, 0.001, maxRate, 0.001) / sr;

        phaseBefore[n] = state.lfoPhase[n];
        glide[n] = state.lfoSmooth[n];
        state.lfoPhase[n] += increment;

        if (state.lfoPhase[n] >= 1.0)
        {
            state.lfoPhase[n] = wrapUnit (state.lfoPhase[n]);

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
    }

    // 6. Shape values at the phase before the advance.
    double lfoValue[lfoCount];
    for (int n = 0; n < lfoCount; ++n)
    {
        const auto& l = lfo[n];
        const double x = wrapUnit (phaseBefore[n] + (double) l.phase / 360.0);
        double v = 0.0;

        switch (l.wave)
        {
            case waveSine:       v = std::sin (juce::MathConstants<double>::twoPi * x); break;
            case waveTriangle:   v = 1.0 - 4.0 * std::abs (x - 0.5); break;
            case waveSaw:        v = 2.0 * x - 1.0; break;
            case waveSquare:     v = x < 0.5 ? 1.0 : -1.0; break;
            case waveSampleHold: v = state.lfoHeld[n]; break;
            default:
            {
                // The wrapping sample still ends the old glide, so the curve has no one-sample jump.
                const double y = phaseBefore[n];
                const double from = glide[n].from, to = glide[n].to;
                v = from + (to - from) * y * y * (3.0 - 2.0 * y);
                break;
            }
        }

        v = limit (v, -1.0, 1.0, 0.0);
        if (l.unipolar)
            v = 0.5 * v + 0.5;

        state.lfoLastValue[n] = (float) v;
        lfoValue[n] = v;
    }

    // 7. Sum into the frame: the LFOs, then the envelope, then the step modulator.
    for (int n = 0; n < lfoCount; ++n)
        accumulate (frame, lfo[n].target, lfoValue[n] * (double) lfo[n].depth);

    accumulate (frame, envTarget, envelope);
    accumulate (frame, stepTarget, stepValue);

    return frame;
}
