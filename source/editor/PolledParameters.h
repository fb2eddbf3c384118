#pragma once

#include "editor/TickRules.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The raw values of the parameters the editor's tick and paint follow, looked up by
    identifier once when the window opens (a missing parameter stays null). Reading
    them is a load of the parameter tree's atomic values. */
namespace zorvel::editor
{
struct PolledParameters
{
    std::array<std::atomic<float>*, alternateSyncRowCount> alternateModes {};
    std::array<std::atomic<float>*, modulationSourceCount> modulationTargets {}, modulationDepths {};
    std::atomic<float>* sparkDuality = nullptr;
    std::atomic<float>* sparkAmount = nullptr;
    std::atomic<float>* sparkSpeed = nullptr;
    std::atomic<float>* delayStereoMode = nullptr;

    explicit PolledParameters (juce::AudioProcessorValueTreeState& tree)
    {
        auto find = [&tree] (const char* id) { return tree.getRawParameterValue (id); };
        for (size_t i = 0; i < alternateModes.size(); ++i)
            alternateModes[i] = find (alternateSyncRows()[i].modeParamId);
        for (size_t i = 0; i < modulationTargets.size(); ++i)
        {
            modulationTargets[i] = find (modulationSources()[i].targetId);
            modulationDepths[i] = find (modulationSources()[i].depthId);
        }
        sparkDuality = find ("gyrabbleSparkDuality");
        sparkAmount = find ("gyrabbleSparkAmount");
        sparkSpeed = find ("gyrabbleSparkSpeed");
        delayStereoMode = find ("delayStereoMode");
    }

    static std::optional<float> read (const std::atomic<float>* value) noexcept
    {
        return value != nullptr ? std::optional<float> (value->load (std::memory_order_relaxed)) : std::nullopt;
    }

    static float readOr (const std::atomic<float>* value, float fallback) noexcept { return read (value).value_or (fallback); }

    /** A switch parameter: on from 0.5, off when missing. */
    static bool isOn (const std::atomic<float>* value) noexcept { return readOr (value, 0.0f) >= 0.5f; }
};
} // namespace zorvel::editor
