/*
 * Renders a fixed table of patches and packs the audio into compact reference files that later
 * renders can be held against. goldenCases supplies the table, renderCase turns one entry into
 * audio, and referenceFile says where its reference lives. encode and decode work on the bit
 * patterns of the samples, so storing audio changes no sample, and compare can therefore ask for
 * bit-exact equality. The two must agree on header, byte order and difference scheme: changing one
 * alone makes the stored references unreadable or wrong.
 */
#include "golden/GoldenRenders.h"

#include <cmath>
#include <cstring>

namespace zorvel::golden
{
namespace
{
using host::MidiEventSpec;
using host::RenderRequest;

/** A render request written as one line of the table. */
struct CaseBuilder
{
    // Filled in by the chained calls; whatever a case doesn't set keeps the defaults of GoldenCase
    // and its request.
    GoldenCase c;

    // The name also becomes the name of the reference file, so it must be unique in the table and
    // usable as a file name.
    CaseBuilder (const char* name, Level level, double rate, int block, double seconds)
    {
        c.name = name;
        c.request.level = level;
        c.request.sampleRate = rate;
        c.request.blockSize = block;
        c.request.lengthSeconds = seconds;
    }

    /** From the cat init patch, the effects and modulation it switches on are turned
        off first, so that each case hears what it names (and the channels stay equal
        where nothing stereo is on). */
    CaseBuilder& quietCat()
    {
        // Must come before the case's own settings. set() only appends, so a filter case lists
        // filterMix twice, first 0 and then 0.9, and counts on the later entry winning.
        return set ({ { "filterMix", 0 }, { "delayMix", 0 }, { "delayMixL", 0 }, { "delayMixR", 0 }, { "reverbMix", 0 },
                      { "lfo1Depth", 0 }, { "lfo2Depth", 0 }, { "lfo3Depth", 0 }, { "lfo4Depth", 0 } });
    }

    // Appends without looking for an earlier entry of the same name, so the order of calls is the
    // order of the settings in the request.
    CaseBuilder& set (std::initializer_list<host::ParameterSetting> settings)
    {
        for (const auto& s : settings)
            c.request.parameters.push_back (s);
        return *this;
    }

    // Times are in seconds from the start of the render, so the same note falls on a different
    // frame at another sample rate. Events are kept in call order, and the table lists them by
    // rising time.
    CaseBuilder& note (int number, int velocity, double seconds)
    {
        c.request.events.push_back ({ MidiEventSpec::Kind::note, number, velocity, seconds });
        return *this;
    }

    CaseBuilder& controller (int number, int value, double seconds)
    {
        c.request.events.push_back ({ MidiEventSpec::Kind::controller, number, value, seconds });
        return *this;
    }

    // Matters to the cases with something synced. One that doesn't call it uses the request's
    // default tempo, as cat-modulation-all-sources does for its synced lfo3.
    CaseBuilder& tempo (double bpm)
    {
        c.request.bpm = bpm;
        return *this;
    }

    // The one channel is then stored without any channel differences.
    CaseBuilder& mono()
    {
        c.request.numChannels = 1;
        return *this;
    }

    // Implicit, so that a finished chain can be passed to add() or returned as a GoldenCase. It
    // copies, because the builder is a temporary that ends with the full expression.
    operator GoldenCase() const { return c; }
};

/** A saw at the cat level through one filter type, its drive and its automatic modulator. */
GoldenCase filterCase (const char* name, int type, double rate, int block)
{
    // The modulator shape is type % 5: types 0 to 4 get shapes 0 to 4, and types 5, 6 and 7 use 0,
    // 1 and 2 again. The casts to float are needed because braces refuse a narrowing conversion
    // from an int that isn't a constant.
    return CaseBuilder (name, Level::cat, rate, block, 0.25)
        .quietCat()
        .set ({ { "waveform", 2 }, { "dropTime", 0.25f }, { "startPitch", 12 }, { "endPitch", -24 },
                { "filterType", (float) type }, { "filterMix", 0.9f }, { "filterCutoff", 900.0f },
                { "filterResonance", 0.6f }, { "filterDrive", 0.4f }, { "filterCutoffAlt", 1 },
                { "filterAutoModAmount", 0.5f }, { "filterResonanceAlt", 1 }, { "filterAutoModRate", 7.0f },
                { "filterDriveAlt", 1 }, { "filterAutoModShape", (float) (type % 5) }, { "filterMixAlt", 1 },
                { "filterContext", 0.5f } })
        .note (57, 110, 0.0);
}

// Any change to a value, rate, block size or event here changes what is rendered, so the stored
// reference of that case has to be made anew.
std::vector<GoldenCase> makeCases()
{
    std::vector<GoldenCase> cases;
    // Taking the case by value triggers the builder's conversion, and the result is then moved
    // into the list.
    auto add = [&cases] (GoldenCase c) { cases.push_back (std::move (c)); };

    // Base level: every oscillator, every curve family, the envelope, the limiter modes,
    // note replacement (tail and declick), the controller fade, synced drops, rates and blocks.
    add (CaseBuilder ("base-sine-replaced-note", Level::base, 44100, 512, 0.5)
             .set ({ { "waveform", 0 }, { "dropTime", 0.3f } })
             .note (48, 100, 0.0).note (60, 127, 0.15));
    // The note at 0.01 s is frame 480, halfway through a block of 64 (7 * 64 = 448, and 32 more),
    // so it doesn't start on a block edge.
    add (CaseBuilder ("base-triangle-linear-transparent", Level::base, 48000, 64, 0.3)
             .set ({ { "waveform", 1 }, { "dropShape", 1 }, { "dropTime", 0.25f }, { "limiterMode", 0 },
                     { "outputGain", 6 }, { "limiterAmount", 0.9f } })
             .note (60, 127, 0.01));
    // 0.3 s at 96 kHz is 28800 frames, which is 28 blocks of 1000 with 800 left over, so the
    // length is no multiple of the block size.
    add (CaseBuilder ("base-saw-expup-punch-96k", Level::base, 96000, 1000, 0.3)
             .set ({ { "waveform", 2 }, { "dropShape", 2 }, { "dropTime", 0.2f }, { "limiterMode", 1 },
                     { "outputGain", 6 }, { "attackTime", 0.05f }, { "attackCurve", 0.6f },
                     { "releaseTime", 0.12f }, { "releaseCurve", -0.5f }, { "curve", 0.4f } })
             .note (45, 120, 0.0));
    // The note at 0.02 s is frame 160, the last frame of the 23rd block of 7 (22 * 7 = 154, and 6
    // more).
    add (CaseBuilder ("base-square-linup-8k-block7", Level::base, 8000, 7, 0.35)
             .set ({ { "waveform", 3 }, { "dropShape", 3 }, { "dropTime", 0.3f }, { "startPitch", -24 },
                     { "endPitch", 12 } })
             .note (64, 90, 0.02));
    add (CaseBuilder ("base-noise-scurve", Level::base, 44100, 128, 0.3)
             .set ({ { "waveform", 4 }, { "dropShape", 4 }, { "dropTime", 0.25f }, { "curve", 0.8f } })
             .note (50, 100, 0.0));
    add (CaseBuilder ("base-pulse25-reverse-s-192k", Level::base, 192000, 4096, 0.2)
             .set ({ { "waveform", 5 }, { "dropShape", 5 }, { "dropTime", 0.15f }, { "curve", -0.6f } })
             .note (36, 100, 0.0));
    // Every block holds one frame, so anything that is worked out once per block is worked out for
    // each sample here. The drop is synced, so its length depends on the tempo.
    add (CaseBuilder ("base-pulse12-synced-block1", Level::base, 48000, 1, 0.3)
             .set ({ { "waveform", 6 }, { "dropSync", 1 }, { "dropDivision", 2 } })
             .tempo (140)
             .note (55, 80, 0.005));
    // Controller 123 is all notes off in MIDI. It arrives at 0.2 s, while the 0.5 s drop is still
    // sounding, so the fade has something to act on.
    add (CaseBuilder ("base-folded-octave-cc123", Level::base, 44100, 256, 0.4)
             .set ({ { "waveform", 7 }, { "octave", 1 }, { "dropTime", 0.5f } })
             .note (40, 127, 0.0).controller (123, 0, 0.2));
    add (CaseBuilder ("base-harmonic2-88k", Level::base, 88200, 333, 0.25)
             .set ({ { "waveform", 8 }, { "dropTime", 0.2f }, { "startPitch", 24 }, { "endPitch", -60 } })
             .note (72, 100, 0.0));
    add (CaseBuilder ("base-harmonic3-mono", Level::base, 44100, 512, 0.25)
             .set ({ { "waveform", 9 }, { "dropTime", 0.2f } })
             .mono()
             .note (60, 100, 0.0));

    // Cat level: the init patch, the granular player with its alternates, every filter type.
    add (CaseBuilder ("cat-init-patch", Level::cat, 48000, 512, 0.4).note (60, 100, 0.0));
    add (CaseBuilder ("cat-granular-jitter-spread-density", Level::cat, 44100, 200, 0.4)
             .quietCat()
             .set ({ { "waveform", 15 }, { "dropTime", 0.35f }, { "grainAttack", 0.004f }, { "grainHold", 0.02f },
                     { "grainSpacing", 70 }, { "waveSpacing", -150 }, { "grainAttackAlt", 1 },
                     { "grainPitchJitter", 5 }, { "grainHoldAlt", 1 }, { "grainSpread", 0.6f },
                     { "waveSpacingAlt", 1 }, { "grainDensity", 220 } })
             .note (62, 110, 0.0));
    add (CaseBuilder ("cat-granular-purr-96k", Level::cat, 96000, 512, 0.25)
             .quietCat()
             .set ({ { "waveform", 13 }, { "dropTime", 0.22f }, { "grainAttack", 0.03f }, { "grainHold", 0.06f },
                     { "startPitch", 0 }, { "endPitch", -12 } })
             .note (48, 100, 0.0));

    // Rate and block size differ from type to type, so these renders can't be compared with one
    // another, each only with its own reference.
    add (filterCase ("cat-filter-lp12", 0, 44100, 512));
    add (filterCase ("cat-filter-bp12", 1, 48000, 256));
    add (filterCase ("cat-filter-hp12", 2, 44100, 100));
    add (filterCase ("cat-filter-lp24", 3, 96000, 512));
    add (filterCase ("cat-filter-bp24", 4, 44100, 64));
    add (filterCase ("cat-filter-hp24", 5, 48000, 512));
    add (filterCase ("cat-filter-comb", 6, 44100, 512));
    add (filterCase ("cat-filter-vowel", 7, 48000, 1024));

    // The three delay modes, each with warble and the DJ filter on.
    add (CaseBuilder ("cat-delay-mono-warble-dj", Level::cat, 44100, 512, 0.45)
             .quietCat()
             .set ({ { "waveform", 0 }, { "dropTime", 0.12f }, { "delayMix", 0.6f }, { "delayTime", 0.09f },
                     { "delayFeedback", 0.6f }, { "delayDjFilter", -0.5f }, { "delayDjStereoAlt", 1 },
                     { "delayWarbleL", 0.8f }, { "delayFeedbackStereoAlt", 1 }, { "delaySmoothingL", 2 } })
             .note (67, 120, 0.0));
    add (CaseBuilder ("cat-delay-pingpong-synced-dj", Level::cat, 48000, 480, 0.45)
             .quietCat()
             .set ({ { "waveform", 2 }, { "dropTime", 0.1f }, { "delayMix", 0.5f }, { "delayPingPong", 1 },
                     { "delaySync", 1 }, { "delayDivision", 0 }, { "delayFeedback", 0.7f },
                     { "delayDjFilter", 0.4f }, { "delayDjStereoAlt", 1 }, { "delayWarbleL", 0.5f } })
             .tempo (150)
             .note (60, 100, 0.0));
    // Each left and right pair has unequal values, so swapped channels, or one side's setting used
    // for both, would change the render.
    add (CaseBuilder ("cat-delay-stereo-warble-dj", Level::cat, 44100, 300, 0.45)
             .quietCat()
             .set ({ { "waveform", 3 }, { "dropTime", 0.1f }, { "delayStereoMode", 1 }, { "delayTimeL", 0.07f },
                     { "delayTimeR", 0.11f }, { "delayMixL", 0.6f }, { "delayMixR", 0.5f },
                     { "delayFeedbackL", 0.5f }, { "delayFeedbackR", 0.65f }, { "delayDjFilterL", -0.6f },
                     { "delayDjFilterR", 0.5f }, { "delayPanL", -0.3f }, { "delayPanR", 0.7f },
                     { "delayDjStereoAlt", 1 }, { "delayWarbleL", 0.7f }, { "delayWarbleR", 0.9f },
                     { "delayFeedbackStereoAlt", 1 }, { "delaySmoothingL", 1 }, { "delaySmoothingR", 2 },
                     { "delayPingPong", 1 } })
             .note (64, 110, 0.0));

    // Reverb rooms, predelay, bend and width.
    add (CaseBuilder ("cat-reverb-small-room-predelay", Level::cat, 44100, 512, 0.4)
             .quietCat()
             .set ({ { "waveform", 0 }, { "dropTime", 0.1f }, { "reverbMix", 0.7f }, { "reverbRoom", 0 },
                     { "reverbRoomAlt", 1 }, { "reverbPredelay", 0.03f }, { "reverbDamp", 0.2f } })
             .note (72, 120, 0.0));
    add (CaseBuilder ("cat-reverb-void-bend-width", Level::cat, 48000, 512, 0.45)
             .quietCat()
             .set ({ { "waveform", 2 }, { "dropTime", 0.15f }, { "reverbMix", 0.6f }, { "reverbRoom", 11 },
                     { "reverbRoomAlt", 1 }, { "reverbSizeAlt", 1 }, { "reverbBend", 7 }, { "reverbWidth", 1.6f },
                     { "reverbDecayAlt", 1 }, { "reverbDecay", 6 }, { "reverbMixAlt", 1 }, { "reverbSize", 0.8f } })
             .note (60, 110, 0.0));

    // Every modulation source routed: the four LFOs (all six shapes between them, free and
    // synced, one unipolar, one driving another's rate), the envelope and the step modulator.
    add (CaseBuilder ("cat-modulation-all-sources", Level::cat, 44100, 256, 0.5)
             .quietCat()
             .set ({ { "waveform", 1 }, { "dropTime", 0.45f }, { "filterMix", 0.7f }, { "filterCutoff", 2000.0f },
                     { "delayMix", 0.3f }, { "reverbMix", 0.3f },
                     { "lfo1Rate", 6 }, { "lfo1Wave", 0 }, { "lfo1Depth", 0.3f }, { "lfo1Target", 0 },
                     { "lfo2Rate", 9 }, { "lfo2Wave", 4 }, { "lfo2Depth", 0.5f }, { "lfo2Target", 1 },
                     { "lfo2Polarity", 1 },
                     { "lfo3Sync", 1 }, { "lfo3Division", 4 }, { "lfo3Wave", 5 }, { "lfo3Depth", 0.6f },
                     { "lfo3Target", 6 }, { "lfo3Phase", 90 },
                     { "lfo4Rate", 3 }, { "lfo4Wave", 3 }, { "lfo4Depth", 0.4f }, { "lfo4Target", 12 },
                     { "modEnvAmount", -0.6f }, { "modEnvTarget", 7 }, { "modEnvMode", 2 },
                     { "modEnvAttack", 0.05f }, { "modEnvRelease", 0.1f },
                     { "stepDepth", 0.5f }, { "stepTarget", 4 }, { "stepPattern", 4 }, { "stepSync", 0 },
                     { "stepRate", 5 } })
             .note (57, 100, 0.0));
    // Brings in LFO waves 2 and 1, which complete the 0, 4, 5 and 3 of the case before. lfo3 and
    // lfo4 keep the depth of 0 from quietCat().
    add (CaseBuilder ("cat-modulation-synced-saw-triangle", Level::cat, 96000, 1024, 0.3)
             .quietCat()
             .set ({ { "waveform", 0 }, { "dropTime", 0.28f }, { "delayMix", 0.4f }, { "delayFeedback", 0.4f },
                     { "lfo1Sync", 1 }, { "lfo1Division", 19 }, { "lfo1Wave", 2 }, { "lfo1Depth", 0.5f },
                     { "lfo1Target", 14 },
                     { "lfo2Rate", 4 }, { "lfo2Wave", 1 }, { "lfo2Depth", 0.4f }, { "lfo2Target", 3 },
                     { "modEnvAmount", 0.7f }, { "modEnvTarget", 0 }, { "modEnvMode", 0 },
                     { "modEnvAttackSync", 1 }, { "modEnvAttackDivision", 2 },
                     { "stepDepth", -0.6f }, { "stepTarget", 11 }, { "stepPattern", 5 } })
             .tempo (100)
             .note (60, 100, 0.0));

    // Everything at once, two notes, the limiter working.
    add (CaseBuilder ("cat-everything-two-notes", Level::cat, 48000, 512, 0.5)
             .quietCat()
             .set ({ { "waveform", 10 }, { "dropTime", 0.25f }, { "filterType", 3 }, { "filterMix", 1 },
                     { "filterCutoff", 1200.0f }, { "filterCutoffAlt", 1 }, { "filterAutoModAmount", 0.6f },
                     { "filterResonanceAlt", 1 }, { "filterAutoModRate", 2 }, { "delayStereoMode", 1 },
                     { "delayMixL", 0.5f }, { "delayMixR", 0.5f }, { "delayDjStereoAlt", 1 },
                     { "delayWarbleL", 0.5f }, { "delayWarbleR", 0.4f }, { "reverbRoom", 11 }, { "reverbMix", 0.5f },
                     { "lfo1Depth", 0.4f }, { "lfo1Target", 0 }, { "lfo3Depth", 0.5f }, { "lfo3Target", 6 },
                     { "outputGain", 4 }, { "limiterMode", 0 } })
             .note (48, 100, 0.0).note (55, 127, 0.2));

    return cases;
}

// The fixed byte order keeps reference files the same on every platform; decode reads the words
// back with littleEndianInt. The cast to int leaves the bits as they are.
void putWord (juce::MemoryOutputStream& out, juce::uint32 v)
{
    out.writeInt ((int) v); // little-endian
}

juce::uint32 bitsOf (float x) noexcept
{
    juce::uint32 bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

// The inverse of bitsOf.
float floatOf (juce::uint32 bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}
} // namespace

// The table is built on the first call and lives until the program ends, so references into it
// stay valid.
const std::vector<GoldenCase>& goldenCases()
{
    static const std::vector<GoldenCase> cases = makeCases();
    return cases;
}

// Each request in the table is expected to render, so a failure is an assertion in debug builds
// and not a result the caller can ask for.
juce::AudioBuffer<float> renderCase (const GoldenCase& goldenCase)
{
    auto result = host::render (goldenCase.request);
    jassert (result.ok);
    // The move is needed: a member of a local object is not moved automatically on return, so the
    // whole buffer would be copied.
    return std::move (result.audio);
}

// Only builds the path; whether the file exists is left to the caller. Renaming a case makes it
// look for a different file.
juce::File referenceFile (const juce::File& sourceRoot, const juce::String& caseName)
{
    return sourceRoot.getChildFile ("tests/golden/renders").getChildFile (caseName + ".zgr");
}

// The result is a 16-byte header (tag, rate, channels, frames) followed by the zipped sample
// planes. Two channels of 3 frames make 2 * 3 * 4 = 24 plane bytes before zipping.
juce::MemoryBlock encode (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    const int channels = audio.getNumChannels();
    const int frames = audio.getNumSamples();

    // Words to store: neighbour differences on the first channel, the other channels
    // as differences from the first (all zero when they are equal).
    std::vector<juce::uint32> words ((size_t) channels * (size_t) frames);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
        {
            const auto bits = bitsOf (audio.getSample (ch, i));
            const auto reference = ch == 0 ? (i > 0 ? bitsOf (audio.getSample (0, i - 1)) : 0u) : bitsOf (audio.getSample (0, i));
            // Unsigned subtraction wraps, which loses nothing. After 1.0 (0x3f800000) a sample of
            // 0.5 (0x3f000000) is stored as 0xff800000, and adding 0x3f800000 back in decode wraps
            // round to 0x3f000000.
            words[(size_t) ch * (size_t) frames + (size_t) i] = bits - reference;
        }

    juce::MemoryBlock planes;
    {
        // The inner scope matters: the stream trims the block to the bytes written when it is
        // destroyed, and planes.getSize() is relied on below.
        juce::MemoryOutputStream raw (planes, false);
        // Writes the highest byte of every frame, then the next byte of every frame, and so on,
        // one channel after the other. Neighbouring samples often share their upper bits, so the
        // high planes hold long runs of similar bytes, which zip far better than whole words
        // would.
        for (int ch = 0; ch < channels; ++ch)
            for (int plane = 3; plane >= 0; --plane)
                for (int i = 0; i < frames; ++i)
                    raw.writeByte ((char) ((words[(size_t) ch * (size_t) frames + (size_t) i] >> (8 * plane)) & 0xff));
    }

    juce::MemoryBlock result;
    juce::MemoryOutputStream out (result, false);
    out.write ("ZGR1", 4);
    // The rate is stored as a whole number of hertz, which fits all the rates in the table.
    putWord (out, (juce::uint32) juce::roundToInt (sampleRate));
    putWord (out, (juce::uint32) channels);
    putWord (out, (juce::uint32) frames);
    {
        // Level 9 is the strongest compression. The compressor has its own scope so that its last
        // bytes are in the stream before that is flushed.
        juce::GZIPCompressorOutputStream zipped (out, 9);
        zipped.write (planes.getData(), planes.getSize());
        zipped.flush();
    }
    // Trims result to the bytes really written while the stream is still alive; the block may have
    // been grown beyond them.
    out.flush();
    return result;
}

// Undoes encode. When it returns false the audio is as it was before the call, but sampleRate may
// already hold the rate from the header.
bool decode (const juce::MemoryBlock& bytes, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    // The header is 4 tag bytes and three words of 4 bytes, so anything shorter than 16 can't be
    // read further.
    if (bytes.getSize() < 16 || std::memcmp (bytes.getData(), "ZGR1", 4) != 0)
        return false;

    const auto* header = static_cast<const char*> (bytes.getData());
    sampleRate = (double) juce::ByteOrder::littleEndianInt (header + 4);
    const auto channels = (int) juce::ByteOrder::littleEndianInt (header + 8);
    const auto frames = (int) juce::ByteOrder::littleEndianInt (header + 12);
    // Checked before any size is worked out from these numbers. A word above the int range turns
    // negative and is refused too, while zero frames are allowed. encode has no such limits, so
    // audio with three channels could be written but not read back.
    if (channels < 1 || channels > 2 || frames < 0 || frames > 50'000'000)
        return false;

    // Reads straight from the caller's block without copying it.
    juce::MemoryInputStream packed (header + 16, bytes.getSize() - 16, false);
    juce::GZIPDecompressorInputStream unzipped (packed);
    juce::MemoryBlock planes;
    unzipped.readIntoMemoryBlock (planes);
    // The size must match exactly, since the loops below index the planes without further checks.
    // This also catches a stream that was cut short.
    if (planes.getSize() != (size_t) channels * (size_t) frames * 4)
        return false;

    const auto* p = static_cast<const juce::uint8*> (planes.getData());
    audio.setSize (channels, frames);
    // The first channel has to be finished before the second, whose differences are added to
    // samples read back from the audio.
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* channelPlanes = p + (size_t) ch * (size_t) frames * 4;
        // Starts at 0 because encode stores the first frame as a difference from 0.
        juce::uint32 previous = 0;
        for (int i = 0; i < frames; ++i)
        {
            juce::uint32 word = 0;
            // Plane 3 was written first, hence the index 3 - plane. With 3 frames, frame 1 takes
            // its bytes from offsets 1, 4, 7 and 10, highest byte first.
            for (int plane = 3; plane >= 0; --plane)
                word |= (juce::uint32) channelPlanes[(size_t) (3 - plane) * (size_t) frames + (size_t) i] << (8 * plane);

            const auto reference = ch == 0 ? previous : bitsOf (audio.getSample (0, i));
            const auto bits = word + reference;
            audio.setSample (ch, i, floatOf (bits));
            if (ch == 0)
                previous = bits;
        }
    }
    return true;
}

// A default Difference means that the two agree. With a tolerance of 0 or less the bit patterns
// must match, so 0.0 and -0.0 differ while identical NaNs are equal; with a positive one a NaN on
// either side counts as different, because comparing it is false.
Difference compare (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual,
                    double sampleRate, double tolerance)
{
    // Must come first, as the loops use the expected shape to index both buffers.
    if (expected.getNumChannels() != actual.getNumChannels() || expected.getNumSamples() != actual.getNumSamples())
        return { true, "shape: expected " + juce::String (expected.getNumChannels()) + " x " + juce::String (expected.getNumSamples())
                           + ", rendered " + juce::String (actual.getNumChannels()) + " x " + juce::String (actual.getNumSamples()) };

    int firstFrame = -1, firstChannel = -1, count = 0;
    double largest = 0.0;
    for (int ch = 0; ch < expected.getNumChannels(); ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
        {
            const float e = expected.getSample (ch, i), a = actual.getSample (ch, i);
            const bool same = tolerance <= 0.0 ? bitsOf (e) == bitsOf (a) : std::abs ((double) e - (double) a) <= tolerance;
            if (same)
                continue;

            ++count;
            // A NaN or infinity in the render counts as an infinite difference. A plain NaN would
            // vanish here, since std::max keeps its first argument when the comparison is false.
            largest = std::max (largest, std::isfinite (a) ? std::abs ((double) e - (double) a) : HUGE_VAL);
            // The loops go channel by channel, so the first mismatch found need not be the
            // earliest. If channel 0 first differs at frame 100 and channel 1 at frame 40, frame
            // 40 is reported; at equal frames the lower channel stays.
            if (firstFrame < 0 || i < firstFrame)
            {
                firstFrame = i;
                firstChannel = ch;
            }
        }

    if (count == 0)
        return {};

    // The sample rate serves only this message, to give the frame as a time: frame 22050 at 44100
    // Hz reads 0.50000 s.
    return { true, "first differs at frame " + juce::String (firstFrame) + " (" + juce::String (firstFrame / sampleRate, 5)
                       + " s), channel " + juce::String (firstChannel)
                       + ": expected " + juce::String (expected.getSample (firstChannel, firstFrame), 9) + ", rendered "
                       + juce::String (actual.getSample (firstChannel, firstFrame), 9) + "; " + juce::String (count)
                       + " samples differ, largest difference " + juce::String (largest, 9) };
}
} // namespace zorvel::golden
