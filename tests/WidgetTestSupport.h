#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Helpers for driving components without a window: hand-made mouse events,
    painting into images and key dispatch as the window would do it. */
namespace zorvel::test
{
inline juce::ModifierKeys leftButton (int extraFlags = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraFlags);
}

inline juce::ModifierKeys rightButton (int extraFlags = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | extraFlags);
}

/** A mouse event on `target` at `position` (the target's coordinates); `pressedAt`
    is where the button went down. */
inline juce::MouseEvent mouseEventOn (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods,
                                      juce::Point<float> pressedAt = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &target, &target, now, pressedAt, now, clicks,
                             position != pressedAt);
}

/** Paints the component alone (not its children) into a cleared ARGB image of its size. */
inline juce::Image paintAlone (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paint (g);
    return image;
}

/** True when no pixel of the image has any coverage. */
inline bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

/** Offers the key to `focused` and then to each parent in turn until one takes it,
    as the window's key handling does. Returns the component that took it. */
inline juce::Component* dispatchKey (juce::Component& focused, const juce::KeyPress& key)
{
    for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
        if (c->keyPressed (key))
            return c;
    return nullptr;
}
} // namespace zorvel::test
