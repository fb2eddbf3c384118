#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zorvel
{
/** Resource names of the embedded init presets. */
inline constexpr const char* embeddedCatInitPreset = "WhiskelInit_wskl";
inline constexpr const char* embeddedGameInitPreset = "GyrabbleInit_wskl";
inline constexpr const char* embeddedGameManualInitPreset = "GyrabbleManualInit_gyrb";

/** An embedded preset as a tree of type "PARAMETERS", read with the safe XML reader;
    an invalid tree when there is no such resource or it is not a preset. */
juce::ValueTree readEmbeddedPatch (const char* resourceName);
} // namespace zorvel
