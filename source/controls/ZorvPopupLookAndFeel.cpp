/*
 * Draws single popup menu items and decides their text colour. A separator is drawn and left at
 * once; any other item gets its highlight first, then its text and, if it opens a submenu, an
 * arrow, both in the one colour chosen by itemTextColour. The font height fixed at construction
 * also selects between the compact and the regular style.
 */
#include "controls/ZorvPopupLookAndFeel.h"

namespace
{
const juce::Colour faintCyan { 0x2e4be0ff };
const juce::Colour regularHighlightedText { 0xff6fe6ff };
constexpr float inactiveAlpha = 0.42f;

juce::Colour colourEntry (const juce::LookAndFeel& lnf, int id)
{
    // Asking first gives black for an entry the owner has not set, without the assertion
    // findColour raises for an unknown id.
    return lnf.isColourSpecified (id) ? lnf.findColour (id) : juce::Colours::black;
}
} // namespace

ZorvPopupLookAndFeel::ZorvPopupLookAndFeel (float fontHeight) : menuFontHeight (fontHeight) {}

juce::Colour ZorvPopupLookAndFeel::itemTextColour (bool isActive, bool isHighlighted, const juce::Colour* textColour) const
{
    auto colour = textColour != nullptr ? *textColour : colourEntry (*this, juce::PopupMenu::textColourId);

    // Comes before the highlight test, so an inactive item stays dim under the mouse. The alpha is
    // scaled, not replaced: 255 becomes 107, and an already translucent colour gets fainter still.
    if (! isActive)
        return colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * inactiveAlpha)));

    // A highlight replaces even a colour given for the item itself.
    if (isHighlighted)
        return isCompact() ? colourEntry (*this, juce::PopupMenu::highlightedTextColourId) : regularHighlightedText;

    return colour;
}

void ZorvPopupLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                              bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                              const juce::String&, const juce::Drawable*, const juce::Colour* textColour)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    if (isSeparator)
    {
        g.setColour (faintCyan);
        // The line is inset by 10 on each side; an item narrower than 20 gets width 0 instead of a
        // negative one.
        g.fillRect (x + 10, y + h / 2, juce::jmax (0, w - 20), 1);
        return;
    }

    if (isActive && isHighlighted)
    {
        g.setColour (faintCyan);
        g.fillRoundedRectangle ((float) (x + 2), (float) (y + 1), (float) juce::jmax (0, w - 4), (float) juce::jmax (0, h - 2), 4.0f);
    }

    const auto colour = itemTextColour (isActive, isHighlighted, textColour);
    g.setColour (colour);

    // The compact style's "Medium" weight is the regular face of the interface font.
    const bool bold = ! isCompact() && isTicked;
    g.setFont (zorvel::controls::interfaceFont (menuFontHeight, bold ? juce::Font::bold : juce::Font::plain));
    g.drawFittedText (text, x + 8, y + 1, juce::jmax (0, w - 16), juce::jmax (0, h - 2), juce::Justification::centred, 1);

    if (hasSubMenu)
    {
        // The arrow's tip ends 8 units from the right edge, and its fill uses the text colour set
        // above, so it dims with an inactive item.
        const float r = (float) (x + w - 10), m = (float) (y + h / 2);
        juce::Path arrow;
        arrow.addTriangle (r - 3.0f, m - 4.0f, r + 2.0f, m, r - 3.0f, m + 4.0f);
        g.fillPath (arrow);
    }
}
