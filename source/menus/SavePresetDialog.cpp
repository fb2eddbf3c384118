/*
 * Turns a name typed by the user into a preset file of the given level and saves it. saveTargetFor
 * comes first, since its SaveTarget supplies the folder and extension that the other steps share.
 * savePresetPrompt words the question, savePresetAs cleans the answer, checks for a clash and
 * calls the processor, and saveWarningFor words the result when nothing was saved.
 */
#include "menus/SavePresetDialog.h"

#include "menus/PresetTree.h"
#include "persistence/PresetFolder.h"
#include "processor/PluginProcessor.h"

#include <limits>

namespace zorvel::menus
{
namespace
{
// Counted in bytes, not characters: ".zrvel" takes 6, which leaves 249 for the name.
constexpr size_t longestFileNameBytes = 255;
} // namespace

SaveTarget saveTargetFor (Level level)
{
    const auto& info = presetLevelInfo (level);
    return { level, info.product, juce::String (".") + info.extension, preparedPresetFolder (level) };
}

controls::TextPrompt savePresetPrompt (const SaveTarget& target, juce::Component* associated)
{
    controls::TextPrompt prompt;
    prompt.title = "Save " + target.levelName + " Preset";
    prompt.message = "Name the preset. It will be saved to Documents/Brimvale Audio/Zorvel/Presets.";
    prompt.fieldLabel = "Preset name:";
    prompt.initialText = target.levelName + " Preset";
    prompt.confirmButton = "Save";
    prompt.cancelButton = "Cancel";
    prompt.associatedComponent = associated;
    return prompt;
}

juce::String presetNameFromTyped (const juce::String& typed, const juce::String& extension)
{
    // No length limit applies here; the byte limit depends on the extension and comes last.
    auto name = controls::cleanTypedText (typed, std::numeric_limits<int>::max(), std::numeric_limits<size_t>::max());
    name = juce::File::createLegalFileName (name);

    // No hidden file, and no "." or "..": leading dots go, with the blanks between them.
    int start = 0;
    // ". .cat" stops at start = 3 and leaves "cat".
    while (start < name.length() && (name[start] == '.' || juce::CharacterFunctions::isWhitespace (name[start])))
        ++start;
    name = name.substring (start).trimEnd();

    if (name.isEmpty())
        name = fallbackPresetName;

    const auto extensionBytes = extension.getNumBytesAsUTF8();
    // The comparison keeps the unsigned subtraction from wrapping to a huge limit when the
    // extension alone fills the space.
    return controls::cutToUtf8Bytes (name, longestFileNameBytes > extensionBytes ? longestFileNameBytes - extensionBytes : 0);
}

juce::File presetFileFor (const SaveTarget& target, const juce::String& name)
{
    return juce::File (target.folder.getFullPathName() + juce::File::getSeparatorString() + name + target.extension);
}

SaveOutcome savePresetAs (ZorvelAudioProcessor& processor, const SaveTarget& target, const juce::String& typed)
{
    const auto file = presetFileFor (target, presetNameFromTyped (typed, target.extension));
    // A folder of that name is no file, so it passes this test and is left for the save to refuse.
    if (file.existsAsFile())
        return SaveOutcome::exists;
    return processor.saveUserPreset (file) ? SaveOutcome::saved : SaveOutcome::failed;
}

SaveWarning saveWarningFor (const SaveTarget& target, SaveOutcome outcome)
{
    if (outcome == SaveOutcome::exists)
        return { target.levelName + " Preset Exists", "A preset with that name already exists. Choose a different name." };
    return { target.levelName + " Preset", "The preset could not be saved." };
}
} // namespace zorvel::menus
