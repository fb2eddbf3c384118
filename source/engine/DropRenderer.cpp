/*
 * Turns two voices, an active one and a tail, into stereo output with gain and limiting. Planning
 * comes first: planBlock() caches the modulation and effect plans that renderSources() then reads
 * for a run of samples. The voices and the declick fade are summed to mono and copied to both
 * channels, and the effects run on that pair only when settings.whiskelModeActive is set.
 * renderOutputStage() finishes the signal with smoothed gain, output modulation and the limiter.
 * Its ramps, limiter state and crossfade position persist between calls, so runs have to be
 * processed in playing order.
 */
#include "engine/DropRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace zorvel
{
namespace
{
/** Float equality with a relative tolerance that also behaves for negative values. */
bool approximatelyEqual (float a, float b) noexcept
{
    const float difference = std::abs (a - b);
    // The second test covers values around zero, where the relative tolerance shrinks to nothing:
    // 0 and 1e-39 count as equal.
    return difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b))
           || difference < std::numeric_limits<float>::min();
}

// Leaves a ramp alone when its target has moved by no more than rounding, because setting a new
// target starts the full ramp length again from the current value.
void retarget (juce::SmoothedValue<float>& ramp, float target) noexcept
{
    if (! approximatelyEqual (target, ramp.getTargetValue()))
        ramp.setTargetValue (target);
}

void jumpToTarget (juce::SmoothedValue<float>& ramp) noexcept
{
    ramp.setCurrentAndTargetValue (ramp.getTargetValue());
}
} // namespace

float gainFromDb (float dB) noexcept
{
    // The factor 0.05 is 1/20, so -6 dB gives 10^-0.3, about 0.501. At -100 dB and below the
    // result is exact silence.
    return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
}

void DropRenderer::prepare (double sampleRate, float outputGainDb, float limiterAmount, int limiterMode)
{
    resetVoices();
    tailLastOutput = 0.0f;

    // 30 ms in whole samples, for example 1440 at 48 kHz.
    const int rampLength = (int) std::floor (0.03 * sampleRate);
    outputGainSmoother.reset (rampLength);
    outputGainSmoother.setCurrentAndTargetValue (gainFromDb (outputGainDb));
    limiterAmountSmoother.reset (rampLength);
    limiterAmountSmoother.setCurrentAndTargetValue (limiterAmount);

    currentLimiterMode = previousLimiterMode = juce::jlimit (0, 2, limiterMode);
    limiterState = LimiterFrameState {};
    // Equal length and position mean that no crossfade is running.
    limiterCrossfadeLength = limiterCrossfadePosition = 0;

    modState = ModEngineState {};
    modulationFrame = ModulationFrame {};
    postFx.prepare (sampleRate);
    // Forces the next planBlock() to rebuild even if its arguments match the previous ones.
    plansValid = false;
}

// Drops both voices and any declick in progress. It leaves tailLastOutput as it is, which is why
// prepare() clears that separately.
void DropRenderer::resetVoices() noexcept
{
    activeVoice = Voice {};
    tailVoice = Voice {};
    declickActive = false;
    declickStart = declickValue = 0.0f;
    declickLength = declickPosition = 0;
}

void DropRenderer::followOutputSettings (const RenderSettings& settings, double sampleRate) noexcept
{
    retarget (outputGainSmoother, outputGainOfDb.get (settings.outputGain, gainFromDb));
    retarget (limiterAmountSmoother, settings.limiterAmount);
    if (settings.limiterMode != currentLimiterMode)
    {
        // The outgoing mode has to be saved before it is overwritten. A change during a crossfade
        // starts a new one from the mode that was fading in.
        previousLimiterMode = currentLimiterMode;
        currentLimiterMode = settings.limiterMode;
        // 10 ms, for example 480 samples at 48 kHz, and at least one.
        limiterCrossfadeLength = std::max (1, juce::roundToInt (0.01 * sampleRate));
        limiterCrossfadePosition = 0;
    }
}

// Ends both ramps and any crossfade at once, so the next renderOutputStage() call takes its
// constant-gain path.
void DropRenderer::settleOutputStage (int limiterMode) noexcept
{
    jumpToTarget (outputGainSmoother);
    jumpToTarget (limiterAmountSmoother);
    previousLimiterMode = currentLimiterMode = limiterMode;
    limiterCrossfadePosition = limiterCrossfadeLength;
}

void DropRenderer::planBlock (const RenderSettings& settings, double sampleRate, double bpm) noexcept
{
    // Cleared even when the plans are reused, since renderSources() hands this frame to the voices
    // when the cat level is off.
    modulationFrame = ModulationFrame {};

    // The plans are functions of these alone (compared byte for byte: a difference that
    // is only padding makes new plans, which come out the same).
    if (plansValid && std::memcmp (&settings, &plannedSettings, sizeof settings) == 0 && sampleRate == plannedRate
        && bpm == plannedBpm && postFx.isPrepared() == plannedEffectsPrepared && postFx.sampleRate == plannedEffectRate)
        return;

    // Copies the padding bytes too, so unchanged settings still match in the memcmp above.
    std::memcpy (&plannedSettings, &settings, sizeof settings);
    plannedRate = sampleRate;
    plannedBpm = bpm;
    plannedEffectsPrepared = postFx.isPrepared();
    plannedEffectRate = postFx.sampleRate;
    plansValid = true;

    modulationPlan = planModulation (settings, sampleRate, bpm);
    std::fill (std::begin (runFrames), std::end (runFrames), ModulationFrame {});
    // Has to follow planModulation(), whose movingSlots tell the effect plan which modulation
    // slots can change during the block.
    postFxPlan = planPostFx (settings, postFx, sampleRate, bpm, modulationPlan.movingSlots);
}

// Returns the next value of a half-cosine fade from declickStart to zero. With a start of 0.8 and
// a length of 5, positions 0, 2 and 4 give 0.8, 0.4 and 0. The last step clears the fade, and an
// inactive one yields 0.
float DropRenderer::nextDeclickValue() noexcept
{
    if (! declickActive)
        return 0.0f;

    float d = 0.0f;
    const auto length = declickLength;
    const auto q = declickPosition;
    if (length > 0)
    {
        // A one-sample fade goes straight to its end value, which also avoids dividing by zero.
        const double theta = length == 1 ? juce::MathConstants<double>::pi
                                         : juce::MathConstants<double>::pi * juce::jlimit (0.0, 1.0, (double) q / (double) (length - 1));
        d = declickStart * (float) (0.5 * std::cos (theta) + 0.5);
    }
    declickPosition = q + 1;
    if (declickPosition >= length)
    {
        declickActive = false;
        declickStart = 0.0f;
        declickLength = declickPosition = 0;
        declickValue = 0.0f;
    }
    else
    {
        declickValue = d;
    }
    return d;
}

const ModulationFrame& DropRenderer::renderVoices (const RenderSettings& settings, const CatSampleBank& catSamples, double sampleRate,
                                                   float& mono) noexcept
{
    // Comes before the voices so that both use this sample's modulation.
    advanceModulation();

    const float a = activeVoice.active ? renderVoiceSample (activeVoice, settings, modulationFrame, sampleRate, catSamples) : 0.0f;
    const float b = tailVoice.active ? renderVoiceSample (tailVoice, settings, modulationFrame, sampleRate, catSamples) : 0.0f;
    // Holds the tail voice alone, without the active voice or the declick.
    tailLastOutput = b;

    mono = a + b + nextDeclickValue();
    return modulationFrame;
}

void DropRenderer::renderSources (const RenderSettings& settings, const CatSampleBank& catSamples, double sampleRate,
                                  float* left, float* right, float* outputModulation, int numSamples) noexcept
{
    // The local buffers hold maxChunk samples, so callers must split longer blocks.
    jassert (numSamples <= maxChunk);

    const bool catLevel = settings.whiskelModeActive;
    float active[maxChunk], tail[maxChunk];

    if (! catLevel)
    {
        // Below the cat level nothing modulates the voices: each renders the whole run at once.
        std::fill (outputModulation, outputModulation + numSamples, 0.0f);
        renderVoice (activeVoice, settings, modulationFrame, sampleRate, catSamples, active, numSamples);
        renderVoice (tailVoice, settings, modulationFrame, sampleRate, catSamples, tail, numSamples);
    }
    else
    {
        // The modulation frame by frame, then each voice over the run with its frames.
        for (int i = 0; i < numSamples; ++i)
        {
            renderModulationFrame (modulationPlan, modState, runFrames[i]);
            outputModulation[i] = runFrames[i].amount[modOutput];
        }
        renderVoiceRun (activeVoice, settings, runFrames, sampleRate, catSamples, active, numSamples);
        renderVoiceRun (tailVoice, settings, runFrames, sampleRate, catSamples, tail, numSamples);
    }

    // An empty run keeps the previous value instead of reading before the buffer.
    if (numSamples > 0)
        tailLastOutput = tail[numSamples - 1];
    for (int i = 0; i < numSamples; ++i)
        left[i] = right[i] = active[i] + tail[i] + nextDeclickValue();

    // The effects stage by stage over the run (no stage hears a later one, so the frames
    // come out the same).
    if (catLevel)
        processPostFxRun (left, right, runFrames, numSamples, postFxPlan, settings, postFx);
}

void DropRenderer::renderOutputStage (float& left, float& right, const ModulationFrame& frame, int channels,
                                      double sampleRate) noexcept
{
    renderOutputStage (&left, &right, &frame.amount[modOutput], channels, sampleRate, 1);
}

// Applies gain and limiter in place. With one channel the right input is ignored and right
// receives the same signal as left.
void DropRenderer::renderOutputStage (float* left, float* right, const float* outputModulation, int channels, double sampleRate,
                                      int numSamples) noexcept
{
    const auto srf = (float) sampleRate;

    // Neither ramp moving and no mode crossfade: the same gain and limiter for the whole run.
    if (! outputGainSmoother.isSmoothing() && ! limiterAmountSmoother.isSmoothing()
        && limiterCrossfadePosition >= limiterCrossfadeLength)
    {
        const float baseGain = outputGainSmoother.getTargetValue();
        const auto& setup = currentLimiterSetup.get (currentLimiterMode, limiterAmountSmoother.getTargetValue(), srf);

        for (int i = 0; i < numSamples; ++i)
        {
            const float modulation = outputModulation[i];
            // Full modulation of 1 adds 12 dB, a factor of about 3.98. Zero skips the costly
            // power.
            const float gain = baseGain * (modulation != 0.0f ? std::pow (10.0f, modulation * 12.0f * 0.05f) : 1.0f);
            float l = left[i] * gain;
            float r = channels > 1 ? right[i] * gain : l;
            applyLimiter (setup, l, r, limiterState);
            left[i] = l;
            right[i] = r;
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float modulation = outputModulation[i];
        const float gain = outputGainSmoother.getNextValue() * (modulation != 0.0f ? std::pow (10.0f, modulation * 12.0f * 0.05f) : 1.0f);
        const float c0 = left[i], c1 = right[i];
        float l = c0 * gain;
        float r = channels > 1 ? c1 * gain : l;

        // Read once per sample whether or not a crossfade is running, so the ramp keeps its
        // timing.
        const float amount = limiterAmountSmoother.getNextValue();
        if (limiterCrossfadePosition < limiterCrossfadeLength)
        {
            float l1 = l, r1 = r, l2 = l, r2 = r;
            applyLimiter (previousLimiterSetup.get (previousLimiterMode, amount, srf), l1, r1, limiterState);
            applyLimiter (currentLimiterSetup.get (currentLimiterMode, amount, srf), l2, r2, limiterState);
            // Runs from exactly 0 to exactly 1: with a length of 480, position 0 gives 0 and
            // position 479 gives 1. A length of 1 uses the new mode directly, as the division
            // would be 0/0.
            const float w = limiterCrossfadeLength < 2 ? 1.0f : (float) limiterCrossfadePosition / (float) (limiterCrossfadeLength - 1);
            l = l1 + (l2 - l1) * w;
            r = r1 + (r2 - r1) * w;
            ++limiterCrossfadePosition;
        }
        else
        {
            applyLimiter (currentLimiterSetup.get (currentLimiterMode, amount, srf), l, r, limiterState);
        }

        left[i] = l;
        right[i] = r;
    }
}
} // namespace zorvel
