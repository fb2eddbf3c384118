/*
 * Looks parameters up by identifier on every call, in normalised or real units, and turns a
 * missing one into an empty result, a refused write or the caller's fallback.
 */
#include "game/GameParameters.h"

#include <cmath>

namespace zorvel::game
{
std::optional<float> GameParameters::normalisedValue (const juce::String& id) const
{
    if (auto* parameter = parameters.getParameter (id))
        return parameter->getValue();
    return std::nullopt;
}

bool GameParameters::writeNormalisedValue (const juce::String& id, float normalised)
{
    auto* parameter = parameters.getParameter (id);
    // The limit below would let a NaN through, since every comparison with it is false.
    if (parameter == nullptr || ! std::isfinite (normalised))
        return false;

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    parameter->endChangeGesture();
    return true;
}

float GameParameters::realValue (const juce::String& id, float fallback) const
{
    // This value is in the parameter's own units, unlike the 0..1 of getValue.
    if (auto* raw = parameters.getRawParameterValue (id))
        if (const float value = raw->load(); std::isfinite (value))
            return value;
    return fallback;
}

float GameParameters::realValueInRange (const juce::String& id, float fallback, float lo, float hi) const
{
    return juce::jlimit (lo, hi, realValue (id, fallback));
}
} // namespace zorvel::game
