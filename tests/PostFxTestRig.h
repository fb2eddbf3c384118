#pragma once

#include "engine/PostFx.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace zorvel::test
{
/** Settings of the cat level with every effect quiet: filter mix 0, delay
    mix 0, reverb mix 0. Tests switch on what they measure. */
inline RenderSettings quietCatSettings()
{
    RenderSettings s;
    s.whiskelModeActive = true;
    return s;
}

struct StereoSignal
{
    std::vector<float> left, right;

    explicit StereoSignal (size_t n = 0) : left (n, 0.0f), right (n, 0.0f) {}
    size_t size() const noexcept { return left.size(); }
};

/** A prepared effect chain that frames are pushed through one at a time. */
struct FxRig
{
    explicit FxRig (double rate = 44100.0, double tempo = 120.0) : sampleRate (rate), bpm (tempo)
    {
        state->prepare (rate);
    }

    void process (float& l, float& r, const RenderSettings& s)
    {
        processPostFxSample (l, r, s, frame, *state, sampleRate, bpm);
    }

    /** Runs a stereo signal through the chain and returns the output. */
    StereoSignal run (const StereoSignal& in, const RenderSettings& s)
    {
        StereoSignal out (in.size());
        for (size_t i = 0; i < in.size(); ++i)
        {
            float l = in.left[i], r = in.right[i];
            process (l, r, s);
            out.left[i] = l;
            out.right[i] = r;
        }
        return out;
    }

    /** Feeds silence, e.g. to let the delay's read heads settle. */
    void silence (double seconds, const RenderSettings& s)
    {
        const auto n = (int) std::lround (seconds * sampleRate);
        for (int i = 0; i < n; ++i)
        {
            float l = 0.0f, r = 0.0f;
            process (l, r, s);
        }
    }

    /** Lets the reverb play once with these settings, then prepares the
        record again: the state of a processor whose reverb has already run,
        whose gain smoothing sits at fully wet instead of gliding there from
        the reverb's construction levels over the first 10 ms. */
    void settleReverb (const RenderSettings& s)
    {
        silence (0.02, s);
        state->prepare (sampleRate);
    }

    int samples (double seconds) const { return (int) std::lround (seconds * sampleRate); }

    double sampleRate, bpm;
    ModulationFrame frame;
    std::unique_ptr<PostFxState> state = std::make_unique<PostFxState>();
};

inline StereoSignal sine (double frequency, double sampleRate, size_t n, float amplitude, bool leftOnly = false)
{
    StereoSignal s (n);
    for (size_t i = 0; i < n; ++i)
    {
        const auto v = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * (double) i / sampleRate);
        s.left[i] = v;
        s.right[i] = leftOnly ? 0.0f : v;
    }
    return s;
}

inline StereoSignal impulse (size_t n, float left, float right)
{
    StereoSignal s (n);
    s.left[0] = left;
    s.right[0] = right;
    return s;
}

inline StereoSignal noise (size_t n, float amplitude, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> d (-amplitude, amplitude);
    StereoSignal s (n);
    for (size_t i = 0; i < n; ++i)
    {
        s.left[i] = d (rng);
        s.right[i] = d (rng);
    }
    return s;
}

/** Amplitude of one frequency component over x[from, from + count), by correlation. */
inline double toneAmplitude (const std::vector<float>& x, size_t from, size_t count, double frequency, double sampleRate)
{
    double re = 0.0, im = 0.0;
    for (size_t i = from; i < from + count; ++i)
    {
        const double phase = 2.0 * juce::MathConstants<double>::pi * frequency * (double) i / sampleRate;
        re += x[i] * std::cos (phase);
        im += x[i] * std::sin (phase);
    }
    return 2.0 * std::sqrt (re * re + im * im) / (double) count;
}

inline double toDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }

/** Index of the first sample whose magnitude exceeds a threshold at or after
    a position, or -1. */
inline long firstAbove (const std::vector<float>& x, float threshold, size_t from = 0)
{
    for (size_t i = from; i < x.size(); ++i)
        if (std::abs (x[i]) > threshold)
            return (long) i;
    return -1;
}

inline double energy (const std::vector<float>& x, size_t from, size_t to)
{
    double e = 0.0;
    for (size_t i = from; i < std::min (to, x.size()); ++i)
        e += (double) x[i] * x[i];
    return e;
}

inline bool allFinite (const std::vector<float>& x, size_t from = 0)
{
    for (size_t i = from; i < x.size(); ++i)
        if (! std::isfinite (x[i]))
            return false;
    return true;
}
} // namespace zorvel::test
