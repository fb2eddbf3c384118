#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "parameters/StateKeys.h"

#include <optional>
#include <vector>

/** A host without devices: it builds the instrument the way a plug-in host
    does, feeds it MIDI and a tempo, and collects the rendered audio. */
namespace zorvel::host
{
struct MidiEventSpec
{
    enum class Kind { note, controller };

    Kind kind = Kind::note;
    int number = 48;          // note or controller number
    int value = 100;          // velocity or controller value
    double timeSeconds = 0.0; // from the start of the render
    int channel = 1;
};

struct ParameterSetting
{
    juce::String id;
    float value = 0.0f; // real units
};

struct RenderRequest
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bpm = 120.0;
    double lengthSeconds = 4.0;
    int numChannels = 2;
    std::vector<MidiEventSpec> events;
    std::vector<ParameterSetting> parameters; // applied after any state is loaded
    std::optional<Level> level;               // the level to put the instrument at before anything else
                                              // (with its init patch); none: the level it started at
    juce::File stateIn;                       // state blob to restore before rendering
    juce::File presetIn;                      // preset file of the active level, loaded after the state
    juce::File stateOut;                      // where to save the state blob after rendering
};

struct RenderResult
{
    bool ok = false;
    juce::String error;
    juce::AudioBuffer<float> audio;
};

/** A play head that reports a fixed tempo and a running transport. */
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (double bpmToReport) : bpm (bpmToReport) {}

    juce::Optional<PositionInfo> getPosition() const override;

    double bpm;
    juce::int64 samplePosition = 0;
    double sampleRate = 48000.0;
};

/** Renders the request with a freshly created instrument. */
RenderResult render (const RenderRequest& request);

/** Renders the request with the given processor, which must be unprepared or released. */
RenderResult render (juce::AudioProcessor& processor, const RenderRequest& request);

/** Writes 32-bit float WAV. Returns an empty string or the reason it failed. */
juce::String writeWav (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::File& file);

/** Parses a finite decimal number (digits, sign, point, exponent only). */
bool parseNumber (const juce::String& text, double& out);

/** Parses "NOTE:VELOCITY:TIME" or "NUMBER:VALUE:TIME" (TIME in seconds). */
bool parseEvent (const juce::String& text, MidiEventSpec::Kind kind, MidiEventSpec& out);

/** Parses "id=value". */
bool parseParameter (const juce::String& text, ParameterSetting& out);
} // namespace zorvel::host
