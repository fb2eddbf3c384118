#pragma once

#include <juce_core/juce_core.h>

namespace zorvel
{
// Stub: the drop voice record is filled in with the voice itself.
struct Voice { bool active = false; bool fadingOut = false; juce::int64 fadeLength = 0, fadePosition = 0; };
} // namespace zorvel
