#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/EmbeddedSounds.h"
#include "engine/Limiter.h"
#include "engine/ModulationEngine.h"
#include "engine/PostFx.h"
#include "engine/RenderSettings.h"
#include "engine/Voice.h"
#include "parameters/ParameterTable.h"
#include "parameters/StateKeys.h"

#include <array>
#include <atomic>

/** The instrument's audio processor: owner of the parameters, the patch slots,
    the engine state, the embedded sounds and the request fields through which
    the interface talks to the audio thread. */
class ZorvelAudioProcessor : public juce::AudioProcessor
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
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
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
    // Sound engine.
    RenderSettings captureRenderSettings() const;
    void startVoice (int note, float velocity);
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
    // Patches: whole sets of parameter values in real units.
    juce::ValueTree captureParameterPatch();
    void applyParameterPatch (const juce::ValueTree& patch);
    juce::ValueTree capturePresetAuditionState();
    void restorePresetAuditionState (const juce::ValueTree& patch);

    /** The slot of the level that is active now: game, cat or base. */
    juce::ValueTree& activeLevelPatchSlot();

    /** The patch slot of a level: zorvelPatch, whiskelPatch or gyrabblePatch. */
    juce::ValueTree& levelPatchSlot (zorvel::Level level);

    /** The init patch a level starts from (the game level's falls back to the cat level's). */
    const juce::ValueTree& levelInitPatch (zorvel::Level level) const;

    //==============================================================================
    // Levels.
    /** The level the instrument is at: the level flag, and at the cat level the
        state key "gyrabbleMode". */
    zorvel::Level currentLevel() const;

    /** A change of level and what it does with the sounds of the two levels. */
    struct LevelSwitch
    {
        zorvel::Level target = zorvel::Level::base;

        /** What the entered level plays. */
        enum class Entry
        {
            levelPatch, // its patch slot; an empty slot first becomes a copy of the level's init patch
            initPatch,  // a fresh copy of its init patch, which also becomes its slot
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
        the level already active touches no patch. A switch between the base and the
        game level is refused (false, nothing changed): the game level is entered from
        and left to the cat level. Message thread, or a host thread while nothing else
        uses the processor. */
    bool switchLevel (const LevelSwitch& change);

    juce::ValueTree makeWhiskelInitPatch() const;
    void initialisePatch();
    void initialiseGyrabblePatch();

    // ---- Game-level randomise (parameters/Randomise.cpp) ----
    /** Throws a new random sound onto the parameters as one undo step; leaves the
        output gain and the limiter alone. Uses a freshly seeded generator. */
    void randomiseGyrabblePatch();
    /** The same with a caller's generator, so a run can be repeated. */
    void randomiseGyrabblePatch (juce::Random& random);
    // ---- end of game-level randomise ----

    /** Fills the four init patches and the base level's slot (done by the constructor). */
    void buildInitPatches();

    /** Embedded init presets, by resource name. */
    const char* embeddedWhiskelInitName = "WhiskelInit_wskl";
    const char* embeddedGyrabbleInitName = "GyrabbleInit_wskl";
    const char* embeddedGyrabbleManualInitName = "GyrabbleManualInit_gyrb";

    /** Held by everything that reads or replaces the patch slots or the live tree as a
        whole, so that a host saving or restoring on its own thread never overlaps the
        message thread's patch changes. Never taken on the audio thread. */
    juce::CriticalSection& getPatchLock() noexcept { return patchLock; }

    //==============================================================================
    // Posting requests to the audio thread, in the order the block driver relies on.
    void postAuditionRequest() noexcept { auditionRequested.store (true); }

    void postStopRequest() noexcept
    {
        stopRequestId.store (requestCounter.fetch_add (1) + 1);
        stopRequested.store (true);
    }

    void postVoiceOverRequest (int kind) noexcept
    {
        voiceOverRequestKind.store (kind);
        voiceOverRequestId.store (requestCounter.fetch_add (1) + 1, std::memory_order_release);
    }

    void postLevelSwitchReset() noexcept
    {
        auditionRequested.store (false);
        resetRequested.store (true);
    }

    void postCueRequest (int slot) noexcept { oneShotRequests[(size_t) slot].store (true); }
    void postScoreSoundRequest (int number) noexcept { scoreSoundRequest.store (number); }

    //==============================================================================
    static juce::File getPersistentModeSettingsFile();
    static void savePersistentCatModeSetting (bool catLevel);

    // ---- Presets (persistence/PresetFolder.cpp, persistence/PresetFiles.cpp) ----
    /** The one preset folder of all three levels, created if needed, after writing the
        level's missing factory presets and applying its visibility rule (base-level
        files visible, cat-level and game-level files hidden). Message thread only. */
    static juce::File getZorvelPresetDirectory();
    static juce::File getWhiskelPresetDirectory();
    static juce::File getGyrabblePresetDirectory();

    /** Saves the active level's sound as a new preset file; the extension of the given
        file is replaced by the level's. False, with nothing written, when something is
        already there, the target lies outside the preset folder, or the write fails. */
    bool saveUserPreset (const juce::File& file);

    /** Loads a preset file of the active level. False, with nothing changed, for another
        level's file, a file that is no preset, or another product's preset. */
    bool loadUserPreset (const juce::File& file);
    // ---- end of presets ----

    // ---- Offline WAV export (persistence/RenderJob.cpp) ----
    /** Renders one drop of the current sound to a 24-bit stereo WAV on the
        render thread and reports (true, path) or (false, message) on the
        message thread. Dropped without a report while another export runs. */
    void exportCurrentDropToFileAsync (const juce::File& targetFile,
                                       std::function<void (bool, const juce::String&)> onComplete);
    // ---- end of offline WAV export ----

    //==============================================================================
    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;

    // Engine state: owned by the audio thread after construction.
    Voice activeVoice;
    Voice tailVoice;
    bool declickActive = false;
    float declickStart = 0.0f;
    float tailLastOutput = 0.0f;
    float declickValue = 0.0f;
    juce::int64 declickLength = 0;
    juce::int64 declickPosition = 0;
    std::atomic<double> engineSampleRate { 44100.0 };
    std::atomic<double> hostBpm { 120.0 };
    juce::int64 tempoPollCountdown = 0;
    juce::uint32 voiceRandomState = 0x6d2b79f5;

    /** Cached live values of the engine's parameters, by host position. */
    std::array<std::atomic<float>*, zorvel::engineParameterCount> rawParameters {};

    // Patch slots.
    juce::ValueTree defaultPatch, whiskelInitPatch, gyrabbleInitPatch, gyrabbleManualInitPatch,
        zorvelPatch, whiskelPatch, gyrabblePatch;

    juce::SmoothedValue<float> outputGainSmoother;
    juce::SmoothedValue<float> limiterAmountSmoother;
    zorvel::LimiterFrameState limiterState;
    int currentLimiterMode = 2;
    int previousLimiterMode = 2;
    int limiterCrossfadeLength = 0;
    int limiterCrossfadePosition = 0;
    ModEngineState modState;
    PostFxState postFx;
    bool lastBlockWhiskelMode = false;
    bool effectsFlushed = false;
    juce::int64 quietSampleCount = 0;

    // Requests from the interface (taken by the audio thread with an exchange) and reports back.
    std::atomic<bool> auditionRequested { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> resetRequested { false };
    bool stopFlushPending = false;
    std::array<std::atomic<bool>, 4> oneShotRequests {};
    std::atomic<juce::uint64> requestCounter { 0 };
    std::atomic<juce::uint64> stopRequestId { 0 };
    std::atomic<juce::uint64> voiceOverRequestId { 0 };
    std::atomic<int> voiceOverRequestKind { 0 };
    juce::uint64 lastHandledVoiceOverId = 0;
    std::atomic<bool> voiceOverPlaying { false };
    std::atomic<juce::uint64> finishedVoiceOverId { 0 };
    juce::uint64 playingEnterVoiceOverId = 0;
    std::atomic<bool> whiskelModeActive { false };
    std::array<EmbeddedOneShot, 10> oneShots;
    std::atomic<int> scoreSoundRequest { 0 };
    int activeVoiceOverKind = 0;
    int gyrabbleEntryCount = 0;
    int stopFadeRemaining = 0;
    int stopFadeLength = 0;
    float heldOutput[2] {};
    float lastOutput[2] {};
    std::array<CatSampleSource, 20> catSamples;
    juce::ThreadPool renderThreadPool { 1 };
    std::atomic<bool> exportInProgress { false };

private:
    juce::CriticalSection patchLock;

    void flushPostFx();
    void resetModState();
    void beginVoiceFade (Voice& voice);
    void renderRange (int start, int end, juce::AudioBuffer<float>& buffer, const RenderSettings& settings, double bpm, float& blockPeak);
    void loadEmbeddedSounds();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvelAudioProcessor)
};
