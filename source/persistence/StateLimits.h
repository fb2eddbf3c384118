#pragma once

#include "parameters/StateKeys.h"

#include <juce_data_structures/juce_data_structures.h>

/** How much of a state blob each text may take. The bounds of the state keys are the
    typed model's (storedLimits, StateKeyInfo::storedBytes); these measure texts against
    them. A state or a preset that carries a longer text is read as if that key were
    absent, so that whatever restores also saves back within the restore limit (stateXmlLimits). */
namespace zorvel
{
/** Bytes a text takes as an attribute value in a state blob, once the XML writer has
    escaped it (a quote takes six bytes, a character outside plain ASCII up to ten). */
size_t storedTextBytes (const juce::String& text);

/** Whether the value's text takes at most `limit` bytes in a state blob. */
bool fitsStored (const juce::var& value, size_t limit);

/** Whether the value fits the key's bound. */
bool fitsStored (const juce::var& value, StateKey key);

/** The tree's value of the key when it is there and fits the key's bound, else the key's default. */
juce::var storedStateValue (const juce::ValueTree& tree, StateKey key);

/** Removes the "value" of every child whose value does not fit storedLimits::value:
    applying the patch then treats that parameter as missing. */
void dropOversizedValues (juce::ValueTree& patch);
} // namespace zorvel
