#pragma once

#include "controls/AccentIcon.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An SVG icon with a soft round hover highlight that runs one of two owner
    actions on a left or a right click. The icon is drawn in the button's accent
    colour: the icon's own colours (#000000 and #292D32) are replaced by it when
    the button is made, and a new accent replaces the old one. Message thread only. */
class ZorvIconButton : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    /** The icon may be null: the button then shows only its hover highlight. */
    explicit ZorvIconButton (std::unique_ptr<juce::Drawable> icon);
    ~ZorvIconButton() override;

    std::function<void()> onClick;
    std::function<void()> onRightClick;

    /** Recolours the icon from the present accent to the new one and repaints;
        nothing when the colour is the same. */
    void setAccentColour (juce::Colour colour);
    juce::Colour getAccentColour() const noexcept { return icon.getAccent(); }

    bool isHovered() const noexcept { return hovered; }
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    static constexpr juce::uint32 defaultAccent = zorvel::controls::AccentIcon::defaultAccent;

private:
    zorvel::controls::AccentIcon icon;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvIconButton)
};
