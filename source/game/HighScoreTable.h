#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

/** The game level's top three: scores with player names, highest first, one entry
    per player (names compared trimmed and ignoring ASCII case). It lives in six
    keys of the state tree and in the high-score file; this class holds the rules
    both share. */
namespace zorvel::game
{
class HighScoreTable
{
public:
    struct Entry
    {
        int score = 0;      // 1..99,999,999
        juce::String name;  // clean: no control characters, trimmed, at most 24 characters

        bool operator== (const Entry& other) const;
    };

    static constexpr int size = 3;

    /** The used entries, highest first (at most three). */
    const std::vector<Entry>& entries() const noexcept { return list; }

    /** Adds an entry (its score limited, its name cleaned; nothing when the score is
        below 1 or the name empty), then ranks: each player keeps only their highest
        score, so a lower score never replaces a higher one of the same player; the
        table is sorted highest first (equal scores keep their order, older first)
        and cut to three. */
    void offer (const Entry& entry);

    /** Removes the entry of that player, if any. */
    void remove (const juce::String& name);

    /** The entry of that player, if any. */
    std::optional<Entry> entryOf (const juce::String& name) const;

    bool operator== (const HighScoreTable& other) const { return list == other.list; }
    bool operator!= (const HighScoreTable& other) const { return ! (list == other.list); }

    //==============================================================================
    /** The table the state's six keys hold (used slots only, ranked as offer() does). */
    static HighScoreTable fromState (const juce::ValueTree& state);

    /** Writes all six keys: the entries in rank order, 0 and an empty name for slots without one. */
    void writeToState (juce::ValueTree& state) const;

    /** The about overlay's three lines: "1. NAME  00001234", or "1. ---  00000000" for an empty slot
        (the name's first 16 characters, in upper case). */
    juce::StringArray aboutLines() const;

    //==============================================================================
    /** The entries of a high-score document, or nothing when its root is not
        "GYRABBLE_HIGH_SCORES" (ignoring case). Only "ENTRY" children count (ignoring
        case), in document order, up to the first three usable ones: "score" read as
        leading decimal digits, saturated and limited to 99,999,999, "name" cleaned;
        an entry with a score below 1 or an empty name is skipped. Attribute names
        must match exactly. */
    static std::optional<HighScoreTable> fromDocument (const juce::XmlElement& root);

    /** The document: root "GYRABBLE_HIGH_SCORES" with "version" = 1, one "ENTRY"
        with "score" and "name" per entry, in rank order. */
    std::unique_ptr<juce::XmlElement> toDocument() const;

    /** The document as the file holds it: the XML declaration, CRLF line ends. */
    juce::String toFileText() const;

private:
    std::vector<Entry> list;
};
} // namespace zorvel::game
