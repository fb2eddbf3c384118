/*
 * Tells from the pending token whether the score is locked, and drops the lock together with the
 * score it guards.
 */
#include "game/ScoreLock.h"

#include "parameters/StateKeys.h"

namespace zorvel::game
{

bool scoreIsLocked (const juce::ValueTree& state)
{
    return stateText (state, StateKey::gyrabblePendingNameToken).isNotEmpty();
}

void clearLockedScore (juce::ValueTree& state)
{
    // Checked before the token is removed; afterwards the score would look unlocked and survive.
    if (scoreIsLocked (state))
        setStateValue (state, StateKey::gyrabbleCurrentScore, 0);
    removeStateValue (state, StateKey::gyrabblePendingNameToken);
    removeStateValue (state, StateKey::gyrabblePendingScore);
}

} // namespace zorvel::game
