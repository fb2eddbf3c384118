#pragma once

#include "controls/TextPromptDialog.h"
#include "parameters/StateKeys.h"

class ZorvelAudioProcessor;

/** Saving the current patch as a preset of the active level under a typed name: the name
    rules, the target file and the save itself. The window that asks for the name is the
    text-prompt seam's; the display menu opens it. Message thread only. */
namespace zorvel::menus
{
/** Where and as what a level saves. */
struct SaveTarget
{
    Level level = Level::base;
    juce::String levelName;  // "Zorvel", "Whiskel", "Gyrabble"
    juce::String extension;  // ".zrvel", ".wskl", ".gyrb"
    juce::File folder;       // the one preset folder
};

/** Runs the level's preset-folder getter (which writes the level's missing factory presets
    and sets their visibility) and names the level's save target. */
SaveTarget saveTargetFor (Level level);

/** What the dialog asks: "Save <L> Preset", the initial name "<L> Preset". */
controls::TextPrompt savePresetPrompt (const SaveTarget& target, juce::Component* associated);

inline constexpr const char* fallbackPresetName = "Zorvel Preset";

/** The file name (without extension) a typed name saves under: blanks trimmed, control
    characters removed, the class library's legal-file-name rule (no " # @ , ; : < > * ^ | ? \ /,
    at most 128 characters), leading dots and blanks removed (no hidden files, no "." or ".."),
    "Zorvel Preset" when nothing is left, and cut so that the name with the extension takes at
    most 255 bytes of UTF-8. */
juce::String presetNameFromTyped (const juce::String& typed, const juce::String& extension);

/** The preset file of that name: the name is joined to the folder as text, so a name that
    starts with "~" stays in the folder instead of naming the home folder. */
juce::File presetFileFor (const SaveTarget& target, const juce::String& name);

enum class SaveOutcome
{
    saved,
    exists,  // a file of that name is there: nothing written, the file left as it was
    failed,  // the processor could not write it (a folder of that name, the disk)
};

/** Saves the current patch under the typed name. */
SaveOutcome savePresetAs (ZorvelAudioProcessor& processor, const SaveTarget& target, const juce::String& typed);

/** The warning box of an outcome other than saved: its title and text. */
struct SaveWarning
{
    juce::String title, message;
};
SaveWarning saveWarningFor (const SaveTarget& target, SaveOutcome outcome);
} // namespace zorvel::menus
