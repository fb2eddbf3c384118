#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of a knob's rotary part lives in named properties of its slider, so
    that the knob, the slider and the editor each set what they own and the knob's
    look-and-feel reads all of them on every paint. A reader takes the listed
    value while a property is absent; no property is removed once set. Colours
    are stored as their 32-bit ARGB value widened to a 64-bit integer. */
namespace zorvel::controls::knobProperties
{
inline const juce::Identifier alternate { "zorvAlt" };                  // bool, false
inline const juce::Identifier catMix { "whiskelMix" };                  // double 0..1, 0
inline const juce::Identifier visualScale { "zorvVisualScale" };        // double 0..1.25, 1
inline const juce::Identifier eyeOverride { "zorvEyeOverride" };        // bool, false
inline const juce::Identifier eyeColour { "zorvEyeColour" };            // ARGB, 0xff46aaff
inline const juce::Identifier outlineColour { "zorvOutlineColour" };    // ARGB, 0xff4be0ff
inline const juce::Identifier modAmount { "zorvModAmount" };            // double 0..1, 0
inline const juce::Identifier modPulse { "zorvModPulse" };              // double 0..1 in 1/32 steps, 0
inline const juce::Identifier visualOpacity { "zorvVisualOpacity" };    // double 0..1, 1
inline const juce::Identifier disallowedLfoRate { "zorvDisallowedLfoRate" }; // int, -1

inline constexpr juce::uint32 defaultEyeColour = 0xff46aaff;
inline constexpr juce::uint32 defaultOutlineColour = 0xff4be0ff;

/** Everything the look-and-feel reads, with the absent values filled in and
    each value limited to its range. */
struct KnobLook
{
    bool alternate = false;
    float catMix = 0.0f;
    float visualScale = 1.0f;
    bool eyeOverride = false;
    juce::uint32 eyeColour = defaultEyeColour;
    juce::uint32 outlineColour = defaultOutlineColour;
    float modAmount = 0.0f;
    float modPulse = 0.0f;
    float visualOpacity = 1.0f;
};

KnobLook readKnobLook (const juce::Component& slider);

/** The forbidden target index of a slider, -1 when it has none. */
int readDisallowedLfoRate (const juce::Component& slider);

/** The setters below compare with the stored value first and repaint the slider
    only on a real change (the editor calls some of them for many knobs on every
    tick). Each returns whether it changed anything. */
bool setVisualScale (juce::Component& slider, float scale);
/** The cat-head mix (limited to 0..1), stored when it differs from the stored one by 1e-4 or more. */
bool setCatMix (juce::Component& slider, float mix);
bool setEyeFlashColour (juce::Component& slider, juce::Colour colour);
bool clearEyeFlash (juce::Component& slider);
bool setOutlineColour (juce::Component& slider, juce::Colour colour);
bool setModulationGlow (juce::Component& slider, float amount, float pulse);
} // namespace zorvel::controls::knobProperties
