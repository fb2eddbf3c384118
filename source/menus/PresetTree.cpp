/*
 * Turns the preset files on disk into the "Load" submenu and the list its item ids point into.
 * Scanning gives a flat list of files, classifying sorts each one below the folder into a factory
 * group or a node of the user tree, and building walks that result to create the items. One adder
 * appends every preset to one shared list, so the order of the walk decides the ids. The ordering
 * rules end in exact comparisons to keep that walk repeatable.
 */
#include "menus/PresetTree.h"

#include "controls/TextPromptDialog.h"
#include "menus/ZorvHoverMenuItem.h"
#include "persistence/PresetFolder.h"
#include "persistence/SafeFiles.h"
#include "processor/PluginProcessor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

namespace zorvel::menus
{
namespace
{
// Each later key is used only when the earlier ones tie. The path matters because a factory group
// can gather files of the same name from different folders.
bool comesBefore (const juce::String& stemA, const juce::String& nameA, const juce::String& pathA,
                  const juce::String& stemB, const juce::String& nameB, const juce::String& pathB)
{
    if (const int natural = stemA.compareNatural (stemB, false); natural != 0)
        return natural < 0;
    if (const int exact = nameA.compare (nameB); exact != 0)
        return exact < 0;
    return pathA.compare (pathB) < 0;
}

/** Whether a file name (UTF-8) ends in "." + the extension, ASCII letter case ignored. */
bool hasExtensionIgnoringCase (const char* name, const char* extension)
{
    const auto nameBytes = std::strlen (name), extensionBytes = std::strlen (extension);
    // The length test keeps the subtraction from wrapping around, as size_t has no negative
    // values. With a three-byte extension, a three-byte name is refused, while a four-byte name
    // has its dot looked for at index 0.
    if (nameBytes <= extensionBytes || name[nameBytes - extensionBytes - 1] != '.')
        return false;

    const char* tail = name + nameBytes - extensionBytes;
    // Going through unsigned char keeps bytes above 127 from being sign-extended on platforms
    // where char is signed.
    for (size_t i = 0; i < extensionBytes; ++i)
        if (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) tail[i])
            != juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) extension[i]))
            return false;
    return true;
}

/** The first component's factory group, or empty when it names no factory folder. */
juce::String factoryFolderGroup (const juce::String& firstComponent)
{
    // "factory presets" gives the standard group name whatever its letter case, and "Factory
    // Presets 2" leaves "2", which starts with a digit, so the folder's own trimmed name is the
    // group. "Factory Presets Old" leaves "Old" and gives an empty result, which makes its files
    // user presets.
    const auto trimmed = firstComponent.trim();
    const juce::String prefix (factoryGroupName);
    if (trimmed.length() < prefix.length() || ! trimmed.substring (0, prefix.length()).equalsIgnoreCase (prefix))
        return {};

    const auto rest = trimmed.substring (prefix.length()).trim();
    if (rest.isEmpty())
        return prefix;
    if (rest[0] >= '0' && rest[0] <= '9')
        return trimmed;
    return {};
}

/** The folder names between the preset folder and the file, blank ones dropped, and whether
    the file lies directly in the folder; false when it does not lie below the folder. */
bool folderComponents (const juce::String& root, const juce::File& file, juce::StringArray& components, bool& topLevel)
{
    const auto parent = file.getParentDirectory().getFullPathName();
    topLevel = parent == root;
    if (topLevel)
        return true;

    const auto separator = juce::File::getSeparatorString();
    // The trailing separator makes the prefix test stop at a folder boundary; without it a sibling
    // "Presets2" would count as lying below "Presets".
    const auto rootWithSeparator = root.endsWith (separator) ? root : root + separator;
    if (! parent.startsWith (rootWithSeparator))
        return false;

    const auto relative = parent.substring (rootWithSeparator.length()).replaceCharacter ('\\', '/');
    if (relative.isEmpty() || relative == ".")
        return true;

    // For a parent "Bass/Deep" relative to the root this adds "Bass" and then "Deep", outermost
    // first, the order in which the caller descends.
    for (const auto& part : juce::StringArray::fromTokens (relative, "/", {}))
        if (part.containsNonWhitespaceChars())
            components.add (part);
    return true;
}

/** The preset order with each file's names taken once, not at every comparison. */
void sortPresets (std::vector<juce::File>& files)
{
    struct Keyed
    {
        juce::String stem, name, path;
        juce::File file;
    };

    std::vector<Keyed> keyed;
    keyed.reserve (files.size());
    // The initialisers in braces run from left to right, so the three names are read before the
    // file is moved from. Keep the file last.
    for (auto& file : files)
        keyed.push_back ({ file.getFileNameWithoutExtension(), file.getFileName(), file.getFullPathName(), std::move (file) });

    std::sort (keyed.begin(), keyed.end(), [] (const Keyed& a, const Keyed& b)
               { return comesBefore (a.stem, a.name, a.path, b.stem, b.name, b.path); });

    for (size_t i = 0; i < keyed.size(); ++i)
        files[i] = std::move (keyed[i].file);
}

/** Appends one preset item: the next id, the file at its index in the list. */
struct PresetItemAdder
{
    std::vector<juce::File>& presets;
    const HoverActionMaker& hoverActionFor;

    void add (juce::PopupMenu& menu, const juce::File& file)
    {
        // The id must be taken before the push: with two presets already listed the new one gets
        // 1002 and lands at index 2, so id minus firstPresetId finds it again.
        const int id = firstPresetId + (int) presets.size();
        presets.push_back (file);

        const auto label = presetLabel (file);
        auto item = std::make_unique<ZorvHoverMenuItem> (label, presetItemTooltip,
                                                         hoverActionFor != nullptr ? hoverActionFor (file) : nullptr, false);
        // The label is the item's title too: the class library needs one for a clickable
        // custom item, and tests find the item by it.
        menu.addCustomItem (id, std::move (item), nullptr, label);
    }

    // Adds the folder's own files before descending, so two files and a subfolder holding one more
    // get 1000, 1001 and 1002. The node is not const because its files are sorted in place.
    juce::PopupMenu folderMenu (PresetFolderNode& node)
    {
        juce::PopupMenu menu;
        sortPresets (node.files);
        for (const auto& file : node.files)
            add (menu, file);

        for (auto& [name, child] : node.children)
            menu.addSubMenu (folderLabel (name), folderMenu (child));
        return menu;
    }
};
} // namespace

juce::File preparedPresetFolder (Level level)
{
    switch (level)
    {
        case Level::game: return ZorvelAudioProcessor::getGyrabblePresetDirectory();
        case Level::cat:  return ZorvelAudioProcessor::getWhiskelPresetDirectory();
        case Level::base: break;
    }
    return ZorvelAudioProcessor::getZorvelPresetDirectory();
}

std::vector<juce::File> scanPresetFiles (const juce::File& presetFolder, Level level)
{
    const auto* extension = presetLevelInfo (level).extension;
    // The filter sees only the name; size is checked afterwards on the files that matched.
    const auto found = regularFilesBelow (presetFolder, [extension] (const char* name)
                                          { return hasExtensionIgnoringCase (name, extension); });

    // A file larger than any preset is no preset: it is not offered at all.
    const auto largest = (juce::int64) maxPresetFileBytes();
    std::vector<juce::File> files;
    files.reserve ((size_t) found.size());
    for (const auto& file : found)
        if (file.getSize() <= largest)
            files.push_back (file);
    return files;
}

PresetTree classifyPresetFiles (const juce::File& presetFolder, const std::vector<juce::File>& files, Level level)
{
    PresetTree tree;
    const auto root = presetFolder.getFullPathName();

    // The level's factory file names, ASCII letter case ignored, looked up once per file.
    std::set<juce::String> factoryNames;
    for (const auto& entry : factoryPresets (level))
        factoryNames.insert (asciiLowerCase (entry.fileName));

    for (const auto& file : files)
    {
        juce::StringArray components;
        bool topLevel = false;
        if (! folderComponents (root, file, components, topLevel))
            continue;

        // A top-level file has no folder components, so if its name is not on the factory list it
        // passes the folder test below and ends in the root user node.
        if (topLevel && factoryNames.count (asciiLowerCase (file.getFileName())) > 0)
        {
            tree.factoryGroups[factoryGroupName].push_back (file);
            continue;
        }

        // Only the outermost folder decides. Files deeper inside a factory folder join the same
        // group, and their subfolders do not appear in the menu.
        if (! components.isEmpty())
            if (const auto group = factoryFolderGroup (components[0]); group.isNotEmpty())
            {
                tree.factoryGroups[group].push_back (file);
                continue;
            }

        auto* node = &tree.user;
        // Indexing the map creates a missing node, so "Bass/Deep" goes from the user root to
        // "Bass" and then to "Deep", and files sharing a folder meet in one node.
        for (const auto& part : components)
            node = &node->children[part];
        node->files.push_back (file);
    }
    return tree;
}

// Follows the same rule as sortPresets, but derives the names anew at each call, which is costlier
// when sorting a long list.
bool presetComesBefore (const juce::File& a, const juce::File& b)
{
    return comesBefore (a.getFileNameWithoutExtension(), a.getFileName(), a.getFullPathName(),
                        b.getFileNameWithoutExtension(), b.getFileName(), b.getFullPathName());
}

bool groupComesBefore (const juce::String& a, const juce::String& b)
{
    // When both or neither are the standard group the test falls through. Equal names then end in
    // false, as std::sort requires of its comparison.
    const bool aFirst = a == factoryGroupName, bFirst = b == factoryGroupName;
    if (aFirst != bFirst)
        return aFirst;
    if (const int natural = a.compareNatural (b, false); natural != 0)
        return natural < 0;
    return a.compare (b) < 0;
}

juce::String presetLabel (const juce::File& file)
{
    return folderLabel (file.getFileNameWithoutExtension());
}

juce::String folderLabel (const juce::String& folderName)
{
    // A file name never takes more than 255 bytes, so only the control characters go.
    return controls::cleanTypedText (folderName, std::numeric_limits<int>::max(), 255);
}

LoadMenu buildLoadMenu (PresetTree tree, const HoverActionMaker& hoverActionFor)
{
    LoadMenu result;
    // The adder refers to result.presets, so user and factory items share one run of ids: after
    // three user presets the first factory preset gets 1003.
    PresetItemAdder adder { result.presets, hoverActionFor };

    // The user presets take the first ids, although their submenu comes last.
    auto userMenu = adder.folderMenu (tree.user);
    // The placeholder ids lie below firstPresetId and so can never be taken for an index into the
    // preset list.
    if (tree.user.files.empty() && tree.user.children.empty())
        userMenu.addItem (noUserPresetsId, "No presets", false, false);

    std::vector<juce::String> groups;
    for (const auto& [name, files] : tree.factoryGroups)
        if (! files.empty())
            groups.push_back (name);
    // The map's own order is by characters and would put "Factory Presets 10" ahead of "Factory
    // Presets 2"; this sort also fixes the order in which factory ids are given out.
    std::sort (groups.begin(), groups.end(), groupComesBefore);

    for (const auto& name : groups)
    {
        auto& files = tree.factoryGroups[name];
        sortPresets (files);

        juce::PopupMenu groupMenu;
        for (const auto& file : files)
            adder.add (groupMenu, file);
        result.menu.addSubMenu (folderLabel (name), std::move (groupMenu));
    }

    if (groups.empty())
    {
        juce::PopupMenu placeholder;
        placeholder.addItem (noFactoryPresetsId, "No presets", false, false);
        result.menu.addSubMenu (factoryGroupName, std::move (placeholder));
    }

    // Added last to place it below the factory groups; its ids were settled when the menu was
    // built above.
    result.menu.addSubMenu ("User Presets", std::move (userMenu));
    return result;
}
} // namespace zorvel::menus
