#pragma once

#include "editor/Pages.h"

#include <juce_graphics/juce_graphics.h>

/** Where everything sits in the window: a function of the window's size, the level and
    the level cross-fade. Positions are given on a design grid of 470 x 236 units that
    the window scales to its size (705 x 354 points at 100 %). */
namespace zorvel::editor
{
inline constexpr int designWidth = 470, designHeight = 236;
inline constexpr int baseWindowWidth = 705, baseWindowHeight = 354;

/** 100, 150 and 200 stay; anything else becomes 100. */
int normalisedUiScale (int percent);

/** The window's size at a scale (normalised first): 705 x 354, 1058 x 531 or 1410 x 708. */
juce::Point<int> windowSizeForScale (int percent);

/** A design rectangle in points: x and width scaled by W / 470, y and height by H / 236,
    each rounded on its own to the nearest integer (ties to even). */
juce::Rectangle<int> scaledDesignRect (float x, float y, float width, float height, int windowWidth, int windowHeight);

/** The orb: a square of 124 design units (by the smaller scale), centred horizontally,
    its centre gliding from 0.445 H (base level, fade 0) to 0.306 H (cat level, fade 1). */
juce::Rectangle<int> orbBounds (int windowWidth, int windowHeight, float whiskelFade);

/** The four knob slots, 72 x 88 units, in slot order: top-left, bottom-left, top-right, bottom-right. */
juce::Rectangle<int> knobSlot (int slot, int windowWidth, int windowHeight);

struct WindowLayout
{
    juce::Rectangle<int> logo, pageTitle, navButton, miniDisplay, filterTypeBox, microModSourceBox,
        freeSyncButton, pingPongButton, dualityButton, orb, noDropButton, dragButton,
        topLeftButton,   // the cat level's previous-page paw and the base level's left arrow
        topRightButton,  // the next-page paw and the right arrow
        scoreButton, overlay;

    /** Knob 1..60 at rest (index 0 unused): its page group's slot; the stereo delay knobs are smaller. */
    std::array<juce::Rectangle<int>, knobCount + 1> knobs;
};

WindowLayout computeWindowLayout (int windowWidth, int windowHeight, bool catLevel, float whiskelFade);
} // namespace zorvel::editor
