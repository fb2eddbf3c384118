#include "engine/PluginProcessor.h"

#include <cmath>

namespace zorvel
{
double divisionSeconds (int divisionIndex, double bpm) noexcept
{
    const double tempo = (std::isfinite (bpm) && bpm > 0.0) ? bpm : 120.0;
    const auto index = (size_t) juce::jlimit (0, (int) divisionQuarterNotes.size() - 1, divisionIndex);
    return 60.0 / juce::jlimit (20.0, 400.0, tempo) * divisionQuarterNotes[index];
}
} // namespace zorvel

namespace
{
using zorvel::Param;

/** Reads the cached parameter values, falling back to a default where a value is missing. */
struct ParameterReader
{
    const std::array<std::atomic<float>*, zorvel::engineParameterCount>& raw;

    const std::atomic<float>* slot (Param p) const noexcept { return raw[(size_t) p]; }

    float real (Param p, float fallback, float lo, float hi) const noexcept
    {
        const auto* v = slot (p);
        return v != nullptr ? juce::jlimit (lo, hi, v->load (std::memory_order_relaxed)) : fallback;
    }

    float unclamped (Param p, float fallback) const noexcept
    {
        const auto* v = slot (p);
        return v != nullptr ? v->load (std::memory_order_relaxed) : fallback;
    }

    int whole (Param p, int fallback, int lo, int hi) const noexcept
    {
        const auto* v = slot (p);
        return v != nullptr ? juce::jlimit (lo, hi, juce::roundToInt (v->load (std::memory_order_relaxed))) : fallback;
    }

    bool flag (Param p, bool fallback) const noexcept
    {
        const auto* v = slot (p);
        return v != nullptr ? v->load (std::memory_order_relaxed) >= 0.5f : fallback;
    }
};

struct LfoParams { Param rate, sync, division, phase, wave, depth, polarity, target; int ownRateTarget; };

struct LfoFields { float* rate; bool* sync; int* division; float* phase; int* wave; float* depth; bool* unipolar; int* target; };

/** Reads one LFO's group; a target naming the LFO's own rate becomes Pitch. */
void readLfo (const ParameterReader& r, const LfoParams& p, LfoFields f)
{
    *f.rate = r.real (p.rate, *f.rate, 0.02f, 22000.0f);
    *f.sync = r.flag (p.sync, false);
    *f.division = r.whole (p.division, *f.division, 0, 19);
    *f.phase = r.real (p.phase, 0.0f, 0.0f, 360.0f);
    *f.wave = r.whole (p.wave, *f.wave, 0, 5);
    *f.depth = r.real (p.depth, 0.0f, -1.0f, 1.0f);
    *f.unipolar = r.whole (p.polarity, 0, 0, 1) == 1;
    const int target = r.whole (p.target, 0, 0, 26);
    *f.target = target == p.ownRateTarget ? 0 : target;
}
} // namespace

ZorvelAudioProcessor::RenderSettings ZorvelAudioProcessor::captureRenderSettings() const
{
    RenderSettings s;
    const ParameterReader r { rawParameters };

    s.whiskelModeActive = whiskelModeActive.load (std::memory_order_relaxed);

    const double sr = engineSampleRate.load (std::memory_order_relaxed);
    s.smoothingCoefficient = sr > 1000.0 ? 1.0f - std::exp (-1.0f / (0.035f * (float) sr)) : 0.00064766407f;

    s.waveform = r.whole (Param::waveform, 0, 0, s.whiskelModeActive ? 29 : 9);
    s.startPitch = r.unclamped (Param::startPitch, -12.0f);
    s.endPitch = r.unclamped (Param::endPitch, -48.0f);
    s.octave = r.whole (Param::octave, 0, -3, 3);

    if (r.flag (Param::dropSync, false))
        s.dropTime = (float) zorvel::divisionSeconds (r.whole (Param::dropDivision, 6, 0, 18), hostBpm.load (std::memory_order_relaxed));
    else
        s.dropTime = r.unclamped (Param::dropTime, 2.43f);

    s.curve = r.real (Param::curve, -0.75f, -1.0f, 1.0f);
    s.curveExponent = std::pow (2.0f, 2.5f * s.curve);
    s.dropShape = r.whole (Param::dropShape, 0, 0, 5);
    s.attackTime = r.real (Param::attackTime, 0.008f, 0.0f, 2.0f);
    s.attackCurve = r.real (Param::attackCurve, 0.0f, -1.0f, 1.0f);
    s.releaseTime = r.real (Param::releaseTime, 0.1f, 0.01f, 5.0f);
    s.releaseCurve = r.real (Param::releaseCurve, 0.0f, -1.0f, 1.0f);
    s.outputGain = r.real (Param::outputGain, -7.5f, -24.0f, 6.0f);
    s.limiterAmount = r.real (Param::limiterAmount, 0.5f, 0.0f, 1.0f);
    s.limiterMode = r.whole (Param::limiterMode, 2, 0, 2);

    if (! s.whiskelModeActive)
        return s;

    s.grainAttack = r.real (Param::grainAttack, 0.016f, 0.001f, 0.2f);
    s.grainHold = r.real (Param::grainHold, 0.032f, 0.001f, 0.25f);
    s.grainSpacing = r.real (Param::grainSpacing, 100.0f, 25.0f, 300.0f);
    s.waveSpacing = r.real (Param::waveSpacing, 100.0f, -300.0f, 300.0f);
    s.grainAttackAlt = r.flag (Param::grainAttackAlt, false);
    s.grainSpacingAlt = r.flag (Param::grainSpacingAlt, false);
    s.grainHoldAlt = r.flag (Param::grainHoldAlt, false);
    s.waveSpacingAlt = r.flag (Param::waveSpacingAlt, false);
    s.grainPitchJitter = r.real (Param::grainPitchJitter, 0.0f, 0.0f, 24.0f);
    s.grainScan = r.real (Param::grainScan, 0.0f, -1.0f, 1.0f);
    s.grainSpread = r.real (Param::grainSpread, 0.0f, 0.0f, 1.0f);
    s.grainDensity = r.real (Param::grainDensity, 100.0f, 25.0f, 400.0f);

    s.filterCutoff = r.real (Param::filterCutoff, 20000.0f, 20.0f, 20000.0f);
    s.filterResonance = r.real (Param::filterResonance, 0.0f, 0.0f, 1.0f);
    s.filterDrive = r.real (Param::filterDrive, 0.0f, 0.0f, 1.0f);
    s.filterMix = r.real (Param::filterMix, 0.0f, 0.0f, 1.0f);
    s.filterType = r.whole (Param::filterType, 0, 0, 7);
    s.filterCutoffAlt = r.flag (Param::filterCutoffAlt, false);
    s.filterResonanceAlt = r.flag (Param::filterResonanceAlt, false);
    s.filterDriveAlt = r.flag (Param::filterDriveAlt, false);
    s.filterMixAlt = r.flag (Param::filterMixAlt, false);
    s.filterAutoModAmount = r.real (Param::filterAutoModAmount, 0.0f, 0.0f, 1.0f);
    s.filterAutoModRate = r.real (Param::filterAutoModRate, 0.0f, -13.0f, 20.0f);
    s.filterAutoModShape = r.whole (Param::filterAutoModShape, 0, 0, 4);
    s.filterContext = r.real (Param::filterContext, 0.0f, 0.0f, 1.0f);

    s.delayTime = r.real (Param::delayTime, 0.25f, 0.005f, 2.0f);
    s.delaySync = r.flag (Param::delaySync, false);
    s.delayDivision = r.whole (Param::delayDivision, 4, 0, 18);
    s.delayFeedback = r.real (Param::delayFeedback, 0.25f, 0.0f, 0.95f);
    s.delayMix = r.real (Param::delayMix, 0.0f, 0.0f, 1.0f);
    s.delayDjFilter = r.real (Param::delayDjFilter, 0.0f, -1.0f, 1.0f);
    s.delayPingPong = r.flag (Param::delayPingPong, false);
    s.delayStereoMode = r.flag (Param::delayStereoMode, false);
    s.delayTimeStereoAlt = r.flag (Param::delayTimeStereoAlt, false);
    s.delayFeedbackStereoAlt = r.flag (Param::delayFeedbackStereoAlt, false);
    s.delayDjStereoAlt = r.flag (Param::delayDjStereoAlt, false);
    s.delayTimeL = r.real (Param::delayTimeL, 0.25f, 0.005f, 2.0f);
    s.delayTimeR = r.real (Param::delayTimeR, 0.375f, 0.005f, 2.0f);
    s.delayMixL = r.real (Param::delayMixL, 0.0f, 0.0f, 1.0f);
    s.delayMixR = r.real (Param::delayMixR, 0.0f, 0.0f, 1.0f);
    s.delayFeedbackL = r.real (Param::delayFeedbackL, 0.25f, 0.0f, 0.95f);
    s.delayFeedbackR = r.real (Param::delayFeedbackR, 0.25f, 0.0f, 0.95f);
    s.delayDjFilterL = r.real (Param::delayDjFilterL, 0.0f, -1.0f, 1.0f);
    s.delayDjFilterR = r.real (Param::delayDjFilterR, 0.0f, -1.0f, 1.0f);
    s.delayPanL = r.real (Param::delayPanL, -1.0f, -1.0f, 1.0f);
    s.delayPanR = r.real (Param::delayPanR, 1.0f, -1.0f, 1.0f);
    s.delayDivisionL = r.whole (Param::delayDivisionL, 4, 0, 18);
    s.delayDivisionR = r.whole (Param::delayDivisionR, 5, 0, 18);
    s.delaySmoothingL = r.whole (Param::delaySmoothingL, 0, 0, 2);
    s.delaySmoothingR = r.whole (Param::delaySmoothingR, 0, 0, 2);
    s.delayWarbleL = r.real (Param::delayWarbleL, 0.0f, 0.0f, 1.0f);
    s.delayWarbleR = r.real (Param::delayWarbleR, 0.0f, 0.0f, 1.0f);

    s.reverbSize = r.real (Param::reverbSize, 0.35f, 0.0f, 1.0f);
    s.reverbDecay = r.real (Param::reverbDecay, 1.8f, 0.1f, 20.0f);
    s.reverbDecayNorm = juce::jlimit (0.0f, 1.0f, std::log (s.reverbDecay / 0.1f) / 5.2983174f);
    s.reverbRoom = r.whole (Param::reverbRoom, 0, 0, 11);
    s.reverbMix = r.real (Param::reverbMix, 0.0f, 0.0f, 1.0f);
    s.reverbSizeAlt = r.flag (Param::reverbSizeAlt, false);
    s.reverbRoomAlt = r.flag (Param::reverbRoomAlt, false);
    s.reverbDecayAlt = r.flag (Param::reverbDecayAlt, false);
    s.reverbMixAlt = r.flag (Param::reverbMixAlt, false);
    s.reverbBend = r.real (Param::reverbBend, 0.0f, -12.0f, 12.0f);
    s.reverbPredelay = r.real (Param::reverbPredelay, 0.0f, 0.0f, 0.5f);
    s.reverbDamp = r.real (Param::reverbDamp, 0.45f, 0.0f, 1.0f);
    s.reverbWidth = r.real (Param::reverbWidth, 1.0f, 0.0f, 2.0f);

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

    s.modEnvAttack = r.real (Param::modEnvAttack, 0.05f, 0.001f, 5.0f);
    s.modEnvAttackSync = r.flag (Param::modEnvAttackSync, false);
    s.modEnvAttackDivision = r.whole (Param::modEnvAttackDivision, 0, 0, 18);
    s.modEnvRelease = r.real (Param::modEnvRelease, 0.5f, 0.005f, 10.0f);
    s.modEnvReleaseSync = r.flag (Param::modEnvReleaseSync, false);
    s.modEnvReleaseDivision = r.whole (Param::modEnvReleaseDivision, 6, 0, 18);
    s.modEnvAmount = r.real (Param::modEnvAmount, 0.0f, -1.0f, 1.0f);
    s.modEnvMode = r.whole (Param::modEnvMode, 1, 0, 2);
    s.modEnvTarget = r.whole (Param::modEnvTarget, 0, 0, 26);

    s.stepRate = r.real (Param::stepRate, 2.0f, 0.1f, 30.0f);
    s.stepSync = r.flag (Param::stepSync, true);
    s.stepDivision = r.whole (Param::stepDivision, 4, 0, 18);
    s.stepDepth = r.real (Param::stepDepth, 0.0f, -1.0f, 1.0f);
    s.stepPattern = r.whole (Param::stepPattern, 0, 0, 5);
    s.stepTarget = r.whole (Param::stepTarget, 0, 0, 26);
    return s;
}
