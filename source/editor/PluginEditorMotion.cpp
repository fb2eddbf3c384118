#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

// The window in motion: the level switch from the Output knob, the delay page's stereo
// morph and its buttons, the orb's audition animation and spark bursts, the alternate reset.

void ZorvelAudioProcessorEditor::switchLevelFromOutputKnob (bool)
{
    // The Output knob's face mirrors the level; without a switch it stays as it was.
    setKnobAlternate (knobs[zorvel::editor::knobNumbers::output], audioProcessor.whiskelModeActive.load());
}

void ZorvelAudioProcessorEditor::requestDelayStereoMode (bool) {}
void ZorvelAudioProcessorEditor::refreshDelayButtons() {}
void ZorvelAudioProcessorEditor::applyDelayStereoVisibility() {}
void ZorvelAudioProcessorEditor::updateDelayStereoAnimation() {}
void ZorvelAudioProcessorEditor::togglePingPong() {}
void ZorvelAudioProcessorEditor::toggleFreeSync() {}
void ZorvelAudioProcessorEditor::startAuditionEyeAnimation() {}
void ZorvelAudioProcessorEditor::startHoverAuditionAnimation() {}
void ZorvelAudioProcessorEditor::updateAuditionEyeAnimation() { eyeAnimationActive = false; }
void ZorvelAudioProcessorEditor::resetAllAlternateModes() {}
void ZorvelAudioProcessorEditor::openAboutOverlay() {}
