#pragma once

#include "TestSupport.h"
#include "engine/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zorvel::test
{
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

/** A prepared processor with a private home folder, driven block by block. */
struct EngineRig
{
    explicit EngineRig (double sampleRate = 44100.0, bool catLevel = false, int maxBlock = 512)
    {
        processor.whiskelModeActive.store (catLevel);
        processor.setPlayHead (&head);
        processor.prepareToPlay (sampleRate, maxBlock);
    }

    ~EngineRig() { processor.setPlayHead (nullptr); }

    void set (const char* id, float realValue)
    {
        auto* p = processor.apvts.getParameter (id);
        jassert (p != nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (realValue));
    }

    /** Renders n samples; events are (sample, message) pairs within the block. */
    juce::AudioBuffer<float> block (int n, std::initializer_list<std::pair<int, juce::MidiMessage>> events = {}, int channels = 2)
    {
        juce::AudioBuffer<float> buffer (channels, n);
        juce::MidiBuffer midi;
        for (const auto& e : events)
            midi.addEvent (e.second, e.first);
        processor.processBlock (buffer, midi);
        return buffer;
    }

    /** Renders `total` samples in blocks of `blockSize`, appending to one buffer. */
    juce::AudioBuffer<float> run (int total, int blockSize = 512, int channels = 2)
    {
        juce::AudioBuffer<float> out (channels, total);
        for (int start = 0; start < total; start += blockSize)
        {
            const int n = std::min (blockSize, total - start);
            auto b = block (n, {}, channels);
            for (int ch = 0; ch < channels; ++ch)
                out.copyFrom (ch, start, b, ch, 0, n);
        }
        return out;
    }

    ScopedTemporaryHome home;
    ZorvelAudioProcessor processor;
    AdjustableTempoHead head;
};

inline juce::MidiMessage noteOn (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}
} // namespace zorvel::test
