#pragma once

namespace zorvel
{
/** Running gains of the limiter: one per mode that has state (Transparent, Punch). */
struct LimiterFrameState
{
    float gain[2] { 1.0f, 1.0f };
};

/** Limits one stereo frame in place with the given mode (0 Transparent, 1 Punch, 2 Soft Clip). */
void applyLimiterModeFrame (int mode, float amount, float sampleRate, float& left, float& right, LimiterFrameState& state) noexcept;
} // namespace zorvel
