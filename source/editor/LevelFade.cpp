/*
 * Moves two blends toward their ends in fixed steps. startAt sets both at rest; later followLevel
 * or beginSwitch changes the target, needsStep tells the tick whether there is work, and step does
 * it. The fade heads for the stored target, while the knob mix heads for whatever level flag is
 * passed in, so the two can move apart for a while.
 */
#include "editor/LevelFade.h"

#include <algorithm>
#include <cmath>

namespace zorvel::editor
{
namespace
{
// Far smaller than one step of 1/30, so a normal step counts as movement and a rounding residue
// doesn't.
constexpr float epsilon = 1.0e-6f;

float stepToward (float value, float goal) noexcept
{
    // The limit stops an overshoot: from 0.98 toward 1 the sum would be about 1.013, and the
    // result is exactly 1.
    if (goal > value)
        return std::min (value + LevelFade::stepSize, goal);
    if (goal < value)
        return std::max (value - LevelFade::stepSize, goal);
    return value;
}

float levelValue (bool catLevel) noexcept { return catLevel ? 1.0f : 0.0f; }
} // namespace

void LevelFade::startAt (bool catLevel) noexcept
{
    fade = target = knobMix = levelValue (catLevel);
    pending = entering = false;
}

bool LevelFade::followLevel (bool catLevel) noexcept
{
    // During a pending switch the target may already differ from the level flag. Without this
    // check the old flag would turn the fade back.
    if (pending || levelValue (catLevel) == target)
        return false;
    target = levelValue (catLevel);
    return true;
}

void LevelFade::beginSwitch (bool toCatLevel) noexcept
{
    target = levelValue (toCatLevel);
    pending = true;
    entering = toCatLevel;
}

bool LevelFade::needsStep (bool catLevelAtTickStart) const noexcept
{
    return std::abs (fade - target) > epsilon || std::abs (knobMix - levelValue (catLevelAtTickStart)) > epsilon || pending
           || catLevelAtTickStart;
}

LevelFade::StepResult LevelFade::step (bool catLevelNow) noexcept
{
    StepResult result;

    const float oldFade = fade;
    fade = stepToward (fade, target);

    const float oldMix = knobMix;
    knobMix = stepToward (knobMix, levelValue (catLevelNow));
    result.knobMixMoved = std::abs (knobMix - oldMix) > epsilon;
    result.fadeMoved = std::abs (fade - oldFade) > epsilon;

    // Also completes a switch whose fade was already at its target, so the cue is requested even
    // when nothing moved. Clearing the flag makes it happen once per switch.
    if (pending && std::abs (fade - target) < epsilon)
    {
        result.cueRequest = entering ? engagedCue : disengagedCue;
        pending = false;
        result.newTimerPeriodMs = timerPeriodFor (catLevelNow);
    }
    return result;
}
} // namespace zorvel::editor
