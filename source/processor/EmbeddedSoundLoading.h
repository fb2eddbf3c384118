#pragma once

#include "engine/EmbeddedSounds.h"

#include <array>

/** Decoding of the embedded WAV images into the engine's sound records: done once on
    the message thread when the processor is built. */
namespace zorvel
{
/** Decodes a WAV image into a one-shot record (reset, not playing). Bytes that are no
    WAV with samples leave an empty record at 44100 Hz. */
void loadEmbeddedWav (const void* data, size_t size, EmbeddedOneShot& shot);

/** Decodes a WAV image into a cat recording with its root pitch (held to 20..4000 Hz);
    the region is the whole recording until it is analysed. */
void loadCatSample (const void* data, size_t size, float rootHz, CatSampleSource& source);

/** The ten one-shot clips in slot order and the twenty cat recordings, decoded and analysed. */
void loadEmbeddedSounds (std::array<EmbeddedOneShot, 10>& oneShots, CatSampleBank& catSamples);
} // namespace zorvel
