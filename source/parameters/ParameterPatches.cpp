/*
 * Moves whole parameter sets between the value tree and stored patches. captureParameterPatch
 * takes the values without the tree's own properties; applyParameterPatch saves the state keys,
 * swaps in the defaults overlaid with the patch, then puts the keys back by their rules.
 * Auditioning captures first and restores through the same path. patchLock guards both directions.
 */
#include "engine/PluginProcessor.h"
#include "parameters/StateKeys.h"

#include <cmath>

namespace
{
/** A patch value we may hand to a parameter: a number, or text that reads as a finite number. */
bool isUsableValue (const juce::var& value)
{
    // These types would convert to 0 and pass the finite test, setting a parameter to a value that
    // was not stored.
    if (value.isVoid() || value.isUndefined() || value.isObject() || value.isArray() || value.isBinaryData())
        return false;
    return std::isfinite ((double) value);
}

} // namespace

juce::ValueTree ZorvelAudioProcessor::captureParameterPatch()
{
    const juce::ScopedLock lock (patchLock);
    auto patch = apvts.copyState();
    patch.removeAllProperties (nullptr);
    return patch;
}

void ZorvelAudioProcessor::applyParameterPatch (const juce::ValueTree& patch)
{
    using namespace zorvel;
    const juce::ScopedLock lock (patchLock);

    // The non-parameter keys that survive, as they stand before the tree is replaced.
    juce::var kept[stateKeyCount];
    // Kept apart from the value because getProperty returns the default for a missing key, and
    // whilePresent must not create one.
    bool present[stateKeyCount] {};
    for (int i = 0; i < stateKeyCount; ++i)
    {
        const auto& key = stateKeyInfo (i);
        present[i] = apvts.state.hasProperty (key.id);
        kept[i] = apvts.state.getProperty (key.id, key.defaultValue);
    }

    // Starting from the defaults means a parameter the patch lacks is reset, not left over from
    // the last patch.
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

        if (auto target = merged.getChildWithProperty ("id", id); target.isValid())
            target.setProperty ("value", value, nullptr);
    }

    // An LFO never modulates its own rate.
    const std::pair<const char*, int> ownRates[] = { { "lfo1Target", 12 }, { "lfo2Target", 13 }, { "lfo3Target", 20 }, { "lfo4Target", 21 } };
    // "lfo3Target" at 20 ("LFO 3 Rate") becomes 0 ("Pitch"); at 12 it stays, since another LFO's
    // rate is allowed.
    for (const auto& [id, ownRate] : ownRates)
        if (auto target = merged.getChildWithProperty ("id", id); target.isValid())
            if (juce::roundToInt ((float) target.getProperty ("value")) == ownRate)
                target.setProperty ("value", 0.0, nullptr);

    apvts.replaceState (merged);
    // Undo can't step back across a patch change.
    undoManager.clearUndoHistory();

    const bool catLevel = whiskelModeActive.load (std::memory_order_relaxed);
    auto& state = apvts.state;

    for (int i = 0; i < stateKeyCount; ++i)
    {
        const auto& key = stateKeyInfo (i);
        switch (key.kept)
        {
            case KeptBy::dropped:      break;
            case KeptBy::always:       state.setProperty (key.id, kept[i], nullptr); break;
            case KeptBy::asFlag:       state.setProperty (key.id, (bool) kept[i], nullptr); break;
            // Stays true only if it was true and the cat level is active.
            case KeptBy::catLevel:     state.setProperty (key.id, (bool) kept[i] && catLevel, nullptr); break;
            case KeptBy::levelFlag:    state.setProperty (key.id, catLevel, nullptr); break;
            case KeptBy::whenNotEmpty: if (kept[i].toString().isNotEmpty()) state.setProperty (key.id, kept[i], nullptr); break;
            case KeptBy::whilePresent: if (present[i]) state.setProperty (key.id, kept[i], nullptr); break;
        }
    }
}

juce::ValueTree ZorvelAudioProcessor::capturePresetAuditionState()
{
    return captureParameterPatch().createCopy();
}

void ZorvelAudioProcessor::restorePresetAuditionState (const juce::ValueTree& patch)
{
    if (! patch.isValid())
        return;

    // Held across both calls so that another thread using the lock can't change the patch between
    // the apply and the capture.
    const juce::ScopedLock lock (patchLock);
    applyParameterPatch (patch);
    activeLevelPatchSlot() = captureParameterPatch();
}

// Returns a reference, so the assignment in restorePresetAuditionState writes the stored patch
// itself.
juce::ValueTree& ZorvelAudioProcessor::activeLevelPatchSlot()
{
    return levelPatchSlot (currentLevel());
}
