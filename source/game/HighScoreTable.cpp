/*
 * Keeps the ranked list and converts it to and from the state tree, the XML document and the about
 * lines. Entries get in only through offer(), which fromState() and fromDocument() also use, so
 * the list stays cleaned, sorted, free of repeated players and within its size. The writing
 * methods rely on that and take an entry's position as its rank.
 */
#include "game/HighScoreTable.h"

#include "parameters/StateKeys.h"
#include "persistence/ScoreGuard.h"

#include <algorithm>

namespace zorvel::game
{
namespace
{
const juce::String rootTag = "GYRABBLE_HIGH_SCORES";
const juce::String entryTag = "ENTRY";
} // namespace

bool HighScoreTable::Entry::operator== (const Entry& other) const
{
    // Names must match exactly here, unlike in offer(), remove() and entryOf(), which use
    // sameGyrabblePlayerName(). HighScoreFile finds the entries it already knows with this
    // comparison, so a changed spelling or score makes a different entry.
    return score == other.score && name == other.name;
}

void HighScoreTable::offer (const Entry& entry)
{
    const Entry clean { juce::jlimit (0, maxGyrabbleScore, entry.score), cleanGyrabblePlayerName (entry.name) };
    if (clean.score < 1 || clean.name.isEmpty())
        return;

    list.push_back (clean);
    std::stable_sort (list.begin(), list.end(), [] (const Entry& a, const Entry& b) { return a.score > b.score; });

    // The list is sorted by now, so the first entry met for a player is their best and later ones
    // are dropped.
    std::vector<Entry> kept;
    for (const auto& e : list)
        if (std::none_of (kept.begin(), kept.end(), [&] (const Entry& k) { return sameGyrabblePlayerName (k.name, e.name); }))
            kept.push_back (e);

    // Cut only after repeated players are gone. With A 500, B 300 and C 200 in the table, offering
    // A 400 would otherwise push C out before the second A was removed.
    if (kept.size() > (size_t) size)
        kept.resize ((size_t) size);
    list = std::move (kept);
}

void HighScoreTable::remove (const juce::String& name)
{
    list.erase (std::remove_if (list.begin(), list.end(), [&] (const Entry& e) { return sameGyrabblePlayerName (e.name, name); }),
                list.end());
}

std::optional<HighScoreTable::Entry> HighScoreTable::entryOf (const juce::String& name) const
{
    for (const auto& e : list)
        if (sameGyrabblePlayerName (e.name, name))
            return e;
    return std::nullopt;
}

//==============================================================================
HighScoreTable HighScoreTable::fromState (const juce::ValueTree& state)
{
    HighScoreTable table;
    // Slots holding a score of 0 are refused by offer(), so gaps close up and the ranks are worked
    // out afresh, whatever order the keys were in.
    for (int rank = 1; rank <= size; ++rank)
        table.offer ({ stateIntInRange (state, topScoreKey (rank), 0, maxGyrabbleScore), stateText (state, topNameKey (rank)) });
    return table;
}

void HighScoreTable::writeToState (juce::ValueTree& state) const
{
    for (int rank = 1; rank <= size; ++rank)
    {
        // Unused slots are overwritten too; otherwise entries from an earlier, longer table would
        // come back with the next fromState().
        const auto* entry = rank <= (int) list.size() ? &list[(size_t) rank - 1] : nullptr;
        setStateValue (state, topScoreKey (rank), entry != nullptr ? entry->score : 0);
        setStateValue (state, topNameKey (rank), entry != nullptr ? entry->name : juce::String());
    }
}

juce::StringArray HighScoreTable::aboutLines() const
{
    juce::StringArray lines;
    for (int rank = 1; rank <= size; ++rank)
    {
        const auto prefix = juce::String (rank) + ". ";
        if (rank <= (int) list.size())
        {
            const auto& e = list[(size_t) rank - 1];
            lines.add (prefix + e.name.substring (0, 16).toUpperCase() + "  " + juce::String (e.score).paddedLeft ('0', 8));
        }
        else
        {
            lines.add (prefix + "---  00000000");
        }
    }
    return lines;
}

//==============================================================================
std::optional<HighScoreTable> HighScoreTable::fromDocument (const juce::XmlElement& root)
{
    // HighScoreFile treats this as an unreadable file and moves it aside, whereas the right root
    // without usable entries gives an empty table.
    if (! root.getTagName().equalsIgnoreCase (rootTag))
        return std::nullopt;

    HighScoreTable table;
    std::vector<Entry> read;
    for (auto* child = root.getFirstChildElement(); child != nullptr && read.size() < (size_t) size; child = child->getNextElement())
    {
        if (child->isTextElement() || ! child->getTagName().equalsIgnoreCase (entryTag))
            continue;

        // Cleaned before it is counted, so unusable entries do not use up one of the three places.
        // Repeated players do count here and are merged only by offer() below.
        const Entry entry { saturatedWholeNumber (child->getStringAttribute ("score"), 0, maxGyrabbleScore),
                            cleanGyrabblePlayerName (child->getStringAttribute ("name")) };
        if (entry.score >= 1 && entry.name.isNotEmpty())
            read.push_back (entry);
    }

    for (const auto& e : read)
        table.offer (e);
    return table;
}

std::unique_ptr<juce::XmlElement> HighScoreTable::toDocument() const
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", 1);
    for (const auto& e : list)
    {
        auto* entry = root->createNewChildElement (entryTag);
        entry->setAttribute ("score", e.score);
        entry->setAttribute ("name", e.name.substring (0, maxGyrabblePlayerNameCharacters));
    }
    return root;
}

juce::String HighScoreTable::toFileText() const
{
    // The default text format of toString() supplies both the declaration and the CRLF line ends.
    return toDocument()->toString();
}
} // namespace zorvel::game
