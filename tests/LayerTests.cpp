/*
 * Guards the include structure of the source tree by reading it as text, without compiling it. A
 * table gives each layer folder its permitted project folders, single files and JUCE modules; one
 * function judges a single include against it and returns the reason for a refusal. The first test
 * feeds that function with the include lines found below source/, and the second proves on fixed
 * examples that it does refuse and allow.
 */
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>

// The source folders are layers: each may include its own folder and the layers
// below it, never one above. This reads every #include of source/ and checks it.
namespace
{
struct LayerRule
{
    juce::StringArray folders;    // project folders it may include ("*" any)
    juce::StringArray files;      // single files of other folders it may include
    juce::StringArray juceModules; // JUCE modules it may include ("*" any but the GUI ones)
};

// Adding a folder below source/ requires a row here, or the scan stops at its first file. The
// table is built once, on the first call.
const std::map<juce::String, LayerRule>& rules()
{
    // The engine may not use the parameters folder as a whole, just the three headers named in its
    // row. The rows of the interface folders list the GUI modules beside "*", because "*" alone
    // does not cover them.
    static const std::map<juce::String, LayerRule> table {
        { "parameters", { { "parameters" }, {}, { "juce_core", "juce_data_structures", "juce_audio_basics", "juce_audio_processors" } } },
        { "engine", { { "engine" }, { "parameters/ParameterTable.h", "parameters/ChoiceLists.h", "parameters/Divisions.h" },
                      { "juce_audio_basics", "juce_dsp" } } },
        { "persistence", { { "parameters", "engine", "persistence" }, {}, { "*" } } },
        { "processor", { { "parameters", "engine", "persistence", "processor" }, {}, { "*" } } },
        { "controls", { { "parameters", "engine", "persistence", "processor", "controls" }, {}, { "*", "juce_gui_basics", "juce_gui_extra", "juce_graphics" } } },
        { "editor", { { "*" }, {}, { "*", "juce_gui_basics", "juce_gui_extra", "juce_graphics" } } },
        { "menus", { { "*" }, {}, { "*", "juce_gui_basics", "juce_gui_extra", "juce_graphics" } } },
        { "game", { { "*" }, {}, { "*", "juce_gui_basics", "juce_gui_extra", "juce_graphics" } } },
        { "host", { { "parameters", "engine", "persistence", "processor", "host" }, {}, { "*" } } },
    };
    return table;
}

bool isGuiModule (const juce::String& module)
{
    return module == "juce_gui_basics" || module == "juce_gui_extra" || module == "juce_graphics";
}

/** Why an include breaks the including folder's rule, or empty when it is allowed. */
juce::String violation (const juce::String& layer, const juce::String& target)
{
    // at() throws for a layer without a rule, so callers check first that the table knows the
    // folder.
    const auto& rule = rules().at (layer);

    if (target.startsWith ("juce_"))
    {
        // The module is the part before the slash: "juce_audio_formats/juce_audio_formats.h" gives
        // juce_audio_formats, which the engine's row does not list, so the include is refused
        // there.
        const auto module = target.upToFirstOccurrenceOf ("/", false, false);
        if (rule.juceModules.contains (module) || (rule.juceModules.contains ("*") && ! isGuiModule (module)))
            return {};
        return "JUCE module " + module;
    }

    if (! target.containsChar ('/') || target == "BinaryData.h")
        return {}; // the standard library, system headers, files beside it, generated resources

    const auto folder = target.upToFirstOccurrenceOf ("/", false, false);
    // A path whose first folder has no rule, such as sys/stat.h, does not lead into another layer
    // and passes.
    if (rules().count (folder) == 0 && folder != "host")
        return {};
    // Files are matched by their full path, so the engine gets parameters/ParameterTable.h but not
    // parameters/PatchBook.h.
    if (rule.folders.contains ("*") || rule.folders.contains (folder) || rule.files.contains (target))
        return {};
    return "folder " + folder;
}
} // namespace

TEST (Layers, EverySourceIncludesOnlyItsOwnLayerAndTheOnesBelow)
{
    const auto source = juce::File (ZORVEL_SOURCE_DIR).getChildFile ("source");
    int checked = 0;

    for (const auto& file : source.findChildFiles (juce::File::findFiles, true, "*.h;*.cpp"))
    {
        // The layer is the first folder below source/, so files in deeper subfolders follow the
        // same rule as their top folder.
        const auto layer = file.getParentDirectory().getRelativePathFrom (source).upToFirstOccurrenceOf ("/", false, false);
        // Checked before violation() is called, which would throw for an unknown layer.
        ASSERT_EQ (rules().count (layer), 1u) << "folder without a layer rule: " << layer;

        juce::StringArray lines;
        file.readLines (lines);
        for (const auto& line : lines)
        {
            // Lines are judged one at a time without a preprocessor, so includes inside inactive
            // #if blocks count as well. Spaces before or after the # are accepted, while a line
            // that starts with // is passed over.
            const auto trimmed = line.trim();
            if (! trimmed.startsWith ("#") || ! trimmed.substring (1).trim().startsWith ("include"))
                continue;

            const auto target = trimmed.fromFirstOccurrenceOf ("include", false, false).trim().removeCharacters ("\"<>");
            const auto why = violation (layer, target);
            EXPECT_TRUE (why.isEmpty()) << file.getRelativePathFrom (source) << " includes " << target << " (" << why << ")";
            ++checked;
        }
    }

    // With a wrong source path the loops would find nothing and the test would pass without
    // checking anything; this minimum prevents that.
    EXPECT_GT (checked, 100);
}

// The scan above would also pass if violation() allowed everything, so refusals are tested here by
// example. An empty result means allowed, hence EXPECT_FALSE for the forbidden includes.
TEST (Layers, TheRuleCatchesIncludesFromAbove)
{
    EXPECT_FALSE (violation ("engine", "processor/PluginProcessor.h").isEmpty());
    EXPECT_FALSE (violation ("engine", "persistence/SafeXml.h").isEmpty());
    EXPECT_FALSE (violation ("engine", "parameters/PatchBook.h").isEmpty());
    EXPECT_FALSE (violation ("engine", "juce_audio_formats/juce_audio_formats.h").isEmpty());
    EXPECT_FALSE (violation ("persistence", "processor/PluginProcessor.h").isEmpty());
    EXPECT_FALSE (violation ("persistence", "juce_gui_basics/juce_gui_basics.h").isEmpty());
    EXPECT_FALSE (violation ("parameters", "engine/Engine.h").isEmpty());
    EXPECT_FALSE (violation ("controls", "editor/PluginEditor.h").isEmpty());
    EXPECT_FALSE (violation ("controls", "menus/PresetMenu.h").isEmpty());
    EXPECT_FALSE (violation ("controls", "game/GyrabbleGame.h").isEmpty());
    EXPECT_FALSE (violation ("processor", "editor/PluginEditor.h").isEmpty());
    EXPECT_TRUE (violation ("engine", "parameters/ParameterTable.h").isEmpty());
    EXPECT_TRUE (violation ("controls", "processor/PluginProcessor.h").isEmpty());
    EXPECT_TRUE (violation ("controls", "parameters/StateKeys.h").isEmpty());
    EXPECT_TRUE (violation ("editor", "controls/DualModeKnob.h").isEmpty());
}
