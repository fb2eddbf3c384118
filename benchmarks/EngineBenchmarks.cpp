// Cost of rendering one second of audio at 48 kHz in blocks of 512 samples.
// Run: build/benchmarks/zorvel-benchmarks

#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

struct Setting { const char* id; float value; };

void set (ZorvelAudioProcessor& p, const Setting& s)
{
    auto* prm = p.apvts.getParameter (s.id);
    prm->setValueNotifyingHost (prm->convertTo0to1 (s.value));
}

const Setting modulationRouted[] = {
    { "lfo1Depth", 0.4f }, { "lfo1Target", 0.0f }, { "lfo2Depth", 0.3f }, { "lfo2Target", 1.0f },
    { "lfo3Depth", 0.5f }, { "lfo3Target", 6.0f }, { "lfo4Depth", 0.2f }, { "lfo4Target", 7.0f },
    { "lfo3Wave", 5.0f }, { "lfo4Wave", 4.0f }, { "modEnvAmount", 0.5f }, { "modEnvTarget", 3.0f },
    { "stepDepth", 0.3f }, { "stepTarget", 5.0f },
};

const Setting fullEffects[] = {
    { "waveform", 10.0f }, { "filterType", 3.0f }, { "filterMix", 1.0f }, { "filterCutoff", 1200.0f },
    { "filterCutoffAlt", 1.0f }, { "filterAutoModAmount", 0.6f }, { "filterResonanceAlt", 1.0f }, { "filterAutoModRate", 2.0f },
    { "delayStereoMode", 1.0f }, { "delayMixL", 0.5f }, { "delayMixR", 0.5f }, { "delayWarbleL", 0.5f },
    { "delayWarbleR", 0.4f }, { "reverbRoom", 11.0f }, { "reverbMix", 0.5f },
};

template <size_t N>
std::vector<Setting> listOf (const Setting (&settings)[N])
{
    return { settings, settings + N };
}

/** A prepared processor with a case's settings, its 30 s drop retriggered every second. */
struct Workload
{
    Workload (bool catLevel, const std::vector<Setting>& settings)
    {
        p.whiskelModeActive.store (catLevel);
        set (p, { "dropTime", 30.0f });
        for (const auto& s : settings)
            set (p, s);

        p.prepareToPlay (sampleRate, blockSize);
        noteOn.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    }

    ZorvelAudioProcessor p;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer noteOn, none;
};

constexpr int blocksPerSecond = (int) (sampleRate / blockSize);

/** Renders whole seconds of audio; the instruction count mode measures this function alone. */
__attribute__ ((noinline)) void renderSeconds (Workload& w, int seconds)
{
    for (int s = 0; s < seconds; ++s)
        for (int b = 0; b < blocksPerSecond; ++b)
        {
            w.p.processBlock (w.buffer, b == 0 ? w.noteOn : w.none);
            benchmark::DoNotOptimize (w.buffer.getReadPointer (0)[0]);
        }
}

std::vector<Setting> fullEffectsWithModulation()
{
    auto settings = listOf (modulationRouted);
    for (const auto& s : fullEffects)
        settings.push_back (s);
    return settings;
}

struct Case
{
    const char* name;
    bool catLevel;
    std::vector<Setting> settings;
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all {
        { "BaseLevelDrop", false, {} },
        { "CatLevelDropWithModulation", true, listOf (modulationRouted) },
        { "CatLevelGranularFullEffects", true, fullEffectsWithModulation() },
    };
    return all;
}

void renderSecond (benchmark::State& state, const Case& c)
{
    Workload w (c.catLevel, c.settings);
    for (auto _ : state)
        renderSeconds (w, 1);

    state.counters["audio_s_per_s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

static void BaseLevelDrop (benchmark::State& state)
{
    renderSecond (state, cases()[0]);
}

static void CatLevelDropWithModulation (benchmark::State& state)
{
    renderSecond (state, cases()[1]);
}

static void CatLevelGranularFullEffects (benchmark::State& state)
{
    renderSecond (state, cases()[2]);
}

BENCHMARK (BaseLevelDrop)->Unit (benchmark::kMillisecond);
BENCHMARK (CatLevelDropWithModulation)->Unit (benchmark::kMillisecond);
BENCHMARK (CatLevelGranularFullEffects)->Unit (benchmark::kMillisecond);

int measureIdleWindowCpu (double seconds); // EditorBenchmarks.cpp

int main (int argc, char** argv)
{
    // Keep the benchmark's per-user files out of the real home folder.
    const auto home = juce::File::createTempFile ("zorvel-bench-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;

    // zorvel-benchmarks --render CASE SECONDS: renders that many seconds of one case and
    // nothing else, for an instruction count of renderSeconds under callgrind:
    //   valgrind --tool=callgrind --toggle-collect='*renderSeconds*' zorvel-benchmarks --render BaseLevelDrop 2
    if (argc == 4 && juce::String (argv[1]) == "--render")
    {
        for (const auto& c : cases())
            if (juce::String (argv[2]) == c.name)
            {
                Workload w (c.catLevel, c.settings);
                renderSeconds (w, juce::String (argv[3]).getIntValue());
                home.deleteRecursively();
                return 0;
            }
        home.deleteRecursively();
        return 2;
    }

    // zorvel-benchmarks --idle-cpu SECONDS: the open window's idle cost (needs an X display).
    if (argc == 3 && juce::String (argv[1]) == "--idle-cpu")
    {
        const int result = measureIdleWindowCpu (juce::String (argv[2]).getDoubleValue());
        home.deleteRecursively();
        return result;
    }

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    home.deleteRecursively();
    return 0;
}
