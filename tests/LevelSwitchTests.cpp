#include "TestSupport.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using zorvel::Level;
using zorvel::StateKey;
using Entry = ZorvelAudioProcessor::LevelSwitch::Entry;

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

    juce::File modeFile() const { return home.path().getChildFile (".config/Brimvale Audio/Zorvel/Mode.setting"); }

    bool to (Level level, Entry entry = Entry::levelPatch, juce::ValueTree patch = {})
    {
        ZorvelAudioProcessor::LevelSwitch change;
        change.target = level;
        change.entry = entry;
        change.patch = patch;
        return p.switchLevel (change);
    }
};

float patchValue (const juce::ValueTree& patch, const char* id)
{
    return patch.getChildWithProperty ("id", id).getProperty ("value");
}
} // namespace

TEST (LevelSwitch, BetweenBaseAndCatEachLevelKeepsItsOwnSound)
{
    Rig r;
    ASSERT_EQ (r.p.currentLevel(), Level::base);
    r.set ("startPitch", 7.0f);
    r.p.postAuditionRequest();

    // Into the cat level: the base sound is kept, the cat level starts from its init patch.
    ASSERT_TRUE (r.to (Level::cat));
    EXPECT_EQ (r.p.currentLevel(), Level::cat);
    EXPECT_TRUE (r.p.whiskelModeActive.load());
    EXPECT_TRUE (zorvel::stateFlag (r.p.apvts.state, StateKey::whiskelMode));
    EXPECT_FLOAT_EQ (patchValue (r.p.zorvelPatch, "startPitch"), 7.0f);
    EXPECT_TRUE (r.p.whiskelPatch.isEquivalentTo (r.p.whiskelInitPatch));
    EXPECT_FLOAT_EQ (r.value ("waveform"), patchValue (r.p.whiskelInitPatch, "waveform"));
    EXPECT_EQ (r.modeFile().loadFileAsString(), "Whiskel");
    EXPECT_FALSE (r.p.auditionRequested.load()); // a pending audition is cancelled
    EXPECT_TRUE (r.p.resetRequested.load());

    // Back and forth: each level finds the sound it was left with.
    r.set ("startPitch", -30.0f);
    ASSERT_TRUE (r.to (Level::base));
    EXPECT_FLOAT_EQ (r.value ("startPitch"), 7.0f);
    EXPECT_FALSE (zorvel::stateFlag (r.p.apvts.state, StateKey::whiskelMode));
    EXPECT_EQ (r.modeFile().loadFileAsString(), "Zorvel");
    ASSERT_TRUE (r.to (Level::cat));
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -30.0f);
}

TEST (LevelSwitch, GameLevelIsEnteredFromTheCatLevelAndLeftToIt)
{
    Rig r;
    EXPECT_FALSE (r.to (Level::game)); // not from the base level
    EXPECT_EQ (r.p.currentLevel(), Level::base);
    EXPECT_FALSE (r.modeFile().existsAsFile());

    ASSERT_TRUE (r.to (Level::cat));
    r.set ("startPitch", 3.0f);
    const auto returnPatch = r.p.capturePresetAuditionState();

    // Entering: the game's slot starts from its init patch; the cat sound is not stored.
    ZorvelAudioProcessor::LevelSwitch enter;
    enter.target = Level::game;
    enter.saveLeavingPatch = false;
    enter.resetAudio = false;
    r.p.resetRequested.store (false);
    ASSERT_TRUE (r.p.switchLevel (enter));
    EXPECT_EQ (r.p.currentLevel(), Level::game);
    EXPECT_TRUE (zorvel::stateFlag (r.p.apvts.state, StateKey::gyrabbleMode));
    EXPECT_TRUE (r.p.gyrabblePatch.isEquivalentTo (r.p.gyrabbleInitPatch));
    EXPECT_FALSE (r.p.resetRequested.load());
    EXPECT_TRUE (r.p.whiskelPatch.isEquivalentTo (r.p.whiskelInitPatch));
    EXPECT_FALSE (r.to (Level::base)); // not straight to the base level either

    // Leaving with the return patch: the game sound goes into its slot, the return
    // patch becomes the cat level's sound and slot; no mode file write needed.
    r.set ("startPitch", -20.0f);
    r.modeFile().deleteFile();
    ZorvelAudioProcessor::LevelSwitch leave;
    leave.target = Level::cat;
    leave.entry = Entry::givenPatch;
    leave.patch = returnPatch;
    leave.resetAudio = false;
    leave.writeModeFile = false;
    ASSERT_TRUE (r.p.switchLevel (leave));
    EXPECT_EQ (r.p.currentLevel(), Level::cat);
    EXPECT_FLOAT_EQ (patchValue (r.p.gyrabblePatch, "startPitch"), -20.0f);
    EXPECT_FLOAT_EQ (r.value ("startPitch"), 3.0f);
    EXPECT_FLOAT_EQ (patchValue (r.p.whiskelPatch, "startPitch"), 3.0f);
    EXPECT_FALSE (r.modeFile().existsAsFile());

    // Entering again finds the game sound where it was left.
    ASSERT_TRUE (r.p.switchLevel (enter));
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -20.0f);

    // Leaving without a return patch keeps the sound as the game left it.
    leave.patch = {};
    ASSERT_TRUE (r.p.switchLevel (leave));
    EXPECT_EQ (r.p.currentLevel(), Level::cat);
    EXPECT_FLOAT_EQ (r.value ("startPitch"), -20.0f);
}

TEST (LevelSwitch, ToTheActiveLevelRewritesTheFlagsButTouchesNoPatch)
{
    Rig r;
    r.set ("startPitch", 5.0f);
    r.modeFile().deleteFile();
    ASSERT_TRUE (r.to (Level::base));
    EXPECT_FLOAT_EQ (r.value ("startPitch"), 5.0f);
    EXPECT_TRUE (r.p.zorvelPatch.isEquivalentTo (r.p.defaultPatch)); // nothing was captured
    EXPECT_EQ (r.modeFile().loadFileAsString(), "Zorvel");
    EXPECT_TRUE (r.p.resetRequested.load());
}

TEST (LevelSwitch, InitPatchEntryIsHowTheHeadlessHostStartsALevel)
{
    Rig r;
    ASSERT_TRUE (r.to (Level::cat));
    r.set ("startPitch", 11.0f);
    ASSERT_TRUE (r.to (Level::base));
    r.set ("startPitch", 4.0f);

    ZorvelAudioProcessor::LevelSwitch start;
    start.target = Level::cat;
    start.entry = Entry::initPatch;
    start.saveLeavingPatch = false;
    start.resetAudio = false;
    start.writeModeFile = false;
    r.modeFile().deleteFile();
    r.p.resetRequested.store (false);
    ASSERT_TRUE (r.p.switchLevel (start));

    EXPECT_FLOAT_EQ (r.value ("startPitch"), patchValue (r.p.whiskelInitPatch, "startPitch"));
    EXPECT_TRUE (r.p.whiskelPatch.isEquivalentTo (r.p.whiskelInitPatch));
    EXPECT_FLOAT_EQ (patchValue (r.p.zorvelPatch, "startPitch"), -12.0f); // the base sound was not kept
    EXPECT_FALSE (r.modeFile().existsAsFile());
    EXPECT_FALSE (r.p.resetRequested.load());

    // At the level it already has, the instrument still starts afresh: the init patch
    // and the keys a patch application writes, as a processor started there has them.
    r.set ("startPitch", 9.0f);
    ASSERT_TRUE (r.p.switchLevel (start));
    EXPECT_FLOAT_EQ (r.value ("startPitch"), patchValue (r.p.whiskelInitPatch, "startPitch"));
    EXPECT_TRUE (zorvel::hasStateValue (r.p.apvts.state, StateKey::sparksOn));
}

TEST (LevelSwitch, KeysWrittenJustBeforeASwitchSurviveIt)
{
    // The interface writes its return keys, then switches.
    Rig r;
    auto& s = r.p.apvts.state;
    zorvel::setStateValue (s, StateKey::whiskelReturnPage, 7);
    zorvel::setStateValue (s, StateKey::uiScalePercent, 150);
    ASSERT_TRUE (r.to (Level::cat));
    EXPECT_EQ (zorvel::stateInt (r.p.apvts.state, StateKey::whiskelReturnPage), 7);
    EXPECT_FALSE (zorvel::hasStateValue (r.p.apvts.state, StateKey::uiScalePercent));

    zorvel::removeStateValue (r.p.apvts.state, StateKey::whiskelReturnPage);
    ASSERT_TRUE (r.to (Level::base));
    EXPECT_FALSE (zorvel::hasStateValue (r.p.apvts.state, StateKey::whiskelReturnPage)); // absent stays absent
}

TEST (StateKeys, TableNamesEachKeyOnceAndTellsItsDefault)
{
    juce::StringArray names;
    for (int i = 0; i < zorvel::stateKeyCount; ++i)
        names.add (zorvel::stateKeyInfo (i).id.toString());
    names.removeDuplicates (false);
    EXPECT_EQ (names.size(), zorvel::stateKeyCount);

    juce::ValueTree empty ("PARAMETERS");
    EXPECT_TRUE (zorvel::stateFlag (empty, StateKey::sparksOn));
    EXPECT_DOUBLE_EQ (zorvel::stateNumber (empty, StateKey::gyrabblePreviousOutput), -7.5);
    EXPECT_EQ (zorvel::stateInt (empty, StateKey::uiScalePercent), 100);
    EXPECT_EQ (zorvel::stateInt (empty, StateKey::zorvStateVersion), 7);
    EXPECT_EQ (zorvel::stateKeyId (zorvel::topNameKey (2)).toString(), "gyrabbleTopName2");
    EXPECT_EQ (zorvel::stateKeyId (zorvel::topScoreKey (3)).toString(), "gyrabbleTopScore3");
}
