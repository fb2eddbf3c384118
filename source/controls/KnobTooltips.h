#pragma once

#include "controls/ControlContext.h"

namespace zorvel::controls
{
/** What a knob is and how it is bound, as its tooltip needs it. */
struct KnobBinding
{
    juce::String primaryId, primaryLabel, altId, altLabel;
    bool alternate = false;

    /** The alternate when it is exposed and exists, else the primary. */
    const juce::String& exposedId() const noexcept { return alternate && altId.isNotEmpty() ? altId : primaryId; }
};

/** The knob's one-line tooltip: what the exposed parameter does, how a right-click
    changes the knob, and that a double-click resets it. Empty for an identifier
    without a description. */
juce::String knobTooltipText (const KnobBinding&, Level);
} // namespace zorvel::controls
