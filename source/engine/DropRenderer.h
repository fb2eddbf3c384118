#pragma once

#include "engine/EmbeddedSounds.h"
#include "engine/Limiter.h"
#include "engine/ModulationEngine.h"
#include "engine/PostFx.h"
#include "engine/RenderSettings.h"
#include "engine/Voice.h"

namespace zorvel
{
/** The sound of one renderer, frame by frame: the modulation, the sounding voice and
    the one fading out behind it with its declick, the effect chain, the output gain
    and the limiter. The block driver and the offline export each keep one and render
    every frame through the same three steps:

        renderVoices -> (the effect chain, processPostFxSample) -> renderOutputStage

    with whatever the block driver adds between and after them (stop fades, cue sounds).
    Not thread-safe: one user at a time. Nothing here allocates except prepare(). */
struct DropRenderer
{
    Voice activeVoice;
    Voice tailVoice;
    float tailLastOutput = 0.0f;

    bool declickActive = false;
    float declickStart = 0.0f;
    float declickValue = 0.0f;
    juce::int64 declickLength = 0;
    juce::int64 declickPosition = 0;

    /** The most frames renderSources() takes at once. */
    static constexpr int maxChunk = 64;

    ModEngineState modState;
    ModulationPlan modulationPlan;
    ModulationFrame modulationFrame; // this frame's modulation; all zero below the cat level
    ModulationFrame runFrames[maxChunk]; // the modulation of each frame of a run
    PostFxState postFx;
    PostFxPlan postFxPlan;

    juce::SmoothedValue<float> outputGainSmoother;
    juce::SmoothedValue<float> limiterAmountSmoother;
    LimiterFrameState limiterState;
    LimiterSetupCache currentLimiterSetup, previousLimiterSetup;
    KeyedFloat outputGainOfDb;
    int currentLimiterMode = 2;
    int previousLimiterMode = 2;
    int limiterCrossfadeLength = 0;
    int limiterCrossfadePosition = 0;

    /** Everything back to silence for a rate: voices, declick, modulation and effects
        (the effect lines are sized here, so this allocates), the output stage standing
        at the given gain (dB), limiter amount and mode. */
    void prepare (double sampleRate, float outputGainDb, float limiterAmount, int limiterMode);

    /** Silences both voices and the declick at once. */
    void resetVoices() noexcept;

    /** Once per block: the output gain and limiter amount glide to the settings over
        30 ms, a new limiter mode crossfades from the old one over 10 ms. */
    void followOutputSettings (const RenderSettings& settings, double sampleRate) noexcept;

    /** Output gain, limiter amount and mode jump to where they are heading. */
    void settleOutputStage (int limiterMode) noexcept;

    /** Before the first frame of a block: works out what the block's settings keep the
        same for all its frames. */
    void planBlock (const RenderSettings& settings, double sampleRate, double bpm) noexcept;

    /** Advances the modulation by one frame (see `modulationFrame`). */
    void advanceModulation() noexcept
    {
        if (modulationPlan.active)
            renderModulationFrame (modulationPlan, modState, modulationFrame);
    }

    /** The frame's modulation, and in `mono` the two voices and the declick summed. */
    const ModulationFrame& renderVoices (const RenderSettings& settings, const CatSampleBank& catSamples, double sampleRate,
                                         float& mono) noexcept;

    /** The next numSamples (at most maxChunk) frames of everything before the output
        stage: the modulation, the voices with the declick, and at the cat level the
        effect chain. Writes each frame and its "Output" modulation. The same frames as
        renderVoices() and processPostFxSample() one at a time, in less time. */
    void renderSources (const RenderSettings& settings, const CatSampleBank& catSamples, double sampleRate,
                        float* left, float* right, float* outputModulation, int numSamples) noexcept;

    /** Output gain (with the frame's output modulation) and the limiter, in place. With
        one channel the right side follows the left. */
    void renderOutputStage (float& left, float& right, const ModulationFrame& frame, int channels, double sampleRate) noexcept;

    /** The same for numSamples frames, each with its own "Output" modulation. */
    void renderOutputStage (float* left, float* right, const float* outputModulation, int channels, double sampleRate,
                            int numSamples) noexcept;

private:
    float nextDeclickValue() noexcept;

    // What the plans were made from: a block with the same settings, rate, tempo and
    // effect record keeps them.
    RenderSettings plannedSettings;
    double plannedRate = 0.0, plannedBpm = 0.0, plannedEffectRate = 0.0;
    bool plannedEffectsPrepared = false, plansValid = false;
};

/** Output gain of a level in dB: 10^(dB/20), silence at -100 dB and below. */
float gainFromDb (float dB) noexcept;
} // namespace zorvel
