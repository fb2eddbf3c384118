#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

// The display menu and the host drag: what the window does for them. The menus' logic lives
// in source/menus; the window reaches it through its two controllers and menuHost.

void ZorvelAudioProcessorEditor::openMenus()
{
    menuHost.connect ({ zorvel::menus::showMenuAsynchronously(), menuPrompts, menuWarnings, dropExporter, fileDrag });
}

void ZorvelAudioProcessorEditor::closeMenus()
{
    if (! displayMenu)
        return;

    // The class library leaves a menu on screen when the component it was shown at goes; the
    // display menu of a closed window would float there with items that do nothing.
    const bool menuOpen = displayMenu->presetBrowser().snapshot().active;

    // Before any member goes: the processor gets back the patch of the moment the menu opened.
    displayMenu->presetBrowser().restoreForClosingWindow();
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus();
}

void ZorvelAudioProcessorEditor::showDisplayMenu()
{
    // The display menu draws in the window's popup colours.
    for (const auto id : { juce::PopupMenu::backgroundColourId, juce::PopupMenu::textColourId,
                           juce::PopupMenu::highlightedBackgroundColourId, juce::PopupMenu::highlightedTextColourId })
        displayMenuLookAndFeel->setColour (id, popupLookAndFeel.findColour (id));

    displayMenu->showDisplayMenu();
}

void ZorvelAudioProcessorEditor::showSavePresetDialog()
{
    displayMenu->showSavePresetDialog();
}

void ZorvelAudioProcessorEditor::syncOutputKnobToLevel()
{
    setKnobAlternate (knobs[zorvel::editor::knobNumbers::output], audioProcessor.whiskelModeActive.load());
}

void ZorvelAudioProcessorEditor::prepareHostDrag()
{
    hostDrag->prepareHostDrag();
}

void ZorvelAudioProcessorEditor::beginHostDrag()
{
    // A new press has moved: the host-drag controller keeps the drag request from here on
    // (and forgets a drag of an earlier press that never reported its end).
    dragRequested = false;
    hostDrag->dragGestureStarted();
}
