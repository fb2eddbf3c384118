#include "controls/ZorvKnobLookAndFeel.h"

#include "BinaryData.h"
#include "controls/KnobVisualProperties.h"

namespace
{
constexpr juce::uint32 svgBlack = 0xff000000;
constexpr juce::uint32 headGrey = 0xff3e4046;
constexpr juce::uint32 glowCyan = 0xff4be0ff;

juce::Colour rgbAt (juce::uint32 rgb, float alpha) { return juce::Colour (rgb).withAlpha (alpha); }

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

juce::Rectangle<float> grownSquare (juce::Rectangle<float> square, float margin)
{
    const auto grown = square.expanded (margin);
    return { grown.getX(), grown.getY(), juce::jmax (0.0f, grown.getWidth()), juce::jmax (0.0f, grown.getHeight()) };
}
} // namespace

ZorvKnobLookAndFeel::ZorvKnobLookAndFeel()
    : ZorvKnobLookAndFeel (BinaryData::CatHead_svg, (size_t) BinaryData::CatHead_svgSize)
{
}

ZorvKnobLookAndFeel::ZorvKnobLookAndFeel (const void* catHeadSvg, size_t numBytes)
{
    if (catHeadSvg != nullptr && numBytes > 0)
    {
        headDrawable = juce::Drawable::createFromImageData (catHeadSvg, numBytes);
        glowDrawable = juce::Drawable::createFromImageData (catHeadSvg, numBytes);
    }

    if (headDrawable != nullptr)
        headDrawable->replaceColour (juce::Colour (svgBlack), juce::Colour (headGrey));
    if (glowDrawable != nullptr)
        glowDrawable->replaceColour (juce::Colour (svgBlack), juce::Colour (glowCyan));
}

ZorvKnobLookAndFeel::~ZorvKnobLookAndFeel()
{
    tintedGlowDrawable.reset();
    glowDrawable.reset();
    headDrawable.reset();
}

void ZorvKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto look = zorvel::controls::knobProperties::readKnobLook (slider);

    const juce::Rectangle<float> box ((float) x + 3.0f, (float) y + 3.0f, (float) juce::jmax (0, width - 6), (float) juce::jmax (0, height - 6));
    const float d = juce::jmin (box.getWidth(), box.getHeight());
    const float r = d * 0.5f;
    const auto c = box.getCentre();
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const float m = look.catMix;
    const float o = look.visualOpacity;

    if (1.0f - m > 0.001f)
    {
        const float a = (1.0f - m) * o;

        g.setColour (juce::Colours::black.withAlpha (0.45f * a));
        g.fillEllipse (box.translated (0.0f, 1.5f));

        g.setGradientFill (juce::ColourGradient (rgbAt (0x4b4d53, a), c.x - r, c.y - r, rgbAt (0x2a2b31, a), c.x + r, c.y + r, false));
        g.fillEllipse (box);

        g.setColour (juce::Colours::black.withAlpha (0.72f * a));
        g.drawEllipse (box, 1.0f);

        const auto inner = box.reduced (1.5f);
        g.setColour (rgbAt (0x7e58ff, 0.22f * a));
        g.drawEllipse (inner.withSize (juce::jmax (0.0f, inner.getWidth()), juce::jmax (0.0f, inner.getHeight())), 1.0f);

        const juce::Point<float> direction (std::sin (angle), -std::cos (angle));
        const juce::Line<float> pointer (c + direction * (0.48f * r), c + direction * (0.82f * r));
        struct Pass { float width; juce::uint32 primary, alternate; float alpha; };
        const Pass passes[] = { { 7.2f, 0xffffff, 0x4be0ff, 0.11f }, { 4.6f, 0xffffff, 0x4be0ff, 0.24f },
                                { 2.6f, 0xffffff, 0x4be0ff, 0.62f }, { 1.35f, 0xffffff, 0x76e7ff, 0.99f } };
        for (const auto& pass : passes)
        {
            g.setColour (rgbAt (look.alternate ? pass.alternate : pass.primary, pass.alpha * a));
            g.drawLine (pointer, pass.width);
        }
    }

    if (m <= 0.001f || headDrawable == nullptr)
        return;

    const float b = m * o;
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::rotation (angle, c.x, c.y));

    const float hs = 0.68f * d * look.visualScale;
    const juce::Rectangle<float> head (c.x - hs * 0.5f, c.y - hs * 0.5f, hs, hs);

    if (glowDrawable != nullptr)
    {
        if (tintedGlowDrawable == nullptr || tintedGlowColour != look.outlineColour)
        {
            tintedGlowDrawable = glowDrawable->createCopy();
            tintedGlowDrawable->replaceColour (juce::Colour (glowCyan), juce::Colour (look.outlineColour));
            tintedGlowColour = look.outlineColour;
            ++tintedGlowBuilds;
        }

        if (tintedGlowDrawable != nullptr)
        {
            struct Pass { float margin, opacity; };
            for (const auto& pass : { Pass { 2.4f, 0.14f }, Pass { 1.9f, 0.22f }, Pass { 1.5f, 0.98f } })
                tintedGlowDrawable->drawWithin (g, grownSquare (head, pass.margin), juce::RectanglePlacement::centred, pass.opacity * b);
        }
    }

    headDrawable->drawWithin (g, head, juce::RectanglePlacement::centred, b);

    // Eyes: lit while the alternate is exposed, while the editor flashes them, or by modulation.
    const float q = look.modAmount;
    if (! (look.alternate || look.eyeOverride || q > 0.001f))
        return;

    juce::uint32 eye = 0x46aaff;
    float e = 1.0f;
    if (look.eyeOverride)
        eye = look.eyeColour & 0xffffff;
    else if (q > 0.001f)
    {
        eye = look.alternate ? 0x46aaff : 0xff2dd2;
        e = juce::jlimit (0.18f, 1.0f, q * (0.45f + 0.55f * look.modPulse));
    }

    const float u = hs * 5.2f / headViewSize;
    const auto core = juce::Colour (eye).withAlpha (1.0f).brighter (0.45f);
    for (const float eyeX : { firstEyeX, secondEyeX })
    {
        const juce::Point<float> centre (head.getX() + hs * eyeX / headViewSize, head.getY() + hs * eyeY / headViewSize);
        fillCircle (g, centre, (2.6f + 1.1f * e) * u, rgbAt (eye, 0.2f * b * e));
        fillCircle (g, centre, (1.8f + 0.7f * e) * u, rgbAt (eye, 0.62f * b * e));
        fillCircle (g, centre, 1.45f * u, core.withAlpha (0.96f * b * juce::jmax (e, 0.45f)));
    }
}
