#pragma once

#include "parameters/PatchBook.h"

namespace zorvel
{
/** The game level's randomise: throws a new random sound onto the parameters as one
    undo step named "Gyrabble randomise", each value set as a host gesture, the five
    spark parameters included; leaves the output gain and the limiter alone. Drop
    divisions are weighted towards lengths near 1.2 s at the tempo. Takes the patch lock. */
void randomiseGyrabblePatch (PatchBook& book, juce::Random& random, double bpm);
} // namespace zorvel
