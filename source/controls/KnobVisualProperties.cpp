/*
 * Keeps the state of a knob's look in its slider's property set and reads it back. Each setter
 * limits its number, if it takes one, and compares it with the stored value or, while that is
 * absent, with the default a reader would assume. On a match it returns false and nothing is
 * touched; otherwise store writes the entries and repaints. readKnobLook applies the same defaults
 * and limits again, because the properties can also be set directly.
 */
#include "controls/KnobVisualProperties.h"

#include <cmath>

namespace zorvel::controls::knobProperties
{
namespace
{
float readFloat (const juce::NamedValueSet& properties, const juce::Identifier& key, float absent)
{
    if (const auto* value = properties.getVarPointer (key))
        return (float) static_cast<double> (*value);
    return absent;
}

juce::uint32 readColour (const juce::NamedValueSet& properties, const juce::Identifier& key, juce::uint32 absent)
{
    if (const auto* value = properties.getVarPointer (key))
        return (juce::uint32) (static_cast<juce::int64> (*value) & 0xffffffff);
    return absent;
}

// getARGB is unsigned, so widening it keeps an opaque colour such as 0xff46aaff positive, and the
// mask in readColour gives back the same 32 bits.
juce::var colourValue (juce::Colour colour) { return (juce::int64) colour.getARGB(); }

float limited (float value, float top)
{
    // NaN and negative values become 0.
    return value > 0.0f ? juce::jmin (value, top) : 0.0f;
}

// Writes all entries before the single repaint, so a paint never sees half of a pair. The constant
// true lets a setter return this call as its "changed" result.
bool store (juce::Component& slider, std::initializer_list<std::pair<const juce::Identifier*, juce::var>> entries)
{
    auto& properties = slider.getProperties();
    for (const auto& [key, value] : entries)
        properties.set (*key, value);
    slider.repaint();
    return true;
}
} // namespace

KnobLook readKnobLook (const juce::Component& slider)
{
    const auto& p = slider.getProperties();
    KnobLook look;
    look.alternate = (bool) p.getWithDefault (alternate, false);
    look.catMix = limited (readFloat (p, catMix, 0.0f), 1.0f);
    look.visualScale = limited (readFloat (p, visualScale, 1.0f), 1.25f);
    look.eyeOverride = (bool) p.getWithDefault (eyeOverride, false);
    look.eyeColour = readColour (p, eyeColour, defaultEyeColour);
    look.outlineColour = readColour (p, outlineColour, defaultOutlineColour);
    look.modAmount = limited (readFloat (p, modAmount, 0.0f), 1.0f);
    look.modPulse = limited (readFloat (p, modPulse, 0.0f), 1.0f);
    look.visualOpacity = limited (readFloat (p, visualOpacity, 1.0f), 1.0f);
    return look;
}

int readDisallowedLfoRate (const juce::Component& slider)
{
    return (int) slider.getProperties().getWithDefault (disallowedLfoRate, -1);
}

bool setVisualScale (juce::Component& slider, float scale)
{
    const float s = limited (scale, 1.25f);
    // The comparison is with the stored value, not the last request, so a slow drift is still
    // stored once it adds up to 1e-4.
    if (std::abs (s - readFloat (slider.getProperties(), visualScale, 1.0f)) < 1.0e-4f)
        return false;
    return store (slider, { { &visualScale, (double) s } });
}

bool setCatMix (juce::Component& slider, float mix)
{
    const float m = limited (mix, 1.0f);
    if (std::abs (m - readFloat (slider.getProperties(), catMix, 0.0f)) < 1.0e-4f)
        return false;
    return store (slider, { { &catMix, (double) m } });
}

bool setEyeFlashColour (juce::Component& slider, juce::Colour colour)
{
    const auto& p = slider.getProperties();
    // The flag is tested too because clearEyeFlash leaves the colour stored: flashing the same
    // colour again must still switch the override on.
    if ((bool) p.getWithDefault (eyeOverride, false) && readColour (p, eyeColour, defaultEyeColour) == colour.getARGB())
        return false;
    return store (slider, { { &eyeOverride, true }, { &eyeColour, colourValue (colour) } });
}

bool clearEyeFlash (juce::Component& slider)
{
    if (! (bool) slider.getProperties().getWithDefault (eyeOverride, false))
        return false;
    return store (slider, { { &eyeOverride, false } });
}

bool setOutlineColour (juce::Component& slider, juce::Colour colour)
{
    if (readColour (slider.getProperties(), outlineColour, defaultOutlineColour) == colour.getARGB())
        return false;
    return store (slider, { { &outlineColour, colourValue (colour) } });
}

bool setModulationGlow (juce::Component& slider, float amount, float pulse)
{
    const float a = limited (amount, 1.0f);
    // Rounding to 32 steps saves repaints for tiny pulse changes: 0.4 gives 12.8, rounded to 13,
    // stored as 0.40625. With almost no modulation the pulse is held at 0, so a running pulse does
    // not repaint an unmodulated knob.
    const float p = a > 0.001f ? (float) juce::roundToInt (32.0f * limited (pulse, 1.0f)) / 32.0f : 0.0f;
    const auto& stored = slider.getProperties();

    if (std::abs (a - readFloat (stored, modAmount, 0.0f)) < 1.0e-4f && std::abs (p - readFloat (stored, modPulse, 0.0f)) < 1.0e-4f)
        return false;

    return store (slider, { { &modAmount, (double) a }, { &modPulse, (double) p } });
}
} // namespace zorvel::controls::knobProperties
