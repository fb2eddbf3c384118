#pragma once

#include "persistence/ScoreGuard.h"

#include <juce_data_structures/juce_data_structures.h>

/** The guard on a score that came with a game preset: the preset's player token
    waits in "gyrabblePendingNameToken" (with the score in "gyrabblePendingScore")
    until that player's name unlocks it. The keys travel with every whole-patch
    change and every state save and restore, so the score never stands without
    the token that guards it; these helpers are for the places that take a score
    or a token away on purpose. */
namespace zorvel::game
{
/** Whether the running score waits for its player. */
bool scoreIsLocked (const juce::ValueTree& state);

/** Init from the display menu: the unlock keys go, and when they guarded the running
    score, the score goes with them (to 0), so it cannot be claimed by another name. */
void clearLockedScore (juce::ValueTree& state);

} // namespace zorvel::game
