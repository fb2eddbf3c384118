#include "engine/PluginProcessor.h"

// Stub until the drop voice lands.
void ZorvelAudioProcessor::startVoice (int, float) {}
float ZorvelAudioProcessor::renderVoiceSample (Voice&, const RenderSettings&, const ModulationFrame&, double) const { return 0.0f; }
