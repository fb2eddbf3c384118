#pragma once

#include "host/HeadlessHost.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Reference renders of the whole instrument through its block driver: a table
    of short renders that together touch every sound path, and the compact file
    form each one is kept in under tests/golden/renders. A change that alters
    any of them shows up as a failing case with the first sample that moved.

    The files are written by zorvel-make-golden (tests/golden/MakeGoldenRenders.cpp). */
namespace zorvel::golden
{
struct GoldenCase
{
    juce::String name;
    host::RenderRequest request;
};

/** Every case, in a fixed order. */
const std::vector<GoldenCase>& goldenCases();

/** Renders one case through the headless host's block loop with a fresh instrument.
    The caller provides a private home folder (the mode file decides nothing: every
    case names its level). */
juce::AudioBuffer<float> renderCase (const GoldenCase& goldenCase);

/** Where the reference of a case lives in the source tree. */
juce::File referenceFile (const juce::File& sourceRoot, const juce::String& caseName);

/** The file form: "ZGR1", rate, channels and frames (32-bit little-endian), then a
    zlib stream of the exact sample bits, coded so that it compresses (the first
    channel as differences between neighbouring sample words, the second as its
    difference from the first, each split into byte planes). Lossless. */
juce::MemoryBlock encode (const juce::AudioBuffer<float>& audio, double sampleRate);

/** The audio back from encode(); false for anything that is not such a file. */
bool decode (const juce::MemoryBlock& bytes, juce::AudioBuffer<float>& audio, double& sampleRate);

/** Where a render first leaves its reference by more than the tolerance (0: any
    change of the sample bits). Empty when the two agree. */
struct Difference
{
    bool differs = false;
    juce::String description;
};

Difference compare (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual,
                    double sampleRate, double tolerance);
} // namespace zorvel::golden
