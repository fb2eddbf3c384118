#pragma once

#include <algorithm>
#include <cmath>

namespace zorvel
{
/** Running gains of the limiter: one per mode that has state (Transparent, Punch). */
struct LimiterFrameState
{
    float gain[2] { 1.0f, 1.0f };
};

/** What the limiter works out from its mode, amount and rate before it touches a frame. */
struct LimiterSetup
{
    int mode = 2;                        // 0 Transparent, 1 Punch, 2 Soft Clip
    float knee = 0.0f, range = 0.0f;     // Soft Clip
    float threshold = 1.0f;              // Transparent and Punch: linear threshold
    float attack = 0.0f, release = 0.0f; // their gain coefficients per sample
};

/** The setup for a mode (0 Transparent, 1 Punch, 2 Soft Clip), amount and rate. */
LimiterSetup limiterSetup (int mode, float amount, float sampleRate) noexcept;

/** A setup kept with the mode, amount and rate it came from. */
struct LimiterSetupCache
{
    const LimiterSetup& get (int mode, float amount, float sampleRate) noexcept
    {
        if (! valid || mode != setup.mode || amount != keyAmount || sampleRate != keyRate)
        {
            setup = limiterSetup (mode, amount, sampleRate);
            keyAmount = amount;
            keyRate = sampleRate;
            valid = true;
        }
        return setup;
    }

private:
    LimiterSetup setup;
    float keyAmount = 0.0f, keyRate = 0.0f;
    bool valid = false;
};

namespace limiter
{
inline constexpr float peakCeiling = 0.94406086f;     // -0.5 dBFS
inline constexpr float peakKnee = 0.868536f;          // 0.92 of the ceiling
inline constexpr float peakRange = 0.07552487f;       // 0.08 of the ceiling
inline constexpr float softClipCeiling = 0.89125097f; // -1 dBFS

inline float softCeiling (float x, float knee, float range, float ceiling) noexcept
{
    const float magnitude = std::fabs (x);
    if (magnitude <= knee)
        return x;

    const float y = std::min (knee + range * (1.0f - std::exp (-(magnitude - knee) / range)), ceiling);
    return std::copysign (y, x);
}
} // namespace limiter

/** Limits one stereo frame in place. */
inline void applyLimiter (const LimiterSetup& setup, float& left, float& right, LimiterFrameState& state) noexcept
{
    if (! std::isfinite (left)) left = 0.0f;
    if (! std::isfinite (right)) right = 0.0f;

    if (setup.mode >= 2)
    {
        left = limiter::softCeiling (left, setup.knee, setup.range, limiter::softClipCeiling);
        right = limiter::softCeiling (right, setup.knee, setup.range, limiter::softClipCeiling);
        return;
    }

    float& gain = state.gain[setup.mode == 1 ? 1 : 0];
    const float peak = std::max (std::fabs (left), std::fabs (right));
    const float target = peak > setup.threshold ? setup.threshold / std::max (peak, 1.0e-9f) : 1.0f;
    gain = target + (gain - target) * (gain > target ? setup.attack : setup.release);

    left = limiter::softCeiling (left * gain, limiter::peakKnee, limiter::peakRange, limiter::peakCeiling);
    right = limiter::softCeiling (right * gain, limiter::peakKnee, limiter::peakRange, limiter::peakCeiling);
}

/** Limits one stereo frame in place with the given mode (0 Transparent, 1 Punch, 2 Soft Clip). */
inline void applyLimiterModeFrame (int mode, float amount, float sampleRate, float& left, float& right, LimiterFrameState& state) noexcept
{
    applyLimiter (limiterSetup (mode, amount, sampleRate), left, right, state);
}
} // namespace zorvel
