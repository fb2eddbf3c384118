/*
 * Draws one popup-menu row and runs its action when the mouse enters. mouseEnter only forwards to
 * hovered, so the same effect can be had without a mouse event; paint then reads the highlight
 * state and the fixed tick flag.
 */
#include "menus/ZorvHoverMenuItem.h"

#include "controls/InterfaceFont.h"

ZorvHoverMenuItem::ZorvHoverMenuItem (juce::String textToShow, const juce::String& tooltip, std::function<void()> action,
                                      bool isTicked)
    : juce::PopupMenu::CustomComponent (true), text (std::move (textToShow)), onHover (std::move (action)), ticked (isTicked)
{
    setTooltip (tooltip);
}

ZorvHoverMenuItem::~ZorvHoverMenuItem() = default;

void ZorvHoverMenuItem::mouseEnter (const juce::MouseEvent&)
{
    hovered();
}

void ZorvHoverMenuItem::hovered()
{
    // Calling an empty std::function would throw, so an item without an action just repaints.
    if (onHover != nullptr)
        onHover();
    repaint();
}

void ZorvHoverMenuItem::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    if (isItemHighlighted())
    {
        g.setColour (juce::Colour (0x2e4be0ff));
        g.fillRoundedRectangle (2.0f, 1.0f, (float) juce::jmax (0, w - 4), (float) juce::jmax (0, h - 2), 4.0f);
        g.setColour (juce::Colour (0xff6fe6ff));
    }
    else
    {
        g.setColour (juce::Colour (0xffe2ebff));
    }

    const auto font = zorvel::controls::interfaceFont (14.0f, ticked ? juce::Font::bold : juce::Font::plain);
    g.setFont (font);
    g.drawFittedText (text, 8, 1, juce::jmax (0, w - 16), juce::jmax (0, h - 2), juce::Justification::centred, 1);

    if (ticked)
    {
        g.setColour (juce::Colour (0xe64be0ff));
        g.drawText (juce::String::charToString ((juce::juce_wchar) 0x2713), 0, 0, 22, h, juce::Justification::centred, true);
    }
}

void ZorvHoverMenuItem::getIdealSize (int& idealWidth, int& idealHeight)
{
    const int n = text.length();
    // 13 characters give 150 and 14 give 8 * 14 + 44 = 156; from 34 on the width stays at 266 + 44
    // = 310, and paint fits longer text into it.
    idealWidth = n < 14 ? 150 : juce::jmin (8 * n, 266) + 44;
    idealHeight = 25;
}
