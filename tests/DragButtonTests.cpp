/*
 * Feeds a drag button made-up mouse events and paints it into images, then checks callback counts
 * and single pixels. The Button helper sends the events and counts the prepare and drag-start
 * callbacks; press stores its position, which later drag and release events carry as the point
 * where the button went down, so press comes first. The painting tests use an icon in two colours,
 * so that scaling, dimming and recolouring can be told apart from parts that must stay as they
 * are.
 */
#include "WidgetTestSupport.h"
#include "controls/ZorvDragButton.h"

#include <gtest/gtest.h>

using namespace zorvel::test;

namespace
{
const juce::Colour accent (0xff4be0ff);

/** A 10 x 10 square in the accent with a small black mark in its top-left corner. */
std::unique_ptr<juce::Drawable> squareIcon()
{
    auto group = std::make_unique<juce::DrawableComposite>();
    auto square = std::make_unique<juce::DrawablePath>();
    juce::Path p;
    p.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
    square->setPath (p);
    square->setFill (accent);
    // The composite deletes its children, so ownership passes to it here.
    group->addAndMakeVisible (square.release());

    auto mark = std::make_unique<juce::DrawablePath>();
    juce::Path m;
    m.addRectangle (0.0f, 0.0f, 2.0f, 2.0f);
    mark->setPath (m);
    mark->setFill (juce::Colours::black);
    group->addAndMakeVisible (mark.release());
    // Fits the composite's box to its content, so it has to come after both children are added.
    // Scaling then starts from the 10-unit square.
    group->resetBoundingBoxToContentArea();
    return group;
}

struct Counts
{
    int prepares = 0, dragStarts = 0;
};

struct Button
{
    explicit Button (std::unique_ptr<juce::Drawable> icon = nullptr) : button (std::move (icon))
    {
        button.setSize (40, 40);
        // The callbacks capture this, so a Button has to stay where it was built and must not be
        // copied or moved.
        button.onPrepare = [this] { ++counts.prepares; };
        button.onDragStart = [this] { ++counts.dragStarts; };
    }

    void press (juce::Point<float> at, juce::ModifierKeys mods = leftButton())
    {
        pressedAt = at;
        button.mouseDown (mouseEventOn (button, at, mods, at));
    }
    void drag (juce::Point<float> to, juce::ModifierKeys mods = leftButton()) { button.mouseDrag (mouseEventOn (button, to, mods, pressedAt)); }
    void release (juce::Point<float> at) { button.mouseUp (mouseEventOn (button, at, {}, pressedAt)); }

    ZorvDragButton button;
    Counts counts;
    juce::Point<float> pressedAt;
};
} // namespace

// The count goes 1 on entering, 2 on pressing and 3 on entering again; release and exit add
// nothing.
TEST (DragButton, EveryEntryAndEveryLeftPressPrepares)
{
    Button b;
    const auto e = mouseEventOn (b.button, { 20, 20 }, {});
    b.button.mouseEnter (e);
    EXPECT_TRUE (b.button.isHovered());
    EXPECT_EQ (b.counts.prepares, 1);
    b.press ({ 20, 20 });
    EXPECT_EQ (b.counts.prepares, 2);
    b.release ({ 20, 20 });
    b.button.mouseExit (e);
    EXPECT_FALSE (b.button.isHovered());
    b.button.mouseEnter (e);
    EXPECT_EQ (b.counts.prepares, 3);
    EXPECT_EQ (b.counts.dragStarts, 0);
}

TEST (DragButton, DragStartsOnceAtFivePixels)
{
    struct Case { juce::Point<float> to; int dragStarts; };
    // The distance is the straight line from the press at (20, 20), not the larger of the two
    // offsets: (23.4, 23.4) is about 4.81 away and too near, while (17, 16) is 3 and 4 off,
    // exactly 5, and starts a drag.
    const Case cases[] = {
        { { 24.9f, 20 }, 0 }, { { 20, 15.1f }, 0 }, { { 23.4f, 23.4f }, 0 }, // 4.9 pixels and below
        { { 25, 20 }, 1 }, { { 17, 16 }, 1 }, { { 15, 20 }, 1 },
    };
    for (const auto& c : cases)
    {
        Button b;
        b.press ({ 20, 20 });
        b.drag (c.to);
        EXPECT_EQ (b.counts.dragStarts, c.dragStarts) << c.to.toString();
        // In the first group this move, about 21 pixels from the press, starts the drag; in the
        // second it must not start another. Both groups end at 1.
        b.drag ({ 35, 35 }); // further movement in the same press
        b.drag ({ 2, 2 });
        EXPECT_EQ (b.counts.dragStarts, 1) << c.to.toString();
    }
}

TEST (DragButton, RightButtonDoesNothing)
{
    Button b;
    b.press ({ 20, 20 }, rightButton());
    b.drag ({ 35, 35 }, rightButton());
    EXPECT_EQ (b.counts.prepares, 0);
    EXPECT_EQ (b.counts.dragStarts, 0);

    // The left button joining a right press does not make it a drag either.
    b.drag ({ 2, 2 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (b.counts.dragStarts, 0);
}

TEST (DragButton, EachNewPressCanStartANewDrag)
{
    Button b;
    for (int press = 1; press <= 3; ++press)
    {
        b.press ({ 10, 10 });
        b.drag ({ 30, 10 });
        b.release ({ 30, 10 });
        // The limit of one start holds for a single press, so the total equals the number of
        // presses made.
        EXPECT_EQ (b.counts.dragStarts, press);
    }
    EXPECT_EQ (b.counts.prepares, 3);
}

TEST (DragButton, WorksWithoutCallbacks)
{
    ZorvDragButton button (nullptr);
    button.setSize (30, 30);
    const auto e = mouseEventOn (button, { 15, 15 }, leftButton(), { 15, 15 });
    button.mouseEnter (e);
    button.mouseDown (e);
    button.mouseDrag (mouseEventOn (button, { 29, 29 }, leftButton(), { 15, 15 }));
    button.mouseUp (e);
    EXPECT_TRUE (button.isHovered());
    // There is no icon, so what gets painted is the hover tint left on by mouseEnter.
    EXPECT_FALSE (isBlank (paintAlone (button)));
}

TEST (DragButton, WithoutIconOnlyTheHoverTintIsDrawn)
{
    Button b;
    EXPECT_TRUE (isBlank (paintAlone (b.button)));

    b.button.mouseEnter (mouseEventOn (b.button, { 20, 20 }, {}));
    const auto image = paintAlone (b.button);
    const auto centre = image.getPixelAt (20, 20);
    EXPECT_EQ (centre.getAlpha(), 0x1f);
    // ARGB images store colour multiplied by alpha. At alpha 31 one stored step is worth 255 / 31,
    // about 8 levels of the real colour, hence the wide tolerance.
    EXPECT_NEAR (centre.getRed(), accent.getRed(), 8);
    EXPECT_NEAR (centre.getGreen(), accent.getGreen(), 8);
    EXPECT_NEAR (centre.getBlue(), accent.getBlue(), 8);
    // The circle has its centre near (20, 20) and a radius of 19, and this pixel is about 25 away.
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);   // outside the inscribed circle
    EXPECT_EQ (image.getPixelAt (0, 20).getAlpha(), 0);  // the one-pixel margin
    EXPECT_EQ (image.getPixelAt (39, 20).getAlpha(), 0);
}

TEST (DragButton, IconFillsTheAreaDimmedUntilHovered)
{
    Button b (squareIcon());
    auto image = paintAlone (b.button);
    // The 10-unit square is scaled up to the 38-pixel area inside the margin.
    EXPECT_EQ (image.getPixelAt (0, 20).getAlpha(), 0);
    // 0.94 x 255 = 239.7, rounded to 240. Column 38 is the last one inside the margin.
    EXPECT_NEAR (image.getPixelAt (38, 20).getAlpha(), 240, 1); // 0.94
    EXPECT_NEAR (image.getPixelAt (20, 20).getAlpha(), 240, 1);
    EXPECT_NEAR (image.getPixelAt (20, 20).getGreen(), accent.getGreen(), 3);
    // The scale is 38 / 10 = 3.8, so the 2-unit mark covers 7.6 pixels from the margin on, and (3,
    // 3) lies well within it.
    EXPECT_LT (image.getPixelAt (3, 3).getBlue(), 10);     // the black mark, scaled too

    b.button.mouseEnter (mouseEventOn (b.button, { 20, 20 }, {}));
    image = paintAlone (b.button);
    EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 255);
}

TEST (DragButton, NewAccentRecoloursTheIconAndTheTint)
{
    Button b (squareIcon());
    // The icon is drawn in the button's starting accent, which is the colour that gets replaced
    // below.
    EXPECT_EQ (b.button.getAccentColour(), accent);

    const juce::Colour gold (0xffffc830);
    b.button.setAccentColour (gold);
    EXPECT_EQ (b.button.getAccentColour(), gold);
    b.button.setAccentColour (gold); // the same again changes nothing
    b.button.mouseEnter (mouseEventOn (b.button, { 20, 20 }, {}));
    const auto image = paintAlone (b.button);

    const auto centre = image.getPixelAt (20, 20);
    // The hovered icon is opaque, so no precision is lost and the colours can be compared exactly.
    EXPECT_EQ (centre.getRed(), gold.getRed());
    EXPECT_EQ (centre.getGreen(), gold.getGreen());
    EXPECT_EQ (centre.getBlue(), gold.getBlue());
    EXPECT_LT (image.getPixelAt (3, 3).getRed(), 10); // other colours of the icon stay

    // And back: the accent that the icon now carries is the one replaced.
    b.button.setAccentColour (accent);
    EXPECT_NEAR (paintAlone (b.button).getPixelAt (20, 20).getGreen(), accent.getGreen(), 1);
}
