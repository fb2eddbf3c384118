/*
 * Runs the game level's show as counters that move on once per tick and are copied out as
 * OverlayLook snapshots. enter() sets the starting state, and each tickGame() then moves the
 * background fade, phase, strobe or calm mode, hue, bars and flashes, drawing from the caller's
 * generator. gameLook() reads the result without changing it. On the way out leave() stops the
 * counters, tickExit() lowers the background, exitLook() dims the picture by progress, and
 * finishedLook() gives a look that is no longer visible.
 */
#include "game/GameVisuals.h"

#include "controls/RandomDraw.h"
#include "controls/ZorvGyrabbleOverlay.h"

#include <cmath>

namespace zorvel::game
{
namespace
{
float fractionalPart (float x) { return x - std::floor (x); }

/** A count or period scaled by the rate factor, rounded (ties to even), at least 1. */
int scaled (double value) { return std::max (1, juce::roundToInt (value)); }

// The min and max stop the last step at the target, so repeated calls land on it exactly and never
// swing past.
float towards (float value, float target, float step)
{
    return value < target ? std::min (target, value + step) : std::max (target, value - step);
}
} // namespace

void OverlayLook::applyTo (ZorvGyrabbleOverlay& overlay) const
{
    overlay.exitProgress = exitProgress;
    overlay.glitchActive = glitchActive;
    overlay.hue = hue;
    overlay.intensity = intensity;
    overlay.phase = phase;
    overlay.barCount = barCount;
    overlay.flashCount = flashCount;
    overlay.hitFlashCount = hitFlashCount;
}

void GameVisuals::enter (juce::Random& random, float sparkSpeed, float sparkAmount)
{
    ticks = 0;
    graceTicks = 0;
    hue = random.nextFloat();
    hueTarget = random.nextFloat();
    // One tick left makes the first tickGame() choose between strobe and calm at once.
    modeTicks = 1;
    strobe = false;
    phase = 0.0f;
    intensity = 0.58f;
    flashCount = barCount = hitFlash = 0;

    lastSparkSpeed = sparkSpeed;
    lastSparkAmount = sparkAmount;
    // Entering with the amount already at its top leaves the cue unarmed, so it stays silent until
    // the amount has gone below 1.985 and come back.
    amountMaxArmed = sparkAmount < 1.999f;
    altBackgroundLatched = sparkAmount > 1.0f;
    maxBackgroundTarget = maxBackgroundFade = juce::jlimit (0.0f, 1.0f, sparkAmount - 1.0f);
}

void GameVisuals::leave()
{
    flashCount = barCount = hitFlash = 0;
    maxBackgroundTarget = 0.0f;
}

void GameVisuals::noteLargeBurst()
{
    hitFlash = 9;
    graceTicks = 600;
    barCount = std::max (barCount, 12);
}

GameVisuals::TickResult GameVisuals::tickGame (const SparkSettings& sparks, bool voiceOversOn, juce::Random& random)
{
    TickResult result;
    ++ticks;
    if (graceTicks > 0)
        --graceTicks;

    // jlimit lets a NaN through because its comparisons are all false, and phase and hue carry
    // over from tick to tick, so one bad value would stay in them. Non-finite settings therefore
    // count as 1.
    const float amount = std::isfinite (sparks.amount) ? juce::jlimit (0.0f, 2.0f, sparks.amount) : 1.0f;
    const float speed = std::isfinite (sparks.speed) ? juce::jlimit (0.5f, 2.0f, sparks.speed) : 1.0f;
    const float damage = std::isfinite (sparks.damage) ? juce::jlimit (0.0f, 2.0f, sparks.damage) : 1.0f;

    const bool latched = amount > 1.0f;
    result.latchChanged = latched != altBackgroundLatched;
    altBackgroundLatched = latched;

    maxBackgroundTarget = juce::jlimit (0.0f, 1.0f, amount - 1.0f);
    maxBackgroundFade = towards (maxBackgroundFade, maxBackgroundTarget, 1.0f / 60.0f);

    // The amount cue sounds once each time the amount reaches its top, and again only
    // after it went clearly below.
    if (amount < 1.985f)
        amountMaxArmed = true;
    if (amount >= 1.999f && lastSparkAmount < 1.999f && amountMaxArmed)
    {
        result.amountMaxedCue = voiceOversOn;
        amountMaxArmed = false;
    }
    // Stored only after the cue test, which needs the previous tick's amount to see the top being
    // reached.
    lastSparkSpeed = speed;
    lastSparkAmount = amount;

    phase += (strobe ? 0.19f : 0.055f) * speed;

    // The old value is tested before the decrement, so a drawn length of N puts the next decision
    // exactly N ticks later.
    if (modeTicks-- <= 1)
    {
        strobe = random.nextFloat() < 0.42f;
        modeTicks = strobe ? 20 + randomIntBelow (random, 68) : 100 + randomIntBelow (random, 260);
        hueTarget = random.nextFloat();
        intensity = strobe ? 0.68f + 0.25f * random.nextFloat() : 0.38f + 0.28f * random.nextFloat();
    }

    if (hitFlash > 0)
    {
        hue = fractionalPart (hue + (0.17f + 0.12f * random.nextFloat()) * speed);
        // Odd counts flash and even ones do not. With the decrement further down, 9 leaves a
        // flashCount of 1, 8 leaves 0, 7 leaves 1, so the flash blinks every other tick unless the
        // draw at the end starts another.
        flashCount = hitFlash % 2 != 0 ? 2 : 0;
        --hitFlash;
    }
    else if (strobe)
    {
        // The gap between hue jumps shrinks as speed rises: 8 ticks at 0.5, 4 at 1 and 2 at 2.
        const int every = juce::jlimit (2, 8, juce::roundToInt (4.0f / speed));
        if (modeTicks % every == 0)
            hue = fractionalPart (hue + (0.08f + 0.22f * random.nextFloat()) * speed);
        if (randomIntBelow (random, 38) == 0)
            hue = random.nextFloat();
    }
    else
    {
        // Takes the shorter way round the colour circle. From 0.9 to 0.1, d is -0.8 and becomes
        // 0.2, so at speed 1 the hue moves to 0.904 and later wraps through 1 instead of running
        // back through green.
        float d = hueTarget - hue;
        if (d > 0.5f)
            d -= 1.0f;
        else if (d < -0.5f)
            d += 1.0f;
        hue = fractionalPart (hue + 0.02f * speed * d + 1.0f);
    }

    // Counted down before the draws below, so a count drawn in this tick reaches the overlay at
    // full length.
    if (flashCount > 0)
        --flashCount;
    if (barCount > 0)
        --barCount;

    // After the first 900 ticks, and away from a large burst, the show's rate and
    // strength follow the spark damage: full at 2, a tenth at 1.
    const double k = damage <= 1.0f ? 0.02 + 0.08 * damage : 0.1 + 0.9 * (damage - 1.0);
    const double rate = ticks > 900 && graceTicks <= 0 ? juce::jlimit (0.02, 1.0, k) : 1.0;

    // A lower rate makes events both rarer and shorter. At damage 1 the rate is 0.1, so the calm
    // period of 260 becomes 2600, and a flash length of 2 becomes 0.2, which scaled() raises to 1.
    const int flashPeriod = scaled ((strobe ? 150.0 : 260.0) / rate);
    if (barCount <= 0)
    {
        const int barPeriod = scaled ((strobe ? 26.0 : 92.0) / rate);
        if (randomIntBelow (random, barPeriod) == 0)
            barCount = scaled ((randomIntBelow (random, 11) + 4) * rate);
    }
    // Drawn even while a flash is running, so a new length can replace what is left; bars are
    // drawn only once the last ones have run out.
    if (randomIntBelow (random, flashPeriod) == 0)
        flashCount = scaled ((randomIntBelow (random, 5) + 2) * rate);

    return result;
}

void GameVisuals::tickExit()
{
    // Fades without looking at maxBackgroundTarget; a full background is gone after about 60
    // ticks.
    maxBackgroundFade = std::max (0.0f, maxBackgroundFade - 1.0f / 60.0f);
}

OverlayLook GameVisuals::gameLook() const
{
    OverlayLook look;
    look.glitchActive = true;
    look.hue = hue;
    look.intensity = juce::jlimit (0.0f, 1.0f, intensity);
    look.barCount = barCount;
    look.flashCount = flashCount;
    look.hitFlashCount = hitFlash;
    look.phase = phase;
    return look;
}

OverlayLook GameVisuals::exitLook (float progress) const
{
    auto look = gameLook();
    look.exitProgress = progress;
    look.intensity = juce::jlimit (0.0f, 1.0f, (1.0f - progress) * intensity);
    return look;
}

OverlayLook GameVisuals::finishedLook() const
{
    // glitchActive and exitProgress keep their defaults, which makes visible() false; only hue and
    // phase carry over.
    OverlayLook look;
    look.hue = fractionalPart (hue + 1.0f);
    look.phase = phase;
    return look;
}
} // namespace zorvel::game
