#pragma once

// Placeholder engine records; each grows into its own header as the engine is built.
#include <juce_audio_basics/juce_audio_basics.h>

namespace zorvel
{
struct RenderSettings {};
struct ModulationFrame { float values[27] {}; };
struct ModEngineState { juce::uint32 randomState = 0x13579bdf; };
struct Voice { bool active = false; };
struct PostFxState { double preparedRate = 44100.0; };
struct LimiterFrameState { float gainA = 1.0f, gainB = 1.0f; };

struct EmbeddedOneShot
{
    juce::AudioBuffer<float> audio;
    double sourceSampleRate = 44100.0;
    bool playing = false;
    double position = 0.0;
};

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
