#pragma once

#include "controls/ControlContext.h"
#include "controls/ParameterWriter.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace zorvel::test
{
/** Puts the processor at a level the way the processor keeps it. */
inline void setLevel (ZorvelAudioProcessor& p, Level level)
{
    p.setLevelFlag (level != Level::base);
    setStateValue (p.apvts.state, StateKey::gyrabbleMode, level == Level::game);
}

inline float raw (ZorvelAudioProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

/** Sets a parameter as a host would: no gesture, no undo transaction of its own. */
inline void hostSet (ZorvelAudioProcessor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** A mouse event of the main mouse source, as the window system would deliver it. */
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys mods, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, position, now, clicks, false);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
inline const juce::ModifierKeys middleButton { juce::ModifierKeys::middleButtonModifier };
inline const juce::ModifierKeys controlLeft { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier };

/** Images keep premultiplied pixels, so a translucent colour reads back a few steps off. */
inline ::testing::AssertionResult coloursClose (juce::Colour actual, juce::Colour expected, int tolerance = 4)
{
    const int channels[][2] = { { actual.getAlpha(), expected.getAlpha() }, { actual.getRed(), expected.getRed() },
                                { actual.getGreen(), expected.getGreen() }, { actual.getBlue(), expected.getBlue() } };
    for (const auto& c : channels)
        if (std::abs (c[0] - c[1]) > tolerance)
            return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);
    return ::testing::AssertionSuccess();
}

/** Paints a component into an image of its size. */
inline juce::Image snapshot (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}
} // namespace zorvel::test
