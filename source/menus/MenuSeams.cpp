/*
 * Passes the menus' two display requests on to JUCE, a popup menu to PopupMenu::showMenuAsync and
 * a warning to AlertWindow::showAsync, so both return before the user has answered.
 */
#include "menus/MenuSeams.h"

namespace zorvel::menus
{
MenuShower showMenuAsynchronously()
{
    return [] (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> result)
    {
        menu.showMenuAsync (options, std::move (result));
    };
}

void AlertWarningMessages::showWarning (const juce::String& title, const juce::String& message, juce::Component* associated)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto options = juce::MessageBoxOptions()
                       .withIconType (juce::MessageBoxIconType::WarningIcon)
                       .withTitle (title)
                       .withMessage (message)
                       .withButton ("OK");
    if (associated != nullptr)
        options = options.withAssociatedComponent (associated);
    // The empty callback means that nothing here learns when the box is dismissed.
    juce::AlertWindow::showAsync (options, std::function<void (int)>());
}
} // namespace zorvel::menus
