#pragma once

#include "menus/DisplayMenuHost.h"
#include "persistence/ScoreGuard.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>

class ZorvelAudioProcessor;

/** The preset browser's audition: while the display menu is open, entering a preset item
    loads that preset on top of the patch of the moment the menu opened and plays it; every
    way of closing the menu puts that patch and page back. Message thread only. */
namespace zorvel::menus
{
/** What the menu remembers from its opening. */
struct PresetBrowserSnapshot
{
    juce::ValueTree state;       // the patch when the menu opened; invalid means none
    int page = 0;                // the page when the menu opened
    juce::String auditionedPath; // the file the last successful hover loaded; empty when none
    bool active = false;         // a menu is open and hovering may audition
};

/** The game values the window keeps copies of, read back from the tree: the score through
    the saturating reader held to 0..99,999,999, the event count to 0 or more, the player name
    with control characters removed and cut to 24 characters. */
GameValues readGameValues (const juce::ValueTree& state);

/** Writes back the keys the window owns, which every whole-patch change drops. */
void writeBackWindowKeys (juce::ValueTree& state, int uiScalePercent, bool voiceoversOn);

class PresetBrowser
{
public:
    PresetBrowser (ZorvelAudioProcessor&, DisplayMenuHost&);

    /** The menu opens: snapshot of the patch, the page and the keys a hover may touch. An
        earlier snapshot that still holds an audition is restored first. */
    void open();

    /** The mouse entered a preset item. Does nothing unless a snapshot is active, holds a patch
        and still matches the live tree, or when the file is the one auditioned last (its exact
        path). Otherwise: stop request, the snapshot's patch back, the preset loaded (a preset
        that does not load leaves the snapshot's patch), Output control resynced, page MAIN,
        audition request, and at the cat and game levels the eye animation without scoring. */
    void hover (const juce::File& preset);

    /** Puts the snapshot's patch, keys and page back, with a stop request when a file that still
        exists was auditioned. Does nothing at all when no hover replaced the patch since the menu
        opened, and drops the snapshot when something else (a host restoring its state) replaced
        the live tree meanwhile. Leaves `active` and `state` to the caller. */
    void restore();

    /** The menu has closed: the snapshot is inactive; `forget` also empties it. */
    void close (bool forget);

    /** The window is closing while a menu is open: an audition is undone on the processor alone
        (stop request, snapshot patch and keys back), the host is not called, and the snapshot is
        dropped. */
    void restoreForClosingWindow();

    /** To call after every whole-patch change the menus make: the window's keys written back,
        the live tree remembered as ours, and at the game level the window's game values re-read. */
    void wholePatchChanged();

    const PresetBrowserSnapshot& snapshot() const noexcept { return record; }

    /** A hover has applied a whole patch since the menu opened. */
    bool patchReplaced() const noexcept { return replaced; }

private:
    /** False, with the snapshot dropped, when the live tree is no longer the one we left. */
    bool snapshotStillCurrent();
    void putSnapshotBack();
    void drop();

    ZorvelAudioProcessor& processor;
    DisplayMenuHost& host;

    PresetBrowserSnapshot record;
    ScoreStateSnapshot gameKeys;
    int openedScale = 100;
    bool openedVoiceovers = true;
    bool replaced = false;
    juce::ValueTree liveTree; // the live tree as the last whole-patch change of ours left it

    JUCE_DECLARE_NON_COPYABLE (PresetBrowser)
};
} // namespace zorvel::menus
