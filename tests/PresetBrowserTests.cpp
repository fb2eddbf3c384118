/*
 * Drives the preset menu through a rig that stands in for the plug-in window and checks what
 * hovering, choosing and closing do to the patch. Presets are written first and the menu opened
 * afterwards. A hover loads a preset on trial over a snapshot taken at the opening, and closing
 * without a pick, choose (0), goes back to that snapshot. takeStops and takeAuditions return what
 * has gathered since they were last asked, so the tests call them between steps to start counting
 * afresh.
 */
#include "MenuTestSupport.h"

using namespace zorvel;
using namespace zorvel::menus;
using zorvel::test::MenuRig;

// The patch starts at a drop time of 1 and the presets carry 3 and 4, so the value alone tells
// which patch is live after each step.
TEST (PresetBrowser, HoveringABAAuditionsEachAndNeverTheSameTwiceInARow)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.set ("dropTime", 1.0f);
    rig.preset ("A.wskl", 3.0f);
    rig.preset ("B.wskl", 4.0f);
    rig.open();

    // Stops and auditions are the counts expected from this one step, not running totals.
    struct Step { const char* item; int stops, auditions; float dropTime; };
    const Step steps[] = {
        { "A", 1, 1, 3.0f },
        { "A", 0, 0, 3.0f }, // staying on A (or entering it again straight away) plays nothing new
        { "B", 1, 1, 4.0f },
        { "A", 1, 1, 3.0f },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.item);
        rig.hover (step.item);
        EXPECT_EQ (rig.takeStops(), step.stops);
        EXPECT_EQ (rig.takeAuditions(), step.auditions);
        EXPECT_NEAR (rig.value ("dropTime"), step.dropTime, 1.0e-4);
    }
    // Four hovers but three animations: the repeated hover on A adds none.
    EXPECT_EQ (rig.host.eyeAnimations, 3);
    EXPECT_EQ (rig.controller->presetBrowser().snapshot().auditionedPath, rig.folder.getChildFile ("A.wskl").getFullPathName());

    // Closing puts the patch of the opening back, with a stop for the audition.
    rig.choose (0);
    // The 1 was set before the menu opened, so it comes from the snapshot and not from A or B.
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);
    EXPECT_EQ (rig.takeStops(), 1);
    EXPECT_EQ (rig.takeAuditions(), 0);

    // After the menu closed, a hover action still around does nothing.
    rig.hover ("B");
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);
    EXPECT_EQ (rig.takeStops(), 0);
}

// Both files must exist side by side, so this test needs a file system that tells upper and lower
// case apart. The presets carry different drop times, 5 for KICK and 3 for Kick, to show which
// file was really read.
TEST (PresetBrowser, PathsDifferingInCaseAreTwoPresets)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.preset ("Kick.wskl", 3.0f);
    rig.preset ("KICK.wskl", 5.0f);
    const auto& menu = rig.open();
    // Item numbers start at 1000 in listed order. KICK comes first although Kick was written
    // first. The texts are asserted before the hovers below rely on these numbers.
    ASSERT_EQ (test::hoverItemOf (menu, 1000)->text, "KICK");
    ASSERT_EQ (test::hoverItemOf (menu, 1001)->text, "Kick");

    rig.hover (1000);
    EXPECT_NEAR (rig.value ("dropTime"), 5.0f, 1.0e-4);
    rig.hover (1001);
    EXPECT_NEAR (rig.value ("dropTime"), 3.0f, 1.0e-4);
    // Two hovers without a take in between: the stops add up to 2, while one audition is left to
    // be taken.
    EXPECT_EQ (rig.takeAuditions(), 1);
    EXPECT_EQ (rig.takeStops(), 2);
    rig.choose (0);
}

// A hover that cannot load must still end the audition before it. The patch goes back to the
// snapshot's drop time of 1, neither keeping the 3 of the last good preset nor picking up the 9
// written in the bad files.
TEST (PresetBrowser, AFailedLoadLeavesTheSnapshotsPatch)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.set ("dropTime", 1.0f);
    rig.preset ("Good.wskl", 3.0f);
    // The text breaks off inside a tag, so it is no well-formed XML. The next file is well formed
    // and has the right extension but names the product of another level.
    rig.write ("Broken.wskl", "<PARAMETERS product=\"Whiskel\"><PARAM id=\"dropTime\" value=\"9\"");
    rig.write ("Other product.wskl", test::presetText ("Zorvel", test::paramText ("dropTime", 9.0f)));
    rig.open();

    rig.hover ("Good");
    // Clears the counts of the good hover, so that the loop sees just those of the failing ones.
    rig.takeStops();
    rig.takeAuditions();
    const auto auditioned = rig.controller->presetBrowser().snapshot().auditionedPath;

    for (auto* bad : { "Broken", "Other product" })
    {
        SCOPED_TRACE (bad);
        rig.host.calls.clear();
        rig.hover (bad);
        EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4); // back at the snapshot, not at "Good"
        EXPECT_EQ (rig.takeStops(), 1);
        EXPECT_EQ (rig.takeAuditions(), 0);
        // The path still names the last preset that did load. A failed one is not recorded as
        // auditioned.
        EXPECT_EQ (rig.controller->presetBrowser().snapshot().auditionedPath, auditioned);
        EXPECT_FALSE (rig.host.called ("setPage 0"));
    }

    // Hovering the same broken file again tries again.
    rig.hover ("Other product");
    // The rule that skips a repeated hover does not apply here, because the failed file was not
    // recorded. The new attempt shows up as another stop.
    EXPECT_EQ (rig.takeStops(), 1);
    rig.choose (0);
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);
}

// A successful hover moves the window to MAIN, so closing has to bring back the page that was open
// before. Where the level does not offer that page another one is shown: sparks at the cat level
// becomes output, and page 3 at the base level becomes main.
TEST (PresetBrowser, ThePageAfterClosingFollowsTheLevel)
{
    struct Case { Level level; int opened, expected; };
    const Case cases[] = {
        { Level::game, page::sparks, page::sparks },
        { Level::cat, 3, 3 },
        { Level::base, page::output, page::output },
        { Level::base, page::main, page::main },
        { Level::base, 3, page::main }, // a page the base level does not offer
        { Level::cat, page::sparks, page::output },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (int) c.level << " page " << c.opened);
        MenuRig rig;
        rig.setLevel (c.level);
        // Must be set before the menu opens, because this is the page that closing is expected to
        // return to.
        rig.host.page = c.opened;
        // A level loads just the presets with its own extension, so the file has to match the case
        // or the hover would fail.
        const char* extension = c.level == Level::base ? ".zrvel" : c.level == Level::cat ? ".wskl" : ".gyrb";
        rig.preset (juce::String ("P") + extension, 3.0f);
        rig.open();

        rig.hover ("P");
        EXPECT_EQ (rig.host.page, page::main); // a successful hover shows MAIN
        rig.choose (0);
        EXPECT_EQ (rig.host.page, c.expected);
    }
}

TEST (PresetBrowser, EyesOnlyAtTheCatAndGameLevels)
{
    for (auto level : { Level::base, Level::cat, Level::game })
    {
        MenuRig rig;
        rig.setLevel (level);
        const char* extension = level == Level::base ? ".zrvel" : level == Level::cat ? ".wskl" : ".gyrb";
        rig.preset (juce::String ("P") + extension, 3.0f);
        rig.open();
        rig.hover ("P");
        EXPECT_EQ (rig.takeAuditions(), 1);
        // The audition itself happens at each of the three levels; the base level merely goes
        // without the animation.
        EXPECT_EQ (rig.host.eyeAnimations, level == Level::base ? 0 : 1);
        rig.choose (0);
    }
}

// The preset carries a score of 9000000, the player BOB and 80 events, all different from the live
// game's 500, ANN and 3. If the audition let any of them through, the comparison would show it.
TEST (PresetBrowser, AGamePresetsAuditionKeepsScorePlayerAndPendingToken)
{
    MenuRig rig;
    rig.setLevel (Level::game);
    // Copying a ValueTree copies a reference to the same data, so the values set here land in the
    // live state.
    auto state = rig.p.apvts.state;
    setStateValue (state, StateKey::gyrabbleCurrentScore, 500);
    setStateValue (state, StateKey::gyrabblePlayerName, "ANN");
    setStateValue (state, StateKey::gyrabbleHighScoreEventCount, 3);
    setStateValue (state, StateKey::gyrabblePendingNameToken, "00112233aabbccdd");
    setStateValue (state, StateKey::gyrabblePendingScore, 400);
    rig.preset ("Rich.gyrb", 3.0f, " gyrabbleScoreToken=\"" + encodeGyrabbleScore (9000000) + "\" gyrabblePlayerToken=\""
                                       + encodeGyrabblePlayerName ("BOB") + "\" gyrabbleHighScoreEventCount=\"80\"");
    rig.open();

    const auto expectKept = [&rig]
    {
        // Looks the tree up anew at each call, since loading a patch may put another tree in its
        // place.
        const auto& live = rig.p.apvts.state;
        EXPECT_EQ (stateInt (live, StateKey::gyrabbleCurrentScore), 500);
        EXPECT_EQ (stateText (live, StateKey::gyrabblePlayerName), "ANN");
        EXPECT_EQ (stateInt (live, StateKey::gyrabbleHighScoreEventCount), 3);
        EXPECT_EQ (stateText (live, StateKey::gyrabblePendingNameToken), "00112233aabbccdd");
        EXPECT_EQ (stateInt (live, StateKey::gyrabblePendingScore), 400);
        for (const auto& values : rig.host.reloaded)
            EXPECT_TRUE (values == (GameValues { 500, "ANN", 3 }));
    };

    rig.hover ("Rich");
    EXPECT_NEAR (rig.value ("dropTime"), 3.0f, 1.0e-4);
    EXPECT_EQ (rig.takeAuditions(), 1);
    // Checked before expectKept, whose loop over the reloaded values would pass without comparing
    // anything if the list were empty.
    EXPECT_FALSE (rig.host.reloaded.empty());
    expectKept();

    // The window was asked for an audition's eyes, never for a scoring burst.
    EXPECT_EQ (rig.host.eyeAnimations, 1);

    rig.choose (0);
    expectKept();
    EXPECT_TRUE (stateFlag (rig.p.apvts.state, StateKey::gyrabbleMode));
}

// The interface scale and the voiceover switch belong to the window and not to a preset. They have
// to be in the state after the hover's load and again after the snapshot is put back.
TEST (PresetBrowser, TheWindowsKeysSurviveEveryWholePatchChange)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.host.scale = 150;
    rig.host.voiceovers = false;
    rig.preset ("P.wskl", 3.0f);
    rig.open();

    rig.hover ("P");
    EXPECT_EQ (stateInt (rig.p.apvts.state, StateKey::uiScalePercent), 150);
    EXPECT_FALSE (stateFlag (rig.p.apvts.state, StateKey::gyrabbleVoiceoversOn));
    // Tells a stored "off" from a missing key, which the flag check alone might not.
    EXPECT_TRUE (hasStateValue (rig.p.apvts.state, StateKey::gyrabbleVoiceoversOn));

    rig.choose (0);
    EXPECT_EQ (stateInt (rig.p.apvts.state, StateKey::uiScalePercent), 150);
    EXPECT_FALSE (stateFlag (rig.p.apvts.state, StateKey::gyrabbleVoiceoversOn));
}

// Destroying the controller has to end the audition just as closing the menu does, but without a
// call to the window, which is already gone.
TEST (PresetBrowser, ClosingTheWindowWithAnAuditionPutsThePatchBack)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.set ("dropTime", 1.0f);
    rig.host.scale = 200;
    rig.preset ("P.wskl", 3.0f);
    rig.open();
    rig.hover ("P");
    rig.takeStops();

    // The window goes: the processor alone is told, the window is not called any more.
    rig.host.gone = true;
    rig.controller.reset();
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);
    EXPECT_EQ (rig.takeStops(), 1);
    EXPECT_EQ (stateInt (rig.p.apvts.state, StateKey::uiScalePercent), 200);
    // The cat level's stored patch has to go back as well, or a later return to that level could
    // bring the auditioned 3.
    EXPECT_NEAR ((float) rig.p.whiskelPatch.getChildWithProperty ("id", "dropTime").getProperty ("value"), 1.0f, 1.0e-4);

    // The menu's result arrives afterwards and finds nobody.
    rig.choose (1000);
    // 1000 is the number of P, the single preset in the menu. With the controller gone the choice
    // must not load it.
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);
}

// After a host restore the snapshot is out of date. Putting it back would overwrite what the host
// has just loaded.
TEST (PresetBrowser, AHostRestoreWhileTheMenuIsOpenDropsTheSnapshot)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.preset ("P.wskl", 3.0f);
    rig.preset ("Q.wskl", 4.0f);

    // What the host will restore: the cat level with a drop time of 9.
    rig.set ("dropTime", 9.0f);
    juce::MemoryBlock saved;
    rig.p.getStateInformation (saved);
    // Moves away from the saved value, so that a later 9 can come from the restore alone.
    rig.set ("dropTime", 1.0f);

    rig.open();
    rig.hover ("P");
    rig.p.setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_NEAR (rig.value ("dropTime"), 9.0f, 1.0e-4);

    // Neither a hover nor the closing puts the patch of before the restore back.
    rig.takeStops();
    // Q would bring a drop time of 4. With the snapshot dropped the hover neither loads nor stops
    // anything, although the menu is still open.
    rig.hover ("Q");
    EXPECT_NEAR (rig.value ("dropTime"), 9.0f, 1.0e-4);
    EXPECT_EQ (rig.takeStops(), 0);
    rig.choose (0);
    EXPECT_NEAR (rig.value ("dropTime"), 9.0f, 1.0e-4);
    EXPECT_FALSE (rig.controller->presetBrowser().snapshot().active);
}

// Going back to the snapshot does not need the auditioned file, but the stop that normally comes
// with it is left out once that file no longer exists.
TEST (PresetBrowser, ADeletedAuditionIsRestoredWithoutAStop)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.set ("dropTime", 1.0f);
    const auto file = rig.preset ("P.wskl", 3.0f);
    rig.open();
    rig.hover ("P");
    rig.takeStops();
    file.deleteFile();

    rig.choose (0);
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);
    EXPECT_EQ (rig.takeStops(), 0);
}

// The pick ends the audition of A first and then loads B, so the result is B's 4 and neither A's 3
// nor the snapshot's 1.
TEST (PresetBrowser, ChoosingAPresetAfterHoveringAnotherLoadsTheChosenOne)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.set ("dropTime", 1.0f);
    rig.preset ("A.wskl", 3.0f);
    rig.preset ("B.wskl", 4.0f);
    const auto& menu = rig.open();
    rig.hover ("A");
    rig.takeStops();
    rig.choose (test::idOf (menu, "B"));

    EXPECT_NEAR (rig.value ("dropTime"), 4.0f, 1.0e-4);
    EXPECT_EQ (rig.takeStops(), 2); // the audition's, then the load's
    // Unlike closing without a pick, a chosen preset leaves the window on MAIN.
    EXPECT_EQ (rig.host.page, page::main);
}
