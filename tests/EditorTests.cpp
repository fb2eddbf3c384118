// The editor window without a display: construction and its read-back, pages and
// navigation, layout, the tick, and the painting of the window's own layer.

#include "EditorTestSupport.h"
#include "controls/KnobVisualProperties.h"
#include "editor/PageMenu.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <thread>

using namespace zorvel;
using namespace zorvel::editor;
using zorvel::test::EditorRig;

namespace
{
namespace props = zorvel::controls::knobProperties;

float sliderNumber (DualModeKnob& k, const juce::Identifier& id) { return (float) (double) k.slider.getProperties()[id]; }

/** A state blob of a fresh processor put at a level. */
juce::MemoryBlock stateAtLevel (Level level)
{
    ZorvelAudioProcessor other;   // starts at the level the mode file names
    // Game is folded into cat here, so a blob made by this helper carries one of two levels only.
    other.switchLevel (test::levelSwitchTo (level == Level::base ? Level::base : Level::cat));
    juce::MemoryBlock blob;
    other.getStateInformation (blob);
    return blob;
}
} // namespace

//==============================================================================
TEST (EditorConstruction, OpensAtTheLevelWithoutAskingTheEngineForAnything)
{
    // Each level gets a rig of its own, since a level left over from the previous round would
    // change what the constructor finds.
    for (const auto level : { Level::base, Level::cat, Level::game })
    {
        SCOPED_TRACE ((int) level);
        EditorRig rig (level);
        // Taken before the first tick, so it holds what setting the level and constructing the
        // window asked for, and nothing else.
        const auto atOpening = rig.requests();
        EXPECT_FALSE (atOpening.audition || atOpening.stop || atOpening.reset);
        EXPECT_EQ (atOpening.cues, (std::array<bool, 4> {}));
        EXPECT_EQ (atOpening.counter, 0u);

        // Nor do the first ticks: the fade is at its target and no switch is pending.
        rig.tick (40);
        // Comparing the whole value also covers scoreSound, which has no expectation of its own
        // above. The ticks call timerCallback directly, so no time passes and no message loop is
        // needed.
        EXPECT_TRUE (rig.requests() == atOpening);

        // Game counts as cat for the fade, the timer period and the alternate of knob 36. Only the
        // checks that compare with Level::game tell the two apart.
        const bool cat = level != Level::base;
        EXPECT_EQ (rig.e().getTimerInterval(), cat ? 16 : 100);
        EXPECT_TRUE (rig.e().isTimerRunning());
        // The fade has to start at its end value. If it started at 0 on a cat window, the first
        // ticks would play a level change that nobody made.
        EXPECT_FLOAT_EQ (rig.e().levelFade.fade, cat ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ (rig.e().levelFade.target, cat ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ (rig.e().levelFade.knobMix, cat ? 1.0f : 0.0f);
        EXPECT_EQ (rig.knob (36).alternate, cat);
        EXPECT_EQ (rig.e().gyrabbleMode, level == Level::game);
        EXPECT_EQ (rig.e().page, MAIN);
        EXPECT_EQ (rig.e().getWidth(), 705);
        EXPECT_EQ (rig.e().getHeight(), 354);
        EXPECT_FALSE (rig.e().isResizable());
        EXPECT_TRUE (rig.e().isOpaque());
        EXPECT_EQ (rig.e().orb.rainbowEnabled, level == Level::game);
        EXPECT_EQ (rig.e().orb.getTooltip().contains ("randomises"), level == Level::game);
        EXPECT_FLOAT_EQ (sliderNumber (rig.knob (12), props::catMix), cat ? 1.0f : 0.0f);
    }
}

// Settings go into the state tree through the rig's hook, which runs after the level is set and
// before the editor is built. What is checked is thus the constructor's own reading, including how
// it limits values out of range.
TEST (EditorConstruction, ReadsTheWindowSettingsBack)
{
    // 125 is not a size the window offers. It must open at the 100 % size, and windowSizeForScale
    // has to fall back in the same way for the two sizes to agree.
    for (const int stored : { 100, 150, 200, 125 })
    {
        EditorRig rig (Level::base, [stored] (ZorvelAudioProcessor& p) { p.apvts.state.setProperty ("uiScalePercent", stored, nullptr); });
        const auto size = windowSizeForScale (stored);
        EXPECT_EQ (rig.e().getWidth(), size.x) << stored;
        EXPECT_EQ (rig.e().getHeight(), size.y) << stored;
        // The correction is written back: a stored 125 becomes 100 in the state, so the next
        // opening reads a valid value.
        EXPECT_EQ ((int) rig.p().apvts.state["uiScalePercent"], stored == 125 ? 100 : stored);
    }

    EditorRig game (Level::game, [] (ZorvelAudioProcessor& p)
    {
        auto& s = p.apvts.state;
        // One value beyond each limit: 123456789 comes back as 99999999, an event count of -3 as
        // 0, and a return page of 9 as 7. The cut-off XML cannot be parsed, so it has to leave an
        // invalid tree and not half a patch.
        s.setProperty ("gyrabbleCurrentScore", 123456789, nullptr);
        s.setProperty ("gyrabbleHighScoreEventCount", -3, nullptr);
        s.setProperty ("gyrabbleReturnPage", 9, nullptr);
        s.setProperty ("gyrabbleReturnPatchXml", "<PARAMETERS", nullptr);
        s.setProperty ("sparksOn", false, nullptr);
    });
    EXPECT_EQ (game.e().gyrabbleCurrentScore, 99999999);
    // The displayed score starts equal to the current one, so opening the window does not count up
    // from 0.
    EXPECT_EQ (game.e().gyrabbleDisplayedScore, 99999999);
    EXPECT_EQ ((int) game.p().apvts.state["gyrabbleCurrentScore"], 99999999);
    EXPECT_EQ (game.e().gyrabbleHighScoreEventCount, 0);
    EXPECT_EQ ((int) game.p().apvts.state["gyrabbleHighScoreEventCount"], 0);
    EXPECT_EQ (game.e().gameLevel.session.returnPage, 7);
    EXPECT_FALSE (game.e().gameLevel.session.returnPatch.isValid());
    EXPECT_FALSE (game.e().sparksOn);

    // A stale game flag at the base level is put right.
    EditorRig stale (Level::base, [] (ZorvelAudioProcessor& p) { p.apvts.state.setProperty ("gyrabbleMode", true, nullptr); });
    EXPECT_FALSE (stale.e().gyrabbleMode);
    EXPECT_FALSE ((bool) stale.p().apvts.state["gyrabbleMode"]);
}

// The stored mode has to be applied in full at construction: blend and target both at the end, so
// no morph runs on opening, and the knobs already on their alternate.
TEST (EditorConstruction, TheDelayPageOpensInTheStoredMode)
{
    EditorRig mono (Level::cat);
    EXPECT_FLOAT_EQ (mono.e().delayMorph.blend, 0.0f);
    EXPECT_FALSE (mono.knob (15).alternate);

    EditorRig stereo (Level::cat, [] (ZorvelAudioProcessor& p) { test::hostSet (p, "delayStereoMode", 1.0f); });
    EXPECT_FLOAT_EQ (stereo.e().delayMorph.blend, 1.0f);
    EXPECT_FLOAT_EQ (stereo.e().delayMorph.target, 1.0f);
    EXPECT_TRUE (stereo.knob (15).alternate);
    EXPECT_EQ (stereo.knob (15).labelText(), "Stereo Mode");

    // Stereo shows the eight knobs 17 to 24 in place of the mono four, 13 to 16, which the page
    // test below checks.
    stereo.e().setPage (DELAY);
    EXPECT_EQ (stereo.visibleKnobs(), (std::vector<int> { 17, 18, 19, 20, 21, 22, 23, 24 }));
}

TEST (EditorConstruction, OpeningAndClosingManyTimesWhileTheEngineRuns)
{
    // The engine renders on its own thread while windows come and go; what each window
    // allocates goes with it (the leak check of the test command runs this under LeakSanitizer).
    ZorvelAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    // Shared by both threads, hence atomic. It is set to true before the thread starts, or the
    // loop could end before its first block.
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        int block = 0;
        while (running)
        {
            // The buffer is reused for every block. Without the clear, a note added at block 0
            // would still be there for the blocks after it, and not only at 0, 50, 100 and so on.
            midi.clear();
            if (block++ % 50 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            p.processBlock (buffer, midi);
            // A block of 256 samples at 48 kHz lasts about 5.3 ms, so with a pause of 1 ms the
            // engine can run faster than real time and overlap more often with windows opening and
            // closing.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    // The heap in use once the class library's caches (fonts, images) are warm, and at the end.
    size_t warm = 0;
    for (int i = 0; i < 100; ++i)
    {
        // Read at the start of round 10, when ten windows have come and gone.
        if (i == 10)
            warm = mallinfo2().uordblks;
        // The switch falls between two windows, so the later half of the rounds opens on a
        // processor already at the cat level while the audio thread keeps rendering.
        if (i == 50)
            test::setLevel (p, Level::cat);
        // Lives for one round. The image and the graphics context are declared after it and so are
        // destroyed before it.
        ZorvelAudioProcessorEditor editor (p);
        editor.timerCallback();
        juce::Image image (juce::Image::RGB, editor.getWidth(), editor.getHeight(), false);
        juce::Graphics g (image);
        // Paints the children as well as the window's own layer, so what they allocate when first
        // drawn is part of the measurement.
        editor.paintEntireComponent (g, false);
        // As in a host, the message loop runs between windows (it delivers what the last one posted).
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    }
    // 90 windows lie between the two readings, so the allowance of 512 KiB comes to about 5.8 KB
    // for each. A window that kept 6 KB would add 540,000 bytes, more than the 524,288 allowed.
    const size_t end = mallinfo2().uordblks;

    // The flag has to fall before the join, or the join waits for ever. The thread uses p by
    // reference, so it must have ended before p goes. Only EXPECT is used while it runs: an ASSERT
    // that returned early would destroy a joinable thread, which terminates the program.
    running = false;
    audio.join();
    // Covers every round, the level change halfway included: none of them may have counted a
    // request.
    EXPECT_EQ (p.requestCounter.load(), 0u);
    // A window that kept anything after closing would grow the heap by its size with every opening.
    EXPECT_LT (end, warm + 512 * 1024) << "heap in use: " << warm << " bytes after 10 windows, " << end << " after 100";
}

//==============================================================================
TEST (EditorPages, VisibleKnobsAndWidgetsPerPage)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();

    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_TRUE (e.miniDisplay.isVisible());
    EXPECT_TRUE (e.pawPrevButton.isVisible());
    EXPECT_FALSE (e.navLeftButton.isVisible());
    EXPECT_EQ (e.pageTitleLabel.getText(), "MAIN");

    e.setPage (FILTER);
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 9, 10, 11, 12 }));
    EXPECT_TRUE (e.filterTypeBox.isVisible());
    EXPECT_FALSE (e.miniDisplay.isVisible());

    e.setPage (MICROMOD);
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 37, 38, 39, 40 }));
    // Box ids start at 1 and sources at 0, so id 5 is source 4. Each source has four knobs from 37
    // on: 37 + 4 * 4 = 53, hence 53 to 56. The synchronous notification runs the box's handler
    // before the call returns, so the next line can already check the result.
    e.microModSourceBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (e.microModSource, 4);
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 53, 54, 55, 56 }));

    // A source chosen on another page shows nothing until MICROMOD opens.
    e.setPage (DELAY);
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 13, 14, 15, 16 }));
    EXPECT_TRUE (e.pingPongButton.isVisible() && e.freeSyncButton.isVisible());
    // Id 6 is source 5, whose knobs start at 37 + 4 * 5 = 57. The handler must keep the choice
    // without showing those knobs over the DELAY page.
    e.microModSourceBox.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 13, 14, 15, 16 }));
    e.setPage (MICROMOD);
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 57, 58, 59, 60 }));

    // SPARKS is the game's: outside it the page change lands on OUTPUT.
    e.setPage (SPARKS);
    EXPECT_EQ (e.page, OUTPUT);
    EXPECT_FALSE (e.dualityButton.isVisible());
    EXPECT_EQ (e.pageTitleLabel.getText(), "OUTPUT");

    // Tooltips of every knob (hidden ones too) and of its slider.
    EXPECT_EQ (rig.knob (22).getTooltip(), rig.knob (22).tooltipText());
    EXPECT_EQ (rig.knob (22).slider.getTooltip(), rig.knob (22).tooltipText());
    EXPECT_TRUE (e.miniDisplay.getTooltip().contains ("extended mode"));
}

// In the game the page sets the accent of the paws and of the drop and drag buttons, while the
// arrows keep theirs. The colours checked are those of SPARKS and of OUTPUT, the page after it.
TEST (EditorPages, TheGameLevelShowsSparksAndColoursThePageButtons)
{
    EditorRig rig (Level::game);
    auto& e = rig.e();
    EXPECT_TRUE (e.scoreButton.isVisible());
    EXPECT_TRUE (e.miniDisplay.getTooltip().contains ("Voiceovers"));

    e.setPage (SPARKS);
    EXPECT_EQ (rig.visibleKnobs(), (std::vector<int> { 29, 30, 31, 32 }));
    EXPECT_TRUE (e.dualityButton.isVisible());
    EXPECT_EQ (e.pawNextButton.getAccentColour(), juce::Colour (0xff9169ff));
    EXPECT_EQ (e.noDropButton.getAccentColour(), juce::Colour (0xff9169ff));
    EXPECT_EQ (e.dragButton.getAccentColour(), juce::Colour (0xff9169ff));
    EXPECT_EQ (e.navRightButton.getAccentColour(), juce::Colour (0xff4be0ff)) << "the arrows keep their colour";

    e.cyclePage (1);
    EXPECT_EQ (e.page, OUTPUT);
    EXPECT_EQ (e.pawPrevButton.getAccentColour(), juce::Colour (0xffff4ed2));

    // The score button stays on every page, above the overlays.
    for (const auto p : { MAIN, DELAY, MICROMOD })
    {
        e.setPage (p);
        EXPECT_TRUE (e.scoreButton.isVisible());
        // A higher index lies nearer the front. Were the button below the overlay, it would still
        // count as visible, which is why the order is checked separately.
        EXPECT_GT (test::stackIndex (e, e.scoreButton), test::stackIndex (e, e.gyrabbleOverlay));
    }

    // The flag is set directly, so the refresh that applies it to the button has to be called by
    // hand.
    e.gyrabbleScoreboardOn = false;
    e.refreshPageVisibility();
    EXPECT_FALSE (e.scoreButton.isVisible());
}

// The handlers are called directly, with no mouse events. The steps go round in a ring at the cat
// level, while the arrows of the base level know two pages only.
TEST (EditorPages, NavigationButtonsAndTheLogo)
{
    EditorRig cat (Level::cat);
    auto& e = cat.e();

    e.pawNextButton.onClick();
    EXPECT_EQ (e.page, GRANULAR);
    // From GRANULAR the first step back reaches MAIN and the second wraps round to OUTPUT.
    e.pawPrevButton.onClick();
    e.pawPrevButton.onClick();
    EXPECT_EQ (e.page, OUTPUT);
    e.pawPrevButton.onClick();
    // SPARKS comes just before OUTPUT in the game. At the cat level the step has to pass over it
    // to MICROMOD.
    EXPECT_EQ (e.page, MICROMOD);

    e.setPage (GRANULAR);
    // The logo leads to MAIN from another page, and from MAIN itself on to OUTPUT.
    e.logo.onClick();
    EXPECT_EQ (e.page, MAIN);
    e.logo.onClick();
    EXPECT_EQ (e.page, OUTPUT);

    EditorRig base (Level::base);
    auto& b = base.e();
    EXPECT_TRUE (b.navLeftButton.isVisible() && b.navRightButton.isVisible());
    EXPECT_FALSE (b.pawPrevButton.isVisible());
    b.navRightButton.onClick();
    EXPECT_EQ (b.page, OUTPUT);
    EXPECT_EQ (base.visibleKnobs(), (std::vector<int> { 33, 34, 35, 36 }));
    b.navLeftButton.onClick();
    EXPECT_EQ (b.page, MAIN);
    b.cyclePage (1);
    EXPECT_EQ (b.page, MAIN) << "the paw step does nothing below the cat level";
    // REVERB does not exist at the base level, so the request has to leave the window on MAIN.
    b.setPage (REVERB);
    EXPECT_EQ (b.page, MAIN);
    EXPECT_TRUE (b.miniDisplay.getTooltip().endsWith ("UI Size and About."));
}

// The menu answers later than it is opened, and by then the level may have changed or the window
// may be gone. The handler therefore gets a pointer that can turn null and the page list as it was
// shown, and checks the level at the moment of the answer.
TEST (EditorPages, PageMenuResultsFollowTheLevelOfTheirMoment)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    const auto menu = buildPageNavigationMenu (e.currentLevel(), e.page);
    juce::Component::SafePointer<ZorvelAudioProcessorEditor> self (&e);

    // Results count from 1, since 0 means the menu was dismissed. Result 4 is entry 3 of the list,
    // which is DELAY.
    ZorvelAudioProcessorEditor::handlePageMenuResult (self, menu.pages, 4);
    EXPECT_EQ (e.page, DELAY);
    ZorvelAudioProcessorEditor::handlePageMenuResult (self, menu.pages, 0);
    EXPECT_EQ (e.page, DELAY) << "dismissed";
    ZorvelAudioProcessorEditor::handlePageMenuResult (self, menu.pages, 9);
    EXPECT_EQ (e.page, DELAY) << "past the list";

    // The level switched to the base level while the menu was open.
    rig.p().switchLevel (test::levelSwitchTo (Level::base));
    // No tick has run since the switch, so the window has not yet reacted to it. The handler must
    // ask for the level itself: entry 3 is no longer allowed and leads to MAIN, while entry 7,
    // OUTPUT, exists at both levels.
    ZorvelAudioProcessorEditor::handlePageMenuResult (self, menu.pages, 3);
    EXPECT_EQ (e.page, MAIN);
    ZorvelAudioProcessorEditor::handlePageMenuResult (self, menu.pages, 7);
    EXPECT_EQ (e.page, OUTPUT);

    // A result after the window closed does nothing (and does not crash).
    rig.close();
    // The reference e dangles from here on, so only self may be used. It became null when the
    // editor was destroyed.
    ZorvelAudioProcessorEditor::handlePageMenuResult (self, menu.pages, 2);
}

// Right clicks on the left-hand buttons undo and those on the right-hand ones redo. The arrows are
// hidden at the cat level, but their handlers work all the same.
TEST (EditorPages, PageButtonsUndoAndRedo)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    // Each write is a gesture of its own and so one undo step. If the two were merged, a single
    // undo would pass 440 and land on the value before both.
    controls::writeParameterWithGesture (rig.p(), "filterCutoff", 440.0f);
    controls::writeParameterWithGesture (rig.p(), "filterCutoff", 880.0f);
    ASSERT_FLOAT_EQ (test::raw (rig.p(), "filterCutoff"), 880.0f);

    e.pawPrevButton.onRightClick();
    EXPECT_FLOAT_EQ (test::raw (rig.p(), "filterCutoff"), 440.0f);
    e.pawNextButton.onRightClick();
    EXPECT_FLOAT_EQ (test::raw (rig.p(), "filterCutoff"), 880.0f);
    e.navLeftButton.onRightClick();
    EXPECT_FLOAT_EQ (test::raw (rig.p(), "filterCutoff"), 440.0f);
    e.navRightButton.onRightClick();
    EXPECT_FLOAT_EQ (test::raw (rig.p(), "filterCutoff"), 880.0f);
    EXPECT_EQ (e.page, MAIN) << "undo changes no page";
}

// Eyes may be put out by a page change only when neither the eye animation nor the delay morph is
// using them. Each flag is tried alone, so a check that looked at only one of them would fail.
TEST (EditorPages, OrbEyesStayWhileAnAnimationRuns)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    e.orb.showEyes = true;
    e.orb.eyeColour = juce::Colours::red;
    e.eyeAnimationActive = true;
    e.setPage (FILTER);
    EXPECT_TRUE (e.orb.showEyes);

    e.eyeAnimationActive = false;
    e.delayMorph.animating = true;
    e.setPage (MAIN);
    EXPECT_TRUE (e.orb.showEyes);

    e.delayMorph.animating = false;
    e.setPage (REVERB);
    EXPECT_FALSE (e.orb.showEyes);
    // The colour goes back to fully transparent together with the flag, so the red set above does
    // not linger until the next time the eyes show.
    EXPECT_EQ (e.orb.eyeColour, juce::Colour (0x00000000));
}

//==============================================================================
TEST (EditorLayoutInWindow, EveryWidgetWhereTheLayoutSaysAtEachSize)
{
    for (const int scale : { 100, 150, 200 })
        for (const auto level : { Level::base, Level::cat })
        {
            SCOPED_TRACE (juce::String (scale) + "% level " + juce::String ((int) level));
            EditorRig rig (level);
            auto& e = rig.e();
            // The size is changed on an open window, so this checks the layout after a resize and
            // not only the one made at construction.
            e.applyUiScale (scale);
            const auto size = windowSizeForScale (scale);
            // An ASSERT, because with a wrong size every comparison of bounds below would fail as
            // well and hide the cause.
            ASSERT_EQ (e.getWidth(), size.x);
            ASSERT_EQ (e.getHeight(), size.y);
            EXPECT_EQ ((int) rig.p().apvts.state["uiScalePercent"], scale);

            const bool cat = level != Level::base;
            // The expected layout is computed with the fade at its end, 0 or 1, because a freshly
            // opened window has no fade running.
            const auto l = computeWindowLayout (size.x, size.y, cat, cat ? 1.0f : 0.0f);
            // Knob numbers start at 1, in the layout's array too. Hidden knobs are compared as
            // well: a change of page alters only what is visible and relies on the bounds being
            // right already.
            for (int n = 1; n <= knobCount; ++n)
                EXPECT_EQ (rig.knob (n).getBounds(), l.knobs[(size_t) n]) << n;
            EXPECT_EQ (e.logo.getBounds(), l.logo);
            EXPECT_EQ (e.orb.getBounds(), l.orb);
            EXPECT_EQ (e.pageTitleLabel.getBounds(), l.pageTitle);
            EXPECT_EQ (e.miniDisplay.getBounds(), l.miniDisplay);
            EXPECT_EQ (e.pawNextButton.getBounds(), l.topRightButton);
            // The paw and the arrow share one place. Which of them is visible depends on the
            // level, so they never compete for a click.
            EXPECT_EQ (e.navRightButton.getBounds(), l.topRightButton);
            EXPECT_EQ (e.scoreButton.getBounds(), l.scoreButton);
            EXPECT_EQ (e.sparkOverlay.getBounds(), l.overlay);
            EXPECT_EQ (e.aboutOverlay.getBounds(), l.overlay);

            // One stacking after every layout: the overlays above the logo and the page buttons.
            EXPECT_GT (test::stackIndex (e, e.sparkOverlay), test::stackIndex (e, e.logo));
            EXPECT_GT (test::stackIndex (e, e.sparkOverlay), test::stackIndex (e, e.pawNextButton));
            EXPECT_GT (test::stackIndex (e, e.sparkOverlay), test::stackIndex (e, e.navRightButton));
            EXPECT_GT (test::stackIndex (e, e.gyrabbleOverlay), test::stackIndex (e, e.sparkOverlay));
            EXPECT_GT (test::stackIndex (e, e.logo), test::stackIndex (e, rig.knob (1)));
        }

    // The about overlay, once open, stays on top through a change of size.
    EditorRig rig (Level::cat);
    // Made visible directly, as only the stacking matters here. The layout restacks the children
    // at each change of size and must not bury an open overlay under the score button.
    rig.e().aboutOverlay.setVisible (true);
    rig.e().applyUiScale (150);
    EXPECT_GT (test::stackIndex (rig.e(), rig.e().aboutOverlay), test::stackIndex (rig.e(), rig.e().scoreButton));
    EXPECT_GT (test::stackIndex (rig.e(), rig.e().aboutOverlay), test::stackIndex (rig.e(), rig.e().gyrabbleOverlay));
    // 120 is no offered size either, so the window goes back from 150 % to the width of 100 %.
    rig.e().applyUiScale (120);
    EXPECT_EQ (rig.e().getWidth(), 705);
}

//==============================================================================
TEST (EditorTick, AlternateSyncFollowsModeParametersAtTheirLevels)
{
    EditorRig rig (Level::base);
    test::hostSet (rig.p(), "dropSync", 1.0f);
    test::hostSet (rig.p(), "delaySync", 1.0f);
    rig.tick();
    EXPECT_TRUE (rig.knob (3).alternate);
    EXPECT_EQ (rig.knob (3).exposedId(), "dropDivision");
    // The parameter is on, yet the knob stays as it is, because its page does not exist at this
    // level.
    EXPECT_FALSE (rig.knob (13).alternate) << "only dropSync is followed at the base level";

    EditorRig cat (Level::cat);
    for (const char* id : { "delaySync", "lfo3Sync", "reverbRoomAlt", "delayStereoMode", "delayDjStereoAlt" })
        test::hostSet (cat.p(), id, 1.0f);
    // While the morph runs it decides when the stereo knobs change over. A tick that followed
    // delayStereoMode at once would flip them before the animation got there.
    cat.e().delayMorph.request (true);   // a morph toward stereo runs
    cat.tick();
    EXPECT_TRUE (cat.knob (13).alternate);
    EXPECT_TRUE (cat.knob (45).alternate);
    EXPECT_TRUE (cat.knob (27).alternate);
    EXPECT_TRUE (cat.knob (16).alternate);
    EXPECT_FALSE (cat.knob (15).alternate) << "the delay morph sets the stereo knobs itself";
    EXPECT_FALSE (cat.knob (23).alternate);
    // Ended by hand, without running its frames. The next tick takes over again and brings the
    // stereo knobs in line with their parameters.
    cat.e().delayMorph.animating = false;
    cat.tick();
    EXPECT_TRUE (cat.knob (15).alternate);
    EXPECT_TRUE (cat.knob (23).alternate);
    EXPECT_TRUE (cat.knob (24).alternate);

    test::hostSet (cat.p(), "lfo3Sync", 0.0f);
    cat.tick();
    // Following works in both directions: a parameter switched off takes the knob back from its
    // alternate.
    EXPECT_FALSE (cat.knob (45).alternate);
    EXPECT_FALSE (cat.knob (46).alternate) << "knobs without a mode parameter are left alone";
}

// Amounts aimed at the same target add up by magnitude and stop at 1. Knob 9 gets 0.7 and -0.5, so
// 1.2, shown as 1.0; a signed sum would give 0.2 and the stronger one alone 0.7.
TEST (EditorTick, ModulationGlowsLightTheTargetsKnobs)
{
    EditorRig rig (Level::cat);
    test::hostSet (rig.p(), "lfo1Target", 1.0f);   // Filter
    test::hostSet (rig.p(), "lfo1Depth", 0.7f);
    test::hostSet (rig.p(), "lfo2Target", 1.0f);
    test::hostSet (rig.p(), "lfo2Depth", -0.5f);
    test::hostSet (rig.p(), "modEnvTarget", 10.0f); // Delay Feedback
    test::hostSet (rig.p(), "modEnvAmount", 0.4f);
    rig.tick (3);

    EXPECT_FLOAT_EQ (sliderNumber (rig.knob (9), props::modAmount), 1.0f);
    EXPECT_FLOAT_EQ (sliderNumber (rig.knob (14), props::modAmount), 0.4f);
    // One target can light several knobs: the feedback has a knob on the mono page, 14, and one
    // among the stereo knobs, 21.
    EXPECT_FLOAT_EQ (sliderNumber (rig.knob (21), props::modAmount), 0.4f);
    EXPECT_FLOAT_EQ (sliderNumber (rig.knob (10), props::modAmount), 0.0f);
    // The pulse moves from tick to tick, so only its sign is checked and no exact value.
    EXPECT_GT (sliderNumber (rig.knob (9), props::modPulse), 0.0f);
    EXPECT_EQ (rig.e().glowTick, 3);

    // Knob 14 shows delay smoothing with its alternate: not modulated.
    test::hostSet (rig.p(), "delayFeedbackStereoAlt", 1.0f);
    rig.tick();
    EXPECT_FLOAT_EQ (sliderNumber (rig.knob (14), props::modAmount), 0.0f);

    // No glows at the base level.
    EditorRig base (Level::base, [] (ZorvelAudioProcessor& p)
    {
        test::hostSet (p, "lfo1Target", 0.0f);
        test::hostSet (p, "lfo1Depth", 1.0f);
    });
    base.tick (3);
    EXPECT_FLOAT_EQ (sliderNumber (base.knob (1), props::modAmount), 0.0f);
    // The counter stays at 0, which shows that the glow step is left out altogether at this level
    // and does not merely produce zeros.
    EXPECT_EQ (base.e().glowTick, 0);
}

TEST (EditorTick, AQuietTickRepaintsNothing)
{
    // The tick's setters compare first: a tick that finds nothing new changes no knob's look.
    EditorRig rig (Level::cat, [] (ZorvelAudioProcessor& p)
    {
        test::hostSet (p, "lfo1Target", 1.0f);
        // A target with no depth gives no glow. With any depth the pulse would change the
        // properties at each tick and the comparison could not hold.
        test::hostSet (p, "lfo1Depth", 0.0f);
    });
    // Two ticks come first, so that whatever the window still has to settle is in the snapshot.
    rig.tick (2);
    std::vector<juce::NamedValueSet> before;
    rig.e().knobs.forEach ([&] (int, DualModeKnob& k) { before.push_back (k.slider.getProperties()); });
    rig.tick (20);
    // Matches each knob with its entry in the snapshot, which relies on forEach visiting the knobs
    // in the same order both times.
    int n = 0;
    rig.e().knobs.forEach ([&] (int number, DualModeKnob& k) { EXPECT_TRUE (k.slider.getProperties() == before[(size_t) n++]) << number; });
}

// Restoring a state changes the processor's level without telling the window, which notices at its
// next tick. The page and the alternates change in that one tick and only the look fades over
// many.
TEST (EditorTick, ALevelRestoredBehindTheWindowFadesWithoutCue)
{
    EditorRig rig (Level::base);
    rig.e().setPage (OUTPUT);
    const auto blob = stateAtLevel (Level::cat);
    rig.p().setStateInformation (blob.getData(), (int) blob.getSize());
    ASSERT_TRUE (rig.p().whiskelModeActive.load());
    // Taken after the restore, so the comparisons below concern what the window asks for and not
    // what loading a state may do.
    const auto requestsBefore = rig.requests();

    rig.tick();
    EXPECT_FLOAT_EQ (rig.e().levelFade.target, 1.0f);
    EXPECT_TRUE (rig.knob (36).alternate);
    EXPECT_EQ (rig.e().page, OUTPUT);
    EXPECT_TRUE (rig.e().pawNextButton.isVisible());

    // Starts at 1 because the tick above has already moved the fade. The limit of 60 keeps a fade
    // that never arrives from hanging the test.
    int ticks = 1;
    while (rig.e().levelFade.fade < 1.0f && ticks < 60)
    {
        rig.tick();
        ++ticks;
    }
    // 30 ticks in all, so the fade moves by about 1/30 with each. At the period of 100 ms that is
    // still in force, it takes about three seconds.
    EXPECT_EQ (ticks, 30);
    EXPECT_TRUE (rig.requests() == requestsBefore) << "no cue sound for a level that changed elsewhere";
    EXPECT_EQ (rig.e().getTimerInterval(), 100) << "the period stays until the next switch";
    EXPECT_EQ (rig.e().orb.getBounds(), orbBounds (705, 354, 1.0f));
    EXPECT_FLOAT_EQ (sliderNumber (rig.knob (1), props::catMix), 1.0f);

    // Back to the base level: a page other than MAIN and OUTPUT becomes MAIN.
    rig.e().setPage (FILTER);
    const auto baseBlob = stateAtLevel (Level::base);
    rig.p().setStateInformation (baseBlob.getData(), (int) baseBlob.getSize());
    rig.tick();
    EXPECT_EQ (rig.e().page, MAIN);
    EXPECT_FALSE (rig.knob (36).alternate);
    EXPECT_FLOAT_EQ (rig.e().levelFade.target, 0.0f);
    // More than the 30 ticks the way up took; here only the end value matters and not the count.
    rig.tick (40);
    EXPECT_FLOAT_EQ (rig.e().levelFade.fade, 0.0f);
    EXPECT_TRUE (rig.requests() == requestsBefore);
}

TEST (EditorTick, SparksSwitchAndGameFlagFromTheState)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    ZorvSparkOverlay::Spark spark;
    // A long lifetime, so that an empty list below can only come from the switch and not from
    // sparks that ran out.
    spark.lifetime = 3.0f;
    e.sparkOverlay.addBurst ({ spark, spark });
    ASSERT_EQ (e.sparkOverlay.sparks.size(), 2u);

    rig.p().apvts.state.setProperty ("sparksOn", false, nullptr);
    rig.tick();
    EXPECT_FALSE (e.sparksOn);
    EXPECT_TRUE (e.sparkOverlay.sparks.empty());
    EXPECT_FALSE (e.sparkOverlay.isTimerRunning());

    // The game flag switched on behind the window's back.
    rig.p().apvts.state.setProperty ("gyrabbleMode", true, nullptr);
    // The processor's level is still cat; the flag in the state alone is enough to bring the
    // window into the game.
    rig.tick();
    EXPECT_TRUE (e.gyrabbleMode);
    EXPECT_TRUE (e.orb.rainbowEnabled);
    EXPECT_TRUE (e.scoreButton.isVisible());
    e.setPage (SPARKS);
    // A value other than 0 as a marker: if leaving the game did not reset the visuals, it would
    // still be there.
    e.gameLevel.visuals.barCount = 5;

    rig.p().apvts.state.setProperty ("gyrabbleMode", false, nullptr);
    rig.tick();
    EXPECT_FALSE (e.gyrabbleMode);
    EXPECT_FALSE (e.orb.rainbowEnabled);
    // SPARKS goes away with the game while it is the open page, and the window falls back to MAIN.
    // Asking for SPARKS outside the game leads to OUTPUT instead.
    EXPECT_EQ (e.page, MAIN);
    EXPECT_EQ (e.gameLevel.visuals.barCount, 0);
    EXPECT_FALSE (e.scoreButton.isVisible());
    EXPECT_FALSE (e.gyrabbleOverlay.isVisible());
}

// The button has no tick of its own: its toggle state and its text both come from the parameter,
// so a change by the host shows up at the window's next tick.
TEST (EditorTick, DualityButtonFollowsItsParameterInTheGame)
{
    EditorRig rig (Level::game);
    test::hostSet (rig.p(), "gyrabbleSparkDuality", 1.0f);
    rig.tick();
    EXPECT_TRUE (rig.e().dualityButton.getToggleState());
    EXPECT_EQ (rig.e().dualityButton.getButtonText(), "DUALITY ON");
    test::hostSet (rig.p(), "gyrabbleSparkDuality", 0.0f);
    rig.tick();
    EXPECT_EQ (rig.e().dualityButton.getButtonText(), "DUALITY");
}

//==============================================================================
TEST (EditorPaint, TheBackgroundIsComposedOnceAndFollowsTheFade)
{
    EditorRig rig (Level::base);
    auto& e = rig.e();
    // Calls paint on the window alone, so its children are not drawn and cannot disturb the pixels
    // compared below.
    auto paint = [&e]
    {
        juce::Image image (juce::Image::RGB, e.getWidth(), e.getHeight(), false);
        juce::Graphics g (image);
        e.paint (g);
        return image;
    };

    const auto first = paint();
    // Read after the first paint, which has to compose the layer, so the later checks count only
    // what is added.
    const int compositions = e.painter.getCompositionCount();
    paint();
    paint();
    EXPECT_EQ (e.painter.getCompositionCount(), compositions) << "nothing changed: the cached layer is drawn again";

    // Set directly, without a tick, so the painter has to notice the new fade by itself when it
    // paints.
    e.levelFade.fade = 0.5f;
    const auto half = paint();
    EXPECT_EQ (e.painter.getCompositionCount(), compositions + 1);
    e.levelFade.fade = 1.0f;
    const auto cat = paint();

    // A point of the backgrounds away from every widget and from the frames.
    const auto probe = juce::Point<int> (40, 170);
    const auto b = first.getPixelAt (probe.x, probe.y), h = half.getPixelAt (probe.x, probe.y), c = cat.getPixelAt (probe.x, probe.y);
    // If the two looks were equal at this point, the blend checks below would say nothing.
    EXPECT_NE (b, c);
    // Half way the base look is drawn at half opacity over the window's dark fill, and the cat
    // look at half opacity over that: a quarter of the fill (a few steps at most), a quarter of
    // the base look and half of the cat look.
    EXPECT_NEAR (h.getRed(), b.getRed() / 4 + c.getRed() / 2, 4);
    EXPECT_NEAR (h.getGreen(), b.getGreen() / 4 + c.getGreen() / 2, 4);
    EXPECT_NEAR (h.getBlue(), b.getBlue() / 4 + c.getBlue() / 2, 4);

    // The frame lines are drawn over the backgrounds.
    EXPECT_NE (first.getPixelAt (1, 100), first.getPixelAt (8, 100));

    e.applyUiScale (200);
    const auto big = paint();
    // Three more than at the start: one for each of the two fades and one for the new size.
    EXPECT_EQ (e.painter.getCompositionCount(), compositions + 3);
    EXPECT_EQ (big.getWidth(), 1410);
}

TEST (EditorPaint, TheTitlePlateFollowsTheLabel)
{
    EditorRig rig (Level::cat);
    auto& e = rig.e();
    auto paintAt = [&e] (juce::Point<int> point)
    {
        juce::Image image (juce::Image::RGB, e.getWidth(), e.getHeight(), false);
        juce::Graphics g (image);
        e.paint (g);
        return image.getPixelAt (point.x, point.y);
    };

    // Taken before the label is hidden, so both paintings are read at the same point.
    const auto centre = e.pageTitleLabel.getBounds().getCentre();
    const auto withPlate = paintAt (centre);
    e.pageTitleLabel.setVisible (false);
    const auto withoutPlate = paintAt (centre);
    EXPECT_LT (withPlate.getBrightness(), withoutPlate.getBrightness()) << "the plate darkens what lies behind the title";
}

TEST (EditorPaint, DrawCoverImageCropsAboutTheCentre)
{
    // A 4 x 2 image, left half red and right half blue, into a square: the centre column pair is kept.
    juce::Image source (juce::Image::RGB, 4, 2, false);
    // The columns are black, red, blue and white. The outer two must be cut away, so their colours
    // would give away a picture that was stretched or cropped off centre.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            source.setPixelAt (x, y, x == 0 ? juce::Colours::black : x < 2 ? juce::Colours::red : x < 3 ? juce::Colours::blue : juce::Colours::white);

    juce::Image target (juce::Image::RGB, 20, 20, true);
    {
        juce::Graphics g (target);
        // Smooth resampling would mix neighbouring columns, and the exact colours below could not
        // be expected.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        drawCoverImage (g, source, { 0, 0, 20, 20 }, 1.0f);
    }
    // To cover the square the image is scaled by 10, the larger of 20 / 4 and 20 / 2, to 40 x 20.
    // Ten pixels go on each side, leaving red at 0 to 9 and blue at 10 to 19. Stretched to fit, x
    // = 2 would be black and x = 17 white.
    EXPECT_EQ (target.getPixelAt (2, 10), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (17, 10), juce::Colours::blue);

    // Nothing for a near-zero opacity or an empty area.
    juce::Image untouched (juce::Image::RGB, 8, 8, true);
    {
        juce::Graphics g (untouched);
        drawCoverImage (g, source, { 0, 0, 8, 8 }, 0.00005f);
        drawCoverImage (g, source, { 0, 0, 0, 8 }, 1.0f);
        drawCoverImage (g, juce::Image(), { 0, 0, 8, 8 }, 1.0f);
    }
    // Had the image been drawn at full opacity, this point would be blue: it is scaled by 4 to 16
    // x 8, four pixels go on the left, and (4 + 4) / 4 is column 2.
    EXPECT_EQ (untouched.getPixelAt (4, 4), juce::Colour (0xff000000));
}

TEST (EditorPaint, GameVisualsAndCrestDrawOnlyAtTheGameLevel)
{
    // The painter is used without an editor. All it needs to know comes in the look, so each case
    // below changes only a few fields of the one before.
    WindowPainter painter (WindowBackgrounds::loadEmbedded());
    auto paint = [&painter] (const WindowLook& look)
    {
        juce::Image image (juce::Image::RGB, 705, 354, false);
        juce::Graphics g (image);
        painter.paint (g, 705, 354, look);
        return image;
    };

    WindowLook look;
    look.whiskelFade = 1.0f;
    look.catLevel = true;
    const auto cat = paint (look);

    look.gameLook = true;
    look.gyrabbleHue = 0.3f;
    look.gyrabbleIntensity = 0.6f;
    const auto game = paint (look);
    // The crest sits at the top centre, 0.035 .. 0.235 of the height.
    EXPECT_NE (cat.getPixelAt (352, 70), game.getPixelAt (352, 70));

    look.sparkSpeed = 0.5f;   // no crest at the lowest spark speed
    const auto noCrest = paint (look);
    EXPECT_NE (noCrest.getPixelAt (352, 70), game.getPixelAt (352, 70));

    // The exit transition fades the effects out and flies the crest away.
    look.sparkSpeed = 1.0f;
    look.exitTransitionActive = true;
    look.exitTransitionTick = 60;
    const auto leaving = paint (look);
    EXPECT_NE (leaving.getPixelAt (352, 70), game.getPixelAt (352, 70));
}

// The orb draws its eyes over a head that is part of the background picture, so picture and layout
// have to agree. These pixel checks fail when either is changed without the other.
TEST (EditorPaint, TheCatHeadLiesUnderTheOrbWithItsEyesWhereTheOrbLightsThem)
{
    const auto images = WindowBackgrounds::loadEmbedded();
    // Reading pixels of a missing image would tell nothing, so the test stops here if one did not
    // load.
    ASSERT_TRUE (images.base.isValid() && images.cat.isValid() && images.game.isValid());
    for (const auto* image : { &images.base, &images.cat, &images.game })
    {
        EXPECT_EQ (image->getFormat(), juce::Image::RGB);
        // Twice the window's 705 x 354, so at the 200 % size the pictures are drawn pixel for
        // pixel.
        EXPECT_EQ (image->getWidth(), 1410);
        EXPECT_EQ (image->getHeight(), 708);
    }

    // The orb's eyes, in window fractions: where the sparks leave from too.
    const int eyeY = juce::roundToInt (0.277f * 708.0f);
    for (const auto* image : { &images.cat, &images.game })
    {
        const auto between = image->getPixelAt (705, eyeY);   // the face between the eyes: near black
        EXPECT_LT (between.getBrightness(), 0.15f);
        // 14 pixels outward from the two eye centres, at about 620 and 790, to meet the coloured
        // iris and not the middle of the eye.
        for (const int x : { juce::roundToInt (0.45f * 1410.0f) - 14, juce::roundToInt (0.55f * 1410.0f) + 14 })
        {
            const auto iris = image->getPixelAt (x, eyeY);
            EXPECT_GT (iris.getBrightness(), between.getBrightness() + 0.2f) << x;
        }
        // The head fills the orb's square at the cat level: dark at its centre, the backdrop outside it.
        const auto orb = orbBounds (1410, 708, 1.0f);
        EXPECT_LT (image->getPixelAt (orb.getCentreX(), orb.getCentreY() + 60).getBrightness(), 0.15f);
        EXPECT_GT (image->getPixelAt (orb.getX() - 80, orb.getCentreY() + 60).getBrightness(), 0.15f);
    }

    // The base level's sphere lies where the orb sits at that level, with a bright rim.
    const auto orb = orbBounds (1410, 708, 0.0f);
    // Two pixels inside the lower edge of the orb's bounds. If the sphere were a little smaller or
    // off its place, this would meet the backdrop, and the difference to the point 40 pixels below
    // would vanish.
    const auto rim = images.base.getPixelAt (orb.getCentreX(), orb.getBottom() - 2);
    const auto outside = images.base.getPixelAt (orb.getCentreX(), orb.getBottom() + 40);
    EXPECT_GT (rim.getBrightness(), outside.getBrightness() + 0.3f);
}
