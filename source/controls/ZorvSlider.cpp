#include "controls/ZorvSlider.h"

#include "controls/KnobVisualProperties.h"
#include "controls/PointerInput.h"

#include <cmath>

namespace properties = zorvel::controls::knobProperties;

ZorvSlider::ZorvSlider() = default;

ZorvSlider::~ZorvSlider()
{
    stopTimer();
}

void ZorvSlider::setHoverOpacityProfile (float idle, float hover)
{
    idleOpacity = juce::jlimit (0.0f, 1.0f, idle);
    hoverOpacity = juce::jlimit (0.0f, 1.0f, hover);
    hoverFadeEnabled = std::abs (idleOpacity - hoverOpacity) > 1.0e-4f;

    currentOpacity = fadeStartOpacity = fadeTargetOpacity = isMouseOver (false) ? hoverOpacity : idleOpacity;
    fadeStep = fadeSteps = 0;
    stopTimer();

    if (getAlpha() != 1.0f)
        setAlpha (1.0f);

    publishOpacity();
}

void ZorvSlider::publishOpacity()
{
    getProperties().set (properties::visualOpacity, (double) currentOpacity);
    repaint();
}

void ZorvSlider::startFade (bool towardsHover)
{
    if (! hoverFadeEnabled)
        return;

    fadeStartOpacity = currentOpacity; // a fade that reverses half-way goes on from where it stands
    fadeTargetOpacity = juce::jlimit (0.0f, 1.0f, towardsHover ? hoverOpacity : idleOpacity);
    fadeStep = 0;
    fadeSteps = towardsHover ? fadeInSteps : fadeOutSteps;
    startTimer (fadeIntervalMs);
}

void ZorvSlider::timerCallback()
{
    if (! hoverFadeEnabled || fadeSteps <= 0)
    {
        stopTimer();
        return;
    }

    ++fadeStep;
    const float t = juce::jlimit (0.0f, 1.0f, (float) fadeStep / (float) fadeSteps);
    const float s = t * t * (3.0f - 2.0f * t);
    currentOpacity = fadeStartOpacity + (fadeTargetOpacity - fadeStartOpacity) * s;
    publishOpacity();

    if (t >= 1.0f)
    {
        currentOpacity = fadeTargetOpacity;
        publishOpacity();
        stopTimer();
    }
}

void ZorvSlider::mouseEnter (const juce::MouseEvent& e)
{
    Slider::mouseEnter (e);
    startFade (true);
}

void ZorvSlider::mouseExit (const juce::MouseEvent& e)
{
    Slider::mouseExit (e);
    startFade (false);
}

void ZorvSlider::mouseDown (const juce::MouseEvent& e)
{
    pressSwallowed = false;

    if (zorvel::controls::isPopupMenuClick (e.mods))
    {
        pressSwallowed = true;
        if (onRightClick != nullptr)
            onRightClick();
        return;
    }

    // The second press of a double-click belongs to the reset that follows it: it
    // neither starts a drag from the old value nor opens a second gesture.
    if (e.mods.isLeftButtonDown() && e.getNumberOfClicks() >= 2)
    {
        pressSwallowed = true;
        return;
    }

    Slider::mouseDown (e);
}

void ZorvSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressSwallowed)
        Slider::mouseDrag (e);
}

void ZorvSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! pressSwallowed)
        Slider::mouseUp (e);
    pressSwallowed = false;
}

void ZorvSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The left double-click is the knob's reset; any other double-click is nothing
    // (the slider's own reset-to-default would bypass the knob's handling).
    if (e.mods.isLeftButtonDown() && onLeftDoubleClick != nullptr)
        onLeftDoubleClick();
}

double ZorvSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    const int disallowed = properties::readDisallowedLfoRate (*this);
    if (disallowed < 0 || juce::roundToInt (attemptedValue) != disallowed)
        return attemptedValue;

    // Step over the forbidden index in the direction of the gesture.
    int candidate = attemptedValue >= getValue() ? disallowed + 1 : disallowed - 1;
    if (candidate > lastTargetIndex)
        candidate = disallowed - 1;
    if (candidate < 0)
        candidate = disallowed + 1;
    return (double) candidate;
}

void ZorvSlider::startedDragging()
{
    gestureRunning = true;
    if (onGestureStarting != nullptr)
        onGestureStarting();
}

void ZorvSlider::stoppedDragging()
{
    gestureRunning = false;
}
