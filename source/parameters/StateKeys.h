#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The typed state model: the instrument's level, and every non-parameter key of
    the state tree with its type, its default and what whole-patch changes, the
    host's state save and the state restore do with it. Code that reads or writes
    one of these keys names it through this table, never as a string of its own. */
namespace zorvel
{
/** The three levels. The game level is the cat level with the "gyrabbleMode" key set. */
enum class Level { base, cat, game };

/** The level a level flag and a game flag name (the game flag counts only at the cat level). */
constexpr Level levelOf (bool catLevel, bool gameFlag) noexcept
{
    return ! catLevel ? Level::base : gameFlag ? Level::game : Level::cat;
}

/** Every non-parameter key, in the order a whole-patch change writes the kept ones
    back onto the tree (which is also their order in a stored state). */
enum class StateKey : int
{
    whiskelMode,
    sparksOn,
    gyrabbleMode,
    gyrabblePreviousOutput,
    gyrabbleCurrentScore,
    gyrabblePlayerName,
    gyrabbleHighScoreEventCount,
    gyrabbleScoreboardOn,
    gyrabbleReturnPatchXml,
    gyrabbleReturnPage,
    gyrabbleReturnSparksOn,
    whiskelReturnPage,
    gyrabbleTopScore1,
    gyrabbleTopName1,
    gyrabbleTopScore2,
    gyrabbleTopName2,
    gyrabbleTopScore3,
    gyrabbleTopName3,
    gyrabbleVoiceoversOn,
    gyrabbleAltBackgroundLatched,
    uiScalePercent,
    gyrabblePendingNameToken,
    gyrabblePendingScore,
    zorvStateVersion,
    zorvelPatchXml,
    whiskelPatchXml,
    gyrabblePatchXml,
};

inline constexpr int stateKeyCount = 27;

enum class StateValueType { boolean, integer, real, text };

/** What a whole-patch change (applyParameterPatch) does with a key. */
enum class KeptBy
{
    dropped,        // vanishes until its writer sets it again
    always,         // carried over as it was; its default when it was absent
    asFlag,         // the same, read as a flag
    catLevel,       // carried over, and forced off below the cat level
    whenNotEmpty,   // carried over only when it holds text
    whilePresent,   // carried over unchanged while present, stays absent when absent
    levelFlag,      // written from the level flag
};

/** What a state restore (setStateInformation) does with a stored key. */
enum class RestoredBy
{
    no,                // not restored; a value in the blob is dropped
    carried,           // taken as stored (its default when absent) before the patch is applied
    carriedAtCatLevel, // the same, but only a cat-level state restores it; false otherwise
    copiedWhenPresent, // copied after the patch is applied, when the blob has it
    levelFlag,         // sets the level
    patchSlot,         // rebuilds a patch slot
    ignored,           // read by nobody
};

/** The most bytes a key's value may take in a state blob, as the XML writer escapes it.
    A restore reads a stored value past its key's bound as if the key were absent, so that
    whatever restores also saves back within the size a restore accepts: the largest state
    that can restore (three level patches and a return patch at their bound, every
    parameter value, name and carried number at its bound) saves back at about 150 KB. */
namespace storedLimits
{
/** A level patch as text, as the next save writes it; a real one takes about 11 KB. */
inline constexpr size_t patchText = 32 * 1024;

/** A player name: 24 characters even of the widest kind fit. */
inline constexpr size_t name = 256;

/** A number, a flag, a token or a parameter value; real ones take at most 24 bytes. */
inline constexpr size_t value = 64;
} // namespace storedLimits

struct StateKeyInfo
{
    juce::Identifier id;
    StateValueType type;
    juce::var defaultValue;   // what readers use when the key is absent
    KeptBy kept;
    RestoredBy restored;
    bool setAgainAfterRestore; // written onto the live tree once more after the patch application
    bool storedCopyOnly;       // exists only in the stored state, never on the live tree
    size_t storedBytes;        // its bound in a state blob (storedLimits)
};

/** The table: one entry per key, in StateKey order. */
const StateKeyInfo& stateKeyInfo (StateKey key) noexcept;
const StateKeyInfo& stateKeyInfo (int index) noexcept;

inline const juce::Identifier& stateKeyId (StateKey key) noexcept { return stateKeyInfo (key).id; }

/** The key of a top-three entry, rank 1..3 (clamped). */
StateKey topScoreKey (int rank) noexcept;
StateKey topNameKey (int rank) noexcept;

/** Typed access to a tree's non-parameter keys, with the table's defaults for absent keys.
    Values are set without an undo manager. */
juce::var stateValue (const juce::ValueTree& tree, StateKey key);
bool stateFlag (const juce::ValueTree& tree, StateKey key);
int stateInt (const juce::ValueTree& tree, StateKey key);
double stateNumber (const juce::ValueTree& tree, StateKey key);
juce::String stateText (const juce::ValueTree& tree, StateKey key);
void setStateValue (juce::ValueTree& tree, StateKey key, const juce::var& value);
void removeStateValue (juce::ValueTree& tree, StateKey key);
bool hasStateValue (const juce::ValueTree& tree, StateKey key);

/** A whole number read back from a state value, held to lo..hi, that saturates instead of
    wrapping: a number past an end reads as that end ("4294967297" is hi, not 1). Integers and
    finite reals (cut toward zero) are taken as they are; text must be a decimal number with an
    optional sign and fraction, blanks around it allowed; a flag reads 0 or 1. Anything else
    (absent, empty, not a number, NaN) gives the fallback, itself held to lo..hi. */
int saturatingInt (const juce::var& value, int lo, int hi, int fallback) noexcept;

/** The tree's value of the key through saturatingInt, the key's default when it cannot be read. */
int stateIntWithin (const juce::ValueTree& tree, StateKey key, int lo, int hi);
} // namespace zorvel
