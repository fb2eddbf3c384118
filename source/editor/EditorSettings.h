#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The interface and game settings a window reads back from the processor's state tree
    when it opens, normalised, and writes back so that the tree holds what the window
    shows. Everything that must outlive a closed window lives in the tree; a new window
    starts from here. */
namespace zorvel::editor
{
struct EditorSettings
{
    bool sparksOn = true;
    bool gyrabbleVoiceoversOn = true;
    bool gyrabbleScoreboardOn = true;
    int gyrabbleCurrentScore = 0;          // 0..99,999,999; the displayed score starts equal
    int gyrabbleHighScoreEventCount = 0;   // never negative
    juce::String gyrabblePlayerName;       // without control characters, at most 24 characters
    bool gyrabbleAltBackgroundLatched = false;
    bool gyrabbleMode = false;             // only at the cat level
    int uiScalePercent = 100;              // 100, 150 or 200
};

/** Reads the settings from the live state tree (with the typed model's defaults for absent
    keys), normalises them and writes them back without an undo manager: the scale right
    after its normalisation, then the eight switches and counts. The return keys are read
    only by the game level. `catLevel` is the processor's level flag; below it the
    game flag is false whatever the tree says. The caller holds the patch lock. */
EditorSettings readBackEditorSettings (juce::ValueTree& state, bool catLevel);
} // namespace zorvel::editor
