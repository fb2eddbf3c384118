/*
 * Runs the effects chain that follows the voices: a driven filter with its own modulator, then the
 * delay, then the reverb. A plan is worked out from the settings and handed to the run, which
 * changes the buffers in place and keeps its memory in the state record. That record must be
 * prepared first, since its delay lines get their size there; an unprepared one lets the sound
 * pass unchanged. When the chain is not rendering, the idle function moves the modulator, warble
 * and bend phases on by a number of samples, so they stay in time without any audio being worked
 * out.
 */
#include "engine/PostFx.h"

#include <algorithm>
#include <cmath>

namespace zorvel
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

/** One step of the engine's linear congruential generator, mapped to -1..1. */
inline float drawHeldValue (juce::uint32& seed) noexcept
{
    // The multiplication wraps modulo 2^32. The top 24 bits become the value, as the low bits of
    // such a generator repeat after short periods: 0 gives -1 and 16777215 gives 1.
    seed = seed * 1664525u + 1013904223u;
    return (float) ((double) (seed >> 8) / 8388607.5 - 1.0);
}

/** Applies the generator's step k times at once (the step is an affine map,
    so it can be squared like a number). */
inline juce::uint32 jumpGenerator (juce::uint32 seed, juce::uint64 k) noexcept
{
    // Total and step are both maps x * mul + add, and the totals start as the identity, so k = 0
    // returns the seed unchanged. For k = 3 the single step goes into the total first, then the
    // doubled step, which makes three steps in two passes.
    juce::uint32 mulTotal = 1, addTotal = 0;
    juce::uint32 mul = 1664525u, add = 1013904223u;
    while (k > 0)
    {
        if ((k & 1) != 0)
        {
            mulTotal *= mul;
            addTotal = addTotal * mul + add;
        }
        // Doubling the step needs the old multiplier for its addend, so this line must come before
        // the squaring.
        add = add * mul + add;
        mul *= mul;
        k >>= 1;
    }
    return seed * mulTotal + addTotal;
}

int lineLength (double sr, double seconds, int minimum) noexcept
{
    return std::max (minimum, juce::roundToInt (sr * seconds));
}

//==============================================================================
enum class BiquadKind { lowPass, bandPass, highPass };

BiquadCoefficients makeBiquad (BiquadKind kind, float frequency, float q, float sr) noexcept
{
    // The frequency stays between 20 Hz and 0.45 of the rate, 19845 Hz at 44100, which keeps w0
    // below pi and the sine above zero. With q held at 0.25 or more, alpha is then finite and
    // positive, and a0 is above 1, so the divisions below cannot fail.
    const float w0 = twoPi * juce::jlimit (20.0f, 0.45f * sr, frequency) / sr;
    const float cw = std::cos (w0);
    const float alpha = std::sin (w0) / (2.0f * juce::jlimit (0.25f, 18.0f, q));

    BiquadCoefficients c;
    switch (kind)
    {
        case BiquadKind::lowPass:  c.b0 = c.b2 = (1.0f - cw) * 0.5f; c.b1 = 1.0f - cw; break;
        case BiquadKind::highPass: c.b0 = c.b2 = (1.0f + cw) * 0.5f; c.b1 = -(1.0f + cw); break;
        case BiquadKind::bandPass: c.b0 = alpha; c.b1 = 0.0f; c.b2 = -alpha; break;
    }

    const float a0 = 1.0f + alpha;
    c.b0 /= a0;
    c.b1 /= a0;
    c.b2 /= a0;
    c.a1 = -2.0f * cw / a0;
    c.a2 = (1.0f - alpha) / a0;
    return c;
}

/** One transposed direct form II step on a channel's two state words. A
    non-finite result is replaced by silence and the channel's state is
    cleared, so one bad sample cannot lock the filter up. */
inline float runBiquad (const BiquadCoefficients& c, float x, float* z) noexcept
{
    const float y = c.b0 * x + z[0];
    z[0] = c.b1 * x - c.a1 * y + z[1];
    z[1] = c.b2 * x - c.a2 * y;

    // The test comes after the state update because a bad y has already gone into both words by
    // then.
    if (! std::isfinite (y))
    {
        z[0] = z[1] = 0.0f;
        return 0.0f;
    }
    return y;
}

inline float autoModWave (int shape, double phase, float held) noexcept
{
    switch (shape)
    {
        // The triangle starts at -1 at phase 0, crosses 0 at 0.25, peaks at 1 at 0.5 and falls
        // back.
        case 1:  return (float) (1.0 - 4.0 * std::abs (phase - 0.5));
        case 2:  return (float) (2.0 * phase - 1.0);
        case 3:  return phase < 0.5 ? 1.0f : -1.0f;
        case 4:  return held;
        default: return (float) sine (juce::MathConstants<double>::twoPi * phase);
    }
}

/** The left channel's filter state copied to the right (both then hold the same bits). */
inline void copyLeftStateToRight (float* words) noexcept
{
    words[2] = words[0];
    words[3] = words[1];
}

inline bool autoModRuns (const RenderSettings& s) noexcept
{
    return s.filterCutoffAlt && s.filterAutoModAmount > 0.00001f;
}

inline int autoModShape (const RenderSettings& s) noexcept
{
    // Without the drive switch the shape setting is ignored and the modulator is a sine.
    return s.filterDriveAlt ? juce::jlimit (0, 4, s.filterAutoModShape) : 0;
}

// The order carries meaning. A biquad type modulo 3 gives its BiquadKind, types from lp24 to hp24
// run a second stage, and those after hp24 are no plain biquads, so a new type cannot simply be
// inserted.
enum FilterType { lp12, bp12, hp12, lp24, bp24, hp24, comb, vowel };
} // namespace

//==============================================================================
PostFxState::PostFxState()
{
    // juce::Reverb sizes itself for 44100 Hz on construction.
    juce::Reverb::Parameters initial;
    initial.roomSize = 0.5f;
    initial.damping = 0.5f;
    initial.wetLevel = 0.33f;
    initial.dryLevel = 0.4f;
    initial.width = 1.0f;
    initial.freezeMode = 0.0f;
    reverb.setParameters (initial);
}

PostFxState::~PostFxState() = default;

void PostFxState::prepare (double rate)
{
    // A rate that is not finite becomes 44100 and a low one is raised to 8000. The corrected rate
    // is stored before the flush, which places the delay read heads by it.
    const double sr = std::isfinite (rate) ? std::max (rate, 8000.0) : 44100.0;
    sampleRate = sr;

    const auto size = [] (std::vector<float>& a, std::vector<float>& b, int length)
    {
        a.assign ((size_t) length, 0.0f);
        b.assign ((size_t) length, 0.0f);
    };
    size (combLineL, combLineR, lineLength (sr, 1.0 / 18.0, 64));
    size (delayLineL, delayLineR, lineLength (sr, 2.1, 128));
    size (predelayLineL, predelayLineR, lineLength (sr, 0.55, 64));
    size (bendLineL, bendLineR, lineLength (sr, 0.08, 128));

    // The reverb keeps whatever parameters it was last sent: a fresh record
    // still holds its construction levels, and the first frame of the stage
    // glides from them to fully wet over the reverb's own 10 ms smoothing.
    reverb.setSampleRate (sr);
    flush();
}

void PostFxState::flush() noexcept
{
    // Silences the chain and also puts the phases, the held value and the random seed back to
    // their starting points, so two runs after a flush draw the same sequence. Clearing the signal
    // history alone leaves those running.
    clearSignalHistory();
    delayReadL = 0.25 * sampleRate;
    delayReadR = 0.375 * sampleRate;
    warblePhaseL = 0.0;
    warblePhaseR = 0.25;
    autoModPhase = 0.0;
    autoModHeld = 0.0f;
    autoModSeed = 0x9e3779b9;
    bendPhase = 0.0;
}

void PostFxState::clearSignalHistory() noexcept
{
    for (auto* words : { filterStage1, filterStage2, formant1, formant2 })
        std::fill (words, words + 4, 0.0f);

    for (auto* line : { &combLineL, &combLineR, &delayLineL, &delayLineR,
                        &predelayLineL, &predelayLineR, &bendLineL, &bendLineR })
        std::fill (line->begin(), line->end(), 0.0f);

    combWriteIndex = delayWriteIndex = predelayWriteIndex = bendWriteIndex = 0;
    djStateL = djStateR = 0.0f;
    reverb.reset();
    reverbParamsValid = false;
    // Every filter word and both comb lines are now zero, so the channels hold equal state again.
    // No other place sets this flag back to true once a frame has differed.
    filterChannelsAlike = true;
}

//==============================================================================
namespace postfx
{
double runningRate (const PostFxState& state, double sampleRate) noexcept
{
    // A rate within 1 Hz of the prepared one is used as given. Any other, NaN included, falls back
    // to the rate the lines were sized for, so a delay time in samples still fits them.
    if (std::isfinite (sampleRate) && std::abs (sampleRate - state.sampleRate) <= 1.0)
        return sampleRate;
    return state.sampleRate;
}

double autoModFrequency (const RenderSettings& s, double bpm) noexcept
{
    if (! s.filterResonanceAlt)
        return 0.0;

    const float rate = s.filterAutoModRate;
    if (rate < -0.01f)
    {
        // A negative rate picks a tempo division by its rounded size: -3 gives index 2, -0.3
        // rounds to 0 and gives index 0, and -20 is held at index 12. Values from -0.01 up to 0
        // stop the modulator.
        const int n = juce::roundToInt (-rate);
        const int index = n >= 1 ? std::min (n, 13) - 1 : 0;
        return 1.0 / std::max (divisionSeconds (index, bpm), 0.001);
    }
    return std::max ((double) rate, 0.0);
}

namespace
{
/** The automatic modulator's phase one frame on, with its sample-and-hold draw at a wrap. */
inline void advanceAutoMod (const PostFxPlan& plan, PostFxState& st) noexcept
{
    const double oldPhase = st.autoModPhase;
    st.autoModPhase = wrapPhase (st.autoModPhase + plan.autoModIncrement);

    // A phase lower than the last one means that a cycle has ended. The seed moves for the held
    // shape alone, so the other shapes leave the random sequence where it was.
    if (plan.autoModShape == 4 && st.autoModPhase < oldPhase)
        st.autoModHeld = drawHeldValue (st.autoModSeed);
}

inline bool allZero (const float* words, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        if (words[i] != 0.0f)
            return false;
    return true;
}

/** True when a run leaves the filter as silent as it finds it: every input frame is
    positive zero and the filter holds no signal (a band-pass or vowel filter whose state
    words are all zero). Drive and filter then give positive zeros, the dry/wet mix too, and
    only the automatic modulator moves on. */
inline bool filterRestsOnSilence (const float* left, const float* right, int numFrames, const PostFxPlan& plan,
                                  const PostFxState& st) noexcept
{
    if (plan.filterType == comb)
        return false; // its line's history would have to be scanned

    // Both stages are checked even for the 12 dB types, which use just the first. Old signal left
    // in the second merely sends the run down the full path.
    const bool quiet = plan.filterType == vowel ? allZero (st.formant1, 4) && allZero (st.formant2, 4)
                                                : allZero (st.filterStage1, 4) && allZero (st.filterStage2, 4);
    if (! quiet)
        return false;

    for (int i = 0; i < numFrames; ++i)
        if (! sameBits (left[i], 0.0f) || ! sameBits (right[i], 0.0f))
            return false;
    return true;
}

inline void filterFrame (float& left, float& right, const PostFxPlan& plan, const RenderSettings& s, const ModulationFrame& frame,
                         PostFxState& st) noexcept
{
    const auto mod = [&frame] (ModTarget t) { return frame.amount[t]; };
    const int type = plan.filterType;
    const float sr = plan.sampleRateFloat;
    auto& cache = st.filterCache;

    // Automatic modulator.
    float a = 0.0f;
    if (plan.autoModOn)
    {
        advanceAutoMod (plan, st);
        a = s.filterAutoModAmount * autoModWave (plan.autoModShape, st.autoModPhase, st.autoModHeld);
    }

    const float octaves = a + mod (modFilter) + (type == vowel ? mod (modVowelMorph) : 0.0f);
    // One unit of modulation is four octaves, a factor of 16. A cutoff of 500 Hz with a sum of 0.5
    // is multiplied by 4 and lands at 2000 Hz.
    const float fc = juce::jlimit (20.0f, 20000.0f, s.filterCutoff * cache.cutoffFactor.get (octaves, [] (float o) { return std::exp2 (4.0f * o); }));
    const float res = juce::jlimit (0.0f, 1.0f, s.filterResonance + 0.5f * mod (modFilterResonance));
    const float ctx = plan.context;

    // Drive: a normalised tanh that saturates even at zero drive.
    const float d = plan.driveBase + 0.5f * mod (modDrive);
    // The gain runs from 1 at no drive to 10 at full drive. Dividing by tanh of the gain brings an
    // input of 1 back to 1 at any drive, while quiet signals get louder: at gain 1 they rise by
    // about 1.31.
    const float g = d < 0.0f ? 1.0f : 1.0f + 9.0f * std::min (d, 1.0f);
    const float norm = cache.driveNormaliser.get (g, [] (float gain) { return std::max (std::tanh (gain), 0.001f); });

    // A frame whose channels are equal, through a filter whose channels hold the same
    // state, comes out equal on both: it is worked out once.
    const float dryL = left, dryR = right;
    const bool once = st.filterChannelsAlike && sameBits (left, right);
    // The flag can only fall here. After one frame with differing channels the states differ too,
    // so later equal frames must still be run on both sides.
    st.filterChannelsAlike = once;

    float xl = std::tanh (g * left) / norm;
    float xr = once ? xl : std::tanh (g * right) / norm;
    float yl = 0.0f, yr = 0.0f;

    if (type <= hp24)
    {
        const auto kind = static_cast<BiquadKind> (type % 3);
        const float q = 0.707f + 15.0f * res;
        auto& c = st.filterCache.biquad;
        // The key holds all that the coefficients depend on, so the trigonometry runs again only
        // when one of these values has changed. Anything new that feeds makeBiquad must join the
        // key, or old coefficients would stay in use.
        const float key[4] { fc, q, (float) type, sr };
        if (! cache.biquadValid || ! sameBits (key, cache.biquadKey))
        {
            c = makeBiquad (kind, fc, q, sr);
            std::copy (key, key + 4, cache.biquadKey);
            cache.biquadValid = true;
        }

        yl = runBiquad (c, xl, st.filterStage1);
        yr = once ? yl : runBiquad (c, xr, st.filterStage1 + 2);
        if (type >= lp24)
        {
            // The second stage repeats the first with the same coefficients in series, which
            // doubles the slope from 12 to 24 dB per octave.
            yl = runBiquad (c, yl, st.filterStage2);
            yr = once ? yl : runBiquad (c, yr, st.filterStage2 + 2);
        }

        if (once)
        {
            // Only the left channel was run, so its state is handed to the right. Otherwise the
            // first frame with differing channels would continue from stale words.
            copyLeftStateToRight (st.filterStage1);
            copyLeftStateToRight (st.filterStage2);
        }
    }
    else if (type == comb)
    {
        const float cctx = juce::jlimit (0.0f, 1.0f, ctx + 0.5f * mod (modCombFeedback));
        const int length = (int) st.combLineL.size();
        // The delay is one period of the cutoff, so the comb rings at that pitch: 441 Hz at 44100
        // gives 100 samples. The line holds an eighteenth of a second, enough for the lowest
        // cutoff of 20 Hz.
        int delay = juce::roundToInt (sr / std::max (fc, 20.0f));
        delay = delay <= 0 ? 1 : std::min (delay, length - 1);
        // The sum can reach 1.02 with resonance and context both at 1, so it is held at 0.97.
        // Below 1 the ringing dies away.
        const float fb = juce::jlimit (0.02f, 0.97f, 0.05f + 0.85f * res + 0.12f * cctx);

        const int w = st.combWriteIndex;
        const int readIndex = w >= delay ? w - delay : w - delay + length;
        const auto run = [&] (std::vector<float>& line, float x)
        {
            const float read = line[(size_t) readIndex];
            const float v = x + fb * read;
            // NaN needs its own test because it fails both comparisons inside jlimit and would
            // circulate in the line for good. Infinities are caught by the limit.
            line[(size_t) w] = std::isnan (v) ? 0.0f : juce::jlimit (-2.0f, 2.0f, v);
            return read;
        };
        yl = run (st.combLineL, xl);
        if (once)
        {
            yr = yl;
            // The right line gets the same sample, so both histories stay equal while one channel
            // does the work.
            st.combLineR[(size_t) w] = st.combLineL[(size_t) w];
        }
        else
        {
            yr = run (st.combLineR, xr);
        }
        st.combWriteIndex = w + 1 < length ? w + 1 : 0;
    }
    else
    {
        const float vctx = juce::jlimit (0.0f, 1.0f, ctx + 0.5f * mod (modVowelSpread));
        auto& c1 = st.filterCache.formant1;
        auto& c2 = st.filterCache.formant2;
        const float key[5] { fc, res, vctx, s.filterMixAlt ? 1.0f : 0.0f, sr };
        if (! cache.vowelValid || ! sameBits (key, cache.vowelKey))
        {
            // Places the cutoff on a logarithmic scale from 0 at 20 Hz to 1 at 20000 Hz. At about
            // 632 Hz m is 0.5, which puts the formants at 550 and 1750 Hz with a spread of 1. A
            // spread of 1.85 moves them apart to about 297 and 3238 Hz.
            const float m = juce::jlimit (0.0f, 1.0f, std::log (fc / 20.0f) / std::log (1000.0f));
            const float spread = s.filterMixAlt ? 0.55f + 1.3f * vctx : 1.0f;
            const float f1 = juce::jlimit (80.0f, 8000.0f, (280.0f + 540.0f * m) / spread);
            const float f2 = juce::jlimit (120.0f, 12000.0f, (900.0f + 1700.0f * m) * spread);
            c1 = makeBiquad (BiquadKind::bandPass, std::min (f1, 0.45f * sr), 3.0f + 9.0f * res, sr);
            c2 = makeBiquad (BiquadKind::bandPass, std::min (f2, 0.45f * sr), 4.0f + 12.0f * res, sr);
            std::copy (key, key + 5, cache.vowelKey);
            cache.vowelValid = true;
        }

        const auto run = [&] (float x, float* z1, float* z2)
        {
            const float y1 = runBiquad (c1, x, z1);
            const float y2 = runBiquad (c2, x, z2);
            return juce::jlimit (-2.0f, 2.0f, 0.72f * y1 + 0.56f * y2);
        };
        yl = run (xl, st.formant1, st.formant2);
        if (once)
        {
            yr = yl;
            copyLeftStateToRight (st.formant1);
            copyLeftStateToRight (st.formant2);
        }
        else
        {
            yr = run (xr, st.formant1 + 2, st.formant2 + 2);
        }
    }

    left = dryL + (yl - dryL) * s.filterMix;
    right = dryR + (yr - dryR) * s.filterMix;
}
} // namespace

void processFilterStage (float* left, float* right, const ModulationFrame* frames, int numFrames, const PostFxPlan& plan,
                         const RenderSettings& settings, PostFxState& state) noexcept
{
    if (filterRestsOnSilence (left, right, numFrames, plan, state))
    {
        // The buffers already hold the right output. The modulator is stepped frame by frame, as
        // the full path does it, so its phase and draws come out the same.
        if (plan.autoModOn)
            for (int i = 0; i < numFrames; ++i)
                advanceAutoMod (plan, state);
        return;
    }

    for (int i = 0; i < numFrames; ++i)
        filterFrame (left[i], right[i], plan, settings, frames[i], state);
}
} // namespace postfx

//==============================================================================
void advancePostFxIdle (PostFxState& st, const RenderSettings& s, const ModulationFrame& frame,
                        int numSamples, double sampleRate, double bpm) noexcept
{
    // An empty block moves no phase, but the read heads still settle on
    // their targets below.
    const double sr = postfx::runningRate (st, sampleRate);
    const double n = (double) std::max (numSamples, 0);

    // Filter modulator, with one sample-and-hold draw per cycle passed.
    if (s.filterMix > 0.00001f && autoModRuns (s))
    {
        // Many cycles may pass at once. From phase 0.9, a move of 2.3 cycles gives 3.2: three
        // cycles ended and the phase is 0.2.
        const double phase = st.autoModPhase + n * postfx::autoModFrequency (s, bpm) / sr;
        const double cycles = std::floor (phase);
        st.autoModPhase = phase - cycles;

        if (autoModShape (s) == 4 && cycles > 0.0)
        {
            // Skips all draws but the last, since each would have replaced the one before. With
            // three cycles passed the generator jumps two steps and the third is drawn as usual.
            st.autoModSeed = jumpGenerator (st.autoModSeed, (juce::uint64) cycles - 1);
            st.autoModHeld = drawHeldValue (st.autoModSeed);
        }
    }

    // Delay warble and read positions.
    st.warblePhaseL += n * 0.71 / sr;
    st.warblePhaseL -= std::floor (st.warblePhaseL);
    st.warblePhaseR += n * 0.83 / sr;
    st.warblePhaseR -= std::floor (st.warblePhaseR);

    // A record that was never prepared has empty lines and thus no valid read position.
    if (! st.delayLineL.empty() && ! st.delayLineR.empty())
    {
        const auto sides = postfx::resolveDelaySides (s, frame, bpm);
        const int length = (int) st.delayLineL.size();
        st.delayReadL = postfx::delayReadTarget (sides.left, st.warblePhaseL, (float) sr, length);
        st.delayReadR = postfx::delayReadTarget (sides.right, st.warblePhaseR, (float) sr, length);
    }

    // Reverb bend.
    if (postfx::reverbWetAmount (s, frame) > 0.0f && s.reverbSizeAlt && std::abs (s.reverbBend) > 0.01f)
    {
        st.bendPhase += n * (0.1 + 0.025 * std::abs ((double) s.reverbBend)) / sr;
        st.bendPhase -= std::floor (st.bendPhase);
    }
}
} // namespace zorvel

//==============================================================================
zorvel::PostFxPlan zorvel::planPostFx (const RenderSettings& s, const PostFxState& state, double sampleRate, double bpm,
                                       juce::uint32 movingSlots) noexcept
{
    PostFxPlan plan;

    // The chain belongs to the cat level. A record that was never prepared
    // passes the frame through: sizing its lines here would allocate on the
    // audio thread.
    plan.active = s.whiskelModeActive && state.isPrepared();
    if (! plan.active)
        return plan;

    plan.sampleRate = postfx::runningRate (state, sampleRate);
    plan.sampleRateFloat = (float) plan.sampleRate;
    plan.bpm = bpm;

    plan.filterOn = s.filterMix > 0.00001f;
    // The limit matters because filterFrame casts the type to a BiquadKind and treats whatever is
    // left over as the vowel filter.
    plan.filterType = juce::jlimit (0, 7, s.filterType);
    plan.autoModOn = autoModRuns (s);
    plan.autoModIncrement = postfx::autoModFrequency (s, bpm) / plan.sampleRate;
    plan.autoModShape = autoModShape (s);
    plan.context = s.filterMixAlt ? s.filterContext : 0.0f;
    // Context adds drive for the biquad types alone: a drive of 0.2 with a context of 0.4 gives
    // 0.5. The comb and the vowel filter use context for feedback and formant spread instead.
    plan.driveBase = s.filterDrive + (plan.filterType <= hp24 ? 0.75f * plan.context : 0.0f);

    postfx::planDelay (plan, s, movingSlots);
    postfx::planReverb (plan, s);
    return plan;
}

void zorvel::processPostFxRun (float* left, float* right, const ModulationFrame* frames, int numFrames, const PostFxPlan& plan,
                               const RenderSettings& settings, PostFxState& state) noexcept
{
    if (! plan.active)
        return;

    if (plan.filterOn)
        zorvel::postfx::processFilterStage (left, right, frames, numFrames, plan, settings, state);

    // Delay and reverb are called even when the filter is off. Each stage works on the output of
    // the one before, so the order shapes the sound.
    zorvel::postfx::processDelayStage (left, right, frames, numFrames, plan, settings, state);
    zorvel::postfx::processReverbStage (left, right, frames, numFrames, plan, settings, state);
}

void zorvel::processPostFxSample (float& left, float& right, const RenderSettings& settings, const ModulationFrame& frame,
                                  PostFxState& state, double sampleRate, double bpm) noexcept
{
    if (! settings.whiskelModeActive || ! state.isPrepared())
        return;

    // Plans anew for this one frame, so a caller with many frames under the same settings does
    // better to plan once and use the run.
    processPostFxRun (&left, &right, &frame, 1, planPostFx (settings, state, sampleRate, bpm), settings, state);
}
