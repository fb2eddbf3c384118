#include "MenuTestSupport.h"
#include "menus/HostDrag.h"
#include "persistence/RenderJob.h"

#include <unistd.h>

using namespace zorvel;
using namespace zorvel::menus;

namespace
{
/** Renders on demand: each queued render waits until the test finishes it. */
struct FakeExporter final : public DropExporter
{
    bool isBusy() const override { return busy; }

    bool exportAsync (const juce::File& target, std::function<void (bool, const juce::String&)> completion) override
    {
        ++requests;
        if (refuse)
            return false;
        targets.push_back (target);
        pending = std::move (completion);
        busy = true;
        return true;
    }

    /** The render ends: a file of some bytes on success. */
    void finish (bool ok, const juce::String& message = {})
    {
        ASSERT_TRUE (pending != nullptr);
        busy = false;
        if (ok)
            targets.back().replaceWithText (juce::String::repeatedString ("w", 100));
        auto completion = std::move (pending);
        pending = nullptr;
        completion (ok, ok ? targets.back().getFullPathName() : message);
    }

    bool busy = false, refuse = false;
    int requests = 0;
    std::vector<juce::File> targets;
    std::function<void (bool, const juce::String&)> pending;
};

/** Starts, fails or ends drags on demand; the left button is whatever the test says. */
struct FakeDrag final : public FileDragPerformer
{
    bool startFileDrag (const juce::File& file, std::function<void()> onEnded) override
    {
        started.push_back (file);
        ended = std::move (onEnded);
        return starts;
    }

    bool isLeftButtonDown() const override { return leftDown; }

    void end()
    {
        ASSERT_TRUE (ended != nullptr);
        auto callback = std::move (ended);
        ended = nullptr;
        callback();
    }

    bool starts = true, leftDown = true;
    std::vector<juce::File> started;
    std::function<void()> ended;
};

struct DragRig
{
    test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;
    FakeExporter exporter;
    FakeDrag drag;
    test::FakeWarnings warnings;
    std::unique_ptr<HostDragController> controller = std::make_unique<HostDragController> (p, exporter, drag, warnings);

    void set (const char* id, float real)
    {
        auto* parameter = p.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (real));
    }
};
} // namespace

TEST (HostDrag, TheKeyFollowsWhatTheRenderHearsAndNothingElse)
{
    test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;
    p.whiskelModeActive.store (true);
    const auto key = [&p] { return dragRenderKey (p); };

    // Every engine parameter, moved anywhere else in its range.
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        if (ranged->getParameterID().startsWith ("gyrabbleSpark"))
            continue; // the spark parameters steer the game, not the sound
        SCOPED_TRACE (ranged->getParameterID().toStdString());

        const auto before = key();
        const float old = ranged->getValue();
        ranged->setValueNotifyingHost (old < 0.5f ? 1.0f : 0.0f);
        EXPECT_NE (key(), before);
        ranged->setValueNotifyingHost (old);
    }

    // The spark parameters and the game's keys of the state tree: no new render.
    const auto still = key();
    p.apvts.getParameter ("gyrabbleSparkAmount")->setValueNotifyingHost (0.9f);
    setStateValue (p.apvts.state, StateKey::gyrabbleCurrentScore, 4711);
    setStateValue (p.apvts.state, StateKey::sparksOn, false);
    EXPECT_EQ (key(), still);

    // The level flag and the render rate (a host rate change renders anew).
    p.whiskelModeActive.store (false);
    EXPECT_NE (key(), still);
    p.whiskelModeActive.store (true);
    p.engineSampleRate.store (48000.0);
    EXPECT_NE (key(), still);
    const auto at48k = key();
    p.engineSampleRate.store (384000.0); // renders at 192 kHz
    const auto at384k = key();
    p.engineSampleRate.store (192000.0);
    EXPECT_EQ (key(), at384k);
    EXPECT_NE (at48k, at384k);

    // The tempo counts in thousandths of a beat, and only while a synced time is heard.
    p.hostBpm.store (120.0);
    const auto free = key();
    p.hostBpm.store (97.0);
    EXPECT_EQ (key(), free);

    auto* sync = p.apvts.getParameter ("dropSync");
    sync->setValueNotifyingHost (1.0f);
    p.hostBpm.store (120.0);
    const auto synced = key();
    p.hostBpm.store (120.001);
    EXPECT_NE (key(), synced);
    p.hostBpm.store (120.0004);
    EXPECT_EQ (key(), synced);
}

TEST (HostDrag, SyncedTimesThatMakeTheTempoCount)
{
    test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;
    p.whiskelModeActive.store (true);
    const auto set = [&p] (const char* id, float real)
    {
        auto* parameter = p.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (real));
    };

    set ("stepSync", 1.0f);
    EXPECT_FALSE (renderFollowsTempo (p)) << "a synced step modulator of no depth is not heard";
    set ("stepDepth", 0.5f);
    EXPECT_TRUE (renderFollowsTempo (p));
    set ("stepDepth", 0.0f);

    set ("lfo2Sync", 1.0f);
    EXPECT_FALSE (renderFollowsTempo (p));
    set ("lfo2Depth", -0.3f);
    EXPECT_TRUE (renderFollowsTempo (p));
    set ("lfo2Depth", 0.0f);

    set ("delaySync", 1.0f);
    EXPECT_TRUE (renderFollowsTempo (p));

    // Below the cat level only the drop itself is heard.
    p.whiskelModeActive.store (false);
    EXPECT_FALSE (renderFollowsTempo (p));
}

TEST (HostDrag, HoveringTwiceRendersOnce)
{
    DragRig rig;
    rig.controller->prepareHostDrag();
    ASSERT_EQ (rig.exporter.requests, 1);
    EXPECT_TRUE (rig.controller->renderPending());

    // While it renders, further hovers wait.
    rig.controller->prepareHostDrag();
    EXPECT_EQ (rig.exporter.requests, 1);

    rig.exporter.finish (true);
    EXPECT_FALSE (rig.controller->renderPending());
    EXPECT_EQ (rig.controller->cachedFile(), rig.exporter.targets[0]);
    EXPECT_EQ (rig.controller->cachedKey(), rig.controller->currentDragStateHash());
    EXPECT_TRUE (rig.drag.started.empty()); // no drag was asked for

    rig.controller->prepareHostDrag();
    EXPECT_EQ (rig.exporter.requests, 1);

    // A changed sound, or the file deleted by hand, renders anew.
    rig.set ("startPitch", 5.0f);
    rig.controller->prepareHostDrag();
    EXPECT_EQ (rig.exporter.requests, 2);
    rig.exporter.finish (true);
    rig.exporter.targets.back().deleteFile();
    rig.controller->prepareHostDrag();
    EXPECT_EQ (rig.exporter.requests, 3);
}

TEST (HostDrag, ADragDuringARenderWaitsForIt)
{
    DragRig rig;
    rig.controller->prepareHostDrag();
    rig.controller->dragGestureStarted();
    EXPECT_TRUE (rig.controller->dragWanted());
    EXPECT_EQ (rig.exporter.requests, 1);
    EXPECT_TRUE (rig.drag.started.empty());

    // The button is still held when the render ends: the drag starts with the new file.
    rig.exporter.finish (true);
    ASSERT_EQ (rig.drag.started.size(), 1u);
    EXPECT_EQ (rig.drag.started[0], rig.exporter.targets[0]);
    EXPECT_TRUE (rig.controller->dragInProgress());
    EXPECT_FALSE (rig.controller->dragWanted());

    // A drag start while it runs does nothing; its end clears the marks.
    rig.controller->beginHostDrag();
    EXPECT_EQ (rig.drag.started.size(), 1u);
    rig.drag.end();
    EXPECT_FALSE (rig.controller->dragInProgress());

    // Released before the render ended: no drag, the file stays cached for the next one.
    rig.set ("startPitch", 3.0f);
    rig.controller->dragGestureStarted();
    EXPECT_EQ (rig.exporter.requests, 2);
    rig.drag.leftDown = false;
    rig.exporter.finish (true);
    EXPECT_EQ (rig.drag.started.size(), 1u);
    EXPECT_FALSE (rig.controller->dragWanted());
    EXPECT_EQ (rig.controller->cachedFile(), rig.exporter.targets[1]);

    rig.drag.leftDown = true;
    rig.controller->dragGestureStarted();
    ASSERT_EQ (rig.drag.started.size(), 2u);
    EXPECT_EQ (rig.drag.started[1], rig.exporter.targets[1]);
    EXPECT_EQ (rig.exporter.requests, 2);
}

TEST (HostDrag, ASoundChangedDuringTheRenderRendersAgainBeforeTheDrag)
{
    DragRig rig;
    rig.controller->dragGestureStarted();
    rig.set ("endPitch", -20.0f);
    rig.exporter.finish (true);

    // The render was of the old sound: it is cached under its own key and a new one is asked for.
    EXPECT_TRUE (rig.drag.started.empty());
    EXPECT_EQ (rig.exporter.requests, 2);
    EXPECT_NE (rig.controller->cachedKey(), rig.controller->currentDragStateHash());
    rig.exporter.finish (true);
    ASSERT_EQ (rig.drag.started.size(), 1u);
    EXPECT_EQ (rig.drag.started[0], rig.exporter.targets[1]);
}

TEST (HostDrag, AFailedRenderClearsTheCacheAndSaysWhy)
{
    DragRig rig;
    rig.controller->prepareHostDrag();
    rig.exporter.finish (true);
    rig.set ("startPitch", 2.0f);
    rig.controller->dragGestureStarted();
    rig.exporter.finish (false, "Could not open the Zorvel WAV for writing.");

    EXPECT_EQ (rig.controller->cachedFile(), juce::File());
    EXPECT_EQ (rig.controller->cachedKey(), 0);
    EXPECT_FALSE (rig.controller->dragWanted());
    EXPECT_TRUE (rig.drag.started.empty());
    ASSERT_EQ (rig.warnings.shown.size(), 1u);
    EXPECT_EQ (rig.warnings.shown[0].title, "Zorvel Drag Render");
    EXPECT_EQ (rig.warnings.shown[0].message, "Could not open the Zorvel WAV for writing.");
    EXPECT_EQ (rig.warnings.shown[0].associated, nullptr);

    // The next hover renders again.
    rig.controller->prepareHostDrag();
    EXPECT_EQ (rig.exporter.requests, 3);
}

TEST (HostDrag, ARefusedRenderLeavesNothingPending)
{
    DragRig rig;
    rig.exporter.busy = true; // another editor's render runs: not even asked
    rig.controller->prepareHostDrag();
    EXPECT_EQ (rig.exporter.requests, 0);
    EXPECT_FALSE (rig.controller->renderPending());

    rig.exporter.busy = false;
    rig.exporter.refuse = true; // claimed between the look and the request
    rig.controller->dragGestureStarted();
    EXPECT_EQ (rig.exporter.requests, 1);
    EXPECT_FALSE (rig.controller->renderPending());
    EXPECT_TRUE (regularFilesBelow (exportrender::exportsFolder(), [] (const char*) { return true; }).isEmpty())
        << "the reserved name is given back";

    rig.exporter.refuse = false;
    rig.controller->prepareHostDrag();
    EXPECT_EQ (rig.exporter.requests, 2);
    EXPECT_TRUE (rig.controller->renderPending());
}

TEST (HostDrag, ADragTheSystemDidNotStartOrNeverEnded)
{
    DragRig rig;
    rig.controller->prepareHostDrag();
    rig.exporter.finish (true);

    rig.drag.starts = false;
    rig.controller->dragGestureStarted();
    EXPECT_FALSE (rig.controller->dragInProgress());
    ASSERT_EQ (rig.warnings.shown.size(), 1u);
    EXPECT_EQ (rig.warnings.shown[0].title, "Zorvel Drag to Host");
    EXPECT_EQ (rig.warnings.shown[0].message, "The operating system did not start the file drag. The rendered WAV remains at:\n"
                                                  + rig.exporter.targets[0].getFullPathName());
    EXPECT_EQ (rig.controller->cachedFile(), rig.exporter.targets[0]);

    // A target that never confirms the drop leaves the drag marked as running; the next press
    // (which can only come once the system let go of the pointer) starts a new one.
    rig.drag.starts = true;
    rig.controller->dragGestureStarted();
    ASSERT_TRUE (rig.controller->dragInProgress());
    rig.drag.ended = nullptr; // the end never comes
    rig.controller->dragGestureStarted();
    EXPECT_EQ (rig.drag.started.size(), 3u);

    // A drag ending after the window closed changes nothing.
    auto lateEnd = std::move (rig.drag.ended);
    rig.controller.reset();
    lateEnd();
}

TEST (HostDrag, ACompletionAfterTheWindowClosedDoesNothing)
{
    DragRig rig;
    rig.controller->dragGestureStarted();
    rig.controller.reset();
    rig.exporter.finish (false, "lost");
    EXPECT_TRUE (rig.warnings.shown.empty());
    EXPECT_TRUE (rig.drag.started.empty());
}

TEST (HostDrag, RendersNeverWriteOverAFileThatIsThere)
{
    test::ScopedTemporaryHome home;
    const auto folder = exportrender::exportsFolder();
    const auto suggested = folder.getChildFile ("Zorvel-Drag-20260101-120000-42.wav");
    folder.createDirectory();
    ASSERT_TRUE (suggested.replaceWithText ("someone's file"));
    ASSERT_EQ (::symlink ("/nonexistent", folder.getChildFile ("Zorvel-Drag-20260101-120000-42-2.wav").getFullPathName().toRawUTF8()), 0);

    const auto first = reserveRenderTarget (suggested);
    const auto second = reserveRenderTarget (suggested);
    EXPECT_TRUE (first.reserved);
    EXPECT_EQ (first.file.getFileName(), "Zorvel-Drag-20260101-120000-42-3.wav");
    EXPECT_EQ (second.file.getFileName(), "Zorvel-Drag-20260101-120000-42-4.wav");
    EXPECT_EQ (suggested.loadFileAsString(), "someone's file");
    EXPECT_TRUE (first.file.existsAsFile());

    releaseRenderTarget (first);
    EXPECT_FALSE (first.file.exists());

    // A reservation that was written into is never removed.
    second.file.replaceWithText ("rendered");
    releaseRenderTarget (second);
    EXPECT_TRUE (second.file.existsAsFile());

    // No folder can be made: nothing reserved, and nothing there either.
    const auto blocked = home.path().getChildFile ("blocker");
    blocked.replaceWithText ("a file where the folder would be");
    const auto unmade = reserveRenderTarget (blocked.getChildFile ("x.wav"));
    EXPECT_FALSE (unmade.reserved);
    EXPECT_FALSE (unmade.file.exists());
}

TEST (HostDrag, FilesAreHandedOverAsEncodedUrls)
{
    EXPECT_EQ (fileDragUrl (juce::File ("/tmp/My Drops/100% Zorvel.wav")), "file:///tmp/My%20Drops/100%25%20Zorvel.wav");
}

TEST (HostDrag, TheRealRenderIsCachedAndDragged)
{
    test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;
    p.apvts.getParameter ("dropTime")->setValueNotifyingHost (0.0f); // the shortest drop
    ProcessorDropExporter exporter (p);
    FakeDrag drag;
    test::FakeWarnings warnings;
    HostDragController controller (p, exporter, drag, warnings);

    controller.dragGestureStarted();
    ASSERT_TRUE (controller.renderPending());
    for (int i = 0; i < 200 && controller.renderPending(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    ASSERT_FALSE (controller.renderPending());
    EXPECT_TRUE (warnings.shown.empty());
    ASSERT_EQ (drag.started.size(), 1u);
    EXPECT_EQ (drag.started[0], controller.cachedFile());
    EXPECT_GT (controller.cachedFile().getSize(), 44);
    EXPECT_EQ (controller.cachedFile().getParentDirectory(), exportrender::exportsFolder());

    // Hovering again with nothing changed renders nothing more.
    drag.end();
    controller.prepareHostDrag();
    EXPECT_FALSE (controller.renderPending());
    EXPECT_EQ (regularFilesBelow (exportrender::exportsFolder(), [] (const char*) { return true; }).size(), 1);
}
