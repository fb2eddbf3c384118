#include "editor/PluginEditor.h"

#include "processor/PluginProcessor.h"

// The display menu and the host drag: what the window does for them.

void ZorvelAudioProcessorEditor::showDisplayMenu() {}
void ZorvelAudioProcessorEditor::prepareHostDrag() {}
void ZorvelAudioProcessorEditor::beginHostDrag() { dragRequested = false; }
