/*
 * Prepares the patches that the levels start from and applies them on request. buildInitPatches
 * has to run first: it takes defaultPatch, which makeWhiskelInitPatch copies and
 * applyParameterPatch uses as its base, and the Gyrabble patches start as copies of earlier ones
 * in case their embedded presets can't be read. The two initialise methods then apply one of these
 * under patchLock and capture the result into the level's slot.
 */
#include "engine/EmbeddedResources.h"
#include "engine/PluginProcessor.h"
#include "parameters/StateKeys.h"
#include "persistence/SafeXml.h"

namespace
{
/** The embedded preset as a tree of type "PARAMETERS", or an invalid tree. */
juce::ValueTree readEmbeddedPatch (const char* resourceName)
{
    int size = 0;
    const char* data = zorvel::findEmbeddedResource (resourceName, size);
    // A resource that begins with a zero byte counts as missing, like an empty one.
    if (data == nullptr || size <= 0 || data[0] == 0)
        return {};

    auto xml = zorvel::parseUntrustedXmlBytes (data, (size_t) size);
    if (xml == nullptr)
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    return tree.hasType ("PARAMETERS") ? tree : juce::ValueTree();
}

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
} // namespace

juce::ValueTree ZorvelAudioProcessor::makeWhiskelInitPatch() const
{
    // A ValueTree is a shared handle, so without createCopy the writes below would change
    // defaultPatch too.
    auto patch = defaultPatch.createCopy();
    const auto parsed = readEmbeddedPatch (embeddedWhiskelInitName);

    if (parsed.isValid())
    {
        // Only values move across: an id that defaultPatch lacks is ignored, and a parameter
        // absent from the preset keeps its default.
        for (const auto& child : parsed)
            if (auto target = childWithId (patch, child.getProperty ("id").toString()); target.isValid() && child.hasProperty ("value"))
                target.setProperty ("value", child.getProperty ("value"), nullptr);
        return patch;
    }

    for (const auto& [id, value] : catInitFallback)
        if (auto target = childWithId (patch, id); target.isValid())
            target.setProperty ("value", value, nullptr);
    return patch;
}

void ZorvelAudioProcessor::buildInitPatches()
{
    // Whatever the parameters hold now becomes the default, so this must run before a patch or
    // saved state is applied.
    defaultPatch = apvts.copyState();
    whiskelInitPatch = makeWhiskelInitPatch();

    gyrabbleInitPatch = whiskelInitPatch.createCopy();
    // Replaces the whole tree instead of merging; parameters it lacks get their defaults later, in
    // applyParameterPatch.
    if (const auto parsed = readEmbeddedPatch (embeddedGyrabbleInitName); parsed.isValid())
        gyrabbleInitPatch = parsed.createCopy();

    gyrabbleManualInitPatch = gyrabbleInitPatch.createCopy();
    if (const auto parsed = readEmbeddedPatch (embeddedGyrabbleManualInitName); parsed.isValid())
        gyrabbleManualInitPatch = parsed.createCopy();

    zorvelPatch = defaultPatch.createCopy();
}

void ZorvelAudioProcessor::initialisePatch()
{
    // applyParameterPatch and captureParameterPatch take this lock again, which works because a
    // CriticalSection is re-entrant.
    const juce::ScopedLock lock (patchLock);
    const bool catLevel = whiskelModeActive.load (std::memory_order_relaxed);

    // The slot gets a fresh capture, not the init patch, because applying merges in defaults and
    // may adjust LFO targets.
    applyParameterPatch (catLevel ? whiskelInitPatch : defaultPatch);
    (catLevel ? whiskelPatch : zorvelPatch) = captureParameterPatch();
    savePersistentCatModeSetting (catLevel);
}

void ZorvelAudioProcessor::initialiseGyrabblePatch()
{
    const juce::ScopedLock lock (patchLock);
    if (! whiskelModeActive.load (std::memory_order_relaxed))
        return;

    const auto& init = gyrabbleManualInitPatch.isValid() ? gyrabbleManualInitPatch
                     : gyrabbleInitPatch.isValid()       ? gyrabbleInitPatch
                                                         : whiskelInitPatch;
    applyParameterPatch (init);
    // These flags come after the patch, since applyParameterPatch replaces the state tree and
    // rewrites its keys by their own rules.
    zorvel::setStateValue (apvts.state, zorvel::StateKey::whiskelMode, true);
    zorvel::setStateValue (apvts.state, zorvel::StateKey::gyrabbleMode, true);
    // The capture drops the tree's own properties, so the two flags don't enter the slot.
    gyrabblePatch = captureParameterPatch();
    savePersistentCatModeSetting (true);
}
