/*
 * Drives a ValidationHost through three kinds of run and returns what it reported, leaving the
 * judgement to the caller. The sweep and the automation run stay on the calling thread, where
 * changes and blocks alternate in order. The restore run adds an audio thread and a host thread
 * that share one host with the calling thread, and joins both before it reads the report. Seeds
 * fix the random sequences, but not how the threads interleave.
 */
#include "validation/ValidationRuns.h"

#include <atomic>
#include <thread>

namespace zorvel::test::validation
{
namespace
{
/** Plays `total` samples in blocks of `blockSize` with random MIDI and requests. */
void playFor (ValidationHost& host, std::mt19937& random, juce::int64 total, int blockSize)
{
    juce::MidiBuffer midi;
    // Plays whole blocks only, so the last may run past `total`: 2000 samples in blocks of 1024
    // become two blocks, 2048 samples.
    for (juce::int64 done = 0; done < total; done += blockSize)
    {
        ValidationHost::randomMidi (random, blockSize, midi);
        host.randomRequests (random);
        host.play (blockSize, midi);
    }
}
} // namespace

std::vector<SweepResult> runProcessingSweep (Level level, EditorSession* editor)
{
    std::vector<SweepResult> results;
    ValidationHost host (level, editor);
    // Counting from a multiple of 1000 keeps the 49 seeds of one level apart from another's: level
    // value 1 starts at 2000, and its first configuration gets 2001.
    unsigned seed = 1000u * (1u + (unsigned) level);
    int configuration = 0;

    auto sweepOne = [&] (double rate, int blockSize, int channels)
    {
        SweepResult result;
        result.sampleRate = rate;
        result.blockSize = blockSize;
        result.seed = ++seed;
        std::mt19937 random (result.seed);

        if (configuration++ % 2 == 0)
            host.release();
        host.prepare (rate, blockSize, channels);
        host.randomiseParameters (random);
        host.head.bpm = std::uniform_real_distribution<double> (20.0, 400.0) (random);
        // Cleared after the preparation, so that each result covers only the blocks of its own
        // configuration.
        host.clearReport();

        // The longer of the two wins: at 8000 Hz with blocks of 4096, half a second is 4000
        // samples, so the six-block minimum of 24576 applies.
        const auto total = std::max<juce::int64> ((juce::int64) (sweepSeconds * rate), (juce::int64) sweepMinimumBlocks * blockSize);
        playFor (host, random, total / 2, blockSize);

        // A short block, an empty one and one larger than prepared, as some hosts send them.
        juce::MidiBuffer midi;
        ValidationHost::randomMidi (random, std::max (1, blockSize / 3), midi);
        host.play (std::max (1, blockSize / 3), midi);
        host.play (0, {});
        ValidationHost::randomMidi (random, 2 * blockSize + 1, midi);
        host.play (2 * blockSize + 1, midi);

        playFor (host, random, total - total / 2, blockSize);
        result.report = host.report();
        results.push_back (result);
    };

    for (double rate : sweepRates)
        for (int blockSize : sweepBlockSizes)
            sweepOne (rate, blockSize, 2);

    for (int blockSize : sweepBlockSizes)
        sweepOne (44100.0, blockSize, 1);

    return results;
}

AutomationResult runAutomation (Level level, int rounds, unsigned seed, EditorSession* editor)
{
    constexpr int blockSize = 512, subBlock = 32;
    AutomationResult result;
    ValidationHost host (level, editor);
    host.prepare (44100.0, blockSize);

    std::mt19937 random (seed);
    std::uniform_int_distribution<int> changeCount (0, 10), parameter (0, host.parameters().size() - 1);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int round = 0; round < rounds; ++round)
    {
        const int n = changeCount (random);
        for (int c = 0; c < n; ++c)
        {
            const int index = parameter (random);
            host.setParameter (index, unit (random));
            ++result.changes[(size_t) index];
        }

        // Without this, the eleven rounds between two MIDI rounds would play the old events again.
        midi.clear();
        if (round % 12 == 0)
            ValidationHost::randomMidi (random, subBlock, midi);
        // Sixteen sub-blocks fill the block, then the start wraps to 0: round 17 plays from sample
        // 32.
        host.playPart (block, (round % (blockSize / subBlock)) * subBlock, subBlock, midi);
    }

    result.report = host.report();
    return result;
}

ThreadedRestoreResult runRestoresWhileProcessing (int restores, unsigned seed, EditorSession* editor)
{
    constexpr int blockSize = 128;
    ThreadedRestoreResult result;
    std::mt19937 random (seed);

    // A saved state of each level, each with its own random sound.
    std::vector<juce::MemoryBlock> states;
    for (auto level : { Level::base, Level::cat, Level::game })
    {
        ValidationHost source (level);
        source.randomiseParameters (random);
        states.push_back (source.saveState());
    }

    ValidationHost host (Level::cat, editor);
    host.prepare (48000.0, blockSize);
    auto& processor = host.processor();

    std::atomic<bool> stopAudio { false }, hostDone { false };
    // The seed is drawn here on the calling thread, so the audio thread has its own generator and
    // `random` is not shared.
    std::thread audio ([&host, &stopAudio, audioSeed = random()]
    {
        std::mt19937 audioRandom (audioSeed);
        juce::MidiBuffer midi;
        while (! stopAudio.load())
        {
            ValidationHost::randomMidi (audioRandom, blockSize, midi);
            host.play (blockSize, midi);
        }
    });

    std::thread hostThread ([&, hostSeed = random()]
    {
        std::mt19937 hostRandom (hostSeed);
        for (int i = 0; i < restores; ++i)
        {
            const auto& blob = states[(size_t) i % states.size()];
            processor.setStateInformation (blob.getData(), (int) blob.getSize());
            // Saves after every third restore, which is always the game state, as the blobs are
            // taken in turn.
            if (i % 3 == 2)
            {
                juce::MemoryBlock saved;
                processor.getStateInformation (saved);
            }
            ++result.restores;
        }
        hostDone = true;
    });

    // The message thread: the parameter tree's timer, the editor, and a user turning knobs.
    std::uniform_int_distribution<int> parameter (0, processor.getParameters().size() - 1);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    while (! hostDone.load())
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        host.idle();
        processor.getParameters()[parameter (random)]->setValueNotifyingHost (unit (random));
    }

    // The audio outlasts the last restore, and the report is read only once no thread is playing.
    hostThread.join();
    stopAudio = true;
    audio.join();

    result.audio = host.report();
    result.parametersAfter = processor.captureParameterPatch().getNumChildren();
    return result;
}
} // namespace zorvel::test::validation
