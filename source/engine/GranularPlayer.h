#pragma once

#include "engine/EmbeddedSounds.h"
#include "engine/FloatMaths.h"
#include "engine/RenderSettings.h"
#include "engine/Voice.h"

#include <cmath>

namespace zorvel
{
/** What a run of samples of one voice's granular player keeps: the recording's channels
    and region (held inside the buffer, so that a malformed record can never read outside
    it) and the grain timing of the run's settings. */
struct GranularRun
{
    const float* const* channels = nullptr;
    const CatSampleSource* source = nullptr;
    int numChannels = 0;
    int regionStart = 0, regionEnd = 0;
    bool playable = false; // the region holds at least four samples
    double rate = 1.0;     // source samples per output sample at the root pitch
    float channelScale = 1.0f;
};

/** Sets a run up for a voice's recording and settings at a rate (and the voice's grain
    timing for them). */
GranularRun prepareGranularRun (Voice& voice, const CatSampleSource& source, const RenderSettings& settings,
                                double sampleRate) noexcept;

/** The grain hop and its overlap normalisation for a spacing and density, worked out
    again only when they (or the grain length) change. */
void updateGrainHop (GrainTiming& timing, float spacing, float density) noexcept;

/** Raised-cosine attack, flat hold, raised-cosine fall as long as the attack. */
inline float grainWindow (juce::int64 age, juce::int64 attack, juce::int64 hold) noexcept
{
    constexpr float pi = 3.14159265358979323846f;
    if (age < attack)
        return 0.5f - 0.5f * std::cos (pi * (float) age / (float) attack);

    if (age < attack + hold)
        return 1.0f;

    const float fall = minOf ((float) (age - attack - hold) / (float) attack, 1.0f);
    return 0.5f + 0.5f * std::cos (pi * fall);
}

/** The granular cat-sample player: the next raw (pre-envelope) sample of a voice
    that plays a cat recording at the frequency hz, in a prepared run. Schedules,
    renders and retires the voice's grains; reads the source and never writes it.
    Silence, with the grains left as they are, when the source holds fewer
    than four samples in its region. Allocates nothing. */
inline float renderGranularFrame (Voice& voice, const GranularRun& run, const RenderSettings& settings,
                                  const ModulationFrame& frame, float hz) noexcept
{
    if (! run.playable)
        return 0.0f;

    const auto& source = *run.source;
    const int regionStart = run.regionStart, regionEnd = run.regionEnd;
    const auto mod = [&frame] (ModTarget t) { return frame.amount[t]; };
    auto& timing = voice.grainTiming;

    const float spacing = juce::jlimit (25.0f, 300.0f, settings.grainSpacing + 100.0f * mod (modGrainSpacing));
    const float density = settings.waveSpacingAlt
                              ? juce::jlimit (25.0f, 400.0f, settings.grainDensity + 150.0f * mod (modDensity))
                              : 100.0f;
    if (! (timing.hopValid && sameBits (timing.spacing, spacing) && sameBits (timing.density, density)
           && timing.hopLength == timing.length))
        updateGrainHop (timing, spacing, density);

    const float ratio = juce::jlimit (0.0125f, 32.0f, hz / maxOf (source.rootHz, 20.0f));

    // Scheduling: a grain may start every hop samples while the drop runs;
    // when all slots are busy the due grain is skipped, not queued.
    if (voice.grainCountdown > 0)
    {
        --voice.grainCountdown;
    }
    else
    {
        if (voice.progress < 0.99999f && voice.activeGrains != 0xffffffffu)
        {
            const int k = __builtin_ctz (~voice.activeGrains);
            auto& grain = voice.grains[(size_t) k];

            const float wave = juce::jlimit (-300.0f, 300.0f, settings.waveSpacing + 200.0f * mod (modWaveSpacing));
            const float spread = settings.grainHoldAlt ? juce::jlimit (0.0f, 1.0f, settings.grainSpread + 0.5f * mod (modSpread))
                                                       : 0.0f;
            const float jitter = settings.grainAttackAlt
                                     ? juce::jlimit (0.0f, 24.0f, settings.grainPitchJitter + 12.0f * mod (modPitchJitter))
                                     : 0.0f;
            const auto p = (float) juce::jlimit (0.0, 1.0, voice.progress);
            const int n = regionEnd - regionStart;

            voice.randomState = voice.randomState * 1664525u + 1013904223u;
            const double r = 2.0 * ((double) (voice.randomState >> 8) / 16777215.0) - 1.0;

            // The start follows the drop through the region, backwards for a negative wave spacing.
            const double base = wave >= 0.0f ? (double) regionStart + (double) (n - 2) * (double) p
                                             : (double) (regionEnd - 2) - (double) (n - 2) * (double) p;

            grain.position = juce::jlimit ((double) regionStart, (double) (regionEnd - 2),
                                           base + r * (double) n * 0.18 * (double) spread);
            grain.pitchRatio = std::exp2 ((float) r * jitter / 12.0f);
            grain.age = 0;
            grain.length = timing.length;
            grain.active = true;
            voice.activeGrains |= 1u << k;
        }

        voice.grainCountdown = timing.hop - 1;
    }

    const juce::int64 attackSamples = timing.attackSamples;
    const juce::int64 holdSamples = timing.holdSamples;
    const double step = (double) ratio * run.rate;
    const float channelScale = run.channelScale;
    const float* const* channels = run.channels;

    float sum = 0.0f;

    for (auto pending = voice.activeGrains; pending != 0; pending &= pending - 1)
    {
        const int k = __builtin_ctz (pending);
        auto& grain = voice.grains[(size_t) k];

        if (grain.position < (double) regionStart || grain.position >= (double) (regionEnd - 1))
        {
            grain.active = false;
            voice.activeGrains &= ~(1u << k);
            continue;
        }

        const float w = grainWindow (grain.age, attackSamples, holdSamples);

        const int i = juce::jlimit (regionStart, regionEnd - 2, (int) grain.position);
        const float f = (float) (grain.position - (double) i);

        float value = 0.0f;
        for (int ch = 0; ch < run.numChannels; ++ch)
        {
            const float a = channels[ch][i];
            value += a + f * (channels[ch][i + 1] - a);
        }

        sum += value * channelScale * w;

        grain.position += (double) grain.pitchRatio * step;

        if (++grain.age >= grain.length)
        {
            grain.active = false;
            voice.activeGrains &= ~(1u << k);
        }
    }

    return sum * 0.78f * source.gain / timing.overlapNormaliser;
}
} // namespace zorvel
