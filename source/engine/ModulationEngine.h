#pragma once

#include <juce_core/juce_core.h>

namespace zorvel
{
// Stub: the modulation engine's state is filled in with the engine itself.
struct ModEngineState { juce::int64 envelopeSamples = 0; juce::uint32 randomState = 0x13579bdf; };
} // namespace zorvel
