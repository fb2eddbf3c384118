#include "controls/TextPromptDialog.h"
#include "parameters/StateKeys.h"

#include <gtest/gtest.h>

#include <limits>

using zorvel::saturatingInt;

TEST (StateNumbers, ReadBackSaturatingNeverWrapping)
{
    constexpr int big = std::numeric_limits<int>::max();
    struct Case { juce::var value; int lo, hi, expected; };
    const Case cases[] = {
        { juce::var ("4294967297"), 0, big, big },    // the class library's own reading wraps this to 1
        { juce::var ("-4294967297"), 0, big, 0 },
        { juce::var ("99999999999999999999999"), 0, 99999999, 99999999 },
        { juce::var (" 42 "), 0, 100, 42 },
        { juce::var ("+7"), 0, 100, 7 },
        { juce::var ("12.9"), 0, 100, 12 },           // the fraction is cut, as a cast cuts it
        { juce::var ("-3"), 0, 100, 0 },
        { juce::var ("12abc"), 0, 100, 5 },           // not a number: the fallback
        { juce::var ("0x10"), 0, 100, 5 },
        { juce::var ("1e3"), 0, 100, 5 },
        { juce::var (""), 0, 100, 5 },
        { juce::var ("."), 0, 100, 5 },
        { juce::var ((juce::int64) 4294967297), 0, big, big },
        { juce::var ((juce::int64) -4294967297), -10, 10, -10 },
        { juce::var (1.0e300), 0, 100, 100 },
        { juce::var (std::numeric_limits<double>::quiet_NaN()), 0, 100, 5 },
        { juce::var (std::numeric_limits<double>::infinity()), 0, 100, 5 },
        { juce::var (-2.7), -10, 10, -2 },
        { juce::var (true), 0, 100, 1 },
        { juce::var (150), 0, 100, 100 },
        { juce::var(), 0, 100, 5 },
        { juce::var (juce::Array<juce::var> { 1, 2 }), 0, 100, 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value.toString().toStdString());
        EXPECT_EQ (saturatingInt (c.value, c.lo, c.hi, 5), c.expected);
    }

    // The fallback is held to the range too; a key's default when the tree's value is unreadable.
    EXPECT_EQ (saturatingInt ({}, 10, 20, 5), 10);
    juce::ValueTree tree ("PARAMETERS");
    tree.setProperty ("uiScalePercent", "lots", nullptr);
    EXPECT_EQ (zorvel::stateIntWithin (tree, zorvel::StateKey::uiScalePercent, 0, 1000), 100);
    tree.setProperty ("gyrabbleCurrentScore", "4294967297", nullptr);
    EXPECT_EQ (zorvel::stateIntWithin (tree, zorvel::StateKey::gyrabbleCurrentScore, 0, 99999999), 99999999);
}

TEST (TypedText, ControlCharactersGoAndLengthsHold)
{
    using zorvel::controls::cleanTypedText;
    const auto c = [] (int code) { return juce::String::charToString ((juce::juce_wchar) code); };

    EXPECT_EQ (cleanTypedText ("  Ann  ", 24), "Ann");
    EXPECT_EQ (cleanTypedText ("A" + c (0) + "n" + c (0x1b) + "n" + c (0x7f) + c (0x85) + c (0x2028) + "!", 24), "Ann!");
    EXPECT_EQ (cleanTypedText (c (10) + " Ann " + c (13), 24), "Ann");
    EXPECT_EQ (cleanTypedText (juce::String::repeatedString ("x", 30), 24), juce::String::repeatedString ("x", 24));
    EXPECT_EQ (cleanTypedText ("abcdefghij klm", 11), "abcdefghij"); // no blank left at the end

    // Cut to bytes, never inside a character: 100 four-byte characters are 400 bytes.
    const auto wide = juce::String::repeatedString (c (0x1f600), 100);
    const auto cut = cleanTypedText (wide, 1000);
    EXPECT_EQ (cut.length(), 63);
    EXPECT_EQ (cut.getNumBytesAsUTF8(), 252u);
    EXPECT_EQ (zorvel::controls::cutToUtf8Bytes ("abc", 2), "ab");
    EXPECT_EQ (zorvel::controls::cutToUtf8Bytes (c (0xe9), 1), "");
}
