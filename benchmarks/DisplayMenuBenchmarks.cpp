// Cost of opening the display menu with 3,000 user presets in nested folders (the level's
// folder getter, the snapshot, the scan, the preset tree and the whole menu, and one copy of
// it as the class library makes when it shows a menu), and of one hover from a preset to the
// next (stop, the snapshot's patch back, the preset read through the safe reader and applied,
// audition). Run: build/benchmarks/zorvel-benchmarks --benchmark_filter=Menu

#include "menus/DisplayMenu.h"
#include "persistence/PresetFolder.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int userPresets = 3000;

/** The window as the menus need it, doing nothing. */
struct QuietHost final : zorvel::menus::DisplayMenuHost
{
    int currentPage() const override { return 0; }
    bool isGameMode() const override { return false; }
    bool sparksOn() const override { return true; }
    bool voiceoversOn() const override { return true; }
    bool scoreboardOn() const override { return true; }
    int uiScalePercent() const override { return 100; }
    juce::Component* menuTarget() override { return nullptr; }
    void setPage (int) override {}
    void syncOutputKnobToLevel() override {}
    void resetAllAlternateModes() override {}
    void setSparksOn (bool) override {}
    void setVoiceoversOn (bool) override {}
    void setScoreboardOn (bool) override {}
    void applyUiScale (int) override {}
    void showAboutOverlay() override {}
    void setGameMode (bool) override {}
    void reloadGameValues (const zorvel::menus::GameValues&) override {}
    void gamePatchInitialised() override {}
    void gamePresetChosen() override {}
    void startHoverAuditionAnimation() override {}
};

struct NoPrompts final : zorvel::controls::TextPromptDialog
{
    void ask (const zorvel::controls::TextPrompt&, zorvel::controls::TextPromptAnswer) override {}
};

struct NoWarnings final : zorvel::menus::WarningMessages
{
    void showWarning (const juce::String&, const juce::String&, juce::Component*) override {}
};

/** 3,000 cat-level presets: a third at the top, the rest in 10 folders of 10 subfolders each. */
void fillPresetFolder()
{
    const auto folder = zorvel::presetFolderLocation();
    if (folder.getChildFile ("Bank 9").isDirectory())
        return;

    const auto body = juce::String::repeatedString ("x", 6000); // a preset's size; only the names matter here
    for (int i = 0; i < userPresets; ++i)
    {
        const auto sub = i % 3 == 0 ? juce::String() : "Bank " + juce::String (i % 10) + "/Set " + juce::String ((i / 10) % 10) + "/";
        const auto file = folder.getChildFile (sub + "User preset " + juce::String (i) + ".wskl");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (body);
    }
}

/** The processor at the cat level with a menu controller whose menus are copied and then dropped. */
struct MenuBench
{
    MenuBench()
    {
        fillPresetFolder();
        processor.whiskelModeActive.store (true);
        zorvel::setStateValue (processor.apvts.state, zorvel::StateKey::whiskelMode, true);
    }

    ~MenuBench()
    {
        // As when a menu closes: its window goes before its callback (which holds the look-and-feel).
        lastMenu = {};
        result = nullptr;
    }

    ZorvelAudioProcessor processor;
    QuietHost host;
    NoPrompts prompts;
    NoWarnings warnings;
    juce::PopupMenu lastMenu;
    std::function<void (int)> result;
    zorvel::menus::DisplayMenuController controller {
        processor, host, std::make_shared<juce::LookAndFeel_V4>(),
        [this] (juce::PopupMenu menu, const juce::PopupMenu::Options&, std::function<void (int)> callback)
        {
            lastMenu = juce::PopupMenu (menu); // showing copies the menu's items
            result = std::move (callback);
        },
        prompts, warnings
    };
};
} // namespace

static void DisplayMenuOpen3000UserPresets (benchmark::State& state)
{
    MenuBench bench;
    for (auto _ : state)
    {
        bench.controller.showDisplayMenu();
        state.PauseTiming();
        bench.result (0);
        bench.lastMenu = {};
        state.ResumeTiming();
    }
}

static void DisplayMenuHoverNextPreset (benchmark::State& state)
{
    MenuBench bench;
    bench.controller.showDisplayMenu();

    // Two real factory presets, hovered in turn: each hover auditions.
    const auto folder = zorvel::presetFolderLocation();
    const juce::File presets[] = { folder.getChildFile ("Midnight Yowl.wskl"), folder.getChildFile ("Purr Engine.wskl") };
    int next = 0;
    for (auto _ : state)
    {
        bench.controller.hoverPreset (presets[next]);
        next = 1 - next;
    }
    bench.result (0);
}

BENCHMARK (DisplayMenuOpen3000UserPresets)->Unit (benchmark::kMillisecond);
BENCHMARK (DisplayMenuHoverNextPreset)->Unit (benchmark::kMillisecond);
