#pragma once

#include "editor/Pages.h"

/** The window's sixty knobs as data: for each number 1..60 the parameters and captions
    it is built with (the page whose group holds it is the page table's, pageOfKnob). The editor constructs its knobs
    from this table, in this order; every other part of the interface names a knob by
    its number (36 is the Output knob). */
namespace zorvel::editor
{
struct KnobSpec
{
    int number;
    const char* primaryId;
    const char* primaryLabel;
    const char* altId;        // "" when the knob has no alternate
    const char* altLabel;
    const char* modeParamId;  // "" when the alternate state lives only in the knob
};

/** Knob 1..60; the table's entries are in number order. */
const KnobSpec& knobSpec (int number);

namespace knobNumbers
{
inline constexpr int delayTime = 13, delayMix = 15, delayMixLeft = 19, delayMixRight = 20;
inline constexpr int output = 36;
} // namespace knobNumbers
} // namespace zorvel::editor
