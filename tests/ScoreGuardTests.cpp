/*
 * Checks the text tokens that guard a score and a player name. A score token is 12 hexadecimal
 * digits, 8 for the masked and rotated score and 4 for a check over it, and it can be decoded
 * again. A name token is 16 digits and is compared, not decoded, so these tests pin down which
 * spellings share one. The tests go from fixed answers over round trips to damaged tokens, then to
 * the name comparison and the name cleaner, which have to treat blanks and length as the tokens
 * do.
 */
#include "persistence/ScoreGuard.h"
#include "persistence/ScoreGuardSettings.h"

#include <gtest/gtest.h>

// The known answers are shared with tools/make_presets.py, which writes the
// tokens of the embedded game presets: both implementations must give them.
namespace
{
struct ScoreVector { int score; const char* token; };
const ScoreVector scoreVectors[] = {
    { 0, "92dc2b474b31" }, { 1, "92dc0b47b489" }, { 5000, "90ad2b474761" },
    { 9000, "96b92b47c43e" }, { 123456, "ae942b47dad2" }, { 99999999, "2ec3cbf9d459" },
};

struct NameVector { juce::String name; const char* token; };

// Needed for text beyond ASCII: the bytes are named as UTF-8 here instead of being left to the
// String constructor.
juce::String fromUtf8 (const char* bytes) { return juce::String::fromUTF8 (bytes); }
} // namespace

TEST (ScoreGuard, KnownAnswersAgreeWithTheGenerator)
{
    for (const auto& v : scoreVectors)
    {
        EXPECT_EQ (zorvel::encodeGyrabbleScore (v.score), v.token) << v.score;
        // Starts at a value no token stands for, so a decoder that returns true without writing
        // the score still fails.
        int score = -1;
        EXPECT_TRUE (zorvel::decodeGyrabbleScore (v.token, score)) << v.token;
        EXPECT_EQ (score, v.score);
    }

    // Pairs with equal tokens show the normalising: blanks trimmed, ASCII letters folded, and 26
    // letters cut to the same 24 as the shorter alphabet. The two accented spellings differ
    // because folding stops at ASCII. A name of nothing but blanks gives an empty token, not a
    // hash.
    const NameVector nameVectors[] = {
        { "", "" },
        { "   ", "" },
        { "Purrcy", "478bd10f62cb273d" },
        { "  purrcy\t", "478bd10f62cb273d" },
        { fromUtf8 ("Zo\xc3\xab"), "0df225fb524eb4e9" },
        { fromUtf8 ("ZO\xc3\x8b"), "0debd9f7c5ef3852" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "3b7f3f2729d48df5" },
        { "abcdefghijklmnopqrstuvwx", "3b7f3f2729d48df5" },
        // A lone surrogate is no character: its three bytes count as three U+FFFD.
        { juce::String::charToString ((juce::juce_wchar) 0xd800), "7d2b080a3f40f312" },
        { fromUtf8 ("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"), "7d2b080a3f40f312" },
    };
    for (const auto& v : nameVectors)
        EXPECT_EQ (zorvel::encodeGyrabblePlayerName (v.name), v.token) << v.name;
}

TEST (ScoreGuard, ScoreTokensRoundTripAndClampTheirRange)
{
    // A fixed seed makes a failing score come up again on the next run.
    juce::Random random (20240611);
    for (int i = 0; i < 2000; ++i)
    {
        // The first ten rounds take 0 to 9, the rest are random. nextInt excludes its bound, so
        // the + 1 lets the maximum itself be drawn.
        const int score = i < 10 ? i : random.nextInt (zorvel::maxGyrabbleScore + 1);
        const auto token = zorvel::encodeGyrabbleScore (score);
        ASSERT_EQ (token.length(), 12);
        EXPECT_TRUE (token.containsOnly ("0123456789abcdef")) << token;
        int decoded = -1;
        ASSERT_TRUE (zorvel::decodeGyrabbleScore (token, decoded)) << token;
        EXPECT_EQ (decoded, score);
    }

    // Encoding clamps instead of failing: -5 is written as 0, and 123456789 as the highest score.
    EXPECT_EQ (zorvel::encodeGyrabbleScore (-5), zorvel::encodeGyrabbleScore (0));
    EXPECT_EQ (zorvel::encodeGyrabbleScore (123456789), zorvel::encodeGyrabbleScore (zorvel::maxGyrabbleScore));
}

TEST (ScoreGuard, TamperedScoreTokensAreRejected)
{
    const juce::String valid = "90ad2b474761"; // 5000

    // Several of these have the right length and fail on one character that a lenient number
    // reader would skip or accept, such as a blank, a sign or "0x". The last one is 12 bytes long
    // but only 11 characters.
    const char* malformed[] = {
        "90ad2b47476",     // 11 characters
        "90ad2b4747610",   // 13 characters
        "",
        "90ad2b47476g",
        "90ad2b47 4761",
        " 0ad2b474761",
        "90ad2b47-761",
        "+0ad2b474761",
        "0x0d2b474761",
        "90ad2b4747\xc3\xa9", // a non-ASCII character in place of two digits
    };
    for (const auto* token : malformed)
    {
        int score = 77;
        EXPECT_FALSE (zorvel::decodeGyrabbleScore (fromUtf8 (token), score)) << token;
        EXPECT_EQ (score, 77) << "an invalid token leaves the score alone";
    }

    // Tokens are written in lower case, but hexadecimal digits read the same in either case.
    for (const auto* token : { "90AD2B474761", "90aD2b474761", "90ad2b47476A" })
    {
        const juce::String text (token);
        int score = 77;
        // The first two entries differ from the valid token in case only and decode to 5000. The
        // third ends in A where the valid one ends in 1, so it is refused whatever its case.
        const bool sameDigits = text.toLowerCase() == valid;
        EXPECT_EQ (zorvel::decodeGyrabbleScore (text, score), sameDigits) << token;
        EXPECT_EQ (score, sameDigits ? 5000 : 77) << token;
    }

    // Every single-digit change is caught: in the check part always, in the score part by the check.
    int accepted = 0;
    // Tries 12 positions with 15 other digits each, 180 changed tokens in all.
    for (int position = 0; position < 12; ++position)
        for (const char digit : juce::String ("0123456789abcdef"))
        {
            if (digit == valid[position])
                continue;
            auto changed = valid.substring (0, position) + juce::String::charToString (digit) + valid.substring (position + 1);
            int score = 0;
            accepted += zorvel::decodeGyrabbleScore (changed, score) ? 1 : 0;
        }
    EXPECT_EQ (accepted, 0);

    // A well-formed token of a score above the range, check included, is still refused.
    using namespace zorvel::guard;
    // The token is built by hand because encodeGyrabbleScore would clamp the score first. The
    // steps mirror the encoder in unsigned 32-bit arithmetic, where the multiplication wraps; the
    // rotation must be 1 to 31 for both shifts to be valid.
    const juce::uint32 tooHigh = (juce::uint32) zorvel::maxGyrabbleScore + 1;
    const auto masked = tooHigh ^ scoreMask;
    const auto word = (masked << scoreRotation) | (masked >> (32 - scoreRotation));
    const auto h = (tooHigh ^ checkSalt) * checkMultiplier;
    const auto check = (h ^ (h >> 16)) & 0xffffu;
    // toHexString drops leading zeros, so both parts are padded. Otherwise the token could be
    // refused for its length and the range test would never be reached.
    const auto token = juce::String::toHexString ((juce::int64) word).paddedLeft ('0', 8)
                     + juce::String::toHexString ((juce::int64) check).paddedLeft ('0', 4);
    int score = 0;
    EXPECT_FALSE (zorvel::decodeGyrabbleScore (token, score)) << token;
}

TEST (ScoreGuard, PlayerTokensIgnoreBlanksAndAsciiCaseOnly)
{
    const auto token = zorvel::encodeGyrabblePlayerName ("Captain Whiskers");
    EXPECT_EQ (token.length(), 16);
    EXPECT_TRUE (token.containsOnly ("0123456789abcdef"));

    struct Case { juce::String name; bool same; const char* what; };
    const Case cases[] = {
        { "captain whiskers", true, "letter case" },
        { " \t Captain Whiskers \r\n", true, "surrounding ASCII blanks" },
        { "Captain  Whiskers", false, "inner blanks count" },
        { "Captain Whisker", false, "one character less" },
        { fromUtf8 ("\xc2\xa0" "Captain Whiskers"), false, "a no-break space is a character, not a blank" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zorvel::encodeGyrabblePlayerName (c.name) == token, c.same) << c.what;

    // Only the first 24 characters count (after trimming).
    const juce::String first24 = "Sir Reginald Fluffington";
    ASSERT_EQ (first24.length(), 24);
    EXPECT_EQ (zorvel::encodeGyrabblePlayerName (first24 + " the Third"), zorvel::encodeGyrabblePlayerName (first24));
    // Trimming comes before the cut: if the three leading blanks counted, the last three letters
    // would be lost and the tokens would differ.
    EXPECT_EQ (zorvel::encodeGyrabblePlayerName ("   " + first24 + "!"), zorvel::encodeGyrabblePlayerName (first24));
    // The 24th character itself still counts, so 23 of them give another token.
    EXPECT_NE (zorvel::encodeGyrabblePlayerName (first24.dropLastCharacters (1)), zorvel::encodeGyrabblePlayerName (first24));
    // 24 characters, not 24 bytes.
    const auto wide = fromUtf8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
    ASSERT_EQ (wide.length(), 24);
    EXPECT_EQ (zorvel::encodeGyrabblePlayerName (wide + "x"), zorvel::encodeGyrabblePlayerName (wide));
    // The name is 48 bytes long. A cut at 24 bytes would keep 12 letters and miss the one dropped
    // here.
    EXPECT_NE (zorvel::encodeGyrabblePlayerName (wide.dropLastCharacters (1)), zorvel::encodeGyrabblePlayerName (wide));
}

TEST (ScoreGuard, PlayerNamesMatchTrimmedIgnoringAsciiCaseOnly)
{
    // The comparison agrees with the tokens: trimmed, ASCII letters folded.
    EXPECT_TRUE (zorvel::sameGyrabblePlayerName ("Mittens", "MITTENS"));
    EXPECT_TRUE (zorvel::sameGyrabblePlayerName ("", ""));
    EXPECT_TRUE (zorvel::sameGyrabblePlayerName ("  ", ""));
    EXPECT_FALSE (zorvel::sameGyrabblePlayerName ("Mittens", "Mitten"));
    EXPECT_TRUE (zorvel::sameGyrabblePlayerName ("Mittens ", "\tmittens"));
    EXPECT_FALSE (zorvel::sameGyrabblePlayerName ("Mit tens", "Mittens"));
    EXPECT_EQ (zorvel::encodeGyrabblePlayerName ("Mittens "), zorvel::encodeGyrabblePlayerName ("\tmittens"));
    // Only the accented letter differs in a way that matters: the ASCII letters fold, while the
    // small and capital forms stay two characters. The next line keeps the accent equal and
    // matches.
    EXPECT_FALSE (zorvel::sameGyrabblePlayerName (fromUtf8 ("Zo\xc3\xab"), fromUtf8 ("ZO\xc3\x8b")));
    EXPECT_TRUE (zorvel::sameGyrabblePlayerName (fromUtf8 ("zo\xc3\xab"), fromUtf8 ("ZO\xc3\xab")));
}

TEST (ScoreGuard, NamesLoseControlCharactersAndKeepTwentyFourCharacters)
{
    struct Case { juce::String typed, kept; };
    // Control characters vanish without leaving a blank, so "Line" and "break" join up. The length
    // is cut last, which is why the seventh name keeps a trailing blank: 23 letters and one blank
    // make 24.
    const Case cases[] = {
        { "  Mittens  ", "Mittens" },
        { juce::String ("Mit") + juce::String::charToString (1) + "tens", "Mittens" },
        { "Line\nbreak\tand tab", "Linebreakand tab" },
        { juce::String::charToString (0x85) + "Purr" + juce::String::charToString (0x7f), "Purr" },
        { "\t \r\n", "" },
        { "Abcdefghijklmnopqrstuvwxyz0123", "Abcdefghijklmnopqrstuvwx" },
        { "  Abcdefghijklmnopqrstuvw  xyz", "Abcdefghijklmnopqrstuvw " }, // trimmed, then cut, as its token counts
        { fromUtf8 ("Zo\xc3\xab"), fromUtf8 ("Zo\xc3\xab") },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zorvel::cleanGyrabblePlayerName (c.typed), c.kept) << c.typed;
}
