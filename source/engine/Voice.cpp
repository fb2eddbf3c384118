#include "engine/Voice.h"

#include "engine/GranularPlayer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;
constexpr float twoPi = 2.0f * pi;

/** Curve exponent of an envelope segment: 2^(2.5 c), with c held to at most 1
    and anything below -1 taken as -1. */
float envelopeExponent (float curve) noexcept
{
    if (curve < -1.0f)
        return 0.1767767f;

    return std::exp2 (2.5f * zorvel::minOf (curve, 1.0f));
}

float smoothstep (float p) noexcept
{
    return p * p * (3.0f - 2.0f * p);
}

/** Position along the drop (0 = start pitch, 1 = end pitch) at progress p. */
float dropShapeValue (int shape, float p, float k, float e) noexcept
{
    const float exponent = zorvel::maxOf (e, 0.08f);

    switch (shape)
    {
        case 0:  return std::pow (p, exponent);
        case 1:  return p;
        case 2:  return 1.0f - std::pow (p, exponent);
        case 3:  return 1.0f - p;
        case 4:  return juce::jlimit (0.0f, 1.0f, smoothstep (p) + 0.12f * k * std::sin (pi * p));
        case 5:  return juce::jlimit (0.0f, 1.0f, 1.0f - smoothstep (p) - 0.12f * k * std::sin (pi * p));
        default: return std::pow (p, exponent);
    }
}

/** Polynomial band-limiting correction for a step at phase 0, of width w. */
float polyBlep (float x, float w) noexcept
{
    if (x < w)
    {
        const float u = x / w;
        return 2.0f * u - u * u - 1.0f;
    }

    if (x > 1.0f - w)
    {
        const float u = (x - 1.0f) / w;
        return u * u + 2.0f * u + 1.0f;
    }

    return 0.0f;
}

/** x - floor (x), and 0 where that rounds to 1; without the floor for x in -1..2. */
float wrapUnit (float x) noexcept
{
    if (x >= 0.0f && x < 1.0f)
        x += 0.0f;
    else if (x >= 1.0f && x < 2.0f)
        x -= 1.0f;
    else if (x >= -1.0f && x < 0.0f)
        x += 1.0f;
    else
        x -= std::floor (x);
    return x >= 1.0f ? 0.0f : x;
}

/** The width of the band-limiting correction for a phase increment f. */
float correctionWidth (float f) noexcept
{
    return juce::jlimit (1.0e-6f, 0.49f, std::abs (f));
}

/** The blend towards a pure sine at high pitch. */
float sineBlend (float w) noexcept
{
    return juce::jlimit (0.0f, 1.0f, (w - 0.12f) / 0.16f);
}

/** shape + b (s - shape), which is the shape itself while the blend b is 0 (then the sine
    is not needed). */
float blendTowardsSine (float shape, float toSine, float t) noexcept
{
    if (toSine == 0.0f)
        return shape;
    return shape + toSine * (std::sin (twoPi * t) - shape);
}

/** One sample of oscillator `waveform` (0..9) at phase t and phase increment f. */
float oscillatorValue (int waveform, float t, float f, juce::uint32& randomState) noexcept
{
    switch (waveform)
    {
        case 0:
            return std::sin (twoPi * t);

        case 1:
            return blendTowardsSine (1.0f - 4.0f * std::abs (t - 0.5f), sineBlend (correctionWidth (f)), t);

        case 2:
            return 2.0f * t - 1.0f - polyBlep (t, correctionWidth (f));

        case 3:
        {
            const float w = correctionWidth (f);
            return (t < 0.5f ? 1.0f : -1.0f) + polyBlep (t, w) - polyBlep (wrapUnit (t + 0.5f), w);
        }

        case 4:
        {
            auto x = randomState;
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            randomState = x;
            return (float) (x & 0xFFFFFFu) / 8388607.5f - 1.0f;
        }

        case 5:
        case 6:
        {
            const float w = correctionWidth (f);
            const float width = waveform == 5 ? 0.25f : 0.125f;
            return (t < width ? 1.0f : -1.0f) + polyBlep (t, w) - polyBlep (wrapUnit (t - width), w);
        }

        case 7:
        {
            const float s = std::sin (twoPi * t);
            const float z = 2.35f * s + 1.0f;
            float r = std::fmod (z, 4.0f);
            if (r < 0.0f)
                r += 4.0f;
            const float fold = r <= 2.0f ? r - 1.0f : 3.0f - r;
            return fold + sineBlend (correctionWidth (f)) * (s - fold);
        }

        case 8:
        {
            const float s = std::sin (twoPi * t);
            const float w = correctionWidth (f);
            const float h = 2.0f * w < 0.48f ? 0.32f * std::sin (2.0f * twoPi * t) : 0.0f;
            return juce::jlimit (-1.0f, 1.0f, 0.76f * s + h);
        }

        case 9:
        default:
        {
            const float s = std::sin (twoPi * t);
            const float w = correctionWidth (f);
            const float h = 3.0f * w < 0.48f ? 0.28f * std::sin (3.0f * twoPi * t) : 0.0f;
            return juce::jlimit (-1.0f, 1.0f, 0.72f * s + h);
        }
    }
}
} // namespace

//==============================================================================
void zorvel::startVoiceForNote (Voice& voice, int note, float velocity, int waveform, bool catLevel) noexcept
{
    const int clampedNote = juce::jlimit (0, 127, note);

    voice = Voice {};
    voice.active = true;
    voice.note = clampedNote;
    voice.velocity = juce::jlimit (0.0f, 1.0f, velocity);
    voice.noteHz = (float) (440.0 * std::pow (2.0, (clampedNote - 69) / 12.0));
    voice.waveform = waveform;
    voice.phase = waveform == 1 ? 0.25 : (waveform == 2 ? 0.5 : 0.0);
    voice.catSampleIndex = catLevel && waveform >= 10 ? waveform - 10 : -1;
}

//==============================================================================
namespace
{
/** What a voice reads from the settings, taken once for a run of samples. */
struct VoiceInputs
{
    explicit VoiceInputs (const zorvel::RenderSettings& s, double rate) noexcept
        : catLevel (s.whiskelModeActive), dropTime (s.dropTime), attackTime (s.attackTime), releaseTime (s.releaseTime),
          attackCurve (s.attackCurve), releaseCurve (s.releaseCurve), smoothing (s.smoothingCoefficient), curve (s.curve),
          curveExponent (s.curveExponent), dropShape (s.dropShape),
          pitchBase (12.0f * (float) s.octave + s.startPitch), pitchRange (s.endPitch - s.startPitch),
          sampleRate (rate), sampleRateFloat ((float) rate)
    {
    }

    bool catLevel;
    float dropTime, attackTime, releaseTime, attackCurve, releaseCurve, smoothing;
    float curve, curveExponent;
    int dropShape;
    float pitchBase, pitchRange; // semitones at the start, and from the start to the end
    double sampleRate;
    float sampleRateFloat;
};

/** The drop time the smoothing heads for: scaled by 0.25..4 through modulation at the cat
    level, at least 5 ms. */
inline float dropTimeTarget (const VoiceInputs& in, const zorvel::ModulationFrame& frame) noexcept
{
    using namespace zorvel;

    float dropTime = in.dropTime;
    if (in.catLevel)
    {
        // Without modulation the factor is 2^0.
        const float m = frame.amount[modDropTime];
        if (m != 0.0f)
            dropTime *= m < -1.0f ? 0.25f : std::exp2 (2.0f * minOf (m, 1.0f));
    }
    return maxOf (dropTime, 0.005f);
}

/** True when every smoothed value sits exactly on its target, so that a glide step leaves
    it as it is (s + c (t - s) is s when t is s, except for a negative zero). */
inline bool reached (float value, float target) noexcept
{
    return zorvel::sameBits (value, target) && ! zorvel::sameBits (value, -0.0f);
}

inline bool smoothingAtTargets (const zorvel::Voice& voice, const VoiceInputs& in, float dropTime) noexcept
{
    return voice.smoothingPrimed && std::isfinite (in.smoothing) && reached (voice.smoothedDropTime, dropTime)
           && reached (voice.smoothedAttackTime, in.attackTime) && reached (voice.smoothedReleaseTime, in.releaseTime)
           && reached (voice.smoothedAttackCurve, in.attackCurve) && reached (voice.smoothedReleaseCurve, in.releaseCurve);
}

/** The attack's position 0..1 along its segment (1 or more past it). */
inline float attackPosition (const zorvel::Voice& voice, const VoiceInputs& in) noexcept
{
    return (float) ((double) voice.samplesRendered / in.sampleRate) / voice.smoothedAttackTime;
}

/** The progress step for a smoothed drop time. */
inline double progressStep (const zorvel::Voice& voice, const VoiceInputs& in) noexcept
{
    return 1.0 / std::max ((double) voice.smoothedDropTime * in.sampleRate, 1.0);
}

/** What stays the same for a run of samples. */
struct VoiceRun
{
    double progressStep = 0.0; // while the smoothed values sit on their targets
    bool attackOver = false; // the attack gain is 1 for the whole run
    const zorvel::GranularRun* granular = nullptr; // the granular player's run, if prepared
};

/** Past its attack with the attack time settled on its target (which a run's settings
    keep): the attack time stays, so the voice stays past the attack for the run. */
inline bool attackOverForRun (const zorvel::Voice& voice, const VoiceInputs& in) noexcept
{
    if (! voice.smoothingPrimed || ! std::isfinite (in.smoothing) || ! reached (voice.smoothedAttackTime, in.attackTime))
        return false;
    return ! (voice.smoothedAttackTime > 1.0e-6f) || attackPosition (voice, in) >= 1.0f;
}

inline VoiceRun settledRunOf (const zorvel::Voice& voice, const VoiceInputs& in) noexcept
{
    // The attack time stays, and the position only grows with the samples rendered: once
    // past the segment, it stays past it.
    VoiceRun run;
    run.progressStep = progressStep (voice, in);
    run.attackOver = ! (voice.smoothedAttackTime > 1.0e-6f) || attackPosition (voice, in) >= 1.0f;
    return run;
}

/** One sample; `glide` false when the smoothed values are known to sit on their targets
    (then `run` holds what they give for the run). */
template <bool glide>
inline float renderOneSample (zorvel::Voice& voice, const VoiceInputs& in, const zorvel::RenderSettings& settings,
                              const zorvel::ModulationFrame& frame, const zorvel::CatSampleBank& catSamples,
                              const VoiceRun& run) noexcept
{
    using namespace zorvel;

    if (! voice.active)
        return 0.0f;

    if (glide)
    {
        const float dropTime = dropTimeTarget (in, frame);

        // The first sample takes the targets as they are; later changes glide over 35 ms.
        if (! voice.smoothingPrimed)
        {
            voice.smoothedDropTime = dropTime;
            voice.smoothedAttackTime = in.attackTime;
            voice.smoothedReleaseTime = in.releaseTime;
            voice.smoothedAttackCurve = in.attackCurve;
            voice.smoothedReleaseCurve = in.releaseCurve;
            voice.smoothingPrimed = true;
        }

        const float c = in.smoothing;
        voice.smoothedDropTime += c * (dropTime - voice.smoothedDropTime);
        voice.smoothedAttackTime += c * (in.attackTime - voice.smoothedAttackTime);
        voice.smoothedReleaseTime += c * (in.releaseTime - voice.smoothedReleaseTime);
        voice.smoothedAttackCurve += c * (in.attackCurve - voice.smoothedAttackCurve);
        voice.smoothedReleaseCurve += c * (in.releaseCurve - voice.smoothedReleaseCurve);
    }

    const auto p = (float) juce::jlimit (0.0, 1.0, voice.progress);

    float k = in.curve;
    float e = in.curveExponent;
    if (in.catLevel)
    {
        k = juce::jlimit (-1.0f, 1.0f, in.curve + frame.amount[modCurve]);
        e = voice.curveExponent.get (k, [] (float curve) { return std::exp2 (2.5f * curve); });
    }

    const float y = dropShapeValue (in.dropShape, p, k, e);

    float semitones = in.pitchBase + in.pitchRange * y;
    if (in.catLevel)
        semitones += 12.0f * frame.amount[modPitch];

    const float hz = voice.noteHz * std::exp2 (semitones / 12.0f);

    float value = 0.0f;

    if (voice.catSampleIndex >= 0 && voice.catSampleIndex < (int) catSamples.size())
    {
        if (run.granular != nullptr)
        {
            value = renderGranularFrame (voice, *run.granular, settings, frame, hz);
        }
        else
        {
            const auto granular = prepareGranularRun (voice, catSamples[(size_t) voice.catSampleIndex], settings, in.sampleRate);
            value = renderGranularFrame (voice, granular, settings, frame, hz);
        }
    }
    else
    {
        const float f = juce::jlimit (0.0f, 0.49f, hz / in.sampleRateFloat);
        value = oscillatorValue (juce::jlimit (0, 9, voice.waveform), (float) voice.phase, f, voice.randomState);

        // The step is below 0.5, so one subtraction is the fractional part.
        voice.phase += (double) f;
        if (voice.phase >= 1.0)
            voice.phase -= 1.0;
    }

    // Raised-cosine attack from the note start, raised-cosine release over the drop's last
    // seconds. Outside its segment (x at 1 or more) each is exactly 1: 0.5 - 0.5 cos (pi) is 1,
    // and so is 1 to any power.
    float attackGain = 1.0f;
    if (! run.attackOver && voice.smoothedAttackTime > 1.0e-6f)
    {
        const float x = attackPosition (voice, in);
        if (! (x >= 1.0f))
        {
            const float r = x < 0.0f ? 0.0f : 0.5f - 0.5f * std::cos (pi * minOf (x, 1.0f));
            attackGain = std::pow (r, voice.attackExponent.get (voice.smoothedAttackCurve, envelopeExponent));
        }
    }

    float releaseGain = 1.0f;
    if (voice.smoothedReleaseTime > 1.0e-6f)
    {
        const float x = maxOf (0.0f, (1.0f - p) * voice.smoothedDropTime) / voice.smoothedReleaseTime;
        if (! (x >= 1.0f))
        {
            const float r = 0.5f - 0.5f * std::cos (pi * minOf (x, 1.0f));
            releaseGain = std::pow (r, voice.releaseExponent.get (voice.smoothedReleaseCurve, envelopeExponent));
        }
    }

    float gain = minOf (attackGain, releaseGain) * voice.velocity * 0.88f;

    if (voice.fadingOut)
    {
        const float fade = voice.fadeLength < 2
                               ? 0.0f
                               : 0.5f + 0.5f * std::cos (pi * juce::jlimit (0.0f, 1.0f, (float) voice.fadePosition / (float) (voice.fadeLength - 1)));
        gain *= fade;

        if (++voice.fadePosition >= voice.fadeLength)
            voice.active = false;
    }

    ++voice.samplesRendered;
    // In double precision: in single precision a long drop at a high rate ends far from its
    // time, and past 2^24 samples the steps vanish below the progress's resolution.
    voice.progress += glide ? progressStep (voice, in) : run.progressStep;

    if (voice.progress >= 1.0 && ! voice.fadingOut)
        voice.active = false;

    return value * gain;
}
} // namespace

float zorvel::renderVoiceSample (Voice& voice, const RenderSettings& settings, const ModulationFrame& frame,
                                 double sampleRate, const CatSampleBank& catSamples) noexcept
{
    if (! voice.active)
        return 0.0f;

    return renderOneSample<true> (voice, VoiceInputs (settings, sampleRate), settings, frame, catSamples, VoiceRun {});
}

void zorvel::renderVoice (Voice& voice, const RenderSettings& settings, const ModulationFrame& frame, double sampleRate,
                          const CatSampleBank& catSamples, float* out, int numSamples) noexcept
{
    if (! voice.active)
    {
        std::fill (out, out + numSamples, 0.0f);
        return;
    }

    // Once the smoothing has arrived (as it has from the first sample while nothing changes)
    // the run needs no glide steps: the modulation, and so the targets, stay for the run.
    const VoiceInputs in (settings, sampleRate);
    if (smoothingAtTargets (voice, in, dropTimeTarget (in, frame)))
    {
        const auto settled = settledRunOf (voice, in);
        for (int i = 0; i < numSamples; ++i)
            out[i] = renderOneSample<false> (voice, in, settings, frame, catSamples, settled);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            out[i] = renderOneSample<true> (voice, in, settings, frame, catSamples, VoiceRun {});
    }
}

void zorvel::renderVoiceRun (Voice& voice, const RenderSettings& settings, const ModulationFrame* frames, double sampleRate,
                             const CatSampleBank& catSamples, float* out, int numSamples) noexcept
{
    if (! voice.active)
    {
        std::fill (out, out + numSamples, 0.0f);
        return;
    }

    const VoiceInputs in (settings, sampleRate);
    VoiceRun run;
    run.attackOver = attackOverForRun (voice, in);
    GranularRun granular;
    if (voice.catSampleIndex >= 0 && voice.catSampleIndex < (int) catSamples.size())
    {
        granular = prepareGranularRun (voice, catSamples[(size_t) voice.catSampleIndex], settings, sampleRate);
        run.granular = &granular;
    }
    for (int i = 0; i < numSamples; ++i)
        out[i] = renderOneSample<true> (voice, in, settings, frames[i], catSamples, run);
}
