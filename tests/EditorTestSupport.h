#pragma once

#include "ControlsTestSupport.h"
#include "editor/PluginEditor.h"

#include <functional>
#include <memory>

namespace zorvel::test
{
/** A level switch with the switch's defaults. */
inline ZorvelAudioProcessor::LevelSwitch levelSwitchTo (Level level)
{
    ZorvelAudioProcessor::LevelSwitch change;
    change.target = level;
    return change;
}

/** A processor at a level and the window opened on it, without a display. */
struct EditorRig
{
    std::unique_ptr<ZorvelAudioProcessor> processor = std::make_unique<ZorvelAudioProcessor>();
    std::unique_ptr<ZorvelAudioProcessorEditor> editor;

    explicit EditorRig (Level level, const std::function<void (ZorvelAudioProcessor&)>& beforeOpening = {})
    {
        setLevel (*processor, level);
        if (beforeOpening)
            beforeOpening (*processor);
        open();
    }

    void open() { editor = std::make_unique<ZorvelAudioProcessorEditor> (*processor); }
    void close() { editor.reset(); }

    ZorvelAudioProcessor& p() { return *processor; }
    ZorvelAudioProcessorEditor& e() { return *editor; }
    DualModeKnob& knob (int number) { return editor->knobs[number]; }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            editor->timerCallback();
    }

    /** The numbers of the knobs that are visible. */
    std::vector<int> visibleKnobs()
    {
        std::vector<int> shown;
        editor->knobs.forEach ([&shown] (int n, DualModeKnob& k) { if (k.isVisible()) shown.push_back (n); });
        return shown;
    }

    /** Everything the window can ask of the engine, as one comparable value. */
    struct Requests
    {
        bool audition, stop, reset;
        std::array<bool, 4> cues;
        juce::uint64 counter;
        int scoreSound;
        bool operator== (const Requests& o) const
        {
            return audition == o.audition && stop == o.stop && reset == o.reset && cues == o.cues && counter == o.counter
                   && scoreSound == o.scoreSound;
        }
    };

    Requests requests()
    {
        auto& q = *processor;
        return { q.auditionRequested.load(), q.stopRequested.load(), q.resetRequested.load(),
                 { q.oneShotRequests[0].load(), q.oneShotRequests[1].load(), q.oneShotRequests[2].load(), q.oneShotRequests[3].load() },
                 q.requestCounter.load(), q.scoreSoundRequest.load() };
    }
};

/** The index of a child among the editor's children: later children lie above earlier ones. */
inline int stackIndex (juce::Component& parent, juce::Component& child) { return parent.getIndexOfChildComponent (&child); }
} // namespace zorvel::test
