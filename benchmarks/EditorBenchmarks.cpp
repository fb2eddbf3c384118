// Cost of the editor window: one tick of its timer plus a full repaint at 200 % at the cat
// level (the window's most expensive everyday paint), the tick alone, and the background
// layer drawn afresh as the painter did before it kept a cached composition.
//   build/benchmarks/zorvel-benchmarks --benchmark_filter=Editor
// and, under an X server, the open window's idle cost over ten seconds:
//   tests/window/run-with-xvfb.sh build/benchmarks/zorvel-benchmarks --idle-cpu 10

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <functional>
#include <iostream>

namespace
{
void setParameter (ZorvelAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** A processor at the cat level with all six modulation sources routed (every tick then
    changes the glow of the knobs they reach), and its window at 200 %. */
struct CatWindow
{
    ZorvelAudioProcessor processor;
    std::unique_ptr<ZorvelAudioProcessorEditor> editor;
    juce::Image image;

    CatWindow()
    {
        ZorvelAudioProcessor::LevelSwitch change;
        change.target = zorvel::Level::cat;
        processor.switchLevel (change);
        for (const auto& [target, depth] : { std::pair { "lfo1Target", "lfo1Depth" }, { "lfo2Target", "lfo2Depth" },
                                             { "lfo3Target", "lfo3Depth" }, { "lfo4Target", "lfo4Depth" },
                                             { "modEnvTarget", "modEnvAmount" }, { "stepTarget", "stepDepth" } })
        {
            setParameter (processor, target, 0.0f);
            setParameter (processor, depth, 0.5f);
        }
        processor.apvts.state.setProperty ("uiScalePercent", 200, nullptr);
        editor = std::make_unique<ZorvelAudioProcessorEditor> (processor);
        image = juce::Image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false);
    }

    void paintAll()
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
    }
};
} // namespace

static void EditorTickAndFullRepaintCatLevel200 (benchmark::State& state)
{
    CatWindow w;
    w.paintAll();
    for (auto _ : state)
    {
        w.editor->timerCallback();
        w.paintAll();
        benchmark::DoNotOptimize (w.image.getPixelAt (700, 300));
    }
}

static void EditorTickCatLevel200 (benchmark::State& state)
{
    CatWindow w;
    for (auto _ : state)
        w.editor->timerCallback();
}

static void EditorBackgroundDrawnAfreshCatLevel200 (benchmark::State& state)
{
    // What each paint of the window's own layer cost when it drew both backgrounds, scaled
    // into the window, and the vignette every time.
    const auto images = zorvel::editor::WindowBackgrounds::loadEmbedded();
    juce::Image target (juce::Image::RGB, 1410, 708, false);
    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.fillAll (juce::Colour (0xff03060f));
        zorvel::editor::drawCoverImage (g, images.base, { 0, 0, 1410, 708 }, 0.0f);
        zorvel::editor::drawCoverImage (g, images.cat, { 0, 0, 1410, 708 }, 1.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000), 705.0f, 283.2f, juce::Colour (0x80000000), 0.0f, 708.0f, true));
        g.fillRect (target.getBounds());
        benchmark::DoNotOptimize (target.getPixelAt (700, 300));
    }
}

BENCHMARK (EditorTickAndFullRepaintCatLevel200)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorTickCatLevel200)->Unit (benchmark::kMicrosecond);
BENCHMARK (EditorBackgroundDrawnAfreshCatLevel200)->Unit (benchmark::kMillisecond);

namespace juce
{
// The class library's own step of its event loop on Linux (what runDispatchLoop repeats): waits
// for the next event and dispatches it. Used here so that two measurements can run in turn.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
double processorSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + 1.0e-6 * (double) usage.ru_utime.tv_usec + (double) usage.ru_stime.tv_sec
           + 1.0e-6 * (double) usage.ru_stime.tv_usec;
}

/** The editor with a stopwatch on its own work: every tick and every paint of its layer. */
struct TimedEditor final : ZorvelAudioProcessorEditor
{
    using ZorvelAudioProcessorEditor::ZorvelAudioProcessorEditor;
    double milliseconds = 0.0;

    void timerCallback() override
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        ZorvelAudioProcessorEditor::timerCallback();
        milliseconds += juce::Time::getMillisecondCounterHiRes() - start;
    }

    void paint (juce::Graphics& g) override
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        ZorvelAudioProcessorEditor::paint (g);
        milliseconds += juce::Time::getMillisecondCounterHiRes() - start;
    }
};

/** Shows the component in a window of its own, lets it settle, then runs the message loop
    as a host does (waiting for events; the class library's timed loop would poll every
    millisecond) for the given time. Returns the process's processor time over that time as a share of one core. */
double idleShareOfACore (juce::Component& shown, double seconds, const std::function<void()>& atStart = {})
{
    shown.setTopLeftPosition (20, 20);
    shown.addToDesktop (0);
    shown.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);   // mapped, painted, settled

    struct Stop final : juce::Timer
    {
        bool done = false;
        void timerCallback() override
        {
            stopTimer();
            done = true;
        }
    } stop;

    if (atStart)
        atStart();
    const double cpuStart = processorSeconds();
    const double wallStart = juce::Time::getMillisecondCounterHiRes();
    stop.startTimer ((int) (seconds * 1000.0));
    while (! stop.done)
        juce::dispatchNextMessageOnSystemQueue (false);
    const double wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
    const double share = (processorSeconds() - cpuStart) / wall;

    shown.removeFromDesktop();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    return share;
}
} // namespace

/** The open window's idle cost at the base level on the X server: the process's processor
    time with the editor open, beside the same with an empty window of the same size (what
    the class library's own window costs: on Linux each window runs a refresh timer, 100 Hz
    where the display reports no rate, as Xvfb does). Prints both and their difference. */
int measureIdleWindowCpu (double seconds)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
    {
        std::cerr << "--idle-cpu needs an X display (run it through tests/window/run-with-xvfb.sh)" << std::endl;
        return 2;
    }

    // The class library installs a non-fatal X error handler only in applications.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });

    // Each measured twice, in turn, and the lower of the two kept: other work on the machine only adds.
    ZorvelAudioProcessor processor;
    double empty = 1.0e9, open = 1.0e9, own = 1.0e9;
    int paints = 0;
    for (int round = 0; round < 2; ++round)
    {
        {
            struct Plain final : juce::Component
            {
                void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
            } plain;
            plain.setOpaque (true);
            plain.setSize (705, 354);
            empty = juce::jmin (empty, idleShareOfACore (plain, seconds));
        }
        {
            TimedEditor editor (processor);
            int before = 0;
            open = juce::jmin (open, idleShareOfACore (editor, seconds, [&]
            {
                editor.milliseconds = 0.0;
                before = editor.painter.getPaintCount();
            }));
            own = juce::jmin (own, editor.milliseconds);
            paints = juce::jmax (paints, editor.painter.getPaintCount() - before);
        }
    }

    std::cout << "idle over " << seconds << " s, share of one core: editor at the base level, 100 %: "
              << juce::String (100.0 * open, 2) << " %; an empty window of the same size: " << juce::String (100.0 * empty, 2)
              << " %; the editor's own: " << juce::String (100.0 * (open - empty), 2) << " % (" << juce::jmax (0, paints)
              << " paints of its layer); its own tick and paints took " << juce::String (own, 1) << " ms of the "
              << seconds << " s (" << juce::String (100.0 * own / (1000.0 * seconds), 3) << " %)" << std::endl;
    return 0;
}
