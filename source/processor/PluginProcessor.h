#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/Engine.h"
#include "engine/EngineShared.h"
#include "parameters/PatchBook.h"
#include "parameters/StateKeys.h"
#include "persistence/EmbeddedPresets.h"

#include <atomic>
#include <functional>

/** The instrument's audio processor: the coordinator that the host and the interface
    talk to. It owns the parameter model with its patch slots (PatchBook), the values
    the threads share with their request fields (EngineShared), the sound engine that
    runs on the audio thread, and the render worker; the state, preset, mode-file and
    export code of the persistence layer works on the parts it hands over. */
class ZorvelAudioProcessor : public juce::AudioProcessor,
                             public zorvel::EngineShared,
                             public zorvel::PatchBook
{
public:
    using RenderSettings = zorvel::RenderSettings;
    using ModulationFrame = zorvel::ModulationFrame;
    using ModEngineState = zorvel::ModEngineState;
    using Voice = zorvel::Voice;
    using GrainSlot = zorvel::GrainSlot;
    using PostFxState = zorvel::PostFxState;
    using EmbeddedOneShot = zorvel::EmbeddedOneShot;
    using CatSampleSource = zorvel::CatSampleSource;

    ZorvelAudioProcessor();
    ~ZorvelAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) ZORVEL_NONBLOCKING override;
    using AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static juce::StringArray getLfoDivisionNames();

    //==============================================================================
    // The sound engine's functions under the names the interface and the export use.
    float renderVoiceSample (Voice& voice, const RenderSettings& settings, const ModulationFrame& frame, double sampleRate) const;
    static ModulationFrame renderModulationFrame (const RenderSettings& settings, ModEngineState& state, double sampleRate, double bpm);
    static float stepPatternValue (int pattern, int step);
    static void processPostFxSample (float& left, float& right, const RenderSettings& settings, const ModulationFrame& frame,
                                     PostFxState& state, double sampleRate, double bpm);

    // Embedded sounds.
    static void loadEmbeddedWav (const void* data, size_t size, EmbeddedOneShot& shot);
    static void loadCatSample (const void* data, size_t size, float rootHz, CatSampleSource& source);
    static void analyseCatSampleRegion (CatSampleSource& source);
    float getCatSampleDisplayValue (int waveformIndex, float position) const;

    //==============================================================================
    // Init patches (the patch operations themselves are PatchBook's).
    juce::ValueTree makeWhiskelInitPatch() const;

    /** Applies the active level's init patch (below the game level), keeps it as that
        level's sound and rewrites the mode file. Message thread only. */
    void initialisePatch();

    /** At the cat level: applies the game's init patch, sets the game keys, keeps the
        patch as the game's sound and rewrites the mode file. Message thread only. */
    void initialiseGyrabblePatch();

    /** Fills the four init patches from the embedded presets named below and the base
        level's slot (done by the constructor). */
    void buildInitPatches();

    /** Embedded init presets, by resource name. */
    const char* embeddedWhiskelInitName = zorvel::embeddedCatInitPreset;
    const char* embeddedGyrabbleInitName = zorvel::embeddedGameInitPreset;
    const char* embeddedGyrabbleManualInitName = zorvel::embeddedGameManualInitPreset;

    /** Throws a new random sound onto the parameters as one undo step; leaves the output
        gain and the limiter alone. Uses a freshly seeded generator. Message thread only. */
    void randomiseGyrabblePatch();
    /** The same with a caller's generator, so a run can be repeated. */
    void randomiseGyrabblePatch (juce::Random& random);

    //==============================================================================
    // Levels.
    /** A change of level and what it does with the sounds of the two levels. */
    struct LevelSwitch
    {
        zorvel::Level target = zorvel::Level::base;

        /** What the entered level plays. */
        enum class Entry
        {
            levelPatch, // its patch slot; an empty slot first becomes a copy of the level's init patch
            initPatch,  // a fresh copy of its init patch, which also becomes its slot (also when the level stays)
            givenPatch, // `patch`, which then also becomes its slot; when `patch` is not valid the sound stays
            keepSound,  // nothing: the parameters stay as they are
        };
        Entry entry = Entry::levelPatch;
        juce::ValueTree patch;

        bool saveLeavingPatch = true; // the sound being left is first kept in its level's slot
        bool resetAudio = true;       // a pending audition is cancelled and the voices and effects reset
        bool writeModeFile = true;    // the per-user mode file names the new level afterwards
    };

    /** The one place the level changes. Under the patch lock, in this order: the audio
        reset request; when the level really changes, the leaving level's patch into its
        slot, the level flag and "gyrabbleMode", then the entered level's patch; then
        "whiskelMode" and "gyrabbleMode" on the live tree and the mode file. A switch to
        the level already active touches no patch, except that an initPatch entry
        still starts that level afresh. A switch between the base and the
        game level is refused (false, nothing changed): the game level is entered from
        and left to the cat level. Message thread, or a host thread while nothing else
        uses the processor. */
    bool switchLevel (const LevelSwitch& change);

    //==============================================================================
    // Mode file.
    static juce::File getPersistentModeSettingsFile();
    static void savePersistentCatModeSetting (bool catLevel);

    // Presets.
    /** The one preset folder of all three levels, created if needed, after writing the
        level's missing factory presets and applying its visibility rule (base-level
        files visible, cat-level and game-level files hidden). Message thread only. */
    static juce::File getZorvelPresetDirectory();
    static juce::File getWhiskelPresetDirectory();
    static juce::File getGyrabblePresetDirectory();

    /** Saves the active level's sound as a new preset file (see zorvel::saveUserPreset). Message thread only. */
    bool saveUserPreset (const juce::File& file);

    /** Loads a preset file of the active level (see zorvel::loadUserPreset). Message thread only. */
    bool loadUserPreset (const juce::File& file);

    // Offline WAV export.
    /** Renders one drop of the current sound to a 24-bit stereo WAV on the render thread
        and reports (true, path) or (false, message) on the message thread. Returns whether
        it queued the render: while another export runs the request is dropped, without a
        report. Message thread only. */
    bool exportCurrentDropToFileAsync (const juce::File& targetFile, std::function<void (bool, const juce::String&)> onComplete);

    //==============================================================================
    /** The audio thread's engine. */
    zorvel::Engine engine { *this };

    /** Voiced entries into the game level since the processor was built; the
        interface counts, the processor never reads it. Message thread only. */
    int gyrabbleEntryCount = 0;

    juce::ThreadPool renderThreadPool { 1 };
    std::atomic<bool> exportInProgress { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvelAudioProcessor)
};
