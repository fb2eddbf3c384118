"""The instrument's embedded presets: the three init presets and the 78 factory
presets (10 base-level ".zrvel", 34 cat-level ".wskl", 34 game-level ".gyrb").

This is the one place where the presets are defined. tools/make_presets.py
turns it into the files under resources/presets/, the preset lines of
resources/Resources.cmake and the factory name list the plug-in compiles in
(source/persistence/FactoryPresetList.h), so the menus' factory lists and the
files written into the user's preset folder always agree.

Each preset lists only the parameters that differ from their defaults; every
other parameter is written with its default from
source/parameters/ParameterTable.cpp. Values are in real units: seconds,
semitones, Hz, percent, choice indices, 0/1 for switches.

Reminders for editing:
- At the base level only the voice parameters sound (waveform 0..9, pitches,
  octave, drop time and sync, curve and curve type, attack, release, output,
  limiter); everything else is left at its default there.
- Each "...Alt" switch enables its knob's alternate parameter: filterCutoffAlt
  the filter's auto-mod amount, filterResonanceAlt its rate, filterDriveAlt its
  shape, filterMixAlt the filter context; grainAttackAlt the pitch jitter,
  grainHoldAlt the spread, waveSpacingAlt the density; reverbSizeAlt the bend,
  reverbRoomAlt the predelay, reverbDecayAlt the damping, reverbMixAlt the width;
  delayTimeStereoAlt the per-side divisions, delayFeedbackStereoAlt the
  smoothing modes, delayDjStereoAlt the warble.
- Modulation targets: 0 Pitch, 1 Filter, 2 Drive, 3 Drop Time, 4 Delay Mix,
  5 Reverb Mix, 6 Output, 7 Curve, 8 Grain Spacing, 9 Wave Spacing, 10 Delay
  Feedback, 11 Reverb Size, 12-13 LFO 1-2 Rate, 14 Delay Time, 15 Delay
  Smoothing, 16 Pitch Jitter, 17 Scan, 18 Spread, 19 Density, 20-21 LFO 3-4
  Rate, 22 Delay Warble, 23 Filter Resonance, 24 Vowel Morph, 25 Vowel Spread,
  26 Comb Feedback. An LFO never targets its own rate.
- Titles are file names too: letters, digits, blanks, "-" and "'" only, unique
  within a level ignoring letter case.
"""

LEVELS = {
    'base': {'extension': 'zrvel', 'product': 'Zorvel', 'version': ('zorvelPresetVersion', 7), 'resource_stem': 'Zorvel'},
    'cat': {'extension': 'wskl', 'product': 'Whiskel', 'version': ('whiskelPresetVersion', 7), 'resource_stem': 'Whiskel'},
    'game': {'extension': 'gyrb', 'product': 'Gyrabble', 'version': ('gyrabblePresetVersion', 2), 'resource_stem': 'Gyrabble'},
}

# ---------------------------------------------------------------------------
# Init presets. Their values are fixed: the cat level and the game level start
# from them, so they are written exactly as listed here.

INIT_PRESETS = [
    {
        'file': 'WhiskelInit.wskl',
        'attributes': [('whiskelMode', '1'), ('gyrabbleMode', '0'), ('whiskelPresetVersion', '7'), ('product', 'Whiskel'),
                       ('presetFormatVersion', '2'), ('valuePrecision', '6')],
        'values': {
            'curve': -0.69, 'delayDivision': 13, 'delayFeedback': 0.37, 'delayFeedbackL': 0.37, 'delayFeedbackR': 0.37,
            'delayMix': 0.453, 'delayMixL': 0.453, 'delayMixR': 0.453, 'delayPingPong': 1, 'delaySync': 1,
            'delayTimeR': 0.25, 'delayTimeStereoAlt': 1, 'dropDivision': 7, 'dropSync': 1, 'dropTime': 3.195639,
            'endPitch': 12, 'filterAutoModAmount': 0.046, 'filterAutoModRate': 0.44, 'filterContext': 1,
            'filterCutoff': 33, 'filterCutoffAlt': 1, 'filterDrive': 0.107, 'filterMix': 0.693,
            'filterResonance': 0.386, 'filterResonanceAlt': 1, 'filterType': 6, 'grainSpacing': 81.699997,
            'lfo1Depth': 0.146, 'lfo1Rate': 16.669209, 'lfo2Depth': 0.347, 'lfo2Division': 8, 'lfo2Sync': 1,
            'lfo2Wave': 4, 'lfo3Depth': 0.36, 'lfo3Division': 8, 'lfo3Target': 12, 'lfo3Wave': 0,
            'outputGain': -4.5, 'reverbDecay': 2.978861, 'reverbMix': 0.039, 'reverbPredelay': 0.017,
            'reverbRoom': 5, 'reverbSize': 0.65, 'reverbWidth': 1.347, 'startPitch': 7, 'stepSync': 0,
            'waveform': 10,
        },
    },
    {
        'file': 'GyrabbleInit.wskl',
        'attributes': [('whiskelMode', '1'), ('whiskelPresetVersion', '7'), ('product', 'Whiskel'),
                       ('presetFormatVersion', '2'), ('valuePrecision', '6')],
        'values': {
            'attackCurve': -0.492, 'attackTime': 0.007315, 'curve': -0.27, 'delayDivision': 10, 'delayDivisionL': 10,
            'delayDjFilter': 0.241, 'delayDjFilterL': 0.182, 'delayDjFilterR': 0.36, 'delayFeedback': 0.309,
            'delayFeedbackL': 0.148, 'delayFeedbackR': 0.15, 'delayMix': 0.032, 'delayMixL': 0.174,
            'delayMixR': 0.463, 'delayPanL': -0.657, 'delayPanR': -0.812, 'delaySmoothingR': 1,
            'delayTime': 0.282133, 'delayTimeL': 1.962541, 'delayTimeR': 1.753525, 'delayWarbleL': 0.03,
            'delayWarbleR': 0.07, 'dropDivision': 9, 'dropShape': 1, 'dropSync': 1, 'dropTime': 1.875665,
            'endPitch': -56, 'filterAutoModAmount': 0.125, 'filterAutoModRate': 11.459999,
            'filterAutoModShape': 4, 'filterContext': 0.092, 'filterCutoff': 749.339294, 'filterCutoffAlt': 1,
            'filterDrive': 0.151, 'filterDriveAlt': 1, 'filterMix': 0.418, 'filterMixAlt': 1,
            'filterResonance': 0.105, 'filterType': 1, 'grainAttack': 0.003025, 'grainAttackAlt': 1,
            'grainDensity': 207.100006, 'grainHold': 0.055825, 'grainHoldAlt': 1, 'grainPitchJitter': 6.97,
            'grainScan': -0.958, 'grainSpacing': 82.199997, 'grainSpread': 0.319, 'gyrabbleSparkAmount': 1.73,
            'gyrabbleSparkDamage': 0.91, 'gyrabbleSparkLifetime': 1.5, 'gyrabbleSparkSpeed': 1.44,
            'lfo1Depth': -0.477, 'lfo1DepthAlt': 1, 'lfo1Division': 4, 'lfo1Phase': 9.7, 'lfo1Polarity': 1,
            'lfo1Rate': 0.022847, 'lfo1Sync': 1, 'lfo1Target': 11, 'lfo1Wave': 4, 'lfo2Depth': -0.611,
            'lfo2DepthAlt': 1, 'lfo2Division': 10, 'lfo2Phase': 358.5, 'lfo2Polarity': 1, 'lfo2Rate': 0.583169,
            'lfo2Sync': 1, 'lfo2Target': 7, 'lfo2Wave': 4, 'lfo3Depth': 0.319, 'lfo3Phase': 86.400002,
            'lfo3Polarity': 1, 'lfo3Rate': 0.020013, 'lfo3Sync': 1, 'lfo3Target': 10, 'lfo3Wave': 4,
            'lfo4Depth': 0.111, 'lfo4Phase': 264.200012, 'lfo4Rate': 5.581244, 'lfo4Target': 17, 'lfo4Wave': 2,
            'modEnvAmount': 0.053, 'modEnvAmountAlt': 1, 'modEnvAttack': 0.001064, 'modEnvAttackDivision': 3,
            'modEnvMode': 2, 'modEnvRelease': 0.028545, 'modEnvReleaseDivision': 3, 'modEnvTarget': 21,
            'octave': 1, 'releaseCurve': -0.782, 'releaseTime': 0.069033, 'reverbBend': 2.25, 'reverbDamp': 0.805,
            'reverbDecay': 11.821075, 'reverbMix': 0.189, 'reverbPredelay': 0.222, 'reverbRoom': 2,
            'reverbSize': 0.801, 'reverbSizeAlt': 1, 'reverbWidth': 1.233, 'startPitch': -4, 'stepDepth': -0.485,
            'stepDivision': 9, 'stepPattern': 4, 'stepRate': 14.922221, 'stepTarget': 14, 'waveSpacing': 167.5,
            'waveform': 12,
        },
    },
    {
        'file': 'GyrabbleManualInit.gyrb',
        # The score token (of score 0) and the empty player token are added by the generator.
        'attributes': [('whiskelMode', '1'), ('gyrabbleMode', '1'), ('gyrabblePresetVersion', '2'), ('product', 'Gyrabble'),
                       ('presetFormatVersion', '2'), ('valuePrecision', '6'), ('gyrabbleScoreToken', None),
                       ('gyrabblePlayerToken', ''), ('gyrabbleHighScoreEventCount', '0')],
        'values': {
            'attackTime': 0.005736, 'curve': -0.128, 'delayDivisionL': 10, 'delayPanL': -0.657, 'delayPanR': -0.812,
            'delayPingPong': 1, 'delaySmoothingR': 1, 'delayTimeR': 0.25, 'delayWarbleR': 0.07, 'dropDivision': 8,
            'dropSync': 1, 'dropTime': 1.875665, 'endPitch': -1, 'grainAttack': 0.007874, 'grainSpacing': 73,
            'gyrabbleSparkAmount': 2, 'lfo1Sync': 1, 'lfo2Sync': 1, 'octave': 1, 'releaseTime': 0.034974,
            'startPitch': -3, 'stepDivision': 8, 'stepTarget': 14, 'waveform': 24,
        },
    },
]

# ---------------------------------------------------------------------------
# Factory presets, in menu table order: (title, values). The file name is the
# title plus the level's extension.

BASE = [
    ('Sub Quake', {
        'waveform': 0, 'startPitch': 0, 'endPitch': -36, 'dropTime': 1.6, 'curve': -0.6, 'attackTime': 0.004,
        'releaseTime': 0.35, 'releaseCurve': 0.3, 'outputGain': -6, 'limiterAmount': 0.62, 'limiterMode': 1,
    }),
    ('Laser Chirp', {
        'waveform': 2, 'startPitch': 24, 'endPitch': -24, 'dropTime': 0.18, 'curve': -0.9, 'attackTime': 0.001,
        'releaseTime': 0.05, 'outputGain': -11, 'limiterAmount': 0.4, 'limiterMode': 0,
    }),
    ('Tape Stop', {
        'waveform': 1, 'startPitch': 0, 'endPitch': -30, 'dropTime': 0.9, 'curve': 0.6, 'attackTime': 0.002,
        'releaseTime': 0.12, 'releaseCurve': -0.4, 'outputGain': -7,
    }),
    ('Slow Riser', {
        'waveform': 2, 'startPitch': 12, 'endPitch': -24, 'dropShape': 3, 'dropSync': 1, 'dropDivision': 9,
        'dropTime': 4, 'attackTime': 1.4, 'attackCurve': 0.5, 'releaseTime': 0.06, 'outputGain': -12,
        'limiterAmount': 0.3,
    }),
    ('Bar Dive', {
        'waveform': 3, 'startPitch': 7, 'endPitch': -41, 'dropShape': 4, 'curve': -0.3, 'dropSync': 1,
        'dropDivision': 8, 'attackTime': 0.01, 'releaseTime': 0.5, 'outputGain': -13, 'limiterMode': 1,
    }),
    ('Static Burst', {
        'waveform': 4, 'startPitch': 0, 'endPitch': 0, 'dropTime': 0.22, 'attackTime': 0.001, 'releaseTime': 0.18,
        'releaseCurve': -0.5, 'outputGain': -10, 'limiterAmount': 0.7, 'limiterMode': 2,
    }),
    ('Pulse Zap', {
        'waveform': 6, 'startPitch': 36, 'endPitch': -12, 'dropTime': 0.09, 'curve': -1, 'attackTime': 0,
        'releaseTime': 0.03, 'outputGain': -12, 'limiterAmount': 0.45,
    }),
    ('Folded Bloom', {
        'waveform': 7, 'startPitch': -12, 'endPitch': 12, 'dropShape': 4, 'curve': 0.25, 'dropTime': 2.8,
        'attackTime': 0.4, 'attackCurve': -0.3, 'releaseTime': 0.9, 'outputGain': -8,
    }),
    ('Organ Slide', {
        'waveform': 8, 'startPitch': 0, 'endPitch': -12, 'octave': -1, 'dropShape': 1, 'dropTime': 1.2,
        'attackTime': 0.03, 'releaseTime': 0.3, 'outputGain': -6.5, 'limiterAmount': 0.35,
    }),
    ('Bell Fall', {
        'waveform': 9, 'startPitch': 12, 'endPitch': -5, 'octave': 1, 'dropTime': 3.5, 'curve': -0.85,
        'attackTime': 0.002, 'releaseTime': 2.5, 'releaseCurve': 0.4, 'outputGain': -9, 'limiterMode': 0,
    }),
]

CAT = [
    ('Midnight Yowl', {
        'waveform': 10, 'startPitch': 0, 'endPitch': -12, 'dropTime': 2.2, 'curve': -0.4, 'attackTime': 0.01,
        'releaseTime': 0.6, 'reverbRoom': 6, 'reverbMix': 0.28, 'reverbSize': 0.6, 'reverbDecay': 3.4,
        'outputGain': -6,
    }),
    ('Purr Engine', {
        'waveform': 13, 'startPitch': -5, 'endPitch': -29, 'dropTime': 3.6, 'curve': -0.2, 'grainSpacing': 60,
        'waveSpacingAlt': 1, 'grainDensity': 220, 'filterType': 3, 'filterCutoff': 900, 'filterResonance': 0.25,
        'filterMix': 0.8, 'lfo1Rate': 5.5, 'lfo1Wave': 0, 'lfo1Depth': 0.25, 'lfo1Target': 1, 'outputGain': -12,
    }),
    ('Hiss Riser', {
        'waveform': 23, 'startPitch': 12, 'endPitch': -24, 'dropShape': 3, 'dropTime': 4, 'attackTime': 0.8,
        'releaseTime': 0.15, 'filterType': 2, 'filterCutoff': 400, 'filterMix': 1, 'filterResonance': 0.3,
        'modEnvMode': 1, 'modEnvAttack': 3.5, 'modEnvRelease': 0.5, 'modEnvAmount': 0.6, 'modEnvTarget': 1,
        'reverbRoom': 4, 'reverbMix': 0.3, 'outputGain': -8,
    }),
    ('Tabby Tape Stop', {
        'waveform': 10, 'startPitch': 0, 'endPitch': -36, 'dropTime': 1.4, 'curve': 0.7, 'releaseTime': 0.2,
        'delaySync': 1, 'delayDivision': 4, 'delayMix': 0.2, 'delayFeedback': 0.3, 'outputGain': -6,
    }),
    ('Kitten Choir', {
        'waveform': 25, 'startPitch': 5, 'endPitch': -7, 'dropTime': 4.5, 'curve': 0, 'attackTime': 0.3,
        'releaseTime': 1.5, 'grainAttackAlt': 1, 'grainPitchJitter': 7, 'grainHoldAlt': 1, 'grainSpread': 0.45,
        'grainAttack': 0.04, 'grainHold': 0.09, 'reverbRoom': 7, 'reverbMix': 0.42, 'reverbDecay': 6.5,
        'reverbSize': 0.8, 'delayStereoMode': 1, 'delayMixL': 0.2, 'delayMixR': 0.2, 'delayTimeL': 0.21,
        'delayTimeR': 0.34, 'outputGain': -9,
    }),
    ('Alley Echo', {
        'waveform': 18, 'startPitch': 0, 'endPitch': -19, 'dropTime': 1.1, 'curve': -0.55, 'delaySync': 1,
        'delayDivision': 5, 'delayPingPong': 1, 'delayFeedback': 0.55, 'delayMix': 0.38, 'delayDjFilter': -0.35,
        'reverbRoom': 8, 'reverbMix': 0.15, 'outputGain': -5,
    }),
    ('Angry Comb', {
        'waveform': 22, 'startPitch': 7, 'endPitch': -17, 'dropTime': 2, 'curve': -0.5, 'filterType': 6,
        'filterCutoff': 220, 'filterResonance': 0.75, 'filterMix': 0.7, 'filterMixAlt': 1, 'filterContext': 0.4,
        'lfo2Rate': 0.8, 'lfo2Wave': 1, 'lfo2Depth': 0.5, 'lfo2Target': 26, 'outputGain': -10,
    }),
    ('Vowel Mew', {
        'waveform': 20, 'startPitch': 3, 'endPitch': -9, 'dropTime': 2.6, 'filterType': 7, 'filterCutoff': 600,
        'filterResonance': 0.5, 'filterMix': 0.7, 'lfo1Rate': 0.9, 'lfo1Wave': 1, 'lfo1Depth': 0.6,
        'lfo1Target': 24, 'reverbRoom': 1, 'reverbMix': 0.12, 'outputGain': 0,
    }),
    ('Glitch Whiskers', {
        'waveform': 21, 'startPitch': 0, 'endPitch': -12, 'dropTime': 2.4, 'dropShape': 1, 'grainAttack': 0.002,
        'grainHold': 0.01, 'grainSpacing': 45, 'stepSync': 1, 'stepDivision': 8, 'stepPattern': 4,
        'stepDepth': 0.5, 'stepTarget': 0, 'delaySync': 1, 'delayDivision': 2, 'delayMix': 0.18,
        'delayFeedback': 0.2, 'outputGain': -8,
    }),
    ('Slow Stretch', {
        'waveform': 10, 'startPitch': 0, 'endPitch': -5, 'dropTime': 8, 'dropShape': 1, 'attackTime': 0.5,
        'releaseTime': 2, 'grainAttack': 0.08, 'grainHold': 0.18, 'grainSpacing': 140, 'reverbRoom': 6,
        'reverbMix': 0.35, 'reverbDecay': 4.2, 'outputGain': -7,
    }),
    ('Backwards Meow', {
        'waveform': 19, 'startPitch': 4, 'endPitch': -3, 'dropShape': 5, 'dropTime': 2.2, 'waveSpacing': -100,
        'attackTime': 0.35, 'attackCurve': 0.6, 'releaseTime': 0.05, 'reverbRoom': 3, 'reverbRoomAlt': 1,
        'reverbPredelay': 0.12, 'reverbMix': 0.32, 'reverbDecay': 2.6, 'outputGain': -7,
    }),
    ('Purr Drone', {
        'waveform': 16, 'startPitch': -12, 'endPitch': -14, 'dropShape': 1, 'dropTime': 12, 'attackTime': 1.5,
        'releaseTime': 3, 'waveSpacingAlt': 1, 'grainDensity': 300, 'filterType': 0, 'filterCutoff': 1600,
        'filterMix': 1, 'filterCutoffAlt': 1, 'filterAutoModAmount': 0.35, 'filterResonanceAlt': 1,
        'filterAutoModRate': 0.25, 'reverbRoom': 9, 'reverbMix': 0.3, 'reverbDecay': 7, 'outputGain': -6,
    }),
    ('Space Tabby', {
        'waveform': 28, 'startPitch': 2, 'endPitch': -14, 'dropTime': 3.8, 'curve': -0.3, 'releaseTime': 1.2,
        'reverbRoom': 10, 'reverbMix': 0.55, 'reverbDecay': 14, 'reverbSize': 0.9, 'reverbSizeAlt': 1,
        'reverbBend': 5, 'reverbMixAlt': 1, 'reverbWidth': 1.8, 'delayStereoMode': 1, 'delayTimeL': 0.45,
        'delayTimeR': 0.62, 'delayMixL': 0.25, 'delayMixR': 0.3, 'delayFeedbackL': 0.45, 'delayFeedbackR': 0.5,
        'outputGain': -12,
    }),
    ('Void Kitten', {
        'waveform': 29, 'startPitch': 0, 'endPitch': -24, 'dropShape': 4, 'curve': 0.4, 'dropTime': 5,
        'releaseTime': 2, 'reverbRoom': 11, 'reverbMix': 0.6, 'reverbDecay': 18, 'reverbRoomAlt': 1,
        'reverbPredelay': 0.25, 'reverbDecayAlt': 1, 'reverbDamp': 0.7, 'outputGain': -14,
    }),
    ('Scratch Post', {
        'waveform': 15, 'startPitch': 12, 'endPitch': -12, 'dropTime': 0.35, 'curve': -0.7, 'attackTime': 0.001,
        'releaseTime': 0.08, 'filterType': 5, 'filterCutoff': 500, 'filterDrive': 0.5, 'filterMix': 1,
        'delaySync': 1, 'delayDivision': 2, 'delayFeedback': 0.6, 'delayMix': 0.3, 'delayDjFilter': 0.4,
        'outputGain': -2,
    }),
    ('Fur Drop', {
        'waveform': 14, 'startPitch': 0, 'endPitch': -36, 'dropTime': 1.8, 'curve': -0.8, 'attackTime': 0.002,
        'releaseTime': 0.4, 'filterType': 3, 'filterCutoff': 280, 'filterDrive': 0.7, 'filterMix': 0.9,
        'limiterAmount': 0.7, 'limiterMode': 1, 'outputGain': -5,
    }),
    ('Meowtron Arp', {
        'waveform': 12, 'startPitch': 0, 'endPitch': -2, 'dropShape': 1, 'dropTime': 4, 'grainHold': 0.02,
        'stepSync': 1, 'stepDivision': 8, 'stepPattern': 0, 'stepDepth': 0.58, 'stepTarget': 0, 'delaySync': 1,
        'delayDivision': 4, 'delayPingPong': 1, 'delayMix': 0.25, 'delayFeedback': 0.4, 'outputGain': -8,
    }),
    ('Wobble Whisker', {
        'waveform': 11, 'startPitch': 0, 'endPitch': -12, 'dropTime': 3.2, 'curve': -0.2, 'filterType': 3,
        'filterCutoff': 700, 'filterResonance': 0.3, 'filterMix': 1, 'lfo1Sync': 1, 'lfo1Division': 4,
        'lfo1Wave': 0, 'lfo1Depth': 0.7, 'lfo1Target': 1, 'outputGain': -17,
    }),
    ('Siren Cat', {
        'waveform': 26, 'startPitch': 5, 'endPitch': -7, 'dropTime': 3, 'dropShape': 1, 'lfo1Rate': 3,
        'lfo1Wave': 1, 'lfo1Depth': 0.18, 'lfo1Target': 0, 'reverbRoom': 5, 'reverbMix': 0.2, 'outputGain': -7,
    }),
    ('Laser Pounce', {
        'waveform': 27, 'startPitch': 24, 'endPitch': -36, 'dropTime': 0.6, 'curve': -0.9, 'attackTime': 0.001,
        'releaseTime': 0.1, 'delaySync': 1, 'delayDivision': 1, 'delayFeedback': 0.45, 'delayMix': 0.3,
        'delayPingPong': 1, 'outputGain': -5,
    }),
    ('Sleepy Loaf', {
        'waveform': 17, 'startPitch': -2, 'endPitch': -7, 'dropShape': 4, 'dropTime': 6, 'attackTime': 0.6,
        'releaseTime': 2.5, 'filterType': 0, 'filterCutoff': 1200, 'filterMix': 0.9, 'lfo1Rate': 0.3,
        'lfo1Wave': 5, 'lfo1Depth': 0.2, 'lfo1Target': 1, 'reverbRoom': 1, 'reverbMix': 0.18, 'outputGain': -3,
    }),
    ('Yarn Tangle', {
        'waveform': 24, 'startPitch': 0, 'endPitch': -10, 'dropTime': 3, 'grainHoldAlt': 1, 'grainSpread': 0.8,
        'grainAttackAlt': 1, 'grainPitchJitter': 12, 'waveSpacingAlt': 1, 'grainDensity': 380,
        'grainSpacing': 35, 'reverbRoom': 2, 'reverbMix': 0.2, 'outputGain': -10,
    }),
    ('Catnip Haze', {
        'waveform': 10, 'startPitch': 0, 'endPitch': -8, 'dropTime': 5, 'dropShape': 4, 'attackTime': 0.25,
        'releaseTime': 1.8, 'delayMix': 0.3, 'delayTime': 0.42, 'delayFeedback': 0.5, 'delayDjStereoAlt': 1,
        'delayWarbleL': 0.6, 'lfo2Rate': 0.15, 'lfo2Wave': 0, 'lfo2Depth': 0.5, 'lfo2Target': 22,
        'lfo3Rate': 0.4, 'lfo3Wave': 1, 'lfo3Depth': 0.4, 'lfo3Target': 11, 'reverbRoom': 4, 'reverbMix': 0.33,
        'outputGain': -7,
    }),
    ('Hairball', {
        'waveform': 23, 'startPitch': 0, 'endPitch': -15, 'octave': -1, 'dropTime': 1.5, 'curve': -0.35,
        'filterType': 4, 'filterCutoff': 900, 'filterResonance': 0.8, 'filterDrive': 0.9, 'filterMix': 0.6,
        'limiterMode': 1, 'outputGain': -1,
    }),
    ('Stereo Prowl', {
        'waveform': 18, 'startPitch': 0, 'endPitch': -10, 'dropTime': 2.5, 'delayStereoMode': 1,
        'delayTimeL': 0.18, 'delayTimeR': 0.31, 'delayMixL': 0.35, 'delayMixR': 0.35, 'delayFeedbackL': 0.4,
        'delayFeedbackR': 0.45, 'delayDjFilterL': -0.3, 'delayDjFilterR': 0.3, 'outputGain': -7,
    }),
    ('Paw Patter', {
        'waveform': 15, 'startPitch': 2, 'endPitch': -6, 'dropTime': 2.5, 'dropShape': 1, 'modEnvMode': 2,
        'modEnvAmountAlt': 1, 'modEnvAttack': 0.02, 'modEnvRelease': 0.09, 'modEnvAmount': -0.8,
        'modEnvTarget': 6, 'reverbRoom': 0, 'reverbMix': 0.1, 'outputGain': -6,
    }),
    ('Saw Whiskers', {
        'waveform': 2, 'startPitch': 12, 'endPitch': -24, 'dropTime': 2, 'curve': -0.5, 'filterType': 3,
        'filterCutoff': 3000, 'filterResonance': 0.45, 'filterMix': 1, 'modEnvMode': 0, 'modEnvAttack': 1.8,
        'modEnvAmount': -0.6, 'modEnvTarget': 1, 'delaySync': 1, 'delayDivision': 4, 'delayMix': 0.22,
        'delayFeedback': 0.35, 'outputGain': -19,
    }),
    ('Glass Whistle', {
        'waveform': 0, 'startPitch': 19, 'endPitch': 7, 'dropTime': 2.8, 'dropShape': 4, 'attackTime': 0.15,
        'releaseTime': 1.2, 'lfo1Rate': 6, 'lfo1Wave': 0, 'lfo1Depth': 0.03, 'lfo1Target': 0,
        'lfo2Rate': 0.2, 'lfo2Wave': 0, 'lfo2Depth': 0.5, 'lfo2Target': 12, 'reverbRoom': 4,
        'reverbMix': 0.4, 'reverbDecay': 3.5, 'outputGain': -13,
    }),
    ('Triplet Tails', {
        'waveform': 10, 'startPitch': 0, 'endPitch': -14, 'dropTime': 1.6, 'delayStereoMode': 1,
        'delayTimeStereoAlt': 1, 'delayDivisionL': 3, 'delayDivisionR': 5, 'delayMixL': 0.3, 'delayMixR': 0.3,
        'delayFeedbackL': 0.5, 'delayFeedbackR': 0.5, 'outputGain': -7,
    }),
    ('Hunter Moon', {
        'waveform': 26, 'startPitch': 0, 'endPitch': -9, 'octave': -1, 'dropTime': 4.4, 'attackTime': 0.2,
        'releaseTime': 1.6, 'filterType': 0, 'filterCutoff': 600, 'filterMix': 1, 'reverbRoom': 6,
        'reverbMix': 0.38, 'reverbDecay': 5.5, 'reverbDecayAlt': 1, 'reverbDamp': 0.2, 'outputGain': -6,
    }),
    ('Jump Cut Meow', {
        'waveform': 21, 'startPitch': 0, 'endPitch': -7, 'dropTime': 3, 'delayMix': 0.4, 'delayTime': 0.3,
        'delayFeedback': 0.5, 'delayFeedbackStereoAlt': 1, 'delaySmoothingL': 1, 'stepSync': 1,
        'stepDivision': 9, 'stepPattern': 2, 'stepDepth': 0.4, 'stepTarget': 14, 'outputGain': -8,
    }),
    ('Bouncing Kitten', {
        'waveform': 25, 'startPitch': 0, 'endPitch': -5, 'dropTime': 2.4, 'modEnvMode': 1, 'modEnvAttack': 0.08,
        'modEnvRelease': 0.6, 'modEnvAmount': 0.3, 'modEnvTarget': 0, 'filterType': 0, 'filterCutoff': 2500,
        'filterMix': 1, 'lfo3Rate': 7, 'lfo3Wave': 4, 'lfo3Depth': 0.35, 'lfo3Target': 1, 'outputGain': -7,
    }),
    ('Tin Can Cat', {
        'waveform': 19, 'startPitch': 0, 'endPitch': -12, 'dropTime': 1.9, 'filterType': 6, 'filterCutoff': 2400,
        'filterResonance': 0.6, 'filterMix': 0.6, 'reverbRoom': 2, 'reverbMix': 0.25, 'outputGain': -9,
    }),
    ('Thunder Purr', {
        'waveform': 13, 'startPitch': 0, 'endPitch': -12, 'octave': -2, 'dropTime': 4, 'curve': -0.45,
        'attackTime': 0.05, 'releaseTime': 1, 'filterType': 3, 'filterCutoff': 400, 'filterDrive': 0.6,
        'filterMix': 1, 'reverbRoom': 5, 'reverbMix': 0.22, 'limiterMode': 1, 'outputGain': -6,
    }),
]

GAME = [
    ('Arcade Coin Drop', {
        'waveform': 3, 'startPitch': 24, 'endPitch': 12, 'dropShape': 1, 'dropTime': 0.25, 'attackTime': 0,
        'releaseTime': 0.08, 'stepSync': 0, 'stepRate': 16, 'stepPattern': 2, 'stepDepth': 0.42, 'stepTarget': 0,
        'reverbRoom': 0, 'reverbMix': 0.1, 'gyrabbleSparkAmount': 1.2, 'gyrabbleSparkSpeed': 1.6,
        'gyrabbleSparkLifetime': 0.6, 'outputGain': -12,
    }),
    ('Boss Stomp', {
        'waveform': 13, 'startPitch': 0, 'endPitch': -30, 'octave': -1, 'dropTime': 1.2, 'curve': -0.7,
        'filterType': 3, 'filterCutoff': 350, 'filterDrive': 0.8, 'filterMix': 1, 'reverbRoom': 8,
        'reverbMix': 0.25, 'limiterMode': 1, 'gyrabbleSparkDamage': 1.8, 'gyrabbleSparkAmount': 0.6,
        'gyrabbleSparkSpeed': 0.7, 'outputGain': -6,
    }),
    ('Power Up Chime', {
        'waveform': 9, 'startPitch': 24, 'endPitch': 0, 'dropShape': 3, 'dropTime': 0.7, 'attackTime': 0.002,
        'releaseTime': 0.4, 'delaySync': 1, 'delayDivision': 2, 'delayMix': 0.3, 'delayFeedback': 0.45,
        'reverbRoom': 4, 'reverbMix': 0.3, 'gyrabbleSparkAmount': 1.5, 'gyrabbleSparkLifetime': 1.4,
        'outputGain': -11,
    }),
    ('Extra Life', {
        'waveform': 12, 'startPitch': 12, 'endPitch': 0, 'dropShape': 3, 'dropTime': 1, 'stepSync': 1,
        'stepDivision': 7, 'stepPattern': 5, 'stepDepth': 0.6, 'stepTarget': 0, 'delaySync': 1,
        'delayDivision': 4, 'delayMix': 0.2, 'gyrabbleSparkAmount': 1.8, 'gyrabbleSparkDuality': 1,
        'outputGain': -8,
    }),
    ('Game Over Slide', {
        'waveform': 10, 'startPitch': 0, 'endPitch': -48, 'dropTime': 3.5, 'curve': 0.5, 'releaseTime': 0.8,
        'filterType': 0, 'filterCutoff': 5000, 'filterMix': 1, 'modEnvMode': 0, 'modEnvAttack': 3.5,
        'modEnvAmount': -0.7, 'modEnvTarget': 1, 'reverbRoom': 6, 'reverbMix': 0.3,
        'gyrabbleSparkLifetime': 2.6, 'gyrabbleSparkSpeed': 0.55, 'outputGain': -7,
    }),
    ('Pixel Pounce', {
        'waveform': 5, 'startPitch': 19, 'endPitch': -17, 'dropTime': 0.3, 'curve': -0.8, 'attackTime': 0,
        'releaseTime': 0.05, 'delaySync': 1, 'delayDivision': 1, 'delayMix': 0.25, 'delayFeedback': 0.35,
        'delayPingPong': 1, 'gyrabbleSparkSpeed': 1.9, 'gyrabbleSparkLifetime': 0.4, 'outputGain': -13,
    }),
    ('Combo Chain', {
        'waveform': 15, 'startPitch': 5, 'endPitch': -7, 'dropTime': 2, 'stepSync': 1, 'stepDivision': 7,
        'stepPattern': 0, 'stepDepth': 0.5, 'stepTarget': 0, 'delaySync': 1, 'delayDivision': 3,
        'delayMix': 0.3, 'delayFeedback': 0.5, 'gyrabbleSparkAmount': 2, 'gyrabbleSparkDamage': 0.6,
        'outputGain': -8,
    }),
    ('Portal Hop', {
        'waveform': 7, 'startPitch': -12, 'endPitch': 24, 'dropShape': 4, 'dropTime': 0.8, 'curve': 0.3,
        'filterType': 7, 'filterCutoff': 300, 'filterResonance': 0.6, 'filterMix': 0.8, 'modEnvMode': 1,
        'modEnvAttack': 0.5, 'modEnvRelease': 0.3, 'modEnvAmount': 0.8, 'modEnvTarget': 24,
        'reverbRoom': 10, 'reverbMix': 0.3, 'gyrabbleSparkSpeed': 1.3, 'outputGain': -10,
    }),
    ('Victory Fanfare', {
        'waveform': 25, 'startPitch': 12, 'endPitch': 7, 'dropTime': 2.5, 'dropShape': 1,
        'grainAttackAlt': 1, 'grainPitchJitter': 0.2, 'grainHoldAlt': 1, 'grainSpread': 0.3,
        'delayStereoMode': 1, 'delayTimeStereoAlt': 1, 'delayDivisionL': 4, 'delayDivisionR': 6,
        'delayMixL': 0.3, 'delayMixR': 0.3, 'reverbRoom': 6, 'reverbMix': 0.3,
        'gyrabbleSparkAmount': 1.6, 'gyrabbleSparkDuality': 1, 'outputGain': -9,
    }),
    ('Laser Grid', {
        'waveform': 2, 'startPitch': 36, 'endPitch': -24, 'dropTime': 0.5, 'curve': -0.6, 'filterType': 4,
        'filterCutoff': 2000, 'filterResonance': 0.7, 'filterMix': 0.5, 'lfo1Rate': 18, 'lfo1Wave': 3,
        'lfo1Depth': 0.3, 'lfo1Target': 1, 'delaySync': 1, 'delayDivision': 0, 'delayMix': 0.2,
        'delayFeedback': 0.6, 'gyrabbleSparkSpeed': 2, 'gyrabbleSparkLifetime': 0.3, 'outputGain': -3,
    }),
    ('Bonus Round', {
        'waveform': 20, 'startPitch': 7, 'endPitch': -5, 'dropTime': 1.8, 'lfo1Rate': 8, 'lfo1Wave': 3,
        'lfo1Depth': 0.25, 'lfo1Target': 0, 'lfo1Polarity': 1, 'lfo1DepthAlt': 1, 'reverbRoom': 3,
        'reverbMix': 0.2, 'gyrabbleSparkAmount': 1.4, 'gyrabbleSparkDamage': 1.3, 'outputGain': -8,
    }),
    ('Final Boss Purr', {
        'waveform': 14, 'startPitch': 0, 'endPitch': -24, 'octave': -2, 'dropTime': 6, 'dropShape': 4,
        'filterType': 6, 'filterCutoff': 110, 'filterResonance': 0.85, 'filterMix': 0.6, 'filterDrive': 0.5,
        'reverbRoom': 9, 'reverbMix': 0.35, 'reverbDecay': 9, 'limiterMode': 1, 'gyrabbleSparkDamage': 2,
        'gyrabbleSparkAmount': 0.4, 'gyrabbleSparkSpeed': 0.5, 'gyrabbleSparkLifetime': 3, 'outputGain': -12,
    }),
    ('Glitch Level', {
        'waveform': 21, 'startPitch': 0, 'endPitch': -12, 'dropTime': 2.2, 'grainAttack': 0.001,
        'grainHold': 0.004, 'grainSpacing': 180, 'stepSync': 1, 'stepDivision': 7, 'stepPattern': 4,
        'stepDepth': 0.8, 'stepTarget': 8, 'lfo4Rate': 11, 'lfo4Wave': 4, 'lfo4Depth': 0.5, 'lfo4Target': 14,
        'delayMix': 0.3, 'delayTime': 0.09, 'delayFeedback': 0.4, 'delayFeedbackStereoAlt': 1,
        'delaySmoothingL': 1, 'gyrabbleSparkSpeed': 1.7, 'gyrabbleSparkDuality': 1, 'outputGain': -9,
    }),
    ('Turbo Mode', {
        'waveform': 3, 'startPitch': -12, 'endPitch': 12, 'dropShape': 1, 'dropTime': 1.5, 'filterType': 0,
        'filterCutoff': 800, 'filterResonance': 0.2, 'filterMix': 1, 'filterCutoffAlt': 1,
        'filterAutoModAmount': 0.4, 'filterResonanceAlt': 1, 'filterAutoModRate': -5, 'filterDriveAlt': 1,
        'filterAutoModShape': 1, 'gyrabbleSparkSpeed': 2, 'gyrabbleSparkAmount': 1.5, 'outputGain': -16,
    }),
    ('Respawn', {
        'waveform': 11, 'startPitch': -24, 'endPitch': 0, 'dropShape': 2, 'curve': -0.5, 'dropTime': 1.4,
        'attackTime': 0.5, 'releaseTime': 0.1, 'reverbRoom': 7, 'reverbRoomAlt': 1, 'reverbPredelay': 0.08,
        'reverbMix': 0.35, 'gyrabbleSparkLifetime': 2, 'outputGain': -7,
    }),
    ('Checkpoint', {
        'waveform': 8, 'startPitch': 12, 'endPitch': 19, 'dropTime': 0.6, 'dropShape': 1, 'attackTime': 0.003,
        'releaseTime': 0.3, 'delaySync': 1, 'delayDivision': 5, 'delayMix': 0.25, 'delayFeedback': 0.3,
        'gyrabbleSparkAmount': 0.8, 'gyrabbleSparkLifetime': 1.2, 'outputGain': -10,
    }),
    ('Speed Run', {
        'waveform': 18, 'startPitch': 12, 'endPitch': -12, 'dropTime': 0.5, 'curve': -0.6, 'grainSpacing': 50,
        'delaySync': 1, 'delayDivision': 2, 'delayPingPong': 1, 'delayMix': 0.3, 'delayFeedback': 0.45,
        'gyrabbleSparkSpeed': 1.95, 'gyrabbleSparkLifetime': 0.5, 'gyrabbleSparkAmount': 1.9, 'outputGain': -8,
    }),
    ('Side Quest', {
        'waveform': 26, 'startPitch': 0, 'endPitch': -8, 'dropTime': 3.4, 'dropShape': 4, 'filterType': 1,
        'filterCutoff': 1200, 'filterResonance': 0.35, 'filterMix': 0.7, 'lfo2Rate': 0.5, 'lfo2Wave': 5,
        'lfo2Depth': 0.4, 'lfo2Target': 1, 'reverbRoom': 5, 'reverbMix': 0.25, 'outputGain': 0,
    }),
    ('Hidden Stage', {
        'waveform': 29, 'startPitch': -5, 'endPitch': -17, 'dropTime': 4.5, 'waveSpacing': -150,
        'attackTime': 0.6, 'releaseTime': 1.5, 'filterType': 0, 'filterCutoff': 900, 'filterMix': 1,
        'reverbRoom': 9, 'reverbMix': 0.45, 'reverbDecay': 8, 'gyrabbleSparkAmount': 0.5,
        'gyrabbleSparkLifetime': 2.4, 'outputGain': -10,
    }),
    ('Prism Runway', {
        'waveform': 9, 'startPitch': 0, 'endPitch': 24, 'dropShape': 4, 'dropTime': 2.4, 'attackTime': 0.05,
        'releaseTime': 0.6, 'lfo1Rate': 5, 'lfo1Wave': 0, 'lfo1Depth': 0.04, 'lfo1Target': 0,
        'delayStereoMode': 1, 'delayTimeL': 0.15, 'delayTimeR': 0.23, 'delayMixL': 0.3, 'delayMixR': 0.3,
        'reverbRoom': 10, 'reverbMix': 0.35, 'reverbMixAlt': 1, 'reverbWidth': 2,
        'gyrabbleSparkDuality': 1, 'gyrabbleSparkAmount': 1.7, 'outputGain': -15,
    }),
    ('Critical Hit', {
        'waveform': 22, 'startPitch': 5, 'endPitch': -19, 'dropTime': 0.8, 'curve': -0.75, 'filterType': 5,
        'filterCutoff': 500, 'filterDrive': 1, 'filterMix': 0.7, 'limiterAmount': 0.8, 'limiterMode': 1,
        'gyrabbleSparkDamage': 2, 'gyrabbleSparkAmount': 1, 'outputGain': -9,
    }),
    ('Shield Break', {
        'waveform': 4, 'startPitch': 0, 'endPitch': 0, 'dropTime': 0.9, 'attackTime': 0.001, 'releaseTime': 0.7,
        'filterType': 1, 'filterCutoff': 6000, 'filterResonance': 0.6, 'filterMix': 1, 'modEnvMode': 0,
        'modEnvAttack': 0.9, 'modEnvAmount': -0.8, 'modEnvTarget': 1, 'reverbRoom': 8, 'reverbMix': 0.3,
        'gyrabbleSparkSpeed': 1.5, 'gyrabbleSparkDamage': 1.5, 'outputGain': -2,
    }),
    ('Mana Drain', {
        'waveform': 16, 'startPitch': 0, 'endPitch': -24, 'dropTime': 5, 'dropShape': 1, 'filterType': 7,
        'filterCutoff': 2000, 'filterResonance': 0.4, 'filterMix': 0.7, 'modEnvMode': 0, 'modEnvAttack': 5,
        'modEnvAmount': -0.9, 'modEnvTarget': 24, 'lfo3Rate': 0.6, 'lfo3Wave': 0, 'lfo3Depth': 0.5,
        'lfo3Target': 25, 'gyrabbleSparkLifetime': 2.8, 'gyrabbleSparkSpeed': 0.6, 'outputGain': 0,
    }),
    ('Dungeon Echo', {
        'waveform': 17, 'startPitch': 0, 'endPitch': -7, 'dropTime': 2.6, 'delayMix': 0.45, 'delayTime': 0.55,
        'delayFeedback': 0.7, 'delayDjFilter': -0.6, 'reverbRoom': 9, 'reverbMix': 0.3, 'reverbDecay': 6,
        'gyrabbleSparkAmount': 0.9, 'outputGain': -4,
    }),
    ('Orbit Dash', {
        'waveform': 28, 'startPitch': 7, 'endPitch': -5, 'dropTime': 2, 'delayStereoMode': 1,
        'delayTimeL': 0.12, 'delayTimeR': 0.2, 'delayMixL': 0.35, 'delayMixR': 0.35, 'delayPingPong': 1,
        'delayFeedbackL': 0.55, 'delayFeedbackR': 0.55, 'delayDjStereoAlt': 1, 'delayWarbleL': 0.4,
        'delayWarbleR': 0.7, 'reverbRoom': 10, 'reverbMix': 0.25, 'gyrabbleSparkSpeed': 1.8,
        'outputGain': -9,
    }),
    ('Night Level', {
        'waveform': 27, 'startPitch': -3, 'endPitch': -12, 'octave': -1, 'dropTime': 3.6, 'attackTime': 0.3,
        'releaseTime': 1.4, 'filterType': 0, 'filterCutoff': 700, 'filterMix': 1, 'reverbRoom': 7,
        'reverbMix': 0.4, 'reverbDecayAlt': 1, 'reverbDamp': 0.8, 'gyrabbleSparkAmount': 0.7, 'outputGain': -6,
    }),
    ('Spark Storm', {
        'waveform': 4, 'startPitch': 0, 'endPitch': 0, 'dropTime': 2, 'attackTime': 0.8, 'releaseTime': 1,
        'filterType': 4, 'filterCutoff': 1500, 'filterResonance': 0.7, 'filterMix': 1, 'lfo1Rate': 9,
        'lfo1Wave': 4, 'lfo1Depth': 0.6, 'lfo1Target': 1, 'reverbRoom': 10, 'reverbMix': 0.4,
        'gyrabbleSparkAmount': 2, 'gyrabbleSparkSpeed': 2, 'gyrabbleSparkLifetime': 1.8, 'outputGain': -4,
    }),
    ('Dual Sparks', {
        'waveform': 24, 'startPitch': 0, 'endPitch': -12, 'dropTime': 1.6, 'lfo2Sync': 1, 'lfo2Division': 4,
        'lfo2Wave': 3, 'lfo2Depth': 0.5, 'lfo2Target': 18, 'grainHoldAlt': 1, 'grainSpread': 0.2,
        'gyrabbleSparkDuality': 1, 'gyrabbleSparkAmount': 1.5, 'gyrabbleSparkDamage': 1.2, 'outputGain': -7,
    }),
    ('Slow Motion', {
        'waveform': 10, 'startPitch': -5, 'endPitch': -17, 'dropTime': 9, 'dropShape': 1, 'grainAttack': 0.12,
        'grainHold': 0.2, 'grainSpacing': 200, 'attackTime': 0.4, 'releaseTime': 3, 'reverbRoom': 7,
        'reverbMix': 0.4, 'reverbDecay': 7, 'gyrabbleSparkSpeed': 0.5, 'gyrabbleSparkLifetime': 3,
        'outputGain': -7,
    }),
    ('Frenzy', {
        'waveform': 22, 'startPitch': 12, 'endPitch': -12, 'dropTime': 1.2, 'grainAttackAlt': 1,
        'grainPitchJitter': 18, 'waveSpacingAlt': 1, 'grainDensity': 400, 'grainSpacing': 25,
        'lfo1Rate': 13, 'lfo1Wave': 4, 'lfo1Depth': 0.3, 'lfo1Target': 16, 'gyrabbleSparkAmount': 2,
        'gyrabbleSparkSpeed': 1.9, 'gyrabbleSparkDamage': 1.6, 'outputGain': -7,
    }),
    ('Treasure Chest', {
        'waveform': 19, 'startPitch': 12, 'endPitch': 5, 'dropShape': 3, 'dropTime': 1.4, 'filterType': 7,
        'filterCutoff': 1500, 'filterResonance': 0.3, 'filterMix': 0.6, 'delaySync': 1, 'delayDivision': 3,
        'delayMix': 0.25, 'delayFeedback': 0.4, 'reverbRoom': 3, 'reverbMix': 0.25,
        'gyrabbleSparkAmount': 1.3, 'gyrabbleSparkLifetime': 1.6, 'outputGain': -4,
    }),
    ('Last Life', {
        'waveform': 20, 'startPitch': 0, 'endPitch': -24, 'dropTime': 4, 'curve': 0.3, 'lfo1Rate': 4,
        'lfo1Wave': 0, 'lfo1Depth': 0.6, 'lfo1Target': 6, 'lfo1Polarity': 1, 'lfo1DepthAlt': 1,
        'lfo2Rate': 0.25, 'lfo2Wave': 2, 'lfo2Depth': -0.6, 'lfo2Target': 12, 'reverbRoom': 6,
        'reverbMix': 0.3, 'gyrabbleSparkAmount': 0.3, 'gyrabbleSparkDamage': 0.4, 'outputGain': -9,
    }),
    ('Cat Cannon', {
        'waveform': 12, 'startPitch': 24, 'endPitch': -24, 'dropTime': 0.7, 'curve': -0.95, 'attackTime': 0.001,
        'filterType': 3, 'filterCutoff': 1800, 'filterDrive': 0.6, 'filterMix': 0.8, 'reverbRoom': 8,
        'reverbMix': 0.2, 'limiterMode': 1, 'gyrabbleSparkSpeed': 2, 'gyrabbleSparkDamage': 1.7,
        'outputGain': -10,
    }),
    ('Victory Lap', {
        'waveform': 11, 'startPitch': 0, 'endPitch': 12, 'dropShape': 4, 'dropTime': 3, 'modEnvMode': 2,
        'modEnvAmountAlt': 1, 'modEnvAttackSync': 1, 'modEnvAttackDivision': 4, 'modEnvReleaseSync': 1,
        'modEnvReleaseDivision': 4, 'modEnvAmount': 0.4, 'modEnvTarget': 1, 'filterType': 0,
        'filterCutoff': 1400, 'filterMix': 1, 'delaySync': 1, 'delayDivision': 6, 'delayMix': 0.2,
        'reverbRoom': 6, 'reverbMix': 0.25, 'gyrabbleSparkAmount': 1.8, 'gyrabbleSparkDuality': 1,
        'outputGain': -8,
    }),
]

FACTORY_PRESETS = {'base': BASE, 'cat': CAT, 'game': GAME}
