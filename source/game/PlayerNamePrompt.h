#pragma once

#include "game/RunningScore.h"

#include <functional>

/** Clicking the score button asks for a player name: either to put a name to the
    running score, or, while a loaded game preset's score waits for its player, to
    unlock it with that player's name (compared through the player tokens: trimmed,
    ignoring ASCII case). A wrong name blinks "INCORRECT" and the lock stays.

    The dialog itself is the window's: it is asked for through a function that
    shows it and calls back with the result. The result may come after this object
    is gone; it then does nothing. Message thread only. */
namespace zorvel::game
{
/** What the dialog shows. */
struct NamePromptRequest
{
    bool unlock = false;
    juce::String title;        // "Gyrabble Score"
    juce::String message;
    juce::String fieldLabel;   // "Player name:"
    juce::String initialText;  // the player's name when setting one, empty when unlocking
    juce::String acceptButton; // "Unlock" or "Set Name" (Return)
    juce::String cancelButton; // "Cancel" (Escape)
};

/** Shows the dialog and later calls `done` once: accepted (the accept button or Return)
    with the field's text, or not (cancelled, closed). */
using NamePromptFunction = std::function<void (const NamePromptRequest& request,
                                               std::function<void (bool accepted, const juce::String& typed)> done)>;

class PlayerNamePrompt
{
public:
    PlayerNamePrompt (juce::ValueTree& state, RunningScore& score, NamePromptFunction ask);
    ~PlayerNamePrompt();

    /** The score button's click: asks for a name when the game level and the scoreboard
        are on; returns whether it asked. */
    bool open (bool gameOn, bool scoreboardOn);

    /** The request the dialog gets now (unlock mode while a token is pending). */
    NamePromptRequest currentRequest() const;

    /** Carries out a dialog's result. `pendingAtOpen` is the token that was pending
        when the dialog opened (empty for setting a name). */
    void apply (const juce::String& pendingAtOpen, bool accepted, const juce::String& typed);

private:
    juce::ValueTree& state;
    RunningScore& score;
    NamePromptFunction ask;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PlayerNamePrompt)
};
} // namespace zorvel::game
