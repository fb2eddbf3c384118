/*
 * Turns rectangles on the design grid into window coordinates. computeWindowLayout gathers the
 * whole set: it puts each page's knob group on the same four slots, gives the stereo delay knobs
 * their own places, picks the title strip for the level, then adds the orb, corner buttons and
 * score button. Nothing is kept between calls, so equal arguments give an equal layout. The score
 * button is derived from the logo and the top-right button, so those two must be filled in before
 * it.
 */
#include "editor/EditorLayout.h"

namespace zorvel::editor
{
namespace
{
struct DesignRect { float x, y, w, h; };

// The index is a knob's position in its page group, so index 1 is bottom-left and index 2
// top-right. Reordering these entries moves knobs on the pages that use them.
constexpr DesignRect slots[4] { { 68, 27, 72, 88 }, { 68, 130, 72, 88 }, { 330, 27, 72, 88 }, { 330, 130, 72, 88 } };

struct StereoRest { int knob; float x, y; };
// Grouped by side, left half first and then right, so the numbers don't run in sequence. The
// number is used directly as an index into WindowLayout::knobs.
constexpr StereoRest stereoRests[8] { { 17, 56, 34 }, { 18, 106, 34 }, { 21, 56, 137 }, { 22, 106, 137 },
                                      { 19, 318, 34 }, { 20, 368, 34 }, { 23, 318, 137 }, { 24, 368, 137 } };
constexpr float stereoKnobWidth = 48, stereoKnobHeight = 75;

juce::Rectangle<int> scaled (const DesignRect& r, int w, int h) { return scaledDesignRect (r.x, r.y, r.w, r.h, w, h); }
} // namespace

int normalisedUiScale (int percent)
{
    return percent == 100 || percent == 150 || percent == 200 ? percent : 100;
}

juce::Point<int> windowSizeForScale (int percent)
{
    // At 150 the width is 705 * 150 / 100 = 1057.5, which rounds to the even 1058, and the height
    // is exactly 531.
    const float p = (float) normalisedUiScale (percent);
    return { juce::roundToInt ((float) baseWindowWidth * p / 100.0f), juce::roundToInt ((float) baseWindowHeight * p / 100.0f) };
}

juce::Rectangle<int> scaledDesignRect (float x, float y, float width, float height, int windowWidth, int windowHeight)
{
    // The axes scale independently. At 705 x 354 both factors are 1.5, so { 68, 27, 72, 88 }
    // becomes x 102, y 40 (from 40.5), width 108 and height 132.
    const float sx = (float) windowWidth / (float) designWidth;
    const float sy = (float) windowHeight / (float) designHeight;
    return { juce::roundToInt (x * sx), juce::roundToInt (y * sy), juce::roundToInt (width * sx), juce::roundToInt (height * sy) };
}

juce::Rectangle<int> orbBounds (int windowWidth, int windowHeight, float whiskelFade)
{
    const float w = (float) windowWidth, h = (float) windowHeight;
    // One factor for both sides keeps the orb square when the window's proportions differ from the
    // grid's. At 705 x 354 it is 1.5, which gives a size of 186 and a top edge of 65 at fade 0 or
    // 15 at fade 1.
    const float s = juce::jmin (w / (float) designWidth, h / (float) designHeight);
    const int size = juce::roundToInt (124.0f * s);
    const float cx = 0.5f * w;
    const float cy = 0.445f * h + (0.306f * h - 0.445f * h) * whiskelFade;
    const float half = (float) size / 2.0f;
    return { juce::roundToInt (cx - half), juce::roundToInt (cy - half), size, size };
}

juce::Rectangle<int> knobSlot (int slot, int windowWidth, int windowHeight)
{
    return scaled (slots[juce::jlimit (0, 3, slot)], windowWidth, windowHeight);
}

WindowLayout computeWindowLayout (int W, int H, bool catLevel, float whiskelFade)
{
    WindowLayout l;
    l.logo = scaled ({ 151, 2, 168, 42 }, W, H);

    for (int page = 0; page < pageCount; ++page)
    {
        // MICROMOD has one group per source, all on the same four slots. Laying out every source
        // here gives each of those knobs a rest position whichever source is selected.
        const int sources = page == MICROMOD ? microModSourceCount : 1;
        for (int source = 0; source < sources; ++source)
        {
            const auto group = pageKnobGroup (page, source);
            for (size_t slot = 0; slot < group.size(); ++slot)
                l.knobs[(size_t) group[slot]] = knobSlot ((int) slot, W, H);
        }
    }

    // The page groups don't contain these knobs, so this loop is the only place where they get
    // their bounds.
    for (const auto& rest : stereoRests)
        l.knobs[(size_t) rest.knob] = scaled ({ rest.x, rest.y, stereoKnobWidth, stereoKnobHeight }, W, H);

    if (catLevel)
    {
        l.pageTitle = scaled ({ 176, 177, 118, 18 }, W, H);
        l.navButton = scaled ({ 160, 177, 150, 18 }, W, H);
    }
    else
    {
        l.pageTitle = l.navButton = scaled ({ 196, 180, 78, 12 }, W, H);
    }

    l.miniDisplay = scaled ({ 184, 194, 102, 34 }, W, H);
    // These three can share one rectangle because visibleWidgets shows them on different pages.
    l.filterTypeBox = l.microModSourceBox = l.dualityButton = scaled ({ 184, 197, 102, 28 }, W, H);
    // This button and the next split the same strip: 49 + a gap of 4 + 49 = 102 units.
    l.freeSyncButton = scaled ({ 184, 197, 49, 28 }, W, H);
    l.pingPongButton = scaled ({ 237, 197, 49, 28 }, W, H);

    l.orb = orbBounds (W, H, whiskelFade);

    // Corner buttons, sized from the width alone.
    const float s = (float) W / (float) baseWindowWidth;
    const int m = juce::roundToInt (15.0f * s), z = juce::roundToInt (38.0f * s);
    l.noDropButton = { m, H - (m + z), z, z };
    l.dragButton = { W - (m + z), H - (m + z), z, z };
    l.topLeftButton = { m, m, z, z };
    l.topRightButton = { W - (m + z), m, z, z };

    // The score sits halfway between the logo and the top-right page button.
    const float sx = (float) W / (float) designWidth, sy = (float) H / (float) designHeight;
    const int scoreWidth = juce::roundToInt (104.0f * sx);
    // At 705 x 354 the logo ends at 478 and the top-right button starts at 652, so the middle is
    // 565 and a score 156 wide starts at 487.
    const int scoreX = (l.logo.getRight() + l.topRightButton.getX()) / 2 - scoreWidth / 2;
    l.scoreButton = { scoreX, juce::roundToInt (3.0f * sy), scoreWidth, juce::roundToInt (20.0f * sy) };

    l.overlay = { 0, 0, W, H };
    return l;
}
} // namespace zorvel::editor
