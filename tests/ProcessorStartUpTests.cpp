/*
 * Puts raw bytes in the saved mode file before a processor exists, then checks that the
 * constructor's reading of them agrees in the atomic flag, the state property and the validity of
 * whiskelPatch.
 */
#include "TestSupport.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorStartUp, ModeFileIsReadAsTextIncludingAByteOrderMark)
{
    struct Case { const char* what; std::string bytes; bool catLevel; };
    const Case cases[] = {
        { "byte-order mark before the cat word", "\xEF\xBB\xBFWhiskel", true },
        { "byte-order mark, padded lower case", "\xEF\xBB\xBF\t whiskel \n", true },
        { "byte-order mark before the base word", "\xEF\xBB\xBFZorvel", false },
        { "byte-order mark alone", "\xEF\xBB\xBF", false },
        { "cat word after another character", "xWhiskel", false },
    };

    for (const auto& c : cases)
    {
        // A new home for each case keeps one case's mode file from reaching the next.
        zorvel::test::ScopedTemporaryHome home;
        const auto file = ZorvelAudioProcessor::getPersistentModeSettingsFile();
        // Written as raw data, so the mark arrives byte for byte.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size())) << c.what;

        ZorvelAudioProcessor p;
        EXPECT_EQ (p.whiskelModeActive.load(), c.catLevel) << c.what;
        EXPECT_EQ ((bool) p.apvts.state.getProperty ("whiskelMode"), c.catLevel) << c.what;
        EXPECT_EQ (p.whiskelPatch.isValid(), c.catLevel) << c.what;
    }
}
