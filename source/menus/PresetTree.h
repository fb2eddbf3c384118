#pragma once

#include "parameters/StateKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

/** The level's presets as the display menu's "Load" submenu shows them: factory groups
    first, then "User Presets" mirroring the user's folders. Each preset becomes one hover
    item whose id (1000 + i) names entry i of the preset list. Built anew each time the
    menu opens; nothing is kept between openings. Message thread only. */
namespace zorvel::menus
{
inline constexpr int firstPresetId = 1000;
inline constexpr int noFactoryPresetsId = 900;
inline constexpr int noUserPresetsId = 901;

inline constexpr const char* factoryGroupName = "Factory Presets";
inline constexpr const char* presetItemTooltip = "Mouse over to audition; click to load.";

/** A folder of the user's tree: its own presets, then its subfolders by name (case-sensitive
    code-point order). A node exists only because a preset lies in it or below it. */
struct PresetFolderNode
{
    std::vector<juce::File> files;
    std::map<juce::String, PresetFolderNode> children;
};

struct PresetTree
{
    std::map<juce::String, std::vector<juce::File>> factoryGroups; // group name to its files
    PresetFolderNode user;                                         // the preset folder itself
};

/** The level's preset-folder getter: the one preset folder, after the level's missing factory
    presets were written and the visibility of its files set. */
juce::File preparedPresetFolder (Level level);

/** The level's preset files below the folder, hidden ones included: regular files whose
    extension is the level's in any letter case, no larger than a preset may be. Symbolic
    links are neither followed nor listed, so a link cycle or a link to a huge tree costs
    nothing; pipes and devices are skipped. Sorted by path. */
std::vector<juce::File> scanPresetFiles (const juce::File& presetFolder, Level level);

/** Splits the files into factory groups and the user tree. A top-level file whose name is on
    the level's factory list (letter case ignored) and any file below a top-level folder named
    "Factory Presets" (any letter case; its group is "Factory Presets") or "Factory Presets"
    followed by a number (its own group, named as the folder is) is a factory preset; every
    other file is a user preset in its folder's node. Paths are compared exactly. Files that
    do not lie below the folder are left out. */
PresetTree classifyPresetFiles (const juce::File& presetFolder, const std::vector<juce::File>& files, Level level);

/** Preset order: names without extension in case-insensitive natural order (Kick 2 before
    Kick 10); ties by the exact name, then by the path, so every opening hands out the same ids. */
bool presetComesBefore (const juce::File& a, const juce::File& b);

/** Group order: "Factory Presets" first, the others in case-insensitive natural order, ties by exact name. */
bool groupComesBefore (const juce::String& a, const juce::String& b);

/** What a menu shows for a file (its name without extension) or a folder name: control
    characters removed. */
juce::String presetLabel (const juce::File& file);
juce::String folderLabel (const juce::String& folderName);

/** The "Load" submenu and its preset list (entry i belongs to id 1000 + i). */
struct LoadMenu
{
    juce::PopupMenu menu;
    std::vector<juce::File> presets;
};

/** The action a preset item runs while the mouse enters it. */
using HoverActionMaker = std::function<std::function<void()> (const juce::File& preset)>;

/** Builds the "Load" submenu: the factory groups in group order (or a "Factory Presets"
    submenu holding a disabled "No presets", id 900), then "User Presets" (presets before
    subfolders, or a disabled "No presets", id 901). Ids run from 1000 through the user
    presets depth-first in menu order, then through the factory groups. */
LoadMenu buildLoadMenu (PresetTree tree, const HoverActionMaker& hoverActionFor);
} // namespace zorvel::menus
