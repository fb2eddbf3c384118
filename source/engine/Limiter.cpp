/*
 * Turns a mode, amount and rate into the constants applyLimiter needs, keeping the pow and exp
 * calls here out of its per-frame work.
 */
#include "engine/Limiter.h"

namespace zorvel
{
LimiterSetup limiterSetup (int mode, float amount, float sampleRate) noexcept
{
    LimiterSetup setup;
    setup.mode = mode;
    const float a = std::clamp (amount, 0.0f, 1.0f);

    if (mode >= 2)
    {
        setup.knee = 0.84f - 0.28f * a;
        setup.range = std::max (limiter::softClipCeiling - setup.knee, 0.00001f);
        return setup;
    }

    const bool punch = mode == 1;
    // Punch at amount 0.5 gives -3.25 dB, a linear threshold of about 0.688.
    const float thresholdDb = punch ? -0.5f - 5.5f * a : -0.3f - 3.7f * a;
    setup.threshold = std::pow (10.0f, thresholdDb / 20.0f);

    const float sr = std::max (sampleRate, 8000.0f);
    setup.attack = std::exp (-1.0f / (sr * (punch ? 0.00045f : 0.0018f)));
    setup.release = std::exp (-1.0f / (sr * (punch ? 0.028f : 0.105f)));
    return setup;
}
} // namespace zorvel
