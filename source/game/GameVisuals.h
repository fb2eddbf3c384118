#pragma once

#include <juce_core/juce_core.h>

class ZorvGyrabbleOverlay;

/** The game level's show: a scheduler that switches between a strobe and a calm
    look, the tint's hue, glitch bars and hue flashes, the third background's
    fade following the spark amount, and the cue when the amount is turned up to
    its maximum. The window ticks it at the game level and reads what to draw;
    every random draw comes from the generator it is given. Message thread only. */
namespace zorvel::game
{
/** The game overlay's fields, as the window hands them to it. */
struct OverlayLook
{
    float exitProgress = 0.0f;
    bool glitchActive = false;
    float hue = 0.0f;
    float intensity = 0.0f;
    float phase = 0.0f;
    int barCount = 0;
    int flashCount = 0;
    int hitFlashCount = 0;

    /** The overlay is shown while it has something to draw. */
    bool visible() const noexcept { return exitProgress > 0.0f || glitchActive; }

    /** Writes the fields into the overlay (visibility and repainting are the window's). */
    void applyTo (ZorvGyrabbleOverlay& overlay) const;
};

/** The spark parameters' real values as one game tick reads them (1 for a missing one). */
struct SparkSettings
{
    float amount = 1.0f;
    float speed = 1.0f;
    float damage = 1.0f;
};

class GameVisuals
{
public:
    /** Entering the game level: a fresh show with two drawn hues, the first tick deciding
        the look, and the background at once at the strength the spark amount asks for. */
    void enter (juce::Random& random, float sparkSpeed, float sparkAmount);

    /** Leaving it: flashes and bars stop, the background fades out. */
    void leave();

    /** A large burst: nine white hit flashes, 600 ticks at full rate, at least 12 bars. */
    void noteLargeBurst();

    /** What one game tick asks of others. */
    struct TickResult
    {
        bool amountMaxedCue = false;    // play the amount-maxed sound (only with voice-overs on)
        bool latchChanged = false;      // altBackgroundLatched changed (the window mirrors it into the state)
    };

    /** One tick at the game level. */
    TickResult tickGame (const SparkSettings& sparks, bool voiceOversOn, juce::Random& random);

    /** One tick of the exit transition at its new progress 0..1: only the background fades. */
    void tickExit();

    /** The overlay while the game runs, during the exit transition at `progress`, and after it. */
    OverlayLook gameLook() const;
    OverlayLook exitLook (float progress) const;
    OverlayLook finishedLook() const;

    int ticks = 0;            // since entering
    int graceTicks = 0;       // full-rate visuals left after a large burst
    float hue = 0.0f, hueTarget = 0.45f;
    int modeTicks = 0;        // until the next strobe/calm decision
    bool strobe = false;
    float phase = 0.0f, intensity = 0.0f;
    int flashCount = 0, barCount = 0, hitFlash = 0;
    float maxBackgroundFade = 0.0f, maxBackgroundTarget = 0.0f;
    bool altBackgroundLatched = false;
    float lastSparkSpeed = 1.0f, lastSparkAmount = 1.0f;
    bool amountMaxArmed = true;
};
} // namespace zorvel::game
