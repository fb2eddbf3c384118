#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** How much of a state blob each text key may take. A state or a preset that carries a
    longer text is read as if that key were absent, so that whatever restores also saves
    back within the restore limit (stateXmlLimits): the largest state that can restore
    (three level patches and a return patch at their limit, every parameter value, name
    and carried number at its limit) saves back at about 150 KB. */
namespace zorvel
{
/** Bytes a text takes as an attribute value in a state blob, once the XML writer has
    escaped it (a quote takes six bytes, a character outside plain ASCII up to ten). */
size_t storedTextBytes (const juce::String& text);

namespace storedLimits
{
/** A level patch as text, as the next save writes it; a real one takes about 11 KB. */
inline constexpr size_t patchText = 32 * 1024;

/** A player name: 24 characters even of the widest kind fit. */
inline constexpr size_t name = 256;

/** A number, a flag, a token or a parameter value; real ones take at most 24 bytes. */
inline constexpr size_t value = 64;
} // namespace storedLimits

/** Whether the value's text takes at most `limit` bytes in a state blob. */
bool fitsStored (const juce::var& value, size_t limit);

/** The tree's property when it is there and fits the limit, else the fallback. */
juce::var storedPropertyOr (const juce::ValueTree& tree, const juce::Identifier& key, const juce::var& fallback, size_t limit);

/** Removes the "value" of every child whose value does not fit storedLimits::value:
    applying the patch then treats that parameter as missing. */
void dropOversizedValues (juce::ValueTree& patch);
} // namespace zorvel
