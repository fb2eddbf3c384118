// The validation runs with the editor as a real window on the X server (the window test
// program runs under Xvfb): the processor builds the editor, it goes onto the desktop, the
// message loop delivers its timer, the server's events and its paints while the audio
// plays, and it is taken off the desktop and deleted as a host closes it. The component
// versions of these runs (no display, every build) are in tests/validation.

#include "editor/PluginEditor.h"
#include "validation/EditorSessions.h"
#include "validation/ValidationRuns.h"
#include "window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace zorvel::test::validation;
using zorvel::Level;

namespace
{
std::string levelParamName (const ::testing::TestParamInfo<Level>& info)
{
    return levelName (info.param);
}

constexpr auto desktop = EditorWindowMode::desktop;

void expectWindowsCameAndWent (const EditorSessionCounts& c, int atLeastOpened)
{
    EXPECT_EQ (c.openWithoutEditor, 0);
    EXPECT_GE (c.opened, atLeastOpened);
    EXPECT_EQ (c.closed, c.opened);
    EXPECT_GE (c.windowPaints, c.opened) << "every window was painted on the server at least once";
}

class EditorWindowSweep : public ::testing::TestWithParam<Level> {};
class EditorWindowAutomation : public ::testing::TestWithParam<Level> {};
} // namespace

TEST_P (EditorWindowSweep, TheWindowOpensClosesAndReopensWhileEveryRateAndBlockSizePlays)
{
    auto options = OpenEditorSession::Options::in (desktop);
    options.reopenEverySeconds = 1.5;
    OpenEditorSession session (options);

    for (const auto& r : runProcessingSweep (GetParam(), &session))
    {
        EXPECT_TRUE (r.report.clean()) << levelName (GetParam()) << " level, " << r.sampleRate << " Hz, block " << r.blockSize
                                       << ", seed " << r.seed << ": " << describe (r.report);
        EXPECT_LE (r.report.peak, runawayPeak) << r.sampleRate << " Hz, block " << r.blockSize;
    }
    expectWindowsCameAndWent (session.counts(), 10);
}

INSTANTIATE_TEST_SUITE_P (Levels, EditorWindowSweep, ::testing::Values (Level::base, Level::cat), levelParamName);

TEST_P (EditorWindowAutomation, AThousandRoundsOfRandomAutomationWithTheWindowOpen)
{
    OpenEditorSession session (OpenEditorSession::Options::forAutomation (desktop));

    const auto result = runAutomation (GetParam(), 1000, 13u + (unsigned) GetParam(), &session);
    EXPECT_TRUE (result.report.clean()) << describe (result.report);
    EXPECT_LE (result.report.peak, runawayPeak);
    expectWindowsCameAndWent (session.counts(), 1);
    EXPECT_GE (session.counts().ticks, 900);
}

INSTANTIATE_TEST_SUITE_P (Levels, EditorWindowAutomation, ::testing::Values (Level::base, Level::cat), levelParamName);

// In a showing window every knob follows the host, the hand-bound division sliders too
// (the tick of a showing window keeps them in step).
TEST (EditorWindowAutomation, EveryKnobOfTheWindowShowsTheValueTheAutomationLeft)
{
    auto options = OpenEditorSession::Options::in (desktop);
    options.turnPageEveryTicks = 0;
    OpenEditorSession session (options);

    ValidationHost host (Level::cat, &session);
    host.prepare (44100.0, 512);
    playRandomParameterRounds (host, 29u, 20);
    auto* editor = dynamic_cast<ZorvelAudioProcessorEditor*> (session.editor());
    ASSERT_NE (editor, nullptr);

    // Every page in turn, so that each knob is showing for a few ticks.
    std::set<int> compared;
    for (const auto page : zorvel::editor::pagesOfLevel (Level::cat))
    {
        editor->setPage (page);
        zorvel::test::pumpMessages (120);
        for (const auto& problem : knobsOffTheirParameters (*editor, [] (DualModeKnob& k) { return k.isShowing(); }, compared))
            ADD_FAILURE() << problem << " on page " << (int) page;
    }
    EXPECT_GE (compared.size(), 28u) << "four knobs on each of the cat level's seven pages";
}

TEST (EditorWindowHostThreads, StatesRestoreOnAHostThreadWhileTheWindowIsOpen)
{
    OpenEditorSession session (OpenEditorSession::Options::forRestores (desktop));

    const auto result = runRestoresWhileProcessing (60, 99u, &session);
    EXPECT_EQ (result.restores, 60);
    EXPECT_TRUE (result.audio.clean()) << describe (result.audio);
    EXPECT_EQ (result.parametersAfter, zorvel::parameterCount);
    expectWindowsCameAndWent (session.counts(), 1);
}
