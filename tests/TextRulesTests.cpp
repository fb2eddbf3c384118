#include "controls/TextPromptDialog.h"
#include "parameters/StateKeys.h"

#include <gtest/gtest.h>

#include <limits>

TEST (StateNumbers, TreeValuesSaturateNeverWrap)
{
    // The reader itself is tabled with the high scores; here the state-tree side of it.
    juce::ValueTree tree ("PARAMETERS");
    EXPECT_EQ (zorvel::stateIntInRange (tree, zorvel::StateKey::uiScalePercent, 0, 1000), 100); // absent: the default
    tree.setProperty ("gyrabbleCurrentScore", "4294967297", nullptr);
    EXPECT_EQ (zorvel::stateIntInRange (tree, zorvel::StateKey::gyrabbleCurrentScore, 0, 99999999), 99999999);
    tree.setProperty ("gyrabbleHighScoreEventCount", (juce::int64) -4294967297, nullptr);
    EXPECT_EQ (zorvel::stateIntInRange (tree, zorvel::StateKey::gyrabbleHighScoreEventCount, 0, 99999999), 0);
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
