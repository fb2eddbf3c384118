#pragma once

#include "controls/ParameterWriter.h"
#include "controls/PointerInput.h"
#include "controls/ZorvKnobLookAndFeel.h"
#include "controls/ZorvSlider.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ZorvelAudioProcessor;

/** The instrument's one rotary control. It is bound by identifier to a primary
    parameter and optionally to an alternate one that a right-click swaps in; a
    mode parameter, when given, stores which of the two is exposed. Below the
    rotary slider it shows the exposed value (a left click there opens a typed-entry
    box, or the grouped menu on a target knob) and the parameter's label.

    The knob knows only the parameters and the level; whatever the editor decides
    reaches it as a callback (onAlternateChanged), a direct change of `alternate`
    followed by attachCurrent(), or one of the look setters. The editor calls
    pollUiState on every showing knob once per tick, with the mouse state it read
    once for that tick. Message thread only. */
class DualModeKnob : public juce::Component,
                     public juce::SettableTooltipClient,
                     public juce::Timer
{
public:
    DualModeKnob (ZorvelAudioProcessor& processor, juce::String primaryId, juce::String primaryLabel,
                  juce::String altId, juce::String altLabel, juce::String modeParamId);
    ~DualModeKnob() override;

    /** Rebinds the slider to the exposed parameter and refreshes everything that
        depends on it (the "zorvAlt" property, the waveform range, the tooltips).
        An open value box is closed first, without committing its text. Call it
        after every direct change of `alternate`. */
    void attachCurrent();

    /** Limits the waveform knob's slider to the choices of the present level. */
    void syncWaveformSliderRange();

    /** The per-tick upkeep: closes an open value box when a button went down outside
        it, keeps the waveform range and a hand-bound LFO division in step with the
        parameter, and sets an LFO target that points at its own rate back to "Pitch".
        The caller polls only knobs that are showing. */
    void pollUiState (const zorvel::controls::PointerState& pointer);

    /** Runs pollUiState with the mouse as it is now. The knob never starts its timer. */
    void timerCallback() override;

    /** The text of the exposed parameter's value. */
    juce::String displayValue() const;

    /** Reads the value box and writes the exposed parameter; closes the box when the
        text could be read, else keeps it open with its text selected. */
    void commitValueEdit();

    /** Opens the value box as a left click on the value row does. */
    void openValueEditor();

    /** The grouped target menu of a target knob, shown beside the knob. */
    void showGroupedTargetMenu();

    /** The menu showGroupedTargetMenu shows, and the result handler it passes along. */
    juce::PopupMenu createGroupedTargetMenu() const;
    std::function<void (int)> makeTargetMenuResultHandler();

    /** Writes a menu result (100 + target index) to the identifier captured when the
        menu opened; nothing when the knob is gone or the menu was dismissed. */
    static void handleTargetMenuResult (juce::Component::SafePointer<DualModeKnob> knob, const juce::String& capturedId, int result);

    /** The knob's tooltip. */
    juce::String tooltipText() const;

    /** The label under the knob. */
    juce::String labelText() const;

    /** The identifier of the exposed parameter: the alternate when `alternate` is
        set and the knob has one, else the primary. */
    const juce::String& exposedId() const noexcept;

    // The look of the rotary part (slider properties; each repaints only on a change).
    void setVisualScale (float scale);
    void setCatMix (float mix);
    void setEyeFlashColour (juce::Colour colour);
    void clearEyeFlash();
    void setOutlineColour (juce::Colour colour);
    void setModulationGlow (float amount, float pulse);

    bool isManualDivisionSlider() const noexcept { return manualDivisionSlider; }

    // The handlers the constructor installs on the slider and the value box.
    void handleSliderValueChange();
    void handleValueEditorReturn();
    void handleValueEditorEscape();
    void handleValueEditorFocusLost();
    void handleRightClick();
    void handleLeftDoubleClick();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    // Areas of the layout (the 72 x 88 design grid scaled to the knob's size).
    juce::Rectangle<int> sliderArea() const;
    juce::Rectangle<int> valueRowArea() const;
    juce::Rectangle<int> labelRowArea() const;

    ZorvelAudioProcessor& processor;
    const juce::String primaryId;
    const juce::String primaryLabel;
    const juce::String altId;
    const juce::String altLabel;
    const juce::String modeParamId;
    bool alternate = false;
    ZorvSlider slider;
    juce::TextEditor valueEditor;

private:
    ZorvKnobLookAndFeel knobLookAndFeel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

public:
    /** Called after a right-click swap with the new value of `alternate`. */
    std::function<void (bool)> onAlternateChanged;

private:
    bool mouseWasDown = false;
    bool manualDivisionSlider = false;
    bool updatingManualSlider = false;

    void hideValueEditor();
    double manualDivisionPosition() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DualModeKnob)
};
