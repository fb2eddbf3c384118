#include "TestSupport.h"
#include "engine/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
struct Rig
{
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;

    float value (const char* id) { return p.apvts.getRawParameterValue (id)->load(); }

    void set (const char* id, float real)
    {
        auto* prm = p.apvts.getParameter (id);
        prm->setValueNotifyingHost (prm->convertTo0to1 (real));
    }
};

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

float patchValue (const juce::ValueTree& patch, const char* id)
{
    return (float) patch.getChildWithProperty ("id", id).getProperty ("value");
}
} // namespace

TEST (ParameterPatches, ApplyingReplacesEveryParameterAndSanitisesValues)
{
    Rig r;
    r.set ("endPitch", 10.0f);
    r.set ("reverbMix", 0.7f);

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
    for (bool cat : { false, true })
    {
        Rig r;
        r.p.whiskelModeActive.store (cat);
        auto& s = r.p.apvts.state;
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
        EXPECT_DOUBLE_EQ ((double) t["gyrabblePreviousOutput"], -7.5);
        EXPECT_FALSE (t.hasProperty ("gyrabbleReturnPatchXml"));
        EXPECT_FALSE (t.hasProperty ("uiScalePercent"));
        EXPECT_FALSE (t.hasProperty ("gyrabblePendingScore"));
    }

    Rig r;
    r.p.apvts.state.setProperty ("gyrabbleReturnPatchXml", "<PARAMETERS/>", nullptr);
    r.p.applyParameterPatch ({});
    EXPECT_EQ (r.p.apvts.state["gyrabbleReturnPatchXml"].toString(), "<PARAMETERS/>");
}

TEST (ParameterPatches, CaptureHoldsEveryParameterAndNoRootProperty)
{
    Rig r;
    r.p.apvts.state.setProperty ("uiScalePercent", 200, nullptr);
    r.p.apvts.state.setProperty ("gyrabbleCurrentScore", 10, nullptr);
    r.set ("startPitch", 3.0f);

    const auto patch = r.p.captureParameterPatch();
    EXPECT_EQ (patch.getNumChildren(), 137);
    EXPECT_EQ (patch.getNumProperties(), 0);
    EXPECT_FLOAT_EQ (patchValue (patch, "startPitch"), 3.0f);
}

TEST (ParameterPatches, ApplyingClearsTheUndoHistory)
{
    Rig r;
    r.p.undoManager.beginNewTransaction();
    r.set ("startPitch", 5.0f);
    r.p.apvts.copyState(); // flushes the change into the tree and the undo manager
    ASSERT_TRUE (r.p.undoManager.canUndo());

    r.p.applyParameterPatch (patchOf ({ { "endPitch", 0 } }));
    EXPECT_FALSE (r.p.undoManager.canUndo());
    r.p.undoManager.undo();
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -12.0f);
}

TEST (ParameterPatches, AuditionSnapshotsAreIndependentAndRestoreIntoTheActiveSlot)
{
    Rig r;
    r.set ("startPitch", 4.0f);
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
    r.p.buildInitPatches();

    for (const auto* slot : { &r.p.whiskelInitPatch, &r.p.gyrabbleInitPatch, &r.p.gyrabbleManualInitPatch })
    {
        int differing = 0;
        for (const auto& child : r.p.defaultPatch)
        {
            const auto id = child["id"].toString();
            const float a = child["value"], b = patchValue (*slot, id.toRawUTF8());
            if (std::abs (a - b) > 1.0e-5f * std::max (1.0f, std::abs (a)))
                ++differing;
        }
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
