/*
 * Renders each golden case anew and compares it with its stored reference, with no tolerance at
 * all. The stored form is tested as well: encoding and decoding must return the same samples, or a
 * match with a reference would mean little.
 */
#include "TestSupport.h"
#include "golden/GoldenRenders.h"

#include <gtest/gtest.h>

namespace
{
/** Largest difference from the references a render may show. Zero: the sample bits
    must be the same. */
constexpr double tolerance = 0.0;
} // namespace

TEST (GoldenRenders, EveryCaseMatchesItsReferenceSampleBySample)
{
    const juce::File sourceRoot (ZORVEL_SOURCE_DIR);
    const auto& cases = zorvel::golden::goldenCases();
    // Keeps the loop from passing on an empty or much shortened list.
    ASSERT_GE (cases.size(), 20u);

    for (const auto& c : cases)
    {
        zorvel::test::ScopedTemporaryHome home;

        juce::MemoryBlock bytes;
        juce::AudioBuffer<float> expected;
        double rate = 0.0;
        const auto file = zorvel::golden::referenceFile (sourceRoot, c.name);
        // Loading comes first because decode reads the loaded bytes; a failure stops the test, as
        // expected and rate would hold nothing to compare.
        ASSERT_TRUE (file.loadFileAsData (bytes) && zorvel::golden::decode (bytes, expected, rate))
            << c.name << ": no readable reference at " << file.getFullPathName();
        EXPECT_EQ (rate, c.request.sampleRate) << c.name;

        const auto rendered = zorvel::golden::renderCase (c);
        const auto difference = zorvel::golden::compare (expected, rendered, rate, tolerance);
        EXPECT_FALSE (difference.differs) << c.name << " (blocks of " << c.request.blockSize << "): " << difference.description;
    }
}

TEST (GoldenRenders, FileFormKeepsEverySampleBit)
{
    // Signs, zeros of both signs, subnormals, extremes, equal and unequal channels.
    juce::AudioBuffer<float> audio (2, 9);
    const float values[] = { 0.0f, -0.0f, 1.0e-40f, -0.5f, 0.25f, 3.0e38f, -1.0f, 0.1f, 0.1f };
    for (int i = 0; i < 9; ++i)
    {
        audio.setSample (0, i, values[i]);
        // Even frames are equal in both channels; odd ones take another value negated, such as
        // -0.1 in frame 1.
        audio.setSample (1, i, i % 2 == 0 ? values[i] : -values[8 - i]);
    }

    juce::AudioBuffer<float> back;
    double rate = 0.0;
    ASSERT_TRUE (zorvel::golden::decode (zorvel::golden::encode (audio, 44100.0), back, rate));
    EXPECT_EQ (rate, 44100.0);
    EXPECT_FALSE (zorvel::golden::compare (audio, back, rate, 0.0).differs);

    // A changed bit is found where it is.
    back.setSample (1, 6, std::nextafter (back.getSample (1, 6), 2.0f));
    const auto difference = zorvel::golden::compare (audio, back, rate, 0.0);
    EXPECT_TRUE (difference.differs);
    EXPECT_TRUE (difference.description.contains ("frame 6")) << difference.description;
    EXPECT_FALSE (zorvel::golden::compare (audio, back, rate, 1.0e-6).differs);

    juce::MemoryBlock garbage ("ZGR1 not really", 15);
    EXPECT_FALSE (zorvel::golden::decode (garbage, back, rate));
}
