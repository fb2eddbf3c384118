#pragma once

#include "game/HighScoreFile.h"
#include "game/HighScoreTable.h"

#include <functional>

/** Keeps the state's top three up to date with the running score, and the
    high-score file up to date with the state.

    The table follows the running score under the current player's name, but a
    lower running score never replaces a higher entry of the same player (a game
    over drains the score; the player's best stays). A run is the life of the
    running score under one name: renaming the player during a run moves the
    run's entry to the new name, and the old name keeps only what it held before
    the run (so one run never fills two places). A score locked to another player
    (a loaded game preset waiting to be unlocked) is listed under no name.

    The state is written at once; the file only a little later, at most once per
    writeDelayTicks of the window's tick however often the score changes, and at
    once by flush() (the window closing). Message thread only. */
namespace zorvel::game
{
class Leaderboard
{
public:
    /** The state is the processor's live tree, held by reference (a whole-patch change
        replaces its contents, not the member). */
    Leaderboard (juce::ValueTree& state, HighScoreFile& file);

    /** Writes a pending change to the file (without calling onLinesChanged any more). */
    ~Leaderboard();

    /** Ticks between a change and the file write (about half a second at the game's 16 ms). */
    static constexpr int writeDelayTicks = 30;

    /** Called with the about overlay's three lines whenever the table was rebuilt. */
    std::function<void (const juce::StringArray&)> onLinesChanged;

    /** The window opening: the file's entries are merged into the state's table
        (an unreadable file is moved aside and the table stays as the state has it). */
    void importFile();

    /** Rebuilds the table from the state, the running score and the player, writes it
        to the state, hands out the lines and schedules the file write. */
    void update (int runningScore, const juce::String& playerName, bool scoreLocked);

    /** Forgets the run, so the next update starts a new one with whatever name it
        brings (a preset load that replaced the running score). */
    void endRun();

    /** One window tick: writes the file once the delay has passed. */
    void tick();

    /** Writes a pending change to the file now. */
    void flush();

    bool writePending() const noexcept { return ticksUntilWrite >= 0; }

    HighScoreTable table() const { return HighScoreTable::fromState (state); }

private:
    void beginRun (const HighScoreTable& table, const juce::String& name, int runningScore);
    void publish (const HighScoreTable& table);
    void writeFile();

    juce::ValueTree& state;
    HighScoreFile& file;

    bool runStarted = false;
    juce::String runName;
    int runBest = 0;
    std::optional<HighScoreTable::Entry> entryBeforeRun;

    int ticksUntilWrite = -1;
};
} // namespace zorvel::game
