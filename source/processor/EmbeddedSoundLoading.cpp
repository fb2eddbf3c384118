/*
 * Fills the instrument's one-shot slots and cat sample bank from WAV images compiled into the
 * program. Two fixed tables pair each slot with its bytes, and the loaders first reset their
 * target and then decode into it through one shared WAV decoder. A clip that fails to decode
 * therefore ends up empty, with no error reported. Cat samples also get a root pitch and a
 * playback region, and are passed to the region analysis once loaded.
 */
#include "processor/EmbeddedSoundLoading.h"

#include "BinaryData.h"
#include "parameters/ChoiceLists.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
// A view of bytes owned by BinaryData; nothing here copies or frees them.
struct EmbeddedResource
{
    const char* data;
    int size;
};

/** The one-shot clips, by slot. */
const std::array<EmbeddedResource, 10>& oneShotResources()
{
    // The position in this table is the slot number in the caller's array, so reordering entries
    // changes which sound a slot plays.
    static const std::array<EmbeddedResource, 10> resources { {
        { BinaryData::Starbogle_wav, BinaryData::Starbogle_wavSize },
        { BinaryData::WhiskelPurr_wav, BinaryData::WhiskelPurr_wavSize },
        { BinaryData::WhiskelEngaged_wav, BinaryData::WhiskelEngaged_wavSize },
        { BinaryData::WhiskelDisengaged_wav, BinaryData::WhiskelDisengaged_wavSize },
        { BinaryData::GyrabbleEntering_wav, BinaryData::GyrabbleEntering_wavSize },
        { BinaryData::GyrabbleExiting_wav, BinaryData::GyrabbleExiting_wavSize },
        { BinaryData::GyrabbleWinning_wav, BinaryData::GyrabbleWinning_wavSize },
        { BinaryData::GyrabbleHighScore_wav, BinaryData::GyrabbleHighScore_wavSize },
        { BinaryData::GyrabbleGameOver_wav, BinaryData::GyrabbleGameOver_wavSize },
        { BinaryData::GyrabbleReallyWinning_wav, BinaryData::GyrabbleReallyWinning_wavSize },
    } };
    return resources;
}

struct CatRecording
{
    EmbeddedResource resource;
    // The pitch of the recording as it was made, in Hz; loadCatSample limits it to 20 to 4000
    // before storing it.
    float rootHz;
};

/** The cat recordings with their own pitch; entry k is waveform 10 + k. */
const std::array<CatRecording, 20>& catRecordings()
{
    // Built once, on the first call. An entry's position decides its waveform, so the third one (k
    // = 2) belongs to waveform 12 and new recordings have to go at the end.
    static const std::array<CatRecording, 20> recordings { {
        { { BinaryData::WhiskelMeow_wav, BinaryData::WhiskelMeow_wavSize }, 579.0f },
        { { BinaryData::CatSample01_wav, BinaryData::CatSample01_wavSize }, 530.8f },
        { { BinaryData::CatSample02_wav, BinaryData::CatSample02_wavSize }, 879.2f },
        { { BinaryData::CatSample03_wav, BinaryData::CatSample03_wavSize }, 94.7f },
        { { BinaryData::CatSample04_wav, BinaryData::CatSample04_wavSize }, 39.9f },
        { { BinaryData::CatSample05_wav, BinaryData::CatSample05_wavSize }, 696.7f },
        { { BinaryData::CatSample06_wav, BinaryData::CatSample06_wavSize }, 50.8f },
        { { BinaryData::CatSample07_wav, BinaryData::CatSample07_wavSize }, 39.9f },
        { { BinaryData::CatSample08_wav, BinaryData::CatSample08_wavSize }, 579.0f },
        { { BinaryData::CatSample09_wav, BinaryData::CatSample09_wavSize }, 592.4f },
        { { BinaryData::CatSample10_wav, BinaryData::CatSample10_wavSize }, 605.6f },
        { { BinaryData::CatSample11_wav, BinaryData::CatSample11_wavSize }, 928.8f },
        { { BinaryData::CatSample12_wav, BinaryData::CatSample12_wavSize }, 339.6f },
        { { BinaryData::CatSample13_wav, BinaryData::CatSample13_wavSize }, 661.4f },
        { { BinaryData::CatSample14_wav, BinaryData::CatSample14_wavSize }, 494.9f },
        { { BinaryData::CatSample15_wav, BinaryData::CatSample15_wavSize }, 765.8f },
        { { BinaryData::CatSample16_wav, BinaryData::CatSample16_wavSize }, 438.6f },
        { { BinaryData::CatSample17_wav, BinaryData::CatSample17_wavSize }, 530.9f },
        { { BinaryData::CatSample18_wav, BinaryData::CatSample18_wavSize }, 734.3f },
        { { BinaryData::CatSample19_wav, BinaryData::CatSample19_wavSize }, 440.0f },
    } };
    return recordings;
}

/** Decodes a whole WAV image into `audio` (at least one channel). Returns the
    file's sample count, or 0 when the bytes are not a WAV with samples, in
    which case `audio` is left as it was. */
int decodeWav (const void* data, size_t size, juce::AudioBuffer<float>& audio, double& sampleRate)
{
    if (data == nullptr || size == 0)
        return 0;

    juce::WavAudioFormat format;
    // The stream reads the bytes in place (false means no copy), so data must stay valid until
    // decoding returns. The reader takes ownership of the stream, and the last argument has it
    // deleted when the bytes can't be opened as WAV.
    std::unique_ptr<juce::AudioFormatReader> reader (
        format.createReaderFor (new juce::MemoryInputStream (data, size, false), true));

    if (reader == nullptr || reader->lengthInSamples <= 0)
        return 0;

    // Buffer lengths are int while the file's length is 64-bit, so it is limited before the cast
    // instead of wrapping to a negative size.
    const auto length = (int) std::min<juce::int64> (reader->lengthInSamples, std::numeric_limits<int>::max());
    audio.setSize (std::max (1, (int) reader->numChannels), length);
    reader->read (&audio, 0, length, 0, true, true);
    // A rate of 1000 Hz or less is taken as unusable and replaced: 800 becomes 44100, while 22050
    // is kept.
    sampleRate = reader->sampleRate > 1000.0 ? reader->sampleRate : 44100.0;
    return length;
}
} // namespace

namespace zorvel
{
void loadEmbeddedWav (const void* data, size_t size, EmbeddedOneShot& shot)
{
    // Everything is reset before decoding because decodeWav leaves its outputs alone on failure;
    // without this a failed load would keep the previous clip and its play position.
    shot.audio.setSize (0, 0);
    shot.sourceSampleRate = 44100.0;
    shot.playing = false;
    shot.position = 0.0;

    decodeWav (data, size, shot.audio, shot.sourceSampleRate);
}

void loadCatSample (const void* data, size_t size, float rootHz, CatSampleSource& source)
{
    source.audio.setSize (0, 0);
    source.sourceSampleRate = 44100.0;
    // An empty region (start equal to end) marks a source without audio; it is widened only after
    // a successful decode.
    source.regionStart = 0;
    source.regionEnd = 0;
    source.gain = 1.0f;
    source.rootHz = juce::jlimit (20.0f, 4000.0f, rootHz);

    if (const auto length = decodeWav (data, size, source.audio, source.sourceSampleRate); length > 0)
    {
        source.regionStart = 0;
        // The region first spans the whole recording, with the end one past the last sample: 1000
        // samples give 0 to 1000.
        source.regionEnd = length;
    }
}

// Buffers are resized and refilled here without a lock, so nothing else may be using the slots or
// the bank during the call.
void loadEmbeddedSounds (std::array<EmbeddedOneShot, 10>& oneShots, CatSampleBank& catSamples)
{
    // The first 10 waveform names have no recording, so the bank must hold exactly the rest; a
    // name added to the list stops compilation until the bank grows. The recordings table has its
    // own fixed size and must be extended along with it.
    static_assert (std::tuple_size<CatSampleBank>::value == waveformNames.size() - 10, "a recording for every cat waveform");
    const auto& shots = oneShotResources();
    for (size_t slot = 0; slot < shots.size(); ++slot)
        loadEmbeddedWav (shots[slot].data, (size_t) shots[slot].size, oneShots[slot]);

    const auto& cats = catRecordings();
    for (size_t k = 0; k < cats.size(); ++k)
    {
        loadCatSample (cats[k].resource.data, (size_t) cats[k].resource.size, cats[k].rootHz, catSamples[k]);
        // The analysis has to follow the load, which resets the region and the gain.
        analyseCatSampleRegion (catSamples[k]);
    }
}
} // namespace zorvel
