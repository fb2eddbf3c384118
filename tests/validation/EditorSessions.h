#pragma once

#include "validation/ValidationHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

class DualModeKnob;
class ZorvelAudioProcessorEditor;

/** The instrument's real editor in the validation runs, as a host keeps it open: built
    through the processor (createEditorIfNeeded), its timer left to run while the audio
    plays, painted, its pages turned now and then, and deleted when the host closes it.

    Without a display the editor stays a component: the message loop is pumped a little
    at every tick (the editor's own timer and the parameter tree's run in it), the tick is
    also called directly so that it never waits for the clock, and the window is painted
    into an image. With a display (`EditorWindowMode::desktop`) the editor is a real
    window on the desktop; the pump then also delivers its paints and the X server's
    events.

    The work is paced by the audio played: one tick per timer period of audio (16 ms at
    the cat and game levels, 100 ms at the base level) or per `tickSeconds`, at most a
    few per call, so that a run of tiny blocks does not tick more than a long one. */
namespace zorvel::test::validation
{
enum class EditorWindowMode
{
    component, // no display: built, ticked and painted into images
    desktop,   // a window on the display the program runs on
};

struct EditorSessionCounts
{
    int opened = 0, closed = 0, ticks = 0, paints = 0, pageTurns = 0;
    int openWithoutEditor = 0; // opens where the processor gave no editor
    int windowPaints = 0;      // whole-window paints the editors made (a real window paints when the server asks)
};

class OpenEditorSession : public EditorSession
{
public:
    struct Options
    {
        EditorWindowMode mode = EditorWindowMode::component;
        /** When above zero, the editor is closed after this much audio and opened again after
            half as much, for as long as the run plays. */
        double reopenEverySeconds = 0.0;
        /** Audio between ticks; 0: the editor's own timer period. */
        double tickSeconds = 0.0;
        /** Paint every this many ticks (0: never); a real window paints when the loop runs. */
        int paintEveryTicks = 4;
        /** Turn to the next page every this many ticks (0: never). */
        int turnPageEveryTicks = 25;
        /** Milliseconds of message loop per tick. */
        int pumpMilliseconds = 1;

        /** A window on the desktop gets more loop per tick (time for the server to map it and
            ask for paints) and leaves most painting to the server. */
        static Options in (EditorWindowMode mode);
        /** For the automation runs: a tick after every sub-block of 32 samples at 44.1 kHz, so
            that the editor follows each round's changes. */
        static Options forAutomation (EditorWindowMode mode);
        /** For the restores on a host thread: the editor as busy as it gets, a tick every 2 ms of
            audio, painted every other tick, a page turned every ten. */
        static Options forRestores (EditorWindowMode mode);
    };

    OpenEditorSession() = default;
    explicit OpenEditorSession (Options optionsToUse) : options (optionsToUse) {}
    ~OpenEditorSession() override;

    void open (ZorvelAudioProcessor&) override;
    void idle (double audioSeconds) override;
    void close() override;

    const EditorSessionCounts& counts() const noexcept { return sessionCounts; }
    juce::AudioProcessorEditor* editor() const noexcept { return openEditor.get(); }

private:
    void openEditorNow();
    void closeEditorNow();
    void tick();
    double tickPeriod() const;

    Options options;
    ZorvelAudioProcessor* processor = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> openEditor;
    EditorSessionCounts sessionCounts;
    double nextTickAt = 0.0, nextOpenOrCloseAt = 0.0;
    juce::Image canvas;
};
/** Plays `rounds` blocks of 512 samples, each after random values for every parameter (as
    host automation sets them), so that an open editor has to follow. */
void playRandomParameterRounds (ValidationHost& host, unsigned seed, int rounds);

/** The knobs (those `include` accepts) whose slider does not show the value of the parameter
    it exposes, to a ten-thousandth of its range, one line each; every knob looked at goes
    into `compared`. */
std::vector<std::string> knobsOffTheirParameters (ZorvelAudioProcessorEditor& editor,
                                                  const std::function<bool (DualModeKnob&)>& include,
                                                  std::set<int>& compared);
} // namespace zorvel::test::validation
