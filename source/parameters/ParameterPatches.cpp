#include "engine/PluginProcessor.h"

#include <cmath>

namespace
{
/** The non-parameter keys a whole-patch change carries over, with the value used when absent. */
struct KeptKey
{
    const char* key;
    juce::var fallback;
};

const KeptKey keptKeys[] = {
    { "sparksOn", true },
    { "gyrabbleMode", false },
    { "gyrabblePreviousOutput", -7.5 },
    { "gyrabbleCurrentScore", 0 },
    { "gyrabblePlayerName", juce::String() },
    { "gyrabbleHighScoreEventCount", 0 },
    { "gyrabbleScoreboardOn", true },
    { "gyrabbleReturnPatchXml", juce::String() },
    { "gyrabbleReturnPage", 0 },
    { "gyrabbleReturnSparksOn", true },
    { "gyrabbleTopScore1", 0 }, { "gyrabbleTopName1", juce::String() },
    { "gyrabbleTopScore2", 0 }, { "gyrabbleTopName2", juce::String() },
    { "gyrabbleTopScore3", 0 }, { "gyrabbleTopName3", juce::String() },
};

/** A patch value we may hand to a parameter: a number, or text that reads as a finite number. */
bool isUsableValue (const juce::var& value)
{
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
    const juce::ScopedLock lock (patchLock);

    juce::var kept[std::size (keptKeys)];
    for (size_t i = 0; i < std::size (keptKeys); ++i)
        kept[i] = apvts.state.getProperty (keptKeys[i].key, keptKeys[i].fallback);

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
    for (const auto& [id, ownRate] : ownRates)
        if (auto target = merged.getChildWithProperty ("id", id); target.isValid())
            if (juce::roundToInt ((float) target.getProperty ("value")) == ownRate)
                target.setProperty ("value", 0.0, nullptr);

    apvts.replaceState (merged);
    undoManager.clearUndoHistory();

    const bool catLevel = whiskelModeActive.load (std::memory_order_relaxed);
    auto& state = apvts.state;
    state.setProperty ("whiskelMode", catLevel, nullptr);

    for (size_t i = 0; i < std::size (keptKeys); ++i)
    {
        const juce::String key (keptKeys[i].key);
        if (key == "sparksOn")
            state.setProperty (key, (bool) kept[i], nullptr);
        else if (key == "gyrabbleMode")
            state.setProperty (key, (bool) kept[i] && catLevel, nullptr);
        else if (key == "gyrabbleReturnPatchXml")
        {
            if (kept[i].toString().isNotEmpty())
                state.setProperty (key, kept[i], nullptr);
        }
        else
            state.setProperty (key, kept[i], nullptr);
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

    const juce::ScopedLock lock (patchLock);
    applyParameterPatch (patch);
    activeLevelPatchSlot() = captureParameterPatch();
}

juce::ValueTree& ZorvelAudioProcessor::activeLevelPatchSlot()
{
    if (! whiskelModeActive.load (std::memory_order_relaxed))
        return zorvelPatch;
    return (bool) apvts.state.getProperty ("gyrabbleMode", false) ? gyrabblePatch : whiskelPatch;
}
