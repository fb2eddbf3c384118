#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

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
} // namespace zorvel
