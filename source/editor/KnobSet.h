#pragma once

#include "controls/DualModeKnob.h"
#include "editor/KnobTable.h"

#include <array>
#include <memory>

/** The window's sixty knobs, built from the knob table in number order and destroyed
    in reverse, addressed by number (1..60). */
namespace zorvel::editor
{
class KnobSet
{
public:
    explicit KnobSet (ZorvelAudioProcessor&);
    ~KnobSet();

    DualModeKnob& operator[] (int number) const;

    template <typename Function>
    void forEach (Function&& function) const
    {
        for (int n = 1; n <= knobCount; ++n)
            function (n, (*this)[n]);
    }

private:
    std::array<std::unique_ptr<DualModeKnob>, knobCount> knobs;

    JUCE_DECLARE_NON_COPYABLE (KnobSet)
};
} // namespace zorvel::editor
