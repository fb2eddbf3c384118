/*
 * Asks for a player name through the supplied dialog function and applies the answer to the
 * running score. The pending token in the state decides between naming and unlocking; it is read
 * when the dialog opens and again when the answer comes, since the state can change in between. A
 * match removes the lock and hands the name to the score, which updates the leaderboard.
 */
#include "game/PlayerNamePrompt.h"

#include "parameters/StateKeys.h"
#include "persistence/ScoreGuard.h"

namespace zorvel::game
{
PlayerNamePrompt::PlayerNamePrompt (juce::ValueTree& stateToUse, RunningScore& scoreToUse, NamePromptFunction askToUse)
    : state (stateToUse), score (scoreToUse), ask (std::move (askToUse))
{
}

PlayerNamePrompt::~PlayerNamePrompt()
{
    // Turns every outstanding weak reference null, so a dialog answered after this point finds no
    // prompt to call.
    masterReference.clear();
}

NamePromptRequest PlayerNamePrompt::currentRequest() const
{
    NamePromptRequest request;
    request.unlock = stateText (state, StateKey::gyrabblePendingNameToken).isNotEmpty();
    request.title = "Gyrabble Score";
    request.message = request.unlock ? "Enter the original player name to unlock this saved score."
                                     : "Add a player name to this score.";
    request.fieldLabel = "Player name:";
    request.initialText = request.unlock ? juce::String() : score.playerName();
    request.acceptButton = request.unlock ? "Unlock" : "Set Name";
    request.cancelButton = "Cancel";
    return request;
}

bool PlayerNamePrompt::open (bool gameOn, bool scoreboardOn)
{
    // An empty function is refused here because calling one would throw.
    if (! gameOn || ! scoreboardOn || ! ask)
        return false;

    const auto request = currentRequest();
    // Captured by value, so the answer is judged against the lock the player saw, not against one
    // that arrived later.
    const auto pending = request.unlock ? stateText (state, StateKey::gyrabblePendingNameToken) : juce::String();

    juce::WeakReference<PlayerNamePrompt> self (this);
    ask (request, [self, pending] (bool accepted, const juce::String& typed)
    {
        if (auto* prompt = self.get())
            prompt->apply (pending, accepted, typed);
    });
    return true;
}

void PlayerNamePrompt::apply (const juce::String& pendingAtOpen, bool accepted, const juce::String& typed)
{
    if (! accepted)
        return;

    const auto name = cleanGyrabblePlayerName (typed);
    const auto pendingNow = stateText (state, StateKey::gyrabblePendingNameToken);

    if (pendingAtOpen.isNotEmpty())
    {
        // The name must belong to the score that was locked when the dialog opened, and
        // that score must still be the one waiting (another preset may have come since).
        if (name.isEmpty() || encodeGyrabblePlayerName (name) != pendingAtOpen || pendingNow != pendingAtOpen)
        {
            score.startIncorrectBlink();
            return;
        }

        // The token must go before the name is set: setPlayerName updates the leaderboard at once,
        // and with a token still in the state the score would count as locked and be listed under
        // no name.
        removeStateValue (state, StateKey::gyrabblePendingNameToken);
        removeStateValue (state, StateKey::gyrabblePendingScore);
        score.setPlayerName (name);
        score.startWelcome (name);
        return;
    }

    // Setting a name never claims a score that became locked while the dialog was open.
    if (name.isEmpty() || pendingNow.isNotEmpty())
        return;
    score.setPlayerName (name);
}
} // namespace zorvel::game
