/*
 * Sends mouse events straight to the handlers of the logo and the icon button, then renders the
 * components to images and probes single pixels. A sound request from the logo arrives as a flag
 * in the processor, while ordinary clicks arrive through callbacks, so the tests can tell the two
 * routes apart. The logo's title and sound slot follow the level set on the processor. The last
 * test reads the embedded SVG texts themselves, because recolouring an icon depends on the exact
 * colours written in them.
 */
#include "BinaryData.h"
#include "ControlsTestSupport.h"
#include "controls/ZorvIconButton.h"
#include "controls/ZorvLogo.h"

#include <gtest/gtest.h>

#include <regex>

using zorvel::Level;
using zorvel::test::mouseEvent;

namespace
{
// Reads the flag and clears it in one atomic step, so the next press is judged without a leftover
// request.
bool cueRequested (ZorvelAudioProcessor& p, int slot) { return p.oneShotRequests[(size_t) slot].exchange (false); }

// Turns embedded image data into a drawable that the caller owns; JUCE returns null if it cannot
// read the data.
std::unique_ptr<juce::Drawable> icon (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, (size_t) size);
}
} // namespace

TEST (ZorvLogo, TitleAndLogoSoundFollowTheLevel)
{
    ZorvelAudioProcessor processor;
    ZorvLogo logo (processor);
    logo.setBounds (0, 0, 200, 50);
    int clicks = 0;
    logo.onClick = [&] { ++clicks; };

    struct Case { Level level; const char* title; int cue; };
    // The slot changes from base to cat but not from cat to game, although the title does.
    for (const auto& c : { Case { Level::base, "Zorvel", 0 }, Case { Level::cat, "Whiskel", 1 }, Case { Level::game, "Gyrabble", 1 } })
    {
        zorvel::test::setLevel (processor, c.level);
        EXPECT_EQ (logo.titleText(), c.title);

        // Both slots are checked after a press, so a request sent to the wrong one is caught too.
        // These presses must not count as clicks.
        for (const auto mods : { zorvel::test::rightButton, zorvel::test::controlLeft })
        {
            logo.mouseDown (mouseEvent (logo, { 10.0f, 10.0f }, mods));
            EXPECT_TRUE (cueRequested (processor, c.cue)) << c.title;
            EXPECT_FALSE (cueRequested (processor, 1 - c.cue)) << c.title;
        }
    }
    EXPECT_EQ (clicks, 0);

    logo.mouseDown (mouseEvent (logo, { 10.0f, 10.0f }, zorvel::test::leftButton));
    logo.mouseDown (mouseEvent (logo, { 10.0f, 10.0f }, zorvel::test::middleButton));
    EXPECT_EQ (clicks, 1);
    EXPECT_FALSE (cueRequested (processor, 0) || cueRequested (processor, 1));

    // The lettering is drawn (no text is compared, only that something glows in the middle).
    const auto image = zorvel::test::snapshot (logo);
    // Row 25 is the middle of the 50 pixel height. The loop above ended at the game level, so this
    // image shows that title and serves as the reference for the comparison at the end.
    int lit = 0;
    for (int x = 0; x < 200; ++x)
        lit += image.getPixelAt (x, 25).getAlpha() > 0 ? 1 : 0;
    EXPECT_GT (lit, 40);

    // Drawn once per title and size: the game level's title is a new picture, a repaint is not.
    const int builds = logo.getLetteringBuildCount();
    zorvel::test::snapshot (logo);
    EXPECT_EQ (logo.getLetteringBuildCount(), builds);
    zorvel::test::setLevel (processor, Level::cat);
    // Kept before the resize, so it has the same 200 by 50 pixels as the reference image.
    const auto cat = zorvel::test::snapshot (logo);
    EXPECT_EQ (logo.getLetteringBuildCount(), builds + 1);
    logo.setBounds (0, 0, 400, 100);
    zorvel::test::snapshot (logo);
    EXPECT_EQ (logo.getLetteringBuildCount(), builds + 2);
    int differing = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x)
            differing += cat.getPixelAt (x, y) != image.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 200) << "another title, another lettering";
}

TEST (ZorvIconButton, ClicksHoverAndAccentColour)
{
    ZorvIconButton button (icon (BinaryData::Paw_svg, BinaryData::Paw_svgSize));
    button.setBounds (0, 0, 48, 48);
    int left = 0, right = 0;
    button.onClick = [&] { ++left; };
    button.onRightClick = [&] { ++right; };

    button.mouseDown (mouseEvent (button, { 5.0f, 5.0f }, zorvel::test::leftButton));
    button.mouseDown (mouseEvent (button, { 5.0f, 5.0f }, zorvel::test::controlLeft)); // a left click here
    button.mouseDown (mouseEvent (button, { 5.0f, 5.0f }, zorvel::test::rightButton));
    button.mouseDown (mouseEvent (button, { 5.0f, 5.0f }, zorvel::test::middleButton));
    // Of the four presses, plain left and control-left count as left and one counts as right; the
    // middle button reaches neither callback.
    EXPECT_EQ (left, 2);
    EXPECT_EQ (right, 1);

    // The paw's pad, drawn in the accent colour at 0.92 opacity while not hovered.
    const juce::Point<int> pad { 24, 33 };
    auto image = zorvel::test::snapshot (button);
    auto pixel = image.getPixelAt (pad.x, pad.y);
    // 0.92 * 255 is 234.6. The colour check then forces full alpha, so it compares the hue without
    // the opacity.
    EXPECT_NEAR (pixel.getAlpha(), 0.92f * 255.0f, 2.0f);
    EXPECT_TRUE (zorvel::test::coloursClose (pixel.withAlpha ((juce::uint8) 0xff), juce::Colour (ZorvIconButton::defaultAccent)));
    // This point is 21 pixels left of the centre, beside the paw, so it stays empty until the
    // hover highlight covers it.
    EXPECT_EQ (image.getPixelAt (3, 24).getAlpha(), 0);

    button.mouseEnter (mouseEvent (button, {}, {}));
    image = zorvel::test::snapshot (button);
    EXPECT_EQ (image.getPixelAt (pad.x, pad.y).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (3, 24).getAlpha(), 0x1f); // the round hover highlight
    button.mouseExit (mouseEvent (button, {}, {}));
    EXPECT_FALSE (button.isHovered());

    button.setAccentColour (juce::Colour (0xffff8800));
    pixel = zorvel::test::snapshot (button).getPixelAt (pad.x, pad.y);
    EXPECT_TRUE (zorvel::test::coloursClose (pixel.withAlpha ((juce::uint8) 0xff), juce::Colour (0xffff8800)));
    // The second change starts from an icon that is already orange. Replacing the colour from the
    // SVG file again would find no match, so the button has to work from the colour now in use.
    button.setAccentColour (juce::Colour (0xff00ff00));
    pixel = zorvel::test::snapshot (button).getPixelAt (pad.x, pad.y);
    EXPECT_TRUE (zorvel::test::coloursClose (pixel.withAlpha ((juce::uint8) 0xff), juce::Colour (0xff00ff00)));
}

TEST (ZorvIconButton, WithoutAnIconStillShowsItsHighlight)
{
    ZorvIconButton button (nullptr);
    button.setBounds (0, 0, 30, 30);
    button.mouseDown (mouseEvent (button, { 5.0f, 5.0f }, zorvel::test::leftButton)); // no callbacks: nothing
    button.mouseEnter (mouseEvent (button, {}, {}));
    const auto image = zorvel::test::snapshot (button);
    // The tolerance of 8 allows for premultiplied storage: at alpha 31, one stored step is about
    // 255 / 31 = 8 colour steps.
    EXPECT_TRUE (zorvel::test::coloursClose (image.getPixelAt (15, 15), juce::Colour (ZorvIconButton::defaultAccent).withAlpha ((juce::uint8) 0x1f), 8));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST (Icons, AreColouredOnlyInTheTwoColoursTheInterfaceReplaces)
{
    // replaceColour matches exact, opaque colours: no other colour, no opacity, no style sheet.
    const std::pair<const char*, int> icons[] = {
        { BinaryData::CatHead_svg, BinaryData::CatHead_svgSize }, { BinaryData::ExportDrag_svg, BinaryData::ExportDrag_svgSize },
        { BinaryData::NavLeft_svg, BinaryData::NavLeft_svgSize }, { BinaryData::NavRight_svg, BinaryData::NavRight_svgSize },
        { BinaryData::NoDrop_svg, BinaryData::NoDrop_svgSize }, { BinaryData::Paw_svg, BinaryData::Paw_svgSize },
    };

    for (const auto& [data, size] : icons)
    {
        const std::string text (data, (size_t) size);
        EXPECT_EQ (text.find ("style"), std::string::npos);
        EXPECT_EQ (text.find ("opacity"), std::string::npos);
        EXPECT_EQ (text.find ("rgb"), std::string::npos);

        // The pattern contains a parenthesis followed by a quote, which would end a plain raw
        // string, hence the "re" delimiter. The iterator keeps a pointer to the regex, so it must
        // be a named object that outlives the loop. Attributes such as stroke-width do not match,
        // as the equals sign must follow directly.
        const std::regex paint (R"re((fill|stroke)="([^"]*)")re");
        int painted = 0;
        for (auto it = std::sregex_iterator (text.begin(), text.end(), paint); it != std::sregex_iterator(); ++it)
        {
            // Group 2 is the attribute's value; lower case lets #292D32 pass as well.
            const auto value = juce::String ((*it)[2].str()).toLowerCase();
            EXPECT_TRUE (value == "none" || value == "#000000" || value == "#292d32") << value;
            painted += value != "none" ? 1 : 0;
        }
        // An icon painted with nothing but "none" would pass the colour check yet have nothing to
        // recolour.
        EXPECT_GT (painted, 0);

        // Square view boxes.
        std::smatch box;
        // The sizes are compared as text, so 24 and 24.0 would count as different.
        ASSERT_TRUE (std::regex_search (text, box, std::regex (R"re(viewBox="0 0 ([0-9.]+) ([0-9.]+)")re")));
        EXPECT_EQ (box[1].str(), box[2].str());
    }
}
