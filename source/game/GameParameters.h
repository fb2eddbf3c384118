#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** The game level's access to the instrument's parameters, by identifier.
    Message thread only. */
namespace zorvel::game
{
/** The spark parameters of the game level. */
namespace sparkParameter
{
inline const juce::String speed = "gyrabbleSparkSpeed";
inline const juce::String lifetime = "gyrabbleSparkLifetime";
inline const juce::String damage = "gyrabbleSparkDamage";
inline const juce::String amount = "gyrabbleSparkAmount";
inline const juce::String duality = "gyrabbleSparkDuality";
} // namespace sparkParameter

class GameParameters
{
public:
    explicit GameParameters (juce::AudioProcessorValueTreeState& tree) : parameters (tree) {}

    /** The parameter's normalised value 0..1, or nothing when no parameter has the identifier. */
    std::optional<float> normalisedValue (const juce::String& id) const;

    /** Writes a normalised value as one host gesture (begin, set notifying the host, end).
        False, and nothing written, when no parameter has the identifier. */
    bool writeNormalisedValue (const juce::String& id, float normalised);

    /** The parameter's real value, or `fallback` when there is no such parameter or
        its value is not a finite number. */
    float realValue (const juce::String& id, float fallback) const;

    /** The real value limited to lo..hi (the fallback when missing, limited too). */
    float realValueInRange (const juce::String& id, float fallback, float lo, float hi) const;

private:
    juce::AudioProcessorValueTreeState& parameters;
};
} // namespace zorvel::game
