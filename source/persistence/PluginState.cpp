#include "engine/PluginProcessor.h"
#include "persistence/SafeXml.h"
#include "persistence/StateLimits.h"

namespace
{
constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!"

juce::String patchText (const juce::ValueTree& patch)
{
    return patch.isValid() ? patch.toXmlString() : juce::String();
}

/** A patch taken from a state, its parameter values bounded, when its text as the next save
    writes it fits a state again; otherwise an invalid tree, as for a text that does not parse. */
juce::ValueTree fittingPatch (juce::ValueTree patch)
{
    if (! patch.isValid())
        return {};
    zorvel::dropOversizedValues (patch);
    return zorvel::storedTextBytes (patchText (patch)) <= zorvel::storedLimits::patchText ? patch : juce::ValueTree();
}

/** The tree of a stored patch text, or an invalid tree when the text is empty, does not parse or does not fit. */
juce::ValueTree usablePatch (const juce::ValueTree& stored, const char* key)
{
    const auto text = stored.getProperty (key).toString();
    if (text.isEmpty())
        return {};

    if (auto xml = zorvel::parseUntrustedXml (text, zorvel::patchTextXmlLimits))
        return fittingPatch (juce::ValueTree::fromXml (*xml));
    return {};
}

juce::ValueTree withoutStorageKeys (const juce::ValueTree& stored, bool keepLevel)
{
    auto copy = stored.createCopy();
    if (! keepLevel)
        copy.removeProperty ("whiskelMode", nullptr);
    for (auto* key : { "zorvelPatchXml", "whiskelPatchXml", "gyrabblePatchXml", "zorvStateVersion" })
        copy.removeProperty (key, nullptr);
    return copy;
}
} // namespace

void ZorvelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (patchLock);

    activeLevelPatchSlot() = captureParameterPatch().createCopy();

    auto stored = apvts.copyState();
    stored.setProperty ("whiskelMode", whiskelModeActive.load (std::memory_order_relaxed), nullptr);
    stored.setProperty ("zorvStateVersion", 7, nullptr);
    stored.setProperty ("zorvelPatchXml", patchText (zorvelPatch), nullptr);
    stored.setProperty ("whiskelPatchXml", patchText (whiskelPatch), nullptr);
    stored.setProperty ("gyrabblePatchXml", patchText (gyrabblePatch), nullptr);

    destData.reset();
    if (auto xml = stored.createXml())
        copyXmlToBinary (*xml, destData);
}

void ZorvelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Everything here reads outside input: check the frame, then parse with the safe reader.
    if (data == nullptr || sizeInBytes < 9)
        return;

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != blobMagic)
        return;

    const auto declared = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declared <= 0)
        return;

    const auto available = std::min<juce::int64> (declared, (juce::int64) sizeInBytes - 8);
    auto xml = zorvel::parseUntrustedXmlBytes (bytes + 8, (size_t) available, zorvel::stateXmlLimits);
    if (xml == nullptr)
        return;

    const juce::ScopedLock lock (patchLock);

    const auto stored = juce::ValueTree::fromXml (*xml);
    if (! stored.isValid() || stored.getType() != apvts.state.getType())
        return;

    const bool level = stored.getProperty ("whiskelMode", false);
    const bool gameFlag = stored.getProperty ("gyrabbleMode", false);
    auto baseText = usablePatch (stored, "zorvelPatchXml");
    auto catText = usablePatch (stored, "whiskelPatchXml");
    auto gameText = usablePatch (stored, "gyrabblePatchXml");

    // Parameter values too long for a state are treated as missing, here and in every patch text.
    auto stripped = withoutStorageKeys (stored, false);
    zorvel::dropOversizedValues (stripped);

    if (level && gameFlag)
    {
        if (auto returnPatch = usablePatch (stored, "gyrabbleReturnPatchXml"); returnPatch.isValid())
            catText = returnPatch;
        if (! gameText.isValid())
            gameText = fittingPatch (stripped.createCopy());
    }

    if (! baseText.isValid() && ! catText.isValid())
    {
        if (level)
        {
            catText = gameFlag ? whiskelInitPatch.createCopy() : fittingPatch (stripped.createCopy());
            baseText = defaultPatch.createCopy();
        }
        else
        {
            baseText = fittingPatch (stripped.createCopy());
        }
    }

    zorvelPatch = baseText.isValid() ? baseText.createCopy() : defaultPatch.createCopy();
    whiskelPatch = catText.isValid() ? catText.createCopy() : (level ? whiskelInitPatch.createCopy() : juce::ValueTree());
    gyrabblePatch = gameText.isValid() ? gameText.createCopy() : juce::ValueTree();

    // Carried as stored, but a text too long for a state counts as absent.
    const auto number = [&stored] (const char* key, const juce::var& fallback)
    { return zorvel::storedPropertyOr (stored, key, fallback, zorvel::storedLimits::value); };
    const auto name = [&stored] (const char* key)
    { return zorvel::storedPropertyOr (stored, key, juce::String(), zorvel::storedLimits::name); };

    const juce::var sparksOn = (bool) stored.getProperty ("sparksOn", true);
    const juce::var gyrabbleMode = level ? (bool) stored.getProperty ("gyrabbleMode", false) : false;
    const juce::var previousOutput = number ("gyrabblePreviousOutput", -7.5);

    const std::pair<const char*, juce::var> carried[] = {
        { "sparksOn", sparksOn },
        { "gyrabbleMode", gyrabbleMode },
        { "gyrabblePreviousOutput", previousOutput },
        { "gyrabbleCurrentScore", number ("gyrabbleCurrentScore", 0) },
        { "gyrabblePlayerName", name ("gyrabblePlayerName") },
        { "gyrabbleHighScoreEventCount", number ("gyrabbleHighScoreEventCount", 0) },
        { "gyrabbleScoreboardOn", number ("gyrabbleScoreboardOn", true) },
        { "gyrabbleTopScore1", number ("gyrabbleTopScore1", 0) },
        { "gyrabbleTopName1", name ("gyrabbleTopName1") },
        { "gyrabbleTopScore2", number ("gyrabbleTopScore2", 0) },
        { "gyrabbleTopName2", name ("gyrabbleTopName2") },
        { "gyrabbleTopScore3", number ("gyrabbleTopScore3", 0) },
        { "gyrabbleTopName3", name ("gyrabbleTopName3") },
    };

    whiskelModeActive.store (level, std::memory_order_relaxed);

    for (const auto& [key, value] : carried)
        apvts.state.setProperty (key, value, nullptr);

    applyParameterPatch (stripped);

    apvts.state.setProperty ("whiskelMode", level, nullptr);
    apvts.state.setProperty ("sparksOn", sparksOn, nullptr);
    apvts.state.setProperty ("gyrabbleMode", gyrabbleMode, nullptr);
    apvts.state.setProperty ("gyrabblePreviousOutput", previousOutput, nullptr);

    const std::pair<const char*, size_t> returnKeys[] = {
        { "gyrabbleReturnPatchXml", zorvel::storedLimits::patchText },
        { "gyrabbleReturnPage", zorvel::storedLimits::value },
        { "gyrabbleReturnSparksOn", zorvel::storedLimits::value },
    };
    for (const auto& [key, limit] : returnKeys)
        if (stored.hasProperty (key) && zorvel::fitsStored (stored.getProperty (key), limit))
            apvts.state.setProperty (key, stored.getProperty (key), nullptr);

    savePersistentCatModeSetting (level);
}
