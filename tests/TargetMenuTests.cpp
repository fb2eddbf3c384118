/*
 * Builds the grouped target menu of a DualModeKnob on a real processor and checks what it offers
 * and what a choice does. itemsOf flattens the menu into a list of items and a list of group
 * names, so the tests compare plain values. The result handler is called directly with item ids
 * and no menu is opened: an id is the target number plus 100, so 106 writes 6.
 */
#include "ControlsTestSupport.h"
#include "controls/DualModeKnob.h"
#include "controls/GroupedTargetMenu.h"
#include "parameters/ChoiceLists.h"

#include <gtest/gtest.h>

#include <set>

using zorvel::test::hostSet;
using zorvel::test::raw;

namespace
{
struct Item
{
    juce::String group, text;
    int id;
    bool enabled, ticked;
};

/** Walks the menu as the class library would show it: six submenus, their items. */
std::vector<Item> itemsOf (const juce::PopupMenu& menu, std::vector<juce::String>& groups)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator top (menu); top.next();)
    {
        const auto& entry = top.getItem();
        EXPECT_NE (entry.subMenu, nullptr) << entry.text; // the top level holds only submenus
        EXPECT_TRUE (entry.isEnabled) << entry.text;
        // A failed EXPECT does not stop the walk, so a top-level entry without a submenu has to be
        // skipped before its pointer is dereferenced.
        if (entry.subMenu == nullptr)
            continue;

        groups.push_back (entry.text);
        for (juce::PopupMenu::MenuItemIterator sub (*entry.subMenu); sub.next();)
        {
            const auto& item = sub.getItem();
            items.push_back ({ entry.text, item.text, item.itemID, item.isEnabled, item.isTicked });
        }
    }
    return items;
}
} // namespace

TEST (GroupedTargetMenu, ListsEveryTargetOnceInItsGroup)
{
    ZorvelAudioProcessor processor;
    hostSet (processor, "lfo2Target", 23.0f);
    DualModeKnob knob (processor, "lfo2Target", "Target", "", "", "");

    std::vector<juce::String> groups;
    const auto items = itemsOf (knob.createGroupedTargetMenu(), groups);

    EXPECT_EQ (groups, (std::vector<juce::String> { "DROP / CORE", "FILTER", "GRANULAR", "DELAY", "REVERB", "LFO RATES" }));
    ASSERT_EQ (items.size(), 27u);

    // Twenty-seven items, each with a target from 0 to 26 and none inserted twice, can only be the
    // full set of targets.
    std::set<int> seen;
    for (const auto& item : items)
    {
        const int target = item.id - zorvel::controls::targetMenuIdOffset;
        ASSERT_GE (target, 0);
        ASSERT_LT (target, 27);
        EXPECT_TRUE (seen.insert (target).second) << item.text;
        EXPECT_EQ (item.text, juce::String (zorvel::modTargetNames[(size_t) target]));
        EXPECT_EQ (item.ticked, target == 23) << item.text;
        EXPECT_EQ (item.enabled, target != 13) << item.text; // its own rate, "LFO 2 Rate", is greyed out
    }

    const auto filterResonance = std::find_if (items.begin(), items.end(), [] (const Item& i) { return i.id == 123; });
    EXPECT_EQ (filterResonance->group, "FILTER");
    EXPECT_EQ (items.front().text, "Pitch");
    EXPECT_EQ (items.back().text, "LFO 4 Rate");

    // The envelope and step targets may take every target.
    for (const auto* id : { "modEnvTarget", "stepTarget" })
    {
        DualModeKnob other (processor, id, "Target", "", "", "");
        std::vector<juce::String> ignored;
        for (const auto& item : itemsOf (other.createGroupedTargetMenu(), ignored))
            EXPECT_TRUE (item.enabled) << id << " " << item.text;
    }
}

TEST (GroupedTargetMenu, OwnRateTableAndGroups)
{
    EXPECT_EQ (zorvel::controls::ownLfoRateTarget ("lfo1Target"), 12);
    EXPECT_EQ (zorvel::controls::ownLfoRateTarget ("lfo2Target"), 13);
    EXPECT_EQ (zorvel::controls::ownLfoRateTarget ("lfo3Target"), 20);
    EXPECT_EQ (zorvel::controls::ownLfoRateTarget ("lfo4Target"), 21);
    EXPECT_EQ (zorvel::controls::ownLfoRateTarget ("stepTarget"), -1);
    // The lookup is case-sensitive: an identifier in other letter case gets -1, the same answer as
    // a parameter with no rate of its own.
    EXPECT_EQ (zorvel::controls::ownLfoRateTarget ("LFO1TARGET"), -1);
}

TEST (GroupedTargetMenu, ResultWritesTheCapturedParameterOnlyWhileTheKnobLives)
{
    ZorvelAudioProcessor processor;
    auto knob = std::make_unique<DualModeKnob> (processor, "modEnvTarget", "Target", "", "", "");
    // The handler is taken while the knob exists and is called again after the knob is destroyed,
    // so it must not rely on the knob being there.
    auto handler = knob->makeTargetMenuResultHandler();

    handler (106);
    EXPECT_EQ (raw (processor, "modEnvTarget"), 6.0f); // "Output"
    handler (126);
    EXPECT_EQ (raw (processor, "modEnvTarget"), 26.0f); // "Comb Feedback"
    handler (0);   // dismissed
    // One below the offset, this would be target -1; it has to be ignored, not clamped to target
    // 0.
    handler (99);
    EXPECT_EQ (raw (processor, "modEnvTarget"), 26.0f);

    // One undo step per choice.
    EXPECT_TRUE (zorvel::controls::undoLastEdit (processor));
    // Undo goes from 26 back to 6. Had the two ignored results recorded steps of their own, one
    // undo would have left the value at 26.
    EXPECT_EQ (raw (processor, "modEnvTarget"), 6.0f);

    // The window closed while the menu was open: the late choice writes nothing.
    knob.reset();
    handler (103);
    EXPECT_EQ (raw (processor, "modEnvTarget"), 6.0f);

    // A captured identifier that names no parameter writes nothing either.
    DualModeKnob stray (processor, "noSuchTarget", "Target", "", "", "");
    stray.makeTargetMenuResultHandler() (105);
    EXPECT_EQ (raw (processor, "modEnvTarget"), 6.0f);
}
