#pragma once

#include "controls/PageNumbers.h"

#include <juce_graphics/juce_graphics.h>

/** What the game level needs of the window's rotary controls. The window
    implements it; controls are named by their knob numbers 1..knobCount(), in
    the order the window builds them. Message thread only. */
namespace zorvel::game
{
/** Knob numbers the game treats in their own way. */
inline constexpr int limiterKnob = 35;
inline constexpr int outputKnob = 36;

class GameKnobs
{
public:
    virtual ~GameKnobs() = default;

    /** How many controls there are (60 in the window). */
    virtual int knobCount() const = 0;

    /** Whether the control is on screen now. */
    virtual bool isKnobShowing (int knob) const = 0;

    /** The control's bounds in the window's own coordinates (the spark overlay's too). */
    virtual juce::Rectangle<float> knobBounds (int knob) const = 0;

    /** The identifier of the parameter the control shows now: its alternate when the
        alternate is shown and it has one, else its primary. */
    virtual juce::String exposedParameterId (int knob) const = 0;

    /** Gives the control's cat head this outline colour (a control repaints only on a change). */
    virtual void setKnobOutlineColour (int knob, juce::Colour colour) = 0;
};
} // namespace zorvel::game
