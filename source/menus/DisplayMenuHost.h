#pragma once

#include "controls/PageNumbers.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** What the display menu, the preset browser and the save dialog need of the window
    that shows them. The editor implements it; tests use a recording fake. Every call
    comes on the message thread, and only while the editor exists: the menus never call
    it from the editor's destructor. */
namespace zorvel::menus
{

/** The game values the window keeps copies of, as read back from the state tree. */
struct GameValues
{
    int score = 0;            // 0..99,999,999
    juce::String playerName;  // control characters removed, at most 24 characters
    int eventCount = 0;       // 0 or more

    bool operator== (const GameValues& other) const
    {
        return score == other.score && playerName == other.playerName && eventCount == other.eventCount;
    }
};

class DisplayMenuHost
{
public:
    virtual ~DisplayMenuHost() = default;

    //==============================================================================
    // What the menus read.
    virtual int currentPage() const = 0;
    /** The window's own game flag (not the state key): with the level flag it decides the menu's level. */
    virtual bool isGameMode() const = 0;
    virtual bool sparksOn() const = 0;
    virtual bool voiceoversOn() const = 0;
    virtual bool scoreboardOn() const = 0;
    virtual int uiScalePercent() const = 0;

    /** The mini display: the menu's target, and what the save dialog and its boxes are placed by. */
    virtual juce::Component* menuTarget() = 0;

    //==============================================================================
    // Pages and controls.
    /** The window's one page change, with its level rules (base level: MAIN or OUTPUT only;
        SPARKS only in the game), eye reset and page refresh. */
    virtual void setPage (int page) = 0;

    /** The Output control shows its alternate exactly when it has one and the level flag is on. */
    virtual void syncOutputKnobToLevel() = 0;

    /** Every control back to its primary parameter (after "Init" below the game level). */
    virtual void resetAllAlternateModes() = 0;

    //==============================================================================
    // Switches. The menu has already written the state key; the window keeps its copy.
    /** When off, also removes every flying spark at once. */
    virtual void setSparksOn (bool on) = 0;
    virtual void setVoiceoversOn (bool on) = 0;
    /** Then updates the score display. */
    virtual void setScoreboardOn (bool on) = 0;
    /** 100, 150 or 200: the window takes that size (and writes "uiScalePercent"). */
    virtual void applyUiScale (int percent) = 0;

    //==============================================================================
    // Overlays, audition and the game.
    /** The about overlay: leaderboard update, extended mode = the game flag, refreshed, shown
        in front with the keyboard focus. */
    virtual void showAboutOverlay() = 0;

    /** Enters (on) or leaves the game level with voice; leaving returns to the remembered page. */
    virtual void setGameMode (bool on) = 0;

    /** After a whole-patch change at the game level: the window's copies of score (the shown
        score jumps to it without easing), player name and event count become these, then the
        leaderboard and the score display are updated. */
    virtual void reloadGameValues (const GameValues& values) = 0;

    /** After "Init" at the game level, once the game values were read back. */
    virtual void gamePatchInitialised() = 0;

    /** After a game preset was chosen from the menu and loaded, once the game values were read back. */
    virtual void gamePresetChosen() = 0;

    /** The eye animation of an audition (at the cat and game levels), with decoration sparks
        only: a preset auditioned by hovering throws no scoring burst (no points, hits or
        jackpot count). */
    virtual void startHoverAuditionAnimation() = 0;
};
} // namespace zorvel::menus
