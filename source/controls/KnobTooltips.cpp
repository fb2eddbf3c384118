/*
 * Composes a knob's tooltip from constant text tables. A sentence is looked up for the parameter
 * the knob currently exposes, then a right-click sentence is added by way of the primary
 * parameter, then a fixed sentence about the reset. The description decides everything: without
 * one there is no tooltip, whatever the hint tables hold. No state is kept, so the text depends
 * only on the binding and the level.
 */
#include "controls/KnobTooltips.h"

namespace zorvel::controls
{
namespace
{
// One description entry. The text is a full sentence with its own full stop, because the caller
// appends the next sentence straight after it.
struct Row
{
    const char* id; // "lfo*Rate" stands for "lfo1Rate" to "lfo4Rate"
    const char* text;
};

// A parameter needs a row here, or a branch in description(), to have a tooltip at all. "waveform"
// and "outputGain" have no row, as their text depends on the level. The "lfo*" rows each serve
// four identifiers, so "lfo*Rate" answers for "lfo3Rate" as well.
const Row descriptions[] = {
    { "startPitch", "Start Pitch: semitone offset from the incoming MIDI note." },
    { "endPitch", "End Pitch: final semitone offset from the incoming MIDI note." },
    { "octave", "Octave: global pitch offset from -3 to +3 octaves." },
    { "dropTime", "Drop Time: free one-shot duration. Live edits are click-safe and change remaining trajectory speed." },
    { "dropDivision", "Sync Time: NOTE-synchronised duration from 1/32 through 16/1." },
    { "curve", "Drop Curve: curvature from -1.0 to +1.0." },
    { "dropShape", "Curve Type: selects the drop trajectory family." },
    { "attackTime", "Attack: amplitude fade-in length." },
    { "attackCurve", "Attack Curve: shapes the amplitude onset." },
    { "releaseTime", "Release: amplitude fade-out length." },
    { "releaseCurve", "Release Curve: shapes the amplitude ending." },
    { "limiterAmount", "Limiter: amount from 0 to 100%." },
    { "limiterMode", "Limiter Mode: Transparent, Punch or Soft Clip." },
    { "grainAttack", "Grain Attack: fade-in and fade-out time of each grain; this time is added twice around Grain Hold." },
    { "grainHold", "Grain Hold: time each grain stays at full level between its attack and decay." },
    { "grainSpacing", "Grain Spacing: playback spacing between grains. 100% is normal; lower is faster/denser, higher is slower/sparser." },
    { "waveSpacing", "Wave Spacing: source-wave distance between grain starts, -300% to +300%. Negative values reverse grain order, not individual grain audio." },
    { "grainPitchJitter", "Pitch Jitter: random per-grain pitch deviation; active only while Attack is in alternate mode." },
    { "grainScan", "Scan: changes source scan speed/direction; active only while Grain Spacing is in alternate mode." },
    { "grainSpread", "Spread: randomises grain start positions through the source; active only while Hold is in alternate mode." },
    { "grainDensity", "Density: scales grain trigger density; active only while Wave Spacing is in alternate mode." },
    { "filterCutoff", "Filter Cutoff: 20 Hz to 20 kHz." },
    { "filterResonance", "Filter Resonance: resonance/feedback amount." },
    { "filterDrive", "Filter Drive: pre-filter saturation." },
    { "filterMix", "Filter Mix: dry/wet filter amount. Default 0%." },
    { "filterAutoModAmount", "Auto Mod Amount: cutoff modulation depth; active only while Cutoff is in alternate mode." },
    { "filterAutoModRate", "Auto Mod Rate: left side selects synced note values; right side selects free Hz." },
    { "filterAutoModShape", "Auto Mod Shape: Sine, Triangle, Saw, Square or Sample & Hold." },
    { "filterContext", "Context: Comb Feedback for Comb, Vowel Spread for Vowel, Drive Saturation for all other filter types." },
    { "delayTime", "Delay Time: free delay time." },
    { "delayDivision", "Delay Sync Time: host-tempo note division." },
    { "delayFeedback", "Delay Feedback: amount fed back into the delay." },
    { "delayMix", "Delay Mix: dry/wet amount." },
    { "delayDjFilter", "DJ Filter: centre is neutral; left progressively low-passes echoes, right progressively high-passes them." },
    { "delayTimeL", "Delay Time L: free delay time for the left channel." },
    { "delayTimeR", "Delay Time R: free delay time for the right channel." },
    { "delayDivisionL", "Delay Sync L: host-tempo note division for the left channel." },
    { "delayDivisionR", "Delay Sync R: host-tempo note division for the right channel." },
    { "delayMixL", "Delay Mix L: dry/wet amount for the left channel." },
    { "delayMixR", "Delay Mix R: dry/wet amount for the right channel." },
    { "delayFeedbackL", "Feedback L: repeat feedback amount for the left channel." },
    { "delayFeedbackR", "Feedback R: repeat feedback amount for the right channel." },
    { "delaySmoothingL", "Smooth L: smooths left-channel feedback changes." },
    { "delaySmoothingR", "Smooth R: smooths right-channel feedback changes." },
    { "delayDjFilterL", "DJ Filter L: tonal filtering of left-channel repeats." },
    { "delayDjFilterR", "DJ Filter R: tonal filtering of right-channel repeats." },
    { "delayWarbleL", "Warble L: pitch/time instability applied to left-channel repeats." },
    { "delayWarbleR", "Warble R: pitch/time instability applied to right-channel repeats." },
    { "delayStereoMode", "Stereo Mode: switches between the compact delay and independent left/right controls." },
    { "reverbSize", "Reverb Size: scales the selected room." },
    { "reverbDecay", "Reverb Decay: approximate tail length from 0.1 to 20 seconds." },
    { "reverbRoom", "Room: one of twelve spaces from Small Room to Cavernous Nebulonic Void." },
    { "reverbMix", "Reverb Mix: dry/wet amount. Default 0%." },
    { "reverbBend", "Bend: pitch-bending modulation of the wet reverb; active only while Size is in alternate mode." },
    { "reverbPredelay", "Predelay: delay before the reverb input; active only while Room is in alternate mode." },
    { "reverbDamp", "Damp: high-frequency damping; active only while Decay is in alternate mode." },
    { "reverbWidth", "Huuuge Ay: stereo widening of the wet reverb; active only while Mix is in alternate mode." },
    { "lfo*Rate", "LFO Rate: free-running modulation speed from 0.02 Hz to 22 kHz." },
    { "lfo*Division", "LFO Division: tempo-synced cycle length, with 1/64 as the shortest setting." },
    { "lfo*Phase", "LFO Phase: phase offset." },
    { "lfo*Wave", "LFO Wave: Sine, Triangle, Saw, Square, Sample & Hold or Smooth Random." },
    { "lfo*Depth", "LFO Depth: signed modulation depth." },
    { "lfo*Polarity", "LFO Polarity: Bipolar preserves the original -1 to +1 LFO swing; Unipolar maps the LFO to 0 to +1 before signed depth is applied." },
    { "lfo*Target", "LFO Target: modulation destination." },
    { "modEnvAttack", "ENV Attack: micro-mod envelope rise time." },
    { "modEnvAttackDivision", "ENV Sync Attack: host-tempo division used while the Attack knob is in alternate mode." },
    { "modEnvRelease", "ENV Release: micro-mod envelope fall time." },
    { "modEnvReleaseDivision", "ENV Sync Release: host-tempo division used while the Release knob is in alternate mode." },
    { "modEnvAmount", "ENV Amount: signed modulation depth." },
    { "modEnvMode", "Envelope Mode: 1 Shot rises once and holds, Bounce performs the original rise/fall envelope, Cycling continuously repeats the envelope." },
    { "modEnvTarget", "ENV Target: modulation destination." },
    { "stepRate", "STEP Rate: free step-cycle rate." },
    { "stepDivision", "STEP Division: tempo-synced cycle length." },
    { "stepDepth", "STEP Depth: signed modulation depth." },
    { "stepPattern", "STEP Pattern: compact eight-step pattern family." },
    { "stepTarget", "STEP Target: modulation destination." },
    { "gyrabbleSparkSpeed", "Spark Speed: 50% to 200% of the established Gyrabble spark speed." },
    { "gyrabbleSparkLifetime", "Spark Lifetime: from deliberately too short to reliably reach a window edge through 300% of the established lifetime." },
    { "gyrabbleSparkDamage", "Spark Damage: scales how strongly control-knob collisions knock parameter values, from harmless to double strength." },
    { "gyrabbleSparkAmount", "Spark Amount: scales each generated burst from no sparks to twice the established Gyrabble count." },
};

// A right-click hint shared by up to three primary identifiers. The text is the tail of a sentence
// that begins "Right-click: ", hence the lower-case start and the closing full stop.
struct Hint
{
    // Unfilled places are null pointers, which findHint skips; a fourth identifier would need a
    // larger array.
    const char* ids[3];
    const char* text;
};

// Keyed by the primary identifier, since a knob that shows its alternate gets a "return to"
// sentence built from its label instead. A knob with an alternate but no entry in the hint tables
// still gets a hint, made from the alternate's label.
const Hint hints[] = {
    { { "startPitch" }, "switch to Waveform selection." },
    { { "endPitch" }, "switch to the global Octave offset." },
    { { "dropTime" }, "switch to host-synchronised note divisions." },
    { { "curve" }, "switch to Curve Type selection." },
    { { "grainAttack" }, "switch to per-grain Pitch Jitter." },
    { { "grainHold" }, "switch to source-position Spread." },
    { { "grainSpacing" }, "switch to source Scan speed/direction." },
    { { "waveSpacing" }, "switch to grain Density." },
    { { "filterCutoff" }, "switch to automatic cutoff modulation amount." },
    { { "filterResonance" }, "switch to automatic cutoff modulation rate." },
    { { "filterDrive" }, "switch to automatic modulation waveform selection." },
    { { "filterMix" }, "switch to the filter-context control: Comb Feedback, Vowel Spread or Drive Saturation." },
    { { "delayTime", "delayTimeL", "delayTimeR" }, "switch to host-tempo synced delay divisions." },
    { { "delayMix" }, "switch to independent stereo delay controls." },
    { { "delayMixL", "delayMixR" }, "return from independent stereo controls to the normal delay layout." },
    { { "delayFeedbackL", "delayFeedbackR" }, "switch to feedback smoothing." },
    { { "delayDjFilterL", "delayDjFilterR" }, "switch to delay warble amount." },
    { { "reverbSize" }, "switch to wet-signal pitch Bend." },
    { { "reverbDecay" }, "switch to high-frequency Damp." },
    { { "reverbRoom" }, "switch to reverb Predelay." },
    { { "reverbMix" }, "switch to wet stereo Width (Huuuge Ay)." },
    { { "attackTime" }, "switch to Attack Curve shaping." },
    { { "releaseTime" }, "switch to Release Curve shaping." },
    { { "limiterAmount" }, "switch to Limiter Mode selection." },
};

// A hint for the same knob on several LFOs, found by the ending of the identifier, so "Phase"
// serves "lfo1Phase" and "lfo4Phase" alike.
struct LfoHint
{
    const char* suffix;
    const char* text;
};

const LfoHint lfoHints[] = {
    { "Rate", "switch to a host-tempo synced LFO division." },
    { "Phase", "switch to LFO waveform selection." },
    { "Depth", "switch to Bipolar/Unipolar LFO polarity." },
};

// Searched after the LFO entries. No identifier here starts with "lfo", so the LFO loop cannot
// take one of them, not even "stepRate", which ends in "Rate".
const Hint laterHints[] = {
    { { "modEnvAttack" }, "switch to a host-synchronised envelope attack division." },
    { { "modEnvRelease" }, "switch to a host-synchronised envelope release division." },
    { { "modEnvAmount" }, "switch to envelope playback mode (1 Shot, Bounce or Cycling)." },
    { { "stepRate" }, "switch to a host-tempo synced step-cycle division." },
};

// Compares an identifier with a table pattern. Only a leading "lfo*" is special: "lfo*Rate"
// accepts "lfo1Rate" to "lfo4Rate" but neither "lfo5Rate" nor "lfo1RateX".
bool matches (const char* pattern, const juce::String& id)
{
    const juce::String p (pattern);
    if (! p.startsWith ("lfo*"))
        return id == p;

    // The length test comes first so that reading id[3] stays inside the string: the pattern has
    // at least four characters, and so has an identifier of equal length. From index 4 on, the
    // part after the digit must equal the part after the asterisk.
    return id.length() == p.length() && id.startsWith ("lfo") && id[3] >= '1' && id[3] <= '4'
           && id.substring (4) == p.substring (4);
}

// Returns the description, or an empty string that makes knobTooltipText give no tooltip. The two
// level-dependent parameters are settled before the table is searched.
juce::String description (const juce::String& id, Level level)
{
    if (id == "waveform")
        return catLevelOrAbove (level)
                   ? "Waveform: the original 10 Zorvel shapes followed by the append-only Whiskel sample library."
                   : "Waveform: the original 10 Zorvel oscillator shapes.";

    // These sentences already tell what a right-click does, which is why knobTooltipText adds no
    // hint of its own for this knob.
    if (id == "outputGain")
    {
        switch (level)
        {
            case Level::base: return "Output: final output gain. Right-click for extended plugin functionality.";
            case Level::cat: return "Output: final output gain. Right-click returns to Zorvel.";
            case Level::game: return "Output: final output gain. Right-click returns to Whiskel.";
        }
    }

    for (const auto& row : descriptions)
        if (matches (row.id, id))
            return row.text;

    return {};
}

// Returns the text of the first entry that lists the identifier, or null when none does.
// Identifiers are compared whole, so "delayMix" does not pick up the entry for "delayMixL" and
// "delayMixR".
const char* findHint (const Hint* table, size_t size, const juce::String& id)
{
    for (size_t i = 0; i < size; ++i)
        for (const auto* candidate : table[i].ids)
            if (candidate != nullptr && id == candidate)
                return table[i].text;
    return nullptr;
}

// Chooses the words after "Right-click: " for a knob that shows its primary parameter: the first
// table, then the LFO endings, then the second table, then a text made from the alternate's label.
juce::String rightClickHint (const KnobBinding& knob)
{
    const auto& id = knob.primaryId;
    if (const auto* text = findHint (hints, std::size (hints), id))
        return text;

    // Both ends are tested because the ending alone is shared with other parameters: "stepRate"
    // and "stepDepth" would otherwise match an LFO hint. "lfo2Depth" passes with the third entry.
    for (const auto& hint : lfoHints)
        if (id.startsWith ("lfo") && id.endsWith (hint.suffix))
            return hint.text;

    if (const auto* text = findHint (laterHints, std::size (laterHints), id))
        return text;

    return "switch to " + knob.altLabel + ".";
}
} // namespace

// Joins the sentences in a fixed order. A knob whose primary is "curve", with an alternate that is
// not shown, gives "Drop Curve: curvature from -1.0 to +1.0.  Right-click: switch to Curve Type
// selection.  Double-left-click: reset the exposed control."
juce::String knobTooltipText (const KnobBinding& knob, Level level)
{
    // The description follows the exposed parameter, while the hint further down goes by the
    // primary one, so the text must be built anew whenever the alternate flag changes.
    auto text = description (knob.exposedId(), level);
    if (text.isEmpty())
        return {};

    // A knob without an alternate has nothing to switch to and gets no right-click sentence. The
    // test on "outputGain" keeps the one already in its description from being followed by a
    // second.
    if (knob.altId.isNotEmpty() && knob.primaryId != "outputGain")
        text << (knob.alternate ? "  Right-click: return to " + knob.primaryLabel + "."
                                : "  Right-click: " + rightClickHint (knob));

    return text + "  Double-left-click: reset the exposed control.";
}
} // namespace zorvel::controls
