#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace zorvel::bench
{
/** The yardstick for the cat level's full chain: a plain scalar chain of comparable
    stages, written the straightforward way, one sample at a time with the maths
    library where a stage needs it:

        band-limited saw with an exponential pitch drop and a raised-cosine attack
        -> four LFOs (sine on the pitch, triangle on the cutoff, smooth random on the
           output level, sample & hold on the delay time)
        -> 24 dB low-pass (two state-variable stages, the cutoff modulated per sample)
        -> ping-pong delay with a smoothed, interpolated read
        -> juce::Reverb, fully wet, mixed in
        -> output gain and a peak limiter with a ceiling.

    Not part of the instrument; the benchmarks print the instrument's cost relative
    to this one. */
class ReferenceChain
{
public:
    void prepare (double sampleRate);

    /** Starts a drop from the given MIDI note (the old one stops at once). */
    void startNote (int note) noexcept;

    /** Renders the next numSamples stereo frames. */
    void render (float* left, float* right, int numSamples) noexcept;

private:
    struct StateVariableStage
    {
        float ic1 = 0.0f, ic2 = 0.0f;
        float lowPass (float x, float g, float k) noexcept;
    };

    float sr = 48000.0f;

    // Oscillator and drop.
    float noteHz = 130.8f;
    double oscPhase = 0.0;
    double progress = 0.0;
    float dropSeconds = 30.0f;
    juce::int64 samplesPlayed = 0;

    // LFOs.
    double lfoPhase[4] {};
    juce::uint32 random = 0x13579bdfu;
    float smoothFrom = 0.0f, smoothTo = 0.0f, held = 0.0f;

    // Filter.
    StateVariableStage stages[2][2]; // [channel][stage]

    // Ping-pong delay.
    std::vector<float> delayL, delayR;
    int delayWrite = 0;
    float delayRead = 0.0f;

    juce::Reverb reverb;

    float limiterGain = 1.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;

    float nextRandom() noexcept;
};
} // namespace zorvel::bench
