/*
 * Turns a parameter value into the text on a knob and typed text back into a value, choosing
 * format and units by the parameter's identifier. Display runs through one chain of tests in which
 * the first match returns. Entry tries the names of choices, then note names on the two pitch
 * knobs, then a number with an optional unit. Identifier lists such as percentIds serve both
 * directions, so moving an identifier between lists changes how it is shown and how it is read.
 */
#include "controls/KnobValueText.h"

#include "controls/NumberText.h"
#include "parameters/ChoiceLists.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>

namespace zorvel::controls
{
namespace
{
// Indexed by waveform number, in step with waveformNames: typed text is looked up in both lists,
// and a position must mean the same waveform in each.
constexpr std::array<const char*, 30> shortWaveformLabels { "Sine", "Tri", "Saw", "Sqr", "Noise", "P25", "P12", "Fold", "H2", "H3", "Meow", "Meow F1", "Meow C1", "Purr Loud", "Purr M", "Cat Short", "Purr T", "Purr H", "Meow 2", "Happy", "Meow V", "New Meow", "Angry", "Annoyed", "Velkar", "Kitty", "Meow L", "Meow P", "Meow M", "Meow H2" };

constexpr std::array<const char*, 6> shortCurveLabels { "Exp Dn", "Lin Dn", "Exp Up", "Lin Up", "S-Curve", "S-Curve Up" };

constexpr std::array<const char*, 12> noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

// Last valid index, not a count: ten waveforms, 0 to 9, below the cat level and thirty, 0 to 29,
// from it upwards.
constexpr int baseWaveformTop = 9;
constexpr int catWaveformTop = 29;

// The auto-mod rate shows tempo divisions for negative values: -1 is the first
// division name, -13 (and below) the thirteenth.
constexpr int autoModRateDivisions = 13;

using Ids = std::initializer_list<const char*>;

bool isOneOf (const juce::String& id, Ids ids)
{
    for (const auto* candidate : ids)
        if (id == candidate)
            return true;
    return false;
}

// Accepts "lfo1" to "lfo4" followed by exactly the suffix. For "Rate" the length must be 4 + 4 =
// 8, so "lfo2Rate" passes; the length test also makes sure that id[3] exists before it is read.
bool isLfoParameter (const juce::String& id, const char* suffix)
{
    return id.length() == 4 + (int) std::strlen (suffix) && id.startsWith ("lfo") && id[3] >= '1' && id[3] <= '4'
           && id.endsWith (suffix);
}

// Values are in seconds. The stereo times are read by the same rules but printed differently, so
// they stay in a list of their own.
const Ids timeIds { "dropTime", "delayTime", "attackTime", "releaseTime", "grainAttack", "grainHold", "modEnvAttack", "modEnvRelease" };
const Ids stereoTimeIds { "delayTimeL", "delayTimeR" };
const Ids divisionIds { "dropDivision", "delayDivision", "delayDivisionL", "delayDivisionR", "stepDivision", "modEnvAttackDivision", "modEnvReleaseDivision" };
const Ids twoDecimalIds { "curve", "attackCurve", "releaseCurve", "delayPanL", "delayPanR" };
// Held as fractions: 0.5 is shown as "50%", and both "50" and "50%" are read as 0.5.
const Ids percentIds { "limiterAmount", "filterResonance", "filterDrive", "filterMix", "delayFeedback", "delayMix", "reverbSize", "reverbMix", "gyrabbleSparkSpeed", "gyrabbleSparkLifetime", "gyrabbleSparkDamage", "gyrabbleSparkAmount", "grainScan", "grainSpread", "filterAutoModAmount", "filterContext", "reverbDamp", "delayWarbleL", "delayWarbleR", "delayMixL", "delayMixR", "delayFeedbackL", "delayFeedbackR", "delayDjFilterL", "delayDjFilterR" };
const Ids signedPercentIds { "delayDjFilter", "modEnvAmount", "stepDepth" }; // and the four LFO depths
const Ids ownPercentIds { "grainSpacing", "waveSpacing", "grainDensity" };      // already in percent
const Ids semitoneIds { "grainPitchJitter", "reverbBend" };
const Ids targetIds { "modEnvTarget", "stepTarget" };                            // and the four LFO targets

bool isSignedPercent (const juce::String& id) { return isOneOf (id, signedPercentIds) || isLfoParameter (id, "Depth"); }
bool isTarget (const juce::String& id) { return isOneOf (id, targetIds) || isLfoParameter (id, "Target"); }

// Clamps after rounding, so an out-of-range value cannot read past a name table; 7.2 with last 5
// gives 5.
int roundedIndex (float value, int last) { return juce::jlimit (0, last, juce::roundToInt (value)); }

template <std::size_t N>
juce::String nameAt (const std::array<const char*, N>& names, float value)
{
    return names[(size_t) roundedIndex (value, (int) N - 1)];
}

juce::String plusIfPositive (double value) { return value > 0.0 ? "+" : ""; }

juce::String frequencyText (double hz) { return formatFixed (hz, hz < 1.0 ? 2 : 1) + "Hz"; }

// Offset 0 is C4, MIDI note 60. For -13, midi is 47: pitch class 11 is B, floor (47 / 12.0) - 1 is
// 2, and the text is "-13 (B2)".
juce::String pitchText (float value)
{
    const int n = juce::roundToInt (value);
    const int midi = n + 60;
    // In C++ the remainder of a negative number is negative or zero, so the second step lifts it
    // into 0..11: -1 becomes 11.
    const int pitchClass = ((midi % 12) + 12) % 12;
    const int octave = (int) std::floor (midi / 12.0) - 1;
    return plusIfPositive (n) + juce::String (n) + " (" + noteNames[(size_t) pitchClass] + juce::String (octave) + ")";
}

juce::String timeText (double seconds)
{
    if (seconds < 0.1)
        return formatFixed (1000.0 * seconds, 1) + "ms";
    if (seconds < 1.0)
        return formatGeneral (1000.0 * seconds) + "ms";
    return formatFixed (seconds, 2) + "s";
}

juce::String autoModRateText (double v)
{
    if (v < -0.01)
    {
        // A value such as -0.3 rounds to k = 0, which would give index -1, hence the separate
        // case. -3 gives index 2, and -20 is held at index 12.
        const int k = juce::roundToInt (-v);
        const int index = k > 0 ? juce::jmin (k, autoModRateDivisions) - 1 : 0;
        return divisionNames[(size_t) index];
    }

    if (v <= 0.01)
        return "Off";

    return frequencyText (v);
}

//==============================================================================
// Typed entry

/** The index of the first name equal to `text` ignoring case among the first `count` names, or -1. */
template <std::size_t N>
int findName (const std::array<const char*, N>& names, const juce::String& text, int count = (int) N)
{
    for (int i = 0; i < juce::jmin (count, (int) N); ++i)
        if (text.equalsIgnoreCase (names[(size_t) i]))
            return i;
    return -1;
}

// Turns the -1 of findName into an empty result, so that readTypedKnobValue goes on to its next
// attempt.
std::optional<float> indexOf (int index)
{
    return index >= 0 ? std::optional<float> ((float) index) : std::nullopt;
}

/** Names typed for a choice parameter, by its identifier (the first match wins). */
std::optional<float> readName (const juce::String& id, const juce::String& t, Level level)
{
    if (isLfoParameter (id, "Division"))
        return indexOf (findName (lfoDivisionNames, t));

    if (isOneOf (id, divisionIds))
        return indexOf (findName (divisionNames, t));

    if (id == "filterAutoModRate")
    {
        // The division names it shows read back as the negative rates they stand for.
        if (t.equalsIgnoreCase ("Off"))
            return 0.0f;
        // Adding one leaves 0 free for "Off": index 2 becomes -3, which autoModRateText turns back
        // into index 2.
        if (const int i = findName (divisionNames, t, autoModRateDivisions); i >= 0)
            return (float) -(i + 1);
        return std::nullopt;
    }

    if (id == "waveform")
    {
        // Caps the search, so that below the cat level only the first ten names are found. The
        // long names are tried before the short labels.
        const int count = topWaveformIndex (level) + 1;
        if (const int i = findName (waveformNames, t, count); i >= 0)
            return (float) i;
        return indexOf (findName (shortWaveformLabels, t, count));
    }

    if (id == "dropShape")
    {
        if (const int i = findName (curveTypeNames, t); i >= 0)
            return (float) i;
        return indexOf (findName (shortCurveLabels, t));
    }

    if (id == "limiterMode")
        return t.equalsIgnoreCase ("Soft") ? std::optional<float> (2.0f) : indexOf (findName (limiterModeNames, t));

    if (id == "filterType")
        return indexOf (findName (filterTypeNames, t));
    if (id == "reverbRoom")
        return indexOf (findName (reverbRoomNames, t));
    if (isLfoParameter (id, "Wave") || id == "filterAutoModShape")
        return indexOf (findName (lfoWaveNames, t));
    if (isLfoParameter (id, "Polarity"))
        return indexOf (findName (lfoPolarityNames, t));
    if (id == "modEnvMode")
        return indexOf (findName (modEnvModeNames, t));
    if (id == "stepPattern")
        return indexOf (findName (stepPatternNames, t));
    if (id == "delaySmoothingL" || id == "delaySmoothingR")
        return indexOf (findName (delaySmoothingNames, t));

    return std::nullopt;
}

// Reads a number with an optional unit and returns it in the parameter's own scale, or nothing
// when no number leads the text. Only the waveform is clamped here; other values come back as
// typed and scaled.
std::optional<float> readNumber (const juce::String& id, const juce::String& t, Level level)
{
    const auto number = readLeadingNumber (t);
    if (! number)
        return std::nullopt;

    double x = number->value;
    const auto low = t.toLowerCase().removeCharacters (" ");
    const bool inMs = low.endsWith ("ms");
    // True for "ms" as well, which the time rules below rely on: "250ms" has already become 0.25
    // and must not be scaled a second time.
    const bool inSeconds = low.endsWith ("s");
    const bool inPercent = low.endsWith ("%");

    // Identifiers in ownPercentIds hold whole percentages, so "150%" stays 150 for them and
    // becomes 1.5 elsewhere.
    if (inMs)
        x /= 1000.0;
    else if (low.endsWith ("khz"))
        x *= 1000.0;
    else if (inPercent && ! isOneOf (id, ownPercentIds))
        x /= 100.0;

    // A bare number on a percent knob is a percentage too.
    if ((isOneOf (id, percentIds) || isSignedPercent (id)) && ! inPercent)
        x /= 100.0;

    // A bare number above 20 on a time knob is milliseconds, 20 and below seconds;
    // on the predelay it is always milliseconds.
    if (! inSeconds)
    {
        if ((isOneOf (id, timeIds) || isOneOf (id, stereoTimeIds)) && x > 20.0)
            x /= 1000.0;
        else if (id == "reverbPredelay")
            x /= 1000.0;
    }

    if (id == "waveform")
        x = juce::jlimit (0, topWaveformIndex (level), juce::roundToInt (x));

    // Tested after the cast, because a double such as 1e40 is finite but becomes infinity as a
    // float.
    if (! std::isfinite ((float) x))
        return std::nullopt;

    return (float) x;
}
} // namespace

int topWaveformIndex (Level level) noexcept { return catLevelOrAbove (level) ? catWaveformTop : baseWaveformTop; }

juce::String shortWaveformLabel (int index)
{
    return shortWaveformLabels[(size_t) juce::jlimit (0, catWaveformTop, index)];
}

// Identifiers are compared whole: "delayDjFilter" gets a signed percentage, "delayDjFilterL" a
// plain one. An identifier that no test claims is printed with two decimals.
juce::String knobValueText (const juce::String& id, float value, Level level)
{
    const double v = value;

    if (id == "startPitch" || id == "endPitch")
        return pitchText (value);

    // A stored 15 reads "Cat Short" from the cat level upwards but "H3" below it, because the
    // index is clamped to the level's last waveform.
    if (id == "waveform")
        return shortWaveformLabels[(size_t) roundedIndex (value, topWaveformIndex (level))];

    if (id == "octave")
    {
        const int n = juce::roundToInt (value);
        return plusIfPositive (n) + juce::String (n) + " oct";
    }

    if (isOneOf (id, timeIds))
        return timeText (v);

    if (isOneOf (id, stereoTimeIds))
        return v < 1.0 ? formatGeneral (1000.0 * v) + "ms" : formatFixed (v, 2) + "s";

    if (isLfoParameter (id, "Division"))
        return nameAt (lfoDivisionNames, value);

    if (isOneOf (id, divisionIds))
        return nameAt (divisionNames, value);

    if (isOneOf (id, twoDecimalIds))
        return formatFixed (v, 2);

    if (id == "dropShape")
        return nameAt (shortCurveLabels, value);

    if (id == "outputGain")
        return plusIfPositive (v) + formatFixed (v, 1) + " dB";

    if (isOneOf (id, percentIds))
        return formatWhole (100.0 * v) + "%";

    if (isSignedPercent (id))
        return plusIfPositive (v) + formatWhole (100.0 * v) + "%";

    if (id == "limiterMode")
    {
        const int n = juce::roundToInt (value);
        return n >= 2 ? juce::String ("Soft") : juce::String (limiterModeNames[(size_t) juce::jmax (n, 0)]);
    }

    if (isOneOf (id, ownPercentIds))
        return formatGeneral (v) + "%";

    if (isOneOf (id, semitoneIds))
        return formatFixed (v, 1) + " st";

    if (id == "filterAutoModRate")
        return autoModRateText (v);

    if (id == "filterAutoModShape")
        return nameAt (autoModShapeNames, value);

    if (id == "reverbPredelay")
        return formatGeneral (1000.0 * v) + "ms";

    if (id == "reverbWidth")
        return formatFixed (v, 2) + "x";

    if (id == "delaySmoothingL" || id == "delaySmoothingR")
        return nameAt (delaySmoothingNames, value);

    if (id == "filterCutoff")
        return v >= 1000.0 ? formatFixed (v / 1000.0, 1) + "kHz" : formatGeneral (v) + "Hz";

    if (id == "reverbDecay")
        return formatFixed (v, v < 10.0 ? 2 : 1) + "s";

    if (id == "reverbRoom")
        return nameAt (reverbRoomNames, value);

    if (isLfoParameter (id, "Rate"))
        return v >= 1000.0 ? formatFixed (v / 1000.0, 2) + "kHz" : frequencyText (v);

    if (id == "stepRate")
        return frequencyText (v);

    // The two bytes are the UTF-8 form of the degree sign; CharPointer_UTF8 is needed because
    // juce::String takes a plain char literal as ASCII.
    if (isLfoParameter (id, "Phase"))
        return formatGeneral (v) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));

    if (isLfoParameter (id, "Wave"))
        return nameAt (lfoWaveNames, value);

    if (isLfoParameter (id, "Polarity"))
        return juce::roundToInt (value) > 0 ? "Unipolar" : "Bipolar";

    if (id == "modEnvMode")
        return nameAt (modEnvModeNames, value);

    if (isTarget (id))
        return nameAt (modTargetNames, value);

    if (id == "stepPattern")
        return nameAt (stepPatternNames, value);

    return formatFixed (v, 2);
}

// Reads a note name such as "C4", "f#3" or "Bb-1" as a semitone offset from C4, the inverse of the
// note part in pitchText. "Bb3" is 11 - 1 + 36 - 48 = -2. Text that is not entirely a note name
// gives nothing.
std::optional<int> readNoteName (const juce::String& text)
{
    const auto u = text.toUpperCase();
    const int length = u.length();
    if (length < 2)
        return std::nullopt;

    static constexpr int naturalPitchClass[] = { 9, 11, 0, 2, 4, 5, 7 }; // A..G
    const auto letter = u[0];
    if (letter < 'A' || letter > 'G')
        return std::nullopt;

    int pitchClass = naturalPitchClass[letter - 'A'];
    int i = 1;

    // The text is in upper case, so a flat typed as "b" arrives as 'B'; at this position it can
    // only be the accidental, as the note letter was taken before.
    if (u[i] == '#')
        ++pitchClass, ++i;
    else if (u[i] == 'B')
        --pitchClass, ++i;

    int sign = 1;
    if (i < length && (u[i] == '-' || u[i] == '+'))
    {
        sign = u[i] == '-' ? -1 : 1;
        ++i;
        if (i >= length)
            return std::nullopt; // a sign needs its digits
    }

    // Takes up to two digits. Without digits the octave stays 0, so "C#" reads as 1 - 48 = -47; a
    // third digit is left over and fails the length test.
    int octave = 0, digits = 0;
    while (i < length && u[i] >= '0' && u[i] <= '9' && digits < 2)
        octave = octave * 10 + (int) (u[i] - '0'), ++i, ++digits;

    if (i != length)
        return std::nullopt;

    // The accidental moves across the octave boundary: "Cb4" is B3, "B#3" is C4.
    return pitchClass + 12 * sign * octave - 48;
}

std::optional<float> readTypedKnobValue (const juce::String& id, const juce::String& text, Level level)
{
    const auto t = text.trim();
    if (t.isEmpty())
        return std::nullopt;

    // Names go first because one that begins with a digit, such as "1/32", could otherwise be
    // taken for the number 1. When no name fits, an index can still be typed as a number.
    if (const auto name = readName (id, t, level))
        return name;

    if (id == "startPitch" || id == "endPitch")
        if (const auto note = readNoteName (t))
            return (float) *note;

    return readNumber (id, t, level);
}
} // namespace zorvel::controls
