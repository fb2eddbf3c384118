#pragma once

#include "engine/EmbeddedSounds.h"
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
} // namespace zorvel
