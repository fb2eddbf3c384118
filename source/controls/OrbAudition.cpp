/*
 * Handles the clicks of a round button and paints its overlays from a few shared fields. mouseDown
 * posts the request, sets the pulse and turns a running animation into a short fade. timerCallback
 * then decays the pulse, counts the fade or the animation down, and stops the timer when nothing
 * is left to move. paint only reads these fields, so each change to them needs a repaint.
 */
#include "controls/OrbAudition.h"

#include "controls/ControlContext.h"
#include "controls/InterfaceFont.h"
#include "controls/PointerInput.h"

#include <cmath>

namespace
{
// Applied once per 50 ms tick: 1, 0.62, 0.38 and so on, falling below pulseFloor at the tenth
// tick, about half a second after a click.
constexpr float pulseDecay = 0.62f;

// Eyes: size and centres as fractions of the orb area; the outer glow is four eye sizes wide.
constexpr float eyeSize = 0.075f;
constexpr float firstEyeX = 0.312f, secondEyeX = 0.688f, eyeHeight = 0.446f;
constexpr float eyeGlowDiameter = 4.0f;
constexpr float pulseFloor = 0.01f;

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

juce::Rectangle<float> nonNegative (juce::Rectangle<float> r)
{
    return r.withSize (juce::jmax (0.0f, r.getWidth()), juce::jmax (0.0f, r.getHeight()));
}
} // namespace

OrbAudition::OrbAudition (ZorvelAudioProcessor& p) : processor (p)
{
    setTooltip ("Orb: left-click auditions the current patch. Right-click is a secondary Panic / No Drop.");
}

OrbAudition::~OrbAudition() = default;

// Accepts only points inside the ellipse that fills the bounds, so clicks in the corners miss the
// orb. Offsets are scaled by the half sizes, which puts the rim at 1: in a 100 by 100 orb, (85,
// 85) gives 0.98 and hits, (86, 86) gives 1.04 and misses. The size check prevents a division by
// zero.
bool OrbAudition::hitTest (int x, int y)
{
    const float hw = (float) getWidth() * 0.5f, hh = (float) getHeight() * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f)
        return false;

    const float dx = ((float) x - hw) / hw, dy = ((float) y - hh) / hh;
    return dx * dx + dy * dy <= 1.0f;
}

void OrbAudition::mouseEnter (const juce::MouseEvent&)
{
    if (onHoverChanged != nullptr)
        onHoverChanged (true);
}

void OrbAudition::mouseExit (const juce::MouseEvent&)
{
    if (onHoverChanged != nullptr)
        onHoverChanged (false);
}

// Leaves animActive set, because paint still has to draw the shrinking disc; timerCallback clears
// it when the fade ends. Another click during the fade starts the five ticks again.
void OrbAudition::cancelAnimationByClick()
{
    if (! animActive)
        return;

    animFadingOut = true;
    fadeTicks = cancelFadeTicks;
    repaint();
}

void OrbAudition::mouseDown (const juce::MouseEvent& e)
{
    // Tested before the plain left button, because Control with the left button satisfies both
    // tests and must not start an audition.
    if (zorvel::controls::isPopupMenuClick (e.mods))
    {
        cancelAnimationByClick();

        if (onRightClick != nullptr)
            onRightClick();
        else
            zorvel::controls::postStopRequest (processor);

        // Without the rainbow setting this also wipes a ring still fading from an earlier left
        // click.
        pulse = rainbowEnabled ? 1.0f : 0.0f;
        if (rainbowEnabled && ! isTimerRunning())
            startTimer (tickIntervalMs);
    }
    else if (e.mods.isLeftButtonDown())
    {
        cancelAnimationByClick();
        zorvel::controls::postAuditionRequest (processor);
        pulse = 1.0f;
        if (! isTimerRunning())
            startTimer (tickIntervalMs);
        if (onLeftClick != nullptr)
            onLeftClick();
    }

    repaint();
}

// The pulse decays on every tick, also under an animation. A cancel fade goes before the normal
// countdown, and both return early, so the timer can stop only on a tick that handled neither.
void OrbAudition::timerCallback()
{
    pulse *= pulseDecay;

    if (animActive && animFadingOut)
    {
        // Starting from 5, the fifth tick finds 1 and ends the animation. animTicksLeft is not
        // counted meanwhile, so the hue and the blink phase stand still while the disc shrinks.
        if (fadeTicks-- <= 1)
        {
            animActive = animFadingOut = false;
            animTicksLeft = fadeTicks = 0;
            repaint();
        }
        repaint();
        return;
    }

    if (animActive && animTicksLeft > 0)
    {
        // The tick that finds 1 is the last: it leaves 0 and switches the animation off.
        if (animTicksLeft-- == 1)
            animActive = false;
        repaint();
        return;
    }

    if (pulse > pulseFloor)
        repaint();
    else
        stopTimer();
}

// Must use the same inset and fractions as paint, or a repaint would leave parts of the glow
// behind. For a 100 by 100 orb, w is 98.9 and the glow radius 14.8, so the area runs from x 16 to
// 84 and y 29 to 60.
juce::Rectangle<int> OrbAudition::getEyeArea() const
{
    const float w = juce::jmax (0.0f, (float) getWidth() - 1.1f), h = juce::jmax (0.0f, (float) getHeight() - 1.1f);
    const float glow = 0.5f * eyeGlowDiameter * eyeSize * w;
    const float top = 0.55f + eyeHeight * h - glow;
    return juce::Rectangle<float> (0.55f + firstEyeX * w - glow, top, (secondEyeX - firstEyeX) * w + 2.0f * glow, 2.0f * glow)
        .getSmallestIntegerContainer();
}

void OrbAudition::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> orb (0.55f, 0.55f, juce::jmax (0.0f, (float) getWidth() - 1.1f),
                                      juce::jmax (0.0f, (float) getHeight() - 1.1f));
    const float w = orb.getWidth(), h = orb.getHeight();

    if (pulse > pulseFloor)
    {
        const float glow = juce::jmin (0.65f, 0.52f * pulse);
        // These colour literals have no alpha byte and would be invisible without withAlpha. The
        // ring starts 3 pixels outside the orb at full pulse and closes in as the pulse decays.
        g.setColour (juce::Colour (0x4be0ff).withAlpha (0.3f * glow));
        g.drawEllipse (orb.expanded (3.0f * pulse), 5.0f);
        g.setColour (juce::Colour (0xe2ebff).withAlpha (glow));
        g.drawEllipse (orb, 1.1f);
    }

    if (showEyes && zorvel::controls::catLevelOrAbove (processor))
    {
        const float s = eyeSize * w;
        const float eyeY = 0.55f + eyeHeight * h;
        const auto outer = eyeColour.withAlpha ((juce::uint8) 0x33);
        const auto inner = eyeColour.withAlpha ((juce::uint8) 0x8c);
        const auto core = eyeColour.brighter (0.65f); // keeps the eye colour's alpha

        for (const float fraction : { firstEyeX, secondEyeX })
        {
            const juce::Point<float> centre (0.55f + fraction * w, eyeY);
            fillCircle (g, centre, eyeGlowDiameter * s, outer);
            fillCircle (g, centre, 2.3f * s, inner);
            fillCircle (g, centre, s, core);
        }
    }

    if (animActive && rainbowEnabled)
        paintAnimation (g, orb);
}

// Derives everything from the tick counters, so it can be repainted at any time without changing
// the animation. The disc and its text scale together about the orb's centre.
void OrbAudition::paintAnimation (juce::Graphics& g, juce::Rectangle<float> orb)
{
    const float w = orb.getWidth(), h = orb.getHeight();
    const int elapsed = juce::jmax (0, animLength - animTicksLeft);

    // Scale and opacity factor of the cancel fade: 3 ticks left give 0.6. It stays 1 in a normal
    // run.
    const float f = animFadingOut ? juce::jlimit (0.0f, 1.0f, (float) fadeTicks / (float) cancelFadeTicks) : 1.0f;
    // A normal run dims over its last seven ticks, from 0.875 down to 0.125; a cancel fade leaves
    // the dimming to f.
    const float e = animFadingOut || animTicksLeft > 7 ? 1.0f : (float) animTicksLeft * 0.125f;
    // Blinks with three ticks bright and three dim, a cycle of 300 ms.
    const float k = (elapsed / 3) % 2 == 0 ? 1.0f : 0.32f;
    const float a = juce::jlimit (0.0f, 1.0f, e * k * f);

    // The hue makes 2.8 turns from 0.94 to 3.74, and floor wraps it into 0..1: halfway through it
    // is 2.34, used as 0.34. A zero length takes the end value instead of dividing by zero.
    const float hue = animLength > 0 ? (1.0f - (float) animTicksLeft / (float) animLength) * 2.8f + 0.94f : 3.74f;
    const auto rainbow = juce::Colour::fromHSV (hue - std::floor (hue), 0.86f, 1.0f, 1.0f);

    const float aw = f * w, ah = f * h;
    const juce::Rectangle<float> area (0.55f + (w - aw) * 0.5f, 0.55f + (h - ah) * 0.5f, aw, ah);

    g.setColour (juce::Colours::black.withAlpha (0.58f * a));
    g.fillEllipse (nonNegative (area.reduced (0.045f * aw)));

    g.setColour (rainbow.withAlpha (0.22f * a));
    g.drawEllipse (nonNegative (area.reduced (0.055f * aw)), juce::jmax (0.8f, 4.0f * f));

    g.setColour (rainbow.withAlpha (0.94f * a));
    g.setFont (zorvel::controls::interfaceFont (juce::jmax (8.0f, 0.105f * aw), juce::Font::bold));

    const auto text = nonNegative (area.reduced (0.12f * aw, 0.2f * ah));
    const float tx = text.getX(), ty = text.getY(), tw = text.getWidth(), th = text.getHeight();

    // Positions and sizes are fractions of the text area, so the lines shrink with the disc;
    // minimumScale is how far a line may be squeezed horizontally to fit.
    struct Line { const char* words; float x, y, width, height, minimumScale; };
    const Line invite[] = { { "Are You", 0.0f, 0.0f, 1.0f, 0.32f, 0.78f },
                            { "A", 0.33f, 0.38f, 0.34f, 0.24f, 0.85f },
                            { "Gyrabble?", 0.0f, 0.61f, 1.0f, 0.39f, 0.72f } };
    const Line hint[] = { { "RIGHT CLICK", 0.0f, 0.0f, 1.0f, 0.34f, 0.72f },
                          { "TO", 0.26f, 0.38f, 0.48f, 0.24f, 0.72f },
                          { "RANDOMISE", 0.0f, 0.62f, 1.0f, 0.38f, 0.68f } };

    const Line* lines = inviteText ? invite : hint;
    for (int i = 0; i < 3; ++i)
    {
        const auto& line = lines[i];
        const juce::Rectangle<int> box (juce::roundToInt (tx + line.x * tw), juce::roundToInt (ty + line.y * th),
                                        juce::roundToInt (line.width * tw), juce::roundToInt (line.height * th));
        g.drawFittedText (line.words, box, juce::Justification::centred, 1, line.minimumScale);
    }
}
