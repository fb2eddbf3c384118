/*
 * Wires the game's parts together and passes the window's events on to them. The session holds the
 * game flag that the score button, the judge and thrown bursts depend on, while the two switches
 * live here and are mirrored into the processor's state tree. The score is read from that tree, so
 * whatever changes the tree from outside is followed by a read-back and a leaderboard refresh.
 */
#include "game/GameLevel.h"

#include "game/ScoreLock.h"
#include "parameters/StateKeys.h"
#include "processor/PluginProcessor.h"

namespace zorvel::game
{
// Members are built in the order the class declares them, so the file precedes the leaderboard and
// the leaderboard the score. The judge's callbacks read `session`, which is built after the judge;
// this works because the judge only stores them while it is constructed.
GameLevel::GameLevel (ZorvelAudioProcessor& processorToUse, GameKnobs& knobs, GameSessionView& view,
                      NamePromptFunction askForName, std::optional<juce::File> highScoreFile)
    : processor (processorToUse),
      parameters (processor.apvts),
      colours (knobs),
      file (highScoreFile.has_value() ? *highScoreFile : HighScoreFile::defaultLocation()),
      leaderboard (processor.apvts.state, file),
      score (processor.apvts.state, leaderboard),
      judge (knobs, parameters, score, colours, random,
             { [this] { return session.gameMode; }, [&view] { return view.currentPage(); },
               [this] { return voiceOversOn; }, [this] (int n) { processor.postScoreSoundRequest (n); } }),
      session (processor, view, parameters, visuals, colours, judge, random),
      prompt (processor.apvts.state, score, std::move (askForName))
{
}

GameLevel::~GameLevel()
{
    leaderboard.onLinesChanged = nullptr; // the window's widgets may be gone already
    leaderboard.flush();
}

juce::ValueTree& GameLevel::state()
{
    return processor.apvts.state;
}

void GameLevel::open()
{
    voiceOversOn = stateFlag (state(), StateKey::gyrabbleVoiceoversOn);
    scoreboardOn = stateFlag (state(), StateKey::gyrabbleScoreboardOn);
    score.readBack();
    visuals.altBackgroundLatched = stateFlag (state(), StateKey::gyrabbleAltBackgroundLatched);
    session.readBackOnOpen();

    setStateValue (state(), StateKey::gyrabbleVoiceoversOn, voiceOversOn);
    setStateValue (state(), StateKey::gyrabbleScoreboardOn, scoreboardOn);
    setStateValue (state(), StateKey::gyrabbleAltBackgroundLatched, visuals.altBackgroundLatched);

    // The import comes before the refresh, so that the refresh works on the merged table.
    leaderboard.importFile();
    score.refreshLeaderboard();

    // The flag is only meaningful after readBackOnOpen has set it.
    if (session.gameMode)
        colours.randomise (random);
}

std::optional<ScoreButtonLook> GameLevel::tickScoreButton()
{
    if (! score.needsStep (session.gameMode))
        return std::nullopt;
    return score.step (session.gameMode, scoreboardOn);
}

bool GameLevel::tickGame()
{
    // Ticked before the session and whatever it returns, so a pending file write counts down
    // outside the game too.
    leaderboard.tick();
    return session.tick ({ voiceOversOn });
}

void GameLevel::burstThrown (int burstId, bool large)
{
    if (! session.gameMode)
        return;
    if (large)
        visuals.noteLargeBurst();
    // Only positive ids get a record, but a large burst is noted for the visuals either way.
    if (burstId > 0)
        judge.openBurst (burstId);
}

void GameLevel::setVoiceOversOn (bool on)
{
    voiceOversOn = on;
    setStateValue (state(), StateKey::gyrabbleVoiceoversOn, on);
}

void GameLevel::setScoreboardOn (bool on)
{
    scoreboardOn = on;
    setStateValue (state(), StateKey::gyrabbleScoreboardOn, on);
}

void GameLevel::initialisedPatch()
{
    // Cleared first, because readBack takes the score from this same state.
    clearLockedScore (state());
    score.readBack();
    score.refreshLeaderboard();
}

void GameLevel::presetLoaded()
{
    score.readBack();
    score.refreshLeaderboard();
}
} // namespace zorvel::game
