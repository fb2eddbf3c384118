#include "controls/ControlContext.h"

#include "processor/PluginProcessor.h"

namespace zorvel::controls
{
namespace
{
// Cue slots of the two logo sounds.
constexpr int baseLogoCue = 0;
constexpr int catLogoCue = 1;
} // namespace

Level currentLevel (ZorvelAudioProcessor& p)
{
    return p.currentLevel();
}

juce::AudioProcessorValueTreeState& parameterTree (ZorvelAudioProcessor& p) { return p.apvts; }
juce::UndoManager& undoManager (ZorvelAudioProcessor& p) { return p.undoManager; }

juce::RangedAudioParameter* findParameter (ZorvelAudioProcessor& p, const juce::String& id)
{
    return id.isEmpty() ? nullptr : p.apvts.getParameter (id);
}

float rawParameterValue (ZorvelAudioProcessor& p, const juce::String& id, float fallback)
{
    // Read from the parameter object itself: it holds the new value before any of
    // its listeners (the tree's cached copy among them) hears of a change, so a
    // control updating from a listener call sees the value it is told about.
    auto* parameter = findParameter (p, id);
    if (auto* floating = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        return floating->get();
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return (float) choice->getIndex();
    if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
        return toggle->get() ? 1.0f : 0.0f;
    if (parameter != nullptr)
        return parameter->convertFrom0to1 (parameter->getValue());

    return fallback;
}

void postAuditionRequest (ZorvelAudioProcessor& p) { p.postAuditionRequest(); }
void postStopRequest (ZorvelAudioProcessor& p) { p.postStopRequest(); }

void postLogoSoundRequest (ZorvelAudioProcessor& p)
{
    p.postCueRequest (catLevelOrAbove (p) ? catLogoCue : baseLogoCue);
}
} // namespace zorvel::controls
