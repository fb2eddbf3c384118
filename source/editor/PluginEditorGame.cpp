#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

// The game level as the window runs it: entry and exit, scores and the leaderboard, the
// player-name prompt, spark collisions, the knob colours and the visuals of each tick.

void ZorvelAudioProcessorEditor::leaveGyrabbleFromOutputKnob() {}
void ZorvelAudioProcessorEditor::setGyrabbleModeFromMenu (bool) {}
void ZorvelAudioProcessorEditor::setGyrabbleVoiceoversOn (bool) {}
void ZorvelAudioProcessorEditor::setGyrabbleScoreboardOn (bool) {}
void ZorvelAudioProcessorEditor::gyrabblePatchInitialised() {}
void ZorvelAudioProcessorEditor::gyrabblePresetLoaded() {}
void ZorvelAudioProcessorEditor::toggleSparkDuality() {}
void ZorvelAudioProcessorEditor::randomiseGyrabbleFromOrb() {}
void ZorvelAudioProcessorEditor::importGyrabbleHighScores() {}
void ZorvelAudioProcessorEditor::updateGyrabbleLeaderboard() {}
void ZorvelAudioProcessorEditor::updateGyrabbleScoreDisplay() {}
void ZorvelAudioProcessorEditor::randomiseGyrabbleKnobColours() {}
void ZorvelAudioProcessorEditor::resetGyrabbleKnobColours() {}
void ZorvelAudioProcessorEditor::promptForGyrabblePlayerName() {}
bool ZorvelAudioProcessorEditor::handleGyrabbleSparkCollision (juce::Point<float>, juce::Point<float>&, int) { return false; }
void ZorvelAudioProcessorEditor::scoreGyrabbleBurst (int) {}
void ZorvelAudioProcessorEditor::gyrabbleBurstThrown (int, bool) {}
void ZorvelAudioProcessorEditor::updateGyrabbleVisuals() {}
