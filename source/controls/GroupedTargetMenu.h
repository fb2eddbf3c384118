#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The menu of a modulation-target knob: the 27 targets sorted into six groups by
    sound stage, the present target ticked, the LFO's own rate greyed out. */
namespace zorvel::controls
{
/** Item ids are this plus the target index; 0 is a dismissal. */
inline constexpr int targetMenuIdOffset = 100;

struct TargetGroup
{
    const char* title;
    std::array<int, 6> targets; // target indices in item order
    int size;
};

/** The six groups in menu order; together they list every target exactly once. */
const std::array<TargetGroup, 6>& targetMenuGroups();

/** The target index an LFO may not take (its own rate) for a target identifier,
    or -1 ("lfo1Target" 12, "lfo2Target" 13, "lfo3Target" 20, "lfo4Target" 21). */
int ownLfoRateTarget (const juce::String& targetId);

/** The menu: six enabled submenus under their group titles, nothing else. */
juce::PopupMenu createGroupedTargetMenu (int currentTarget, int disabledTarget);
} // namespace zorvel::controls
