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
} // namespace zorvel
