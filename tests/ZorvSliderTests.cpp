/*
 * Drives a ZorvSlider without a window by calling its mouse handlers, timerCallback and snapValue
 * directly, so a gesture or a fade moves on just when a test says so. Results are read back from
 * the slider's value, its gesture and fade flags, and the opacity it publishes as a component
 * property. Snapping is checked first as a bare proposal and then through a wheel step; the later
 * tests cover the hover fade and which clicks reach the handlers instead of the slider.
 */
#include "ControlsTestSupport.h"
#include "controls/KnobVisualProperties.h"
#include "controls/ZorvSlider.h"

#include <gtest/gtest.h>

using zorvel::test::mouseEvent;

namespace
{
// The fallback of -1 lies outside the 0 to 1 that profiles are limited to, so a slider that has
// published nothing can be told from one at opacity 0.
float publishedOpacity (const ZorvSlider& s)
{
    return (float) (double) s.getProperties().getWithDefault (zorvel::controls::knobProperties::visualOpacity, -1.0);
}

// Eases in and out with smoothstep (0) = 0 and smoothstep (1) = 1; for example 0.2 gives 0.04 *
// 2.6 = 0.104 and 0.4 gives 0.16 * 2.2 = 0.352.
float smoothstep (float t) { return t * t * (3.0f - 2.0f * t); }

struct TargetSlider
{
    ZorvSlider slider;

    explicit TargetSlider (int disallowed)
    {
        slider.setRange (0.0, 26.0, 1.0);
        // A negative index leaves the property unset, which is how a knob without a forbidden
        // index looks, rather than storing -1.
        if (disallowed >= 0)
            slider.getProperties().set (zorvel::controls::knobProperties::disallowedLfoRate, disallowed);
    }

    // The start value has to be set first, because snapValue takes the direction from the slider's
    // present value. The interval of 1 also applies to it: 12.4 is stored as 12, so a proposal of
    // 11.6 still counts as downward and ends at 11.
    double propose (double from, double attempted)
    {
        slider.setValue (from, juce::dontSendNotification);
        return slider.snapValue (attempted, juce::Slider::absoluteDrag);
    }
};
} // namespace

TEST (ZorvSlider, TargetKnobsStepOverTheirOwnLfoRate)
{
    struct Case { int disallowed; double from, attempted, result; };
    // Where the next index would leave the range, the neighbour on the other side is expected: 27
    // turns back to 25, and -1 to 1.
    const Case cases[] = {
        { 21, 20.0, 21.0, 22.0 },  // LFO 4, upward
        { 21, 22.0, 21.0, 20.0 },  // LFO 4, downward
        { 12, 11.0, 12.0, 13.0 },  // LFO 1, upward
        { 12, 13.0, 12.0, 11.0 },  // LFO 1, downward
        { 12, 11.0, 12.5, 13.0 },  // rounds (half to even) to 12: snapped
        { 12, 11.0, 13.5, 13.5 },  // rounds to 14: unchanged, not rounded
        { 12, 12.0, 12.0, 13.0 },  // a proposal at the present value counts as upward
        { 12, 12.4, 11.6, 11.0 },
        { 26, 25.0, 26.0, 25.0 },  // nothing above the last target
        { 0, 3.0, 0.2, 1.0 },      // nothing below the first
        { -1, 11.0, 12.0, 12.0 },  // a knob without a forbidden index
    };

    for (const auto& c : cases)
    {
        TargetSlider s (c.disallowed);
        EXPECT_EQ (s.propose (c.from, c.attempted), c.result) << c.disallowed << " from " << c.from << " to " << c.attempted;
    }
}

TEST (ZorvSlider, SnappingAppliesToDragsAndWheelSteps)
{
    TargetSlider s (13);
    s.slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    s.slider.setBounds (0, 0, 60, 60);
    s.slider.setValue (12.0, juce::dontSendNotification);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.01f; // the smallest step: one index up
    s.slider.mouseWheelMove (mouseEvent (s.slider, { 30.0f, 30.0f }, {}), wheel);
    // The wheel step from 12 proposes 13, the forbidden index, and since that is upward the slider
    // must land on 14.
    EXPECT_EQ (s.slider.getValue(), 14.0);
}

TEST (ZorvSlider, HoverFadeRunsFiveTicksInAndTenOut)
{
    ZorvSlider slider;
    slider.setHoverOpacityProfile (0.77f, 0.97f);
    EXPECT_TRUE (slider.isHoverFadeEnabled());
    EXPECT_FLOAT_EQ (publishedOpacity (slider), 0.77f);
    // The fade works through the published property alone; the component's own alpha stays at 1.
    EXPECT_EQ (slider.getAlpha(), 1.0f);

    slider.mouseEnter (mouseEvent (slider, {}, {}));
    EXPECT_TRUE (slider.isFading());
    for (int tick = 1; tick <= 5; ++tick)
    {
        slider.timerCallback();
        // The first tick gives 0.77 + 0.2 * 0.104 = 0.7908.
        EXPECT_NEAR (publishedOpacity (slider), 0.77f + 0.2f * smoothstep (tick / 5.0f), 1.0e-6f) << tick;
    }
    // Compared exactly: the last tick must land on the target itself, not on a rounded sum close
    // to it.
    EXPECT_EQ (publishedOpacity (slider), 0.97f);
    EXPECT_FALSE (slider.isFading());

    // Leaving half-way through the way out and coming back goes on from where the fade stands.
    slider.mouseExit (mouseEvent (slider, {}, {}));
    // Four of the ten ticks out give 0.97 - 0.2 * 0.352 = 0.8996.
    for (int tick = 0; tick < 4; ++tick)
        slider.timerCallback();
    const float reached = publishedOpacity (slider);
    EXPECT_NEAR (reached, 0.97f - 0.2f * smoothstep (0.4f), 1.0e-6f);

    slider.mouseEnter (mouseEvent (slider, {}, {}));
    slider.timerCallback();
    // The way in takes five ticks again but starts at 0.8996, so its first tick gives about
    // 0.9069. A restart from 0.77 would show as a jump.
    EXPECT_NEAR (publishedOpacity (slider), reached + (0.97f - reached) * smoothstep (0.2f), 1.0e-6f);

    // A new profile ends the fade at the resting value of the present mouse position.
    slider.setHoverOpacityProfile (1.0f, 1.0f);
    EXPECT_FALSE (slider.isFading());
    EXPECT_FALSE (slider.isHoverFadeEnabled());
    EXPECT_EQ (publishedOpacity (slider), 1.0f);
    slider.mouseEnter (mouseEvent (slider, {}, {}));
    EXPECT_FALSE (slider.isFading());
}

TEST (ZorvSlider, ProfilesAreLimitedAndTinyDifferencesFadeNothing)
{
    ZorvSlider slider;
    EXPECT_EQ (publishedOpacity (slider), -1.0f); // untouched until the editor sets a profile

    slider.setHoverOpacityProfile (0.8f, 0.80005f);
    // A gap of 0.00005 counts as none, so neither entering nor leaving starts a fade.
    EXPECT_FALSE (slider.isHoverFadeEnabled());
    slider.mouseEnter (mouseEvent (slider, {}, {}));
    slider.mouseExit (mouseEvent (slider, {}, {}));
    EXPECT_FALSE (slider.isFading());
    EXPECT_FLOAT_EQ (publishedOpacity (slider), 0.8f);

    // Both ends are limited to 0 and 1, the resting value at once and the hover value when the
    // five ticks in are done.
    slider.setHoverOpacityProfile (-0.5f, 1.7f);
    EXPECT_EQ (publishedOpacity (slider), 0.0f);
    slider.mouseEnter (mouseEvent (slider, {}, {}));
    for (int tick = 0; tick < 5; ++tick)
        slider.timerCallback();
    EXPECT_EQ (publishedOpacity (slider), 1.0f);
}

TEST (ZorvSlider, PopupClicksAndDoubleClicksGoToTheKnobOnly)
{
    ZorvSlider slider;
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setRange (0.0, 1.0);
    slider.setBounds (0, 0, 60, 60);
    slider.setValue (0.5, juce::dontSendNotification);
    // A reset to 0 would show at once against the value of 0.5.
    slider.setDoubleClickReturnValue (true, 0.0); // even an armed reset of its own never runs

    const juce::Point<float> at { 30.0f, 30.0f };

    // Without handlers nothing happens at all.
    for (const auto mods : { zorvel::test::rightButton, zorvel::test::controlLeft })
    {
        slider.mouseDown (mouseEvent (slider, at, mods));
        // Thirty pixels upward would raise the value if the press had reached the slider's own
        // drag handling.
        slider.mouseDrag (mouseEvent (slider, at.translated (0.0f, -30.0f), mods));
        slider.mouseUp (mouseEvent (slider, at, mods));
        EXPECT_FALSE (slider.isInGesture());
    }
    slider.mouseDoubleClick (mouseEvent (slider, at, zorvel::test::leftButton, 2));
    slider.mouseDoubleClick (mouseEvent (slider, at, zorvel::test::rightButton, 2));
    EXPECT_EQ (slider.getValue(), 0.5);

    int rightClicks = 0, doubleClicks = 0;
    slider.onRightClick = [&] { ++rightClicks; };
    slider.onLeftDoubleClick = [&] { ++doubleClicks; };
    slider.mouseDown (mouseEvent (slider, at, zorvel::test::rightButton));
    slider.mouseDown (mouseEvent (slider, at, zorvel::test::controlLeft));
    slider.mouseDown (mouseEvent (slider, at, zorvel::test::middleButton)); // an ordinary press
    // Ends the gesture of the middle press before the left drag further down begins its own.
    slider.mouseUp (mouseEvent (slider, at, zorvel::test::middleButton));
    slider.mouseDoubleClick (mouseEvent (slider, at, zorvel::test::leftButton, 2));
    slider.mouseDoubleClick (mouseEvent (slider, at, zorvel::test::rightButton, 2));
    // The right press and the control-click count; the middle press and the right double-click do
    // not.
    EXPECT_EQ (rightClicks, 2);
    EXPECT_EQ (doubleClicks, 1);
    EXPECT_EQ (slider.getValue(), 0.5);

    // A plain left drag is the slider's own, as one gesture announced before it begins.
    int starts = 0;
    slider.onGestureStarting = [&] { ++starts; };
    slider.mouseDown (mouseEvent (slider, at, zorvel::test::leftButton));
    EXPECT_TRUE (slider.isInGesture());
    slider.mouseDrag (mouseEvent (slider, at.translated (0.0f, -30.0f), zorvel::test::leftButton));
    slider.mouseUp (mouseEvent (slider, at.translated (0.0f, -30.0f), zorvel::test::leftButton));
    EXPECT_FALSE (slider.isInGesture());
    EXPECT_EQ (starts, 1);
    EXPECT_GT (slider.getValue(), 0.5);
}
