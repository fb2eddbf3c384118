/*
 * Checks how the sounds, pictures and icons built into the binary are decoded and prepared, from
 * synthetic recordings with exactly known samples up to the real embedded clips. Raw WAV bytes go
 * through a load step that fills a record with whole-file defaults, and cat recordings then go
 * through an analysis step that narrows the region and sets the gain, so the order of the two
 * matters. The processor keeps the results in engine.oneShots and engine.catSamples, where
 * catSamples slot k is shown as waveform 10 + k. Tests that change slots build their own
 * processor, while the others share one and must leave it as they found it.
 */
#include "BinaryData.h"
#include "processor/EmbeddedSoundLoading.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace
{
using CatSampleSource = ZorvelAudioProcessor::CatSampleSource;
using EmbeddedOneShot = ZorvelAudioProcessor::EmbeddedOneShot;

/** A WAV file image of `audio` (32-bit float samples unless told otherwise). */
juce::MemoryBlock makeWav (const juce::AudioBuffer<float>& audio, double sampleRate, int bits = 32)
{
    // The block is declared outside the inner scope because the writer completes the WAV header
    // and releases its stream only when it is destroyed. Returning the block before that point
    // would hand out an unfinished file.
    juce::MemoryBlock block;
    {
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (
            new juce::MemoryOutputStream (block, false), sampleRate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
        // The failure is recorded without stopping the test, since a helper that returns a value
        // cannot use the fatal ASSERT macros. The caller goes on with an empty block.
        if (writer == nullptr)
        {
            ADD_FAILURE() << "no WAV writer for " << sampleRate << " Hz";
            return {};
        }
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    return block;
}

/** A recording for the trimming analysis: `length` samples of `floorLevel`
    alternating-sign hum, with a loud stretch [loudStart, loudEnd) at `peak`. */
CatSampleSource makeSource (int channels, int length, float peak, int loudStart, int loudEnd,
                            float floorLevel = 0.0f, double sampleRate = 44100.0, int loudChannel = -1)
{
    // The first loud sample carries the full peak and the rest of the stretch only 0.6 of it, so
    // the peak sits in a single sample per loud channel. With a peak of 0.5 and an even loudStart
    // the stretch reads +0.5, -0.3, +0.3 and so on.
    CatSampleSource s;
    s.sourceSampleRate = sampleRate;
    s.audio.setSize (channels, length);
    s.audio.clear();
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
        {
            // A negative loudChannel makes the stretch loud in all channels. Otherwise the other
            // channels hold just the floor level there.
            const bool loud = i >= loudStart && i < loudEnd && (loudChannel < 0 || loudChannel == c);
            const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
            s.audio.setSample (c, i, loud ? peak * sign * (i == loudStart ? 1.0f : 0.6f) : floorLevel * sign);
        }
    // Values the analysis would not produce, so a field it forgot to write shows up as a failed
    // comparison.
    s.regionStart = -5;
    s.regionEnd = -5;
    s.gain = -1.0f;
    return s;
}

//==============================================================================
// Pitch measurement, used on the embedded cat recordings.

/** YIN fundamental estimate of x in fmin..fmax: the first dip of the
    cumulative-mean-normalised difference below 0.15 (else its deepest point),
    refined by a parabola. */
double yinPitch (const std::vector<float>& x, double sampleRate, double fmin, double fmax)
{
    // The two extra lags leave room for the right-hand neighbour that the parabola reads. For fmin
    // 146.67 Hz at 44.1 kHz this gives 300 + 2 = 302.
    const int maxLag = (int) (sampleRate / fmin) + 2;
    // A lag of at least 2 keeps tau - 1 at 1 or above, clear of the placeholder entry for lag 0.
    const int minLag = std::max (2, (int) (sampleRate / fmax));
    // Each lag is compared over the same number of samples, and the last read, x[window - 1 +
    // maxLag], is exactly the final sample. Input too short for a useful window returns 0, which
    // callers must treat as "no pitch" before taking a logarithm.
    const int window = (int) x.size() - maxLag;
    if (window <= maxLag / 2)
        return 0.0;

    std::vector<double> d ((size_t) maxLag + 1, 0.0), cmnd ((size_t) maxLag + 1, 1.0);
    for (int lag = 1; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (int j = 0; j < window; ++j)
        {
            const double diff = (double) x[(size_t) j] - (double) x[(size_t) (j + lag)];
            sum += diff * diff;
        }
        d[(size_t) lag] = sum;
    }

    // Each difference is divided by the mean of the differences up to its lag, which keeps short
    // lags from looking like good matches. With d[1] = 4 and d[2] = 2 the second entry becomes 2 *
    // 2 / 6 = 0.67. While the running sum is still zero, as in silence, the entry is 1 and nothing
    // is divided by zero.
    double running = 0.0;
    for (int lag = 1; lag <= maxLag; ++lag)
    {
        running += d[(size_t) lag];
        cmnd[(size_t) lag] = running > 0.0 ? d[(size_t) lag] * lag / running : 1.0;
    }

    int tau = -1;
    for (int lag = minLag; lag < maxLag; ++lag)
    {
        // Taking the first lag below the threshold, not the deepest one, avoids landing on a
        // multiple of the period, which would read an octave or more too low. The inner loop then
        // walks down to the bottom of that dip.
        if (cmnd[(size_t) lag] < 0.15)
        {
            while (lag + 1 < maxLag && cmnd[(size_t) lag + 1] < cmnd[(size_t) lag])
                ++lag;
            tau = lag;
            break;
        }
    }
    // With no dip below the threshold the deepest point wins, so a noisy signal still yields a
    // number. The search stops before maxLag to keep tau + 1 inside the array.
    if (tau < 0)
        tau = (int) (std::min_element (cmnd.begin() + minLag, cmnd.begin() + maxLag) - cmnd.begin());

    // The vertex of the parabola through three neighbouring points gives the fraction of a lag.
    // For a = 0.3, b = 0.1, c = 0.2 the offset is 0.5 * 0.1 / 0.3 = 0.167, so tau = 100 at 44.1
    // kHz reads 440.3 Hz instead of 441. A flat triple has no vertex and keeps the whole lag.
    const double a = cmnd[(size_t) tau - 1], b = cmnd[(size_t) tau], c = cmnd[(size_t) tau + 1];
    const double curve = a - 2.0 * b + c;
    const double offset = curve != 0.0 ? 0.5 * (a - c) / curve : 0.0;
    return sampleRate / ((double) tau + offset);
}

/** Rectified level smoothed by two one-pole stages at 150 Hz, mean removed:
    the pulse train of a purr. */
std::vector<float> pulseEnvelope (const std::vector<float>& x, double sampleRate)
{
    // The feedback factor of each stage, about 0.979 at 44.1 kHz, so the level moves roughly 2 %
    // of the way to its input per sample.
    const double a = std::exp (-2.0 * juce::MathConstants<double>::pi * 150.0 / sampleRate);
    std::vector<float> e (x.size());
    double s1 = 0.0, s2 = 0.0, mean = 0.0;
    for (size_t i = 0; i < x.size(); ++i)
    {
        // The second stage smooths the first one's fresh output. Together they flatten the fast
        // waveform inside each pulse but let the slow pulse rate through.
        s1 = std::abs (x[i]) + (s1 - std::abs (x[i])) * a;
        s2 = s1 + (s2 - s1) * a;
        e[i] = (float) s2;
        mean += s2;
    }
    mean /= (double) e.size();
    for (auto& v : e)
        v -= (float) mean;
    return e;
}

/** The `length`-sample stretch of channel 0 inside the trimmed region that
    carries the most energy. */
std::vector<float> loudestStretch (const CatSampleSource& s, int length)
{
    // Only channel 0 is examined. The region must already have been set by the analysis, because
    // both the starting point and the limit of the search come from it.
    const float* x = s.audio.getReadPointer (0);
    int best = s.regionStart;
    double bestEnergy = -1.0;
    // Windows overlap by about seven eighths: a length of 4410 moves in steps of 551. A length
    // below 8 would give a step of zero and the loop would never end.
    for (int start = s.regionStart; start + length <= s.regionEnd; start += length / 8)
    {
        double energy = 0.0;
        for (int i = start; i < start + length; ++i)
            energy += (double) x[i] * x[i];
        // Starting from -1 lets the first window win even when it is silent, and on equal energy
        // the earlier window is kept.
        if (energy > bestEnergy)
        {
            bestEnergy = energy;
            best = start;
        }
    }
    // Two pointers in the braces select the iterator-range constructor, so the samples are copied.
    // When the region is shorter than the requested length the loop never runs, and the copy
    // begins at regionStart and is cut only at the end of the audio.
    return { x + best, x + std::min (best + length, s.audio.getNumSamples()) };
}

// Signed distance: 880 against 440 gives +12, 220 against 440 gives -12. Both values must be above
// zero.
double semitonesBetween (double measured, double expected)
{
    return 12.0 * std::log2 (measured / expected);
}

// Largest absolute sample over all channels, or 0 for a buffer without channels or samples.
float peakOf (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        peak = std::max (peak, audio.getMagnitude (c, 0, audio.getNumSamples()));
    return peak;
}

// One expected cat recording. The resource name is the lookup key, the file name only labels
// failure messages, and rootHz serves both as the value handed to the loader and as the pitch the
// recording is measured against.
struct CatRow
{
    const char* resource;
    const char* file;
    float rootHz;
};

// The order is part of the check: row k is compared with engine.catSamples[k], so rows may only
// move together with the processor's slots.
const CatRow catTable[20] = {
    { "WhiskelMeow_wav", "WhiskelMeow.wav", 579.0f },   { "CatSample01_wav", "CatSample01.wav", 530.8f },
    { "CatSample02_wav", "CatSample02.wav", 879.2f },   { "CatSample03_wav", "CatSample03.wav", 94.7f },
    { "CatSample04_wav", "CatSample04.wav", 39.9f },    { "CatSample05_wav", "CatSample05.wav", 696.7f },
    { "CatSample06_wav", "CatSample06.wav", 50.8f },    { "CatSample07_wav", "CatSample07.wav", 39.9f },
    { "CatSample08_wav", "CatSample08.wav", 579.0f },   { "CatSample09_wav", "CatSample09.wav", 592.4f },
    { "CatSample10_wav", "CatSample10.wav", 605.6f },   { "CatSample11_wav", "CatSample11.wav", 928.8f },
    { "CatSample12_wav", "CatSample12.wav", 339.6f },   { "CatSample13_wav", "CatSample13.wav", 661.4f },
    { "CatSample14_wav", "CatSample14.wav", 494.9f },   { "CatSample15_wav", "CatSample15.wav", 765.8f },
    { "CatSample16_wav", "CatSample16.wav", 438.6f },   { "CatSample17_wav", "CatSample17.wav", 530.9f },
    { "CatSample18_wav", "CatSample18.wav", 734.3f },   { "CatSample19_wav", "CatSample19.wav", 440.0f },
};

// Index equals the slot in engine.oneShots. The headroom test relies on the Gyrabble clips filling
// slots 4 to 9.
const char* const oneShotTable[10] = {
    "Starbogle_wav",        "WhiskelPurr_wav",      "WhiskelEngaged_wav",      "WhiskelDisengaged_wav",
    "GyrabbleEntering_wav", "GyrabbleExiting_wav",  "GyrabbleWinning_wav",     "GyrabbleHighScore_wav",
    "GyrabbleGameOver_wav", "GyrabbleReallyWinning_wav",
};

/** One processor for the tests that only read the decoded sounds. */
ZorvelAudioProcessor& sharedProcessor()
{
    // Built on the first call and kept until the program ends, so the clips are not decoded anew
    // for each test. A test that wrote to it would change what later tests see.
    static ZorvelAudioProcessor processor;
    return processor;
}
} // namespace

//==============================================================================
TEST (CatSampleAnalysis, GainBringsThePeakTo095WithinLimits)
{
    // The expected gain is 0.95 / peak held within 0.2 to 5. A peak of 0.5 gives 1.9, while 0.1
    // would need 9.5 and stops at 5. The peaks 0.19 and 4.75 land exactly on the two limits, and
    // 10 would need 0.095 and is raised to 0.2.
    struct Case { float peak; float gain; };
    const Case cases[] = { { 0.5f, 1.9f }, { 0.1f, 5.0f }, { 0.01f, 5.0f }, { 1.0f, 0.95f }, { 0.19f, 5.0f },
                           { 0.25f, 3.8f }, { 4.75f, 0.2f }, { 10.0f, 0.2f } };

    for (const auto& c : cases)
    {
        auto s = makeSource (1, 1000, c.peak, 300, 700);
        zorvel::analyseCatSampleRegion (s);
        EXPECT_NEAR (s.gain, c.gain, 1.0e-5f) << "peak " << c.peak;
    }
}

// When there is nothing to trim by, the analysis must fall back to the whole recording at gain 1
// instead of scaling up near-silence. Three samples count as too short even though one of them is
// at 0.5.
TEST (CatSampleAnalysis, TinySilentOrClearedRecordingsKeepTheirWholeLengthAndUnityGain)
{
    struct Case { const char* what; CatSampleSource source; int length; };

    auto threeSamples = makeSource (1, 3, 0.5f, 1, 2);
    auto silent = makeSource (2, 5000, 0.0f, 0, 0);
    auto belowFloor = makeSource (1, 5000, 1.0e-7f, 100, 200);
    auto cleared = makeSource (1, 5000, 0.5f, 100, 200);
    // Clearing keeps the 5000 samples but also sets the buffer's internal "cleared" flag. The
    // all-zero source had its zeros written one by one and does not carry that flag, so the two
    // cases reach the analysis in different states.
    cleared.audio.clear();
    CatSampleSource empty;
    // Stale values on a record without audio, which the analysis has to overwrite even though it
    // has no samples to look at.
    empty.gain = 3.0f;
    empty.regionEnd = 7;

    Case cases[] = { { "3 samples", threeSamples, 3 }, { "all zero", silent, 5000 },
                     { "peak at 1e-7", belowFloor, 5000 }, { "cleared buffer", cleared, 5000 },
                     { "no audio", empty, 0 } };

    // The loop variable is a non-const reference because the analysis writes its results into the
    // source held in the table.
    for (auto& c : cases)
    {
        zorvel::analyseCatSampleRegion (c.source);
        EXPECT_EQ (c.source.regionStart, 0) << c.what;
        EXPECT_EQ (c.source.regionEnd, c.length) << c.what;
        EXPECT_EQ (c.source.gain, 1.0f) << c.what;
    }
}

TEST (CatSampleAnalysis, RegionKeeps12msAroundTheSound)
{
    // The two floor cases bracket the level that counts as sound: with a peak of 0.5, a floor of
    // 0.0085 is trimmed away while 0.0095 keeps the whole file. regionEnd is exclusive, so a
    // stretch whose last loud sample is 19999 ends at 20000 + 529. Padding that would leave the
    // file is cut, as with 100 - 529, which becomes 0, and 44000 + 529, which becomes 44100.
    struct Case
    {
        const char* what;
        int channels, length, loudStart, loudEnd;
        float floorLevel;
        double sampleRate;
        int loudChannel;
        int expectedStart, expectedEnd;
    };

    // 12 ms: 529 samples at 44.1 kHz (529.2), 576 at 48 kHz, 264 at 22.05 kHz (264.6 -> 265).
    const Case cases[] = {
        { "silence both sides", 1, 44100, 10000, 20000, 0.0f, 44100.0, -1, 10000 - 529, 20000 + 529 },
        { "sound near the start", 1, 44100, 100, 20000, 0.0f, 44100.0, -1, 0, 20000 + 529 },
        { "sound near the end", 1, 44100, 10000, 44000, 0.0f, 44100.0, -1, 10000 - 529, 44100 },
        { "sound fills everything", 1, 3000, 0, 3000, 0.0f, 44100.0, -1, 0, 3000 },
        { "floor at 1.7 % is silence", 1, 44100, 10000, 20000, 0.5f * 0.017f, 44100.0, -1, 10000 - 529, 20000 + 529 },
        { "floor at 1.9 % is sound", 1, 44100, 10000, 20000, 0.5f * 0.019f, 44100.0, -1, 0, 44100 },
        { "pad follows the sample rate", 1, 48000, 10000, 20000, 0.0f, 48000.0, -1, 10000 - 576, 20000 + 576 },
        { "odd rate rounds its pad", 1, 22050, 5000, 8000, 0.0f, 22050.0, -1, 5000 - 265, 8000 + 265 },
        { "loud only in the second channel", 2, 44100, 10000, 20000, 0.0f, 44100.0, 1, 10000 - 529, 20000 + 529 },
    };

    for (const auto& c : cases)
    {
        auto s = makeSource (c.channels, c.length, 0.5f, c.loudStart, c.loudEnd, c.floorLevel, c.sampleRate, c.loudChannel);
        zorvel::analyseCatSampleRegion (s);
        EXPECT_EQ (s.regionStart, c.expectedStart) << c.what;
        EXPECT_EQ (s.regionEnd, c.expectedEnd) << c.what;
        // The peak is 0.5 in all of these cases, so the gain stays 0.95 / 0.5 whatever the floor,
        // the sample rate or the loud channel.
        EXPECT_NEAR (s.gain, 1.9f, 1.0e-5f) << c.what;
    }
}

TEST (CatSampleAnalysis, ASingleLoudSampleAtTheVeryEndIsFound)
{
    // The forward scan stops one short of the end and then settles on the
    // last sample, so a click in the last sample still defines the region.
    auto s = makeSource (1, 2000, 0.0f, 0, 0);
    // The only non-zero sample is the last one. Its padding reaches back to 1470, while the end,
    // 2000 + 529, is cut to the file length of 2000.
    s.audio.setSample (0, 1999, 0.8f);
    zorvel::analyseCatSampleRegion (s);
    EXPECT_EQ (s.regionStart, 1999 - 529);
    EXPECT_EQ (s.regionEnd, 2000);
    EXPECT_NEAR (s.gain, 0.95f / 0.8f, 1.0e-5f);
}

//==============================================================================
TEST (EmbeddedWavDecoding, SampleRateChannelsAndFieldsAfterDecoding)
{
    // The rate cases sit on both sides of a limit: 1001 Hz is accepted as read, but 1000 Hz and
    // below is replaced by 44.1 kHz. Only the stored rate changes; the sample count stays at 300,
    // so nothing is resampled.
    struct Case { const char* what; int channels; double fileRate; double expectedRate; };
    const Case cases[] = {
        { "mono 44.1 kHz", 1, 44100.0, 44100.0 }, { "stereo 48 kHz", 2, 48000.0, 48000.0 },
        { "22.05 kHz kept", 1, 22050.0, 22050.0 }, { "1001 Hz kept", 1, 1001.0, 1001.0 },
        { "1000 Hz taken as 44.1 kHz", 1, 1000.0, 44100.0 }, { "800 Hz taken as 44.1 kHz", 2, 800.0, 44100.0 },
    };

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> audio (c.channels, 300);
        // A ramp makes each sample identify its own position: index 250 holds 0.25. The second
        // channel is scaled by -0.5, so swapped or merged channels would be noticed, for instance
        // at index 100, where it holds -0.05.
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < 300; ++i)
                audio.setSample (ch, i, 0.001f * (float) i * (ch == 0 ? 1.0f : -0.5f));
        const auto wav = makeWav (audio, c.fileRate);

        EmbeddedOneShot shot;
        // Loading must also rewind a record that was in the middle of playing.
        shot.playing = true;
        shot.position = 12.0;
        zorvel::loadEmbeddedWav (wav.getData(), wav.getSize(), shot);
        EXPECT_EQ (shot.audio.getNumChannels(), c.channels) << c.what;
        EXPECT_EQ (shot.audio.getNumSamples(), 300) << c.what;
        EXPECT_EQ (shot.sourceSampleRate, c.expectedRate) << c.what;
        EXPECT_FALSE (shot.playing) << c.what;
        EXPECT_EQ (shot.position, 0.0) << c.what;
        EXPECT_FLOAT_EQ (shot.audio.getSample (0, 250), 0.25f) << c.what;
        if (c.channels > 1)
        {
            EXPECT_FLOAT_EQ (shot.audio.getSample (1, 100), -0.05f) << c.what;
        }

        CatSampleSource source;
        // Loading resets the gain to 1 and the region to the whole file but does not analyse. The
        // ramp peaks at 0.299, so an analysis at this point would have raised the gain to about
        // 3.18.
        source.gain = 3.0f;
        zorvel::loadCatSample (wav.getData(), wav.getSize(), 440.0f, source);
        EXPECT_EQ (source.audio.getNumChannels(), c.channels) << c.what;
        EXPECT_EQ (source.sourceSampleRate, c.expectedRate) << c.what;
        EXPECT_EQ (source.regionStart, 0) << c.what;
        EXPECT_EQ (source.regionEnd, 300) << c.what;
        EXPECT_EQ (source.gain, 1.0f) << c.what;
        EXPECT_FLOAT_EQ (source.audio.getSample (0, 250), 0.25f) << c.what;
    }
}

// A failed load must not leave the previous sound behind: the audio is emptied, the rate returns
// to 44.1 kHz and the playback or region fields go back to their defaults.
TEST (EmbeddedWavDecoding, BytesThatAreNoWavLeaveEmptyResetRecords)
{
    // The text opens with the RIFF tag of a real WAV but has no valid WAVE header after it, so
    // checking the first four bytes alone would not reject it.
    const char notAWav[] = "RIFF....this is not a wave file at all";
    juce::AudioBuffer<float> none (1, 0);
    // A well-formed file with a header and no samples, which has to end in the same state as
    // unreadable bytes.
    const auto emptyWav = makeWav (none, 44100.0, 16);

    struct Case { const char* what; const void* data; size_t size; };
    const Case cases[] = { { "null data", nullptr, 0 }, { "null data with a size", nullptr, 100 },
                           { "zero size", notAWav, 0 }, { "text bytes", notAWav, sizeof (notAWav) },
                           { "WAV without samples", emptyWav.getData(), emptyWav.getSize() } };

    for (const auto& c : cases)
    {
        // Each field is filled with something other than the expected result first, so a loader
        // that returned early without resetting would fail.
        EmbeddedOneShot shot;
        shot.audio.setSize (2, 50);
        shot.sourceSampleRate = 96000.0;
        shot.playing = true;
        shot.position = 3.0;
        zorvel::loadEmbeddedWav (c.data, c.size, shot);
        EXPECT_EQ (shot.audio.getNumSamples(), 0) << c.what;
        EXPECT_EQ (shot.sourceSampleRate, 44100.0) << c.what;
        EXPECT_FALSE (shot.playing) << c.what;
        EXPECT_EQ (shot.position, 0.0) << c.what;

        CatSampleSource source;
        source.audio.setSize (1, 50);
        source.sourceSampleRate = 8000.0;
        source.regionStart = 4;
        source.regionEnd = 9;
        source.gain = 2.0f;
        zorvel::loadCatSample (c.data, c.size, 100.0f, source);
        EXPECT_EQ (source.audio.getNumSamples(), 0) << c.what;
        EXPECT_EQ (source.sourceSampleRate, 44100.0) << c.what;
        EXPECT_EQ (source.regionStart, 0) << c.what;
        EXPECT_EQ (source.regionEnd, 0) << c.what;
        EXPECT_EQ (source.gain, 1.0f) << c.what;
        // The root pitch is stored even though decoding failed, because it comes from the argument
        // and not from the file.
        EXPECT_EQ (source.rootHz, 100.0f) << c.what;
    }
}

TEST (EmbeddedWavDecoding, RootPitchIsClampedTo20To4000Hz)
{
    struct Case { float given, kept; };
    const Case cases[] = { { 5.0f, 20.0f }, { 20.0f, 20.0f }, { 39.9f, 39.9f }, { 4000.0f, 4000.0f },
                           { 9000.0f, 4000.0f }, { -50.0f, 20.0f } };
    for (const auto& c : cases)
    {
        CatSampleSource source;
        // No audio is needed here, since the root pitch is kept whether or not the data decodes.
        zorvel::loadCatSample (nullptr, 0, c.given, source);
        EXPECT_EQ (source.rootHz, c.kept) << c.given;
    }
}

//==============================================================================
TEST (CatSampleDisplay, InterpolatesTheTrimmedRegionWithGain)
{
    // A private processor, because the test replaces a slot's audio, region and gain.
    ZorvelAudioProcessor p;
    auto& s = p.engine.catSamples[3]; // waveform 13

    // The 9.0 values lie outside the region 1..5 and would show at once if the display read past
    // either edge.
    s.audio.setSize (1, 8);
    const float values[8] = { 9.0f, 0.0f, 0.4f, 0.2f, -0.4f, 0.1f, 9.0f, 9.0f };
    for (int i = 0; i < 8; ++i)
        s.audio.setSample (0, i, values[i]);
    s.regionStart = 1;
    s.regionEnd = 6; // samples 1..5, span 4
    s.gain = 1.0f;

    // A position maps to regionStart + position * 4. Position 0.125 falls halfway between samples
    // 1 and 2, giving (0.0 + 0.4) / 2 = 0.2, and 0.625 falls halfway between 0.2 and -0.4, giving
    // -0.1. Positions outside 0..1 hold the nearest end of the region.
    struct Case { float position; float expected; };
    const Case cases[] = {
        { 0.0f, 0.0f },   { 0.25f, 0.4f },  { 0.125f, 0.2f }, { 0.5f, 0.2f },  { 0.625f, -0.1f },
        { 0.75f, -0.4f }, { 1.0f, 0.1f },   { -3.0f, 0.0f },  { 7.0f, 0.1f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (p.getCatSampleDisplayValue (13, c.position), c.expected, 1.0e-6f) << c.position;

    // The gain scales the interpolated value, here 0.2 * 2 = 0.4, and the result is then limited
    // to -1..1.
    s.gain = 2.0f;
    EXPECT_NEAR (p.getCatSampleDisplayValue (13, 0.125f), 0.4f, 1.0e-6f);
    s.gain = 5.0f;
    EXPECT_EQ (p.getCatSampleDisplayValue (13, 0.25f), 1.0f);   // 2.0 clamped
    EXPECT_EQ (p.getCatSampleDisplayValue (13, 0.75f), -1.0f);  // -2.0 clamped
}

TEST (CatSampleDisplay, MeansTheFirstTwoChannelsAndRepairsBadRegions)
{
    ZorvelAudioProcessor p;
    auto& s = p.engine.catSamples[0]; // waveform 10

    // The mean of the first two channels is 0.05 * i, so the last sample shows 0.15. Including the
    // third channel, which is constantly 1.0, would shift every result.
    s.audio.setSize (3, 4);
    for (int i = 0; i < 4; ++i)
    {
        s.audio.setSample (0, i, 0.2f * (float) i);
        s.audio.setSample (1, i, -0.1f * (float) i);
        s.audio.setSample (2, i, 1.0f); // never shown
    }
    s.gain = 1.0f;

    // The region is repaired when it is read. Start 2 with end 1 is taken as 2..4, so position 1
    // shows sample 3. Start -7 becomes 0, and position 0.5 then lies at sample 1.5, which is
    // 0.075. A start past the file leaves only the last sample, whatever the position.
    struct Case { const char* what; int start, end; float position, expected; };
    const Case cases[] = {
        { "whole region", 0, 4, 1.0f, 0.15f },
        { "whole region, start", 0, 4, 0.0f, 0.0f },
        { "end before start means to the end", 2, 1, 1.0f, 0.15f },
        { "end past the file is cut", 0, 99, 1.0f, 0.15f },
        { "start below zero is 0", -7, 4, 0.5f, 0.075f },
        { "start past the file is the last sample", 20, 30, 0.3f, 0.15f },
    };
    for (const auto& c : cases)
    {
        s.regionStart = c.start;
        s.regionEnd = c.end;
        EXPECT_NEAR (p.getCatSampleDisplayValue (10, c.position), c.expected, 1.0e-6f) << c.what;
    }
}

TEST (CatSampleDisplay, OutsideTheCatWaveformsOrWithoutAudioGivesZero)
{
    auto& p = sharedProcessor();
    // The first and last slots must hold audio, or the zeros expected just outside the range could
    // come from empty slots instead of the index check.
    ASSERT_GT (p.engine.catSamples[0].audio.getNumSamples(), 0);
    ASSERT_GT (p.engine.catSamples[19].audio.getNumSamples(), 0);

    // Indices 9 and 30 are the direct neighbours of the valid range 10..29. The smallest int is
    // included because subtracting 10 from it before checking the range would overflow.
    for (const int index : { 9, 30, -1, 0, 100, std::numeric_limits<int>::min() })
        for (const float position : { 0.0f, 0.3f, 1.0f })
            EXPECT_EQ (p.getCatSampleDisplayValue (index, position), 0.0f) << index;

    // Some point of the loudest part of every real recording shows as non-zero.
    for (int index = 10; index <= 29; ++index)
    {
        // The 201 evenly spaced points can miss the exact peak, so the bar of 0.1 is set well
        // below what the gain normally aims for.
        float largest = 0.0f;
        for (int k = 0; k <= 200; ++k)
            largest = std::max (largest, std::abs (p.getCatSampleDisplayValue (index, (float) k / 200.0f)));
        EXPECT_GT (largest, 0.1f) << index;
    }

    // A single sample gives zero even though it holds 0.5, since the display needs at least two
    // samples to draw a line between.
    ZorvelAudioProcessor q;
    q.engine.catSamples[5].audio.setSize (1, 1);
    q.engine.catSamples[5].audio.setSample (0, 0, 0.5f);
    q.engine.catSamples[6].audio.setSize (0, 0);
    EXPECT_EQ (q.getCatSampleDisplayValue (15, 0.0f), 0.0f); // one sample only
    EXPECT_EQ (q.getCatSampleDisplayValue (16, 0.5f), 0.0f); // empty
}

//==============================================================================
TEST (EmbeddedResources, NamedLookupsCoverTheWholeTable)
{
    // The count is the sum of the kinds listed further down: 3 + 1 + 6 + 30 + 10 + 36 + 35 = 121.
    // Adding or removing a resource means updating this number, the size of the name set and the
    // entry for its kind.
    ASSERT_EQ (BinaryData::namedResourceListSize, 121);

    // Set to -1 before each lookup, so that reading 0 afterwards proves the lookup wrote the size
    // itself when it found nothing.
    int size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("NotAResource_wav", size), nullptr);
    EXPECT_EQ (size, 0);
    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);
    size = -1;
    EXPECT_EQ (BinaryData::getNamedResource ("CatSample01.wav", size), nullptr); // the file name is no resource name
    EXPECT_EQ (size, 0);

    size = -1;
    // This compares addresses, not contents: the lookup has to return the very array that the
    // named constant refers to.
    EXPECT_EQ (BinaryData::getNamedResource ("CatSample01_wav", size), BinaryData::CatSample01_wav);
    EXPECT_EQ (size, BinaryData::CatSample01_wavSize);
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("CatSample01_wav"), "CatSample01.wav");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("NotAResource_wav"), nullptr);

    std::map<juce::String, int> kinds;
    std::set<juce::String> names;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);
        const juce::String file (BinaryData::originalFilenames[i]);
        // A set drops duplicates, so its final size of 121 shows that no two files ended up with
        // the same resource name.
        names.insert (name);
        // Resource names are the file names with dots turned into underscores, so CatHead.svg
        // becomes CatHead_svg.
        EXPECT_EQ (name, file.replaceCharacter ('.', '_')) << file;
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (name.toRawUTF8()), file.toRawUTF8());

        int bytes = 0;
        EXPECT_NE (BinaryData::getNamedResource (name.toRawUTF8(), bytes), nullptr) << name;
        EXPECT_GT (bytes, 0) << name;
        ++kinds[file.fromLastOccurrenceOf (".", false, false)];
    }
    EXPECT_EQ (names.size(), 121u);

    // Comparing whole maps also catches an extension nobody expected. The 30 WAV files are the 20
    // cat recordings and the 10 one-shots of the tables above.
    const std::map<juce::String, int> expected { { "png", 3 }, { "jpg", 1 }, { "svg", 6 }, { "wav", 30 },
                                                 { "zrvel", 10 }, { "wskl", 34 + 2 }, { "gyrb", 34 + 1 } };
    EXPECT_EQ (kinds, expected);

    for (const auto* file : { "ZorvBackground.png", "WhiskelBackground.png", "GyrabbleMaxBackground.png",
                              "GyrabbleAbout.jpg", "CatHead.svg", "ExportDrag.svg", "NavLeft.svg", "NavRight.svg",
                              "NoDrop.svg", "Paw.svg", "WhiskelInit.wskl", "GyrabbleInit.wskl", "GyrabbleManualInit.gyrb" })
        EXPECT_EQ (names.count (juce::String (file).replaceCharacter ('.', '_')), 1u) << file;
}

// Decodes each clip a second time from its named resource and compares it with what the processor
// holds, so a clip in the wrong slot or one that failed to load is noticed.
TEST (EmbeddedResources, ProcessorDecodesEveryClipInSlotOrder)
{
    auto& p = sharedProcessor();

    for (size_t slot = 0; slot < 10; ++slot)
    {
        int bytes = 0;
        const auto* data = BinaryData::getNamedResource (oneShotTable[slot], bytes);
        ASSERT_NE (data, nullptr) << oneShotTable[slot];
        EmbeddedOneShot reference;
        zorvel::loadEmbeddedWav (data, (size_t) bytes, reference);

        const auto& shot = p.engine.oneShots[slot];
        // A failed decode also reports 44.1 kHz, so the rate check further down means something
        // only together with this one.
        EXPECT_GT (shot.audio.getNumSamples(), 0) << oneShotTable[slot];
        EXPECT_EQ (shot.audio.getNumSamples(), reference.audio.getNumSamples()) << oneShotTable[slot];
        EXPECT_EQ (shot.sourceSampleRate, 44100.0) << oneShotTable[slot];
        EXPECT_FALSE (shot.playing);
        EXPECT_LE (shot.audio.getNumSamples() / shot.sourceSampleRate, 3.0) << oneShotTable[slot];
        EXPECT_GT (peakOf (shot.audio), 0.1f) << oneShotTable[slot];
    }

    for (size_t k = 0; k < 20; ++k)
    {
        int bytes = 0;
        const auto* data = BinaryData::getNamedResource (catTable[k].resource, bytes);
        ASSERT_NE (data, nullptr) << catTable[k].resource;
        // The reference repeats both steps in order. Loading after the analysis would reset the
        // region and gain to their whole-file values.
        CatSampleSource reference;
        zorvel::loadCatSample (data, (size_t) bytes, catTable[k].rootHz, reference);
        zorvel::analyseCatSampleRegion (reference);

        const auto& s = p.engine.catSamples[k];
        EXPECT_EQ (s.audio.getNumSamples(), reference.audio.getNumSamples()) << catTable[k].file;
        // The root pitch alone cannot reveal a swap, as 579.0 and 39.9 each appear twice in the
        // table, so the length, region and gain are compared too. Exact equality is fine because
        // the same steps run on the same bytes.
        EXPECT_EQ (s.rootHz, catTable[k].rootHz) << catTable[k].file;
        EXPECT_EQ (s.regionStart, reference.regionStart) << catTable[k].file;
        EXPECT_EQ (s.regionEnd, reference.regionEnd) << catTable[k].file;
        EXPECT_EQ (s.gain, reference.gain) << catTable[k].file;
        EXPECT_EQ (s.sourceSampleRate, 44100.0) << catTable[k].file;
    }
}

TEST (EmbeddedResources, GameClipsLeaveHeadroomForTheUnlimitedPath)
{
    // Voice-overs and score sounds are mixed after the limiter.
    auto& p = sharedProcessor();
    // A linear gain of about 0.501, so two such clips at their peaks together reach roughly full
    // scale.
    const float minus6dB = juce::Decibels::decibelsToGain (-6.0f);
    for (size_t slot = 4; slot < 10; ++slot)
        EXPECT_LE (peakOf (p.engine.oneShots[slot].audio), minus6dB) << oneShotTable[slot];
}

TEST (EmbeddedResources, CatRecordingsHaveQuietEdgesAndSoundAtTheirRootPitch)
{
    auto& p = sharedProcessor();

    for (size_t k = 0; k < 20; ++k)
    {
        const auto& s = p.engine.catSamples[k];
        const auto& row = catTable[k];
        const int length = s.audio.getNumSamples();
        const double seconds = length / s.sourceSampleRate;
        ASSERT_GT (length, 0) << row.file;
        EXPECT_GE (seconds, 0.6) << row.file;
        EXPECT_LE (seconds, 2.6) << row.file;

        // Room tone before and after the call: the trimming has work to do.
        EXPECT_GT (s.regionStart, (int) (0.1 * s.sourceSampleRate)) << row.file;
        // Since regionStart already includes 12 ms of padding, a start beyond 4410 means that the
        // first audible sample comes after 4939 at 44.1 kHz. The end is held to the same distance.
        EXPECT_LT (s.regionEnd, length - (int) (0.1 * s.sourceSampleRate)) << row.file;
        const float peak = peakOf (s.audio);
        const int edge = (int) (0.1 * s.sourceSampleRate);
        // The edges stay below 1 % of the peak, under the 1.7 % that the analysis still treats as
        // silence, so room tone alone cannot widen the region.
        EXPECT_LT (s.audio.getMagnitude (0, 0, edge), 0.01f * peak) << row.file;
        EXPECT_LT (s.audio.getMagnitude (0, length - edge, edge), 0.01f * peak) << row.file;
        EXPECT_GT (s.audio.getMagnitude (0, 0, edge), 0.0f) << row.file << ": room tone, not digital silence";
        EXPECT_NEAR (s.gain, juce::jlimit (0.2f, 5.0f, 0.95f / peak), 1.0e-6f) << row.file;

        // Pitch over the loudest stretch: the fundamental of a meow, the pulse
        // rate of a purr.
        const bool purr = row.rootHz < 120.0f;
        // Purrs need the longer stretch because of their long periods. For 39.9 Hz the search
        // reaches lag 3317, and 0.1 s would leave a window of only 1093 samples, under half that
        // lag, so yinPitch would return 0. With 0.3 s about 9900 samples remain.
        auto stretch = loudestStretch (s, (int) ((purr ? 0.3 : 0.1) * s.sourceSampleRate));
        if (purr)
            stretch = pulseEnvelope (stretch, s.sourceSampleRate);
        // The search spans a factor of three either way, 146.7 to 1320 Hz for a root of 440, so a
        // recording an octave off is measured as such and fails, instead of being forced near the
        // expected value.
        const double measured = yinPitch (stretch, s.sourceSampleRate, row.rootHz / 3.0, row.rootHz * 3.0);
        ASSERT_GT (measured, 0.0) << row.file;
        // One semitone is about 6 %: for a root of 440 Hz the measured pitch has to lie between
        // roughly 415 and 466 Hz.
        EXPECT_LT (std::abs (semitonesBetween (measured, row.rootHz)), 1.0)
            << row.file << ": measured " << measured << " Hz, root " << row.rootHz << " Hz";
    }
}

TEST (EmbeddedResources, PicturesAndIconsDecode)
{
    // A width of 0 means that the picture only has to decode and its size is not compared.
    struct Picture { const char* name; int width, height; };
    const Picture pictures[] = { { "ZorvBackground_png", 1410, 708 }, { "WhiskelBackground_png", 1410, 708 },
                                 { "GyrabbleMaxBackground_png", 1410, 708 }, { "GyrabbleAbout_jpg", 0, 0 } };
    for (const auto& pic : pictures)
    {
        int bytes = 0;
        const auto* data = BinaryData::getNamedResource (pic.name, bytes);
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t) bytes);
        ASSERT_TRUE (image.isValid()) << pic.name;
        if (pic.width > 0)
        {
            EXPECT_EQ (image.getWidth(), pic.width) << pic.name;
            EXPECT_EQ (image.getHeight(), pic.height) << pic.name;
        }
    }

    for (const auto* icon : { "ExportDrag_svg", "NavLeft_svg", "NavRight_svg", "NoDrop_svg", "Paw_svg", "CatHead_svg" })
    {
        int bytes = 0;
        const auto* data = BinaryData::getNamedResource (icon, bytes);
        auto drawable = juce::Drawable::createFromImageData (data, (size_t) bytes);
        ASSERT_NE (drawable, nullptr) << icon;
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << icon;

        // Everything is drawn in the two colours the interface swaps for its accent.
        auto probe = drawable->createCopy();
        // replaceColour reports whether it found the colour, and one hit of the two is enough. It
        // works on a copy, so the drawable itself keeps its colours.
        const bool black = probe->replaceColour (juce::Colour (0xff000000), juce::Colours::red);
        const bool grey = probe->replaceColour (juce::Colour (0xff292d32), juce::Colours::red);
        EXPECT_TRUE (black || grey) << icon;
    }
}

TEST (EmbeddedResources, CatHeadHasItsEyeHolesWhereTheKnobDrawsEyes)
{
    auto head = juce::Drawable::createFromImageData (BinaryData::CatHead_svg, (size_t) BinaryData::CatHead_svgSize);
    ASSERT_NE (head, nullptr);

    // The silhouette fills its 121.6 square, so fitting it into a square puts
    // the eye holes at the same fractions of the side.
    const auto bounds = head->getDrawableBounds();
    // The alpha probes below convert drawing units to pixels with a plain factor, which holds only
    // if the drawing starts at the origin and fills the square.
    EXPECT_NEAR (bounds.getX(), 0.0f, 0.5f);
    EXPECT_NEAR (bounds.getY(), 0.0f, 0.5f);
    EXPECT_NEAR (bounds.getWidth(), 121.6f, 0.5f);
    EXPECT_NEAR (bounds.getHeight(), 121.6f, 0.5f);

    const int side = 608; // 5 pixels per unit
    // The image starts fully transparent, so an alpha of 0 later means that nothing was painted at
    // that pixel.
    juce::Image image (juce::Image::ARGB, side, side, true);
    {
        // The inner scope ends the Graphics object before any pixel is read, so the drawing is
        // finished by then.
        juce::Graphics g (image);
        head->drawWithin (g, juce::Rectangle<float> (0.0f, 0.0f, (float) side, (float) side),
                          juce::RectanglePlacement::centred, 1.0f);
    }
    // Takes drawing units and scales them by 608 / 121.6 = 5, so the point (60.8, 100) is read at
    // pixel (304, 500).
    const auto alphaAt = [&] (float x, float y)
    { return image.getPixelAt (juce::roundToInt (x * side / 121.6f), juce::roundToInt (y * side / 121.6f)).getAlpha(); };

    // The eye centres lie 22.2 units either side of the middle at 60.8. Probing 6 and 13 units to
    // the right pins the edge of each hole between those distances, so a hole that is missing,
    // moved far or much too wide fails.
    for (const float eyeX : { 38.6f, 83.0f })
    {
        EXPECT_EQ (alphaAt (eyeX, 72.5f), 0) << "eye centre " << eyeX;
        EXPECT_EQ (alphaAt (eyeX + 6.0f, 72.5f), 0) << "inside the eye " << eyeX;
        EXPECT_EQ (alphaAt (eyeX + 13.0f, 72.5f), 255) << "just beside the eye " << eyeX;
    }
    EXPECT_EQ (alphaAt (60.8f, 100.0f), 255); // chin
    EXPECT_EQ (alphaAt (60.8f, 3.0f), 0);     // between the ears
    EXPECT_EQ (alphaAt (2.0f, 2.0f), 0);      // corner
}
