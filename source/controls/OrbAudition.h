#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZorvelAudioProcessor;

/** The round audition button. A left click asks the engine to audition the patch;
    a popup-menu click runs the owner's secondary action, or posts a stop request
    when there is none. It paints no body of its own, only overlays: a fading pulse
    ring after clicks, two glowing cat eyes, and a blinking rainbow disc with three
    lines of text while an animation runs. The editor writes the eye and animation
    fields directly and starts the timer when it starts an animation; the orb's own
    50 ms timer decays the pulse and counts the animation down. Message thread only. */
class OrbAudition : public juce::Component,
                    public juce::SettableTooltipClient,
                    public juce::Timer
{
public:
    explicit OrbAudition (ZorvelAudioProcessor&);
    ~OrbAudition() override;

    std::function<void (bool)> onHoverChanged;
    std::function<void()> onLeftClick;
    std::function<void()> onRightClick;

    ZorvelAudioProcessor& processor;
    float pulse = 0.0f;
    bool showEyes = false;
    juce::Colour eyeColour { 0x00000000 };
    bool rainbowEnabled = false;
    bool animActive = false;
    bool animFadingOut = false;
    int animTicksLeft = 0;
    int animLength = 0;
    int fadeTicks = 0;
    bool inviteText = false;

    /** Where the eyes are drawn (their outer glows included): the area to repaint
        after changing the eye fields. */
    juce::Rectangle<int> getEyeArea() const;

    static constexpr int tickIntervalMs = 50;
    static constexpr int cancelFadeTicks = 5;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    void cancelAnimationByClick();
    void paintAnimation (juce::Graphics&, juce::Rectangle<float> orb);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrbAudition)
};
