// zorvel-host: renders the instrument to a WAV file without an audio device.

#include "host/HeadlessHost.h"

#include <iostream>

namespace
{
// The defaults quoted here are the initial values of RenderRequest (48000 Hz, 512 samples, 120
// BPM, 4 seconds, 2 channels), which main leaves alone when an option is absent, so both places
// have to change together.
const char* const usage =
    "usage: zorvel-host --out FILE.wav [options]\n"
    "  --rate HZ              sample rate (default 48000)\n"
    "  --block N              block size (default 512)\n"
    "  --tempo BPM            host tempo (default 120)\n"
    "  --seconds S            length of the render (default 4)\n"
    "  --channels 1|2         output channels (default 2)\n"
    "  --note N:VEL:TIME      note-on, TIME in seconds (repeatable)\n"
    "  --cc NUM:VALUE:TIME    controller (repeatable)\n"
    "  --param ID=VALUE       set a parameter in real units (repeatable)\n"
    "  --level base|cat       start at that level with its init patch\n"
    "                         (default: the level the user's mode file names)\n"
    "  --load-state FILE      restore a saved state blob before rendering\n"
    "  --save-state FILE      save the state blob after rendering\n"
    "  --load-preset FILE     load a preset file of the active level (.zrvel at the\n"
    "                         base level, .wskl at the cat level) before rendering\n";

// Returns the exit code so that main can write "return fail (...)". Its error exits give 2, while
// a finished render and --help give 0.
int fail (const juce::String& message)
{
    std::cerr << "zorvel-host: " << message << std::endl;
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    // Declared first so that it is destroyed last: the request and the rendered audio go while
    // JUCE is still initialised.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    zorvel::host::RenderRequest request;
    juce::File out;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        // Tested before the value check because help takes no value. It counts only where an
        // option is expected: in "--rate --help" the second word is read as the rate and refused.
        if (arg == "--help" || arg == "-h")
        {
            std::cout << usage;
            return 0;
        }

        if (i + 1 >= argc)
            return fail ("missing value after " + arg + " (--help lists the options)");

        // Steps past the value, so the loop's own increment lands on the next option.
        const juce::String value (argv[++i]);
        double number = 0.0;

        // A value that fails its test makes the condition false and falls through to the final
        // "bad argument" branch, so "--channels 3" and an unknown option end the same way. The
        // block size is clamped before the cast because a double outside the range of int has no
        // defined conversion: 1e12 becomes 1000000 and -5 becomes -1. Relative paths are resolved
        // against the working directory, absolute ones are kept. A repeated single option
        // overwrites the earlier one.
        if (arg == "--out")
            out = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (arg == "--rate" && zorvel::host::parseNumber (value, number))
            request.sampleRate = number;
        else if (arg == "--block" && zorvel::host::parseNumber (value, number) && number == std::floor (number))
            request.blockSize = (int) juce::jlimit (-1.0, 1.0e6, number);
        else if (arg == "--tempo" && zorvel::host::parseNumber (value, number))
            request.bpm = number;
        else if (arg == "--seconds" && zorvel::host::parseNumber (value, number))
            request.lengthSeconds = number;
        else if (arg == "--channels" && (value == "1" || value == "2"))
            request.numChannels = value.getIntValue();
        else if (arg == "--note" || arg == "--cc")
        {
            zorvel::host::MidiEventSpec event;
            const auto kind = arg == "--note" ? zorvel::host::MidiEventSpec::Kind::note
                                              : zorvel::host::MidiEventSpec::Kind::controller;
            if (! zorvel::host::parseEvent (value, kind, event))
                return fail ("bad event '" + value + "' (expected NUMBER:VALUE:SECONDS)");
            request.events.push_back (event);
        }
        else if (arg == "--param")
        {
            zorvel::host::ParameterSetting setting;
            if (! zorvel::host::parseParameter (value, setting))
                return fail ("bad parameter setting '" + value + "' (expected ID=VALUE)");
            request.parameters.push_back (setting);
        }
        else if (arg == "--level" && (value == "base" || value == "cat"))
            request.level = value == "cat" ? zorvel::Level::cat : zorvel::Level::base;
        else if (arg == "--load-state")
            request.stateIn = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (arg == "--load-preset")
            request.presetIn = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (arg == "--save-state")
            request.stateOut = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else
            return fail ("bad argument " + arg + " " + value + " (--help lists the options)");
    }

    // Checked before rendering, so a forgotten --out costs no render time.
    if (out == juce::File())
        return fail ("no output file given (--out FILE.wav)");

    auto result = zorvel::host::render (request);
    if (! result.ok)
        return fail (result.error);

    // An empty string means success here, the opposite sense to the ok flag above.
    if (auto error = zorvel::host::writeWav (result.audio, request.sampleRate, out); error.isNotEmpty())
        return fail (error);

    // The largest absolute sample of all channels. 0.5 prints as about -6 dBFS, and silence prints
    // as -200 because the conversion is given that floor instead of minus infinity.
    float peak = 0.0f;
    for (int ch = 0; ch < result.audio.getNumChannels(); ++ch)
        peak = juce::jmax (peak, result.audio.getMagnitude (ch, 0, result.audio.getNumSamples()));

    std::cout << "wrote " << out.getFullPathName() << ": " << result.audio.getNumSamples() << " frames, "
              << result.audio.getNumChannels() << " channels at " << request.sampleRate << " Hz, peak "
              << juce::Decibels::gainToDecibels (peak, -200.0f) << " dBFS" << std::endl;
    return 0;
}
