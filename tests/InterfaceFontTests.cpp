/*
 * Checks that fonts and the look and feel resolve to two embedded typefaces, one regular and one
 * bold. The checks compare typeface pointers, so each face has to be one shared object, not a new
 * one loaded for each font.
 */
#include "controls/InterfaceFont.h"

#include <gtest/gtest.h>

using namespace zorvel::controls;

TEST (InterfaceFont, IsTheEmbeddedFaceAtTheAskedHeight)
{
    const auto regular = interfaceTypeface (false);
    const auto bold = interfaceTypeface (true);
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    EXPECT_EQ (regular->getName(), "DejaVu Sans");
    EXPECT_EQ (bold->getName(), "DejaVu Sans");
    EXPECT_EQ (bold->getStyle(), "Bold");

    const auto font = interfaceFont (17.6f);
    EXPECT_EQ (font.getTypefacePtr(), regular);
    EXPECT_FLOAT_EQ (font.getHeight(), 17.6f);
    EXPECT_EQ (interfaceFont (43.5f, juce::Font::bold).getTypefacePtr(), bold);
    // Italic has no face of its own and falls back to the regular one.
    EXPECT_EQ (interfaceFont (12.0f, juce::Font::italic).getTypefacePtr(), regular);
    EXPECT_GT (font.getStringWidthFloat ("20.0kHz"), 20.0f);
    EXPECT_GT (interfaceFont (17.6f, juce::Font::bold).getStringWidthFloat ("20.0kHz"), font.getStringWidthFloat ("20.0kHz"));

    // Text the class library draws in its default font gets the same faces.
    InterfaceLookAndFeel lookAndFeel;
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (14.0f)), regular);
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold)), bold);
    // Asking by name has to reach the same embedded object too.
    EXPECT_EQ (lookAndFeel.getTypefaceForFont (juce::Font ("DejaVu Sans", 14.0f, juce::Font::bold)), bold);
}
