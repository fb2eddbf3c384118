/*
 * Turns real values into normalised parameter changes and sets the undo boundaries around them.
 * write looks the parameter up and drops values that are not finite; writeNormalised then opens a
 * transaction, a change gesture or both, as its Gesture says. Undo and redo flush first, so that
 * the newest edit is already in the history they step through.
 */
#include "controls/ParameterWriter.h"

#include "controls/ControlContext.h"

#include <cmath>

namespace zorvel::controls
{
namespace
{
// own takes a new transaction and a gesture, partOfDrag a gesture only, none a transaction only.
enum class Gesture { own, partOfDrag, none };

void writeNormalised (ZorvelAudioProcessor& p, juce::RangedAudioParameter& parameter, float normalised, Gesture gesture)
{
    // A drag's caller opens the transaction once beforehand; opening one here would split the drag
    // into an undo step per movement.
    if (gesture != Gesture::partOfDrag)
        beginEditTransaction (p);

    if (gesture == Gesture::none)
    {
        parameter.setValueNotifyingHost (normalised);
        return;
    }

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

void write (ZorvelAudioProcessor& p, const juce::String& id, float value, Gesture gesture)
{
    // The range conversion clamps to the range: an index past the last choice writes the last one.
    if (auto* parameter = findParameter (p, id); parameter != nullptr && std::isfinite (value))
        writeNormalised (p, *parameter, parameter->convertTo0to1 (value), gesture);
}
} // namespace

void flushPendingEdits (ZorvelAudioProcessor& p)
{
    // Copying the state is the tree's public way of pushing its parameter values
    // (and with them the undo actions) into the state now.
    parameterTree (p).copyState();
}

void beginEditTransaction (ZorvelAudioProcessor& p)
{
    // Must come before the new transaction, or pending changes of the previous edit would be
    // undone together with the next one.
    flushPendingEdits (p);
    undoManager (p).beginNewTransaction();
}

void writeParameterWithGesture (ZorvelAudioProcessor& p, const juce::String& id, float value)
{
    write (p, id, value, Gesture::own);
}

void writeParameterAsPartOfDrag (ZorvelAudioProcessor& p, const juce::String& id, float value)
{
    write (p, id, value, Gesture::partOfDrag);
}

void writeParameterWithoutGesture (ZorvelAudioProcessor& p, const juce::String& id, float value)
{
    write (p, id, value, Gesture::none);
}

void writeParameterDefault (ZorvelAudioProcessor& p, const juce::String& id)
{
    // The default is already normalised, so it skips the range conversion in write.
    if (auto* parameter = findParameter (p, id))
        writeNormalised (p, *parameter, parameter->getDefaultValue(), Gesture::own);
}

bool undoLastEdit (ZorvelAudioProcessor& p)
{
    flushPendingEdits (p);
    return undoManager (p).undo();
}

bool redoLastEdit (ZorvelAudioProcessor& p)
{
    flushPendingEdits (p);
    return undoManager (p).redo();
}
} // namespace zorvel::controls

float parameterValue (ZorvelAudioProcessor& processor, const juce::String& id, float fallback)
{
    return zorvel::controls::rawParameterValue (processor, id, fallback);
}

void setActualParameter (ZorvelAudioProcessor& processor, const juce::String& id, float value)
{
    zorvel::controls::writeParameterWithGesture (processor, id, value);
}
