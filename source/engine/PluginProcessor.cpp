/*
 * Builds and tears down the processor and answers the host's question about output layouts. The
 * constructor reads the per-user mode file and starts at the cat level when the file holds the
 * expected word, otherwise at the base level. The init patches are built first, because the cat
 * level's starting sound is copied from one of them, and the embedded sounds load last.
 */
#include "engine/PluginProcessor.h"

#include "persistence/SafeFiles.h"
#include "persistence/SafeXml.h"
#include "persistence/UserFolders.h"

namespace
{
bool modeFileNamesCatLevel (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    // A file of that size cannot hold one padded word; anything that is not text is not the word
    // either; a pipe or a device in its place is not read at all.
    juce::MemoryBlock bytes;
    juce::String text;
    return zorvel::readRegularFile (file, 4096, bytes, true)
           && zorvel::decodeUntrustedText (bytes.getData(), bytes.getSize(), text)
           && text.trim().equalsIgnoreCase ("Whiskel");
}
} // namespace

ZorvelAudioProcessor::ZorvelAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, "PARAMETERS", createParameterLayout())
{
    exportInProgress = false;

    // Each ID is looked up once here, so later reads go straight to the parameter's atomic.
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

    apvts.state.setProperty ("whiskelMode", catLevel, nullptr);
    loadEmbeddedSounds();
}

ZorvelAudioProcessor::~ZorvelAudioProcessor()
{
    // Interrupts running jobs and waits up to ten seconds for them, while the members they may use
    // still exist.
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
