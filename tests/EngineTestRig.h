#pragma once

#include "TestSupport.h"
#include "engine/Engine.h"
#include "parameters/ParameterLayout.h"
#include "processor/EmbeddedSoundLoading.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

namespace zorvel::test
{
/** The engine with the values the threads share, as one object: what the processor
    gives the engine, without the processor. */
struct EngineUnderTest : EngineShared, Engine
{
    EngineUnderTest() : Engine (static_cast<EngineShared&> (*this)) {}
};

/** The 137 parameters as the host sees them, without a processor: each real value is
    stored the way the parameter tree stores it (through the parameter's own range,
    snapped to its steps), in atomics the engine reads. */
struct ParameterStore
{
    ParameterStore()
    {
        for (int i = 0; i < parameterCount; ++i)
        {
            parameters[(size_t) i] = makeParameter (parameterInfo (i));
            const auto& p = *parameters[(size_t) i];
            values[(size_t) i].store (p.getNormalisableRange().convertFrom0to1 (p.getDefaultValue()));
        }
    }

    void bind (ParameterValues& raw)
    {
        for (int i = 0; i < engineParameterCount; ++i)
            raw[(size_t) i] = &values[(size_t) i];
    }

    void set (const char* id, float realValue)
    {
        const int index = parameterIndexOf (id);
        jassert (index >= 0);
        auto& p = *parameters[(size_t) index];
        p.setValueNotifyingHost (p.convertTo0to1 (realValue));
        values[(size_t) index].store (p.convertFrom0to1 (p.getValue()));
    }

    float get (const char* id) const { return values[(size_t) parameterIndexOf (id)].load(); }

    std::array<std::unique_ptr<juce::RangedAudioParameter>, parameterCount> parameters;
    std::array<std::atomic<float>, parameterCount> values {};
};

/** A play head whose tempo a test can change between blocks. */
struct AdjustableTempoHead : juce::AudioPlayHead
{
    double bpm = 120.0;
    bool reportTempo = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (reportTempo)
            info.setBpm (bpm);
        info.setIsPlaying (true);
        return info;
    }
};

/** `total` samples rendered in blocks of `blockSize` by renderBlock (buffer, midi), in one buffer. */
template <typename RenderBlock>
juce::AudioBuffer<float> renderInBlocks (int total, int blockSize, int channels, RenderBlock&& renderBlock)
{
    juce::AudioBuffer<float> out (channels, total);
    juce::MidiBuffer midi;
    for (int start = 0; start < total; start += blockSize)
    {
        const int n = std::min (blockSize, total - start);
        juce::AudioBuffer<float> b (channels, n);
        renderBlock (b, midi);
        for (int ch = 0; ch < channels; ++ch)
            out.copyFrom (ch, start, b, ch, 0, n);
    }
    return out;
}

/** A prepared engine with its embedded sounds, driven block by block. */
struct EngineRig
{
    explicit EngineRig (double sampleRate = 44100.0, bool catLevel = false, int maxBlock = 512)
    {
        juce::ignoreUnused (maxBlock);
        parameters.bind (engine.rawParameters);
        loadEmbeddedSounds (engine.oneShots, engine.catSamples);
        engine.whiskelModeActive.store (catLevel);
        engine.prepare (sampleRate);
    }

    void set (const char* id, float realValue) { parameters.set (id, realValue); }

    /** Renders one block into the buffer as the processor would. */
    void process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi) { engine.process (buffer, midi, &head); }

    /** Renders n samples; events are (sample, message) pairs within the block. */
    juce::AudioBuffer<float> block (int n, std::initializer_list<std::pair<int, juce::MidiMessage>> events = {}, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, n);
        juce::MidiBuffer midi;
        for (const auto& e : events)
            midi.addEvent (e.second, e.first);
        process (buffer, midi);
        return buffer;
    }

    /** Renders `total` samples in blocks of `blockSize`, appending to one buffer. */
    juce::AudioBuffer<float> run (int total, int blockSize = 512, int channels = 2)
    {
        return renderInBlocks (total, blockSize, channels, [this] (auto& b, auto& midi) { process (b, midi); });
    }

    ScopedTemporaryHome home;
    ParameterStore parameters;
    EngineUnderTest engine;
    AdjustableTempoHead head;
};

inline juce::MidiMessage noteOn (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}
} // namespace zorvel::test
