/*
 * Captures, merges and swaps whole patches. An incoming patch is laid over a copy of the defaults
 * in makePatchTree, which also adds the non-parameter keys by the state-key table, and
 * replaceLiveTree then makes the result live. The level comes from the atomic flag together with a
 * key on the live tree, and it decides which slot keeps a sound. buildInitPatches has to run
 * before the first apply, because merging starts from defaultPatch. Capturing and applying hold
 * patchLock, which is re-entrant, so these methods can call one another while holding it.
 */
#include "parameters/PatchBook.h"

#include <cmath>

namespace
{
/** Used when the embedded cat init preset is unusable: the defaults with a plain meow drop. */
const std::pair<const char*, float> catInitFallback[] = {
    { "startPitch", 0.0f }, { "endPitch", 0.0f }, { "octave", 0.0f }, { "waveform", 10.0f }, { "dropSync", 0.0f },
    { "dropTime", 5.06045f }, { "grainAttack", 0.016f }, { "grainHold", 0.032f }, { "grainSpacing", 100.0f },
    { "waveSpacing", 100.0f }, { "filterType", 0.0f }, { "filterCutoff", 20000.0f }, { "filterResonance", 0.0f },
    { "filterDrive", 0.0f }, { "filterMix", 0.0f }, { "delayMix", 0.0f }, { "reverbMix", 0.0f }, { "dropSync", 0.0f },
    { "delaySync", 0.0f }, { "lfo1Sync", 0.0f }, { "lfo2Sync", 0.0f }, { "lfo3Sync", 0.0f }, { "lfo4Sync", 0.0f },
    { "stepSync", 0.0f }, { "grainAttackAlt", 0.0f }, { "grainSpacingAlt", 0.0f }, { "grainHoldAlt", 0.0f },
    { "waveSpacingAlt", 0.0f }, { "filterCutoffAlt", 0.0f }, { "filterResonanceAlt", 0.0f }, { "filterDriveAlt", 0.0f },
    { "filterMixAlt", 0.0f }, { "delayStereoMode", 0.0f }, { "delayTimeStereoAlt", 0.0f }, { "delayFeedbackStereoAlt", 0.0f },
    { "delayDjStereoAlt", 0.0f }, { "reverbSizeAlt", 0.0f }, { "reverbRoomAlt", 0.0f }, { "reverbDecayAlt", 0.0f },
    { "reverbMixAlt", 0.0f }, { "lfo1DepthAlt", 0.0f }, { "lfo2DepthAlt", 0.0f }, { "lfo3DepthAlt", 0.0f },
    { "lfo4DepthAlt", 0.0f }, { "modEnvAmountAlt", 0.0f }, { "modEnvAttackSync", 0.0f }, { "modEnvReleaseSync", 0.0f },
    { "lfo1Polarity", 0.0f }, { "lfo2Polarity", 0.0f }, { "lfo3Polarity", 0.0f }, { "lfo4Polarity", 0.0f },
    { "modEnvMode", 1.0f },
};

juce::ValueTree childWithId (juce::ValueTree& patch, const juce::String& id)
{
    return patch.getChildWithProperty ("id", id);
}
/** A patch value we may hand to a parameter: a number, or text that reads as a finite number. */
bool isUsableValue (const juce::var& value)
{
    // These kinds convert to 0 as a double, which is finite, so they must be turned away by type
    // before the number test.
    if (value.isVoid() || value.isUndefined() || value.isObject() || value.isArray() || value.isBinaryData())
        return false;
    return std::isfinite ((double) value);
}

} // namespace

namespace zorvel
{
// The parameter tree keeps a pointer to undoManager, so undoManager has to stay declared before
// apvts in the class: members are built in that order and destroyed in reverse.
PatchBook::PatchBook (juce::AudioProcessor& processor, std::atomic<bool>& levelFlagToUse,
                      juce::AudioProcessorValueTreeState::ParameterLayout layout)
    : apvts (processor, &undoManager, "PARAMETERS", std::move (layout)),
      catLevelFlag (levelFlagToUse)
{
}

juce::ValueTree PatchBook::captureParameterPatch()
{
    // copyState first writes pending parameter values into the tree and then returns a deep copy,
    // so stripping the root properties below leaves the live tree's keys alone.
    const juce::ScopedLock lock (patchLock);
    auto patch = apvts.copyState();
    patch.removeAllProperties (nullptr);
    return patch;
}

void PatchBook::applyParameterPatch (const juce::ValueTree& patch)
{
    // One hold covers both the merge and the swap, so the keys read from the live tree cannot
    // change before the new tree replaces it.
    const juce::ScopedLock lock (patchLock);
    replaceLiveTree (makePatchTree (patch, apvts.state));
}

// Takes no lock itself: a caller that passes the live tree as the key source should hold the patch
// lock, as applyParameterPatch does.
juce::ValueTree PatchBook::makePatchTree (const juce::ValueTree& patch, const juce::ValueTree& keySource) const
{
    // The non-parameter keys that survive, as they stand before the tree is replaced.
    juce::var kept[stateKeyCount];
    // Recorded apart from the value, because getProperty puts the default in place of a missing
    // key and whilePresent has to tell the two cases apart.
    bool present[stateKeyCount] {};
    for (int i = 0; i < stateKeyCount; ++i)
    {
        const auto& key = stateKeyInfo (i);
        present[i] = keySource.hasProperty (key.id);
        kept[i] = keySource.getProperty (key.id, key.defaultValue);
    }

    // Starting from the defaults gives every parameter the patch lacks its default value. The copy
    // is not live yet, so the writes below need no undo manager.
    auto merged = defaultPatch.createCopy();
    for (const auto& child : patch)
    {
        const auto id = child.getProperty ("id").toString();
        if (id.isEmpty() || ! child.hasProperty ("value"))
            continue;

        // Non-finite or non-numeric values are treated like a missing parameter.
        const auto& value = child.getProperty ("value");
        if (! isUsableValue (value))
            continue;

        // Only ids the defaults already hold are written, so unknown ids vanish. If an id occurs
        // twice, the last usable value wins.
        if (auto target = merged.getChildWithProperty ("id", id); target.isValid())
            target.setProperty ("value", value, nullptr);
    }

    // An LFO never modulates its own rate.
    const std::pair<const char*, int> ownRates[] = { { "lfo1Target", 12 }, { "lfo2Target", 13 }, { "lfo3Target", 20 }, { "lfo4Target", 21 } };
    // The stored value is rounded first, so 11.8 on lfo1Target counts as 12 and becomes 0.
    for (const auto& [id, ownRate] : ownRates)
        if (auto target = merged.getChildWithProperty ("id", id); target.isValid())
            if (juce::roundToInt ((float) target.getProperty ("value")) == ownRate)
                target.setProperty ("value", 0.0, nullptr);

    // Read once, so that every key in this tree is decided by the same level even if the flag
    // changes meanwhile.
    const bool catLevel = catLevelFlag.load (std::memory_order_relaxed);
    for (int i = 0; i < stateKeyCount; ++i)
    {
        const auto& key = stateKeyInfo (i);
        // With always, a key missing from the source is written with its table default; with
        // whilePresent it is not written. With catLevel, a kept true becomes false when the level
        // flag is off.
        switch (key.kept)
        {
            case KeptBy::dropped:      break;
            case KeptBy::always:       merged.setProperty (key.id, kept[i], nullptr); break;
            case KeptBy::asFlag:       merged.setProperty (key.id, (bool) kept[i], nullptr); break;
            case KeptBy::catLevel:     merged.setProperty (key.id, (bool) kept[i] && catLevel, nullptr); break;
            case KeptBy::levelFlag:    merged.setProperty (key.id, catLevel, nullptr); break;
            case KeptBy::whenNotEmpty: if (kept[i].toString().isNotEmpty()) merged.setProperty (key.id, kept[i], nullptr); break;
            case KeptBy::whilePresent: if (present[i]) merged.setProperty (key.id, kept[i], nullptr); break;
        }
    }
    return merged;
}

void PatchBook::replaceLiveTree (const juce::ValueTree& tree)
{
    const juce::ScopedLock lock (patchLock);
    // A ValueTree is a shared handle, so the caller's tree itself becomes the live one. Pass a
    // tree that nobody goes on editing, such as the fresh one from makePatchTree.
    apvts.replaceState (tree);
}

juce::ValueTree PatchBook::capturePresetAuditionState()
{
    return captureParameterPatch().createCopy();
}

void PatchBook::restorePresetAuditionState (const juce::ValueTree& patch)
{
    // Without this check an invalid tree would merge as an empty patch and reset every parameter
    // to its default.
    if (! patch.isValid())
        return;

    const juce::ScopedLock lock (patchLock);
    applyParameterPatch (patch);
    // Stores what was captured after the apply rather than the incoming patch, so the slot holds a
    // full set of values with the gaps filled from the defaults.
    activeLevelPatchSlot() = captureParameterPatch();
}

//==============================================================================
Level PatchBook::currentLevel() const
{
    // The live tree may be replaced by a host thread's restore at any moment (the window
    // asks while it paints): read it under the lock the replacement holds.
    const juce::ScopedLock lock (patchLock);
    return levelOf (catLevelFlag.load (std::memory_order_relaxed), stateFlag (apvts.state, StateKey::gyrabbleMode));
}

juce::ValueTree& PatchBook::levelPatchSlot (Level level)
{
    return level == Level::base ? zorvelPatch : level == Level::cat ? whiskelPatch : gyrabblePatch;
}

juce::ValueTree& PatchBook::activeLevelPatchSlot()
{
    // currentLevel lets go of the lock before the slot is used, so hold the patch lock around the
    // whole use of the returned reference.
    return levelPatchSlot (currentLevel());
}

const juce::ValueTree& PatchBook::levelInitPatch (Level level) const
{
    if (level == Level::base)
        return defaultPatch;
    if (level == Level::game && gyrabbleInitPatch.isValid())
        return gyrabbleInitPatch;
    return whiskelInitPatch;
}

//==============================================================================
juce::ValueTree PatchBook::makeCatInitPatch (const juce::ValueTree& embeddedCatInit) const
{
    auto patch = defaultPatch.createCopy();

    if (embeddedCatInit.isValid())
    {
        // Values are copied unfiltered here; makePatchTree drops unusable ones when the patch is
        // applied.
        for (const auto& child : embeddedCatInit)
            if (auto target = childWithId (patch, child.getProperty ("id").toString()); target.isValid() && child.hasProperty ("value"))
                target.setProperty ("value", child.getProperty ("value"), nullptr);
        return patch;
    }

    for (const auto& [id, value] : catInitFallback)
        if (auto target = childWithId (patch, id); target.isValid())
            target.setProperty ("value", value, nullptr);
    return patch;
}

void PatchBook::buildInitPatches (const juce::ValueTree& embeddedCatInit, const juce::ValueTree& embeddedGameInit,
                                  const juce::ValueTree& embeddedGameManualInit)
{
    // Takes the current values as the defaults, so this must run before anything moves a
    // parameter. It also comes first because makeCatInitPatch copies defaultPatch.
    defaultPatch = apvts.copyState();
    whiskelInitPatch = makeCatInitPatch (embeddedCatInit);

    // Each init patch begins as a copy of the one before, so with no embedded game presets both
    // game patches equal the cat init patch. The copies keep the slots from sharing nodes.
    gyrabbleInitPatch = whiskelInitPatch.createCopy();
    if (embeddedGameInit.isValid())
        gyrabbleInitPatch = embeddedGameInit.createCopy();

    gyrabbleManualInitPatch = gyrabbleInitPatch.createCopy();
    if (embeddedGameManualInit.isValid())
        gyrabbleManualInitPatch = embeddedGameManualInit.createCopy();

    zorvelPatch = defaultPatch.createCopy();
}

Level PatchBook::applyLevelInitPatch()
{
    const juce::ScopedLock lock (patchLock);
    // One read of the flag picks the patch, the slot and the returned level, so the three agree.
    const bool catLevel = catLevelFlag.load (std::memory_order_relaxed);

    applyParameterPatch (catLevel ? whiskelInitPatch : defaultPatch);
    (catLevel ? whiskelPatch : zorvelPatch) = captureParameterPatch();
    return catLevel ? Level::cat : Level::base;
}

bool PatchBook::applyGameInitPatch()
{
    const juce::ScopedLock lock (patchLock);
    if (! catLevelFlag.load (std::memory_order_relaxed))
        return false;

    const auto& init = gyrabbleManualInitPatch.isValid() ? gyrabbleManualInitPatch
                     : gyrabbleInitPatch.isValid()       ? gyrabbleInitPatch
                                                         : whiskelInitPatch;
    applyParameterPatch (init);
    // Set after the apply, which rebuilds the root keys by the table's rules and could undo an
    // earlier write. The capture below strips root properties, so these keys stay on the live tree
    // only.
    setStateValue (apvts.state, StateKey::whiskelMode, true);
    setStateValue (apvts.state, StateKey::gyrabbleMode, true);
    gyrabblePatch = captureParameterPatch();
    return true;
}
} // namespace zorvel
