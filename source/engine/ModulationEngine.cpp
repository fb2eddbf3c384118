#include "engine/PluginProcessor.h"

// Stub until the modulation engine lands.
ZorvelAudioProcessor::ModulationFrame ZorvelAudioProcessor::renderModulationFrame (const RenderSettings&, ModEngineState&, double, double) { return {}; }
float ZorvelAudioProcessor::stepPatternValue (int, int) { return 0.0f; }
