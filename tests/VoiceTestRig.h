#pragma once

#include "EngineTestRig.h"

#include <cmath>
#include <vector>

namespace zorvel::test
{
/** An engine whose voices the tests play directly: they fill in the settings
    themselves and call startVoice / renderVoiceSample. */
struct VoiceRig
{
    explicit VoiceRig (double rate = 44100.0, bool catLevel = false) : sampleRate (rate)
    {
        parameters.bind (engine.rawParameters);
        loadEmbeddedSounds (engine.oneShots, engine.catSamples);
        engine.engineSampleRate.store (rate);
        engine.whiskelModeActive.store (catLevel);
        settings.whiskelModeActive = catLevel;
        settings.smoothingCoefficient = 1.0f - std::exp (-1.0f / (0.035f * (float) rate));
        settings.attackTime = 0.0f;
        settings.releaseTime = 0.01f;
        settings.dropTime = 2.0f;
        setCurve (settings.curve);
    }

    void setCurve (float c)
    {
        settings.curve = c;
        settings.curveExponent = std::pow (2.0f, 2.5f * c);
    }

    void setWaveform (float w) { engine.rawParameters[(size_t) zorvel::Param::waveform]->store (w); }

    /** Starts a note and returns the new active voice. */
    Voice& start (int note = 69, float velocity = 1.0f)
    {
        engine.startVoice (note, velocity);
        return engine.activeVoice;
    }

    float renderOne (Voice& v) { return renderVoiceSample (v, settings, frame, sampleRate, engine.catSamples); }

    /** Renders n samples of a voice (zeros once it has ended). */
    std::vector<float> render (Voice& v, int n)
    {
        std::vector<float> out ((size_t) n);
        for (auto& s : out)
            s = renderOne (v);
        return out;
    }

    /** Renders until the voice ends (at most maxSamples). */
    std::vector<float> renderToEnd (Voice& v, int maxSamples)
    {
        std::vector<float> out;
        out.reserve ((size_t) maxSamples);
        while (v.active && (int) out.size() < maxSamples)
            out.push_back (renderOne (v));
        return out;
    }

    double sampleRate;
    ScopedTemporaryHome home;
    ParameterStore parameters;
    EngineUnderTest engine;
    RenderSettings settings;
    ModulationFrame frame;
};

/** Times (in samples, fractional) of the rising zero crossings of x in [from, to). */
inline std::vector<double> risingCrossings (const std::vector<float>& x, int from, int to)
{
    std::vector<double> t;
    from = std::max (from, 1);
    to = std::min (to, (int) x.size());
    for (int i = from; i < to; ++i)
        if (x[(size_t) i - 1] < 0.0f && x[(size_t) i] >= 0.0f)
            t.push_back (i - 1 + (double) x[(size_t) i - 1] / ((double) x[(size_t) i - 1] - (double) x[(size_t) i]));
    return t;
}

/** Mean frequency over the whole cycles found in [from, to), in Hz; 0 when fewer than two crossings. */
inline double meanFrequency (const std::vector<float>& x, int from, int to, double sampleRate)
{
    const auto t = risingCrossings (x, from, to);
    if (t.size() < 2)
        return 0.0;
    return (double) (t.size() - 1) * sampleRate / (t.back() - t.front());
}

/** Least-squares fit of a + b sin + c cos at a known frequency; returns the
    ratio of the rms of what the fit leaves over to the rms of the signal,
    and the fitted amplitude through `amplitude`. */
inline double nonFundamentalRatio (const std::vector<float>& x, int from, int to, double hz, double sampleRate,
                                   double* amplitude = nullptr)
{
    double m[3][4] {};
    const double w = 2.0 * juce::MathConstants<double>::pi * hz / sampleRate;
    for (int i = from; i < to; ++i)
    {
        const double basis[3] { 1.0, std::sin (w * i), std::cos (w * i) };
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                m[r][c] += basis[r] * basis[c];
            m[r][3] += basis[r] * x[(size_t) i];
        }
    }

    for (int p = 0; p < 3; ++p)
        for (int r = p + 1; r < 3; ++r)
        {
            const double f = m[r][p] / m[p][p];
            for (int c = p; c < 4; ++c)
                m[r][c] -= f * m[p][c];
        }

    double coef[3] {};
    for (int r = 2; r >= 0; --r)
    {
        double s = m[r][3];
        for (int c = r + 1; c < 3; ++c)
            s -= m[r][c] * coef[c];
        coef[r] = s / m[r][r];
    }

    double residual = 0.0, total = 0.0;
    for (int i = from; i < to; ++i)
    {
        const double fit = coef[0] + coef[1] * std::sin (w * i) + coef[2] * std::cos (w * i);
        residual += (x[(size_t) i] - fit) * (x[(size_t) i] - fit);
        total += (double) x[(size_t) i] * x[(size_t) i];
    }

    if (amplitude != nullptr)
        *amplitude = std::hypot (coef[1], coef[2]);

    return total > 0.0 ? std::sqrt (residual / total) : 0.0;
}

inline float peakOf (const std::vector<float>& x, int from = 0, int to = -1)
{
    float peak = 0.0f;
    to = to < 0 ? (int) x.size() : std::min (to, (int) x.size());
    for (int i = std::max (from, 0); i < to; ++i)
        peak = std::max (peak, std::abs (x[(size_t) i]));
    return peak;
}
} // namespace zorvel::test
