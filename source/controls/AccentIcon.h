#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zorvel::controls
{
/** Replaces the colours the icon files are drawn in (#000000 and #292D32) by the accent. */
void recolourIconFileColours (juce::Drawable& icon, juce::Colour accent);

/** The icon of a button, drawn in the button's accent colour: a new accent replaces the
    present one inside the icon. The icon may be null. Message thread only. */
class AccentIcon
{
public:
    static constexpr juce::uint32 defaultAccent = 0xff4be0ff;

    explicit AccentIcon (std::unique_ptr<juce::Drawable> drawable);

    /** recolourIconFileColours with the present accent. */
    void recolourFileColours();

    /** Recolours the icon from the present accent to the new one; false, and nothing
        changes, when the colour is the same. */
    bool setAccent (juce::Colour newAccent);

    juce::Colour getAccent() const noexcept { return accent; }
    juce::Drawable* get() const noexcept { return icon.get(); }

private:
    std::unique_ptr<juce::Drawable> icon;
    juce::Colour accent { defaultAccent };
};
} // namespace zorvel::controls
