/*
 * Drives a plug-in's small display component with synthetic mouse events against a live processor,
 * then checks the parameters, host gestures, undo history and pixels that come out. The fixture
 * owns the processor and the display and registers a log as listener on three parameters. A drag
 * test sets start values, presses, drags by offsets measured from the press point and releases,
 * then reads the parameters back. The shape tests call the static curve and wave functions
 * directly, and the drawing tests use those functions or the processor's sample values to work out
 * which pixels to probe. The last test covers the check that tells whether the picture is out of
 * date.
 */
#include "WidgetTestSupport.h"
#include "controls/ZorvMiniDisplay.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zorvel::test;

namespace
{
/** Counts the host gestures of the three parameters the display edits. */
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    // Counts the fixture's own set() calls on these parameters as well as the display's writes, so
    // a test that expects zero writes must not call set() on them.
    void parameterValueChanged (int, float) override { ++writes; }
    // Keeps the parameter index beside the begin flag, in arrival order, so a test can check how
    // the gestures of different parameters nest.
    void parameterGestureChanged (int index, bool starting) override { events.push_back ({ index, starting }); }

    int begins() const { return (int) std::count_if (events.begin(), events.end(), [] (auto e) { return e.second; }); }
    // An event that is not a begin is an end, so the two counts add up to the number of events.
    int ends() const { return (int) events.size() - begins(); }

    std::vector<std::pair<int, bool>> events;
    int writes = 0;
};

// Builds a processor and a display for each test and watches the edited parameters. Teardown order
// matters: the display goes while the processor and the log still exist, then the log is
// unregistered before it is destroyed.
class MiniDisplay : public ::testing::Test
{
protected:
    MiniDisplay()
    {
        display = std::make_unique<ZorvMiniDisplay> (processor);
        // The drawing tests enlarge this to 306 by 102, twice the size in both directions, to get
        // room between the lines they probe.
        display->setSize (153, 51);
        display->onRightClick = [this] { ++rightClicks; };
        for (const auto* id : { "curve", "dropTime", "dropDivision" })
            parameter (id)->addListener (&log);
    }

    ~MiniDisplay() override
    {
        // Destroying the display first lets it close a gesture left open by a test while the
        // parameters and their listener are still alive.
        display.reset();
        for (const auto* id : { "curve", "dropTime", "dropDivision" })
            parameter (id)->removeListener (&log);
    }

    juce::RangedAudioParameter* parameter (const char* id) { return processor.apvts.getParameter (id); }
    // Reads the value in the parameter's own units, such as seconds or a division index, not the 0
    // to 1 form that the host uses.
    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }
    void set (const char* id, float v)
    {
        auto* p = parameter (id);
        // The host call takes a normalised value, hence the conversion. No gesture is opened
        // around it, so set() raises the write count but leaves the event list alone.
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    void press (juce::Point<int> at, juce::ModifierKeys mods = leftButton())
    {
        // Kept for dragBy() and release(), which place their events relative to this point.
        pressedAt = at.toFloat();
        display->mouseDown (mouseEventOn (*display, pressedAt, mods, pressedAt));
    }
    void dragBy (int dx, int dy, juce::ModifierKeys mods = leftButton())
    {
        // The offset is the whole movement since the press, not a step from the previous drag
        // event. Calling dragBy (120, 0) and then dragBy (10, -90) leaves the mouse at (10, -90)
        // from the press.
        display->mouseDrag (mouseEventOn (*display, pressedAt + juce::Point<float> ((float) dx, (float) dy), mods, pressedAt));
    }
    // The release event sits at the press point with no modifiers, wherever the drag ended, so the
    // values a test reads afterwards must come from the drag events.
    void release() { display->mouseUp (mouseEventOn (*display, pressedAt, {}, pressedAt)); }

    ZorvelAudioProcessor processor;
    std::unique_ptr<ZorvMiniDisplay> display;
    GestureLog log;
    int rightClicks = 0;
    juce::Point<float> pressedAt;
};

// The trajectory is cyan (green far above red), the wave trace pale (red close to
// green), the background dark. A line can fall between two pixel rows, so a probe
// looks at the row of the point and its two neighbours.
bool isTrajectoryColour (juce::Colour c) { return c.getGreen() - c.getRed() > 50 && c.getBlue() > 100; }
bool isWaveColour (juce::Colour c)
{
    // Green may differ from red by less than 40 here, while the trajectory test needs more than
    // 50, so no pixel can pass both.
    return c.getRed() > 60 && std::abs ((int) c.getRed() - (int) c.getGreen()) < 40 && c.getBlue() >= c.getRed();
}

template <typename Test>
bool nearPoint (const juce::Image& image, float x, float y, Test test)
{
    // Takes the row that holds y plus one above and one below. A row outside the image reads as
    // transparent black, which both colour tests reject.
    for (int dy = -1; dy <= 1; ++dy)
        if (test (image.getPixelAt ((int) x, (int) std::floor (y) + dy)))
            return true;
    return false;
}
} // namespace

//==============================================================================
TEST_F (MiniDisplay, ConstructionSetsTheTooltipAndTheRepaintTimer)
{
    EXPECT_EQ (display->getTooltip(), "Mini display: drag horizontally for Drop Time/Sync Time, vertically for Drop Curve. "
                                      "Right-click for Init, Factory/User presets, UI Size and About.");
    EXPECT_TRUE (display->isTimerRunning());
    // In milliseconds, so the timer comes round ten times a second.
    EXPECT_EQ (display->getTimerInterval(), 100);
    EXPECT_FALSE (display->isDragging());
}

// Pins both drag formulas with sync off: the time is the start value times 2 to the power dx /
// 120, and the curve is the start value minus dy / 90. The results are held to 0.05 to 30 and -1
// to 1.
TEST_F (MiniDisplay, FreeDragsMapPixelsToDropTimeAndCurve)
{
    // Offsets are in pixels with positive dy pointing down, which is why an upward drag has a
    // negative dy and raises the curve.
    struct Case { float startTime, startCurve; int dx, dy; float time, curve; };
    const Case cases[] = {
        { 2.43f, -0.75f, 120, 0, 4.86f, -0.75f },      // 120 pixels right double the time
        { 2.43f, -0.75f, -120, 30, 1.215f, -0.75f },   // the larger movement picks the axis
        { 2.43f, -0.75f, 60, 0, 2.43f * std::sqrt (2.0f), -0.75f },
        { 2.43f, -0.75f, -2000, 0, 0.05f, -0.75f },    // clamped at both ends
        { 2.43f, -0.75f, 2000, 0, 30.0f, -0.75f },
        { 2.43f, -0.75f, 0, 90, 2.43f, -1.0f },        // 90 down from -0.75 stops at -1
        { 2.43f, -0.75f, 0, -90, 2.43f, 0.25f },       // 90 up
        { 2.43f, 0.5f, 3, -2000, 2.43f, 1.0f },
        { 2.43f, -0.75f, 40, 40, 2.43f * std::pow (2.0f, 40.0f / 120.0f), -0.75f }, // a tie changes the time
        { 2.43f, -0.75f, 0, 0, 2.43f, -0.75f },
    };
    for (const auto& c : cases)
    {
        // Both start values are set again for each case, because the drag of the case before has
        // moved one of them.
        set ("dropTime", c.startTime);
        set ("curve", c.startCurve);
        press ({ 70, 20 });
        dragBy (c.dx, c.dy);
        release();
        // The tolerance is relative because the expected times run from 0.05 to 30 seconds.
        EXPECT_NEAR (value ("dropTime"), c.time, 2.0e-3f * c.time) << c.dx << ", " << c.dy;
        EXPECT_NEAR (value ("curve"), c.curve, 1.0e-4f) << c.dx << ", " << c.dy;
        // With sync off the division must stay at its default of 6, whichever axis was dragged.
        EXPECT_EQ (value ("dropDivision"), 6.0f);
    }
}

// With sync on, a horizontal drag moves the division index by dx / 18, rounded, and holds the
// result to 0 to 18. Drop Time must not move at all.
TEST_F (MiniDisplay, SyncedDragsStepOneDivisionPerEighteenPixels)
{
    // Has to come before the press, since the display picks seconds or divisions at that moment.
    set ("dropSync", 1.0f);
    struct Case { int start, dx, division; };
    // Halves go to the even number: 45 / 18 is 2.5, which becomes 2 and gives 6 + 2 = 8, and -27 /
    // 18 is -1.5, which becomes -2 and gives 4.
    const Case cases[] = {
        { 6, 9, 6 },     // 0.5 rounds to even
        { 6, 27, 8 },    // 1.5 rounds to even
        { 6, 18, 7 }, { 6, -18, 5 }, { 6, -9, 6 }, { 6, -27, 4 }, { 6, 45, 8 },
        { 6, -2000, 0 }, { 6, 2000, 18 }, { 0, -18, 0 }, { 18, 18, 18 },
    };
    const float time = value ("dropTime");
    for (const auto& c : cases)
    {
        set ("dropDivision", (float) c.start);
        press ({ 70, 20 });
        dragBy (c.dx, 0);
        release();
        EXPECT_EQ (value ("dropDivision"), (float) c.division) << c.start << " + " << c.dx;
        EXPECT_EQ (value ("dropTime"), time);
    }
}

// The axis may change during one drag. An event writes one parameter from its value at the press,
// and the other keeps what an earlier event gave it.
TEST_F (MiniDisplay, EachDragEventChoosesTheAxisFromTheWholeMovement)
{
    press ({ 70, 20 });
    dragBy (120, 0);   // time 4.86
    dragBy (10, -90);  // curve 0.25; the time keeps its last value
    dragBy (-60, 30);  // time 2.43 * 2^-0.5; the curve keeps 0.25
    release();
    // About 1.72 seconds, counted from the 2.43 at the press. Counting from the 4.86 of the first
    // event would give about 3.44.
    EXPECT_NEAR (value ("dropTime"), 2.43f / std::sqrt (2.0f), 5.0e-3f);
    EXPECT_NEAR (value ("curve"), 0.25f, 1.0e-4f);
}

// A press opens gestures on both parameters, since the axis is not known yet, and the release
// closes them in reverse order.
TEST_F (MiniDisplay, PressAndReleaseOpensAndClosesBothGesturesAndWritesNothing)
{
    press ({ 70, 20 });
    EXPECT_TRUE (display->isDragging());
    release();
    EXPECT_FALSE (display->isDragging());

    const int curve = parameter ("curve")->getParameterIndex();
    const int time = parameter ("dropTime")->getParameterIndex();
    const std::vector<std::pair<int, bool>> expected { { curve, true }, { time, true }, { time, false }, { curve, false } };
    EXPECT_EQ (log.events, expected);
    // No set() call is made in this test, so a count other than zero would come from the display.
    EXPECT_EQ (log.writes, 0);
}

TEST_F (MiniDisplay, PopupClicksOnlyCallBack)
{
    // A left click with Control held must act just like a right click.
    for (const auto mods : { rightButton(), leftButton (juce::ModifierKeys::ctrlModifier) })
    {
        press ({ 70, 20 }, mods);
        EXPECT_FALSE (display->isDragging());
        dragBy (100, 0, mods);
        dragBy (100, 0); // even a left drag after it: no press was taken
        // A release without an accepted press must not produce a gesture end, which the empty
        // event list below confirms.
        release();
    }
    // One call for each of the two presses, and none for the drags or releases that follow them.
    EXPECT_EQ (rightClicks, 2);
    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (log.writes, 0);

    display->onRightClick = nullptr; // an empty callback is skipped
    press ({ 70, 20 }, rightButton());
    EXPECT_FALSE (display->isDragging());
}

// The press is a plain left one and opens the gestures, but drag events that carry the right
// button or Control are ignored.
TEST_F (MiniDisplay, DragWithTheRightButtonOrControlHeldChangesNothing)
{
    press ({ 70, 20 });
    dragBy (120, 0, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier));
    dragBy (120, 0, leftButton (juce::ModifierKeys::ctrlModifier));
    dragBy (0, 90, rightButton());
    release();
    EXPECT_EQ (log.writes, 0);
    // Ignoring the drags must not lose the release: both gestures still have to close.
    EXPECT_EQ (log.ends(), 2);
}

TEST_F (MiniDisplay, DragKeepsToTheParameterTakenAtThePressWhenSyncFlipsMidway)
{
    // Free at the press: automation turns sync on, the drag still writes seconds.
    press ({ 70, 20 });
    set ("dropSync", 1.0f);
    // Doubles 2.43 to 4.86 seconds. Had the drag switched to divisions, 120 / 18 would round to 7
    // and move the index from 6 to 13.
    dragBy (120, 0);
    release();
    EXPECT_NEAR (value ("dropTime"), 4.86f, 1.0e-2f);
    EXPECT_EQ (value ("dropDivision"), 6.0f);

    // Synced at the press: sync goes off, the drag still writes a division index.
    press ({ 70, 20 });
    set ("dropSync", 0.0f);
    // Two steps of 18 pixels, from 6 to 8. Had the drag switched to seconds, 36 pixels would have
    // taken the time from 4.86 to about 5.98.
    dragBy (36, 0);
    release();
    EXPECT_EQ (value ("dropDivision"), 8.0f);
    EXPECT_NEAR (value ("dropTime"), 4.86f, 1.0e-2f);
}

TEST_F (MiniDisplay, DestroyedMidDragClosesItsGestures)
{
    press ({ 70, 20 });
    dragBy (50, 0);
    EXPECT_EQ (log.begins(), 2);
    EXPECT_EQ (log.ends(), 0);
    // No release was sent, so the two ends must come from the display's destruction. The log is
    // still registered at this point and records them.
    display.reset();
    EXPECT_EQ (log.ends(), 2);
}

TEST_F (MiniDisplay, WholeDragIsOneUndoStep)
{
    // An earlier edit that the tree has not filed yet stays a step of its own.
    set ("curve", -0.5f);
    // Copying the state writes pending parameter values into the tree, so the curve edit lands in
    // the current transaction before the next one begins.
    processor.apvts.copyState();
    processor.undoManager.beginNewTransaction();
    // Left pending on purpose: the press has to file this edit as its own step, or the first undo
    // would take it back together with the drag.
    set ("dropTime", 3.0f);

    press ({ 70, 20 });
    dragBy (120, 0);
    dragBy (0, -45);
    // The last vertical event decides the curve: -0.5 + 90 / 90 = 0.5. The time keeps the 6.0 from
    // the first event.
    dragBy (5, -90);
    release();
    EXPECT_NEAR (value ("dropTime"), 6.0f, 1.0e-2f);
    EXPECT_NEAR (value ("curve"), 0.5f, 1.0e-4f);

    // One undo has to take back both the time and the curve, though three drag events wrote them.
    EXPECT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (value ("dropTime"), 3.0f, 1.0e-3f);
    EXPECT_NEAR (value ("curve"), -0.5f, 1.0e-4f);

    // Takes back the pending edit to 3.0 alone. The curve stays at -0.5 because it belongs to the
    // transaction before.
    EXPECT_TRUE (processor.undoManager.undo());
    EXPECT_NEAR (value ("dropTime"), 2.43f, 1.0e-3f);
    EXPECT_NEAR (value ("curve"), -0.5f, 1.0e-4f);

    EXPECT_TRUE (processor.undoManager.redo());
    EXPECT_TRUE (processor.undoManager.redo());
    EXPECT_NEAR (value ("dropTime"), 6.0f, 1.0e-2f);
    EXPECT_NEAR (value ("curve"), 0.5f, 1.0e-4f);
}

//==============================================================================
TEST (MiniDisplayShapes, CurveFamiliesTravelAsDrawn)
{
    // The exponent is 2 to the power 2.5 times the curve, so a curve of 0 gives a straight line
    // and the ends give about 0.177 and 5.66.
    const float e = std::pow (2.0f, -1.875f); // curve -0.75: exponent about 0.27
    for (const float t : { 0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f })
    {
        EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (0, -0.75f, t), std::pow (t, e), 1.0e-6f) << t;
        // Families 1 and 3 are straight lines and take no notice of the curve value.
        EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (1, -0.75f, t), t, 1.0e-6f) << t;
        // Family 2 is family 0 turned upside down, just as 3 is to 1 and 5 is to 4.
        EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (2, -0.75f, t), 1.0f - std::pow (t, e), 1.0e-6f) << t;
        EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (3, 0.3f, t), 1.0f - t, 1.0e-6f) << t;
        EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (4, 0.0f, t) + ZorvMiniDisplay::trajectoryTravel (5, 0.0f, t), 1.0f, 1.0e-6f) << t;
    }
    EXPECT_GT (ZorvMiniDisplay::trajectoryTravel (0, -0.75f, 0.05f), 0.44f); // falls steeply at first
    EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (0, 1.0f, 0.5f), std::pow (0.5f, std::pow (2.0f, 2.5f)), 1.0e-6f);
    EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (0, -1.0f, 0.5f), std::pow (0.5f, 0.177f), 1.0e-3f);
    // A curve below -1 is treated as -1.
    EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (0, -5.0f, 0.5f), ZorvMiniDisplay::trajectoryTravel (0, -1.0f, 0.5f), 1.0e-6f);
    EXPECT_NEAR (ZorvMiniDisplay::trajectoryTravel (4, 1.0f, 0.5f), 0.62f, 1.0e-6f); // the S bends with the curve
    // Family numbers outside 0 to 5 fall to the nearest end.
    EXPECT_EQ (ZorvMiniDisplay::trajectoryTravel (9, 0.0f, 0.3f), ZorvMiniDisplay::trajectoryTravel (5, 0.0f, 0.3f));
    EXPECT_EQ (ZorvMiniDisplay::trajectoryTravel (-3, 0.0f, 0.3f), ZorvMiniDisplay::trajectoryTravel (0, 0.0f, 0.3f));
}

TEST (MiniDisplayShapes, OscillatorTracesStayInRangeAndRunFourCycles)
{
    for (int wave = 0; wave <= 9; ++wave)
        for (int i = 0; i <= 400; ++i)
        {
            const float t = (float) i / 400.0f;
            const float s = ZorvMiniDisplay::waveTrace (wave, t);
            EXPECT_GE (s, -1.0f) << wave;
            EXPECT_LE (s, 1.0f) << wave;
            // Four cycles fill t from 0 to 1, so one cycle is 0.25 and later points would have no
            // partner inside the range.
            if (i <= 300) // one cycle later
            {
                EXPECT_NEAR (s, ZorvMiniDisplay::waveTrace (wave, t + 0.25f), 2.0e-3f) << wave << " at " << t;
            }
        }

    struct Probe { int wave; float t, s; };
    // The position within a cycle is the fraction of 4t. Wave 3 is therefore probed at 0.4 and 0.6
    // of a cycle, on both sides of its switch, and wave 5 at 0.2 and 0.28.
    const Probe probes[] = {
        { 0, 0.0625f, 1.0f }, { 1, 0.125f, 1.0f }, { 1, 0.0f, -1.0f }, { 2, 0.0f, -1.0f }, { 3, 0.1f, 1.0f }, { 3, 0.15f, -1.0f },
        { 5, 0.05f, 1.0f }, { 5, 0.07f, -1.0f }, { 6, 0.03f, 1.0f }, { 6, 0.032f, -1.0f },
        { 7, 0.0f, 0.0f },    // fold(1) = 0
        { 7, 0.0625f, -0.35f }, // fold(3.35) = 3 - 3.35
        { 8, 0.0625f, 0.76f }, { 9, 0.0625f, 0.44f },
    };
    for (const auto& p : probes)
        EXPECT_NEAR (ZorvMiniDisplay::waveTrace (p.wave, p.t), p.s, 1.0e-3f) << p.wave << " at " << p.t;
}

//==============================================================================
TEST_F (MiniDisplay, TrajectoryIsDrawnWhereItsFamilyRuns)
{
    display->setSize (306, 102);
    // One less than the size in pixels. The probes below use the same drawing area to turn t and
    // travel into coordinates.
    const float w = 305.0f, h = 101.0f;
    set ("waveform", 0.0f);

    for (const int family : { 0, 1, 3 })
    {
        set ("dropShape", (float) family);
        const auto image = paintAlone (*display);
        for (const float t : { 0.3f, 0.5f, 0.62f, 0.8f, 0.95f })
        {
            const float x = 3.5f + t * (w - 6.0f);
            // Travel counts downwards: 0 is the top of the area and 1 the bottom, with 3.5 pixels
            // of margin at the near edge.
            const float y = 3.5f + ZorvMiniDisplay::trajectoryTravel (family, -0.75f, t) * (h - 6.0f);
            EXPECT_TRUE (nearPoint (image, x, y, isTrajectoryColour)) << "family " << family << " t " << t;

            // Well above or below the line (inside the frame) there is no trajectory.
            const float away = y > h / 2.0f ? y - 20.0f : y + 20.0f;
            EXPECT_FALSE (nearPoint (image, x, away, isTrajectoryColour)) << "family " << family << " t " << t;
        }
    }

    // The default exponential family at -0.75 is already past half way at a tenth
    // of the time; the straight one is at a tenth.
    set ("dropShape", 0.0f);
    auto image = paintAlone (*display);
    const float x10 = 3.5f + 0.1f * (w - 6.0f);
    // 0.1 to the power 0.27 is about 0.534, which puts the line near row 54, while the straight
    // family is near row 13.
    EXPECT_TRUE (nearPoint (image, x10, 3.5f + 0.534f * (h - 6.0f), isTrajectoryColour));
    EXPECT_FALSE (nearPoint (image, x10, 3.5f + 0.1f * (h - 6.0f), isTrajectoryColour));
    set ("dropShape", 1.0f);
    image = paintAlone (*display);
    EXPECT_TRUE (nearPoint (image, x10, 3.5f + 0.1f * (h - 6.0f), isTrajectoryColour));
    EXPECT_FALSE (nearPoint (image, x10, 3.5f + 0.534f * (h - 6.0f), isTrajectoryColour));
}

TEST_F (MiniDisplay, BackgroundGridAndFrame)
{
    display->setSize (306, 102);
    set ("dropShape", 1.0f);
    const auto image = paintAlone (*display);

    const auto inside = image.getPixelAt (150, 8); // clear of grid, centre line, wave and trajectory
    EXPECT_NEAR (inside.getAlpha(), 0xe6, 2);
    EXPECT_NEAR (inside.getRed(), 0x0c, 3);
    EXPECT_NEAR (inside.getBlue(), 0x1d, 3);

    // The first of the quarter lines: 0.5 + 76.25 is cut to column 76. Comparing with a column two
    // pixels away tests the contrast, not an exact colour.
    const int gridX = (int) (0.5f + 305.0f / 4.0f);
    EXPECT_GT (image.getPixelAt (gridX, 92).getRed(), image.getPixelAt (gridX + 2, 92).getRed() + 10);
    const int centreY = juce::roundToInt (101.0f / 2.0f + 0.5f);
    EXPECT_GT (image.getPixelAt (40, centreY).getGreen(), image.getPixelAt (40, centreY + 4).getGreen() + 4);

    EXPECT_GT (image.getPixelAt (150, 0).getBlue(), 200); // the outline
    EXPECT_GT (image.getPixelAt (0, 50).getBlue(), 200);
}

TEST_F (MiniDisplay, CatSampleShowsItsRegionOnceAcrossTheWidth)
{
    display->setSize (306, 102);
    const float w = 305.0f, h = 101.0f;
    set ("dropShape", 1.0f);
    set ("waveform", 10.0f);
    const auto image = paintAlone (*display);

    int checked = 0;
    for (int i = 5; i < 71; i += 6) // inner points: a flat end stops half way into the last pixel
    {
        // The region is spread over 72 points, so t runs in steps of 1 / 71, and the loop visits
        // 11 of them, from 5 to 65.
        const float t = (float) i / 71.0f;
        const float s = processor.getCatSampleDisplayValue (10, t);
        const float x = 3.5f + t * (w - 6.0f);
        // The trace swings by a fifth of the height, about 20 pixels, around a centre at row 51.
        // Positive samples go up.
        const float y = h / 2.0f + 0.5f - 0.2f * h * s;
        if (std::abs (y - (3.5f + t * (h - 6.0f))) < 8.0f)
            continue; // where the trajectory crosses the trace
        EXPECT_TRUE (nearPoint (image, x, y, isWaveColour)) << t;
        ++checked;
    }
    // Guards against a run in which the crossing rule skips so many points that little is tested.
    EXPECT_GE (checked, 6);

    // A sample that did not load shows a flat line at the centre.
    processor.engine.catSamples[0].audio.setSize (0, 0);
    const auto flat = paintAlone (*display);
    const float centre = h / 2.0f + 0.5f;
    // Leaves out 0.5, where the straight trajectory crosses the centre line and would cover the
    // flat trace.
    for (const float t : { 0.1f, 0.3f, 0.7f, 0.9f })
    {
        EXPECT_TRUE (nearPoint (flat, 3.5f + t * (w - 6.0f), centre, isWaveColour)) << t;
        EXPECT_FALSE (nearPoint (flat, 3.5f + t * (w - 6.0f), centre - 12.0f, isWaveColour)) << t;
    }
}

TEST_F (MiniDisplay, RepaintsOnlyWhenWhatItDrawsChanged)
{
    EXPECT_TRUE (display->drawnValuesChanged()) << "never painted yet";
    paintAlone (*display);
    EXPECT_FALSE (display->drawnValuesChanged());

    // The drop time does not change the picture; the curve, its family and the waveform do.
    set ("dropTime", 5.0f);
    EXPECT_FALSE (display->drawnValuesChanged());
    // The list names what the picture depends on. A newly drawn parameter needs an entry here, or
    // a missed repaint would go unnoticed.
    for (const auto& [id, value] : { std::pair { "curve", 0.3f }, { "dropShape", 2.0f }, { "waveform", 12.0f } })
    {
        set (id, value);
        EXPECT_TRUE (display->drawnValuesChanged()) << id;
        paintAlone (*display);
        EXPECT_FALSE (display->drawnValuesChanged()) << id;
    }
}
