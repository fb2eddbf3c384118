#pragma once

#include "parameters/ChoiceLists.h"

#include <array>

namespace zorvel
{
/** Lengths of the 20 sync divisions in quarter notes, by division index
    ("1/32" ... "16/1T", then "1/64"). */
inline constexpr std::array<double, 20> divisionQuarterNotes {
    0.125, 1.0 / 6.0, 0.25, 1.0 / 3.0, 0.5, 2.0 / 3.0, 1.0, 2.0, 4.0, 8.0,
    16.0, 32.0, 64.0, 4.0 / 3.0, 8.0 / 3.0, 16.0 / 3.0, 32.0 / 3.0, 64.0 / 3.0, 128.0 / 3.0, 0.0625
};

static_assert (divisionQuarterNotes.size() == lfoDivisionNames.size(), "a length for every division");
static_assert (divisionQuarterNotes.back() > 0.0, "a length for every division");

/** Seconds of a division at a tempo; a tempo that is not finite and positive
    counts as 120 BPM, and tempos are held to 20..400 BPM. */
double divisionSeconds (int divisionIndex, double bpm) noexcept;
} // namespace zorvel
