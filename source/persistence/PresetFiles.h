#pragma once

#include "parameters/PatchBook.h"

#include <juce_core/juce_core.h>

namespace zorvel
{
/** A parameter value as preset files hold it: fixed notation with six decimals,
    trailing zeros and a trailing dot removed, a text of exactly "-0" written as
    "0" (so -0.75 stays "-0.75"); a value that is not a finite number becomes "0". */
juce::String formatPresetValue (const juce::var& value);

/** Whether the file lies strictly inside the folder once every symbolic link of
    both paths is resolved. Paths with "." or ".." components are refused. */
bool isInsideFolder (const juce::File& file, const juce::File& folder);

/** Saves the active level's sound as a new preset file; the extension of the given
    file is replaced by the level's. False, with nothing written, when something is
    already there, the target lies outside the preset folder, or the write fails.
    Takes the patch lock. */
bool saveUserPreset (PatchBook& book, const juce::File& file);

/** Loads a preset file of the active level and rewrites the mode file. False, with
    nothing changed, for another level's file, a file that is no preset, or another
    product's preset. Takes the patch lock. */
bool loadUserPreset (PatchBook& book, const juce::File& file);
} // namespace zorvel
