#pragma once

#include <juce_graphics/juce_graphics.h>

/** The font every overlay and small widget writes its text in: one place, so
    the whole interface can switch typeface together. `styleFlags` are
    juce::Font::plain, bold, italic. */
juce::Font overlayFont (float height, int styleFlags = juce::Font::plain);
