#include "engine/Limiter.h"

#include <algorithm>
#include <cmath>

namespace zorvel
{
namespace
{
constexpr float peakCeiling = 0.94406086f; // -0.5 dBFS
constexpr float peakKnee = 0.868536f;      // 0.92 of the ceiling
constexpr float peakRange = 0.07552487f;   // 0.08 of the ceiling
constexpr float softClipCeiling = 0.89125097f; // -1 dBFS

float softCeiling (float x, float knee, float range, float ceiling) noexcept
{
    const float magnitude = std::fabs (x);
    if (magnitude <= knee)
        return x;

    const float y = std::min (knee + range * (1.0f - std::exp (-(magnitude - knee) / range)), ceiling);
    return std::copysign (y, x);
}
} // namespace

void applyLimiterModeFrame (int mode, float amount, float sampleRate, float& left, float& right, LimiterFrameState& state) noexcept
{
    const float a = std::clamp (amount, 0.0f, 1.0f);

    if (! std::isfinite (left)) left = 0.0f;
    if (! std::isfinite (right)) right = 0.0f;

    if (mode >= 2)
    {
        const float knee = 0.84f - 0.28f * a;
        const float range = std::max (softClipCeiling - knee, 0.00001f);
        left = softCeiling (left, knee, range, softClipCeiling);
        right = softCeiling (right, knee, range, softClipCeiling);
        return;
    }

    const bool punch = mode == 1;
    float& gain = state.gain[punch ? 1 : 0];

    const float thresholdDb = punch ? -0.5f - 5.5f * a : -0.3f - 3.7f * a;
    const float threshold = std::pow (10.0f, thresholdDb / 20.0f);
    const float peak = std::max (std::fabs (left), std::fabs (right));
    const float target = peak > threshold ? threshold / std::max (peak, 1.0e-9f) : 1.0f;

    const float sr = std::max (sampleRate, 8000.0f);
    const float tau = gain > target ? (punch ? 0.00045f : 0.0018f) : (punch ? 0.028f : 0.105f);
    const float c = std::exp (-1.0f / (sr * tau));
    gain = target + (gain - target) * c;

    left = softCeiling (left * gain, peakKnee, peakRange, peakCeiling);
    right = softCeiling (right * gain, peakKnee, peakRange, peakCeiling);
}
} // namespace zorvel
