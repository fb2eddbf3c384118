#pragma once

#include "parameters/StateKeys.h"
#include "persistence/FactoryPresetList.h"
#include "persistence/HiddenFiles.h"
#include "persistence/SafeFiles.h"

#include <juce_core/juce_core.h>

/** The one preset folder of all three levels, its factory presets and the
    visibility rule. The level getters of the processor are built from these. */
namespace zorvel
{
/** Each level has its own preset files. */
using PresetLevel = Level;

struct PresetLevelInfo
{
    const char* extension;        // without the dot: "zrvel", "wskl", "gyrb"
    const char* product;          // "Zorvel", "Whiskel", "Gyrabble"
    const char* versionAttribute; // "zorvelPresetVersion", ...
    int version;                  // 7, 7, 2
    bool hiddenInFileBrowser;     // cat and game presets are hidden
};

const PresetLevelInfo& presetLevelInfo (PresetLevel level) noexcept;

/** documents / "Brimvale Audio" / "Zorvel" / "Presets", without creating anything. */
juce::File presetFolderLocation();

/** The folders older versions kept presets in, in the order they are migrated. */
juce::Array<juce::File> legacyPresetFolders();

/** A level's factory presets in table order. */
struct FactoryPresetTable
{
    const FactoryPreset* entries = nullptr;
    int size = 0;

    const FactoryPreset* begin() const noexcept { return entries; }
    const FactoryPreset* end() const noexcept { return entries + size; }
};

FactoryPresetTable factoryPresets (PresetLevel level) noexcept;

/** Whether a file name (with its extension) is one of the level's factory file names, ignoring ASCII letter case. */
bool isFactoryPresetFileName (const juce::String& fileName, PresetLevel level);

//==============================================================================
// The steps of a level getter, each usable on its own (message thread only).

/** Creates the preset folder and, the first time in this process, migrates the legacy folders. */
juce::File commonPresetDirectory (HiddenFileFlags& flags);

/** Copies the ".zrvel" and then the ".wskl" files of each legacy folder into presetFolder at the
    same relative paths, never replacing anything; ".wskl" targets get the hidden mark. Only
    regular files no larger than a preset can be are copied (no links, pipes or devices). */
void migrateLegacyPresetFolders (const juce::File& presetFolder, HiddenFileFlags& flags);

/** Writes the level's factory presets that are missing from the folder; marks each one as its level wants. */
void writeMissingFactoryPresets (const juce::File& folder, PresetLevel level, HiddenFileFlags& flags);

/** Sets (hidden) or clears the mark on every regular file below the folder with this extension (ASCII case ignored). */
void applyPresetVisibilityPolicy (const juce::File& folder, const juce::String& extension, bool hidden, HiddenFileFlags& flags);

/** All three steps for one level; returns the folder. The marks of the factory presets and
    of the whole tree are set in one call of the flags, so each folder's list is read and
    written once. */
juce::File preparePresetFolder (PresetLevel level, HiddenFileFlags& flags);

//==============================================================================
/** The largest preset file we read or copy. */
size_t maxPresetFileBytes() noexcept;

/** writeNewFile with another file's contents: the source must be a regular file itself
    (no link, pipe or device) of at most maxPresetFileBytes(). */
bool copyToNewFile (const juce::File& source, const juce::File& target);

/** Lower-cases ASCII letters only, so that results never depend on the locale. */
juce::String asciiLowerCase (const juce::String& text);
} // namespace zorvel
