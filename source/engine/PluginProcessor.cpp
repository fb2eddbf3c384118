#include "engine/PluginProcessor.h"

#include "persistence/UserFolders.h"

namespace
{
bool modeFileNamesCatLevel (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    return file.loadFileAsString().trim().equalsIgnoreCase ("Whiskel");
}
} // namespace

ZorvelAudioProcessor::ZorvelAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    exportInProgress = false;

    for (int i = 0; i < zorvel::engineParameterCount; ++i)
        rawParameters[(size_t) i] = apvts.getRawParameterValue (zorvel::parameterInfo (i).id);

    defaultPatch = apvts.copyState();
    whiskelInitPatch = defaultPatch.createCopy();
    gyrabbleInitPatch = defaultPatch.createCopy();
    gyrabbleManualInitPatch = defaultPatch.createCopy();
    zorvelPatch = defaultPatch.createCopy();

    const bool catLevel = modeFileNamesCatLevel (getPersistentModeSettingsFile());
    whiskelModeActive.store (catLevel, std::memory_order_relaxed);

    if (catLevel)
        whiskelPatch = whiskelInitPatch.createCopy();

    apvts.state.setProperty ("whiskelMode", catLevel, nullptr);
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

void ZorvelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void ZorvelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (apvts.state.getType()))
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZorvelAudioProcessor();
}
