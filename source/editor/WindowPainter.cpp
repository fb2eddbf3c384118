/*
 * Paints the window's lowest layer from a WindowLook, keeping the costly, steady parts in a cached
 * image. paint turns size, display scale and fades into a Key and calls compose only when that key
 * differs from the last one; compose in turn reuses per-size copies of the backgrounds and of the
 * vignette. In the game look at the cat level, the moving effects, the vignette with its frames
 * and the crest are drawn live over the cached image. The title plate comes last.
 */
#include "editor/WindowPainter.h"

#include "BinaryData.h"
#include "controls/InterfaceFont.h"

#include <cmath>

namespace zorvel::editor
{
namespace
{
// Opaque, so the RGB buffers have defined pixels wherever a background is missing or only partly
// opaque.
const juce::Colour windowFill { 0xff03060f };

/** An alpha given as a fraction, as a byte. */
juce::uint8 alphaByte (float x) noexcept
{
    // The ends are settled before the cast, so a fraction outside 0..1 can't wrap round as a byte:
    // 1.2 gives 255, 0.5 gives 128.
    return x <= 0.0f ? (juce::uint8) 0 : x >= 1.0f ? (juce::uint8) 255 : (juce::uint8) juce::roundToInt (x * 255.0f);
}

// Floor rounds downwards, so negative input wraps too: -0.25 gives 0.75.
float frac (float x) noexcept { return x - std::floor (x); }

// Wrapping the hue lets callers add offsets freely; a hue of 0.9 plus 0.3 becomes 0.2.
juce::Colour hsb (float h, float s, float b, juce::uint8 alpha) { return juce::Colour (frac (h), s, b, alpha); }

/** x mod m for a positive m, never negative. */
int wrap (int x, int m) noexcept { return ((x % m) + m) % m; }

// An invalid image passes through unchanged, which later drawing treats as nothing to draw. An
// image that is already RGB is returned without a conversion.
juce::Image opaqueImage (juce::Image image)
{
    return image.isValid() && image.getFormat() != juce::Image::RGB ? image.convertedToFormat (juce::Image::RGB) : image;
}
} // namespace

void drawCoverImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area, float alpha)
{
    // Besides skipping useless work, this keeps the heights used as divisors below above zero.
    if (! image.isValid() || area.getWidth() <= 0 || area.getHeight() <= 0 || alpha <= 0.0001f)
        return;

    const double imageAspect = (double) image.getWidth() / (double) image.getHeight();
    const double areaAspect = (double) area.getWidth() / (double) area.getHeight();

    juce::Rectangle<int> source;
    if (imageAspect > areaAspect)
    {
        // The image is relatively wider, so its full height is kept and the sides are cut: 1600 x
        // 900 into a square area gives a source 900 wide starting at x 350.
        const int width = juce::roundToInt ((double) image.getHeight() * areaAspect);
        source = { (image.getWidth() - width) / 2, 0, width, image.getHeight() };
    }
    else
    {
        // The image is relatively taller or equal, so the full width is kept: 1000 x 1000 into 200
        // x 100 gives a source 500 high starting at y 250.
        const int height = juce::roundToInt ((double) image.getWidth() / areaAspect);
        source = { 0, (image.getHeight() - height) / 2, image.getWidth(), height };
    }

    // Restores the caller's opacity on return; otherwise later drawing would inherit this one.
    juce::Graphics::ScopedSaveState state (g);
    g.setOpacity (juce::jmin (1.0f, alpha));
    g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(), source.getX(), source.getY(),
                 source.getWidth(), source.getHeight(), false);
}

WindowBackgrounds WindowBackgrounds::loadEmbedded()
{
    // The image cache holds the decoded image; a copy converted to RGB belongs to the returned
    // struct, not to the cache.
    auto load = [] (const void* data, int size) { return opaqueImage (juce::ImageCache::getFromMemory (data, size)); };
    return { load (BinaryData::ZorvBackground_png, BinaryData::ZorvBackground_pngSize),
             load (BinaryData::WhiskelBackground_png, BinaryData::WhiskelBackground_pngSize),
             load (BinaryData::GyrabbleMaxBackground_png, BinaryData::GyrabbleMaxBackground_pngSize) };
}

//==============================================================================
bool WindowPainter::Key::operator== (const Key& o) const noexcept
{
    // Exact float comparison is intended, since the smallest change in a fade must be composed
    // again. The default key's fades of -1 can't match a key from paint, whose fades are limited
    // to 0..1.
    return pixelWidth == o.pixelWidth && pixelHeight == o.pixelHeight && whiskelFade == o.whiskelFade
           && gameBackgroundAlpha == o.gameBackgroundAlpha && withOverlay == o.withOverlay;
}

WindowPainter::WindowPainter (WindowBackgrounds images)
{
    // Images handed in by the caller may have another format, so they are converted here too;
    // those from loadEmbedded are already RGB and pass straight through.
    backgrounds.base = opaqueImage (std::move (images.base));
    backgrounds.cat = opaqueImage (std::move (images.cat));
    backgrounds.game = opaqueImage (std::move (images.game));
}

juce::Font WindowPainter::titleFont (bool catLevel)
{
    // paintTitlePlate measures with this font, so the label has to use it as well for the plate to
    // fit its text.
    return catLevel ? controls::interfaceFont (20.0f, juce::Font::bold) : controls::interfaceFont (13.2f);
}

juce::Image WindowPainter::scaledCopy (const juce::Image& source, juce::Image& cache, int pixelWidth, int pixelHeight)
{
    // A source that already has the pixel size needs no copy, and an invalid one goes back as it
    // is for drawCoverImage to ignore.
    if (! source.isValid() || (source.getWidth() == pixelWidth && source.getHeight() == pixelHeight))
        return source;

    // Only the size is checked, so a cache image must stay with one source. That holds because the
    // backgrounds are set in the constructor alone and each has its own cache member.
    if (! cache.isValid() || cache.getWidth() != pixelWidth || cache.getHeight() != pixelHeight)
    {
        // The pixels start undefined, which is fine because the fill below covers them all.
        cache = juce::Image (juce::Image::RGB, pixelWidth, pixelHeight, false);
        juce::Graphics g (cache);
        g.fillAll (windowFill);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        drawCoverImage (g, source, { pixelWidth, pixelHeight }, 1.0f);
    }
    return cache;
}

void WindowPainter::compose (const Key& key, int width, int height, float scale)
{
    ++compositions;
    const int pw = key.pixelWidth, ph = key.pixelHeight;

    // A change of fade reuses the buffer; only a new pixel size allocates one.
    if (! composed.isValid() || composed.getWidth() != pw || composed.getHeight() != ph)
        composed = juce::Image (juce::Image::RGB, pw, ph, false);

    // Each background scaled to the window once; the fade only blends them.
    juce::Graphics g (composed);
    g.fillAll (windowFill);
    const juce::Rectangle<int> all (pw, ph);
    // The cat image is laid over the already weakened base. At a fade of 0.25 the result is 0.25
    // cat, 0.5625 base and 0.1875 window fill.
    drawCoverImage (g, scaledCopy (backgrounds.base, scaledBase, pw, ph), all, 1.0f - key.whiskelFade);
    drawCoverImage (g, scaledCopy (backgrounds.cat, scaledCat, pw, ph), all, key.whiskelFade);
    // The test also keeps the game background from being scaled before it is first shown.
    if (key.gameBackgroundAlpha > 0.0f)
        drawCoverImage (g, scaledCopy (backgrounds.game, scaledGame, pw, ph), all, key.gameBackgroundAlpha);

    if (key.withOverlay)
    {
        // Both sizes are compared because frame insets are in points while the image is in pixels:
        // the same pixel size at another scale needs a different overlay.
        if (overlayWidth != width || overlayHeight != height || ! overlay.isValid() || overlay.getWidth() != pw
            || overlay.getHeight() != ph)
        {
            // Must start transparent, since the vignette and the lines are themselves translucent
            // and are blended over the backgrounds.
            overlay = juce::Image (juce::Image::ARGB, pw, ph, true);
            juce::Graphics og (overlay);
            // Lets the shared drawing code keep working in points while the image has physical
            // pixels.
            og.addTransform (juce::AffineTransform::scale (scale));
            paintVignetteAndFrames (og, width, height);
            overlayWidth = width;
            overlayHeight = height;
        }
        g.drawImageAt (overlay, 0, 0);
    }

    // Recorded after the drawing, so paint can tell that the image now matches this key.
    composedKey = key;
}

void WindowPainter::paint (juce::Graphics& g, int width, int height, const WindowLook& look)
{
    if (width <= 0 || height <= 0)
        return;

    ++paints;
    // Counts as whole only when the clip covers the full window; a partial repaint raises just the
    // first counter.
    if (g.getClipBounds().contains (juce::Rectangle<int> (width, height)))
        ++wholeWindowPaints;

    // The cached image is never coarser than one pixel per point and never finer than eight. A
    // window of 800 x 500 at 1.5 is composed at 1200 x 750.
    const float scale = juce::jlimit (1.0f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const bool gameVisuals = look.gameLook && look.catLevel;

    Key key;
    key.pixelWidth = juce::roundToInt ((float) width * scale);
    key.pixelHeight = juce::roundToInt ((float) height * scale);
    key.whiskelFade = juce::jlimit (0.0f, 1.0f, look.whiskelFade);
    // Everything that hides the game background maps to exactly 0, so changes of its fade while
    // hidden don't cause a new composition.
    key.gameBackgroundAlpha = look.gameLook && backgrounds.game.isValid() && look.maxBackgroundFade > 0.001f
                                  ? juce::jmin (1.0f, look.maxBackgroundFade) : 0.0f;
    // With game visuals running, the vignette has to lie over them, so it is left out of the
    // cached image and painted live below.
    key.withOverlay = ! gameVisuals;

    // Phase, hue and the flash counters aren't in the key; they change the live effects without
    // touching the cached image.
    if (! composed.isValid() || ! (key == composedKey))
        compose (key, width, height, scale);

    const juce::Rectangle<float> window (0.0f, 0.0f, (float) width, (float) height);
    // At a scale of 1 pixels and points coincide and a plain copy will do; otherwise the larger
    // image is fitted into the window's points.
    if (scale == 1.0f)
        g.drawImageAt (composed, 0, 0);
    else
        g.drawImage (composed, window);

    if (gameVisuals)
    {
        // Order matters: effects first, then the vignette darkening them, then the crest on top of
        // both.
        paintGameVisuals (g, width, height, look);
        paintVignetteAndFrames (g, width, height);
        paintCrest (g, width, height, look);
    }

    paintTitlePlate (g, look);
}

//==============================================================================
void WindowPainter::paintGameVisuals (juce::Graphics& g, int width, int height, const WindowLook& look)
{
    const int W = width, H = height;
    // The effects fade linearly over 120 ticks of the exit: tick 30 leaves 0.75, and from tick 120
    // on nothing of this factor remains.
    const float f = look.exitTransitionActive ? 1.0f - juce::jmin (1.0f, (float) look.exitTransitionTick / 120.0f) : 1.0f;
    const float I = juce::jlimit (0.0f, 1.0f, look.gyrabbleIntensity * f);
    const float w = std::sin (0.79f * look.gyrabblePhase) * (look.gyrabbleStrobe ? 1.0f : 0.45f);
    const float maxFade = look.maxBackgroundFade;
    const auto& cat = backgrounds.cat;
    const auto& game = backgrounds.game;

    // Shake: the backgrounds again, a little larger and offset.
    if (const int s = juce::roundToInt ((7.0f * I + 2.0f) * (0.65f * std::abs (w) + 0.35f)); s > 0)
    {
        // s lies between 1 and 9 pixels and grows each side of the area, so the offset shouldn't
        // uncover an edge: at full intensity and w of 1, s is 9 and dx is 5.
        const int dx = juce::roundToInt (5.0f * w * I);
        const int dy = juce::roundToInt (2.5f * std::cos (0.53f * look.gyrabblePhase) * I);
        const juce::Rectangle<int> r (dx - s, dy - s, juce::jmax (0, W + 2 * s), juce::jmax (0, H + 2 * s));
        const float a = 0.085f * I + 0.055f;
        drawCoverImage (g, cat, r, (1.0f - maxFade) * a);
        drawCoverImage (g, game, r, maxFade * a);
    }

    const int b = look.gyrabbleBarCount;
    const int wrapHeight = H < 2 ? 1 : H;

    // Slices: thin bands of the backgrounds shifted sideways.
    if (b > 0)
    {
        // Gives 4 to 8 slices, chosen by the bar count: 7 gives 6. Positions, heights and shifts
        // are likewise plain arithmetic on bar and slice, so the same look repaints identically.
        const int n = b % 5 + 4;
        for (int i = 0; i < n; ++i)
        {
            const int y = wrap (43 * b + 73 * i + juce::roundToInt (29.0f * look.gyrabblePhase), wrapHeight);
            const int sliceHeight = (b + 2 * i) % 13 + 3;
            const int r = (5 * b + 11 * i) % 24;
            // Even slices move left and odd ones right, by 5 to 28 points. With a bar count of 7,
            // slice 1 has r of 22 and moves 27 to the right.
            const int shift = i % 2 == 0 ? -(r + 5) : r + 5;

            // Each slice needs its own saved state; clip regions only shrink, so without it the
            // second band would be cut by the first.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (0, y, W, sliceHeight);
            drawCoverImage (g, cat, { shift, 0, W, H }, (1.0f - maxFade) * 0.68f * f);
            drawCoverImage (g, game, { shift, 0, W, H }, maxFade * 0.68f * f);
        }
    }

    // Tint, stronger while flashing; saturated by the spark amount.
    float a = (look.gyrabbleStrobe ? 0.195f : 0.15f) * f;
    if (look.gyrabbleFlashCount > 0 || look.gyrabbleHitFlash > 0)
        a += 0.13f;
    a = juce::jlimit (0.0f, 0.34f, a);
    const float m = juce::jlimit (0.0f, 2.0f, look.sparkAmount);
    // Two straight pieces meet at 0.82: an amount of 0 gives 0.35, 1 gives 0.82 and 2 gives 1.
    const float saturation = juce::jlimit (0.0f, 1.0f, m <= 1.0f ? 0.35f + 0.47f * m : 0.82f + 0.18f * (m - 1.0f));
    g.fillAll (hsb (look.gyrabbleHue, saturation, 1.0f, alphaByte (a)));

    // The opacity alternates between odd and even counts, so the white flickers as the count runs.
    if (look.gyrabbleFlashCount > 0)
        g.fillAll (juce::Colours::white.withAlpha (alphaByte (f * (look.gyrabbleFlashCount % 2 == 1 ? 0.09f : 0.0625f))));

    // Bars across the window.
    if (b > 0)
    {
        const int count = (b & 3) + 3;
        for (int j = 0; j < count; ++j)
        {
            g.setColour (hsb (look.gyrabbleHue + 0.22f + 0.13f * (float) j, 0.95f, 1.0f, 43));
            g.fillRect (0, wrap (37 * b + 71 * j, wrapHeight), W, (b + j) % 7 + 2);
        }
    }
}

void WindowPainter::paintVignetteAndFrames (juce::Graphics& g, int width, int height)
{
    const float W = (float) width, H = (float) height;

    // The radial gradient reaches its half-black end at the distance of the bottom corners. Its
    // centre lies above the middle, so the top corners stay a little lighter.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000), 0.5f * W, 0.4f * H, juce::Colour (0x80000000), 0.0f, H, true));
    g.fillRect (juce::Rectangle<float> (W, H));

    g.setColour (juce::Colour (0x577e58ff));
    // The limits at zero keep a window smaller than the insets from producing a negative size.
    g.drawRect (juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (0.0f, W - 2.0f), juce::jmax (0.0f, H - 2.0f)), 1.0f);
    g.setColour (juce::Colour (0x334be0ff));
    g.drawRect (juce::Rectangle<float> (3.0f, 3.0f, juce::jmax (0.0f, W - 6.0f), juce::jmax (0.0f, H - 6.0f)), 1.0f);
}

void WindowPainter::paintCrest (juce::Graphics& g, int width, int height, const WindowLook& look)
{
    const float W = (float) width, H = (float) height;

    const float e = look.exitTransitionActive ? juce::jlimit (0.0f, 1.0f, (float) look.exitTransitionTick / 60.0f) : 0.0f;
    // Eases in and out over the first 60 exit ticks. At tick 30 both e and q are 0.5, which puts
    // the crest 0.04 of the width to the right and 0.21 of the height up.
    const float q = e * e * (3.0f - 2.0f * e);
    const float cx = W * (0.5f + 0.08f * q);
    const float d = -0.42f * H * q;

    const float v = juce::jlimit (0.5f, 2.0f, look.sparkSpeed);
    // Speeds from 0.5 to 1 grow the crest from nothing to full size, 0.75 giving half; higher
    // speeds don't enlarge it.
    const float k = v >= 1.0f ? 1.0f : juce::jmin (1.0f, 2.0f * (v - 0.5f));
    if (k <= 0.001f)
        return;

    const float yB = 0.235f * H + d;
    // The tip rises from the base line by k times the full height, so the crest shrinks towards
    // its base: 0.2 of the window's height at k of 1, 0.1 at 0.5.
    const float yT = yB + k * (0.035f * H + d - yB);
    const float hw = 0.072f * W * k;
    const float hue = look.gyrabbleHue;

    juce::Path crest;
    crest.addTriangle (cx, yT, cx - hw, yB, cx + hw, yB);
    g.setGradientFill (juce::ColourGradient (hsb (hue, 0.9f, 1.0f, 245), cx, yT, hsb (hue + 0.3f, 0.9f, 0.92f, 245), cx, yB, false));
    g.fillPath (crest);
    g.setColour (juce::Colour (0xc2ffffff));
    g.strokePath (crest, juce::PathStrokeType (1.4f * k, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    // The stripes' range leaves 7 points free below the tip and 10 above the base, scaled with the
    // crest.
    const float stripeSpan = (yB - 10.0f * k) - (yT + 7.0f * k);
    for (int j = 0; j < 4; ++j)
    {
        const float t = 0.2f * (float) (j + 1);
        const float y = yT + 7.0f * k + t * stripeSpan;
        // The triangle widens linearly from tip to base, so the half width follows t; the factor
        // 0.82 keeps the ends inside the sides.
        const float a = 0.82f * t * hw;
        g.setColour (hsb (hue + 0.52f + 0.11f * (float) j, 0.78f, 1.0f, 199));
        g.drawLine (cx - a, y, cx + a, y + 3.0f * k, 3.0f * k);
    }

    // The minimum of 8 points applies before the scaling, so a shrinking crest still takes its
    // circles down with it.
    const float r = juce::jmax (0.018f * W, 8.0f) * k;
    g.setColour (hsb (hue + 0.62f, 0.72f, 1.0f, 87));
    g.fillEllipse (cx - r, yT - 0.55f * r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xf5e2ebff));
    g.fillEllipse (cx - 0.52f * r, yT - 0.08f * r, 1.04f * r, 1.04f * r);
}

void WindowPainter::paintTitlePlate (juce::Graphics& g, const WindowLook& look)
{
    if (! look.titleVisible)
        return;

    const auto font = titleFont (look.catLevel);
    const float textWidth = font.getStringWidthFloat (look.title);
    const float textHeight = font.getHeight();

    const float plateWidth = textWidth + (look.catLevel ? 10.0f : 7.0f);
    const float plateHeight = look.catLevel ? juce::jmax (textHeight + 4.0f, 16.0f) : juce::jmax (textHeight + 2.0f, 11.0f);
    // Centred on the label but sized by the text, so a wide label doesn't stretch the plate. Only
    // the plate is drawn here.
    const auto plate = juce::Rectangle<float> (plateWidth, plateHeight).withCentre (look.titleBounds.toFloat().getCentre());

    g.setColour (juce::Colour (look.catLevel ? 0xa8000000 : 0x94000000));
    g.fillRoundedRectangle (plate, look.catLevel ? 4.0f : 3.0f);
}
} // namespace zorvel::editor
