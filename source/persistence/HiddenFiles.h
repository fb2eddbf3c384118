#pragma once

#include <juce_core/juce_core.h>

namespace zorvel
{
/** The "hidden in the file browser" mark of a file. Preset files of the cat and
    game levels carry it; the preset code only ever talks to this interface, so
    that tests can record what it does. */
class HiddenFileFlags
{
public:
    virtual ~HiddenFileFlags() = default;

    virtual bool isHidden (const juce::File& file) const = 0;

    /** Sets or clears the mark, leaving everything else about the file alone.
        Does nothing when the mark is already as asked. Failures are ignored. */
    virtual void setHidden (const juce::File& file, bool hidden) = 0;

    /** The same for many files at once. The system's flags read and write the list of
        each folder once for the whole call, however many files it holds. */
    virtual void setHiddenForAll (const juce::Array<juce::File>& files, bool hidden)
    {
        for (const auto& file : files)
            setHidden (file, hidden);
    }
};

/** The operating system's mark. On macOS the file's UF_HIDDEN flag (its other
    flags kept). Elsewhere the file managers' convention: a ".hidden" text file
    in the same folder lists the hidden names, one per line; other lines of that
    list are kept as they are. Files are never renamed to hide them. A list that is not
    a regular file of at most maxListBytes (a link, a pipe, a device) is neither read nor
    rewritten; a list is rewritten through a temporary file, so a failed write keeps it. */
class SystemHiddenFileFlags final : public HiddenFileFlags
{
public:
    /** A ".hidden" list larger than this is not ours to rewrite. */
    static constexpr size_t maxListBytes = 1024 * 1024;

    bool isHidden (const juce::File& file) const override;
    void setHidden (const juce::File& file, bool hidden) override;
    void setHiddenForAll (const juce::Array<juce::File>& files, bool hidden) override;

    /** The ".hidden" list that holds a file's mark (not used on macOS). */
    static juce::File listFileFor (const juce::File& file);
};

/** The mark the preset code uses: the system's, unless a test has put its own in place. */
HiddenFileFlags& presetHiddenFileFlags();

/** Puts other flags in place of the system's for its lifetime (tests only; message thread). */
class ScopedPresetHiddenFileFlags
{
public:
    explicit ScopedPresetHiddenFileFlags (HiddenFileFlags& replacement);
    ~ScopedPresetHiddenFileFlags();

private:
    HiddenFileFlags* previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedPresetHiddenFileFlags)
};
} // namespace zorvel
