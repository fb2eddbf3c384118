#pragma once

#include "controls/AccentIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The small icon from which the user drags the current drop into the host. It
    knows nothing of rendering or files: it tells its owner that a drag may be
    about to begin (the pointer entered, or the left button went down) and that
    a drag has begun (the left press moved 5 pixels). */
class ZorvDragButton : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    static constexpr float dragThreshold = 5.0f;
    static constexpr juce::uint32 defaultAccent = zorvel::controls::AccentIcon::defaultAccent;

    /** The icon may be null; the owner recolours it to the accent before handing it over
        (zorvel::controls::recolourIconFileColours). */
    explicit ZorvDragButton (std::unique_ptr<juce::Drawable> icon);
    ~ZorvDragButton() override;

    std::function<void()> onPrepare;     // pointer entered, or a left press
    std::function<void()> onDragStart;   // once per press, when it has moved 5 pixels

    /** Gives the button a new accent: the old accent colour is replaced by the new one
        inside the icon, and the button repaints. The same colour again does nothing. */
    void setAccentColour (juce::Colour newAccent);
    juce::Colour getAccentColour() const noexcept { return icon.getAccent(); }

    bool isHovered() const noexcept { return hovered; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    zorvel::controls::AccentIcon icon;
    bool hovered = false;
    bool leftPressHeld = false;   // the current press began with the left button
    bool dragStarted = false;     // onDragStart has fired for the current press
    juce::Point<float> pressPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvDragButton)
};
