/*
 * Supplies the parameter ids and captions a knob is built from, looked up by knob number. Row n -
 * 1 describes knob n, and the lookup relies on that position, not on the number field. KnobSet
 * reads each row once, while it constructs its knobs, and passes the strings on in the order
 * primary, alternate, mode parameter. The rows are constant data with static lifetime and can be
 * read at any time without setup.
 */
#include "editor/KnobTable.h"

namespace zorvel::editor
{
namespace
{
// Keep the rows in number order: a row inserted or moved would silently give the knobs after it
// the wrong parameters. Ids need not be unique. Knobs 17 and 18 share the mode parameter
// delayTimeStereoAlt, and 14, 21 and 22 share delayFeedbackStereoAlt, so each such group has a
// single alternate state between them. Knobs 15, 19 and 20 all have delayStereoMode as their
// alternate, which makes that setting reachable from both the mono and the stereo face. Captions
// repeat as well, such as Mix on 12, 15 and 28, so a caption can't identify a knob.
const KnobSpec table[knobCount] {
    { 1, "startPitch", "Start Pitch", "waveform", "Waveform", "" },
    { 2, "endPitch", "End Pitch", "octave", "Octave", "" },
    { 3, "dropTime", "Drop Time", "dropDivision", "Sync Time", "dropSync" },
    { 4, "curve", "Drop Curve", "dropShape", "Curve Type", "" },
    { 5, "grainAttack", "Attack", "grainPitchJitter", "Pitch Jitter", "grainAttackAlt" },
    { 6, "grainHold", "Hold", "grainSpread", "Spread", "grainHoldAlt" },
    { 7, "grainSpacing", "Grain Spacing", "grainScan", "Scan", "grainSpacingAlt" },
    { 8, "waveSpacing", "Wave Spacing", "grainDensity", "Density", "waveSpacingAlt" },
    { 9, "filterCutoff", "Cutoff", "filterAutoModAmount", "Auto Mod Amt", "filterCutoffAlt" },
    { 10, "filterResonance", "Resonance", "filterAutoModRate", "Auto Mod Rate", "filterResonanceAlt" },
    { 11, "filterDrive", "Drive", "filterAutoModShape", "Auto Mod Shape", "filterDriveAlt" },
    { 12, "filterMix", "Mix", "filterContext", "Context", "filterMixAlt" },
    { 13, "delayTime", "Time", "delayDivision", "Sync Time", "delaySync" },
    { 14, "delayFeedback", "Feedback", "delaySmoothingL", "Smooth", "delayFeedbackStereoAlt" },
    { 15, "delayMix", "Mix", "delayStereoMode", "Stereo Mode", "" },
    { 16, "delayDjFilter", "DJ Filter", "delayWarbleL", "Warble", "delayDjStereoAlt" },
    { 17, "delayTimeL", "L Time", "delayDivisionL", "Sync L", "delayTimeStereoAlt" },
    { 18, "delayTimeR", "R Time", "delayDivisionR", "Sync R", "delayTimeStereoAlt" },
    { 19, "delayMixL", "L Mix", "delayStereoMode", "Normal", "" },
    { 20, "delayMixR", "R Mix", "delayStereoMode", "Normal", "" },
    { 21, "delayFeedbackL", "Feedback L", "delaySmoothingL", "Smooth L", "delayFeedbackStereoAlt" },
    { 22, "delayFeedbackR", "Feedback R", "delaySmoothingR", "Smooth R", "delayFeedbackStereoAlt" },
    { 23, "delayDjFilterL", "DJ Filter L", "delayWarbleL", "Warble L", "delayDjStereoAlt" },
    { 24, "delayDjFilterR", "DJ Filter R", "delayWarbleR", "Warble R", "delayDjStereoAlt" },
    { 25, "reverbSize", "Size", "reverbBend", "Bend", "reverbSizeAlt" },
    { 26, "reverbDecay", "Decay", "reverbDamp", "Damp", "reverbDecayAlt" },
    { 27, "reverbRoom", "Room", "reverbPredelay", "Predelay", "reverbRoomAlt" },
    { 28, "reverbMix", "Mix", "reverbWidth", "Huuuge Ay", "reverbMixAlt" },
    { 29, "gyrabbleSparkSpeed", "Speed", "", "", "" },
    { 30, "gyrabbleSparkLifetime", "Lifetime", "", "", "" },
    { 31, "gyrabbleSparkDamage", "Damage", "", "", "" },
    { 32, "gyrabbleSparkAmount", "Amount", "", "", "" },
    { 33, "attackTime", "Attack", "attackCurve", "Attack Curve", "" },
    { 34, "releaseTime", "Release", "releaseCurve", "Release Curve", "" },
    { 35, "limiterAmount", "Limiter", "limiterMode", "Limiter Mode", "" },
    { 36, "outputGain", "Output", "outputGain", "Output", "" },
    { 37, "lfo1Rate", "Rate", "lfo1Division", "Sync Rate", "lfo1Sync" },
    { 38, "lfo1Phase", "Phase", "lfo1Wave", "Wave", "" },
    { 39, "lfo1Depth", "Depth", "lfo1Polarity", "Polarity", "lfo1DepthAlt" },
    { 40, "lfo1Target", "Target", "", "", "" },
    { 41, "lfo2Rate", "Rate", "lfo2Division", "Sync Rate", "lfo2Sync" },
    { 42, "lfo2Phase", "Phase", "lfo2Wave", "Wave", "" },
    { 43, "lfo2Depth", "Depth", "lfo2Polarity", "Polarity", "lfo2DepthAlt" },
    { 44, "lfo2Target", "Target", "", "", "" },
    { 45, "lfo3Rate", "Rate", "lfo3Division", "Sync Rate", "lfo3Sync" },
    { 46, "lfo3Phase", "Phase", "lfo3Wave", "Wave", "" },
    { 47, "lfo3Depth", "Depth", "lfo3Polarity", "Polarity", "lfo3DepthAlt" },
    { 48, "lfo3Target", "Target", "", "", "" },
    { 49, "lfo4Rate", "Rate", "lfo4Division", "Sync Rate", "lfo4Sync" },
    { 50, "lfo4Phase", "Phase", "lfo4Wave", "Wave", "" },
    { 51, "lfo4Depth", "Depth", "lfo4Polarity", "Polarity", "lfo4DepthAlt" },
    { 52, "lfo4Target", "Target", "", "", "" },
    { 53, "modEnvAttack", "Attack", "modEnvAttackDivision", "Sync Attack", "modEnvAttackSync" },
    { 54, "modEnvRelease", "Release", "modEnvReleaseDivision", "Sync Release", "modEnvReleaseSync" },
    { 55, "modEnvAmount", "Amount", "modEnvMode", "Envelope Mode", "modEnvAmountAlt" },
    { 56, "modEnvTarget", "Target", "", "", "" },
    { 57, "stepRate", "Rate", "stepDivision", "Sync Rate", "stepSync" },
    { 58, "stepDepth", "Depth", "", "", "" },
    { 59, "stepPattern", "Pattern", "", "", "" },
    { 60, "stepTarget", "Target", "", "", "" },
};
} // namespace

// Returns a reference into the static table, so nothing is copied and the caller may keep it.
const KnobSpec& knobSpec (int number)
{
    jassert (number >= 1 && number <= knobCount);
    // The clamp keeps the index between 0 and knobCount - 1 even where the assertion is compiled
    // out: 0 gives the row of knob 1 and 75 the row of knob 60. The caller gets no error, but the
    // row's number field then differs from the number it asked for.
    return table[juce::jlimit (1, knobCount, number) - 1];
}
} // namespace zorvel::editor
