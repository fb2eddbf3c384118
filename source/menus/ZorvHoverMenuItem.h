#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A popup-menu item that runs an action each time the mouse enters it: the preset
    browser auditions a preset this way. A click chooses its id and closes the menu,
    like a plain item. Keyboard highlighting sends no mouse-enter, so moving through the
    menu with the keys auditions nothing. Its tooltip is kept for accessibility, but a
    popup menu never shows it: the tooltip window belongs to the plug-in window. */
class ZorvHoverMenuItem : public juce::PopupMenu::CustomComponent,
                          public juce::SettableTooltipClient
{
public:
    ZorvHoverMenuItem (juce::String text, const juce::String& tooltip, std::function<void()> onHover, bool ticked);
    ~ZorvHoverMenuItem() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    /** What entering the item does: the action (when there is one), then a repaint. */
    void hovered();

    const juce::String text;
    std::function<void()> onHover;
    const bool ticked;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvHoverMenuItem)
};
