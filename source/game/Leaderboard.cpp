#include "game/Leaderboard.h"

#include "persistence/ScoreGuard.h"

namespace zorvel::game
{
Leaderboard::Leaderboard (juce::ValueTree& stateToUse, HighScoreFile& fileToUse)
    : state (stateToUse), file (fileToUse)
{
}

Leaderboard::~Leaderboard()
{
    onLinesChanged = nullptr; // its owner may be half gone already
    flush();
}

void Leaderboard::importFile()
{
    auto merged = table();
    file.mergeInto (merged);
    publish (merged);
}

void Leaderboard::beginRun (const HighScoreTable& current, const juce::String& name, int runningScore)
{
    runStarted = true;
    runName = name;
    runBest = runningScore;

    // What the player held before this run, to give back should the run move to another name.
    // A run that began before this window opened cannot be told apart from it, so an entry as
    // high as the running score counts as the run's own only when it is no higher.
    entryBeforeRun.reset();
    if (const auto entry = current.entryOf (name); entry.has_value() && entry->score > runningScore)
        entryBeforeRun = entry;
}

void Leaderboard::update (int runningScore, const juce::String& playerName, bool scoreLocked)
{
    auto current = table();
    const auto name = cleanGyrabblePlayerName (playerName);
    const int score = juce::jlimit (0, maxGyrabbleScore, runningScore);

    if (scoreLocked)
    {
        // Another player's score: it waits for its owner and belongs to no run.
        runStarted = false;
    }
    else if (! runStarted)
    {
        beginRun (current, name, score);
    }
    else if (! sameGyrabblePlayerName (name, runName))
    {
        const bool renamed = runName.isNotEmpty() && name.isNotEmpty() && runBest > 0;
        const int carried = renamed ? runBest : 0;
        if (renamed)
        {
            current.remove (runName);
            if (entryBeforeRun.has_value())
                current.offer (*entryBeforeRun);
        }
        beginRun (current, name, score);
        runBest = std::max (runBest, carried);
    }

    if (! scoreLocked && name.isNotEmpty())
    {
        runBest = std::max (runBest, score);
        current.offer ({ runBest, name });
    }

    publish (current);
    if (ticksUntilWrite < 0)
        ticksUntilWrite = writeDelayTicks;
}

void Leaderboard::endRun()
{
    runStarted = false;
}

void Leaderboard::publish (const HighScoreTable& newTable)
{
    newTable.writeToState (state);
    if (onLinesChanged)
        onLinesChanged (newTable.aboutLines());
}

void Leaderboard::tick()
{
    if (ticksUntilWrite > 0)
        --ticksUntilWrite;
    if (ticksUntilWrite == 0)
        writeFile();
}

void Leaderboard::flush()
{
    if (writePending())
        writeFile();
}

void Leaderboard::writeFile()
{
    ticksUntilWrite = -1;

    const auto before = table();
    auto merged = before;
    file.mergeAndWrite (merged); // a failed write is not retried until the next change
    if (merged != before)
        publish (merged);
}
} // namespace zorvel::game
