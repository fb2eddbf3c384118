#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace zorvel
{
/** A decoded one-shot clip and its playback position. */
struct EmbeddedOneShot
{
    juce::AudioBuffer<float> audio;
    double sourceSampleRate = 44100.0;
    bool playing = false;
    double position = 0.0;
};

/** A decoded cat recording with its audible region and level correction. */
struct CatSampleSource
{
    juce::AudioBuffer<float> audio;
    double sourceSampleRate = 44100.0;
    int regionStart = 0;
    int regionEnd = 0;
    float gain = 1.0f;
    float rootHz = 440.0f;
};

/** The twenty cat recordings; entry k is waveform 10 + k. */
using CatSampleBank = std::array<CatSampleSource, 20>;

/** Finds the audible region of a decoded recording (where the level reaches 1.8 % of
    its peak, with 12 ms of lead-in and tail) and the gain that brings the peak to 0.95. */
void analyseCatSampleRegion (CatSampleSource& source);

/** The amplitude of cat waveform 10..29 at position 0..1 of its trimmed region, for
    drawing; 0 for other waveforms and for recordings without audio. */
float catSampleDisplayValue (const CatSampleBank& catSamples, int waveformIndex, float position) noexcept;
} // namespace zorvel
