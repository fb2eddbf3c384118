// Cost of a preset-folder getter (what the menus call each time they open) with
// 3,000 user presets of the getter's level in the folder (and 3,000 of another level). Run: build/benchmarks/zorvel-benchmarks --benchmark_filter=Preset

#include "processor/PluginProcessor.h"
#include "persistence/PresetFolder.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int userPresets = 3000;

/** The preset folder with 3,000 user presets of each of two levels, three quarters of them at its top,
    the rest in ten subfolders, as a long-time user's folder may look. */
juce::File fillPresetFolder()
{
    const auto folder = zorvel::presetFolderLocation();
    if (folder.getChildFile ("Mine 9").isDirectory())
        return folder;

    const auto body = juce::String::repeatedString ("x", 6000); // a preset's size; only the names matter to the getters
    for (int i = 0; i < userPresets; ++i)
    {
        const auto sub = i % 4 == 0 ? "Mine " + juce::String (i % 10) + "/" : juce::String();
        for (auto* extension : { ".wskl", ".zrvel" })
        {
            const auto file = folder.getChildFile (sub + "User preset " + juce::String (i) + extension);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (body);
        }
    }
    return folder;
}

void getter (benchmark::State& state, juce::File (*call)(), bool listsAlreadySayIt)
{
    const auto folder = fillPresetFolder();
    call();

    for (auto _ : state)
    {
        if (! listsAlreadySayIt)
        {
            state.PauseTiming();
            for (const auto& list : folder.findChildFiles (juce::File::findFiles, true, ".hidden"))
                list.deleteFile();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize (call());
    }
}
} // namespace

static void PresetGetterCatLevel3000Presets (benchmark::State& state)
{
    getter (state, &ZorvelAudioProcessor::getWhiskelPresetDirectory, true);
}

static void PresetGetterCatLevel3000PresetsToHide (benchmark::State& state)
{
    getter (state, &ZorvelAudioProcessor::getWhiskelPresetDirectory, false);
}

static void PresetGetterBaseLevel3000Presets (benchmark::State& state)
{
    getter (state, &ZorvelAudioProcessor::getZorvelPresetDirectory, true);
}

BENCHMARK (PresetGetterCatLevel3000Presets)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetGetterCatLevel3000PresetsToHide)->Unit (benchmark::kMillisecond);
BENCHMARK (PresetGetterBaseLevel3000Presets)->Unit (benchmark::kMillisecond);
