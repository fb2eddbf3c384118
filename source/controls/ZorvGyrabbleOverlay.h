#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The game level's screen effects over the whole window: colour-split frames,
    scanlines, glitch blocks and a hue tint while the game runs, and a white
    flash while the window leaves the game level. It paints what its fields
    say; the editor's tick writes them, shows or hides the overlay and repaints
    it. Ignores the mouse. */
class ZorvGyrabbleOverlay : public juce::Component
{
public:
    ZorvGyrabbleOverlay();

    float exitProgress = 0.0f;   // 0..1 of the way out of the game level; above 0 the flash shows
    bool glitchActive = false;   // the game effects are drawn
    float hue = 0.0f;            // 0..1, hue of the tint
    float intensity = 0.0f;      // 0..1, strength of the game effects
    float phase = 0.0f;          // animation phase, grows with time
    int barCount = 0;            // glitch blocks while above 0; also places them
    int flashCount = 0;          // tint while above 0
    int hitFlashCount = 0;       // stronger tint while above 0

    /** The visibility rule its writers apply: shown while it has anything to draw. */
    bool wantsToBeVisible() const noexcept { return exitProgress > 0.0f || glitchActive; }

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvGyrabbleOverlay)
};
