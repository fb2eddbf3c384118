/*
 * Trims and levels the decoded cat recordings and reads them back for drawing.
 * analyseCatSampleRegion() stores a region and a gain in the source, and catSampleDisplayValue()
 * maps its position onto that region and applies that gain. A source that was never analysed is
 * drawn over its whole length at gain 1.
 */
#include "engine/EmbeddedSounds.h"

#include <algorithm>
#include <cmath>

namespace zorvel
{
void analyseCatSampleRegion (CatSampleSource& source)
{
    const auto& audio = source.audio;
    const int length = audio.getNumSamples();
    const int channels = audio.getNumChannels();

    // These values stand for a clip that is too short, cleared or silent: its whole length at
    // unchanged level.
    source.regionStart = 0;
    source.regionEnd = length;
    source.gain = 1.0f;

    if (length < 4 || channels <= 0 || audio.hasBeenCleared())
        return;

    const auto levelAt = [&] (int i)
    {
        float level = 0.0f;
        for (int c = 0; c < channels; ++c)
            level = std::max (level, std::abs (audio.getSample (c, i)));
        return level;
    };

    float peak = 0.0f;
    for (int c = 0; c < channels; ++c)
    {
        const float* samples = audio.getReadPointer (c);
        for (int i = 0; i < length; ++i)
            peak = std::max (peak, std::abs (samples[i]));
    }

    if (peak <= 1.0e-6f)
        return;

    // The sound is where the level reaches 1.8 % of the peak; keep 12 ms of
    // lead-in and tail around it so that nothing starts or ends with a click.
    const float threshold = 0.018f * peak;

    // If no earlier frame reaches the threshold, the last one must hold the peak, so this start
    // value needs no test.
    int first = length - 1;
    for (int i = 0; i <= length - 2; ++i)
    {
        if (levelAt (i) >= threshold)
        {
            first = i;
            break;
        }
    }

    int last = first;
    for (int i = length - 1; i >= first; --i)
    {
        if (levelAt (i) >= threshold)
        {
            last = i;
            break;
        }
    }

    const int pad = juce::roundToInt (0.012 * source.sourceSampleRate);
    source.regionStart = std::max (0, first - pad);
    // The end is exclusive, hence the + 1. At 44100 Hz the pad is 529 frames: sound in frames 1000
    // to 5000 gives the region 471 to 5530.
    source.regionEnd = std::min (last + pad + 1, length);
    // A peak of 0.5 gets gain 1.9; a peak of 0.1 would need 9.5 and is held at 5.
    source.gain = juce::jlimit (0.2f, 5.0f, 0.95f / peak);
}

float catSampleDisplayValue (const CatSampleBank& catSamples, int waveformIndex, float position) noexcept
{
    if (waveformIndex < 10 || waveformIndex > 29)
        return 0.0f;

    const auto& source = catSamples[(size_t) (waveformIndex - 10)];
    const auto& audio = source.audio;
    const int length = audio.getNumSamples();
    const int channels = audio.getNumChannels();

    if (length < 2 || channels < 1)
        return 0.0f;

    const int s = juce::jlimit (0, length - 1, source.regionStart);
    const int e = source.regionEnd <= s ? length : std::min (source.regionEnd, length);
    const int span = e - s - 1;

    const double x = (double) span * (double) juce::jlimit (0.0f, 1.0f, position);
    const int i = s + juce::jlimit (0, span, (int) x);
    // At position 1, i is already the region's last frame, so j stays on it instead of reading
    // past the end.
    const int j = std::min (i + 1, e - 1);
    const float f = (float) (x - std::floor (x));

    const int used = std::min (channels, 2);
    float sum = 0.0f;
    for (int c = 0; c < used; ++c)
    {
        const float a = audio.getSample (c, i);
        const float b = audio.getSample (c, j);
        sum += a + f * (b - a);
    }

    return juce::jlimit (-1.0f, 1.0f, sum / (float) used * source.gain);
}
} // namespace zorvel
