/*
 * Works out the slower-changing side of granular playback so that renderGranularFrame can run on
 * cached numbers for each sample. prepareGranularRun comes first: it bounds the region, then
 * refreshes the voice's grain timing. updateGrainHop relies on the grain length set there and
 * follows the modulated spacing and density. Both results are kept in the voice's GrainTiming and
 * recomputed when their inputs change.
 */
#include "engine/GranularPlayer.h"

#include <cmath>

namespace zorvel
{
namespace
{
/** The grain length and the window's fades from the settings at a rate, worked out
    again only when they change. */
void updateGrainTiming (GrainTiming& t, const RenderSettings& settings, double sr) noexcept
{
    if (t.valid && sameBits (t.grainAttack, settings.grainAttack) && sameBits (t.grainHold, settings.grainHold)
        && t.sampleRate == sr)
        return;

    t.grainAttack = settings.grainAttack;
    t.grainHold = settings.grainHold;
    t.sampleRate = sr;
    t.valid = true;
    // The hop is derived from the grain length, so new timing forces it to be worked out again.
    t.hopValid = false;

    // The window's fades last at least 2 ms; the grain is as long as its window.
    t.attack = maxOf (juce::jlimit (0.001f, 0.2f, settings.grainAttack), 0.002f);
    t.hold = juce::jlimit (0.001f, 0.25f, settings.grainHold);
    t.length = juce::jmax ((juce::int64) 32, (juce::int64) std::llround (maxOf (2.0f * t.attack + t.hold, 0.003f) * sr));
    t.attackSamples = juce::jmax ((juce::int64) 2, (juce::int64) std::llround (t.attack * sr));
    t.holdSamples = juce::jmax ((juce::int64) 1, (juce::int64) std::llround (t.hold * sr));
}
} // namespace

void updateGrainHop (GrainTiming& t, float spacing, float density) noexcept
{
    if (t.hopValid && sameBits (t.spacing, spacing) && sameBits (t.density, density) && t.hopLength == t.length)
        return;

    t.spacing = spacing;
    t.density = density;
    t.hopLength = t.length;
    t.hopValid = true;
    // With a length of 2400 samples, spacing 50 and density 200 the hop is 600: four grains
    // overlap and the normaliser is 2.
    t.hop = juce::jmax ((juce::int64) 8, (juce::int64) std::llroundf (spacing * (float) t.length / 100.0f * 100.0f / density));
    t.overlapNormaliser = std::sqrt (maxOf ((float) t.length / (float) t.hop, 1.0f));
}

GranularRun prepareGranularRun (Voice& voice, const CatSampleSource& source, const RenderSettings& settings,
                                double sampleRate) noexcept
{
    GranularRun run;
    const auto& audio = source.audio;
    run.source = &source;
    run.numChannels = audio.getNumChannels();
    const int numSamples = audio.getNumSamples();
    run.regionStart = juce::jmax (0, source.regionStart);
    run.regionEnd = juce::jmin (source.regionEnd, numSamples);
    // An unplayable run returns with channels still null and the voice's timing untouched, so
    // callers must test playable first.
    run.playable = ! (numSamples < 4 || run.numChannels <= 0 || run.regionEnd - run.regionStart < 4);
    if (! run.playable)
        return run;

    run.channels = audio.getArrayOfReadPointers();
    run.rate = source.sourceSampleRate / maxOf (sampleRate, 8000.0);
    run.channelScale = 1.0f / (float) run.numChannels;
    updateGrainTiming (voice.grainTiming, settings, sampleRate);
    return run;
}
} // namespace zorvel
