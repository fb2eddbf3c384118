// The editor's pieces that need no window: the knob table, the page rules, the layout,
// the read-back of the interface settings, the level cross-fade and the tick's rules.

#include "ControlsTestSupport.h"
#include "TestSupport.h"
#include "editor/EditorLayout.h"
#include "editor/EditorSettings.h"
#include "editor/KnobTable.h"
#include "editor/LevelFade.h"
#include "editor/PageMenu.h"
#include "editor/Pages.h"
#include "editor/TickRules.h"
#include "persistence/PluginState.h"

#include <gtest/gtest.h>

#include <set>

using namespace zorvel;
using namespace zorvel::editor;

namespace
{
// Takes a position and a size, not two corners: rect (226, 3, 252, 63) ends at x 478 and y 66.
juce::Rectangle<int> rect (int x, int y, int w, int h) { return { x, y, w, h }; }
} // namespace

//==============================================================================
TEST (KnobTable, EveryIdentifierIsAParameterOfTheRightKind)
{
    // The processor is built for its parameter tree. getParameter returns null for an unknown
    // identifier, so a misspelled table entry fails here.
    ZorvelAudioProcessor p;
    std::set<juce::String> modeParameters;

    // Knob numbers start at 1, and each entry must carry its own number, so an entry inserted or
    // moved in the table shows up as a mismatch.
    for (int n = 1; n <= knobCount; ++n)
    {
        const auto& k = knobSpec (n);
        SCOPED_TRACE (n);
        EXPECT_EQ (k.number, n);
        EXPECT_NE (p.apvts.getParameter (k.primaryId), nullptr) << k.primaryId;
        EXPECT_STRNE (k.primaryLabel, "");
        // A knob without an alternate holds an empty string, not null, because the first character
        // is read here. Its alternate label must then be empty too.
        if (*k.altId != 0)
        {
            EXPECT_NE (p.apvts.getParameter (k.altId), nullptr) << k.altId;
            EXPECT_STRNE (k.altLabel, "");
        }
        else
        {
            EXPECT_STREQ (k.altLabel, "");
        }

        if (*k.modeParamId != 0)
        {
            EXPECT_NE (*k.altId, 0) << "a mode parameter without an alternate";
            // The cast gives null both for a missing parameter and for one that is not a switch,
            // so one check covers both.
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p.apvts.getParameter (k.modeParamId)), nullptr) << k.modeParamId;
            // The set holds juce::String values, so it compares text rather than pointers, and
            // knobs sharing a switch collapse into one entry.
            modeParameters.insert (k.modeParamId);
        }
    }

    // 29 switches serve the 34 knobs that have a mode parameter (the stereo delay pairs share theirs).
    EXPECT_EQ (modeParameters.size(), 29u);
    // The loop above checks only that an alternate exists, not its kind. delayStereoMode is the
    // alternate of knobs 15, 19 and 20, so that it is a switch is checked by name.
    for (const char* id : { "delayStereoMode", "delayPingPong", "gyrabbleSparkDuality" })
        EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p.apvts.getParameter (id)), nullptr) << id;
}

// Sorts the knobs into four kinds that must add up to the whole table: 34 with a mode parameter,
// 14 with an alternate alone, 6 targets and 6 plain ones make 60. A table change that moves a knob
// from one kind to another has to change two of these expectations.
TEST (KnobTable, KindsOfKnobAndExactCaptions)
{
    std::vector<int> alternateWithoutMode, targets, plain;
    int withMode = 0;
    for (int n = 1; n <= knobCount; ++n)
    {
        // The order of the tests matters: the identifier is searched for "Target" only once the
        // knob is known to have no alternate.
        const auto& k = knobSpec (n);
        const bool hasAlt = *k.altId != 0, hasMode = *k.modeParamId != 0;
        if (hasAlt && hasMode)
            ++withMode;
        else if (hasAlt)
            alternateWithoutMode.push_back (n);
        else if (juce::String (k.primaryId).containsIgnoreCase ("Target"))
            targets.push_back (n);
        else
            plain.push_back (n);
    }

    EXPECT_EQ (withMode, 34);
    EXPECT_EQ (alternateWithoutMode, (std::vector<int> { 1, 2, 4, 15, 19, 20, 33, 34, 35, 36, 38, 42, 46, 50 }));
    EXPECT_EQ (targets, (std::vector<int> { 40, 44, 48, 52, 56, 60 }));
    EXPECT_EQ (plain, (std::vector<int> { 29, 30, 31, 32, 58, 59 }));

    struct Caption { int knob; const char* primary; const char* alternate; };
    const Caption captions[] = {
        { 1, "Start Pitch", "Waveform" }, { 3, "Drop Time", "Sync Time" }, { 9, "Cutoff", "Auto Mod Amt" },
        { 12, "Mix", "Context" }, { 14, "Feedback", "Smooth" }, { 15, "Mix", "Stereo Mode" }, { 19, "L Mix", "Normal" },
        { 24, "DJ Filter R", "Warble R" }, { 28, "Mix", "Huuuge Ay" }, { 32, "Amount", "" }, { 36, "Output", "Output" },
        { 55, "Amount", "Envelope Mode" }, { 60, "Target", "" },
    };
    for (const auto& c : captions)
    {
        // The labels are C strings, so the STREQ form is needed to compare their characters. A
        // plain EXPECT_EQ would compare addresses.
        EXPECT_STREQ (knobSpec (c.knob).primaryLabel, c.primary) << c.knob;
        EXPECT_STREQ (knobSpec (c.knob).altLabel, c.alternate) << c.knob;
    }

    // Shared identifiers the delay page relies on.
    EXPECT_STREQ (knobSpec (36).altId, knobSpec (36).primaryId);
    for (const int n : { 15, 19, 20 })
        EXPECT_STREQ (knobSpec (n).altId, "delayStereoMode");
    // Knobs 14 and 16 are on the delay page's first face, 21 and 23 on its stereo face. Each pair
    // must name the same alternate, so both faces edit one value.
    EXPECT_STREQ (knobSpec (14).altId, knobSpec (21).altId);
    EXPECT_STREQ (knobSpec (16).altId, knobSpec (23).altId);
    for (const int n : { 14, 21, 22 })
        EXPECT_STREQ (knobSpec (n).modeParamId, "delayFeedbackStereoAlt");
}

// Counts how often each knob turns up across the page groups. A forgotten knob makes the map too
// small, and a knob listed twice gets a count of 2.
TEST (KnobTable, EveryKnobBelongsToExactlyOnePageGroup)
{
    std::map<int, int> seen;
    for (int page = 0; page < pageCount; ++page)
    {
        // MICROMOD has a separate group for each source, four knobs apiece: source 0 has 37 to 40
        // and source 4 has 53 to 56. The source argument is 0 for the other pages.
        const int sources = page == MICROMOD ? microModSourceCount : 1;
        for (int source = 0; source < sources; ++source)
            for (const int k : pageKnobGroup (page, source))
                ++seen[k];
    }
    // The stereo face of the delay page has its own list beside the page group. Without this loop
    // its knobs would be missing from the count.
    for (const int k : stereoDelayKnobs())
        ++seen[k];

    ASSERT_EQ (seen.size(), (size_t) knobCount);
    for (const auto& [knob, count] : seen)
        EXPECT_EQ (count, 1) << knob;

    // Knobs 16 and 24 come from the two different delay lists, yet both must lead back to DELAY.
    const std::pair<int, Page> pages[] = { { 1, MAIN }, { 8, GRANULAR }, { 12, FILTER }, { 16, DELAY }, { 24, DELAY },
                                           { 26, REVERB }, { 31, SPARKS }, { 36, OUTPUT }, { 60, MICROMOD } };
    for (const auto& [knob, p] : pages)
        EXPECT_EQ (pageOfKnob (knob), p) << knob;
}

//==============================================================================
TEST (Pages, TitlesLevelsAndAccents)
{
    EXPECT_EQ (pageTitle (MICROMOD), "MICROMOD");
    // Page numbers outside the list, above or below, fall back to MAIN's title.
    EXPECT_EQ (pageTitle (9), "MAIN");
    EXPECT_EQ (pageTitle (-1), "MAIN");

    // The vectors are compared in order. That order matters beyond this test: cycling walks
    // through it and the page menu numbers its items by it.
    EXPECT_EQ (pagesOfLevel (Level::base), (std::vector<Page> { MAIN, OUTPUT }));
    EXPECT_EQ (pagesOfLevel (Level::cat), (std::vector<Page> { MAIN, GRANULAR, FILTER, DELAY, REVERB, MICROMOD, OUTPUT }));
    EXPECT_EQ (pagesOfLevel (Level::game).size(), 8u);
    // The game level adds SPARKS just before OUTPUT, so OUTPUT stays last at all three levels.
    EXPECT_EQ (pagesOfLevel (Level::game)[6], SPARKS);

    EXPECT_EQ (pageAccent (FILTER, Level::game), juce::Colour (0xffffd83d));
    EXPECT_EQ (pageAccent (OUTPUT, Level::game), juce::Colour (0xffff4ed2));
    // FILTER has a colour of its own at the game level. At the cat level it gets the same colour
    // as the unknown page 8 below.
    EXPECT_EQ (pageAccent (FILTER, Level::cat), juce::Colour (0xff4be0ff));
    EXPECT_EQ (pageAccent (8, Level::game), juce::Colour (0xff4be0ff));
}

TEST (Pages, CyclingPerLevel)
{
    // An empty result means that there is nothing to cycle through, which is the answer at the
    // base level. Callers must check it before using the page.
    struct Step { Level level; Page from; int direction; std::optional<Page> to; };
    // Only the sign of the direction counts: -3 from DELAY goes back one page to FILTER. Zero
    // counts as forward, so REVERB leads to MICROMOD. Both ends wrap round.
    const Step steps[] = {
        { Level::cat, MICROMOD, 1, OUTPUT },  { Level::cat, OUTPUT, -1, MICROMOD }, { Level::cat, OUTPUT, 1, MAIN },
        { Level::cat, MAIN, -1, OUTPUT },     { Level::cat, MAIN, 1, GRANULAR },    { Level::cat, DELAY, -3, FILTER },
        { Level::cat, REVERB, 0, MICROMOD },  { Level::game, MICROMOD, 1, SPARKS }, { Level::game, OUTPUT, -1, SPARKS },
        { Level::game, SPARKS, 1, OUTPUT },   { Level::game, OUTPUT, 1, MAIN },     { Level::base, MAIN, 1, std::nullopt },
        { Level::base, OUTPUT, -1, std::nullopt },
    };
    for (const auto& s : steps)
        EXPECT_EQ (PageRules::cycled (s.from, s.direction, s.level), s.to) << (int) s.level << " " << s.from << " " << s.direction;

    // Round the cat level's ring in both directions.
    Page p = MAIN;
    // Seven steps match the seven pages of the cat level, so the walk must end on MAIN where it
    // began. Reading the result without a check is allowed here because the cat level always
    // yields a page in this ring.
    std::vector<Page> forward;
    for (int i = 0; i < 7; ++i)
        forward.push_back (p = *PageRules::cycled (p, 1, Level::cat));
    EXPECT_EQ (forward, (std::vector<Page> { GRANULAR, FILTER, DELAY, REVERB, MICROMOD, OUTPUT, MAIN }));
}

// Two rules handle a page that the level does not offer, and they differ for SPARKS at the cat
// level: a request for it lands on OUTPUT, while a level change that leaves it behind lands on
// MAIN.
TEST (Pages, PageChangeRulesAndTheLogo)
{
    EXPECT_EQ (PageRules::allowed (FILTER, Level::base), MAIN);
    EXPECT_EQ (PageRules::allowed (OUTPUT, Level::base), OUTPUT);
    EXPECT_EQ (PageRules::allowed (SPARKS, Level::cat), OUTPUT);
    EXPECT_EQ (PageRules::allowed (SPARKS, Level::game), SPARKS);
    EXPECT_EQ (PageRules::allowed (SPARKS, Level::base), MAIN);

    EXPECT_EQ (PageRules::toggledMainOutput (MAIN), OUTPUT);
    EXPECT_EQ (PageRules::toggledMainOutput (OUTPUT), MAIN);
    // The toggle is not a plain swap: from GRANULAR, which is neither of the two, it goes to MAIN.
    EXPECT_EQ (PageRules::toggledMainOutput (GRANULAR), MAIN);

    EXPECT_EQ (PageRules::afterLevelChange (DELAY, Level::base), MAIN);
    EXPECT_EQ (PageRules::afterLevelChange (OUTPUT, Level::base), OUTPUT);
    EXPECT_EQ (PageRules::afterLevelChange (DELAY, Level::cat), DELAY);
    EXPECT_EQ (PageRules::afterLevelChange (SPARKS, Level::cat), MAIN);
    EXPECT_EQ (PageRules::afterLevelChange (SPARKS, Level::game), SPARKS);
}

TEST (Pages, KnobsShownPerPage)
{
    // Turns the flags from visibleKnobs into a list of knob numbers. The flags are indexed by knob
    // number, so the loop starts at 1 and entry 0 is not read.
    auto shownList = [] (int page, Level level, float blend = 0.0f, int source = 0)
    {
        std::vector<int> list;
        const auto shown = visibleKnobs (page, level, blend, source);
        for (int n = 1; n <= knobCount; ++n)
            if (shown[(size_t) n])
                list.push_back (n);
        return list;
    };

    EXPECT_EQ (shownList (MAIN, Level::base), (std::vector<int> { 1, 2, 3, 4 }));
    EXPECT_EQ (shownList (GRANULAR, Level::cat), (std::vector<int> { 5, 6, 7, 8 }));
    // The blend chooses the delay face: 0 shows the four knobs 13 to 16, 1 shows the eight knobs
    // 17 to 24, and a value between shows all twelve.
    EXPECT_EQ (shownList (DELAY, Level::cat), (std::vector<int> { 13, 14, 15, 16 }));
    EXPECT_EQ (shownList (DELAY, Level::cat, 1.0f), (std::vector<int> { 17, 18, 19, 20, 21, 22, 23, 24 }));
    EXPECT_EQ (shownList (DELAY, Level::cat, 0.5f).size(), 12u);   // both faces during the morph
    EXPECT_EQ (shownList (MICROMOD, Level::cat, 0.0f, 4), (std::vector<int> { 53, 54, 55, 56 }));
    // Source 9 does not exist, and the first source's knobs are shown instead of none.
    EXPECT_EQ (shownList (MICROMOD, Level::cat, 0.0f, 9), (std::vector<int> { 37, 38, 39, 40 }));
    EXPECT_TRUE (shownList (SPARKS, Level::cat).empty());
    EXPECT_EQ (shownList (SPARKS, Level::game), (std::vector<int> { 29, 30, 31, 32 }));
    // An unknown page shows no knobs, unlike pageTitle, which falls back to MAIN.
    EXPECT_TRUE (shownList (12, Level::cat).empty());

    // The last argument is true here, so the two buttons are hidden by the level alone.
    const auto sparksOutsideGame = visibleWidgets (SPARKS, Level::cat, true);
    EXPECT_FALSE (sparksOutsideGame.dualityButton);
    EXPECT_FALSE (sparksOutsideGame.scoreButton);
    EXPECT_TRUE (visibleWidgets (SPARKS, Level::game, true).dualityButton);
    EXPECT_TRUE (visibleWidgets (FILTER, Level::game, true).scoreButton);
    // At the game level the last argument decides: the same page and level as the line above, but
    // no score button.
    EXPECT_FALSE (visibleWidgets (FILTER, Level::game, false).scoreButton);
    EXPECT_TRUE (visibleWidgets (REVERB, Level::cat, true).miniDisplay);
    EXPECT_FALSE (visibleWidgets (DELAY, Level::cat, true).miniDisplay);
    EXPECT_TRUE (visibleWidgets (MAIN, Level::base, true).arrowButtons);
    EXPECT_FALSE (visibleWidgets (MAIN, Level::base, true).pawButtons);

    // Box identifiers start at 1, so 5 means source 4. Values outside the range are held at its
    // ends: 0 gives source 0 and 9 gives source 5, the last. This differs from visibleKnobs above,
    // where a source past the end shows the first group.
    EXPECT_EQ (microModSourceForBoxId (0), 0);
    EXPECT_EQ (microModSourceForBoxId (5), 4);
    EXPECT_EQ (microModSourceForBoxId (9), 5);
}

// An item's identifier is its page's position in the level's list plus one, which pageFor
// reverses. Zero has to stay free, since JUCE reports it when a menu is dismissed without a
// choice.
TEST (PageMenu, ItemsPerLevelAndTheResultAfterALevelChange)
{
    const auto base = buildPageNavigationMenu (Level::base, OUTPUT);
    EXPECT_TRUE (base.compact);
    struct Item { int id; juce::String text; bool ticked; };
    std::vector<Item> items;
    // The iterator must be advanced before its first item is read, hence the call to next in the
    // condition.
    for (juce::PopupMenu::MenuItemIterator it (base.menu); it.next();)
        items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isTicked });
    // An assertion that stops the test, since the lines below index both items.
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[0].id, 1);
    EXPECT_EQ (items[0].text, "MAIN");
    EXPECT_FALSE (items[0].ticked);
    EXPECT_EQ (items[1].id, 2);
    EXPECT_EQ (items[1].text, "OUTPUT");
    EXPECT_TRUE (items[1].ticked);

    const auto cat = buildPageNavigationMenu (Level::cat, DELAY);
    EXPECT_FALSE (cat.compact);
    EXPECT_EQ (cat.menu.getNumItems(), 7);
    EXPECT_EQ (cat.pageFor (7), OUTPUT);
    EXPECT_EQ (cat.pageFor (4), DELAY);
    // A dismissed menu (0) and a number past the last item (8 of 7) both give no page, so the
    // caller can leave the current one alone.
    EXPECT_EQ (cat.pageFor (0), std::nullopt);
    EXPECT_EQ (cat.pageFor (8), std::nullopt);
    // Identifier 7 means OUTPUT in the cat menu but SPARKS in the game menu. A result must
    // therefore be read through the menu that was shown, not through one built for the level of
    // the moment.
    EXPECT_EQ (buildPageNavigationMenu (Level::game, SPARKS).pageFor (7), SPARKS);

    // A menu opened at the cat level whose result arrives at the base level lands on MAIN
    // unless OUTPUT was chosen: the page rule of the moment applies.
    EXPECT_EQ (PageRules::allowed (*cat.pageFor (3), Level::base), MAIN);
    EXPECT_EQ (PageRules::allowed (*cat.pageFor (7), Level::base), OUTPUT);
}

//==============================================================================
TEST (EditorLayout, TheRectanglesAtOneHundredPercent)
{
    // At 150 percent the width is 705 * 1.5 = 1057.5, which rounds to 1058. Scales that are not
    // offered, such as 120 or 125, fall back to 100.
    EXPECT_EQ (windowSizeForScale (100), juce::Point<int> (705, 354));
    EXPECT_EQ (windowSizeForScale (150), juce::Point<int> (1058, 531));
    EXPECT_EQ (windowSizeForScale (200), juce::Point<int> (1410, 708));
    EXPECT_EQ (windowSizeForScale (120), juce::Point<int> (705, 354));
    EXPECT_EQ (normalisedUiScale (125), 100);

    // The last two arguments are the level and the progress of the level fade. The layout works in
    // units of a 470 x 236 design, so one unit is 1.5 pixels at this size.
    const auto base = computeWindowLayout (705, 354, false, 0.0f);
    EXPECT_EQ (base.logo, rect (226, 3, 252, 63));
    // Slots run down the left column and then down the right one: 0 top-left, 1 bottom-left, 2
    // top-right, 3 bottom-right.
    EXPECT_EQ (knobSlot (0, 705, 354), rect (102, 40, 108, 132));
    EXPECT_EQ (knobSlot (1, 705, 354), rect (102, 195, 108, 132));
    EXPECT_EQ (knobSlot (2, 705, 354), rect (495, 40, 108, 132));
    EXPECT_EQ (knobSlot (3, 705, 354), rect (495, 195, 108, 132));
    EXPECT_EQ (base.orb, rect (260, 65, 186, 186));
    // The end of the fade lifts the orb by 50 pixels and leaves its size and horizontal position
    // alone.
    EXPECT_EQ (computeWindowLayout (705, 354, true, 1.0f).orb, rect (260, 15, 186, 186));

    // Slot order: GRANULAR's and REVERB's second knob by number sits top-right.
    EXPECT_EQ (base.knobs[6], knobSlot (2, 705, 354));
    EXPECT_EQ (base.knobs[7], knobSlot (1, 705, 354));
    EXPECT_EQ (base.knobs[26], knobSlot (2, 705, 354));
    // MAIN keeps the plain order, with its second knob bottom-left, in contrast to knobs 6 and 26
    // above.
    EXPECT_EQ (base.knobs[2], knobSlot (1, 705, 354));
    EXPECT_EQ (base.knobs[56], knobSlot (3, 705, 354));

    // Stereo delay knobs (48 x 75 units): 151 * 1.5 = 226.5 rounds to the even 226.
    EXPECT_EQ (base.knobs[17], rect (84, 51, 72, 112));
    EXPECT_EQ (base.knobs[18], rect (159, 51, 72, 112));
    // Halves go to the even neighbour in both directions: the top edge is 137 * 1.5 = 205.5 and
    // becomes 206, while the height is 75 * 1.5 = 112.5 and becomes 112.
    EXPECT_EQ (base.knobs[24], rect (552, 206, 72, 112));

    EXPECT_EQ (base.pageTitle, rect (294, 270, 117, 18));
    EXPECT_EQ (base.navButton, base.pageTitle);
    const auto cat = computeWindowLayout (705, 354, true, 1.0f);
    EXPECT_EQ (cat.pageTitle, rect (264, 266, 177, 27));
    // At the cat level the button reaches 24 pixels past the title on either side, where at the
    // base level the two coincide.
    EXPECT_EQ (cat.navButton, rect (240, 266, 225, 27));

    // These rectangles overlap: the two buttons lie across the filter box, which itself lies
    // inside the mini display. The layout is not told the page, so it places them all and leaves
    // it to the visibility rules which of them are seen.
    EXPECT_EQ (base.miniDisplay, rect (276, 291, 153, 51));
    EXPECT_EQ (base.filterTypeBox, rect (276, 296, 153, 42));
    EXPECT_EQ (base.freeSyncButton, rect (276, 296, 74, 42));
    EXPECT_EQ (base.pingPongButton, rect (356, 296, 74, 42));
    EXPECT_EQ (base.noDropButton, rect (15, 301, 38, 38));
    // The corner buttons keep one margin of 15 pixels: 652 + 38 = 690 = 705 - 15 across, and 301 +
    // 38 = 339 = 354 - 15 down.
    EXPECT_EQ (base.dragButton, rect (652, 301, 38, 38));
    EXPECT_EQ (base.topLeftButton, rect (15, 15, 38, 38));
    EXPECT_EQ (base.topRightButton, rect (652, 15, 38, 38));
    EXPECT_EQ (base.scoreButton, rect (487, 4, 156, 30));
    EXPECT_EQ (base.overlay, rect (0, 0, 705, 354));
}

// The larger sizes are worked out from the design units, not by scaling the rounded pixels. The
// logo starts at 151 units, which is 226 at 100 percent but 453 at 200 percent, not 452.
TEST (EditorLayout, LargerSizes)
{
    const auto big = computeWindowLayout (1410, 708, true, 1.0f);
    EXPECT_EQ (big.logo, rect (453, 6, 504, 126));
    EXPECT_EQ (big.knobs[1], rect (204, 81, 216, 264));
    EXPECT_EQ (big.knobs[36], rect (990, 390, 216, 264));
    EXPECT_EQ (big.orb, rect (519, 31, 372, 372));
    EXPECT_EQ (big.noDropButton, rect (30, 602, 76, 76));
    EXPECT_EQ (big.dragButton, rect (1304, 602, 76, 76));
    EXPECT_EQ (big.pageTitle, rect (528, 531, 354, 54));

    // 150 %: the two axes scale a little differently (1058 / 470 against 531 / 236).
    const auto mid = computeWindowLayout (1058, 531, false, 0.0f);
    EXPECT_EQ (mid.logo, rect (340, 4, 378, 94));
    // This value shows that each axis needs its own factor: 330 units * 1058 / 470 is about 742.9
    // and gives 743, while the vertical factor of 2.25 would give 742.5 and round to 742.
    EXPECT_EQ (mid.knobs[4], rect (743, 292, 162, 198));
    EXPECT_EQ (mid.orb, rect (390, 97, 279, 279));
    EXPECT_EQ (mid.topRightButton, rect (978, 23, 57, 57));
    EXPECT_EQ (mid.scoreButton.getWidth(), 234);

    // Everything stays inside the window at every size.
    for (const auto size : { juce::Point<int> (705, 354), juce::Point<int> (1058, 531), juce::Point<int> (1410, 708) })
        for (const bool catLevel : { false, true })
        {
            // The fade is tied to the level here, so the containment check covers both ends of the
            // fade and no position between them.
            const auto l = computeWindowLayout (size.x, size.y, catLevel, catLevel ? 1.0f : 0.0f);
            const juce::Rectangle<int> window (size.x, size.y);
            for (int n = 1; n <= knobCount; ++n)
                EXPECT_TRUE (window.contains (l.knobs[(size_t) n])) << n;
            for (const auto& r : { l.logo, l.orb, l.miniDisplay, l.noDropButton, l.dragButton, l.scoreButton, l.topRightButton })
                EXPECT_TRUE (window.contains (r));
        }
}

//==============================================================================
namespace
{
// A processor with its state tree. Each case makes a new one, so a property written by one case
// cannot reach the next.
struct ReadBack
{
    ZorvelAudioProcessor p;
    // Must stay below the processor: members are initialised in the order of their declaration,
    // and this reference is bound to a part of it.
    juce::ValueTree& state = p.apvts.state;

    EditorSettings read (bool catLevel)
    {
        // The processor's flag is set before the read, so that it agrees with the level passed to
        // the function.
        p.setLevelFlag (catLevel);
        return readBackEditorSettings (state, catLevel);
    }
};

} // namespace

TEST (EditorSettings, ReadBackTable)
{
    {
        ReadBack r;
        // Stands for a state saved without this key. The null pointer means that no undo manager
        // records the change.
        r.state.removeProperty ("uiScalePercent", nullptr);
        const auto s = r.read (false);
        EXPECT_EQ (s.uiScalePercent, 100);
        EXPECT_EQ ((int) r.state["uiScalePercent"], 100);
        EXPECT_TRUE (s.sparksOn);
        EXPECT_TRUE ((bool) r.state["sparksOn"]);   // absent keys exist afterwards with their defaults
        EXPECT_TRUE (r.state.hasProperty ("gyrabbleAltBackgroundLatched"));
    }

    // The stored value and the expected one are juce::var, so one table can hold numbers, text and
    // switches.
    struct Case { const char* key; juce::var stored; bool catLevel; const char* member; juce::var expected; };
    // The rows cover the repairs. A scale that is not offered becomes 100, and numeric text is
    // read as a number. The score is held between 0 and 99999999, with other text counting as 0,
    // and a negative event count becomes 0. A stored gyrabbleMode survives at the cat level but is
    // turned off at the base level.
    const Case cases[] = {
        { "uiScalePercent", 125, false, "uiScalePercent", 100 },
        { "uiScalePercent", 150, false, "uiScalePercent", 150 },
        { "uiScalePercent", "200", false, "uiScalePercent", 200 },
        { "gyrabbleCurrentScore", 123456789, true, "gyrabbleCurrentScore", 99999999 },
        { "gyrabbleCurrentScore", -5, true, "gyrabbleCurrentScore", 0 },
        { "gyrabbleCurrentScore", "not a number", true, "gyrabbleCurrentScore", 0 },
        { "gyrabbleHighScoreEventCount", -3, true, "gyrabbleHighScoreEventCount", 0 },
        { "gyrabbleHighScoreEventCount", 12, true, "gyrabbleHighScoreEventCount", 12 },
        { "gyrabbleMode", true, false, "gyrabbleMode", false },
        { "gyrabbleMode", true, true, "gyrabbleMode", true },
        { "sparksOn", false, false, "sparksOn", false },
        { "gyrabbleVoiceoversOn", false, true, "gyrabbleVoiceoversOn", false },
        { "gyrabbleScoreboardOn", false, true, "gyrabbleScoreboardOn", false },
        { "gyrabbleAltBackgroundLatched", true, true, "gyrabbleAltBackgroundLatched", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " = " + c.stored.toString());
        ReadBack r;
        r.state.setProperty (c.key, c.stored, nullptr);
        const auto s = r.read (c.catLevel);

        // Lets a row name the member it expects. A name missing from this map makes at() throw, so
        // a typing error in the table fails the test.
        const std::map<juce::String, juce::var> members {
            { "uiScalePercent", s.uiScalePercent }, { "gyrabbleCurrentScore", s.gyrabbleCurrentScore },
            { "gyrabbleHighScoreEventCount", s.gyrabbleHighScoreEventCount }, { "gyrabbleMode", s.gyrabbleMode },
            { "sparksOn", s.sparksOn }, { "gyrabbleVoiceoversOn", s.gyrabbleVoiceoversOn },
            { "gyrabbleScoreboardOn", s.gyrabbleScoreboardOn }, { "gyrabbleAltBackgroundLatched", s.gyrabbleAltBackgroundLatched },
        };
        EXPECT_EQ (members.at (c.member), c.expected);
        // The repaired value must also replace the stored one, otherwise the tree would go on
        // holding what the editor refused. Equality of juce::var ignores the type, so the text
        // "200" equals the number 200.
        EXPECT_EQ (r.state[c.key], c.expected) << "written back";
    }
}

// Names are trimmed, stripped of control characters (below 0x20, and 0x7f to 0x9f) and cut to 24
// characters, so the 26 letters end at X. Removed characters leave no gap: a tab inside a word
// joins its two halves.
TEST (EditorSettings, PlayerNamesAreShortAndPrintable)
{
    struct Case { juce::String stored, expected; };
    const Case cases[] = {
        { "Ada", "Ada" },
        { "  spaced  ", "spaced" },
        { "tab\there", "tabhere" },
        { juce::String ("nul") + juce::String::charToString (1) + "x" + juce::String::charToString (0x7f) + "y", "nulxy" },
        { juce::String ("c1") + juce::String::charToString (0x85) + juce::String::charToString (0x9f) + "!", "c1!" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWX" },
    };
    // Copied into a vector because one more case is built in code below.
    std::vector<Case> all (std::begin (cases), std::end (cases));
    {
        // Characters outside ASCII count as one character each.
        juce::String wide = juce::String::fromUTF8 ("Zo\xc3\xab\xe2\x82\xac"), expected = wide;
        // The name starts with 4 characters and gets 30 more. The limit of 24 leaves room for 20
        // of them, hence the condition on i. Those 24 characters take 47 bytes in UTF-8, so a
        // limit counted in bytes would cut the name too early.
        for (int i = 0; i < 30; ++i)
        {
            wide += juce::String::fromUTF8 ("\xc3\xa9");
            if (i < 20)
                expected += juce::String::fromUTF8 ("\xc3\xa9");
        }
        all.push_back ({ wide, expected });
    }

    for (const auto& c : all)
    {
        ReadBack r;
        r.state.setProperty ("gyrabblePlayerName", c.stored, nullptr);
        const auto s = r.read (true);
        EXPECT_EQ (s.gyrabblePlayerName, c.expected);
        EXPECT_LE (s.gyrabblePlayerName.length(), 24);
        // Steps through whole characters rather than bytes, so the trailing bytes of an accented
        // letter are not mistaken for control characters.
        for (auto ch = s.gyrabblePlayerName.getCharPointer(); ! ch.isEmpty(); ++ch)
            EXPECT_FALSE (*ch < 0x20 || (*ch >= 0x7f && *ch <= 0x9f));
        EXPECT_EQ (r.state["gyrabblePlayerName"].toString(), s.gyrabblePlayerName) << "written back";
    }

    // What is written back saves and restores (a control character would not survive the XML writer).
    ReadBack r;
    r.state.setProperty ("gyrabblePlayerName", juce::String ("a") + juce::String::charToString (1) + "b", nullptr);
    // Called for its effect on the tree: it replaces the stored name with "ab" before the state is
    // saved.
    r.read (true);
    juce::MemoryBlock blob;
    r.p.getStateInformation (blob);
    // A second processor proves that the name comes from the saved block and not from memory
    // shared with the first.
    ZorvelAudioProcessor other;
    other.setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (other.apvts.state["gyrabblePlayerName"].toString(), "ab");
}

//==============================================================================
TEST (LevelFade, FollowingARestoredLevelFadesWithoutCue)
{
    LevelFade fade;
    // Sets the starting level without a fade, so there is nothing to step and nothing to follow
    // while the level stays the same.
    fade.startAt (false);
    EXPECT_FALSE (fade.needsStep (false));
    EXPECT_FALSE (fade.followLevel (false));

    ASSERT_TRUE (fade.followLevel (true));
    EXPECT_FLOAT_EQ (fade.target, 1.0f);
    int ticks = 0;
    // The test of the fade value is needed to end the loop, since needsStep stays true for as long
    // as the cat level is on.
    while (fade.needsStep (true) && fade.fade < 1.0f)
    {
        const auto step = fade.step (true);
        ++ticks;
        EXPECT_TRUE (step.fadeMoved);
        // In a step's result -1 means no cue and 0 means that the timer keeps its period. A
        // followed level must leave both untouched.
        EXPECT_EQ (step.cueRequest, -1);
        EXPECT_EQ (step.newTimerPeriodMs, 0);
        // Stops the test instead of looping for ever if the fade should fail to reach 1.
        ASSERT_LT (ticks, 40);
    }
    EXPECT_EQ (ticks, 30);
    EXPECT_FLOAT_EQ (fade.knobMix, 1.0f);

    // At the cat level the step keeps running (the flag is set) without moving anything.
    const auto idle = fade.step (true);
    EXPECT_FALSE (idle.fadeMoved || idle.knobMixMoved);
}

// A switch differs from a followed level in what it leaves behind: the cue and the new timer
// period are held back until the fade ends and then given once.
TEST (LevelFade, ASwitchAsksForItsCueOnceAtTheEnd)
{
    LevelFade fade;
    fade.startAt (false);
    fade.beginSwitch (true);
    EXPECT_FALSE (fade.followLevel (false)) << "a pending switch is not overridden";

    std::vector<int> cues;
    int periodChanges = 0, ticks = 0;
    // Forty steps are more than the thirty a full fade takes. The extra ones show that neither the
    // cue nor the period is given again.
    for (; ticks < 40; ++ticks)
    {
        const auto step = fade.step (true);
        if (step.cueRequest >= 0)
            cues.push_back (step.cueRequest);
        if (step.newTimerPeriodMs != 0)
        {
            ++periodChanges;
            EXPECT_EQ (step.newTimerPeriodMs, 16);
        }
    }
    EXPECT_EQ (cues, (std::vector<int> { LevelFade::engagedCue }));
    EXPECT_EQ (periodChanges, 1);

    // Back, turned round half way: the disengaged cue and the base level's period.
    fade.beginSwitch (false);
    // Ten steps are fewer than a full fade needs, so the switch is still pending when it is turned
    // round twice. Only the last direction may leave a cue.
    for (int i = 0; i < 10; ++i)
        fade.step (false);
    fade.beginSwitch (true);
    fade.beginSwitch (false);
    // The list still holds the engaged cue from the first half.
    cues.clear();
    for (int i = 0; i < 40; ++i)
        if (const auto step = fade.step (false); step.cueRequest >= 0)
        {
            cues.push_back (step.cueRequest);
            // The slower period has to arrive in the same step as the cue. At the base level
            // nothing needs steps once the fade is done.
            EXPECT_EQ (step.newTimerPeriodMs, 100);
        }
    EXPECT_EQ (cues, (std::vector<int> { LevelFade::disengagedCue }));
    EXPECT_FLOAT_EQ (fade.fade, 0.0f);
}

//==============================================================================
TEST (TickRules, AlternateSync)
{
    // An empty value stands for a missing parameter, and an empty expectation means that the flag
    // is already right and must not be touched.
    struct Case { bool current, hasAlt; std::optional<float> value; std::optional<bool> expected; };
    // The parameter counts as on from 0.5 upwards: 0.5 turns the flag on, while 0.49 reads as off
    // and so leaves a flag that is already off unchanged.
    const Case cases[] = {
        { false, true, 1.0f, true },    { true, true, 0.0f, false },  { false, true, 0.5f, true },
        { false, true, 0.49f, std::nullopt }, { true, true, 1.0f, std::nullopt },
        { false, false, 1.0f, std::nullopt },   // no alternate: the flag stays off
        { true, true, std::nullopt, false },    // the parameter is missing: the flag is cleared
        { false, true, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (syncedAlternate (c.current, c.hasAlt, c.value), c.expected);

    const auto& rows = alternateSyncRows();
    EXPECT_STREQ (rows[0].modeParamId, "dropSync");
    // Each row carries a condition that is tested against two flags. The first row runs with both
    // off, the second needs more than that, and the row for knob 15 runs with the first flag alone
    // but not with both.
    EXPECT_TRUE (syncRowRuns (rows[0].when, false, false));
    EXPECT_FALSE (syncRowRuns (rows[1].when, false, false));
    EXPECT_TRUE (syncRowRuns (rows[1].when, true, true));
    EXPECT_EQ (rows[28].knob, 15);
    EXPECT_FALSE (syncRowRuns (rows[28].when, true, true));
    EXPECT_TRUE (syncRowRuns (rows[28].when, true, false));

    // Every row's knob has that parameter as its mode parameter, except knob 15's alternate.
    for (const auto& row : rows)
        EXPECT_STREQ (knobSpec (row.knob).modeParamId, row.knob == 15 ? "" : row.modeParamId) << row.knob;
}

// Follows modulation in two stages: modulationAmounts gathers the depths by target, then
// knobGlowAmount looks up the target that belongs to a knob and its face.
TEST (TickRules, ModulationGlows)
{
    using Values = std::array<std::optional<float>, modulationSourceCount>;
    // Two sources on the filter (0.7 and -0.5 count 1 together), one on the vowel morph, one on delay feedback.
    const Values targets { 1.0f, 1.0f, 24.0f, 10.0f, std::nullopt, 40.0f };
    // Depths pair with targets by position. The sign is dropped and the sum is capped: 0.7 and 0.5
    // make 1.2, which counts as 1.
    const Values depths { 0.7f, -0.5f, 0.3f, 0.6f, 0.9f, 0.25f };
    const auto amounts = modulationAmounts (targets, depths);

    EXPECT_FLOAT_EQ (amounts[1], 1.0f);
    EXPECT_FLOAT_EQ (amounts[24], 0.3f);
    EXPECT_FLOAT_EQ (amounts[0], 0.9f) << "a missing target counts as Pitch";
    EXPECT_FLOAT_EQ (amounts[26], 0.25f) << "a target past the list is the last";

    EXPECT_FLOAT_EQ (*knobGlowAmount (9, amounts, false), 1.0f);
    EXPECT_FLOAT_EQ (*knobGlowAmount (9, amounts, true), 1.0f);
    EXPECT_FLOAT_EQ (*knobGlowAmount (14, amounts, false), 0.6f);
    // Zero and no value are different answers: zero is a knob that could glow but has no
    // modulation now, as with knob 5 below.
    EXPECT_FLOAT_EQ (*knobGlowAmount (14, amounts, true), 0.0f) << "delay smoothing is not modulated";
    EXPECT_FLOAT_EQ (*knobGlowAmount (1, amounts, true), 0.9f);
    EXPECT_FLOAT_EQ (*knobGlowAmount (5, amounts, false), 0.0f);
    EXPECT_FLOAT_EQ (*knobGlowAmount (12, amounts, false), 0.25f);
    // These knobs have no modulation target at all and get no value, so a caller must check before
    // reading the amount.
    for (const int n : { 26, 27, 29, 35, 38, 40, 58, 60 })
        EXPECT_EQ (knobGlowAmount (n, amounts, false), std::nullopt) << n;

    EXPECT_FLOAT_EQ (glowPulse (0), 0.5f);
    // The pulse advances by 0.12 radians a tick: 13 * 0.12 = 1.56, close to the top of the sine,
    // so the glow is almost 1. It swings between 0 and 1 around the 0.5 of tick 0.
    EXPECT_NEAR (glowPulse (13), 0.5f + 0.5f * std::sin (1.56f), 1e-6f);

    // Ties to even when a target value lies half way.
    EXPECT_FLOAT_EQ (modulationAmounts ({ 2.5f }, { 0.4f })[2], 0.4f);
}
