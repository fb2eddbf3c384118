/*
 * Carries plain values from the parameters to the audio code, which reads them without converting
 * or checking most of them again. RenderSettings holds what stays fixed for a block, while
 * ModulationFrame holds what may change with each sample, indexed by ModTarget. The stages add the
 * two together where they use them, so neither struct holds a final modulated value.
 */
#pragma once

#include "parameters/ChoiceLists.h"
#include "parameters/Divisions.h"

#include <array>

namespace zorvel
{
/** One block's view of the parameters, clamped, with the level flag and the
    drop time resolved. The cat-level fields keep their defaults at the base level. */
struct RenderSettings
{
    // Read at every level.
    int waveform = 0;
    // Semitones relative to the played note, with 12 added per octave step. With the defaults the
    // sweep runs from one octave below the note to four octaves below it.
    float startPitch = -12.0f;
    float endPitch = -48.0f;
    int octave = 0;
    float dropTime = 2.43f;
    float curve = -0.75f;
    // The voice uses this as it stands at the base level; at the cat level it works out 2^(2.5 k)
    // from the modulated curve k instead.
    float curveExponent = 1.0f;
    // Shapes 2, 3 and 5 run backwards, from the end pitch to the start pitch.
    int dropShape = 0;
    float attackTime = 0.008f;
    float attackCurve = 0.0f;
    // Seconds counted back from the end of the drop: with a drop of 2.43 and a release of 0.1, the
    // fade begins at about 2.33.
    float releaseTime = 0.1f;
    float releaseCurve = 0.0f;
    float outputGain = -7.5f;
    float limiterAmount = 0.5f;
    int limiterMode = 2;
    bool whiskelModeActive = false;
    // The share of the remaining distance a voice's smoothed times and curves cover per sample. At
    // 0.001, about 37 % of a change is still left after 1000 samples.
    float smoothingCoefficient = 0.001f;

    // Cat level only.
    float grainAttack = 0.016f;
    float grainHold = 0.032f;
    float grainSpacing = 100.0f;
    float waveSpacing = 100.0f;
    bool grainAttackAlt = false, grainSpacingAlt = false, grainHoldAlt = false, waveSpacingAlt = false;
    float grainPitchJitter = 0.0f;
    float grainScan = 0.0f;
    float grainSpread = 0.0f;
    float grainDensity = 100.0f;

    float filterCutoff = 20000.0f;
    float filterResonance = 0.0f, filterDrive = 0.0f, filterMix = 0.0f;
    int filterType = 0;
    bool filterCutoffAlt = false, filterResonanceAlt = false, filterDriveAlt = false, filterMixAlt = false;
    float filterAutoModAmount = 0.0f;
    float filterAutoModRate = 0.0f;
    int filterAutoModShape = 0;
    float filterContext = 0.0f;

    float delayTime = 0.25f;
    bool delaySync = false;
    int delayDivision = 4;
    float delayFeedback = 0.25f;
    float delayMix = 0.0f;
    float delayDjFilter = 0.0f;
    bool delayPingPong = false, delayStereoMode = false, delayTimeStereoAlt = false, delayFeedbackStereoAlt = false,
         delayDjStereoAlt = false;
    float delayTimeL = 0.25f, delayTimeR = 0.375f;
    float delayMixL = 0.0f, delayMixR = 0.0f;
    float delayFeedbackL = 0.25f, delayFeedbackR = 0.25f;
    float delayDjFilterL = 0.0f, delayDjFilterR = 0.0f;
    float delayPanL = -1.0f, delayPanR = 1.0f;
    int delayDivisionL = 4, delayDivisionR = 5;
    int delaySmoothingL = 0, delaySmoothingR = 0;
    float delayWarbleL = 0.0f, delayWarbleR = 0.0f;

    float reverbSize = 0.35f;
    float reverbDecay = 1.8f;
    float reverbDecayNorm = 0.545f;
    int reverbRoom = 0;
    float reverbMix = 0.0f;
    // In the reverb these switch on second controls: size enables the bend, room the predelay,
    // decay takes reverbDamp over the room's own damping, and mix enables the width.
    bool reverbSizeAlt = false, reverbRoomAlt = false, reverbDecayAlt = false, reverbMixAlt = false;
    float reverbBend = 0.0f;
    float reverbPredelay = 0.0f;
    float reverbDamp = 0.45f;
    float reverbWidth = 1.0f;

    float lfo1Rate = 0.5f;  bool lfo1Sync = false; int lfo1Division = 6; float lfo1Phase = 0.0f; int lfo1Wave = 0;
    float lfo1Depth = 0.0f; bool lfo1Unipolar = false; int lfo1Target = 0;
    float lfo2Rate = 0.17f; bool lfo2Sync = false; int lfo2Division = 7; float lfo2Phase = 0.0f; int lfo2Wave = 1;
    float lfo2Depth = 0.0f; bool lfo2Unipolar = false; int lfo2Target = 0;
    float lfo3Rate = 0.31f; bool lfo3Sync = false; int lfo3Division = 5; float lfo3Phase = 0.0f; int lfo3Wave = 2;
    float lfo3Depth = 0.0f; bool lfo3Unipolar = false; int lfo3Target = 0;
    float lfo4Rate = 0.73f; bool lfo4Sync = false; int lfo4Division = 8; float lfo4Phase = 0.0f; int lfo4Wave = 3;
    float lfo4Depth = 0.0f; bool lfo4Unipolar = false; int lfo4Target = 0;

    float modEnvAttack = 0.05f;
    bool modEnvAttackSync = false;
    int modEnvAttackDivision = 0;
    float modEnvRelease = 0.5f;
    bool modEnvReleaseSync = false;
    int modEnvReleaseDivision = 6;
    float modEnvAmount = 0.0f;
    int modEnvMode = 1;
    int modEnvTarget = 0;

    float stepRate = 2.0f;
    bool stepSync = true;
    int stepDivision = 4;
    float stepDepth = 0.0f;
    int stepPattern = 0;
    int stepTarget = 0;
};

/** Modulation targets, by their index in the target list. */
enum ModTarget : int
{
    // Numbered from 0 without gaps, so modTargetCount stays the number of targets only while it is
    // last.
    modPitch, modFilter, modDrive, modDropTime, modDelayMix, modReverbMix, modOutput, modCurve,
    modGrainSpacing, modWaveSpacing, modDelayFeedback, modReverbSize, modLfo1Rate, modLfo2Rate,
    modDelayTime, modDelaySmoothing, modPitchJitter, modScan, modSpread, modDensity, modLfo3Rate,
    modLfo4Rate, modDelayWarble, modFilterResonance, modVowelMorph, modVowelSpread, modCombFeedback,
    modTargetCount
};

// Compares lengths only; two targets swapped in one list would still compile.
static_assert (modTargetCount == (int) modTargetNames.size(), "a modulation slot for every target");

/** One sample's modulation: a value in -1..1 per target. The four LFO-rate
    slots are used inside the modulation engine and stay 0 here. */
struct ModulationFrame
{
    float amount[modTargetCount] {};
};
} // namespace zorvel
