#include "persistence/PresetFiles.h"

#include "persistence/HiddenFiles.h"
#include "persistence/ModeFile.h"
#include "persistence/PresetFolder.h"
#include "persistence/SafeXml.h"
#include "persistence/ScoreGuard.h"
#include "persistence/StateLimits.h"

#include <cmath>
#include <locale>
#include <sstream>

#if ! JUCE_WINDOWS
 #include <cstdlib>
#endif

namespace zorvel
{
namespace
{
/** A score as stored on the live tree, limited to the guard's range; text that is no number counts as 0. */
int storedScore (const juce::var& value)
{
    return saturatedWholeNumber (value, 0, maxGyrabbleScore);
}

#if ! JUCE_WINDOWS
juce::String realPath (const juce::String& path)
{
    if (char* resolved = ::realpath (path.toRawUTF8(), nullptr))
    {
        juce::String result = juce::String::fromUTF8 (resolved);
        std::free (resolved);
        return result;
    }
    return {};
}

/** The path with every symbolic link of its existing part resolved; the missing rest appended as it is. */
juce::String resolvedPath (const juce::File& file)
{
    juce::StringArray missing;
    auto existing = file;
    while (! existing.exists())
    {
        const auto parent = existing.getParentDirectory();
        if (parent == existing)
            return {};
        missing.insert (0, existing.getFileName());
        existing = parent;
    }

    auto result = realPath (existing.getFullPathName());
    if (result.isEmpty())
        return {};
    for (const auto& part : missing)
        result = result.trimCharactersAtEnd ("/") + "/" + part;
    return result;
}
#endif
} // namespace

juce::String formatPresetValue (const juce::var& value)
{
    auto number = (double) value;
    if (! std::isfinite (number))
        number = 0.0;

    // Formatted in the classic locale, whatever locale the host has set.
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream.setf (std::ios_base::fixed);
    stream.precision (6);
    stream << number;

    auto text = juce::String (stream.str());
    while (text.containsChar ('.') && text.endsWithChar ('0'))
        text = text.dropLastCharacters (1);
    if (text.endsWithChar ('.'))
        text = text.dropLastCharacters (1);
    if (text == "-0")
        text = "0";
    return text;
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    const auto path = file.getFullPathName();
    if (path.isEmpty() || folder.getFullPathName().isEmpty())
        return false;

    for (const auto& part : juce::StringArray::fromTokens (path, juce::File::getSeparatorString(), {}))
        if (part == "." || part == "..")
            return false;

#if JUCE_WINDOWS
    return file.isAChildOf (folder);
#else
    const auto inner = resolvedPath (file);
    const auto outer = resolvedPath (folder).trimCharactersAtEnd ("/");
    return inner.isNotEmpty() && outer.isNotEmpty() && inner.startsWith (outer + "/") && inner.length() > outer.length() + 1;
#endif
}

//==============================================================================
bool saveUserPreset (PatchBook& book, const juce::File& file)
{
    const juce::ScopedLock lock (book.getPatchLock());

    const auto level = book.currentLevel();
    const bool catLevel = level != Level::base;
    const bool gameLevel = level == Level::game;
    const auto& info = presetLevelInfo (level);

    if (file.getFullPathName().isEmpty())
        return false;

    // Presets are only ever written into the preset folder tree. The name is joined
    // to its folder as text: the class library reads a child name that starts
    // with "~" as a path in the home folder.
    const auto target = juce::File (file.getParentDirectory().getFullPathName() + juce::File::getSeparatorString()
                                    + file.getFileNameWithoutExtension() + "." + info.extension);
    if (! isInsideFolder (target, presetFolderLocation()))
        return false;

    target.getParentDirectory().createDirectory(); // outcome ignored: the write below fails instead
    if (target.exists())
        return false;

    auto preset = book.captureParameterPatch();
    setStateValue (preset, StateKey::whiskelMode, catLevel);
    setStateValue (preset, StateKey::gyrabbleMode, gameLevel);
    preset.setProperty (info.versionAttribute, info.version, nullptr);
    preset.setProperty ("product", info.product, nullptr);
    preset.setProperty ("presetFormatVersion", 2, nullptr);
    preset.setProperty ("valuePrecision", 6, nullptr);

    if (gameLevel)
    {
        const auto& live = book.apvts.state;
        int score = storedScore (stateValue (live, StateKey::gyrabbleCurrentScore));
        const auto name = stateText (live, StateKey::gyrabblePlayerName);

        // The file records the player's best: the running score or their entry in the top three.
        if (name.isNotEmpty())
            for (int k = 1; k <= 3; ++k)
                if (sameGyrabblePlayerName (stateText (live, topNameKey (k)), name))
                    score = std::max (score, storedScore (stateValue (live, topScoreKey (k))));

        preset.setProperty ("gyrabbleScoreToken", encodeGyrabbleScore (score), nullptr);

        // Without a name, a preset saved again keeps the token of the player who owns it.
        auto token = encodeGyrabblePlayerName (name);
        if (token.isEmpty())
            token = stateText (live, StateKey::gyrabblePendingNameToken);
        preset.setProperty ("gyrabblePlayerToken", token, nullptr);
        setStateValue (preset, StateKey::gyrabbleHighScoreEventCount, stateValue (live, StateKey::gyrabbleHighScoreEventCount));
    }

    for (auto child : preset)
        if (child.getType().toString().equalsIgnoreCase ("PARAM") && child.hasProperty ("value"))
            child.setProperty ("value", formatPresetValue (child.getProperty ("value")), nullptr);

    const auto xml = preset.createXml();
    const auto text = xml != nullptr ? xml->toString() : juce::String();
    if (text.isEmpty())
        return false;

    // The default text form already has CRLF line ends; the bytes go out as they are.
    if (! writeNewFile (target, text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return false;

    if (catLevel)
        presetHiddenFileFlags().setHidden (target, true);
    return true;
}

bool loadUserPreset (PatchBook& book, const juce::File& file)
{
    const auto extension = asciiLowerCase (file.getFileExtension());
    PresetLevel fileLevel;
    if (extension == ".zrvel")
        fileLevel = PresetLevel::base;
    else if (extension == ".wskl")
        fileLevel = PresetLevel::cat;
    else if (extension == ".gyrb")
        fileLevel = PresetLevel::game;
    else
        return false;

    const juce::ScopedLock lock (book.getPatchLock());

    const auto level = book.currentLevel();
    if (fileLevel != level)
        return false;

    // Everything from here on is outside input: the safe reader (only a regular file of a preset's
    // size is read, so a named pipe or a device in the folder cannot block the menu), then the
    // checks, then the change.
    const auto xml = parseUntrustedXmlFile (file, presetXmlLimits);
    if (xml == nullptr)
        return false;

    auto preset = valueTreeFromUntrustedXml (*xml);
    if (! preset.isValid() || ! preset.hasType ("PARAMETERS"))
        return false;

    const auto product = preset.getProperty ("product").toString();
    if (product.isNotEmpty() && asciiLowerCase (product) != asciiLowerCase (presetLevelInfo (fileLevel).product))
        return false;

    // Values that are not finite numbers are skipped by the patch application, like missing
    // parameters; so are values too long to be saved in a state again.
    dropOversizedValues (preset);
    book.applyParameterPatch (preset);

    auto& live = book.apvts.state;
    if (fileLevel == PresetLevel::game)
    {
        int score = 0;
        if (! decodeGyrabbleScore (preset.getProperty ("gyrabbleScoreToken").toString(), score))
            score = 0;
        setStateValue (live, StateKey::gyrabbleCurrentScore, score);

        // Both travel in the state from now on: a text too long for it counts as absent.
        const auto storedToken = preset.getProperty ("gyrabblePlayerToken", juce::String());
        auto token = fitsStored (storedToken, StateKey::gyrabblePendingNameToken) ? storedToken.toString() : juce::String();
        if (token.isEmpty())
            token = encodeGyrabblePlayerName (stateText (preset, StateKey::gyrabblePlayerName));

        setStateValue (live, StateKey::gyrabblePlayerName, juce::String());
        setStateValue (live, StateKey::gyrabblePendingNameToken, token);
        setStateValue (live, StateKey::gyrabblePendingScore, score);
        setStateValue (live, StateKey::gyrabbleHighScoreEventCount, storedStateValue (preset, StateKey::gyrabbleHighScoreEventCount));
    }
    else
        book.levelPatchSlot (fileLevel) = book.captureParameterPatch();

    setStateValue (live, StateKey::whiskelMode, level != Level::base);
    setStateValue (live, StateKey::gyrabbleMode, level == Level::game);
    modefile::write (level != Level::base);
    return true;
}
} // namespace zorvel
