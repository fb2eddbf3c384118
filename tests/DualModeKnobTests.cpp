/*
 * Tests a knob that shows one of two parameters and swaps between them on a right-click, working
 * on a real processor. Values change from the host side through hostSet, or from the user's side
 * through mouse events, slider moves and typed text, and the results are read back from the
 * processor. What the knob learns by polling needs a pollUiState call after the change. Tests of
 * undo call freshHistory once their starting values are in place, so that the history holds their
 * own edits alone.
 */
#include "ControlsTestSupport.h"
#include "controls/DualModeKnob.h"
#include "controls/KnobVisualProperties.h"

#include <gtest/gtest.h>

using zorvel::Level;
using zorvel::controls::PointerState;
using zorvel::test::hostSet;
using zorvel::test::leftButton;
using zorvel::test::mouseEvent;
using zorvel::test::raw;
using zorvel::test::rightButton;

namespace
{
// GoogleTest builds a new fixture for each test, so parameters, level and undo history start
// afresh. The knobs hold on to the processor; they are locals of the tests and are gone before it
// is.
struct Knobs : ::testing::Test
{
    ZorvelAudioProcessor processor;

    std::unique_ptr<DualModeKnob> make (const char* primary, const char* alt = "", const char* mode = "",
                                        const char* primaryLabel = "Primary", const char* altLabel = "Alternate")
    {
        auto knob = std::make_unique<DualModeKnob> (processor, primary, primaryLabel, alt, altLabel, mode);
        // This is the design size at scale 1, so positions used below, such as y = 61 for the
        // value row and y = 76 for the label row, are in grid units.
        knob->setBounds (0, 0, 72, 88);
        return knob;
    }

    /** Pushes what is pending into the tree and forgets the history so far. */
    void freshHistory()
    {
        // The flush has to come first: an edit still pending would otherwise reach the tree after
        // the clearing and appear as a step the test did not make.
        zorvel::controls::flushPendingEdits (processor);
        processor.undoManager.clearUndoHistory();
    }

    static void typeInto (DualModeKnob& knob, const juce::String& text)
    {
        knob.openValueEditor();
        // The text is set without notification, so the commit on the following line is what writes
        // the value.
        knob.valueEditor.setText (text, juce::dontSendNotification);
        knob.commitValueEdit();
    }

    /** The LFO 1 rate knob showing its division (the sync switch on). */
    std::unique_ptr<DualModeKnob> lfoDivisionKnob (float storedDivision)
    {
        // The switch is set before the knob is built, because the knob chooses its side from it at
        // construction.
        hostSet (processor, "lfo1Sync", 1.0f);
        hostSet (processor, "lfo1Division", storedDivision);
        return make ("lfo1Rate", "lfo1Division", "lfo1Sync");
    }

    static void moveSlider (DualModeKnob& knob, double position)
    {
        // Synchronous notification runs the listeners before setValue returns, so a test can read
        // the parameter on its next line.
        knob.slider.setValue (position, juce::sendNotificationSync);
    }

    static void rightClick (DualModeKnob& knob)
    {
        knob.slider.mouseDown (mouseEvent (knob.slider, { 20.0f, 20.0f }, rightButton));
        knob.slider.mouseUp (mouseEvent (knob.slider, { 20.0f, 20.0f }, rightButton));
    }

    // Sends the whole sequence of a real double-click, with click counts 1 and then 2, because the
    // knob treats the second press differently from the first.
    static void leftDoubleClick (DualModeKnob& knob, juce::ModifierKeys mods = leftButton)
    {
        const juce::Point<float> at { 20.0f, 20.0f };
        knob.slider.mouseDown (mouseEvent (knob.slider, at, mods, 1));
        knob.slider.mouseUp (mouseEvent (knob.slider, at, mods, 1));
        knob.slider.mouseDown (mouseEvent (knob.slider, at, mods, 2));
        knob.slider.mouseUp (mouseEvent (knob.slider, at, mods, 2));
        knob.slider.mouseDoubleClick (mouseEvent (knob.slider, at, mods, 2));
    }
};

// A pointer state for pollUiState: button down at a point in the knob's own coordinates.
PointerState pressAt (int x, int y) { return { true, { x, y } }; }
PointerState released() { return { false, { -1, -1 } }; }
} // namespace

TEST_F (Knobs, LfoDivisionKnobPutsTheShortestDivisionAtItsLeftEnd)
{
    // Stored index 19, the shortest division, sits at position 0, and the others move up by one:
    // index = (position + 19) mod 20, so position 7 writes 6 and position 19 writes 18.
    auto knob = lfoDivisionKnob (19.0f);
    ASSERT_TRUE (knob->isManualDivisionSlider());
    EXPECT_EQ (knob->slider.getValue(), 0.0);

    struct Step { double position; float index; };
    for (const auto& step : { Step { 1.0, 0.0f }, Step { 19.0, 18.0f }, Step { 7.0, 6.0f }, Step { 0.0, 19.0f } })
    {
        moveSlider (*knob, step.position);
        EXPECT_EQ (raw (processor, "lfo1Division"), step.index) << step.position;
    }

    // Each division is one equal step of the knob, also after a swap from the skewed rate.
    hostSet (processor, "lfo1Sync", 0.0f);
    // Built with the switch off, this knob starts on the rate. Swapping must replace the rate's
    // skewed range with an even one of 19 steps, or the divisions would crowd together at one end.
    auto rateFirst = make ("lfo1Rate", "lfo1Division", "lfo1Sync");
    rateFirst->handleRightClick();
    ASSERT_TRUE (rateFirst->isManualDivisionSlider());
    EXPECT_EQ (raw (processor, "lfo1Sync"), 1.0f);
    EXPECT_EQ (rateFirst->slider.getInterval(), 1.0);
    for (int position = 0; position <= 19; ++position)
        EXPECT_NEAR (rateFirst->slider.valueToProportionOfLength (position), position / 19.0, 1.0e-9) << position;
}

TEST_F (Knobs, HandBoundDivisionFollowsTheParameterExceptWhileHeld)
{
    hostSet (processor, "lfo2Sync", 1.0f);
    auto knob = make ("lfo2Rate", "lfo2Division", "lfo2Sync");

    // No attachment moves this slider, so the host's change shows up at the next poll: index 4
    // becomes position 5.
    hostSet (processor, "lfo2Division", 4.0f);
    knob->pollUiState (released());
    EXPECT_EQ (knob->slider.getValue(), 5.0);
    EXPECT_EQ (raw (processor, "lfo2Division"), 4.0f); // following writes nothing back

    // While the user holds the slider, the knob leaves it where the hand puts it.
    knob->slider.mouseDown (mouseEvent (knob->slider, { 20.0f, 20.0f }, leftButton));
    ASSERT_TRUE (knob->slider.isInGesture());
    hostSet (processor, "lfo2Division", 10.0f);
    knob->pollUiState (pressAt (20, 20));
    // The parameter holds 10 by now, yet the slider stays at 5 under the hand. The first poll
    // after the release catches up, to 11.
    EXPECT_EQ (knob->slider.getValue(), 5.0);
    knob->slider.mouseUp (mouseEvent (knob->slider, { 20.0f, 20.0f }, leftButton));
    knob->pollUiState (released());
    EXPECT_EQ (knob->slider.getValue(), 11.0);
}

TEST_F (Knobs, WaveformRangeFollowsTheLevelWithoutTouchingTheStoredChoice)
{
    hostSet (processor, "waveform", 15.0f);
    auto knob = make ("startPitch", "waveform");
    // Setting the flag by hand and binding again shows the second parameter without going through
    // a right-click.
    knob->alternate = true;
    knob->attachCurrent();

    EXPECT_EQ (knob->slider.getMaximum(), 9.0);
    // The stored choice 15 lies beyond the base level's last position 9, so the slider rests at
    // its end. Writing that 9 back would lose the choice the cat level needs again below.
    EXPECT_EQ (knob->slider.getValue(), 9.0);
    EXPECT_EQ (raw (processor, "waveform"), 15.0f);

    zorvel::test::setLevel (processor, Level::cat);
    knob->pollUiState (released());
    EXPECT_EQ (knob->slider.getMaximum(), 29.0);
    EXPECT_EQ (knob->slider.getValue(), 15.0);

    // Moving the knob writes the real choice through the attachment.
    moveSlider (*knob, 22.0);
    EXPECT_EQ (raw (processor, "waveform"), 22.0f);

    zorvel::test::setLevel (processor, Level::base);
    knob->pollUiState (released());
    EXPECT_EQ (knob->slider.getMaximum(), 9.0);
    EXPECT_EQ (raw (processor, "waveform"), 22.0f);
    EXPECT_EQ (knob->displayValue(), "H3");
}

TEST_F (Knobs, ModeParameterDecidesTheStartAndRecordsEachSwapAsOneUndoStep)
{
    // The threshold, with a continuous parameter standing in as the mode parameter.
    hostSet (processor, "filterMix", 0.5f);
    // The knobs are temporaries, since the side chosen at construction is all that counts. 0.5
    // itself already means alternate, 0.49 does not, and an unknown mode parameter leaves the knob
    // on its primary.
    EXPECT_TRUE (make ("reverbSize", "reverbBend", "filterMix")->alternate);
    hostSet (processor, "filterMix", 0.49f);
    EXPECT_FALSE (make ("reverbSize", "reverbBend", "filterMix")->alternate);
    EXPECT_FALSE (make ("reverbSize", "reverbBend", "noSuchParameter")->alternate);

    freshHistory();
    auto knob = make ("reverbSize", "reverbBend", "reverbSizeAlt");
    std::vector<std::pair<bool, float>> told;
    // The callback notes the mode parameter as it stands during the call, which is how the order
    // of writing and telling can be checked afterwards.
    knob->onAlternateChanged = [&] (bool on) { told.push_back ({ on, raw (processor, "reverbSizeAlt") }); };

    rightClick (*knob);
    EXPECT_TRUE (knob->alternate);
    EXPECT_EQ (knob->exposedId(), "reverbBend");
    EXPECT_TRUE ((bool) knob->slider.getProperties()["zorvAlt"]);
    rightClick (*knob);
    rightClick (*knob);
    EXPECT_EQ (raw (processor, "reverbSizeAlt"), 1.0f);

    // The callback hears of each swap after the mode parameter was written.
    ASSERT_EQ (told.size(), 3u);
    EXPECT_EQ (told[0], std::make_pair (true, 1.0f));
    EXPECT_EQ (told[1], std::make_pair (false, 0.0f));
    EXPECT_EQ (told[2], std::make_pair (true, 1.0f));

    // A knob built afterwards (a reopened window) starts swapped.
    EXPECT_TRUE (make ("reverbSize", "reverbBend", "reverbSizeAlt")->alternate);

    // One undo step per swap.
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_EQ (raw (processor, "reverbSizeAlt"), 0.0f);
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_EQ (raw (processor, "reverbSizeAlt"), 1.0f);
    EXPECT_TRUE (zorvel::controls::redoLastEdit (processor));
    EXPECT_EQ (raw (processor, "reverbSizeAlt"), 0.0f);
}

TEST_F (Knobs, RightClickOnAKnobWithoutAlternateDoesNothing)
{
    auto knob = make ("gyrabbleSparkSpeed");
    int calls = 0;
    knob->onAlternateChanged = [&] (bool) { ++calls; };
    const double before = knob->slider.getValue();

    rightClick (*knob);
    // A left press with Control held must do nothing here either, and must not begin a drag.
    knob->slider.mouseDown (mouseEvent (knob->slider, { 20.0f, 20.0f }, zorvel::test::controlLeft));

    EXPECT_FALSE (knob->alternate);
    EXPECT_EQ (calls, 0);
    EXPECT_EQ (knob->slider.getValue(), before);
    EXPECT_FALSE (knob->slider.isInGesture());
}

TEST_F (Knobs, OutputKnobSwapsItsFlagButKeepsItsParameter)
{
    // Both sides name the same parameter, so a swap changes the flag and tells the callback while
    // the slider goes on editing the output gain.
    auto knob = make ("outputGain", "outputGain", "", "Output", "Output");
    bool told = false;
    knob->onAlternateChanged = [&] (bool on) { told = on; };
    rightClick (*knob);
    EXPECT_TRUE (knob->alternate);
    EXPECT_TRUE (told);
    EXPECT_EQ (knob->exposedId(), "outputGain");
    moveSlider (*knob, -3.0);
    EXPECT_NEAR (raw (processor, "outputGain"), -3.0f, 0.01f);
}

TEST_F (Knobs, DoubleClickResetsOnlyTheExposedParameter)
{
    // Both parameters start away from their defaults, so a reset that reaches the hidden one shows
    // up.
    hostSet (processor, "filterCutoff", 500.0f);
    hostSet (processor, "filterAutoModAmount", 0.7f);
    auto knob = make ("filterCutoff", "filterAutoModAmount", "filterCutoffAlt");

    leftDoubleClick (*knob);
    EXPECT_EQ (raw (processor, "filterCutoff"), 20000.0f);
    EXPECT_NEAR (raw (processor, "filterAutoModAmount"), 0.7f, 1.0e-6f);

    knob->handleRightClick();
    // The first reset moved the cutoff to its default, so it is set to 500 again before the other
    // side is tried.
    hostSet (processor, "filterCutoff", 500.0f);
    leftDoubleClick (*knob);
    EXPECT_EQ (raw (processor, "filterAutoModAmount"), 0.0f);
    EXPECT_NEAR (raw (processor, "filterCutoff"), 500.0f, 0.01f);
}

TEST_F (Knobs, OnlyTheKnobsOwnHandlerResets)
{
    hostSet (processor, "delayFeedback", 0.6f);
    auto knob = make ("delayFeedback", "delaySmoothingL", "delayFeedbackStereoAlt");

    // Every binding re-arms the slider's own reset: it is switched off each time.
    EXPECT_FALSE (knob->slider.isDoubleClickReturnEnabled());
    knob->handleRightClick();
    EXPECT_FALSE (knob->slider.isDoubleClickReturnEnabled());
    knob->handleRightClick();
    EXPECT_FALSE (knob->slider.isDoubleClickReturnEnabled());

    // A quick right double-click swaps twice and resets nothing.
    leftDoubleClick (*knob, rightButton);
    // Two right presses are two swaps, which end where they began.
    EXPECT_FALSE (knob->alternate);
    EXPECT_NEAR (raw (processor, "delayFeedback"), 0.6f, 1.0e-6f);

    // The second press of a left double-click starts no drag of its own.
    const juce::Point<float> at { 20.0f, 20.0f };
    knob->slider.mouseDown (mouseEvent (knob->slider, at, leftButton, 2));
    EXPECT_FALSE (knob->slider.isInGesture());
    // An upward drag of 60 pixels would raise the value if the second press had started a gesture.
    knob->slider.mouseDrag (mouseEvent (knob->slider, at.translated (0.0f, -60.0f), leftButton, 2));
    EXPECT_NEAR (raw (processor, "delayFeedback"), 0.6f, 1.0e-6f);
    knob->slider.mouseUp (mouseEvent (knob->slider, at, leftButton, 2));
}

TEST_F (Knobs, LabelFollowsTheFilterType)
{
    auto cutoff = make ("filterCutoff", "filterAutoModAmount", "filterCutoffAlt", "Cutoff", "Auto Mod Amt");
    auto mix = make ("filterMix", "filterContext", "filterMixAlt", "Mix", "Context");
    mix->alternate = true;
    mix->attachCurrent();

    struct Case { float type; const char* cutoff; const char* mix; };
    for (const auto& c : { Case { 0.0f, "Cutoff", "Drive Saturation" }, Case { 6.0f, "Comb Frequency", "Comb Feedback" },
                           Case { 7.0f, "Vowel Morph", "Vowel Spread" } })
    {
        // No poll follows the change: labelText reads the filter type when it is called.
        hostSet (processor, "filterType", c.type);
        EXPECT_EQ (cutoff->labelText(), c.cutoff);
        EXPECT_EQ (mix->labelText(), c.mix);
    }

    cutoff->alternate = true;
    cutoff->attachCurrent();
    // The filter type is still 7 here, yet the second side of the cutoff knob keeps the label it
    // was built with. The mix knob is the other way round: its second side is renamed for all
    // three types tried.
    EXPECT_EQ (cutoff->labelText(), "Auto Mod Amt");
}

TEST_F (Knobs, ValueRowClickOpensTheBoxAndOnlyANewPressOutsideClosesIt)
{
    auto knob = make ("delayMix");
    knob->mouseDown (mouseEvent (*knob, { 30.0f, 76.0f }, leftButton)); // label row
    EXPECT_FALSE (knob->valueEditor.isVisible());
    knob->mouseDown (mouseEvent (*knob, { 30.0f, 61.0f }, rightButton));
    EXPECT_FALSE (knob->valueEditor.isVisible());

    // Opened by a press at the very left of the row, outside the box itself.
    knob->mouseDown (mouseEvent (*knob, { 1.0f, 61.0f }, leftButton));
    ASSERT_TRUE (knob->valueEditor.isVisible());
    EXPECT_EQ (knob->valueEditor.getText(), "0%");

    // The opening press is still down at the next tick: the box stays.
    knob->pollUiState (pressAt (1, 61));
    EXPECT_TRUE (knob->valueEditor.isVisible());
    knob->pollUiState (released());

    // A new press inside the box leaves it open; one outside closes it without a write.
    knob->valueEditor.setText ("80", juce::dontSendNotification);
    knob->pollUiState (pressAt (30, 66));
    EXPECT_TRUE (knob->valueEditor.isVisible());
    knob->pollUiState (released());
    knob->pollUiState (pressAt (30, 20));
    EXPECT_FALSE (knob->valueEditor.isVisible());
    // The typed 80 is dropped, since closing by a press outside does not commit.
    EXPECT_EQ (raw (processor, "delayMix"), 0.0f);
    knob->handleValueEditorFocusLost(); // the focus leaves afterwards: nothing more happens
    EXPECT_EQ (raw (processor, "delayMix"), 0.0f);
}

TEST_F (Knobs, OpenBoxFollowsTheValueAndARebindClosesItUncommitted)
{
    auto knob = make ("reverbMix", "reverbWidth", "reverbMixAlt");
    knob->openValueEditor();
    hostSet (processor, "reverbMix", 0.25f); // the attachment moves the slider at once
    EXPECT_EQ (knob->valueEditor.getText(), "25%");

    knob->valueEditor.setText ("75", juce::dontSendNotification);
    knob->handleRightClick();
    EXPECT_FALSE (knob->valueEditor.isVisible());
    // Focus leaves the box after the swap, when the knob is already bound to the width. A commit
    // at this point would write 75 into the wrong parameter.
    knob->handleValueEditorFocusLost();
    EXPECT_NEAR (raw (processor, "reverbMix"), 0.25f, 1.0e-6f);
    EXPECT_NEAR (raw (processor, "reverbWidth"), 1.0f, 1.0e-6f);
}

TEST_F (Knobs, LfoTargetThatPointsAtItsOwnRateReturnsToPitch)
{
    auto knob = make ("lfo4Target");
    // The slider carries the one target index its LFO may not choose, 21 for LFO 4. The step
    // target has no rate of its own and so no such mark.
    EXPECT_EQ ((int) knob->slider.getProperties()["zorvDisallowedLfoRate"], 21);
    EXPECT_FALSE (make ("stepTarget")->slider.getProperties().contains ("zorvDisallowedLfoRate"));

    hostSet (processor, "lfo4Target", 21.0f);
    // The correction is made by the poll, which returns the target to 0. Index 12 is fine for this
    // knob, but it is the forbidden one for LFO 1 in a later test.
    knob->pollUiState (released());
    EXPECT_EQ (raw (processor, "lfo4Target"), 0.0f);

    hostSet (processor, "lfo4Target", 12.0f); // another LFO's rate is allowed
    knob->pollUiState (released());
    EXPECT_EQ (raw (processor, "lfo4Target"), 12.0f);
}

TEST_F (Knobs, EveryEditIsItsOwnUndoStep)
{
    auto mix = make ("delayMix");
    auto time = make ("dropTime");
    auto division = lfoDivisionKnob (6.0f);
    // The reset below needs a value other than the default 2.43 to leave a step behind.
    hostSet (processor, "dropTime", 5.0f);
    freshHistory();

    // Typed entry, a double-click reset, a hand-bound division step and typed entry again, back to back.
    typeInto (*mix, "60");
    leftDoubleClick (*time);
    moveSlider (*division, 3.0);
    typeInto (*mix, "10");

    // Each undo takes back one edit alone, the last one first, even right after it was made.
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_NEAR (raw (processor, "delayMix"), 0.6f, 1.0e-6f);
    EXPECT_EQ (raw (processor, "lfo1Division"), 2.0f);
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_EQ (raw (processor, "lfo1Division"), 6.0f);
    EXPECT_NEAR (raw (processor, "dropTime"), 2.43f, 1.0e-5f);
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_NEAR (raw (processor, "dropTime"), 5.0f, 1.0e-5f);
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_EQ (raw (processor, "delayMix"), 0.0f);
    EXPECT_FALSE (zorvel::controls::undoLastEdit (processor));
}

TEST_F (Knobs, DragAndTypedEditsDoNotMerge)
{
    auto knob = make ("filterResonance");
    freshHistory();
    typeInto (*knob, "30");

    // A drag with the mouse right after, before the tree has had its own flush.
    const juce::Point<float> at { 20.0f, 40.0f };
    knob->slider.mouseDown (mouseEvent (knob->slider, at, leftButton));
    knob->slider.mouseDrag (mouseEvent (knob->slider, at.translated (0.0f, -40.0f), leftButton));
    knob->slider.mouseUp (mouseEvent (knob->slider, at.translated (0.0f, -40.0f), leftButton));
    // The value is now clearly above the typed 0.3, which proves that the drag took effect before
    // the undo steps are counted.
    EXPECT_GT (raw (processor, "filterResonance"), 0.35f);

    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_NEAR (raw (processor, "filterResonance"), 0.3f, 1.0e-6f);
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_EQ (raw (processor, "filterResonance"), 0.0f);
}

TEST_F (Knobs, OwnRateFixIsAnUndoStepOfItsOwn)
{
    auto target = make ("lfo1Target");
    auto depth = make ("lfo1Depth");
    freshHistory();

    typeInto (*depth, "50");
    // Index 12 is LFO 1's own rate. The host's write and the correction made by the poll fall into
    // one step, separate from the typed depth before them.
    hostSet (processor, "lfo1Target", 12.0f);
    target->pollUiState (released());
    ASSERT_EQ (raw (processor, "lfo1Target"), 0.0f);

    // Undo takes back the correction (and with it the automation it corrected), not the depth.
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_NEAR (raw (processor, "lfo1Depth"), 0.5f, 1.0e-6f);
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    EXPECT_EQ (raw (processor, "lfo1Depth"), 0.0f);
}

TEST_F (Knobs, TooltipOfKnobAndSliderFollowsTheBinding)
{
    auto knob = make ("startPitch", "waveform", "", "Start Pitch", "Waveform");
    EXPECT_TRUE (knob->getTooltip().startsWith ("Start Pitch: semitone offset"));
    EXPECT_EQ (knob->slider.getTooltip(), knob->getTooltip());
    knob->handleRightClick();
    EXPECT_TRUE (knob->getTooltip().startsWith ("Waveform: the original 10 Zorvel oscillator shapes."));
    EXPECT_EQ (knob->slider.getTooltip(), knob->getTooltip());
}

// With no parameter behind either side, the swap still changes the flag and label, the value reads
// as a plain zero, and resetting, committing and polling must all get by without one.
TEST_F (Knobs, UnknownIdentifiersLeaveTheKnobUnboundAndHarmless)
{
    auto knob = make ("noSuchThing", "norThis", "norThat", "Label", "Other");
    EXPECT_EQ (knob->displayValue(), "0.00");
    EXPECT_EQ (knob->tooltipText(), "");
    knob->handleLeftDoubleClick();
    knob->handleRightClick();
    EXPECT_TRUE (knob->alternate);
    EXPECT_EQ (knob->labelText(), "Other");
    knob->openValueEditor();
    knob->valueEditor.setText ("5", juce::dontSendNotification);
    knob->commitValueEdit();
    // There is nothing to write to, so the commit leaves the box open.
    EXPECT_TRUE (knob->valueEditor.isVisible());
    knob->pollUiState (released());
}

TEST_F (Knobs, LayoutFollowsTheDesignGrid)
{
    auto knob = make ("delayMix");
    // At this factor a dial of 58 units becomes 87 pixels, a box 64 by 14 becomes 96 by 21, and
    // the label row moves from 76 to 114.
    knob->setBounds (0, 0, 108, 132); // one and a half times the grid
    EXPECT_EQ (knob->slider.getBounds(), juce::Rectangle<int> (10, 0, 87, 87));
    EXPECT_EQ (knob->valueEditor.getBounds(), juce::Rectangle<int> (6, 92, 96, 21));
    EXPECT_EQ (knob->labelRowArea(), juce::Rectangle<int> (0, 114, 108, 16));
}

TEST_F (Knobs, SettersChangePropertiesOnlyOnARealChange)
{
    auto knob = make ("delayMix");
    auto& props = knob->slider.getProperties();
    namespace kp = zorvel::controls::knobProperties;

    // A difference of 0.00005 from the starting value is too small to count, and the property is
    // not even created. Larger changes are stored after limiting: 2.0 becomes 1.25 and -1.0
    // becomes 0.
    knob->setVisualScale (1.00005f);
    EXPECT_FALSE (props.contains (kp::visualScale));
    knob->setVisualScale (2.0f);
    EXPECT_EQ ((double) props[kp::visualScale], 1.25);
    knob->setVisualScale (-1.0f);
    EXPECT_EQ ((double) props[kp::visualScale], 0.0);

    knob->setCatMix (0.00005f);
    EXPECT_FALSE (props.contains (kp::catMix));
    knob->setCatMix (1.5f);
    EXPECT_EQ ((double) props[kp::catMix], 1.0);

    // An amount this small is stored as given, but its pulse is held at 0, so a knob that barely
    // glows is not repainted for a moving pulse.
    knob->setModulationGlow (0.0005f, 0.7f);
    EXPECT_NEAR ((double) props[kp::modAmount], 0.0005, 1.0e-9);
    EXPECT_EQ ((double) props[kp::modPulse], 0.0);
    // The pulse is kept in steps of 1/32: 0.51 x 32 = 16.32, rounded to 16, gives 0.5.
    knob->setModulationGlow (0.5f, 0.51f);
    EXPECT_EQ ((double) props[kp::modPulse], 0.5);

    // The first colour equals the one in use already, so nothing is stored. The second goes in as
    // a 64-bit number, where a full alpha byte does not turn it negative.
    knob->setOutlineColour (juce::Colour (0xff4be0ff));
    EXPECT_FALSE (props.contains (kp::outlineColour));
    knob->setOutlineColour (juce::Colour (0xffff0000));
    EXPECT_EQ ((juce::int64) props[kp::outlineColour], (juce::int64) 0xffff0000);

    knob->clearEyeFlash();
    EXPECT_FALSE (props.contains (kp::eyeOverride));
    knob->setEyeFlashColour (juce::Colour (0xff00ff00));
    EXPECT_TRUE ((bool) props[kp::eyeOverride]);
    knob->clearEyeFlash();
    // Clearing switches the override off but leaves the colour where it is, so the flag decides
    // whether the colour applies.
    EXPECT_FALSE ((bool) props[kp::eyeOverride]);
    EXPECT_EQ ((juce::int64) props[kp::eyeColour], (juce::int64) 0xff00ff00); // the colour stays

    // Each setter tells whether it changed anything (the knob repaints only then).
    auto& slider = knob->slider;
    EXPECT_TRUE (kp::setModulationGlow (slider, 0.25f, 0.5f));
    EXPECT_FALSE (kp::setModulationGlow (slider, 0.25f, 0.5f));
    EXPECT_FALSE (kp::setModulationGlow (slider, 0.25f, 0.51f)); // the same 1/32 step
    EXPECT_TRUE (kp::setEyeFlashColour (slider, juce::Colour (0xff123456)));
    EXPECT_FALSE (kp::setEyeFlashColour (slider, juce::Colour (0xff123456)));
    EXPECT_TRUE (kp::clearEyeFlash (slider));
    // The colour is the same as before, yet this counts as a change, because the clearing had
    // turned the flag off.
    EXPECT_TRUE (kp::setEyeFlashColour (slider, juce::Colour (0xff123456)));
}
