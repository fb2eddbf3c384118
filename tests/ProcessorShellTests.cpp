/*
 * Checks the processor from the outside: which level it starts at, what it writes to the mode
 * file, its initial patches, the bus layouts it accepts and its answers to the host. The mode file
 * links the first tests: one half feeds it to a new processor, the other looks at what the static
 * save call leaves on disk. A temporary home is set up before any processor or save call, so that
 * the file under test is the one in that home.
 */
#include "TestSupport.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Spelled out here instead of asked of the processor, so a changed location makes the tests fail.
juce::File modeFileIn (const juce::File& home)
{
    return home.getChildFile (".config/Brimvale Audio/Zorvel/Mode.setting");
}
} // namespace

TEST (ModeFile, StartUpLevelFollowsTheFile)
{
    struct Case { const char* what; const char* content; bool isFolder; bool catLevel; };
    // The word is matched whole after trimming and without regard to case: " whiskel\r\n" selects
    // the cat level, "Whiskel2" does not.
    const Case cases[] = {
        { "no file", nullptr, false, false },
        { "cat word, lower case, padded", " whiskel\r\n", false, true },
        { "cat word exactly", "Whiskel", false, true },
        { "cat word with a digit", "Whiskel2", false, false },
        { "base word", "Zorvel", false, false },
        { "empty file", "", false, false },
        { "other word", "Gyrabble", false, false },
        { "folder in its place", nullptr, true, false },
    };

    for (const auto& c : cases)
    {
        // A fresh home per case keeps one case's file or folder from reaching the next.
        zorvel::test::ScopedTemporaryHome home;
        const auto file = modeFileIn (home.path());
        file.getParentDirectory().createDirectory();
        // Null content without a folder leaves the path absent, while "" creates an empty file.
        if (c.isFolder)
            file.createDirectory();
        else if (c.content != nullptr)
            file.replaceWithText (c.content, false, false, nullptr);

        ZorvelAudioProcessor p;
        EXPECT_EQ (p.whiskelModeActive.load(), c.catLevel) << c.what;
        // Checked apart from the value, because a missing property would also convert to false and
        // pass the base level cases.
        EXPECT_TRUE (p.apvts.state.hasProperty ("whiskelMode")) << c.what;
        EXPECT_EQ ((bool) p.apvts.state.getProperty ("whiskelMode"), c.catLevel) << c.what;
        EXPECT_EQ (p.whiskelPatch.isValid(), c.catLevel) << c.what;
        EXPECT_TRUE (p.zorvelPatch.isValid()) << c.what;
        EXPECT_FALSE (p.gyrabblePatch.isValid()) << c.what;
        EXPECT_TRUE (file.getParentDirectory().isDirectory()) << c.what; // reading creates the folder

        if (c.catLevel)
        {
            EXPECT_TRUE (p.whiskelPatch.isEquivalentTo (p.whiskelInitPatch)) << c.what;
        }

        // The cat level starts from its init patch; at the base level nothing is applied and
        // every parameter stands at its default.
        const auto live = p.captureParameterPatch();
        int atInit = 0;
        for (const auto& child : live)
        {
            const auto& reference = c.catLevel ? p.whiskelInitPatch : p.defaultPatch;
            // Matched by id, so the order of the children does not matter.
            const float expected = reference.getChildWithProperty ("id", child["id"]).getProperty ("value");
            // The tolerance is relative above 1 and absolute below: an expected 1000 may be off by
            // 0.02, an expected 0.5 by 0.00002.
            if (std::abs ((float) child["value"] - expected) <= 2.0e-5f * std::max (1.0f, std::abs (expected)))
                ++atInit;
        }
        // A parameter that is missing or off its reference lowers the count.
        EXPECT_EQ (atInit, 137) << c.what;
    }
}

TEST (ModeFile, WritesExactlyOneWord)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto file = modeFileIn (home.path());

    ZorvelAudioProcessor::savePersistentCatModeSetting (true);
    // The size is checked as well as the text, since loading as a string drops a byte order mark.
    EXPECT_EQ (file.getSize(), 7);
    EXPECT_EQ (file.loadFileAsString(), "Whiskel");

    // Going from the longer word to the shorter shows that old content is cut off; otherwise
    // "Zorvell" with 7 bytes would remain.
    ZorvelAudioProcessor::savePersistentCatModeSetting (false);
    EXPECT_EQ (file.getSize(), 6);
    EXPECT_EQ (file.loadFileAsString(), "Zorvel");

    ZorvelAudioProcessor::savePersistentCatModeSetting (true);
    ZorvelAudioProcessor p;
    EXPECT_TRUE (p.whiskelModeActive.load());
}

TEST (ModeFile, TheSameWordIsNotWrittenAgain)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto file = modeFileIn (home.path());
    // A write replaces the file through a temporary one, so a new file has a new inode.
    auto inode = [&file]
    {
        struct stat s {};
        return ::stat (file.getFullPathName().toRawUTF8(), &s) == 0 ? (long long) s.st_ino : -1LL;
    };

    ZorvelAudioProcessor::savePersistentCatModeSetting (true);
    const auto first = inode();
    // Without this stop, two failed lookups would compare equal as -1 and the next check would
    // pass.
    ASSERT_NE (first, -1LL);
    ZorvelAudioProcessor::savePersistentCatModeSetting (true);
    EXPECT_EQ (inode(), first) << "the file already held the word";

    // Anything but exactly the word is written over, even when it reads as the same level.
    file.replaceWithText (" whiskel\r\n", false, false, nullptr);
    // This text already selects the cat level at start-up, so comparing levels instead of exact
    // content would skip the write.
    ZorvelAudioProcessor::savePersistentCatModeSetting (true);
    EXPECT_EQ (file.loadFileAsString(), "Whiskel");
    ZorvelAudioProcessor::savePersistentCatModeSetting (false);
    EXPECT_EQ (file.loadFileAsString(), "Zorvel");
}

TEST (ProcessorShell, DefaultPatchesAndCachedValues)
{
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;

    EXPECT_TRUE (p.zorvelPatch.isEquivalentTo (p.defaultPatch));
    EXPECT_EQ (p.defaultPatch.getType().toString(), "PARAMETERS");

    int cached = 0;
    for (auto* v : p.rawParameters)
        cached += v != nullptr ? 1 : 0;
    // Null slots are tolerated in the array; only the filled ones are counted.
    EXPECT_EQ (cached, 132);
    // Compares pointers, not values: the cache must refer to the live parameter value, so later
    // changes show through it.
    EXPECT_EQ (p.rawParameters[(size_t) zorvel::Param::outputGain], p.apvts.getRawParameterValue ("outputGain"));
}

TEST (ProcessorShell, AcceptsMonoAndStereoOutputsOnly)
{
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;

    auto layoutWith = [] (std::initializer_list<juce::AudioChannelSet> outs, std::initializer_list<juce::AudioChannelSet> ins)
    {
        juce::AudioProcessor::BusesLayout layout;
        for (auto& o : outs) layout.outputBuses.add (o);
        for (auto& i : ins) layout.inputBuses.add (i);
        return layout;
    };

    EXPECT_TRUE (p.checkBusesLayoutSupported (layoutWith ({ juce::AudioChannelSet::stereo() }, {})));
    EXPECT_TRUE (p.checkBusesLayoutSupported (layoutWith ({ juce::AudioChannelSet::mono() }, {})));
    // Asked directly because checkBusesLayoutSupported first compares bus counts, and this
    // processor has no input bus. The input set plays no part in the answer here.
    EXPECT_TRUE (p.isBusesLayoutSupported (layoutWith ({ juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::create5point1() })));
    EXPECT_FALSE (p.isBusesLayoutSupported (layoutWith ({ juce::AudioChannelSet::create5point1() }, {})));
    EXPECT_FALSE (p.isBusesLayoutSupported (layoutWith ({ juce::AudioChannelSet::disabled() }, {})));
    // Without an output bus the main output set reads as disabled, so this is refused like the
    // layout before it.
    EXPECT_FALSE (p.isBusesLayoutSupported (layoutWith ({}, { juce::AudioChannelSet::stereo() })));

    EXPECT_EQ (p.getBusCount (true), 0);
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
}

TEST (ProcessorShell, AnswersTheHostsQuestions)
{
    zorvel::test::ScopedTemporaryHome home;
    ZorvelAudioProcessor p;

    EXPECT_EQ (p.getName(), "Zorvel");
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 200.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    p.setCurrentProgram (0);
    // Renaming has no effect: the single program keeps its empty name.
    p.changeProgramName (0, "renamed");
    EXPECT_EQ (p.getProgramName (0), juce::String());
    EXPECT_EQ (p.getCurrentProgram(), 0);

    // The tail stays put whatever the sound.
    p.apvts.getParameter ("releaseTime")->setValueNotifyingHost (1.0f);
    // Values are normalised, so 1.0 puts each parameter at the top of its range.
    p.apvts.getParameter ("reverbDecay")->setValueNotifyingHost (1.0f);
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 200.0);

    // The caller owns the editor. Declared after the processor, it is destroyed first, as an
    // editor must not outlive its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getAudioProcessor(), &p);
    EXPECT_EQ (editor->getWidth(), 705);
    EXPECT_EQ (editor->getHeight(), 354);
}
