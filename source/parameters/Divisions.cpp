/*
 * Gives a sync division's length in seconds, with an index outside the table held to its nearest
 * end; index 4 at 120 BPM is 60 / 120 * 0.5 = 0.25.
 */
#include "parameters/Divisions.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace zorvel
{
double divisionSeconds (int divisionIndex, double bpm) noexcept
{
    const double tempo = (std::isfinite (bpm) && bpm > 0.0) ? bpm : 120.0;
    const auto index = (size_t) juce::jlimit (0, (int) divisionQuarterNotes.size() - 1, divisionIndex);
    return 60.0 / juce::jlimit (20.0, 400.0, tempo) * divisionQuarterNotes[index];
}
} // namespace zorvel
