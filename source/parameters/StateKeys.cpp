/*
 * Keeps each state key's name, default and size bound in one constant table and serves typed
 * access from it. An accessor takes a StateKey, uses the enum value as the row index and passes
 * the row's id to the ValueTree. The plain readers turn to the default only when the key is
 * absent, while stateIntWithin goes through saturatingInt, which also falls back on values it
 * cannot read as a number and holds the result to a range.
 */
#include "parameters/StateKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace zorvel
{
namespace
{
using T = StateValueType;
using K = KeptBy;
using R = RestoredBy;

// Stays above the table: objects in one source file are initialised in order of declaration, and
// the text rows copy this one.
const juce::String none;

constexpr auto valueBytes = storedLimits::value, nameBytes = storedLimits::name, patchBytes = storedLimits::patchText;

//  key, type, default, kept, restored, set again after a restore, stored copy only, bound in a blob
const StateKeyInfo table[stateKeyCount] = {
    { "whiskelMode", T::boolean, false, K::levelFlag, R::levelFlag, true, false, valueBytes },
    { "sparksOn", T::boolean, true, K::asFlag, R::carried, true, false, valueBytes },
    { "gyrabbleMode", T::boolean, false, K::catLevel, R::carriedAtCatLevel, true, false, valueBytes },
    { "gyrabblePreviousOutput", T::real, -7.5, K::always, R::carried, true, false, valueBytes },
    { "gyrabbleCurrentScore", T::integer, 0, K::always, R::carried, false, false, valueBytes },
    { "gyrabblePlayerName", T::text, none, K::always, R::carried, false, false, nameBytes },
    { "gyrabbleHighScoreEventCount", T::integer, 0, K::always, R::carried, false, false, valueBytes },
    { "gyrabbleScoreboardOn", T::boolean, true, K::always, R::carried, false, false, valueBytes },
    { "gyrabbleReturnPatchXml", T::text, none, K::whenNotEmpty, R::copiedWhenPresent, false, false, patchBytes },
    { "gyrabbleReturnPage", T::integer, 0, K::always, R::copiedWhenPresent, false, false, valueBytes },
    { "gyrabbleReturnSparksOn", T::boolean, true, K::always, R::copiedWhenPresent, false, false, valueBytes },
    { "whiskelReturnPage", T::integer, 0, K::whilePresent, R::no, false, false, valueBytes },
    { "gyrabbleTopScore1", T::integer, 0, K::always, R::carried, false, false, valueBytes },
    { "gyrabbleTopName1", T::text, none, K::always, R::carried, false, false, nameBytes },
    { "gyrabbleTopScore2", T::integer, 0, K::always, R::carried, false, false, valueBytes },
    { "gyrabbleTopName2", T::text, none, K::always, R::carried, false, false, nameBytes },
    { "gyrabbleTopScore3", T::integer, 0, K::always, R::carried, false, false, valueBytes },
    { "gyrabbleTopName3", T::text, none, K::always, R::carried, false, false, nameBytes },
    { "gyrabbleVoiceoversOn", T::boolean, true, K::dropped, R::no, false, false, valueBytes },
    { "gyrabbleAltBackgroundLatched", T::boolean, false, K::dropped, R::no, false, false, valueBytes },
    { "uiScalePercent", T::integer, 100, K::dropped, R::no, false, false, valueBytes },
    { "gyrabblePendingNameToken", T::text, none, K::dropped, R::no, false, false, valueBytes },
    { "gyrabblePendingScore", T::integer, 0, K::dropped, R::no, false, false, valueBytes },
    { "zorvStateVersion", T::integer, 7, K::dropped, R::ignored, false, true, valueBytes },
    { "zorvelPatchXml", T::text, none, K::dropped, R::patchSlot, false, true, patchBytes },
    { "whiskelPatchXml", T::text, none, K::dropped, R::patchSlot, false, true, patchBytes },
    { "gyrabblePatchXml", T::text, none, K::dropped, R::patchSlot, false, true, patchBytes },
};
// Rows are found by enum value, so they must stand in enum order. This compares only the last enum
// value with the count (26 + 1 == 27) and does not notice swapped rows. A new key needs its row at
// the matching position and a higher stateKeyCount.
static_assert (static_cast<int> (StateKey::gyrabblePatchXml) + 1 == stateKeyCount, "one table entry per key");
} // namespace

// The index is not checked: callers stay within 0 to stateKeyCount - 1. The reference stays valid
// because the table is static.
const StateKeyInfo& stateKeyInfo (int index) noexcept { return table[index]; }
const StateKeyInfo& stateKeyInfo (StateKey key) noexcept { return table[static_cast<int> (key)]; }

StateKey topScoreKey (int rank) noexcept
{
    // Listed one by one because scores and names alternate in the enum, so the next rank is two
    // values on, not one.
    constexpr StateKey keys[] { StateKey::gyrabbleTopScore1, StateKey::gyrabbleTopScore2, StateKey::gyrabbleTopScore3 };
    // Rank 0 gives the first key and rank 9 the third, so the index stays within 0..2.
    return keys[juce::jlimit (1, 3, rank) - 1];
}

StateKey topNameKey (int rank) noexcept
{
    constexpr StateKey keys[] { StateKey::gyrabbleTopName1, StateKey::gyrabbleTopName2, StateKey::gyrabbleTopName3 };
    return keys[juce::jlimit (1, 3, rank) - 1];
}

juce::var stateValue (const juce::ValueTree& tree, StateKey key)
{
    const auto& info = stateKeyInfo (key);
    // The default stands in only for an absent property. A stored value of another type comes back
    // as it is, and the typed readers below convert it without any range check.
    return tree.getProperty (info.id, info.defaultValue);
}

bool stateFlag (const juce::ValueTree& tree, StateKey key) { return (bool) stateValue (tree, key); }
int stateInt (const juce::ValueTree& tree, StateKey key) { return (int) stateValue (tree, key); }
double stateNumber (const juce::ValueTree& tree, StateKey key) { return (double) stateValue (tree, key); }
juce::String stateText (const juce::ValueTree& tree, StateKey key) { return stateValue (tree, key).toString(); }

void setStateValue (juce::ValueTree& tree, StateKey key, const juce::var& value)
{
    tree.setProperty (stateKeyId (key), value, nullptr);
}

void removeStateValue (juce::ValueTree& tree, StateKey key)
{
    tree.removeProperty (stateKeyId (key), nullptr);
}

bool hasStateValue (const juce::ValueTree& tree, StateKey key)
{
    // Tells an absent key from one that holds its default, which stateValue cannot do.
    return tree.hasProperty (stateKeyId (key));
}

namespace
{
// The terminating zero is not a blank, so the skipping loops stop at the end of the text.
bool isBlank (juce::juce_wchar c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/** A decimal number in text, saturated to lo..hi; false when the text is not one. */
bool readSaturatedDecimal (const juce::String& text, int lo, int hi, int& result) noexcept
{
    auto p = text.getCharPointer();
    while (isBlank (*p))
        ++p;

    bool negative = false;
    // Either sign is consumed, but only one: in "--5" the second stops the digit loop and the text
    // is refused.
    if (*p == '+' || *p == '-')
        negative = p.getAndAdvance() == '-';

    constexpr std::int64_t ceiling = (std::int64_t) 1 << 40; // far past any int, far from overflowing
    std::int64_t magnitude = 0;
    int digits = 0;
    // Capped at each digit, so the next step reaches at most ten times 2^40 plus 9, and a text of
    // any length cannot overflow.
    for (; *p >= '0' && *p <= '9'; ++p, ++digits)
        magnitude = std::min (ceiling, magnitude * 10 + (*p - '0'));

    // Digits on either side of the point count, so ".5" reads as 0 and "5." as 5, while "." alone
    // has none and fails.
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            ++digits; // the fraction is cut off, as a cast cuts it

    while (isBlank (*p))
        ++p;

    // Anything left over refuses the whole text: "12px" and "1e3" fail instead of reading as 12
    // and 1.
    if (digits == 0 || ! p.isEmpty())
        return false;

    // Limited while still 64 bits wide, then narrowed: "4294967297" becomes hi, where narrowing
    // first would give 1.
    result = (int) juce::jlimit ((std::int64_t) lo, (std::int64_t) hi, negative ? -magnitude : magnitude);
    return true;
}
} // namespace

int saturatingInt (const juce::var& value, int lo, int hi, int fallback) noexcept
{
    // Limits given in reverse are put in order, since jlimit expects the lower one first.
    if (hi < lo)
        std::swap (lo, hi);
    const int held = juce::jlimit (lo, hi, fallback);

    if (value.isInt() || value.isInt64())
        return (int) juce::jlimit ((juce::int64) lo, (juce::int64) hi, (juce::int64) value);

    if (value.isBool())
        return juce::jlimit (lo, hi, (bool) value ? 1 : 0);

    if (value.isDouble())
    {
        const auto number = (double) value;
        // Infinity has no usable size here, so it takes the fallback like NaN and not the nearer
        // end.
        if (! std::isfinite (number))
            return held;
        // Limited before the cast, because casting a double outside int's range is undefined. With
        // 0..10, 1e20 gives 10 and 2.9 gives 2.
        return (int) std::trunc (juce::jlimit ((double) lo, (double) hi, number));
    }

    if (value.isString())
    {
        int result = held;
        return readSaturatedDecimal (value.toString(), lo, hi, result) ? result : held;
    }

    return held;
}

int stateIntWithin (const juce::ValueTree& tree, StateKey key, int lo, int hi)
{
    const auto& info = stateKeyInfo (key);
    // Read without a default so that an absent key arrives as a void value and takes the fallback
    // path. An absent "uiScalePercent" (default 100) read within 150..200 therefore gives 150.
    return saturatingInt (tree.getProperty (info.id), lo, hi, (int) info.defaultValue);
}
} // namespace zorvel
