/*
 * Keeps an icon in its button's accent by swapping exact colours, so the stored accent has to
 * match what the drawing holds now.
 */
#include "controls/AccentIcon.h"

namespace zorvel::controls
{
void recolourIconFileColours (juce::Drawable& icon, juce::Colour accent)
{
    icon.replaceColour (juce::Colour (0xff000000), accent);
    icon.replaceColour (juce::Colour (0xff292d32), accent);
}

AccentIcon::AccentIcon (std::unique_ptr<juce::Drawable> drawable) : icon (std::move (drawable)) {}

void AccentIcon::recolourFileColours()
{
    if (icon != nullptr)
        recolourIconFileColours (*icon, accent);
}

bool AccentIcon::setAccent (juce::Colour newAccent)
{
    if (newAccent == accent)
        return false;

    // The old accent is the search key here, so it is overwritten afterwards.
    if (icon != nullptr)
        icon->replaceColour (accent, newAccent);
    accent = newAccent;
    return true;
}
} // namespace zorvel::controls
