#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZorvelAudioProcessor;

/** The level's title ("Zorvel", "Whiskel" or "Gyrabble") as glowing outlined
    lettering. A left click runs the owner's action; a popup-menu click (right,
    or left with Control) asks the engine for the level's logo sound. The owner
    repaints it when the level or the game switch changes. Message thread only. */
class ZorvLogo : public juce::Component,
                 public juce::SettableTooltipClient
{
public:
    explicit ZorvLogo (ZorvelAudioProcessor&);
    ~ZorvLogo() override;

    std::function<void()> onClick;
    ZorvelAudioProcessor& processor;

    /** The title of the present level. */
    juce::String titleText() const;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvLogo)
};
