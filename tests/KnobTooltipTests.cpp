/*
 * Compares the tooltip text built from a knob binding and a level with the wording users are meant
 * to read. The first test pins whole strings, so a change of a word, a space or a full stop in the
 * tooltip code fails here. The second test looks only at the shape of the text for a long list of
 * parameter identifiers, which catches a parameter that was left without a description. Both rely
 * on the shared reset sentence as the fixed end of a non-empty tooltip.
 */
#include "controls/KnobTooltips.h"

#include <gtest/gtest.h>

using zorvel::controls::KnobBinding;
using zorvel::Level;
using zorvel::controls::knobTooltipText;

namespace
{
// The two leading spaces belong to the expected text: they separate this sentence from the one
// before it, so the tables append it without adding a gap of their own.
const juce::String doubleClick = "  Double-left-click: reset the exposed control.";
} // namespace

// The binding's flag decides which of the two parameters is described and which one the
// right-click sentence offers. With startPitch and waveform, false describes Start Pitch and
// offers Waveform; true describes Waveform and offers the way back.
TEST (KnobTooltips, DescribeTheExposedParameterTheRightClickAndTheReset)
{
    // The knob rows fill the binding in this order: primary identifier and label, alternate
    // identifier and label, then the flag that is true while the alternate is exposed.
    struct Case { KnobBinding knob; Level level; juce::String text; };
    // The level matters as well as the binding: the same exposed waveform knob mentions only the
    // 10 shapes at the base level but adds the sample library at the cat level. An identifier
    // without a description gives an empty string, without even the reset sentence.
    const Case cases[] = {
        { { "startPitch", "Start Pitch", "waveform", "Waveform", false }, Level::base,
          "Start Pitch: semitone offset from the incoming MIDI note.  Right-click: switch to Waveform selection." + doubleClick },
        { { "startPitch", "Start Pitch", "waveform", "Waveform", true }, Level::base,
          "Waveform: the original 10 Zorvel oscillator shapes.  Right-click: return to Start Pitch." + doubleClick },
        { { "startPitch", "Start Pitch", "waveform", "Waveform", true }, Level::cat,
          "Waveform: the original 10 Zorvel shapes followed by the append-only Whiskel sample library.  Right-click: return to Start Pitch." + doubleClick },
        { { "delayFeedback", "Feedback", "delaySmoothingL", "Smooth", false }, Level::cat,
          "Delay Feedback: amount fed back into the delay.  Right-click: switch to Smooth." + doubleClick },
        { { "lfo3Rate", "Rate", "lfo3Division", "Sync Rate", false }, Level::cat,
          "LFO Rate: free-running modulation speed from 0.02 Hz to 22 kHz.  Right-click: switch to a host-tempo synced LFO division." + doubleClick },
        { { "lfo4Depth", "Depth", "lfo4Polarity", "Polarity", true }, Level::game,
          "LFO Polarity: Bipolar preserves the original -1 to +1 LFO swing; Unipolar maps the LFO to 0 to +1 before signed depth is applied.  Right-click: return to Depth." + doubleClick },
        { { "delayMixL", "L Mix", "delayStereoMode", "Normal", false }, Level::cat,
          "Delay Mix L: dry/wet amount for the left channel.  Right-click: return from independent stereo controls to the normal delay layout." + doubleClick },
        { { "modEnvAmount", "Amount", "modEnvMode", "Envelope Mode", false }, Level::cat,
          "ENV Amount: signed modulation depth.  Right-click: switch to envelope playback mode (1 Shot, Bounce or Cycling)." + doubleClick },
        // No alternate: the description and the reset only.
        { { "gyrabbleSparkDamage", "Damage", "", "", false }, Level::game,
          "Spark Damage: scales how strongly control-knob collisions knock parameter values, from harmless to double strength." + doubleClick },
        { { "lfo2Target", "Target", "", "", false }, Level::cat, "LFO Target: modulation destination." + doubleClick },
        // The flag set without an alternate: the primary, and no right-click sentence.
        { { "stepPattern", "Pattern", "", "", true }, Level::cat, "STEP Pattern: compact eight-step pattern family." + doubleClick },
        // The Output knob explains its right-click itself, by level.
        { { "outputGain", "Output", "outputGain", "Output", false }, Level::base,
          "Output: final output gain. Right-click for extended plugin functionality." + doubleClick },
        { { "outputGain", "Output", "outputGain", "Output", true }, Level::cat,
          "Output: final output gain. Right-click returns to Zorvel." + doubleClick },
        { { "outputGain", "Output", "outputGain", "Output", true }, Level::game,
          "Output: final output gain. Right-click returns to Whiskel." + doubleClick },
        // Unknown identifiers, and the LFO pattern rows only for LFOs 1 to 4.
        { { "noSuchThing", "X", "other", "Y", false }, Level::base, "" },
        { { "lfo5Rate", "Rate", "", "", false }, Level::cat, "" },
        { { "lfo1Wave", "Wave", "", "", false }, Level::cat, "LFO Wave: Sine, Triangle, Saw, Square, Sample & Hold or Smooth Random." + doubleClick },
    };

    // Several rows share a primary identifier, so the failure message prints the flag too.
    for (const auto& c : cases)
        EXPECT_EQ (knobTooltipText (c.knob, c.level), c.text) << c.knob.primaryId << " " << (int) c.knob.alternate;
}

TEST (KnobTooltips, EveryKnobParameterHasADescription)
{
    // The LFO entries move through the numbers 1 to 4 instead of listing each combination.
    // startPitch, waveform and outputGain are left out, as the table above already pins their
    // exact texts.
    for (const auto* id : { "endPitch", "octave", "dropTime", "dropDivision", "curve", "dropShape", "attackTime", "attackCurve",
                            "releaseTime", "releaseCurve", "limiterAmount", "limiterMode", "grainAttack", "grainHold", "grainSpacing",
                            "waveSpacing", "grainPitchJitter", "grainScan", "grainSpread", "grainDensity", "filterCutoff",
                            "filterResonance", "filterDrive", "filterMix", "filterAutoModAmount", "filterAutoModRate",
                            "filterAutoModShape", "filterContext", "delayTime", "delayDivision", "delayFeedback", "delayMix",
                            "delayDjFilter", "delayTimeL", "delayTimeR", "delayDivisionL", "delayDivisionR", "delayMixL", "delayMixR",
                            "delayFeedbackL", "delayFeedbackR", "delaySmoothingL", "delaySmoothingR", "delayDjFilterL",
                            "delayDjFilterR", "delayWarbleL", "delayWarbleR", "delayStereoMode", "reverbSize", "reverbDecay",
                            "reverbRoom", "reverbMix", "reverbBend", "reverbPredelay", "reverbDamp", "reverbWidth", "lfo1Rate",
                            "lfo2Division", "lfo3Phase", "lfo4Wave", "lfo1Depth", "lfo2Polarity", "lfo3Target", "modEnvAttack",
                            "modEnvAttackDivision", "modEnvRelease", "modEnvReleaseDivision", "modEnvAmount", "modEnvMode",
                            "modEnvTarget", "stepRate", "stepDivision", "stepDepth", "stepPattern", "stepTarget",
                            "gyrabbleSparkSpeed", "gyrabbleSparkLifetime", "gyrabbleSparkAmount" })
    {
        // With no alternate there is no right-click sentence, so the text is just the description
        // followed by the reset.
        const auto text = knobTooltipText ({ id, "Label", "", "", false }, Level::cat);
        // An unknown identifier yields an empty text, which cannot end with the reset sentence, so
        // a missing description fails here.
        EXPECT_TRUE (text.endsWith (doubleClick)) << id;
        // The reset sentence is 47 characters long, so a text needs at least 58 to pass: a bare
        // reset sentence or a stub of a few letters in front of it is refused.
        EXPECT_GT (text.length(), doubleClick.length() + 10) << id;
        EXPECT_FALSE (text.containsChar ('\n')) << id;
    }
}
