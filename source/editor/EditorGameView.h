#pragma once

#include "controls/OrbAudition.h"
#include "editor/WindowPainter.h"
#include "game/GameLevel.h"

class ZorvelAudioProcessorEditor;

/** The window as the game level sees it: its sixty knobs (by number) and what only
    the window can do when the game is entered, left or ticked (its timer, the orb
    and logo, the overlays, the page). The window owns one and hands it to its
    GameLevel. Message thread only. */
namespace zorvel::editor
{
class EditorGameView final : public game::GameKnobs,
                             public game::GameSessionView
{
public:
    explicit EditorGameView (ZorvelAudioProcessorEditor& editorToUse) : editor (editorToUse) {}

    // GameKnobs
    int knobCount() const override;
    bool isKnobShowing (int knob) const override;
    juce::Rectangle<float> knobBounds (int knob) const override;
    juce::String exposedParameterId (int knob) const override;
    void setKnobOutlineColour (int knob, juce::Colour colour) override;

    // GameSessionView
    void runTimerAtGameRate() override;
    void showGameLook (bool on) override;
    void applyOverlay (const game::OverlayLook& look, bool toFront) override;
    void clearSparks() override;
    int currentPage() const override;
    void showPageAfterLeaving (int page) override;
    void refreshPageVisibility() override;
    void startOrbIntro (bool inviteText) override;
    void repaintWindow() override;

    /** The dialog the game asks for a player name with: whatever the window's
        askForPlayerName holds when the score button is clicked. */
    game::NamePromptFunction namePrompt();

private:
    ZorvelAudioProcessorEditor& editor;
};

/** The player-name dialog as a real alert window placed by the component; the typed
    name comes back cleaned (control characters removed, trimmed, at most 24 characters). */
game::NamePromptFunction alertWindowNamePrompt (juce::Component& placedBy);

/** Cancels whatever the orb animates (its rainbow intro or an audition's eyes) and repaints it. */
void stopOrbAnimation (OrbAudition& orb);

/** The game level's part of the window's own paint: the game look, the exit transition
    and the show's hue, strobe, flashes, bars and background fade. */
void describeGameLook (const game::GameLevel& game, WindowLook& look);
} // namespace zorvel::editor
