#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Reading and writing the small files the instrument owns (mode file, ".hidden"
    lists, presets, high scores) so that nothing outside can block, flood or empty them. */
namespace zorvel
{
/** Whether a regular file itself stands at the path: not a folder, pipe, device or
    socket, and not a symbolic link either (the link itself is looked at). */
bool isPlainFile (const juce::File& file);

/** Whether something stands at the path at all: a file, a folder, a link, even a dangling one. */
bool somethingAt (const juce::File& file);

/** Every regular file below the folder, subfolders searched and hidden files included, whose
    name (as UTF-8 bytes) `wanted` accepts, sorted by their paths. Symbolic links are neither
    followed nor listed, to folders or to anything else, and pipes, devices and sockets are
    skipped: each entry's own type is looked at, as lstat gives it. */
juce::Array<juce::File> regularFilesBelow (const juce::File& folder, const std::function<bool (const char* name)>& wanted);

/** Reads a whole regular file of at most maxBytes. A symbolic link is followed only when
    followLinks is set, and what it names must be a regular file too. Anything else (nothing
    there, a folder, a pipe, a device, a larger file) gives false at once, without blocking
    and without reading more than maxBytes + 1 bytes. */
bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes, bool followLinks);

/** Replaces a file's content: the bytes go to a new temporary file in the same folder, are
    flushed to the disk and checked, and only then is the temporary file renamed over the
    target. On any failure (a full disk among them) the old file stays exactly as it was, the
    temporary file is removed and the result is false. */
bool replaceFileSafely (const juce::File& target, const void* data, size_t size);

/** The same for text, written as its UTF-8 bytes without a byte-order mark. */
bool replaceFileSafely (const juce::File& target, const juce::String& text);

/** Writes a new file the same way, but never replaces anything that stands at the target
    (a file, a folder or a link): the finished temporary file is linked into place, so the
    target either does not exist or holds all the bytes. False when something is there. */
bool writeNewFile (const juce::File& target, const void* data, size_t size);

/** Moves whatever stands at `file` (a file, a link, a pipe, not followed) to the name
    `wanted`, or to "<name>-2<extension>", "-3" ... when that is taken; never replaces
    anything. False when nothing stands at `file` or it cannot be moved; then `movedTo`
    is left alone. */
bool moveAsideWithoutReplacing (const juce::File& file, const juce::File& wanted, juce::File& movedTo);

/** Creates an empty regular file where nothing stands yet; never through a symbolic link,
    not even a dangling one. False when anything is there or the file cannot be made. */
bool createNewEmptyFile (const juce::File& file);

/** The one step of a safe write that needs room on the disk: creating the temporary file,
    writing all the bytes and flushing them. Returns false on any failure; the caller then
    removes the file. */
using TemporaryFileWriter = bool (*) (const juce::File& temporary, const void* data, size_t size);

/** The real step. */
bool writeTemporaryFile (const juce::File& temporary, const void* data, size_t size);

/** Puts another step in place of the real one for its lifetime; tests act out a full disk with it. */
class ScopedTemporaryFileWriter
{
public:
    explicit ScopedTemporaryFileWriter (TemporaryFileWriter replacement);
    ~ScopedTemporaryFileWriter();

private:
    TemporaryFileWriter previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedTemporaryFileWriter)
};
} // namespace zorvel
