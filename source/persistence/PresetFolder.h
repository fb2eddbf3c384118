#pragma once

#include "parameters/StateKeys.h"
#include "persistence/FactoryPresetList.h"
#include "persistence/HiddenFiles.h"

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
    same relative paths, never replacing anything; ".wskl" targets get the hidden mark. */
void migrateLegacyPresetFolders (const juce::File& presetFolder, HiddenFileFlags& flags);

/** Writes the level's factory presets that are missing from the folder; marks each one as its level wants. */
void writeMissingFactoryPresets (const juce::File& folder, PresetLevel level, HiddenFileFlags& flags);

/** Sets (hidden) or clears the mark on every file below the folder with this extension (ASCII case ignored). */
void applyPresetVisibilityPolicy (const juce::File& folder, const juce::String& extension, bool hidden, HiddenFileFlags& flags);

/** All three steps for one level; returns the folder. */
juce::File preparePresetFolder (PresetLevel level, HiddenFileFlags& flags);

//==============================================================================
/** Writes a new file through a temporary file beside it that is then linked into
    place, so that the target either does not exist or holds all the bytes. Never
    replaces anything already at the target; returns false then, and on failure. */
bool writeNewFile (const juce::File& target, const void* data, size_t size);

/** The same with another file's contents. */
bool copyToNewFile (const juce::File& source, const juce::File& target);

/** Lower-cases ASCII letters only, so that results never depend on the locale. */
juce::String asciiLowerCase (const juce::String& text);
} // namespace zorvel
