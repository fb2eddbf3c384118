#include "persistence/PluginState.h"

#include "persistence/ModeFile.h"
#include "persistence/SafeXml.h"
#include "persistence/StateLimits.h"

namespace
{
constexpr juce::uint32 blobMagic = 0x21324356; // "VC2!"

using zorvel::StateKey;

/** A patch taken from a state for a patch slot, its parameter values bounded, when its text
    as the next save writes it fits the slot's bound; otherwise an invalid tree, as for a
    text that does not parse. */
juce::ValueTree fittingPatch (juce::ValueTree patch, StateKey slot)
{
    if (! patch.isValid())
        return {};
    zorvel::dropOversizedValues (patch);
    return zorvel::fitsStored (zorvel::storedPatchText (patch), slot) ? patch : juce::ValueTree();
}

/** A copy of the stored tree without the keys only the stored state has, and without the level. */
juce::ValueTree withoutStorageKeys (const juce::ValueTree& stored)
{
    auto copy = stored.createCopy();
    for (int i = 0; i < zorvel::stateKeyCount; ++i)
        if (const auto& key = zorvel::stateKeyInfo (i); key.storedCopyOnly || key.restored == zorvel::RestoredBy::levelFlag)
            copy.removeProperty (key.id, nullptr);
    return copy;
}

/** Whether a whole-patch change always leaves the key on the live tree (with its default when it was absent). */
bool keptByEveryPatchChange (zorvel::KeptBy kept)
{
    using zorvel::KeptBy;
    return kept == KeptBy::always || kept == KeptBy::asFlag || kept == KeptBy::catLevel || kept == KeptBy::levelFlag;
}

/** The patch slot whose text a stored-copy key holds. */
juce::ValueTree& slotOfText (zorvel::PatchBook& p, StateKey key)
{
    return key == StateKey::zorvelPatchXml ? p.zorvelPatch : key == StateKey::whiskelPatchXml ? p.whiskelPatch : p.gyrabblePatch;
}
} // namespace

namespace zorvel
{
juce::String storedPatchText (const juce::ValueTree& patch)
{
    return patch.isValid() ? patch.toXmlString() : juce::String();
}

juce::ValueTree usableStoredPatch (const juce::ValueTree& stored, StateKey key)
{
    const auto text = stateText (stored, key);
    if (text.isEmpty())
        return {};

    if (auto xml = parseUntrustedXml (text, patchTextXmlLimits))
        return fittingPatch (valueTreeFromUntrustedXml (*xml), key);
    return {};
}

void writePluginState (PatchBook& book, juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (book.getPatchLock());
    book.activeLevelPatchSlot() = book.captureParameterPatch().createCopy();

    // The level and the stored-copy keys, in table order: a key the live tree already
    // holds keeps its place, the others are appended. So do the keys that every whole-patch
    // change leaves on the live tree, with their defaults where the live tree lacks them (a
    // fresh instance at the base level, which has applied no patch yet): a restore writes
    // them all, so without them a fresh instance's state would not be the one its restored
    // copy saves.
    auto stored = book.apvts.copyState();
    for (int i = 0; i < stateKeyCount; ++i)
    {
        const auto& key = stateKeyInfo (i);
        const auto k = static_cast<StateKey> (i);
        if (key.restored == RestoredBy::levelFlag)
            stored.setProperty (key.id, book.levelFlag().load (std::memory_order_relaxed), nullptr);
        else if (key.restored == RestoredBy::patchSlot)
            stored.setProperty (key.id, storedPatchText (slotOfText (book, k)), nullptr);
        else if (key.storedCopyOnly)
            stored.setProperty (key.id, key.defaultValue, nullptr);
        else if (keptByEveryPatchChange (key.kept) && ! stored.hasProperty (key.id))
            stored.setProperty (key.id, key.defaultValue, nullptr);
    }

    destData.reset();
    if (auto xml = stored.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

void restorePluginState (PatchBook& book, const void* data, int sizeInBytes)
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
    auto xml = parseUntrustedXmlBytes (bytes + 8, (size_t) available, stateXmlLimits);
    if (xml == nullptr)
        return;

    const juce::ScopedLock lock (book.getPatchLock());
    auto& live = book.apvts.state;

    const auto stored = valueTreeFromUntrustedXml (*xml);
    if (! stored.isValid() || stored.getType() != live.getType())
        return;

    const bool level = stateFlag (stored, StateKey::whiskelMode);
    const bool gameFlag = stateFlag (stored, StateKey::gyrabbleMode);
    auto baseText = usableStoredPatch (stored, StateKey::zorvelPatchXml);
    auto catText = usableStoredPatch (stored, StateKey::whiskelPatchXml);
    auto gameText = usableStoredPatch (stored, StateKey::gyrabblePatchXml);

    // Parameter values too long for a state are treated as missing, here and in every patch text.
    auto stripped = withoutStorageKeys (stored);
    dropOversizedValues (stripped);

    if (level && gameFlag)
    {
        if (auto returnPatch = usableStoredPatch (stored, StateKey::gyrabbleReturnPatchXml); returnPatch.isValid())
            catText = returnPatch;
        if (! gameText.isValid())
            gameText = fittingPatch (stripped.createCopy(), StateKey::gyrabblePatchXml);
    }

    if (! baseText.isValid() && ! catText.isValid())
    {
        if (level)
        {
            catText = gameFlag ? book.whiskelInitPatch.createCopy() : fittingPatch (stripped.createCopy(), StateKey::whiskelPatchXml);
            baseText = book.defaultPatch.createCopy();
        }
        else
        {
            baseText = fittingPatch (stripped.createCopy(), StateKey::zorvelPatchXml);
        }
    }

    book.zorvelPatch = baseText.isValid() ? baseText.createCopy() : book.defaultPatch.createCopy();
    book.whiskelPatch = catText.isValid() ? catText.createCopy() : (level ? book.whiskelInitPatch.createCopy() : juce::ValueTree());
    book.gyrabblePatch = gameText.isValid() ? gameText.createCopy() : juce::ValueTree();

    // The carried keys, taken as stored (with their defaults when absent); a value too long
    // for its key's bound counts as absent. Flags are read as flags and need no bound.
    juce::var carried[stateKeyCount];
    for (int i = 0; i < stateKeyCount; ++i)
    {
        const auto& key = stateKeyInfo (i);
        const auto value = stored.getProperty (key.id, key.defaultValue);
        if (key.restored == RestoredBy::levelFlag)
            carried[i] = level;
        else if (key.restored == RestoredBy::carriedAtCatLevel)
            carried[i] = level && (bool) value;
        else if (key.kept == KeptBy::asFlag)
            carried[i] = (bool) value;
        else
            carried[i] = storedStateValue (stored, static_cast<StateKey> (i));
    }

    book.setLevelFlag (level);

    // The new live tree is made whole first and then replaces the old one in one step: the
    // patch over the defaults with the kept keys, the carried values taking the place of
    // the live tree's own, the keys a restore sets again and those copied from the state.
    // (A host may restore on its own thread; the live tree changes only inside that step,
    // under the lock the parameter tree's timer holds while it writes on the message thread.)
    juce::ValueTree keys (live.getType());
    keys.copyPropertiesFrom (live, nullptr);
    for (int i = 0; i < stateKeyCount; ++i)
    {
        if (const auto r = stateKeyInfo (i).restored; r == RestoredBy::carried || r == RestoredBy::carriedAtCatLevel)
            keys.setProperty (stateKeyInfo (i).id, carried[i], nullptr);
        else if (r == RestoredBy::exactly)
            keys.removeProperty (stateKeyInfo (i).id, nullptr); // nothing of the instance's own survives
    }

    auto restored = book.makePatchTree (stripped, keys);

    for (int i = 0; i < stateKeyCount; ++i)
        if (stateKeyInfo (i).setAgainAfterRestore)
            restored.setProperty (stateKeyInfo (i).id, carried[i], nullptr);

    for (int i = 0; i < stateKeyCount; ++i)
        if (const auto& key = stateKeyInfo (i); (key.restored == RestoredBy::copiedWhenPresent || key.restored == RestoredBy::exactly)
                                                 && stored.hasProperty (key.id)
                                                 && fitsStored (stored.getProperty (key.id), key.storedBytes))
            restored.setProperty (key.id, stored.getProperty (key.id), nullptr);

    book.replaceLiveTree (restored);
    modefile::write (level);
}
} // namespace zorvel
