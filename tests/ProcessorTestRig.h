#pragma once

#include "EngineTestRig.h"
#include "processor/PluginProcessor.h"

namespace zorvel::test
{
/** A whole prepared processor with a private home folder, driven block by block the
    way a host drives it. For what only the processor does (the export, the state);
    the engine on its own has EngineRig. */
struct ProcessorRig
{
    explicit ProcessorRig (double sampleRate = 44100.0, bool catLevel = false, int maxBlock = 512)
    {
        processor.whiskelModeActive.store (catLevel);
        processor.setPlayHead (&head);
        processor.prepareToPlay (sampleRate, maxBlock);
    }

    ~ProcessorRig() { processor.setPlayHead (nullptr); }

    void set (const char* id, float realValue)
    {
        auto* p = processor.apvts.getParameter (id);
        jassert (p != nullptr);
        p->setValueNotifyingHost (p->convertTo0to1 (realValue));
    }

    /** Renders `total` samples in blocks of `blockSize`, appending to one buffer. */
    juce::AudioBuffer<float> run (int total, int blockSize = 512, int channels = 2)
    {
        return renderInBlocks (total, blockSize, channels, [this] (auto& b, auto& midi) { processor.processBlock (b, midi); });
    }

    ScopedTemporaryHome home;
    ZorvelAudioProcessor processor;
    AdjustableTempoHead head;
};
} // namespace zorvel::test
