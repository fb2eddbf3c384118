/*
 * Turns the engine's live parameter atomics into the plain settings record that rendering reads,
 * in two steps. First the raw values, level, rate and tempo are copied into a snapshot with
 * relaxed loads; then the record is built from that snapshot alone, each value rounded, limited or
 * replaced by its default through a range table filled beforehand. Keeping the steps apart lets
 * two snapshots be compared before a record is rebuilt. The level flag decides how much of the
 * snapshot is filled, so code that builds the record must not read the cat-level parameters below
 * that level.
 */
#include "engine/EngineShared.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>


namespace
{
using zorvel::Param;

/** A parameter's range as the snapshot applies it, taken from the parameter table once
    before the engine runs (the table is constant), so that a snapshot costs loads and
    compares only. */
struct SnapshotRange
{
    float low = 0.0f, high = 0.0f; // float parameters
    // Converted with an int cast, which drops any fraction: a range of 0.5 to 2.5 would become 0
    // to 2. The pair is therefore only meaningful for parameters read through whole() or for
    // ranges with whole ends.
    int wholeLow = 0, wholeHigh = 0; // choices and stepped floats
    float fallback = 0.0f;           // the default, for a missing parameter
};

// Filled during static initialisation, so parameterInfo() has to work at that point, before any
// snapshot is converted.
const std::array<SnapshotRange, zorvel::engineParameterCount> snapshotRanges = []
{
    std::array<SnapshotRange, zorvel::engineParameterCount> ranges {};
    for (int i = 0; i < zorvel::engineParameterCount; ++i)
    {
        const auto& info = zorvel::parameterInfo (i);
        auto& r = ranges[(size_t) i];
        r.low = (float) info.start;
        r.high = (float) info.end;
        // A choice is limited by its list and not by start and end: a list of four entries gives 0
        // to 3.
        r.wholeLow = info.kind == zorvel::ParamKind::choice ? 0 : (int) info.start;
        r.wholeHigh = info.kind == zorvel::ParamKind::choice ? info.choices->size - 1 : (int) info.end;
        r.fallback = (float) info.defaultValue;
    }
    return ranges;
}();

/** Reads the snapshot's parameter values, held to each parameter's range; a parameter
    that is missing reads as its default. Ranges and defaults come from the parameter table. */
struct ParameterReader
{
    const zorvel::ParameterSnapshot& snapshot;

    // The enum value is used directly as the index, so Param has to follow the same order as
    // parameterInfo() and the snapshot's arrays.
    static const SnapshotRange& rangeOf (Param p) noexcept { return snapshotRanges[(size_t) p]; }
    bool present (Param p) const noexcept { return snapshot.present[(size_t) p]; }
    // Raw value without a presence check. A missing parameter holds 0 here and not its default, so
    // the readers below test present() first.
    float value (Param p) const noexcept { return snapshot.values[(size_t) p]; }

    /** A float parameter within its range. */
    float real (Param p) const noexcept
    {
        const auto& range = rangeOf (p);
        return present (p) ? juce::jlimit (range.low, range.high, value (p)) : range.fallback;
    }

    /** A float parameter as it stands, without its range. */
    float unclamped (Param p) const noexcept
    {
        // The renderer can receive values beyond the table's range through this one, so code using
        // such a field can't rely on that range.
        return present (p) ? value (p) : rangeOf (p).fallback;
    }

    /** A choice index or a stepped float as a whole number within its range, or up to `highest`. */
    int whole (Param p, int highest = std::numeric_limits<int>::max()) const noexcept
    {
        const auto& range = rangeOf (p);
        // Rounds first and limits afterwards, so 2.6 reads as 3, and 12 with a highest of 9 reads
        // as 9. The default is only rounded and not held to highest, and highest must not lie
        // below the parameter's lowest value.
        return present (p) ? juce::jlimit (range.wholeLow, std::min (highest, range.wholeHigh), juce::roundToInt (value (p)))
                           : juce::roundToInt (range.fallback);
    }

    bool flag (Param p) const noexcept
    {
        // Switches arrive as floats; 0.5 and above counts as on, for the default as well.
        return (present (p) ? value (p) : rangeOf (p).fallback) >= 0.5f;
    }
};

// Filled by position at the calls below. The first eight members share one type, so a swapped pair
// would still compile and read the wrong parameter.
struct LfoParams { Param rate, sync, division, phase, wave, depth, polarity, target; int ownRateTarget; };

// Points into the record being built and is used only during the readLfo() call. The order mirrors
// LfoParams.
struct LfoFields { float* rate; bool* sync; int* division; float* phase; int* wave; float* depth; bool* unipolar; int* target; };

/** Reads one LFO's group; a target naming the LFO's own rate becomes Pitch. */
void readLfo (const ParameterReader& r, const LfoParams& p, LfoFields f)
{
    *f.rate = r.real (p.rate);
    *f.sync = r.flag (p.sync);
    *f.division = r.whole (p.division);
    *f.phase = r.real (p.phase);
    *f.wave = r.whole (p.wave);
    *f.depth = r.real (p.depth);
    *f.unipolar = r.whole (p.polarity) == 1;
    // Only a direct self-reference is replaced. LFO 1 aimed at modLfo1Rate is stored as 0, while
    // LFO 2 aimed at modLfo1Rate keeps its target, so LFOs can still modulate each other's rates.
    const int target = r.whole (p.target);
    *f.target = target == p.ownRateTarget ? 0 : target;
}
} // namespace

// Each load is atomic by itself, but the set is not: a change arriving during the loop may show in
// some values and not in others. The level is loaded first because it sets how many entries
// follow.
void zorvel::EngineShared::readParameterSnapshot (ParameterSnapshot& snapshot) const noexcept
{
    snapshot.catLevel = whiskelModeActive.load (std::memory_order_relaxed);
    snapshot.sampleRate = engineSampleRate.load (std::memory_order_relaxed);
    snapshot.bpm = hostBpm.load (std::memory_order_relaxed);

    // Below the cat level only the level's own parameters, which come first, are read.
    snapshot.count = snapshot.catLevel ? engineParameterCount : ParameterSnapshot::baseLevelCount;
    for (int i = 0; i < snapshot.count; ++i)
    {
        // A null pointer marks a parameter as missing. Its value is still written as 0, so that
        // the byte comparison in sameAs() sees defined contents.
        const auto* v = rawParameters[(size_t) i];
        snapshot.present[(size_t) i] = v != nullptr;
        snapshot.values[(size_t) i] = v != nullptr ? v->load (std::memory_order_relaxed) : 0.0f;
    }
}

// Compares parameter values by their bits, so 0.0 and -0.0 count as different while identical NaNs
// count as equal. Entries past count are ignored. The count is tested first, which keeps both
// memcmp calls to a length the two snapshots share.
bool zorvel::ParameterSnapshot::sameAs (const ParameterSnapshot& other) const noexcept
{
    return count == other.count && catLevel == other.catLevel && sampleRate == other.sampleRate && bpm == other.bpm
           && std::memcmp (values.data(), other.values.data(), sizeof (float) * (size_t) count) == 0
           && std::memcmp (present.data(), other.present.data(), sizeof (bool) * (size_t) count) == 0;
}

zorvel::RenderSettings zorvel::EngineShared::captureRenderSettings() const noexcept
{
    ParameterSnapshot snapshot;
    readParameterSnapshot (snapshot);
    return renderSettingsFrom (snapshot);
}

// The fields read at every level come from the parameters a base-level snapshot holds.
static_assert (std::max ({ (int) Param::startPitch, (int) Param::waveform, (int) Param::endPitch, (int) Param::octave,
                           (int) Param::dropTime, (int) Param::dropSync, (int) Param::dropDivision, (int) Param::curve,
                           (int) Param::dropShape, (int) Param::attackTime, (int) Param::attackCurve, (int) Param::releaseTime,
                           (int) Param::releaseCurve, (int) Param::outputGain, (int) Param::limiterAmount,
                           (int) Param::limiterMode })
                   < zorvel::ParameterSnapshot::baseLevelCount,
               "a base-level snapshot holds every parameter of the base level");

zorvel::RenderSettings zorvel::renderSettingsFrom (const ParameterSnapshot& snapshot) noexcept
{
    // Value-initialised, so that two records of the same values hold the same bytes.
    auto s = RenderSettings();
    const ParameterReader r { snapshot };

    s.whiskelModeActive = snapshot.catLevel;

    const double sr = snapshot.sampleRate;
    // One-pole smoothing step for a time constant of 35 ms. At 48 kHz that is 1 - exp (-1 / 1680),
    // about 0.000595. Rates of 1000 Hz or less, including an unset 0, take the value that belongs
    // to 44.1 kHz.
    s.smoothingCoefficient = sr > 1000.0 ? 1.0f - std::exp (-1.0f / (0.035f * (float) sr)) : 0.00064766407f;

    s.waveform = r.whole (Param::waveform, s.whiskelModeActive ? 29 : 9); // the cat waveforms need the cat level
    s.startPitch = r.unclamped (Param::startPitch);
    s.endPitch = r.unclamped (Param::endPitch);
    s.octave = r.whole (Param::octave);

    // The tempo division is resolved to seconds here, so readers of dropTime need not know whether
    // sync is on. The delay, LFO, envelope and step divisions further down are passed on
    // unresolved beside their sync flags.
    if (r.flag (Param::dropSync))
        s.dropTime = (float) zorvel::divisionSeconds (r.whole (Param::dropDivision), snapshot.bpm);
    else
        s.dropTime = r.unclamped (Param::dropTime);

    s.curve = r.real (Param::curve);
    // Maps the curve to a power symmetrically around 1: a curve of 0 gives 1, 1 gives about 5.66
    // and -1 about 0.18.
    s.curveExponent = std::pow (2.0f, 2.5f * s.curve);
    s.dropShape = r.whole (Param::dropShape);
    s.attackTime = r.real (Param::attackTime);
    s.attackCurve = r.real (Param::attackCurve);
    s.releaseTime = r.real (Param::releaseTime);
    s.releaseCurve = r.real (Param::releaseCurve);
    s.outputGain = r.real (Param::outputGain);
    s.limiterAmount = r.real (Param::limiterAmount);
    s.limiterMode = r.whole (Param::limiterMode);

    // The remaining fields keep their initial values. The return is also required, since a
    // base-level snapshot has not filled the entries read below. A parameter whose read moves
    // above this point must be added to the static_assert.
    if (! s.whiskelModeActive)
        return s;

    s.grainAttack = r.real (Param::grainAttack);
    s.grainHold = r.real (Param::grainHold);
    s.grainSpacing = r.real (Param::grainSpacing);
    s.waveSpacing = r.real (Param::waveSpacing);
    s.grainAttackAlt = r.flag (Param::grainAttackAlt);
    s.grainSpacingAlt = r.flag (Param::grainSpacingAlt);
    s.grainHoldAlt = r.flag (Param::grainHoldAlt);
    s.waveSpacingAlt = r.flag (Param::waveSpacingAlt);
    s.grainPitchJitter = r.real (Param::grainPitchJitter);
    s.grainScan = r.real (Param::grainScan);
    s.grainSpread = r.real (Param::grainSpread);
    s.grainDensity = r.real (Param::grainDensity);

    s.filterCutoff = r.real (Param::filterCutoff);
    s.filterResonance = r.real (Param::filterResonance);
    s.filterDrive = r.real (Param::filterDrive);
    s.filterMix = r.real (Param::filterMix);
    s.filterType = r.whole (Param::filterType);
    s.filterCutoffAlt = r.flag (Param::filterCutoffAlt);
    s.filterResonanceAlt = r.flag (Param::filterResonanceAlt);
    s.filterDriveAlt = r.flag (Param::filterDriveAlt);
    s.filterMixAlt = r.flag (Param::filterMixAlt);
    s.filterAutoModAmount = r.real (Param::filterAutoModAmount);
    // The sign matters: postfx::autoModFrequency() takes a negative rate as a choice of tempo
    // division.
    s.filterAutoModRate = r.real (Param::filterAutoModRate);
    s.filterAutoModShape = r.whole (Param::filterAutoModShape);
    s.filterContext = r.real (Param::filterContext);

    // The shared, left and right values are all copied whichever are in use;
    // postfx::unmodulatedDelaySides() later picks between them by the sync, stereo and alternate
    // switches.
    s.delayTime = r.real (Param::delayTime);
    s.delaySync = r.flag (Param::delaySync);
    s.delayDivision = r.whole (Param::delayDivision);
    s.delayFeedback = r.real (Param::delayFeedback);
    s.delayMix = r.real (Param::delayMix);
    s.delayDjFilter = r.real (Param::delayDjFilter);
    s.delayPingPong = r.flag (Param::delayPingPong);
    s.delayStereoMode = r.flag (Param::delayStereoMode);
    s.delayTimeStereoAlt = r.flag (Param::delayTimeStereoAlt);
    s.delayFeedbackStereoAlt = r.flag (Param::delayFeedbackStereoAlt);
    s.delayDjStereoAlt = r.flag (Param::delayDjStereoAlt);
    s.delayTimeL = r.real (Param::delayTimeL);
    s.delayTimeR = r.real (Param::delayTimeR);
    s.delayMixL = r.real (Param::delayMixL);
    s.delayMixR = r.real (Param::delayMixR);
    s.delayFeedbackL = r.real (Param::delayFeedbackL);
    s.delayFeedbackR = r.real (Param::delayFeedbackR);
    s.delayDjFilterL = r.real (Param::delayDjFilterL);
    s.delayDjFilterR = r.real (Param::delayDjFilterR);
    s.delayPanL = r.real (Param::delayPanL);
    s.delayPanR = r.real (Param::delayPanR);
    s.delayDivisionL = r.whole (Param::delayDivisionL);
    s.delayDivisionR = r.whole (Param::delayDivisionR);
    s.delaySmoothingL = r.whole (Param::delaySmoothingL);
    s.delaySmoothingR = r.whole (Param::delaySmoothingR);
    s.delayWarbleL = r.real (Param::delayWarbleL);
    s.delayWarbleR = r.real (Param::delayWarbleR);

    s.reverbSize = r.real (Param::reverbSize);
    s.reverbDecay = r.real (Param::reverbDecay);
    // Places the decay on a logarithmic 0 to 1 scale. The divisor is ln (200), so 0.1 gives 0, 20
    // gives 1 and 2 gives about 0.57; decays outside that span are held at the ends.
    s.reverbDecayNorm = juce::jlimit (0.0f, 1.0f, std::log (s.reverbDecay / 0.1f) / 5.2983174f);
    s.reverbRoom = r.whole (Param::reverbRoom);
    s.reverbMix = r.real (Param::reverbMix);
    s.reverbSizeAlt = r.flag (Param::reverbSizeAlt);
    s.reverbRoomAlt = r.flag (Param::reverbRoomAlt);
    s.reverbDecayAlt = r.flag (Param::reverbDecayAlt);
    s.reverbMixAlt = r.flag (Param::reverbMixAlt);
    s.reverbBend = r.real (Param::reverbBend);
    s.reverbPredelay = r.real (Param::reverbPredelay);
    s.reverbDamp = r.real (Param::reverbDamp);
    s.reverbWidth = r.real (Param::reverbWidth);

    readLfo (r, { Param::lfo1Rate, Param::lfo1Sync, Param::lfo1Division, Param::lfo1Phase, Param::lfo1Wave,
                  Param::lfo1Depth, Param::lfo1Polarity, Param::lfo1Target, zorvel::modLfo1Rate },
             LfoFields { &s.lfo1Rate, &s.lfo1Sync, &s.lfo1Division, &s.lfo1Phase, &s.lfo1Wave, &s.lfo1Depth, &s.lfo1Unipolar, &s.lfo1Target });
    readLfo (r, { Param::lfo2Rate, Param::lfo2Sync, Param::lfo2Division, Param::lfo2Phase, Param::lfo2Wave,
                  Param::lfo2Depth, Param::lfo2Polarity, Param::lfo2Target, zorvel::modLfo2Rate },
             LfoFields { &s.lfo2Rate, &s.lfo2Sync, &s.lfo2Division, &s.lfo2Phase, &s.lfo2Wave, &s.lfo2Depth, &s.lfo2Unipolar, &s.lfo2Target });
    readLfo (r, { Param::lfo3Rate, Param::lfo3Sync, Param::lfo3Division, Param::lfo3Phase, Param::lfo3Wave,
                  Param::lfo3Depth, Param::lfo3Polarity, Param::lfo3Target, zorvel::modLfo3Rate },
             LfoFields { &s.lfo3Rate, &s.lfo3Sync, &s.lfo3Division, &s.lfo3Phase, &s.lfo3Wave, &s.lfo3Depth, &s.lfo3Unipolar, &s.lfo3Target });
    readLfo (r, { Param::lfo4Rate, Param::lfo4Sync, Param::lfo4Division, Param::lfo4Phase, Param::lfo4Wave,
                  Param::lfo4Depth, Param::lfo4Polarity, Param::lfo4Target, zorvel::modLfo4Rate },
             LfoFields { &s.lfo4Rate, &s.lfo4Sync, &s.lfo4Division, &s.lfo4Phase, &s.lfo4Wave, &s.lfo4Depth, &s.lfo4Unipolar, &s.lfo4Target });

    s.modEnvAttack = r.real (Param::modEnvAttack);
    s.modEnvAttackSync = r.flag (Param::modEnvAttackSync);
    s.modEnvAttackDivision = r.whole (Param::modEnvAttackDivision);
    s.modEnvRelease = r.real (Param::modEnvRelease);
    s.modEnvReleaseSync = r.flag (Param::modEnvReleaseSync);
    s.modEnvReleaseDivision = r.whole (Param::modEnvReleaseDivision);
    s.modEnvAmount = r.real (Param::modEnvAmount);
    s.modEnvMode = r.whole (Param::modEnvMode);
    // Stored as chosen, like stepTarget below; the replacement of a target in readLfo() applies to
    // the LFOs only.
    s.modEnvTarget = r.whole (Param::modEnvTarget);

    s.stepRate = r.real (Param::stepRate);
    s.stepSync = r.flag (Param::stepSync);
    s.stepDivision = r.whole (Param::stepDivision);
    s.stepDepth = r.real (Param::stepDepth);
    s.stepPattern = r.whole (Param::stepPattern);
    s.stepTarget = r.whole (Param::stepTarget);
    return s;
}
