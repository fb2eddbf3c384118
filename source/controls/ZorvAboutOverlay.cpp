/*
 * Covers its whole parent with a dimmed backdrop and shows a centred panel holding a title, a
 * close button and read-only text. The constructor sets the children up and calls refreshText,
 * which fills the label and the text box; resized then places them. extendedMode is read in three
 * places: refreshText picks the wording, resized picks the layout and the visibility of the label
 * and picture, and paint picks the title. A change of that flag therefore shows fully only after
 * refreshText, resized and a repaint have all run.
 */
#include "controls/ZorvAboutOverlay.h"

#include "BinaryData.h"
#include "controls/InterfaceFont.h"

namespace
{
constexpr int designWidth = 705;
constexpr int designHeight = 354;
const juce::Colour textColour (0xffe2ebff);

// Converts design units to whole pixels, rounded to the nearest: 88 units at a scale of 1.2 give
// 105.6, so 106.
int scaled (float units, float s) noexcept
{
    return juce::roundToInt (units * s);
}
} // namespace

// The font takes 60% of the button's height up to a ceiling of 15. The 24-pixel button of the
// unscaled layout gets 14.4; from 25 pixels up the size stays at 15.
juce::Font ZorvAboutOverlay::ButtonLook::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return zorvel::controls::interfaceFont (juce::jmin (15.0f, (float) buttonHeight * 0.6f), juce::Font::bold);
}

ZorvAboutOverlay::ZorvAboutOverlay()
{
    setVisible (false);
    setInterceptsMouseClicks (true, true);
    // Without keyboard focus here or in a child, Escape would not arrive at keyPressed.
    setWantsKeyboardFocus (true);

    addAndMakeVisible (closeButton);
    addAndMakeVisible (highScoreLabel);
    addAndMakeVisible (aboutText);
    addAndMakeVisible (artwork);

    // The button refers to buttonLook without owning it, which is why the destructor takes the
    // reference away again.
    closeButton.setLookAndFeel (&buttonLook);
    closeButton.onClick = [this] { setVisible (false); };

    highScoreLabel.setJustificationType (juce::Justification::topLeft);
    highScoreLabel.setColour (juce::Label::textColourId, textColour);
    highScoreLabel.setFont (zorvel::controls::interfaceFont (17.0f, juce::Font::bold));

    // The second true turns word wrap on. Each long paragraph of mainText is a single line and
    // depends on it.
    aboutText.setMultiLine (true, true);
    aboutText.setReadOnly (true);
    aboutText.setScrollbarsShown (true);
    aboutText.setCaretVisible (false);
    aboutText.setPopupMenuEnabled (false);
    // An alpha of 0x3d is about 24%, so the panel's gradient stays visible behind the text.
    aboutText.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x3d000000));
    aboutText.setColour (juce::TextEditor::textColourId, juce::Colour (0xf5e2ebff));
    aboutText.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x474be0ff));
    // Equal to the normal outline colour, so gaining focus does not change the frame.
    aboutText.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x474be0ff));
    aboutText.setFont (zorvel::controls::interfaceFont (13.2f));

    // An undecodable picture leaves the image empty and the artwork blank.
    artworkImage = juce::ImageCache::getFromMemory (BinaryData::GyrabbleAbout_jpg, BinaryData::GyrabbleAbout_jpgSize);
    // The picture is shrunk to fit but never enlarged; in a larger area it stays centred at its
    // own size.
    artwork.setImage (artworkImage, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);

    refreshText();
}

ZorvAboutOverlay::~ZorvAboutOverlay()
{
    closeButton.setLookAndFeel (nullptr);
}

// Splits the date at its blanks and puts the parts back in year-month-day order. The compiler pads
// a one-digit day with a second blank, so "Mar  7 yyyy" first yields an empty token, which is
// removed, and ends as "yyyy-03-07".
juce::String ZorvAboutOverlay::formatBuildDate (const char* compilerDate)
{
    static const juce::StringArray months { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    juce::StringArray parts;
    parts.addTokens (juce::String (compilerDate), " ", {});
    parts.removeEmptyStrings();
    // indexOf gives -1 for an unknown month, so adding 1 turns it into 0, the same value a wrong
    // token count gets. Both cases then return the input merely trimmed.
    const int month = parts.size() == 3 ? months.indexOf (parts[0]) + 1 : 0;
    if (month == 0)
        return juce::String (compilerDate).trim();

    return parts[2] + "-" + juce::String (month).paddedLeft ('0', 2) + "-" + juce::String (parts[1].getIntValue()).paddedLeft ('0', 2);
}

juce::String ZorvAboutOverlay::mainText() const
{
    // __DATE__ is fixed when this source is compiled, so the build line moves only when this file
    // is built again. An empty entry becomes a blank line; neighbouring literals without a comma
    // between them form one paragraph.
    juce::StringArray lines {
        "Build " + formatBuildDate (__DATE__),
        "",
        "Brimvale Audio",
        "Concept, design and development: Brimvale Audio.",
        "Framework: JUCE, the C++ class library.",
        "Starbogle one-shot: made by Brimvale Audio for this instrument.",
        "Cat meow: Brimvale Audio's own recording.",
        "Cat purr: Brimvale Audio's own recording.",
        "Cat sample library: all twenty cat samples are Brimvale Audio's own recordings.",
        "",
        "The base level stays compact with its MAIN and OUTPUT pages. The cat level spans the MAIN, GRANULAR, FILTER, "
        "DELAY, REVERB, MICROMOD and OUTPUT pages, and the game level inserts SPARKS between MICROMOD and OUTPUT.",
        "",
        "The navigation controls move between the pages. The cat level keeps all ten oscillators and adds the granular "
        "cat sample library.",
        "",
        "Cat-mode artwork and the cat-head vector drawing: drawn by Brimvale Audio.",
    };

    auto text = lines.joinIntoString ("\n");
    if (extendedMode)
        text << "\n\nGyrabble Mode is Level 3: sparks, score events, colour/glitch treatment and Gyrabble-only presets "
                "extend Whiskel while preserving the Level-2 return state.";
    return text;
}

void ZorvAboutOverlay::refreshText()
{
    if (extendedMode)
    {
        juce::String scores ("GYRABBLE HIGH SCORES\n");
        // Always writes three rows. With one stored line, rows 2 and 3 become placeholders such as
        // "2. ---  00000000"; stored lines past the third are ignored. A stored line is used as it
        // stands, so it must bring its own rank number.
        for (int n = 1; n <= 3; ++n)
            scores << (n <= highScoreLines.size() ? highScoreLines[n - 1] : juce::String (n) + ". ---  00000000") << "\n";
        highScoreLabel.setText (scores.trimEnd(), juce::dontSendNotification);
    }
    else
    {
        highScoreLabel.setText ({}, juce::dontSendNotification);
    }

    // False keeps the editor from announcing a text change.
    aboutText.setText (mainText(), false);
    aboutText.setCaretPosition (0);
}

// Follows the width alone and never falls below 1: a width of 1410 gives 2, while 350 still gives
// 1. Narrow windows are handled by the limits in resized instead of by smaller text.
float ZorvAboutOverlay::scale() const noexcept
{
    return juce::jmax (1.0f, (float) getWidth() / (float) designWidth);
}

void ZorvAboutOverlay::resized()
{
    const int w = getWidth(), h = getHeight();
    const float s = scale();

    // The panel wants 680 by 340 units but keeps 20 and 14 units free in total. At 705 by 354 it
    // is exactly 680 by 340, placed at (12, 7).
    const int pw = juce::jmin (scaled (680.0f, s), w - scaled (20.0f, s));
    const int ph = juce::jmin (scaled (340.0f, s), h - scaled (14.0f, s));
    const int px = (w - pw) / 2;
    const int py = (h - ph) / 2;

    closeButton.setBounds (px + pw - scaled (88.0f, s), py + scaled (11.0f, s), scaled (72.0f, s), scaled (24.0f, s));

    const int pad = scaled (18.0f, s);
    const int top = scaled (48.0f, s);
    const int cx = px + pad, cy = py + top;
    // Clamped because a very small window would make the content area negative. At the design size
    // it is 644 by 244.
    const int cw = juce::jmax (0, pw - 2 * pad);
    const int ch = juce::jmax (0, ph - 2 * top);

    if (extendedMode)
    {
        // The picture takes 43% of the width and the text the rest less a gap. For 644 by 244 that
        // is 277 for the picture, a gap of 14 and 353 for the text; the score label is 76 high,
        // the text box 160. Text box and picture both end 4 pixels above the bottom of the content
        // area.
        const int artW = juce::jmin (cw, juce::roundToInt (0.43f * (float) cw));
        const int textW0 = cw - artW;
        const int gap = juce::jmin (textW0, juce::jmax (8, cw / 45));
        const int textW = textW0 - gap;

        artwork.setBounds (cx + cw - artW + 4, cy + 4, juce::jmax (0, artW - 8), juce::jmax (0, ch - 8));
        const int labelH = juce::jmin (ch, juce::roundToInt (0.31f * (float) ch));
        highScoreLabel.setBounds (cx, cy, textW, labelH);
        aboutText.setBounds (cx, cy + labelH + 4, juce::jmax (0, textW), juce::jmax (0, ch - labelH - 8));
    }
    else
    {
        highScoreLabel.setBounds ({});
        artwork.setBounds ({});
        aboutText.setBounds (cx, cy, cw, ch);
    }

    // The text already shown takes the new size too: the text editor's own font is
    // only for text added later, and setting the same text again adds nothing.
    highScoreLabel.setFont (zorvel::controls::interfaceFont (17.0f * s, juce::Font::bold));
    aboutText.applyFontToAllText (zorvel::controls::interfaceFont (13.2f * s), true);
    aboutText.setCaretPosition (aboutText.getCaretPosition());

    highScoreLabel.setVisible (extendedMode);
    artwork.setVisible (extendedMode);
}

void ZorvAboutOverlay::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const float s = scale();

    g.fillAll (juce::Colour (0x94000000));

    const int pw = juce::jmin (juce::roundToInt ((float) w * 680.0f / (float) designWidth), w - 20);
    const int ph = juce::jmin (juce::roundToInt ((float) h * 340.0f / (float) designHeight), h - 14);
    const juce::Rectangle<float> panel ((float) ((w - pw) / 2), (float) ((h - ph) / 2), (float) pw, (float) ph);

    // Both gradient points share the same x, so the colour changes only from top to bottom.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff102335), panel.getCentreX(), panel.getY(),
                                             juce::Colour (0xff07111b), panel.getCentreX(), panel.getBottom(), false));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (0xd94be0ff));
    g.drawRoundedRectangle (panel, 10.0f, 1.5f);

    const int margin = scaled (18.0f, s);
    const int titleTop = scaled (12.0f, s);
    // Reserves 92 units at the right for the close button, whose left edge lies 88 units inside
    // the panel, so that a long title does not run beneath it.
    const juce::Rectangle<int> titleArea ((int) panel.getX() + margin, (int) panel.getY() + titleTop,
                                          juce::jmax (0, pw - 2 * margin - scaled (92.0f, s)),
                                          juce::jmin (juce::jmax (0, ph - 2 * titleTop), scaled (30.0f, s)));
    g.setColour (textColour);
    g.setFont (zorvel::controls::interfaceFont (22.0f * s, juce::Font::bold));
    // One line only: the title may be squeezed to 78% of its width before it is cut short.
    g.drawFittedText (extendedMode ? "About Gyrabble Mode" : "Zorvel v0.1 CPU Phase 1C.2", titleArea,
                      juce::Justification::centredLeft, 1, 0.78f);
}

// Returning true marks Escape as used; any other key returns false and passes on to the parent.
bool ZorvAboutOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        setVisible (false);
        return true;
    }
    return false;
}
