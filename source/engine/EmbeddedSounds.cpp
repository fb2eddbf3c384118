#include "engine/PluginProcessor.h"

// Stub until the embedded sounds land.
void ZorvelAudioProcessor::loadEmbeddedWav (const void*, size_t, EmbeddedOneShot&) {}
void ZorvelAudioProcessor::loadCatSample (const void*, size_t, float, CatSampleSource&) {}
void ZorvelAudioProcessor::analyseCatSampleRegion (CatSampleSource&) {}
float ZorvelAudioProcessor::getCatSampleDisplayValue (int, float) const { return 0.0f; }
void ZorvelAudioProcessor::loadEmbeddedSounds() {}
