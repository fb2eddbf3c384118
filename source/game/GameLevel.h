#pragma once

#include "game/BurstJudge.h"
#include "game/GameSession.h"
#include "game/GameVisuals.h"
#include "game/HighScoreFile.h"
#include "game/KnobColours.h"
#include "game/Leaderboard.h"
#include "game/PlayerNamePrompt.h"
#include "game/RunningScore.h"

#include <optional>

class ZorvelAudioProcessor;

/** Everything of the game level that one window owns, wired together: the window
    builds one after its controls, forwards its tick, the spark overlay's two
    callbacks, the score button's click and the menu's game items to it, and
    applies what it hands back (the score button's look, the overlay's look
    through GameSessionView, the outline colours through GameKnobs).
    Message thread only. */
namespace zorvel::game
{
class GameLevel
{
public:
    /** The high-score file is the user's unless another location is given (tests). */
    GameLevel (ZorvelAudioProcessor& processor, GameKnobs& knobs, GameSessionView& view, NamePromptFunction askForName,
               std::optional<juce::File> highScoreFile = std::nullopt);

    /** Writes a pending high-score change to the file. */
    ~GameLevel();

    /** The window opening, once its controls exist: the switches, the score, the player,
        the jackpot count, the background latch and the game flag with its return state
        are read back from the state (limited, and written back); the high-score file is
        merged into the table and the table brought up to date; at the game level the
        controls get their colours. */
    void open();

    //==============================================================================
    // The window's tick.

    /** The score button's step, when it needs one (at the game level, while a flash runs,
        or while the digits catch up); nothing when the button is to be left alone. */
    std::optional<ScoreButtonLook> tickScoreButton();

    /** The game section, last in the tick; true when it ran (the window then repaints
        itself). Also counts down the high-score file's write delay. */
    bool tickGame();

    /** The state's game flag as the tick reads it (false below the cat level), passed on
        when it changed behind the window's back. */
    void followGameFlag (bool stateSaysGame) { session.followGameFlag (stateSaysGame); }

    //==============================================================================
    // The spark overlay's callbacks, and a burst thrown at the game level.
    bool sparkCollision (juce::Point<float> position, juce::Point<float>& velocity, int burstId)
    {
        return judge.handleSparkCollision (position, velocity, burstId);
    }
    void burstFinished (int burstId) { judge.judgeBurst (burstId); }
    void burstThrown (int burstId, bool large);

    /** The score button's click. */
    void scoreButtonClicked() { prompt.open (session.gameMode, scoreboardOn); }

    //==============================================================================
    // The display menu.

    /** "Enter/Exit Gyrabble Mode" (at the cat level only). */
    void toggleGameMode() { session.setGameMode (! session.gameMode, true, page::remembered); }
    void setVoiceOversOn (bool on);
    void setScoreboardOn (bool on);

    /** "Init": the unlock keys go, and a score they guarded with them; then the score is read back. */
    void initialisedPatch();

    /** A game preset was chosen: the score, player and count it brought are read back. */
    void presetLoaded();

    /** The about item: the table brought up to date. */
    void refreshLeaderboard() { score.refreshLeaderboard(); }

    //==============================================================================
    juce::Random random;
    bool voiceOversOn = true, scoreboardOn = true;

    ZorvelAudioProcessor& processor;
    GameParameters parameters;
    GameVisuals visuals;
    KnobColours colours;
    HighScoreFile file;
    Leaderboard leaderboard;
    RunningScore score;
    BurstJudge judge;
    GameSession session;
    PlayerNamePrompt prompt;

private:
    juce::ValueTree& state();
};
} // namespace zorvel::game
