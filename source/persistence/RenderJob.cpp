#include "persistence/RenderJob.h"

#include "engine/DropRenderer.h"
#include "persistence/SafeFiles.h"
#include "persistence/UserFolders.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace zorvel::exportrender
{
juce::File exportsFolder()
{
    return UserFolders::documents().getChildFile ("Brimvale Audio").getChildFile ("zorvel").getChildFile ("Exports");
}

juce::File makeDragExportFile()
{
    const auto now = juce::Time::getCurrentTime();
    return exportsFolder().getChildFile ("Zorvel-Drag-" + now.formatted ("%Y%m%d-%H%M%S") + "-"
                                         + juce::String (juce::Time::getMillisecondCounter()) + ".wav");
}

double renderSampleRate (double engineRate) noexcept
{
    const double rate = engineRate > 1000.0 ? engineRate : 44100.0;
    return juce::jlimit (22050.0, 192000.0, rate);
}

juce::int64 renderFrameCount (const RenderSettings& settings, double rate, double bpm) noexcept
{
    float delayTail = 0.0f;
    if (settings.delayMix > 0.0001f)
    {
        const float period = settings.delaySync ? (float) divisionSeconds (juce::jlimit (0, 19, settings.delayDivision), bpm)
                                                : settings.delayTime;
        delayTail = std::min (12.0f, (8.0f * settings.delayFeedback + 1.0f) * period);
    }

    float reverbTail = 0.0f;
    if (settings.reverbMix > 0.0001f)
        reverbTail = std::min (30.0f, 1.6f * settings.reverbDecay);

    // The tails and the drop time are single precision; the product with the rate is not.
    const float seconds = std::max ({ 0.25f, reverbTail, delayTail }) + settings.dropTime;
    const double frames = std::ceil ((double) seconds * rate);

    if (! std::isfinite (frames) || frames < 1.0)
        return 1;

    return (juce::int64) frames;
}

void startExportVoice (Voice& voice, const RenderSettings& settings) noexcept
{
    // The snapshot already limits the waveform to the level's range.
    startVoiceForNote (voice, 60, 1.0f, settings.waveform, settings.whiskelModeActive);
    voice.randomState = 0x6d2b79f5u;
}

int toWriterSample (float x) noexcept
{
    if (std::isnan (x))
        return 0;
    if (x <= -1.0f)
        return std::numeric_limits<int>::min();
    if (x >= 1.0f)
        return std::numeric_limits<int>::max();
    return juce::roundToInt ((double) x * 2147483647.0);
}
} // namespace zorvel::exportrender

namespace
{
using RenderResult = std::pair<bool, juce::String>;
using Completion = std::function<void (bool, const juce::String&)>;

/** The export's pool job: runs the render task, then hands its result to the
    message thread. */
class RenderJob final : public juce::ThreadPoolJob
{
public:
    RenderJob (std::function<RenderResult()> renderTask, Completion completion)
        : juce::ThreadPoolJob ("Zorvel WAV render"), task (std::move (renderTask)), onComplete (std::move (completion))
    {
    }

    JobStatus runJob() override
    {
        const RenderResult result = task ? task() : RenderResult { false, "Render task was unavailable." };

        // A render cut short because the processor is going away reports nothing:
        // whoever asked for it has gone with it.
        const bool stoppedByOwner = ! result.first && shouldExit();

        if (onComplete && ! stoppedByOwner)
        {
            // The posted call owns the completion and the result outright, so it
            // touches neither this job (deleted by the pool) nor the processor.
            // When there is no message system any more, callAsync drops it.
            juce::MessageManager::callAsync ([callback = std::move (onComplete), ok = result.first, text = result.second]
                                             { callback (ok, text); });
        }

        return jobHasFinished;
    }

private:
    std::function<RenderResult()> task;
    Completion onComplete;

    JUCE_DECLARE_NON_COPYABLE (RenderJob)
};

/** True when the thread running the render has been asked to stop (the pool
    removing its jobs, or its thread shutting down). */
bool renderShouldStop() noexcept
{
    if (auto* job = juce::ThreadPoolJob::getCurrentThreadPoolJob())
        if (job->shouldExit())
            return true;

    return juce::Thread::currentThreadShouldExit();
}

/** Renders the drop described by `settings` into `target`. Runs on the render thread. */
RenderResult renderDropToFile (const zorvel::CatSampleBank& catSamples, double bpm, const juce::File& target,
                               const zorvel::RenderSettings& settings, double rate)
{
    namespace er = zorvel::exportrender;

    const auto folder = target.getParentDirectory();

    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return { false, "Could not create the Zorvel export folder:\n" + folder.getFullPathName() };

    // A symbolic link at the target, even a dangling one, is never written through.
    const bool link = target.isSymbolicLink();
    if (! link && target.existsAsFile() && ! target.deleteFile())
        return { false, "Could not replace the existing drag WAV:\n" + target.getFullPathName() };

    // The file is made new and our own before the stream opens it.
    auto stream = link || ! zorvel::createNewEmptyFile (target) ? nullptr : std::make_unique<juce::FileOutputStream> (target, 32768);
    if (stream == nullptr || ! stream->openedOk())
        return { false, "Could not open the Zorvel WAV for writing." };

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), rate, juce::AudioChannelSet::stereo(), 24, {}, 0));

    if (writer == nullptr)
    {
        stream.reset();
        target.deleteFile();
        return { false, "Could not create the 24-bit WAV writer." };
    }

    stream.release(); // the writer owns it now

    const auto abandon = [&writer, &target] (const char* message) -> RenderResult
    {
        writer.reset();
        target.deleteFile();
        return { false, message };
    };

    er::DropRender drop (settings, catSamples, rate, bpm);
    const juce::int64 totalFrames = drop.totalFrames();

    constexpr int blockFrames = 512;
    constexpr int chunkFrames = 2048;

    juce::AudioBuffer<float> block (2, blockFrames);
    std::vector<int> chunkLeft ((size_t) chunkFrames), chunkRight ((size_t) chunkFrames);
    const int* chunkChannels[] = { chunkLeft.data(), chunkRight.data(), nullptr };

    for (juce::int64 done = 0; done < totalFrames;)
    {
        if (renderShouldStop())
            return abandon ("The Zorvel WAV render was stopped.");

        block.clear();
        auto* outLeft = block.getWritePointer (0);
        auto* outRight = block.getWritePointer (1);
        const int frames = drop.render (outLeft, outRight, blockFrames);

        for (int start = 0; start < frames; start += chunkFrames)
        {
            const int count = std::min (chunkFrames, frames - start);
            for (int i = 0; i < count; ++i)
            {
                chunkLeft[(size_t) i] = er::toWriterSample (outLeft[start + i]);
                chunkRight[(size_t) i] = er::toWriterSample (outRight[start + i]);
            }

            if (! writer->write (chunkChannels, count))
                return abandon ("WAV writing failed before the drop was complete.");
        }

        done += frames;
    }

    writer.reset(); // completes the header

    if (target.existsAsFile() && target.getSize() > 44)
        return { true, target.getFullPathName() };

    target.deleteFile();
    return { false, "Zorvel did not produce a valid WAV file." };
}
} // namespace

namespace zorvel::exportrender
{
DropRender::DropRender (const RenderSettings& settingsToUse, const CatSampleBank& catSamplesToUse, double rateToUse, double bpmToUse)
    : settings (settingsToUse), catSamples (catSamplesToUse), rate (rateToUse), bpm (bpmToUse),
      frameCount (renderFrameCount (settingsToUse, rateToUse, bpmToUse))
{
    renderer->prepare (rate, settings.outputGain, settings.limiterAmount, settings.limiterMode);
    renderer->planBlock (settings, rate, bpm);
    startExportVoice (renderer->activeVoice, settings);
}

DropRender::~DropRender() = default;

int DropRender::render (float* left, float* right, int count) noexcept
{
    juce::ScopedNoDenormals noDenormals; // as in the block driver: the same numbers, at the same cost
    const int frames = (int) std::min ((juce::int64) std::max (count, 0), frameCount - done);

    // The same frames as the block driver's: voices, effect chain, output stage.
    for (int i = 0; i < frames; i += DropRenderer::maxChunk)
    {
        const int n = std::min (frames - i, DropRenderer::maxChunk);
        float outputModulation[DropRenderer::maxChunk];
        renderer->renderSources (settings, catSamples, rate, left + i, right + i, outputModulation, n);
        renderer->renderOutputStage (left + i, right + i, outputModulation, 2, rate, n);
    }

    done += frames;
    return frames;
}

bool exportDropToFileAsync (juce::ThreadPool& pool, std::atomic<bool>& busy, const CatSampleBank& catSamples,
                            const std::atomic<double>& hostBpm, const juce::File& targetFile, const RenderSettings& settings,
                            double engineRate, std::function<void (bool, const juce::String&)> onComplete)
{
    bool expected = false;
    if (! busy.compare_exchange_strong (expected, true))
        return false; // one export at a time; this request is dropped without a report

    const auto target = targetFile.withFileExtension ("wav");
    const double rate = renderSampleRate (engineRate);

    auto task = [&busy, &catSamples, &hostBpm, target, settings, rate]() -> RenderResult
    {
        // However the render ends, the next export may start as soon as it has.
        struct ReleaseClaim
        {
            std::atomic<bool>& flag;
            ~ReleaseClaim() { flag.store (false); }
        } release { busy };

        return renderDropToFile (catSamples, hostBpm.load (std::memory_order_relaxed), target, settings, rate);
    };

    pool.addJob (new RenderJob (std::move (task), std::move (onComplete)), true);
    return true;
}
} // namespace zorvel::exportrender
