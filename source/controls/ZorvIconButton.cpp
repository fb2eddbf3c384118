/*
 * Draws an accent-coloured icon and runs an owner callback as soon as a mouse button goes down,
 * without waiting for its release. AccentIcon holds the drawable and its colour; the mouse
 * handlers only keep the hover flag and request repaints, and paint turns that flag into a
 * highlight and a stronger icon.
 */
#include "controls/ZorvIconButton.h"

namespace
{
// 31 of 255, about 12% opacity.
constexpr juce::uint8 hoverAlpha = 0x1f;
} // namespace

ZorvIconButton::ZorvIconButton (std::unique_ptr<juce::Drawable> iconToUse) : icon (std::move (iconToUse))
{
    icon.recolourFileColours();
}

ZorvIconButton::~ZorvIconButton()
{
    onRightClick = nullptr;
    onClick = nullptr;
}

void ZorvIconButton::setAccentColour (juce::Colour colour)
{
    if (icon.setAccent (colour))
        repaint();
}

void ZorvIconButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ZorvIconButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

// The right button is tested first, so with both held only onRightClick runs.
void ZorvIconButton::mouseDown (const juce::MouseEvent& e)
{
    // Control is not consulted: a Control-left-click is a left click here.
    if (e.mods.isRightButtonDown())
    {
        if (onRightClick != nullptr)
            onRightClick();
    }
    else if (e.mods.isLeftButtonDown())
    {
        if (onClick != nullptr)
            onClick();
    }
}

void ZorvIconButton::paint (juce::Graphics& g)
{
    // The sizes below are clamped at zero for very small buttons.
    const int w = getWidth(), h = getHeight();

    if (hovered)
    {
        g.setColour (icon.getAccent().withAlpha (hoverAlpha));
        g.fillEllipse (1.0f, 1.0f, (float) juce::jmax (0, w - 2), (float) juce::jmax (0, h - 2));
    }

    if (auto* drawable = icon.get())
        drawable->drawWithin (g, juce::Rectangle<float> (2.0f, 2.0f, (float) juce::jmax (0, w - 4), (float) juce::jmax (0, h - 4)),
                          juce::RectanglePlacement::centred, hovered ? 1.0f : 0.92f);
}
