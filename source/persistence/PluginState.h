#pragma once

#include "parameters/PatchBook.h"

/** The plug-in state blob the host stores: the magic "VC2!", the byte count, the state
    tree as single-line UTF-8 XML and a NUL byte. The tree carries the parameters, the
    live tree's non-parameter keys, the level and the three level patches as XML text. */
namespace zorvel
{
/** Keeps the live sound in the active level's slot, then writes the blob. Takes the patch lock. */
void writePluginState (PatchBook& book, juce::MemoryBlock& destData);

/** Restores the level, the three level patches, the parameters and the carried keys from
    a blob, and rewrites the mode file. Anything that is not such a blob changes nothing.
    Takes the patch lock once the bytes have been checked and parsed. */
void restorePluginState (PatchBook& book, const void* data, int sizeInBytes);

/** The patch a tree keeps as text under a patch key (a level patch, or the game's return
    patch), read through the safe reader with the limits of a patch text and its parameter
    values bounded; an invalid tree when the text is empty, does not parse or takes more
    than the key's bound as the next save would write it. */
juce::ValueTree usableStoredPatch (const juce::ValueTree& tree, StateKey key);

/** A patch as the state keeps it under a patch key: its XML text, empty for no patch. */
juce::String storedPatchText (const juce::ValueTree& patch);
} // namespace zorvel
