#pragma once

#include "engine/DropRenderer.h"
#include "engine/EmbeddedSounds.h"
#include "engine/RenderSettings.h"
#include "engine/Voice.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

/** Pieces of the offline drop export that its callers and tests use directly. */
namespace zorvel::exportrender
{
/** Documents / "Brimvale Audio" / "zorvel" / "Exports": where dragged drops are written. */
juce::File exportsFolder();

/** A fresh file name in exportsFolder(): "Zorvel-Drag-" + date and time + "-" +
    a millisecond count + ".wav". The file is not created. */
juce::File makeDragExportFile();

/** The rate an export renders at for an engine rate: the engine's rate when it is
    above 1000 Hz, else 44100, held to 22050..192000. */
double renderSampleRate (double engineRate) noexcept;

/** Frames an export writes: the drop plus the longest of 0.25 s, the delay's
    tail and the reverb's tail, at the render rate. */
juce::int64 renderFrameCount (const RenderSettings& settings, double rate, double bpm) noexcept;

/** Sets up the export's private voice: a reset voice started on note 60 at full
    velocity with the snapshot's waveform, no tail and no declick, and a fixed
    random seed so that equal settings always render equal audio. */
void startExportVoice (Voice& voice, const RenderSettings& settings) noexcept;

/** One float sample as a 32-bit integer for the WAV writer: clipped at -1 and 1,
    rounded with halves to even; anything that is not a number writes 0. */
int toWriterSample (float x) noexcept;

/** The export's drop on private engine state: one voice on note 60 at full velocity
    through the same frame as the block driver's, for renderFrameCount() frames. */
class DropRender
{
public:
    DropRender (const RenderSettings& settings, const CatSampleBank& catSamples, double rate, double bpm);
    ~DropRender();

    juce::int64 totalFrames() const noexcept { return frameCount; }

    /** Renders the next frames, at most `count` (fewer at the end), with denormals
        flushed to zero as the block driver has them; returns how many. */
    int render (float* left, float* right, int count) noexcept;

private:
    const RenderSettings settings;
    const CatSampleBank& catSamples;
    const double rate, bpm;
    const juce::int64 frameCount;
    juce::int64 done = 0;
    std::unique_ptr<DropRenderer> renderer = std::make_unique<DropRenderer>();

    JUCE_DECLARE_NON_COPYABLE (DropRender)
};

/** Renders one drop of the snapshot to a 24-bit stereo WAV at renderSampleRate(engineRate)
    on the pool's worker and reports (true, path) or (false, message) on the message
    thread. `busy` is claimed by compare-exchange first (a second export while one runs is
    dropped without a report) and released however the render ends. The cat recordings
    and the tempo are read while the render runs: their owner outlives the pool's jobs.
    Returns whether the render was queued (false: another export holds `busy`, and the
    completion is dropped without being called). */
bool exportDropToFileAsync (juce::ThreadPool& pool, std::atomic<bool>& busy, const CatSampleBank& catSamples,
                            const std::atomic<double>& hostBpm, const juce::File& targetFile, const RenderSettings& settings,
                            double engineRate, std::function<void (bool, const juce::String&)> onComplete);
} // namespace zorvel::exportrender
