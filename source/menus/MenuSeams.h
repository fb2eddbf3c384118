#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The two things the menus do that need a real display: showing a popup menu and
    showing a warning box. Both go through these seams, so tests take the menu and
    its result callback, or the warning's text, without a window. */
namespace zorvel::menus
{
/** Shows the menu asynchronously with the options and calls `result` once with the chosen
    id (0 when dismissed). The real one is juce::PopupMenu::showMenuAsync. */
using MenuShower = std::function<void (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                       std::function<void (int)> result)>;

/** The real shower. */
MenuShower showMenuAsynchronously();

/** Warning boxes with one "OK" button, shown asynchronously. */
class WarningMessages
{
public:
    virtual ~WarningMessages() = default;

    /** Returns at once; the box is placed relative to `associated` when it is given. */
    virtual void showWarning (const juce::String& title, const juce::String& message, juce::Component* associated) = 0;
};

/** The real boxes: juce::AlertWindow::showAsync with the warning icon; never a modal loop. */
class AlertWarningMessages final : public WarningMessages
{
public:
    void showWarning (const juce::String& title, const juce::String& message, juce::Component* associated) override;
};
} // namespace zorvel::menus
