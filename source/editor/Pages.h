#pragma once

#include "controls/PageNumbers.h"
#include "parameters/StateKeys.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

/** The window's pages: which exist, which each level offers, which knobs and widgets
    each shows, the rules every page change follows, and the page accents. Pure data
    and functions; the editor holds the current page and applies what these say. */
namespace zorvel::editor
{
/** The pages, numbered as the state keys and menus store them. REMEMBERED_PAGE is
    never a current page: it stands for the page remembered when the game level was
    entered, where leaving the game takes a page argument. */
enum Page : int
{
    MAIN = page::main,
    GRANULAR = page::granular,
    FILTER = page::filter,
    DELAY = page::delay,
    REVERB = page::reverb,
    MICROMOD = page::micromod,
    SPARKS = page::sparks,
    OUTPUT = page::output,
    REMEMBERED_PAGE = page::remembered,
};

inline constexpr int pageCount = page::count;
inline constexpr int knobCount = 60;
inline constexpr int microModSourceCount = 6;

/** "MAIN", "GRANULAR", ...; "MAIN" for a value outside 0..7. */
juce::String pageTitle (int page);

/** The accent colour the page buttons take at the game level; 0xff4be0ff below it and
    for a value outside 0..7. */
juce::Colour pageAccent (int page, Level level);

/** The pages a level offers, in the order of the page menu. */
std::vector<Page> pagesOfLevel (Level level);

/** The knob group a page shows, in the order of its slots: top-left, bottom-left,
    top-right, bottom-right. DELAY gives the four mono knobs, MICROMOD the knobs of the
    source (37-40 for a source outside 0..5), a value outside 0..7 nothing. */
std::vector<int> pageKnobGroup (int page, int microModSource = 0);

/** The page whose group holds a knob (the stereo delay knobs belong to DELAY). */
Page pageOfKnob (int knob);

/** The eight smaller knobs of the stereo delay face. */
const std::array<int, 8>& stereoDelayKnobs();

/** The rules of the page changes. */
struct PageRules
{
    /** The page a page change lands on at a level: below the cat level only MAIN and
        OUTPUT, SPARKS only at the game level (OUTPUT otherwise). */
    static Page allowed (Page requested, Level level);

    /** The logo's and the arrow buttons' toggle: OUTPUT from MAIN, MAIN from anywhere else. */
    static Page toggledMainOutput (Page current);

    /** The page buttons' step at the cat level, or nothing below it: previous (direction
        below 0) or next, around the ends, past SPARKS unless the game level is on. */
    static std::optional<Page> cycled (Page current, int direction, Level level);

    /** The page kept when the level or the game flag changes behind the window's back:
        below the cat level a page other than MAIN and OUTPUT becomes MAIN, and outside the
        game level SPARKS becomes MAIN. */
    static Page afterLevelChange (Page current, Level level);
};

/** Which knobs a page shows at a level, numbered 1..60 (index 0 unused): the page's group,
    SPARKS only at the game level, on DELAY the mono knobs while the stereo blend is below
    0.999 and the stereo ones while it is above 0.001, on MICROMOD the source's four. */
std::array<bool, knobCount + 1> visibleKnobs (int page, Level level, float delayStereoBlend, int microModSource);

/** The widgets besides the knobs whose visibility depends on the page and level. */
struct PageWidgets
{
    bool miniDisplay = false, filterTypeBox = false, pingPongAndSync = false, microModSourceBox = false,
         dualityButton = false, scoreButton = false, pawButtons = false, arrowButtons = false;
};

PageWidgets visibleWidgets (int page, Level level, bool scoreboardOn);

/** The MICROMOD source a source box id selects: 0 for an id of 0 or less, else min(id, 6) - 1. */
int microModSourceForBoxId (int selectedId);
} // namespace zorvel::editor
