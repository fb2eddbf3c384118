#pragma once

#include "TestSupport.h"
#include "game/GameKnobs.h"
#include "game/GameParameters.h"
#include "game/GameSession.h"
#include "game/HighScoreFile.h"
#include "game/Leaderboard.h"
#include "game/RunningScore.h"
#include "persistence/ScoreGuard.h"
#include "processor/PluginProcessor.h"

#include <map>
#include <vector>

namespace zorvel::test
{
/** A window's controls as the game sees them: sixty 60 x 80 controls in a grid of ten
    columns, all showing, each exposing a parameter given by the test. Records every
    outline colour it is given. */
struct FakeKnobs : zorvel::game::GameKnobs
{
    FakeKnobs()
    {
        for (int knob = 1; knob <= 60; ++knob)
        {
            const int i = knob - 1;
            bounds[knob] = { 10.0f + 70.0f * (float) (i % 10), 10.0f + 90.0f * (float) (i / 10), 60.0f, 80.0f };
            showing[knob] = true;
        }
    }

    int knobCount() const override { return 60; }
    bool isKnobShowing (int knob) const override { return showing.at (knob); }
    juce::Rectangle<float> knobBounds (int knob) const override { return bounds.at (knob); }
    juce::String exposedParameterId (int knob) const override
    {
        const auto found = exposed.find (knob);
        return found != exposed.end() ? found->second : juce::String();
    }
    void setKnobOutlineColour (int knob, juce::Colour colour) override
    {
        outline[knob] = colour;
        outlineHistory.push_back ({ knob, colour });
    }

    /** The centre of a control's hit circle, moved by (dx, dy). */
    juce::Point<float> circlePoint (int knob, float dx = 0.0f, float dy = 0.0f) const
    {
        const auto b = bounds.at (knob);
        return { b.getX() + 0.5f * b.getWidth() + dx, b.getY() + 0.36f * b.getHeight() + dy };
    }

    std::map<int, juce::Rectangle<float>> bounds;
    std::map<int, bool> showing;
    std::map<int, juce::String> exposed;
    std::map<int, juce::Colour> outline;
    std::vector<std::pair<int, juce::Colour>> outlineHistory;
};

/** The window as the session sees it, recording what it was asked to do. */
struct FakeView : zorvel::game::GameSessionView
{
    void runTimerAtGameRate() override { ++timerRuns; }
    void showGameLook (bool on) override { looks.push_back (on); }
    void applyOverlay (const zorvel::game::OverlayLook& look, bool) override { overlay = look; }
    void clearSparks() override { ++sparkClears; }
    int currentPage() const override { return page; }
    void showPageAfterLeaving (int p) override { page = p; pagesShown.push_back (p); }
    void refreshPageVisibility() override { ++refreshes; }
    void startOrbIntro (bool invite) override { intros.push_back (invite); }
    void repaintWindow() override { ++repaints; }

    int timerRuns = 0, sparkClears = 0, refreshes = 0, repaints = 0, page = 0;
    std::vector<bool> looks, intros;
    std::vector<int> pagesShown;
    zorvel::game::OverlayLook overlay;
};

/** A processor at the cat level with its own home folder. */
struct CatProcessor
{
    CatProcessor()
    {
        ZorvelAudioProcessor::LevelSwitch change;
        change.target = zorvel::Level::cat;
        p.switchLevel (change);
        p.resetRequested.store (false);
    }

    void set (const char* id, float real)
    {
        auto* prm = p.apvts.getParameter (id);
        prm->setValueNotifyingHost (prm->convertTo0to1 (real));
    }

    float normalised (const juce::String& id) { return p.apvts.getParameter (id)->getValue(); }
    void setNormalised (const juce::String& id, float v) { p.apvts.getParameter (id)->setValueNotifyingHost (v); }

    juce::File highScoreFile() const { return home.path().getChildFile (".config/Brimvale Audio/Zorvel/GyrabbleHighScores.xml"); }

    ScopedTemporaryHome home;
    ZorvelAudioProcessor p;
};

/** A temporary folder, removed with everything in it. */
struct ScopedFolder
{
    ScopedFolder() { path.createDirectory(); }
    ~ScopedFolder() { path.deleteRecursively(); }
    const juce::File path = juce::File::createTempFile ("zorvel-game");
};

/** The score keeping of one window over a state tree and a high-score file in a temporary folder. */
struct ScoreRig
{
    /** With its own file, or with another rig's (two instances sharing the user's file). */
    explicit ScoreRig (juce::File sharedFile = {})
        : fileLocation (sharedFile != juce::File() ? sharedFile : folder.path.getChildFile ("GyrabbleHighScores.xml"))
    {
    }

    juce::String fileText() const { return fileLocation.loadFileAsString(); }
    void writeFile (const juce::String& text) const { fileLocation.replaceWithText (text); }

    int topScore (int rank) const { return (int) state[juce::Identifier ("gyrabbleTopScore" + juce::String (rank))]; }
    juce::String topName (int rank) const { return state[juce::Identifier ("gyrabbleTopName" + juce::String (rank))].toString(); }

    ScopedFolder folder;
    juce::File fileLocation;
    juce::ValueTree state { "PARAMETERS" };
    zorvel::game::HighScoreFile file { fileLocation };
    zorvel::game::Leaderboard leaderboard { state, file };
    zorvel::game::RunningScore score { state, leaderboard };
    juce::StringArray lines;
    bool linesHooked = [this] { leaderboard.onLinesChanged = [this] (const juce::StringArray& l) { lines = l; }; return true; }();
};
} // namespace zorvel::test
