#pragma once

#include "TestSupport.h"
#include "parameters/StateKeys.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>

/** A host for the validation checks: it builds the instrument through the plug-in
    entry point, lays out its bus, prepares it, drives it block by block with MIDI,
    a running transport and parameter changes through the host-facing parameters,
    and watches every block: the audio thread must not allocate, lock or open files,
    and the output must stay finite and free of subnormal numbers.

    An EditorSession stands for an open editor. Without one (the default) nothing
    happens between blocks; with one, the host opens it before the first block,
    lets it do its message-thread work between blocks and closes it before the
    instrument goes away. */
namespace zorvel::test::validation
{
/** What an open editor does while a validation run plays. The checks without an
    editor pass none; editor checks pass one that opens the processor's editor, runs
    its timers and paints it. Every call comes on the message thread. */
class EditorSession
{
public:
    virtual ~EditorSession() = default;

    /** Before the first block (and again after close() when a check reopens it). */
    virtual void open (ZorvelAudioProcessor&) {}

    /** Between blocks: the editor's timer callbacks, paints and gestures. `audioSeconds` is
        the audio the host has played so far (blocks of one sample come 192000 times a
        second of audio; a session paces its work by this, not by the calls). */
    virtual void idle (double audioSeconds) { juce::ignoreUnused (audioSeconds); }

    /** Before the processor is released or deleted. */
    virtual void close() {}
};

/** Counts of what went wrong in the blocks a host has played. */
struct BlockReport
{
    juce::int64 blocks = 0, samples = 0;
    std::size_t allocations = 0, locks = 0, fileOpens = 0;
    juce::int64 nonFinite = 0, subnormal = 0;
    float peak = 0.0f;
    std::string firstProblem;

    bool clean() const noexcept
    {
        return allocations == 0 && locks == 0 && fileOpens == 0 && nonFinite == 0 && subnormal == 0;
    }
};

/** Peak output that only a runaway signal reaches: the limiter holds the instrument
    under 0 dBFS and the game level's clips, mixed after it, peak at -1 dBFS. */
inline constexpr float runawayPeak = 2.0f;

const char* levelName (Level level) noexcept;

/** A play head with a tempo and a transport that moves on with every block. */
struct ValidationPlayHead final : juce::AudioPlayHead
{
    double bpm = 120.0;
    double sampleRate = 44100.0;
    juce::int64 position = 0;
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override;
};

class ValidationHost
{
public:
    /** A fresh instrument in a private home folder, at the given level (entered the way
        the headless host starts a level: its init patch, the mode file left alone). */
    explicit ValidationHost (Level level, EditorSession* editor = nullptr);
    ~ValidationHost();

    ZorvelAudioProcessor& processor() noexcept { return *zorvel; }
    const juce::Array<juce::AudioProcessorParameter*>& parameters() const { return zorvel->getParameters(); }

    /** Bus layout, rate and block size as a host sets them, then prepareToPlay. */
    void prepare (double sampleRate, int blockSize, int outputChannels = 2);
    void release();

    /** Plays one block of `numSamples` (any size, also more than prepared) with the given
        MIDI, under the realtime check; then checks the output and, when called on the
        message thread, lets the editor idle. Called on an audio thread of a check's own,
        it leaves the editor to the message thread (see idle()). */
    void play (int numSamples, const juce::MidiBuffer& midi);

    /** Plays one block that is a part of a larger buffer, as hosts that split blocks at
        automation points do. */
    void playPart (juce::AudioBuffer<float>& whole, int start, int numSamples, const juce::MidiBuffer& midi);

    /** The editor's message-thread work (nothing without an editor). */
    void idle();

    /** Sets a host-facing parameter the way host automation does (a normalised value, the
        listeners told). Counts allocations and file opens into the report: a parameter
        change arrives on the audio thread in most hosts. (With an editor open and on the
        message thread, where the editor's controls follow at once, file opens only.) */
    void setParameter (int index, float normalised);

    /** Random values for every parameter. */
    void randomiseParameters (std::mt19937& random);

    /** Random note-ons, note-offs, controllers (all-notes-off among them), pitch bend and
        aftertouch within a block of `numSamples`. */
    static void randomMidi (std::mt19937& random, int numSamples, juce::MidiBuffer& midi);

    /** What the interface asks of the audio thread now and then: auditions, stops, voice-overs,
        cues and score sounds, as a window would post them. */
    void randomRequests (std::mt19937& random);

    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& blob);

    const BlockReport& report() const noexcept { return blockReport; }
    void clearReport() { blockReport = {}; }

    ValidationPlayHead head;

private:
    void checkOutput (const juce::AudioBuffer<float>& buffer);

    ScopedTemporaryHome home;
    EditorSession* editorSession = nullptr;
    std::unique_ptr<juce::AudioProcessor> instrument;
    ZorvelAudioProcessor* zorvel = nullptr;
    juce::AudioBuffer<float> blockBuffer;
    BlockReport blockReport;
    std::atomic<double> playedSeconds { 0.0 };
    bool prepared = false;
};

/** One line naming a report's counts, for failure messages. */
std::string describe (const BlockReport& report);
} // namespace zorvel::test::validation
