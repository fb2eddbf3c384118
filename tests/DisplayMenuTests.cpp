/*
 * Opens the window's popup menu through a rig, picks a result id and checks what the host window,
 * the state tree and the preset browser were asked to do. A test sets the level and host values
 * first, because opening builds the rows from them, then calls open, then choose. Choosing 0
 * stands for dismissing the menu and ends one opening before the next begins. Host calls are
 * recorded as text in order, so tests clear that list after opening when they want the chosen
 * result's own calls alone. The last test leaves the menu aside and checks the hover row component
 * by itself.
 */
#include "MenuTestSupport.h"

using namespace zorvel;
using namespace zorvel::menus;
using zorvel::test::MenuRig;

namespace
{
// One expected row of a menu. Rows that open a submenu and separators use id 0, because they yield
// no result of their own.
struct Row
{
    int id;
    const char* text;
    bool ticked;
    bool submenu;
};

// Compares the rows of one menu level in order; the contents of a submenu need a call of their
// own. A failed size check returns from this helper alone, so the calling test still runs on.
void expectRows (const juce::PopupMenu& menu, std::vector<Row> expected)
{
    std::vector<test::MenuRow> rows;
    for (const auto& row : test::rowsOf (menu))
        rows.push_back (row);

    // This has to stop the helper and not just report, since the loop indexes both lists with the
    // same i.
    ASSERT_EQ (rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE (testing::Message() << "row " << i << " " << expected[i].text);
        // The three dashes are a marker in the expected table, not text looked for in the menu.
        // Once the separator flag is checked, the remaining fields are skipped.
        if (juce::String (expected[i].text) == "---")
        {
            EXPECT_TRUE (rows[i].separator);
            continue;
        }
        EXPECT_EQ (rows[i].id, expected[i].id);
        EXPECT_EQ (rows[i].text, juce::String::fromUTF8 (expected[i].text));
        EXPECT_EQ (rows[i].ticked, expected[i].ticked);
        // The tables hold no disabled rows, so Row has no field for it and the expectation is
        // fixed here.
        EXPECT_TRUE (rows[i].enabled);
        EXPECT_EQ (rows[i].submenu, expected[i].submenu);
    }
}

const Row separator { 0, "---", false, false };
} // namespace

TEST (DisplayMenu, ItemsOfEachLevel)
{
    MenuRig rig;

    // Base level: no game items.
    rig.host.scale = 150;
    expectRows (rig.open(), { { 1, "Init", false, false },
                              { 2, "Save Zorvel Preset...", false, false },
                              { 0, "Load Zorvel Preset", false, true },
                              separator,
                              { 0, "UI Size", false, true },
                              separator,
                              { 3, "About Zorvel...", false, false } });
    // The tick follows the host's scale: 150 was set before opening, so id 21 carries it and its
    // neighbours 20 and 22 do not.
    expectRows (*test::submenuOf (*rig.shown, "UI Size"), { { 20, "100%", false, false }, { 21, "150%", true, false }, { 22, "200%", false, false } });
    rig.choose (0);

    // Cat level: the game entry unticked, sparks as a hover item, no voice-over or scoreboard items.
    rig.setLevel (Level::cat);
    rig.host.scale = 100;
    // Compared with the base level, the level's name replaces Zorvel in the save, load and about
    // rows, and ids 5 and 4 appear above the size submenu.
    expectRows (rig.open(), { { 1, "Init", false, false },
                              { 2, "Save Whiskel Preset...", false, false },
                              { 0, "Load Whiskel Preset", false, true },
                              separator,
                              { 5, "Enter Gyrabble Mode", false, false },
                              { 4, "Sparks On", true, false },
                              { 0, "UI Size", false, true },
                              separator,
                              { 3, "About Whiskel...", false, false } });
    auto* sparks = test::hoverItemOf (*rig.shown, 4);
    ASSERT_NE (sparks, nullptr);
    // The hover component holds a tick of its own next to the menu row's flag, and it draws that
    // tick itself, so both have to be right.
    EXPECT_TRUE (sparks->ticked);
    EXPECT_EQ (sparks->getTooltip(), sparksOnTooltip);
    rig.choose (0);

    // Game level, sparks off, scoreboard off.
    rig.setLevel (Level::game);
    rig.host.sparks = false;
    rig.host.scoreboard = false;
    // The game level adds ids 6 and 7 below the sparks row. With sparks and the scoreboard
    // switched off in the host, ids 4 and 7 lose their ticks while id 6 keeps its own, which shows
    // that the switches are read separately.
    expectRows (rig.open(), { { 1, "Init", false, false },
                              { 2, "Save Gyrabble Preset...", false, false },
                              { 0, "Load Gyrabble Preset", false, true },
                              separator,
                              { 5, "Exit Gyrabble Mode", true, false },
                              { 4, "Sparks On", false, false },
                              { 6, "Voiceovers On", true, false },
                              { 7, "Scoreboard On", false, false },
                              { 0, "UI Size", false, true },
                              separator,
                              { 3, "About Gyrabble Mode", false, false } });
    EXPECT_EQ (test::hoverItemOf (*rig.shown, 4)->getTooltip(), sparksOffTooltip);

    // Hovering "Sparks On" does nothing but repaint: no sound, no patch change.
    rig.hover (4);
    EXPECT_EQ (rig.takeAuditions(), 0);
    EXPECT_FALSE (rig.controller->presetBrowser().patchReplaced());
    rig.choose (0);

    // Every id the menu hands out is one of the fixed ones or a preset's.
    for (juce::PopupMenu::MenuItemIterator it (*rig.shown, true); it.next();)
    {
        const int id = it.getItem().itemID;
        // These rows carry id 0, which lies outside the ranges below and would fail the check.
        if (it.getItem().subMenu != nullptr || it.getItem().isSeparator)
            continue;
        // Preset ids start at 1000, above the fixed ones, so a new fixed id must stay below that
        // and be added to this list.
        EXPECT_TRUE ((id >= 1 && id <= 7) || (id >= 20 && id <= 22) || id == 900 || id == 901 || id >= 1000) << id;
    }
}

// The folder needs no preparation, because open itself writes the files. The second half shows
// that this happens at a later opening too and not just the first time.
TEST (DisplayMenu, OpeningWritesTheLevelsFactoryPresetsAndListsThem)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    const auto& menu = rig.open();

    const auto* load = test::submenuOf (menu, "Load Whiskel Preset");
    ASSERT_NE (load, nullptr);
    // The factory list sits two steps down, inside the load submenu, so the lookup starts from
    // there.
    const auto* factory = test::submenuOf (*load, "Factory Presets");
    ASSERT_NE (factory, nullptr);
    EXPECT_EQ (factory->getNumItems(), 34);
    EXPECT_TRUE (rig.folder.getChildFile ("Midnight Yowl.wskl").existsAsFile());
    // This search starts at the top menu and still has to find a preset two levels down. An id of
    // 0 would be the same as a dismissal.
    EXPECT_NE (test::idOf (menu, "Midnight Yowl"), 0);
    rig.choose (0);

    // A deleted factory preset comes back at the next opening.
    rig.folder.getChildFile ("Midnight Yowl.wskl").deleteFile();
    rig.open();
    EXPECT_TRUE (rig.folder.getChildFile ("Midnight Yowl.wskl").existsAsFile());
    rig.choose (0);
}

TEST (DisplayMenu, EachResultDoesItsOneThing)
{
    struct Case
    {
        // The level in force when the menu opens. The same id can act at one level and do nothing
        // at another: 7 switches the scoreboard at the game level and is ignored at the cat level.
        Level level;
        int id;
        std::vector<const char*> calls; // what the window is asked, in order
    };

    // The ids go straight to choose without being looked up in the menu, so results that no row
    // offers can be tried too. Id 1000 + 100000 = 101000 falls in the preset range but matches no
    // list entry, and the two limits of int guard the arithmetic on ids.
    const Case cases[] = {
        { Level::base, 0, {} },
        { Level::base, 3, { "about" } },
        { Level::cat, 3, { "about" } },
        { Level::cat, 4, { "sparks off" } },
        { Level::cat, 5, { "enter game" } },
        { Level::game, 5, { "leave game" } },
        { Level::base, 5, {} },           // only with the level flag on
        { Level::cat, 6, {} },            // only at the game level
        { Level::game, 6, { "voiceovers off" } },
        { Level::cat, 7, {} },
        { Level::game, 7, { "scoreboard off" } },
        { Level::base, 20, { "scale 100" } }, // the size already ticked is applied again
        { Level::base, 21, { "scale 150" } },
        { Level::cat, 22, { "scale 200" } },
        { Level::base, 8, {} },           // ids no item carries
        { Level::base, 19, {} },
        { Level::base, 23, {} },
        { Level::base, 900, {} },
        { Level::base, 901, {} },
        { Level::base, 999, {} },
        { Level::base, -1, {} },
        { Level::base, std::numeric_limits<int>::min(), {} },
        { Level::base, 1000 + 100000, {} }, // a preset id past the list: only the restore
        { Level::base, std::numeric_limits<int>::max(), {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "level " << (int) c.level << " id " << c.id);
        // A new rig for each case keeps a switch flipped by one case from changing what the next
        // one expects.
        MenuRig rig;
        rig.setLevel (c.level);
        // Copying a ValueTree copies a handle to the same data, not the data. The comparison at
        // the end therefore asks whether the state is still the same tree: a property written into
        // it passes, a replaced tree does not.
        const auto before = rig.p.apvts.state;
        rig.open();
        // Calls recorded while the level was set and the menu opened are dropped here.
        rig.host.calls.clear();
        rig.choose (c.id);

        juce::StringArray expected;
        for (auto* call : c.calls)
            expected.add (call);
        EXPECT_EQ (rig.host.calls, expected);
        EXPECT_EQ (rig.takeStops(), 0);
        // Whatever the id, refused ones included, no snapshot may stay active once the result has
        // been handled.
        EXPECT_FALSE (rig.controller->presetBrowser().snapshot().active);
        EXPECT_TRUE (rig.p.apvts.state == before) << "no whole-patch change";
    }
}

// Each choice gets its own opening. Sparks is chosen twice, from on to off and back to on, which
// shows that the result toggles the flag and does not merely clear it.
TEST (DisplayMenu, SwitchesWriteTheirStateKeys)
{
    MenuRig rig;
    rig.setLevel (Level::game);

    rig.open();
    rig.choose (MenuId::sparks);
    EXPECT_FALSE (stateFlag (rig.p.apvts.state, StateKey::sparksOn));
    // The host's value and the state key have to change together, otherwise the next opening could
    // show a tick that the stored state contradicts.
    EXPECT_FALSE (rig.host.sparks);

    rig.open();
    rig.choose (MenuId::voiceovers);
    EXPECT_FALSE (stateFlag (rig.p.apvts.state, StateKey::gyrabbleVoiceoversOn));

    rig.open();
    rig.choose (MenuId::scoreboard);
    EXPECT_FALSE (stateFlag (rig.p.apvts.state, StateKey::gyrabbleScoreboardOn));

    rig.open();
    rig.choose (MenuId::sparks);
    EXPECT_TRUE (stateFlag (rig.p.apvts.state, StateKey::sparksOn));
    EXPECT_TRUE (rig.host.sparks);
}

// Runs init six times, at three levels with and without a waiting score. The starting values all
// differ from what init should leave, so an untouched value shows up as a failure.
TEST (DisplayMenu, InitAtEachLevel)
{
    for (auto level : { Level::base, Level::cat, Level::game })
        for (const bool locked : { true, false })
        {
            SCOPED_TRACE (juce::String ((int) level) + (locked ? " locked" : " own score"));
            MenuRig rig;
            rig.setLevel (level);
            // The window starts away from the main page, so that ending on it proves a page
            // change.
            rig.host.page = level == Level::base ? page::output : 3;
            rig.host.scale = 200;
            if (locked)
            {
                // These two keys are what makes a run locked. Their values are mere marks: the
                // checks below ask for their absence.
                setStateValue (rig.p.apvts.state, StateKey::gyrabblePendingNameToken, "0123456789abcdef");
                setStateValue (rig.p.apvts.state, StateKey::gyrabblePendingScore, 77);
            }
            // The current score is set in both runs, so the 0 expected for the locked one can come
            // from init alone.
            setStateValue (rig.p.apvts.state, StateKey::gyrabbleCurrentScore, 1234);
            rig.set ("dropTime", 7.0f);

            rig.open();
            rig.choose (MenuId::init);

            const auto& state = rig.p.apvts.state;
            EXPECT_EQ (rig.takeStops(), 1);
            EXPECT_FALSE (hasStateValue (state, StateKey::gyrabblePendingNameToken));
            EXPECT_FALSE (hasStateValue (state, StateKey::gyrabblePendingScore));
            // A score that waited for its player goes with its lock; the player's own stays.
            const int score = locked ? 0 : 1234;
            EXPECT_EQ (stateInt (state, StateKey::gyrabbleCurrentScore), score);
            EXPECT_EQ (rig.host.page, page::main);
            // The two calls exclude each other: base and cat reset the knobs' alternates, while
            // the game level gets its own init call instead.
            EXPECT_EQ (rig.host.called ("resetAlternates"), level != Level::game);
            EXPECT_EQ (rig.host.called ("game init"), level == Level::game);
            EXPECT_NE (rig.value ("dropTime"), 7.0f);

            // The window's own keys survive the whole-patch change.
            EXPECT_EQ (stateInt (state, StateKey::uiScalePercent), 200);
            EXPECT_TRUE (hasStateValue (state, StateKey::gyrabbleVoiceoversOn));

            if (level == Level::game)
            {
                EXPECT_TRUE (stateFlag (state, StateKey::gyrabbleMode));
                // Calling back on an empty list is undefined, so the test has to stop here if
                // nothing was reloaded.
                ASSERT_FALSE (rig.host.reloaded.empty());
                EXPECT_EQ (rig.host.reloaded.back().score, score);
                // The window receives the reloaded values first, then the game init, and the page
                // change last. indexOf gives -1 for a missing call, which would pass as the
                // smaller side, but the checks above already prove that a reload and a game init
                // took place.
                EXPECT_LT (rig.host.calls.indexOf ("reload"), rig.host.calls.indexOf ("game init"));
                EXPECT_LT (rig.host.calls.indexOf ("game init"), rig.host.calls.indexOf ("setPage 0"));
            }
            // Init leaves no undo history, so a step recorded on the old patch cannot be undone
            // into the new one.
            EXPECT_EQ (rig.p.undoManager.canUndo(), false);
        }
}

TEST (DisplayMenu, ChoosingAPresetLoadsItAndGoesToMain)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.host.page = 4;
    // The file has to exist before the menu opens, because its id is looked up in the list that
    // open builds.
    rig.preset ("Chosen.wskl", 3.5f);
    const auto& menu = rig.open();
    rig.host.calls.clear();
    rig.choose (test::idOf (menu, "Chosen"));

    EXPECT_NEAR (rig.value ("dropTime"), 3.5f, 1.0e-4);
    EXPECT_EQ (rig.takeStops(), 1);
    EXPECT_EQ (rig.takeAuditions(), 0); // a load from the menu plays nothing
    EXPECT_EQ (rig.host.eyeAnimations, 0);
    EXPECT_EQ (rig.host.page, page::main);
    // The whole list is compared, so an extra call fails as well. The output knob is brought into
    // line before the page changes.
    EXPECT_EQ (rig.host.calls, juce::StringArray ("syncOutputKnob", "setPage 0"));

    // The level's patch slot holds the loaded preset.
    EXPECT_NEAR ((float) rig.p.whiskelPatch.getChildWithProperty ("id", "dropTime").getProperty ("value"), 3.5f, 1.0e-4);
}

TEST (DisplayMenu, ChoosingAGamePresetReadsTheScoreBack)
{
    MenuRig rig;
    rig.setLevel (Level::game);
    // The old score 10 and the player ANN are there to be replaced; left in place, either would
    // show in the reloaded values.
    setStateValue (rig.p.apvts.state, StateKey::gyrabbleCurrentScore, 10);
    setStateValue (rig.p.apvts.state, StateKey::gyrabblePlayerName, "ANN");
    // The last argument adds attributes to the preset file. The score goes in encoded and has to
    // come back as 9000.
    rig.preset ("Scored.gyrb", 2.0f, " gyrabbleScoreToken=\"" + encodeGyrabbleScore (9000) + "\" gyrabbleHighScoreEventCount=\"4\"");

    const auto& menu = rig.open();
    rig.host.reloaded.clear();
    rig.choose (test::idOf (menu, "Scored"));

    ASSERT_FALSE (rig.host.reloaded.empty());
    const auto values = rig.host.reloaded.back();
    EXPECT_EQ (values.score, 9000);
    EXPECT_EQ (values.playerName, ""); // a game preset's load leaves the player empty
    EXPECT_EQ (values.eventCount, 4);
    // The loaded score is stored under the pending key too, since it has arrived without a player.
    EXPECT_EQ (stateInt (rig.p.apvts.state, StateKey::gyrabblePendingScore), 9000);
    EXPECT_EQ (rig.host.page, page::main);
    EXPECT_LT (rig.host.calls.indexOf ("reload"), rig.host.calls.indexOf ("game preset"));
    EXPECT_LT (rig.host.calls.indexOf ("game preset"), rig.host.calls.indexOf ("setPage 0"));
}

TEST (DisplayMenu, AChosenPresetThatIsGoneOnlyRestores)
{
    MenuRig rig;
    rig.setLevel (Level::game);
    const auto file = rig.preset ("Gone.gyrb", 4.0f);
    rig.set ("dropTime", 1.5f);
    const auto& menu = rig.open();
    // The id is taken while the file still exists and the file is deleted afterwards, so the open
    // menu offers a preset that can no longer be loaded.
    const int id = test::idOf (menu, "Gone");
    file.deleteFile();
    rig.host.calls.clear();
    rig.choose (id);

    EXPECT_EQ (rig.takeStops(), 1);
    // 1.5 is the value from before the opening and 4.0 the one in the file, so this tells a
    // restore from a load.
    EXPECT_NEAR (rig.value ("dropTime"), 1.5f, 1.0e-4);
    EXPECT_TRUE (rig.host.calls.isEmpty());
}

TEST (DisplayMenu, DismissingWithoutAnAuditionChangesNothing)
{
    MenuRig rig;
    rig.setLevel (Level::cat);
    rig.host.page = 3;
    // This handle shares the live tree, so the property below lands in the processor's state, and
    // the later comparison asks for that same tree and not for an equal copy.
    auto state = rig.p.apvts.state;
    state.setProperty ("someoneElsesKey", 1, &rig.p.undoManager); // an undoable step and a key the patch would drop
    ASSERT_TRUE (rig.p.undoManager.canUndo());

    rig.open();
    rig.choose (0);

    EXPECT_TRUE (rig.p.apvts.state == state);
    EXPECT_TRUE (rig.p.undoManager.canUndo());
    EXPECT_TRUE (rig.p.apvts.state.hasProperty ("someoneElsesKey"));
    EXPECT_EQ (rig.takeStops(), 0);
    EXPECT_EQ (rig.host.page, 3);
    // The page number would read 3 even if the page had been set again. The call list tells the
    // two apart.
    EXPECT_FALSE (rig.host.called ("setPage 3"));
}

TEST (DisplayMenu, ThePopupLookAndFeelLivesAsLongAsTheMenusCallback)
{
    MenuRig rig;
    // A weak pointer watches the look without keeping it alive.
    std::weak_ptr<juce::LookAndFeel> watched = rig.look;
    rig.open();
    ASSERT_EQ (rig.shown->getNumItems() > 0, true);

    // The window goes away with the menu still on screen: the callback keeps the look.
    rig.host.gone = true;
    // With the controller and the rig's own pointer gone, the callback is the owner that remains.
    // If it did not hold the look, the open menu would draw with a destroyed object.
    rig.controller.reset();
    rig.look.reset();
    EXPECT_FALSE (watched.expired());

    // The class library closes the menu window (the target is gone), runs the callback, then drops it.
    rig.shown.reset();
    // The dismissal runs the callback and lets it go, and the look with it.
    rig.choose (0);
    EXPECT_TRUE (watched.expired());
}

TEST (HoverMenuItem, SizeHoverAndPaint)
{
    // Widths follow 8 pixels a character plus 44, held between 150 and 310: 13 characters give 148
    // and are raised to 150, 14 give 156, 20 give 204, and 40 would give 364 and are cut to 310.
    const auto widthOf = [] (int characters)
    {
        ZorvHoverMenuItem item (juce::String::repeatedString ("a", characters), {}, nullptr, false);
        int w = 0, h = 0;
        item.getIdealSize (w, h);
        EXPECT_EQ (h, 25);
        return w;
    };
    EXPECT_EQ (widthOf (5), 150);
    EXPECT_EQ (widthOf (13), 150);
    EXPECT_EQ (widthOf (14), 156);
    EXPECT_EQ (widthOf (20), 204);
    EXPECT_EQ (widthOf (40), 310);

    // Entering runs the action each time; an item without one only repaints.
    int runs = 0;
    ZorvHoverMenuItem item ("Preset", "tip", [&runs] { ++runs; }, true);
    item.setSize (150, 25);
    item.hovered();
    item.hovered();
    EXPECT_EQ (runs, 2);
    ZorvHoverMenuItem quiet ("Quiet", {}, nullptr, false);
    quiet.hovered();

    // It draws its text (and the tick): something lands in the image, the tick column included.
    juce::Image image (juce::Image::ARGB, 150, 25, true);
    {
        juce::Graphics g (image);
        item.paint (g);
    }
    // The image starts fully transparent, so a pixel with some alpha was drawn by the item.
    // Columns 0 to 21 count as the tick's, the rest as the text's.
    bool inTickColumn = false, inText = false;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 150; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                (x < 22 ? inTickColumn : inText) = true;
    EXPECT_TRUE (inTickColumn);
    EXPECT_TRUE (inText);
}
