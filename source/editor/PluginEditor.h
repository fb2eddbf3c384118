#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZorvelAudioProcessor;

/** The instrument's window: a fixed 705 x 354 surface. */
class ZorvelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int baseWidth = 705;
    static constexpr int baseHeight = 354;

    explicit ZorvelAudioProcessorEditor (ZorvelAudioProcessor&);
    ~ZorvelAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    ZorvelAudioProcessor& processorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvelAudioProcessorEditor)
};
