#pragma once

#include "controls/TextPromptDialog.h"
#include "menus/DisplayMenuHost.h"
#include "menus/MenuSeams.h"
#include "menus/PresetBrowser.h"
#include "menus/PresetTree.h"
#include "menus/SavePresetDialog.h"

#include <memory>
#include <vector>

class ZorvelAudioProcessor;

/** The mini display's right-click menu: initialise the patch, save and load presets (with
    the hover audition), the game level and its switches, the window size and the about
    overlay. Built anew, for the level of that moment, every time it opens. Message thread only. */
namespace zorvel::menus
{
/** The menu's result ids. */
namespace MenuId
{
inline constexpr int dismissed = 0;
inline constexpr int init = 1;
inline constexpr int savePreset = 2;
inline constexpr int about = 3;
inline constexpr int sparks = 4;
inline constexpr int gameMode = 5;
inline constexpr int voiceovers = 6;
inline constexpr int scoreboard = 7;
inline constexpr int scale100 = 20;
inline constexpr int scale150 = 21;
inline constexpr int scale200 = 22;
} // namespace MenuId

/** The menu's level: base below the cat level, the game when the window's game flag is set. */
Level menuLevel (bool levelFlag, bool windowGameMode) noexcept;

/** What the menu shows besides the presets. */
struct DisplayMenuSettings
{
    Level level = Level::base;
    bool sparksOn = true;
    bool voiceoversOn = true;
    bool scoreboardOn = true;
    int uiScalePercent = 100;
};

inline constexpr const char* sparksOnTooltip = "Whiskel audition sparks. Gyrabble Mode becomes much livelier with this enabled.";
inline constexpr const char* sparksOffTooltip = "Sparks are OFF. Best left ON for Gyrabble Mode.";

/** The whole menu around a built "Load" submenu (which it takes over, with its preset list):
    Init, Save, Load, the game items of the level, UI Size, About. */
struct DisplayMenu
{
    juce::PopupMenu menu;
    std::vector<juce::File> presets; // entry i belongs to id 1000 + i
};
DisplayMenu buildDisplayMenu (const DisplayMenuSettings& settings, LoadMenu load);

//==============================================================================
/** Opens the display menu and carries out its results, the hover audition and the save dialog.
    The window owns one; it lives as long as the window. The seams must outlive it.

    Every callback that can outlive it (the menu's result and hover actions, the save dialog's
    answer) holds a weak reference and does nothing once it is gone. The popup look-and-feel is
    shared with the menu's result callback, so it outlives any menu still on screen. */
class DisplayMenuController
{
public:
    DisplayMenuController (ZorvelAudioProcessor& processor, DisplayMenuHost& host,
                           std::shared_ptr<juce::LookAndFeel> popupLookAndFeel, MenuShower showMenu,
                           controls::TextPromptDialog& prompts, WarningMessages& warnings);

    /** With a menu open, an audition is undone on the processor (the window is going away). */
    ~DisplayMenuController();

    /** Right-click on the mini display: the level's folder getter, the snapshot, the menu shown
        asynchronously at the mini display. */
    void showDisplayMenu();

    /** The menu's result callback, with the preset list it was built with. */
    void handleMenuResult (int id, const std::vector<juce::File>& presets);

    /** The hover action of a preset item. */
    void hoverPreset (const juce::File& preset);

    /** The save item: the level's folder getter, then the name prompt; the answer saves. */
    void showSavePresetDialog();

    /** What the menu would show now (for the level, switches and size of this moment). */
    DisplayMenuSettings currentSettings() const;

    PresetBrowser& presetBrowser() noexcept { return browser; }

private:
    void finishSave (const SaveTarget& target, const juce::String& typed);
    void actOn (int id);

    ZorvelAudioProcessor& processor;
    DisplayMenuHost& host;
    std::shared_ptr<juce::LookAndFeel> popupLook;
    MenuShower showMenu;
    controls::TextPromptDialog& prompts;
    WarningMessages& warnings;
    PresetBrowser browser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DisplayMenuController)
    JUCE_DECLARE_NON_COPYABLE (DisplayMenuController)
};
} // namespace zorvel::menus
