/*
 * Holds the title, accent and knob group of each page and decides what a level lets the user see.
 * The tables are indexed by Page value, so their order must match that enumeration. PageRules
 * turns a requested, cycled or outdated page into one the level offers, and visibleKnobs and
 * visibleWidgets then derive what that page shows. The data is constant and the functions keep no
 * state, so the caller passes in the current page, level and source each time.
 */
#include "editor/Pages.h"

namespace zorvel::editor
{
namespace
{
const char* const titles[pageCount] { "MAIN", "GRANULAR", "FILTER", "DELAY", "REVERB", "MICROMOD", "SPARKS", "OUTPUT" };

constexpr juce::uint32 accents[pageCount] { 0xffff4a68, 0xffff8f3d, 0xffffd83d, 0xff4ff484,
                                            0xff37e0d8, 0xff4b9cff, 0xff9169ff, 0xffff4ed2 };
constexpr juce::uint32 defaultAccent = 0xff4be0ff;

// Knob groups in slot order (top-left, bottom-left, top-right, bottom-right).
using Group = std::array<int, 4>;
// Slot order is not always number order: on GRANULAR and REVERB the middle two are swapped, which
// puts knob 7 at bottom-left and knob 6 at top-right.
constexpr Group pageGroups[pageCount] {
    { 1, 2, 3, 4 },     // MAIN
    { 5, 7, 6, 8 },     // GRANULAR
    { 9, 10, 11, 12 },  // FILTER
    { 13, 14, 15, 16 }, // DELAY, mono face
    { 25, 27, 26, 28 }, // REVERB
    { 37, 38, 39, 40 }, // MICROMOD, by source (below)
    { 29, 30, 31, 32 }, // SPARKS
    { 33, 34, 35, 36 }, // OUTPUT
};

constexpr Group microModGroups[microModSourceCount] {
    { 37, 38, 39, 40 }, { 41, 42, 43, 44 }, { 45, 46, 47, 48 },
    { 49, 50, 51, 52 }, { 53, 54, 55, 56 }, { 57, 58, 59, 60 },
};

const std::array<int, 8> stereoKnobs { 17, 18, 19, 20, 21, 22, 23, 24 };

bool isPage (int page) noexcept { return page >= 0 && page < pageCount; }
} // namespace

juce::String pageTitle (int page)
{
    // A number outside the table gets MAIN's title, while pageKnobGroup returns an empty group for
    // it.
    return titles[isPage (page) ? page : MAIN];
}

juce::Colour pageAccent (int page, Level level)
{
    // The page colours appear only at the game level; the other levels use the default on every
    // page.
    return juce::Colour (level == Level::game && isPage (page) ? accents[page] : defaultAccent);
}

std::vector<Page> pagesOfLevel (Level level)
{
    switch (level)
    {
        case Level::base: return { MAIN, OUTPUT };
        case Level::cat: return { MAIN, GRANULAR, FILTER, DELAY, REVERB, MICROMOD, OUTPUT };
        case Level::game: break;
    }
    return { MAIN, GRANULAR, FILTER, DELAY, REVERB, MICROMOD, SPARKS, OUTPUT };
}

std::vector<int> pageKnobGroup (int page, int microModSource)
{
    if (! isPage (page))
        return {};

    // An invalid source falls back to the first group, knobs 37 to 40.
    const auto& group = page == MICROMOD ? microModGroups[microModSource >= 0 && microModSource < microModSourceCount ? microModSource : 0]
                                         : pageGroups[page];
    return { group.begin(), group.end() };
}

const std::array<int, 8>& stereoDelayKnobs() { return stereoKnobs; }

Page pageOfKnob (int knob)
{
    // The stereo knobs are in no page group, so they need their own test. The three searches
    // together cover knobs 1 to 60, which leaves the final return for numbers outside that range.
    for (const int stereo : stereoKnobs)
        if (knob == stereo)
            return DELAY;
    for (int source = 0; source < microModSourceCount; ++source)
        for (const int k : microModGroups[source])
            if (k == knob)
                return MICROMOD;
    for (int page = 0; page < pageCount; ++page)
        for (const int k : pageGroups[page])
            if (k == knob)
                return (Page) page;
    return REMEMBERED_PAGE;
}

//==============================================================================
Page PageRules::allowed (Page requested, Level level)
{
    // Tested first, so SPARKS requested at the base level gives MAIN, while at the cat level it
    // reaches the next test and gives OUTPUT.
    if (level == Level::base && requested != MAIN && requested != OUTPUT)
        return MAIN;
    if (requested == SPARKS && level != Level::game)
        return OUTPUT;
    return requested;
}

Page PageRules::toggledMainOutput (Page current)
{
    return current == MAIN ? OUTPUT : MAIN;
}

std::optional<Page> PageRules::cycled (Page current, int direction, Level level)
{
    if (level == Level::base)
        return std::nullopt;

    // A direction of 0 counts as forward.
    const int step = direction < 0 ? -1 : 1;
    int next = (int) current + step;
    if (next < 0)
        next = OUTPUT;
    else if (next >= pageCount)
        next = MAIN;

    // SPARKS is skipped in the direction of travel. Left to allowed, it would become OUTPUT both
    // ways, and stepping back from OUTPUT at the cat level would never leave that page.
    if (next == SPARKS && level != Level::game)
        next = step < 0 ? MICROMOD : OUTPUT;

    return allowed ((Page) next, level);
}

Page PageRules::afterLevelChange (Page current, Level level)
{
    if (level == Level::base && current != MAIN && current != OUTPUT)
        return MAIN;
    // Unlike allowed, this leads to MAIN: a user whose SPARKS page disappears doesn't land on
    // OUTPUT.
    if (current == SPARKS && level != Level::game)
        return MAIN;
    return current;
}

//==============================================================================
std::array<bool, knobCount + 1> visibleKnobs (int page, Level level, float delayStereoBlend, int microModSource)
{
    std::array<bool, knobCount + 1> shown {};
    if (! isPage (page) || (page == SPARKS && level != Level::game))
        return shown;

    // Both sets are shown while the delay faces cross-fade. A blend of 0.5 passes this test and
    // the next, giving 4 + 8 = 12 knobs; at 0 only the mono four remain and at 1 only the stereo
    // eight.
    if (page != DELAY || delayStereoBlend < 0.999f)
        for (const int knob : pageKnobGroup (page, microModSource))
            shown[(size_t) knob] = true;

    if (page == DELAY && delayStereoBlend > 0.001f)
        for (const int knob : stereoKnobs)
            shown[(size_t) knob] = true;

    return shown;
}

PageWidgets visibleWidgets (int page, Level level, bool scoreboardOn)
{
    const bool game = level == Level::game;

    PageWidgets w;
    w.miniDisplay = page == MAIN || page == GRANULAR || page == REVERB || page == OUTPUT;
    w.filterTypeBox = page == FILTER;
    w.pingPongAndSync = page == DELAY;
    w.microModSourceBox = page == MICROMOD;
    w.dualityButton = page == SPARKS && game;
    // Doesn't depend on the page, so the score stays visible while the user moves between pages.
    w.scoreButton = game && scoreboardOn;
    // Exactly one of these two pairs is shown, which matters because they occupy the same top
    // corners.
    w.pawButtons = level != Level::base;
    w.arrowButtons = level == Level::base;
    return w;
}

int microModSourceForBoxId (int selectedId)
{
    // Box ids start at 1 and sources at 0, so id 3 gives source 2. No selection (0) gives source
    // 0, and an id past the end gives the last source.
    return selectedId <= 0 ? 0 : juce::jmin (selectedId, microModSourceCount) - 1;
}
} // namespace zorvel::editor
