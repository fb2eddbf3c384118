/*
 * Paints the overlay alone into an image and checks single pixels against the figures its fields
 * should give. Each test sets the size and fields directly and paints once they are in place; no
 * timer or game state takes part. The glitch tests cover frames, scanlines, coloured blocks and
 * tint, and the last test covers the exit flash. Many sample points are chosen to miss the other
 * layers, so changing a row, column or size can bring a second layer into the reading.
 */
#include "WidgetTestSupport.h"
#include "controls/ZorvGyrabbleOverlay.h"

#include <gtest/gtest.h>

#include <cmath>

using zorvel::test::isBlank;
using zorvel::test::paintAlone;

namespace
{
/** Rows of one column whose pixel carries a block colour (strong red or blue, unlike
    the black scanlines), as runs of (first row, height). */
std::vector<std::pair<int, int>> colouredRuns (const juce::Image& image, int column)
{
    // Neighbouring coloured rows are joined into one run, so two blocks that touch would count as
    // one. Tests that count blocks therefore use a window 1000 rows high.
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        const auto c = image.getPixelAt (column, y);
        const bool coloured = c.getAlpha() > 0 && (c.getRed() > 120 || c.getBlue() > 120);
        if (! coloured)
            continue;
        if (! runs.empty() && runs.back().first + runs.back().second == y)
            ++runs.back().second;
        else
            runs.push_back ({ y, 1 });
    }
    return runs;
}

// Painting the colour and reading it back rounds it just as an image pixel is rounded, which
// allows exact comparison even at very low alpha.
juce::Colour filledWith (juce::Colour colour)
{
    juce::Image reference (juce::Image::ARGB, 1, 1, true);
    juce::Graphics (reference).fillAll (colour);
    return reference.getPixelAt (0, 0);
}
} // namespace

TEST (GyrabbleOverlay, StartsEmptyTransparentAndOutOfTheMousesWay)
{
    ZorvGyrabbleOverlay overlay;
    // Both start as true so that the call has to clear them.
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    EXPECT_FALSE (overlay.isOpaque());
    EXPECT_FALSE (overlay.wantsToBeVisible());
    overlay.setSize (120, 60);
    EXPECT_TRUE (isBlank (paintAlone (overlay)));
}

TEST (GyrabbleOverlay, DrawsNothingWhenNeitherGlitchNorExitRuns)
{
    juce::Random random (1234);
    for (int run = 0; run < 20; ++run)
    {
        ZorvGyrabbleOverlay overlay;
        overlay.setSize (40 + random.nextInt (300), 20 + random.nextInt (200));
        // Every field gets a random value except glitchActive and exitProgress, which alone may
        // make the overlay visible.
        overlay.hue = random.nextFloat();
        overlay.intensity = random.nextFloat();
        overlay.phase = 50.0f * random.nextFloat();
        overlay.barCount = random.nextInt (30);
        overlay.flashCount = random.nextInt (5);
        overlay.hitFlashCount = random.nextInt (5);
        EXPECT_TRUE (isBlank (paintAlone (overlay))) << run;
        EXPECT_FALSE (overlay.wantsToBeVisible());
    }
}

TEST (GyrabbleOverlay, QuietGlitchStillShowsFaintFramesAndScanlines)
{
    ZorvGyrabbleOverlay overlay;
    overlay.setSize (100, 40);
    overlay.glitchActive = true; // intensity 0, phase 0: offset 0, thickness 1, first scanline at row 0
    EXPECT_TRUE (overlay.wantsToBeVisible());
    const auto image = paintAlone (overlay);

    const auto cyan = image.getPixelAt (98, 2); // right edge of the frame shifted left by one
    EXPECT_EQ (cyan.getAlpha(), 13);          // 0.05 of full
    // At alpha 13 a stored colour channel has only 14 levels, about 20 apart once read back, so
    // the colours are checked by limits and not exactly.
    EXPECT_LT (cyan.getRed(), 40);
    EXPECT_GT (cyan.getBlue(), 220);
    const auto pink = image.getPixelAt (1, 2); // left edge of the frame shifted right by one
    EXPECT_EQ (pink.getAlpha(), 13);
    EXPECT_GT (pink.getRed(), 220);
    EXPECT_LT (pink.getGreen(), 60);
    EXPECT_EQ (image.getPixelAt (0, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (99, 2).getAlpha(), 0);

    EXPECT_EQ (image.getPixelAt (50, 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 4).getAlpha(), 5); // scanline at 0.018
    EXPECT_EQ (image.getPixelAt (50, 4).getRed(), 0);
}

TEST (GyrabbleOverlay, ScanlinesStartFromThePhaseEveryFourRows)
{
    juce::Random random (77);
    for (int run = 0; run < 25; ++run)
    {
        ZorvGyrabbleOverlay overlay;
        overlay.setSize (80, 61);
        overlay.glitchActive = true;
        overlay.intensity = random.nextFloat();
        overlay.phase = 20.0f * random.nextFloat() - 10.0f;
        const auto image = paintAlone (overlay);

        // Rows clear of the frames' top and bottom edges (at most 10 thick).
        const int first = juce::roundToInt (std::fmod (9.0f * std::abs (overlay.phase), 4.0f));
        // The phase counts without its sign: -1.2 gives 10.8, which leaves 2.8 after taking off
        // fours, so lines fall on rows 3, 7, 11 and so on. Column 40 is far from the frames' side
        // edges.
        for (int y = 10; y < 61 - 10; ++y)
        {
            const bool scanline = y >= first && (y - first) % 4 == 0;
            EXPECT_EQ (image.getPixelAt (40, y).getAlpha() > 0, scanline) << "run " << run << " row " << y;
        }
    }
}

TEST (GyrabbleOverlay, GlitchBlocksFollowTheBarCount)
{
    // A tall window keeps the blocks apart (67 rows between neighbours), so in the
    // middle column the coloured rows are the blocks plus the frames' top and bottom
    // edges.
    juce::Random random (2024);
    for (int run = 0; run < 30; ++run)
    {
        ZorvGyrabbleOverlay overlay;
        const int width = 40 + random.nextInt (300);
        const int height = 1000;
        overlay.setSize (width, height);
        overlay.glitchActive = true;
        overlay.intensity = random.nextFloat();
        overlay.phase = 10.0f * random.nextFloat();
        overlay.barCount = 1 + random.nextInt (200);
        const auto image = paintAlone (overlay);

        const int offset = juce::roundToInt ((3.5f * std::sin (1.73f * overlay.phase) + 5.5f) * overlay.intensity);
        const int frame = juce::jmax (1, offset + 1);
        // Rows are marked and not counted, because a block may fall on a frame edge or run into
        // it, and a row covered twice is still one coloured row.
        std::vector<bool> expected ((size_t) height, false);
        for (int y = 0; y < frame; ++y)
            expected[(size_t) y] = expected[(size_t) (height - 1 - y)] = true;

        const int b = overlay.barCount;
        for (int i = 0; i < b % 6 + 4; ++i)
        {
            // With 5 bars at phase 0 there are nine blocks: the first covers rows 205 to 211, the
            // second rows 272 to 281. A block's top wraps round at the window's height, but its
            // rows are cut off at the bottom edge and do not go on at the top.
            const int top = (41 * b + 67 * i + juce::roundToInt (31.0f * overlay.phase)) % height;
            for (int y = top; y < juce::jmin (height, top + (b + 3 * i) % 10 + 2); ++y)
                expected[(size_t) y] = true;
        }

        std::vector<bool> drawn ((size_t) height, false);
        for (const auto& [top, rows] : colouredRuns (image, width / 2))
            for (int y = top; y < top + rows; ++y)
                drawn[(size_t) y] = true;
        EXPECT_EQ (drawn, expected) << "run " << run << " bars " << b;

        // The first block's colour alternates with the bar count's parity.
        const int y0 = (41 * b + juce::roundToInt (31.0f * overlay.phase)) % height;
        // Skipped where the block starts on a frame edge, since the colours of both would mix
        // there.
        if (y0 >= frame && y0 < height - frame)
        {
            const auto c = image.getPixelAt (width / 2, y0);
            if (b % 2 == 0)
                EXPECT_LT (c.getRed(), 100) << run;
            else
                EXPECT_GT (c.getRed(), 150) << run;
        }
    }
}

TEST (GyrabbleOverlay, BarCountSixDrawsFourBlocksAndFiveDrawsNine)
{
    // The count is bars % 6 + 4, so it falls back to four at each multiple of six and is highest
    // just before one.
    for (const auto& [bars, blocks] : { std::pair { 6, 4 }, std::pair { 5, 9 }, std::pair { 12, 4 }, std::pair { 11, 9 } })
    {
        ZorvGyrabbleOverlay overlay;
        overlay.setSize (60, 1000);
        overlay.glitchActive = true;
        // At phase 0 these blocks stay clear of the edge rows 0 and 999; the closest, the ninth of
        // 11 bars, covers rows 987 to 993. Otherwise a block would join an edge and the count
        // would come out short.
        overlay.barCount = bars;
        // Less the two runs of the frames' top and bottom edges.
        EXPECT_EQ (colouredRuns (paintAlone (overlay), 30).size() - 2, (size_t) blocks) << bars;
    }
}

TEST (GyrabbleOverlay, NarrowWindowPutsEveryBlockAtTheLeftEdge)
{
    ZorvGyrabbleOverlay overlay;
    overlay.setSize (8, 1000);
    overlay.glitchActive = true; // intensity 0: one-pixel frames at columns 6 (cyan) and 1 (pink)
    overlay.barCount = 5;
    const auto image = paintAlone (overlay);
    // Column 0 lies outside the pink frame and column 7 outside the cyan one; both
    // meet all nine blocks.
    const auto left = colouredRuns (image, 0);
    const auto right = colouredRuns (image, 7);
    // At least nine and not exactly nine, because the top and bottom edges of the other frame also
    // cross each of these columns.
    EXPECT_GE (left.size(), 9u);
    EXPECT_EQ (left, right);
}

TEST (GyrabbleOverlay, TintUsesTheShiftedHueAndHitFlashesAreStronger)
{
    juce::Random random (99);
    for (int run = 0; run < 10; ++run)
    {
        const float hue = random.nextFloat();
        // The last case has both kinds of flash running: the stronger alpha of 33 replaces the 19
        // and is not added to it.
        for (const auto& [flashes, hits, alpha] : { std::tuple { 3, 0, 19 }, std::tuple { 0, 2, 33 }, std::tuple { 1, 1, 33 } })
        {
            ZorvGyrabbleOverlay overlay;
            overlay.setSize (50, 30);
            overlay.glitchActive = true;
            overlay.hue = hue;
            overlay.flashCount = flashes;
            overlay.hitFlashCount = hits;
            const auto image = paintAlone (overlay);
            // Brings the hue back into 0..1 after the shift, so 0.95 becomes 0.05.
            float shifted = hue + 0.1f;
            shifted -= std::floor (shifted);
            // Row 2 lies between the scanlines on rows 0 and 4 and below the one-pixel frame edge,
            // so the pixel holds the tint alone.
            EXPECT_EQ (image.getPixelAt (25, 2), filledWith (juce::Colour (shifted, 0.58f, 1.0f, (juce::uint8) alpha)))
                << "hue " << hue << " flashes " << flashes << " hits " << hits;
        }
    }
}

TEST (GyrabbleOverlay, ExitFlashPeaksHalfwayAndFadesToItsFloor)
{
    ZorvGyrabbleOverlay overlay;
    overlay.setSize (40, 30);
    overlay.exitProgress = 1.0f; // sin(pi) = 0: white at 0.06, stripes invisible
    EXPECT_TRUE (overlay.wantsToBeVisible());
    auto image = paintAlone (overlay);
    for (int y = 0; y < 30; ++y)
    {
        EXPECT_EQ (image.getPixelAt (20, y).getAlpha(), 15) << y;
        EXPECT_EQ (image.getPixelAt (20, y).getRed(), 255) << y;
    }

    overlay.exitProgress = 0.5f; // white at 0.26, black stripes at 0.07 on rows 0-1, 5-6, ...
    image = paintAlone (overlay);
    // Row 3 has no stripe and so shows the white alone: 0.26 * 255 is 66 after rounding.
    const auto plain = image.getPixelAt (20, 3);
    EXPECT_EQ (plain.getAlpha(), 66);
    EXPECT_EQ (plain.getRed(), 255);
    for (int y = 0; y < 30; ++y)
    {
        const bool stripe = y % 5 < 2;
        const auto c = image.getPixelAt (20, y);
        // Black at 0.07 over white at 0.26 leaves red near 198, well below the limit, while rows
        // without a stripe keep the full 255.
        if (stripe)
            EXPECT_LT (c.getRed(), 250) << y;
        else
            EXPECT_EQ (c, plain) << y;
    }
}
