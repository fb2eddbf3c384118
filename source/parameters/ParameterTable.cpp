/*
 * Defines the parameters in one constant table and looks them up by position or by id. A row's
 * position is its index: createParameterLayout walks the rows from 0 upwards to build the host
 * parameters, and the Param overload turns an enumerator into the same number. Text ids go through
 * parameterIndexOf, whose result can be passed to parameterInfo once it is known not to be -1.
 * Choice rows point at ChoiceList views, which point at the name arrays in ChoiceLists.h, so no
 * names are copied here. The table and views are constant, so lookups from several threads need no
 * lock.
 */
#include "ParameterTable.h"

#include <cstring>
#include <iterator>

namespace zorvel
{
namespace
{
using Kind = ParamKind;

// Lists are referenced through views so that one table column can hold lists of any length.
const ChoiceList waveformList { waveformNames }, curveTypeList { curveTypeNames }, divisionList { divisionNames },
    lfoDivisionList { lfoDivisionNames }, limiterModeList { limiterModeNames }, filterTypeList { filterTypeNames },
    autoModShapeList { autoModShapeNames }, delaySmoothingList { delaySmoothingNames }, reverbRoomList { reverbRoomNames },
    lfoWaveList { lfoWaveNames }, lfoPolarityList { lfoPolarityNames }, modEnvModeList { modEnvModeNames },
    stepPatternList { stepPatternNames }, modTargetList { modTargetNames };

//  id, display name, kind, start, end, step, centre, default, choices
const ParameterInfo table[] = {
    { "startPitch", "Start Pitch", Kind::floating, -72, 36, 1, 0, -12, nullptr },
    { "waveform", "Waveform", Kind::choice, 0, 0, 0, 0, 0, &waveformList },
    { "endPitch", "End Pitch", Kind::floating, -84, 24, 1, 0, -48, nullptr },
    { "octave", "Octave", Kind::floating, -3, 3, 1, 0, 0, nullptr },
    { "dropTime", "Drop Time", Kind::floating, 0.05, 30, 0, 2.43, 2.43, nullptr },
    { "dropSync", "Drop Time Sync", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "dropDivision", "Drop Division", Kind::choice, 0, 0, 0, 0, 6, &divisionList },
    { "curve", "Drop Curve", Kind::floating, -1, 1, 0.001, 0, -0.75, nullptr },
    { "dropShape", "Curve Type", Kind::choice, 0, 0, 0, 0, 0, &curveTypeList },
    { "attackTime", "Attack", Kind::floating, 0, 2, 0, 0.08, 0.008, nullptr },
    { "attackCurve", "Attack Curve", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "releaseTime", "Release", Kind::floating, 0.01, 5, 0, 0.32, 0.1, nullptr },
    { "releaseCurve", "Release Curve", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "outputGain", "Output", Kind::floating, -24, 6, 0.01, 0, -7.5, nullptr },
    { "limiterAmount", "Limiter", Kind::floating, 0, 1, 0.001, 0, 0.5, nullptr },
    { "limiterMode", "Limiter Mode", Kind::choice, 0, 0, 0, 0, 2, &limiterModeList },
    { "grainAttack", "Grain Attack", Kind::floating, 0.001, 0.2, 0, 0.016, 0.016, nullptr },
    { "grainHold", "Grain Hold", Kind::floating, 0.001, 0.25, 0, 0.032, 0.032, nullptr },
    { "grainSpacing", "Grain Spacing", Kind::floating, 25, 300, 0.1, 0, 100, nullptr },
    { "waveSpacing", "Wave Spacing", Kind::floating, -300, 300, 0.1, 0, 100, nullptr },
    { "grainAttackAlt", "Grain Attack Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "grainSpacingAlt", "Grain Spacing Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "grainHoldAlt", "Grain Hold Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "waveSpacingAlt", "Wave Spacing Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "grainPitchJitter", "Pitch Jitter", Kind::floating, 0, 24, 0.01, 0, 0, nullptr },
    { "grainScan", "Scan", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "grainSpread", "Spread", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "grainDensity", "Density", Kind::floating, 25, 400, 0.1, 0, 100, nullptr },
    { "filterCutoff", "Filter Cutoff", Kind::floating, 20, 20000, 0, 1000, 20000, nullptr },
    { "filterResonance", "Filter Resonance", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "filterDrive", "Filter Drive", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "filterMix", "Filter Mix", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "filterType", "Filter Type", Kind::choice, 0, 0, 0, 0, 0, &filterTypeList },
    { "filterCutoffAlt", "Filter Cutoff Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "filterResonanceAlt", "Filter Resonance Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "filterDriveAlt", "Filter Drive Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "filterMixAlt", "Filter Mix Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "filterAutoModAmount", "Filter Auto Mod Amount", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "filterAutoModRate", "Filter Auto Mod Rate", Kind::floating, -13, 20, 0.01, 0, 0, nullptr },
    { "filterAutoModShape", "Filter Auto Mod Shape", Kind::choice, 0, 0, 0, 0, 0, &autoModShapeList },
    { "filterContext", "Filter Context", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "delayTime", "Delay Time", Kind::floating, 0.005, 2, 0, 0.25, 0.25, nullptr },
    { "delaySync", "Delay Sync", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "delayDivision", "Delay Division", Kind::choice, 0, 0, 0, 0, 4, &divisionList },
    { "delayFeedback", "Delay Feedback", Kind::floating, 0, 0.95, 0.001, 0, 0.25, nullptr },
    { "delayMix", "Delay Mix", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "delayDjFilter", "Delay DJ Filter", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "delayPingPong", "Delay Ping Pong", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "delayStereoMode", "Delay Stereo Mode", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "delayTimeStereoAlt", "Delay Time Stereo Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "delayFeedbackStereoAlt", "Delay Feedback Stereo Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "delayDjStereoAlt", "Delay DJ Stereo Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "delayTimeL", "Delay Left Time", Kind::floating, 0.005, 2, 0, 0.25, 0.25, nullptr },
    { "delayTimeR", "Delay Right Time", Kind::floating, 0.005, 2, 0, 0.375, 0.375, nullptr },
    { "delayMixL", "Delay Left Mix", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "delayMixR", "Delay Right Mix", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "delayFeedbackL", "Delay Left Feedback", Kind::floating, 0, 0.95, 0.001, 0, 0.25, nullptr },
    { "delayFeedbackR", "Delay Right Feedback", Kind::floating, 0, 0.95, 0.001, 0, 0.25, nullptr },
    { "delayDjFilterL", "Delay Left DJ Filter", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "delayDjFilterR", "Delay Right DJ Filter", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "delayPanL", "Delay Left Pan", Kind::floating, -1, 1, 0.001, 0, -1, nullptr },
    { "delayPanR", "Delay Right Pan", Kind::floating, -1, 1, 0.001, 0, 1, nullptr },
    { "delaySmoothingL", "Delay Left Smoothing", Kind::choice, 0, 0, 0, 0, 0, &delaySmoothingList },
    { "delaySmoothingR", "Delay Right Smoothing", Kind::choice, 0, 0, 0, 0, 0, &delaySmoothingList },
    { "delayWarbleL", "Delay Left Warble", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "delayWarbleR", "Delay Right Warble", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "reverbSize", "Reverb Size", Kind::floating, 0, 1, 0.001, 0, 0.35, nullptr },
    { "reverbDecay", "Reverb Decay", Kind::floating, 0.1, 20, 0, 1.8, 1.8, nullptr },
    { "reverbRoom", "Reverb Room", Kind::choice, 0, 0, 0, 0, 0, &reverbRoomList },
    { "reverbMix", "Reverb Mix", Kind::floating, 0, 1, 0.001, 0, 0, nullptr },
    { "reverbSizeAlt", "Reverb Size Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "reverbRoomAlt", "Reverb Room Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "reverbDecayAlt", "Reverb Decay Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "reverbMixAlt", "Reverb Mix Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "reverbBend", "Reverb Bend", Kind::floating, -12, 12, 0.01, 0, 0, nullptr },
    { "reverbPredelay", "Reverb Predelay", Kind::floating, 0, 0.5, 0.001, 0, 0, nullptr },
    { "reverbDamp", "Reverb Damp", Kind::floating, 0, 1, 0.001, 0, 0.45, nullptr },
    { "reverbWidth", "Reverb Huuuge Ay", Kind::floating, 0, 2, 0.001, 0, 1, nullptr },
    { "lfo1Rate", "LFO 1 Rate", Kind::floating, 0.02, 22000, 0, 0.5, 0.5, nullptr },
    { "lfo1Sync", "LFO 1 Sync", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "lfo1Division", "LFO 1 Division", Kind::choice, 0, 0, 0, 0, 6, &lfoDivisionList },
    { "lfo1Phase", "LFO 1 Phase", Kind::floating, 0, 360, 0.1, 0, 0, nullptr },
    { "lfo1Wave", "LFO 1 Wave", Kind::choice, 0, 0, 0, 0, 0, &lfoWaveList },
    { "lfo1Depth", "LFO 1 Depth", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "lfo1Target", "LFO 1 Target", Kind::choice, 0, 0, 0, 0, 0, &modTargetList },
    { "lfo2Rate", "LFO 2 Rate", Kind::floating, 0.02, 22000, 0, 0.17, 0.17, nullptr },
    { "lfo2Sync", "LFO 2 Sync", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "lfo2Division", "LFO 2 Division", Kind::choice, 0, 0, 0, 0, 7, &lfoDivisionList },
    { "lfo2Phase", "LFO 2 Phase", Kind::floating, 0, 360, 0.1, 0, 0, nullptr },
    { "lfo2Wave", "LFO 2 Wave", Kind::choice, 0, 0, 0, 0, 1, &lfoWaveList },
    { "lfo2Depth", "LFO 2 Depth", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "lfo2Target", "LFO 2 Target", Kind::choice, 0, 0, 0, 0, 0, &modTargetList },
    { "modEnvAttack", "Mod Env Attack", Kind::floating, 0.001, 5, 0, 0.05, 0.05, nullptr },
    { "modEnvRelease", "Mod Env Release", Kind::floating, 0.005, 10, 0, 0.5, 0.5, nullptr },
    { "modEnvAmount", "Mod Env Amount", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "modEnvTarget", "Mod Env Target", Kind::choice, 0, 0, 0, 0, 0, &modTargetList },
    { "stepRate", "Step Rate", Kind::floating, 0.1, 30, 0, 2, 2, nullptr },
    { "stepSync", "Step Sync", Kind::boolean, 0, 0, 0, 0, 1, nullptr },
    { "stepDivision", "Step Division", Kind::choice, 0, 0, 0, 0, 4, &divisionList },
    { "stepDepth", "Step Depth", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "stepPattern", "Step Pattern", Kind::choice, 0, 0, 0, 0, 0, &stepPatternList },
    { "stepTarget", "Step Target", Kind::choice, 0, 0, 0, 0, 0, &modTargetList },
    { "delayDivisionL", "Delay Left Sync Time", Kind::choice, 0, 0, 0, 0, 4, &divisionList },
    { "delayDivisionR", "Delay Right Sync Time", Kind::choice, 0, 0, 0, 0, 5, &divisionList },
    { "lfo3Rate", "LFO 3 Rate", Kind::floating, 0.02, 22000, 0, 0.31, 0.31, nullptr },
    { "lfo3Sync", "LFO 3 Sync", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "lfo3Division", "LFO 3 Division", Kind::choice, 0, 0, 0, 0, 5, &lfoDivisionList },
    { "lfo3Phase", "LFO 3 Phase", Kind::floating, 0, 360, 0.1, 0, 0, nullptr },
    { "lfo3Wave", "LFO 3 Wave", Kind::choice, 0, 0, 0, 0, 2, &lfoWaveList },
    { "lfo3Depth", "LFO 3 Depth", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "lfo3Target", "LFO 3 Target", Kind::choice, 0, 0, 0, 0, 0, &modTargetList },
    { "lfo4Rate", "LFO 4 Rate", Kind::floating, 0.02, 22000, 0, 0.73, 0.73, nullptr },
    { "lfo4Sync", "LFO 4 Sync", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "lfo4Division", "LFO 4 Division", Kind::choice, 0, 0, 0, 0, 8, &lfoDivisionList },
    { "lfo4Phase", "LFO 4 Phase", Kind::floating, 0, 360, 0.1, 0, 0, nullptr },
    { "lfo4Wave", "LFO 4 Wave", Kind::choice, 0, 0, 0, 0, 3, &lfoWaveList },
    { "lfo4Depth", "LFO 4 Depth", Kind::floating, -1, 1, 0.001, 0, 0, nullptr },
    { "lfo4Target", "LFO 4 Target", Kind::choice, 0, 0, 0, 0, 0, &modTargetList },
    { "lfo1Polarity", "LFO 1 Polarity", Kind::choice, 0, 0, 0, 0, 0, &lfoPolarityList },
    { "lfo1DepthAlt", "LFO 1 Depth Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "lfo2Polarity", "LFO 2 Polarity", Kind::choice, 0, 0, 0, 0, 0, &lfoPolarityList },
    { "lfo2DepthAlt", "LFO 2 Depth Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "lfo3Polarity", "LFO 3 Polarity", Kind::choice, 0, 0, 0, 0, 0, &lfoPolarityList },
    { "lfo3DepthAlt", "LFO 3 Depth Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "lfo4Polarity", "LFO 4 Polarity", Kind::choice, 0, 0, 0, 0, 0, &lfoPolarityList },
    { "lfo4DepthAlt", "LFO 4 Depth Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "modEnvMode", "Mod Env Mode", Kind::choice, 0, 0, 0, 0, 1, &modEnvModeList },
    { "modEnvAmountAlt", "Mod Env Amount Alternate", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "modEnvAttackSync", "Mod Env Attack Sync", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "modEnvAttackDivision", "Mod Env Attack Division", Kind::choice, 0, 0, 0, 0, 0, &divisionList },
    { "modEnvReleaseSync", "Mod Env Release Sync", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
    { "modEnvReleaseDivision", "Mod Env Release Division", Kind::choice, 0, 0, 0, 0, 6, &divisionList },
    { "gyrabbleSparkSpeed", "Gyrabble Spark Speed", Kind::floating, 0.5, 2, 0.01, 0, 1, nullptr },
    { "gyrabbleSparkLifetime", "Gyrabble Spark Lifetime", Kind::floating, 0.05, 3, 0.01, 0, 1, nullptr },
    { "gyrabbleSparkDamage", "Gyrabble Spark Damage", Kind::floating, 0, 2, 0.01, 0, 1, nullptr },
    { "gyrabbleSparkAmount", "Gyrabble Spark Amount", Kind::floating, 0, 2, 0.01, 0, 1, nullptr },
    { "gyrabbleSparkDuality", "Gyrabble Spark Duality", Kind::boolean, 0, 0, 0, 0, 0, nullptr },
};
} // namespace

// The table's length comes from its rows, so a row added or removed without changing
// parameterCount stops the build. Only the count is checked. makeParameter reads the range columns
// for floating rows alone and dereferences choices for choice rows, so those need a list. A step
// above 0 gives a linear range that ignores centre. A step of 0 gives a continuous one, where
// centre must lie strictly between start and end: "filterCutoff" has (1000 - 20) / (20000 - 20) =
// 0.049, a skew of about 0.23, which puts 1000 at mid-travel.
static_assert (std::size (table) == parameterCount, "one table row per parameter");

// Hands out a row by position without a range check, so index must be from 0 to parameterCount -
// 1: 0 is "startPitch" and 136 is "gyrabbleSparkDuality". The -1 that parameterIndexOf returns for
// an unknown id would read before the table and has to be caught first. The result refers to the
// row itself, not a copy; the table lives as long as the program, so a caller may keep the
// reference. In a choice row the default is also a position: "dropDivision" has 6, which is "1/4"
// in divisionNames.
const ParameterInfo& parameterInfo (int index) noexcept { return table[index]; }
// The enumerators must stand in the same order as the rows, since the cast uses p as the row
// number and nothing here compares the two. Swapping the "waveform" and "endPitch" rows would keep
// the count right and still compile, yet the enumerator with value 1 would then fetch the pitch
// row, with a range of -84 to 24 instead of a list of waveforms. A new parameter therefore needs
// its row and its enumerator at the same position.
const ParameterInfo& parameterInfo (Param p) noexcept { return table[static_cast<int> (p)]; }

// Finds a row number from the text id, the key that patches carry for a parameter. The match is
// exact and case-sensitive and looks at the id, not the display name: "endPitch" gives 2, while
// "endpitch" and "End Pitch" give -1. The two texts can differ, as with "curve", shown as "Drop
// Curve". Changing a display name leaves lookups alone; changing an id makes this return -1 for
// the old one, and applyParameterPatch skips a stored value whose id it can't find, leaving the
// default.
int parameterIndexOf (const char* id) noexcept
{
    // std::strcmp has undefined behaviour for a null pointer, so null is answered here as an
    // unknown id. An empty string needs no such test: it is compared like other text and equals no
    // id in the table.
    if (id == nullptr)
        return -1;

    // Compares the characters, not the pointers, so an id built at run time matches as well as a
    // literal. The static_assert above makes parameterCount the true end of the table. Cost grows
    // with position: "startPitch" is found at once, "lfo4Target" after 118 comparisons, and an
    // unknown id fails after all 137, so a caller that needs the same row often does better to
    // keep the index. The first match wins, so ids must be unique: a second row with the same id
    // could not be reached from here.
    for (int i = 0; i < parameterCount; ++i)
        if (std::strcmp (table[i].id, id) == 0)
            return i;

    // Failure is -1 and not 0, because 0 is a valid row, "startPitch".
    return -1;
}
} // namespace zorvel
