/*
 * Checks the about overlay without an editor around it: defaults, picture, geometry, painted
 * pixels, texts, keys and clicks. The tests steer it through two plain members, extendedMode and
 * highScoreLines, and follow each change with the call that applies it: resized() for bounds and
 * visibility, refreshText() for wording. The layout and paint tests share one table of window
 * sizes. Tests that need an overlay build their own, so no state passes between them.
 */
#include "WidgetTestSupport.h"
#include "controls/ZorvAboutOverlay.h"

#include <gtest/gtest.h>

using namespace zorvel::test;

namespace
{
using R = juce::Rectangle<int>;

// Expected bounds for one window size, in the overlay's coordinates as x, y, width, height. At the
// game level the text gives up its right side to the picture: at 705 wide it shrinks from 644 to
// 353, ending at x = 383, and the artwork starts at 401.
struct Geometry
{
    int width, height;
    R closeButton;
    R plainText;                       // outside the game level
    R label, text, artwork;            // at the game level
    // Both grow with the window's width: 17 becomes about 25.5 at 1058 wide and 34 at 1410.
    float labelFont, textFont;
};

// At the window's three sizes (100, 150 and 200 %).
const Geometry sizes[] = {
    { 705, 354, { 604, 18, 72, 24 }, { 30, 55, 644, 244 },
      { 30, 55, 353, 76 }, { 30, 135, 353, 160 }, { 401, 59, 269, 236 }, 17.0f, 13.2f },
    { 1058, 531, { 907, 27, 108, 36 }, { 46, 82, 966, 366 },
      { 46, 82, 530, 113 }, { 46, 199, 530, 245 }, { 601, 86, 407, 358 }, 17.0f * 1058.0f / 705.0f, 13.2f * 1058.0f / 705.0f },
    { 1410, 708, { 1209, 36, 144, 48 }, { 61, 110, 1288, 488 },
      { 61, 110, 706, 151 }, { 61, 265, 706, 329 }, { 799, 114, 546, 480 }, 34.0f, 26.4f },
};

// Filler rows for ranks without a score, in the same shape as real ones.
const juce::String placeholder2 = "2. ---  00000000";
const juce::String placeholder3 = "3. ---  00000000";
} // namespace

TEST (AboutOverlay, StartsHiddenCatchingClicksAndWantingTheKeyboard)
{
    ZorvAboutOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_TRUE (overlay.getWantsKeyboardFocus());
    bool self = false, children = false;
    // Both flags start false, so the call itself has to turn them true: the first for the overlay,
    // the second for its children.
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
    EXPECT_FALSE (overlay.extendedMode);
    EXPECT_TRUE (overlay.highScoreLines.isEmpty());

    // Child order is also stacking order, back to front, so adding the children in another order
    // fails here.
    ASSERT_EQ (overlay.getNumChildComponents(), 4);
    EXPECT_EQ (overlay.getChildComponent (0), &overlay.closeButton);
    EXPECT_EQ (overlay.getChildComponent (1), &overlay.highScoreLabel);
    EXPECT_EQ (overlay.getChildComponent (2), &overlay.aboutText);
    EXPECT_EQ (overlay.getChildComponent (3), &overlay.artwork);
    EXPECT_EQ (overlay.closeButton.getButtonText(), "CLOSE");

    EXPECT_TRUE (overlay.aboutText.isMultiLine());
    EXPECT_TRUE (overlay.aboutText.isReadOnly());
    EXPECT_FALSE (overlay.aboutText.isCaretVisible());
    EXPECT_FALSE (overlay.aboutText.isPopupMenuEnabled());
    // The alpha 0x3d is 61 of 255, so the box darkens the panel by about a quarter instead of
    // covering it.
    EXPECT_EQ (overlay.aboutText.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x3d000000));
    EXPECT_EQ (overlay.highScoreLabel.findColour (juce::Label::textColourId), juce::Colour (0xffe2ebff));
    EXPECT_EQ (overlay.highScoreLabel.getJustificationType(), juce::Justification::topLeft);
}

TEST (AboutOverlay, PictureIsTheEmbeddedOneShownCentredAndNeverEnlarged)
{
    ZorvAboutOverlay overlay;
    ASSERT_TRUE (overlay.artworkImage.isValid());
    EXPECT_EQ (overlay.artworkImage.getWidth(), 552);
    EXPECT_EQ (overlay.artworkImage.getHeight(), 484);
    // Images compare equal when they share the same pixel data, so a second decoded copy of the
    // picture would fail.
    EXPECT_EQ (overlay.artwork.getImage(), overlay.artworkImage);
    // Even the largest artwork box, 546 by 480, is slightly smaller than the 552 by 484 picture,
    // so at the three tested sizes it is scaled down.
    EXPECT_EQ (overlay.artwork.getImagePlacement().getFlags(),
               juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

TEST (AboutOverlay, LayoutAtTheThreeSizes)
{
    for (const auto& size : sizes)
    {
        // A new overlay for each size, so bounds left from the previous size can't satisfy a
        // check.
        ZorvAboutOverlay overlay;
        overlay.setSize (size.width, size.height);
        EXPECT_EQ (overlay.closeButton.getBounds(), size.closeButton) << size.width;
        EXPECT_EQ (overlay.aboutText.getBounds(), size.plainText) << size.width;
        EXPECT_EQ (overlay.highScoreLabel.getBounds(), R()) << size.width;
        EXPECT_EQ (overlay.artwork.getBounds(), R()) << size.width;
        EXPECT_FALSE (overlay.highScoreLabel.isVisible());
        EXPECT_FALSE (overlay.artwork.isVisible());
        EXPECT_NEAR (overlay.aboutText.getFont().getHeight(), size.textFont, 1.0e-3f) << size.width;

        overlay.extendedMode = true;
        // Setting the member moves nothing, and setSize with an unchanged size would not trigger a
        // layout, so it is called directly.
        overlay.resized();
        EXPECT_EQ (overlay.closeButton.getBounds(), size.closeButton) << size.width;
        EXPECT_EQ (overlay.highScoreLabel.getBounds(), size.label) << size.width;
        EXPECT_EQ (overlay.aboutText.getBounds(), size.text) << size.width;
        EXPECT_EQ (overlay.artwork.getBounds(), size.artwork) << size.width;
        EXPECT_TRUE (overlay.highScoreLabel.isVisible());
        EXPECT_TRUE (overlay.artwork.isVisible());
        EXPECT_NEAR (overlay.highScoreLabel.getFont().getHeight(), size.labelFont, 1.0e-3f) << size.width;

        // The way back matters too: a layout that only set the game rectangles and never cleared
        // them would pass until here.
        overlay.extendedMode = false;
        overlay.resized();
        EXPECT_EQ (overlay.aboutText.getBounds(), size.plainText) << size.width;
        EXPECT_EQ (overlay.highScoreLabel.getBounds(), R()) << size.width;
    }
}

TEST (AboutOverlay, PanelIsDrawnOverTheDimmedWindow)
{
    // The panel rectangles at the three sizes: (12, 7, 680, 340), (19, 10, 1020, 510), (25, 14, 1360, 680).
    const R panels[] = { { 12, 7, 680, 340 }, { 19, 10, 1020, 510 }, { 25, 14, 1360, 680 } };
    // The index pairs panels with sizes, so both arrays must keep the same order.
    for (size_t k = 0; k < 3; ++k)
    {
        ZorvAboutOverlay overlay;
        overlay.setSize (sizes[k].width, sizes[k].height);
        const auto image = paintAlone (overlay);
        const auto panel = panels[k];

        // Column 3 lies left of the panel at each size, the smallest margin being 12. Alpha 0x94
        // (148 of 255) with no red is the translucent black alone.
        const auto outside = image.getPixelAt (3, sizes[k].height / 2);
        EXPECT_EQ (outside.getAlpha(), 0x94);
        EXPECT_EQ (outside.getRed(), 0);

        const int midX = panel.getCentreX();
        // Four rows in from either edge, clear of the outline. getBottom() is one past the last
        // row, hence 5 there: the first panel ends at row 346, and row 342 is read.
        const auto nearTop = image.getPixelAt (midX, panel.getY() + 4);
        const auto nearBottom = image.getPixelAt (midX, panel.getBottom() - 5);
        EXPECT_EQ (nearTop.getAlpha(), 255);
        EXPECT_NEAR (nearTop.getBlue(), 0x35, 3);
        EXPECT_NEAR (nearBottom.getBlue(), 0x1b, 3);
        EXPECT_GT (nearTop.getBlue(), nearBottom.getBlue());

        const auto edge = image.getPixelAt (midX, panel.getY());
        EXPECT_GT (edge.getGreen(), 0x60); // the accent outline
        EXPECT_GT (edge.getBlue(), 0x90);

        // Just outside the panel's side: dimmed window, no panel.
        EXPECT_EQ (image.getPixelAt (panel.getX() - 2, panel.getCentreY()).getAlpha(), 0x94);
        // getRight() is already outside the panel, so adding 1 leaves a one-column gap, as
        // subtracting 2 does on the left. For the first panel these are columns 693 and 10.
        EXPECT_EQ (image.getPixelAt (panel.getRight() + 1, panel.getCentreY()).getAlpha(), 0x94);
    }
}

TEST (AboutOverlay, HighScoreLabelAtTheGameLevel)
{
    ZorvAboutOverlay overlay;
    EXPECT_EQ (overlay.highScoreLabel.getText(), "");

    overlay.extendedMode = true;
    overlay.refreshText();
    EXPECT_EQ (overlay.highScoreLabel.getText(), "GYRABBLE HIGH SCORES\n1. ---  00000000\n" + placeholder2 + "\n" + placeholder3);

    overlay.highScoreLines = { "1. MIRA  00012345" };
    overlay.refreshText();
    // A list shorter than three is topped up with filler for the ranks that are missing.
    EXPECT_EQ (overlay.highScoreLabel.getText(), "GYRABBLE HIGH SCORES\n1. MIRA  00012345\n" + placeholder2 + "\n" + placeholder3);

    overlay.highScoreLines = { "1. A  00000300", "2. B  00000200", "3. C  00000100", "4. D  00000050" };
    overlay.refreshText();
    // The fourth score is cut off, and no line break follows the third.
    EXPECT_EQ (overlay.highScoreLabel.getText(), "GYRABBLE HIGH SCORES\n1. A  00000300\n2. B  00000200\n3. C  00000100");

    overlay.extendedMode = false;
    overlay.refreshText();
    // The four scores are still in the list, so the mode alone empties the label.
    EXPECT_EQ (overlay.highScoreLabel.getText(), "");
}

TEST (AboutOverlay, MainTextCreditsUsAndAddsTheGameParagraphOnlyAtTheGameLevel)
{
    ZorvAboutOverlay overlay;
    const auto plain = overlay.aboutText.getText();
    EXPECT_EQ (plain, overlay.mainText());
    EXPECT_TRUE (plain.startsWith ("Build " + ZorvAboutOverlay::formatBuildDate (__DATE__) + "\n\n"));
    EXPECT_TRUE (plain.contains ("Brimvale Audio"));
    EXPECT_TRUE (plain.contains ("JUCE"));
    for (const auto* page : { "MAIN", "GRANULAR", "FILTER", "DELAY", "REVERB", "MICROMOD", "SPARKS", "OUTPUT" })
        EXPECT_TRUE (plain.contains (page)) << page;
    EXPECT_FALSE (plain.contains ("Gyrabble Mode is Level 3"));
    // A caret at the start keeps the long text scrolled to its top after it is set.
    EXPECT_EQ (overlay.aboutText.getCaretPosition(), 0);

    overlay.extendedMode = true;
    overlay.refreshText();
    const auto game = overlay.aboutText.getText();
    // Comparing with the whole plain text shows that the paragraph is only appended and nothing
    // before it changes.
    EXPECT_EQ (game, plain + "\n\nGyrabble Mode is Level 3: sparks, score events, colour/glitch treatment and "
                             "Gyrabble-only presets extend Whiskel while preserving the Level-2 return state.");
    EXPECT_EQ (overlay.aboutText.getCaretPosition(), 0);
}

TEST (AboutOverlay, BuildDateIsWrittenYearMonthDay)
{
    EXPECT_EQ (ZorvAboutOverlay::formatBuildDate ("Dec 26 2025"), "2025-12-26");
    // The compiler's date macro pads a one-digit day with a space, hence the two spaces; the
    // result needs a zero there.
    EXPECT_EQ (ZorvAboutOverlay::formatBuildDate ("Jan  5 2026"), "2026-01-05");
    EXPECT_EQ (ZorvAboutOverlay::formatBuildDate ("Sep 30 2024"), "2024-09-30");
    EXPECT_EQ (ZorvAboutOverlay::formatBuildDate ("someday"), "someday"); // anything else is shown as it is
    const auto today = ZorvAboutOverlay::formatBuildDate (__DATE__);
    // The value changes with the day of the build, so only the shape is checked: ten characters,
    // with a dash after the four year digits.
    EXPECT_EQ (today.length(), 10);
    EXPECT_EQ (today[4], '-');
}

TEST (AboutOverlay, EscapeHidesItFromTheOverlayOrItsText)
{
    juce::Component window;
    window.setSize (705, 354);
    ZorvAboutOverlay overlay;
    window.addChildComponent (overlay);
    overlay.setBounds (window.getLocalBounds());

    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    // The casts give both pointers one type, which the braced list needs. The second pass shows
    // that the text box lets Escape travel up to the overlay.
    for (juce::Component* focused : { static_cast<juce::Component*> (&overlay), static_cast<juce::Component*> (&overlay.aboutText) })
    {
        // Needed in each pass, because Escape hid the overlay in the one before.
        overlay.setVisible (true);
        EXPECT_EQ (dispatchKey (*focused, juce::KeyPress ('a')), nullptr); // other keys pass on
        EXPECT_EQ (dispatchKey (*focused, juce::KeyPress (juce::KeyPress::returnKey)), nullptr);
        EXPECT_TRUE (overlay.isVisible());
        EXPECT_EQ (dispatchKey (*focused, escape), &overlay);
        EXPECT_FALSE (overlay.isVisible());
    }

    // Hiding keeps the contents.
    overlay.extendedMode = true;
    overlay.refreshText();
    const auto text = overlay.aboutText.getText();
    overlay.setVisible (true);
    // Stops the test before the next line, since calling an empty std::function throws.
    ASSERT_NE (overlay.closeButton.onClick, nullptr);
    overlay.closeButton.onClick();
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.aboutText.getText(), text);
}

TEST (AboutOverlay, WhileVisibleEveryClickLandsOnTheOverlay)
{
    juce::Component window;
    window.setSize (705, 354);
    window.setVisible (true); // shown, though on no screen
    juce::TextButton beneath ("beneath");
    window.addAndMakeVisible (beneath);
    beneath.setBounds (0, 0, 705, 354);
    ZorvAboutOverlay overlay;
    window.addChildComponent (overlay);
    overlay.setBounds (window.getLocalBounds());

    // The baseline: without the overlay this point reaches the button, so the checks below can't
    // pass merely because nothing was there to hit.
    EXPECT_EQ (window.getComponentAt (5, 5), &beneath);
    overlay.setVisible (true);
    for (const auto point : { juce::Point<int> (5, 5), juce::Point<int> (350, 177), juce::Point<int> (700, 350) })
    {
        auto* hit = window.getComponentAt (point);
        // A child counts as well: (350, 177) falls inside the text box, while the other two points
        // lie outside the panel.
        EXPECT_TRUE (hit == &overlay || overlay.isParentOf (hit)) << point.toString();
    }
    // The close button spans x 604 to 676 and y 18 to 42 at this size, so it must stay reachable
    // above the overlay.
    EXPECT_EQ (window.getComponentAt (620, 25), &overlay.closeButton);
}

TEST (AboutOverlay, TextShownBeforeASizeChangeTakesTheNewFontSize)
{
    // Setting the same text again does not re-font it in the class library, so the
    // layout re-fonts the text that is already there.
    ZorvAboutOverlay overlay;
    overlay.setSize (705, 354);
    const int small = overlay.aboutText.getTextHeight();
    overlay.setSize (1410, 708); // twice the width and twice the font: the same lines, twice as tall
    const int large = overlay.aboutText.getTextHeight();
    // Text left in the old font would give a ratio near 1. The range of 1.7 to 2.3 leaves room for
    // rounding, and multiplying before dividing keeps the integer bounds from truncating early.
    EXPECT_GT (large, small * 17 / 10);
    EXPECT_LT (large, small * 23 / 10);

    overlay.refreshText(); // what the About item does after its layout
    // Setting the same text again must not bring the old size back.
    EXPECT_EQ (overlay.aboutText.getTextHeight(), large);
}
