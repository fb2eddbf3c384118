/*
 * Reads the settings from the state tree, forces the score, count, name and scale into their
 * allowed form, and stores the results in the same tree. A value that was out of range is
 * therefore corrected for later readers too, not just for this window.
 */
#include "editor/EditorSettings.h"

#include "editor/EditorLayout.h"
#include "parameters/StateKeys.h"
#include "persistence/ScoreGuard.h"

namespace zorvel::editor
{
EditorSettings readBackEditorSettings (juce::ValueTree& state, bool catLevel)
{
    EditorSettings s;
    s.sparksOn = stateFlag (state, StateKey::sparksOn);
    s.gyrabbleVoiceoversOn = stateFlag (state, StateKey::gyrabbleVoiceoversOn);
    s.gyrabbleScoreboardOn = stateFlag (state, StateKey::gyrabbleScoreboardOn);
    // A stored -5 becomes 0, and a score above the maximum becomes the maximum.
    s.gyrabbleCurrentScore = juce::jlimit (0, maxGyrabbleScore, stateInt (state, StateKey::gyrabbleCurrentScore));
    // Only the lower end is limited; a large count passes unchanged.
    s.gyrabbleHighScoreEventCount = juce::jmax (0, stateInt (state, StateKey::gyrabbleHighScoreEventCount));
    // The name comes from the host's state: what the window keeps (and saves back) is printable and short.
    s.gyrabblePlayerName = cleanGyrabblePlayerName (stateText (state, StateKey::gyrabblePlayerName));
    s.gyrabbleAltBackgroundLatched = stateFlag (state, StateKey::gyrabbleAltBackgroundLatched);
    // Below the cat level a stored true reads as false, and the write at the end puts that false
    // in the tree. The earlier true is then gone and can't return when the level rises.
    s.gyrabbleMode = catLevel && stateFlag (state, StateKey::gyrabbleMode);

    // A stored 125 becomes 100 here, and the next line replaces it in the tree.
    s.uiScalePercent = normalisedUiScale (stateInt (state, StateKey::uiScalePercent));
    setStateValue (state, StateKey::uiScalePercent, s.uiScalePercent);

    setStateValue (state, StateKey::sparksOn, s.sparksOn);
    setStateValue (state, StateKey::gyrabbleVoiceoversOn, s.gyrabbleVoiceoversOn);
    setStateValue (state, StateKey::gyrabbleScoreboardOn, s.gyrabbleScoreboardOn);
    setStateValue (state, StateKey::gyrabbleCurrentScore, s.gyrabbleCurrentScore);
    setStateValue (state, StateKey::gyrabbleHighScoreEventCount, s.gyrabbleHighScoreEventCount);
    setStateValue (state, StateKey::gyrabblePlayerName, s.gyrabblePlayerName);
    setStateValue (state, StateKey::gyrabbleAltBackgroundLatched, s.gyrabbleAltBackgroundLatched);
    setStateValue (state, StateKey::gyrabbleMode, s.gyrabbleMode);
    return s;
}
} // namespace zorvel::editor
