/*
 * Gives the host the processor's fixed answers: MIDI in but none out, a single program whose
 * selection and renaming do nothing, no work on release, and an editor that the factory builds
 * around this same processor object.
 */
#include "processor/EditorFactory.h"
#include "processor/PluginProcessor.h"

const juce::String ZorvelAudioProcessor::getName() const { return "Zorvel"; }
void ZorvelAudioProcessor::releaseResources() {}
double ZorvelAudioProcessor::getTailLengthSeconds() const { return 200.0; }
bool ZorvelAudioProcessor::acceptsMidi() const { return true; }
bool ZorvelAudioProcessor::producesMidi() const { return false; }
bool ZorvelAudioProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* ZorvelAudioProcessor::createEditor() { return createZorvelEditor (*this); }
bool ZorvelAudioProcessor::hasEditor() const { return true; }
// One rather than zero, because some hosts cope badly without a program.
int ZorvelAudioProcessor::getNumPrograms() { return 1; }
int ZorvelAudioProcessor::getCurrentProgram() { return 0; }
void ZorvelAudioProcessor::setCurrentProgram (int) {}
const juce::String ZorvelAudioProcessor::getProgramName (int) { return {}; }
void ZorvelAudioProcessor::changeProgramName (int, const juce::String&) {}
