/*
 * Keeps knob n at index n - 1 and fills every element in the constructor, which is why operator[]
 * can dereference without a null check.
 */
#include "editor/KnobSet.h"

namespace zorvel::editor
{
KnobSet::KnobSet (ZorvelAudioProcessor& processor)
{
    for (int n = 1; n <= knobCount; ++n)
    {
        const auto& entry = knobSpec (n);
        knobs[(size_t) n - 1] = std::make_unique<DualModeKnob> (processor, entry.primaryId, entry.primaryLabel, entry.altId,
                                                                entry.altLabel, entry.modeParamId);
    }
}

KnobSet::~KnobSet()
{
    for (auto k = knobs.rbegin(); k != knobs.rend(); ++k)
        k->reset();
}

DualModeKnob& KnobSet::operator[] (int number) const
{
    jassert (number >= 1 && number <= knobCount);
    // Where assertions are off, a bad number gets the nearest knob: 0 gives knob 1 and 99 gives
    // knob 60.
    return *knobs[(size_t) juce::jlimit (1, knobCount, number) - 1];
}
} // namespace zorvel::editor
