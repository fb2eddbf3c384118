/*
 * Renders single popup menu items into a transparent image and probes pixels, so anything with
 * alpha above zero was drawn by ZorvPopupLookAndFeel. ItemPainter holds the look and feel with two
 * known text colours; its height argument decides between the regular style (14) and the compact
 * one (12). Text colours are checked directly through itemTextColour, and the arrow test then
 * compares painted pixels with that same function.
 */
#include "ControlsTestSupport.h"
#include "controls/ZorvPopupLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Juce colours are written as ARGB: alpha 0x2e is 46 of 255, about 18 percent.
const juce::Colour faintCyan { 0x2e4be0ff };

struct ItemPainter
{
    ZorvPopupLookAndFeel lookAndFeel;

    explicit ItemPainter (float height) : lookAndFeel (height)
    {
        // The text colour is slightly transparent (alpha 0xf5, 245), which gives the dimming test
        // an alpha other than 255 to multiply.
        lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xf5e2ebff));
        lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff79e8ff));
    }

    // Items are drawn without text: the probes look at lines, highlights and arrows only.
    juce::Image draw (juce::Rectangle<int> area, bool separator, bool active, bool highlighted, bool subMenu,
                      const juce::Colour* textColour = nullptr)
    {
        // The last argument clears the image to transparent, which the alpha probes and countDrawn
        // rely on.
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        lookAndFeel.drawPopupMenuItem (g, area, separator, active, highlighted, false, subMenu, {}, {}, nullptr, textColour);
        return image;
    }
};

// Counts pixels with any alpha at all, so the faintest edge is included and a result of 0 means
// that nothing was drawn.
int countDrawn (const juce::Image& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
    return n;
}
} // namespace

TEST (PopupLookAndFeel, SeparatorIsAFaintLineInsetByTen)
{
    ItemPainter p (14.0f);
    // Width 30 less 10 on each side leaves x from 10 to 19, on the middle row y = 10. The total of
    // 10 pixels also proves that the line is one pixel high.
    auto image = p.draw ({ 0, 0, 30, 20 }, true, true, false, false);
    EXPECT_TRUE (zorvel::test::coloursClose (image.getPixelAt (10, 10), faintCyan));
    EXPECT_TRUE (zorvel::test::coloursClose (image.getPixelAt (19, 10), faintCyan));
    EXPECT_EQ (image.getPixelAt (9, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 10).getAlpha(), 0);
    EXPECT_EQ (countDrawn (image), 10);

    // Width 15 less 20 is negative: no line is drawn, not a reversed one.
    EXPECT_EQ (countDrawn (p.draw ({ 0, 0, 15, 20 }, true, true, false, false)), 0);
}

TEST (PopupLookAndFeel, HighlightOnlyForActiveItems)
{
    ItemPainter p (14.0f);
    const juce::Rectangle<int> area { 0, 0, 120, 24 };
    EXPECT_TRUE (zorvel::test::coloursClose (p.draw (area, false, true, true, false).getPixelAt (60, 12), faintCyan));
    EXPECT_EQ (p.draw (area, false, true, true, false).getPixelAt (1, 12).getAlpha(), 0); // inset by 2
    // Being highlighted is not enough: an inactive item under the mouse stays blank.
    EXPECT_EQ (countDrawn (p.draw (area, false, false, true, false)), 0);
    EXPECT_EQ (countDrawn (p.draw (area, false, true, false, false)), 0);
}

TEST (PopupLookAndFeel, TextColourByStateAndStyle)
{
    ItemPainter regular (14.0f), compact (12.0f);
    EXPECT_FALSE (regular.lookAndFeel.isCompact());
    EXPECT_TRUE (compact.lookAndFeel.isCompact());

    // Dimmed: the same colour with its alpha times 0.42 (245 · 0.42 = 102.9).
    const auto dimmed = regular.lookAndFeel.itemTextColour (false, false, nullptr);
    EXPECT_EQ (dimmed.getAlpha(), 103);
    // With the alpha made opaque, the red, green and blue are those of the text colour, so dimming
    // changes the alpha alone.
    EXPECT_EQ (dimmed.withAlpha ((juce::uint8) 0xff), juce::Colour (0xffe2ebff));
    EXPECT_EQ (regular.lookAndFeel.itemTextColour (false, true, nullptr), dimmed); // inactive and highlighted

    // The regular style uses a highlight colour of its own and ignores the one set in ItemPainter;
    // the compact style takes the colour that was set.
    EXPECT_EQ (regular.lookAndFeel.itemTextColour (true, true, nullptr), juce::Colour (0xff6fe6ff));
    EXPECT_EQ (compact.lookAndFeel.itemTextColour (true, true, nullptr), juce::Colour (0xff79e8ff));
    EXPECT_EQ (regular.lookAndFeel.itemTextColour (true, false, nullptr), juce::Colour (0xf5e2ebff));

    const juce::Colour given { 0xff102030 };
    // A colour given for the item replaces the normal text colour of an active item.
    EXPECT_EQ (regular.lookAndFeel.itemTextColour (true, false, &given), given);
}

TEST (PopupLookAndFeel, SubmenuArrowTakesTheTextColourAlsoWhenDimmed)
{
    ItemPainter p (14.0f);
    const juce::Rectangle<int> area { 0, 0, 120, 24 };
    // For this area R is 110 and M is 12, so the probe is at (109, 12), just inside the tip. Six
    // pixels to the right (115) or down (18) lie outside the arrow and must be blank.
    const juce::Point<int> insideArrow { 120 - 10 - 1, 12 }; // R = x + w - 10, M = y + h / 2

    for (const bool active : { true, false })
    {
        const auto image = p.draw (area, false, active, false, true);
        const auto expected = p.lookAndFeel.itemTextColour (active, false, nullptr);
        const auto pixel = image.getPixelAt (insideArrow.x, insideArrow.y);
        // ARGB images store premultiplied colour, so reading a half-transparent pixel back can be
        // off by a step or two.
        EXPECT_NEAR (pixel.getAlpha(), expected.getAlpha(), 2) << active;
        EXPECT_NEAR (pixel.getRed(), expected.getRed(), 2) << active;
        EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 2) << active;
        EXPECT_EQ (image.getPixelAt (insideArrow.x + 6, insideArrow.y).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (insideArrow.x, insideArrow.y + 6).getAlpha(), 0);
    }
}
