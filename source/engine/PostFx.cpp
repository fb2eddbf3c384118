#include "engine/PluginProcessor.h"

// Stub until the effect chain lands.
void ZorvelAudioProcessor::processPostFxSample (float&, float&, const RenderSettings&, const ModulationFrame&, PostFxState&, double, double) {}
