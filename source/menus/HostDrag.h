#pragma once

#include "engine/EngineShared.h"
#include "menus/MenuSeams.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ZorvelAudioProcessor;

/** Dragging the current drop out of the window into the host as a rendered WAV file. A host
    wants a finished file when the drag begins, so the drag button renders ahead: hovering or
    pressing it renders the current sound unless the last render still matches it; a drag then
    hands that file to the operating system. Message thread only; the render itself runs on the
    processor's worker. */
namespace zorvel::menus
{
/** The render cache key: the engine parameters' values, the level flag and the rate a render
    would use, and the tempo (in thousandths of a beat per minute) when a synced time is heard.
    Keys of the state tree that do not change the sound (the game score and the rest) play no
    part, so game hits never start render after render. */
juce::int64 dragRenderKey (const EngineShared& shared);

/** Whether the render depends on the tempo: a synced drop time, or at the cat level a synced
    delay or auto-filter, or a synced modulator (LFO, envelope, step) with a non-zero depth. */
bool renderFollowsTempo (const EngineShared& shared);

/** The file a new render writes: the suggested name, or the first of "<name>-2", "<name>-3", ...
    where nothing stands at all (no file, folder or link is ever written over or deleted). It is
    created empty and exclusively, so two renders in the same second or millisecond never share
    a name; the render then fills it. `reserved` is false when it could not be created (the folder
    cannot be made: the render reports that), and the file is empty when every name is taken. */
struct RenderTarget
{
    juce::File file;
    bool reserved = false;
};
RenderTarget reserveRenderTarget (const juce::File& suggested);

/** Removes a reservation that no render took: only our own empty file. */
void releaseRenderTarget (const RenderTarget& target);

/** A file as the operating-system drag hands it over: an encoded file URL (spaces, "%" and the
    rest escaped), never a raw path. */
juce::String fileDragUrl (const juce::File& file);

//==============================================================================
/** The operating-system file drag. */
class FileDragPerformer
{
public:
    virtual ~FileDragPerformer() = default;

    /** Starts dragging the file (offered for copying); false when no drag started. `onEnded`
        is called once when a started drag ends, dropped or cancelled, if the system says so. */
    virtual bool startFileDrag (const juce::File& file, std::function<void()> onEnded) = 0;

    /** Whether the left mouse button is held down right now. */
    virtual bool isLeftButtonDown() const = 0;
};

/** The real drag: juce::DragAndDropContainer::performExternalDragDropOfFiles from the source
    component (X11 drag-and-drop on Linux: it needs the left button held, grabs the pointer and
    ends on its release). */
class JuceFileDragPerformer final : public FileDragPerformer
{
public:
    explicit JuceFileDragPerformer (juce::Component& dragSource);

    bool startFileDrag (const juce::File& file, std::function<void()> onEnded) override;
    bool isLeftButtonDown() const override;

private:
    juce::Component& source;
};

/** The offline render of the current drop. */
class DropExporter
{
public:
    virtual ~DropExporter() = default;

    /** Whether an export runs now (a plain look, before claiming). */
    virtual bool isBusy() const = 0;

    /** Queues a render into the file; the completion comes later on the message thread. False
        when nothing was queued: the completion is then never called. */
    virtual bool exportAsync (const juce::File& target, std::function<void (bool ok, const juce::String& message)> completion) = 0;
};

/** The processor's export. */
class ProcessorDropExporter final : public DropExporter
{
public:
    explicit ProcessorDropExporter (ZorvelAudioProcessor& processor);

    bool isBusy() const override;
    bool exportAsync (const juce::File& target, std::function<void (bool, const juce::String&)> completion) override;

private:
    ZorvelAudioProcessor& processor;
};

//==============================================================================
/** The drag button's logic: the render cache, the render requests, the drag. The window owns
    one and wires the drag button to it; the seams must outlive it. Completions and drag-end
    calls hold a weak reference and do nothing once it is gone. */
class HostDragController
{
public:
    HostDragController (const EngineShared& sound, DropExporter& exporter, FileDragPerformer& drag, WarningMessages& warnings);
    ~HostDragController();

    /** The drag button's onPrepare (the pointer entered it, or a left press): renders the
        current sound unless the cached file still matches it or a render is running. */
    void prepareHostDrag();

    /** The drag button's onDragStart (a left press moved 5 pixels). A drag still marked as
        running from an earlier press never reported its end (a target that never confirms):
        a new press can only come after it, so the mark is cleared. Then asks for the drag. */
    void dragGestureStarted();

    /** Starts the operating-system drag with the cached file when it matches the current sound;
        otherwise asks for a render, and the render's completion starts the drag while the left
        button is still held. */
    void beginHostDrag();

    juce::int64 currentDragStateHash() const;

    const juce::File& cachedFile() const noexcept { return dragFile; }
    juce::int64 cachedKey() const noexcept { return dragFileHash; }
    bool renderPending() const noexcept { return dragRenderPending; }
    bool dragWanted() const noexcept { return dragRequested; }
    bool dragInProgress() const noexcept { return hostDragInProgress; }

    static constexpr const char* renderFailedTitle = "Zorvel Drag Render";
    static constexpr const char* dragFailedTitle = "Zorvel Drag to Host";

private:
    void renderFinished (bool ok, const juce::String& message, const juce::File& target, juce::int64 key);

    const EngineShared& sound;
    DropExporter& exporter;
    FileDragPerformer& drag;
    WarningMessages& warnings;

    juce::File dragFile;
    juce::int64 dragFileHash = 0;
    bool dragRenderPending = false;
    bool dragRequested = false;
    bool hostDragInProgress = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (HostDragController)
    JUCE_DECLARE_NON_COPYABLE (HostDragController)
};
} // namespace zorvel::menus
