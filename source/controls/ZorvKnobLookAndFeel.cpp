/*
 * Draws a rotary slider as a cross-fade between a plain round knob and a cat head, with the mix,
 * colours and eye state read from the slider on each call. headPicture renders the upright head
 * with its glow into an image, drawRotarySlider turns a copy of it, and the eyes are drawn
 * directly on top. Both images are kept for reuse, but only one of each, so sliders sharing this
 * object with different sizes, outlines or angles replace each other's.
 */
#include "controls/ZorvKnobLookAndFeel.h"

#include "BinaryData.h"
#include "controls/KnobVisualProperties.h"

namespace
{
constexpr juce::uint32 svgBlack = 0xff000000;
constexpr juce::uint32 headGrey = 0xff3e4046;
constexpr juce::uint32 glowCyan = 0xff4be0ff;

// withAlpha replaces the alpha byte, so colours may be given with or without one.
juce::Colour rgbAt (juce::uint32 rgb, float alpha) { return juce::Colour (rgb).withAlpha (alpha); }

void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour colour)
{
    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (centre));
}

// The widest glow pass reaches this far beyond the head's square (points).
constexpr float glowMargin = 2.4f;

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

// The same data is parsed twice because replaceColour changes a drawable in place and head and
// glow need different colours. Missing or unreadable data leaves headDrawable null, and only the
// plain knob is then drawn.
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

// Returns the cached head when size, outline and pixel scale all match exactly, otherwise redraws
// it. headDrawable must not be null; drawRotarySlider checks that first. The reference is to the
// single cached image, so a later call may change what it shows.
const juce::Image& ZorvKnobLookAndFeel::headPicture (float headSize, juce::uint32 outlineColour, float pixelScale)
{
    if (headImage.isValid() && headImageSize == headSize && headImageOutline == outlineColour && headImagePixelScale == pixelScale)
        return headImage;

    if (glowDrawable != nullptr && (tintedGlowDrawable == nullptr || tintedGlowColour != outlineColour))
    {
        // Tinting starts from a fresh copy because replaceColour looks for glowCyan, which an
        // already tinted copy may no longer contain.
        tintedGlowDrawable = glowDrawable->createCopy();
        tintedGlowDrawable->replaceColour (juce::Colour (glowCyan), juce::Colour (outlineColour));
        tintedGlowColour = outlineColour;
        ++tintedGlowBuilds;
    }

    const float side = headSize + 2.0f * glowMargin;
    // Rounded up to whole pixels: a head of 40 at scale 2 has a side of 44.8 and needs 90 pixels.
    // The transform then uses 90 / 44.8, so the drawing fills the image exactly.
    const int pixels = juce::jmax (1, (int) std::ceil (side * pixelScale));
    headImage = juce::Image (juce::Image::ARGB, pixels, pixels, true);
    {
        juce::Graphics g (headImage);
        g.addTransform (juce::AffineTransform::scale ((float) pixels / side));
        const juce::Rectangle<float> head (glowMargin, glowMargin, headSize, headSize);

        if (tintedGlowDrawable != nullptr)
        {
            struct Pass { float margin, opacity; };
            // From widest and faintest to narrowest and strongest, so the glow fades outwards. The
            // widest pass just reaches the image border.
            for (const auto& pass : { Pass { glowMargin, 0.14f }, Pass { 1.9f, 0.22f }, Pass { 1.5f, 0.98f } })
                tintedGlowDrawable->drawWithin (g, grownSquare (head, pass.margin), juce::RectanglePlacement::centred, pass.opacity);
        }
        headDrawable->drawWithin (g, head, juce::RectanglePlacement::centred, 1.0f);
    }

    headImageSize = headSize;
    headImageOutline = outlineColour;
    headImagePixelScale = pixelScale;
    // The count tells drawRotarySlider that its turned copy is out of date.
    ++headPictureBuilds;
    return headImage;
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
    // Angles run clockwise from the top in radians, which is why the pointer direction below is
    // (sin, -cos): an angle of 0 points straight up.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const float m = look.catMix;
    const float o = look.visualOpacity;

    // At a mix of 0.5 both this knob and the head are drawn, each at half strength; at either end
    // the invisible one is skipped.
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
        // Wide faint strokes under a thin bright one make the pointer seem to glow.
        for (const auto& pass : passes)
        {
            g.setColour (rgbAt (look.alternate ? pass.alternate : pass.primary, pass.alpha * a));
            g.drawLine (pointer, pass.width);
        }
    }

    if (m <= 0.001f || headDrawable == nullptr)
        return;

    const float b = m * o;
    const float hs = 0.68f * d * look.visualScale;

    {
        // The head and its glow as one picture (drawn afresh only for a new size or colour),
        // turned to the angle once per new angle, and copied at whole device pixels.
        const float pixelScale = juce::jlimit (1.0f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        const auto& picture = headPicture (hs, look.outlineColour, pixelScale);
        // The diagonal of the square picture, so no angle cuts its corners, plus 2 pixels for the
        // fractional position. A 90-pixel picture needs 129.3, hence an image of 130.
        const float side = (float) picture.getWidth() * juce::MathConstants<float>::sqrt2 + 2.0f;
        const auto deviceCentre = c * pixelScale;
        // The corner falls on whole pixels and the lost fraction goes into centreInPicture: a
        // centre of 50.3 with a side of 129.3 gives a corner at -15 and an inner centre of 65.3.
        // The head keeps its exact place without the final copy being blurred.
        const juce::Point<float> topLeft (std::floor (deviceCentre.x - 0.5f * side), std::floor (deviceCentre.y - 0.5f * side));
        const auto centreInPicture = deviceCentre - topLeft;

        if (turnedForBuild != headPictureBuilds || turnedAngle != angle || turnedCentre != centreInPicture)
        {
            const int pixels = (int) std::ceil (side);
            turnedImage = juce::Image (juce::Image::ARGB, pixels, pixels, true);
            juce::Graphics tg (turnedImage);
            tg.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            // The order matters: the picture's middle goes to the origin, is turned there, then
            // moves to its place. Turning first would swing the head around its corner.
            tg.drawImageTransformed (picture, juce::AffineTransform::translation (-0.5f * (float) picture.getWidth(), -0.5f * (float) picture.getHeight())
                                                  .rotated (angle)
                                                  .translated (centreInPicture));
            turnedAngle = angle;
            turnedCentre = centreInPicture;
            turnedForBuild = headPictureBuilds;
        }

        juce::Graphics::ScopedSaveState pictureState (g);
        // Opacity is applied only at the copy, so a fade never forces the cached images to be
        // redrawn.
        g.setOpacity (b);
        g.drawImage (turnedImage, juce::Rectangle<float> (topLeft.x, topLeft.y, (float) turnedImage.getWidth(), (float) turnedImage.getHeight()) / pixelScale,
                     juce::RectanglePlacement::stretchToFit);
    }

    juce::Graphics::ScopedSaveState state (g);
    // The eyes are not part of the cached picture, so they need the same turn to stay on the face.
    g.addTransform (juce::AffineTransform::rotation (angle, c.x, c.y));
    const juce::Rectangle<float> head (c.x - hs * 0.5f, c.y - hs * 0.5f, hs, hs);

    // Eyes: lit while the alternate is exposed, while the editor flashes them, or by modulation.
    const float q = look.modAmount;
    if (! (look.alternate || look.eyeOverride || q > 0.001f))
        return;

    juce::uint32 eye = 0x46aaff;
    float e = 1.0f;
    // The override wins over modulation and keeps full strength, as e stays 1.
    if (look.eyeOverride)
        eye = look.eyeColour & 0xffffff;
    else if (q > 0.001f)
    {
        eye = look.alternate ? 0x46aaff : 0xff2dd2;
        // With q at 0.5 the strength moves between 0.225 and 0.5 as modPulse goes from 0 to 1;
        // weak modulation is held at 0.18.
        e = juce::jlimit (0.18f, 1.0f, q * (0.45f + 0.55f * look.modPulse));
    }

    const float u = hs * 5.2f / headViewSize;
    const auto core = juce::Colour (eye).withAlpha (1.0f).brighter (0.45f);
    for (const float eyeX : { firstEyeX, secondEyeX })
    {
        const juce::Point<float> centre (head.getX() + hs * eyeX / headViewSize, head.getY() + hs * eyeY / headViewSize);
        fillCircle (g, centre, (2.6f + 1.1f * e) * u, rgbAt (eye, 0.2f * b * e));
        fillCircle (g, centre, (1.8f + 0.7f * e) * u, rgbAt (eye, 0.62f * b * e));
        // The core never uses a strength below 0.45, so the eye stays visible when its halo is
        // nearly gone: at e = 0.18 and full opacity the core has 0.43, the inner halo 0.11.
        fillCircle (g, centre, 1.45f * u, core.withAlpha (0.96f * b * juce::jmax (e, 0.45f)));
    }
}
