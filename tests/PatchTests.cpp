/*
 * Drives a whole ZorvelAudioProcessor through its patch calls: applying a parameter tree,
 * capturing one, restoring an audition snapshot, and building and applying the init patches. A Rig
 * supplies the processor and turns real parameter values into the normalised ones the host
 * interface takes, while the free helpers build and compare PARAMETERS trees. Parameter values sit
 * in the children of the state tree; level, score and page keys are properties on its root, so the
 * tests look at the two separately. Which slot and which init patch a call uses depends on
 * whiskelModeActive and the gyrabbleMode key, which several tests set by hand first.
 */
#include "TestSupport.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// The temporary home is declared before the processor, so it is constructed first and destroyed
// last: the processor's constructor and destructor both run while it exists. Keep this order.
struct Rig
{
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;

    // Reads the live atomic in real units, not 0 to 1. The id must name an existing parameter,
    // since JUCE returns a null pointer for an unknown one and it is dereferenced here.
    float value (const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

    // setValueNotifyingHost takes a value from 0 to 1, so the real value is converted through the
    // parameter's own range first. JUCE carries the change into the state tree later; a test that
    // needs it there at once calls copyState() after this.
    void set (const char* id, float real)
    {
        auto* prm = p.apvts.getParameter (id);
        prm->setValueNotifyingHost (prm->convertTo0to1 (real));
    }
};

// Builds the tree exactly as listed, with order, duplicates, unknown ids and value types (number
// or text) kept, so that any checking is left to the processor under test.
juce::ValueTree patchOf (std::initializer_list<std::pair<const char*, juce::var>> values)
{
    juce::ValueTree patch ("PARAMETERS");
    for (const auto& [id, value] : values)
    {
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", id, nullptr);
        child.setProperty ("value", value, nullptr);
        patch.appendChild (child, nullptr);
    }
    return patch;
}

// Takes the first child with this id. A missing child gives an invalid tree, whose void property
// converts to 0 instead of failing.
float patchValue (const juce::ValueTree& patch, const char* id)
{
    return (float) patch.getChildWithProperty ("id", id).getProperty ("value");
}

/** The same parameter children in the same order, whatever the roots carry. */
bool sameChildren (const juce::ValueTree& a, const juce::ValueTree& b)
{
    // The counts are compared first, because the loop runs over the children of a alone and would
    // accept a b that has extra ones at its end.
    if (a.getNumChildren() != b.getNumChildren())
        return false;
    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! a.getChild (i).isEquivalentTo (b.getChild (i)))
            return false;
    return true;
}
} // namespace

TEST (ParameterPatches, ApplyingReplacesEveryParameterAndSanitisesValues)
{
    Rig r;
    // Both are moved off their defaults (-48 and 0) and then left out of the patch, so that their
    // return to the default can be seen.
    r.set ("endPitch", 10.0f);
    r.set ("reverbMix", 0.7f);

    // One patch mixes good and bad entries: the text "99" is read as a number and limited to 3,
    // the unknown and the blank id are ignored, and "nan" and infinity leave their parameters at
    // the default. A bad entry must not stop the ones around it from being applied.
    r.p.applyParameterPatch (patchOf ({ { "startPitch", 7 }, { "curve", 0.1 }, { "curve", -0.2 }, { "octave", "99" },
                                        { "lfo2Target", 13 }, { "lfo3Target", 12 }, { "noSuchParameter", 4 },
                                        { "", 3 }, { "dropTime", "nan" }, { "attackTime", std::numeric_limits<double>::infinity() } }));

    EXPECT_FLOAT_EQ (r.value ("startPitch"), 7.0f);
    EXPECT_FLOAT_EQ (r.value ("curve"), -0.2f);      // the later duplicate wins
    EXPECT_FLOAT_EQ (r.value ("octave"), 3.0f);      // text, limited by the parameter
    EXPECT_FLOAT_EQ (r.value ("lfo2Target"), 0.0f);  // its own rate is not a target
    EXPECT_FLOAT_EQ (r.value ("lfo3Target"), 12.0f); // another LFO's rate is
    EXPECT_FLOAT_EQ (r.value ("endPitch"), -48.0f);  // not named: back to its default
    EXPECT_FLOAT_EQ (r.value ("reverbMix"), 0.0f);
    EXPECT_FLOAT_EQ (r.value ("dropTime"), 2.43f);   // non-finite values are skipped
    EXPECT_FLOAT_EQ (r.value ("attackTime"), 0.008f);

    // An invalid tree returns everything to its defaults.
    r.p.applyParameterPatch ({});
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -12.0f);
    EXPECT_FLOAT_EQ (r.value ("curve"), -0.75f);
}

TEST (ParameterPatches, KeepListSurvivesAndOtherKeysVanish)
{
    // Runs the same keys at the base level and at the cat level. Only gyrabbleMode and whiskelMode
    // may come out differently.
    for (bool cat : { false, true })
    {
        Rig r;
        // The level is set in the atomic alone; the whiskelMode key checked below has to be
        // written from it by the apply call.
        r.p.whiskelModeActive.store (cat);
        auto& s = r.p.apvts.state;
        // The game flag survives only at the cat level. With cat false, this true must come out as
        // false.
        s.setProperty ("gyrabbleMode", true, nullptr);
        s.setProperty ("sparksOn", false, nullptr);
        s.setProperty ("gyrabbleCurrentScore", 1234, nullptr);
        s.setProperty ("gyrabbleTopName2", "Mo", nullptr);
        s.setProperty ("gyrabbleReturnPatchXml", "", nullptr);
        s.setProperty ("uiScalePercent", 150, nullptr);
        s.setProperty ("gyrabblePendingScore", 5, nullptr);

        r.p.applyParameterPatch (patchOf ({}));
        const auto& t = r.p.apvts.state;
        EXPECT_EQ ((bool) t["gyrabbleMode"], cat);
        EXPECT_EQ ((bool) t["whiskelMode"], cat);
        EXPECT_FALSE ((bool) t["sparksOn"]);
        EXPECT_EQ ((int) t["gyrabbleCurrentScore"], 1234);
        EXPECT_EQ (t["gyrabbleTopName2"].toString(), "Mo");
        // Never set in this test: a kept key that was absent is written with its default, here
        // -7.5.
        EXPECT_DOUBLE_EQ ((double) t["gyrabblePreviousOutput"], -7.5);
        EXPECT_FALSE (t.hasProperty ("gyrabbleReturnPatchXml"));
        EXPECT_FALSE (t.hasProperty ("uiScalePercent"));
        // The unlock keys stay with the score they guard; absent ones stay absent.
        EXPECT_EQ ((int) t["gyrabblePendingScore"], 5);
        EXPECT_FALSE (t.hasProperty ("gyrabblePendingNameToken"));
    }

    Rig r;
    // Return patch text with content is carried over even when the applied tree is invalid and
    // resets the parameters.
    r.p.apvts.state.setProperty ("gyrabbleReturnPatchXml", "<PARAMETERS/>", nullptr);
    r.p.applyParameterPatch ({});
    EXPECT_EQ (r.p.apvts.state["gyrabbleReturnPatchXml"].toString(), "<PARAMETERS/>");
}

TEST (ParameterPatches, CaptureHoldsEveryParameterAndNoRootProperty)
{
    Rig r;
    // Two root keys that must not leak into the capture, one of them on the keep list of the apply
    // call.
    r.p.apvts.state.setProperty ("uiScalePercent", 200, nullptr);
    r.p.apvts.state.setProperty ("gyrabbleCurrentScore", 10, nullptr);
    r.set ("startPitch", 3.0f);

    const auto patch = r.p.captureParameterPatch();
    // The exact parameter count. Adding or removing a parameter means changing it here and in the
    // order test at the end of the file.
    EXPECT_EQ (patch.getNumChildren(), 137);
    EXPECT_EQ (patch.getNumProperties(), 0);
    EXPECT_FLOAT_EQ (patchValue (patch, "startPitch"), 3.0f);
}

TEST (ParameterPatches, ApplyingClearsTheUndoHistory)
{
    Rig r;
    // Starts a transaction of its own, so the change below forms an undo step.
    r.p.undoManager.beginNewTransaction();
    r.set ("startPitch", 5.0f);
    r.p.apvts.copyState(); // flushes the change into the tree and the undo manager
    // Without this precondition, the canUndo() check after the apply could pass on a history that
    // had been empty all along.
    ASSERT_TRUE (r.p.undoManager.canUndo());

    // Names only endPitch, so startPitch goes from 5 to its default of -12 and must stay there
    // when undo() is called on the emptied history.
    r.p.applyParameterPatch (patchOf ({ { "endPitch", 0 } }));
    EXPECT_FALSE (r.p.undoManager.canUndo());
    r.p.undoManager.undo();
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -12.0f);
}

TEST (ParameterPatches, AuditionSnapshotsAreIndependentAndRestoreIntoTheActiveSlot)
{
    Rig r;
    r.set ("startPitch", 4.0f);
    // ValueTree objects are handles to shared data, so the snapshot has to be a deep copy. If it
    // shared nodes with the live state, the move to -30 below would show up in it instead of the
    // captured 4.
    const auto snapshot = r.p.capturePresetAuditionState();
    r.set ("startPitch", -30.0f);
    EXPECT_FLOAT_EQ (patchValue (snapshot, "startPitch"), 4.0f);

    // Invalid: nothing changes.
    const auto before = r.p.zorvelPatch.createCopy();
    r.p.restorePresetAuditionState ({});
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -30.0f);
    EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (before));

    // At the game level the game slot is filled.
    r.p.whiskelModeActive.store (true);
    // With the cat flag and the game key both set, the restore writes to gyrabblePatch, and
    // zorvelPatch has to stay equal to the copy taken earlier.
    r.p.apvts.state.setProperty ("gyrabbleMode", true, nullptr);
    r.p.restorePresetAuditionState (snapshot);
    EXPECT_FLOAT_EQ (r.value ("startPitch"), 4.0f);
    ASSERT_TRUE (r.p.gyrabblePatch.isValid());
    EXPECT_FLOAT_EQ (patchValue (r.p.gyrabblePatch, "startPitch"), 4.0f);
    EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (before));
}

TEST (InitPatches, EmbeddedInitPresetsAndTheirFallbacks)
{
    Rig r;
    // Fallbacks: every embedded init preset missing.
    r.p.embeddedWhiskelInitName = "missing_wskl";
    r.p.embeddedGyrabbleInitName = "missing_wskl";
    r.p.embeddedGyrabbleManualInitName = "missing_gyrb";
    // The constructor has already built the slots from the real names, so the changed names take
    // effect only through this second build.
    r.p.buildInitPatches();

    // With all three names missing, the slots fall back in a chain: the cat slot to the defaults
    // with a few changes, the game slot to the cat slot, the manual slot to the game slot. All
    // three therefore hold the same values.
    for (const auto* slot : { &r.p.whiskelInitPatch, &r.p.gyrabbleInitPatch, &r.p.gyrabbleManualInitPatch })
    {
        int differing = 0;
        for (const auto& child : r.p.defaultPatch)
        {
            const auto id = child["id"].toString();
            const float a = child["value"], b = patchValue (*slot, id.toRawUTF8());
            // The tolerance is relative above 1 and absolute below it: a default of -48 allows
            // 0.00048, one of 0.5 allows 0.00001. Float rounding on the way through the tree does
            // not count as a difference.
            if (std::abs (a - b) > 1.0e-5f * std::max (1.0f, std::abs (a)))
                ++differing;
        }
        // Counting the differences proves that the fallback touches nothing beyond its few
        // overrides, such as startPitch from -12 to 0, endPitch from -48 to 0 and dropTime from
        // 2.43 to 5.06045.
        EXPECT_EQ (differing, 5);
        EXPECT_FLOAT_EQ (patchValue (*slot, "startPitch"), 0.0f);
        EXPECT_FLOAT_EQ (patchValue (*slot, "endPitch"), 0.0f);
        EXPECT_FLOAT_EQ (patchValue (*slot, "waveform"), 10.0f);
        EXPECT_FLOAT_EQ (patchValue (*slot, "dropTime"), 5.06045f);
        EXPECT_FLOAT_EQ (patchValue (*slot, "stepSync"), 0.0f);
    }
}

TEST (InitPatches, InitialiseAppliesTheLevelsInitPatch)
{
    Rig r;
    r.set ("startPitch", 20.0f);
    r.p.initialisePatch();
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -12.0f);
    // Init also fills the slot of the current level, so the slot must equal a fresh capture of the
    // live parameters.
    EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (r.p.captureParameterPatch()));
    EXPECT_EQ (ZorvelAudioProcessor::getPersistentModeSettingsFile().loadFileAsString(), "Zorvel");

    // Game init at the base level does nothing at all, not even the mode file.
    ZorvelAudioProcessor::getPersistentModeSettingsFile().deleteFile();
    r.set ("startPitch", 20.0f);
    r.p.initialiseGyrabblePatch();
    EXPECT_FLOAT_EQ (r.value ("startPitch"), 20.0f);
    EXPECT_FALSE (ZorvelAudioProcessor::getPersistentModeSettingsFile().existsAsFile());

    // At the cat level: the cat slot, the cat word, the game flag left as it was.
    r.p.whiskelModeActive.store (true);
    r.p.apvts.state.setProperty ("gyrabbleMode", true, nullptr);
    r.p.initialisePatch();
    EXPECT_TRUE ((bool) r.p.apvts.state["gyrabbleMode"]);
    EXPECT_TRUE (r.p.whiskelPatch.isEquivalentTo (r.p.captureParameterPatch()));
    EXPECT_EQ (ZorvelAudioProcessor::getPersistentModeSettingsFile().loadFileAsString(), "Whiskel");

    r.p.initialiseGyrabblePatch();
    EXPECT_TRUE (r.p.gyrabblePatch.isValid());
    EXPECT_TRUE ((bool) r.p.apvts.state["gyrabbleMode"]);
}

TEST (InitPatches, IntactPresetsGameInitsStayWholeCatInitIsMergedOntoTheDefaults)
{
    Rig r;

    // The cat init patch is laid over the defaults: every parameter, the defaults' order, no root attribute.
    const auto& cat = r.p.whiskelInitPatch;
    // A fatal check, because the loop below pairs the children by index and means nothing if the
    // counts differ.
    ASSERT_EQ (cat.getNumChildren(), r.p.defaultPatch.getNumChildren());
    EXPECT_EQ (cat.getNumProperties(), 0);
    for (int i = 0; i < cat.getNumChildren(); ++i)
        EXPECT_EQ (cat.getChild (i)["id"].toString(), r.p.defaultPatch.getChild (i)["id"].toString()) << i;

    // The two game init patches are the parsed documents as they are, root attributes included.
    EXPECT_EQ (r.p.gyrabbleInitPatch["product"].toString(), "Whiskel");
    EXPECT_FALSE (r.p.gyrabbleInitPatch.hasProperty ("gyrabbleMode"));
    EXPECT_EQ (r.p.gyrabbleManualInitPatch["product"].toString(), "Gyrabble");
    EXPECT_TRUE ((bool) r.p.gyrabbleManualInitPatch["gyrabbleMode"]);
    // A waveform of 12 shows that the document was read: the fallback patch would give 10.
    EXPECT_FLOAT_EQ (patchValue (r.p.gyrabbleInitPatch, "waveform"), 12.0f);
    EXPECT_FLOAT_EQ (patchValue (r.p.gyrabbleInitPatch, "reverbDecay"), 11.821075f);
}

TEST (InitPatches, ResourcesThatYieldNoPatchFallBackSlotBySlot)
{
    // A sound file is no XML; a picture is XML with another root.
    struct Case { const char* what; const char* cat; const char* game; const char* manual; };
    // The first three rows break one resource each and the last breaks them all, so every link of
    // the fallback chain is tried alone and together with the others.
    const Case cases[] = {
        { "cat init not xml", "CatSample01_wav", "GyrabbleInit_wskl", "GyrabbleManualInit_gyrb" },
        { "game init of another root type", "WhiskelInit_wskl", "Paw_svg", "GyrabbleManualInit_gyrb" },
        { "manual init of another root type", "WhiskelInit_wskl", "GyrabbleInit_wskl", "Paw_svg" },
        { "all unusable", "Paw_svg", "CatSample01_wav", "missing_gyrb" },
    };

    // Built by the constructor with the real names and never changed, as the reference for
    // whatever is still usable in a case.
    Rig intact;
    for (const auto& c : cases)
    {
        Rig r;
        r.p.embeddedWhiskelInitName = c.cat;
        r.p.embeddedGyrabbleInitName = c.game;
        r.p.embeddedGyrabbleManualInitName = c.manual;
        r.p.buildInitPatches();

        // Wrapped in juce::String to compare text; == on two const char pointers would compare
        // addresses.
        const bool catUsable = juce::String (c.cat) == "WhiskelInit_wskl";
        const bool gameUsable = juce::String (c.game) == "GyrabbleInit_wskl";
        const bool manualUsable = juce::String (c.manual) == "GyrabbleManualInit_gyrb";

        // (Rebuilt after construction, the defaults carry the live tree's level key on their root.)
        if (catUsable)
            EXPECT_TRUE (sameChildren (r.p.whiskelInitPatch, intact.p.whiskelInitPatch)) << c.what;
        else
        {
            // The fallback: the defaults with a plain meow.
            EXPECT_FLOAT_EQ (patchValue (r.p.whiskelInitPatch, "waveform"), 10.0f) << c.what;
            EXPECT_FLOAT_EQ (patchValue (r.p.whiskelInitPatch, "dropTime"), 5.06045f) << c.what;
            // The curve is not among the fallback's changes and keeps the default of -0.75.
            EXPECT_FLOAT_EQ (patchValue (r.p.whiskelInitPatch, "curve"), -0.75f) << c.what;
        }

        // A broken game slot equals the cat slot of the same rig, whether that one was read or is
        // itself a fallback. In the second case it is the intact cat patch; in the last it is the
        // defaults with a meow.
        EXPECT_TRUE (r.p.gyrabbleInitPatch.isEquivalentTo (gameUsable ? intact.p.gyrabbleInitPatch : r.p.whiskelInitPatch)) << c.what;
        EXPECT_TRUE (r.p.gyrabbleManualInitPatch.isEquivalentTo (manualUsable ? intact.p.gyrabbleManualInitPatch : r.p.gyrabbleInitPatch))
            << c.what;
        // The base slot does not depend on the embedded presets and holds the default children in
        // every case.
        EXPECT_TRUE (sameChildren (r.p.zorvelPatch, intact.p.defaultPatch)) << c.what;
    }
}

TEST (InitPatches, NoEditBeforeAnInitCanBeUndone)
{
    for (bool game : { false, true })
    {
        Rig r;
        // The cat flag alone is enough for both inits; the game key is not set here.
        r.p.whiskelModeActive.store (true);
        r.p.undoManager.beginNewTransaction();
        r.set ("startPitch", 5.0f);
        r.p.apvts.copyState(); // hands the change to the undo manager
        ASSERT_TRUE (r.p.undoManager.canUndo());

        if (game)
            r.p.initialiseGyrabblePatch();
        else
            r.p.initialisePatch();

        EXPECT_FALSE (r.p.undoManager.canUndo()) << game;
        // Read before the undo, so the next check shows that undo() moved nothing.
        const float initStart = r.value ("startPitch");
        r.p.undoManager.undo();
        EXPECT_FLOAT_EQ (r.value ("startPitch"), initStart) << game;
        // Both init patches start at a pitch other than the edited 5 and the default -12, so
        // neither an init that did nothing nor a plain reset could pass.
        EXPECT_FLOAT_EQ (initStart, game ? -3.0f : 7.0f);
    }
}

TEST (ParameterPatches, AppliedTreeKeepsTheDefaultOrderAndWritesTheKeptKeysInOrder)
{
    Rig r;
    r.p.whiskelModeActive.store (true);
    r.set ("reverbMix", 0.7f);
    r.p.apvts.state.setProperty ("gyrabbleTopName3", "Zed", nullptr); // stands first on the old tree
    r.p.apvts.state.setProperty ("gyrabbleReturnPatchXml", "<PARAMETERS/>", nullptr);

    // Every parameter named, in reverse order.
    juce::ValueTree reversed ("PARAMETERS");
    // The decrement sits in the condition, so i runs from 136 down to 0. Each child is copied
    // because a tree node has only one parent: appending the original would take it out of
    // defaultPatch.
    for (int i = r.p.defaultPatch.getNumChildren(); --i >= 0;)
        reversed.appendChild (r.p.defaultPatch.getChild (i).createCopy(), nullptr);
    // A value unlike both the old 0.7 and the default 0, so it can only have come from this patch.
    reversed.getChildWithProperty ("id", "reverbMix").setProperty ("value", 0.25, nullptr);
    r.p.applyParameterPatch (reversed);

    const auto& live = r.p.apvts.state;
    ASSERT_EQ (live.getNumChildren(), 137);
    for (int i = 0; i < live.getNumChildren(); ++i)
        EXPECT_EQ (live.getChild (i)["id"].toString(), r.p.defaultPatch.getChild (i)["id"].toString()) << i;
    EXPECT_FLOAT_EQ (r.value ("reverbMix"), 0.25f);

    // The order in which the keys are written, not the order in which they were set:
    // gyrabbleTopName3 was set first and comes out last. Absent keys are filled with defaults, but
    // the pending-score lock keys are not, so they are missing from the list.
    const juce::StringArray expectedKeys { "whiskelMode", "sparksOn", "gyrabbleMode", "gyrabblePreviousOutput", "gyrabbleCurrentScore",
                                           "gyrabblePlayerName", "gyrabbleHighScoreEventCount", "gyrabbleScoreboardOn",
                                           "gyrabbleReturnPatchXml", "gyrabbleReturnPage", "gyrabbleReturnSparksOn",
                                           "gyrabbleTopScore1", "gyrabbleTopName1", "gyrabbleTopScore2", "gyrabbleTopName2",
                                           "gyrabbleTopScore3", "gyrabbleTopName3" };
    juce::StringArray keys;
    for (int i = 0; i < live.getNumProperties(); ++i)
        keys.add (live.getPropertyName (i).toString());
    // StringArray equality depends on order and length, so a stray root key fails here as well as
    // a misplaced one.
    EXPECT_EQ (keys, expectedKeys);
    EXPECT_EQ (live["gyrabbleTopName3"].toString(), "Zed");
    EXPECT_TRUE ((bool) live["sparksOn"]);       // absent before: its default
    EXPECT_TRUE ((bool) live["gyrabbleScoreboardOn"]);
    EXPECT_TRUE ((bool) live["gyrabbleReturnSparksOn"]);

    // An empty patch brings all 137 parameters back to their defaults.
    r.p.applyParameterPatch (juce::ValueTree ("PARAMETERS"));
    for (const auto& child : r.p.defaultPatch)
    {
        const auto id = child["id"].toString();
        EXPECT_FLOAT_EQ (r.value (id.toRawUTF8()), (float) child["value"]) << id;
    }
}
