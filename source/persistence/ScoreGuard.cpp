/*
 * Turns scores and player names into fixed-length hexadecimal tokens, and reads score tokens back.
 * A score is clamped, masked and rotated into one word, followed by a check computed from the
 * plain value; decoding undoes those steps in reverse and recomputes the check. A name goes one
 * way only: it is decoded to code points, trimmed, cut and hashed into two words. The functions
 * share no mutable state, so they can be called in any order.
 */
#include "persistence/ScoreGuard.h"
#include "persistence/ScoreGuardSettings.h"

#include <vector>

namespace zorvel
{
namespace
{
using juce::uint32;

constexpr uint32 rotateLeft (uint32 x, int bits) noexcept
{
    // Zero is handled apart because x >> 32 is undefined for a 32-bit value; 32 itself is masked
    // to 0 here.
    bits &= 31;
    return bits == 0 ? x : (x << bits) | (x >> (32 - bits));
}

constexpr uint32 rotateRight (uint32 x, int bits) noexcept
{
    // Turning right by 13 is turning left by 19; for 0 bits the 32 passed on is masked back to 0.
    return rotateLeft (x, 32 - (bits & 31));
}

uint32 scoreCheck (uint32 score) noexcept
{
    const uint32 h = (score ^ guard::checkSalt) * guard::checkMultiplier;
    return (h ^ (h >> 16)) & 0xffffu;
}

juce::String lowerHex (uint32 value, int digits)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    // The buffer holds eight characters, so digits must be 1 to 8. Filling runs from the lowest
    // nibble backwards: 0x1a2b with four digits puts 'b' at index 3 first.
    char text[8] {};
    for (int i = 0; i < digits; ++i)
        text[digits - 1 - i] = hexDigits[(value >> (4 * i)) & 15u];
    return juce::String (text, (size_t) digits);
}

/** Reads hexadecimal digits (either letter case), refusing any other character. */
bool readHex (const char* text, int digits, uint32& value) noexcept
{
    // The caller must guarantee that many readable bytes; on failure value may hold the digits
    // read so far.
    value = 0;
    for (int i = 0; i < digits; ++i)
    {
        const char c = text[i];
        uint32 digit;
        if (c >= '0' && c <= '9')
            digit = (uint32) (c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = (uint32) (c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = (uint32) (c - 'A' + 10);
        else
            return false;
        value = (value << 4) | digit;
    }
    return true;
}

bool isAsciiSpace (uint32 c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

uint32 asciiUpper (uint32 c) noexcept
{
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

/** Code points of UTF-8 bytes; each maximal malformed part becomes one U+FFFD. */
std::vector<uint32> decodeUtf8 (const unsigned char* bytes, size_t size)
{
    constexpr uint32 replacement = 0xfffd;
    std::vector<uint32> out;
    out.reserve (size);

    size_t i = 0;
    while (i < size)
    {
        const uint32 lead = bytes[i];
        if (lead < 0x80)
        {
            out.push_back (lead);
            ++i;
            continue;
        }

        int extra;
        // The first continuation byte has a narrower range after some leads: this shuts out
        // overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
        uint32 low = 0x80, high = 0xbf, cp;
        if (lead >= 0xc2 && lead <= 0xdf)      { extra = 1; cp = lead & 0x1f; }
        else if (lead >= 0xe0 && lead <= 0xef) { extra = 2; cp = lead & 0x0f; low = lead == 0xe0 ? 0xa0 : 0x80; high = lead == 0xed ? 0x9f : 0xbf; }
        else if (lead >= 0xf0 && lead <= 0xf4) { extra = 3; cp = lead & 0x07; low = lead == 0xf0 ? 0x90 : 0x80; high = lead == 0xf4 ? 0x8f : 0xbf; }
        else
        {
            out.push_back (replacement);
            ++i;
            continue;
        }

        size_t j = i + 1;
        bool complete = true;
        for (int k = 0; k < extra; ++k, ++j)
        {
            const uint32 b = j < size ? bytes[j] : 0;
            const uint32 lo = k == 0 ? low : 0x80, hi = k == 0 ? high : 0xbf;
            if (j >= size || b < lo || b > hi)
            {
                complete = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3f);
        }

        out.push_back (complete ? cp : replacement);
        // For E2 82 41 this yields one U+FFFD and resumes at 41, which then decodes as 'A'.
        i = j; // past the lead and the continuation bytes that fitted
    }
    return out;
}
} // namespace

juce::String encodeGyrabbleScore (int score)
{
    // Clamping comes before the cast, so -5 becomes 0 instead of wrapping to a huge unsigned
    // value.
    const auto value = (uint32) juce::jlimit (0, maxGyrabbleScore, score);
    const uint32 word = rotateLeft (value ^ guard::scoreMask, guard::scoreRotation);
    return lowerHex (word, 8) + lowerHex (scoreCheck (value), 4);
}

bool decodeGyrabbleScore (const juce::String& token, int& score)
{
    // The byte count is checked first because the two reads below take exactly 12 bytes without
    // looking for an end.
    if (token.getNumBytesAsUTF8() != 12)
        return false;

    const char* text = token.toRawUTF8();
    uint32 word = 0, check = 0;
    if (! readHex (text, 8, word) || ! readHex (text + 8, 4, check))
        return false;

    const uint32 value = rotateRight (word, guard::scoreRotation) ^ guard::scoreMask;
    // The check covers only 16 bits, so the range test separately keeps out words that unscramble
    // to an impossible score.
    if (value > (uint32) maxGyrabbleScore || scoreCheck (value) != check)
        return false;

    score = (int) value;
    return true;
}

juce::String encodeGyrabblePlayerName (const juce::String& name)
{
    const auto characters = decodeUtf8 (reinterpret_cast<const unsigned char*> (name.toRawUTF8()), name.getNumBytesAsUTF8());

    size_t begin = 0, end = characters.size();
    while (begin < end && isAsciiSpace (characters[begin]))
        ++begin;
    while (end > begin && isAsciiSpace (characters[end - 1]))
        --end;
    // The cut follows the trim, so leading blanks use up none of the 24 characters, while a blank
    // at position 24 stays and is hashed.
    end = std::min (end, begin + (size_t) maxGyrabblePlayerNameCharacters);

    if (begin == end)
        return {};

    uint32 hash = guard::nameSeed;
    for (size_t i = begin; i < end; ++i)
        hash = rotateLeft ((hash ^ asciiUpper (characters[i])) * guard::nameMultiplier, guard::nameRotation);

    // The second word depends only on the first hash and the number of characters kept.
    uint32 second = (hash ^ guard::secondSalt) + (uint32) (end - begin) * guard::lengthMultiplier;
    second ^= second >> 15;
    second *= guard::checkMultiplier;
    second ^= second >> 13;

    return lowerHex (hash, 8) + lowerHex (second, 8);
}

juce::String sanitisedGyrabblePlayerName (const juce::String& name)
{
    juce::String result;
    int kept = 0;
    // Only kept characters count toward the limit: 30 control characters followed by 24 letters
    // give all 24 letters.
    for (auto p = name.getCharPointer(); ! p.isEmpty() && kept < maxGyrabblePlayerNameCharacters;)
    {
        const auto c = (uint32) p.getAndAdvance();
        if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
            continue;
        result += (juce::juce_wchar) c;
        ++kept;
    }
    return result;
}

// Unlike the player token, this neither trims nor cuts, so "Bob" and " Bob" differ here although
// their tokens match.
bool sameGyrabblePlayerName (const juce::String& a, const juce::String& b)
{
    const auto lengthA = a.getNumBytesAsUTF8();
    if (lengthA != b.getNumBytesAsUTF8())
        return false;

    // UTF-8 keeps ASCII bytes for ASCII characters only, so folding bytes folds ASCII letters alone.
    const char* pa = a.toRawUTF8();
    const char* pb = b.toRawUTF8();
    for (size_t i = 0; i < lengthA; ++i)
        if (asciiUpper ((unsigned char) pa[i]) != asciiUpper ((unsigned char) pb[i]))
            return false;
    return true;
}
} // namespace zorvel
