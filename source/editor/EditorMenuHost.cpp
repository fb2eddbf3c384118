/*
 * Answers the menus from the window's own fields and passes their requests to the window's
 * functions. It keeps no copy of any setting, so a read reflects what the window holds at that
 * moment. Where a request changes a field directly, the refresh that depends on it follows in the
 * same method. connect replaces both controllers together, and the new menu controller receives
 * this object as its host.
 */
#include "editor/EditorMenuHost.h"

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

namespace zorvel::editor
{
EditorMenuHost::EditorMenuHost (ZorvelAudioProcessorEditor& window) : editor (window) {}

void EditorMenuHost::connect (const MenuSeamSet& seams)
{
    // Both old controllers are destroyed before either new one is built, the menu first, so
    // whatever the old menu has to undo is finished before the new seams come into use.
    editor.displayMenu.reset();
    editor.hostDrag.reset();
    editor.hostDrag.emplace (editor.audioProcessor, seams.exporter, seams.fileDrag, seams.warnings);
    editor.displayMenu.emplace (editor.audioProcessor, *this, editor.displayMenuLookAndFeel, seams.showMenu, seams.prompts,
                                seams.warnings);
}

// The number is the Page value that setPage accepts, so a page read here can be handed back later
// to return to it.
int EditorMenuHost::currentPage() const { return (int) editor.page; }
bool EditorMenuHost::isGameMode() const { return editor.gyrabbleMode; }
bool EditorMenuHost::sparksOn() const { return editor.sparksOn; }
bool EditorMenuHost::voiceoversOn() const { return editor.gyrabbleVoiceoversOn; }
bool EditorMenuHost::scoreboardOn() const { return editor.gyrabbleScoreboardOn; }
int EditorMenuHost::uiScalePercent() const { return editor.uiScalePercent; }
// The address of a window member: it is not null, and the window keeps ownership.
juce::Component* EditorMenuHost::menuTarget() { return &editor.miniDisplay; }

void EditorMenuHost::setPage (int p)
{
    // Only the snapshot of a page the window had comes back here; anything else is MAIN.
    editor.setPage (p >= 0 && p < page::count ? static_cast<Page> (p) : Page::MAIN);
}

void EditorMenuHost::syncOutputKnobToLevel() { editor.syncOutputKnobToLevel(); }
void EditorMenuHost::resetAllAlternateModes() { editor.resetAllAlternateModes(); }

void EditorMenuHost::setSparksOn (bool on)
{
    editor.sparksOn = on;
    // Switching off also removes the sparks already in the overlay. Switching on has nothing to
    // clear.
    if (! on)
        editor.sparkOverlay.clear();
}

// The game level takes the switch first; the window's copy follows whatever it did.
void EditorMenuHost::setVoiceoversOn (bool on)
{
    editor.setGyrabbleVoiceoversOn (on);
    editor.gyrabbleVoiceoversOn = on;
}

void EditorMenuHost::setScoreboardOn (bool on)
{
    editor.setGyrabbleScoreboardOn (on);
    editor.gyrabbleScoreboardOn = on;
    // Comes last, when the game level and the window's flag both have the new value.
    editor.updateGyrabbleScoreDisplay();
}

void EditorMenuHost::applyUiScale (int percent) { editor.applyUiScale (percent); }

void EditorMenuHost::showAboutOverlay()
{
    editor.openAboutOverlay(); // brings the leaderboard up to date first
}

void EditorMenuHost::setGameMode (bool on) { editor.setGyrabbleModeFromMenu (on); }

void EditorMenuHost::reloadGameValues (const menus::GameValues& values)
{
    // The score, name and count are all stored before the two updates below, so neither can work
    // from a mixture of old and loaded values.
    editor.gyrabbleCurrentScore = values.score;
    editor.gyrabbleDisplayedScore = values.score; // no easing toward a loaded score
    editor.gyrabblePlayerName = values.playerName;
    editor.gyrabbleHighScoreEventCount = values.eventCount;
    editor.updateGyrabbleLeaderboard();
    editor.updateGyrabbleScoreDisplay();
}

void EditorMenuHost::gamePatchInitialised() { editor.gyrabblePatchInitialised(); }
void EditorMenuHost::gamePresetChosen() { editor.gyrabblePresetLoaded(); }
void EditorMenuHost::startHoverAuditionAnimation() { editor.startHoverAuditionAnimation(); }
} // namespace zorvel::editor
