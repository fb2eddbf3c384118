/*
 * Constant tables tie the editor's knobs to mode parameters and modulation targets, and small pure
 * functions answer questions about them. For alternates, a caller walks alternateSyncRows(), asks
 * syncRowRuns whether a row applies now, then gives the parameter's value to syncedAlternate. For
 * the glow, modulationAmounts folds the sources' targets and depths into one amount per target,
 * and knobGlowAmount picks from those amounts through the glow rules. The tables are constant, so
 * the functions keep no state between calls.
 */
#include "editor/TickRules.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace zorvel::editor
{
namespace
{
using W = SyncWhen;

// PolledParameters stores its pointers under the same index as these rows, so row and value must
// be paired by position. An identifier may repeat: delayFeedbackStereoAlt drives knobs 14, 21 and
// 22. The array would accept fewer rows than alternateSyncRowCount and leave null identifiers at
// its end, so change the count with the table.
const std::array<AlternateSyncRow, alternateSyncRowCount> syncRows { {
    { "dropSync", 3, W::everyLevel },
    { "delaySync", 13, W::catLevel },
    { "delayFeedbackStereoAlt", 14, W::catLevel },
    { "delayDjStereoAlt", 16, W::catLevel },
    { "lfo1Sync", 37, W::catLevel },
    { "lfo2Sync", 41, W::catLevel },
    { "lfo3Sync", 45, W::catLevel },
    { "lfo4Sync", 49, W::catLevel },
    { "lfo1DepthAlt", 39, W::catLevel },
    { "lfo2DepthAlt", 43, W::catLevel },
    { "lfo3DepthAlt", 47, W::catLevel },
    { "lfo4DepthAlt", 51, W::catLevel },
    { "modEnvAttackSync", 53, W::catLevel },
    { "modEnvReleaseSync", 54, W::catLevel },
    { "modEnvAmountAlt", 55, W::catLevel },
    { "stepSync", 57, W::catLevel },
    { "grainAttackAlt", 5, W::catLevel },
    { "grainSpacingAlt", 7, W::catLevel },
    { "grainHoldAlt", 6, W::catLevel },
    { "waveSpacingAlt", 8, W::catLevel },
    { "filterCutoffAlt", 9, W::catLevel },
    { "filterResonanceAlt", 10, W::catLevel },
    { "filterDriveAlt", 11, W::catLevel },
    { "filterMixAlt", 12, W::catLevel },
    { "reverbSizeAlt", 25, W::catLevel },
    { "reverbRoomAlt", 27, W::catLevel },
    { "reverbDecayAlt", 26, W::catLevel },
    { "reverbMixAlt", 28, W::catLevel },
    { "delayStereoMode", 15, W::catLevelWithoutDelayMorph },
    { "delayTimeStereoAlt", 17, W::catLevelWithoutDelayMorph },
    { "delayTimeStereoAlt", 18, W::catLevelWithoutDelayMorph },
    { "delayFeedbackStereoAlt", 21, W::catLevelWithoutDelayMorph },
    { "delayFeedbackStereoAlt", 22, W::catLevelWithoutDelayMorph },
    { "delayDjStereoAlt", 23, W::catLevelWithoutDelayMorph },
    { "delayDjStereoAlt", 24, W::catLevelWithoutDelayMorph },
} };

// The position here is the source index used by PolledParameters and by both arguments of
// modulationAmounts.
const std::array<ModulationSource, modulationSourceCount> sources { {
    { "lfo1Target", "lfo1Depth" }, { "lfo2Target", "lfo2Depth" }, { "lfo3Target", "lfo3Depth" },
    { "lfo4Target", "lfo4Depth" }, { "modEnvTarget", "modEnvAmount" }, { "stepTarget", "stepDepth" },
} };

// Modulation targets, in the order of the target choice list.
enum Target : int
{
    // Each enumerator is both the rounded parameter value and the index into the amounts, from
    // pitch at 0 to combFeedback at 26. Inserting one in the middle shifts the meaning of the
    // later values.
    pitch, filter, drive, dropTime, delayMix, reverbMix, output, curve, grainSpacing, waveSpacing,
    delayFeedback, reverbSize, lfo1Rate, lfo2Rate, delayTime, delaySmoothing, pitchJitter, scan,
    spread, density, lfo3Rate, lfo4Rate, delayWarble, filterResonance, vowelMorph, vowelSpread, combFeedback,
};
// Catches a target added without raising the count, but not two targets that swapped places.
static_assert (combFeedback + 1 == modulationTargetCount);

/** A knob's glow: the target it shows (none: -1), another while its alternate is on
    (same: -2), and a second target whose amount counts when it is larger (-1 none). */
struct GlowRule
{
    int knob;
    int target;
    int alternateTarget;
    int strongerOf;
};
// Both markers are negative so they can't be taken for an index. They differ because an alternate
// of none turns the glow dark, while same keeps the normal target.
constexpr int none = -1, same = -2;

// The search takes the first row for a knob, so a knob needs a single row. Knobs 5 and 6 show an
// amount only while their alternate is on.
constexpr GlowRule glowRules[] {
    { 1, pitch, same, none },
    { 2, pitch, same, none },
    { 3, dropTime, same, none },
    { 4, curve, same, none },
    { 5, none, pitchJitter, none },
    { 6, none, spread, none },
    { 7, grainSpacing, scan, none },
    { 8, waveSpacing, density, none },
    { 9, vowelMorph, same, filter },
    { 10, filterResonance, same, none },
    { 11, drive, same, none },
    { 12, combFeedback, same, vowelSpread },
    { 13, delayTime, same, none },
    { 17, delayTime, same, none },
    { 18, delayTime, same, none },
    { 14, delayFeedback, delaySmoothing, none },
    { 21, delayFeedback, delaySmoothing, none },
    { 22, delayFeedback, delaySmoothing, none },
    { 15, delayMix, same, none },
    { 19, delayMix, same, none },
    { 20, delayMix, same, none },
    { 16, delayWarble, same, none },
    { 23, delayWarble, same, none },
    { 24, delayWarble, same, none },
    { 25, reverbSize, same, none },
    { 28, reverbMix, same, none },
    { 36, output, same, none },
    { 37, lfo1Rate, same, none },
    { 41, lfo2Rate, same, none },
    { 45, lfo3Rate, same, none },
    { 49, lfo4Rate, same, none },
};
} // namespace

const std::array<AlternateSyncRow, alternateSyncRowCount>& alternateSyncRows() { return syncRows; }

bool syncRowRuns (SyncWhen when, bool catLevel, bool delayMorphRunning) noexcept
{
    switch (when)
    {
        case SyncWhen::everyLevel: return true;
        case SyncWhen::catLevel: return catLevel;
        case SyncWhen::catLevelWithoutDelayMorph: return catLevel && ! delayMorphRunning;
    }
    // Reached only with a value outside the enumeration; such a row doesn't run.
    return false;
}

std::optional<bool> syncedAlternate (bool current, bool hasAltId, std::optional<float> modeValue) noexcept
{
    // With no parameter, a set flag is cleared once; a flag already off yields nothing, so the
    // caller has no change to apply.
    if (! modeValue.has_value())
        return current ? std::optional<bool> (false) : std::nullopt;

    const bool on = *modeValue >= 0.5f;
    if (on == current)
        return std::nullopt;

    // A knob without an alternate can't be switched on: with the mode at 1.0 and the flag off,
    // next is false, equals the flag, and nothing is returned.
    const bool next = on && hasAltId;
    return next != current ? std::optional<bool> (next) : std::nullopt;
}

const std::array<ModulationSource, modulationSourceCount>& modulationSources() { return sources; }

std::array<float, modulationTargetCount> modulationAmounts (const std::array<std::optional<float>, modulationSourceCount>& targets,
                                                            const std::array<std::optional<float>, modulationSourceCount>& depths)
{
    std::array<float, modulationTargetCount> amounts {};
    for (size_t i = 0; i < (size_t) modulationSourceCount; ++i)
    {
        // Rounding comes before limiting, so 30.0 lands on 26 and a negative value on 0, always a
        // valid index.
        const int target = juce::jlimit (0, modulationTargetCount - 1, juce::roundToInt (targets[i].value_or (0.0f)));
        auto& slot = amounts[(size_t) target];
        // Sources sharing a target add up whatever their sign: depths of -0.4 and 0.3 give 0.7,
        // and a further 0.5 stops at 1.
        slot = juce::jlimit (0.0f, 1.0f, slot + std::abs (depths[i].value_or (0.0f)));
    }
    return amounts;
}

float glowPulse (int glowTick) noexcept
{
    // Swings between 0 and 1 from 0.5 at tick 0, with a period of about 52 ticks.
    return 0.5f + 0.5f * std::sin (0.12f * (float) glowTick);
}

std::optional<float> knobGlowAmount (int knob, const std::array<float, modulationTargetCount>& amounts, bool alternate) noexcept
{
    for (const auto& rule : glowRules)
    {
        if (rule.knob != knob)
            continue;

        // Knob 14 reads delayFeedback normally and delaySmoothing with its alternate on.
        const int target = alternate && rule.alternateTarget != same ? rule.alternateTarget : rule.target;
        float amount = target >= 0 ? amounts[(size_t) target] : 0.0f;
        // The larger amount wins rather than the sum: knob 9 with vowelMorph at 0.2 and filter at
        // 0.6 glows at 0.6.
        if (rule.strongerOf >= 0)
            amount = std::max (amount, amounts[(size_t) rule.strongerOf]);
        return amount;
    }
    // Nothing is not the same as 0: a knob with a rule but no modulation returns 0, while a knob
    // without a rule ends here.
    return std::nullopt;
}
} // namespace zorvel::editor
