#pragma once

#include "controls/ControlContext.h"

#include <optional>

/** The value text of a knob and the reading of what the user types into its
    value box, both chosen by the exposed parameter's identifier: times in ms
    below a second, frequencies in Hz or kHz, pitches as semitones with a note
    name, mixes in percent, choice names, short labels for the long waveform and
    curve names. Locale-free (see NumberText.h). */
namespace zorvel::controls
{
/** The text shown for `value` (real units) of parameter `id` at `level`. */
juce::String knobValueText (const juce::String& id, float value, Level level);

/** The real value to write for typed `text` on parameter `id` at `level`, or
    nothing when the text cannot be read (empty, or neither a name, a note nor a
    number). The caller writes the value; the parameter's range clamps it. */
std::optional<float> readTypedKnobValue (const juce::String& id, const juce::String& text, Level level);

/** The typed note name ("C4" is 0, "A4" 9, "Cb4" -1, "B#3" 0, "C-1" -60) in
    semitones from middle C, or nothing. Strict form: a letter A..G, an optional
    "#" or "b", an optional sign with one or two digits, nothing after; at least
    two characters. Letter case does not matter. */
std::optional<int> readNoteName (const juce::String& text);

/** The short label of waveform `index` ("Sine", "Tri", ..., "Meow H2"). */
juce::String shortWaveformLabel (int index);

/** The highest waveform index a level offers: the ten oscillator shapes at the
    base level, the cat recordings too at the cat and game levels. */
int topWaveformIndex (Level level) noexcept;
} // namespace zorvel::controls
