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

/** What one block's settings ask of the modulation engine, worked out once per block:
    the envelope's times, the step values, and each LFO's shape, depth, target and
    phase increment (fixed for the block unless another source drives its rate). */
struct ModulationPlan
{
    static constexpr int lfoCount = 4;

    bool active = false; // the cat level: below it the frame stays all zero
    double sampleRate = 44100.0;

    int envelopeMode = 1;
    double envelopeAttack = 0.05, envelopeRelease = 0.5, envelopeCycle = 0.55;
    double envelopeAmount = 0.0;
    int envelopeSlot = -1; // frame slot the envelope adds into; -1 for an LFO rate (or none)

    double stepIncrement = 0.0;
    double stepValues[8] {}; // each step's value times the depth
    int stepSlot = -1;

    struct Lfo
    {
        int wave = 0;
        double phaseOffset = 0.0; // the phase setting in cycles
        double depth = 0.0;
        bool unipolar = false;
        int slot = -1;             // frame slot it adds into; -1 when it drives a rate
        double baseRate = 0.0;     // Hz, before rate modulation
        double increment = 0.0;    // phase step per sample while nothing drives its rate
        bool rateDriven = false;   // some source aims at this LFO's rate
        bool envelopeDrivesRate = false, stepDrivesRate = false;
        bool driven[lfoCount] {};  // which other LFOs drive this one's rate
    };

    Lfo lfo[lfoCount];
    double maximumRate = 22000.0;

    int slots[lfoCount + 2] {}; // the frame slots the sources add into
    int slotCount = 0;

    // Each source in the order a frame adds them (LFO 1 to 4, the envelope, the step
    // modulator): true when it is the first into its slot and its value lies within
    // -1..1, so that it writes the slot instead of adding to a cleared one and holding
    // the sum (the same value). With every first source writing, no slot is cleared.
    bool writesSlot[lfoCount + 2] {};
    bool clearsSlots = true;
    juce::uint32 movingSlots = 0; // bit t: a source with a depth other than 0 adds into slot t

    /** True when slot t stays 0 in every frame of the block. */
    bool isStill (int t) const noexcept { return (movingSlots & (1u << t)) == 0; }
};

/** The plan for a block's settings at a rate and tempo. */
ModulationPlan planModulation (const RenderSettings& settings, double sampleRate, double bpm) noexcept;

/** Advances the modulation sources by one sample and writes their sum per target into
    `frame`, whose slots outside the plan's must hold 0. Below the cat level it leaves
    both the state and the frame alone. Allocates nothing. */
void renderModulationFrame (const ModulationPlan& plan, ModEngineState& state, ModulationFrame& frame) noexcept;

/** One sample of modulation from the settings themselves (all zero below the cat
    level): the plan and the frame in one call. */
ModulationFrame renderModulationFrame (const RenderSettings& settings, ModEngineState& state, double sampleRate, double bpm) noexcept;

/** Value -1..1 of step 0..7 of a step pattern (Up, Down, Alternate, Pulse, Random, Stairs). */
float stepPatternValue (int pattern, int step) noexcept;
} // namespace zorvel
