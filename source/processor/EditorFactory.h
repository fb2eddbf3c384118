#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZorvelAudioProcessor;

/** Builds the instrument's window for a processor. Declared here so that the processor
    can hand out its editor without knowing the interface; defined with the editor. */
juce::AudioProcessorEditor* createZorvelEditor (ZorvelAudioProcessor& processor);
