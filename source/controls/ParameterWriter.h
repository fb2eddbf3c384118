#pragma once

#include <juce_core/juce_core.h>

class ZorvelAudioProcessor;

/** The one way the controls write parameters and step through the undo history.

    The parameter tree hands a parameter change to the undo manager only when it
    copies its values into its state (its own timer, or copyState()), and the
    change then joins whatever transaction is open. So every write here first
    pushes what is pending into the tree, which closes the previous edit, and then
    opens a new transaction for its own gesture; undo and redo push first too.
    Message thread only. */
namespace zorvel::controls
{
/** Pushes pending parameter changes into the undo history, then opens a new
    transaction. Called before every gesture (also a slider drag's). */
void beginEditTransaction (ZorvelAudioProcessor&);

/** Pushes pending parameter changes into the undo history without opening a
    new transaction (they stay in the one they were made in). */
void flushPendingEdits (ZorvelAudioProcessor&);

/** Writes a real value as one gesture in a transaction of its own: begin a
    change gesture, set the normalised value the parameter's range gives for it
    (clamped to the range), end the gesture. Nothing when no parameter has the
    identifier or the value is not finite. */
void writeParameterWithGesture (ZorvelAudioProcessor&, const juce::String& id, float value);

/** The same inside the transaction that is already open (the steps of one
    drag of a hand-bound slider). */
void writeParameterAsPartOfDrag (ZorvelAudioProcessor&, const juce::String& id, float value);

/** Writes the parameter's own default as one gesture in its own transaction. */
void writeParameterDefault (ZorvelAudioProcessor&, const juce::String& id);

/** Writes a real value without a gesture, in a transaction of its own (a
    correction the interface makes by itself, not an edit by the user). */
void writeParameterWithoutGesture (ZorvelAudioProcessor&, const juce::String& id, float value);

/** Undo and redo of the processor's history, after pushing what is pending. */
bool undoLastEdit (ZorvelAudioProcessor&);
bool redoLastEdit (ZorvelAudioProcessor&);
} // namespace zorvel::controls

/** The raw value of parameter `id` (real units), or `fallback` when no parameter
    has that identifier. */
float parameterValue (ZorvelAudioProcessor& processor, const juce::String& id, float fallback);

/** Writes the real value to parameter `id` with a gesture; nothing when no
    parameter has that identifier. */
void setActualParameter (ZorvelAudioProcessor& processor, const juce::String& id, float value);
