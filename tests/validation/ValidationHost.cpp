/*
 * Drives the instrument block by block as a plug-in host would and gathers what went wrong into
 * one running report. The constructor builds the processor, brings it to the wanted level and
 * opens the editor session; prepare() must come before the first block, because it sets the rate
 * the transport and the played time are reckoned with. Each block is filled with leftovers,
 * processed under a realtime check, scanned for bad samples and only then counted. Parameter
 * changes add to the same report, which keeps the text of the first problem alone. The audio
 * played so far is the one value handed across threads, so the editor session can be paced from
 * the message thread while another thread plays.
 */
#include "validation/ValidationHost.h"

#include "RealtimeGuard.h"

#include <cmath>
#include <sstream>

namespace zorvel::test::validation
{
const char* levelName (Level level) noexcept
{
    switch (level)
    {
        case Level::base: return "base";
        case Level::cat: return "cat";
        case Level::game: return "game";
    }
    return "?";
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ValidationPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeInSamples (position);
    info.setTimeInSeconds ((double) position / sampleRate);
    // Quarter notes from seconds: at 120 bpm and 44100 Hz, position 22050 is 0.5 s, which gives
    // 0.5 * 120 / 60 = 1 quarter note.
    info.setPpqPosition ((double) position / sampleRate * bpm / 60.0);
    info.setIsPlaying (playing);
    return info;
}

//==============================================================================
ValidationHost::ValidationHost (Level level, EditorSession* editor)
    : editorSession (editor), instrument (createPluginFilter())
{
    // A typed view of the object that `instrument` owns; it must never be deleted through this
    // pointer.
    zorvel = dynamic_cast<ZorvelAudioProcessor*> (instrument.get());
    jassert (zorvel != nullptr);

    auto enter = [this] (Level target)
    {
        ZorvelAudioProcessor::LevelSwitch change;
        change.target = target;
        change.entry = ZorvelAudioProcessor::LevelSwitch::Entry::initPatch;
        change.saveLeavingPatch = false;
        change.resetAudio = false;
        change.writeModeFile = false;
        // The call stays outside the jassert, which does not evaluate its argument in release
        // builds; the level would otherwise never be entered there.
        const bool entered = zorvel->switchLevel (change);
        jassert (entered);
        juce::ignoreUnused (entered);
    };
    // The game level is reached in two switches, base to cat and cat to game; the base level needs
    // none because no switch is made for it.
    if (level != Level::base)
        enter (Level::cat);
    if (level == Level::game)
        enter (Level::game);

    // The play head and the level are in place before the session sees the processor, so an editor
    // opened here starts on the final level.
    zorvel->setPlayHead (&head);
    if (editorSession != nullptr)
        editorSession->open (*zorvel);
}

ValidationHost::~ValidationHost()
{
    // The session closes first, while the processor it was given still exists and is still
    // prepared. The play head is a raw pointer to a member of this host, so it is withdrawn before
    // the members are destroyed.
    if (editorSession != nullptr)
        editorSession->close();
    release();
    zorvel->setPlayHead (nullptr);
}

void ValidationHost::prepare (double sampleRate, int blockSize, int outputChannels)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (outputChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    const bool accepted = zorvel->setBusesLayout (layout);
    jassert (accepted);
    juce::ignoreUnused (accepted);

    // prepareToPlay only passes the two numbers along; this call stores them in the base class,
    // where getSampleRate() and getBlockSize() read them.
    zorvel->setRateAndBufferSizeDetails (sampleRate, blockSize);
    zorvel->prepareToPlay (sampleRate, blockSize);
    prepared = true;

    // Position and played time are not reset, so a second prepare() at another rate carries the
    // transport on from the same sample number.
    head.sampleRate = sampleRate;
    blockBuffer.setSize (outputChannels, blockSize);
}

void ValidationHost::release()
{
    // The flag makes a repeated call do nothing, so a check may release by itself before the
    // destructor does.
    if (prepared)
        zorvel->releaseResources();
    prepared = false;
}

// The last setSize argument keeps the larger allocation when a block shrinks, and the old contents
// need not survive since playPart() overwrites them.
void ValidationHost::play (int numSamples, const juce::MidiBuffer& midi)
{
    // Growing the buffer for a block larger than prepared is the host's allocation, made before the call.
    blockBuffer.setSize (zorvel->getTotalNumOutputChannels(), numSamples, false, false, true);
    playPart (blockBuffer, 0, numSamples, midi);
}

void ValidationHost::playPart (juce::AudioBuffer<float>& whole, int start, int numSamples, const juce::MidiBuffer& midi)
{
    jassert (start >= 0 && start + numSamples <= whole.getNumSamples());
    // Refers to the samples of `whole` from `start` on without copying, so the processor writes
    // straight into the caller's buffer and the samples outside the part stay as they were.
    juce::AudioBuffer<float> part (whole.getArrayOfWritePointers(), whole.getNumChannels(), start, numSamples);
    juce::MidiBuffer events (midi); // the processor may change the buffer it is given; copied outside the check

    // Leftovers of the last block: a processor must overwrite whatever the host hands it.
    for (int ch = 0; ch < part.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (part.getWritePointer (ch), 0.25f, numSamples);

    {
        // The braces confine the check to processBlock. The counts are read before the problem
        // text is built, so the string's own allocation is not charged to the audio thread.
        ScopedRealtimeCheck check;
        zorvel->processBlock (part, events);
        blockReport.allocations += check.allocations();
        blockReport.locks += check.locks();
        blockReport.fileOpens += check.fileOpens();
        if (! blockReport.clean() && blockReport.firstProblem.empty())
            blockReport.firstProblem = "the audio thread allocated, locked or opened a file in block "
                                     + std::to_string (blockReport.blocks);
    }

    // Runs before the block count goes up, so both kinds of problem text number blocks from zero.
    checkOutput (part);
    // A separate load and store rather than one atomic addition: this holds only while a single
    // thread plays at a time. Relaxed order is enough because the reader needs just the number, no
    // other data with it.
    playedSeconds.store (playedSeconds.load (std::memory_order_relaxed) + numSamples / head.sampleRate, std::memory_order_relaxed);
    head.position += numSamples;
    ++blockReport.blocks;
    blockReport.samples += numSamples;

    if (juce::MessageManager::existsAndIsCurrentThread())
        idle();
}

void ValidationHost::idle()
{
    if (editorSession != nullptr)
        editorSession->idle (playedSeconds.load (std::memory_order_relaxed));
}

void ValidationHost::checkOutput (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = data[i];
            const char* problem = nullptr;
            // Non-finite and subnormal samples leave the peak untouched, so a block of nothing but
            // NaN reports peak 0 and is caught by clean() instead. Exact zero is not subnormal, so
            // silence passes; 1e-40 is counted.
            if (! std::isfinite (x))
            {
                ++blockReport.nonFinite;
                problem = "a non-finite sample";
            }
            else if (std::fpclassify (x) == FP_SUBNORMAL)
            {
                ++blockReport.subnormal;
                problem = "a subnormal sample";
            }
            else
            {
                blockReport.peak = std::max (blockReport.peak, std::abs (x));
            }

            if (problem != nullptr && blockReport.firstProblem.empty())
            {
                std::ostringstream text;
                text << problem << " (" << x << ") in block " << blockReport.blocks << ", channel " << ch << ", sample " << i;
                blockReport.firstProblem = text.str();
            }
        }
    }
}

void ValidationHost::setParameter (int index, float normalised)
{
    // The index must lie within parameters(); the pointer is used without a check.
    auto* parameter = parameters()[index];

    // With an editor open, a change made on the message thread moves the editor's control at
    // once (the class library's attachments do that there, and it allocates): only the file
    // opens count then. The runs without an editor hold the processor's own listeners to none.
    if (editorSession != nullptr && juce::MessageManager::existsAndIsCurrentThread())
    {
        ScopedRealtimeCheck check;
        parameter->setValueNotifyingHost (normalised);
        blockReport.fileOpens += check.fileOpens();
        if (check.fileOpens() != 0 && blockReport.firstProblem.empty())
            blockReport.firstProblem = "setting " + parameter->getName (64).toStdString() + " opened a file";
        return;
    }

    ScopedRealtimeCheck check;
    parameter->setValueNotifyingHost (normalised);
    blockReport.allocations += check.allocations();
    blockReport.fileOpens += check.fileOpens();
    if ((check.allocations() != 0 || check.fileOpens() != 0) && blockReport.firstProblem.empty())
        blockReport.firstProblem = "setting " + parameter->getName (64).toStdString() + " allocated or opened a file";
}

void ValidationHost::randomiseParameters (std::mt19937& random)
{
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // One draw per parameter in index order, so a given generator state yields the same set of
    // values.
    for (int i = 0; i < parameters().size(); ++i)
        setParameter (i, unit (random));
}

void ValidationHost::randomMidi (std::mt19937& random, int numSamples, juce::MidiBuffer& midi)
{
    midi.clear();
    // An empty block has no valid position, as the range would run from 0 to -1; it leaves the
    // buffer empty and the generator unadvanced.
    if (numSamples <= 0)
        return;

    std::uniform_int_distribution<int> position (0, numSamples - 1), kind (0, 99), byte (0, 127), channel (1, 16);
    const int events = std::uniform_int_distribution<int> (0, 3) (random);
    for (int e = 0; e < events; ++e)
    {
        // The thresholds are percentages: 45 note-ons, 20 note-offs, 7 all-notes-off or
        // all-sound-off (even k gives 123, odd 120), 16 other controllers, 6 pitch bends and 6
        // channel pressures. Two 7-bit draws make the 14-bit bend, at most 127 * 128 + 127 =
        // 16383.
        const int k = kind (random);
        juce::MidiMessage message;
        if (k < 45)
            message = juce::MidiMessage::noteOn (channel (random), byte (random), (juce::uint8) byte (random)); // velocity 0 too
        else if (k < 65)
            message = juce::MidiMessage::noteOff (channel (random), byte (random));
        else if (k < 72)
            message = juce::MidiMessage::controllerEvent (channel (random), k % 2 == 0 ? 123 : 120, byte (random));
        else if (k < 88)
            message = juce::MidiMessage::controllerEvent (channel (random), byte (random), byte (random));
        else if (k < 94)
            message = juce::MidiMessage::pitchWheel (channel (random), byte (random) * 128 + byte (random));
        else
            message = juce::MidiMessage::channelPressureChange (channel (random), byte (random));
        // Positions are drawn in no order; addEvent inserts by time, so the buffer stays sorted.
        midi.addEvent (message, position (random));
    }
}

void ValidationHost::randomRequests (std::mt19937& random)
{
    // Five of the 41 equally likely draws post something, about one call in eight; the rest do
    // nothing.
    switch (std::uniform_int_distribution<int> (0, 40) (random))
    {
        case 0: zorvel->postAuditionRequest(); break;
        case 1: zorvel->postStopRequest(); break;
        case 2: zorvel->postVoiceOverRequest (1 + (int) (random() % 2)); break;
        case 3: zorvel->postCueRequest ((int) (random() % 4)); break;
        case 4: zorvel->postScoreSoundRequest (1 + (int) (random() % 4)); break;
        default: break;
    }
}

juce::MemoryBlock ValidationHost::saveState()
{
    juce::MemoryBlock blob;
    zorvel->getStateInformation (blob);
    return blob;
}

void ValidationHost::restoreState (const juce::MemoryBlock& blob)
{
    zorvel->setStateInformation (blob.getData(), (int) blob.getSize());
}

std::string describe (const BlockReport& r)
{
    std::ostringstream text;
    text << r.blocks << " blocks, " << r.samples << " samples: " << r.allocations << " allocations, " << r.locks << " locks, "
         << r.fileOpens << " file opens, " << r.nonFinite << " non-finite and " << r.subnormal << " subnormal samples, peak "
         << r.peak;
    if (! r.firstProblem.empty())
        text << "; first: " << r.firstProblem;
    return text.str();
}
} // namespace zorvel::test::validation
