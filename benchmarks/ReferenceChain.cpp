/*
 * Synthesises one falling sawtooth note and runs it sample by sample through a resonant low-pass,
 * a ping-pong delay, a reverb and a limiter, with four LFOs moving pitch, cutoff, delay time and
 * output gain. The sample rate, delay lines and envelope coefficients are set in prepare, so it
 * has to run before render. Starting a note restarts only the oscillator, the pitch fall and the
 * fade-in; filter, delay, reverb and limiter carry on, so earlier tails ring into the new note. As
 * that state outlives each render call, a second can be rendered in blocks.
 */
#include "ReferenceChain.h"

#include <algorithm>
#include <cmath>

namespace zorvel::bench
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr double lfoRates[4] { 0.5, 0.17, 0.31, 0.73 }; // Hz

// Correction subtracted from the sawtooth within one phase step dt of its wrap, to reduce
// aliasing. At t = 0 it returns -1, and just below t = 1 it nears 1, so both sides of the jump
// meet at 0.
float polyBlep (float t, float dt) noexcept
{
    if (t < dt)
    {
        const float u = t / dt;
        return 2.0f * u - u * u - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        const float u = (t - 1.0f) / dt;
        return u * u + 2.0f * u + 1.0f;
    }
    return 0.0f;
}

float readInterpolated (const std::vector<float>& line, int writeIndex, float delay) noexcept
{
    const int length = (int) line.size();
    float p = (float) writeIndex - delay;
    if (p < 0.0f)
        p += (float) length;
    const int i0 = (int) p;
    // The last slot's neighbour is the first, since the line is circular.
    const int i1 = i0 + 1 < length ? i0 + 1 : 0;
    const float frac = p - (float) i0;
    return line[(size_t) i0] + (line[(size_t) i1] - line[(size_t) i0]) * frac;
}
} // namespace

float ReferenceChain::StateVariableStage::lowPass (float x, float g, float k) noexcept
{
    // Trapezoidal state-variable filter, low-pass output.
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    // Both integrator states advance only after v1 and v2 are computed from the old ones.
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    return v2;
}

float ReferenceChain::nextRandom() noexcept
{
    random = random * 1664525u + 1013904223u;
    // For a 32-bit value the shift leaves 0 to 16777215, which maps to -1 to 1; the dropped low
    // bits are the least random ones.
    return (float) (random >> 8) / 8388607.5f - 1.0f;
}

void ReferenceChain::prepare (double sampleRate)
{
    sr = (float) sampleRate;
    delayL.assign ((size_t) (2.1 * sampleRate), 0.0f);
    delayR.assign ((size_t) (2.1 * sampleRate), 0.0f);
    delayWrite = 0;
    delayRead = 0.25f * sr;

    reverb.setSampleRate (sampleRate);
    juce::Reverb::Parameters p;
    p.roomSize = 0.95f;
    p.damping = 0.2f;
    p.wetLevel = 1.0f;
    p.dryLevel = 0.0f;
    p.width = 0.945f;
    reverb.setParameters (p);
    reverb.reset();

    // One-pole coefficients with time constants of 1.8 ms and 105 ms.
    attackCoefficient = std::exp (-1.0f / (0.0018f * sr));
    releaseCoefficient = std::exp (-1.0f / (0.105f * sr));
    smoothFrom = nextRandom();
    smoothTo = nextRandom();
}

void ReferenceChain::startNote (int note) noexcept
{
    // Equal temperament around note 69 = 440 Hz; note 48 gives about 130.8 Hz.
    noteHz = 440.0f * std::exp2 ((float) (note - 69) / 12.0f);
    oscPhase = 0.0;
    progress = 0.0;
    samplesPlayed = 0;
}

void ReferenceChain::render (float* left, float* right, int numSamples) noexcept
{
    const float attackSamples = 0.008f * sr;
    const float glide = 1.0f - std::exp (-1.0f / (0.02f * sr));

    for (int i = 0; i < numSamples; ++i)
    {
        // LFOs.
        for (int n = 0; n < 4; ++n)
        {
            lfoPhase[n] += lfoRates[n] / (double) sr;
            if (lfoPhase[n] >= 1.0)
            {
                lfoPhase[n] -= 1.0;
                if (n == 2)
                {
                    // The old end becomes the new start, so the smooth curve has no jump at the
                    // wrap.
                    smoothFrom = smoothTo;
                    smoothTo = nextRandom();
                }
                if (n == 3)
                    held = nextRandom();
            }
        }
        const float sine = std::sin (2.0f * pi * (float) lfoPhase[0]);
        const float triangle = 1.0f - 4.0f * std::abs ((float) lfoPhase[1] - 0.5f);
        const auto y = (float) lfoPhase[2];
        const float smooth = smoothFrom + (smoothTo - smoothFrom) * y * y * (3.0f - 2.0f * y);

        // Oscillator with its pitch drop and attack.
        const float drop = std::pow ((float) progress, 0.27f);
        // Falls from 12 to 48 semitones below the note, with 4.8 semitones of vibrato either way.
        // The 0.27 power puts over half the fall into the first tenth of the time.
        const float semitones = -12.0f - 36.0f * drop + 12.0f * 0.4f * sine;
        const float hz = noteHz * std::exp2 (semitones / 12.0f);
        const float dt = std::min (hz / sr, 0.49f);
        const auto t = (float) oscPhase;
        float x = 2.0f * t - 1.0f - polyBlep (t, dt);
        oscPhase += (double) dt;
        if (oscPhase >= 1.0)
            oscPhase -= 1.0;

        const auto age = (float) samplesPlayed++;
        // Raised-cosine fade-in over 8 ms (384 samples at 48 kHz), which starts from silence.
        if (age < attackSamples)
            x *= 0.5f - 0.5f * std::cos (pi * age / attackSamples);
        x *= 0.88f;
        progress = std::min (progress + 1.0 / (dropSeconds * (double) sr), 1.0);

        // 24 dB low-pass.
        const float cutoff = std::clamp (1200.0f * std::exp2 (4.0f * 0.3f * triangle), 20.0f, 0.45f * sr);
        // The cutoff swings 1.2 octaves around 1200 Hz, about 522 to 2757 Hz; its cap at 0.45 of
        // the sample rate keeps tan below its pole at half the rate.
        const float g = std::tan (pi * cutoff / sr);
        const float k = 2.0f - 2.0f * 0.6f;
        float l = stages[0][1].lowPass (stages[0][0].lowPass (x, g, k), g, k);
        float r = stages[1][1].lowPass (stages[1][0].lowPass (x, g, k), g, k);

        // Ping-pong delay: the input enters on the left and bounces across.
        const float target = (0.25f + 0.02f * held) * sr;
        // Gliding with a 20 ms time constant keeps a new held value from making the read position
        // jump.
        delayRead += glide * (target - delayRead);
        const float wetL = readInterpolated (delayL, delayWrite, delayRead);
        const float wetR = readInterpolated (delayR, delayWrite, 1.5f * delayRead);
        // Both taps are read before this slot is overwritten. The right line is fed only by the
        // left tap, so echoes alternate, losing 0.4 per crossing.
        delayL[(size_t) delayWrite] = std::clamp ((l + r) * 0.5f + 0.4f * wetR, -2.5f, 2.5f);
        delayR[(size_t) delayWrite] = std::clamp (0.4f * wetL, -2.5f, 2.5f);
        if (++delayWrite == (int) delayL.size())
            delayWrite = 0;
        l += (wetL - l) * 0.5f;
        r += (wetR - r) * 0.5f;

        // Reverb, fully wet, mixed in.
        float reverbL = l, reverbR = r;
        reverb.processStereo (&reverbL, &reverbR, 1);
        l += (reverbL - l) * 0.5f;
        r += (reverbR - r) * 0.5f;

        // Output gain and the limiter.
        const float gain = 0.4217f * std::pow (10.0f, 0.5f * 12.0f * smooth / 20.0f);
        l *= gain;
        r *= gain;
        const float peak = std::max (std::abs (l), std::abs (r));
        constexpr float threshold = 0.7f;
        const float wanted = peak > threshold ? threshold / peak : 1.0f;
        // A falling gain takes the fast attack, a rising one the slow release. A peak of 1.4 wants
        // 0.5, but the gain needs time to get there, so the clamp below bounds what overshoots.
        limiterGain = wanted + (limiterGain - wanted) * (limiterGain > wanted ? attackCoefficient : releaseCoefficient);
        left[i] = std::clamp (l * limiterGain, -0.944f, 0.944f);
        right[i] = std::clamp (r * limiterGain, -0.944f, 0.944f);
    }
}
} // namespace zorvel::bench
