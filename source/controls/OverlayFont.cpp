/*
 * Builds a font in the library's default typeface.
 */
#include "controls/OverlayFont.h"

juce::Font overlayFont (float height, int styleFlags)
{
    return juce::Font (height, styleFlags);
}
