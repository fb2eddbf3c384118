/*
 * Moves a blend between 0 (mono) and 1 (stereo) one tick at a time and tells the caller what to
 * change. A request or a changed parameter sets the target, step() advances the blend, and place()
 * turns a blend into knob positions without touching the state. After switchStereoOn or
 * averageIntoMono the caller must change the parameter before the next idle step, or step() sees a
 * mismatch and morphs back.
 */
#include "editor/DelayStereoMorph.h"

namespace zorvel::editor
{
namespace
{
constexpr float snap = 1.0e-4f;
constexpr int stereoFlashTicks = 17;

bool isMonoKnob (int knob) noexcept { return knob >= 13 && knob <= 16; }
} // namespace

void DelayStereoMorph::startAt (bool stereo) noexcept
{
    blend = target = stereo ? 1.0f : 0.0f;
    tick = 0;
    animating = false;
    toStereo = stereo;
}

void DelayStereoMorph::request (bool stereo) noexcept
{
    target = stereo ? 1.0f : 0.0f;
    animating = true;
    toStereo = stereo;
    tick = 0;
}

void DelayStereoMorph::resetToMono() noexcept
{
    startAt (false);
}

DelayStereoMorph::Step DelayStereoMorph::step (bool modeOn) noexcept
{
    Step s;
    int t = 0;
    // While a morph runs, modeOn is not compared with the target, so a parameter still holding the
    // old mode cannot reverse it. Either branch leaves tick at t + 1.
    if (animating)
    {
        t = tick++;
    }
    else
    {
        if ((modeOn ? 1.0f : 0.0f) == target)
            return s;
        target = modeOn ? 1.0f : 0.0f;
        toStereo = modeOn;
        animating = true;
        tick = 1;
    }
    s.ran = true;

    if (toStereo)
    {
        // On for t = 0-2, 7-10 and 15-16, off between and after.
        const bool flashOn = t < stereoFlashTicks && ((t + 1) / 4) % 2 == 0;
        s.eyeFlash = flashOn ? EyeFlash::on : EyeFlash::off;
        s.eyeColour = juce::Colour (blue);

        // From blend 0 the 30 steps run from tick 8 to tick 37; snap absorbs the rounding of the
        // repeated additions.
        if (tick >= growFromTick)
            blend = blend + stepSize >= 1.0f - snap ? 1.0f : blend + stepSize;

        if (blend >= 1.0f)
        {
            s.switchStereoOn = true;
            animating = false;
            s.eyeFlash = EyeFlash::off;
        }
        return s;
    }

    const float c = juce::jlimit (0.0f, 1.0f, 1.0f - blend);
    s.stereoOutline = c <= 0.0f ? juce::Colour (cyan) : c >= 1.0f ? juce::Colour (red) : juce::Colour (cyan).interpolatedWith (juce::Colour (red), c);

    blend = blend - stepSize <= snap ? 0.0f : blend - stepSize;
    if (blend > 0.0f)
        return s;

    // False when the parameter was already off, so a change made elsewhere averages nothing.
    s.averageIntoMono = modeOn;

    if (tick <= monoFlashUntilTick)
    {
        s.eyeFlash = EyeFlash::on;
        // The colour changes every ten ticks: 30-39 red, 40-49 blue.
        s.eyeColour = juce::Colour ((tick / 10) % 2 == 0 ? blue : red);
    }
    else
    {
        animating = false;
        s.eyeFlash = EyeFlash::off;
        s.restoreOutlines = true;
    }
    return s;
}

juce::Point<float> DelayStereoMorph::morphPoint (int knob, int windowWidth, int windowHeight) noexcept
{
    const bool left = knob == 13 || knob == 14 || knob == 17 || knob == 18 || knob == 21 || knob == 22;
    return { (left ? 0.45f : 0.55f) * (float) windowWidth, 0.277f * (float) windowHeight };
}

DelayStereoMorph::Placement DelayStereoMorph::place (int knob, juce::Rectangle<int> rest, float blend, int windowWidth, int windowHeight,
                                                     bool delayPageShown) noexcept
{
    const bool mono = isMonoKnob (knob);
    const float away = mono ? blend : 1.0f - blend;   // how far it has moved toward its point
    const auto point = morphPoint (knob, windowWidth, windowHeight);

    const int w = rest.getWidth(), h = rest.getHeight();
    // Halves are whole-number divisions here and below, so an odd width still lands exactly on the
    // rest position when away is 0.
    const float cx = (float) (rest.getX() + w / 2), cy = (float) (rest.getY() + h / 2);
    const int x = juce::roundToInt (cx + away * (point.x - cx)) - w / 2;
    const int y = juce::roundToInt (cy + away * (point.y - cy)) - h / 2;

    Placement p;
    p.bounds = { x, y, w, h };
    // Only the scale shrinks; the bounds keep their full size.
    p.visualScale = juce::jlimit (0.0f, 1.0f, 1.0f - away);
    p.visible = delayPageShown && p.visualScale > 0.001f;
    return p;
}
} // namespace zorvel::editor
