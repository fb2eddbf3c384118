#pragma once

#include "game/Leaderboard.h"

#include <juce_graphics/juce_graphics.h>

/** The game level's running score, its player and jackpot count, and the score
    button's look: the digits easing toward the score, the flashes, the
    "INCORRECT" blink and the scrolling message. The score, player and count are
    mirrored into the state tree; the window applies the look this class works
    out (text, colour, visibility) to its score button. Message thread only. */
namespace zorvel::game
{
/** What the score button shows after one step. */
struct ScoreButtonLook
{
    juce::String text;
    juce::Colour colour;
    bool visible = false;
};

class RunningScore
{
public:
    RunningScore (juce::ValueTree& state, Leaderboard& leaderboard);

    /** Score flashes of the button. */
    enum Flash { none = 0, green = 1, magenta = 2, red = 3, rainbow = 4 };

    static constexpr juce::uint32 restingColour = 0xffe2ebff;
    static constexpr juce::uint32 greenColour = 0xff00ff00;
    static constexpr juce::uint32 magentaColour = 0xffff00ff;
    static constexpr juce::uint32 redColour = 0xffff0000;

    /** Takes the score, player and jackpot count from the state (the window opening,
        a game preset chosen from the menu): the score saturated into 0..99,999,999 and
        shown at once without easing, the name cleaned, the count limited to
        0..99,999,999; writes the limited values back. A score that changed hands ends
        the leaderboard's run. */
    void readBack();

    int score() const noexcept { return currentScore; }
    int displayedScore() const noexcept { return shownScore; }
    const juce::String& playerName() const noexcept { return player; }
    int jackpotCount() const noexcept { return eventCount; }

    /** Whether the score waits for its player (a loaded game preset's token is pending). */
    bool isLocked() const;

    /** Adds points (saturating at 99,999,999), writes the score, starts the flash
        (none leaves a running flash alone; the rainbow runs 150 ticks, the others
        90) and updates the leaderboard. */
    void addPoints (int points, int flash);

    /** A game over: the leaderboard takes the undrained score first, then the score
        drains to 999 (from 1001 or more) or to 0, and the red flash runs 120 ticks. */
    void drainForGameOver();

    /** Counts one jackpot (saturating at 99,999,999), writes it and returns the new count. */
    int countJackpot();

    /** A new player name for the running score (cleaned; an empty one changes nothing):
        written to the state, then the leaderboard is updated. */
    void setPlayerName (const juce::String& name);

    /** The leaderboard from the score and player as they are (the about item, the window opening). */
    void refreshLeaderboard();

    //==============================================================================
    /** The "INCORRECT" blink of a failed unlock: 120 ticks. */
    void startIncorrectBlink();

    /** The welcome message of a successful unlock, followed by the green flash. */
    void startWelcome (const juce::String& name);

    /** Whether the window's tick must step the button even outside the game level
        (a flash still runs, or the digits have not caught up). */
    bool needsStep (bool gameOn) const noexcept;

    /** One step of the button: the blink, else the message, else the digits and flash. */
    ScoreButtonLook step (bool gameOn, bool scoreboardOn);

    // The button's counters, readable for the window and tests.
    int flashKind() const noexcept { return flash; }
    int flashTicks() const noexcept { return flashTicksLeft; }
    bool incorrectActive() const noexcept { return incorrect; }
    int incorrectTicks() const noexcept { return incorrectTicksLeft; }
    const juce::String& marqueeText() const noexcept { return marquee; }
    int marqueeTicks() const noexcept { return marqueeTicksLeft; }

private:
    void writeScore();
    juce::Colour flashColour() const;

    juce::ValueTree& state;
    Leaderboard& leaderboard;

    int currentScore = 0, shownScore = 0, eventCount = 0;
    juce::String player;

    int flash = none, flashTicksLeft = 0;
    bool incorrect = false;
    int incorrectTicksLeft = 0;
    juce::String marquee;
    int marqueeStep = 0, marqueeTicksLeft = 0;
};
} // namespace zorvel::game
