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

    /** How often the lettering was drawn afresh (once per title, size and pixel density). */
    int getLetteringBuildCount() const noexcept { return letteringBuilds; }

private:
    void paintLettering (juce::Graphics&, const juce::String& title, float width, float height) const;

    juce::Image lettering;
    juce::String letteringTitle;
    int letteringWidth = 0, letteringHeight = 0;
    float letteringScale = 0.0f;
    int letteringBuilds = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvLogo)
};
