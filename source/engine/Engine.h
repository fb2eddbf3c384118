#pragma once

#include "engine/DropRenderer.h"
#include "engine/EngineShared.h"
#include "engine/Nonblocking.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace zorvel
{
/** The sound engine on the audio thread: the block driver around a drop renderer,
    with the one-shot clips, the cat recordings and the counters of the block loop.
    It reads its parameters, the level flag and the requests from `shared` and writes
    the rate, the tempo and its reports back there; it owns everything else.

    Only the audio thread touches it after prepare() (the export reads the cat
    recordings, which nothing writes while audio runs). Allocation-free apart from
    prepare(). */
class Engine : public DropRenderer
{
public:
    explicit Engine (EngineShared& sharedState) noexcept : shared (sharedState) {}

    /** Resets the voices, clips, requests, output stage, modulation and effects for a
        rate (at least 8000 Hz). Allocates. */
    void prepare (double sampleRate);

    /** Renders one block into the buffer (which it clears first): tempo poll, requests
        in their fixed order, the settings snapshot, then the frames between the MIDI
        events. The play head may be null. */
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, juce::AudioPlayHead* playHead) noexcept ZORVEL_NONBLOCKING;

    /** Starts a drop: a voice that has sounded moves to the tail and fades there. */
    void startVoice (int note, float velocity) noexcept;

    EngineShared& shared;

    // The block loop.
    juce::int64 tempoPollCountdown = 0;
    juce::uint32 voiceRandomState = 0x6d2b79f5;
    bool lastBlockWhiskelMode = false;
    bool effectsFlushed = false;
    juce::int64 quietSampleCount = 0;
    bool stopFlushPending = false;
    int stopFadeRemaining = 0;
    int stopFadeLength = 0;
    float heldOutput[2] {};
    float lastOutput[2] {};

    // Voice-overs.
    juce::uint64 lastHandledVoiceOverId = 0;
    juce::uint64 playingEnterVoiceOverId = 0;
    int activeVoiceOverKind = 0;

    // Embedded sounds, filled once before audio starts.
    std::array<EmbeddedOneShot, 10> oneShots;
    CatSampleBank catSamples;

private:
    // This block's settings, and the raw values they came from.
    ParameterSnapshot snapshot, nextSnapshot;
    RenderSettings blockSettings;
    bool settingsValid = false;

    void beginVoiceFade (Voice& voice) noexcept;
    void renderRange (int start, int end, juce::AudioBuffer<float>& buffer, const RenderSettings& settings,
                      float& blockPeak) noexcept;

    JUCE_DECLARE_NON_COPYABLE (Engine)
};
} // namespace zorvel
