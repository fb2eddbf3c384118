// The window in motion without a display: the level switch from the Output knob and its
// cross-fade, the orb's eye animation and the bursts it throws, the delay page's stereo
// morph and its buttons, the alternate reset and the about overlay.

#include "EditorTestSupport.h"
#include "TestSupport.h"
#include "controls/KnobVisualProperties.h"
#include "controls/PageNumbers.h"
#include "controls/ZorvAboutOverlay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

using namespace zorvel;
using namespace zorvel::editor;
using zorvel::test::raw;

namespace
{
namespace props = zorvel::controls::knobProperties;

/** The window rig in a home folder of its own: the processor starts without a mode file,
    and the level switches here write theirs where no other test reads it. */
struct EditorRig : test::ScopedTemporaryHome, test::EditorRig
{
    using test::EditorRig::EditorRig;
};

// A property that was never set comes back as a void var. The helpers below build on that, reading
// it as false or as the default cyan.
juce::var sliderProperty (DualModeKnob& k, const juce::Identifier& id) { return k.slider.getProperties()[id]; }

// A knob with no stored outline counts as cyan, so a knob that was never coloured and one that was
// put back compare equal.
juce::Colour outlineOf (DualModeKnob& k)
{
    const auto v = sliderProperty (k, props::outlineColour);
    // An opaque ARGB value does not fit a signed 32-bit int, so the var is read as int64 first and
    // then cut to its low 32 bits.
    return v.isVoid() ? juce::Colour (DelayStereoMorph::cyan) : juce::Colour ((juce::uint32) (juce::int64) v);
}

/** A parameter's value as a patch holds it. */
float patchValue (const juce::ValueTree& patch, const char* id)
{
    const auto child = patch.getChildWithProperty ("id", id);
    // A missing parameter does not stop the test: the failure is recorded with its id, and the
    // invalid child then reads as 0.
    EXPECT_TRUE (child.isValid()) << id;
    return (float) (double) child["value"];
}

// A void property casts to false, so a knob whose eyes have not flashed yet needs no special case.
bool eyeFlashOn (DualModeKnob& k) { return (bool) sliderProperty (k, props::eyeOverride); }

/** The cue slots the window asked for since the last look, taken as the audio thread takes them. */
std::vector<int> takeCues (ZorvelAudioProcessor& p)
{
    // Reading a slot also clears it, in one atomic exchange, so a second call straight away finds
    // nothing. Two requests for one slot between looks count as one, and the result is in slot
    // order, not in the order of asking.
    std::vector<int> cues;
    for (int i = 0; i < 4; ++i)
        if (p.oneShotRequests[(size_t) i].exchange (false))
            cues.push_back (i);
    return cues;
}

/** Whether `c` lies above every other child of the window (the tooltip window floats above all). */
bool onTop (ZorvelAudioProcessorEditor& e, juce::Component& c)
{
    // A higher child index means nearer the front, so `c` is on top when no sibling other than the
    // tooltip window has a higher index than its own.
    for (auto* other : e.getChildren())
        if (other != &c && other != &e.tooltipWindow && e.getIndexOfChildComponent (other) > e.getIndexOfChildComponent (&c))
            return false;
    return true;
}

/** A seed whose first draw falls in the game level's rarest burst band. */
juce::int64 seedOfTheRarestBand()
{
    // Cast to unsigned, the draw spreads evenly over 2^32 values. The limit 85899346 is 2 % of
    // them, so about fifty seeds are tried on average. The search begins at 1 each time and so
    // gives the same seed on every call.
    for (juce::int64 seed = 1;; ++seed)
        if ((juce::uint32) juce::Random (seed).nextInt() < 85899346u)
            return seed;
}

/** Runs the spark overlay's step until it has no spark left (at most `limit` steps). */
int stepUntilEmpty (ZorvSparkOverlay& overlay, int limit = 2000)
{
    // The timer callback is called directly, so no message loop or real time is involved. The
    // limit turns an overlay that does not empty into a failed check instead of a hang.
    int steps = 0;
    while (! overlay.sparks.empty() && steps < limit)
    {
        overlay.timerCallback();
        ++steps;
    }
    return steps;
}
} // namespace

//==============================================================================
TEST (DelayMorphSteps, TowardStereoBlinksThenGrowsAndSwitchesAtTheEnd)
{
    // The bool handed to `step` is the parameter's present value. It stays false for the whole
    // loop because the morph itself says, through `switchStereoOn`, when the parameter should
    // change.
    DelayStereoMorph morph;
    morph.startAt (false);
    morph.request (true);

    std::vector<int> blinkTicks;
    int switchedAt = 0;
    // The morph takes 37 ticks. The bound of 40 leaves a little room and still ends the loop if
    // `animating` is never cleared.
    for (int tick = 1; tick <= 40 && morph.animating; ++tick)
    {
        const float before = morph.blend;
        const auto s = morph.step (false);
        ASSERT_TRUE (s.ran);
        if (s.eyeFlash == DelayStereoMorph::EyeFlash::on)
        {
            blinkTicks.push_back (tick);
            EXPECT_EQ (s.eyeColour, juce::Colour (DelayStereoMorph::blue));
        }
        // Comparing two bools checks both directions: the blend must stay put before
        // `growFromTick` and must grow on each tick from there on, the last one included.
        EXPECT_EQ (morph.blend > before, tick >= DelayStereoMorph::growFromTick) << tick;
        EXPECT_FALSE (s.averageIntoMono);
        if (s.switchStereoOn)
        {
            // The switch and the end of the blinking have to come in the same step, so no eye is
            // left flashing once the stereo mode is on.
            switchedAt = tick;
            EXPECT_EQ (s.eyeFlash, DelayStereoMorph::EyeFlash::off);
        }
    }
    // The list fits tick / 4 being even, up to tick 17: ticks 1 to 3 give 0, 8 to 11 give 2, 16
    // and 17 give 4. The first group is one shorter because counting starts at 1.
    EXPECT_EQ (blinkTicks, (std::vector<int> { 1, 2, 3, 8, 9, 10, 11, 16, 17 }));
    EXPECT_EQ (switchedAt, 37) << "seven ticks of blinking, thirty of growing";
    EXPECT_FLOAT_EQ (morph.blend, 1.0f);
    // The flag passed here must be the new value. A flag that disagrees with the resting state is
    // taken as a change from elsewhere and starts another morph.
    EXPECT_FALSE (morph.step (true).ran) << "idle once the parameter is on";
}

// Going to mono has two parts: the knobs shrink until tick 30, where the means are due, and the
// eyes then blink on to tick 330. Tick 331 only cleans up, so the morph is still animating long
// after the parameter has gone off.
TEST (DelayMorphSteps, TowardMonoShrinksAveragesOnceAndBlinksUntilTick330)
{
    DelayStereoMorph morph;
    morph.startAt (true);
    morph.request (false);

    int averagedAt = 0, averages = 0, lastTick = 0;
    // Stands in for the parameter. It must follow the morph's request at once, since `step`
    // compares it with the state it is heading for.
    bool modeOn = true;
    for (int tick = 1; tick <= 400 && morph.animating; ++tick)
    {
        // Taken before the step because the outline is computed from the blend the step starts
        // with. On tick 1 the blend is 1, so c is 0 and the outline is pure cyan; at blend 0 it is
        // pure red.
        const float c = juce::jlimit (0.0f, 1.0f, 1.0f - morph.blend);
        const auto s = morph.step (modeOn);
        ASSERT_TRUE (s.stereoOutline.has_value());
        EXPECT_EQ (*s.stereoOutline, juce::Colour (DelayStereoMorph::cyan).interpolatedWith (juce::Colour (DelayStereoMorph::red), c).withAlpha (1.0f))
            << tick;
        if (s.averageIntoMono)
        {
            averagedAt = tick;
            ++averages;
            modeOn = false;   // the window writes the means and turns the parameter off
        }
        // Before tick 30 the step must report `unchanged` rather than `off`: during the shrinking
        // it leaves the eyes alone instead of clearing them.
        if (tick < 30)
            EXPECT_EQ (s.eyeFlash, DelayStereoMorph::EyeFlash::unchanged) << tick;
        else if (tick <= 330)
        {
            EXPECT_EQ (s.eyeFlash, DelayStereoMorph::EyeFlash::on) << tick;
            // The colour changes every ten ticks. Tick 30 gives 3, odd, so the blinking begins
            // red; tick 40 gives 4 and blue; the last blinking tick, 330, gives 33 and red again.
            EXPECT_EQ (s.eyeColour, juce::Colour ((tick / 10) % 2 == 0 ? DelayStereoMorph::blue : DelayStereoMorph::red)) << tick;
        }
        lastTick = tick;
        // The final step has to undo both things the morph did to the knobs, the flash and the red
        // outlines, because no later step of this morph will do it.
        if (! morph.animating)
        {
            EXPECT_EQ (s.eyeFlash, DelayStereoMorph::EyeFlash::off);
            EXPECT_TRUE (s.restoreOutlines);
        }
    }
    EXPECT_EQ (averagedAt, 30);
    EXPECT_EQ (averages, 1);
    EXPECT_EQ (lastTick, 331);
    EXPECT_FLOAT_EQ (morph.blend, 0.0f);
}

TEST (DelayMorphSteps, AParameterChangedElsewhereStartsAMorphWithoutCopying)
{
    DelayStereoMorph morph;
    morph.startAt (false);
    // At rest in mono with the parameter off there is nothing to do, and `ran` tells the caller
    // so.
    EXPECT_FALSE (morph.step (false).ran);

    // The step that notices the mismatch also performs the first tick, which is why `tick` is
    // already 1 afterwards.
    const auto first = morph.step (true);   // a preset turned the stereo mode on
    EXPECT_TRUE (first.ran && morph.animating && morph.toStereo);
    EXPECT_EQ (morph.tick, 1);
    EXPECT_FLOAT_EQ (morph.target, 1.0f);

    // The reset jumps instead of animating back. The target has to return to 0 along with the
    // blend, or the state would still describe a morph toward stereo.
    morph.resetToMono();
    EXPECT_FALSE (morph.animating);
    EXPECT_FLOAT_EQ (morph.blend, 0.0f);
    EXPECT_FLOAT_EQ (morph.target, 0.0f);
}

TEST (DelayMorphSteps, KnobsGlideIntoTheEyesAndShrink)
{
    const int w = 705, h = 354;
    const auto layout = computeWindowLayout (w, h, true, 1.0f);
    // Samples of both sets: 13 and 15 belong to the mono knobs (13 to 16), 17, 20 and 24 to the
    // stereo ones (17 to 24).
    for (const int k : { 13, 15, 17, 20, 24 })
    {
        SCOPED_TRACE (k);
        const bool mono = k <= 16;
        const auto rest = layout.knobs[(size_t) k];
        const auto atMono = DelayStereoMorph::place (k, rest, 0.0f, w, h, true);
        const auto atStereo = DelayStereoMorph::place (k, rest, 1.0f, w, h, true);
        // The two sets move in opposite directions. A mono knob rests at blend 0 and is gone at
        // blend 1, a stereo knob the other way round, so `home` and `away` let one set of checks
        // serve both.
        const auto& home = mono ? atMono : atStereo;
        const auto& away = mono ? atStereo : atMono;
        EXPECT_EQ (home.bounds, rest);
        EXPECT_FLOAT_EQ (home.visualScale, 1.0f);
        EXPECT_TRUE (home.visible);
        EXPECT_FLOAT_EQ (away.visualScale, 0.0f);
        EXPECT_FALSE (away.visible);

        const auto point = DelayStereoMorph::morphPoint (k, w, h);
        // Bounds are whole pixels while the morph point is a float, hence the tolerance of one
        // pixel.
        EXPECT_NEAR ((float) away.bounds.getCentreX(), point.x, 1.0f);
        EXPECT_NEAR ((float) away.bounds.getCentreY(), point.y, 1.0f);
        // The component keeps its full width even when it has vanished. The shrinking is carried
        // by `visualScale` alone, so code that reads the bounds must not take them for the drawn
        // size.
        EXPECT_EQ (away.bounds.getWidth(), rest.getWidth());

        const auto half = DelayStereoMorph::place (k, rest, 0.5f, w, h, true);
        // Halfway through, both sets are at half size, since the scale is the blend for one and
        // one minus the blend for the other.
        EXPECT_FLOAT_EQ (half.visualScale, 0.5f);
        EXPECT_FALSE (DelayStereoMorph::place (k, rest, 0.5f, w, h, false).visible) << "only on the DELAY page";
    }
    // The knobs do not share one vanishing point: 14 heads for a point further left than 16 does.
    EXPECT_LT (DelayStereoMorph::morphPoint (14, w, h).x, DelayStereoMorph::morphPoint (16, w, h).x);
}

//==============================================================================
TEST (EditorDelayMorph, MonoToStereoCopiesTheMonoSoundAndSwitchesAtTheEnd)
{
    EditorRig rig (Level::cat);
    auto& p = rig.p();
    // Four different values, one of them negative, so a copy that mixed up two parameters would
    // show.
    for (const auto& [id, v] : { std::pair { "delayTime", 0.8f }, { "delayMix", 0.4f }, { "delayFeedback", 0.6f }, { "delayDjFilter", -0.3f } })
        test::hostSet (p, id, v);
    rig.e().setPage (Page::DELAY);
    // Kept for the end of the test, where the second undo has to bring back exactly this value.
    const float rightTimeBefore = raw (p, "delayTimeR");

    rig.knob (15).handleRightClick();   // "Stereo Mode"
    // Checked before any tick: the copy is made by the click itself. Both sides therefore hold the
    // mono sound long before the stereo mode is switched on at the end of the morph.
    for (const auto& [id, v] : { std::pair { "delayTime", 0.8f }, { "delayMix", 0.4f }, { "delayFeedback", 0.6f }, { "delayDjFilter", -0.3f } })
        for (const char* side : { "L", "R" })
            EXPECT_NEAR (raw (p, (juce::String (id) + side).toRawUTF8()), v, 1.0e-3f) << id << side;
    EXPECT_TRUE (rig.e().delayMorph.animating);
    EXPECT_TRUE (rig.knob (15).alternate);

    int ticks = 0;
    while (rig.e().delayMorph.animating && ticks < 100)
    {
        EXPECT_LT (raw (p, "delayStereoMode"), 0.5f) << "the parameter waits for the end of the morph";
        rig.tick();
        ++ticks;
        if (ticks == 1)
        {
            EXPECT_TRUE (eyeFlashOn (rig.knob (20))) << "the delay knobs' eyes blink, shown or not";
        }
    }
    // The same 37 ticks as the bare morph takes, so the window runs one morph step for each of its
    // own ticks.
    EXPECT_EQ (ticks, 37);
    EXPECT_GE (raw (p, "delayStereoMode"), 0.5f);
    EXPECT_FALSE (eyeFlashOn (rig.knob (20)));
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 17, 18, 19, 20, 21, 22, 23, 24 }));
    // After the window has turned the parameter on itself, further ticks must not mistake that for
    // a change from outside and start a new morph.
    rig.tick (5);
    EXPECT_FALSE (rig.e().delayMorph.animating) << "in step with the parameter";

    // One undo step for the copy, one for the switch.
    ASSERT_TRUE (controls::undoLastEdit (p));
    // Undo goes back newest first. The first step takes back only the switch, so the right side
    // still holds the copied 0.8; the second takes back the copy.
    EXPECT_LT (raw (p, "delayStereoMode"), 0.5f);
    EXPECT_NEAR (raw (p, "delayTimeR"), 0.8f, 1.0e-4f);
    ASSERT_TRUE (controls::undoLastEdit (p));
    EXPECT_NEAR (raw (p, "delayTimeR"), rightTimeBefore, 1.0e-4f);
    EXPECT_NEAR (raw (p, "delayMixL"), 0.0f, 1.0e-4f);
}

TEST (EditorDelayMorph, StereoToMonoWritesTheMeansOnceAndBlinksUntilTheEnd)
{
    // The stereo values are set in the rig's set-up callback, and the stereo knobs are then shown
    // as soon as the page is opened, with no morph to wait for.
    EditorRig rig (Level::cat, [] (ZorvelAudioProcessor& p)
    {
        test::hostSet (p, "delayStereoMode", 1.0f);
        for (const auto& [id, v] : { std::pair { "delayTimeL", 0.2f }, { "delayTimeR", 1.0f }, { "delayMixL", 0.2f }, { "delayMixR", 0.6f },
                                     { "delayFeedbackL", 0.1f }, { "delayFeedbackR", 0.5f }, { "delayDjFilterL", -0.5f }, { "delayDjFilterR", 0.3f } })
            test::hostSet (p, id, v);
    });
    auto& p = rig.p();
    rig.e().setPage (Page::DELAY);
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 17, 18, 19, 20, 21, 22, 23, 24 }));

    // Counts notifications instead of comparing values, because writing the same mean again on a
    // later tick would leave the value at 0.6 and go unnoticed.
    struct Writes : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override {}
        int count = 0;
    } timeWrites;
    p.apvts.getParameter ("delayTime")->addListener (&timeWrites);

    rig.knob (19).handleRightClick();   // "Normal"
    EXPECT_FALSE (rig.knob (19).alternate) << "the L Mix knob goes back to its mix";
    // Stops one tick short of the averaging at tick 30, so the parameter must still be on and the
    // outlines well on their way to red.
    rig.tick (29);
    EXPECT_GE (raw (p, "delayStereoMode"), 0.5f);
    const auto shrinking = outlineOf (rig.knob (22));
    EXPECT_GT (shrinking.getRed(), shrinking.getGreen() + 100) << "shrinking stereo knobs turn red";
    rig.tick();
    EXPECT_LT (raw (p, "delayStereoMode"), 0.5f);
    // The means of the two sides: (0.2 + 1.0) / 2 = 0.6 for the time, (0.2 + 0.6) / 2 = 0.4 for
    // the mix, (0.1 + 0.5) / 2 = 0.3 for the feedback and (-0.5 + 0.3) / 2 = -0.1 for the filter.
    EXPECT_NEAR (raw (p, "delayTime"), 0.6f, 1.0e-4f);
    EXPECT_NEAR (raw (p, "delayMix"), 0.4f, 1.0e-3f);
    EXPECT_NEAR (raw (p, "delayFeedback"), 0.3f, 1.0e-3f);
    EXPECT_NEAR (raw (p, "delayDjFilter"), -0.1f, 1.0e-3f);
    // The mono knobs are already shown at tick 30, while the morph goes on for another 301 ticks
    // just to blink.
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 13, 14, 15, 16 }));

    // Brings the count to tick 330, the last one that blinks; the single tick after it is the
    // 331st, which ends the morph.
    rig.tick (300);
    EXPECT_TRUE (rig.e().delayMorph.animating);
    EXPECT_TRUE (eyeFlashOn (rig.knob (13)));
    rig.tick (1);
    EXPECT_FALSE (rig.e().delayMorph.animating);
    EXPECT_FALSE (eyeFlashOn (rig.knob (13)));
    EXPECT_EQ (outlineOf (rig.knob (22)), juce::Colour (DelayStereoMorph::cyan));
    EXPECT_EQ (timeWrites.count, 1) << "the means are written once";
    // The parameter holds a plain pointer to the listener, and `timeWrites` is destroyed before
    // the rig is, so it must be taken off the parameter first.
    p.apvts.getParameter ("delayTime")->removeListener (&timeWrites);
}

TEST (EditorDelayMorph, AResizeMidMorphPlacesTheKnobsAtRestUntilTheNextStep)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    e.setPage (Page::DELAY);
    e.requestDelayStereoMode (true);
    // Seven ticks of blinking and fifteen of the thirty growing ticks. The exact blend does not
    // matter, only that it is well away from both ends, where a knob's place would equal its rest
    // place.
    rig.tick (22);   // half grown
    ASSERT_GT (e.delayMorph.blend, 0.3f);
    ASSERT_LT (e.delayMorph.blend, 0.7f);

    e.applyUiScale (200);
    // The expected layout is computed from the window's new size. Both a stereo and a mono knob
    // are compared, since mid-morph neither would be at its rest place.
    const auto layout = computeWindowLayout (e.getWidth(), e.getHeight(), true, 1.0f);
    EXPECT_EQ (rig.knob (17).getBounds(), layout.knobs[17]);
    EXPECT_EQ (rig.knob (14).getBounds(), layout.knobs[14]);

    rig.tick();
    // The blend is read after the tick, because the tick moves it on before it places the knobs.
    const auto placed = DelayStereoMorph::place (17, layout.knobs[17], e.delayMorph.blend, e.getWidth(), e.getHeight(), true);
    EXPECT_EQ (rig.knob (17).getBounds(), placed.bounds);
    // Without this the check above could pass with a knob that was simply left at rest.
    EXPECT_NE (rig.knob (17).getBounds(), layout.knobs[17]);
    EXPECT_NEAR ((float) (double) sliderProperty (rig.knob (17), props::visualScale), e.delayMorph.blend, 1.0e-3f);
}

TEST (EditorDelayMorph, FreeSyncAndPingPongButtons)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    auto& p = rig.p();
    e.setPage (Page::DELAY);
    EXPECT_EQ (e.freeSyncButton.getButtonText(), "FREE");
    EXPECT_EQ (e.pingPongButton.getButtonText(), "PING PONG");

    // `triggerClick` only posts the click, so the message loop has to run for a moment before its
    // effect can be seen. `togglePingPong` further down is called directly and needs no loop.
    e.freeSyncButton.triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_GE (raw (p, "delaySync"), 0.5f);
    EXPECT_GE (raw (p, "delayTimeStereoAlt"), 0.5f);
    // The stereo knobs 17 and 18 change their face together with 13 although the page is showing
    // the mono set, so they are right when a morph brings them in.
    for (const int k : { 13, 17, 18 })
        EXPECT_TRUE (rig.knob (k).alternate) << k;
    EXPECT_EQ (e.freeSyncButton.getButtonText(), "SYNC");
    EXPECT_TRUE (e.freeSyncButton.getToggleState());

    e.togglePingPong();
    EXPECT_GE (raw (p, "delayPingPong"), 0.5f);
    EXPECT_EQ (e.pingPongButton.getButtonText(), "PING ON");

    ASSERT_TRUE (controls::undoLastEdit (p));
    // The ping pong edit came last and is undone first. The next undo has to take back both
    // parameters that the one FREE click changed.
    EXPECT_LT (raw (p, "delayPingPong"), 0.5f);
    ASSERT_TRUE (controls::undoLastEdit (p));
    EXPECT_LT (raw (p, "delaySync"), 0.5f) << "one click, one undo step";
    EXPECT_LT (raw (p, "delayTimeStereoAlt"), 0.5f);
}

//==============================================================================
TEST (EditorLevelSwitch, BaseToCatAndBackWithEachLevelsSoundAndCue)
{
    EditorRig rig (Level::base);
    auto& e = rig.e();
    auto& p = rig.p();
    // With both stored patches empty, the first switch finds no cat sound to restore and must fall
    // back on the init patch.
    p.zorvelPatch = {};
    p.whiskelPatch = {};
    // A marker for the base level's sound; the cat level gets 7.0 later. Each value must turn up
    // again only with its own level.
    test::hostSet (p, "dropTime", 5.0f);
    e.applyUiScale (150);
    e.gyrabbleVoiceoversOn = false;
    e.setPage (Page::OUTPUT);
    p.auditionRequested = true;
    // Drops whatever was asked for while the window was being set up, so that the lists below hold
    // only the cues of the switches.
    takeCues (p);

    rig.knob (36).handleRightClick();
    EXPECT_TRUE (p.whiskelModeActive.load());
    EXPECT_FALSE (p.auditionRequested.load()) << "a pending audition is cancelled";
    // The exchange also clears the request, leaving nothing behind for the second switch.
    EXPECT_TRUE (p.resetRequested.exchange (false));
    EXPECT_NEAR (raw (p, "dropTime"), patchValue (p.whiskelInitPatch, "dropTime"), 1.0e-4f)
        << "the cat level starts from its init patch";
    // The old level's sound must be stored before the new patch replaces the live one, or the 5.0
    // would be lost.
    EXPECT_NEAR (patchValue (p.zorvelPatch, "dropTime"), 5.0f, 1.0e-4f);
    EXPECT_EQ (e.page, Page::MAIN);
    // The page is remembered in the state and not only in the window, so a window opened later can
    // still return to it.
    EXPECT_EQ (stateInt (p.apvts.state, StateKey::whiskelReturnPage), page::output);
    EXPECT_EQ (e.getTimerInterval(), 16);
    EXPECT_EQ ((int) p.apvts.state["uiScalePercent"], 150) << "the window's keys survive the new patch";
    EXPECT_FALSE (stateFlag (p.apvts.state, StateKey::gyrabbleVoiceoversOn));
    EXPECT_TRUE (stateFlag (p.apvts.state, StateKey::whiskelMode));

    std::vector<int> cueTicks;
    for (int tick = 1; tick <= 60; ++tick)
    {
        rig.tick();
        // Tick and slot are packed into one number: slot 2 at tick 30 becomes 302. Slots run from
        // 0 to 3, so the last digit is always the slot. Sixty ticks are run, twice the fade, to
        // show that the cue does not repeat.
        for (const int cue : takeCues (p))
            cueTicks.push_back (tick * 10 + cue);
        if (tick == 15)
        {
            EXPECT_NEAR (e.levelFade.fade, 0.5f, 1.0e-4f);
        }
    }
    EXPECT_EQ (cueTicks, (std::vector<int> { 302 })) << "the engaged cue once, at the end of the 30-tick fade";
    EXPECT_EQ (e.getTimerInterval(), 16);
    EXPECT_FLOAT_EQ (e.levelFade.knobMix, 1.0f);

    // Edits the cat sound before leaving, to show that it is stored on the way out and does not
    // leak into the base level.
    test::hostSet (p, "dropTime", 7.0f);
    rig.knob (36).handleRightClick();
    EXPECT_FALSE (p.whiskelModeActive.load());
    EXPECT_NEAR (raw (p, "dropTime"), 5.0f, 1.0e-4f) << "the base level's own sound comes back";
    EXPECT_NEAR (patchValue (p.whiskelPatch, "dropTime"), 7.0f, 1.0e-4f);
    EXPECT_EQ (e.page, Page::OUTPUT);
    // The remembered page is removed once it has been used, so a later visit cannot return to an
    // outdated one.
    EXPECT_FALSE (hasStateValue (p.apvts.state, StateKey::whiskelReturnPage));
    EXPECT_FALSE (rig.knob (36).alternate);

    cueTicks.clear();
    for (int tick = 1; tick <= 40; ++tick)
    {
        rig.tick();
        for (const int cue : takeCues (p))
            cueTicks.push_back (tick * 10 + cue);
    }
    // Slot 3 at tick 30: leaving has a cue of its own and waits for the end of the fade just as
    // entering does.
    EXPECT_EQ (cueTicks, (std::vector<int> { 303 }));
    // Once the fade is over the base level's timer is back at 100 ms; the 16 ms rate belongs to
    // the cat level.
    EXPECT_EQ (e.getTimerInterval(), 100);
    EXPECT_FLOAT_EQ (e.levelFade.fade, 0.0f);
}

TEST (EditorLevelSwitch, AHostSaveWaitsUntilTheNewSoundIsInPlace)
{
    EditorRig rig (Level::base);
    auto& p = rig.p();

    // Every change the switch makes to the live tree is watched from a host thread: the
    // thread must find the patch lock taken each time.
    struct Watcher : juce::ValueTree::Listener
    {
        explicit Watcher (juce::CriticalSection& l) : lock (l) {}
        void check()
        {
            ++changes;
            // The attempt has to come from another thread. The lock is re-entrant, so the thread
            // that holds it would get in again and prove nothing. It uses `tryEnter` because a
            // blocking `enter` would deadlock: this thread waits in `join` while it holds the
            // lock.
            std::thread host ([this]
            {
                if (lock.tryEnter())
                {
                    ++hostGotIn;
                    lock.exit();
                }
            });
            // Joining inside the callback keeps the attempt within the moment of the change, and
            // makes the plain int counters readable here without a race.
            host.join();
        }
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { check(); }
        // Replacing the whole patch points the live tree at another one, which arrives as a
        // redirect and not as property changes, so both are watched.
        void valueTreeRedirected (juce::ValueTree&) override { check(); }
        juce::CriticalSection& lock;
        int changes = 0, hostGotIn = 0;
    } watcher (p.getPatchLock());

    p.apvts.state.addListener (&watcher);
    // Two right-clicks, to the cat level and back, so both directions are covered.
    for (int round = 0; round < 2; ++round)
        rig.knob (36).handleRightClick();
    p.apvts.state.removeListener (&watcher);

    // Guards against an empty pass: with no change seen, the count of zero entries below would
    // mean nothing.
    EXPECT_GE (watcher.changes, 6);
    EXPECT_EQ (watcher.hostGotIn, 0);
    EXPECT_TRUE (p.getPatchLock().tryEnter());
    p.getPatchLock().exit();
}

TEST (EditorLevelSwitch, ReopenedAtTheCatLevelLeavesToTheRememberedPage)
{
    // The value -1 stands for no remembered page and leads to MAIN. A stored output page is
    // honoured, a stored sparks page leads to MAIN instead, and 42 ends at OUTPUT.
    for (const auto& [stored, expected] : { std::pair { -1, Page::MAIN }, { page::output, Page::OUTPUT }, { page::sparks, Page::MAIN },
                                            { 42, Page::OUTPUT } })
    {
        SCOPED_TRACE (stored);
        // The init-capture `stored = stored` makes an ordinary variable of the structured binding,
        // which C++17 does not let a lambda capture directly.
        EditorRig rig (Level::cat, [stored = stored] (ZorvelAudioProcessor& p)
        {
            if (stored >= 0)
                setStateValue (p.apvts.state, StateKey::whiskelReturnPage, stored);
        });
        rig.tick (5);
        EXPECT_FALSE (rig.e().levelFade.pending) << "an opening window does not fade";
        rig.knob (36).handleRightClick();
        EXPECT_EQ (rig.e().page, expected);
        EXPECT_FALSE (rig.p().whiskelModeActive.load());
    }
}

TEST (EditorLevelSwitch, FlagsOutOfStepRewriteTheModeButTouchNoSound)
{
    EditorRig rig (Level::cat);
    auto& p = rig.p();
    rig.tick (3);
    // A marker that would be overwritten if the init patch or a stored patch were loaded by
    // mistake.
    test::hostSet (p, "dropTime", 9.0f);
    p.auditionRequested = true;
    auto& output = rig.knob (36);
    output.alternate = false;   // out of step with the level
    // Binds the knob to the face just set by hand, so that the next right-click turns it to the
    // alternate face and so asks for the cat level.
    output.attachCurrent();

    output.handleRightClick();   // asks for the cat level, which is on
    EXPECT_TRUE (p.whiskelModeActive.load());
    EXPECT_NEAR (raw (p, "dropTime"), 9.0f, 1.0e-4f);
    // Unlike a real switch, which cancels a pending audition, this one leaves it waiting.
    EXPECT_TRUE (p.auditionRequested.load());
    EXPECT_TRUE (rig.e().levelFade.pending);
    // Clears the slots after the click, so the cue found below must have come from the three ticks
    // that follow.
    takeCues (p);
    rig.tick (3);
    EXPECT_EQ (takeCues (p), (std::vector<int> { 2 })) << "the fade is at its end at once; the cue plays";
}

TEST (EditorLevelSwitch, AtTheGameLevelTheOutputKnobLeavesTheGameInstead)
{
    EditorRig rig (Level::game);
    auto& p = rig.p();
    rig.tick (2);
    // The rate is compared with what it was before the click, as the test does not depend on which
    // rate the game level uses.
    const auto interval = rig.e().getTimerInterval();
    takeCues (p);

    rig.knob (36).handleRightClick();
    EXPECT_TRUE (rig.knob (36).alternate) << "the knob keeps showing the cat level";
    EXPECT_TRUE (p.whiskelModeActive.load()) << "the level flag stays; leaving the game is the game's";
    EXPECT_FALSE (rig.e().levelFade.pending);
    EXPECT_EQ (rig.e().getTimerInterval(), interval);
    // Forty ticks outlast the 30-tick fade, so a cue delayed until the end of a fade would have
    // appeared by now.
    rig.tick (40);
    EXPECT_TRUE (takeCues (p).empty());
}

//==============================================================================
TEST (AuditionEyeFrames, PlainBlinksTwiceAndRainbowSweeps)
{
    AuditionEyes eyes;
    eyes.restart (false);
    std::string shown;
    for (int i = 0; i < 24; ++i)
    {
        const auto f = eyes.nextFrame();
        shown += f.showEyes ? 'o' : '.';
        EXPECT_EQ (f.colour, juce::Colour (AuditionEyes::pink));
        EXPECT_EQ (f.ends, i == 23);
    }
    // One character a frame: ten with the eyes open, four closed, seven open, three closed, 24 in
    // all. The last closed frame is the one that carries `ends`.
    EXPECT_EQ (shown, "oooooooooo....ooooooo...");

    eyes.restart (true);
    std::set<juce::uint32> colours;
    int frames = 0;
    for (bool ended = false; ! ended; ++frames)
    {
        const auto f = eyes.nextFrame();
        ended = f.ends;
        // Frames 0 to 41 run through the hues with the eyes showing, 42 to 49 rest in blue, and
        // frame 50 ends it, which makes 51.
        if (frames <= 41)
        {
            EXPECT_TRUE (f.showEyes);
            EXPECT_EQ (f.colour, eyes.colour);
            colours.insert (f.colour.getARGB());
        }
        else if (! f.ends)
        {
            EXPECT_EQ (f.colour, juce::Colour (AuditionEyes::restBlue));
        }
    }
    EXPECT_EQ (frames, 51);
    // 42 coloured frames over 18 different hues go round two and a third times.
    EXPECT_EQ (colours.size(), 18u) << "the hue goes round more than twice in eighteen steps";
}

TEST (EditorAudition, EyesPerLevelAndTheirEnd)
{
    EditorRig base (Level::base);
    // At the base level neither a click nor a hover may start the eyes or throw sparks.
    base.e().orb.onLeftClick();
    EXPECT_FALSE (base.e().eyeAnimationActive);
    EXPECT_FALSE (base.e().orb.showEyes);
    EXPECT_TRUE (base.e().sparkOverlay.sparks.empty());
    base.e().startHoverAuditionAnimation();
    EXPECT_FALSE (base.e().eyeAnimationActive);

    EditorRig cat (Level::cat);
    auto& e = cat.e();
    test::hostSet (cat.p(), "waveform", 0.0f);   // an oscillator: the plain blink
    e.orb.onLeftClick();
    EXPECT_TRUE (e.eyeAnimationActive);
    EXPECT_TRUE (e.orb.showEyes) << "the first frame shows at once";
    EXPECT_EQ (e.orb.eyeColour, juce::Colour (AuditionEyes::pink));
    e.setPage (Page::FILTER);
    EXPECT_TRUE (e.orb.showEyes) << "a page change leaves running eyes alone";
    // The click has already shown the first of the 24 frames, so 23 ticks reach the last one.
    cat.tick (23);
    EXPECT_FALSE (e.eyeAnimationActive);
    EXPECT_FALSE (e.orb.showEyes);

    test::hostSet (cat.p(), "waveform", 12.0f);
    e.startHoverAuditionAnimation();
    // The rainbow has 51 frames: one at once and 49 by ticks make fifty, the last of the resting
    // blue. The next tick brings the ending frame.
    cat.tick (49);
    EXPECT_TRUE (e.eyeAnimationActive);
    EXPECT_EQ (e.orb.eyeColour, juce::Colour (AuditionEyes::restBlue));
    cat.tick();
    EXPECT_FALSE (e.eyeAnimationActive);
    EXPECT_FALSE (e.orb.showEyes);
}

TEST (EditorAudition, CatLevelBurstsFollowTheirBands)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    e.auditionRandom.setSeed (1234);
    e.sparkOverlay.random.setSeed (99);

    int none = 0, small = 0, rare = 0;
    const int auditions = 3000;
    for (int i = 0; i < auditions; ++i)
    {
        // A copy of the generator foretells the draw without using it up. This works only while
        // the band is the first thing an audition draws; an extra draw before it would break the
        // expectations below.
        auto copy = e.auditionRandom;
        const auto u = (juce::uint32) copy.nextInt();
        // Empties the overlay so that the count is that of this audition alone.
        e.sparkOverlay.clear();
        e.startAuditionEyeAnimation();

        const int n = (int) e.sparkOverlay.sparks.size();
        // Out of 2^32 values the first limit is 5 % and the second one third. The middle band is
        // therefore 0.3333 - 0.05 = 0.2833, and the remaining two thirds throw nothing.
        if (u <= 214748364u)
        {
            EXPECT_TRUE (n >= 9 && n <= 11) << n;
            ++rare;
        }
        else if (u <= 1431655765u)
        {
            EXPECT_TRUE (n >= 1 && n <= 3) << n;
            ++small;
        }
        else
        {
            EXPECT_EQ (n, 0);
            ++none;
        }
        for (const auto& s : e.sparkOverlay.sparks)
        {
            EXPECT_EQ (s.maxBounces, 1);
            EXPECT_TRUE (s.lifetime >= 1.8f && s.lifetime <= 3.0f) << s.lifetime;
            EXPECT_EQ (s.colour, e.auditionEyes.colour) << "the eyes' colour at the throw";
            EXPECT_TRUE (s.origin.y == 0.277f * (float) e.getHeight());
            EXPECT_TRUE (s.origin.x == 0.45f * (float) e.getWidth() || s.origin.x == 0.55f * (float) e.getWidth());
            EXPECT_EQ (s.velocity.x < 0.0f, s.origin.x < 0.5f * (float) e.getWidth()) << "each eye throws to its own side";
        }
    }
    EXPECT_NEAR ((double) none / auditions, 2.0 / 3.0, 0.03);
    EXPECT_NEAR ((double) small / auditions, 0.2833, 0.03);
    EXPECT_NEAR ((double) rare / auditions, 0.05, 0.015);

    // Sparks off: the eyes only.
    setStateValue (rig.p().apvts.state, StateKey::sparksOn, false);
    rig.tick();
    // One audition in three would throw, so thirty without a single spark would come about by
    // chance only about five times in a million.
    for (int i = 0; i < 30; ++i)
        e.startAuditionEyeAnimation();
    EXPECT_TRUE (e.sparkOverlay.sparks.empty());
    EXPECT_TRUE (e.eyeAnimationActive);
}

TEST (EditorAudition, GameLevelBurstsFollowTheSparkParameters)
{
    EditorRig rig (Level::game);
    auto& e = rig.e();
    auto& p = rig.p();
    rig.tick();
    test::hostSet (p, "gyrabbleSparkAmount", 2.0f);
    test::hostSet (p, "gyrabbleSparkLifetime", 3.0f);

    e.auditionRandom.setSeed (seedOfTheRarestBand());
    e.startAuditionEyeAnimation();
    const int n = (int) e.sparkOverlay.sparks.size();
    // The first draw is forced into the rarest band, so one audition is enough to check its size.
    EXPECT_TRUE (n >= 60 && n <= 100) << n;
    std::set<juce::uint32> colours;
    for (const auto& s : e.sparkOverlay.sparks)
    {
        EXPECT_TRUE (s.maxBounces == 2 || s.maxBounces == 3);
        EXPECT_TRUE (s.lifetime >= 12.0f && s.lifetime <= 18.0f) << s.lifetime;
        colours.insert (s.colour.getARGB());
    }
    EXPECT_GT (colours.size(), 10u) << "long-lived sparks are many-coloured";

    // No sparks at amount 0, even from the rarest band; the eyes still animate.
    e.sparkOverlay.clear();
    test::hostSet (p, "gyrabbleSparkAmount", 0.0f);
    // Seeded again because the audition above has used up draws; otherwise an empty result could
    // just mean a band that throws nothing.
    e.auditionRandom.setSeed (seedOfTheRarestBand());
    e.startAuditionEyeAnimation();
    EXPECT_TRUE (e.sparkOverlay.sparks.empty());
    EXPECT_TRUE (e.eyeAnimationActive);

    // The shortest lifetime: pale cyan sparks living 0.2-0.3 s.
    test::hostSet (p, "gyrabbleSparkAmount", 1.0f);
    // Both lifetime ranges in this test are four to six times the parameter: 3.0 gave 12 to 18
    // seconds and 0.05 gives 0.2 to 0.3.
    test::hostSet (p, "gyrabbleSparkLifetime", 0.05f);
    // The generator is not seeded again here, so a single audition might throw nothing. Twenty
    // make sparks all but certain, and the assert keeps the loop below from passing on an empty
    // list.
    for (int i = 0; i < 20; ++i)
        e.startAuditionEyeAnimation();
    ASSERT_FALSE (e.sparkOverlay.sparks.empty());
    for (const auto& s : e.sparkOverlay.sparks)
    {
        EXPECT_EQ (s.colour, juce::Colour (0xff69dcff));
        EXPECT_TRUE (s.lifetime >= 0.2f - 1.0e-5f && s.lifetime <= 0.3f + 1.0e-5f) << s.lifetime;
    }
}

TEST (EditorAudition, DualityBiasesTheEyeOnTheMousesSide)
{
    SparkParameters settings;
    settings.duality = true;
    juce::Random audition (5), sparks (6);
    int left = 0, total = 0;
    for (int i = 0; i < 400; ++i)
    {
        const auto plan = planAuditionBurst (audition, true, settings, 352, 100);   // the mouse left of the orb
        EXPECT_FLOAT_EQ (plan.leftEyeShare, 0.78f);
        for (const auto& s : makeBurstSparks (plan, juce::Colours::white, 705, 354, sparks))
        {
            ++total;
            // 352 is the middle of the 705-pixel window, so an origin below it belongs to the left
            // eye.
            left += s.origin.x < 352.0f ? 1 : 0;
        }
    }
    EXPECT_NEAR ((double) left / total, 0.78, 0.04);
    // With the mouse on the other side the shares swap: 0.22 is 1 - 0.78. With duality off the
    // mouse makes no difference and both eyes get half.
    EXPECT_FLOAT_EQ (planAuditionBurst (audition, true, settings, 352, 600).leftEyeShare, 0.22f);
    settings.duality = false;
    EXPECT_FLOAT_EQ (planAuditionBurst (audition, true, settings, 352, 100).leftEyeShare, 0.5f);
}

TEST (EditorAudition, BurstSparksFlyBounceAndAreReportedOnce)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    e.setSize (705, 354);
    e.sparkOverlay.random.setSeed (7);
    e.auditionRandom.setSeed (1);

    std::vector<int> finished;
    e.sparkOverlay.onBurstFinished = [&finished] (int id) { finished.push_back (id); };

    std::vector<int> thrown;
    // Only some auditions throw, and `nextBurstId` moves on only when one does; its value before
    // the throw is then that burst's id. The loop stops at three bursts or gives up after 200
    // tries.
    for (int i = 0; thrown.size() < 3 && i < 200; ++i)
    {
        const int before = e.sparkOverlay.nextBurstId;
        e.startAuditionEyeAnimation();
        if (e.sparkOverlay.nextBurstId != before)
            thrown.push_back (before);
    }
    ASSERT_EQ (thrown.size(), 3u);
    EXPECT_TRUE (e.sparkOverlay.isTimerRunning());

    int bounced = 0;
    for (int step = 0; step < 400 && ! e.sparkOverlay.sparks.empty(); ++step)
    {
        e.sparkOverlay.timerCallback();
        for (const auto& s : e.sparkOverlay.sparks)
        {
            bounced += s.bounces > 0 ? 1 : 0;
            // The margin of 40 pixels lets a spark overshoot an edge while it bounces, but not fly
            // away.
            EXPECT_TRUE (e.getLocalBounds().toFloat().expanded (40.0f).contains (s.position)) << "the walls keep the sparks in";
        }
    }
    EXPECT_TRUE (e.sparkOverlay.sparks.empty());
    EXPECT_GT (bounced, 0);
    // Bursts end in the order their sparks die, not the order they were thrown, so the ids are
    // sorted before the comparison. An id reported twice would make the lists differ in length.
    std::sort (finished.begin(), finished.end());
    EXPECT_EQ (finished, thrown) << "each burst reported once";
}

TEST (EditorAudition, SeededGeneratorsThrowTheSameBurstsAgain)
{
    auto throwAndFly = []
    {
        EditorRig rig (Level::game);
        auto& e = rig.e();
        rig.tick();
        // Two generators are at work: one decides on the burst, the other belongs to the overlay.
        // Both need a seed for a run to repeat.
        e.auditionRandom.setSeed (seedOfTheRarestBand());
        e.sparkOverlay.random.setSeed (21);
        // Without the collision callback the flight depends on the overlay alone and not on what
        // the window does with a hit.
        e.sparkOverlay.onSparkCollision = nullptr;
        e.startAuditionEyeAnimation();
        for (int step = 0; step < 90; ++step)
            e.sparkOverlay.timerCallback();

        std::vector<float> trace;
        for (const auto& s : e.sparkOverlay.sparks)
            for (const float v : { s.position.x, s.position.y, s.velocity.x, s.lifetime, (float) s.bounces, s.fadeTime })
                trace.push_back (v);
        return trace;
    };
    const auto first = throwAndFly();
    // Six values are recorded for a spark, so this asks for more than twenty sparks still alive
    // after 90 steps. Two empty traces would also be equal.
    EXPECT_GT (first.size(), 6u * 20u);
    EXPECT_EQ (first, throwAndFly());
}

TEST (EditorAudition, CallbacksThatClearOrThrowDoNotBreakTheStep)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    e.auditionRandom.setSeed (3);
    e.sparkOverlay.random.setSeed (4);

    std::map<int, int> reports;
    e.sparkOverlay.onBurstFinished = [&reports] (int id) { ++reports[id]; };
    int asked = 0;
    // The callback runs inside the overlay's step and changes the very spark list being stepped
    // through, so the step must not hold on to iterators or references across the call.
    e.sparkOverlay.onSparkCollision = [&] (juce::Point<float>, juce::Point<float>&, int)
    {
        ++asked;
        // The seventh call is tested first, so call 35 clears and does not throw.
        if (asked % 7 == 0)
            e.resetAllAlternateModes();   // clears the overlay mid-step
        else if (asked % 5 == 0)
            e.startAuditionEyeAnimation();   // throws more sparks mid-step
        return false;
    };

    for (int i = 0; i < 50; ++i)
    {
        e.startAuditionEyeAnimation();
        for (int s = 0; s < 5; ++s)
            e.sparkOverlay.timerCallback();
    }
    // Lets the remaining sparks die, so that bursts still in flight get their report before the
    // counts are checked.
    stepUntilEmpty (e.sparkOverlay);
    // More than twenty calls mean that both branches have been taken several times.
    EXPECT_GT (asked, 20);
    // Checks the bursts that were reported: none may appear twice, whatever was cleared or thrown
    // during a step.
    for (const auto& [id, count] : reports)
        EXPECT_EQ (count, 1) << id;
    // A counter left over here would belong to a burst that can no longer finish.
    EXPECT_TRUE (e.sparkOverlay.liveSparksPerBurst.empty());
}

//==============================================================================
TEST (EditorAlternateReset, EverythingBackToItsPrimaryFace)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    auto& p = rig.p();
    e.setPage (Page::DELAY);
    for (const char* id : { "dropSync", "reverbRoomAlt", "lfo3Sync" })
        test::hostSet (p, id, 1.0f);
    rig.tick();
    // The reset is made as hard as possible: synced parameters, a morph caught at tick 20, another
    // knob turned over, and eyes and sparks in motion.
    e.requestDelayStereoMode (true);
    rig.tick (20);
    rig.knob (21).handleRightClick();
    e.sparkOverlay.random.setSeed (1);
    e.auditionRandom.setSeed (seedOfTheRarestBand());
    e.startAuditionEyeAnimation();

    const int reattached = [&]
    {
        int n = 0;
        e.knobs.forEach ([&n] (int, DualModeKnob& k) { n += k.alternate ? 1 : 0; });
        return n;
    }();
    // Makes sure that several knobs really show their alternate face before the reset, so the
    // check after it has something to prove.
    ASSERT_GT (reattached, 3);

    e.resetAllAlternateModes();
    // Knob 36 is the exception: its alternate face stands for the cat level itself, which the
    // reset does not leave. The base rig at the end shows the knob does go back when that level is
    // off.
    e.knobs.forEach ([] (int n, DualModeKnob& k) { EXPECT_EQ (k.alternate, n == 36) << n; });
    for (int k = 13; k <= 24; ++k)
        EXPECT_FALSE (eyeFlashOn (rig.knob (k))) << k;
    for (int k = 17; k <= 24; ++k)
        EXPECT_EQ (outlineOf (rig.knob (k)), juce::Colour (DelayStereoMorph::cyan)) << k;
    EXPECT_FALSE (e.delayMorph.animating);
    EXPECT_FLOAT_EQ (e.delayMorph.blend, 0.0f);
    EXPECT_FALSE (e.eyeAnimationActive);
    EXPECT_FALSE (e.orb.showEyes);
    EXPECT_TRUE (e.sparkOverlay.sparks.empty());
    // Clearing the sparks must stop the overlay's timer as well, or it would keep firing with
    // nothing to draw.
    EXPECT_FALSE (e.sparkOverlay.isTimerRunning());
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 13, 14, 15, 16 }));

    EditorRig base (Level::base);
    // Set by hand, since a right-click here would switch the level instead of just turning the
    // knob's face.
    base.knob (36).alternate = true;
    base.e().resetAllAlternateModes();
    EXPECT_FALSE (base.knob (36).alternate);
}

//==============================================================================
TEST (EditorAboutOverlay, OpensOverTheWholeWindowAtEachSizeAndEscapeHidesIt)
{
    for (const auto level : { Level::cat, Level::game })
        for (const int scale : { 100, 150, 200 })
        {
            SCOPED_TRACE (juce::String ((int) level) + " " + juce::String (scale));
            EditorRig rig (level);
            auto& e = rig.e();
            // Scaled before opening, so the overlay has to take its size from the window as it is
            // at that moment.
            e.applyUiScale (scale);
            EXPECT_FALSE (e.aboutOverlay.isVisible());

            e.openAboutOverlay();
            auto& about = e.aboutOverlay;
            EXPECT_TRUE (about.isVisible());
            EXPECT_EQ (about.getBounds(), e.getLocalBounds());
            EXPECT_TRUE (onTop (e, about)) << "on top of everything";
            EXPECT_EQ (about.extendedMode, level == Level::game);
            EXPECT_EQ (about.aboutText.getText(), about.mainText());
            EXPECT_TRUE (about.getLocalBounds().contains (about.closeButton.getBounds()));

            // A page change keeps it on top; a burst too.
            e.setPage (Page::OUTPUT);
            // A page change alters which controls are shown and a burst puts sparks into their own
            // overlay; neither may end up in front of the open panel.
            e.startAuditionEyeAnimation();
            EXPECT_TRUE (onTop (e, about));

            // Returning true marks the key as used, so Escape is not passed on to the components
            // behind it.
            EXPECT_TRUE (about.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
            EXPECT_FALSE (about.isVisible());
        }
}

TEST (EditorAboutOverlay, ItsPartsGrowWithTheWindow)
{
    // Keyed by scale in percent, with 100 as the reference the two larger sizes are measured
    // against.
    std::map<int, juce::Rectangle<int>> close, text;
    for (const int scale : { 100, 150, 200 })
    {
        EditorRig rig (Level::base);
        rig.e().applyUiScale (scale);
        rig.e().openAboutOverlay();
        close[scale] = rig.e().aboutOverlay.closeButton.getBounds();
        text[scale] = rig.e().aboutOverlay.aboutText.getBounds();
        EXPECT_FALSE (rig.e().aboutOverlay.extendedMode);
    }
    for (const int scale : { 150, 200 })
    {
        const float ratio = (float) scale / 100.0f;
        // The tolerance covers whole-pixel rounding: half a pixel lost at scale 100 becomes a full
        // one when multiplied by 2.
        EXPECT_NEAR ((float) close[scale].getWidth(), ratio * (float) close[100].getWidth(), 2.0f) << scale;
        EXPECT_NEAR ((float) text[scale].getWidth(), ratio * (float) text[100].getWidth(), 3.0f) << scale;
        EXPECT_NEAR ((float) text[scale].getY(), ratio * (float) text[100].getY(), 2.0f) << scale;
    }
}

