/*
 * Keeps a plug-in editor open, ticking and painting while a test plays audio, and checks an
 * editor's knobs against the parameters behind them. A session holds one processor and at most one
 * editor: open() must come first, then idle() is called with the audio time reached so far, and
 * both its reopening schedule and its ticks follow that time, not the wall clock. Each tick pumps
 * the message loop, then drives the editor's timer, page turns and paints. The counts run on
 * across closing and reopening.
 */
#include "validation/EditorSessions.h"

#include "editor/PluginEditor.h"

#include <cmath>

namespace zorvel::test::validation
{
namespace
{
/** Ticks one call may catch up on: a block of seconds brings a few, not hundreds. */
constexpr int maximumTicksPerIdle = 4;
} // namespace

OpenEditorSession::Options OpenEditorSession::Options::in (EditorWindowMode mode)
{
    Options options;
    options.mode = mode;
    if (mode == EditorWindowMode::desktop)
    {
        options.pumpMilliseconds = 3;
        options.paintEveryTicks = 8;
    }
    return options;
}

// Starts from in(), so the desktop pump and paint settings carry over. A tick is due every 32 /
// 44100 s, about 0.73 ms of audio, and 40 ticks between page turns come to about 29 ms unless
// idle() drops some.
OpenEditorSession::Options OpenEditorSession::Options::forAutomation (EditorWindowMode mode)
{
    auto options = in (mode);
    options.tickSeconds = 32 / 44100.0;
    options.turnPageEveryTicks = 40;
    return options;
}

// The paint interval set here replaces the 8 that in() gives a desktop window, so it has to be
// assigned after that call.
OpenEditorSession::Options OpenEditorSession::Options::forRestores (EditorWindowMode mode)
{
    auto options = in (mode);
    options.tickSeconds = 0.002;
    options.paintEveryTicks = 2;
    options.turnPageEveryTicks = 10;
    return options;
}

// An editor still open here is reported to its processor, so the processor must outlive the
// session unless close() ran first.
OpenEditorSession::~OpenEditorSession()
{
    closeEditorNow();
}

void OpenEditorSession::open (ZorvelAudioProcessor& p)
{
    processor = &p;
    nextTickAt = 0.0;
    nextOpenOrCloseAt = options.reopenEverySeconds;
    openEditorNow();
}

void OpenEditorSession::close()
{
    closeEditorNow();
    processor = nullptr;
}

void OpenEditorSession::openEditorNow()
{
    jassert (processor != nullptr && openEditor == nullptr);
    // As a host asks: the processor builds it once and knows it as its active editor.
    openEditor.reset (processor->createEditorIfNeeded());
    if (openEditor == nullptr)
    {
        ++sessionCounts.openWithoutEditor;
        return;
    }

    ++sessionCounts.opened;
    if (options.mode == EditorWindowMode::desktop)
    {
        openEditor->setTopLeftPosition (20, 20);
        openEditor->addToDesktop (0);
        openEditor->setVisible (true);
    }
}

// Does nothing without an editor, so close() and the destructor may both call it.
void OpenEditorSession::closeEditorNow()
{
    if (openEditor == nullptr)
        return;

    // The paint count lives in the editor, so it is added to the total before the editor is
    // destroyed.
    if (auto* zorvelEditor = dynamic_cast<ZorvelAudioProcessorEditor*> (openEditor.get()))
        sessionCounts.windowPaints += zorvelEditor->painter.getWholeWindowPaintCount();
    if (openEditor->isOnDesktop())
        openEditor->removeFromDesktop();
    // As hosts (and the plug-in wrappers) close it: the processor is told, then the editor goes.
    if (processor != nullptr)
        processor->editorBeingDeleted (openEditor.get());
    openEditor.reset();
    ++sessionCounts.closed;
}

void OpenEditorSession::idle (double audioSeconds)
{
    if (processor == nullptr)
        return;

    // With a period of 2 s the editor closes at 2 s, reopens at 3 s and closes again at 5 s. If no
    // editor could be made, the next attempt comes a full period later.
    if (options.reopenEverySeconds > 0.0 && audioSeconds >= nextOpenOrCloseAt)
    {
        if (openEditor != nullptr)
        {
            closeEditorNow();
            nextOpenOrCloseAt = audioSeconds + 0.5 * options.reopenEverySeconds;
        }
        else
        {
            openEditorNow();
            nextOpenOrCloseAt = audioSeconds + options.reopenEverySeconds;
        }
    }

    // At a 0.73 ms period, a call at 11.6 ms with the first tick due at 0 runs four ticks, leaving
    // the next due at 2.9 ms; the backlog is then dropped.
    for (int i = 0; i < maximumTicksPerIdle && audioSeconds >= nextTickAt; ++i)
    {
        tick();
        nextTickAt += tickPeriod();
    }
    if (audioSeconds >= nextTickAt)
        nextTickAt = audioSeconds; // too far behind: go on from now
}

double OpenEditorSession::tickPeriod() const
{
    if (options.tickSeconds > 0.0)
        return options.tickSeconds;
    // The cast gives null while the editor is closed, and ticks then fall back to 16 ms.
    const auto* zorvelEditor = dynamic_cast<const ZorvelAudioProcessorEditor*> (openEditor.get());
    const int period = zorvelEditor != nullptr && zorvelEditor->getTimerInterval() > 0 ? zorvelEditor->getTimerInterval() : 16;
    return period / 1000.0;
}

void OpenEditorSession::tick()
{
    // The loop runs the editor's timer, the parameter tree's and the attachments' updates (and
    // with a display, the window's paints and events).
    juce::MessageManager::getInstance()->runDispatchLoopUntil (options.pumpMilliseconds);

    // With no editor the messages have still been pumped, but the tick is not counted.
    auto* zorvelEditor = dynamic_cast<ZorvelAudioProcessorEditor*> (openEditor.get());
    if (zorvelEditor == nullptr)
        return;

    zorvelEditor->timerCallback();
    ++sessionCounts.ticks;

    if (options.turnPageEveryTicks > 0 && sessionCounts.ticks % options.turnPageEveryTicks == 0)
    {
        if (zorvelEditor->currentLevel() == Level::base)
            zorvelEditor->toggleMainOutputPage();
        else
            zorvelEditor->cyclePage (+1);
        ++sessionCounts.pageTurns;
    }

    if (options.paintEveryTicks > 0 && sessionCounts.ticks % options.paintEveryTicks == 0)
    {
        if (options.mode == EditorWindowMode::desktop)
        {
            // This only marks the window dirty; the painting happens when the message loop next
            // runs, so `paints` counts requests here and `windowPaints` the paints the editor
            // recorded.
            zorvelEditor->repaint();
        }
        else
        {
            // The image is kept between paints and replaced only when the editor's size changes.
            if (canvas.getWidth() != zorvelEditor->getWidth() || canvas.getHeight() != zorvelEditor->getHeight())
                canvas = juce::Image (juce::Image::RGB, zorvelEditor->getWidth(), zorvelEditor->getHeight(), false);
            juce::Graphics g (canvas);
            zorvelEditor->paintEntireComponent (g, false);
        }
        ++sessionCounts.paints;
    }
}

//==============================================================================
void playRandomParameterRounds (ValidationHost& host, unsigned seed, int rounds)
{
    std::mt19937 random (seed);
    for (int round = 0; round < rounds; ++round)
    {
        host.randomiseParameters (random);
        host.play (512, {});
    }
}

std::vector<std::string> knobsOffTheirParameters (ZorvelAudioProcessorEditor& editor,
                                                  const std::function<bool (DualModeKnob&)>& include,
                                                  std::set<int>& compared)
{
    std::vector<std::string> off;
    editor.knobs.forEach ([&] (int number, DualModeKnob& knob)
    {
        if (! include (knob))
            return;
        // Recorded before the lookup, so a knob with a missing parameter counts as compared too.
        compared.insert (number);
        const auto id = knob.exposedId();
        auto* parameter = editor.audioProcessor.apvts.getParameter (id);
        if (parameter == nullptr)
        {
            off.push_back ("knob " + std::to_string (number) + " exposes " + id.toStdString() + ", which is no parameter");
            return;
        }
        // The parameter's value is clamped to the slider's range first, since a slider cannot show
        // a value beyond its ends.
        const auto& range = knob.slider.getRange();
        const double value = juce::jlimit (range.getStart(), range.getEnd(), (double) parameter->convertFrom0to1 (parameter->getValue()));
        // The tolerance grows with the range: 0.0002 for 0 to 1, 0.0101 for 0 to 100. The added 1
        // keeps it above zero for an empty range.
        if (std::abs (knob.slider.getValue() - value) > 1.0e-4 * (range.getLength() + 1.0))
            off.push_back ("knob " + std::to_string (number) + " (" + id.toStdString() + ") shows " + std::to_string (knob.slider.getValue())
                           + ", the parameter holds " + std::to_string (value));
    });
    return off;
}
} // namespace zorvel::test::validation
