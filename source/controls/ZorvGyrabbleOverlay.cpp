/*
 * Paints layered screen effects purely from its public fields, with no randomness or stored state,
 * so equal values give an equal picture. Game effects go down first: frames, scanlines, blocks,
 * then tint. The exit flash comes last and depends only on exitProgress, so it also shows when
 * glitchActive is off.
 */
#include "controls/ZorvGyrabbleOverlay.h"

#include <cmath>

namespace
{
/** A fraction of full opacity as the colour byte: 0 at or below 0, 255 at or above 1,
    otherwise rounded to nearest with ties to even. */
juce::uint8 alphaByte (float fraction) noexcept
{
    if (fraction <= 0.0f)
        return 0;
    if (fraction >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (fraction * 255.0f);
}

juce::Colour rgbWithAlpha (juce::uint32 rgb, float alpha) noexcept
{
    // The mask drops any alpha in the colour number; opacity comes from the second argument alone.
    return juce::Colour ((juce::uint32) (rgb & 0x00ffffffu)).withAlpha (alphaByte (alpha));
}

float fractionalPart (float x) noexcept
{
    // Wraps a hue past the end of the circle: 1.05 becomes 0.05.
    return x - std::floor (x);
}

int positiveModulo (int value, int divisor) noexcept
{
    // In C++ the remainder takes the sign of the value, so -3 % 10 is -3; adding the divisor gives
    // 7. A negative phase would otherwise put blocks above the window.
    const int r = value % divisor;
    return r < 0 ? r + divisor : r;
}
} // namespace

ZorvGyrabbleOverlay::ZorvGyrabbleOverlay()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
}

void ZorvGyrabbleOverlay::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int rowsForPlacement = h < 2 ? 1 : h;

    if (glitchActive)
    {
        const float level = intensity;

        // Colour split: a cyan frame shifted left, a pink one shifted right.
        const float wobble = std::sin (1.73f * phase);
        // At full intensity the offset swings between 2 and 9 pixels. Each frame moves by its own
        // thickness, so one upright side lies outside the window and the other shows inside it.
        const int offset = juce::roundToInt ((7.0f * (0.5f * wobble + 0.5f) + 2.0f) * level);
        const int thickness = offset + 1 >= 2 ? offset + 1 : 1;
        const float frameAlpha = 0.08f * level + 0.05f;
        g.setColour (rgbWithAlpha (0x00eeff, frameAlpha));
        g.drawRect (-(offset + 1), 0, w, h, thickness);
        g.setColour (rgbWithAlpha (0xff18b0, frameAlpha));
        g.drawRect (offset + 1, 0, w, h, thickness);

        // Scanlines every four rows, starting from the phase.
        g.setColour (juce::Colours::black.withAlpha (alphaByte (0.028f * level + 0.018f)));
        for (int y = juce::roundToInt (std::fmod (9.0f * std::abs (phase), 4.0f)); y < h; y += 4)
            g.fillRect (0, y, w, 1);

        if (barCount > 0)
        {
            const float blockAlpha = 0.12f * level + 0.05f;
            const int columns = w / 5 < 2 ? 1 : w / 5;
            // Gives 4 to 9 blocks; a barCount of 8 gives 6.
            const int blocks = barCount % 6 + 4;
            for (int i = 0; i < blocks; ++i)
            {
                const int b = barCount;
                const int y = positiveModulo (41 * b + 67 * i + juce::roundToInt (31.0f * phase), rowsForPlacement);
                const int x = (7 * b + 19 * i) % columns;
                const int height = (b + 3 * i) % 10 + 2;
                // x stays below a fifth of the width, so a block normally spans over three fifths
                // of it.
                const int width = w - 2 * x < 2 ? 1 : w - 2 * x;
                g.setColour (rgbWithAlpha ((i + b) % 2 == 0 ? 0x19ebff : 0xff22c0, blockAlpha));
                g.fillRect (x, y, width, height);
            }
        }

        if (flashCount > 0 || hitFlashCount > 0)
        {
            g.setColour (juce::Colour (fractionalPart (hue + 0.1f), 0.58f, 1.0f, (juce::uint8) (hitFlashCount > 0 ? 33 : 19)));
            g.fillRect (0, 0, w, h);
        }
    }

    if (exitProgress > 0.0f)
    {
        // The sine peaks halfway: white opacity goes from 0.06 to 0.26 and back, the dark stripes
        // from 0 to 0.07 and back.
        const float s = std::sin (juce::MathConstants<float>::pi * exitProgress);
        g.setColour (juce::Colours::white.withAlpha (alphaByte (0.2f * s + 0.06f)));
        g.fillRect (0, 0, w, h);
        g.setColour (juce::Colours::black.withAlpha (alphaByte (0.07f * s)));
        for (int y = 0; y < h; y += 5)
            g.fillRect (0, y, w, 2);
    }
}
