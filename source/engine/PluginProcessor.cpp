#include "engine/PluginProcessor.h"

#include "persistence/SafeXml.h"
#include "persistence/UserFolders.h"

namespace
{
bool modeFileNamesCatLevel (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    // A file of that size cannot hold one padded word; anything that is not text is not the word either.
    juce::MemoryBlock bytes;
    juce::String text;
    return file.getSize() <= 4096 && file.loadFileAsData (bytes)
           && zorvel::decodeUntrustedText (bytes.getData(), bytes.getSize(), text)
           && text.trim().equalsIgnoreCase ("Whiskel");
}
} // namespace

ZorvelAudioProcessor::ZorvelAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    exportInProgress = false;

    for (int i = 0; i < zorvel::engineParameterCount; ++i)
        rawParameters[(size_t) i] = apvts.getRawParameterValue (zorvel::parameterInfo (i).id);

    buildInitPatches();

    const bool catLevel = modeFileNamesCatLevel (getPersistentModeSettingsFile());
    whiskelModeActive.store (catLevel, std::memory_order_relaxed);

    if (catLevel)
    {
        whiskelPatch = whiskelInitPatch.createCopy();
        applyParameterPatch (whiskelPatch);
    }

    zorvel::setStateValue (apvts.state, zorvel::StateKey::whiskelMode, catLevel);
    loadEmbeddedSounds();
}

//==============================================================================
zorvel::Level ZorvelAudioProcessor::currentLevel() const
{
    return zorvel::levelOf (whiskelModeActive.load (std::memory_order_relaxed),
                            zorvel::stateFlag (apvts.state, zorvel::StateKey::gyrabbleMode));
}

juce::ValueTree& ZorvelAudioProcessor::levelPatchSlot (zorvel::Level level)
{
    return level == zorvel::Level::base ? zorvelPatch : level == zorvel::Level::cat ? whiskelPatch : gyrabblePatch;
}

const juce::ValueTree& ZorvelAudioProcessor::levelInitPatch (zorvel::Level level) const
{
    if (level == zorvel::Level::base)
        return defaultPatch;
    if (level == zorvel::Level::game && gyrabbleInitPatch.isValid())
        return gyrabbleInitPatch;
    return whiskelInitPatch;
}

bool ZorvelAudioProcessor::switchLevel (const LevelSwitch& change)
{
    using zorvel::Level;
    using zorvel::StateKey;
    using Entry = LevelSwitch::Entry;

    const juce::ScopedLock lock (patchLock);

    const auto from = currentLevel();
    const auto to = change.target;
    if ((from == Level::base && to == Level::game) || (from == Level::game && to == Level::base))
        return false;

    if (change.resetAudio)
        postLevelSwitchReset();

    auto& state = apvts.state;
    if (from != to)
    {
        if (change.saveLeavingPatch)
            levelPatchSlot (from) = captureParameterPatch().createCopy();

        whiskelModeActive.store (to != Level::base, std::memory_order_relaxed);
        zorvel::setStateValue (state, StateKey::gyrabbleMode, to == Level::game);

        auto& slot = levelPatchSlot (to);
        switch (change.entry)
        {
            case Entry::levelPatch:
                if (! slot.isValid())
                    slot = levelInitPatch (to).createCopy();
                applyParameterPatch (slot);
                break;
            case Entry::initPatch:
                slot = levelInitPatch (to).createCopy();
                applyParameterPatch (slot);
                break;
            case Entry::givenPatch:
                if (change.patch.isValid())
                {
                    applyParameterPatch (change.patch);
                    slot = captureParameterPatch();
                }
                break;
            case Entry::keepSound:
                break;
        }
    }

    zorvel::setStateValue (state, StateKey::whiskelMode, to != Level::base);
    zorvel::setStateValue (state, StateKey::gyrabbleMode, to == Level::game);

    if (change.writeModeFile)
        savePersistentCatModeSetting (to != Level::base);
    return true;
}

ZorvelAudioProcessor::~ZorvelAudioProcessor()
{
    renderThreadPool.removeAllJobs (true, 10000);
}

bool ZorvelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZorvelAudioProcessor();
}
