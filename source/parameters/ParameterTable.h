#pragma once

#include "ChoiceLists.h"

namespace zorvel
{
/** Every host parameter, in host order. The value is the parameter's position
    from 0 and also its slot in the processor's table of cached values. */
enum class Param : int
{
    startPitch,
    waveform,
    endPitch,
    octave,
    dropTime,
    dropSync,
    dropDivision,
    curve,
    dropShape,
    attackTime,
    attackCurve,
    releaseTime,
    releaseCurve,
    outputGain,
    limiterAmount,
    limiterMode,
    grainAttack,
    grainHold,
    grainSpacing,
    waveSpacing,
    grainAttackAlt,
    grainSpacingAlt,
    grainHoldAlt,
    waveSpacingAlt,
    grainPitchJitter,
    grainScan,
    grainSpread,
    grainDensity,
    filterCutoff,
    filterResonance,
    filterDrive,
    filterMix,
    filterType,
    filterCutoffAlt,
    filterResonanceAlt,
    filterDriveAlt,
    filterMixAlt,
    filterAutoModAmount,
    filterAutoModRate,
    filterAutoModShape,
    filterContext,
    delayTime,
    delaySync,
    delayDivision,
    delayFeedback,
    delayMix,
    delayDjFilter,
    delayPingPong,
    delayStereoMode,
    delayTimeStereoAlt,
    delayFeedbackStereoAlt,
    delayDjStereoAlt,
    delayTimeL,
    delayTimeR,
    delayMixL,
    delayMixR,
    delayFeedbackL,
    delayFeedbackR,
    delayDjFilterL,
    delayDjFilterR,
    delayPanL,
    delayPanR,
    delaySmoothingL,
    delaySmoothingR,
    delayWarbleL,
    delayWarbleR,
    reverbSize,
    reverbDecay,
    reverbRoom,
    reverbMix,
    reverbSizeAlt,
    reverbRoomAlt,
    reverbDecayAlt,
    reverbMixAlt,
    reverbBend,
    reverbPredelay,
    reverbDamp,
    reverbWidth,
    lfo1Rate,
    lfo1Sync,
    lfo1Division,
    lfo1Phase,
    lfo1Wave,
    lfo1Depth,
    lfo1Target,
    lfo2Rate,
    lfo2Sync,
    lfo2Division,
    lfo2Phase,
    lfo2Wave,
    lfo2Depth,
    lfo2Target,
    modEnvAttack,
    modEnvRelease,
    modEnvAmount,
    modEnvTarget,
    stepRate,
    stepSync,
    stepDivision,
    stepDepth,
    stepPattern,
    stepTarget,
    delayDivisionL,
    delayDivisionR,
    lfo3Rate,
    lfo3Sync,
    lfo3Division,
    lfo3Phase,
    lfo3Wave,
    lfo3Depth,
    lfo3Target,
    lfo4Rate,
    lfo4Sync,
    lfo4Division,
    lfo4Phase,
    lfo4Wave,
    lfo4Depth,
    lfo4Target,
    lfo1Polarity,
    lfo1DepthAlt,
    lfo2Polarity,
    lfo2DepthAlt,
    lfo3Polarity,
    lfo3DepthAlt,
    lfo4Polarity,
    lfo4DepthAlt,
    modEnvMode,
    modEnvAmountAlt,
    modEnvAttackSync,
    modEnvAttackDivision,
    modEnvReleaseSync,
    modEnvReleaseDivision,
    gyrabbleSparkSpeed,
    gyrabbleSparkLifetime,
    gyrabbleSparkDamage,
    gyrabbleSparkAmount,
    gyrabbleSparkDuality,
};

inline constexpr int parameterCount = 137;

/** The engine reads every parameter except the five spark settings of the game
    level, which are the last five in host order. */
inline constexpr int engineParameterCount = 132;

static_assert (static_cast<int> (Param::gyrabbleSparkDuality) + 1 == parameterCount, "Param names every parameter");
static_assert (static_cast<int> (Param::gyrabbleSparkSpeed) == engineParameterCount, "the spark settings come last");

enum class ParamKind { floating, choice, boolean };

struct ParameterInfo
{
    const char* id;
    const char* name;
    ParamKind kind;
    double start, end, step;   // floats only; step 0 means continuous
    double centre;             // continuous floats: the value at normalised 0.5
    double defaultValue;       // real units: the value, the choice index, or 0/1
    const ChoiceList* choices; // choices only
};

/** The 137 parameters in host order. */
const ParameterInfo& parameterInfo (Param p) noexcept;
const ParameterInfo& parameterInfo (int index) noexcept;

/** Position of an identifier in host order, or -1. */
int parameterIndexOf (const char* id) noexcept;

inline const char* paramId (Param p) noexcept { return parameterInfo (p).id; }
} // namespace zorvel
