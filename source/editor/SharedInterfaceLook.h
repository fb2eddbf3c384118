#pragma once

#include "controls/InterfaceFont.h"

/** Makes the interface look-and-feel (the embedded font for everything the class library
    draws itself: tooltips, menus of the controls, text boxes) the default while at least
    one window is open. The windows of all instances in the process share one; the last
    one to close puts the class library's default back before the look is deleted. */
namespace zorvel::editor
{
class SharedInterfaceLook
{
public:
    SharedInterfaceLook() { juce::LookAndFeel::setDefaultLookAndFeel (&look.get()); }

    ~SharedInterfaceLook()
    {
        if (look.getReferenceCount() == 1 && &juce::LookAndFeel::getDefaultLookAndFeel() == &look.get())
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    controls::InterfaceLookAndFeel& get() const noexcept { return look.get(); }

private:
    juce::SharedResourcePointer<controls::InterfaceLookAndFeel> look;

    JUCE_DECLARE_NON_COPYABLE (SharedInterfaceLook)
};
} // namespace zorvel::editor
