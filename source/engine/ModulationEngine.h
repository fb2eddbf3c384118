#pragma once

#include "engine/RenderSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace zorvel
{
/** The two random values between which a Smooth Random LFO glides. */
struct SmoothRandomPair
{
    float from = 0.0f;
    float to = 0.0f;
};

/** Running state of the modulation sources: four LFOs, the modulation
    envelope and the 8-step modulator. A default-constructed record is a
    freshly reset one. The LFOs, the step modulator and the random generator
    run freely across notes; only the envelope clock restarts with a note. */
struct ModEngineState
{
    static constexpr juce::uint32 randomSeed = 0x13579bdf;

    double lfoPhase[4] {};                 // 0 <= phase < 1
    double stepPhase = 0.0;                // position in the 8-step cycle, 0 <= phase < 1
    juce::int64 envelopeSamples = 0;       // samples since the note started
    float lfoHeld[4] {};                   // current Sample & Hold value of each LFO
    SmoothRandomPair lfoSmooth[4] {};      // Smooth Random glide of each LFO
    bool lfoSmoothPrimed[4] {};            // the pair holds its first draw
    juce::uint32 randomState = randomSeed; // the engine's one random generator
    float lfoLastValue[4] {};              // each LFO's previous output, after polarity, before depth

    /** Back to the state after a reset: everything 0, the generator at its seed. */
    void reset() noexcept { *this = ModEngineState {}; }
};

/** Advances the modulation sources by one sample and returns their sum per target
    (all zero below the cat level). Allocates nothing. */
ModulationFrame renderModulationFrame (const RenderSettings& settings, ModEngineState& state, double sampleRate, double bpm) noexcept;

/** Value -1..1 of step 0..7 of a step pattern (Up, Down, Alternate, Pulse, Random, Stairs). */
float stepPatternValue (int pattern, int step) noexcept;
} // namespace zorvel
