// The editor in real windows: at its three sizes and at the base and cat levels, with
// screenshots saved for the README and pixel probes of the backgrounds and the knobs.

#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"
#include "window/WindowTestSupport.h"

#include <gtest/gtest.h>

using namespace zorvel;
using namespace zorvel::editor;

namespace
{
/** A processor at a level with its window open on the desktop. */
struct OpenWindow
{
    ZorvelAudioProcessor processor;
    std::unique_ptr<ZorvelAudioProcessorEditor> editor;

    OpenWindow (Level level, int scale)
    {
        ZorvelAudioProcessor::LevelSwitch change;
        change.target = level;
        processor.switchLevel (change);
        processor.apvts.state.setProperty ("uiScalePercent", scale, nullptr);

        editor.reset (dynamic_cast<ZorvelAudioProcessorEditor*> (processor.createEditor()));
        editor->setTopLeftPosition (30, 30);
        editor->addToDesktop (0);
        editor->setVisible (true);
        for (int i = 0; i < 40 && ! test::grabWindow (*editor).isValid(); ++i)
            test::pumpMessages (25);
        test::pumpMessages (300);   // the first paints
    }

    ~OpenWindow()
    {
        editor->removeFromDesktop();
        editor.reset();
        test::pumpMessages (20);
    }
};

/** What the background shows at a point: the artwork, darkened by the vignette. */
juce::Colour expectedBackground (const juce::Image& art, juce::Point<int> p, int width, int height)
{
    const auto source = art.getPixelAt (p.x * art.getWidth() / width, p.y * art.getHeight() / height);
    const juce::Point<float> centre (0.5f * (float) width, 0.4f * (float) height);
    const float reach = centre.getDistanceFrom ({ 0.0f, (float) height });
    const float shade = 1.0f - (128.0f / 255.0f) * juce::jmin (1.0f, p.toFloat().getDistanceFrom (centre) / reach);
    return juce::Colour ((juce::uint8) juce::roundToInt (source.getRed() * shade), (juce::uint8) juce::roundToInt (source.getGreen() * shade),
                         (juce::uint8) juce::roundToInt (source.getBlue() * shade));
}

::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tolerance)
{
    if (std::abs (actual.getRed() - expected.getRed()) <= tolerance && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
        && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not near " << expected.toDisplayString (false);
}
} // namespace

TEST (EditorWindow, OpensAtEverySizeAndLevelWithItsBackgroundAndKnobs)
{
    const auto art = WindowBackgrounds::loadEmbedded();

    for (const auto level : { Level::base, Level::cat })
        for (const int scale : { 100, 150, 200 })
        {
            const juce::String name = juce::String ("editor-") + (level == Level::base ? "base" : "cat") + "-" + juce::String (scale);
            SCOPED_TRACE (name);
            OpenWindow window (level, scale);
            auto& e = *window.editor;

            const auto size = windowSizeForScale (scale);
            EXPECT_EQ (test::windowSizeOnServer (e), size);
            const auto shot = test::grabWindow (e);
            ASSERT_TRUE (shot.isValid());
            ASSERT_EQ (shot.getWidth(), size.x);
            ASSERT_EQ (shot.getHeight(), size.y);
            test::saveScreenshot (shot, name);

            // The level's background beside the page buttons, clear of every widget.
            const auto& levelArt = level == Level::base ? art.base : art.cat;
            for (const auto fraction : { juce::Point<float> (0.03f, 0.5f), juce::Point<float> (0.5f, 0.985f), juce::Point<float> (0.97f, 0.62f) })
            {
                const auto p = juce::Point<int> (juce::roundToInt (fraction.x * (float) size.x), juce::roundToInt (fraction.y * (float) size.y));
                const auto seen = shot.getPixelAt (p.x, p.y);
                EXPECT_TRUE (near (seen, expectedBackground (levelArt, p, size.x, size.y), 12)) << p.toString();
                if (level == Level::base)
                    EXPECT_GT (seen.getBlue(), seen.getRed() + 8) << "night blue at " << p.toString();
                else
                    EXPECT_GT (seen.getRed(), seen.getGreen() + 8) << "violet at " << p.toString();
            }

            // The four MAIN knobs where the layout puts them: grey faces over the coloured bays.
            const auto layout = computeWindowLayout (size.x, size.y, level != Level::base, level != Level::base ? 1.0f : 0.0f);
            for (int n = 1; n <= 4; ++n)
            {
                auto& knob = e.knobs[n];
                ASSERT_EQ (knob.getBounds(), layout.knobs[(size_t) n]);
                const auto centre = knob.getPosition() + knob.slider.getBounds().getCentre();
                const auto face = shot.getPixelAt (centre.x, centre.y);
                const auto behind = expectedBackground (levelArt, centre, size.x, size.y);
                EXPECT_LT (face.getSaturation(), 0.3f) << "knob " << n << " " << face.toDisplayString (false);
                EXPECT_GT (behind.getSaturation(), 0.4f) << "knob " << n;
            }

            // Knobs of other pages are nowhere to be seen: the top-left slot shows knob 1.
            EXPECT_FALSE (e.knobs[33].isVisible());
        }
}

TEST (EditorWindow, AnIdleWindowRepaintsOnlyWhatChanges)
{
    OpenWindow window (Level::base, 100);
    auto& painter = window.editor->painter;

    // Until the window manager and the server have done with the new window (exposures).
    for (int settled = 0, last = -1; settled < 2 && last < 100;)
    {
        const int now = painter.getWholeWindowPaintCount();
        settled = now == last ? settled + 1 : 0;
        last = now;
        test::pumpMessages (300);
    }

    const int compositions = painter.getCompositionCount();
    const int wholeWindow = painter.getWholeWindowPaintCount();
    EXPECT_GE (wholeWindow, 1);

    test::pumpMessages (1500);
    EXPECT_EQ (painter.getCompositionCount(), compositions);
    EXPECT_EQ (painter.getWholeWindowPaintCount(), wholeWindow) << "nothing but the mini display's own area repaints";
    EXPECT_EQ (window.editor->getTimerInterval(), 100);
}

TEST (EditorWindow, TheCatLevelShowsTheCatHeadUnderTheOrb)
{
    OpenWindow window (Level::cat, 200);
    const auto shot = test::grabWindow (*window.editor);
    ASSERT_TRUE (shot.isValid());

    // Between the cat's eyes (where the orb would light them) the head is dark; the eyes show.
    const int eyeY = juce::roundToInt (0.277f * 708.0f);
    const auto between = shot.getPixelAt (705, eyeY);
    const auto eye = shot.getPixelAt (juce::roundToInt (0.45f * 1410.0f) - 14, eyeY);
    EXPECT_LT (between.getBrightness(), 0.12f);
    EXPECT_GT (eye.getBrightness(), between.getBrightness() + 0.15f);
    EXPECT_EQ (window.editor->orb.getBounds(), orbBounds (1410, 708, 1.0f));
}

//==============================================================================
namespace
{
/** The largest difference of a colour channel between two shots inside an area. */
int largestDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int largest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            largest = juce::jmax (largest, std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                  std::abs (p.getBlue() - q.getBlue()));
        }
    return largest;
}

/** The pixels of an area that differ between two shots by more than a few steps. */
int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            changed += largestDifference (a, b, { x, y, 1, 1 }) > 24 ? 1 : 0;
    return changed;
}
} // namespace

TEST (EditorWindowMotion, TheCatLevelMidBurst)
{
    OpenWindow window (Level::cat, 200);
    auto& e = *window.editor;
    const auto before = test::grabWindow (e);
    ASSERT_TRUE (before.isValid());

    e.sparkOverlay.random.setSeed (11);
    for (juce::int64 seed = 1; e.sparkOverlay.sparks.size() < 9; ++seed)
    {
        e.auditionRandom.setSeed (seed);
        e.startAuditionEyeAnimation();
    }
    test::pumpMessages (250);   // the sparks fly out of the eyes
    const auto shot = test::grabWindow (e);
    ASSERT_TRUE (shot.isValid());
    test::saveScreenshot (shot, "editor-cat-burst");

    EXPECT_FALSE (e.sparkOverlay.sparks.empty());
    EXPECT_GT (changedPixels (before, shot, e.getLocalBounds().withTrimmedBottom (e.getHeight() / 2)), 200)
        << "sparks and lit eyes are to be seen";
}

TEST (EditorWindowMotion, TheStereoDelayPage)
{
    OpenWindow window (Level::cat, 100);
    auto& e = *window.editor;
    e.setPage (Page::DELAY);
    e.requestDelayStereoMode (true);
    test::pumpMessages (1200);   // about 37 ticks of 16 ms, and the paints

    EXPECT_GE (window.processor.apvts.getRawParameterValue ("delayStereoMode")->load(), 0.5f);
    const auto shot = test::grabWindow (e);
    ASSERT_TRUE (shot.isValid());
    test::saveScreenshot (shot, "editor-cat-delay-stereo");

    const auto layout = computeWindowLayout (e.getWidth(), e.getHeight(), true, 1.0f);
    for (int n = 13; n <= 24; ++n)
    {
        auto& knob = e.knobs[n];
        EXPECT_EQ (knob.isVisible(), n >= 17) << n;
        if (n < 17)
            continue;
        EXPECT_EQ (knob.getBounds(), layout.knobs[(size_t) n]) << n;
        const auto centre = knob.getPosition() + knob.slider.getBounds().getCentre();
        EXPECT_LT (shot.getPixelAt (centre.x, centre.y).getSaturation(), 0.3f) << "a grey face at knob " << n;
    }
}

TEST (EditorWindowMotion, TheAboutOverlayTakesTheKeysAndEscapeClosesIt)
{
    for (const auto level : { Level::cat, Level::game })
    {
        OpenWindow window (level, 150);
        auto& e = *window.editor;
        e.openAboutOverlay();
        test::pumpMessages (300);
        ASSERT_TRUE (e.aboutOverlay.isShowing());
        EXPECT_TRUE (e.aboutOverlay.hasKeyboardFocus (true));

        const auto shot = test::grabWindow (e);
        ASSERT_TRUE (shot.isValid());
        test::saveScreenshot (shot, level == Level::game ? "editor-about-game" : "editor-about");
        const auto corner = shot.getPixelAt (e.getWidth() / 2, e.getHeight() - 4);
        EXPECT_LT (corner.getBrightness(), 0.35f) << "the window is dimmed behind the panel";

        ASSERT_NE (e.getPeer(), nullptr);
        e.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (e.aboutOverlay.isVisible());
    }
}

TEST (EditorWindowMotion, EyesThatGoOutLeaveNoGlowBehind)
{
    OpenWindow window (Level::cat, 200);
    auto& e = *window.editor;
    window.processor.apvts.state.setProperty ("sparksOn", false, nullptr);
    window.processor.apvts.getParameter ("waveform")->setValueNotifyingHost (0.0f);
    test::pumpMessages (200);
    const auto before = test::grabWindow (e);
    ASSERT_TRUE (before.isValid());

    const auto glow = e.orb.getEyeArea().getIntersection (e.orb.getLocalBounds()) + e.orb.getPosition();
    e.startAuditionEyeAnimation();
    test::pumpMessages (60);
    const auto lit = test::grabWindow (e);
    ASSERT_TRUE (lit.isValid());
    EXPECT_GT (largestDifference (before, lit, glow), 60) << "the eyes shine";
    e.repaint();   // the whole window while they shine (a fade step does this): every glow is drawn

    test::pumpMessages (900);   // the blink is over after 24 ticks
    ASSERT_FALSE (e.eyeAnimationActive);
    const auto after = test::grabWindow (e);
    ASSERT_TRUE (after.isValid());
    EXPECT_LE (largestDifference (before, after, glow.expanded (4)), 3) << "no faint arcs stay where the glow was";
}
