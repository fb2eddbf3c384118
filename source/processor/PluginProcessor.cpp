/*
 * Connects the calls of the host and the interface to the parameter tree, the sound engine and the
 * persistence code, mostly by adding the members those parts need. Construction looks up the
 * parameter pointers, builds the init patches and takes the starting level from the mode file;
 * later level changes run through switchLevel, which swaps patches between per-level slots under
 * the patch lock. Audio takes a shorter path, from prepareToPlay and processBlock straight into
 * the engine.
 */
#include "processor/PluginProcessor.h"

#include "parameters/ParameterLayout.h"
#include "parameters/Randomise.h"
#include "persistence/ModeFile.h"
#include "persistence/PluginState.h"
#include "persistence/PresetFiles.h"
#include "persistence/PresetFolder.h"
#include "persistence/RenderJob.h"
#include "processor/EmbeddedSoundLoading.h"

ZorvelAudioProcessor::ZorvelAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      PatchBook (*this, whiskelModeActive, createParameterLayout())
{
    exportInProgress = false;

    // Entry i belongs to parameterInfo (i). The search by ID happens once here, so later reads go
    // straight through the pointer; an ID missing from the layout would leave a null entry.
    for (int i = 0; i < zorvel::engineParameterCount; ++i)
        rawParameters[(size_t) i] = apvts.getRawParameterValue (zorvel::parameterInfo (i).id);

    // Has to come before the mode is applied, since the cat branch below copies whiskelInitPatch.
    buildInitPatches();

    const bool catLevel = zorvel::modefile::namesCatLevel();
    whiskelModeActive.store (catLevel, std::memory_order_relaxed);

    if (catLevel)
    {
        // ValueTree handles share their data, so a plain assignment would let later edits of the
        // slot change the init patch too.
        whiskelPatch = whiskelInitPatch.createCopy();
        applyParameterPatch (whiskelPatch);
    }

    // Written for either level and after the patch, so the tree agrees with whiskelModeActive
    // whatever applying the patch did to it.
    zorvel::setStateValue (apvts.state, zorvel::StateKey::whiskelMode, catLevel);
    zorvel::loadEmbeddedSounds (engine.oneShots, engine.catSamples);
}

ZorvelAudioProcessor::~ZorvelAudioProcessor()
{
    // Asks a running export to stop and waits up to ten seconds for it. The export was given
    // exportInProgress and engine.catSamples, which are destroyed once this body ends.
    renderThreadPool.removeAllJobs (true, 10000);
}

bool ZorvelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // A disabled main output is an empty channel set, which equals neither layout and is therefore
    // refused.
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

//==============================================================================
void ZorvelAudioProcessor::prepareToPlay (double sampleRate, int)
{
    engine.prepare (sampleRate);
}

void ZorvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) ZORVEL_NONBLOCKING
{
    // The play head is fetched for each block because its pointer is only meaningful during this
    // call; it is null when the host supplies none.
    engine.process (buffer, midi, getPlayHead());
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout ZorvelAudioProcessor::createParameterLayout()
{
    return zorvel::createParameterLayout();
}

juce::StringArray ZorvelAudioProcessor::getLfoDivisionNames()
{
    return zorvel::lfoDivisionChoiceNames();
}

float ZorvelAudioProcessor::renderVoiceSample (Voice& voice, const RenderSettings& settings, const ModulationFrame& frame,
                                               double sampleRate) const
{
    // Not static like its neighbours, because it adds this engine's own recordings to the
    // arguments.
    return zorvel::renderVoiceSample (voice, settings, frame, sampleRate, engine.catSamples);
}

ZorvelAudioProcessor::ModulationFrame ZorvelAudioProcessor::renderModulationFrame (const RenderSettings& settings,
                                                                                  ModEngineState& state, double sampleRate,
                                                                                  double bpm)
{
    return zorvel::renderModulationFrame (settings, state, sampleRate, bpm);
}

float ZorvelAudioProcessor::stepPatternValue (int pattern, int step)
{
    return zorvel::stepPatternValue (pattern, step);
}

void ZorvelAudioProcessor::processPostFxSample (float& left, float& right, const RenderSettings& settings,
                                                const ModulationFrame& frame, PostFxState& state, double sampleRate, double bpm)
{
    zorvel::processPostFxSample (left, right, settings, frame, state, sampleRate, bpm);
}

void ZorvelAudioProcessor::loadEmbeddedWav (const void* data, size_t size, EmbeddedOneShot& shot)
{
    zorvel::loadEmbeddedWav (data, size, shot);
}

void ZorvelAudioProcessor::loadCatSample (const void* data, size_t size, float rootHz, CatSampleSource& source)
{
    zorvel::loadCatSample (data, size, rootHz, source);
}

void ZorvelAudioProcessor::analyseCatSampleRegion (CatSampleSource& source)
{
    zorvel::analyseCatSampleRegion (source);
}

float ZorvelAudioProcessor::getCatSampleDisplayValue (int waveformIndex, float position) const
{
    return zorvel::catSampleDisplayValue (engine.catSamples, waveformIndex, position);
}

//==============================================================================
juce::ValueTree ZorvelAudioProcessor::makeWhiskelInitPatch() const
{
    return makeCatInitPatch (zorvel::readEmbeddedPatch (embeddedWhiskelInitName));
}

void ZorvelAudioProcessor::buildInitPatches()
{
    // The qualifier is needed: this class's function of the same name hides the base's. All three
    // arguments have the same type, so a swapped order would still compile.
    PatchBook::buildInitPatches (zorvel::readEmbeddedPatch (embeddedWhiskelInitName),
                                 zorvel::readEmbeddedPatch (embeddedGyrabbleInitName),
                                 zorvel::readEmbeddedPatch (embeddedGyrabbleManualInitName));
}

void ZorvelAudioProcessor::initialisePatch()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock lock (getPatchLock());
    // The patch is applied first and its returned level decides what is written: base gives false,
    // cat and game both give true. The file thus can't tell the game level from the cat level.
    savePersistentCatModeSetting (applyLevelInitPatch() != zorvel::Level::base);
}

void ZorvelAudioProcessor::initialiseGyrabblePatch()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const juce::ScopedLock lock (getPatchLock());
    // When the game patch was not applied, the mode file stays as it was.
    if (applyGameInitPatch())
        savePersistentCatModeSetting (true);
}

void ZorvelAudioProcessor::randomiseGyrabblePatch()
{
    juce::Random random; // seeded from the system
    randomiseGyrabblePatch (random);
}

void ZorvelAudioProcessor::randomiseGyrabblePatch (juce::Random& random)
{
    // The tempo is read once, so the whole patch is made for one value. Repeating a run therefore
    // takes the same tempo as well as the same seed.
    JUCE_ASSERT_MESSAGE_THREAD
    zorvel::randomiseGyrabblePatch (*this, random, hostBpm.load (std::memory_order_relaxed));
}

//==============================================================================
bool ZorvelAudioProcessor::switchLevel (const LevelSwitch& change)
{
    using zorvel::Level;
    using zorvel::StateKey;
    using Entry = LevelSwitch::Entry;

    // Taken before the level is read, so no other holder of this lock can change it between the
    // check and the switch. The lock is re-entrant, so functions called below may take it again.
    const juce::ScopedLock lock (getPatchLock());

    const auto from = currentLevel();
    const auto to = change.target;
    // Tested before the reset request and every write. Going from base to game takes two calls,
    // base to cat and then cat to game.
    if ((from == Level::base && to == Level::game) || (from == Level::game && to == Level::base))
        return false;

    if (change.resetAudio)
        postLevelSwitchReset();

    auto& state = apvts.state;
    // With cat active and cat as the target, a levelPatch entry skips this block, while an
    // initPatch entry reloads the cat init patch.
    if (from != to || change.entry == Entry::initPatch)
    {
        if (from != to)
        {
            // The capture reads the live parameters, so it must precede applyParameterPatch;
            // afterwards it would file the entered level's sound under the level being left.
            if (change.saveLeavingPatch)
                levelPatchSlot (from) = captureParameterPatch().createCopy();

            // The flag only separates base from the rest. From cat to game it stays true, and
            // gyrabbleMode alone records the difference.
            setLevelFlag (to != Level::base);
            zorvel::setStateValue (state, StateKey::gyrabbleMode, to == Level::game);
        }

        auto& slot = levelPatchSlot (to);
        switch (change.entry)
        {
            case Entry::levelPatch:
                if (! slot.isValid())
                    slot = levelInitPatch (to).createCopy();
                applyParameterPatch (slot);
                break;
            case Entry::initPatch:
                // Replaces the slot even when it held a valid patch, so the level's earlier sound
                // is dropped.
                slot = levelInitPatch (to).createCopy();
                applyParameterPatch (slot);
                break;
            case Entry::givenPatch:
                if (change.patch.isValid())
                {
                    applyParameterPatch (change.patch);
                    // Captured back from the parameters, so the slot holds the values they ended
                    // up with rather than the tree that was passed in.
                    slot = captureParameterPatch();
                }
                break;
            // The slot isn't updated either, so it may differ from what is now sounding.
            case Entry::keepSound:
                break;
        }
    }

    // Repeated after the patch, because applying one can touch the same tree. It also runs when
    // the level stayed, bringing both keys into line.
    zorvel::setStateValue (state, StateKey::whiskelMode, to != Level::base);
    zorvel::setStateValue (state, StateKey::gyrabbleMode, to == Level::game);

    if (change.writeModeFile)
        savePersistentCatModeSetting (to != Level::base);
    // Also true when the level was already active; false is kept for the refused pair.
    return true;
}

//==============================================================================
void ZorvelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    zorvel::writePluginState (*this, destData);
}

void ZorvelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    zorvel::restorePluginState (*this, data, sizeInBytes);
}

juce::File ZorvelAudioProcessor::getPersistentModeSettingsFile()
{
    return zorvel::modefile::location();
}

void ZorvelAudioProcessor::savePersistentCatModeSetting (bool catLevel)
{
    zorvel::modefile::write (catLevel);
}

juce::File ZorvelAudioProcessor::getZorvelPresetDirectory()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return zorvel::preparePresetFolder (zorvel::Level::base, zorvel::presetHiddenFileFlags());
}

juce::File ZorvelAudioProcessor::getWhiskelPresetDirectory()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return zorvel::preparePresetFolder (zorvel::Level::cat, zorvel::presetHiddenFileFlags());
}

juce::File ZorvelAudioProcessor::getGyrabblePresetDirectory()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return zorvel::preparePresetFolder (zorvel::Level::game, zorvel::presetHiddenFileFlags());
}

bool ZorvelAudioProcessor::saveUserPreset (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return zorvel::saveUserPreset (*this, file);
}

bool ZorvelAudioProcessor::loadUserPreset (const juce::File& file)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return zorvel::loadUserPreset (*this, file);
}

bool ZorvelAudioProcessor::exportCurrentDropToFileAsync (const juce::File& targetFile,
                                                         std::function<void (bool, const juce::String&)> onComplete)
{
    // The settings and sample rate are read during this call, before the render is queued, so
    // later parameter moves don't reach the file. exportInProgress is passed along so that a
    // second request can be turned away.
    JUCE_ASSERT_MESSAGE_THREAD
    return zorvel::exportrender::exportDropToFileAsync (renderThreadPool, exportInProgress, engine.catSamples, hostBpm, targetFile,
                                                        captureRenderSettings(), engineSampleRate.load (std::memory_order_relaxed),
                                                        std::move (onComplete));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZorvelAudioProcessor();
}
