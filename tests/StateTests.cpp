/*
 * Drives the processor's save and restore through getStateInformation and setStateInformation,
 * then checks what reaches the parameters, the live tree, the three level slots and the mode file.
 * Blobs come from a Rig's own save or from blobOf, which frames hand-written XML; storedText and
 * storedTree take the frame off again so a test can inspect what was written. The parameters, the
 * live tree and the slots are separate places holding overlapping data, and a save copies the
 * parameters into the active level's slot, so the order of edits, saves and restores matters in
 * each test. Several tests restore on a second thread while the main thread reads or writes the
 * same processor.
 */
#include "TestSupport.h"
#include "persistence/SafeXml.h"
#include "persistence/StateLimits.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// One processor with its own home directory, so that two Rigs can stand for two plugin instances
// in the same test.
struct Rig
{
    // Declared before the processor because members are built in this order and destroyed in
    // reverse: the temporary home is in place before the constructor runs and remains until the
    // destructor has finished.
    zorvel::test::ScopedTemporaryHome home;
    std::unique_ptr<ZorvelAudioProcessor> owned = std::make_unique<ZorvelAudioProcessor>();
    // Bound to the object `owned` holds, so it must stay below it.
    ZorvelAudioProcessor& p = *owned;

    // Gives the value in the parameter's own units, not the 0 to 1 form. The id must exist, since
    // the pointer is dereferenced without a check.
    float value (const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

    void set (const char* id, float real)
    {
        auto* prm = p.apvts.getParameter (id);
        // setValueNotifyingHost takes the normalised form, so the real value goes through the
        // parameter's own range first.
        prm->setValueNotifyingHost (prm->convertTo0to1 (real));
    }

    // Not a pure read: saving also writes the current parameters into the slot of the active
    // level, so tests that edit that slot by hand lose the edit here.
    juce::MemoryBlock save()
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        return blob;
    }

    void restore (const juce::MemoryBlock& blob) { p.setStateInformation (blob.getData(), (int) blob.getSize()); }

    // Restores write the level's name here. Tests also use the mere existence of the file as a
    // sign that a blob was acted on.
    juce::File modeFile() const { return home.path().getChildFile (".config/Brimvale Audio/Zorvel/Mode.setting"); }
};

/** A blob frame around arbitrary text, with an optional declared length. */
juce::MemoryBlock blobOf (const juce::String& text, int declaredLength = -1, bool nul = true)
{
    juce::MemoryOutputStream out;
    // writeInt is little-endian, so the bytes land as 56 43 32 21, which read as "VC2!" from the
    // front of the blob.
    out.writeInt (0x21324356);
    // Negative means "measure the text", which leaves 0 free to be declared as a real, wrong
    // length. The closing zero is not counted: "<PARAMETERS/>" declares 13 in a blob of 4 + 4 + 13
    // + 1 = 22 bytes.
    out.writeInt (declaredLength >= 0 ? declaredLength : (int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    if (nul)
        out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String storedText (const juce::MemoryBlock& blob)
{
    // Skips the 8 header bytes and drops the closing zero, hence 9 in all. It goes by the size of
    // the blob and not by the declared length, and needs a blob of at least 9 bytes that ends in
    // the zero.
    return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
}

juce::ValueTree storedTree (const juce::MemoryBlock& blob)
{
    // Properties read from XML arrive as text, so the tests cast them to int, bool or float before
    // comparing.
    return juce::ValueTree::fromXml (storedText (blob));
}

/** A state whose parameters would change startPitch to 30 if it were applied, with more inside its root. */
juce::String stateWith (const juce::String& inside, const juce::String& attributes = {})
{
    // Both arguments are pasted in unescaped, which lets a case inject broken markup; `attributes`
    // must therefore begin with a space. The root itself counts as one level of nesting for
    // anything placed in `inside`.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS whiskelMode=\"1\"" + attributes
         + "><PARAM id=\"startPitch\" value=\"30\"/>" + inside + "</PARAMETERS>";
}

/** A patch whose text, as a state stores it, takes close to `bytes` (never more): every
    value a quote-laden number, the rest made up by a plain root attribute. */
juce::ValueTree patchTaking (const juce::ValueTree& base, size_t bytes, const juce::String& quotedValue)
{
    // A ValueTree handle shares its data when copied, so without createCopy the edits below would
    // change the caller's base patch.
    auto patch = base.createCopy();
    for (auto child : patch)
        child.setProperty ("value", quotedValue, nullptr);
    // The empty attribute goes in before measuring so that its name and quotes are already part of
    // `used`.
    patch.setProperty ("pad", juce::String(), nullptr);
    const auto used = zorvel::storedTextBytes (patch.toXmlString());
    // An "x" needs no escaping and adds exactly one byte: with 1000 wanted and 900 used, 100 are
    // added. The subtraction is unsigned, so `bytes` must not be smaller than `used`.
    patch.setProperty ("pad", juce::String::repeatedString ("x", (int) (bytes - used)), nullptr);
    return patch;
}
} // namespace

TEST (PluginState, BlobLayoutIsExactAndRepeatable)
{
    Rig r;
    r.set ("startPitch", 2.0f);
    const auto blob = r.save();
    const auto* bytes = static_cast<const juce::uint8*> (blob.getData());

    // Asserted and not just expected, because the lines below index into the blob. 9 bytes is the
    // frame alone: magic, length and closing zero.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = storedText (blob);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS "));
    // The outer text is a single line even though the patch texts inside it have line breaks;
    // those are escaped within their attributes and come back as CRLF once parsed, as checked
    // below.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto tree = storedTree (blob);
    EXPECT_EQ ((int) tree["zorvStateVersion"], 7);
    EXPECT_FALSE ((bool) tree["whiskelMode"]);
    EXPECT_TRUE (tree["zorvelPatchXml"].toString().contains ("\r\n"));
    // An empty text stands for a slot that holds no patch. This instance has been at the base
    // level throughout, so the other two slots were never filled.
    EXPECT_EQ (tree["whiskelPatchXml"].toString(), "");
    EXPECT_EQ (tree["gyrabblePatchXml"].toString(), "");
    // One child per parameter. The same 137 recurs in the threading and patch text tests, so
    // adding or removing a parameter means changing them together.
    EXPECT_EQ (tree.getNumChildren(), 137);

    // The parameter children are sorted by identifier.
    for (int i = 1; i < tree.getNumChildren(); ++i)
        EXPECT_LT (tree.getChild (i - 1)["id"].toString().compare (tree.getChild (i)["id"].toString()), 0);

    // Saving refreshes a slot as a side effect, so a second save could differ from the first if
    // that refresh were not repeatable.
    EXPECT_EQ (r.save(), blob);
}

TEST (PluginState, RoundTripRestoresParametersLevelPatchesAndCarriedKeys)
{
    Rig a;
    // The level is set through its two flags: this one true and "gyrabbleMode" false gives the cat
    // level, which decides the slot that save() will refresh.
    a.p.whiskelModeActive.store (true);
    a.p.apvts.state.setProperty ("gyrabbleMode", false, nullptr);
    a.set ("waveform", 14.0f);
    a.set ("reverbMix", 0.4f);
    // The base slot is inactive at the cat level, so the 9 put there has to travel in its own
    // patch text; the live startPitch is never set to 9.
    a.p.zorvelPatch = a.p.defaultPatch.createCopy();
    a.p.zorvelPatch.getChildWithProperty ("id", "startPitch").setProperty ("value", 9.0, nullptr);
    a.p.apvts.state.setProperty ("gyrabbleCurrentScore", 123456789, nullptr);
    a.p.apvts.state.setProperty ("gyrabbleTopName1", "Ada", nullptr);
    a.p.apvts.state.setProperty ("uiScalePercent", 150, nullptr);
    a.p.apvts.state.setProperty ("whiskelReturnPage", 3, nullptr);
    a.p.apvts.state.setProperty ("sparksOn", false, nullptr);
    const auto blob = a.save();

    Rig b;
    b.restore (blob);
    EXPECT_TRUE (b.p.whiskelModeActive.load());
    EXPECT_FLOAT_EQ (b.value ("waveform"), 14.0f);
    EXPECT_FLOAT_EQ (b.value ("reverbMix"), 0.4f);
    EXPECT_FLOAT_EQ ((float) b.p.zorvelPatch.getChildWithProperty ("id", "startPitch")["value"], 9.0f);
    // Never assigned in this test: the save filled it in the first instance because the cat level
    // was active. The game slot was not active and stays invalid.
    EXPECT_TRUE (b.p.whiskelPatch.isValid());
    EXPECT_FALSE (b.p.gyrabblePatch.isValid());

    const auto& s = b.p.apvts.state;
    EXPECT_EQ ((int) s["gyrabbleCurrentScore"], 123456789); // carried as stored
    EXPECT_EQ (s["gyrabbleTopName1"].toString(), "Ada");
    EXPECT_FALSE ((bool) s["sparksOn"]);
    EXPECT_TRUE ((bool) s["whiskelMode"]);
    // These two are dropped on the way in. The page and scale belong to the instance being
    // restored, not to the state, while the version below is a key of the blob alone.
    EXPECT_FALSE (s.hasProperty ("uiScalePercent"));
    EXPECT_FALSE (s.hasProperty ("whiskelReturnPage"));
    EXPECT_FALSE (s.hasProperty ("zorvStateVersion"));
    EXPECT_EQ (b.modeFile().loadFileAsString(), "Whiskel");
}

TEST (PluginState, BadBlobsChangeNothing)
{
    Rig r;
    // 5 differs from the default of -12 and from the 30 and -2 that the bad blobs carry, so both a
    // reset to defaults and an applied blob would show.
    r.set ("startPitch", 5.0f);
    const auto good = r.save();
    // Clears whatever the steps so far may have written, so that a file found later can only come
    // from one of the restores below.
    r.modeFile().deleteFile();

    juce::MemoryBlock wrongMagic (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    juce::MemoryBlock negativeLength (good);
    // Byte 7 is the highest byte of the little-endian length; 0x80 there sets the sign bit and
    // makes the length negative as a signed 32-bit number.
    static_cast<juce::uint8*> (negativeLength.getData())[7] = 0x80;

    // The root is a genuine PARAMETERS element without children, so if this were read as a state,
    // startPitch would fall to its default and leave 5.
    const juce::String bomb = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>"
                              "<PARAMETERS a=\"&lol2;\"/>";
    const juce::String external = "<?xml version=\"1.0\"?><!DOCTYPE PARAMETERS SYSTEM \"/etc/passwd\"><PARAMETERS/>";
    juce::String deep;
    // None of these tags is closed, so the depth grows with each one until the text ends.
    for (int i = 0; i < 5000; ++i) deep << "<PARAMETERS>";
    const auto depthLimit = zorvel::stateXmlLimits.maxDepth;
    // These three bytes are the UTF-8 form of a single byte-order mark character.
    const auto bom = juce::String (juce::CharPointer_UTF8 ("\xef\xbb\xbf"));
    // Produces a long but legal comment. Markup inside it must not count towards nesting, in
    // either direction: closing tags must not lower the depth and opening tags must not raise it.
    const auto inComment = [] (const char* piece) { return "<!--" + juce::String::repeatedString (piece, 4000) + "-->"; };

    struct Case { const char* what; juce::MemoryBlock blob; };
    // Cases near a limit are sized to trip that limit and no other. "<e>" is three bytes, so
    // maxBytes / 3 - 1 of them stay below the size limit and the nesting must be what refuses
    // them. nestedElements (depthLimit) sits inside the root, which makes it one level too deep.
    const Case cases[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "zero length", blobOf ("<PARAMETERS/>", 0) },
        { "negative length", negativeLength },
        { "other root", blobOf ("<?xml version=\"1.0\"?> <SOMETHING whiskelMode=\"1\"/>") },
        { "not xml", blobOf ("just some words") },
        { "entity expansion", blobOf (bomb) },
        { "external document type", blobOf (external) },
        { "deep nesting", blobOf (deep) },
        { "processing instruction followed by text", blobOf ("<PARAMETERS startPitch=\"-2\"><?pi?>text</PARAMETERS>") },
        { "character reference cut off at the end", blobOf ("<PARAMETERS startPitch=\"-2\">&#x") },
        { "closing tags in a comment before nesting past the limit", blobOf (stateWith (inComment ("</PARAMETERS>") + zorvel::test::nestedElements (depthLimit))) },
        { "closing tags in character data before nesting past the limit", blobOf (stateWith ("<![CDATA[" + juce::String::repeatedString ("</e>", 20000) + "]]>" + zorvel::test::nestedElements (depthLimit))) },
        { "an instruction inside the document", blobOf (stateWith ("<?pi <PARAM id=\"endPitch\" value=\"3\"/>?>")) },
        { "nesting one past the limit", blobOf (stateWith (zorvel::test::nestedElements (depthLimit))) },
        { "nesting far past the limit, at the size limit", blobOf (juce::String::repeatedString ("<e>", (int) zorvel::stateXmlLimits.maxBytes / 3 - 1)) },
        { "an attribute of entities past its limit", blobOf (stateWith ({}, " zorvelPatchXml=\"" + juce::String::repeatedString ("&amp;", (int) zorvel::stateXmlLimits.maxAttributeBytes + 1) + "\"")) },
        { "larger than any state", blobOf (stateWith (juce::String::repeatedString (" ", (int) zorvel::stateXmlLimits.maxBytes))) },
        { "two byte-order marks", blobOf (bom + bom + stateWith ({})) },
        { "a byte-order mark after the declaration", blobOf ("<?xml version=\"1.0\"?>" + bom + stateWith ({}).fromFirstOccurrenceOf ("?>", false, false)) },
    };

    // On a thread with a small stack, as some hosts restore state: a recursion would crash here.
    for (const auto& c : cases)
    {
        double elapsed = 0;
        // The result is asserted first because a run that never took place would leave `elapsed`
        // at 0 and pass the time check.
        ASSERT_TRUE (zorvel::test::runOnSmallStack ([&] { elapsed = zorvel::test::millisecondsFor ([&] { r.restore (c.blob); }); })) << c.what;
        // A generous bound, there to catch reading whose time grows out of proportion to the
        // input.
        EXPECT_LT (elapsed, 1000.0) << c.what;
        // Three independent signs of an applied blob: a parameter, the level flag and the mode
        // file. All cases share one Rig, so a blob that does get through can make the cases after
        // it fail as well.
        EXPECT_FLOAT_EQ (r.value ("startPitch"), 5.0f) << c.what;
        EXPECT_FALSE (r.p.whiskelModeActive.load()) << c.what;
        EXPECT_FALSE (r.modeFile().existsAsFile()) << c.what;
    }

    // The same inputs one step inside the limits are read.
    const Case readable[] = {
        { "markup in a comment", blobOf (stateWith (inComment ("<PARAMETERS>"))) },
        { "nesting at the limit", blobOf (stateWith (zorvel::test::nestedElements (depthLimit - 1))) },
        { "one byte-order mark before the text", blobOf (bom + stateWith ({})) },
        { "text and character data among the elements", blobOf (stateWith ("text<![CDATA[<PARAM id=\"endPitch\" value=\"3\"/>]]>")) },
        { "an attribute of entities at its limit", blobOf (stateWith ({}, " gyrabbleReturnPage=\"" + juce::String::repeatedString ("&#10;", (int) zorvel::stateXmlLimits.maxAttributeBytes) + "\"")) },
    };
    for (const auto& c : readable)
    {
        // A new instance per case, because the first accepted blob leaves startPitch at 30 and
        // would hide a later one that was refused.
        Rig fresh;
        double elapsed = 0;
        ASSERT_TRUE (zorvel::test::runOnSmallStack ([&] { elapsed = zorvel::test::millisecondsFor ([&] { fresh.restore (c.blob); }); })) << c.what;
        // The attribute case shows that the limit applies to decoded text: it holds
        // maxAttributeBytes references of five bytes each, five times the limit as written, and is
        // still read.
        EXPECT_LT (elapsed, 1000.0) << c.what;
        EXPECT_FLOAT_EQ (fresh.value ("startPitch"), 30.0f) << c.what;
        EXPECT_TRUE (fresh.p.whiskelModeActive.load()) << c.what;
    }

    // A declared length beyond the data reads only what is there.
    auto text = storedText (good);
    // Declares 5000 bytes more than follow and also leaves out the closing zero, so neither the
    // length nor a terminator marks the end of the text.
    auto longer = blobOf (text, (int) text.getNumBytesAsUTF8() + 5000, false);
    // Moved away from the saved 5 so that its return proves the blob was applied.
    r.set ("startPitch", -1.0f);
    r.restore (longer);
    EXPECT_FLOAT_EQ (r.value ("startPitch"), 5.0f);
}

TEST (PluginState, StatesWithoutPatchTextsRebuildTheLevelSlots)
{
    struct Case { const char* what; bool cat; bool game; };
    // The game row sets both flags, because the game level counts only on top of the cat level.
    const Case cases[] = { { "base", false, false }, { "cat", true, false }, { "game", true, true } };

    for (const auto& c : cases)
    {
        Rig r;
        // A default patch holds the parameter children but none of the patch text keys, so it
        // serves as a whole state without them. The copy keeps defaultPatch intact for the
        // comparisons below.
        juce::ValueTree stored = r.p.defaultPatch.createCopy();
        stored.getChildWithProperty ("id", "startPitch").setProperty ("value", 11.0, nullptr);
        stored.setProperty ("whiskelMode", c.cat, nullptr);
        stored.setProperty ("gyrabbleMode", c.game, nullptr);
        // toXmlString uses several lines by default, so this also covers states whose outer text
        // has line breaks, unlike the ones save() writes.
        r.restore (blobOf (stored.toXmlString()));

        auto startOf = [] (const juce::ValueTree& patch) { return (float) patch.getChildWithProperty ("id", "startPitch")["value"]; };
        EXPECT_FLOAT_EQ (r.value ("startPitch"), 11.0f) << c.what;
        EXPECT_EQ ((bool) r.p.apvts.state["gyrabbleMode"], c.game) << c.what;

        // The stored parameters belong to the level that was active, so 11 goes into that level's
        // slot. Levels below it get their starting patches, and levels above it stay without one.
        if (! c.cat)
        {
            EXPECT_FLOAT_EQ (startOf (r.p.zorvelPatch), 11.0f);
            EXPECT_FALSE (r.p.whiskelPatch.isValid());
            EXPECT_FALSE (r.p.gyrabblePatch.isValid());
        }
        else if (! c.game)
        {
            EXPECT_FLOAT_EQ (startOf (r.p.whiskelPatch), 11.0f);
            EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (r.p.defaultPatch));
            EXPECT_FALSE (r.p.gyrabblePatch.isValid());
        }
        else
        {
            EXPECT_TRUE (r.p.whiskelPatch.isEquivalentTo (r.p.whiskelInitPatch));
            EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (r.p.defaultPatch));
            EXPECT_FLOAT_EQ (startOf (r.p.gyrabblePatch), 11.0f);
        }
    }
}

TEST (PluginState, GameReturnPatchAndBaseLevelGameFlag)
{
    // The stored cat patch has endPitch -70 and the return patch has 3, so the value found in the
    // cat slot tells which of the two was used.
    Rig r;
    auto returnPatch = r.p.defaultPatch.createCopy();
    returnPatch.getChildWithProperty ("id", "endPitch").setProperty ("value", 3.0, nullptr);
    auto catPatch = r.p.defaultPatch.createCopy();
    catPatch.getChildWithProperty ("id", "endPitch").setProperty ("value", -70.0, nullptr);

    auto stored = r.p.defaultPatch.createCopy();
    stored.setProperty ("whiskelMode", true, nullptr);
    stored.setProperty ("gyrabbleMode", true, nullptr);
    stored.setProperty ("whiskelPatchXml", catPatch.toXmlString(), nullptr);
    stored.setProperty ("gyrabbleReturnPatchXml", returnPatch.toXmlString(), nullptr);
    stored.setProperty ("gyrabbleReturnPage", 5, nullptr);
    r.restore (blobOf (stored.toXmlString()));

    // For a state at the game level the return patch takes precedence over the stored cat patch.
    // The text also stays on the live tree, along with the return page.
    EXPECT_FLOAT_EQ ((float) r.p.whiskelPatch.getChildWithProperty ("id", "endPitch")["value"], 3.0f);
    EXPECT_EQ ((int) r.p.apvts.state["gyrabbleReturnPage"], 5);
    EXPECT_TRUE (r.p.apvts.state["gyrabbleReturnPatchXml"].toString().isNotEmpty());

    // The reverse case: a game flag without the cat flag is cleared, and the state restores as
    // base level.
    Rig base;
    auto baseStored = base.p.defaultPatch.createCopy();
    baseStored.setProperty ("whiskelMode", false, nullptr);
    baseStored.setProperty ("gyrabbleMode", true, nullptr);
    base.restore (blobOf (baseStored.toXmlString()));
    EXPECT_FALSE ((bool) base.p.apvts.state["gyrabbleMode"]);
    EXPECT_EQ (base.modeFile().loadFileAsString(), "Zorvel");
}

TEST (PluginState, NonFiniteStoredValuesFallBackToDefaults)
{
    Rig r;
    auto stored = r.p.defaultPatch.createCopy();
    // A value that is not finite must not reach a parameter; it is treated like a missing one and
    // gives the default.
    stored.getChildWithProperty ("id", "dropTime").setProperty ("value", "nan", nullptr);
    stored.getChildWithProperty ("id", "curve").setProperty ("value", "inf", nullptr);
    stored.getChildWithProperty ("id", "startPitch").setProperty ("value", "-0.75", nullptr);
    // Moved off its default of 2.43 so that falling back to the default can be told apart from
    // leaving the parameter alone.
    r.set ("dropTime", 9.0f);
    r.restore (blobOf (stored.toXmlString()));
    EXPECT_FLOAT_EQ (r.value ("dropTime"), 2.43f);
    EXPECT_FLOAT_EQ (r.value ("curve"), -0.75f);
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -1.0f); // -0.75 snaps to the whole-number step
}

TEST (PluginState, HostThreadSavesAndRestoresWhileTheMessageThreadAppliesPatches)
{
    Rig r;
    const auto blob = r.save();
    std::atomic<bool> done { false };

    std::thread host ([&]
    {
        for (int i = 0; i < 60; ++i)
        {
            juce::MemoryBlock saved;
            r.p.getStateInformation (saved);
            // Even passes restore the fixed blob and odd ones the state just saved, so states
            // captured while the other thread was changing things are fed back in.
            r.p.setStateInformation (i % 2 == 0 ? blob.getData() : saved.getData(), (int) (i % 2 == 0 ? blob.getSize() : saved.getSize()));
        }
        done = true;
    });

    // A fixed seed repeats the sequence of values, though not the interleaving of the threads.
    juce::Random random (3);
    while (! done)
    {
        auto patch = r.p.defaultPatch.createCopy();
        // The end of a juce::Range is exclusive here, so the values run from -72 to 35.
        patch.getChildWithProperty ("id", "startPitch").setProperty ("value", random.nextInt ({ -72, 36 }), nullptr);
        r.p.restorePresetAuditionState (patch);
        r.p.capturePresetAuditionState();
    }
    // The checks below read the slots directly, so the other thread must have finished.
    host.join();

    // Whatever interleaving happened, the slots and the tree are whole.
    EXPECT_EQ (r.p.captureParameterPatch().getNumChildren(), 137);
    EXPECT_EQ (r.p.zorvelPatch.getNumChildren(), 137);
}

// A host that saves, restores into a new instance and saves again must get the bytes it
// saved: the first save of a fresh base-level instance lacked the keys a restore writes,
// and values of skewed parameters moved by a rounding step on the way through the restore.
TEST (PluginState, ARestoredCopySavesTheSameBytes)
{
    for (bool catLevel : { false, true })
    {
        Rig a;
        // The cat level is entered through switchLevel here, not by setting flags, so the state
        // saved is one that a real level change produces.
        ZorvelAudioProcessor::LevelSwitch toCat;
        toCat.target = zorvel::Level::cat;
        if (catLevel)
        {
            ASSERT_TRUE (a.p.switchLevel (toCat));
        }
        juce::Random random (11);
        // The floats are normalised positions from 0 to 1, so they land between the round values
        // of skewed ranges, where a conversion there and back is most likely to shift the last
        // digit.
        for (auto* prm : a.p.getParameters())
            prm->setValueNotifyingHost (random.nextFloat());
        const auto blob = a.save();

        Rig b;
        b.restore (blob);
        // Comparing bytes covers the order of the keys and the spelling of numbers as well as
        // their values. In the cat pass the fresh instance starts at the base level and has to
        // change level too.
        EXPECT_EQ (b.save(), blob) << (catLevel ? "cat" : "base") << " level";
    }
}

// The parameter tree's timer writes moved parameters into the live tree on the message
// thread; a restore on a host thread used to write the same tree beside it (a data race
// that ThreadSanitizer reports). Now the restore makes its tree whole and swaps it in under
// the lock that timer holds.
TEST (PluginState, AHostThreadRestoresWhileTheMessageThreadWritesMovedParameters)
{
    Rig r;
    // A separate instance supplies the blob, so its values differ from those the main thread keeps
    // moving.
    Rig source;
    juce::Random random (17);
    for (auto* prm : source.p.getParameters())
        prm->setValueNotifyingHost (random.nextFloat());
    const auto blob = source.save();

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int i = 0; i < 40; ++i)
            r.restore (blob);
        done = true;
    });

    const auto& parameters = r.p.getParameters();
    while (! done)
    {
        parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
        // Runs the message loop for about a millisecond so that the parameter tree's timer can
        // fire on this thread. Without it the moved parameters would not be written to the tree
        // and there would be nothing for the restore to collide with.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    host.join();

    EXPECT_EQ (r.p.captureParameterPatch().getNumChildren(), 137);
    // A property of the root, checked separately because the count above covers the children
    // alone.
    EXPECT_TRUE (zorvel::stateFlag (r.p.apvts.state, zorvel::StateKey::sparksOn));
}

// The window asks for the level while it paints (each knob's value text depends on it),
// outside its timer and so outside the patch lock; the level reads "gyrabbleMode" from the
// live tree, which a host thread's restore replaces. Reading it while the tree was swapped
// was a data race (ThreadSanitizer reported it with the window open); the read now takes
// the lock the swap holds.
TEST (PluginState, TheLevelIsReadWhileAHostThreadRestores)
{
    Rig r;
    Rig source;
    ZorvelAudioProcessor::LevelSwitch toCat;
    toCat.target = zorvel::Level::cat;
    ASSERT_TRUE (source.p.switchLevel (toCat));
    const auto catBlob = source.save();
    const auto baseBlob = r.save();

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        // 40 passes make the last index 39, which is odd, so the final restore is of the
        // base-level blob; the last expectation depends on that.
        for (int i = 0; i < 40; ++i)
            r.restore (i % 2 == 0 ? catBlob : baseBlob);
        done = true;
    });

    int reads = 0, gameReads = 0;
    while (! done)
    {
        // Both blobs have the game flag off, so seeing the game level even once would mean the
        // flag was read from a tree in mid-change.
        gameReads += r.p.currentLevel() == zorvel::Level::game ? 1 : 0;
        ++reads;
    }
    host.join();

    EXPECT_GT (reads, 0);
    EXPECT_EQ (gameReads, 0) << "neither state is at the game level";
    EXPECT_EQ (r.p.currentLevel(), zorvel::Level::base) << "the last of the restores was of the base-level state";
}

TEST (PluginState, StoredCopyKeepsLiveKeysInPlaceAndAppendsTheStorageKeys)
{
    Rig r;
    // A reference to the member, not a copied handle, so that edits go to whichever tree the
    // processor currently holds.
    auto& live = r.p.apvts.state;
    live.setProperty ("sparksOn", false, nullptr);
    live.setProperty ("uiScalePercent", 150, nullptr);

    auto attributeNames = [] (const juce::MemoryBlock& blob)
    {
        juce::StringArray names;
        auto xml = juce::parseXML (storedText (blob));
        // The order of the XML attributes is the order in the blob, which is what this test is
        // about. The blob must parse, since the pointer is used without a check.
        for (int i = 0; i < xml->getNumAttributes(); ++i)
            names.add (xml->getAttributeName (i));
        return names;
    };

    // Appended after the live keys: the keys every whole-patch change leaves on the live
    // tree (a restore writes them too), then the storage keys.
    const juce::StringArray patchKeys { "gyrabbleMode", "gyrabblePreviousOutput", "gyrabbleCurrentScore", "gyrabblePlayerName",
                                        "gyrabbleHighScoreEventCount", "gyrabbleScoreboardOn", "gyrabbleReturnPage",
                                        "gyrabbleReturnSparksOn", "gyrabbleTopScore1", "gyrabbleTopName1", "gyrabbleTopScore2",
                                        "gyrabbleTopName2", "gyrabbleTopScore3", "gyrabbleTopName3" };
    const juce::StringArray storageKeys { "zorvStateVersion", "zorvelPatchXml", "whiskelPatchXml", "gyrabblePatchXml" };
    // Takes the list by value, so each call adds the fixed keys to its own copy and the two
    // expectations stay independent.
    auto expected = [&] (juce::StringArray names)
    {
        names.addArray (patchKeys);
        names.addArray (storageKeys);
        return names;
    };

    EXPECT_EQ (attributeNames (r.save()), expected ({ "whiskelMode", "sparksOn", "uiScalePercent" }));

    // Without a level key on the live tree, it is appended like the others.
    live.removeProperty ("whiskelMode", nullptr);
    // The level key now follows the remaining live keys but still comes before the patch keys. The
    // loop below includes it to show that saving does not put it back on the live tree.
    EXPECT_EQ (attributeNames (r.save()), expected ({ "sparksOn", "uiScalePercent", "whiskelMode" }));

    // The storage keys live in the blob only.
    for (auto* key : { "whiskelMode", "zorvStateVersion", "zorvelPatchXml", "whiskelPatchXml", "gyrabblePatchXml" })
        EXPECT_FALSE (live.hasProperty (key)) << key;
}

TEST (PluginState, PatchTextsAreMultiLineDocuments)
{
    Rig r;
    r.set ("startPitch", 2.0f);
    const auto text = storedTree (r.save())["zorvelPatchXml"].toString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS>\r\n  <PARAM id=\"")) << text.substring (0, 120);
    EXPECT_TRUE (text.endsWith ("\r\n</PARAMETERS>\r\n"));

    // Every line break is CRLF, and there is one line per parameter plus the root's two and the declaration's two.
    juce::StringArray lines;
    // Splitting at "\n" leaves the "\r" at the end of each line for the loop to check. The text
    // ends in a break, so the last token is empty and the loop stops before it.
    lines.addTokens (text, "\n", {});
    for (int i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE (lines[i].endsWith ("\r")) << i;
    // 137 parameters, the root's opening and closing lines, the declaration with the blank line
    // after it, and the empty last token: 142.
    EXPECT_EQ (lines.size(), 137 + 2 + 2 + 1);

    const auto patch = juce::ValueTree::fromXml (text);
    EXPECT_EQ (patch.getNumChildren(), 137);
    // The root of a patch text carries no attributes: level flags, scores and other keys belong to
    // the state around it.
    EXPECT_EQ (patch.getNumProperties(), 0);
    EXPECT_FLOAT_EQ ((float) patch.getChildWithProperty ("id", "startPitch")["value"], 2.0f);
}

TEST (PluginState, SavingRefreshesTheActiveLevelsSlotOnly)
{
    // The member pointer names the slot expected to change, so one loop can compare it with each
    // of the three slots.
    struct Case { const char* what; bool cat; bool game; const char* key; juce::ValueTree ZorvelAudioProcessor::*slot; };
    const Case cases[] = {
        { "base", false, false, "zorvelPatchXml", &ZorvelAudioProcessor::zorvelPatch },
        { "cat", true, false, "whiskelPatchXml", &ZorvelAudioProcessor::whiskelPatch },
        { "game", true, true, "gyrabblePatchXml", &ZorvelAudioProcessor::gyrabblePatch },
    };
    const std::pair<const char*, juce::ValueTree ZorvelAudioProcessor::*> slots[] = {
        { "zorvelPatchXml", &ZorvelAudioProcessor::zorvelPatch },
        { "whiskelPatchXml", &ZorvelAudioProcessor::whiskelPatch },
        { "gyrabblePatchXml", &ZorvelAudioProcessor::gyrabblePatch },
    };

    for (const auto& c : cases)
    {
        Rig r;
        // Setting the flags directly changes the level without going through switchLevel, so the
        // slots hold exactly what the next lines assign.
        r.p.whiskelModeActive.store (c.cat);
        r.p.apvts.state.setProperty ("gyrabbleMode", c.game, nullptr);
        r.p.zorvelPatch = r.p.defaultPatch.createCopy();
        r.p.whiskelPatch = r.p.defaultPatch.createCopy();
        r.p.gyrabblePatch = {};
        // The live value is 17 while the filled slots hold the default -12, so the number in a
        // slot shows whether the save refreshed it.
        r.set ("startPitch", 17.0f);

        const auto stored = storedTree (r.save());
        EXPECT_EQ ((bool) stored["whiskelMode"], c.cat) << c.what;

        for (const auto& [key, slot] : slots)
        {
            const bool active = slot == c.slot;
            const auto& patch = r.p.*slot;
            const auto text = stored[key].toString();
            if (active)
            {
                // In the game row this slot started out invalid, so the save has to create the
                // patch and not merely update it.
                ASSERT_TRUE (patch.isValid()) << c.what;
                EXPECT_FLOAT_EQ ((float) patch.getChildWithProperty ("id", "startPitch")["value"], 17.0f) << c.what << " " << key;
                EXPECT_FLOAT_EQ ((float) juce::ValueTree::fromXml (text).getChildWithProperty ("id", "startPitch")["value"], 17.0f)
                    << c.what << " " << key;
            }
            else if (patch.isValid())
            {
                EXPECT_FLOAT_EQ ((float) patch.getChildWithProperty ("id", "startPitch")["value"], -12.0f) << c.what << " " << key;
                EXPECT_TRUE (text.isNotEmpty()) << c.what << " " << key;
            }
            else
                EXPECT_EQ (text, "") << c.what << " " << key;
        }
    }
}

TEST (PluginState, CarriedKeysAreCopiedAsStoredAndReturnKeysOnlyWhenPresent)
{
    Rig r;
    // Must be a reference: a restore puts a new tree into this member, and a copied ValueTree
    // would go on pointing at the old one.
    auto& live = r.p.apvts.state;
    live.setProperty ("gyrabbleReturnPage", 4, nullptr);
    live.setProperty ("gyrabbleReturnSparksOn", false, nullptr);
    live.setProperty ("gyrabbleReturnPatchXml", "<PARAMETERS/>", nullptr);
    live.setProperty ("gyrabbleCurrentScore", 77, nullptr);

    // Without the return keys (and without a version): the live ones stay as they were.
    auto stored = r.p.defaultPatch.createCopy();
    stored.setProperty ("whiskelMode", true, nullptr);
    // These texts do not all form proper flags or numbers. They are copied as they stand, so the
    // expectations below compare strings and not converted values.
    stored.setProperty ("gyrabbleScoreboardOn", "maybe", nullptr);
    stored.setProperty ("gyrabblePreviousOutput", "-3.25", nullptr);
    stored.setProperty ("gyrabbleHighScoreEventCount", "-4", nullptr);
    stored.setProperty ("gyrabbleTopScore2", "12x", nullptr);
    r.restore (blobOf (stored.toXmlString()));

    EXPECT_TRUE (r.p.whiskelModeActive.load());
    // Return keys missing from a blob leave the live ones alone, unlike the score keys, which go
    // back to their defaults when missing.
    EXPECT_EQ ((int) live["gyrabbleReturnPage"], 4);
    EXPECT_FALSE ((bool) live["gyrabbleReturnSparksOn"]);
    EXPECT_EQ (live["gyrabbleReturnPatchXml"].toString(), "<PARAMETERS/>");
    EXPECT_EQ ((int) live["gyrabbleCurrentScore"], 0); // absent from the blob: its default, not the old value
    EXPECT_EQ (live["gyrabbleScoreboardOn"].toString(), "maybe");
    EXPECT_EQ (live["gyrabblePreviousOutput"].toString(), "-3.25");
    EXPECT_EQ (live["gyrabbleHighScoreEventCount"].toString(), "-4");
    EXPECT_EQ (live["gyrabbleTopScore2"].toString(), "12x");
    EXPECT_TRUE ((bool) live["sparksOn"]);
    EXPECT_EQ (live["gyrabbleTopName1"].toString(), "");

    // With them: their stored values, unlimited; any version restores the same way.
    stored.setProperty ("gyrabbleReturnPage", "12", nullptr);
    stored.setProperty ("gyrabbleReturnSparksOn", true, nullptr);
    // An empty text is still a present key, so it replaces the live one. The check below needs
    // hasProperty, since a missing property also reads as "".
    stored.setProperty ("gyrabbleReturnPatchXml", "", nullptr);
    stored.setProperty ("zorvStateVersion", 99, nullptr);
    r.restore (blobOf (stored.toXmlString()));

    EXPECT_EQ (live["gyrabbleReturnPage"].toString(), "12");
    EXPECT_TRUE ((bool) live["gyrabbleReturnSparksOn"]);
    EXPECT_TRUE (live.hasProperty ("gyrabbleReturnPatchXml"));
    EXPECT_EQ (live["gyrabbleReturnPatchXml"].toString(), "");
    EXPECT_FALSE (live.hasProperty ("zorvStateVersion"));
    EXPECT_EQ (live["gyrabbleScoreboardOn"].toString(), "maybe");
}

TEST (PluginState, UnlockKeysTravelWithTheScoreTheyGuard)
{
    // A locked score and its token survive a save and restore together; a blob without them
    // leaves no token of the instance's own behind to lock the restored score to someone else.
    Rig r;
    auto& live = r.p.apvts.state;
    live.setProperty ("gyrabbleCurrentScore", 5000, nullptr);
    live.setProperty ("gyrabblePendingNameToken", "0123456789abcdef", nullptr);
    live.setProperty ("gyrabblePendingScore", 5000, nullptr);
    const auto locked = r.save();

    // Done after the first save, so the two blobs agree on the score of 5000 and differ in the two
    // keys. It also leaves the live tree without them, so the restore below must bring them from
    // the blob.
    live.removeProperty ("gyrabblePendingNameToken", nullptr);
    live.removeProperty ("gyrabblePendingScore", nullptr);
    const auto unlocked = r.save();

    r.restore (locked);
    EXPECT_EQ ((int) live["gyrabbleCurrentScore"], 5000);
    EXPECT_EQ (live["gyrabblePendingNameToken"].toString(), "0123456789abcdef");
    EXPECT_EQ ((int) live["gyrabblePendingScore"], 5000);

    r.restore (unlocked);
    EXPECT_EQ ((int) live["gyrabbleCurrentScore"], 5000);
    // Here a missing key is removed from the live tree, the opposite of the return keys, which are
    // kept when the blob lacks them.
    EXPECT_FALSE (live.hasProperty ("gyrabblePendingNameToken"));
    EXPECT_FALSE (live.hasProperty ("gyrabblePendingScore"));
}

TEST (PluginState, TextsTooLongForAStateRestoreAsIfAbsent)
{
    Rig r;
    auto& live = r.p.apvts.state;
    live.setProperty ("gyrabbleReturnPage", 4, nullptr);

    const juce::String quotes = juce::String::repeatedString ("\"", 50); // 300 bytes once escaped
    // Each of these characters takes four bytes in UTF-8, so the 24 come to 96 bytes before
    // escaping.
    const juce::String wideName = juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) 0x1f600), 24);
    // 71 characters that still start with a readable 7. If length were ignored, endPitch would
    // become 7 and not its default, so the test shows that length alone rules the text out.
    const juce::String longNumber = "7" + juce::String::repeatedString (" ", 70);
    const auto tooLongPatch = patchTaking (r.p.defaultPatch, zorvel::storedLimits::patchText + 100, "1");

    auto stored = r.p.defaultPatch.createCopy();
    stored.setProperty ("whiskelMode", true, nullptr);
    // Acceptable values sit beside the oversized ones, here and in "gyrabbleTopScore1", to show
    // that one long text costs its own key and not the whole state.
    stored.getChildWithProperty ("id", "startPitch").setProperty ("value", 11.0, nullptr);
    stored.getChildWithProperty ("id", "endPitch").setProperty ("value", longNumber, nullptr);
    stored.setProperty ("gyrabblePlayerName", juce::String::repeatedString ("x", 300), nullptr);
    stored.setProperty ("gyrabbleTopName1", wideName, nullptr);
    stored.setProperty ("gyrabbleTopName2", quotes, nullptr);
    stored.setProperty ("gyrabbleCurrentScore", longNumber, nullptr);
    stored.setProperty ("gyrabbleTopScore1", "12", nullptr);
    stored.setProperty ("gyrabbleReturnPage", longNumber, nullptr);
    stored.setProperty ("gyrabbleReturnPatchXml", tooLongPatch.toXmlString(), nullptr);
    stored.setProperty ("zorvelPatchXml", r.p.defaultPatch.toXmlString(), nullptr);
    stored.setProperty ("whiskelPatchXml", tooLongPatch.toXmlString(), nullptr);
    r.restore (blobOf (stored.toXmlString()));

    EXPECT_FLOAT_EQ (r.value ("startPitch"), 11.0f);
    EXPECT_FLOAT_EQ (r.value ("endPitch"), -48.0f) << "a value too long for a state counts as missing";
    EXPECT_EQ (live["gyrabblePlayerName"].toString(), "");
    EXPECT_EQ (live["gyrabbleTopName1"].toString(), wideName) << "24 characters of any kind fit";
    EXPECT_EQ (live["gyrabbleTopName2"].toString(), "");
    EXPECT_EQ (live["gyrabbleCurrentScore"].toString(), "0");
    EXPECT_EQ (live["gyrabbleTopScore1"].toString(), "12");
    EXPECT_EQ ((int) live["gyrabbleReturnPage"], 4) << "as if the blob had no such key";
    EXPECT_FALSE (live.hasProperty ("gyrabbleReturnPatchXml"));
    // An unusable cat text gives the initial cat patch, not a patch built from the stored
    // parameters, whose startPitch is 11 here.
    EXPECT_TRUE (r.p.whiskelPatch.isEquivalentTo (r.p.whiskelInitPatch)) << "a cat patch too long for a state is unusable";
    EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (r.p.defaultPatch));
}

TEST (PluginState, TheLargestStateThatRestoresSavesBackRestorable)
{
    // Every text at its limit, made of the characters that grow most when escaped.
    Rig a;
    // Begins with 1 so that it still reads as a number; the parameters checked further down
    // therefore come out as 1.
    const auto quotedValue = "1" + juce::String::repeatedString ("\"", 10); // 61 bytes once escaped
    const auto quotedName = juce::String::repeatedString ("\"", 42);        // 252 bytes
    const auto patch = [&] (size_t bytes) { return patchTaking (a.p.defaultPatch, bytes, quotedValue).toXmlString(); };
    // Confirms the premise: a patch over its limit would be dropped as if absent, and the test
    // would no longer exercise the largest state.
    ASSERT_LE (zorvel::storedTextBytes (patch (zorvel::storedLimits::patchText)), zorvel::storedLimits::patchText);

    auto stored = a.p.defaultPatch.createCopy();
    for (auto child : stored)
        child.setProperty ("value", quotedValue, nullptr);
    stored.setProperty ("whiskelMode", true, nullptr);
    stored.setProperty ("gyrabbleMode", true, nullptr);
    for (auto* key : { "gyrabblePreviousOutput", "gyrabbleCurrentScore", "gyrabbleHighScoreEventCount", "gyrabbleScoreboardOn",
                       "gyrabbleTopScore1", "gyrabbleTopScore2", "gyrabbleTopScore3", "gyrabbleReturnPage", "gyrabbleReturnSparksOn" })
        stored.setProperty (key, quotedValue, nullptr);
    for (auto* key : { "gyrabblePlayerName", "gyrabbleTopName1", "gyrabbleTopName2", "gyrabbleTopName3" })
        stored.setProperty (key, quotedName, nullptr);
    for (auto* key : { "zorvelPatchXml", "whiskelPatchXml", "gyrabblePatchXml", "gyrabbleReturnPatchXml" })
        stored.setProperty (key, patch (zorvel::storedLimits::patchText), nullptr);

    // A single line, as save() writes it, so that line breaks and indents do not use up part of
    // the size limit.
    const auto hostile = blobOf (stored.toXmlString (juce::XmlElement::TextFormat().singleLine()));
    // The limit applies to the text, so the 9 bytes of the frame are added to it.
    ASSERT_LE (hostile.getSize(), zorvel::stateXmlLimits.maxBytes + 9);
    a.restore (hostile);
    ASSERT_FLOAT_EQ (a.value ("startPitch"), 1.0f) << "the state was read";
    // The default patch has no "pad", so finding it proves that the slot was read from the long
    // text and not rebuilt.
    ASSERT_TRUE (a.p.zorvelPatch.hasProperty ("pad"));
    EXPECT_EQ (a.p.apvts.state["gyrabbleTopName3"].toString(), quotedName);

    const auto saved = a.save();
    // A saved state must not outgrow what a restore accepts, or the processor would write sessions
    // it then refuses to read.
    EXPECT_LE (saved.getSize(), zorvel::stateXmlLimits.maxBytes + 9);

    Rig b;
    b.restore (saved);
    EXPECT_FLOAT_EQ (b.value ("startPitch"), 1.0f);
    // Compared after the save because saving refreshed the game slot of the first instance, the
    // active one here; its contents from before the save need not match.
    EXPECT_TRUE (b.p.zorvelPatch.isEquivalentTo (a.p.zorvelPatch));
    EXPECT_TRUE (b.p.whiskelPatch.isEquivalentTo (a.p.whiskelPatch));
    EXPECT_TRUE (b.p.gyrabblePatch.isEquivalentTo (a.p.gyrabblePatch));
    EXPECT_EQ (b.save(), saved) << "and what it saves is the same again";
}
