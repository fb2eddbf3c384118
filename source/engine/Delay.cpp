#include "engine/PostFx.h"

#include <algorithm>
#include <cmath>

namespace zorvel::postfx
{
namespace
{
enum SmoothingMode { repitch, jump, fade };

inline double glideSeconds (int mode) noexcept
{
    return mode == jump ? 0.004 : mode == fade ? 0.08 : 0.02;
}

/** Equal-power placement of a delay line: the gains it sends to the left and
    right outputs. The ends are exact (-1: left only, +1: right only). */
inline void panGains (float pan, float& toLeft, float& toRight) noexcept
{
    const float p = juce::jlimit (-1.0f, 1.0f, pan);
    constexpr float quarterPi = juce::MathConstants<float>::pi * 0.25f;
    toLeft = std::sin ((1.0f - p) * quarterPi);
    toRight = std::sin ((1.0f + p) * quarterPi);
}

/** Reads a circular line a fractional number of samples behind the write position. */
inline float readLine (const std::vector<float>& line, int writeIndex, double delay) noexcept
{
    const int length = (int) line.size();
    double p = (double) writeIndex - delay;
    if (p < 0.0)
        p += (double) length;
    if (p >= (double) length)
        p -= (double) length;

    // The read delay is 1 .. length - 2 samples, so p is in 0..length here (at most
    // rounding up to the length itself): its floor is its integer part.
    if (! (p >= 0.0 && p <= (double) length))
    {
        const double floorP = std::floor (p);
        int i0 = (int) floorP % length;
        if (i0 < 0)
            i0 += length;
        const int i1 = (i0 + 1) % length;
        const float a = line[(size_t) i0];
        return a + (line[(size_t) i1] - a) * (float) (p - floorP);
    }

    const int whole = (int) p;
    const int i0 = whole < length ? whole : whole - length;
    const int i1 = i0 + 1 < length ? i0 + 1 : 0;
    const float a = line[(size_t) i0];
    return a + (line[(size_t) i1] - a) * (float) (p - (double) whole);
}

/** 1 - a of the one-pole DJ filter at a knob position (0 when it is bypassed). */
inline float djStep (float dj, float sr) noexcept
{
    if (std::abs (dj) <= 0.001f)
        return 0.0f;

    const float fc = dj < 0.0f ? 18000.0f + 17750.0f * dj : 30.0f + 4970.0f * dj;
    const float a = std::exp (-juce::MathConstants<float>::twoPi * fc / sr);
    return 1.0f - a;
}

/** The one-knob DJ filter: low-pass from 18 kHz down to 250 Hz on the left of
    the knob, high-pass from 30 Hz up to 5 kHz on the right, bypassed in a
    small band around the centre. */
inline float djFilter (float echo, float dj, float step, float& q) noexcept
{
    if (std::abs (dj) <= 0.001f)
        return echo;

    q += step * (echo - q);
    return dj < 0.0f ? q : echo - q;
}


inline float lineValue (float v) noexcept
{
    return std::isnan (v) ? 0.0f : juce::jlimit (-2.5f, 2.5f, v);
}
} // namespace

DelaySides unmodulatedDelaySides (const RenderSettings& s, double bpm) noexcept
{
    const auto divisionTime = [bpm] (int division)
    { return (float) divisionSeconds (juce::jlimit (0, 19, division), bpm); };

    const float syncTime = divisionTime (s.delayDivision);
    DelaySides sides;
    auto& l = sides.left;
    auto& r = sides.right;

    if (! s.delayStereoMode)
    {
        // Mix and feedback follow their modulation slots in modulatedDelaySides().
        l.time = s.delaySync ? syncTime : s.delayTime;
        l.dj = s.delayDjFilter;
        l.warble = s.delayDjStereoAlt ? s.delayWarbleL : 0.0f;
        l.smoothing = s.delayFeedbackStereoAlt ? s.delaySmoothingL : repitch;
        r = l;
    }
    else
    {
        if (s.delayTimeStereoAlt)
        {
            l.time = divisionTime (s.delayDivisionL);
            r.time = divisionTime (s.delayDivisionR);
        }
        else if (s.delaySync)
        {
            // The side knobs become offsets from their defaults around the synced time.
            l.time = juce::jlimit (0.005f, 2.0f, s.delayTimeL - 0.25f + syncTime);
            r.time = juce::jlimit (0.005f, 2.0f, s.delayTimeR - 0.375f + syncTime);
        }
        else
        {
            l.time = s.delayTimeL;
            r.time = s.delayTimeR;
        }

        l.feedback = s.delayFeedbackL;
        r.feedback = s.delayFeedbackR;
        l.mix = s.delayMixL;
        r.mix = s.delayMixR;
        l.dj = s.delayDjFilterL;
        r.dj = s.delayDjFilterR;
        l.warble = s.delayDjStereoAlt ? s.delayWarbleL : 0.0f;
        r.warble = s.delayDjStereoAlt ? s.delayWarbleR : 0.0f;
        l.smoothing = s.delayFeedbackStereoAlt ? s.delaySmoothingL : repitch;
        r.smoothing = s.delayFeedbackStereoAlt ? s.delaySmoothingR : repitch;
    }

    return sides;
}

DelaySides modulatedDelaySides (const DelaySides& unmodulated, const RenderSettings& s, const ModulationFrame& frame) noexcept
{
    const auto mod = [&frame] (ModTarget t) { return frame.amount[t]; };
    DelaySides sides = unmodulated;
    auto& l = sides.left;
    auto& r = sides.right;

    if (! s.delayStereoMode)
    {
        l.mix = juce::jlimit (0.0f, 1.0f, s.delayMix + 0.5f * mod (modDelayMix));
        l.feedback = juce::jlimit (0.0f, 0.95f, s.delayFeedback + 0.4f * mod (modDelayFeedback));
        r.mix = l.mix;
        r.feedback = l.feedback;
    }

    const float smoothingMod = mod (modDelaySmoothing);
    for (auto* side : { &l, &r })
    {
        side->time = juce::jlimit (0.005f, 2.0f, side->time + 0.25f * mod (modDelayTime));
        side->smoothing = juce::jlimit (0, 2, side->smoothing);
        if (s.delayFeedbackStereoAlt)
        {
            if (smoothingMod < -0.55f)
                side->smoothing = fade;
            else if (smoothingMod > 0.55f)
                side->smoothing = jump;
        }
        side->warble = juce::jlimit (0.0f, 1.0f, side->warble + 0.5f * mod (modDelayWarble));
    }
    return sides;
}

DelaySides resolveDelaySides (const RenderSettings& s, const ModulationFrame& frame, double bpm) noexcept
{
    return modulatedDelaySides (unmodulatedDelaySides (s, bpm), s, frame);
}

float delayReadTarget (const DelaySide& side, double warblePhase, float sr, int lineLength) noexcept
{
    // Without warble the swing is 0 whatever the oscillator says.
    float time = side.time;
    if (side.warble != 0.0f)
    {
        const auto wobble = (float) sine (juce::MathConstants<double>::twoPi * warblePhase);
        time = side.time + 0.012f * side.warble * wobble;
    }
    return juce::jlimit (1.0f, (float) (lineLength - 2), time * sr);
}

void planDelay (PostFxPlan& plan, const RenderSettings& s, juce::uint32 movingSlots) noexcept
{
    plan.delayBase = unmodulatedDelaySides (s, plan.bpm);

    // With its slots at 0 in every frame, the delay's modulated values hold for the block.
    constexpr juce::uint32 delaySlots = (1u << modDelayMix) | (1u << modDelayFeedback) | (1u << modDelayTime)
                                        | (1u << modDelaySmoothing) | (1u << modDelayWarble);
    plan.delayModulated = (movingSlots & delaySlots) != 0;
    plan.delaySides = modulatedDelaySides (plan.delayBase, s, ModulationFrame {});

    for (int mode = repitch; mode <= fade; ++mode)
        plan.glideStep[mode] = 1.0 - std::exp (-1.0 / (glideSeconds (mode) * plan.sampleRate));

    plan.djStep[0] = djStep (plan.delayBase.left.dj, plan.sampleRateFloat);
    plan.djStep[1] = djStep (plan.delayBase.right.dj, plan.sampleRateFloat);

    panGains (s.delayPanL, plan.pan[0], plan.pan[1]);
    panGains (s.delayPanR, plan.pan[2], plan.pan[3]);

    plan.warbleIncrementL = 0.71 / plan.sampleRate;
    plan.warbleIncrementR = 0.83 / plan.sampleRate;
}

namespace
{
inline void delayFrame (float& left, float& right, const PostFxPlan& plan, const RenderSettings& s,
                        const ModulationFrame& frame, PostFxState& st) noexcept
{
    const float sr = plan.sampleRateFloat;
    const int length = (int) st.delayLineL.size();
    const auto sides = plan.delayModulated ? modulatedDelaySides (plan.delayBase, s, frame) : plan.delaySides;
    const float inL = left, inR = right;

    // Warble oscillators run whether or not any warble is dialled in.
    st.warblePhaseL = wrapPhase (st.warblePhaseL + plan.warbleIncrementL);
    st.warblePhaseR = wrapPhase (st.warblePhaseR + plan.warbleIncrementR);

    // Each read head glides to its target: a time change bends the pitch.
    const auto glide = [&] (const DelaySide& side, double phase, double& read)
    {
        read += plan.glideStep[side.smoothing] * ((double) delayReadTarget (side, phase, sr, length) - read);
    };
    glide (sides.left, st.warblePhaseL, st.delayReadL);
    glide (sides.right, st.warblePhaseR, st.delayReadR);

    const float wetL = djFilter (readLine (st.delayLineL, st.delayWriteIndex, st.delayReadL),
                                 sides.left.dj, plan.djStep[0], st.djStateL);
    const float wetR = djFilter (readLine (st.delayLineR, st.delayWriteIndex, st.delayReadR),
                                 sides.right.dj, plan.djStep[1], st.djStateR);

    float writeL, writeR;
    if (s.delayPingPong && s.delayStereoMode)
    {
        writeL = inL + sides.right.feedback * wetR;
        writeR = inR + sides.left.feedback * wetL;
    }
    else if (s.delayPingPong)
    {
        // Mono ping-pong: the input enters on the left and bounces across.
        writeL = (inL + inR) * 0.5f + sides.left.feedback * wetR;
        writeR = sides.left.feedback * wetL;
    }
    else
    {
        writeL = inL + sides.left.feedback * wetL;
        writeR = inR + sides.right.feedback * wetR;
    }

    const auto w = (size_t) st.delayWriteIndex;
    st.delayLineL[w] = lineValue (writeL);
    st.delayLineR[w] = lineValue (writeR);
    st.delayWriteIndex = st.delayWriteIndex + 1 < length ? st.delayWriteIndex + 1 : 0;

    if (s.delayStereoMode)
    {
        const float dry = 1.0f - juce::jlimit (0.0f, 1.0f, std::max (sides.left.mix, sides.right.mix));
        const float echoL = sides.left.mix * wetL;
        const float echoR = sides.right.mix * wetR;
        left = inL * dry + echoL * plan.pan[0] + echoR * plan.pan[2];
        right = inR * dry + echoR * plan.pan[3] + echoL * plan.pan[1];
    }
    else
    {
        left = inL + (wetL - inL) * sides.left.mix;
        right = inR + (wetR - inR) * sides.right.mix;
    }
}
} // namespace

void processDelayStage (float* left, float* right, const ModulationFrame* frames, int numFrames, const PostFxPlan& plan,
                        const RenderSettings& settings, PostFxState& state) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        delayFrame (left[i], right[i], plan, settings, frames[i], state);
}
} // namespace zorvel::postfx
