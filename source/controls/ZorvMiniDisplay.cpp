/*
 * Plots a pitch trajectory over a waveform trace and turns mouse drags on the plot into parameter
 * changes. A press records the start values and opens host gestures on the time and curve
 * parameters, each drag event writes one of them from the distance since the press, and the
 * release closes the gestures and files the edit for undo. Separately, a timer compares the
 * present parameter values with those last painted and asks for a repaint when they differ. The
 * start values and the two parameter pointers belong to one drag and have to stay unchanged until
 * it ends.
 */
#include "controls/ZorvMiniDisplay.h"

#include "controls/PointerInput.h"
#include "processor/PluginProcessor.h"

#include <cmath>

namespace
{
constexpr int divisionCount = 19;
constexpr float shortestDropTime = 0.05f;
constexpr float longestDropTime = 30.0f;
constexpr int pixelsPerDivision = 18;
constexpr float pixelsPerDoubling = 120.0f;
constexpr float pixelsPerCurveUnit = 90.0f;
constexpr int tracePoints = 72;

// Runs from 0 to 1 with level ends: 0.25 gives 0.15625 and 0.5 gives 0.5. The input is not limited
// here, so callers pass 0..1.
float smoothstep (float q) noexcept
{
    return (3.0f - 2.0f * q) * q * q;
}

/** The folding of the folded sine: a triangle of period 4 between -1 and 1. */
float fold (float x) noexcept
{
    // fmod keeps the sign of its input, so a negative remainder is moved up by one period: -1
    // becomes 3 and folds to 0, the same as for an input of 3.
    float r = std::fmod (x, 4.0f);
    if (r < 0.0f)
        r += 4.0f;
    return r <= 2.0f ? r - 1.0f : 3.0f - r;
}

// Takes the value in the parameter's own units and converts it, because the host is notified in
// 0..1. A null parameter is skipped.
void writeValue (juce::RangedAudioParameter* parameter, float value)
{
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}
} // namespace

ZorvMiniDisplay::ZorvMiniDisplay (ZorvelAudioProcessor& p)
    : processor (p)
{
    setTooltip ("Mini display: drag horizontally for Drop Time/Sync Time, vertically for Drop Curve. "
                "Right-click for Init, Factory/User presets, UI Size and About.");
    startTimer (repaintIntervalMs);
}

ZorvMiniDisplay::~ZorvMiniDisplay()
{
    stopTimer();

    // A display destroyed in the middle of a drag still closes the host gestures it
    // opened, so the host does not wait for them for ever.
    if (dragging)
    {
        endGestures();
        flushEditsToUndoHistory();
    }
}

float ZorvMiniDisplay::parameterValue (const char* id, float fallback) const
{
    if (const auto* value = processor.apvts.getRawParameterValue (id))
        return value->load();
    return fallback;
}

void ZorvMiniDisplay::flushEditsToUndoHistory()
{
    // The parameter tree hands parameter changes to the undo manager only when it
    // copies them into its state; copying the state does that now.
    processor.apvts.copyState();
}

void ZorvMiniDisplay::endGestures()
{
    // Clearing the pointers together with the flag makes a second call harmless, and each gesture
    // begun at the press is ended once.
    if (timeParameter != nullptr)
        timeParameter->endChangeGesture();
    if (curveParameter != nullptr)
        curveParameter->endChangeGesture();
    timeParameter = nullptr;
    curveParameter = nullptr;
    dragging = false;
}

//==============================================================================
void ZorvMiniDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (zorvel::controls::isPopupMenuClick (e.mods))
    {
        if (onRightClick != nullptr)
            onRightClick();
        return;
    }

    // A further press during a drag is ignored, so the gestures are not begun twice and the start
    // values stay those of the first press.
    if (! e.mods.isLeftButtonDown() || dragging)
        return;

    // The drag is measured from these values rather than from the previous event, so rounding does
    // not add up and returning to the press point along an axis restores that axis's start value.
    dragStartPosition = e.getPosition();
    startCurve = parameterValue ("curve", -0.75f);
    startDropTime = parameterValue ("dropTime", 2.43f);
    startDivision = juce::roundToInt (parameterValue ("dropDivision", 6.0f));

    timeIsDivision = parameterValue ("dropSync", 0.0f) >= 0.5f;
    curveParameter = processor.apvts.getParameter ("curve");
    timeParameter = processor.apvts.getParameter (timeIsDivision ? "dropDivision" : "dropTime");

    // Earlier edits are filed under their own step first; the whole drag, whichever
    // way it goes, is then one step of its own.
    flushEditsToUndoHistory();
    processor.undoManager.beginNewTransaction ("Mini display drag");

    if (curveParameter != nullptr)
        curveParameter->beginChangeGesture();
    if (timeParameter != nullptr)
        timeParameter->beginChangeGesture();
    dragging = true;
}

void ZorvMiniDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || e.mods.isRightButtonDown() || e.mods.isCtrlDown())
        return;

    const auto delta = e.getPosition() - dragStartPosition;

    // The longer axis picks the parameter, and a tie goes to time. From 6, 36 pixels to the right
    // give division 8; without sync, 120 pixels double a time of 2.43 to 4.86. If the longer axis
    // changes during the drag, the other parameter keeps the value last written.
    if (std::abs (delta.x) >= std::abs (delta.y))
    {
        // The formula follows the parameter taken at the press, even when automation
        // switches the sync in the middle of the drag.
        if (timeIsDivision)
            writeValue (timeParameter, (float) juce::jlimit (0, divisionCount - 1,
                                                             startDivision + juce::roundToInt ((float) delta.x / (float) pixelsPerDivision)));
        else
            writeValue (timeParameter, juce::jlimit (shortestDropTime, longestDropTime,
                                                     startDropTime * std::pow (2.0f, (float) delta.x / pixelsPerDoubling)));
    }
    else
    {
        // Screen y grows downwards, so dragging up raises the curve: 45 pixels up from -0.75 gives
        // -0.25.
        writeValue (curveParameter, juce::jlimit (-1.0f, 1.0f, startCurve - (float) delta.y / pixelsPerCurveUnit));
    }
}

void ZorvMiniDisplay::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    // The gestures end first, then the flush puts the drag's last values into the transaction
    // opened at the press.
    endGestures();
    flushEditsToUndoHistory();
}

ZorvMiniDisplay::DrawnValues ZorvMiniDisplay::currentValues() const
{
    // The shape is limited to the six families, but the waveform is not, since paint takes numbers
    // from 10 up from another source.
    return { juce::jlimit (0, 5, juce::roundToInt (parameterValue ("dropShape", 0.0f))),
             juce::roundToInt (parameterValue ("waveform", 0.0f)), parameterValue ("curve", -0.75f) };
}

bool ZorvMiniDisplay::drawnValuesChanged() const
{
    // The painted shape starts at -1, which currentValues cannot return, so this is true until the
    // first paint.
    return ! (currentValues() == painted);
}

void ZorvMiniDisplay::timerCallback()
{
    if (isShowing() && drawnValuesChanged())
        repaint();
}

//==============================================================================
float ZorvMiniDisplay::trajectoryTravel (int shape, float curve, float t)
{
    const float c = juce::jlimit (-1.0f, 1.0f, curve);
    // A curve of 0 gives exponent 1, a straight line; 1 gives about 5.66, a late drop, and -1
    // about 0.18, an early one.
    const float exponent = juce::jmax (0.08f, std::pow (2.0f, 2.5f * c));
    const float q = juce::jmin (1.0f, t);
    // The sine is zero at both ends, so the bend shifts the middle of the path and leaves its
    // start and end in place.
    const float bend = 0.12f * c * std::sin (juce::MathConstants<float>::pi * q);

    switch (juce::jlimit (0, 5, shape))
    {
        case 0:  return std::pow (q, exponent);
        case 1:  return q;
        // Shapes 2, 3 and 5 are shapes 0, 1 and 4 turned upside down.
        case 2:  return 1.0f - std::pow (q, exponent);
        case 3:  return 1.0f - q;
        case 4:  return juce::jlimit (0.0f, 1.0f, smoothstep (q) + bend);
        default: return juce::jlimit (0.0f, 1.0f, 1.0f - smoothstep (q) - bend);
    }
}

float ZorvMiniDisplay::waveTrace (int waveform, float t)
{
    const float cycles = 4.0f * t;
    // The phase within the present cycle: t = 0.3 is 1.2 cycles, so 0.2. At t = 1 it wraps to 0.
    const float phi = cycles - std::floor (cycles);
    const float a = juce::MathConstants<float>::twoPi * phi;

    switch (juce::jlimit (0, 9, waveform))
    {
        case 0:  return std::sin (a);
        case 1:  return 1.0f - 4.0f * std::abs (phi - 0.5f);
        case 2:  return 2.0f * phi - 1.0f;
        case 3:  return phi < 0.5f ? 1.0f : -1.0f;
        // Depends on the phase alone, so this jagged trace is the same in each cycle and at each
        // paint.
        case 4:  return std::sin (8.0f * std::sin (71.0f * phi) + 123.456f * phi);
        case 5:  return phi < 0.25f ? 1.0f : -1.0f;
        case 6:  return phi < 0.125f ? 1.0f : -1.0f;
        // The offset of 1 centres the result, as fold(1) is 0. The input peaks at 3.35, past the
        // fold's top at 2, and comes back down to -0.35.
        case 7:  return fold (2.35f * std::sin (a) + 1.0f);
        case 8:  return juce::jlimit (-1.0f, 1.0f, 0.76f * std::sin (a) + 0.32f * std::sin (2.0f * a));
        default: return juce::jlimit (-1.0f, 1.0f, 0.72f * std::sin (a) + 0.28f * std::sin (3.0f * a));
    }
}

void ZorvMiniDisplay::paint (juce::Graphics& g)
{
    // One pixel less than the component, with the half-pixel offset below, puts the one-pixel
    // border on whole pixels.
    const float w = (float) juce::jmax (0, getWidth() - 1);
    const float h = (float) juce::jmax (0, getHeight() - 1);
    const juce::Rectangle<float> frame (0.5f, 0.5f, w, h);

    g.setColour (juce::Colour (0xe60c111d));
    g.fillRoundedRectangle (frame, 2.0f);

    if (h > 4.0f)
    {
        g.setColour (juce::Colour (0x337e58ff));
        // Three lines at the quarters of the width, close to the boundaries of the trace's four
        // cycles.
        for (int k = 1; k <= 3; ++k)
            g.drawVerticalLine ((int) (0.5f + (float) k * w / 4.0f), 2.5f, h - 1.5f);
    }

    if (w > 4.0f)
    {
        g.setColour (juce::Colour (0x1f4be0ff));
        g.drawHorizontalLine (juce::roundToInt (h / 2.0f + 0.5f), 2.5f, w - 1.5f);
    }

    // Stored before drawing and then used for it, so the timer compares against what this paint
    // really shows.
    painted = currentValues();
    const int shape = painted.shape;
    const int wave = painted.wave;
    const float curve = painted.curve;
    const float centre = h / 2.0f + 0.5f;

    juce::Path trajectory, trace;
    for (int i = 0; i < tracePoints; ++i)
    {
        // Dividing by one less than the number of points makes the last t exactly 1.
        const float t = (float) i / (float) (tracePoints - 1);
        const float x = 3.5f + t * (w - 6.0f);
        const juce::Point<float> drop (x, 3.5f + trajectoryTravel (shape, curve, t) * (h - 6.0f));
        const float s = wave >= 10 ? processor.getCatSampleDisplayValue (wave, t) : waveTrace (wave, t);
        // Minus, because a positive sample goes up on the screen; a full swing takes a fifth of
        // the height to either side of the centre.
        const juce::Point<float> wavePoint (x, centre - 0.2f * h * s);

        if (i == 0)
        {
            trajectory.startNewSubPath (drop);
            trace.startNewSubPath (wavePoint);
        }
        else
        {
            trajectory.lineTo (drop);
            trace.lineTo (wavePoint);
        }
    }

    const auto stroke = [] (float width) { return juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt); };
    // The trace is stroked first, so the trajectory's wide faint glow and its narrow bright line
    // both lie over it.
    g.setColour (juce::Colour (0x9ee2ebff));
    g.strokePath (trace, stroke (1.0f));
    g.setColour (juce::Colour (0x477e58ff));
    g.strokePath (trajectory, stroke (3.0f));
    g.setColour (juce::Colour (0xeb4be0ff));
    g.strokePath (trajectory, stroke (1.1f));

    g.setColour (juce::Colour (0x9e4be0ff));
    g.drawRoundedRectangle (frame, 2.0f, 1.0f);
}
