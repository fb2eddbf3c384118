// What the engine costs, at 48 kHz.
// Run: build/benchmarks/zorvel-benchmarks   (wall time; a summary with the ratio to the reference at the end)
//      benchmarks/count-instructions.sh     (instructions per sample under callgrind, the stable figure)

#include "ReferenceChain.h"
#include "persistence/RenderJob.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int samplesPerSecond = (int) sampleRate;

struct Setting { const char* id; float value; };

void set (ZorvelAudioProcessor& p, const Setting& s)
{
    auto* prm = p.apvts.getParameter (s.id);
    prm->setValueNotifyingHost (prm->convertTo0to1 (s.value));
}

const std::vector<Setting> modulationRouted {
    { "lfo1Depth", 0.4f }, { "lfo1Target", 0.0f }, { "lfo2Depth", 0.3f }, { "lfo2Target", 1.0f },
    { "lfo3Depth", 0.5f }, { "lfo3Target", 6.0f }, { "lfo4Depth", 0.2f }, { "lfo4Target", 7.0f },
    { "lfo3Wave", 5.0f }, { "lfo4Wave", 4.0f }, { "modEnvAmount", 0.5f }, { "modEnvTarget", 3.0f },
    { "stepDepth", 0.3f }, { "stepTarget", 5.0f },
};

/** The full chain: the granular player on a cat recording, LP24 with its automatic
    modulator, the stereo delay with warble (switched on by delayDjStereoAlt), the
    largest reverb room, and all the modulation above. */
const std::vector<Setting> fullChain = []
{
    auto settings = modulationRouted;
    settings.insert (settings.end(), {
        { "waveform", 10.0f }, { "filterType", 3.0f }, { "filterMix", 1.0f }, { "filterCutoff", 1200.0f },
        { "filterCutoffAlt", 1.0f }, { "filterAutoModAmount", 0.6f }, { "filterResonanceAlt", 1.0f },
        { "filterAutoModRate", 2.0f }, { "delayStereoMode", 1.0f }, { "delayMixL", 0.5f }, { "delayMixR", 0.5f },
        { "delayDjStereoAlt", 1.0f }, { "delayWarbleL", 0.5f }, { "delayWarbleR", 0.4f }, { "reverbRoom", 11.0f },
        { "reverbMix", 0.5f },
    });
    return settings;
}();

enum class Kind { instrument, reference, offlineExport };

/** One benchmark case. Instrument cases play a 30 s drop, started again every second
    (or notesPerBlock times in every block). */
struct Case
{
    std::string name;
    Kind kind = Kind::instrument;
    bool catLevel = false;
    std::vector<Setting> settings;
    int blockSize = 512;
    int notesPerBlock = 0; // 0: one note at the start of every second
};

const std::vector<Case>& cases()
{
    static const std::vector<Case> all {
        { "BaseLevelDrop", Kind::instrument, false, {}, 512 },
        { "BaseLevelDrop/block32", Kind::instrument, false, {}, 32 },
        { "BaseLevelDrop/block4096", Kind::instrument, false, {}, 4096 },
        { "CatLevelDropWithModulation", Kind::instrument, true, modulationRouted, 512 },
        { "CatLevelFullChain", Kind::instrument, true, fullChain, 512 },
        { "CatLevelFullChain/block32", Kind::instrument, true, fullChain, 32 },
        { "CatLevelFullChain/block4096", Kind::instrument, true, fullChain, 4096 },
        { "CatLevelFullChain/1notePerBlock", Kind::instrument, true, fullChain, 512, 1 },
        { "CatLevelFullChain/16notesPerBlock", Kind::instrument, true, fullChain, 512, 16 },
        { "ReferenceChain", Kind::reference, true, {}, 512 },
        { "OfflineExportCatDrop10s", Kind::offlineExport, true, fullChain, 512 },
    };
    return all;
}

/** A prepared instrument with a case's settings. */
struct Workload
{
    explicit Workload (const Case& c) : blockSize (c.blockSize), notesPerBlock (c.notesPerBlock)
    {
        p.whiskelModeActive.store (c.catLevel);
        set (p, { "dropTime", 30.0f });
        for (const auto& s : c.settings)
            set (p, s);

        p.prepareToPlay (sampleRate, blockSize);
        buffer.setSize (2, blockSize);

        firstOfSecond.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        for (int n = 0; n < notesPerBlock; ++n)
            everyBlock.addEvent (juce::MidiMessage::noteOn (1, 48 + n % 12, (juce::uint8) 100), n * blockSize / notesPerBlock);
    }

    ZorvelAudioProcessor p;
    const int blockSize;
    const int notesPerBlock;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer firstOfSecond, everyBlock, none;
};

/** Renders whole seconds of audio; the instruction count mode measures this function alone. */
__attribute__ ((noinline)) void renderSeconds (Workload& w, int seconds)
{
    for (int s = 0; s < seconds; ++s)
        for (int done = 0; done < samplesPerSecond; done += w.blockSize)
        {
            const int length = std::min (w.blockSize, samplesPerSecond - done);
            juce::AudioBuffer<float> block (w.buffer.getArrayOfWritePointers(), 2, length);
            auto& midi = w.notesPerBlock > 0 ? w.everyBlock : (done == 0 ? w.firstOfSecond : w.none);
            w.p.processBlock (block, midi);
            benchmark::DoNotOptimize (w.buffer.getReadPointer (0)[0]);
        }
}

struct ReferenceWorkload
{
    ReferenceWorkload() { chain.prepare (sampleRate); }

    zorvel::bench::ReferenceChain chain;
    juce::AudioBuffer<float> buffer { 2, 512 };
};

__attribute__ ((noinline)) void renderSeconds (ReferenceWorkload& w, int seconds)
{
    for (int s = 0; s < seconds; ++s)
    {
        w.chain.startNote (48);
        for (int done = 0; done < samplesPerSecond; done += 512)
        {
            const int length = std::min (512, samplesPerSecond - done);
            w.chain.render (w.buffer.getWritePointer (0), w.buffer.getWritePointer (1), length);
            benchmark::DoNotOptimize (w.buffer.getReadPointer (0)[0]);
        }
    }
}

/** What dragging a drop out waits for: the export's render of a 10 s cat-level drop with
    the full chain, its tails included (no file writing). */
struct ExportWorkload
{
    explicit ExportWorkload (const Case& c)
    {
        p.whiskelModeActive.store (true);
        for (const auto& s : c.settings)
            set (p, s);
        set (p, { "dropTime", 10.0f });
        p.prepareToPlay (sampleRate, 512);
        settings = p.captureRenderSettings();
    }

    ZorvelAudioProcessor p;
    zorvel::RenderSettings settings;
    juce::AudioBuffer<float> buffer { 2, 512 };
};

/** Renders one whole export; returns its frame count. */
__attribute__ ((noinline)) juce::int64 renderSecondsOfExport (ExportWorkload& w)
{
    zorvel::exportrender::DropRender render (w.settings, w.p.engine.catSamples, sampleRate, 120.0);
    while (render.render (w.buffer.getWritePointer (0), w.buffer.getWritePointer (1), 512) > 0)
        benchmark::DoNotOptimize (w.buffer.getReadPointer (0)[0]);
    return render.totalFrames();
}

void runCase (benchmark::State& state, const Case& c)
{
    juce::int64 frames = 0;

    if (c.kind == Kind::instrument)
    {
        Workload w (c);
        for (auto _ : state)
            renderSeconds (w, 1);
        frames = (juce::int64) state.iterations() * samplesPerSecond;
    }
    else if (c.kind == Kind::reference)
    {
        ReferenceWorkload w;
        for (auto _ : state)
            renderSeconds (w, 1);
        frames = (juce::int64) state.iterations() * samplesPerSecond;
    }
    else
    {
        ExportWorkload w (c);
        for (auto _ : state)
            frames += renderSecondsOfExport (w);
    }

    state.counters["frames"] = benchmark::Counter ((double) frames, benchmark::Counter::kAvgIterations);
    state.counters["x_realtime"] = benchmark::Counter ((double) frames / sampleRate, benchmark::Counter::kIsRate);
}

/** The console output, followed by a summary: ns per sample of each case, and the full
    chain's cost as a multiple of the reference chain's. */
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
        {
            // With --benchmark_repetitions the median stands for the case; otherwise its one run.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (! median && (run.run_type != Run::RT_Iteration || run.iterations == 0))
                continue;
            const auto frames = run.counters.find ("frames");
            if (frames == run.counters.end() || frames->second.value <= 0.0)
                continue;
            const auto name = run.run_name.function_name;
            if (! median && medianSeen.count (name) > 0)
                continue;
            if (median)
                medianSeen.insert (name);
            const double seconds = run.GetAdjustedRealTime() / 1.0e3; // the cases report milliseconds
            nsPerSample[name] = 1.0e9 * seconds / frames->second.value;
            msPerIteration[name] = 1.0e3 * seconds;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf ("\n%-36s %12s %12s\n", "case", "ns/sample", "x realtime");
        for (const auto& [name, ns] : nsPerSample)
            std::printf ("%-36s %12.1f %12.0f\n", name.c_str(), ns, 1.0e9 / (ns * sampleRate));

        const auto full = nsPerSample.find ("CatLevelFullChain");
        const auto reference = nsPerSample.find ("ReferenceChain");
        if (full != nsPerSample.end() && reference != nsPerSample.end())
            std::printf ("\nfull chain / reference chain: %.2f\n", full->second / reference->second);

        const auto offline = msPerIteration.find ("OfflineExportCatDrop10s");
        if (offline != msPerIteration.end())
            std::printf ("offline export of a 10 s cat-level drop: %.1f ms\n", offline->second);
    }

private:
    std::map<std::string, double> nsPerSample, msPerIteration;
    std::set<std::string> medianSeen;
};
} // namespace

int measureIdleWindowCpu (double seconds); // EditorBenchmarks.cpp

int main (int argc, char** argv)
{
    // Keep the benchmark's per-user files out of the real home folder.
    const auto home = juce::File::createTempFile ("zorvel-bench-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;

    // zorvel-benchmarks --render CASE SECONDS: renders that many seconds of one case (one
    // whole export for the export case) and nothing else, and prints the frame count, for
    // an instruction count of the render alone under callgrind:
    //   valgrind --tool=callgrind --toggle-collect='*renderSeconds*' zorvel-benchmarks --render BaseLevelDrop 2
    if (argc == 4 && juce::String (argv[1]) == "--render")
    {
        int result = 2;
        const int seconds = juce::String (argv[3]).getIntValue();
        for (const auto& c : cases())
        {
            if (c.name != argv[2])
                continue;

            juce::int64 frames = (juce::int64) seconds * samplesPerSecond;
            if (c.kind == Kind::instrument)
            {
                Workload w (c);
                renderSeconds (w, seconds);
            }
            else if (c.kind == Kind::reference)
            {
                ReferenceWorkload w;
                renderSeconds (w, seconds);
            }
            else
            {
                ExportWorkload w (c);
                frames = renderSecondsOfExport (w);
            }
            std::printf ("frames %lld\n", (long long) frames);
            result = 0;
        }
        home.deleteRecursively();
        return result;
    }

    // zorvel-benchmarks --idle-cpu SECONDS: the open window's idle cost (needs an X display).
    if (argc == 3 && juce::String (argv[1]) == "--idle-cpu")
    {
        const int result = measureIdleWindowCpu (juce::String (argv[2]).getDoubleValue());
        home.deleteRecursively();
        return result;
    }

    for (const auto& c : cases())
    {
        auto* b = benchmark::RegisterBenchmark (c.name.c_str(), [&c] (benchmark::State& state) { runCase (state, c); });
        b->Unit (benchmark::kMillisecond);
    }

    benchmark::Initialize (&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    home.deleteRecursively();
    return 0;
}
