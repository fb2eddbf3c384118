/*
 * Exports sounds to WAV files in a temporary home and checks their format, length, content and the
 * way the outcome is reported. Most tests go through exportAndWait, which starts an asynchronous
 * export and runs the message loop until the callback from recordInto has filled a shared Report.
 * Reports are delivered by that loop, so a test that only sleeps sees none, and some rely on this.
 * The length rule, the sample conversion and the renderer itself are also called directly, without
 * a processor.
 */
#include "ProcessorTestRig.h"
#include "TestSupport.h"
#include "processor/PluginProcessor.h"
#include "persistence/RenderJob.h"
#include "persistence/UserFolders.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
using zorvel::test::ScopedTemporaryHome;

/** What a completion was told, and where. */
struct Report
{
    // A count instead of a flag, so a report delivered twice can be told from one.
    int calls = 0;
    bool ok = false;
    juce::String text;
    bool onMessageThread = false;
};

// The callback shares ownership of the report, so one that arrives after a test has stopped
// waiting still writes to live memory.
std::function<void (bool, const juce::String&)> recordInto (std::shared_ptr<Report> report)
{
    return [report] (bool ok, const juce::String& text)
    {
        ++report->calls;
        report->ok = ok;
        report->text = text;
        report->onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    };
}

/** Runs the message loop until the condition holds or the time is up. */
bool pumpUntil (const std::function<bool()>& done, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // The condition is tested before the clock, so something already true succeeds even with a
    // timeout of 0.
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        // Callbacks are delivered in here. Short slices keep the condition checked about every 5
        // ms.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// A failed assertion ends this helper only; the calling test goes on with the parameter unchanged.
void setReal (ZorvelAudioProcessor& processor, const char* id, float value)
{
    auto* p = processor.apvts.getParameter (id);
    ASSERT_NE (p, nullptr) << id;
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

/** Exports and waits for the report. */
std::shared_ptr<Report> exportAndWait (ZorvelAudioProcessor& processor, const juce::File& target, int timeoutMs = 60000)
{
    auto report = std::make_shared<Report>();
    processor.exportCurrentDropToFileAsync (target, recordInto (report));
    // After a timeout the report is still returned, with ok false, so callers that assert on ok
    // stop there.
    EXPECT_TRUE (pumpUntil ([&] { return report->calls > 0; }, timeoutMs)) << "no report for " << target.getFullPathName();
    return report;
}

// Gives null when the file is missing or is not a WAV, so callers test the result before using it.
std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    auto stream = file.createInputStream();
    if (stream == nullptr)
        return {};
    // The stream is released because the format takes it over; the second argument makes it delete
    // the stream even when no reader can be made.
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (stream.release(), true));
}

// Returns a buffer without channels if the file cannot be opened, which is why the caller checks
// the channel count before the samples.
juce::AudioBuffer<float> readAll (const juce::File& file)
{
    auto reader = openWav (file);
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&buffer, 0, (int) reader->lengthInSamples, 0, true, true);
    return buffer;
}

/** A sound whose render takes many seconds: a 30 s drop with a 30 s reverb
    tail and a long delay at the top rate. */
void makeLongRender (ZorvelAudioProcessor& processor)
{
    // The base level ignores the reverb, so the long tail needs the cat level.
    processor.whiskelModeActive.store (true);
    // Set directly, without preparing the engine. A 30 s drop and a 30 s tail at this rate make at
    // least 11.52 million frames.
    processor.engineSampleRate.store (192000.0);
    setReal (processor, "dropTime", 30.0f);
    setReal (processor, "reverbMix", 0.5f);
    setReal (processor, "reverbDecay", 20.0f);
    setReal (processor, "delayMix", 0.5f);
    setReal (processor, "delayFeedback", 0.9f);
    setReal (processor, "filterMix", 0.5f);
}

// The folder is looked up on each call, so a temporary home must already be in place when this is
// used.
juce::File exportsFile (const juce::String& name)
{
    return zorvel::exportrender::exportsFolder().getChildFile (name);
}
} // namespace

//==============================================================================
// The file: format, rate and length.

TEST (RenderJob, WritesTwentyFourBitStereoWithTheDropAndItsTailsAtTheClampedRate)
{
    struct Setting
    {
        const char* id;
        float value;
    };

    struct Case
    {
        const char* name;
        double engineRate;
        bool catLevel;
        double bpm;
        std::vector<Setting> settings;
        double expectedRate;
        juce::int64 expectedFrames; // exact-arithmetic ceiling; single precision may add one frame
    };

    // The default drop lasts 2.43 s; with the 0.25 s floor it is 2.68 s, and 2.68 x 48000 = 128640
    // frames. Part frames round up: 14.43 s at 22050 Hz is 318181.5, so 318182. In the synced case
    // a whole note at 90 BPM lasts 2.667 s, and three of them add 8 s.
    const std::vector<Case> cases {
        { "base defaults: drop + 0.25 s", 48000.0, false, 120.0, {}, 48000.0, 128640 },                  // 2.68 s
        { "base level ignores the reverb", 48000.0, false, 120.0, { { "reverbMix", 0.5f } }, 48000.0, 128640 },
        { "cat defaults: drop + 0.25 s", 44100.0, true, 120.0, {}, 44100.0, 118188 },                     // 2.68 s
        { "reverb tail 1.6 x decay", 48000.0, true, 120.0, { { "reverbMix", 0.3f }, { "reverbDecay", 1.8f } }, 48000.0, 254880 }, // 5.31 s
        { "reverb tail capped at 30 s", 22050.0, true, 120.0,
          { { "dropTime", 0.5f }, { "reverbMix", 0.3f }, { "reverbDecay", 20.0f } }, 22050.0, 672525 },   // 30.5 s
        { "delay tail capped at 12 s", 22050.0, true, 120.0,
          { { "delayMix", 0.5f }, { "delayFeedback", 0.95f }, { "delayTime", 2.0f } }, 22050.0, 318182 }, // 14.43 s
        { "synced delay tail at the host tempo", 22050.0, true, 90.0,
          { { "delayMix", 0.5f }, { "delaySync", 1.0f }, { "delayDivision", 8.0f }, { "delayFeedback", 0.25f } },
          22050.0, 229982 },                                                                               // 2.43 + 3 x 2.667 s
        { "short delay under the 0.25 s floor", 44100.0, true, 120.0,
          { { "delayMix", 0.5f }, { "delayFeedback", 0.0f }, { "delayTime", 0.1f } }, 44100.0, 118188 },
        { "8000 Hz renders at 22050", 8000.0, false, 120.0, {}, 22050.0, 59094 },
        { "384 kHz renders at 192 kHz", 384000.0, false, 120.0, {}, 192000.0, 514560 },
        { "no usable rate renders at 44100", 0.0, false, 120.0, {}, 44100.0, 118188 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Home and processor are new for each case, so no setting or file carries over from the
        // one before.
        ScopedTemporaryHome home;
        ZorvelAudioProcessor processor;
        processor.whiskelModeActive.store (c.catLevel);
        processor.engineSampleRate.store (c.engineRate);
        processor.hostBpm.store (c.bpm);
        for (const auto& s : c.settings)
            setReal (processor, s.id, s.value);

        const auto target = exportsFile ("length.wav");
        const auto report = exportAndWait (processor, target);
        ASSERT_TRUE (report->ok) << report->text;
        // On success the text is the path of the file written; on failure it is the message.
        EXPECT_EQ (report->text, target.getFullPathName());

        auto reader = openWav (target);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->bitsPerSample, 24u);
        // Bit depth alone does not settle the format, so the samples must also be integers.
        EXPECT_FALSE (reader->usesFloatingPointData);
        EXPECT_EQ (reader->sampleRate, c.expectedRate);
        EXPECT_GE (reader->lengthInSamples, c.expectedFrames);
        EXPECT_LE (reader->lengthInSamples, c.expectedFrames + 1);
    }
}

TEST (RenderJob, FrameCountIsTheSinglePrecisionLengthTimesTheRateInDouble)
{
    // The tails and their sum with the drop time are 32-bit floats; the product with
    // the rate is taken in double, so 2.68f s (a hair above 2.68) at 48 kHz is
    // 128641 frames, where a product in float would round down to 128640.
    struct Case
    {
        // These cases feed the length rule directly, so expected counts are exact, with no spare
        // frame.
        const char* name;
        float dropTime;
        double rate, bpm;
        float reverbMix, reverbDecay, delayMix, delayFeedback, delayTime;
        bool delaySync;
        int delayDivision;
        juce::int64 frames;
    };

    // At full feedback the tail is nine delay times. A 1/64 at 120 BPM lasts 0.03125 s, giving
    // 0.28125 s, just above the floor. A whole note at 400 BPM lasts 0.6 s, giving 5.4 s and 7.83
    // x 48000 = 375840 frames. A drop of 1 s with the floor is 1.25 s, which a float holds
    // exactly, so 60000 gains no extra frame. A mix of exactly 0.0001 still counts as off.
    const Case cases[] {
        { "drop + 0.25 s at 48 kHz", 2.43f, 48000.0, 120.0, 0, 1.8f, 0, 0.25f, 0.25f, false, 4, 128641 },
        { "drop + 0.25 s at 44.1 kHz", 2.43f, 44100.0, 120.0, 0, 1.8f, 0, 0.25f, 0.25f, false, 4, 118189 },
        { "drop + 0.25 s at 192 kHz", 2.43f, 192000.0, 120.0, 0, 1.8f, 0, 0.25f, 0.25f, false, 4, 514561 },
        { "reverb tail 1.6 x 1.8 s", 2.43f, 48000.0, 120.0, 0.3f, 1.8f, 0, 0.25f, 0.25f, false, 4, 254880 },
        { "reverb mix at the threshold adds no tail", 2.43f, 48000.0, 120.0, 0.0001f, 10.0f, 0, 0.25f, 0.25f, false, 4, 128641 },
        { "reverb tail capped at 30 s", 0.5f, 22050.0, 120.0, 0.3f, 20.0f, 0, 0.25f, 0.25f, false, 4, 672525 },
        { "delay tail capped at 12 s", 2.43f, 22050.0, 120.0, 0, 1.8f, 0.5f, 0.95f, 2.0f, false, 4, 318182 },
        { "delay mix at the threshold adds no tail", 2.43f, 48000.0, 120.0, 0, 1.8f, 0.0001f, 0.95f, 2.0f, false, 4, 128641 },
        { "short delay under the 0.25 s floor", 1.0f, 48000.0, 120.0, 0, 1.8f, 0.5f, 0.0f, 0.1f, false, 4, 60000 },
        { "synced delay: 3 x 1/1 at 90 BPM", 2.43f, 22050.0, 90.0, 0, 1.8f, 0.5f, 0.25f, 0.25f, true, 8, 229982 },
        { "synced delay: division held to 1/64", 2.43f, 48000.0, 120.0, 0, 1.8f, 0.5f, 1.0f, 0.25f, true, 25, 130141 },
        { "synced delay: tempo held to 400 BPM", 2.43f, 48000.0, 1000.0, 0, 1.8f, 0.5f, 1.0f, 0.25f, true, 8, 375840 },
    };

    for (const auto& c : cases)
    {
        zorvel::RenderSettings s;
        s.dropTime = c.dropTime;
        s.reverbMix = c.reverbMix;
        s.reverbDecay = c.reverbDecay;
        s.delayMix = c.delayMix;
        s.delayFeedback = c.delayFeedback;
        s.delayTime = c.delayTime;
        s.delaySync = c.delaySync;
        s.delayDivision = c.delayDivision;
        EXPECT_EQ (zorvel::exportrender::renderFrameCount (s, c.rate, c.bpm), c.frames) << c.name;
    }

    // A drop time that is not a number must still give a usable length: one frame, not zero or an
    // undefined conversion.
    zorvel::RenderSettings broken;
    broken.dropTime = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ (zorvel::exportrender::renderFrameCount (broken, 48000.0, 120.0), 1);
}

TEST (RenderJob, TheExportIsTheDropThatTheEngineWouldPlay)
{
    // One audition through the block driver, rendered from a freshly prepared
    // engine, and the export of the same sound must agree to 24-bit precision.
    struct Case
    {
        const char* name;
        bool catLevel;
        std::vector<std::pair<const char*, float>> settings;
    };

    const std::vector<Case> cases {
        { "base level saw, hard limiter", false,
          { { "waveform", 2.0f }, { "dropTime", 0.4f }, { "outputGain", 3.0f }, { "limiterMode", 0.0f }, { "limiterAmount", 1.0f } } },
        { "cat level square through filter, delay and reverb (output stage at its defaults)", true,
          { { "waveform", 3.0f }, { "dropTime", 0.3f }, { "filterMix", 0.6f }, { "filterCutoff", 900.0f },
            { "delayMix", 0.4f }, { "delayTime", 0.05f }, { "reverbMix", 0.3f }, { "reverbDecay", 0.3f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The rig brings its own temporary home, so the export path has to be asked for after it
        // is built.
        zorvel::test::ProcessorRig rig (48000.0, c.catLevel);
        for (const auto& [id, value] : c.settings)
            rig.set (id, value);

        const auto target = exportsFile ("match.wav");
        // The export goes first because its length decides how many live samples are rendered for
        // the comparison.
        const auto report = exportAndWait (rig.processor, target);
        ASSERT_TRUE (report->ok) << report->text;
        const auto exported = readAll (target);
        ASSERT_EQ (exported.getNumChannels(), 2);
        ASSERT_GT (exported.getNumSamples(), 0);

        // Let the output ramps settle on new output settings first, as they do
        // in a host between notes. (At the cat level silent blocks would also
        // move the effects' free-running state, which the export starts afresh.)
        if (! c.catLevel)
            rig.run (4096);
        // The request is picked up by the block processing that follows, so the live sound starts
        // with the first sample of that run.
        rig.processor.postAuditionRequest();
        const auto live = rig.run (exported.getNumSamples());

        float peak = 0.0f, worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < exported.getNumSamples(); ++i)
            {
                peak = std::max (peak, std::abs (live.getSample (ch, i)));
                worst = std::max (worst, std::abs (live.getSample (ch, i) - exported.getSample (ch, i)));
            }

        // Without this, two silent renders would agree perfectly and pass.
        EXPECT_GT (peak, 0.05f);
        // One 24-bit step is 1/8388608 of full scale, so the largest allowed difference is below
        // about 4.8e-7.
        EXPECT_LT (worst, 4.0f / 8388608.0f); // a few 24-bit steps
    }
}

TEST (RenderJob, EqualSettingsRenderEqualFiles)
{
    ScopedTemporaryHome home;
    ZorvelAudioProcessor processor;
    processor.whiskelModeActive.store (true);
    processor.engineSampleRate.store (44100.0);

    // Noise, grains of a cat sample and random modulation all draw from seeded generators.
    for (const auto& [id, value] : std::initializer_list<std::pair<const char*, float>> {
             { "waveform", 4.0f }, { "dropTime", 0.6f }, { "reverbMix", 0.4f }, { "reverbDecay", 0.5f },
             { "delayMix", 0.3f }, { "delayTime", 0.08f }, { "lfo1Wave", 4.0f }, { "lfo1Depth", 0.5f }, { "lfo1Rate", 12.0f } })
        setReal (processor, id, value);

    // Two names, so the second export cannot overwrite the bytes it is to be compared with.
    const auto first = exportsFile ("first.wav");
    const auto second = exportsFile ("second.wav");
    ASSERT_TRUE (exportAndWait (processor, first)->ok);
    ASSERT_TRUE (exportAndWait (processor, second)->ok);

    juce::MemoryBlock a, b;
    ASSERT_TRUE (first.loadFileAsData (a));
    ASSERT_TRUE (second.loadFileAsData (b));
    // Keeps two empty files from counting as equal.
    EXPECT_GT (a.getSize(), 1000u);
    // Compares whole files, so the header must repeat as well as the audio.
    EXPECT_TRUE (a == b);

    // And a different sound gives a different file.
    setReal (processor, "waveform", 2.0f);
    const auto third = exportsFile ("third.wav");
    ASSERT_TRUE (exportAndWait (processor, third)->ok);
    juce::MemoryBlock c;
    // The counterpart of the equality check: it would fail if the export ignored the settings and
    // wrote the same sound each time.
    ASSERT_TRUE (third.loadFileAsData (c));
    EXPECT_FALSE (a == c);
}

TEST (RenderJob, SamplesForTheWriterClipRoundHalvesToEvenAndNeverCarryNaN)
{
    using zorvel::exportrender::toWriterSample;
    // Full scale is that of a 32-bit integer, so 0.5 lands on 0.5 x 2147483647 = 1073741823.5.
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();

    // The ends are not symmetrical: -1 gives the lowest integer, one step further from zero than
    // the highest. Infinities clip like other loud values, while NaN of either sign becomes
    // silence.
    const struct
    {
        float in;
        int out;
    } cases[] {
        { 0.0f, 0 },
        { 0.5f, 1073741824 },   // 1073741823.5: the tie goes to the even neighbour
        { -0.5f, -1073741824 },
        { 1.0f, top },
        { 1.5f, top },
        { -1.0f, bottom },
        { -7.0f, bottom },
        { std::numeric_limits<float>::infinity(), top },
        { -std::numeric_limits<float>::infinity(), bottom },
        { std::numeric_limits<float>::quiet_NaN(), 0 },
        { -std::numeric_limits<float>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (toWriterSample (c.in), c.out) << c.in;
}

//==============================================================================
// Files and folders.

TEST (RenderJob, CreatesTheFolderReplacesAFileAndReportsWhatItCannotWrite)
{
    ScopedTemporaryHome home;
    ZorvelAudioProcessor processor;
    // A low rate and a 0.1 s drop keep the many renders in this test short.
    processor.engineSampleRate.store (22050.0);
    setReal (processor, "dropTime", 0.1f);

    // The default name lands in Documents/Brimvale Audio/zorvel/Exports, which
    // is created with its parents.
    const auto dragFile = zorvel::exportrender::makeDragExportFile();
    const auto expectedFolder = home.path().getChildFile ("Documents/Brimvale Audio/zorvel/Exports");
    EXPECT_EQ (dragFile.getParentDirectory(), expectedFolder);
    EXPECT_TRUE (dragFile.getFileName().startsWith ("Zorvel-Drag-"));
    EXPECT_EQ (dragFile.getFileExtension(), ".wav");
    // Asking for the name creates nothing on disk; the folder appears with the export.
    EXPECT_FALSE (expectedFolder.exists());
    {
        const auto report = exportAndWait (processor, dragFile);
        EXPECT_TRUE (report->ok) << report->text;
        EXPECT_TRUE (dragFile.existsAsFile());
    }

    // Another extension becomes .wav.
    {
        const auto asked = expectedFolder.getChildFile ("other.aiff");
        const auto report = exportAndWait (processor, asked);
        EXPECT_TRUE (report->ok);
        // The report carries the path really used, so a caller that asked for another extension
        // finds the file through the text.
        EXPECT_EQ (report->text, asked.withFileExtension ("wav").getFullPathName());
        EXPECT_FALSE (asked.exists());
    }

    // An existing file is replaced by a valid WAV.
    {
        const auto existing = expectedFolder.getChildFile ("existing.wav");
        // The old content is a million characters, far longer than the new audio of about 7718
        // frames at 6 bytes, so replacing it also means shrinking the file.
        ASSERT_TRUE (existing.replaceWithText (juce::String::repeatedString ("not a wav ", 100000)));
        const auto report = exportAndWait (processor, existing);
        EXPECT_TRUE (report->ok);
        auto reader = openWav (existing);
        ASSERT_NE (reader, nullptr);
        // 0.1 s plus the 0.25 s floor at 22050 Hz is 7717.5 frames, rounded up, with one more
        // allowed for single precision.
        EXPECT_GE (reader->lengthInSamples, 7718); // 0.35 s
        EXPECT_LE (reader->lengthInSamples, 7719);
    }

    // A folder in the file's place cannot be opened for writing, and stays.
    {
        const auto folder = expectedFolder.getChildFile ("folder.wav");
        ASSERT_TRUE (folder.createDirectory().wasOk());
        const auto report = exportAndWait (processor, folder);
        EXPECT_FALSE (report->ok);
        EXPECT_EQ (report->text, "Could not open the Zorvel WAV for writing.");
        EXPECT_TRUE (folder.isDirectory());
    }

    // A symbolic link at the target, dangling or not, is never written through; it stays as it was.
    {
        const auto elsewhere = home.path().getChildFile ("elsewhere");
        ASSERT_TRUE (elsewhere.createDirectory().wasOk());
        const auto kept = elsewhere.getChildFile ("kept.txt");
        ASSERT_TRUE (kept.replaceWithText ("kept"));

        struct Link { const char* name; juce::File pointsTo; };
        // The first link points to a file that does not exist, so writing through it would create
        // one; the second would overwrite a real file.
        const Link links[] = { { "dangling.wav", elsewhere.getChildFile ("created.wav") }, { "to-file.wav", kept } };
        for (const auto& l : links)
        {
            const auto link = expectedFolder.getChildFile (l.name);
            // Called on the file pointed to; the argument is where the link itself is placed.
            ASSERT_TRUE (l.pointsTo.createSymbolicLink (link, true)) << l.name;
            const auto report = exportAndWait (processor, link);
            EXPECT_FALSE (report->ok) << l.name;
            EXPECT_EQ (report->text, "Could not open the Zorvel WAV for writing.") << l.name;
            EXPECT_TRUE (link.isSymbolicLink()) << l.name;
        }
        // The far ends matter as much as the links: nothing was created through the first, and
        // nothing changed through the second.
        EXPECT_FALSE (elsewhere.getChildFile ("created.wav").exists());
        EXPECT_EQ (kept.loadFileAsString(), "kept");
    }

    // A file in the folder's place makes the folder impossible.
    {
        // A plain file stands where the parent folder would have to be, so creating that folder
        // must fail, and the message names it.
        const auto blocker = home.path().getChildFile ("blocked");
        ASSERT_TRUE (blocker.replaceWithText ("x"));
        const auto report = exportAndWait (processor, blocker.getChildFile ("drop.wav"));
        EXPECT_FALSE (report->ok);
        EXPECT_EQ (report->text, "Could not create the Zorvel export folder:\n" + blocker.getFullPathName());
    }

    // Successes and failures alike must give up the claim, or later exports would be refused.
    EXPECT_FALSE (processor.exportInProgress.load());
}

//==============================================================================
// Threads: one render at a time, the report on the message thread, and a
// processor that goes away mid-render.

TEST (RenderJob, ReportsOnTheMessageThreadAfterTheRequestHasReturned)
{
    ScopedTemporaryHome home;
    ZorvelAudioProcessor processor;
    processor.engineSampleRate.store (22050.0);

    auto report = std::make_shared<Report>();
    processor.exportCurrentDropToFileAsync (exportsFile ("thread.wav"), recordInto (report));
    // Holds however quickly the render finishes, because the message loop has not run yet.
    EXPECT_EQ (report->calls, 0); // queued, not run in the call

    // Even a finished render waits for the message loop to deliver its report.
    for (int i = 0; i < 3000 && processor.exportInProgress.load(); ++i)
        juce::Thread::sleep (10);
    ASSERT_FALSE (processor.exportInProgress.load());
    // Leaves time for a report that came straight from the render thread to show itself.
    juce::Thread::sleep (50);
    EXPECT_EQ (report->calls, 0);

    ASSERT_TRUE (pumpUntil ([&] { return report->calls > 0; }, 30000));
    EXPECT_TRUE (report->ok);
    EXPECT_TRUE (report->onMessageThread);

    // Nothing more arrives later.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    // The extra run of the loop above would deliver a second report if one had been queued.
    EXPECT_EQ (report->calls, 1);
}

TEST (RenderJob, OneRenderAtATime)
{
    ScopedTemporaryHome home;

    // While a render runs, a second request is dropped: no file, no report.
    {
        // Held by pointer so that it can be destroyed while its render is still running.
        auto processor = std::make_unique<ZorvelAudioProcessor>();
        makeLongRender (*processor);

        auto first = std::make_shared<Report>();
        auto second = std::make_shared<Report>();
        EXPECT_TRUE (processor->exportCurrentDropToFileAsync (exportsFile ("busy-first.wav"), recordInto (first)));
        // The claim is taken within the request itself, so there is no gap in which a second
        // request could slip in.
        EXPECT_TRUE (processor->exportInProgress.load());
        // The caller learns that nothing was queued, so it need not wait for a report.
        EXPECT_FALSE (processor->exportCurrentDropToFileAsync (exportsFile ("busy-second.wav"), recordInto (second)));

        // Gives a second render that was queued by mistake time to create its file or send a
        // report.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        EXPECT_EQ (second->calls, 0);
        EXPECT_FALSE (exportsFile ("busy-second.wav").exists());
        // Proves that the first render was still busy throughout, so the refusal is what kept the
        // second file away.
        EXPECT_TRUE (processor->exportInProgress.load());
        processor.reset(); // ends the long render
        EXPECT_FALSE (exportsFile ("busy-second.wav").exists());
    }

    // The claim is released before the report, so a report may start the next render.
    {
        ZorvelAudioProcessor processor;
        processor.engineSampleRate.store (22050.0);
        setReal (processor, "dropTime", 0.1f);

        auto chained = std::make_shared<Report>();
        // Starts true, so only the callback can turn it false, and a callback that never ran
        // cannot pass.
        bool flagWhenReported = true;
        processor.exportCurrentDropToFileAsync (exportsFile ("chain-1.wav"),
                                                [&, chained] (bool, const juce::String&)
                                                {
                                                    // Read before the next export is started, as that
                                                    // sets the flag again.
                                                    flagWhenReported = processor.exportInProgress.load();
                                                    processor.exportCurrentDropToFileAsync (exportsFile ("chain-2.wav"),
                                                                                            recordInto (chained));
                                                });

        // Waiting for the second report is enough, since the second render is started by the first
        // one's callback.
        ASSERT_TRUE (pumpUntil ([&] { return chained->calls > 0; }, 30000));
        EXPECT_FALSE (flagWhenReported);
        EXPECT_TRUE (chained->ok);
        EXPECT_TRUE (exportsFile ("chain-2.wav").existsAsFile());
    }
}

TEST (RenderJob, DestroyingTheProcessorStopsALongRenderAndRemovesItsFile)
{
    ScopedTemporaryHome home;
    auto processor = std::make_unique<ZorvelAudioProcessor>();
    makeLongRender (*processor);

    const auto target = exportsFile ("long.wav");
    auto report = std::make_shared<Report>();
    // The result is not checked here; a refused request would show up as a timeout in the wait
    // below.
    processor->exportCurrentDropToFileAsync (target, recordInto (report));

    // Wait until audio is being written.
    ASSERT_TRUE (pumpUntil ([&] { return target.getSize() > 100000; }, 20000));
    // At 6 bytes a frame, 100000 bytes are under 0.1 s of the minute or more to be rendered, so
    // destruction should fall well inside the render.
    ASSERT_TRUE (processor->exportInProgress.load()) << "the render finished before the test could stop it";

    const auto started = std::chrono::steady_clock::now();
    // The destructor has to stop the render and remove the partial file before it returns, since
    // both are checked straight afterwards.
    processor.reset();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - started);

    EXPECT_LT (took.count(), 1000);
    EXPECT_FALSE (target.exists());

    // Runs the loop once more so that a report queued before the stop would be delivered and
    // counted.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (report->calls, 0); // a stopped render reports nothing
}

TEST (RenderJob, RendersWithDenormalsFlushedToZeroLikeTheBlockDriver)
{
    // After the drop, the low-pass filter's state decays through the subnormal range;
    // with flush-to-zero it becomes 0 instead (and costs nothing).
    zorvel::test::ScopedTemporaryHome home;
    // The renderer is driven directly, which gives access to its float output; in a 24-bit file
    // subnormal values would already have been rounded away.
    zorvel::RenderSettings s;
    s.whiskelModeActive = true;
    s.waveform = 2;
    // A very short drop leaves the rest of the render to the decaying filter state, where
    // subnormal values would appear.
    s.dropTime = 0.05f;
    s.filterMix = 1.0f;
    s.filterType = 3; // LP24
    s.filterCutoff = 200.0f;

    // An empty bank is enough, as the chosen waveform is not expected to need cat samples.
    zorvel::CatSampleBank noCats;
    zorvel::exportrender::DropRender drop (s, noCats, 44100.0, 120.0);
    std::vector<float> left ((size_t) drop.totalFrames()), right ((size_t) drop.totalFrames());
    // The whole length is asked for in one call, and the returned count must match, or the buffers
    // would end in zeros that were never rendered.
    ASSERT_EQ (drop.render (left.data(), right.data(), (int) left.size()), (int) left.size());

    int subnormal = 0, sounding = 0;
    for (size_t i = 0; i < left.size(); ++i)
        for (const float x : { left[i], right[i] })
        {
            // Zero is not classed as subnormal, so flushed samples pass and only tiny non-zero
            // values are counted.
            subnormal += std::fpclassify (x) == FP_SUBNORMAL ? 1 : 0;
            sounding += std::abs (x) > 0.01f ? 1 : 0;
        }
    // Guards against a silent render, which would contain no subnormal values either.
    EXPECT_GT (sounding, 100);
    EXPECT_EQ (subnormal, 0);
}
