/*
 * Lays out the modulation targets as a fixed table of groups and turns that table into a popup
 * menu, with a separate lookup that tells which target an LFO's own knob must not offer.
 */
#include "controls/GroupedTargetMenu.h"

#include "parameters/ChoiceLists.h"

namespace zorvel::controls
{
const std::array<TargetGroup, 6>& targetMenuGroups()
{
    // Shorter groups are padded with zeros, and 0 is itself a target, so size must equal the
    // number of listed targets.
    static const std::array<TargetGroup, 6> groups { {
        { "DROP / CORE", { 0, 3, 7, 6 }, 4 },
        { "FILTER", { 1, 2, 23, 24, 25, 26 }, 6 },
        { "GRANULAR", { 8, 9, 16, 17, 18, 19 }, 6 },
        { "DELAY", { 4, 10, 14, 15, 22 }, 5 },
        { "REVERB", { 5, 11 }, 2 },
        { "LFO RATES", { 12, 13, 20, 21 }, 4 },
    } };
    return groups;
}

int ownLfoRateTarget (const juce::String& targetId)
{
    static constexpr std::pair<const char*, int> ownRates[] = { { "lfo1Target", 12 }, { "lfo2Target", 13 },
                                                                { "lfo3Target", 20 }, { "lfo4Target", 21 } };
    for (const auto& [id, target] : ownRates)
        if (targetId == id)
            return target;
    return -1;
}

juce::PopupMenu createGroupedTargetMenu (int currentTarget, int disabledTarget)
{
    juce::PopupMenu menu;

    for (const auto& group : targetMenuGroups())
    {
        juce::PopupMenu sub;
        for (int i = 0; i < group.size; ++i)
        {
            const int target = group.targets[(size_t) i];
            // A disabledTarget of -1 equals no target, so nothing is greyed out.
            sub.addItem (targetMenuIdOffset + target, modTargetNames[(size_t) target], target != disabledTarget,
                         target == currentTarget);
        }
        menu.addSubMenu (group.title, sub, true);
    }

    return menu;
}
} // namespace zorvel::controls
