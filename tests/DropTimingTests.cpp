/*
 * Plays one note per case through the engine and checks that its last non-zero sample falls where
 * drop time times sample rate puts it, within two samples. lastSounding renders block by block and
 * returns that position; the test runs it over free and synced lengths at several rates.
 */
#include "EngineTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** Index of the last sample of the render that is not exactly silent, or -1. */
juce::int64 lastSounding (zorvel::test::EngineRig& rig, juce::int64 maxFrames)
{
    juce::int64 last = -1, done = 0;
    constexpr int blockSize = 4096;
    juce::AudioBuffer<float> buffer (1, blockSize);
    juce::MidiBuffer midi;
    // The note starts at frame 0 of the first block, so the returned index counts from the start
    // of the drop. The buffer is cleared after that block to keep the note from repeating.
    midi.addEvent (zorvel::test::noteOn (60, 127), 0);

    while (done < maxFrames)
    {
        const int n = (int) std::min<juce::int64> (blockSize, maxFrames - done);
        // The last block may be shorter; the final flag reuses the memory already allocated.
        buffer.setSize (1, n, false, false, true);
        rig.process (buffer, midi);
        midi.clear();

        for (int i = 0; i < n; ++i)
            if (buffer.getSample (0, i) != 0.0f)
                last = done + i;
        done += n;

        // Stopping early needs an inactive voice and more than 4 x 4096 = 16384 silent frames, so
        // a zero crossing cannot end the search.
        if (last >= 0 && last < done - 4 * blockSize && ! rig.engine.activeVoice.active)
            break; // well past the end
    }
    return last;
}
} // namespace

TEST (DropTiming, EveryDropEndsOnItsTimeAtEveryRateFreeAndSynced)
{
    struct Case
    {
        const char* what;
        double seconds;       // the drop's length
        bool synced;
        int division;         // synced: division index
        double bpm;
        std::vector<double> rates;
    };

    const std::vector<double> allRates { 8000.0, 44100.0, 96000.0, 192000.0 };
    // Synced lengths follow from the tempo: a 1/32 at 400 BPM is 0.15 x 0.125 = 0.01875 s, and
    // 16/1 is 64 beats, 32 s at 120 BPM.
    const Case cases[] = {
        { "shortest free drop", 0.05, false, 0, 120.0, allRates },
        { "a second", 1.0, false, 0, 120.0, allRates },
        { "longest free drop", 30.0, false, 0, 120.0, allRates },
        { "synced 1/32 at 400 BPM", 60.0 / 400.0 * 0.125, true, 0, 400.0, { 8000.0, 192000.0 } },
        { "synced 16/1 at 120 BPM", 32.0, true, 12, 120.0, { 96000.0 } },
        { "longest synced drop: 16/1 at 20 BPM", 192.0, true, 12, 20.0, { 8000.0, 192000.0 } },
    };

    for (const auto& c : cases)
        for (const double rate : c.rates)
        {
            zorvel::test::EngineRig rig (rate);
            rig.head.bpm = c.bpm;
            rig.set ("waveform", 0.0f);
            rig.set ("attackTime", 0.0f);
            rig.set ("releaseTime", 0.01f);
            rig.set ("dropSync", c.synced ? 1.0f : 0.0f);
            rig.set ("dropDivision", (float) c.division);
            rig.set ("dropTime", (float) c.seconds);

            // The drop time as the engine has it: the stored parameter, or the division's length in single precision.
            const double seconds = c.synced ? (double) (float) c.seconds : (double) rig.parameters.get ("dropTime");
            const double expected = seconds * rate;
            // The extra tenth and 8192 frames let a drop that ends late be seen as late.
            const auto last = lastSounding (rig, (juce::int64) (expected * 1.1) + 8192);
            EXPECT_NEAR ((double) (last + 1), expected, 2.0) << c.what << " at " << rate << " Hz";
        }
}
