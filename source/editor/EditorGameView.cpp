/*
 * Passes the game level's requests on to the editor window and its child components. Knob queries
 * read the editor's knob array by number, while the session calls change its timer, orb, overlays
 * and page. The view keeps no state except its editor reference, so the editor must outlive it.
 * The free functions build the name dialog, stop the orb and copy the game's visuals for painting.
 */
#include "editor/EditorGameView.h"

#include "controls/TextPromptDialog.h"
#include "editor/PluginEditor.h"

namespace zorvel::editor
{
namespace
{
constexpr int gameTimerPeriodMs = 16;
constexpr int orbTimerPeriodMs = 50;
constexpr int orbIntroTicks = 60;
constexpr int longestPlayerName = 24;
} // namespace

//==============================================================================
int EditorGameView::knobCount() const
{
    // The qualified name is needed: inside the class, plain knobCount means this method.
    return zorvel::editor::knobCount;
}

// Knob numbers start at 1, and the range test comes first so that a number outside it never
// indexes the array. The other knob methods make no such test and need a valid number.
bool EditorGameView::isKnobShowing (int knob) const
{
    // The knobs are the window's own children: visible is showing whenever the window is.
    return knob >= 1 && knob <= knobCount() && editor.knobs[knob].isVisible();
}

juce::Rectangle<float> EditorGameView::knobBounds (int knob) const
{
    return editor.knobs[knob].getBounds().toFloat();
}

juce::String EditorGameView::exposedParameterId (int knob) const
{
    return editor.knobs[knob].exposedId();
}

void EditorGameView::setKnobOutlineColour (int knob, juce::Colour colour)
{
    editor.knobs[knob].setOutlineColour (colour);
}

//==============================================================================
void EditorGameView::runTimerAtGameRate()
{
    // On a timer that already runs, this only changes the interval.
    editor.startTimer (gameTimerPeriodMs);
}

void EditorGameView::showGameLook (bool on)
{
    editor.gyrabbleMode = on;
    editor.logo.repaint();

    // Entering and leaving both cancel whatever the orb was animating.
    stopOrbAnimation (editor.orb);
    editor.setOrbGameLook (on);
}

void EditorGameView::applyOverlay (const game::OverlayLook& look, bool toFront)
{
    // The look, visibility and repaint are applied on every call; toFront governs only the
    // stacking below.
    auto& overlay = editor.gyrabbleOverlay;
    look.applyTo (overlay);
    overlay.setVisible (look.visible());
    overlay.repaint();

    if (! toFront)
        return;

    // Above the sparks and the knobs; the score button and an open about overlay stay above it.
    // Restacked only when something else came above it (at every tick it would repaint twice).
    bool buried = false;
    // A higher child index is nearer the front, so the search starts just above the overlay.
    for (int i = editor.getIndexOfChildComponent (&overlay) + 1; i < editor.getNumChildComponents(); ++i)
        if (auto* child = editor.getChildComponent (i); child != &editor.scoreButton && child != &editor.aboutOverlay)
            buried = true;
    if (buried)
    {
        // Raising the overlay covers the score button, so the button has to follow it. Passing
        // false leaves the keyboard focus alone.
        overlay.toFront (false);
        if (editor.scoreButton.isVisible())
            editor.scoreButton.toFront (false);
    }
    // Comes last and runs even when nothing was restacked, so an open about overlay ends on top
    // and gets the keyboard back.
    if (editor.aboutOverlay.isVisible())
    {
        editor.aboutOverlay.toFront (false);
        // JUCE expects a component to be showing on screen before it takes the focus; visible
        // alone does not ensure that.
        if (editor.aboutOverlay.isShowing())
            editor.aboutOverlay.grabKeyboardFocus();
    }
}

void EditorGameView::clearSparks()
{
    editor.clearSparks();
}

int EditorGameView::currentPage() const
{
    return (int) editor.page;
}

void EditorGameView::showPageAfterLeaving (int page)
{
    // The Output knob shows the cat level again (its alternate), whatever the game did to it.
    ZorvelAudioProcessorEditor::setKnobAlternate (editor.knobs[knobNumbers::output], true);
    // Clamped before the cast, so a page of -1 becomes 0. The page is stored first because the
    // refresh takes no page argument.
    editor.page = (Page) juce::jlimit (0, zorvel::page::count - 1, page);
    editor.refreshPageVisibility();
}

void EditorGameView::refreshPageVisibility()
{
    editor.refreshPageVisibility();
}

void EditorGameView::startOrbIntro (bool inviteText)
{
    auto& orb = editor.orb;
    // 60 ticks of 50 ms make about three seconds. Both fields start equal, the full length beside
    // the ticks left.
    orb.animTicksLeft = orb.animLength = orbIntroTicks;
    orb.fadeTicks = 0;
    orb.inviteText = inviteText;
    orb.animActive = true;
    orb.animFadingOut = false;
    // A timer that is already running keeps its interval and its current countdown.
    if (! orb.isTimerRunning())
        orb.startTimer (orbTimerPeriodMs);
    orb.repaint();
}

void EditorGameView::repaintWindow()
{
    editor.repaint();
}

game::NamePromptFunction EditorGameView::namePrompt()
{
    // The function holds `this`, so it must not be called after the view is gone. The editor's
    // prompt is looked up at each call, so one replaced later is used.
    return [this] (const game::NamePromptRequest& request, std::function<void (bool, const juce::String&)> done)
    {
        // With no prompt set, `done` is not called and the request gets no answer.
        if (editor.askForPlayerName)
            editor.askForPlayerName (request, std::move (done));
    };
}

//==============================================================================
game::NamePromptFunction alertWindowNamePrompt (juce::Component& placedBy)
{
    // Holds the component by reference, so it must still exist whenever the prompt is opened.
    return [&placedBy] (const game::NamePromptRequest& request, std::function<void (bool, const juce::String&)> done)
    {
        controls::TextPrompt prompt;
        prompt.title = request.title;
        prompt.message = request.message;
        prompt.fieldLabel = request.fieldLabel;
        prompt.initialText = request.initialText;
        prompt.confirmButton = request.acceptButton;
        prompt.cancelButton = request.cancelButton;
        prompt.associatedComponent = &placedBy;

        // The answer may come after the window closed: `done` knows whether anyone still listens.
        controls::AlertTextPromptDialog().ask (prompt, [done = std::move (done)] (bool confirmed, const juce::String& text)
        {
            // The text is cleaned on cancel too; `confirmed` tells the two apart.
            if (done)
                done (confirmed, controls::cleanTypedText (text, longestPlayerName));
        });
    };
}

void stopOrbAnimation (OrbAudition& orb)
{
    // The orb's timer is not stopped here; only the animation flags and counters are cleared.
    orb.animActive = orb.animFadingOut = false;
    orb.animTicksLeft = orb.fadeTicks = 0;
    orb.repaint();
}

void describeGameLook (const game::GameLevel& game, WindowLook& look)
{
    const auto& session = game.session;
    const auto& visuals = game.visuals;
    // Stays true through the exit transition, after gameMode has gone off, so the look can fade
    // out.
    look.gameLook = session.gameMode || session.exitTransitionActive;
    look.exitTransitionActive = session.exitTransitionActive;
    look.exitTransitionTick = session.exitTransitionTick;
    look.maxBackgroundFade = visuals.maxBackgroundFade;
    look.gyrabbleIntensity = visuals.intensity;
    look.gyrabblePhase = visuals.phase;
    look.gyrabbleHue = visuals.hue;
    look.gyrabbleStrobe = visuals.strobe;
    look.gyrabbleFlashCount = visuals.flashCount;
    look.gyrabbleBarCount = visuals.barCount;
    look.gyrabbleHitFlash = visuals.hitFlash;
}
} // namespace zorvel::editor
