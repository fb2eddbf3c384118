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
        if (editor != nullptr)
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

namespace
{
/** The class library's popup menu windows on the desktop, top level only. */
std::vector<juce::Component*> menuWindows()
{
    std::vector<juce::Component*> found;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* c = juce::Desktop::getInstance().getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
            found.push_back (c);
    return found;
}
} // namespace

TEST (EditorWindow, TheDisplayMenuOpensAtTheMiniDisplayAndItsDismissChangesNothing)
{
    OpenWindow window (Level::cat, 100);
    auto& e = *window.editor;
    auto& p = window.processor;
    const float dropTime = p.apvts.getRawParameterValue ("dropTime")->load();
    e.setPage (Page::REVERB);
    ASSERT_TRUE (e.miniDisplay.isShowing());
    p.apvts.state.setProperty ("someoneElsesKey", 1, &p.undoManager); // an undoable step
    ASSERT_TRUE (menuWindows().empty());

    // A menu stays open only while the program has the keyboard focus (there is no window
    // manager to give it).
    e.toFront (true);
    for (int i = 0; i < 40 && ! juce::Process::isForegroundProcess(); ++i)
        test::pumpMessages (25);
    ASSERT_TRUE (juce::Process::isForegroundProcess());

    // The mini display's right-click, as the window system delivers it.
    auto& display = e.miniDisplay;
    const auto rightClick = [&display]
    {
        const auto now = juce::Time::getCurrentTime();
        const auto centre = display.getLocalBounds().getCentre().toFloat();
        display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                             juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier),
                                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &display, &display, now,
                                             centre, now, 1, false));
    };
    rightClick();
    juce::Component* menu = nullptr;
    for (int i = 0; i < 40 && menu == nullptr; ++i)
    {
        test::pumpMessages (25);
        const auto shown = menuWindows();
        menu = shown.empty() ? nullptr : shown.front();
    }
    ASSERT_NE (menu, nullptr) << "no menu window came up";
    test::pumpMessages (300); // its first paint

    // Nine rows at the cat level (Init, Save, Load, the game item, Sparks, UI Size, About and two
    // separators), beside the mini display.
    const auto menuArea = menu->getScreenBounds();
    const auto displayArea = display.getScreenBounds();
    EXPECT_EQ (menu->getNumChildComponents(), 9);
    EXPECT_GE (menuArea.getWidth(), 150) << "the hover item's width";
    EXPECT_LT (std::abs (menuArea.getX() - displayArea.getX()), displayArea.getWidth());
    EXPECT_TRUE (menuArea.getY() >= displayArea.getBottom() - 2 || menuArea.getBottom() <= displayArea.getY() + 2) << menuArea.toString();

    const auto shot = test::grabScreenArea (e.getScreenBounds().getUnion (menuArea).expanded (4));
    ASSERT_TRUE (shot.isValid());
    test::saveScreenshot (shot, "display-menu-cat");

    // The menu is drawn dark in the window's popup colours.
    const auto menuShot = test::grabWindow (*menu);
    ASSERT_TRUE (menuShot.isValid());
    int dark = 0, total = 0;
    for (int y = 0; y < menuShot.getHeight(); y += 3)
        for (int x = 0; x < menuShot.getWidth(); x += 3, ++total)
            dark += menuShot.getPixelAt (x, y).getBrightness() < 0.3f ? 1 : 0;
    EXPECT_GT (dark, total * 6 / 10);

    // Dismissed without a hover: the patch, its undo history and the page stay, the menu is gone.
    juce::PopupMenu::dismissAllActiveMenus();
    for (int i = 0; i < 40 && (! menuWindows().empty() || e.displayMenu->presetBrowser().snapshot().active); ++i)
        test::pumpMessages (25);
    EXPECT_TRUE (menuWindows().empty());
    EXPECT_EQ (p.apvts.getRawParameterValue ("dropTime")->load(), dropTime);
    EXPECT_EQ (e.page, Page::REVERB);
    EXPECT_TRUE (p.undoManager.canUndo());
    EXPECT_FALSE (e.displayMenu->presetBrowser().snapshot().active);

    // The window closes while the menu is open: the menu goes with it, and its late result
    // finds nobody.
    rightClick();
    for (int i = 0; i < 40 && menuWindows().empty(); ++i)
        test::pumpMessages (25);
    ASSERT_FALSE (menuWindows().empty());
    window.editor->removeFromDesktop();
    window.editor.reset();
    for (int i = 0; i < 40 && ! menuWindows().empty(); ++i)
        test::pumpMessages (25);
    EXPECT_TRUE (menuWindows().empty());
    EXPECT_EQ (p.apvts.getRawParameterValue ("dropTime")->load(), dropTime);
}

TEST (EditorWindow, TheGameLevelWithSparksScoreAndOverlay)
{
    OpenWindow window (Level::cat, 100);
    auto& e = *window.editor;
    const auto cat = test::grabWindow (e);
    ASSERT_TRUE (cat.isValid());

    e.setGyrabbleModeFromMenu (true);
    ASSERT_EQ (e.currentLevel(), Level::game);
    window.processor.apvts.state.setProperty ("gyrabbleCurrentScore", 4004, nullptr);
    e.gyrabblePresetLoaded();   // the score as a chosen preset brings it, shown at once

    // A burst thrown from the orb's eyes, slow and long-lived, so that it is in the picture.
    std::vector<ZorvSparkOverlay::Spark> burst;
    juce::Random random (14);
    const auto eyes = e.orb.getBounds().toFloat().getCentre();
    for (int i = 0; i < 40; ++i)
    {
        ZorvSparkOverlay::Spark spark;
        spark.origin = spark.position = eyes + juce::Point<float> (random.nextFloat() * 120.0f - 60.0f, random.nextFloat() * 40.0f);
        spark.velocity = { random.nextFloat() * 60.0f - 30.0f, random.nextFloat() * 40.0f - 20.0f };
        spark.colour = juce::Colour::fromHSV (random.nextFloat(), 0.9f, 1.0f, 1.0f);
        spark.lifetime = 30.0f;
        spark.size = 2.0f;
        spark.maxBounces = 9;
        burst.push_back (spark);
    }
    e.gyrabbleBurstThrown (e.sparkOverlay.addBurst (burst), true);   // a large one: hit flashes and bars

    test::pumpMessages (600);   // game ticks at 16 ms
    const auto shot = test::grabWindow (e);
    ASSERT_TRUE (shot.isValid());
    test::saveScreenshot (shot, "window-game-100");

    EXPECT_EQ (e.getTimerInterval(), 16);
    EXPECT_TRUE (e.gyrabbleOverlay.isVisible());
    EXPECT_TRUE (e.scoreButton.isVisible());
    EXPECT_FALSE (e.sparkOverlay.sparks.empty());
    EXPECT_GT (e.getIndexOfChildComponent (&e.gyrabbleOverlay), e.getIndexOfChildComponent (&e.sparkOverlay));
    EXPECT_GT (e.getIndexOfChildComponent (&e.scoreButton), e.getIndexOfChildComponent (&e.gyrabbleOverlay));

    // The game's tint lies over the whole window: a patch of background left of the knobs
    // (no text, no knob) shows a colour it did not have at the cat level.
    double difference = 0.0;
    int probes = 0;
    for (int y = 150; y < 200; y += 5)
        for (int x = 20; x < 60; x += 5, ++probes)
        {
            const auto a = cat.getPixelAt (x, y), b = shot.getPixelAt (x, y);
            difference += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
        }
    EXPECT_GT (difference / probes, 12.0);
}

TEST (EditorWindow, TheScoreButtonAsksForThePlayerNameInAnAlertWindow)
{
    auto modalWindow = [] { return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()); };

    OpenWindow window (Level::cat, 100);
    auto& e = *window.editor;
    e.setGyrabbleModeFromMenu (true);
    test::pumpMessages (50);

    e.scoreButton.onClick();
    test::pumpMessages (50);
    juce::Component::SafePointer<juce::AlertWindow> alert (modalWindow());
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Gyrabble Score");
    auto* field = alert->getTextEditor ("name");
    ASSERT_NE (field, nullptr);

    // What is kept of a typed name: no control characters, at most 24 characters, no blanks around it.
    field->setText (juce::String ("  Mit") + juce::String::charToString (0x07) + "tens and a very long family name  ");
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    test::pumpMessages (100);
    EXPECT_EQ (alert, nullptr);
    EXPECT_EQ (window.processor.apvts.state["gyrabblePlayerName"].toString(), "Mittens and a very long");

    // The window closed while the dialog is open: the dialog goes on alone and its answer changes nothing.
    e.scoreButton.onClick();
    test::pumpMessages (50);
    alert = modalWindow();
    ASSERT_NE (alert, nullptr);
    window.editor->removeFromDesktop();
    window.editor.reset();
    alert->getTextEditor ("name")->setText ("Felix");
    alert->exitModalState (1);
    test::pumpMessages (100);
    EXPECT_EQ (window.processor.apvts.state["gyrabblePlayerName"].toString(), "Mittens and a very long");
    window.editor.reset (dynamic_cast<ZorvelAudioProcessorEditor*> (window.processor.createEditor()));   // for the fixture's closing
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
    // About 37 ticks of 16 ms, and the paints; a slow build (the sanitizers') takes longer.
    test::pumpMessages (1200);
    for (int waited = 0; waited < 20000 && (e.delayMorph.animating || e.delayMorph.blend < 1.0f); waited += 100)
        test::pumpMessages (100);
    test::pumpMessages (200);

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
