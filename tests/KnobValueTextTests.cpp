/*
 * Covers both directions of a knob's value box: how a parameter value becomes text, and how typed
 * text becomes a value again. The fixture tests drive a real processor through a knob, setting a
 * value as the host would, typing into the box and then reading the raw parameter, so the
 * parameter's own range takes part in the result. The plain tests call the formatting and reading
 * functions directly, without a processor. The level is state shared by the rows of a test and
 * changes which waveform names and indices are valid, so it is set before a knob is made and used.
 */
#include "ControlsTestSupport.h"
#include "controls/DualModeKnob.h"
#include "controls/KnobValueText.h"
#include "controls/NumberText.h"
#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>

using zorvel::Level;
using zorvel::test::hostSet;
using zorvel::test::raw;

namespace
{
// Every parameter a knob of the editor can expose (the six targets pick from a menu instead).
const char* const knobParameters[] = {
    "startPitch", "waveform", "endPitch", "octave", "dropTime", "dropDivision", "curve", "dropShape",
    "grainAttack", "grainPitchJitter", "grainHold", "grainSpread", "grainSpacing", "grainScan", "waveSpacing", "grainDensity",
    "filterCutoff", "filterAutoModAmount", "filterResonance", "filterAutoModRate", "filterDrive", "filterAutoModShape", "filterMix", "filterContext",
    "delayTime", "delayDivision", "delayFeedback", "delaySmoothingL", "delayMix", "delayStereoMode", "delayDjFilter", "delayWarbleL",
    "delayTimeL", "delayDivisionL", "delayTimeR", "delayDivisionR", "delayMixL", "delayMixR", "delayFeedbackL", "delayFeedbackR",
    "delaySmoothingR", "delayDjFilterL", "delayDjFilterR", "delayWarbleR",
    "reverbSize", "reverbBend", "reverbDecay", "reverbDamp", "reverbRoom", "reverbPredelay", "reverbMix", "reverbWidth",
    "gyrabbleSparkSpeed", "gyrabbleSparkLifetime", "gyrabbleSparkDamage", "gyrabbleSparkAmount",
    "attackTime", "attackCurve", "releaseTime", "releaseCurve", "limiterAmount", "limiterMode", "outputGain",
    "lfo1Rate", "lfo1Division", "lfo1Phase", "lfo1Wave", "lfo1Depth", "lfo1Polarity",
    "lfo2Rate", "lfo2Division", "lfo2Phase", "lfo2Wave", "lfo2Depth", "lfo2Polarity",
    "lfo3Rate", "lfo3Division", "lfo3Phase", "lfo3Wave", "lfo3Depth", "lfo3Polarity",
    "lfo4Rate", "lfo4Division", "lfo4Phase", "lfo4Wave", "lfo4Depth", "lfo4Polarity",
    "modEnvAttack", "modEnvAttackDivision", "modEnvRelease", "modEnvReleaseDivision", "modEnvAmount", "modEnvMode",
    "stepRate", "stepDivision", "stepDepth", "stepPattern",
};

/** Values worth a round trip for a parameter: its ends, its default, every choice, a few inner values. */
std::vector<float> valuesToTry (const zorvel::ParameterInfo& info, Level level)
{
    using Kind = zorvel::ParamKind;
    if (info.kind == Kind::boolean)
        return { 0.0f, 1.0f };

    if (info.kind == Kind::choice)
    {
        // topWaveformIndex is the highest index allowed at the level, hence the + 1 for a count: 9
        // gives 10 waveforms at the base level, 29 gives 30 at the cat level. Names beyond that
        // limit are not readable at the level, so they could not make the round trip.
        const int count = juce::String (info.id) == "waveform" ? zorvel::controls::topWaveformIndex (level) + 1 : info.choices->size;
        std::vector<float> all;
        for (int i = 0; i < count; ++i)
            all.push_back ((float) i);
        return all;
    }

    // The default may equal one of the ends; trying a value twice does no harm.
    std::vector<float> values { (float) info.start, (float) info.defaultValue, (float) info.end };
    const juce::String id (info.id);
    // Negative rates stand for note divisions and positive ones for Hz, so both sides of zero are
    // tried: -1 shows as 1/32, -9 as 1/1 and 0.5 as 0.50Hz.
    if (id == "filterAutoModRate")
        values.insert (values.end(), { -1.0f, -4.0f, -9.0f, 0.5f, 2.0f });
    // One value on each side of 1000, where the text changes from Hz to kHz.
    if (id == "filterCutoff")
        values.insert (values.end(), { 440.0f, 2500.0f });
    // One value shown in milliseconds (250ms) and one shown in seconds.
    if (id == "dropTime" || id == "releaseTime")
        values.insert (values.end(), { 0.25f, 1.5f });
    // 1200 shows as 1.20kHz and 22 as 22.0Hz, so both units are read back.
    if (id.startsWith ("lfo") && id.endsWith ("Rate"))
        values.insert (values.end(), { 1200.0f, 22.0f });
    return values;
}

// GoogleTest builds a new fixture for each test, so a test starts with a fresh processor. Within a
// test the rows share it and see what earlier rows wrote. The knobs are locals of the test body
// and therefore go away before the processor they were made with.
struct KnobFixture : ::testing::Test
{
    ZorvelAudioProcessor processor;

    // The bounds are set by hand because no parent component lays the knob out here.
    std::unique_ptr<DualModeKnob> knobFor (const char* id)
    {
        auto knob = std::make_unique<DualModeKnob> (processor, id, "Label", "", "", "");
        knob->setBounds (0, 0, 72, 88);
        return knob;
    }

    /** Types text into an open value box and presses Return. */
    static void type (DualModeKnob& knob, const juce::String& text)
    {
        // The box is opened first, as a user would do it. The text is set without a notification,
        // so it is the Return handler that commits it. Afterwards the box is closed if the text
        // was accepted and still open if it was not, which is what the tests check.
        knob.openValueEditor();
        knob.valueEditor.setText (text, juce::dontSendNotification);
        knob.handleValueEditorReturn();
    }
};
} // namespace

// For each value the shown text is typed back after the parameter was moved elsewhere. The value
// must return to within the tolerance, so a text that drops too many digits, or a unit that is
// written but not understood, fails here.
TEST_F (KnobFixture, EveryKnobParameterReadsBackTheTextItShows)
{
    for (const auto level : { Level::base, Level::cat })
    {
        // Waveform names depend on the level, so it is set before any text is produced or read.
        zorvel::test::setLevel (processor, level);

        for (const auto* id : knobParameters)
        {
            const auto& info = zorvel::parameterInfo (zorvel::parameterIndexOf (id));
            auto knob = knobFor (id);
            const auto* parameter = processor.apvts.getParameter (id);
            const auto range = parameter->getNormalisableRange();
            // Half a step is allowed for stepped parameters: with an interval of 1 the tolerance
            // is just over 0.5, so landing on the neighbouring choice still fails. Without an
            // interval the width of the range decides: a width of 20 allows 0.0002. The larger of
            // the two is used.
            const float tolerance = juce::jmax (range.interval * 0.5f + 1.0e-6f, 1.0e-5f * (range.end - range.start));

            for (const float v : valuesToTry (info, level))
            {
                hostSet (processor, id, v);
                // The expected value is read back from the processor instead of using v, because
                // the trip through the parameter's range can snap or round it.
                const float shown = raw (processor, id);
                const auto text = knob->displayValue();

                // Start from another value, so the commit has to write.
                hostSet (processor, id, std::abs (shown - range.start) > tolerance ? range.start : range.end);
                type (*knob, text);

                EXPECT_FALSE (knob->valueEditor.isVisible()) << id << " \"" << text << "\"";
                EXPECT_NEAR (raw (processor, id), shown, tolerance) << id << " \"" << text << "\"";
                // The text must also be stable: the committed value shows exactly what was typed.
                EXPECT_EQ (knob->displayValue(), text) << id;
            }
        }
    }
}

TEST (KnobValueText, ShowsEachParameterInItsOwnUnits)
{
    // The level comes last and defaults to base, so just the rows that depend on another level
    // name it.
    struct Case { const char* id; float value; const char* text; Level level = Level::base; };
    // Pitches count semitones from C4, so 13 is an octave and one step up, C#5, and -61 lies one
    // below C-1, which is B-2. Values that round to zero lose their sign: -0.004 shows 0%, not
    // -0%. Ties go to the even digit, as in 3.25 giving 3.2 st. The same waveform index can carry
    // different names by level: 15 is H3 at base and Cat Short at cat.
    const Case cases[] = {
        { "startPitch", 0.0f, "0 (C4)" }, { "startPitch", -12.0f, "-12 (C3)" }, { "endPitch", 13.0f, "+13 (C#5)" },
        { "endPitch", -61.0f, "-61 (B-2)" },
        { "octave", 1.0f, "+1 oct" }, { "octave", 0.0f, "0 oct" }, { "octave", -2.0f, "-2 oct" },
        { "dropTime", 0.008f, "8.0ms" }, { "dropTime", 0.25f, "250ms" }, { "dropTime", 2.43f, "2.43s" },
        { "delayTimeL", 0.05f, "50ms" }, { "delayTimeR", 1.5f, "1.50s" },
        { "curve", -0.75f, "-0.75" }, { "dropShape", 2.0f, "Exp Up" },
        { "outputGain", -7.5f, "-7.5 dB" }, { "outputGain", 3.0f, "+3.0 dB" }, { "outputGain", 0.0f, "0.0 dB" },
        { "delayMix", 0.5f, "50%" }, { "filterMix", 0.0049f, "0%" }, { "lfo1Depth", 0.5f, "+50%" },
        { "lfo2Depth", -0.004f, "0%" }, { "stepDepth", -0.25f, "-25%" },
        { "limiterMode", 2.0f, "Soft" }, { "limiterMode", 0.0f, "Transparent" }, { "limiterMode", 1.0f, "Punch" },
        { "grainSpacing", 100.0f, "100%" }, { "waveSpacing", -12.5f, "-12.5%" },
        { "grainPitchJitter", 3.25f, "3.2 st" }, { "reverbBend", -12.0f, "-12.0 st" },
        { "filterAutoModRate", -0.01f, "Off" }, { "filterAutoModRate", 0.01f, "Off" }, { "filterAutoModRate", -1.0f, "1/32" },
        { "filterAutoModRate", -9.0f, "1/1" }, { "filterAutoModRate", -13.0f, "16/1" }, { "filterAutoModRate", 0.5f, "0.50Hz" },
        { "filterAutoModRate", 2.0f, "2.0Hz" },
        { "filterAutoModShape", 4.0f, "Sample & Hold" }, { "reverbPredelay", 0.02f, "20ms" }, { "reverbWidth", 1.0f, "1.00x" },
        { "delaySmoothingR", 2.0f, "Fade" }, { "filterCutoff", 20000.0f, "20.0kHz" }, { "filterCutoff", 440.0f, "440Hz" },
        { "reverbDecay", 1.8f, "1.80s" }, { "reverbDecay", 12.0f, "12.0s" }, { "reverbRoom", 11.0f, "Cavernous Nebulonic Void" },
        { "lfo3Rate", 0.5f, "0.50Hz" }, { "lfo3Rate", 22.0f, "22.0Hz" }, { "lfo4Rate", 1200.0f, "1.20kHz" },
        { "stepRate", 2.0f, "2.0Hz" }, { "lfo1Phase", 90.0f, "90\xc2\xb0" }, { "lfo1Wave", 5.0f, "Smooth Random" },
        { "lfo2Polarity", 1.0f, "Unipolar" }, { "lfo2Polarity", 0.0f, "Bipolar" }, { "modEnvMode", 0.0f, "1 Shot" },
        { "stepTarget", 26.0f, "Comb Feedback" }, { "stepPattern", 5.0f, "Stairs" },
        { "lfo1Division", 19.0f, "1/64" }, { "dropDivision", 5.0f, "1/4T" },
        { "waveform", 1.0f, "Tri" }, { "waveform", 15.0f, "H3" }, { "waveform", 15.0f, "Cat Short", Level::cat },
        { "waveform", 29.0f, "Meow H2", Level::game },
        { "delayStereoMode", 1.0f, "1.00" },
    };

    // The degree sign is written as two UTF-8 bytes, so the expected text has to be decoded as
    // UTF-8; a plain const char* is meant for ASCII in juce::String.
    for (const auto& c : cases)
        EXPECT_EQ (zorvel::controls::knobValueText (c.id, c.value, c.level), juce::String (juce::CharPointer_UTF8 (c.text))) << c.id << " " << c.value;
}

// The text is turned into a number first and the parameter's range then limits it, so several
// expected values are the edge of a range and not what was typed.
TEST_F (KnobFixture, TypedTextIsReadAsNamesNotesAndNumbersWithUnits)
{
    struct Case { const char* id; const char* text; float expected; Level level = Level::base; };
    // Limits at work: "21" for dropTime means 0.021 s and is raised to 0.05, and "2.5k" is 2.5 Hz
    // raised to 20, as k alone is not a unit. For reverbPredelay even a bare 20 counts as
    // milliseconds. On a choice a number is an index, rounded and limited: "2.6" picks 3, and "40"
    // picks 9 at base but 29 at cat. An accidental does not move the octave number, so Cb4 is one
    // below C4 and B#3 equals C4.
    const Case cases[] = {
        // Times: a bare number above 20 is milliseconds; the range raises what is too short.
        { "dropTime", "100", 0.1f }, { "dropTime", "20", 20.0f }, { "dropTime", "21", 0.05f },
        { "dropTime", "2s", 2.0f }, { "dropTime", "1500ms", 1.5f }, { "delayTimeL", "250", 0.25f },
        { "reverbPredelay", "20", 0.02f }, { "reverbPredelay", "0.5s", 0.5f },
        // Percent knobs read bare numbers as percentages; the percent-valued ones keep them.
        { "delayMix", "0.5", 0.005f }, { "delayMix", "50", 0.5f }, { "lfo1Depth", "-25", -0.25f },
        { "grainDensity", "150%", 150.0f }, { "grainDensity", "150", 150.0f },
        { "filterCutoff", "2.5khz", 2500.0f }, { "filterCutoff", "2.5 kHz", 2500.0f }, { "filterCutoff", "2.5k", 20.0f },
        { "filterCutoff", "  440Hz  ", 440.0f }, { "filterCutoff", "0x10", 20.0f }, // hexadecimal is not read: "0" then text
        // Note names, across the octave boundary.
        { "startPitch", "c#4", 1.0f }, { "startPitch", "Eb3", -9.0f }, { "startPitch", "Cb4", -1.0f },
        { "startPitch", "B#3", 0.0f }, { "endPitch", "C-1", -60.0f }, { "endPitch", "A4", 9.0f },
        { "startPitch", "-12 (C3)", -12.0f }, { "startPitch", "+13 (C#5)", 13.0f },
        // Names of every kind, in any letter case.
        { "waveform", "Cat Meow", 10.0f, Level::cat }, { "waveform", "meow", 10.0f, Level::cat }, { "waveform", "tri", 1.0f },
        { "waveform", "40", 9.0f }, { "waveform", "40", 29.0f, Level::cat }, { "waveform", "2.6", 3.0f },
        { "dropShape", "Exponential (Up)", 2.0f }, { "dropShape", "s-curve up", 5.0f },
        { "limiterMode", "soft", 2.0f }, { "limiterMode", "Soft Clip", 2.0f }, { "limiterMode", "punch", 1.0f },
        { "reverbRoom", "hall", 6.0f }, { "filterAutoModShape", "Smooth Random", 4.0f }, { "lfo3Wave", "square", 3.0f },
        { "lfo1Polarity", "UNIPOLAR", 1.0f }, { "modEnvMode", "cycling", 2.0f }, { "stepPattern", "pulse", 3.0f },
        { "delaySmoothingL", "jump", 1.0f },
        { "lfo1Division", "1/64", 19.0f }, { "lfo1Division", "1/16t", 1.0f }, { "lfo1Division", "3", 3.0f },
        { "modEnvReleaseDivision", "16/1T", 18.0f },
        // The auto-mod rate's division names and "Off" read back as what they show.
        { "filterAutoModRate", "1/4", -7.0f }, { "filterAutoModRate", "16/1", -13.0f }, { "filterAutoModRate", "off", 0.0f },
        { "filterAutoModRate", "0.50Hz", 0.5f },
    };

    for (const auto& c : cases)
    {
        zorvel::test::setLevel (processor, c.level);
        auto knob = knobFor (c.id);
        type (*knob, c.text);
        // The closed box is checked as well, because a parameter that already held the expected
        // value would pass the check below even if the text had been refused.
        EXPECT_FALSE (knob->valueEditor.isVisible()) << c.id << " \"" << c.text << "\"";
        // Within a rounding step of the parameter's normalised value: a skewed range cannot
        // reach every float (2500 Hz lands on 2500.00024).
        EXPECT_NEAR (raw (processor, c.id), c.expected, 1.0e-4f * std::max (1.0f, std::abs (c.expected))) << c.id << " \"" << c.text << "\"";
    }
}

TEST_F (KnobFixture, UnreadableTextChangesNothingAndKeepsTheBoxOpen)
{
    struct Case { const char* id; const char* text; Level level = Level::base; };
    // The rows hold blank text, words for special numbers, a number too large for a double
    // (1e999), signs or points without digits, and near misses of note names: "g" has no octave,
    // "C123" has too many digits and H is no note letter.
    const Case cases[] = {
        { "filterCutoff", "abc" }, { "filterCutoff", "" }, { "filterCutoff", "   " }, { "filterCutoff", "nan" },
        { "filterCutoff", "inf" }, { "filterCutoff", "-infinity" }, { "filterCutoff", "1e999" }, { "filterCutoff", "." },
        { "filterCutoff", "-" }, { "startPitch", "Bass" }, { "startPitch", "C123" }, { "startPitch", "C#4x" },
        { "startPitch", "g" }, { "startPitch", "H4" }, { "startPitch", "C-" },
        { "waveform", "Cat Meow" }, // the cat recordings are no names at the base level
        { "reverbRoom", "garage" }, { "lfo2Wave", "wobble" },
    };

    for (const auto& c : cases)
    {
        zorvel::test::setLevel (processor, c.level);
        auto knob = knobFor (c.id);
        const float before = raw (processor, c.id);
        // Edits still pending from setting the level or from earlier rows are flushed before the
        // history is cleared. In the opposite order they would reach the history later and look
        // like an undo step made by the refused text.
        zorvel::controls::flushPendingEdits (processor);
        processor.undoManager.clearUndoHistory();

        type (*knob, c.text);

        EXPECT_TRUE (knob->valueEditor.isVisible()) << c.id << " \"" << c.text << "\"";
        EXPECT_EQ (knob->valueEditor.getText(), juce::String (c.text)) << c.id;
        // The whole text is selected, so the next key pressed replaces it.
        EXPECT_EQ (knob->valueEditor.getHighlightedRegion().getLength(), knob->valueEditor.getTotalNumChars()) << c.id;
        EXPECT_EQ (raw (processor, c.id), before) << c.id << " \"" << c.text << "\"";
        // Flushed again before asking, since an edit that was still pending would not yet show as
        // an undo step.
        zorvel::controls::flushPendingEdits (processor);
        EXPECT_FALSE (processor.undoManager.canUndo()) << c.id;

        // Escape leaves without writing; a focus loss after that commits nothing either.
        knob->handleValueEditorEscape();
        knob->handleValueEditorFocusLost();
        EXPECT_FALSE (knob->valueEditor.isVisible());
        EXPECT_EQ (raw (processor, c.id), before);
    }
}

// The value is (octave - 4) * 12 plus the letter's step plus the accidental. "Bb3" gives -12 + 10
// = -2 and "G99" gives 1140 + 7 = 1147: nothing is limited to a parameter's range at this point. A
// missing octave counts as 0 only after an accidental, so "C#" is -48 + 1 = -47 while "C" alone is
// refused. Trailing characters, even a space, refuse the name.
TEST (KnobValueText, NoteNamesFollowOneStrictForm)
{
    struct Case { const char* text; std::optional<int> semitones; };
    const Case cases[] = {
        { "C4", 0 }, { "A4", 9 }, { "C#5", 13 }, { "Bb3", -2 }, { "C-1", -60 }, { "Cb4", -1 }, { "B#3", 0 },
        { "e#4", 5 }, { "fb4", 4 }, { "G+2", -17 }, { "C#", -47 }, { "Bb", -38 }, { "G99", 1147 }, { "c-99", -1236 },
        { "C", std::nullopt }, { "Bass", std::nullopt }, { "C123", std::nullopt }, { "C4 ", std::nullopt },
        { "C#b4", std::nullopt }, { "C+", std::nullopt }, { "C--4", std::nullopt }, { "I4", std::nullopt },
        { "C4.5", std::nullopt }, { "C99999999999", std::nullopt }, { "", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zorvel::controls::readNoteName (c.text), c.semitones) << c.text;
}

TEST (NumberText, LeadingNumbersAreDecimalOnly)
{
    // The length is the number of characters that belong to the number, so a caller can look for a
    // unit in what follows; in ".5ms" it is 2. A refused text is listed with no value and length
    // 0.
    struct Case { const char* text; std::optional<double> value; int length; };
    // An exponent counts only if digits follow: "1e3Hz" uses three characters, whereas "1e" stops
    // after the 1. "0x1p3" is a 0 followed by text.
    const Case cases[] = {
        { "2.5", 2.5, 3 }, { "-12 (C3)", -12.0, 3 }, { "+13", 13.0, 3 }, { ".5ms", 0.5, 2 }, { "5.", 5.0, 2 },
        { "1e3Hz", 1000.0, 3 }, { "1e", 1.0, 1 }, { "2E-2", 0.02, 4 }, { "0x1p3", 0.0, 1 },
        { "nan", std::nullopt, 0 }, { "inf", std::nullopt, 0 }, { "-inf", std::nullopt, 0 }, { "1e400", std::nullopt, 0 },
        { "abc", std::nullopt, 0 }, { "", std::nullopt, 0 }, { "+", std::nullopt, 0 }, { ",5", std::nullopt, 0 },
    };

    for (const auto& c : cases)
    {
        const auto number = zorvel::controls::readLeadingNumber (c.text);
        // This has to be an ASSERT: if a number came back where none is expected, going on would
        // dereference an empty c.value.
        ASSERT_EQ (number.has_value(), c.value.has_value()) << c.text;
        if (number)
        {
            EXPECT_DOUBLE_EQ (number->value, *c.value) << c.text;
            EXPECT_EQ (number->length, c.length) << c.text;
        }
    }

    EXPECT_EQ (zorvel::controls::formatFixed (2.425, 2), "2.42"); // correctly rounded from the binary value
    // Six significant digits, with an exponent when the number needs more places.
    EXPECT_EQ (zorvel::controls::formatGeneral (1234567.0), "1.23457e+06");
    // A tie goes to the even number, and a small negative value gives "0" without a minus sign.
    EXPECT_EQ (zorvel::controls::formatWhole (2.5), "2");
    EXPECT_EQ (zorvel::controls::formatWhole (-0.4), "0");
}

TEST_F (KnobFixture, NumbersDoNotFollowTheProcessLocale)
{
    // A host may set the locale from the user's, where the decimal mark is a comma.
    struct RestoreLocale
    {
        // The locale belongs to the whole process, so it is put back on every way out, including
        // the early returns of FAIL and GTEST_SKIP; otherwise later tests would run with a decimal
        // comma. The name is copied into a string because a later setlocale call may overwrite the
        // buffer it returned.
        std::string saved = std::setlocale (LC_ALL, nullptr);
        ~RestoreLocale() { std::setlocale (LC_ALL, saved.c_str()); }
    } restore;

    // A null result means the locale is not installed and the current one stays in force. On a CI
    // machine that is a failure, so the check cannot drop out unnoticed; elsewhere the test is
    // skipped.
    if (std::setlocale (LC_ALL, "de_DE.UTF-8") == nullptr)
    {
        if (juce::SystemStats::getEnvironmentVariable ("CI", {}).isNotEmpty())
            FAIL() << "the de_DE.UTF-8 locale is missing (tools/install-deps.sh --with-tests makes it)";
        GTEST_SKIP() << "no de_DE.UTF-8 locale here (tools/install-deps.sh --with-tests makes it)";
    }

    // snprintf follows the C locale, so a comma in its output proves that the checks below run
    // under the condition they are about.
    char probe[16];
    std::snprintf (probe, sizeof (probe), "%.1f", 2.5);
    EXPECT_STREQ (probe, "2,5"); // the locale really is in force

    EXPECT_EQ (zorvel::controls::knobValueText ("dropTime", 2.43f, Level::base), "2.43s");
    EXPECT_EQ (zorvel::controls::knobValueText ("grainSpacing", 256.7f, Level::base), "256.7%");
    EXPECT_EQ (zorvel::controls::knobValueText ("lfo4Rate", 1200.0f, Level::base), "1.20kHz");

    auto knob = knobFor ("dropTime");
    type (*knob, "2.5s");
    EXPECT_NEAR (raw (processor, "dropTime"), 2.5f, 1.0e-4f);
    // What is left after the 3 is ",5s". The 3 is then taken as seconds, since it is not above 20.
    type (*knob, "3,5s"); // a comma ends the number
    EXPECT_NEAR (raw (processor, "dropTime"), 3.0f, 1.0e-4f);
}
