#include "engine/Limiter.h"

// Stub until the limiter lands.
void zorvel::applyLimiterModeFrame (int, float, float, float&, float&, LimiterFrameState&) noexcept {}
