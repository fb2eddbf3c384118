#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "engine/FloatMaths.h"
#include "engine/RenderSettings.h"

#include <vector>

namespace zorvel
{
/** Normalised coefficients of one biquad stage. */
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

/** Running state of the cat-level effect chain (filter, delay, reverb), one
    record per renderer. Plain data apart from the reverb; not thread-safe,
    each record has one user at a time.

    Everything that allocates happens in prepare(): the eight circular lines
    and the reverb's buffers. The per-frame processing never resizes anything;
    a record that has never been prepared passes frames through untouched, and
    a record prepared for another rate keeps running at the rate it was
    prepared for until prepare() is called again (see processPostFxSample). */
struct PostFxState
{
    PostFxState();
    ~PostFxState();

    /** Sizes and clears every line for a rate (at least 8000 Hz), sets the
        reverb's rate and resets the free-running phases. Allocates. */
    void prepare (double rate);

    /** Silences everything the chain remembers of its input (filter states,
        lines, write positions, DJ filter states, the reverb's buffers) and
        marks the reverb parameters for resending. Phases, smoothed delay
        times and the sample-and-hold generator are left alone. */
    void clearSignalHistory() noexcept;

    /** clearSignalHistory(), then the free-running phases, read positions and the
        sample-and-hold generator back to where prepare() leaves them. Lines keep their size. */
    void flush() noexcept;

    /** True once prepare() has sized the lines. */
    bool isPrepared() const noexcept { return ! combLineL.empty() && ! delayLineL.empty(); }

    float filterStage1[4] {}; // left z1, left z2, right z1, right z2
    float filterStage2[4] {}; // second stage of the 24 dB types
    float formant1[4] {};     // vowel formant band-passes
    float formant2[4] {};

    std::vector<float> combLineL, combLineR;
    juce::int32 combWriteIndex = 0;

    std::vector<float> delayLineL, delayLineR;
    juce::int32 delayWriteIndex = 0;
    // Smoothed delay of each side in samples. Held in double: a float read
    // head stalls short of long delay times (at 2 s and 44.1 kHz its glide
    // steps fall below float resolution more than 3 samples early).
    double delayReadL = 0.0, delayReadR = 0.0;
    double warblePhaseL = 0.0, warblePhaseR = 0.25;
    float djStateL = 0.0f, djStateR = 0.0f;

    double autoModPhase = 0.0;
    float autoModHeld = 0.0f;
    juce::uint32 autoModSeed = 0x9e3779b9;

    std::vector<float> predelayLineL, predelayLineR;
    juce::int32 predelayWriteIndex = 0;
    std::vector<float> bendLineL, bendLineR;
    juce::int32 bendWriteIndex = 0;
    double bendPhase = 0.0;

    juce::Reverb reverb;
    bool reverbParamsValid = false;
    float lastRoomSize = 0.0f, lastDamping = 0.0f, lastWidth = 0.0f;

    double sampleRate = 44100.0;

    //==============================================================================
    // Kept to save work; none of it changes the sound.

    /** True while the left and right filter states (biquads, formants, comb lines) hold
        the same bits: a frame whose two channels are equal then goes through once. */
    bool filterChannelsAlike = true;

    /** Filter values kept with what they were worked out from. */
    struct FilterCache
    {
        KeyedFloat cutoffFactor;    // 2^(4 octaves), by octaves
        KeyedFloat driveNormaliser; // max (tanh (g), 0.001), by the drive gain g
        BiquadCoefficients biquad;  // by cutoff, Q, type and rate
        float biquadKey[4] {};
        bool biquadValid = false;
        BiquadCoefficients formant1, formant2; // by cutoff, resonance, spread, its switch and rate
        float vowelKey[5] {};
        bool vowelValid = false;
    } filterCache;

    JUCE_DECLARE_NON_COPYABLE (PostFxState)
};

namespace postfx
{
/** One side of the delay after sync, stereo mode and modulation are resolved. */
struct DelaySide
{
    float time = 0.25f;     // seconds, 0.005..2
    float feedback = 0.25f; // 0..0.95
    float mix = 0.0f;       // 0..1
    float dj = 0.0f;        // -1..1
    float warble = 0.0f;    // depth 0..1
    int smoothing = 0;      // 0 Repitch, 1 Jump, 2 Fade
};

struct DelaySides
{
    DelaySide left, right;
};
} // namespace postfx

/** What one block's settings ask of the effect chain, worked out once per block: the
    rate the record runs at, the filter's modulator step and fixed values, the delay
    sides before modulation with their glide, DJ filter and pan coefficients, and the
    reverb's room. */
struct PostFxPlan
{
    bool active = false; // the cat level, with a prepared record
    double sampleRate = 44100.0;
    float sampleRateFloat = 44100.0f;
    double bpm = 120.0;

    // Filter.
    bool filterOn = false;
    int filterType = 0;
    bool autoModOn = false;
    double autoModIncrement = 0.0; // phase step per sample
    int autoModShape = 0;
    float context = 0.0f;
    float driveBase = 0.0f; // drive with the context's share, before modulation

    // Delay.
    postfx::DelaySides delayBase; // before modulation
    bool delayModulated = true;   // false: no source moves a delay slot, and delaySides holds for the block
    postfx::DelaySides delaySides;
    double glideStep[3] {};       // 1 - c for Repitch, Jump and Fade
    float djStep[2] {};           // 1 - a of the left and right DJ filters
    float pan[4] {};              // left line to left and right, right line to left and right
    double warbleIncrementL = 0.0, warbleIncrementR = 0.0;

    // Reverb.
    int room = 0;
    float roomBaseSize = 0.0f, damping = 0.0f, width = 0.0f;
    bool bendOn = false;
    double bendIncrement = 0.0;
};

/** The plan for a block's settings with a record at a rate and tempo, for a modulation
    that may move the frame slots in movingSlots (bit t for slot t). */
PostFxPlan planPostFx (const RenderSettings& settings, const PostFxState& state, double sampleRate, double bpm,
                       juce::uint32 movingSlots = 0xffffffffu) noexcept;

/** Runs a run of stereo frames through the filter, delay and reverb of a plan, in place,
    frame i with the modulation frames[i] (the frames pass untouched when the plan is not
    active). Stage by stage: each stage only hears the one before, so this is the same as
    frame by frame. */
void processPostFxRun (float* left, float* right, const ModulationFrame* frames, int numFrames, const PostFxPlan& plan,
                       const RenderSettings& settings, PostFxState& state) noexcept;

/** Runs one stereo frame through the filter, delay and reverb, in place. Only at the
    cat level and with a prepared record; otherwise the frame passes untouched. */
void processPostFxSample (float& left, float& right, const RenderSettings& settings, const ModulationFrame& frame,
                          PostFxState& state, double sampleRate, double bpm) noexcept;

/** Advances the chain's free-running phases by numSamples frames without any
    audio, as the block driver does while the cat level idles: the filter's
    automatic modulator (with its sample-and-hold draws), the delay warble,
    the delay read positions (which jump to their targets) and the reverb
    bend. lastFrame is the modulation of the last of those frames.
    Allocation-free. */
void advancePostFxIdle (PostFxState& state, const RenderSettings& settings, const ModulationFrame& lastFrame,
                        int numSamples, double sampleRate, double bpm) noexcept;

namespace postfx
{
/** The rate a prepared record actually runs at for a caller's rate: the
    caller's rate when it is within 1 Hz of the prepared rate, otherwise the
    prepared rate (the record is not re-sized on the audio thread). */
double runningRate (const PostFxState& state, double sampleRate) noexcept;

/** Frequency in Hz of the filter's automatic modulator (0 while its rate
    knob is not enabled; negative rates pick a tempo division). */
double autoModFrequency (const RenderSettings& settings, double bpm) noexcept;

/** The delay sides with everything but the modulation resolved (sync, stereo mode, the
    alternates). */
DelaySides unmodulatedDelaySides (const RenderSettings& settings, double bpm) noexcept;

/** The sides with this frame's modulation. */
DelaySides modulatedDelaySides (const DelaySides& unmodulated, const RenderSettings& settings, const ModulationFrame& frame) noexcept;

DelaySides resolveDelaySides (const RenderSettings& settings, const ModulationFrame& frame, double bpm) noexcept;

/** Read delay in samples that a side glides towards, for a warble phase. */
float delayReadTarget (const DelaySide& side, double warblePhase, float sampleRate, int lineLength) noexcept;

/** The plan's delay and reverb parts (the filter's is planPostFx's own). */
void planDelay (PostFxPlan& plan, const RenderSettings& settings, juce::uint32 movingSlots) noexcept;
void planReverb (PostFxPlan& plan, const RenderSettings& settings) noexcept;

/** Each stage over a run of frames, frame i with the modulation frames[i]. */
void processFilterStage (float* left, float* right, const ModulationFrame* frames, int numFrames, const PostFxPlan& plan,
                         const RenderSettings& settings, PostFxState& state) noexcept;
void processDelayStage (float* left, float* right, const ModulationFrame* frames, int numFrames, const PostFxPlan& plan,
                        const RenderSettings& settings, PostFxState& state) noexcept;
void processReverbStage (float* left, float* right, const ModulationFrame* frames, int numFrames, const PostFxPlan& plan,
                         const RenderSettings& settings, PostFxState& state) noexcept;

/** Effective reverb wet amount, or a negative value when the stage is off. */
float reverbWetAmount (const RenderSettings& settings, const ModulationFrame& frame) noexcept;
} // namespace postfx
} // namespace zorvel
