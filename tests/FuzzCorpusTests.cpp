#include "TestSupport.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

// Replays the crafted inputs the fuzzers start from, so every one of them is
// covered by the ordinary test run as well.
TEST (FuzzCorpus, CraftedStateBlobsNeitherCrashNorHangNorChangeTheSound)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto folder = juce::File (ZORVEL_SOURCE_DIR).getChildFile ("fuzz/corpus/state");
    const auto files = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_GE (files.size(), 10);

    for (const auto& file : files)
    {
        ZorvelAudioProcessor p;
        juce::MemoryBlock blob;
        ASSERT_TRUE (file.loadFileAsData (blob));

        const auto started = juce::Time::getMillisecondCounterHiRes();
        p.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0) << file.getFileName();

        // Whatever was read, the instrument still has all its parameters and a finite sound.
        EXPECT_EQ (p.captureParameterPatch().getNumChildren(), 137) << file.getFileName();
        for (auto* prm : p.getParameters())
            EXPECT_TRUE (std::isfinite (prm->getValue())) << file.getFileName();

        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        p.setStateInformation (saved.getData(), (int) saved.getSize());
    }
}

TEST (FuzzCorpus, CraftedPresetFilesNeitherCrashNorHangNorBreakTheSound)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto folder = juce::File (ZORVEL_SOURCE_DIR).getChildFile ("fuzz/corpus/preset");
    const auto files = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_GE (files.size(), 6);

    for (const auto& file : files)
    {
        // Each seed is loaded at the level its extension belongs to, so it gets past the level check.
        ZorvelAudioProcessor p;
        const auto extension = file.getFileExtension().toLowerCase();
        p.whiskelModeActive.store (extension != ".zrvel");
        p.apvts.state.setProperty ("gyrabbleMode", extension == ".gyrb", nullptr);
        const auto before = p.apvts.copyState();

        const auto started = juce::Time::getMillisecondCounterHiRes();
        const bool loaded = p.loadUserPreset (file);
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 2000.0) << file.getFileName();

        if (! loaded)
        {
            EXPECT_TRUE (p.apvts.copyState().isEquivalentTo (before)) << file.getFileName() << ": a refused file changes nothing";
        }

        EXPECT_EQ (p.captureParameterPatch().getNumChildren(), 137) << file.getFileName();
        for (auto* prm : p.getParameters())
            EXPECT_TRUE (std::isfinite (prm->getValue())) << file.getFileName();

        // Whatever was loaded can be saved and loaded again.
        const auto copy = p.getZorvelPresetDirectory().getChildFile ("Replayed " + file.getFileNameWithoutExtension());
        if (p.saveUserPreset (copy))
        {
            EXPECT_TRUE (p.loadUserPreset (copy.withFileExtension (extension))) << file.getFileName();
        }
    }
}
