// The game level in the window, without a display: entering from the menu and leaving
// from the Output knob, spark hits and bursts through the spark overlay's callbacks, the
// score button's prompt, the high-score file, and the knob colours.

#include "EditorTestSupport.h"
#include "TestSupport.h"
#include "controls/KnobVisualProperties.h"
#include "game/BurstJudge.h"
#include "persistence/ScoreGuard.h"

#include <gtest/gtest.h>

using namespace zorvel;
using namespace zorvel::editor;
using zorvel::test::EditorRig;

namespace
{
juce::Colour outlineOf (DualModeKnob& knob) { return juce::Colour (controls::knobProperties::readKnobLook (knob.slider).outlineColour); }

bool allOutlinesDefault (EditorRig& rig)
{
    bool all = true;
    rig.e().knobs.forEach ([&all] (int, DualModeKnob& k) { all = all && outlineOf (k) == juce::Colour (0xff4be0ff); });
    return all;
}

/** A point on a knob's hit circle, `part` of its radius straight above its centre. */
juce::Point<float> abovePoint (DualModeKnob& knob, float part)
{
    const auto circle = game::HitCircle::of (knob.getBounds().toFloat());
    return circle.centre - juce::Point<float> (0.0f, part * circle.radius);
}

/** What the score button's click asked, and the answer still to give. */
struct FakePrompt
{
    void install (ZorvelAudioProcessorEditor& e)
    {
        e.askForPlayerName = [this] (const game::NamePromptRequest& request, std::function<void (bool, const juce::String&)> done)
        {
            ++asked;
            last = request;
            answer = std::move (done);
        };
    }

    int asked = 0;
    game::NamePromptRequest last;
    std::function<void (bool, const juce::String&)> answer;
};

/** A cat-level window entered into the game from the menu. */
struct GameWindow : EditorRig
{
    GameWindow() : EditorRig (Level::cat) {}

    void enter()
    {
        e().setGyrabbleModeFromMenu (true);
        p().finishedVoiceOverId.store (p().voiceOverRequestId.load()); // the entering voice-over has played
    }
};
} // namespace

//==============================================================================
TEST (EditorGame, EnteringFromTheMenuAndLeavingFromTheOutputKnob)
{
    GameWindow rig;
    auto& e = rig.e();
    auto& p = rig.p();
    test::hostSet (p, "dropTime", 7.0f);   // the cat level's sound
    e.setPage (DELAY);
    e.startTimer (100);

    rig.enter();
    EXPECT_EQ (e.currentLevel(), Level::game);
    EXPECT_TRUE (e.gyrabbleMode);
    EXPECT_TRUE ((bool) p.apvts.state["gyrabbleMode"]);
    EXPECT_EQ (e.getTimerInterval(), 16);
    EXPECT_NE (test::raw (p, "dropTime"), 7.0f) << "the game plays its own sound";
    EXPECT_TRUE (e.scoreButton.isVisible());
    EXPECT_TRUE (e.orb.rainbowEnabled);
    EXPECT_EQ (p.apvts.state["gyrabbleReturnPage"].toString(), juce::String ((int) DELAY));
    EXPECT_TRUE (e.windowLook().gameLook);

    // The game's show reaches the window's paint and the overlay at every tick.
    rig.tick (3);
    EXPECT_TRUE (e.gyrabbleOverlay.isVisible());
    EXPECT_TRUE (e.gyrabbleOverlay.glitchActive);
    EXPECT_EQ (e.windowLook().gyrabbleHue, e.gameLevel.visuals.hue);
    EXPECT_EQ (e.windowLook().gyrabbleBarCount, e.gameLevel.visuals.barCount);
    EXPECT_EQ (e.gyrabbleOverlay.hue, e.gameLevel.visuals.hue);

    // The overlay lies above whatever came to the front, below the score button.
    rig.knob (1).toFront (false);
    rig.tick();
    EXPECT_GT (test::stackIndex (e, e.gyrabbleOverlay), test::stackIndex (e, rig.knob (1)));
    EXPECT_GT (test::stackIndex (e, e.gyrabbleOverlay), test::stackIndex (e, e.sparkOverlay));
    EXPECT_GT (test::stackIndex (e, e.scoreButton), test::stackIndex (e, e.gyrabbleOverlay));

    // Entering twice only restarts the timer.
    e.startTimer (100);
    e.setGyrabbleModeFromMenu (true);
    EXPECT_EQ (e.getTimerInterval(), 16);
    EXPECT_EQ (p.voiceOverRequestId.load(), p.finishedVoiceOverId.load()) << "no second voice-over";

    e.setPage (SPARKS);
    test::hostSet (p, "dropTime", 3.0f);   // the game's sound as the player leaves it
    e.leaveGyrabbleFromOutputKnob();
    EXPECT_EQ (e.currentLevel(), Level::cat);
    EXPECT_FALSE ((bool) p.apvts.state["gyrabbleMode"]);
    EXPECT_EQ (e.page, OUTPUT);
    EXPECT_TRUE (rig.knob (36).alternate);
    EXPECT_FLOAT_EQ (test::raw (p, "dropTime"), 7.0f) << "the cat level's sound is back";
    EXPECT_FALSE (e.scoreButton.isVisible());
    EXPECT_FALSE (e.orb.rainbowEnabled);
    EXPECT_FALSE (p.apvts.state.hasProperty ("gyrabbleReturnPatchXml"));
    EXPECT_TRUE (e.gameLevel.session.exitTransitionActive) << "leaving with its voice-over";

    // The game kept its own sound for the next time; leaving from the menu returns to the page of entry.
    e.setPage (REVERB);
    rig.enter();
    EXPECT_FLOAT_EQ (test::raw (p, "dropTime"), 3.0f);
    EXPECT_FALSE (e.gameLevel.session.exitTransitionActive) << "entering again cancels the exit";
    e.setGyrabbleModeFromMenu (false);
    EXPECT_EQ (e.page, REVERB);
    EXPECT_EQ (e.currentLevel(), Level::cat);
}

TEST (EditorGame, TheMenuEntersNothingBelowTheCatLevel)
{
    EditorRig rig (Level::base);
    rig.e().setGyrabbleModeFromMenu (true);
    EXPECT_EQ (rig.e().currentLevel(), Level::base);
    EXPECT_FALSE (rig.e().gyrabbleMode);
    EXPECT_EQ (rig.e().getTimerInterval(), 100);
}

TEST (EditorGame, KnobColoursLastUntilTheExitTransitionEnds)
{
    GameWindow rig;
    ASSERT_TRUE (allOutlinesDefault (rig));
    rig.enter();
    EXPECT_FALSE (allOutlinesDefault (rig)) << "every knob wears a colour of its own in the game";
    const auto first = outlineOf (rig.knob (1));

    rig.e().leaveGyrabbleFromOutputKnob();
    rig.tick (119);
    EXPECT_EQ (outlineOf (rig.knob (1)), first) << "the colours stay while the exit runs";
    EXPECT_TRUE (rig.e().gyrabbleOverlay.isVisible());

    rig.tick();
    EXPECT_FALSE (rig.e().gameLevel.session.exitTransitionActive);
    EXPECT_TRUE (allOutlinesDefault (rig));
    EXPECT_FALSE (rig.e().gyrabbleOverlay.isVisible());

    // A game flag dropped elsewhere (a restored state) puts them back at once too.
    rig.enter();
    rig.p().apvts.state.setProperty ("gyrabbleMode", false, nullptr);
    rig.tick();
    EXPECT_FALSE (rig.e().gyrabbleMode);
    EXPECT_TRUE (allOutlinesDefault (rig));
}

TEST (EditorGame, SparksKnockTheKnobsTheyHitAndABurstIsJudged)
{
    GameWindow rig;
    auto& e = rig.e();
    rig.enter();
    e.setPage (MAIN);
    for (int n = 1; n <= 4; ++n)
        rig.p().apvts.getParameter (rig.knob (n).exposedId())->setValueNotifyingHost (0.5f);

    auto normalised = [&rig] (int knob) { return rig.p().apvts.getParameter (rig.knob (knob).exposedId())->getValue(); };

    // A spark thrown in a burst, falling onto knob 4 from above, outside the circle's core
    // (a fixed knock of 5 % of the value at damage 1): the value goes up, the spark bounces.
    const int burst = 7;
    e.gyrabbleBurstThrown (burst, false);
    juce::Point<float> velocity (0.0f, 5.0f);
    const float before = normalised (4);
    ASSERT_TRUE (e.sparkOverlay.onSparkCollision (abovePoint (rig.knob (4), 0.6f), velocity, burst));
    EXPECT_GT (normalised (4), before);
    EXPECT_NEAR (normalised (4), 1.05f * before, 0.005f) << "within the parameter's step";
    EXPECT_LT (velocity.y, 0.0f);
    EXPECT_EQ (e.gameLevel.score.score(), 1);

    juce::Point<float> elsewhere (0.0f, 5.0f);
    EXPECT_FALSE (e.sparkOverlay.onSparkCollision ({ 2.0f, 2.0f }, elsewhere, burst)) << "nothing is hit outside the knobs";

    // The other three MAIN knobs in the same burst: a combo when the burst's last spark is gone.
    for (int n = 1; n <= 3; ++n)
        e.sparkOverlay.onSparkCollision (abovePoint (rig.knob (n), 0.6f), velocity, burst);
    rig.p().scoreSoundRequest.store (0);
    e.sparkOverlay.onBurstFinished (burst);
    EXPECT_EQ (e.gameLevel.score.score(), 4004);
    EXPECT_EQ (rig.p().scoreSoundRequest.load(), 1);

    rig.tick();
    EXPECT_EQ (outlineOf (rig.knob (1)), juce::Colour (0xff37ff5f)) << "the combo's knobs blink green";
    EXPECT_EQ (e.gyrabbleCurrentScore, 4004) << "the window's copy follows";
    EXPECT_EQ ((int) rig.p().apvts.state["gyrabbleCurrentScore"], 4004);

    // The button's digits ease toward the score, in its flash colour.
    const auto shown = e.scoreButton.getButtonText();
    EXPECT_EQ (shown.length(), 8);
    EXPECT_GT (shown.getIntValue(), 0);
    rig.tick (200);
    EXPECT_EQ (e.scoreButton.getButtonText(), "00004004");
    EXPECT_EQ (e.scoreButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffe2ebff));

    // Only the page's own knobs are hit: on DELAY the same place holds knob 13.
    e.setPage (DELAY);
    const float firstBefore = normalised (1), delayBefore = normalised (13);
    ASSERT_TRUE (e.sparkOverlay.onSparkCollision (abovePoint (rig.knob (1), 0.6f), velocity, burst + 1));
    EXPECT_EQ (normalised (1), firstBefore);
    EXPECT_NE (normalised (13), delayBefore);

    // At the cat level the sparks are decoration: they hit nothing.
    e.setGyrabbleModeFromMenu (false);
    EXPECT_FALSE (e.sparkOverlay.onSparkCollision (abovePoint (rig.knob (33), 0.6f), velocity, burst));
}

TEST (EditorGame, TheScoreButtonAsksForAPlayerName)
{
    GameWindow rig;
    auto& e = rig.e();
    FakePrompt prompt;
    prompt.install (e);

    e.scoreButton.onClick();
    EXPECT_EQ (prompt.asked, 0) << "nothing outside the game";

    rig.enter();
    e.scoreButton.onClick();
    ASSERT_EQ (prompt.asked, 1);
    EXPECT_EQ (prompt.last.title, "Gyrabble Score");
    EXPECT_EQ (prompt.last.acceptButton, "Set Name");
    EXPECT_FALSE (prompt.last.unlock);
    prompt.answer (true, "Mittens");
    EXPECT_EQ (rig.p().apvts.state["gyrabblePlayerName"].toString(), "Mittens");
    rig.tick();
    EXPECT_EQ (e.gyrabblePlayerName, "Mittens");

    // Cancelling changes nothing; with the scoreboard off the button asks nothing.
    e.scoreButton.onClick();
    prompt.answer (false, "Tom");
    EXPECT_EQ (rig.p().apvts.state["gyrabblePlayerName"].toString(), "Mittens");
    e.setGyrabbleScoreboardOn (false);
    EXPECT_FALSE (e.scoreButton.isVisible());
    e.scoreButton.onClick();
    EXPECT_EQ (prompt.asked, 2);
    e.setGyrabbleScoreboardOn (true);
    EXPECT_TRUE (e.scoreButton.isVisible());

    // A score waiting for its player: the prompt unlocks, and a wrong name blinks on the button.
    rig.p().apvts.state.setProperty ("gyrabblePendingNameToken", encodeGyrabblePlayerName ("Felix"), nullptr);
    e.scoreButton.onClick();
    EXPECT_TRUE (prompt.last.unlock);
    EXPECT_EQ (prompt.last.acceptButton, "Unlock");
    prompt.answer (true, "Tom");
    rig.tick();
    EXPECT_EQ (e.scoreButton.getButtonText(), "INCORRECT");
    EXPECT_TRUE (rig.p().apvts.state.hasProperty ("gyrabblePendingNameToken"));

    // An answer that comes after the window closed does nothing.
    e.scoreButton.onClick();
    auto late = prompt.answer;
    rig.close();
    late (true, "Felix");
    EXPECT_TRUE (rig.p().apvts.state.hasProperty ("gyrabblePendingNameToken"));
}

TEST (EditorGame, AScoreReachesTheAboutOverlayAndTheHighScoreFile)
{
    test::ScopedTemporaryHome home;
    const auto file = home.path().getChildFile (".config/Brimvale Audio/Zorvel/GyrabbleHighScores.xml");
    GameWindow rig;
    auto& e = rig.e();
    FakePrompt prompt;
    prompt.install (e);
    rig.enter();
    e.scoreButton.onClick();
    prompt.answer (true, "Mittens");

    juce::Point<float> velocity (0.0f, 5.0f);
    ASSERT_TRUE (e.sparkOverlay.onSparkCollision (abovePoint (rig.knob (2), 0.6f), velocity, 1));
    ASSERT_EQ (e.aboutOverlay.highScoreLines.size(), 3);
    EXPECT_TRUE (e.aboutOverlay.highScoreLines[0].contains ("MITTENS"));
    EXPECT_TRUE (e.aboutOverlay.highScoreLines[0].contains ("00000001"));

    // The file follows a moment later, not at every hit.
    rig.tick (game::Leaderboard::writeDelayTicks + 1);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("score=\"1\" name=\"Mittens\""));

    // A score still waiting for its write when the window closes is written then.
    e.sparkOverlay.onSparkCollision (abovePoint (rig.knob (2), 0.6f), velocity, 1);
    rig.close();
    EXPECT_TRUE (file.loadFileAsString().contains ("score=\"2\" name=\"Mittens\""));

    // The next window finds it.
    rig.p().apvts.state.setProperty ("gyrabbleTopScore1", 0, nullptr);
    rig.p().apvts.state.setProperty ("gyrabbleTopName1", "", nullptr);
    rig.open();
    EXPECT_EQ ((int) rig.p().apvts.state["gyrabbleTopScore1"], 2);
    EXPECT_TRUE (rig.e().aboutOverlay.highScoreLines[0].contains ("MITTENS"));
}

TEST (EditorGame, TheOrbRandomisesTheGameAndTheDualityButtonToggles)
{
    GameWindow rig;
    auto& e = rig.e();
    rig.enter();
    e.setPage (SPARKS);
    const auto colourBefore = outlineOf (rig.knob (5));
    const auto soundBefore = rig.p().captureParameterPatch();

    e.orb.onRightClick();
    EXPECT_EQ (e.page, MAIN);
    EXPECT_TRUE (rig.p().auditionRequested.load());
    EXPECT_FALSE (rig.p().captureParameterPatch().isEquivalentTo (soundBefore));
    EXPECT_NE (outlineOf (rig.knob (5)), colourBefore);

    test::hostSet (rig.p(), "gyrabbleSparkDuality", 0.0f);
    rig.p().apvts.state.setProperty ("sparksOn", false, nullptr);
    rig.tick();
    e.setPage (SPARKS);
    e.dualityButton.onClick();
    EXPECT_GE (test::raw (rig.p(), "gyrabbleSparkDuality"), 0.5f);
    EXPECT_TRUE (e.sparksOn) << "duality turns the sparks back on";
    EXPECT_TRUE ((bool) rig.p().apvts.state["sparksOn"]);
    rig.tick();
    EXPECT_EQ (e.dualityButton.getButtonText(), "DUALITY ON");
    e.dualityButton.onClick();
    EXPECT_LT (test::raw (rig.p(), "gyrabbleSparkDuality"), 0.5f);
}
