#pragma once

#include "parameters/StateKeys.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ZorvelAudioProcessor;

/** What the controls need of the processor, in one place: the parameter tree and
    its undo manager, the level, and the requests they post. The level is the typed
    model's (zorvel::Level, read through the processor's patch book). Message thread
    only (except where a request says otherwise). */
namespace zorvel::controls
{
/** The processor's level: base, cat, or game (the cat level with the game switched on). */
Level currentLevel (ZorvelAudioProcessor&);

/** The cat level or the game level: the processor's level flag is set. */
inline bool catLevelOrAbove (Level level) noexcept { return level != Level::base; }
inline bool catLevelOrAbove (ZorvelAudioProcessor& p) { return catLevelOrAbove (currentLevel (p)); }

juce::AudioProcessorValueTreeState& parameterTree (ZorvelAudioProcessor&);
juce::UndoManager& undoManager (ZorvelAudioProcessor&);

/** The parameter with this exact identifier, or null. */
juce::RangedAudioParameter* findParameter (ZorvelAudioProcessor&, const juce::String& id);

/** The parameter's present value in real units (a float's value, a choice's index,
    a switch's 0 or 1), or the fallback when no parameter has that identifier. */
float rawParameterValue (ZorvelAudioProcessor&, const juce::String& id, float fallback);

// Requests to the sound engine.
void postAuditionRequest (ZorvelAudioProcessor&);
void postStopRequest (ZorvelAudioProcessor&);
/** The level's logo sound: the cat one at the cat and game levels, else the base one. */
void postLogoSoundRequest (ZorvelAudioProcessor&);
} // namespace zorvel::controls
