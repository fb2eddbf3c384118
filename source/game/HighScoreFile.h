#pragma once

#include "game/HighScoreTable.h"

#include <juce_core/juce_core.h>

/** The per-user high-score file "GyrabbleHighScores.xml" next to the mode file,
    which carries the top three from one project and one instance to the next.

    Several instances may use it at once, so nothing here ever replaces what
    another one wrote: every write first merges the entries the file holds now
    (those this instance did not put there itself) into the table, and the window
    merges the file into its table when it opens instead of replacing the table.
    A file that is there but cannot be read as a high-score file (corrupt, too
    large, another root, not a regular file) is never overwritten: it is moved
    aside to "GyrabbleHighScores.unreadable.xml" (or "-2", "-3" ...) and a new
    file is begun. Message thread only. */
namespace zorvel::game
{
class HighScoreFile
{
public:
    /** The file at its usual place (its folder is created when missing). */
    HighScoreFile();

    /** A file elsewhere (tests). */
    explicit HighScoreFile (juce::File location);

    /** application data / "Brimvale Audio" / "Zorvel" / "GyrabbleHighScores.xml"; creates the folder. */
    static juce::File defaultLocation();

    const juce::File& location() const noexcept { return file; }

    enum class Found
    {
        nothing,     // no file (or a folder in its place, which is left alone)
        table,       // a high-score file; its entries are in `table`
        unreadable,  // something else stands there
    };

    struct Contents
    {
        Found found = Found::nothing;
        HighScoreTable table;
    };

    /** What the file holds now, read with the safe reader and the high-score limits. */
    Contents read() const;

    /** Merges the file's entries into `table` (the window opening). An unreadable file
        is moved aside. The file's entries count as this instance's own from now on. */
    void mergeInto (HighScoreTable& table);

    /** Merges what other instances wrote since (the file's entries this instance did not
        write or read itself) into `table`, then writes `table` as the whole file. An
        unreadable file is moved aside first; when that fails nothing is written. Returns
        whether the file now holds `table`. */
    bool mergeAndWrite (HighScoreTable& table);

    /** Where the last unreadable file went (empty when none was moved). */
    const juce::File& lastMovedAside() const noexcept { return movedAside; }

private:
    bool moveUnreadableAside();

    juce::File file;
    HighScoreTable known; // what this instance last read from or wrote to the file
    juce::File movedAside;
};
} // namespace zorvel::game
