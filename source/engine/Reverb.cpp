/*
 * Runs the reverb stage in place on a stereo signal, one sample at a time. planReverb first works
 * out what holds for a whole block, and needs the plan's sample rate set beforehand;
 * processReverbStage then uses that plan with the same settings. Each sample passes through an
 * optional predelay, the reverb, an optional swept delay and an optional width control before it
 * is blended with the dry signal. Delay lines, positions and the last parameters sent live in
 * PostFxState and carry over between calls.
 */
#include "engine/PostFx.h"
#include "parameters/ChoiceLists.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zorvel::postfx
{
namespace
{
struct Room
{
    float baseSize, damping;
};

// "Small Room" ... "Cavernous Nebulonic Void"
constexpr std::array<Room, 12> rooms { {
    { 0.12f, 0.62f }, { 0.18f, 0.52f }, { 0.15f, 0.70f }, { 0.28f, 0.48f },
    { 0.34f, 0.38f }, { 0.42f, 0.46f }, { 0.55f, 0.40f }, { 0.66f, 0.36f },
    { 0.73f, 0.32f }, { 0.82f, 0.28f }, { 0.90f, 0.24f }, { 0.98f, 0.18f },
} };

// Names and rooms are paired by position, so a new room needs the same index in both lists.
static_assert (rooms.size() == reverbRoomNames.size(), "a room for every room name");

inline float finiteOrSilent (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

// Reads a circular line between two samples; the line must not be empty. With 100 samples,
// position 99.25 gives three quarters of the last sample and one quarter of the first.
inline float readInterpolated (const std::vector<float>& line, float p) noexcept
{
    const int length = (int) line.size();
    const float floorP = std::floor (p);
    int i0 = (int) floorP % length;
    // The remainder of a negative number is negative in C++: -1 in a line of 100 becomes 99.
    if (i0 < 0)
        i0 += length;
    const int i1 = (i0 + 1) % length;
    const float a = line[(size_t) i0];
    return a + (line[(size_t) i1] - a) * (p - floorP);
}
} // namespace

// Returns -1 when the reverb is to be skipped. Full modulation shifts the mix by half its range:
// 0.2 becomes 0.7 at amount 1, and -0.05, thus skipped, at -0.5.
float reverbWetAmount (const RenderSettings& s, const ModulationFrame& frame) noexcept
{
    const float mix = s.reverbMix + 0.5f * frame.amount[modReverbMix];
    if (mix < 0.0f || std::min (mix, 1.0f) <= 0.00001f)
        return -1.0f;
    return std::min (mix, 1.0f);
}

void planReverb (PostFxPlan& plan, const RenderSettings& s) noexcept
{
    plan.room = juce::jlimit (0, 11, s.reverbRoom);
    const auto& room = rooms[(size_t) plan.room];
    plan.roomBaseSize = room.baseSize;
    plan.damping = s.reverbDecayAlt ? s.reverbDamp : room.damping;
    const float widthKnob = s.reverbMixAlt ? s.reverbWidth : 1.0f;
    // Larger rooms are wider, from 0.45 for room 0 to 0.945 for room 11. Knob values above 1 add
    // nothing here, but do widen the side signal in reverbFrame.
    plan.width = juce::jlimit (0.0f, 1.0f, std::min (widthKnob, 1.0f) * (0.45f + 0.045f * (float) plan.room));
    plan.bendOn = s.reverbSizeAlt && std::abs (s.reverbBend) > 0.01f;
    // Cycles per sample: a bend of 12 sweeps at 0.4 Hz, one cycle in 2.5 seconds.
    plan.bendIncrement = (0.1 + 0.025 * (double) std::abs (s.reverbBend)) / plan.sampleRate;
}

namespace
{
inline void reverbFrame (float& left, float& right, const PostFxPlan& plan, const RenderSettings& s,
                         const ModulationFrame& frame, PostFxState& st) noexcept
{
    const float mix = reverbWetAmount (s, frame);
    if (mix < 0.0f)
        return; // the tail waits where it stopped

    const float sr = plan.sampleRateFloat;
    const float size = juce::jlimit (0.0f, 1.0f, s.reverbSize + 0.5f * frame.amount[modReverbSize]);

    // The weights add up to more than 1, so the limit matters: room 11 with size and decay at 1
    // gives 1.187, held to 1.
    const float roomSize = juce::jlimit (0.0f, 1.0f, 0.65f * plan.roomBaseSize + 0.2f * size + 0.35f * s.reverbDecayNorm);
    const float damping = plan.damping;
    const float width = plan.width;

    // Sending parameters restarts the reverb's own smoothing, so only on a change.
    if (! st.reverbParamsValid || roomSize != st.lastRoomSize || damping != st.lastDamping || width != st.lastWidth)
    {
        juce::Reverb::Parameters p;
        p.roomSize = roomSize;
        p.damping = damping;
        // Wet only, because the dry signal is blended in at the end of the frame.
        p.wetLevel = 1.0f;
        p.dryLevel = 0.0f;
        p.width = width;
        p.freezeMode = 0.0f;
        st.reverb.setParameters (p);
        st.lastRoomSize = roomSize;
        st.lastDamping = damping;
        st.lastWidth = width;
        st.reverbParamsValid = true;
    }

    // A bad sample must not get into the reverb's feedback loops.
    float wL = finiteOrSilent (left), wR = finiteOrSilent (right);

    if (s.reverbRoomAlt)
    {
        const int length = (int) st.predelayLineL.size();
        // At least 1, since the slot is read before it is written and a delay of 0 would return
        // the oldest sample. 0.02 seconds at 48 kHz is 960 samples.
        const int delay = juce::jlimit (1, length - 1, juce::roundToInt (s.reverbPredelay * sr));
        const auto w = (size_t) st.predelayWriteIndex;
        const auto r = (size_t) ((st.predelayWriteIndex - delay + length) % length);
        const float delayedL = st.predelayLineL[r], delayedR = st.predelayLineR[r];
        st.predelayLineL[w] = wL;
        st.predelayLineR[w] = wR;
        st.predelayWriteIndex = st.predelayWriteIndex + 1 < length ? st.predelayWriteIndex + 1 : 0;
        wL = delayedL;
        wR = delayedR;
    }

    st.reverb.processStereo (&wL, &wR, 1);

    if (plan.bendOn)
    {
        // A slowly swept delay behind the reverb: 22 ms, plus or minus up to 18 ms.
        const int length = (int) st.bendLineL.size();
        const auto w = (size_t) st.bendWriteIndex;
        st.bendLineL[w] = wL;
        st.bendLineR[w] = wR;

        const float bend = std::abs (s.reverbBend);
        st.bendPhase = wrapPhase (st.bendPhase + plan.bendIncrement);

        // In samples, growing with the bend up to 12: a bend of 6 gives 9 ms, or 432 samples at 48
        // kHz.
        const float depth = std::min (bend / 12.0f * 0.018f, 0.018f) * sr;
        float sweep = (float) sine (juce::MathConstants<double>::twoPi * st.bendPhase);
        if (s.reverbBend < 0.0f)
            sweep = -sweep;

        // The delay stays within 4 to 40 ms, so the read point remains behind the write point. The
        // line must be longer than 40 ms, as the wrap below adds its length just once.
        float p = (float) st.bendWriteIndex - (0.022f * sr + depth * sweep);
        if (p < 0.0f)
            p += (float) length;
        wL = readInterpolated (st.bendLineL, p);
        wR = readInterpolated (st.bendLineR, p);
        st.bendWriteIndex = st.bendWriteIndex + 1 < length ? st.bendWriteIndex + 1 : 0;
    }

    if (s.reverbMixAlt)
    {
        // Scaling the side alone leaves the mono sum unchanged: 0.8 and 0.2 both become 0.5 at
        // width 0, and stay as they are at width 1.
        const float mid = (wL + wR) * 0.5f;
        const float side = (wL - wR) * 0.5f * s.reverbWidth;
        wL = mid + side;
        wR = mid - side;
    }

    // The wet path worked on copies, so left and right are still dry here; a mix of 0.25 keeps
    // three quarters of them.
    left = left + (wL - left) * mix;
    right = right + (wR - right) * mix;
}
} // namespace

// Needs one modulation frame per sample, as mix and size are modulated sample by sample.
void processReverbStage (float* left, float* right, const ModulationFrame* frames, int numFrames, const PostFxPlan& plan,
                         const RenderSettings& settings, PostFxState& state) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        reverbFrame (left[i], right[i], plan, settings, frames[i], state);
}
} // namespace zorvel::postfx
