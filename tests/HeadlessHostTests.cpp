/*
 * Tests the offline renderer both in process, through zorvel::host::render, and as a separate
 * program, through runHost. Each test fills a request or an argument list, then judges the
 * returned audio, error text, exit code or written file. Every test creates a ScopedTemporaryHome
 * first and keeps it to the end, as the state blob and the WAV file are placed under its path.
 * Audio is measured only after the result is asserted ok.
 */
#include "TestSupport.h"
#include "processor/PluginProcessor.h"
#include "host/HeadlessHost.h"

#include <gtest/gtest.h>

TEST (HeadlessHost, RendersTheRequestedFramesAtEveryRateAndBlockSize)
{
    zorvel::test::ScopedTemporaryHome home;

    for (double rate : { 44100.0, 48000.0, 96000.0 })
        for (int block : { 1, 64, 512, 1000 })
        {
            zorvel::host::RenderRequest request;
            request.sampleRate = rate;
            request.blockSize = block;
            request.lengthSeconds = 0.25;
            // The last field is the start in seconds: at 44100 Hz, 0.01 s is sample 441, inside
            // the first block of 512 but in the seventh block of 64.
            request.events.push_back ({ zorvel::host::MidiEventSpec::Kind::note, 48, 100, 0.01 });

            const auto result = zorvel::host::render (request);
            ASSERT_TRUE (result.ok) << result.error;
            // The length must not be rounded to whole blocks: 0.25 s at 44100 Hz is 11025 frames,
            // which is 21 blocks of 512 and a remainder of 273.
            EXPECT_EQ (result.audio.getNumSamples(), (int) std::llround (0.25 * rate)) << rate << " " << block;
            EXPECT_EQ (result.audio.getNumChannels(), 2);
        }
}

TEST (HeadlessHost, SavesAndRestoresTheStateBlob)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto blob = home.path().getChildFile ("state.bin");

    zorvel::host::RenderRequest save;
    save.lengthSeconds = 0.01;
    save.parameters.push_back ({ "startPitch", 5.0f });
    save.stateOut = blob;
    ASSERT_TRUE (zorvel::host::render (save).ok);
    ASSERT_TRUE (blob.existsAsFile());

    // This overload renders with the caller's processor, so its parameters can be read afterwards.
    // The load request sets no parameter itself, which leaves the blob as the source of the 5.0.
    ZorvelAudioProcessor restored;
    zorvel::host::RenderRequest load;
    load.lengthSeconds = 0.01;
    load.stateIn = blob;
    ASSERT_TRUE (zorvel::host::render (restored, load).ok);
    EXPECT_FLOAT_EQ (restored.apvts.getRawParameterValue ("startPitch")->load(), 5.0f);
}

TEST (HeadlessHost, RefusesBadRequests)
{
    zorvel::test::ScopedTemporaryHome home;

    // Applies one change to an otherwise plain short request and returns the whole result, so a
    // refusal can be put down to that change. The accepted request at the end of this test shows
    // that the starting point itself renders.
    auto withChange = [] (auto change)
    {
        zorvel::host::RenderRequest r;
        r.lengthSeconds = 0.01;
        change (r);
        return zorvel::host::render (r);
    };

    EXPECT_FALSE (withChange ([] (auto& r) { r.blockSize = 0; }).ok);
    // NaN compares false with every number, so a plain "not above zero" test would let it through.
    EXPECT_FALSE (withChange ([] (auto& r) { r.sampleRate = std::nan (""); }).ok);
    EXPECT_FALSE (withChange ([] (auto& r) { r.lengthSeconds = -1; }).ok);
    EXPECT_FALSE (withChange ([] (auto& r) { r.numChannels = 6; }).ok);
    EXPECT_FALSE (withChange ([&] (auto& r) { r.stateIn = home.path().getChildFile ("missing.bin"); }).ok);
    EXPECT_FALSE (withChange ([] (auto& r) { r.parameters.push_back ({ "noSuchParameter", 1.0f }); }).ok);

    // Frame counts that do not fit are refused, not wrapped: no note at sample 0, no abort.
    const auto lateNote = withChange ([] (auto& r) { r.events.push_back ({ zorvel::host::MidiEventSpec::Kind::note, 48, 100, 1.0e15 }); });
    // At 48 kHz, for example, 1e15 s would be 4.8e19 samples, more than a signed 64-bit integer
    // holds.
    EXPECT_FALSE (lateNote.ok);
    EXPECT_TRUE (lateNote.error.contains ("out of range")) << lateNote.error;
    // 3000 s at 768000 Hz is 2,304,000,000 frames, just above the 32-bit int limit of
    // 2,147,483,647.
    const auto tooLong = withChange ([] (auto& r) { r.lengthSeconds = 3000.0; r.sampleRate = 768000.0; });
    EXPECT_FALSE (tooLong.ok);
    EXPECT_TRUE (tooLong.error.contains ("more frames")) << tooLong.error;

    // A note after the end of the render is simply not heard.
    const auto afterTheEnd = withChange ([] (auto& r) { r.events.push_back ({ zorvel::host::MidiEventSpec::Kind::note, 48, 100, 5.0 }); });
    ASSERT_TRUE (afterTheEnd.ok);
    EXPECT_EQ (afterTheEnd.audio.getMagnitude (0, 0, afterTheEnd.audio.getNumSamples()), 0.0f);
}

namespace
{
// An exitCode of -1 means the program could not be started; output holds stdout and stderr
// together.
struct RunResult { int exitCode; juce::String output; };

RunResult runHost (const juce::StringArray& args)
{
    juce::ChildProcess child;
    juce::StringArray command { ZORVEL_HOST_BINARY };
    command.addArray (args);
    if (! child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, {} };
    // Read before waiting: the read lasts until the child closes its output, while a child blocked
    // on a full pipe would never finish. The exit code is fetched last because it is meaningful
    // only once the process has ended.
    const auto all = juce::StringArray::fromLines (child.readAllProcessOutput().trimEnd());
    child.waitForProcessToFinish (60000);

    // A debug build of the class library announces its version when it starts: not ours.
    juce::StringArray lines;
    // Without this filter the banner would break the checks below on the message prefix and the
    // single line.
    for (const auto& line : all)
        if (! line.startsWith ("JUCE v"))
            lines.add (line);
    return { (int) child.getExitCode(), lines.joinIntoString ("\n") };
}
} // namespace

TEST (HeadlessHostProgram, WritesAWavAndExplainsBadArguments)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto out = home.path().getChildFile ("drop.wav");

    const auto ok = runHost ({ "--out", out.getFullPathName(), "--rate", "44100", "--seconds", "0.5", "--note", "48:100:0" });
    EXPECT_EQ (ok.exitCode, 0) << ok.output;
    ASSERT_TRUE (out.existsAsFile());

    juce::WavAudioFormat wav;
    // The released stream passes to the reader; the true argument has it deleted if no reader can
    // be made.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (out.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 22050);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_DOUBLE_EQ (reader->sampleRate, 44100.0);

    struct Bad { juce::StringArray args; };
    const Bad bad[] = {
        { { "--rate", "48000" } },                                            // no output
        { { "--out", out.getFullPathName(), "--note", "48:100" } },           // malformed event
        { { "--out", out.getFullPathName(), "--block", "0" } },               // impossible block
        { { "--out", out.getFullPathName(), "--load-state", "/nonexistent/blob" } },
        { { "--out", out.getFullPathName(), "--bogus", "1" } },
        { { "--out" } },
        { { "--out", out.getFullPathName(), "--note", "48:100:1e15" } },                 // past any frame count
        { { "--out", out.getFullPathName(), "--seconds", "3000", "--rate", "768000" } }, // more frames than a render holds
    };
    for (const auto& b : bad)
    {
        const auto r = runHost (b.args);
        // Code 2 tells a refused command line from success (0) and from a failed launch (-1).
        // EXPECT lets the remaining rows run after a mismatch.
        EXPECT_EQ (r.exitCode, 2) << b.args.joinIntoString (" ");
        EXPECT_TRUE (r.output.startsWith ("zorvel-host: ")) << r.output;
        EXPECT_EQ (juce::StringArray::fromLines (r.output).size(), 1) << "one line: " << r.output;
    }
}

TEST (HeadlessHost, RendersTheCatLevelFromItsInitPatch)
{
    zorvel::test::ScopedTemporaryHome home;

    // Both renders share the same note and length, so the level is the only difference between
    // them.
    auto renderAt = [] (zorvel::Level level)
    {
        zorvel::host::RenderRequest request;
        request.level = level;
        request.lengthSeconds = 1.0;
        request.events.push_back ({ zorvel::host::MidiEventSpec::Kind::note, 60, 100, 0.0 });
        return zorvel::host::render (request);
    };

    const auto cat = renderAt (zorvel::Level::cat);
    const auto base = renderAt (zorvel::Level::base);
    // Both must have succeeded, because the loop below indexes base with the sample count of cat.
    ASSERT_TRUE (cat.ok && base.ok);
    EXPECT_GT (cat.audio.getMagnitude (0, 0, cat.audio.getNumSamples()), 0.01f);

    // Sums the absolute differences of the left channel. The threshold of 1.0 is spread over a
    // whole second, so it shows that the levels differ, not by how much.
    double difference = 0.0;
    for (int i = 0; i < cat.audio.getNumSamples(); ++i)
        difference += std::abs (cat.audio.getSample (0, i) - base.audio.getSample (0, i));
    EXPECT_GT (difference, 1.0);

    // Choosing a level on the command line never rewrites the user's mode file.
    EXPECT_FALSE (home.path().getChildFile (".config/Brimvale Audio/Zorvel/Mode.setting").existsAsFile());
}

TEST (HeadlessHost, LoadsAPresetOfTheActiveLevel)
{
    zorvel::test::ScopedTemporaryHome home;
    const auto folder = ZorvelAudioProcessor::getZorvelPresetDirectory();
    const auto presets = folder.findChildFiles (juce::File::findFiles, true, "*.zrvel");
    // getFirst on an empty array would return a default File. The search promises no order, so the
    // checks below have to hold for whichever preset comes first.
    ASSERT_FALSE (presets.isEmpty());

    zorvel::host::RenderRequest request;
    request.lengthSeconds = 1.0;
    request.level = zorvel::Level::base;
    request.presetIn = presets.getFirst();
    request.events.push_back ({ zorvel::host::MidiEventSpec::Kind::note, 60, 100, 0.0 });
    const auto result = zorvel::host::render (request);
    ASSERT_TRUE (result.ok) << result.error;
    EXPECT_GT (result.audio.getMagnitude (0, 0, result.audio.getNumSamples()), 0.01f);

    // A cat-level preset is refused at the base level, with a message.
    const auto catPresets = ZorvelAudioProcessor::getWhiskelPresetDirectory().findChildFiles (juce::File::findFiles, true, "*.wskl");
    ASSERT_FALSE (catPresets.isEmpty());
    // The request is reused with its base level and note unchanged; only the preset differs from
    // the render that succeeded.
    request.presetIn = catPresets.getFirst();
    const auto refused = zorvel::host::render (request);
    EXPECT_FALSE (refused.ok);
    EXPECT_TRUE (refused.error.contains ("not a preset of the active level"));
}

TEST (HeadlessHost, DefaultDropFollowsItsCurveAndEndsOnTime)
{
    zorvel::test::ScopedTemporaryHome home;
    zorvel::host::RenderRequest request;
    request.sampleRate = 48000.0;
    // Longer than the 2.43 s drop, so that a silent tail remains to be checked.
    request.lengthSeconds = 3.0;
    request.level = zorvel::Level::base;
    request.events.push_back ({ zorvel::host::MidiEventSpec::Kind::note, 48, 100, 0.0 });
    const auto result = zorvel::host::render (request);
    ASSERT_TRUE (result.ok);

    // Upward zero crossings, interpolated between samples.
    const float* x = result.audio.getReadPointer (0);
    // Times in seconds. Samples of -0.25 and 0.75 put the crossing 0.25 of a sample after the
    // first; the divisor cannot be zero, as the two differ in sign or only the second is zero.
    std::vector<double> crossings;
    for (int i = 1; i < result.audio.getNumSamples(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
            crossings.push_back ((i - 1 + x[i - 1] / (x[i - 1] - x[i])) / request.sampleRate);
    // With too few crossings the pitch loop below could pass without comparing anything.
    ASSERT_GT (crossings.size(), 20u);

    // Default patch: from 12 below the note to 48 below over 2.43 s, y = p^(2^(2.5 * -0.75)).
    const double exponent = std::pow (2.0, 2.5 * -0.75);
    // y runs from 0 to 1 over the drop, taking note 36 (about 65.4 Hz) down to note 0 (about 8.2
    // Hz). The exponent is about 0.27, so the fall is steepest at the start: at 0.3 s y is already
    // about 0.57.
    auto expectedHz = [&] (double t)
    {
        const double y = std::pow (t / 2.43, exponent);
        return 440.0 * std::pow (2.0, (48 - 69 - 12 - 36 * y) / 12.0);
    };

    for (double t : { 0.05, 0.3, 1.0, 1.8 })
    {
        // Finds the first crossing after t; with the one before it, it bounds one full cycle. The
        // pitch moves during that cycle, so the curve is evaluated at its midpoint.
        for (size_t k = 1; k < crossings.size(); ++k)
            if (crossings[k] > t)
            {
                const double measured = 1.0 / (crossings[k] - crossings[k - 1]);
                const double expected = expectedHz (0.5 * (crossings[k] + crossings[k - 1]));
                // The error is in semitones, so the tolerance is the same ratio at any pitch: 0.25
                // is about 1.5% in frequency.
                EXPECT_NEAR (12.0 * std::log2 (measured / expected), 0.0, 0.25) << "at " << t << " s";
                break;
            }
    }

    // The envelope closes with the drop: nothing after 2.43 s, and a full-level middle.
    const int end = (int) std::ceil (2.43 * request.sampleRate) + 2;
    EXPECT_EQ (result.audio.getMagnitude (0, end, result.audio.getNumSamples() - end), 0.0f);
    // Velocity 100, the voice's 0.88 and the -7.5 dB output stage; under the Soft Clip knee.
    const float expectedPeak = 100.0f / 127.0f * 0.88f * std::pow (10.0f, -7.5f / 20.0f);
    // The third argument is a length, not an end, so the window runs from 0.2 s to 1.0 s. The
    // expected peak is about 0.292.
    EXPECT_NEAR (result.audio.getMagnitude (0, (int) (0.2 * request.sampleRate), (int) (0.8 * request.sampleRate)), expectedPeak, 0.01f);
}
