// The validation runs with the instrument's real editor open, as a component (these
// checks run in every build, the sanitizer builds among them, where there is no display):
// the editor built by the processor, its timer and the message loop running while the
// audio plays, painted into images, its pages turned, closed and built again. The same
// runs with the editor as a real window on an X server are in tests/window.

#include "editor/PluginEditor.h"
#include "validation/EditorSessions.h"
#include "validation/ValidationRuns.h"

#include <gtest/gtest.h>

using namespace zorvel::test::validation;
using zorvel::Level;

namespace
{
std::string levelParamName (const ::testing::TestParamInfo<Level>& info)
{
    return levelName (info.param);
}

class EditorSweep : public ::testing::TestWithParam<Level> {};
class EditorAutomation : public ::testing::TestWithParam<Level> {};

void expectEveryOpeningClosed (const EditorSessionCounts& c)
{
    EXPECT_EQ (c.openWithoutEditor, 0) << "the processor gave no editor";
    EXPECT_EQ (c.closed, c.opened);
}
} // namespace

//==============================================================================
TEST_P (EditorSweep, TheEditorOpensClosesAndReopensWhileEveryRateAndBlockSizePlays)
{
    OpenEditorSession::Options options;
    options.reopenEverySeconds = 0.4;
    OpenEditorSession session (options);

    const auto results = runProcessingSweep (GetParam(), &session);
    for (const auto& r : results)
    {
        EXPECT_TRUE (r.report.clean()) << levelName (GetParam()) << " level, " << r.sampleRate << " Hz, block " << r.blockSize
                                       << ", seed " << r.seed << ": " << describe (r.report);
        EXPECT_LE (r.report.peak, runawayPeak) << r.sampleRate << " Hz, block " << r.blockSize;
    }

    // The sweep plays about half a second per configuration: the editor came and went dozens of times.
    const auto& c = session.counts();
    EXPECT_GE (c.opened, 30);
    expectEveryOpeningClosed (c);
    EXPECT_GE (c.ticks, 100);
    EXPECT_GE (c.paints, 25);
    EXPECT_GE (c.pageTurns, 4);
}

INSTANTIATE_TEST_SUITE_P (Levels, EditorSweep, ::testing::Values (Level::base, Level::cat), levelParamName);

//==============================================================================
TEST_P (EditorAutomation, AThousandRoundsOfRandomAutomationWithTheEditorOpen)
{
    OpenEditorSession session (OpenEditorSession::Options::forAutomation (EditorWindowMode::component));

    const auto result = runAutomation (GetParam(), 1000, 11u + (unsigned) GetParam(), &session);
    EXPECT_TRUE (result.report.clean()) << describe (result.report);
    EXPECT_LE (result.report.peak, runawayPeak);
    for (int i = 0; i < zorvel::parameterCount; ++i)
        EXPECT_GE (result.changes[(size_t) i], 5) << zorvel::parameterInfo (i).id;

    const auto& c = session.counts();
    EXPECT_EQ (c.opened, 1);
    expectEveryOpeningClosed (c);
    EXPECT_GE (c.ticks, 900);
    EXPECT_GE (c.pageTurns, 20);
}

INSTANTIATE_TEST_SUITE_P (Levels, EditorAutomation, ::testing::Values (Level::base, Level::cat), levelParamName);

// After automation the knobs show the values the host left: the attachments followed.
TEST (EditorAutomation, TheKnobsShowTheValuesTheAutomationLeft)
{
    OpenEditorSession::Options options;
    options.turnPageEveryTicks = 0;
    OpenEditorSession session (options);

    ValidationHost host (Level::cat, &session);
    host.prepare (44100.0, 512);
    playRandomParameterRounds (host, 23u, 20);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // the attachments' asynchronous updates

    auto* editor = dynamic_cast<ZorvelAudioProcessorEditor*> (session.editor());
    ASSERT_NE (editor, nullptr);
    // A hand-bound division slider is brought in step by the tick of a showing window (tests/window).
    std::set<int> compared;
    for (const auto& problem : knobsOffTheirParameters (*editor, [] (DualModeKnob& k) { return ! k.isManualDivisionSlider(); }, compared))
        ADD_FAILURE() << problem;
    EXPECT_GE (compared.size(), 50u);
}

//==============================================================================
// The state of a host thread restored while the audio thread plays and the editor ticks,
// paints and turns pages on the message thread (ThreadSanitizer runs this: see
// tools/sanitizer-checks.sh).
TEST (HostThreads, StatesRestoreOnAHostThreadWhileTheEditorIsOpenAndItsTimerRuns)
{
    OpenEditorSession session (OpenEditorSession::Options::forRestores (EditorWindowMode::component));

    const auto result = runRestoresWhileProcessing (60, 97u, &session);
    EXPECT_EQ (result.restores, 60);
    EXPECT_GT (result.audio.blocks, 0);
    EXPECT_TRUE (result.audio.clean()) << describe (result.audio);
    EXPECT_LE (result.audio.peak, runawayPeak);
    EXPECT_EQ (result.parametersAfter, zorvel::parameterCount);

    // How much the editor does meanwhile depends on the machine (a paint under ThreadSanitizer
    // takes a good part of a restore's time); it ticked and painted between the restores.
    const auto& c = session.counts();
    EXPECT_EQ (c.opened, 1);
    expectEveryOpeningClosed (c);
    EXPECT_GE (c.ticks, 2);
    EXPECT_GE (c.paints, 1);
}
