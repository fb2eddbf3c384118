#pragma once

#include <juce_core/juce_core.h>

namespace zorvel
{
// Stub: the effect chain's state is filled in with the effects themselves.
struct PostFxState
{
    double sampleRate = 44100.0;
    void prepare (double rate) { sampleRate = juce::jmax (8000.0, rate); }
    void clearSignalHistory() {}
};
} // namespace zorvel
