/*
 * Lets the user drag the current sound out of the window as a WAV file, rendering it only when the
 * cached file no longer matches. A hash of what shapes the render serves as the cache key. A drag
 * gesture either starts the system drag at once or requests a render, whose completion starts the
 * drag if the button is still held. The pending, requested and in-progress flags tie these
 * asynchronous steps together, and callbacks hold weak references so that they may arrive after
 * the controller has gone.
 */
#include "menus/HostDrag.h"

#include "persistence/RenderJob.h"
#include "persistence/SafeFiles.h"
#include "processor/PluginProcessor.h"

#include <cmath>
#include <cstring>

namespace zorvel::menus
{
namespace
{
/** 64-bit FNV-1a over the bytes it is fed. */
struct KeyHash
{
    juce::uint64 value = 0xcbf29ce484222325ull;

    void add (const void* data, size_t size) noexcept
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 0x100000001b3ull;
    }

    // Hashes the object's bytes, so T must be trivially copyable and free of padding, or equal
    // values could give different keys. 0.0f and -0.0f differ here, which at worst costs one extra
    // render.
    template <typename T>
    void addValue (T v) noexcept
    {
        unsigned char bytes[sizeof (T)];
        std::memcpy (bytes, &v, sizeof (T));
        add (bytes, sizeof (T));
    }
};

// A parameter without a live value counts at its default, and 0.5 is the threshold in both cases.
bool flagOf (const EngineShared& shared, Param p) noexcept
{
    const auto* value = shared.rawParameters[(size_t) p];
    return value != nullptr ? value->load (std::memory_order_relaxed) >= 0.5f : parameterInfo (p).defaultValue >= 0.5;
}

constexpr int maxNameAttempts = 1000;
} // namespace

// Tells whether the host tempo belongs in the cache key. A missed case would let a drag reuse
// audio made at the old tempo, so a new tempo-synced feature has to be added here.
bool renderFollowsTempo (const EngineShared& shared)
{
    if (flagOf (shared, Param::dropSync))
        return true;

    const auto s = shared.captureRenderSettings();
    if (! s.whiskelModeActive)
        return false; // below the cat level only the drop is heard

    // A sync switch counts only where its modulation has an effect: lfo1Sync with lfo1Depth at 0
    // is ignored, with 0.2 it counts. The automatic filter is synced on the negative side of its
    // rate, so -0.5 counts and -0.005 does not.
    const bool delaySynced = s.delaySync || (s.delayStereoMode && s.delayTimeStereoAlt);
    const bool autoFilterSynced = s.filterResonanceAlt && s.filterAutoModRate < -0.01f;
    const bool lfoSynced = (s.lfo1Sync && s.lfo1Depth != 0.0f) || (s.lfo2Sync && s.lfo2Depth != 0.0f)
                        || (s.lfo3Sync && s.lfo3Depth != 0.0f) || (s.lfo4Sync && s.lfo4Depth != 0.0f);
    const bool envelopeSynced = (s.modEnvAttackSync || s.modEnvReleaseSync) && s.modEnvAmount != 0.0f;
    const bool stepSynced = s.stepSync && s.stepDepth != 0.0f;
    return delaySynced || autoFilterSynced || lfoSynced || envelopeSynced || stepSynced;
}

juce::int64 dragRenderKey (const EngineShared& shared)
{
    KeyHash hash;
    for (const auto* value : shared.rawParameters)
    {
        // Hashing the presence first keeps a missing parameter apart from one that stands at 0.0.
        hash.addValue (value != nullptr);
        hash.addValue (value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f);
    }

    hash.addValue (shared.whiskelModeActive.load (std::memory_order_relaxed));
    // The rate is hashed as the render will use it, so engine rates that map to the same render
    // rate share one key.
    hash.addValue (exportrender::renderSampleRate (shared.engineSampleRate.load (std::memory_order_relaxed)));

    if (renderFollowsTempo (shared))
    {
        const double bpm = shared.hostBpm.load (std::memory_order_relaxed);
        // Rounded to thousandths of a BPM so that tiny jitter keeps the cache: 120.0 and 120.0004
        // both give 120000, while 120.001 gives 120001. A tempo that is not finite counts as 0.
        hash.addValue ((juce::int64) std::llround (std::isfinite (bpm) ? bpm * 1000.0 : 0.0));
    }

    return (juce::int64) hash.value;
}

// Claims a free name by creating an empty file there, so another instance cannot pick the same one
// while the render runs. If "drop.wav" is taken, "drop-2.wav" and "drop-3.wav" follow, up to
// "drop-1000.wav"; after that the result is an empty file, which the caller must check.
RenderTarget reserveRenderTarget (const juce::File& suggested)
{
    const auto folder = suggested.getParentDirectory();
    folder.createDirectory(); // a failure shows when the render reports it

    const auto stem = suggested.getFileNameWithoutExtension();
    const auto extension = suggested.getFileExtension();

    for (int attempt = 1; attempt <= maxNameAttempts; ++attempt)
    {
        const auto candidate = attempt == 1 ? suggested : folder.getChildFile (stem + "-" + juce::String (attempt) + extension);
        if (somethingAt (candidate))
            continue;

        if (createNewEmptyFile (candidate))
            return { candidate, true };

        // Taken between the look and the creation: the next name. Otherwise the folder itself
        // is the trouble, and the render says so.
        if (! somethingAt (candidate))
            return { candidate, false };
    }
    return {};
}

// Deletes only a placeholder this code created and that is still empty, so a file with audio in it
// stays.
void releaseRenderTarget (const RenderTarget& target)
{
    if (target.reserved && isPlainFile (target.file) && target.file.getSize() == 0)
        target.file.deleteFile();
}

juce::String fileDragUrl (const juce::File& file)
{
    return juce::URL (file).toString (false);
}

//==============================================================================
JuceFileDragPerformer::JuceFileDragPerformer (juce::Component& dragSource) : source (dragSource) {}

bool JuceFileDragPerformer::startFileDrag (const juce::File& file, std::function<void()> onEnded)
{
    // The false forbids the receiver to move the file, because the cached render has to remain for
    // the next drag.
    return juce::DragAndDropContainer::performExternalDragDropOfFiles ({ fileDragUrl (file) }, false, &source, std::move (onEnded));
}

bool JuceFileDragPerformer::isLeftButtonDown() const
{
    // Asks for the button's present state, since the question comes from a finished render and not
    // from a mouse event that would carry it.
    return juce::ModifierKeys::getCurrentModifiersRealtime().isLeftButtonDown();
}

ProcessorDropExporter::ProcessorDropExporter (ZorvelAudioProcessor& processorToUse) : processor (processorToUse) {}

bool ProcessorDropExporter::isBusy() const
{
    return processor.exportInProgress.load();
}

bool ProcessorDropExporter::exportAsync (const juce::File& target, std::function<void (bool, const juce::String&)> completion)
{
    return processor.exportCurrentDropToFileAsync (target, std::move (completion));
}

//==============================================================================
HostDragController::HostDragController (const EngineShared& soundToUse, DropExporter& exporterToUse, FileDragPerformer& dragToUse,
                                        WarningMessages& warningsToUse)
    : sound (soundToUse), exporter (exporterToUse), drag (dragToUse), warnings (warningsToUse)
{
}

HostDragController::~HostDragController() = default;

juce::int64 HostDragController::currentDragStateHash() const
{
    return dragRenderKey (sound);
}

void HostDragController::prepareHostDrag()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto key = currentDragStateHash();
    // The file test catches a render that was deleted since, whose key alone would still match.
    if (key == dragFileHash && dragFile.existsAsFile())
        return; // the cached render still matches

    if (dragRenderPending || exporter.isBusy())
        return;

    const auto target = reserveRenderTarget (exportrender::makeDragExportFile());
    if (target.file == juce::File())
        return;

    // Set before the export is queued: were the completion to run before exportAsync returned,
    // setting it afterwards would leave it stuck at true and block later renders.
    dragRenderPending = true;
    const juce::WeakReference<HostDragController> weak (this);
    const bool queued = exporter.exportAsync (target.file, [weak, file = target.file, key] (bool ok, const juce::String& message)
                                              {
                                                  if (auto* controller = weak.get())
                                                      controller->renderFinished (ok, message, file, key);
                                              });
    if (! queued)
    {
        // Refused (another export holds the worker): nothing will report, so nothing waits.
        dragRenderPending = false;
        releaseRenderTarget (target);
    }
}

void HostDragController::renderFinished (bool ok, const juce::String& message, const juce::File& target, juce::int64 key)
{
    dragRenderPending = false;

    if (! ok)
    {
        // Forgetting the file as well as the key makes the next gesture render again.
        dragFile = juce::File();
        dragFileHash = 0;
        dragRequested = false;
        warnings.showWarning (renderFailedTitle, message, nullptr);
        return;
    }

    // The key of the moment the render started: a sound changed meanwhile renders again.
    dragFile = target;
    dragFileHash = key;

    // A render prepared without a gesture only fills the cache.
    if (! dragRequested)
        return;

    if (drag.isLeftButtonDown())
        beginHostDrag();
    else
        dragRequested = false; // released before the render finished: the file stays cached
}

void HostDragController::dragGestureStarted()
{
    JUCE_ASSERT_MESSAGE_THREAD
    hostDragInProgress = false;
    dragRequested = true;
    beginHostDrag();
}

// Reached from a new gesture and again from renderFinished. If the sound changed during the
// render, the stored key is the old one, the comparison fails here and another render is
// requested.
void HostDragController::beginHostDrag()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (hostDragInProgress)
        return;

    if (currentDragStateHash() != dragFileHash || ! dragFile.existsAsFile())
    {
        dragRequested = true;
        prepareHostDrag();
        return;
    }

    dragRequested = false;
    // Set before the drag starts, because the end callback may clear it before startFileDrag
    // returns.
    hostDragInProgress = true;

    const juce::WeakReference<HostDragController> weak (this);
    const bool started = drag.startFileDrag (dragFile, [weak]
                                             {
                                                 if (auto* controller = weak.get())
                                                 {
                                                     controller->hostDragInProgress = false;
                                                     controller->dragRequested = false;
                                                 }
                                             });
    if (! started)
    {
        // The flag is cleared for the next gesture, while the file and its key stay cached, so a
        // retry needs no new render.
        hostDragInProgress = false;
        warnings.showWarning (dragFailedTitle,
                              "The operating system did not start the file drag. The rendered WAV remains at:\n"
                                  + dragFile.getFullPathName(),
                              nullptr);
    }
}
} // namespace zorvel::menus
