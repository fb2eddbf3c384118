#pragma once

#include "editor/Pages.h"

#include <array>
#include <optional>

/** What the editor's tick follows, as data and pure rules: which knob's alternate follows
    which mode parameter and when, and how the modulation routing lights the knobs. */
namespace zorvel::editor
{
/** When an alternate-sync row runs. */
enum class SyncWhen
{
    everyLevel,
    catLevel,
    catLevelWithoutDelayMorph,   // the delay morph sets these knobs itself while it runs
};

struct AlternateSyncRow
{
    const char* modeParamId;
    int knob;
    SyncWhen when;
};

inline constexpr int alternateSyncRowCount = 35;

/** The rows in the order the tick runs them. */
const std::array<AlternateSyncRow, alternateSyncRowCount>& alternateSyncRows();

bool syncRowRuns (SyncWhen when, bool catLevel, bool delayMorphRunning) noexcept;

/** The alternate flag a knob takes from its mode parameter's value (nothing when the
    parameter is missing), or nothing when it keeps its flag: the parameter's state
    (on from 0.5) where the knob has an alternate, off when the parameter is missing. */
std::optional<bool> syncedAlternate (bool current, bool hasAltId, std::optional<float> modeValue) noexcept;

//==============================================================================
inline constexpr int modulationTargetCount = 27;
inline constexpr int modulationSourceCount = 6;

/** The six modulation sources as (target parameter, depth parameter), in routing order. */
struct ModulationSource
{
    const char* targetId;
    const char* depthId;
};
const std::array<ModulationSource, modulationSourceCount>& modulationSources();

/** How strongly each target is modulated: per source, the target's raw value rounded
    (ties to even) and limited to 0..26 gets the depth's absolute value added, each
    target limited to 0..1. A missing parameter counts as target 0 or depth 0. */
std::array<float, modulationTargetCount> modulationAmounts (const std::array<std::optional<float>, modulationSourceCount>& targets,
                                                            const std::array<std::optional<float>, modulationSourceCount>& depths);

/** The glow pulse of a tick: 0.5 + 0.5 sin (0.12 tick). */
float glowPulse (int glowTick) noexcept;

/** The glow of knob 1..60 from the target amounts; nothing for knobs that never glow. */
std::optional<float> knobGlowAmount (int knob, const std::array<float, modulationTargetCount>& amounts, bool alternate) noexcept;
} // namespace zorvel::editor
