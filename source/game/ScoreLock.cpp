#include "game/ScoreLock.h"

#include "parameters/StateKeys.h"

namespace zorvel::game
{
namespace
{
constexpr StateKey snapshotKeys[] = { StateKey::gyrabbleCurrentScore, StateKey::gyrabblePlayerName,
                                      StateKey::gyrabbleHighScoreEventCount, StateKey::gyrabblePendingNameToken,
                                      StateKey::gyrabblePendingScore };
} // namespace

bool scoreIsLocked (const juce::ValueTree& state)
{
    return stateText (state, StateKey::gyrabblePendingNameToken).isNotEmpty();
}

void clearLockedScore (juce::ValueTree& state)
{
    if (scoreIsLocked (state))
        setStateValue (state, StateKey::gyrabbleCurrentScore, 0);
    removeStateValue (state, StateKey::gyrabblePendingNameToken);
    removeStateValue (state, StateKey::gyrabblePendingScore);
}

ScoreStateSnapshot ScoreStateSnapshot::capture (const juce::ValueTree& state)
{
    ScoreStateSnapshot snapshot;
    for (const auto key : snapshotKeys)
        if (hasStateValue (state, key))
            snapshot.values.set (stateKeyId (key), state.getProperty (stateKeyId (key)));
    return snapshot;
}

void ScoreStateSnapshot::restore (juce::ValueTree& state) const
{
    for (const auto key : snapshotKeys)
    {
        if (const auto* value = values.getVarPointer (stateKeyId (key)))
            state.setProperty (stateKeyId (key), *value, nullptr);
        else
            state.removeProperty (stateKeyId (key), nullptr);
    }
}
} // namespace zorvel::game
