#pragma once

#include "game/BurstJudge.h"
#include "game/GameVisuals.h"
#include "game/KnobColours.h"

#include <juce_data_structures/juce_data_structures.h>

class ZorvelAudioProcessor;

/** Entering and leaving the game level, and the game section of the window's tick.

    Entering (from the cat level only) remembers where the player came from (the
    cat-level sound, the page and the sparks switch) in members and in the state
    tree, then switches to the game level with its own sound; leaving keeps the
    game sound in its slot and brings the remembered state back, from the state
    tree when the window was reopened meanwhile. Leaving with voice runs a
    120-tick exit transition; entering again during it cancels it. The level
    changes go through the processor's one level switch.

    What only the window can do (its timer, the orb and logo, the overlays, the
    page) is asked of it through GameSessionView. Message thread only. */
namespace zorvel::game
{
/** The window's side of entering, leaving and ticking the game level. */
class GameSessionView
{
public:
    virtual ~GameSessionView() = default;

    /** Runs the window's timer at the game's 16 ms (restarting its count when it runs). */
    virtual void runTimerAtGameRate() = 0;

    /** The logo and the orb take the game look (on) or the cat look: the orb's tooltip and
        rainbow, its animation stopped; both repainted. */
    virtual void showGameLook (bool on) = 0;

    /** Hands the look to the game overlay, shows it exactly when look.visible(), repaints it;
        `toFront` also brings it above the sparks (and the about overlay above it, when shown). */
    virtual void applyOverlay (const OverlayLook& look, bool toFront) = 0;

    /** Drops every spark and burst count without judging, stops the spark overlay, repaints it. */
    virtual void clearSparks() = 0;

    /** The page shown now, 0..7. */
    virtual int currentPage() const = 0;

    /** Leaving: the Output control back to its cat-level state, `page` shown, the pages'
        controls refreshed (the SPARKS page is no longer reachable). */
    virtual void showPageAfterLeaving (int page) = 0;

    /** Entering: the pages' controls refreshed (the SPARKS page becomes reachable). */
    virtual void refreshPageVisibility() = 0;

    /** The orb's intro after the entering voice-over (the invitation on the third voiced entry). */
    virtual void startOrbIntro (bool inviteText) = 0;

    virtual void repaintWindow() = 0;
};

class GameSession
{
public:
    GameSession (ZorvelAudioProcessor& processor, GameSessionView& view, GameParameters& parameters,
                 GameVisuals& visuals, KnobColours& colours, BurstJudge& judge, juce::Random& random);

    static constexpr int exitTransitionTicks = 120;

    /** The window opening: the game flag from the state (at the cat level only) and, at the
        game level, the return state from the state tree (the page limited to 0..7). Writes
        the game flag back. */
    void readBackOnOpen();

    /** Enters (on) or leaves the game level. `withVoice` asks for the voice-over (and on
        leaving for the exit transition); `pageToShow` (0..7, or page::remembered) is used
        only when leaving. */
    void setGameMode (bool on, bool withVoice, int pageToShow);

    /** Ends the exit transition (at once when leaving without voice). */
    void finishExitTransition();

    /** What the game section of one window tick needs from outside. */
    struct TickInputs
    {
        bool voiceOversOn = true;
    };

    /** The game section of the window's tick (only while the game level is on or its exit
        transition runs; otherwise it does nothing and returns false): the orb intro once the
        entering voice-over has finished, then either a step of the exit transition or a game
        tick (cooldowns, knob feedback, background, the amount cue, the show). True when it ran;
        the window then repaints itself. */
    bool tick (const TickInputs& inputs);

    /** A game flag changed behind the window's back (a restored state, a whole-patch change):
        the window's tick calls this when the state's flag differs from gameMode. */
    void followGameFlag (bool on);

    bool gameMode = false;
    bool exitTransitionActive = false;
    int exitTransitionTick = 0;

    juce::ValueTree returnPatch;  // invalid when none
    int returnPage = 0;
    bool returnSparksOn = true;

    bool introPending = false;
    juce::uint64 introRequestSeq = 0;
    int entryCount = 0;

private:
    void enter (bool withVoice);
    void leave (bool withVoice, int pageToShow);
    void recoverReturnStateFromTree();

    ZorvelAudioProcessor& processor;
    GameSessionView& view;
    GameParameters& parameters;
    GameVisuals& visuals;
    KnobColours& colours;
    BurstJudge& judge;
    juce::Random& random;
};
} // namespace zorvel::game
