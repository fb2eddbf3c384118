#pragma once

#include "controls/InterfaceFont.h"

/** Draws the rotary slider of one knob in two looks, cross-faded by the slider's
    cat mix: a plain dark disc with a glowing pointer (the base level) and a
    rotating cat head with a tinted glow outline and lit eyes (the cat and game
    levels). Everything it knows about the knob comes from the slider's
    properties (KnobVisualProperties.h). Each knob owns its own instance, so the
    tinted glow copy it caches is that knob's alone, and so is the picture of the
    head with its glow, drawn once per size and outline colour and then turned to
    the knob's angle (kept turned until the angle changes; the eyes are drawn over
    it each time). */
class ZorvKnobLookAndFeel : public zorvel::controls::InterfaceLookAndFeel
{
public:
    /** The cat head is parsed from the given SVG (the embedded "CatHead.svg" when
        none is given); a drawing that does not parse leaves only the plain knob. */
    ZorvKnobLookAndFeel();
    ZorvKnobLookAndFeel (const void* catHeadSvg, size_t numBytes);
    ~ZorvKnobLookAndFeel() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    bool hasCatHead() const noexcept { return headDrawable != nullptr; }
    /** How many times the tinted glow copy has been made (once per outline colour). */
    int getTintedGlowBuildCount() const noexcept { return tintedGlowBuilds; }
    /** How many times the head's picture has been drawn (once per size and outline colour). */
    int getHeadPictureBuildCount() const noexcept { return headPictureBuilds; }

    // The cat head drawing's own geometry: a square view box with two round eye holes.
    static constexpr float headViewSize = 121.6f;
    static constexpr float firstEyeX = 38.6f;
    static constexpr float secondEyeX = 83.0f;
    static constexpr float eyeY = 72.5f;

private:
    std::unique_ptr<juce::Drawable> headDrawable;
    std::unique_ptr<juce::Drawable> glowDrawable;
    std::unique_ptr<juce::Drawable> tintedGlowDrawable;
    juce::uint32 tintedGlowColour = 0;
    int tintedGlowBuilds = 0;

    /** The head with its three glow passes, unturned, in device pixels. */
    const juce::Image& headPicture (float headSize, juce::uint32 outlineColour, float pixelScale);
    juce::Image headImage;
    float headImageSize = 0.0f, headImagePixelScale = 0.0f;
    juce::uint32 headImageOutline = 0;
    int headPictureBuilds = 0;

    /** That picture turned to an angle about a point at a device position: what a paint
        copies while the knob's value, size and colour stay the same. */
    juce::Image turnedImage;
    float turnedAngle = 0.0f;
    juce::Point<float> turnedCentre;
    int turnedForBuild = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvKnobLookAndFeel)
};
