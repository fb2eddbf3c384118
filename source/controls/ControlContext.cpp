#include "controls/ControlContext.h"

#include "engine/PluginProcessor.h"

namespace zorvel::controls
{
namespace
{
// The state key that turns the cat level into the game level.
const juce::Identifier gameModeKey { "gyrabbleMode" };

// Cue slots of the two logo sounds.
constexpr int baseLogoCue = 0;
constexpr int catLogoCue = 1;
} // namespace

Level currentLevel (ZorvelAudioProcessor& p)
{
    if (! p.whiskelModeActive.load())
        return Level::base;

    return (bool) p.apvts.state.getProperty (gameModeKey, false) ? Level::game : Level::cat;
}

juce::AudioProcessorValueTreeState& parameterTree (ZorvelAudioProcessor& p) { return p.apvts; }
juce::UndoManager& undoManager (ZorvelAudioProcessor& p) { return p.undoManager; }

juce::RangedAudioParameter* findParameter (ZorvelAudioProcessor& p, const juce::String& id)
{
    return id.isEmpty() ? nullptr : p.apvts.getParameter (id);
}

float rawParameterValue (ZorvelAudioProcessor& p, const juce::String& id, float fallback)
{
    if (id.isEmpty())
        return fallback;

    if (auto* value = p.apvts.getRawParameterValue (id))
        return value->load();

    return fallback;
}

void postAuditionRequest (ZorvelAudioProcessor& p) { p.postAuditionRequest(); }
void postStopRequest (ZorvelAudioProcessor& p) { p.postStopRequest(); }

void postLogoSoundRequest (ZorvelAudioProcessor& p)
{
    p.postCueRequest (catLevelOrAbove (p) ? catLogoCue : baseLogoCue);
}
} // namespace zorvel::controls
