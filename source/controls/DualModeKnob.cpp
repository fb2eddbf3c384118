/*
 * Binds one rotary slider to whichever of two parameters is exposed, and keeps slider, value box
 * and parameter in step. attachCurrent() does every rebinding and picks one of two ways: a JUCE
 * SliderAttachment, or, for LFO divisions, a binding by hand. In the second case
 * handleSliderValueChange() carries slider moves to the parameter and pollUiState() carries
 * parameter changes back, so that direction depends on regular polling. Typed values, menu choices
 * and resets skip the slider and write the parameter directly. Text is drawn from the parameter,
 * not from the slider.
 */
#include "controls/DualModeKnob.h"

#include "controls/ControlContext.h"
#include "controls/GroupedTargetMenu.h"
#include "controls/InterfaceFont.h"
#include "controls/KnobTooltips.h"
#include "controls/KnobValueText.h"
#include "controls/KnobVisualProperties.h"

namespace
{
using namespace zorvel::controls;
namespace properties = zorvel::controls::knobProperties;

// The hand-bound LFO division slider: position 0 is the twentieth division
// ("1/64"), positions 1 to 19 are divisions 0 to 18.
constexpr int shortestDivision = 19;
// The two mappings in manualDivisionPosition() and handleSliderValueChange() are inverses and
// share these constants; change them together.
constexpr int lastDivisionPosition = 19;

// Layout on the knob's 72 x 88 design grid.
constexpr float gridWidth = 72.0f;
constexpr float gridHeight = 88.0f;

const juce::Colour valueRowFill { 0xc2000000 };
const juce::Colour valueRowOutline { 0xb8e2ebff };
const juce::Colour valueRowOutlineAlternate { 0xb84be0ff };
const juce::Colour valueTextColour { 0xffe2ebff };
const juce::Colour labelColour { 0xff4be0ff };
constexpr float valueFontHeight = 17.6f;
constexpr float labelFontHeight = 18.0f;
// The narrowest horizontal squeeze drawFittedText may apply to the single line of text before it
// shortens it.
constexpr float minimumTextScale = 0.58f;

// "lfo", one digit and "Division" make 12 characters, so the length check pins the digit to index
// 3 and lets nothing else in between: "lfo3Division" passes, "lfo5Division" does not.
bool isLfoDivision (const juce::String& id)
{
    return id.length() == 12 && id.startsWith ("lfo") && id[3] >= '1' && id[3] <= '4' && id.endsWith ("Division");
}

// A match sends both a right-click and a click on the value row to the grouped menu, so such a
// knob gets no typed entry and no right-click swap.
bool isTargetId (const juce::String& id) { return id.containsIgnoreCase ("Target"); }

// Clamped to 0 to 7; a missing parameter reads as 0, which gives the plain filter labels.
int filterType (ZorvelAudioProcessor& p)
{
    return juce::jlimit (0, 7, juce::roundToInt (rawParameterValue (p, "filterType", 0.0f)));
}
} // namespace

DualModeKnob::DualModeKnob (ZorvelAudioProcessor& p, juce::String primary, juce::String primaryName,
                            juce::String alt, juce::String altName, juce::String modeParam)
    : processor (p),
      primaryId (std::move (primary)),
      primaryLabel (std::move (primaryName)),
      altId (std::move (alt)),
      altLabel (std::move (altName)),
      modeParamId (std::move (modeParam))
{
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The sweep is 1.5 pi, or 270 degrees, from lower left over the top to lower right, and the
    // knob stops at both ends.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    slider.setMouseDragSensitivity (150);
    slider.setLookAndFeel (&knobLookAndFeel);
    slider.setOpaque (false);

    if (const int ownRate = ownLfoRateTarget (primaryId); ownRate >= 0)
        slider.getProperties().set (properties::disallowedLfoRate, ownRate);

    slider.onValueChange = [this] { handleSliderValueChange(); };
    // Pending edits join the previous undo step before a drag or wheel step opens its own.
    slider.onGestureStarting = [this] { beginEditTransaction (processor); };
    addAndMakeVisible (slider);

    valueEditor.setJustification (juce::Justification::centred);
    valueEditor.setSelectAllWhenFocused (true);
    valueEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xf0000000));
    valueEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffe2ebff));
    valueEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff4be0ff));
    valueEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xff7e58ff));
    valueEditor.setFont (interfaceFont (valueFontHeight * 0.75f));
    valueEditor.onReturnKey = [this] { handleValueEditorReturn(); };
    valueEditor.onEscapeKey = [this] { handleValueEditorEscape(); };
    valueEditor.onFocusLost = [this] { handleValueEditorFocusLost(); };
    addChildComponent (valueEditor);

    // Settled before attachCurrent() runs below, so the first binding already goes to the
    // parameter the stored mode exposes.
    if (modeParamId.isNotEmpty())
        alternate = findParameter (processor, modeParamId) != nullptr && rawParameterValue (processor, modeParamId, 0.0f) >= 0.5f;

    slider.onRightClick = [this] { handleRightClick(); };
    slider.onLeftDoubleClick = [this] { handleLeftDoubleClick(); };

    attachCurrent();
}

DualModeKnob::~DualModeKnob()
{
    // The look-and-feel member goes before the slider.
    slider.setLookAndFeel (nullptr);
}

const juce::String& DualModeKnob::exposedId() const noexcept
{
    // The result refers to a member, so it lives only as long as the knob; anything that may
    // outlast the knob has to copy it.
    return alternate && altId.isNotEmpty() ? altId : primaryId;
}

//==============================================================================
double DualModeKnob::manualDivisionPosition() const
{
    if (findParameter (processor, exposedId()) == nullptr)
        return 1.0;

    const int index = juce::roundToInt (rawParameterValue (processor, exposedId(), 0.0f));
    // Index 0 sits at position 1, index 5 at 6 and index 18 at 19, while index 19 wraps round to
    // position 0. Negative indices are treated as 0, and those above 19 as 19.
    return index >= shortestDivision ? 0.0 : (double) (juce::jmax (index, 0) + 1);
}

void DualModeKnob::attachCurrent()
{
    // Text typed for the parameter shown so far never lands in the next one.
    hideValueEditor();

    // The old attachment goes before the range and value change below, so the previous parameter
    // is no longer tied to the slider while it is being set up for the next one.
    attachment.reset();
    slider.getProperties().set (properties::alternate, alternate);

    const auto& id = exposedId();

    if (isLfoDivision (id))
    {
        // No attachment is made on this path; from here on handleSliderValueChange() is what
        // writes the parameter.
        manualDivisionSlider = true;
        // A fresh range: each division is one equal step of the knob, without the
        // skew of the rate the slider may have shown before.
        slider.setNormalisableRange (juce::NormalisableRange<double> (0.0, (double) lastDivisionPosition, 1.0));

        // While the flag is set, handleSliderValueChange() writes nothing, so a position that came
        // from the parameter is not sent back to it as a user edit.
        const juce::ScopedValueSetter<bool> updating (updatingManualSlider, true);
        slider.setValue (manualDivisionPosition(), juce::dontSendNotification);
    }
    else
    {
        manualDivisionSlider = false;

        if (findParameter (processor, id) != nullptr)
        {
            attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameterTree (processor), id, slider);
            // The attachment arms the slider's own reset-to-default; the knob's
            // double-click handler is the only reset.
            slider.setDoubleClickReturnValue (false, 0.0);
        }
    }

    // Has to follow the attachment, which gives the slider the parameter's full range; the level's
    // shorter range is then laid over it.
    syncWaveformSliderRange();

    const auto tip = tooltipText();
    setTooltip (tip);
    slider.setTooltip (tip);
    repaint();
}

void DualModeKnob::syncWaveformSliderRange()
{
    if (exposedId() != "waveform")
        return;

    const int top = topWaveformIndex (currentLevel (processor));
    // This runs on every poll, so an unchanged range leaves early and the slider is not reset
    // under the user's hand.
    if (juce::roundToInt (slider.getMinimum()) == 0 && juce::roundToInt (slider.getMaximum()) == top)
        return;

    slider.setRange (0.0, (double) top, 1.0);
    // The stored choice is read afresh and limited only for the slider, without notification. With
    // a top of 3, a stored 5 shows the slider at 3 while the parameter keeps 5, and the slider
    // returns to 5 once the level allows it.
    const int stored = juce::roundToInt (rawParameterValue (processor, "waveform", 0.0f));
    slider.setValue ((double) juce::jlimit (0, top, stored), juce::dontSendNotification);
}

void DualModeKnob::pollUiState (const PointerState& pointer)
{
    const bool down = pointer.anyButtonDown;

    // Only a new press counts: the button is down now and was up at the previous poll. A drag that
    // began inside the box and leaves it therefore does not close it.
    if (valueEditor.isVisible() && down && ! mouseWasDown
        && ! valueEditor.getScreenBounds().contains (pointer.screenPosition))
    {
        hideValueEditor();
        repaint();
    }

    mouseWasDown = down;
    syncWaveformSliderRange();

    // Host automation, presets and undo move the hand-bound slider, except while the user holds it.
    if (manualDivisionSlider && ! slider.isInGesture())
    {
        const double position = manualDivisionPosition();
        // Positions are whole steps, so a real change is at least 1 and the tolerance only absorbs
        // rounding.
        if (std::abs (position - slider.getValue()) > 0.001)
        {
            const juce::ScopedValueSetter<bool> updating (updatingManualSlider, true);
            slider.setValue (position, juce::dontSendNotification);
            repaint();
        }
    }

    const auto& id = exposedId();
    // Checked on each poll because a preset or automation can set this target without passing
    // through the menu. Index 0 is the replacement.
    if (const int ownRate = ownLfoRateTarget (id); ownRate >= 0 && juce::roundToInt (slider.getValue()) == ownRate)
        writeParameterWithoutGesture (processor, id, 0.0f);
}

void DualModeKnob::timerCallback()
{
    pollUiState (PointerState::readNow());
}

//==============================================================================
void DualModeKnob::handleSliderValueChange()
{
    // With an attachment in place this block is skipped, since the attachment does the writing.
    if (manualDivisionSlider && ! updatingManualSlider)
    {
        const int p = juce::roundToInt (slider.getValue());
        // Undoes manualDivisionPosition(): position 0 gives index 19, position 6 gives 5 and
        // position 19 gives 18.
        const int index = p < 1 ? shortestDivision : (p < lastDivisionPosition ? p - 1 : lastDivisionPosition - 1);

        if (slider.isInGesture())
            writeParameterAsPartOfDrag (processor, exposedId(), (float) index);
        else
            writeParameterWithGesture (processor, exposedId(), (float) index);
    }

    // An open box follows the slider, so moving the knob replaces text that has been typed but not
    // committed.
    if (valueEditor.isVisible())
        valueEditor.setText (displayValue(), juce::dontSendNotification);

    repaint();
}

void DualModeKnob::handleValueEditorReturn() { commitValueEdit(); }

void DualModeKnob::handleValueEditorEscape()
{
    hideValueEditor();
    repaint();
}

void DualModeKnob::handleValueEditorFocusLost()
{
    // Hiding the box also takes its focus away. The visibility test keeps Escape, a press outside
    // or a finished commit from committing here again.
    if (valueEditor.isVisible())
        commitValueEdit();
}

void DualModeKnob::handleRightClick()
{
    if (isTargetId (exposedId()))
    {
        showGroupedTargetMenu();
        return;
    }

    if (altId.isEmpty())
        return;

    // The knob is rebound before the mode is written and the callback runs, so code reacting to
    // either finds the new parameter already exposed.
    alternate = ! alternate;
    attachCurrent();

    if (modeParamId.isNotEmpty())
        writeParameterWithGesture (processor, modeParamId, alternate ? 1.0f : 0.0f);

    if (onAlternateChanged != nullptr)
        onAlternateChanged (alternate);
}

void DualModeKnob::handleLeftDoubleClick()
{
    writeParameterDefault (processor, exposedId());
}

//==============================================================================
juce::String DualModeKnob::displayValue() const
{
    const auto& id = exposedId();
    // The slider would be the wrong source: on a division knob its position differs from the
    // index, as with position 6 for index 5.
    return knobValueText (id, rawParameterValue (processor, id, 0.0f), currentLevel (processor));
}

void DualModeKnob::openValueEditor()
{
    valueEditor.setText (displayValue(), juce::dontSendNotification);
    valueEditor.setVisible (true);
    valueEditor.toFront (false);
    if (valueEditor.isShowing()) // focus only goes to a box on the screen
        valueEditor.grabKeyboardFocus();
    valueEditor.selectAll();

    // The press that opened the box is still down at the next tick: it is not a
    // press outside the box.
    mouseWasDown = true;
}

void DualModeKnob::hideValueEditor()
{
    valueEditor.setVisible (false);
}

void DualModeKnob::commitValueEdit()
{
    // An empty result covers both a missing parameter and text that cannot be read; neither writes
    // anything.
    const auto& id = exposedId();
    const auto value = findParameter (processor, id) != nullptr
                           ? readTypedKnobValue (id, valueEditor.getText(), currentLevel (processor))
                           : std::nullopt;

    if (value)
    {
        writeParameterWithGesture (processor, id, *value);
        hideValueEditor();
    }
    else
    {
        // Nothing is written: the box stays open with its text selected for another try.
        valueEditor.selectAll();
    }

    repaint();
}

//==============================================================================
juce::PopupMenu DualModeKnob::createGroupedTargetMenu() const
{
    const auto& id = exposedId();
    const int current = juce::roundToInt (rawParameterValue (processor, id, 0.0f));
    return zorvel::controls::createGroupedTargetMenu (current, ownLfoRateTarget (id));
}

std::function<void (int)> DualModeKnob::makeTargetMenuResultHandler()
{
    // The identifier is copied when the menu opens, so a swap while it is showing cannot redirect
    // the choice to the other parameter. The SafePointer turns null if the knob is deleted first.
    return [knob = juce::Component::SafePointer<DualModeKnob> (this), id = exposedId()] (int result)
    { handleTargetMenuResult (knob, id, result); };
}

void DualModeKnob::handleTargetMenuResult (juce::Component::SafePointer<DualModeKnob> knob, const juce::String& capturedId, int result)
{
    // A dismissed menu returns 0, which is below the offset. With the offset of 100, result 105
    // writes target 5.
    if (knob == nullptr || result < targetMenuIdOffset)
        return;

    writeParameterWithGesture (knob->processor, capturedId, (float) (result - targetMenuIdOffset));
}

void DualModeKnob::showGroupedTargetMenu()
{
    createGroupedTargetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                             makeTargetMenuResultHandler());
}

juce::String DualModeKnob::tooltipText() const
{
    return knobTooltipText ({ primaryId, primaryLabel, altId, altLabel, alternate }, currentLevel (processor));
}

juce::String DualModeKnob::labelText() const
{
    // Filter types 6 and 7 give these two knobs another meaning, so their labels follow the type
    // and the names passed to the constructor are not used in these states.
    if (! alternate && primaryId == "filterCutoff")
    {
        const int type = filterType (processor);
        return type == 7 ? "Vowel Morph" : (type == 6 ? "Comb Frequency" : "Cutoff");
    }

    if (alternate && primaryId == "filterMix")
    {
        const int type = filterType (processor);
        return type == 7 ? "Vowel Spread" : (type == 6 ? "Comb Feedback" : "Drive Saturation");
    }

    return alternate && altId.isNotEmpty() ? altLabel : primaryLabel;
}

//==============================================================================
void DualModeKnob::setVisualScale (float scale) { properties::setVisualScale (slider, scale); }
void DualModeKnob::setCatMix (float mix) { properties::setCatMix (slider, mix); }
void DualModeKnob::setEyeFlashColour (juce::Colour colour) { properties::setEyeFlashColour (slider, colour); }
void DualModeKnob::clearEyeFlash() { properties::clearEyeFlash (slider); }
void DualModeKnob::setOutlineColour (juce::Colour colour) { properties::setOutlineColour (slider, colour); }
void DualModeKnob::setModulationGlow (float amount, float pulse) { properties::setModulationGlow (slider, amount, pulse); }

//==============================================================================
juce::Rectangle<int> DualModeKnob::sliderArea() const
{
    // Both axes scale separately. The area is 58 x 58 on the grid, so a knob of 144 x 176 gets a
    // slider of 116 x 116 starting at x = 14.
    const float sx = (float) getWidth() / gridWidth, sy = (float) getHeight() / gridHeight;
    return { juce::roundToInt (7.0f * sx), 0, juce::roundToInt ((float) getWidth() - 14.0f * sx), juce::roundToInt (58.0f * sy) };
}

juce::Rectangle<int> DualModeKnob::valueRowArea() const
{
    // Covers grid rows 61 to 75. mouseDown() repeats these two numbers for its hit test, so move
    // them together.
    const float sx = (float) getWidth() / gridWidth, sy = (float) getHeight() / gridHeight;
    return { juce::roundToInt (4.0f * sx), juce::roundToInt (61.0f * sy), juce::roundToInt ((float) getWidth() - 8.0f * sx),
             juce::roundToInt (14.0f * sy) };
}

juce::Rectangle<int> DualModeKnob::labelRowArea() const
{
    const float sy = (float) getHeight() / gridHeight;
    return { 0, juce::roundToInt (76.0f * sy), getWidth(), juce::roundToInt (11.0f * sy) };
}

void DualModeKnob::resized()
{
    slider.setBounds (sliderArea());
    valueEditor.setBounds (valueRowArea());
    // Restyles text already in the box as well. A row 28 pixels high gives a font height of 25.2,
    // and small knobs stop at 8.
    valueEditor.applyFontToAllText (interfaceFont (juce::jmax (8.0f, 0.9f * (float) valueRowArea().getHeight())));
}

void DualModeKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    const float sy = (float) getHeight() / gridHeight;
    const int y = juce::roundToInt (e.position.y);
    // Only the height is tested, so a click beside the row's outline at the same height also
    // counts.
    if (y < juce::roundToInt (61.0f * sy) || y > juce::roundToInt (75.0f * sy))
        return;

    if (isTargetId (exposedId()))
        showGroupedTargetMenu();
    else
        openValueEditor();
}

void DualModeKnob::paint (juce::Graphics& g)
{
    const auto row = valueRowArea();
    g.setColour (valueRowFill);
    g.fillRect (row);
    // The outline colour is the row's sign of which parameter is exposed.
    g.setColour (alternate ? valueRowOutlineAlternate : valueRowOutline);
    g.drawRect (row.toFloat(), 1.0f);

    const int inset = juce::roundToInt (2.0f * (float) getWidth() / gridWidth);
    const auto textArea = row.reduced (inset, 0);
    g.setColour (valueTextColour);
    g.setFont (interfaceFont (valueFontHeight));
    // Drawn even while the value box is open; the box is a child with the same bounds and covers
    // it.
    g.drawFittedText (displayValue(), textArea.withWidth (juce::jmax (0, textArea.getWidth())), juce::Justification::centred, 1, minimumTextScale);

    g.setColour (labelColour);
    g.setFont (interfaceFont (labelFontHeight));
    g.drawFittedText (labelText(), labelRowArea(), juce::Justification::centred, 1, minimumTextScale);
}
