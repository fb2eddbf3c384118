#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zorvel::controls
{
/** A click that asks for a control's secondary action: the right button, or the
    left button with Control held. (The class library's own test, isPopupMenu(),
    knows only the right button on Linux.) */
inline bool isPopupMenuClick (const juce::ModifierKeys& mods) noexcept
{
    return mods.isRightButtonDown() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}

/** The mouse as the editor's tick sees it, read once per tick and handed to every
    knob: asking the window system separately for each knob costs a round trip each. */
struct PointerState
{
    bool anyButtonDown = false;          // left, right, middle, back or forward
    juce::Point<int> screenPosition;     // the main mouse position, rounded

    /** The present state of the real mouse. */
    static PointerState readNow()
    {
        return { juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown(),
                 juce::Desktop::getMousePosition() };
    }
};
} // namespace zorvel::controls
