#pragma once

#include "parameters/StateKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace zorvel
{
/** The parameter model of the instrument: the parameter tree with its undo manager,
    the seven patch slots, the lock every whole-sound change holds, and the whole-patch
    operations (capture, apply, audition snapshots, init patches). It reads the level
    from the level flag it is given and from the state key "gyrabbleMode".

    Whole-patch operations run on the message thread, or on a host thread while the
    message thread waits for the lock; never on the audio thread. */
class PatchBook
{
public:
    /** Builds the parameter tree (type "PARAMETERS") on the processor. The init patches
        and slots are filled by buildInitPatches(). */
    PatchBook (juce::AudioProcessor& processor, std::atomic<bool>& levelFlag,
               juce::AudioProcessorValueTreeState::ParameterLayout layout);

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;

    // Patch slots: the defaults and three init patches, and each level's current sound.
    juce::ValueTree defaultPatch, whiskelInitPatch, gyrabbleInitPatch, gyrabbleManualInitPatch,
        zorvelPatch, whiskelPatch, gyrabblePatch;

    /** Held by everything that reads or replaces the patch slots or the live tree as a
        whole, so that a host saving or restoring on its own thread never overlaps the
        message thread's patch changes. Never taken on the audio thread. */
    juce::CriticalSection& getPatchLock() noexcept { return patchLock; }

    //==============================================================================
    /** The current parameter values as a patch, without any root property. */
    juce::ValueTree captureParameterPatch();

    /** Sets every parameter from the patch (missing ones to their defaults), replaces the
        live tree, clears the undo history and carries over the non-parameter keys the
        state-key table keeps. */
    void applyParameterPatch (const juce::ValueTree& patch);

    /** The live tree applyParameterPatch makes, without making it live: the patch's values
        over the defaults, and the non-parameter keys the state-key table keeps as they
        stand on `keySource` (normally the live tree). */
    juce::ValueTree makePatchTree (const juce::ValueTree& patch, const juce::ValueTree& keySource) const;

    /** Makes `tree` the live tree in one step, which also clears the undo history. The
        parameter tree does it under its own lock, the one its timer holds while it writes
        parameter values into the live tree on the message thread: so a host thread that
        restores a state writes the live tree only here, never beside that timer. */
    void replaceLiveTree (const juce::ValueTree& tree);

    /** A deep copy of captureParameterPatch() sharing nothing with the live tree. */
    juce::ValueTree capturePresetAuditionState();

    /** Applies a valid patch and keeps it as the active level's sound; an invalid one does nothing. */
    void restorePresetAuditionState (const juce::ValueTree& patch);

    //==============================================================================
    /** The level flag, and at the cat level the state key "gyrabbleMode". Any thread but
        the audio thread (it reads the live tree under the patch lock). */
    Level currentLevel() const;

    const std::atomic<bool>& levelFlag() const noexcept { return catLevelFlag; }
    void setLevelFlag (bool catLevel) noexcept { catLevelFlag.store (catLevel, std::memory_order_relaxed); }

    /** The slot of a level: zorvelPatch, whiskelPatch or gyrabblePatch. */
    juce::ValueTree& levelPatchSlot (Level level);

    /** The slot of the level that is active now. */
    juce::ValueTree& activeLevelPatchSlot();

    /** The init patch a level starts from (the game level's falls back to the cat level's). */
    const juce::ValueTree& levelInitPatch (Level level) const;

    //==============================================================================
    /** The cat level's init patch: the defaults with the embedded cat init preset's values
        over them, or with a fallback list of values when that preset could not be read
        (pass an invalid tree then). */
    juce::ValueTree makeCatInitPatch (const juce::ValueTree& embeddedCatInit) const;

    /** Fills the four init patches from the defaults and the embedded presets (invalid
        trees for presets that could not be read) and the base level's slot. */
    void buildInitPatches (const juce::ValueTree& embeddedCatInit, const juce::ValueTree& embeddedGameInit,
                           const juce::ValueTree& embeddedGameManualInit);

    /** Applies the active level's init patch (below the game level) and keeps it as that
        level's sound. Returns the level it applied. */
    Level applyLevelInitPatch();

    /** At the cat level: applies the game's manual init patch (or its fallbacks), sets the
        game level's keys and keeps the patch as the game's sound. False below the cat level. */
    bool applyGameInitPatch();

private:
    std::atomic<bool>& catLevelFlag;
    juce::CriticalSection patchLock;

    JUCE_DECLARE_NON_COPYABLE (PatchBook)
};
} // namespace zorvel
