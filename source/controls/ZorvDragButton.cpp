/*
 * Turns raw pointer events over an icon into two owner callbacks. mouseDown records where a left
 * press began, mouseDrag measures from that point, and mouseUp clears the press flags for the next
 * one. Hovering affects only the painting and the early onPrepare call.
 */
#include "controls/ZorvDragButton.h"

ZorvDragButton::ZorvDragButton (std::unique_ptr<juce::Drawable> iconToUse)
    : icon (std::move (iconToUse))
{
}

ZorvDragButton::~ZorvDragButton() = default;

void ZorvDragButton::setAccentColour (juce::Colour newAccent)
{
    if (icon.setAccent (newAccent))
        repaint();
}

void ZorvDragButton::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
    if (onPrepare != nullptr)
        onPrepare();
}

void ZorvDragButton::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ZorvDragButton::mouseDown (const juce::MouseEvent& e)
{
    // Stored before the early return, so a press without the left button also clears the flag and
    // its movement is ignored.
    leftPressHeld = e.mods.isLeftButtonDown();
    if (! leftPressHeld)
        return;

    pressPosition = e.position;
    dragStarted = false;
    if (onPrepare != nullptr)
        onPrepare();
}

void ZorvDragButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! leftPressHeld || ! e.mods.isLeftButtonDown() || dragStarted)
        return;

    // Straight-line distance: 3 pixels across and 4 down make exactly 5 and count.
    if (pressPosition.getDistanceFrom (e.position) >= dragThreshold)
    {
        // Set before the callback, so drag events arriving while it runs cannot start a second
        // drag.
        dragStarted = true;
        if (onDragStart != nullptr)
            onDragStart();
    }
}

void ZorvDragButton::mouseUp (const juce::MouseEvent&)
{
    dragStarted = false;
    leftPressHeld = false;
}

void ZorvDragButton::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> area (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2));

    if (hovered)
    {
        g.setColour (icon.getAccent().withAlpha ((juce::uint8) 0x1f));
        g.fillEllipse (area);
    }

    if (auto* drawable = icon.get())
        drawable->drawWithin (g, area, juce::RectanglePlacement::centred, hovered ? 1.0f : 0.94f);
}
