/*
 * Builds the mini display's context menu for the level of the moment and turns the chosen id into
 * changes of the processor and the window. One settings snapshot decides the folder and the items,
 * and the menu is then shown asynchronously, with hovered presets passed to the preset browser as
 * auditions. The result handler undoes the audition first, then loads a preset or carries out the
 * command. Saving adds a second asynchronous step, the name prompt. The preset list travels with
 * the menu's callback, so ids and files still match when the result arrives.
 */
#include "menus/DisplayMenu.h"

#include "game/ScoreLock.h"
#include "menus/ZorvHoverMenuItem.h"
#include "persistence/PresetFolder.h"
#include "processor/PluginProcessor.h"

namespace zorvel::menus
{
Level menuLevel (bool levelFlag, bool windowGameMode) noexcept
{
    return levelOf (levelFlag, windowGameMode);
}

// Takes the load menu by value and moves its two halves out separately: the submenu goes into the
// new menu, the file list into the result. Their order must stay untouched, since an item's id is
// its only link to its file.
DisplayMenu buildDisplayMenu (const DisplayMenuSettings& settings, LoadMenu load)
{
    const juce::String name (presetLevelInfo (settings.level).product);
    const bool catLevel = settings.level != Level::base;
    const bool game = settings.level == Level::game;

    DisplayMenu result;
    auto& menu = result.menu;
    menu.addItem (MenuId::init, "Init");
    menu.addItem (MenuId::savePreset, "Save " + name + " Preset...");
    menu.addSubMenu ("Load " + name + " Preset", std::move (load.menu));
    menu.addSeparator();

    if (catLevel)
    {
        menu.addItem (MenuId::gameMode, game ? "Exit Gyrabble Mode" : "Enter Gyrabble Mode", true, game);

        // A hover item like the presets, whose hover does nothing; the item's tick is set too,
        // so the menu's data says what the item draws.
        juce::PopupMenu::Item sparks ("Sparks On");
        sparks.itemID = MenuId::sparks;
        sparks.isTicked = settings.sparksOn;
        // The item's reference-counted pointer takes ownership of the component, so nothing here
        // deletes it.
        sparks.customComponent = new ZorvHoverMenuItem ("Sparks On", settings.sparksOn ? sparksOnTooltip : sparksOffTooltip,
                                                        [] {}, settings.sparksOn);
        menu.addItem (std::move (sparks));
    }

    if (game)
    {
        menu.addItem (MenuId::voiceovers, "Voiceovers On", true, settings.voiceoversOn);
        menu.addItem (MenuId::scoreboard, "Scoreboard On", true, settings.scoreboardOn);
    }

    juce::PopupMenu sizes;
    // A scale other than these three leaves every size unticked.
    sizes.addItem (MenuId::scale100, "100%", true, settings.uiScalePercent == 100);
    sizes.addItem (MenuId::scale150, "150%", true, settings.uiScalePercent == 150);
    sizes.addItem (MenuId::scale200, "200%", true, settings.uiScalePercent == 200);
    menu.addSubMenu ("UI Size", std::move (sizes));
    menu.addSeparator();

    menu.addItem (MenuId::about, game ? juce::String ("About Gyrabble Mode") : "About " + name + "...");

    result.presets = std::move (load.presets);
    return result;
}

//==============================================================================
DisplayMenuController::DisplayMenuController (ZorvelAudioProcessor& processorToUse, DisplayMenuHost& hostToUse,
                                              std::shared_ptr<juce::LookAndFeel> popupLookAndFeel, MenuShower shower,
                                              controls::TextPromptDialog& promptsToUse, WarningMessages& warningsToUse)
    : processor (processorToUse), host (hostToUse), popupLook (std::move (popupLookAndFeel)), showMenu (std::move (shower)),
      prompts (promptsToUse), warnings (warningsToUse), browser (processorToUse, hostToUse)
{
}

DisplayMenuController::~DisplayMenuController()
{
    // The host must not be called from the editor's destructor, so closing has its own browser
    // call instead of the restore() used for a menu result.
    browser.restoreForClosingWindow();
}

DisplayMenuSettings DisplayMenuController::currentSettings() const
{
    DisplayMenuSettings settings;
    // Two flags decide the level: the processor's level flag and the window's own game flag.
    settings.level = menuLevel (processor.whiskelModeActive.load(), host.isGameMode());
    settings.sparksOn = host.sparksOn();
    settings.voiceoversOn = host.voiceoversOn();
    settings.scoreboardOn = host.scoreboardOn();
    settings.uiScalePercent = host.uiScalePercent();
    return settings;
}

void DisplayMenuController::showDisplayMenu()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto settings = currentSettings();

    // The getter restores any deleted factory preset of the level and sets the visibility.
    const auto folder = preparedPresetFolder (settings.level);
    // Opened before the menu is shown, so the browser is ready when the first hover arrives.
    browser.open();

    const juce::WeakReference<DisplayMenuController> weak (this);
    // The builder is given a factory that makes one hover action per preset. Each action holds its
    // own copy of the file and a weak reference, so it can run late without reaching a deleted
    // controller.
    auto load = buildLoadMenu (classifyPresetFiles (folder, scanPresetFiles (folder, settings.level), settings.level),
                               [weak] (const juce::File& preset) -> std::function<void()>
                               {
                                   return [weak, preset]
                                   {
                                       if (auto* controller = weak.get())
                                           controller->hoverPreset (preset);
                                   };
                               });

    auto built = buildDisplayMenu (settings, std::move (load));
    built.menu.setLookAndFeel (popupLook.get());

    if (showMenu == nullptr)
        return;

    // The result callback keeps the look-and-feel alive for as long as the menu can use it.
    showMenu (std::move (built.menu), juce::PopupMenu::Options().withTargetComponent (host.menuTarget()),
              [weak, presets = std::move (built.presets), look = popupLook] (int id)
              {
                  juce::ignoreUnused (look);
                  if (auto* controller = weak.get())
                      controller->handleMenuResult (id, presets);
              });
}

void DisplayMenuController::hoverPreset (const juce::File& preset)
{
    browser.hover (preset);
}

// Both paths restore before they act, so a sound that was only hovered is never what gets
// initialised or saved. A dismissed menu arrives as id 0 and takes the second path, where the
// restore is all that matters.
void DisplayMenuController::handleMenuResult (int id, const std::vector<juce::File>& presets)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (id >= firstPresetId)
    {
        browser.restore();
        browser.close (false);

        // With the first preset id at 1000, id 1002 gives index 2, the third file. The bounds
        // check ignores an id beyond the list that came with this menu.
        const auto index = (size_t) (id - firstPresetId);
        if (index >= presets.size())
            return;

        processor.postStopRequest();
        if (! processor.loadUserPreset (presets[index]))
            return;

        // A load from the menu plays nothing and starts no eye animation.
        host.syncOutputKnobToLevel();
        // Comes before gamePresetChosen because the host expects that call only once the game
        // values have been read back.
        browser.wholePatchChanged();
        if (processor.whiskelModeActive.load() && host.isGameMode())
            host.gamePresetChosen();
        host.setPage (page::main);
        return;
    }

    browser.restore();
    browser.close (true);
    actOn (id);
}

// Runs after the audition has been undone. The menu is asynchronous, so the level may have changed
// since it was built: the game items therefore test the level again instead of relying on having
// been offered.
void DisplayMenuController::actOn (int id)
{
    auto& state = processor.apvts.state;
    const bool game = host.isGameMode();
    // A switch: the state key takes the other value, which the window then keeps too.
    const auto flipped = [this, &state] (StateKey key, bool now)
    {
        // Held only for the write to the state tree. It is released when the lambda returns,
        // before the host's setter runs with the new value: sparks that were on are stored as off,
        // and setSparksOn receives false.
        const juce::ScopedLock lock (processor.getPatchLock());
        setStateValue (state, key, ! now);
        return ! now;
    };

    switch (id)
    {
        case MenuId::init:
        {
            processor.postStopRequest();
            {
                // The unlock keys go, and a score they guarded goes with them: left behind
                // without its lock, a preset's score could be claimed under any name.
                const juce::ScopedLock lock (processor.getPatchLock());
                zorvel::game::clearLockedScore (state);
            }

            // The game level gets its own initial patch and keeps its controls as they are; the
            // other levels also put every control back to its primary parameter.
            if (game)
            {
                processor.initialiseGyrabblePatch();
            }
            else
            {
                processor.initialisePatch();
                host.resetAllAlternateModes();
            }
            // The browser follows the patch change first, since gamePatchInitialised expects the
            // game values to have been read back already.
            browser.wholePatchChanged();
            if (game)
                host.gamePatchInitialised();
            host.setPage (page::main);
            break;
        }

        case MenuId::savePreset:
            showSavePresetDialog();
            break;

        case MenuId::about:
            host.showAboutOverlay();
            break;

        case MenuId::sparks:
            host.setSparksOn (flipped (StateKey::sparksOn, host.sparksOn()));
            break;

        case MenuId::gameMode:
            // The game level lies above the cat level, so the switch does nothing while the level
            // flag is off.
            if (processor.whiskelModeActive.load())
                host.setGameMode (! game);
            break;

        case MenuId::voiceovers:
            if (game)
                host.setVoiceoversOn (flipped (StateKey::gyrabbleVoiceoversOn, host.voiceoversOn()));
            break;

        case MenuId::scoreboard:
            if (game)
                host.setScoreboardOn (flipped (StateKey::gyrabbleScoreboardOn, host.scoreboardOn()));
            break;

        case MenuId::scale100: host.applyUiScale (100); break;
        case MenuId::scale150: host.applyUiScale (150); break;
        case MenuId::scale200: host.applyUiScale (200); break;

        default:
            break; // dismissed, or an id no item carries
    }
}

// The target is fixed before the prompt opens and is captured by value, so a level change while
// the user types does not send the preset to another level's folder.
void DisplayMenuController::showSavePresetDialog()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto target = saveTargetFor (menuLevel (processor.whiskelModeActive.load(), host.isGameMode()));

    const juce::WeakReference<DisplayMenuController> weak (this);
    prompts.ask (savePresetPrompt (target, host.menuTarget()), [weak, target] (bool confirmed, const juce::String& typed)
                 {
                     if (! confirmed)
                         return;
                     if (auto* controller = weak.get())
                         controller->finishSave (target, typed);
                 });
}

// A successful save is silent; any other outcome is turned into a warning placed by the mini
// display.
void DisplayMenuController::finishSave (const SaveTarget& target, const juce::String& typed)
{
    const auto outcome = savePresetAs (processor, target, typed);
    if (outcome == SaveOutcome::saved)
        return;

    const auto warning = saveWarningFor (target, outcome);
    warnings.showWarning (warning.title, warning.message, host.menuTarget());
}
} // namespace zorvel::menus
