#pragma once

#include <juce_core/juce_core.h>

/** The game level's guard of score entries in preset files: a score token that
    carries the score with a check, and a player token derived from a name.
    Everything here is independent of the process locale. */
namespace zorvel
{
inline constexpr int maxGyrabbleScore = 99999999;

/** Player names count at most this many characters (after trimming). */
inline constexpr int maxGyrabblePlayerNameCharacters = 24;

/** The score token of a score (limited to 0..maxGyrabbleScore first): 8 lowercase
    hexadecimal digits of the scrambled score, then 4 of its check. */
juce::String encodeGyrabbleScore (int score);

/** True when the token is a valid score token; then sets score. A token must be
    exactly 12 hexadecimal digits (tokens are written in lower case, but digits
    in upper case read the same); any other character makes it invalid. score
    is left alone when invalid. */
bool decodeGyrabbleScore (const juce::String& token, int& score);

/** The player token of a name: empty for a name that is empty after trimming,
    else 16 lowercase hexadecimal digits. The name is trimmed of ASCII white
    space, upper-cased in ASCII only (other letters stay as they are) and cut
    to its first 24 characters; malformed UTF-8 counts as U+FFFD. */
juce::String encodeGyrabblePlayerName (const juce::String& name);

/** A player name from outside (a stored state, a dialog) as the game keeps it: control
    characters (U+0000..U+001F, U+007F..U+009F) removed, then cut to its first 24
    characters. Nothing else changes (no trimming). */
juce::String sanitisedGyrabblePlayerName (const juce::String& name);

/** Whether two player names are the same, ignoring ASCII letter case only. */
bool sameGyrabblePlayerName (const juce::String& a, const juce::String& b);
} // namespace zorvel
