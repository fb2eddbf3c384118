#include "engine/GranularPlayer.h"

#include <cmath>

namespace zorvel
{
namespace
{
constexpr float pi = 3.14159265358979323846f;

/** Raised-cosine attack, flat hold, raised-cosine fall as long as the attack. */
float grainWindow (juce::int64 age, juce::int64 attack, juce::int64 hold) noexcept
{
    if (age < attack)
        return 0.5f - 0.5f * std::cos (pi * (float) age / (float) attack);

    if (age < attack + hold)
        return 1.0f;

    const float fall = minOf ((float) (age - attack - hold) / (float) attack, 1.0f);
    return 0.5f + 0.5f * std::cos (pi * fall);
}

/** The grain length and the window's fades from the settings at a rate, worked out
    again only when they change. */
const GrainTiming& grainTimingFor (GrainTiming& t, const RenderSettings& settings, double sr) noexcept
{
    if (t.valid && sameBits (t.grainAttack, settings.grainAttack) && sameBits (t.grainHold, settings.grainHold)
        && t.sampleRate == sr)
        return t;

    t.grainAttack = settings.grainAttack;
    t.grainHold = settings.grainHold;
    t.sampleRate = sr;
    t.valid = true;
    t.hopValid = false;

    // The window's fades last at least 2 ms; the grain is as long as its window.
    t.attack = maxOf (juce::jlimit (0.001f, 0.2f, settings.grainAttack), 0.002f);
    t.hold = juce::jlimit (0.001f, 0.25f, settings.grainHold);
    t.length = juce::jmax ((juce::int64) 32, (juce::int64) std::llround (maxOf (2.0f * t.attack + t.hold, 0.003f) * sr));
    t.attackSamples = juce::jmax ((juce::int64) 2, (juce::int64) std::llround (t.attack * sr));
    t.holdSamples = juce::jmax ((juce::int64) 1, (juce::int64) std::llround (t.hold * sr));
    return t;
}

/** Samples between grain starts for a spacing and density, with the overlap
    normalisation that goes with it. */
void updateHop (GrainTiming& t, float spacing, float density) noexcept
{
    if (t.hopValid && sameBits (t.spacing, spacing) && sameBits (t.density, density) && t.hopLength == t.length)
        return;

    t.spacing = spacing;
    t.density = density;
    t.hopLength = t.length;
    t.hopValid = true;
    t.hop = juce::jmax ((juce::int64) 8, (juce::int64) std::llroundf (spacing * (float) t.length / 100.0f * 100.0f / density));
    t.overlapNormaliser = std::sqrt (maxOf ((float) t.length / (float) t.hop, 1.0f));
}

inline int firstSetBit (juce::uint32 bits) noexcept
{
    return __builtin_ctz (bits);
}
} // namespace

float renderGranularSample (Voice& voice, const CatSampleSource& source, const RenderSettings& settings,
                            const ModulationFrame& frame, double sampleRate, float hz) noexcept
{
    const auto& audio = source.audio;
    const int numChannels = audio.getNumChannels();
    const int numSamples = audio.getNumSamples();

    // The region is held inside the buffer so that a malformed record can never read outside it.
    const int regionStart = juce::jmax (0, source.regionStart);
    const int regionEnd = juce::jmin (source.regionEnd, numSamples);

    if (numSamples < 4 || numChannels <= 0 || regionEnd - regionStart < 4)
        return 0.0f;

    const float* const* channels = audio.getArrayOfReadPointers();
    const auto mod = [&frame] (ModTarget t) { return frame.amount[t]; };

    const double sr = sampleRate;
    auto& timing = voice.grainTiming;
    grainTimingFor (timing, settings, sr);

    const float spacing = juce::jlimit (25.0f, 300.0f, settings.grainSpacing + 100.0f * mod (modGrainSpacing));
    const float density = settings.waveSpacingAlt
                              ? juce::jlimit (25.0f, 400.0f, settings.grainDensity + 150.0f * mod (modDensity))
                              : 100.0f;
    updateHop (timing, spacing, density);

    const double rate = source.sourceSampleRate / maxOf (sr, 8000.0);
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
            const int k = firstSetBit (~voice.activeGrains);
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
    const double step = (double) ratio * rate;
    const float channelScale = 1.0f / (float) numChannels;

    float sum = 0.0f;

    for (auto pending = voice.activeGrains; pending != 0; pending &= pending - 1)
    {
        const int k = firstSetBit (pending);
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
        for (int ch = 0; ch < numChannels; ++ch)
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
