/*
 * Draws rotary knobs into off-screen images and checks single pixels, drawn areas and picture
 * counters. A Painter pairs one look and feel with one slider; tests write properties on the
 * slider, draw, and sample points worked out from a 100 x 100 box. Properties stay on the slider
 * between draws, so a step has to reset what it no longer wants. The look and feel lives as long
 * as its Painter, so its build counters add up.
 */
#include "ControlsTestSupport.h"
#include "controls/KnobVisualProperties.h"
#include "controls/ZorvKnobLookAndFeel.h"
#include "controls/ZorvSlider.h"

#include <gtest/gtest.h>

namespace kp = zorvel::controls::knobProperties;

namespace
{
// Angles run clockwise from upright. The sweep goes from 225 to 495 degrees, 270 in all, so
// sliderPos 0.5 lands on 360, which is straight up.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.25f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.75f;

// A 100 x 100 box: inset to 94, so r = 47 around (50, 50); the head square is 63.92 wide from 18.04.
constexpr float headLeft = 50.0f - 0.5f * 0.68f * 94.0f;
constexpr float headSide = 0.68f * 94.0f;

// Maps a point of the head drawing, whose view is 121.6 units square, to image pixels. The
// drawing's middle (60.8, 60.8) becomes 18.04 + 63.92 / 2 = 50 on both axes. This holds for an
// upright head at scale 1; a turned or scaled head needs other points.
juce::Point<float> inHead (float viewX, float viewY)
{
    return { headLeft + headSide * viewX / 121.6f, headLeft + headSide * viewY / 121.6f };
}

struct Painter
{
    ZorvKnobLookAndFeel lookAndFeel;
    ZorvSlider slider;

    // The image stays 100 x 100 even for a smaller box, so paint spilling past the box can be
    // seen. It starts fully transparent, which lets alpha tell drawn pixels from untouched ones.
    juce::Image draw (float sliderPos, int width = 100, int height = 100)
    {
        juce::Image image (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, 0, 0, width, height, sliderPos, startAngle, endAngle, slider);
        return image;
    }

    void set (const juce::Identifier& key, const juce::var& value) { slider.getProperties().set (key, value); }
};

juce::Colour at (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt (juce::roundToInt (p.x), juce::roundToInt (p.y));
}

bool isWhiteish (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200; }
bool isCyanish (juce::Colour c) { return c.getBlue() > 200 && c.getGreen() > 170 && c.getRed() < 150; }
/** The smallest rectangle holding every pixel that is not fully transparent. */
juce::Rectangle<int> drawnArea (const juce::Image& image)
{
    // Stays empty when nothing was drawn, which isBlank relies on.
    juce::Rectangle<int> area;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 });
    return area;
}

bool isBlank (const juce::Image& image) { return drawnArea (image).isEmpty(); }

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

const juce::Point<float> discOnly { 90.0f, 50.0f };   // inside the disc, outside the head and its glow
const juce::Point<float> discBody { 50.0f, 75.0f };   // below the centre, away from an upright pointer
const juce::Point<float> upright { 50.0f, 20.0f };    // on the pointer at sliderPos 0.5
// On the pointer at sliderPos 0: 0.65 of the radius, or 30.55 pixels, out at 225 degrees, which
// gives about (28.4, 71.6).
const juce::Point<float> lowerLeft { 50.0f - 0.65f * 47.0f * 0.7071f, 50.0f + 0.65f * 47.0f * 0.7071f };
} // namespace

TEST (KnobLookAndFeel, PlainKnobIsADarkDiscWithAGlowingPointer)
{
    Painter p;
    auto image = p.draw (0.5f);

    const auto body = at (image, discBody);
    EXPECT_EQ (body.getAlpha(), 255);
    for (const int channel : { (int) body.getRed(), (int) body.getGreen(), (int) body.getBlue() })
    {
        EXPECT_GE (channel, 0x2a);
        EXPECT_LE (channel, 0x53);
    }
    EXPECT_TRUE (isWhiteish (at (image, upright)));
    EXPECT_FALSE (isWhiteish (at (image, lowerLeft)));
    EXPECT_EQ (at (image, { 1.0f, 1.0f }).getAlpha(), 0); // corner: no background of its own

    // The value's start turns the pointer 225 degrees clockwise from upright: to the lower left.
    image = p.draw (0.0f);
    EXPECT_TRUE (isWhiteish (at (image, lowerLeft)));
    EXPECT_FALSE (isWhiteish (at (image, upright)));

    // With the alternate exposed the pointer glows cyan.
    p.set (kp::alternate, true);
    image = p.draw (0.5f);
    EXPECT_TRUE (isCyanish (at (image, upright))) << at (image, upright).toDisplayString (true);
}

TEST (KnobLookAndFeel, CatMixCrossFadesDiscAndHead)
{
    Painter p;
    ASSERT_TRUE (p.lookAndFeel.hasCatHead());
    const auto chin = inHead (60.8f, 100.0f);

    p.set (kp::catMix, 1.0);
    auto image = p.draw (0.5f);
    // A full mix has to remove the disc entirely, not just cover it with the head.
    EXPECT_EQ (at (image, discOnly).getAlpha(), 0);
    const auto head = at (image, chin);
    EXPECT_EQ (head.getAlpha(), 255);
    EXPECT_NEAR (head.getRed(), 0x3e, 3);
    EXPECT_NEAR (head.getBlue(), 0x46, 3);
    EXPECT_FALSE (isWhiteish (at (image, upright))); // no pointer

    p.set (kp::catMix, 0.0);
    image = p.draw (0.5f);
    EXPECT_EQ (at (image, discOnly).getAlpha(), 255);

    // Half way at opacity 0.8: the disc at 0.4 of its strength (its shadow beneath it at 0.45 of that).
    p.set (kp::catMix, 0.5);
    p.set (kp::visualOpacity, 0.8);
    image = p.draw (0.5f);
    // The disc's strength is 0.5 x 0.8 = 0.4 and its shadow's 0.45 x 0.4 = 0.18. Laid over each
    // other they give 1 - 0.82 x 0.6 = 0.508, an alpha of about 130.
    const float expectedAlpha = 1.0f - (1.0f - 0.45f * 0.4f) * (1.0f - 0.4f);
    EXPECT_NEAR (at (image, discOnly).getAlpha(), expectedAlpha * 255.0f, 4.0f);
    EXPECT_GT (at (image, chin).getAlpha(), 60);
}

TEST (KnobLookAndFeel, EyesLightUpForTheAlternateAFlashOrModulation)
{
    Painter p;
    p.set (kp::catMix, 1.0);
    // The eyes lie 22.2 view units either side of the middle line at 60.8, at pixels (38, 56) and
    // (62, 56). The draws below keep sliderPos at 0.5 so that they stay there.
    const auto firstEye = inHead (38.6f, 72.5f);
    const auto secondEye = inHead (83.0f, 72.5f);

    // Primary parameter, no modulation: the eye holes stay dark (see-through).
    auto image = p.draw (0.5f);
    EXPECT_LT (at (image, firstEye).getAlpha(), 20);
    EXPECT_LT (at (image, secondEye).getAlpha(), 20);

    struct Case { const char* what; bool alternate; bool flash; double amount, pulse; std::function<bool (juce::Colour)> looks; };
    const Case cases[] = {
        { "alternate: blue", true, false, 0.0, 0.0, [] (juce::Colour c) { return c.getBlue() > 240 && c.getRed() < c.getBlue() - 80; } },
        { "flash: green", false, true, 0.6, 0.0, [] (juce::Colour c) { return c.getGreen() > 240 && c.getRed() < 140 && c.getBlue() < 140; } },
        { "modulated primary: pink", false, false, 1.0, 1.0, [] (juce::Colour c) { return c.getRed() > 240 && c.getGreen() < c.getBlue() - 60; } },
        { "modulated alternate: blue", true, false, 1.0, 1.0, [] (juce::Colour c) { return c.getBlue() > 240 && c.getRed() < c.getBlue() - 80; } },
    };

    for (const auto& c : cases)
    {
        // Each case writes all five eye properties, because the slider still carries those of the
        // case before.
        p.set (kp::alternate, c.alternate);
        p.set (kp::eyeOverride, c.flash);
        // Green is set in every case, so the blue and pink ones also show that it is ignored while
        // the override is off. The cast is needed because a var takes an int64 but no unsigned
        // int.
        p.set (kp::eyeColour, (juce::int64) 0xff00ff00);
        p.set (kp::modAmount, c.amount);
        p.set (kp::modPulse, c.pulse);
        image = p.draw (0.5f);
        for (const auto eye : { firstEye, secondEye })
        {
            const auto colour = at (image, eye);
            EXPECT_GT (colour.getAlpha(), 200) << c.what;
            EXPECT_TRUE (c.looks (colour)) << c.what << ": " << colour.toDisplayString (true);
        }
    }

    // A weak modulation is still visible (brightness raised to 0.18) but fainter than a strong one.
    p.set (kp::alternate, false);
    p.set (kp::eyeOverride, false);
    p.set (kp::modAmount, 0.2);
    // The pulse stays at 0 for both draws, so only the amount differs. Both samples lie 3.5 view
    // units, about 1.8 pixels, right of firstEye.
    p.set (kp::modPulse, 0.0);
    const auto weak = at (p.draw (0.5f), inHead (38.6f + 3.5f, 72.5f));
    p.set (kp::modAmount, 1.0);
    const auto strong = at (p.draw (0.5f), inHead (38.6f + 3.5f, 72.5f));
    EXPECT_GT (weak.getAlpha(), 0);
    EXPECT_LT (weak.getAlpha(), strong.getAlpha());
}

TEST (KnobLookAndFeel, HeadScaleIsLimitedAndTheTintedGlowIsMadeOncePerColour)
{
    Painter p;
    p.set (kp::catMix, 1.0);

    p.set (kp::visualScale, 1.25);
    const auto largest = p.draw (0.3f);
    // Has to match the draw at 1.25 at the sampled points, so the scale is capped at 1.25 or
    // below.
    p.set (kp::visualScale, 2.0);
    const auto limited = p.draw (0.3f);
    for (const auto point : { juce::Point<float> (50.0f, 88.0f), juce::Point<float> (12.0f, 50.0f), juce::Point<float> (50.0f, 50.0f) })
        EXPECT_EQ (at (largest, point), at (limited, point));
    EXPECT_GT (at (limited, { 50.0f, 88.0f }).getAlpha(), 200); // beyond the normal head's chin

    // A negative scale leaves no head, only the glow's margins around the centre.
    p.set (kp::visualScale, -1.0);
    EXPECT_TRUE (juce::Rectangle<int> (44, 44, 12, 12).contains (drawnArea (p.draw (0.3f))));

    p.set (kp::visualScale, 1.0);
    const int builds = p.lookAndFeel.getTintedGlowBuildCount();
    p.set (kp::outlineColour, (juce::int64) 0xffff8800);
    p.draw (0.5f);
    p.draw (0.5f);
    // Writing the same colour again must not cause a build: the glow depends on the value, not on
    // the property having been set.
    p.set (kp::outlineColour, (juce::int64) 0xffff8800);
    p.draw (0.5f);
    EXPECT_EQ (p.lookAndFeel.getTintedGlowBuildCount(), builds + 1);
    p.set (kp::outlineColour, (juce::int64) 0xff00ff00);
    p.draw (0.5f);
    EXPECT_EQ (p.lookAndFeel.getTintedGlowBuildCount(), builds + 2);
}

TEST (KnobLookAndFeel, OddBoxesAndAMissingHeadDrawSafely)
{
    Painter p;
    // The box loses 3 pixels on each side, so the disc spans y 3 to 7: (10, 5) is its centre and
    // (10, 9) lies below it.
    const auto flat = p.draw (0.5f, 20, 10); // inset to 14 x 4: a flattened disc
    EXPECT_GT (at (flat, { 10.0f, 5.0f }).getAlpha(), 0);
    EXPECT_EQ (at (flat, { 10.0f, 9.0f }).getAlpha(), 0);
    // Here 5 - 2 x 3 is negative, which leaves no room for a disc. An empty area passes too; paint
    // may reach at most one pixel past the box.
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 6, 6).contains (drawnArea (p.draw (0.5f, 5, 5))));

    const char garbage[] = "<svg nonsense";
    ZorvKnobLookAndFeel broken (garbage, sizeof (garbage));
    EXPECT_FALSE (broken.hasCatHead());
    ZorvSlider slider;
    // At full mix the disc is gone, and alternate asks for lit eyes. Without a head neither may
    // appear, so the image stays blank.
    slider.getProperties().set (kp::catMix, 1.0);
    slider.getProperties().set (kp::alternate, true);
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        broken.drawRotarySlider (g, 0, 0, 100, 100, 0.5f, startAngle, endAngle, slider);
    }
    EXPECT_TRUE (isBlank (image));
}

TEST (KnobLookAndFeel, TheHeadIsDrawnOncePerSizeAndColourAndTurnedForEveryAngle)
{
    Painter p;
    p.set (kp::catMix, 1.0);
    const auto first = p.draw (0.5f);
    const int builds = p.lookAndFeel.getHeadPictureBuildCount();
    // The look and feel is new, so this one picture comes from the first draw alone.
    EXPECT_EQ (builds, 1);

    // Half way the head stands upright: the same picture at the same place; other angles turn it.
    const auto again = p.draw (0.5f);
    for (const auto point : { inHead (60.8f, 100.0f), inHead (60.8f, 20.0f), inHead (15.0f, 60.0f) })
        EXPECT_EQ (at (first, point), at (again, point));
    const auto turned = p.draw (0.0f);
    p.draw (1.0f);
    EXPECT_EQ (p.lookAndFeel.getHeadPictureBuildCount(), builds) << "turning needs no new picture";
    // At least 500 of the 10,000 pixels must change, or the angle was ignored and the unchanged
    // build count would prove nothing.
    EXPECT_GT (differingPixels (first, turned), 500);

    // The chin lies where the drawing has it: opaque head grey inside, nothing far outside.
    EXPECT_GT (at (first, inHead (60.8f, 100.0f)).getAlpha(), 240);
    EXPECT_EQ (at (first, { 50.0f, 4.0f }).getAlpha(), 0);

    // The counts from here on are cumulative: one more for the smaller size, then one for the new
    // colour, although that is drawn at two angles.
    p.set (kp::visualScale, 0.5);
    p.draw (0.5f);
    EXPECT_EQ (p.lookAndFeel.getHeadPictureBuildCount(), builds + 1);
    p.set (kp::outlineColour, (juce::int64) 0xffff8800);
    p.draw (0.2f);
    p.draw (0.7f);
    EXPECT_EQ (p.lookAndFeel.getHeadPictureBuildCount(), builds + 2);

    // A graphics context that draws at twice the density gets a picture of its own density.
    juce::Image sharp (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics g (sharp);
        // Box, scale and colour stay as they were, so only the density can cause the third build.
        g.addTransform (juce::AffineTransform::scale (2.0f));
        p.lookAndFeel.drawRotarySlider (g, 0, 0, 100, 100, 0.5f, startAngle, endAngle, p.slider);
    }
    EXPECT_EQ (p.lookAndFeel.getHeadPictureBuildCount(), builds + 3);
}
