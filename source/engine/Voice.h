#pragma once

#include "engine/EmbeddedSounds.h"
#include "engine/FloatMaths.h"
#include "engine/RenderSettings.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace zorvel
{
/** One grain of the granular cat-sample player: a windowed read through the
    recording that runs for `length` output samples. */
struct GrainSlot
{
    bool active = false;
    double position = 0.0;    // read position in source samples
    juce::int64 age = 0;      // output samples played so far
    juce::int64 length = 0;   // grain length in output samples
    float pitchRatio = 1.0f;  // the grain's own pitch factor (pitch jitter)
};

/** Number of grain slots each voice owns. */
inline constexpr int grainsPerVoice = 32;

/** What the granular player works out from the grain settings and the rate, kept with
    the values it came from, so that it is worked out again only when they change. */
struct GrainTiming
{
    // From the grain attack, the grain hold and the rate.
    float grainAttack = 0.0f, grainHold = 0.0f;
    double sampleRate = 0.0;
    bool valid = false;
    float attack = 0.0f, hold = 0.0f; // seconds, as the window uses them
    juce::int64 length = 0, attackSamples = 0, holdSamples = 0;

    // From the spacing and the density (and the length).
    float spacing = 0.0f, density = 0.0f;
    juce::int64 hopLength = 0;
    bool hopValid = false;
    juce::int64 hop = 0;
    float overlapNormaliser = 1.0f; // square root of the number of overlapping grains
};

/** One drop: a note whose pitch falls (or rises) from the start pitch to the
    end pitch over the drop time, through an oscillator or the granular player.
    A default-constructed voice is the reset, silent state. */
struct Voice
{
    bool active = false;
    bool fadingOut = false;
    bool smoothingPrimed = false;
    int note = 60;
    float velocity = 1.0f;
    float noteHz = 261.6256f;
    double phase = 0.0;
    juce::int64 samplesRendered = 0;
    juce::int64 fadeLength = 0;
    juce::int64 fadePosition = 0;
    int waveform = 0;
    juce::uint32 randomState = 0x12345678u;
    double progress = 0.0;    // 0 at the note start, 1 at the end of the drop
    float smoothedDropTime = 2.43f;
    float smoothedAttackTime = 0.008f;
    float smoothedReleaseTime = 0.1f;
    float smoothedAttackCurve = 0.0f;
    float smoothedReleaseCurve = 0.0f;
    int catSampleIndex = -1;
    std::array<GrainSlot, grainsPerVoice> grains {};
    juce::int64 grainCountdown = 0;

    // Kept to save work; none of it changes the sound.
    juce::uint32 activeGrains = 0; // bit k set while grains[k] is active
    GrainTiming grainTiming;
    KeyedFloat curveExponent, attackExponent, releaseExponent;
};

/** Puts a voice at the start of a note: the reset voice, sounding, with its note,
    velocity, pitch, waveform, starting phase and cat sample. The caller seeds
    `randomState`. `waveform` is already limited to the level's range. */
void startVoiceForNote (Voice& voice, int note, float velocity, int waveform, bool catLevel) noexcept;

/** The next sample of a voice: its pitch along the drop, the oscillator or the granular
    player (with the voice's cat recording from the bank), the attack and release
    envelope, velocity and any fade; advances the voice by one sample and ends it when
    the drop is complete. 0 for a voice that is not active. */
float renderVoiceSample (Voice& voice, const RenderSettings& settings, const ModulationFrame& frame, double sampleRate,
                         const CatSampleBank& catSamples) noexcept;

/** The next numSamples samples of a voice into `out`, sample i with the modulation
    frames[i] (as many calls of renderVoiceSample, in less time). */
void renderVoiceRun (Voice& voice, const RenderSettings& settings, const ModulationFrame* frames, double sampleRate,
                     const CatSampleBank& catSamples, float* out, int numSamples) noexcept;

/** The next numSamples samples of a voice into `out`, all with the same modulation
    (as many calls of renderVoiceSample, in less time). */
void renderVoice (Voice& voice, const RenderSettings& settings, const ModulationFrame& frame, double sampleRate,
                  const CatSampleBank& catSamples, float* out, int numSamples) noexcept;
} // namespace zorvel
