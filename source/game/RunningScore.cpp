/*
 * Holds the running score and works out what its button shows. Points, game overs and names change
 * the members, are mirrored into the state tree and are passed to the leaderboard, which also
 * needs to know whether a pending token locks the score. Separately, step() advances the button by
 * one tick, using up the counters that the events have set, so the shown digits may lag behind the
 * real score.
 */
#include "game/RunningScore.h"

#include "parameters/StateKeys.h"
#include "persistence/ScoreGuard.h"

namespace zorvel::game
{
namespace
{
juce::Colour withAlpha (juce::uint32 argb, float alpha)
{
    return juce::Colour (argb).withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)));
}
} // namespace

RunningScore::RunningScore (juce::ValueTree& stateToUse, Leaderboard& leaderboardToUse)
    : state (stateToUse), leaderboard (leaderboardToUse)
{
}

void RunningScore::readBack()
{
    const int before = currentScore;
    const auto previousPlayer = player;

    currentScore = shownScore = stateIntInRange (state, StateKey::gyrabbleCurrentScore, 0, maxGyrabbleScore);
    player = cleanGyrabblePlayerName (stateText (state, StateKey::gyrabblePlayerName));
    eventCount = stateIntInRange (state, StateKey::gyrabbleHighScoreEventCount, 0, maxGyrabbleScore);

    // Written back so that the state holds the same limited values as the members.
    setStateValue (state, StateKey::gyrabbleCurrentScore, currentScore);
    setStateValue (state, StateKey::gyrabbleHighScoreEventCount, eventCount);
    setStateValue (state, StateKey::gyrabblePlayerName, player);

    // With score and player unchanged the run goes on, so a later rename can still move its entry.
    if (currentScore != before || player != previousPlayer)
        leaderboard.endRun();
}

bool RunningScore::isLocked() const
{
    return stateText (state, StateKey::gyrabblePendingNameToken).isNotEmpty();
}

void RunningScore::writeScore()
{
    setStateValue (state, StateKey::gyrabbleCurrentScore, currentScore);
}

void RunningScore::addPoints (int points, int flashKind)
{
    // Added in 64 bits because the sum could overflow an int before the limit is applied; negative
    // points stop at 0.
    currentScore = (int) juce::jlimit ((juce::int64) 0, (juce::int64) maxGyrabbleScore, (juce::int64) currentScore + points);
    writeScore();

    if (flashKind != none)
    {
        flash = flashKind;
        flashTicksLeft = flashKind == rainbow ? 150 : 90;
    }
    refreshLeaderboard();
}

void RunningScore::drainForGameOver()
{
    // Must come before the drain, or a score not yet listed would be lost to the table.
    refreshLeaderboard();
    // For example 5000 drops to 999, while 1000 drops to 0, so a drain never raises the score.
    currentScore = currentScore >= 1001 ? 999 : 0;
    writeScore();
    flash = red;
    flashTicksLeft = 120;
}

int RunningScore::countJackpot()
{
    eventCount = std::min (maxGyrabbleScore, eventCount + 1);
    setStateValue (state, StateKey::gyrabbleHighScoreEventCount, eventCount);
    return eventCount;
}

void RunningScore::setPlayerName (const juce::String& name)
{
    const auto clean = cleanGyrabblePlayerName (name);
    if (clean.isEmpty())
        return;

    player = clean;
    setStateValue (state, StateKey::gyrabblePlayerName, player);
    refreshLeaderboard();
}

void RunningScore::refreshLeaderboard()
{
    leaderboard.update (currentScore, player, isLocked());
}

//==============================================================================
void RunningScore::startIncorrectBlink()
{
    incorrect = true;
    incorrectTicksLeft = 120;
}

void RunningScore::startWelcome (const juce::String& name)
{
    marquee = "WELCOME BACK " + name.toUpperCase();
    marqueeStep = 0;
    // Scrolling moves one character per four ticks and needs 4 * (length + 8) ticks to reach the
    // closing blanks, so the time always suffices. A 16-character message would get 128 ticks and
    // is raised to 180.
    marqueeTicksLeft = std::max (180, 4 * marquee.length() + 64);
    flash = green;
    // This counter stands still while the message scrolls, so the green flash begins after it.
    flashTicksLeft = 90;
    // The blink takes precedence in step() and would otherwise hold back the welcome.
    incorrect = false;
    incorrectTicksLeft = 0;
}

bool RunningScore::needsStep (bool gameOn) const noexcept
{
    return gameOn || flashTicksLeft > 0 || shownScore != currentScore;
}

juce::Colour RunningScore::flashColour() const
{
    if (flashTicksLeft <= 0)
        return juce::Colour (restingColour);

    // Brightness changes every five ticks: 90 gives 18 and full strength, 89 to 85 give 17 and the
    // dim phase.
    const bool even = (flashTicksLeft / 5) % 2 == 0;
    switch (flash)
    {
        case green:   return withAlpha (greenColour, even ? 1.0f : 0.45f);
        case magenta: return withAlpha (magentaColour, even ? 1.0f : 0.45f);
        case red:     return withAlpha (redColour, even ? 1.0f : 0.42f);
        case rainbow:
        {
            // The fraction is the hue. At 150 ticks it is 5.55 turns, hence 0.55, and it falls by
            // 0.037 a tick, about 27 ticks for the full circle.
            const double turns = flashTicksLeft * 0.037;
            return juce::Colour ((float) (turns - std::floor (turns)), 0.95f, 1.0f, (juce::uint8) 255);
        }
        default:      return juce::Colour (restingColour);
    }
}

ScoreButtonLook RunningScore::step (bool gameOn, bool scoreboardOn)
{
    ScoreButtonLook look;
    look.visible = gameOn && scoreboardOn;

    // Returning early freezes the message, the digits and the flash until the blink is over.
    if (incorrectTicksLeft > 0 && incorrect)
    {
        look.text = "INCORRECT";
        look.colour = withAlpha (redColour, (incorrectTicksLeft / 6) % 2 == 0 ? 1.0f : 0.35f);
        if (incorrectTicksLeft-- <= 1)
            incorrect = false;
        return look;
    }

    if (marqueeTicksLeft > 0 && marquee.isNotEmpty())
    {
        const auto blanks = juce::String::repeatedString (" ", 8);
        const auto line = blanks + marquee + blanks;
        // An eight-character window slides over the padded line and stops at its last full
        // position, so substring never runs past the end.
        const int start = std::min (marqueeStep / 4, std::max (0, line.length() - 8));
        look.text = line.substring (start, start + 8);
        look.colour = juce::Colour (greenColour);
        ++marqueeStep;
        --marqueeTicksLeft;
        return look;
    }

    if (const int d = currentScore - shownScore; d != 0)
    {
        // An eighth of the gap per step, at least 1 so the digits do arrive: a gap of 100 moves
        // 12, then 88 moves 11, and below 16 it goes by ones.
        const int move = std::max (1, std::abs (d) / 8);
        shownScore += d > 0 ? std::min (move, d) : -std::min (move, -d);
    }

    if (flashTicksLeft <= 0)
        flash = none;
    // Taken before the countdown, so a flash of 90 ticks colours 90 steps.
    look.colour = flashColour();
    if (flashTicksLeft > 0)
        --flashTicksLeft;

    look.text = juce::String (shownScore).paddedLeft ('0', 8);
    return look;
}
} // namespace zorvel::game
