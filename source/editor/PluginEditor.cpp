#include "editor/PluginEditor.h"

#include "processor/EditorFactory.h"
#include "processor/PluginProcessor.h"

ZorvelAudioProcessorEditor::ZorvelAudioProcessorEditor (ZorvelAudioProcessor& p)
    : AudioProcessorEditor (p), processorRef (p)
{
    setResizable (false, false);
    setSize (baseWidth, baseHeight);
}

ZorvelAudioProcessorEditor::~ZorvelAudioProcessorEditor() = default;

void ZorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff101018));
    g.setColour (juce::Colour (0xffe2ebff));
    g.setFont (juce::Font (28.0f, juce::Font::bold));
    g.drawText (processorRef.getName(), getLocalBounds(), juce::Justification::centred);
}

juce::AudioProcessorEditor* createZorvelEditor (ZorvelAudioProcessor& processor)
{
    return new ZorvelAudioProcessorEditor (processor);
}
