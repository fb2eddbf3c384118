#pragma once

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
} // namespace zorvel
