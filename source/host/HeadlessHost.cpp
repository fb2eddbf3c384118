/*
 * Runs the instrument offline and offers helpers to parse its input and save its output. A render
 * validates the numbers, applies level, state, preset and parameters in that order, prepares the
 * processor, then feeds it blocks with their MIDI events and collects the audio. Errors come back
 * as text, either in the result or as a returned string that is empty on success. The play head
 * lives only as long as the render, so it is detached before returning.
 */
#include "host/HeadlessHost.h"

#include "processor/PluginProcessor.h"

#include <cmath>
#include <limits>

namespace zorvel::host
{
juce::Optional<juce::AudioPlayHead::PositionInfo> FixedTempoPlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeInSamples (samplePosition);
    // The rate must be set to a nonzero value before the processor asks for the position.
    info.setTimeInSeconds ((double) samplePosition / sampleRate);
    info.setTimeSignature (TimeSignature {});
    info.setIsPlaying (true);
    return info;
}

bool parseNumber (const juce::String& text, double& out)
{
    const auto t = text.trim();
    // The character check is needed because getDoubleValue accepts trailing text: "12abc" would
    // read as 12. It also keeps out "nan" and "inf".
    if (t.isEmpty() || ! t.containsOnly ("+-.0123456789eE"))
        return false;
    out = t.getDoubleValue();
    // Catches values too large for a double, such as "1e999". On this failure the output has
    // already been overwritten.
    return std::isfinite (out);
}

namespace
{
bool isWholeNumber (const juce::String& s)
{
    // Digits only, so a signed number fails.
    return s.isNotEmpty() && s.trim().containsOnly ("0123456789");
}

bool isNumber (const juce::String& s)
{
    double ignored = 0.0;
    return parseNumber (s, ignored);
}

juce::String loadState (juce::AudioProcessor& processor, const juce::File& file)
{
    if (! file.existsAsFile())
        return "cannot read state file " + file.getFullPathName();

    juce::MemoryBlock blob;
    if (! file.loadFileAsData (blob))
        return "cannot read state file " + file.getFullPathName();

    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    return {};
}

juce::String applyParameters (juce::AudioProcessor& processor, const std::vector<ParameterSetting>& settings)
{
    for (const auto& setting : settings)
    {
        juce::RangedAudioParameter* target = nullptr;

        // Parameters that are not ranged have no conversion from plain values and are passed over,
        // so naming one gives the unknown-parameter error.
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ranged->getParameterID() == setting.id)
                    target = ranged;

        if (target == nullptr)
            return "unknown parameter " + setting.id;

        // Settings come in the parameter's own units, while the setter expects 0 to 1. Those
        // applied before an unknown id stay applied.
        target->setValueNotifyingHost (target->convertTo0to1 (setting.value));
    }

    return {};
}
} // namespace

// Creates a new processor for this one render, so nothing carries over from an earlier one; it is
// destroyed on return.
RenderResult render (const RenderRequest& request)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    return render (*processor, request);
}

RenderResult render (juce::AudioProcessor& processor, const RenderRequest& request)
{
    RenderResult result;

    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // numeric checks all come before the processor is touched.
    if (! (request.sampleRate >= 1000.0 && request.sampleRate <= 768000.0))
        return { false, "sample rate must be between 1000 and 768000 Hz", {} };
    if (request.blockSize < 1 || request.blockSize > 65536)
        return { false, "block size must be between 1 and 65536", {} };
    if (! (request.lengthSeconds >= 0.0 && request.lengthSeconds <= 3600.0))
        return { false, "length must be between 0 and 3600 seconds", {} };
    if (request.numChannels != 1 && request.numChannels != 2)
        return { false, "channels must be 1 or 2", {} };

    // Frame counts and positions in double first: a product that does not fit is an error, not a wrap.
    const double frames = std::round (request.lengthSeconds * request.sampleRate);
    // The separate limits do not rule this out: 3600 s at 768000 Hz is 2,764,800,000 frames, above
    // the int maximum of 2,147,483,647.
    if (frames > (double) std::numeric_limits<int>::max())
        return { false, juce::String (request.lengthSeconds) + " s at " + juce::String (request.sampleRate)
                            + " Hz is more frames than one render can hold", {} };
    const auto totalFrames = (int) frames;

    std::vector<juce::int64> eventFrames;
    for (const auto& e : request.events)
    {
        const double at = std::round (e.timeSeconds * request.sampleRate);
        // The upper bound lies below the largest 64-bit integer, about 9.22e18, so the cast is
        // well defined.
        if (! (at >= 0.0 && at < 9.0e18))
            return { false, "event time " + juce::String (e.timeSeconds) + " s is out of range", {} };
        eventFrames.push_back ((juce::int64) at);
    }

    // Level first, since a preset must belong to the active level. The later steps override the
    // earlier ones, and single parameters have the last word.
    if (request.level.has_value())
    {
        auto* zorvel = dynamic_cast<ZorvelAudioProcessor*> (&processor);
        if (zorvel == nullptr)
            return { false, "this processor has no levels", {} };

        // As if the instrument had started at that level: its init patch, no mode file written.
        ZorvelAudioProcessor::LevelSwitch change;
        change.target = *request.level;
        change.entry = ZorvelAudioProcessor::LevelSwitch::Entry::initPatch;
        change.saveLeavingPatch = false;
        change.resetAudio = false;
        change.writeModeFile = false;
        if (! zorvel->switchLevel (change))
            return { false, "the instrument cannot start at that level", {} };
    }

    // A default-constructed File means that no state was asked for.
    if (request.stateIn != juce::File())
        if (auto error = loadState (processor, request.stateIn); error.isNotEmpty())
            return { false, error, {} };

    if (request.presetIn != juce::File())
    {
        auto* zorvel = dynamic_cast<ZorvelAudioProcessor*> (&processor);
        if (zorvel == nullptr)
            return { false, "this processor has no presets", {} };
        if (! request.presetIn.existsAsFile())
            return { false, "cannot read preset file " + request.presetIn.getFullPathName(), {} };
        if (! zorvel->loadUserPreset (request.presetIn))
            return { false, "not a preset of the active level: " + request.presetIn.getFullPathName(), {} };
    }

    if (auto error = applyParameters (processor, request.parameters); error.isNotEmpty())
        return { false, error, {} };

    // Set up the way a host does: layout, rate and block size, play head, prepare.
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (request.numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    if (! processor.setBusesLayout (layout))
        return { false, "the instrument refused the output layout", {} };

    // A local object of which the processor keeps only a pointer, so it must stay alive until it
    // is detached below.
    FixedTempoPlayHead playHead (request.bpm);
    playHead.sampleRate = request.sampleRate;
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (request.sampleRate, request.blockSize);
    processor.setNonRealtime (true);
    processor.prepareToPlay (request.sampleRate, request.blockSize);

    result.audio.setSize (request.numChannels, totalFrames);
    result.audio.clear();

    // Events sorted by time, stable for events at the same sample.
    std::vector<std::pair<juce::int64, juce::MidiMessage>> timeline;
    for (size_t k = 0; k < request.events.size(); ++k)
    {
        // Index k pairs the event with its frame computed above, as both lists have the same order
        // and length.
        const auto& e = request.events[k];
        const auto at = eventFrames[k];
        const auto message = e.kind == MidiEventSpec::Kind::note
                                 ? juce::MidiMessage::noteOn (e.channel, e.number, (juce::uint8) e.value)
                                 : juce::MidiMessage::controllerEvent (e.channel, e.number, e.value);
        timeline.emplace_back (at, message);
    }
    std::stable_sort (timeline.begin(), timeline.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    juce::AudioBuffer<float> block (request.numChannels, request.blockSize);
    juce::MidiBuffer midi;
    size_t nextEvent = 0;

    // The last block may be shorter: 1000 frames in blocks of 512 give 512 and then 488.
    for (int start = 0; start < totalFrames; start += request.blockSize)
    {
        const int n = juce::jmin (request.blockSize, totalFrames - start);
        // The final flag lets the buffer shrink without giving up its memory.
        block.setSize (request.numChannels, n, false, false, true);
        midi.clear();

        // Takes the events that fall inside this block and turns their times into offsets: with
        // blocks of 512, frame 600 goes into the second block at 88. Events at or after the end of
        // the render are not sent.
        while (nextEvent < timeline.size() && timeline[nextEvent].first < start + n)
        {
            midi.addEvent (timeline[nextEvent].second, (int) juce::jmax<juce::int64> (0, timeline[nextEvent].first - start));
            ++nextEvent;
        }

        // Set before processing, so the processor sees the position of the block's first sample.
        playHead.samplePosition = start;
        processor.processBlock (block, midi);

        for (int ch = 0; ch < request.numChannels; ++ch)
            result.audio.copyFrom (ch, start, block, ch, 0, n);
    }

    processor.releaseResources();
    processor.setPlayHead (nullptr);

    // Saved after the audio has run, so it includes whatever the processor changed while
    // rendering. A failed write returns no audio.
    if (request.stateOut != juce::File())
    {
        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        if (! request.stateOut.replaceWithData (blob.getData(), blob.getSize()))
            return { false, "cannot write state file " + request.stateOut.getFullPathName(), {} };
    }

    result.ok = true;
    return result;
}

juce::String writeWav (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file)
{
    // A JUCE file stream opens an existing file at its end, so without the deletion the new data
    // would follow the old.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
        return "cannot write " + file.getFullPathName();

    juce::WavAudioFormat wav;
    // At 32 bits JUCE writes floating-point samples, so levels beyond full scale are not clipped.
    // If no writer is created, the stream still belongs to its own pointer and is freed there.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));
    if (writer == nullptr)
        return "cannot write " + file.getFullPathName();

    stream.release(); // the writer owns the stream now
    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return "cannot write " + file.getFullPathName();

    return {};
}

bool parseEvent (const juce::String& text, MidiEventSpec::Kind kind, MidiEventSpec& out)
{
    juce::StringArray parts;
    parts.addTokens (text, ":", "");
    // Expects number, value and seconds: "60:100:0.5" as a note is number 60 with velocity 100 at
    // half a second. The channel is not part of the text and keeps what the caller put there.
    if (parts.size() != 3 || ! isWholeNumber (parts[0]) || ! isWholeNumber (parts[1]) || ! isNumber (parts[2]))
        return false;

    out.kind = kind;
    out.number = parts[0].getIntValue();
    out.value = parts[1].getIntValue();
    out.timeSeconds = parts[2].getDoubleValue();
    // The length limit rejects digit strings too long for an int, whose converted value could not
    // be relied on. The output is already filled in when this returns false, so callers must go by
    // the result.
    return parts[0].length() <= 3 && parts[1].length() <= 3 && out.number <= 127 && out.value <= 127 && out.timeSeconds >= 0.0;
}

bool parseParameter (const juce::String& text, ParameterSetting& out)
{
    // Splits at the first equals sign; in "a=b=1" the value becomes "b=1", which is no number and
    // is refused. The output changes only once both halves are valid.
    const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = text.fromFirstOccurrenceOf ("=", false, false).trim();
    if (id.isEmpty() || ! text.contains ("=") || ! isNumber (value))
        return false;

    out.id = id;
    out.value = (float) value.getDoubleValue();
    return true;
}
} // namespace zorvel::host
