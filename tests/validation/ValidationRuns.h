#pragma once

#include "validation/ValidationHost.h"

#include <array>
#include <vector>

/** The runs of the validation checks, each with an optional editor: the checks in
    HostValidationTests.cpp pass none; editor checks pass an EditorSession that keeps
    the processor's editor open (and can close and reopen it) while the same run plays. */
namespace zorvel::test::validation
{
inline constexpr double sweepRates[] = { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
inline constexpr int sweepBlockSizes[] = { 1, 32, 64, 250, 512, 1024, 4096 };

/** Audio each rate and block size plays: at least this long, and at least `sweepMinimumBlocks` blocks. */
inline constexpr double sweepSeconds = 0.5;
inline constexpr int sweepMinimumBlocks = 6;

struct SweepResult
{
    double sampleRate = 0.0;
    int blockSize = 0;
    unsigned seed = 0;
    BlockReport report;
};

/** One instrument at the level, prepared again for every rate and block size of the sweep
    (released in between every other time, as hosts do both): random parameters, random
    tempo, random MIDI and interface requests, blocks of the prepared size with a shorter
    one, an empty one and one twice as large as prepared among them; at 44.1 kHz also with a
    mono output. One result per configuration. */
std::vector<SweepResult> runProcessingSweep (Level level, EditorSession* editor = nullptr);

struct AutomationResult
{
    BlockReport report;
    std::array<int, parameterCount> changes {}; // how often each parameter was changed
};

/** Blocks of 512 samples played as sub-blocks of 32, with up to ten random parameter
    changes (any of the 137) before each sub-block and random MIDI, for `rounds` sub-blocks. */
AutomationResult runAutomation (Level level, int rounds, unsigned seed, EditorSession* editor = nullptr);

struct ThreadedRestoreResult
{
    BlockReport audio;       // what the audio thread played meanwhile
    int restores = 0;        // states restored on the host thread
    int parametersAfter = 0; // parameters in the patch captured at the end
};

/** An audio thread plays without pause while a host thread restores saved states of all
    three levels (and saves in between) `restores` times, and the message thread runs its
    dispatch loop (the parameter tree's timer) and the editor's idle work, changing
    parameters as a user would. */
ThreadedRestoreResult runRestoresWhileProcessing (int restores, unsigned seed, EditorSession* editor = nullptr);
} // namespace zorvel::test::validation
