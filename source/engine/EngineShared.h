#pragma once

#include "engine/RenderSettings.h"
#include "parameters/ParameterTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace zorvel
{
/** Live values of the engine's parameters, by host position: atomics that their
    owner (the parameter tree) writes and the engine only reads. */
using ParameterValues = std::array<std::atomic<float>*, engineParameterCount>;

/** The raw values a render-settings record is made from, read at one moment: the
    parameters (below the cat level only the first ones, which are that level's), the
    level flag, the rate and the tempo. Equal snapshots make equal records. */
struct ParameterSnapshot
{
    /** The base level's parameters come first in host order, up to the limiter mode. */
    static constexpr int baseLevelCount = static_cast<int> (Param::limiterMode) + 1;

    std::array<float, engineParameterCount> values {};
    std::array<bool, engineParameterCount> present {};
    int count = 0;
    bool catLevel = false;
    double sampleRate = 44100.0, bpm = 120.0;

    bool sameAs (const ParameterSnapshot& other) const noexcept;
};

/** The render settings of a snapshot: each value held to its parameter's range, the
    synced drop time resolved at the snapshot's tempo, the derived values computed. */
RenderSettings renderSettingsFrom (const ParameterSnapshot& snapshot) noexcept;

/** What the message thread, the host's threads and the audio thread share: the
    cached parameter values, the level flag, the rate and tempo the audio thread
    reports, the requests the interface posts and the reports that come back.
    Flags are taken by the audio thread with an exchange; the request counter
    orders stops and voice-overs. Nothing here locks or allocates. */
struct EngineShared
{
    ParameterValues rawParameters {};

    /** The level flag: false at the base level, true at the cat (and game) level. */
    std::atomic<bool> whiskelModeActive { false };

    /** 44100 until the host prepares, then the host's rate but at least 8000. */
    std::atomic<double> engineSampleRate { 44100.0 };

    /** 120 until the first tempo poll, then the host tempo held to 20..400. */
    std::atomic<double> hostBpm { 120.0 };

    // Requests from the interface.
    std::atomic<bool> auditionRequested { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<bool> resetRequested { false };
    std::array<std::atomic<bool>, 4> oneShotRequests {};
    std::atomic<juce::uint64> requestCounter { 0 };
    std::atomic<juce::uint64> stopRequestId { 0 };
    std::atomic<juce::uint64> voiceOverRequestId { 0 };
    std::atomic<int> voiceOverRequestKind { 0 };
    std::atomic<int> scoreSoundRequest { 0 };

    // Reports of the audio thread.
    std::atomic<bool> voiceOverPlaying { false };
    std::atomic<juce::uint64> finishedVoiceOverId { 0 };

    //==============================================================================
    // Posting requests, in the order the block driver relies on.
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
    /** A snapshot of the parameters, clamped, with the level flag and the drop time
        resolved at the current tempo. Reads atomics only; any thread; cannot fail. */
    RenderSettings captureRenderSettings() const noexcept;

    /** The raw values captureRenderSettings() works from. Reads atomics only. */
    void readParameterSnapshot (ParameterSnapshot& snapshot) const noexcept;
};
} // namespace zorvel
