#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The full-window panel with the instrument's build and credits text over the
    dimmed window. At the game level (`extendedMode`) it is the game's about
    page: another title, a paragraph about the game level, the top-three
    high-score list and a picture. Hidden at construction; its CLOSE button and
    the Escape key hide it. While visible it catches every click. */
class ZorvAboutOverlay : public juce::Component
{
public:
    ZorvAboutOverlay();
    ~ZorvAboutOverlay() override;

    /** Rebuilds the label's and the text's contents from `extendedMode` and
        `highScoreLines`; call after changing either. */
    void refreshText();

    /** The main text: build date, credits and the paragraphs about the levels. */
    juce::String mainText() const;

    /** "Mmm dd yyyy" as the compiler writes its date, as year-month-day. */
    static juce::String formatBuildDate (const char* compilerDate);

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    struct ButtonLook : juce::LookAndFeel_V4
    {
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    };
    ButtonLook buttonLook;

public:
    juce::TextButton closeButton { "CLOSE" };
    juce::Label highScoreLabel;
    juce::TextEditor aboutText;
    juce::ImageComponent artwork;
    juce::Image artworkImage;
    juce::StringArray highScoreLines;   // up to three ranking lines, written by the game's leaderboard
    bool extendedMode = false;          // the game-level variant

private:
    float scale() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvAboutOverlay)
};
