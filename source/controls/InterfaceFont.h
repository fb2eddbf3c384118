#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The interface's one typeface family, embedded in the plug-in, so text looks
    the same whatever fonts the machine has. */
namespace zorvel::controls
{
/** The embedded typeface: bold or regular. Never null once the font data decodes. */
juce::Typeface::Ptr interfaceTypeface (bool bold);

/** The interface font at a height, plain or bold (juce::Font::bold; other style
    flags are ignored: a "Medium" weight is the regular face). Every control draws
    its text with this. */
juce::Font interfaceFont (float height, int styleFlags = juce::Font::plain);

/** A look-and-feel whose default sans-serif text (the text the class library
    draws itself: menu items, tooltips, text boxes) uses the interface typeface.
    The controls' own look-and-feels derive from it. */
class InterfaceLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
};
} // namespace zorvel::controls
