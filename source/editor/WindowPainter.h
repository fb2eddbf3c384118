#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the window paints beneath its widgets: the level backgrounds with their
    cross-fade, the game level's background effects, a vignette and two frame lines,
    the game crest, and the plate behind the page title. The parts that stay the same
    from paint to paint (backgrounds, vignette, frames) are composed once into an
    opaque image of the window's size and drawn again from there until the fade, the
    game background's opacity or the size changes. Message thread only. */
namespace zorvel::editor
{
/** Draws the image cover-fitted into the area (cropped about its centre to the area's
    aspect ratio) at the opacity; nothing for an invalid image, an empty area or an
    opacity of 0.0001 or less. */
void drawCoverImage (juce::Graphics&, const juce::Image&, juce::Rectangle<int> area, float alpha);

/** The three level backgrounds, opaque (converted to RGB when loaded). The game's may be invalid. */
struct WindowBackgrounds
{
    juce::Image base, cat, game;

    /** The embedded backgrounds through the class library's image cache. */
    static WindowBackgrounds loadEmbedded();
};

/** The values the window's own paint depends on. */
struct WindowLook
{
    float whiskelFade = 0.0f;      // 0 base look .. 1 cat look
    bool catLevel = false;         // the processor's level flag
    bool gameLook = false;         // the game level is on or its exit transition runs
    bool exitTransitionActive = false;
    int exitTransitionTick = 0;
    float maxBackgroundFade = 0.0f;
    float gyrabbleIntensity = 0.0f, gyrabblePhase = 0.0f, gyrabbleHue = 0.0f;
    bool gyrabbleStrobe = false;
    int gyrabbleFlashCount = 0, gyrabbleBarCount = 0, gyrabbleHitFlash = 0;
    float sparkAmount = 1.0f, sparkSpeed = 1.0f;   // raw parameter values, 1 when missing

    // The page-title plate: drawn when the label is visible.
    bool titleVisible = false;
    juce::Rectangle<int> titleBounds;
    juce::String title;
};

class WindowPainter
{
public:
    explicit WindowPainter (WindowBackgrounds backgrounds);

    /** Paints the window's own layer, width x height points, with the look. */
    void paint (juce::Graphics&, int width, int height, const WindowLook&);

    /** How often the composed layers were drawn afresh, how often the window's layer was
        painted, and how often over the whole window (for tests and benchmarks). */
    int getCompositionCount() const noexcept { return compositions; }
    int getPaintCount() const noexcept { return paints; }
    int getWholeWindowPaintCount() const noexcept { return wholeWindowPaints; }

    const WindowBackgrounds& getBackgrounds() const noexcept { return backgrounds; }

    /** The font the page title is drawn (and its plate measured) in at a level. */
    static juce::Font titleFont (bool catLevel);

private:
    struct Key
    {
        int pixelWidth = 0, pixelHeight = 0;
        float whiskelFade = -1.0f, gameBackgroundAlpha = -1.0f;
        bool withOverlay = false;
        bool operator== (const Key& other) const noexcept;
    };

    juce::Image scaledCopy (const juce::Image& source, juce::Image& cache, int pixelWidth, int pixelHeight);
    void compose (const Key&, int width, int height, float scale);
    void paintGameVisuals (juce::Graphics&, int width, int height, const WindowLook&);
    static void paintVignetteAndFrames (juce::Graphics&, int width, int height);
    static void paintCrest (juce::Graphics&, int width, int height, const WindowLook&);
    static void paintTitlePlate (juce::Graphics&, const WindowLook&);

    WindowBackgrounds backgrounds;
    juce::Image scaledBase, scaledCat, scaledGame, overlay;
    juce::Image composed;
    Key composedKey;
    int overlayWidth = 0, overlayHeight = 0;
    int compositions = 0, paints = 0, wholeWindowPaints = 0;
};
} // namespace zorvel::editor
