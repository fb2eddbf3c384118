/*
 * Passes the window's game events to the GameLevel member and brings the results back to the
 * widgets. Most calls that change the game then run copyGameValues, so that the menus and page
 * rules, which read the window's own fields, see the new state. The score button goes through
 * updateGyrabbleScoreDisplay, which also refreshes those copies. Leaderboard lines travel the
 * other way, through a callback that openGameLevel installs. Entering and leaving the game is
 * handed to the game session, with the page to show as an argument.
 */
#include "editor/PluginEditor.h"

#include "controls/ParameterWriter.h"
#include "game/GameParameters.h"
#include "parameters/StateKeys.h"
#include "processor/PluginProcessor.h"

// The game level as the window runs it: entry and exit, scores and the leaderboard, the
// player-name prompt, spark collisions, the knob colours and the visuals of each tick.
// The game itself is the GameLevel member; these functions hand the window's events to it
// and show what it says.

using zorvel::editor::knobNumbers::output;

void ZorvelAudioProcessorEditor::openGameLevel()
{
    // Installed before open(), so lines published while the game reads its state back already
    // reach the about overlay.
    gameLevel.leaderboard.onLinesChanged = [this] (const juce::StringArray& lines)
    {
        aboutOverlay.highScoreLines = lines;
        aboutOverlay.refreshText();
    };
    gameLevel.open();
    // Taken from the session separately, because copyGameValues does not touch gyrabbleMode.
    gyrabbleMode = gameLevel.session.gameMode;
    copyGameValues();
    updateGyrabbleScoreDisplay();
}

void ZorvelAudioProcessorEditor::copyGameValues()
{
    // The copy runs one way: writing to these fields does not change the game, and the next copy
    // overwrites them.
    gyrabbleVoiceoversOn = gameLevel.voiceOversOn;
    gyrabbleScoreboardOn = gameLevel.scoreboardOn;
    gyrabbleCurrentScore = gameLevel.score.score();
    gyrabbleDisplayedScore = gameLevel.score.displayedScore();
    gyrabblePlayerName = gameLevel.score.playerName();
    gyrabbleHighScoreEventCount = gameLevel.score.jackpotCount();
}

//==============================================================================
void ZorvelAudioProcessorEditor::leaveGyrabbleFromOutputKnob()
{
    setKnobAlternate (knobs[output], true);
    gameLevel.session.setGameMode (false, true, zorvel::page::output);
}

void ZorvelAudioProcessorEditor::setGyrabbleModeFromMenu (bool on)
{
    // Asks for the remembered page, whereas leaving through the Output knob asks for the output
    // page.
    gameLevel.session.setGameMode (on, true, zorvel::page::remembered);
}

void ZorvelAudioProcessorEditor::setGyrabbleVoiceoversOn (bool on)
{
    gameLevel.setVoiceOversOn (on);
    copyGameValues();
}

void ZorvelAudioProcessorEditor::setGyrabbleScoreboardOn (bool on)
{
    gameLevel.setScoreboardOn (on);
    // The copies must be fresh before refreshPageVisibility below, because the page rules read
    // them and not the game.
    copyGameValues();
    updateGyrabbleScoreDisplay();
    refreshPageVisibility();
}

void ZorvelAudioProcessorEditor::gyrabblePatchInitialised()
{
    gameLevel.initialisedPatch();
    copyGameValues();
    updateGyrabbleScoreDisplay();
}

void ZorvelAudioProcessorEditor::gyrabblePresetLoaded()
{
    gameLevel.presetLoaded();
    copyGameValues();
    updateGyrabbleScoreDisplay();
}

void ZorvelAudioProcessorEditor::toggleSparkDuality()
{
    using zorvel::game::sparkParameter::duality;
    // A value of 0.5 or more counts as on, so a stored 1.0 gives on = false and 0.0 is written; an
    // unavailable parameter falls back to 0.0 and is switched on.
    const bool on = ! (gameLevel.parameters.realValue (duality, 0.0f) >= 0.5f);
    zorvel::controls::writeParameterWithGesture (audioProcessor, duality, on ? 1.0f : 0.0f);
    dualityButton.setToggleState (on, juce::dontSendNotification);

    // Duality steers the sparks: it is of no use with them off.
    if (on && ! sparksOn)
    {
        sparksOn = true;
        // Written to the state tree as well as the field, so the choice outlives the window.
        // Switching duality off leaves the sparks as they are.
        zorvel::setStateValue (audioProcessor.apvts.state, zorvel::StateKey::sparksOn, true);
    }
}

void ZorvelAudioProcessorEditor::randomiseGyrabbleFromOrb()
{
    zorvel::editor::stopOrbAnimation (orb);
    audioProcessor.randomiseGyrabblePatch (gyrabbleRandom);
    randomiseGyrabbleKnobColours();
    // The new patch may have changed the ping-pong and sync parameters, so both buttons are read
    // again.
    refreshDelayButtons();
    setPage (Page::MAIN);
    // Only raises a flag for the processor; the eyes and sparks are started separately below, in
    // the variant that lets the game judge the burst.
    audioProcessor.auditionRequested.store (true);
    startAuditionEyeAnimation();
}

//==============================================================================
void ZorvelAudioProcessorEditor::importGyrabbleHighScores()
{
    gameLevel.leaderboard.importFile();
    updateGyrabbleLeaderboard();
}

void ZorvelAudioProcessorEditor::updateGyrabbleLeaderboard()
{
    gameLevel.refreshLeaderboard();
}

void ZorvelAudioProcessorEditor::updateGyrabbleScoreDisplay()
{
    // An empty result leaves the button as it is, but the values are still copied below.
    if (const auto look = gameLevel.tickScoreButton())
    {
        if (scoreButton.getButtonText() != look->text)
            scoreButton.setButtonText (look->text);
        scoreButton.setColour (juce::TextButton::textColourOffId, look->colour);
        if (scoreButton.isVisible() != look->visible)
        {
            scoreButton.setVisible (look->visible);
            // Restacking is needed only when the button appears or disappears, not at each change
            // of score.
            restoreZOrder();
        }
    }
    copyGameValues();
}

void ZorvelAudioProcessorEditor::randomiseGyrabbleKnobColours()
{
    gameLevel.colours.randomise (gameLevel.random);
}

void ZorvelAudioProcessorEditor::resetGyrabbleKnobColours()
{
    gameLevel.colours.reset();
}

void ZorvelAudioProcessorEditor::promptForGyrabblePlayerName()
{
    gameLevel.scoreButtonClicked();
}

bool ZorvelAudioProcessorEditor::handleGyrabbleSparkCollision (juce::Point<float> position, juce::Point<float>& velocity,
                                                              int burstId)
{
    // The velocity goes in by reference, so the game can alter the spark's course as well as
    // report the hit.
    return gameLevel.sparkCollision (position, velocity, burstId);
}

void ZorvelAudioProcessorEditor::scoreGyrabbleBurst (int burstId)
{
    gameLevel.burstFinished (burstId);
}

void ZorvelAudioProcessorEditor::gyrabbleBurstThrown (int burstId, bool large)
{
    gameLevel.burstThrown (burstId, large);
}

void ZorvelAudioProcessorEditor::updateGyrabbleVisuals()
{
    // The game section repaints the window itself when it ran; it also times the high-score file's write.
    gameLevel.tickGame();
}

std::optional<juce::Colour> ZorvelAudioProcessorEditor::gyrabbleKnobColour (int knob) const
{
    const auto& colours = gameLevel.colours.colours();
    // A knob without an entry gives nullopt, which lets stereoKnobOutline fall back to the accent
    // colour.
    if (const auto found = colours.find (knob); found != colours.end())
        return found->second;
    return std::nullopt;
}
