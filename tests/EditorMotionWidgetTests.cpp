// The mini display and the drag button as the window wires them, driven by hand-made
// mouse events without a display.

#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "controls/ParameterWriter.h"
#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
float valueOf (ZorvelAudioProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

void setValue (ZorvelAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

TEST (EditorWidgets, TheMiniDisplayDragsAsOneUndoStepAndItsRightClickOnlyCallsBack)
{
    zorvel::test::ScopedTemporaryHome home;   // the level switch writes the mode file; each test starts without one
    ZorvelAudioProcessor p;
    ZorvelAudioProcessorEditor e (p);
    auto& display = e.miniDisplay;
    ASSERT_TRUE (display.isVisible());
    ASSERT_GT (display.getWidth(), 100);

    setValue (p, "dropSync", 0.0f);   // free time, whatever sound the processor starts with
    setValue (p, "dropTime", 2.0f);
    zorvel::controls::beginEditTransaction (p);
    const juce::Point<float> at (40.0f, 20.0f);
    display.mouseDown (zorvel::test::mouseEventOn (display, at, zorvel::test::leftButton(), at));
    for (int dx = 10; dx <= 120; dx += 10)
        display.mouseDrag (zorvel::test::mouseEventOn (display, at + juce::Point<float> ((float) dx, 0.0f), zorvel::test::leftButton(), at));
    display.mouseUp (zorvel::test::mouseEventOn (display, at + juce::Point<float> (120.0f, 0.0f), {}, at));
    EXPECT_NEAR (valueOf (p, "dropTime"), 4.0f, 1.0e-3f) << "120 pixels right double the time";

    ASSERT_TRUE (zorvel::controls::undoLastEdit (p));
    EXPECT_NEAR (valueOf (p, "dropTime"), 2.0f, 1.0e-3f) << "the whole drag is one step";

    const float before = valueOf (p, "dropTime");
    int rightClicks = 0;
    display.onRightClick = [&rightClicks] { ++rightClicks; };   // in place of the display menu, which needs a display
    display.mouseDown (zorvel::test::mouseEventOn (display, at, zorvel::test::rightButton(), at));
    display.mouseDrag (zorvel::test::mouseEventOn (display, at + juce::Point<float> (80.0f, 0.0f), zorvel::test::rightButton(), at));
    display.mouseUp (zorvel::test::mouseEventOn (display, at, {}, at));
    EXPECT_FLOAT_EQ (valueOf (p, "dropTime"), before);
    EXPECT_FALSE (display.isDragging());
    EXPECT_EQ (rightClicks, 1);
}

TEST (EditorWidgets, TheDragButtonAsksForTheHostDragOncePerPress)
{
    zorvel::test::ScopedTemporaryHome home;   // the level switch writes the mode file; each test starts without one
    ZorvelAudioProcessor p;
    ZorvelAudioProcessorEditor e (p);
    int prepared = 0, started = 0;
    e.dragButton.onPrepare = [&] { ++prepared; };
    auto wired = e.dragButton.onDragStart;
    e.dragButton.onDragStart = [&] { ++started; wired(); };

    auto& b = e.dragButton;
    const juce::Point<float> at (5.0f, 5.0f);
    b.mouseDown (zorvel::test::mouseEventOn (b, at, zorvel::test::leftButton(), at));
    for (const float dx : { 2.0f, 6.0f, 12.0f, 20.0f })
        b.mouseDrag (zorvel::test::mouseEventOn (b, at + juce::Point<float> (dx, 0.0f), zorvel::test::leftButton(), at));
    b.mouseUp (zorvel::test::mouseEventOn (b, at, {}, at));
    EXPECT_EQ (prepared, 1);
    EXPECT_EQ (started, 1);
    EXPECT_FALSE (e.dragRequested) << "the host drag takes the request";
}
