/*
 * Lets the user hear presets from an open menu and go back to the patch that was there before.
 * Opening takes a snapshot of patch, page and game keys; a hover puts that snapshot back and loads
 * the preset on top; restoring puts it back for good. Between these steps liveTree remembers which
 * state tree the last change left in place, so a tree swapped in from elsewhere ends the audition
 * instead of being overwritten. Patch changes happen under the processor's patch lock, while calls
 * that update the window come after it is released.
 */
#include "menus/PresetBrowser.h"

#include "controls/TextPromptDialog.h"
#include "persistence/ScoreGuard.h"
#include "processor/PluginProcessor.h"


namespace zorvel::menus
{

GameValues readGameValues (const juce::ValueTree& state)
{
    GameValues values;
    values.score = stateIntInRange (state, StateKey::gyrabbleCurrentScore, 0, maxGyrabbleScore);
    values.playerName = controls::cleanTypedText (stateText (state, StateKey::gyrabblePlayerName), maxGyrabblePlayerNameCharacters);
    values.eventCount = stateIntInRange (state, StateKey::gyrabbleHighScoreEventCount, 0, maxGyrabbleScore);
    return values;
}

void writeBackWindowKeys (juce::ValueTree& state, int uiScalePercent, bool voiceoversOn)
{
    setStateValue (state, StateKey::uiScalePercent, uiScalePercent);
    setStateValue (state, StateKey::gyrabbleVoiceoversOn, voiceoversOn);
}

//==============================================================================
PresetBrowser::PresetBrowser (ZorvelAudioProcessor& processorToUse, DisplayMenuHost& hostToUse)
    : processor (processorToUse), host (hostToUse)
{
}

void PresetBrowser::open()
{
    // This has to come before the capture below, or the auditioned preset would be recorded as the
    // patch to return to.
    if (record.active && replaced)
        restore();

    const juce::ScopedLock lock (processor.getPatchLock());
    record.state = processor.capturePresetAuditionState();
    record.page = host.currentPage();
    record.auditionedPath = {};
    record.active = true;

    gameKeys = ScoreStateSnapshot::capture (processor.apvts.state);
    openedScale = host.uiScalePercent();
    openedVoiceovers = host.voiceoversOn();
    replaced = false;
    liveTree = processor.apvts.state;
}

void PresetBrowser::hover (const juce::File& preset)
{
    if (! record.active || ! record.state.isValid())
        return;

    // The same preset is not auditioned twice in a row; paths are compared exactly, since
    // two names that differ only in letter case are two files here.
    const auto path = preset.getFullPathName();
    if (path == record.auditionedPath)
        return;

    bool loaded = false;
    {
        const juce::ScopedLock lock (processor.getPatchLock());
        // Checked under the same lock hold as the changes below, so the answer still applies when
        // they are made.
        if (! snapshotStillCurrent())
            return;

        // The stop is complete before the patch changes.
        processor.postStopRequest();
        // Starting from the snapshot keeps one audition's settings out of the next, and leaves the
        // opening patch in place if the load fails.
        putSnapshotBack();
        // Set before the load because the line above has already changed the patch, so restore()
        // has work to do whatever the load returns.
        replaced = true;

        loaded = processor.loadUserPreset (preset);
        // Whatever a game preset's load wrote into the score, the player and the pending
        // token is an audition's only: the snapshot's values go back at once.
        gameKeys.restore (processor.apvts.state);
    }
    // Needed after a failed load too: without it liveTree could name a tree that is gone, and the
    // next check would drop the snapshot.
    wholePatchChanged();

    if (! loaded)
        return;

    record.auditionedPath = path;
    host.syncOutputKnobToLevel();
    host.setPage (page::main);

    // The audition is asked for once the new patch is in place.
    processor.postAuditionRequest();
    if (processor.whiskelModeActive.load())
        host.startHoverAuditionAnimation();
}

void PresetBrowser::restore()
{
    if (! record.active || ! record.state.isValid() || ! replaced)
        return; // nothing was auditioned: the patch, the undo history and the page stay as they are

    {
        const juce::ScopedLock lock (processor.getPatchLock());
        if (! snapshotStillCurrent())
            return;

        if (record.auditionedPath.isNotEmpty() && juce::File (record.auditionedPath).existsAsFile())
            processor.postStopRequest();
        putSnapshotBack();
    }
    wholePatchChanged();

    host.syncOutputKnobToLevel();
    host.setPage (record.page);
    record.auditionedPath = {};
    replaced = false;
}

void PresetBrowser::close (bool forget)
{
    // Nothing is put back here. A caller that wants the old patch calls restore() first, since
    // restore() returns early once these flags are cleared.
    record.active = false;
    replaced = false;
    if (forget)
    {
        record.state = {};
        record.auditionedPath = {};
    }
}

void PresetBrowser::restoreForClosingWindow()
{
    if (record.active && record.state.isValid() && replaced)
    {
        const juce::ScopedLock lock (processor.getPatchLock());
        if (processor.apvts.state == liveTree)
        {
            if (record.auditionedPath.isNotEmpty() && juce::File (record.auditionedPath).existsAsFile())
                processor.postStopRequest();
            putSnapshotBack();
            // Uses the scale and voiceover values stored by open(), because the host is not to be
            // called while its window closes.
            writeBackWindowKeys (processor.apvts.state, openedScale, openedVoiceovers);
        }
    }
    drop();
}

void PresetBrowser::wholePatchChanged()
{
    // Copied out under the lock so that the host can be given the values after it is released.
    GameValues values;
    {
        const juce::ScopedLock lock (processor.getPatchLock());
        writeBackWindowKeys (processor.apvts.state, host.uiScalePercent(), host.voiceoversOn());
        liveTree = processor.apvts.state;
        values = readGameValues (processor.apvts.state);
    }

    if (processor.whiskelModeActive.load() && host.isGameMode())
        host.reloadGameValues (values);
}

bool PresetBrowser::snapshotStillCurrent()
{
    // ValueTree equality asks whether both handles refer to the same underlying tree, not whether
    // the contents match, so parameter edits inside the tree pass. Holding liveTree also keeps the
    // old tree alive.
    if (processor.apvts.state == liveTree)
        return true;

    drop();
    return false;
}

void PresetBrowser::putSnapshotBack()
{
    processor.restorePresetAuditionState (record.state);
    // Written after the patch, so the game keys captured by open() have the last word.
    gameKeys.restore (processor.apvts.state);
}

void PresetBrowser::drop()
{
    record = {};
    replaced = false;
}
} // namespace zorvel::menus
