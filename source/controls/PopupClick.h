#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The one rule for a click that opens a popup menu: the right button, or the
    left button with the control key held. (On Linux the class library's own
    ModifierKeys::isPopupMenu() knows only the right button.) */
inline bool isPopupMenuClick (const juce::MouseEvent& e) noexcept
{
    return e.mods.isRightButtonDown() || (e.mods.isLeftButtonDown() && e.mods.isCtrlDown());
}
