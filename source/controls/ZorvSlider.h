#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rotary slider inside every knob: the class library's slider with a hook
    for popup-menu clicks and one for left double-clicks in place of its own
    handling, a hover fade of the knob's drawing opacity (published in the
    slider's "zorvVisualOpacity" property; the component's own alpha stays 1),
    and snapping that keeps a target knob off its LFO's own rate. It draws
    nothing itself: the knob's look-and-feel does. Message thread only. */
class ZorvSlider : public juce::Slider,
                   private juce::Timer
{
public:
    ZorvSlider();
    ~ZorvSlider() override;

    /** Called for a popup-menu click (right button, or left with Control); the
        slider then does nothing else, so the value never moves. */
    std::function<void()> onRightClick;

    /** Called for a left double-click. */
    std::function<void()> onLeftDoubleClick;

    /** Called when a drag or a wheel step is about to begin a gesture, before the
        slider's listeners (and with them a parameter attachment) hear of it. */
    std::function<void()> onGestureStarting;

    /** Sets the idle and hovered opacities (each limited to 0..1) and jumps to the
        one that matches where the mouse is now; the fade runs only when the two
        differ by more than 1e-4. */
    void setHoverOpacityProfile (float idleOpacity, float hoverOpacity);

    /** Whether a drag or wheel gesture of the slider's own is running. */
    bool isInGesture() const noexcept { return gestureRunning; }

    /** Which opacities are set and where the fade stands. */
    bool isHoverFadeEnabled() const noexcept { return hoverFadeEnabled; }
    float getCurrentOpacity() const noexcept { return currentOpacity; }
    bool isFading() const noexcept { return isTimerRunning(); }

    /** One fade tick, as the 8 ms timer runs it. */
    void timerCallback() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode) override;

    static constexpr int fadeIntervalMs = 8;
    static constexpr int fadeInSteps = 5;
    static constexpr int fadeOutSteps = 10;
    static constexpr int lastTargetIndex = 26;

private:
    void startedDragging() override;
    void stoppedDragging() override;
    void startFade (bool towardsHover);
    void publishOpacity();

    bool hoverFadeEnabled = false;
    float idleOpacity = 1.0f;
    float hoverOpacity = 1.0f;
    float currentOpacity = 1.0f;
    float fadeStartOpacity = 1.0f;
    float fadeTargetOpacity = 1.0f;
    int fadeStep = 0;
    int fadeSteps = 0;
    bool gestureRunning = false;
    bool pressSwallowed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvSlider)
};
