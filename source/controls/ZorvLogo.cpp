/*
 * Shows the title of the present level as glowing lettering and routes clicks on it. Painting asks
 * for the title first, redraws a cached image only when the title, the component's size or the
 * pixel scale differs from the one it was made for, and then copies that image to the screen.
 * Nothing here watches the level, so a new title appears only at the next repaint.
 */
#include "controls/ZorvLogo.h"

#include "controls/ControlContext.h"
#include "controls/InterfaceFont.h"
#include "controls/PointerInput.h"

ZorvLogo::ZorvLogo (ZorvelAudioProcessor& p) : processor (p) {}
ZorvLogo::~ZorvLogo() = default;

juce::String ZorvLogo::titleText() const
{
    switch (zorvel::controls::currentLevel (processor))
    {
        case zorvel::Level::game: return "Gyrabble";
        case zorvel::Level::cat: return "Whiskel";
        case zorvel::Level::base: break;
    }
    return "Zorvel";
}

void ZorvLogo::mouseDown (const juce::MouseEvent& e)
{
    // Tested first, because a left press with Control also counts as a left button press and would
    // otherwise run onClick.
    if (zorvel::controls::isPopupMenuClick (e.mods))
        zorvel::controls::postLogoSoundRequest (processor);
    else if (e.mods.isLeftButtonDown() && onClick != nullptr)
        onClick();
}

void ZorvLogo::paint (juce::Graphics& g)
{
    const auto title = titleText();
    // The limit bounds the cached image: a 200 by 50 component at scale 2 gets 400 by 100 pixels,
    // and no scale above 8 makes it larger.
    const float scale = juce::jlimit (1.0f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    if (! lettering.isValid() || title != letteringTitle || getWidth() != letteringWidth || getHeight() != letteringHeight
        || scale != letteringScale)
    {
        lettering = juce::Image (juce::Image::ARGB, juce::roundToInt ((float) getWidth() * scale),
                                 juce::roundToInt ((float) getHeight() * scale), true);
        juce::Graphics lg (lettering);
        // With this transform paintLettering works in component units, whatever the pixel scale.
        lg.addTransform (juce::AffineTransform::scale (scale));
        paintLettering (lg, title, (float) getWidth(), (float) getHeight());
        letteringTitle = title;
        letteringWidth = getWidth();
        letteringHeight = getHeight();
        letteringScale = scale;
        ++letteringBuilds;
    }

    if (scale == 1.0f)
        g.drawImageAt (lettering, 0, 0);
    else
        g.drawImage (lettering, getLocalBounds().toFloat());
}

void ZorvLogo::paintLettering (juce::Graphics& g, const juce::String& title, float w, float h) const
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (zorvel::controls::interfaceFont (43.5f, juce::Font::bold), title, 1.0f, 0.0f,
                          w - 2.0f, h, juce::Justification::centred, 1, 0.72f);
    juce::Path outline;
    glyphs.createPath (outline);

    struct Pass { float width; juce::uint32 colour; };
    // Each stroke is centred on the outline, so the 8 unit pass reaches 4 units to either side.
    // Going from wide and faint to narrow and bright keeps the sharp edge on top of the glow.
    for (const auto& pass : { Pass { 8.0f, 0x267e58ff }, Pass { 4.0f, 0x4c4be0ff }, Pass { 1.4f, 0xebe2ebff } })
    {
        g.setColour (juce::Colour (pass.colour));
        g.strokePath (outline, juce::PathStrokeType (pass.width));
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff79e8ff), 0.0f, 0.0f, juce::Colour (0xff8e6dff), w, h, false));
    g.fillPath (outline);
}
