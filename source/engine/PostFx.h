#pragma once

#include <juce_core/juce_core.h>

namespace zorvel
{
// Stub: the effect chain's state is filled in with the effects themselves.
struct PostFxState
{
    double sampleRate = 44100.0;
    double delayReadL = 0.0, delayReadR = 0.0;
    double warblePhaseL = 0.0, warblePhaseR = 0.25;
    double autoModPhase = 0.0;
    float autoModHeld = 0.0f;
    juce::uint32 autoModSeed = 0x9e3779b9;
    double bendPhase = 0.0;
    void prepare (double rate) { sampleRate = juce::jmax (8000.0, rate); }
    void clearSignalHistory() {}
};
struct RenderSettings;
struct ModulationFrame;
inline void advancePostFxIdle (PostFxState&, const RenderSettings&, const ModulationFrame&, int, double, double) {}
} // namespace zorvel
