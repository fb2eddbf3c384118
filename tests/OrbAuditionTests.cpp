/*
 * Presses mouse buttons on an OrbAudition and steps its timer by hand, then reads back the orb's
 * state and the request fields set on the processor. Clicks go straight to the mouse handler and
 * ticks straight to the timer callback, so the tests do not wait for real time. The painting tests
 * render the orb to an image and sample its pixels.
 */
#include "ControlsTestSupport.h"
#include "controls/OrbAudition.h"

#include <gtest/gtest.h>

#include <cmath>

using zorvel::Level;
using zorvel::test::mouseEvent;

namespace
{
struct Orb : ::testing::Test
{
    // Declared before the orb, which is constructed from it, so the processor is also destroyed
    // after the orb.
    ZorvelAudioProcessor processor;
    OrbAudition orb { processor };

    Orb() { orb.setBounds (0, 0, 100, 80); }

    // Presses at the centre of the 100 by 80 bounds. The handler is called directly, so the hit
    // test plays no part.
    void click (juce::ModifierKeys mods) { orb.mouseDown (mouseEvent (orb, { 50.0f, 40.0f }, mods)); }

    void startAnimation()
    {
        // Equal length and remaining ticks put the animation at its very start, with all 60 ticks
        // to go.
        orb.animLength = orb.animTicksLeft = 60;
        orb.fadeTicks = 0;
        orb.animActive = true;
        orb.animFadingOut = false;
        orb.startTimer (OrbAudition::tickIntervalMs);
    }
};
} // namespace

TEST_F (Orb, RightClickWithoutAnActionPostsOneStopRequest)
{
    const auto before = processor.requestCounter.load();
    click (zorvel::test::rightButton);

    EXPECT_EQ (processor.requestCounter.load(), before + 1);
    // The stop request takes the counter's new value as its id, so both read one above the
    // starting value.
    EXPECT_EQ (processor.stopRequestId.load(), before + 1);
    EXPECT_TRUE (processor.stopRequested.load());
    EXPECT_FALSE (processor.auditionRequested.load());
    EXPECT_EQ (orb.pulse, 0.0f); // outside the game look: no pulse, no timer
    EXPECT_FALSE (orb.isTimerRunning());

    // With an owner's action the orb posts nothing itself; in the game look a right click pulses.
    processor.stopRequested = false;
    int actions = 0;
    orb.onRightClick = [&] { ++actions; };
    orb.rainbowEnabled = true;
    click (zorvel::test::controlLeft);
    EXPECT_EQ (actions, 1);
    EXPECT_FALSE (processor.stopRequested.load());
    EXPECT_EQ (processor.requestCounter.load(), before + 1);
    EXPECT_EQ (orb.pulse, 1.0f);
    EXPECT_TRUE (orb.isTimerRunning());
    orb.stopTimer();
}

TEST_F (Orb, LeftClickAuditionsAndThePulseEndsOnItsTenthTick)
{
    bool toldAfterRequest = false;
    // Samples the flag inside the callback: it is true only if the request was posted before the
    // owner was told.
    orb.onLeftClick = [&] { toldAfterRequest = processor.auditionRequested.load(); };
    click (zorvel::test::leftButton);

    EXPECT_TRUE (toldAfterRequest);
    EXPECT_EQ (orb.pulse, 1.0f);
    ASSERT_TRUE (orb.isTimerRunning());

    for (int tick = 1; tick <= 10; ++tick)
    {
        orb.timerCallback();
        // Each tick multiplies the pulse by 0.62, giving about 0.0135 after nine ticks and 0.0084
        // after ten. The timer stops there, and the pulse keeps that last value instead of going
        // to zero.
        EXPECT_NEAR (orb.pulse, std::pow (0.62f, (float) tick), 1.0e-6f) << tick;
        EXPECT_EQ (orb.isTimerRunning(), tick < 10) << tick;
    }

    click (zorvel::test::middleButton); // any other button: nothing but a repaint
    EXPECT_FALSE (orb.isTimerRunning());
}

TEST_F (Orb, AClickDuringAnAnimationFadesItOutOverFiveTicks)
{
    orb.rainbowEnabled = true;
    startAnimation();
    click (zorvel::test::leftButton);
    EXPECT_TRUE (orb.animFadingOut);
    EXPECT_EQ (orb.fadeTicks, 5);
    EXPECT_TRUE (processor.auditionRequested.load());

    for (int tick = 1; tick <= 5; ++tick)
    {
        orb.timerCallback();
        // The fade cuts short the 60 ticks still to go: the animation is active through tick 4 and
        // off at tick 5.
        EXPECT_EQ (orb.animActive, tick < 5) << tick;
    }
    EXPECT_EQ (orb.animTicksLeft, 0);
    EXPECT_EQ (orb.fadeTicks, 0);

    // Left alone, an animation ends by itself when its ticks run out.
    startAnimation();
    for (int tick = 1; tick <= 60; ++tick)
    {
        orb.timerCallback();
        EXPECT_EQ (orb.animActive, tick < 60) << tick;
    }
    orb.stopTimer();
}

TEST_F (Orb, HitTestIsTheInscribedEllipse)
{
    struct Case { int x, y; bool hit; };
    // The centre is (50, 40) and the radii are 50 and 40. For (80, 60) the sum of squares is 0.36
    // + 0.25 = 0.61, a hit; for (85, 70) it is 0.49 + 0.5625 = 1.0525, a miss. A sum of exactly 1,
    // as at (100, 40), still hits.
    for (const auto& c : { Case { 50, 40, true }, Case { 0, 40, true }, Case { 100, 40, true }, Case { 50, 0, true },
                           Case { 50, 80, true }, Case { 2, 2, false }, Case { 98, 78, false }, Case { 85, 70, false },
                           Case { 80, 60, true }, Case { 101, 40, false } })
        EXPECT_EQ (orb.hitTest (c.x, c.y), c.hit) << c.x << ", " << c.y;

    OrbAudition empty (processor);
    EXPECT_FALSE (empty.hitTest (0, 0));
}

TEST_F (Orb, EyesShowOnlyAtTheCatAndGameLevels)
{
    orb.setBounds (0, 0, 100, 100);
    orb.showEyes = true;
    orb.eyeColour = juce::Colour (0xff46aaff);
    // Works out to pixel (31, 45), from 31.41 and 44.66 rounded.
    const juce::Point<int> eye { juce::roundToInt (0.55f + 0.312f * 98.9f), juce::roundToInt (0.55f + 0.446f * 98.9f) };

    EXPECT_EQ (zorvel::test::snapshot (orb).getPixelAt (eye.x, eye.y).getAlpha(), 0);

    zorvel::test::setLevel (processor, Level::cat);
    const auto lit = zorvel::test::snapshot (orb).getPixelAt (eye.x, eye.y);
    EXPECT_EQ (lit.getAlpha(), 255);
    EXPECT_GT (lit.getBlue(), 240);
    EXPECT_GT (lit.getGreen(), lit.getRed());

    // Its own body is never painted: everything drawn lies in the eye area the editor repaints.
    const auto image = zorvel::test::snapshot (orb);
    const auto area = orb.getEyeArea();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
        {
            if (! area.contains (x, y))
            {
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
            }
        }
    EXPECT_TRUE (orb.getTooltip().startsWith ("Orb: left-click auditions the current patch."));
}

TEST_F (Orb, RainbowAnimationDrawsOnlyInTheGameLook)
{
    orb.setBounds (0, 0, 100, 100);
    startAnimation();
    // Painting needs only the animation fields, so the timer can stop and leave the first frame
    // frozen.
    orb.stopTimer();
    EXPECT_EQ (zorvel::test::snapshot (orb).getPixelAt (50, 12).getAlpha(), 0);

    orb.rainbowEnabled = true;
    const auto disc = zorvel::test::snapshot (orb).getPixelAt (50, 12); // inside the dark disc, above the text
    EXPECT_NEAR (disc.getAlpha(), 0.58f * 255.0f, 3.0f);

    // An animation of length 0 still draws, with the hue 3.74 (its fraction 0.74).
    orb.animLength = 0;
    // Set by hand because startAnimation keeps the length and the remaining ticks equal.
    orb.animTicksLeft = 30;
    EXPECT_GT (zorvel::test::snapshot (orb).getPixelAt (50, 12).getAlpha(), 0);
}
