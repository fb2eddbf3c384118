// The display menu and the host drag in the window, without a display: the real window built on
// a processor, its mini display and drag button pressed by hand, with the menu, the prompts, the
// warnings, the render and the file drag caught by fakes.

#include "EditorTestSupport.h"
#include "MenuTestSupport.h"

#include <gtest/gtest.h>

using namespace zorvel;
using namespace zorvel::editor;
namespace MenuId = zorvel::menus::MenuId;

namespace
{
/** The render: refuses, or queues and keeps the completion for the test to run. */
struct FakeExporter final : public menus::DropExporter
{
    bool isBusy() const override { return busy; }

    // The target is recorded before the refusal is decided, so a test can look at the file of a
    // refused render too. Returning true means a completion is now owed, and the test pays it
    // through finish().
    bool exportAsync (const juce::File& target, std::function<void (bool, const juce::String&)> completion) override
    {
        targets.push_back (target);
        if (refuse)
            return false;
        pending = std::move (completion);
        return true;
    }

    /** The render reports back (on the message thread, as the real job posts it). */
    void finish (bool ok, const juce::String& message = {})
    {
        // ASSERT_ macros return from the function they stand in, so a missing completion ends
        // finish() here, before it can be called, and marks the test as failed.
        ASSERT_TRUE (pending != nullptr);
        // The completion leaves the field before it runs. If it asks for another render,
        // exportAsync can store the new completion in `pending`, and nothing here clears it
        // afterwards.
        auto completion = std::move (pending);
        pending = nullptr;
        // A successful render leaves something on disk: 100 characters in the newest target. A
        // failed one writes nothing and only passes its message on.
        if (ok)
            targets.back().replaceWithText (juce::String::repeatedString ("x", 100));
        completion (ok, message);
    }

    bool busy = false, refuse = false;
    // One entry for each request, refused ones included, so the size counts how often a render was
    // asked for and back() is the file that finish() writes.
    std::vector<juce::File> targets;
    // Empty while no render is queued. A test that sees a request accepted has to call finish() to
    // let the waiting side go on.
    std::function<void (bool, const juce::String&)> pending;
};

struct FakeFileDrag final : public menus::FileDragPerformer
{
    // Starting the drag only records it. It stays in progress until the test calls `ended`, just
    // as a system drag ends at a time the window does not choose.
    bool startFileDrag (const juce::File& file, std::function<void()> onEnded) override
    {
        dragged.push_back (file);
        ended = std::move (onEnded);
        return starts;
    }

    // The answer comes from a field and not from the mouse events a test sends. A mouseUp on the
    // button does not change it, so a test that wants a released button must clear `leftDown`
    // itself.
    bool isLeftButtonDown() const override { return leftDown; }

    bool starts = true, leftDown = true;
    std::vector<juce::File> dragged;
    std::function<void()> ended;
};

/** The window at a level, opened on a processor with a private home, its menus on fakes. */
struct WindowRig
{
    // The level and the state are settled before open(), because the window takes its first values
    // from the processor when it is built. Anything a test wants the window to start with, such as
    // a scale of 150, belongs in `beforeOpening`.
    explicit WindowRig (Level level, const std::function<void (ZorvelAudioProcessor&)>& beforeOpening = {})
    {
        folder.createDirectory();
        test::setLevel (p, level);
        // The flag is set for both the cat and the game level; only the base level has it off.
        setStateValue (p.apvts.state, StateKey::whiskelMode, level != Level::base);
        // Calling an empty std::function throws, so the default argument has to be skipped.
        if (beforeOpening)
            beforeOpening (p);
        open();
    }

    // Also reopens a window after `editor` was reset. The menu host belongs to the window, so the
    // fakes are connected afresh each time, while what they recorded earlier stays.
    void open()
    {
        editor = std::make_unique<ZorvelAudioProcessorEditor> (p);
        // Nothing appears on screen: the menu, its target and its result callback are kept for the
        // test to examine and answer. The lambda holds `this`, so the rig must stay at one address
        // while the window lives.
        editor->menuHost.connect ({ [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options, std::function<void (int)> result)
                                    {
                                        shown = std::move (menu);
                                        target = options.getTargetComponent();
                                        callback = std::move (result);
                                    },
                                    prompts, warnings, exporter, drag });
    }

    ZorvelAudioProcessorEditor& e() { return *editor; }

    /** A right-click on the mini display, as the window system delivers it. */
    const juce::PopupMenu& rightClickMiniDisplay()
    {
        // Cleared first, so the check below proves that this very click opened a menu and not that
        // an earlier one was left unanswered.
        callback = nullptr;
        auto& display = editor->miniDisplay;
        display.mouseDown (test::mouseEvent (display, display.getLocalBounds().getCentre().toFloat(), test::rightButton));
        EXPECT_TRUE (callback != nullptr) << "no menu was shown";
        // The reference points into `shown`, which choose() empties. A test has to read the texts
        // and ids it needs before it chooses.
        return *shown;
    }

    // Answers the open menu once. The callback is used up, so a second choice needs another
    // right-click, or the assertion fails.
    void choose (int id)
    {
        ASSERT_TRUE (callback != nullptr);
        // Held in a local, the result and whatever it keeps alive, the menu's look-and-feel among
        // them, last through the menu's destruction and until the call returns.
        auto result = std::move (callback);
        callback = nullptr;
        shown.reset(); // the class library closes the menu's window before it calls the result
        result (id);
    }

    // Sends a mouse-enter straight to the row's component. The row belongs to the kept menu and
    // not to the window, so this still works after the window has closed.
    void hover (const juce::String& title)
    {
        ASSERT_TRUE (shown.has_value());
        auto* item = test::hoverItemOf (*shown, test::idOf (*shown, title));
        ASSERT_NE (item, nullptr) << "no hover item " << title;
        item->mouseEnter (test::mouseEvent (*item, {}, {}));
    }

    /** A preset of the level whose drop time tells it apart. */
    juce::File preset (const juce::String& relative, float dropTime, const juce::String& attributes = {}) const
    {
        // The dot is kept and the case dropped: "A.WSKL" gives ".wskl" and so the product Whiskel.
        // Any extension but .wskl and .gyrb gives Zorvel.
        const auto extension = asciiLowerCase (relative.fromLastOccurrenceOf (".", true, false));
        const char* product = extension == ".wskl" ? "Whiskel" : extension == ".gyrb" ? "Gyrabble" : "Zorvel";
        auto f = folder.getChildFile (relative);
        // Lets `relative` name a subfolder, as in "Bass/A.wskl", that does not exist yet.
        f.getParentDirectory().createDirectory();
        // The attributes are passed on as raw text, so a caller starts them with a space, as in "
        // name=\"value\"".
        f.replaceWithText (test::presetText (product, test::paramText ("dropTime", dropTime), attributes));
        return f;
    }

    float value (const char* id) { return test::raw (p, id); }

    DualModeKnob& knobOf (const char* parameterId)
    {
        DualModeKnob* found = nullptr;
        // forEach visits every knob with no way to stop, so the null check is what keeps the first
        // match.
        editor->knobs.forEach ([&] (int, DualModeKnob& k) { if (k.primaryId == parameterId && found == nullptr) found = &k; });
        EXPECT_NE (found, nullptr) << parameterId;
        return *found;
    }

    // Reads the flag and clears it. As a flag it cannot count: two auditions between two calls
    // still give 1, so a test takes it after each step.
    int takeAuditions() { return p.auditionRequested.exchange (false) ? 1 : 0; }
    // Unlike the audition flag this is a count, of the stops since the last call. `stopsSeen`
    // carries the mark from one call to the next, so calling it without using the result discards
    // what the setup caused.
    int takeStops() { return test::takeStopRequests (p, stopsSeen); }

    const juce::ValueTree& state() { return p.apvts.state; }

    // The fakes outlive the window, and the processor outlives both.
    test::ScopedTemporaryHome home;
    test::RecordingHiddenFlags flags;
    // Refers to `flags`, so it is declared after it and is destroyed before it.
    ScopedPresetHiddenFileFlags useFlags { flags };
    ZorvelAudioProcessor p;
    // Members are built in the order they are declared, so the location is asked for after `home`
    // has been set up. Moving this line above `home` would ask for it under the real one.
    juce::File folder = presetFolderLocation();
    test::FakePrompts prompts;
    test::FakeWarnings warnings;
    FakeExporter exporter;
    FakeFileDrag drag;
    // The menu goes before its result callback, which keeps its look-and-feel alive.
    std::function<void (int)> callback;
    std::optional<juce::PopupMenu> shown;
    juce::Component* target = nullptr;
    juce::uint64 stopsSeen = 0;
    std::unique_ptr<ZorvelAudioProcessorEditor> editor;
};

// Lists the rows of the top level only; a submenu counts as its title. A separator becomes "-", so
// one comparison checks the wording, the order and the grouping.
juce::StringArray topLevelTexts (const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (const auto& row : test::rowsOf (menu))
        texts.add (row.separator ? "-" : row.text);
    return texts;
}
} // namespace

//==============================================================================
TEST (EditorMenus, TheMiniDisplaysRightClickOpensTheMenuOfTheLevel)
{
    // The third text of each level names its load submenu, and the loop looks it up as texts[2]. A
    // row put in before it would need that index changed.
    const std::vector<std::pair<Level, juce::StringArray>> levels {
        { Level::base, { "Init", "Save Zorvel Preset...", "Load Zorvel Preset", "-", "UI Size", "-", "About Zorvel..." } },
        { Level::cat, { "Init", "Save Whiskel Preset...", "Load Whiskel Preset", "-", "Enter Gyrabble Mode", "Sparks On", "UI Size", "-",
                        "About Whiskel..." } },
        { Level::game, { "Init", "Save Gyrabble Preset...", "Load Gyrabble Preset", "-", "Exit Gyrabble Mode", "Sparks On", "Voiceovers On",
                         "Scoreboard On", "UI Size", "-", "About Gyrabble Mode" } },
    };

    for (const auto& [level, texts] : levels)
    {
        SCOPED_TRACE ((int) level);
        WindowRig rig (level, [] (ZorvelAudioProcessor& p) { p.apvts.state.setProperty ("uiScalePercent", 150, nullptr); });
        const auto& menu = rig.rightClickMiniDisplay();

        EXPECT_EQ (topLevelTexts (menu), texts);
        EXPECT_EQ (rig.target, &rig.e().miniDisplay);
        // The third owner is the callback held by the rig, so the count is read while the menu is
        // still open; choose() would release it.
        EXPECT_EQ (rig.e().displayMenuLookAndFeel.use_count(), 3) << "the window, its controller and the menu's callback";
        EXPECT_EQ (rig.e().displayMenuLookAndFeel->findColour (juce::PopupMenu::backgroundColourId),
                   rig.e().popupLookAndFeel.findColour (juce::PopupMenu::backgroundColourId));

        // The level's factory presets were written and listed; the window's size is ticked.
        const auto* load = test::submenuOf (menu, texts[2]);
        ASSERT_NE (load, nullptr);
        const auto* factory = test::submenuOf (*load, "Factory Presets");
        ASSERT_NE (factory, nullptr);
        EXPECT_EQ (factory->getNumItems(), level == Level::base ? 10 : 34);
        const auto* sizes = test::submenuOf (menu, "UI Size");
        ASSERT_NE (sizes, nullptr);
        // Comparing the tick with the condition works both ways: the 150 row must be ticked and
        // each other row must not be.
        for (const auto& row : test::rowsOf (*sizes))
            EXPECT_EQ (row.ticked, row.id == MenuId::scale150) << row.text;

        if (level == Level::game)
            for (const auto& row : test::rowsOf (menu))
            {
                const bool gameItem = row.id == MenuId::gameMode || row.id == MenuId::voiceovers || row.id == MenuId::scoreboard;
                // Only the three game switches have to be ticked. For other rows the second half
                // is true, so they pass with or without a tick.
                EXPECT_TRUE (row.ticked || ! gameItem) << row.text;
            }

        rig.choose (MenuId::dismissed);
    }

    // A left press on the mini display opens nothing.
    WindowRig rig (Level::base);
    rig.callback = nullptr;
    auto& display = rig.e().miniDisplay;
    display.mouseDown (test::mouseEvent (display, display.getLocalBounds().getCentre().toFloat(), test::leftButton));
    // The release is sent as well, so that neither half of a left click can open the menu
    // unnoticed.
    display.mouseUp (test::mouseEvent (display, display.getLocalBounds().getCentre().toFloat(), test::leftButton));
    EXPECT_TRUE (rig.callback == nullptr);
}

TEST (EditorMenus, AHoverAuditionsAndTheDismissPutsThePatchAndPageBack)
{
    WindowRig rig (Level::cat);
    // The value to come back to. With 3 and 4 in the presets, each reading below tells which sound
    // is loaded: 1 the player's own, 3 for A, 4 for B.
    test::hostSet (rig.p, "dropTime", 1.0f);
    rig.preset ("A.wskl", 3.0f);
    rig.preset ("B.wskl", 4.0f);
    // Starting away from MAIN makes both moves visible, the jump to MAIN on a hover and the return
    // on the dismiss.
    rig.e().setPage (Page::DELAY);
    auto& dropKnob = rig.knobOf ("dropTime");

    rig.rightClickMiniDisplay();
    rig.takeStops();

    // A, B, A: three auditions, each on the window's MAIN page with the knob on the new value.
    for (const auto& [name, dropTime] : { std::pair { "A", 3.0f }, std::pair { "B", 4.0f }, std::pair { "A", 3.0f } })
    {
        SCOPED_TRACE (name);
        rig.hover (name);
        EXPECT_EQ (rig.takeStops(), 1);
        EXPECT_EQ (rig.takeAuditions(), 1);
        EXPECT_NEAR (rig.value ("dropTime"), dropTime, 1.0e-4);
        EXPECT_NEAR ((float) dropKnob.slider.getValue(), dropTime, 1.0e-3);
        EXPECT_EQ (rig.e().page, Page::MAIN);
        // The page field could change without the layout following, so a knob of the page is
        // checked as well.
        EXPECT_TRUE (rig.e().knobs[1].isVisible());
    }
    rig.hover ("A"); // staying on it plays nothing new
    EXPECT_EQ (rig.takeAuditions(), 0);

    rig.choose (MenuId::dismissed);
    // No stops were taken since the loop, so this one covers both the repeated hover and the
    // dismiss.
    EXPECT_EQ (rig.takeStops(), 1);
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);
    EXPECT_NEAR ((float) dropKnob.slider.getValue(), 1.0f, 1.0e-3);
    EXPECT_EQ (rig.e().page, Page::DELAY);
    EXPECT_TRUE (rig.e().knobs[13].isVisible());
    EXPECT_TRUE (rig.e().knobs[36].alternate) << "the Output control shows the level";
}

TEST (EditorMenus, DismissedMenusReturnToThePageTheLevelAllows)
{
    struct Case { Level level; Page opened, after; };
    // Every case starts on a page other than MAIN; otherwise the hover's jump and the return could
    // not be told from nothing happening.
    for (const auto& c : { Case { Level::base, Page::OUTPUT, Page::OUTPUT }, Case { Level::cat, Page::REVERB, Page::REVERB },
                           Case { Level::game, Page::SPARKS, Page::SPARKS } })
    {
        SCOPED_TRACE ((int) c.level);
        WindowRig rig (c.level);
        // The extension decides both the product written into the file and the level whose menu
        // lists it.
        rig.preset (c.level == Level::base ? "P.zrvel" : c.level == Level::cat ? "P.wskl" : "P.gyrb", 3.0f);
        rig.e().setPage (c.opened);
        // Makes sure the level accepted the page. Had setPage chosen another, the return below
        // would be measured from the wrong place.
        ASSERT_EQ (rig.e().page, c.opened);

        rig.rightClickMiniDisplay();
        rig.hover ("P");
        EXPECT_EQ (rig.e().page, Page::MAIN);
        rig.choose (MenuId::dismissed);
        EXPECT_EQ (rig.e().page, c.after);
    }
}

TEST (EditorMenus, ChoosingAPresetKeepsTheWindowsKeysAndGoesToMain)
{
    WindowRig rig (Level::cat, [] (ZorvelAudioProcessor& p)
                   {
                       p.apvts.state.setProperty ("uiScalePercent", 150, nullptr);
                       p.apvts.state.setProperty ("gyrabbleVoiceoversOn", false, nullptr);
                   });
    // Confirms that the window took both keys on opening, so finding them after the load means
    // that they survived it.
    ASSERT_EQ (rig.e().uiScalePercent, 150);
    ASSERT_FALSE (rig.e().gyrabbleVoiceoversOn);
    rig.preset ("Other.wskl", 2.0f);
    // The preset hovered and the preset chosen differ, so the 3.5 expected below can only come
    // from the choice and not from the audition's leftover 2.
    rig.preset ("Chosen.wskl", 3.5f);
    rig.e().setPage (Page::FILTER);

    const auto& menu = rig.rightClickMiniDisplay();
    const int chosen = test::idOf (menu, "Chosen");
    rig.hover ("Other");
    // Drops the hover's own stop and audition, so that the counts after choose() belong to the
    // choice alone.
    rig.takeStops();
    rig.takeAuditions();
    rig.choose (chosen);

    EXPECT_EQ (rig.takeStops(), 2) << "the audition's stop and the load's";
    EXPECT_EQ (rig.takeAuditions(), 0) << "a load from the menu plays nothing";
    EXPECT_NEAR (rig.value ("dropTime"), 3.5f, 1.0e-4);
    EXPECT_NEAR ((float) rig.knobOf ("dropTime").slider.getValue(), 3.5f, 1.0e-3);
    EXPECT_EQ (rig.e().page, Page::MAIN);
    EXPECT_EQ (stateInt (rig.state(), StateKey::uiScalePercent), 150);
    // Presence is asserted first, so that the false below is a stored value and not the answer for
    // a missing key.
    ASSERT_TRUE (hasStateValue (rig.state(), StateKey::gyrabbleVoiceoversOn));
    EXPECT_FALSE (stateFlag (rig.state(), StateKey::gyrabbleVoiceoversOn));
    EXPECT_EQ (rig.e().getWidth(), windowSizeForScale (150).x);
    EXPECT_TRUE (rig.e().knobs[36].alternate);

    // The keys stay where a later reopening of the window reads them.
    rig.editor.reset();
    // A new window on the same processor has nothing from the old one, so what it shows must have
    // come from the state.
    rig.open();
    EXPECT_EQ (rig.e().uiScalePercent, 150);
    EXPECT_FALSE (rig.e().gyrabbleVoiceoversOn);
}

TEST (EditorMenus, ChoosingAGamePresetSetsTheWindowsScoreAtOnce)
{
    WindowRig rig (Level::game, [] (ZorvelAudioProcessor& p)
                   {
                       // A score of 10 and a name are set to begin with, so that being left alone
                       // by the hover and being replaced by the choice look different.
                       setStateValue (p.apvts.state, StateKey::gyrabbleCurrentScore, 10);
                       setStateValue (p.apvts.state, StateKey::gyrabblePlayerName, "ANN");
                   });
    ASSERT_EQ (rig.e().gyrabblePlayerName, "ANN");
    // The preset carries a score and an event count but no player name, which is why the name is
    // expected to be empty after the choice.
    rig.preset ("Scored.gyrb", 2.0f, " gyrabbleScoreToken=\"" + encodeGyrabbleScore (9000) + "\" gyrabbleHighScoreEventCount=\"4\"");
    rig.e().setPage (Page::SPARKS);

    const auto& menu = rig.rightClickMiniDisplay();
    const int id = test::idOf (menu, "Scored");

    // A hover of it leaves the window's score alone.
    rig.hover ("Scored");
    EXPECT_EQ (rig.e().gyrabbleCurrentScore, 10);
    EXPECT_EQ (rig.e().gyrabblePlayerName, "ANN");

    rig.choose (id);
    EXPECT_EQ (rig.e().gyrabbleCurrentScore, 9000);
    // No tick has been run since the choice, so the displayed score must be set together with the
    // real one and not climb from 10 to 9000.
    EXPECT_EQ (rig.e().gyrabbleDisplayedScore, 9000);
    EXPECT_EQ (rig.e().gyrabblePlayerName, "");
    EXPECT_EQ (rig.e().gyrabbleHighScoreEventCount, 4);
    EXPECT_EQ (rig.e().page, Page::MAIN);
    EXPECT_TRUE (rig.e().gyrabbleMode);
}

TEST (EditorMenus, InitAtEachLevel)
{
    for (const auto level : { Level::base, Level::cat, Level::game })
    {
        SCOPED_TRACE ((int) level);
        WindowRig rig (level, [] (ZorvelAudioProcessor& p) { p.apvts.state.setProperty ("uiScalePercent", 200, nullptr); });
        // A value that Init has to replace, whatever the level.
        test::hostSet (rig.p, "dropTime", 7.0f);
        rig.e().setPage (Page::OUTPUT);
        rig.rightClickMiniDisplay();
        rig.takeStops();
        rig.choose (MenuId::init);

        // The parameter gives its default as a 0 to 1 position. The range turns it into the units
        // that value() returns, so the two can be compared.
        const auto defaultDropTime = (float) rig.p.apvts.getParameterRange ("dropTime")
                                         .convertFrom0to1 (rig.p.apvts.getParameter ("dropTime")->getDefaultValue());
        EXPECT_EQ (rig.takeStops(), 1);
        EXPECT_EQ (rig.e().page, Page::MAIN);
        EXPECT_NE (rig.value ("dropTime"), 7.0f);
        EXPECT_NEAR ((float) rig.knobOf ("dropTime").slider.getValue(), rig.value ("dropTime"), 1.0e-3);
        // Only the base level is held to the parameter's default. For the cat and game levels it
        // is enough that the 7 is gone and that the knob agrees with the parameter.
        if (level == Level::base)
        {
            EXPECT_NEAR (rig.value ("dropTime"), defaultDropTime, 1.0e-4);
        }
        EXPECT_EQ (stateInt (rig.state(), StateKey::uiScalePercent), 200);
        EXPECT_EQ (rig.e().getWidth(), windowSizeForScale (200).x);
        EXPECT_EQ (rig.e().knobs[36].alternate, level != Level::base);
        EXPECT_EQ (rig.e().gyrabbleMode, level == Level::game);
        // Init leaves an empty undo history, so no undo can bring back single values from the
        // sound before it.
        EXPECT_FALSE (rig.p.undoManager.canUndo());
    }
}

TEST (EditorMenus, TheSwitchesAndSizesReachTheWindow)
{
    WindowRig rig (Level::game);
    // The menu item toggles, so the first choice turns the sparks off only if they start on.
    ASSERT_TRUE (rig.e().sparksOn);

    rig.rightClickMiniDisplay();
    rig.choose (MenuId::sparks);
    EXPECT_FALSE (rig.e().sparksOn);
    EXPECT_FALSE (stateFlag (rig.state(), StateKey::sparksOn));
    rig.e().timerCallback(); // the tick finds the window and the state agreeing
    EXPECT_FALSE (rig.e().sparksOn);

    rig.rightClickMiniDisplay();
    rig.choose (MenuId::voiceovers);
    EXPECT_FALSE (rig.e().gyrabbleVoiceoversOn);
    EXPECT_FALSE (stateFlag (rig.state(), StateKey::gyrabbleVoiceoversOn));

    rig.rightClickMiniDisplay();
    rig.choose (MenuId::scoreboard);
    EXPECT_FALSE (rig.e().gyrabbleScoreboardOn);
    EXPECT_FALSE (stateFlag (rig.state(), StateKey::gyrabbleScoreboardOn));

    // The sizes end at 100 on purpose: the check after Init at the end of this test expects the
    // last one chosen.
    for (const auto& [id, percent] : { std::pair { MenuId::scale200, 200 }, std::pair { MenuId::scale150, 150 }, std::pair { MenuId::scale100, 100 } })
    {
        rig.rightClickMiniDisplay();
        rig.choose (id);
        EXPECT_EQ (rig.e().uiScalePercent, percent);
        EXPECT_EQ (rig.e().getWidth(), windowSizeForScale (percent).x);
        EXPECT_EQ (stateInt (rig.state(), StateKey::uiScalePercent), percent);
    }

    // A whole-patch change after the switches keeps the window's copies in the state.
    rig.rightClickMiniDisplay();
    rig.choose (MenuId::init);
    EXPECT_FALSE (stateFlag (rig.state(), StateKey::gyrabbleVoiceoversOn));
    EXPECT_FALSE (stateFlag (rig.state(), StateKey::sparksOn));
    EXPECT_EQ (stateInt (rig.state(), StateKey::uiScalePercent), 100);
}

TEST (EditorMenus, TheSaveItemWritesIntoTheLevelsFolder)
{
    for (const auto level : { Level::base, Level::cat, Level::game })
    {
        SCOPED_TRACE ((int) level);
        WindowRig rig (level);
        // Supplies the title and the extension expected below, so one body serves all three
        // levels.
        const auto target = menus::saveTargetFor (level);

        rig.rightClickMiniDisplay();
        rig.choose (MenuId::savePreset);
        ASSERT_EQ (rig.prompts.asked.size(), 1u);
        EXPECT_EQ (rig.prompts.asked[0].title, "Save " + target.levelName + " Preset");
        EXPECT_EQ (rig.prompts.asked[0].associatedComponent, &rig.e().miniDisplay);
        // The blanks around the name must go and the one inside must stay: the file looked for
        // next is "Big Drop" plus the extension.
        rig.prompts.answer (true, "  Big Drop  ");

        const auto saved = rig.folder.getChildFile ("Big Drop" + target.extension);
        EXPECT_TRUE (saved.existsAsFile()) << saved.getFullPathName();
        EXPECT_TRUE (rig.warnings.shown.empty());

        // The window's own call asks the same way; the same name again is refused, the file kept.
        const auto before = saved.loadFileAsString();
        rig.e().showSavePresetDialog();
        ASSERT_EQ (rig.prompts.asked.size(), 2u);
        rig.prompts.answer (true, "Big Drop");
        ASSERT_EQ (rig.warnings.shown.size(), 1u);
        EXPECT_EQ (rig.warnings.shown[0].associated, &rig.e().miniDisplay);
        EXPECT_EQ (saved.loadFileAsString(), before);
    }
}

TEST (EditorMenus, TheDragButtonRendersAndHandsTheFileOver)
{
    WindowRig rig (Level::base);
    auto& button = rig.e().dragButton;
    // The controller belongs to the window, so this reference is good only while the window stays
    // open, as it does through this test.
    auto& drag = *rig.e().hostDrag;
    const auto centre = button.getLocalBounds().getCentre().toFloat();

    // A render the processor refuses: nothing waits for it and its reserved file is gone.
    rig.exporter.refuse = true;
    // Hovering is enough to ask for a render; no button has been pressed yet.
    button.mouseEnter (test::mouseEvent (button, centre, {}));
    ASSERT_EQ (rig.exporter.targets.size(), 1u);
    EXPECT_FALSE (drag.renderPending());
    EXPECT_FALSE (rig.exporter.targets[0].exists()) << "the reservation was given back";

    // The next hover asks again and is queued; a drag during the render waits for it.
    rig.exporter.refuse = false;
    button.mouseEnter (test::mouseEvent (button, centre, {}));
    ASSERT_EQ (rig.exporter.targets.size(), 2u);
    EXPECT_TRUE (drag.renderPending());
    button.mouseDown (test::mouseEvent (button, centre, test::leftButton));
    // A move of 6 pixels with the button down is enough to count as a drag.
    button.mouseDrag (test::mouseEvent (button, centre + juce::Point<float> (6.0f, 0.0f), test::leftButton));
    EXPECT_EQ (rig.exporter.targets.size(), 2u) << "one render at a time";
    EXPECT_TRUE (drag.dragWanted());
    EXPECT_FALSE (rig.e().dragRequested) << "the controller holds the request";
    EXPECT_TRUE (rig.drag.dragged.empty());

    // The render finishes with the button held: the file goes to the operating system.
    rig.exporter.finish (true);
    ASSERT_EQ (rig.drag.dragged.size(), 1u);
    // The file handed over is that of the second request. The first was refused, so its entry must
    // not be used.
    EXPECT_EQ (rig.drag.dragged[0], rig.exporter.targets[1]);
    EXPECT_TRUE (drag.dragInProgress());
    button.mouseUp (test::mouseEvent (button, centre, test::leftButton));
    rig.drag.ended();
    EXPECT_FALSE (drag.dragInProgress());

    // The same sound again: the cached file, no new render.
    button.mouseEnter (test::mouseEvent (button, centre, {}));
    EXPECT_EQ (rig.exporter.targets.size(), 2u);

    // A failed render clears the cache and says why.
    test::hostSet (rig.p, "dropTime", 2.0f);
    button.mouseEnter (test::mouseEvent (button, centre, {}));
    ASSERT_EQ (rig.exporter.targets.size(), 3u);
    rig.exporter.finish (false, "Could not open the Zorvel WAV for writing.");
    // A default File stands for no cached file, so the next drag cannot hand over the earlier
    // sound.
    EXPECT_EQ (drag.cachedFile(), juce::File());
    ASSERT_EQ (rig.warnings.shown.size(), 1u);
    EXPECT_EQ (rig.warnings.shown[0].title, "Zorvel Drag Render");
}

TEST (EditorMenus, ClosingTheWindowDuringAnAuditionPutsThePatchBack)
{
    WindowRig rig (Level::cat, [] (ZorvelAudioProcessor& p) { p.apvts.state.setProperty ("uiScalePercent", 200, nullptr); });
    test::hostSet (rig.p, "dropTime", 1.0f);
    rig.preset ("P.wskl", 3.0f);
    rig.rightClickMiniDisplay();
    rig.hover ("P");
    // Proves that the audition is in force; without it, finding 1 after the close would say
    // nothing.
    ASSERT_NEAR (rig.value ("dropTime"), 3.0f, 1.0e-4);
    rig.takeStops();

    rig.editor.reset();
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);
    EXPECT_EQ (rig.takeStops(), 1);
    EXPECT_EQ (stateInt (rig.state(), StateKey::uiScalePercent), 200);
    // The processor's whiskelPatch tree holds the value separately from the live parameter. It has
    // to be back at 1 too and must not keep the auditioned 3.
    EXPECT_NEAR ((float) rig.p.whiskelPatch.getChildWithProperty ("id", "dropTime").getProperty ("value"), 1.0f, 1.0e-4);

    // The menu's result and a late hover arrive afterwards and find nobody.
    rig.hover ("P");
    // The rig still holds the callback after the window is gone, so this call really runs it and
    // is not stopped by the assertion in choose().
    rig.choose (1000);
    EXPECT_NEAR (rig.value ("dropTime"), 1.0f, 1.0e-4);

    // A window closed with the menu open but nothing auditioned leaves the patch and its undo alone.
    rig.open();
    test::hostSet (rig.p, "dropTime", 2.0f);
    rig.rightClickMiniDisplay();
    rig.editor.reset();
    EXPECT_NEAR (rig.value ("dropTime"), 2.0f, 1.0e-4);
    // Counts everything since the first close: the late hover, the late result, the reopening and
    // this second close together asked for no stop.
    EXPECT_EQ (rig.takeStops(), 0);
}
