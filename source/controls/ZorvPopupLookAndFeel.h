#pragma once

#include "controls/InterfaceFont.h"

/** Draws the items of the program's popup menus in a flat style: a faint cyan
    separator line and rounded highlight, centred one-line text, ticked items in
    bold, a small filled arrow for submenus. A font height of 12.1 or less selects
    the compact style (no bold, highlighted text in the highlighted-text colour
    entry). Background, item sizes and the window are the class library's; the
    owner sets the popup-menu colour entries. Message thread only. */
class ZorvPopupLookAndFeel : public zorvel::controls::InterfaceLookAndFeel
{
public:
    explicit ZorvPopupLookAndFeel (float menuFontHeight);

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

    /** The colour the item text of an item in this state is drawn in. */
    juce::Colour itemTextColour (bool isActive, bool isHighlighted, const juce::Colour* textColour) const;

    bool isCompact() const noexcept { return menuFontHeight <= compactThreshold; }

    const float menuFontHeight;

    static constexpr float compactThreshold = 12.1f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvPopupLookAndFeel)
};
