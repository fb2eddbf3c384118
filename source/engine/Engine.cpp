/*
 * Turns pending requests, MIDI and parameters into one block of audio on top of the DropRenderer
 * steps. prepare() fixes the rate and clears all playback state before the first process().
 * process() serves the requests in a fixed order (stop, reset, audition, voice-over, score sound,
 * cues), refreshes settings and plan, then either returns early when idle or calls renderRange()
 * for the stretches between MIDI events. After a stop or reset, stopFlushPending makes
 * renderRange() replace the rendered voices with the last output fading away, until a new voice or
 * voice-over ends that state early.
 */
#include "engine/Engine.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <tuple>

namespace
{
constexpr float idleThreshold = 1.58489329e-5f; // -96 dBFS
// Indexed by slot: 0 to 3 join before the output gain and limiter, 4 to 9 are added after them.
constexpr float cueGains[] = { 0.20597f, 1.0f, 1.0f, 1.0f, 0.7079458f, 0.7079458f, 1.0f, 1.0f, 1.0f, 1.0f };

static_assert (std::size (cueGains) == std::tuple_size<decltype (zorvel::Engine::oneShots)>::value, "a gain for every clip");

/** Adds the next sample of a playing one-shot to the two output channels (one when mono). */
void playOneShot (zorvel::EmbeddedOneShot& shot, float gain, double engineRate, int outputChannels, float& c0, float& c1) noexcept
{
    if (! shot.playing)
        return;

    const int length = shot.audio.getNumSamples();
    const int clipChannels = shot.audio.getNumChannels();
    if (length < 1 || clipChannels < 1)
        return;

    const auto j = (int) shot.position;
    // Interpolation needs the sample after j, so the clip ends once j reaches the last sample.
    if (j + 1 >= length)
    {
        shot.playing = false;
        return;
    }

    const auto frac = (float) (shot.position - (double) j);
    auto sampleOf = [&] (int channel)
    {
        // A mono clip feeds both outputs from its one channel.
        const float* data = shot.audio.getReadPointer (std::min (channel, clipChannels - 1));
        return (data[j] + (data[j + 1] - data[j]) * frac) * gain;
    };

    c0 += sampleOf (0);
    if (outputChannels > 1)
        c1 += sampleOf (1);

    // Resamples by stepping: a 44100 Hz clip at an engine rate of 48000 Hz moves on by 0.91875
    // samples per frame.
    shot.position += shot.sourceSampleRate / engineRate;
}
} // namespace

namespace zorvel
{
//==============================================================================
void Engine::beginVoiceFade (Voice& voice) noexcept
{
    // A voice already fading keeps its progress; setting fadePosition back to 0 would start its
    // fade over.
    if (! voice.active || voice.fadingOut)
        return;

    voice.fadingOut = true;
    voice.fadeLength = std::max<juce::int64> (1, std::llround ((double) 0.012f * shared.engineSampleRate.load (std::memory_order_relaxed)));
    voice.fadePosition = 0;
}

//==============================================================================
void Engine::prepare (double sampleRate)
{
    const double sr = sampleRate >= 8000.0 ? sampleRate : 8000.0; // NaN fails the test too
    shared.engineSampleRate.store (sr, std::memory_order_relaxed);

    for (auto& shot : oneShots)
    {
        shot.playing = false;
        shot.position = 0.0;
    }

    activeVoiceOverKind = 0;
    shared.voiceOverPlaying.store (false, std::memory_order_relaxed);
    // The request numbers and lastHandledVoiceOverId return to 0 together. If the handled number
    // stayed at 7, say, a new request numbered 3 would count as already served.
    shared.requestCounter.store (0);
    shared.stopRequestId.store (0);
    shared.voiceOverRequestId.store (0);
    shared.voiceOverRequestKind.store (0);
    shared.scoreSoundRequest.store (0);
    lastHandledVoiceOverId = 0;
    shared.finishedVoiceOverId.store (0, std::memory_order_relaxed);
    playingEnterVoiceOverId = 0;

    // Zero makes the first block read the tempo at once.
    tempoPollCountdown = 0;
    stopFadeRemaining = stopFadeLength = 0;
    heldOutput[0] = heldOutput[1] = lastOutput[0] = lastOutput[1] = 0.0f;
    voiceRandomState = 0x6d2b79f5;

    // A parameter without a live value falls back to its default, so the output stage starts at a
    // defined gain, amount and mode.
    auto cached = [this] (Param p)
    {
        const auto* v = shared.rawParameters[(size_t) p];
        return v != nullptr ? v->load (std::memory_order_relaxed) : (float) parameterInfo (p).defaultValue;
    };

    DropRenderer::prepare (sr, cached (Param::outputGain), cached (Param::limiterAmount),
                           juce::roundToInt (cached (Param::limiterMode)));

    effectsFlushed = false;
    quietSampleCount = 0;
    stopFlushPending = false;
}

//==============================================================================
void Engine::process (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, juce::AudioPlayHead* playHead) noexcept ZORVEL_NONBLOCKING
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();

    const int numSamples = buffer.getNumSamples();
    const double sr = shared.engineSampleRate.load (std::memory_order_relaxed);
    const int stopFadeSamples = std::max (1, juce::roundToInt (0.01 * sr));

    // Tempo, polled every 20 ms of audio.
    if (tempoPollCountdown <= 0)
    {
        // Starts from the stored tempo, so without a playhead, or with one that reports no tempo,
        // the last value stays in force.
        double candidate = shared.hostBpm.load (std::memory_order_relaxed);
        if (auto* head = playHead)
            if (const auto position = head->getPosition())
                if (const auto bpm = position->getBpm())
                    candidate = *bpm;

        if (! (std::isfinite (candidate) && candidate > 0.0))
            candidate = 120.0;

        shared.hostBpm.store (juce::jlimit (20.0, 400.0, candidate), std::memory_order_relaxed);
        // Counted in samples and checked once per block: at 48000 Hz the count is 960, so blocks
        // of 512 read the tempo every second block.
        tempoPollCountdown = std::max<juce::int64> (1, std::llround (0.02 * sr));
    }
    tempoPollCountdown -= numSamples;
    const double bpm = shared.hostBpm.load (std::memory_order_relaxed);

    // Whatever can lead to new sound calls this, because effectsFlushed lets a block at the cat
    // level skip rendering.
    auto wake = [this]
    {
        effectsFlushed = false;
        quietSampleCount = 0;
    };

    // Holding the last frame sent out lets the fade begin at the level just heard, so the cut to
    // the held value makes no step.
    auto armHeldFade = [this, stopFadeSamples]
    {
        stopFlushPending = true;
        stopFadeLength = stopFadeRemaining = stopFadeSamples;
        heldOutput[0] = lastOutput[0];
        heldOutput[1] = lastOutput[1];
    };

    // Ends a stop early for a new sound. The effects are flushed here because renderRange() will
    // no longer get to do it at the end of the fade.
    auto endPendingStop = [this]
    {
        postFx.flush();
        stopFlushPending = false;
        stopFadeRemaining = stopFadeLength = 0;
    };

    // Restarts the clip from its beginning and tells whether it plays; an empty clip stays off.
    auto startShot = [this] (int slot)
    {
        oneShots[(size_t) slot].position = 0.0;
        oneShots[(size_t) slot].playing = oneShots[(size_t) slot].audio.getNumSamples() > 0;
        return oneShots[(size_t) slot].playing;
    };

    auto stopShots = [this] (int first, int last)
    {
        for (int k = first; k <= last; ++k)
            oneShots[(size_t) k].playing = false;
    };

    // Stop: fade the voices, hold and fade the last output, drop every cue.
    if (shared.stopRequested.exchange (false))
    {
        wake();
        beginVoiceFade (activeVoice);
        beginVoiceFade (tailVoice);
        armHeldFade();
        // Cues requested but not yet started are dropped as well, or the loop further down would
        // start them in this same block.
        for (auto& r : shared.oneShotRequests)
            r.store (false);
        stopShots (0, 9);
        shared.scoreSoundRequest.store (0);
        activeVoiceOverKind = 0;
        shared.voiceOverPlaying.store (false, std::memory_order_relaxed);
        playingEnterVoiceOverId = 0;
    }

    // Reset after a level switch: silence the voices at once and flush everything.
    if (shared.resetRequested.exchange (false))
    {
        // The voices vanish without a fade here; the held output armed below covers the gap.
        resetVoices();
        postFx.flush();
        modState.reset();
        wake();
        armHeldFade();
    }

    if (shared.auditionRequested.exchange (false))
    {
        wake();
        if (stopFlushPending)
            endPendingStop();
        // Both fades begin before startVoice(), which moves a sounding active voice to the tail
        // with its fade already running.
        beginVoiceFade (activeVoice);
        beginVoiceFade (tailVoice);
        startVoice (60, 1.0f);
    }

    // Voice-overs: a stop numbered after the request cancels it.
    const auto voiceOverId = shared.voiceOverRequestId.load (std::memory_order_acquire);
    if (voiceOverId > lastHandledVoiceOverId)
    {
        // Marked as handled even if a stop cancels it, so the next block does not look at it
        // again. Request 5 with stop 6 is dropped; request 5 with stop 4 plays.
        lastHandledVoiceOverId = voiceOverId;
        if (voiceOverId > shared.stopRequestId.load())
        {
            if (stopFlushPending || stopFadeRemaining > 0)
            {
                endPendingStop();
                // The held output is cut off here, so a stop in the next moment must not pick up
                // its old level.
                lastOutput[0] = lastOutput[1] = 0.0f;
            }
            wake();
            // Slots 4 to 9 share one turn: a voice-over silences the other voice-over and the
            // score sounds.
            stopShots (4, 9);

            const int kind = shared.voiceOverRequestKind.load();
            if (kind == 1)
            {
                const bool plays = startShot (4);
                playingEnterVoiceOverId = voiceOverId;
                activeVoiceOverKind = plays ? 1 : 0;
                shared.voiceOverPlaying.store (plays, std::memory_order_relaxed);
                // An empty clip is reported as finished right away, since renderRange() reports
                // only clips that were playing. Kind 2 never reports through this number.
                if (! plays)
                    shared.finishedVoiceOverId.store (voiceOverId, std::memory_order_relaxed);
            }
            else if (kind == 2)
            {
                const bool plays = startShot (5);
                activeVoiceOverKind = plays ? 2 : 0;
                shared.voiceOverPlaying.store (plays, std::memory_order_relaxed);
                playingEnterVoiceOverId = 0;
            }
        }
    }

    if (const int k = shared.scoreSoundRequest.exchange (0); k != 0)
    {
        wake();
        stopShots (6, 9);
        // Requests 1 to 4 play slots 6 to 9, so 3 plays slot 8. Other non-zero values only silence
        // the score sounds.
        if (k >= 1 && k <= 4)
            startShot (5 + k);
    }

    for (int k = 0; k < 4; ++k)
    {
        // The exchange comes first so that a request for an empty clip is used up too and does not
        // linger.
        if (! shared.oneShotRequests[(size_t) k].exchange (false) || oneShots[(size_t) k].audio.getNumSamples() == 0)
            continue;

        wake();
        startShot (k);
        // Cues 2 and 3 exclude each other. If both are requested in one block, 3 wins because it
        // is served later.
        if (k == 2) stopShots (3, 3);
        if (k == 3) stopShots (2, 2);
    }

    // The snapshot: worked out again only when a parameter, the level, the rate or the tempo moved.
    shared.readParameterSnapshot (nextSnapshot);
    if (! settingsValid || ! nextSnapshot.sameAs (snapshot))
    {
        snapshot = nextSnapshot;
        blockSettings = renderSettingsFrom (snapshot);
        settingsValid = true;
    }
    const RenderSettings& settings = blockSettings;
    if (settings.whiskelModeActive != lastBlockWhiskelMode)
    {
        // Leaving the cat level clears the effects and modulation, so a later return does not
        // bring back old echoes.
        if (! settings.whiskelModeActive)
        {
            postFx.flush();
            modState.reset();
        }
        wake();
        lastBlockWhiskelMode = settings.whiskelModeActive;
    }

    followOutputSettings (settings, sr);
    // The plan has to be in place before the idle path below advances the modulation with it, and
    // before any frame is rendered.
    planBlock (settings, sr, bpm);

    // Any MIDI event counts, even one that starts no voice. The test runs again after rendering,
    // when voices and clips may have ended.
    auto somethingSounds = [this, &midi]
    {
        if (activeVoice.active || tailVoice.active || midi.getNumEvents() > 0 || declickActive || stopFlushPending)
            return true;
        for (const auto& shot : oneShots)
            if (shot.playing)
                return true;
        return false;
    };

    // With nothing audible the gain can jump instead of gliding, so the next sound starts at the
    // set level, and a later stop has no stale output to hold.
    auto settleRamps = [this, &settings]
    {
        settleOutputStage (settings.limiterMode);
        lastOutput[0] = lastOutput[1] = 0.0f;
    };

    const bool cat = settings.whiskelModeActive;
    // At the cat level with nothing sounding and the effects not yet flushed, none of these
    // branches applies and the block is rendered, so that the effect tails ring out.
    if (somethingSounds())
    {
        if (cat)
            wake();
    }
    else if (! cat && stopFadeRemaining <= 0)
    {
        settleRamps(); // quiet: the buffer stays cleared
        return;
    }
    else if (cat && stopFadeRemaining <= 0 && effectsFlushed)
    {
        // Idle: keep the free-running modulation and effect phases moving, render nothing.
        for (int i = 0; i < numSamples; ++i)
            advanceModulation();
        advancePostFxIdle (postFx, settings, modulationFrame, numSamples, sr, bpm);
        settleRamps();
        return;
    }
    else if (cat && stopFadeRemaining > 0)
    {
        wake();
    }

    // Render, split at the MIDI events.
    float blockPeak = 0.0f;
    int cursor = 0;
    for (const auto metadata : midi)
    {
        // Events at 100 and 300 in a block of 512 give the ranges 0 to 100, 100 to 300 and 300 to
        // 512. A position beyond the block is clamped to its end, and one behind the cursor takes
        // effect at the cursor.
        const int position = juce::jlimit (0, numSamples, metadata.samplePosition);
        if (position > cursor)
            renderRange (cursor, position, buffer, settings, blockPeak);
        cursor = std::max (cursor, position);

        const auto* data = metadata.data;
        if (metadata.numBytes < 3)
            continue;

        // Dropping the low four bits accepts every MIDI channel: 0x93 counts as 0x90.
        const int status = data[0] & 0xf0;
        // Note-offs, including note-ons with velocity 0, match neither branch, so releasing a key
        // does not fade the voice.
        if (status == 0x90 && data[2] > 0)
            startVoice (data[1], (float) data[2] * (1.0f / 127.0f));
        else if (status == 0xb0 && (data[1] == 123 || data[1] == 120))
        {
            // Controllers 120 (all sound off) and 123 (all notes off) both fade the voices instead
            // of cutting them.
            beginVoiceFade (activeVoice);
            beginVoiceFade (tailVoice);
        }
    }
    if (cursor < numSamples)
        renderRange (cursor, numSamples, buffer, settings, blockPeak);

    // Idle detector: three seconds below -96 dBFS at the cat level flush the effects.
    if (! cat || somethingSounds() || stopFadeRemaining > 0 || blockPeak > idleThreshold)
    {
        wake();
        return;
    }

    quietSampleCount += numSamples;
    // At 48000 Hz this is 144000 samples, reached with blocks of 512 in the 282nd quiet block in a
    // row; any louder block starts the count again.
    const auto idleDelay = std::max<juce::int64> (1, std::llround (3.0 * sr));
    if (! effectsFlushed && quietSampleCount >= idleDelay)
    {
        postFx.clearSignalHistory();
        effectsFlushed = true;
        quietSampleCount = idleDelay;
    }
}

//==============================================================================
void Engine::renderRange (int start, int end, juce::AudioBuffer<float>& buffer, const RenderSettings& settings,
                          float& blockPeak) noexcept
{
    const double sr = shared.engineSampleRate.load (std::memory_order_relaxed);
    const int numChannels = buffer.getNumChannels();
    // Only a one-channel buffer is rendered as mono; further channels beyond two receive the left
    // signal in the loop below.
    const int virtualChannels = numChannels == 1 ? 1 : 2;
    auto* const* channels = buffer.getArrayOfWritePointers();

    // Clips only stop inside a range, so once none of a group plays it is skipped.
    const auto anyPlaying = [this] (int first, int last)
    {
        for (int k = first; k <= last; ++k)
            if (oneShots[(size_t) k].playing)
                return true;
        return false;
    };
    bool cuesPlaying = anyPlaying (0, 3);
    bool clipsPlaying = anyPlaying (4, 9);

    float left[maxChunk], right[maxChunk], outputModulation[maxChunk];

    for (int i = start; i < end;)
    {
        // While a stop or reset is pending, frame by frame: the effects are bypassed until the
        // voices have gone, and the held output fades. Otherwise a run of frames at once.
        const int n = stopFlushPending ? 1 : std::min (end - i, maxChunk);

        if (stopFlushPending)
        {
            // The voices keep rendering although their sound is replaced further down, because
            // their fades must run to the end before the effects are flushed.
            const ModulationFrame& frame = renderVoices (settings, catSamples, sr, left[0]);
            right[0] = left[0];
            outputModulation[0] = frame.amount[modOutput];

            // Both parts must be over: at 48000 Hz a voice fade of 576 frames can outlast the held
            // output's 480, and the frames between are silent.
            if (! activeVoice.active && ! tailVoice.active && ! declickActive && stopFadeRemaining <= 0)
            {
                postFx.flush();
                stopFlushPending = false;
            }
        }
        else
        {
            renderSources (settings, catSamples, sr, left, right, outputModulation, n);
        }

        for (int k = 0; k < n; ++k)
        {
            // Measured before the cues and the output gain, so a low gain setting does not make
            // ringing effects look quiet.
            if (settings.whiskelModeActive && ! stopFlushPending)
                blockPeak = std::max ({ blockPeak, std::abs (left[k]), std::abs (right[k]) });

            // Cue sounds join before the gain and the limiter.
            if (cuesPlaying)
            {
                for (int c = 0; c < 4; ++c)
                    playOneShot (oneShots[(size_t) c], cueGains[c], sr, virtualChannels, left[k], right[k]);
                cuesPlaying = anyPlaying (0, 3);
            }
        }

        renderOutputStage (left, right, outputModulation, virtualChannels, sr, n);

        // Nothing left to add or replace: the frames go straight out.
        if (! stopFlushPending && ! clipsPlaying && activeVoiceOverKind == 0 && numChannels == 2)
        {
            std::copy (left, left + n, channels[0] + i);
            std::copy (right, right + n, channels[1] + i);
            // The last frame is kept on this path too, since a stop in the next block takes its
            // held level from here.
            lastOutput[0] = left[n - 1];
            lastOutput[1] = right[n - 1];
            i += n;
            continue;
        }

        for (int k = 0; k < n; ++k)
        {
            // A stop or reset replaces everything above with the held, fading output.
            if (stopFlushPending)
            {
                // The held level is over but voices are still fading unheard, so silence goes out.
                if (stopFadeRemaining <= 0)
                {
                    left[k] = right[k] = 0.0f;
                }
                else
                {
                    // A half cosine from 1 to 0: with length 480, 480 remaining gives e = 1 and
                    // 240 remaining gives 0.5. The held value has already passed the gain and
                    // limiter, so it is used as it is.
                    const float p = 1.0f - (float) stopFadeRemaining / (float) std::max (stopFadeLength, 1);
                    const float e = p < 0.0f ? 1.0f : 0.5f * std::cos (juce::MathConstants<float>::pi * std::min (p, 1.0f)) + 0.5f;
                    left[k] = heldOutput[0] * e;
                    right[k] = heldOutput[1] * e;
                    --stopFadeRemaining;
                }
            }

            // Game clips come last and pass neither gain nor limiter.
            float c0 = left[k];
            float c1 = virtualChannels > 1 ? right[k] : left[k];
            if (clipsPlaying)
            {
                for (int c = 4; c < 10; ++c)
                    playOneShot (oneShots[(size_t) c], cueGains[c], sr, virtualChannels, c0, c1);
                clipsPlaying = anyPlaying (4, 9);
            }
            // In mono playOneShot() adds to c0 only, so the right side is copied afterwards.
            if (virtualChannels == 1)
                c1 = c0;

            // The end of a voice-over is noticed here, after the clips were mixed. This is why the
            // direct copy above is barred while activeVoiceOverKind is not 0, even if no clip
            // plays any more.
            if (activeVoiceOverKind == 2 && ! oneShots[5].playing)
            {
                activeVoiceOverKind = 0;
                shared.voiceOverPlaying.store (false, std::memory_order_relaxed);
            }
            else if (activeVoiceOverKind == 1 && ! oneShots[4].playing)
            {
                activeVoiceOverKind = 0;
                shared.voiceOverPlaying.store (false, std::memory_order_relaxed);
                shared.finishedVoiceOverId.store (playingEnterVoiceOverId, std::memory_order_relaxed);
                playingEnterVoiceOverId = 0;
            }

            lastOutput[0] = c0;
            lastOutput[1] = c1;
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i + k] = ch == 1 ? c1 : c0;
        }

        i += n;
    }
}

//==============================================================================
void Engine::startVoice (int note, float velocity) noexcept
{
    effectsFlushed = false;
    quietSampleCount = 0;

    // A stop still in progress would replace the new voice with the held output, so it ends here
    // and the effects start empty.
    if (stopFlushPending)
    {
        postFx.flush();
        stopFlushPending = false;
        stopFadeRemaining = 0;
        stopFadeLength = 0;
    }

    const bool catLevel = shared.whiskelModeActive.load (std::memory_order_relaxed);
    const auto* waveformValue = shared.rawParameters[(size_t) Param::waveform];
    // Waveforms from 10 up are the cat recordings and exist only at the cat level; elsewhere a
    // stored 15 becomes 9.
    const int waveform = juce::jlimit (0, catLevel ? 29 : 9,
                                       waveformValue != nullptr ? juce::roundToInt (waveformValue->load (std::memory_order_relaxed)) : 0);
    const double sr = shared.engineSampleRate.load (std::memory_order_relaxed);

    // A voice that has already sounded moves to the tail and fades there; one
    // that has not rendered a sample yet is simply replaced.
    if (activeVoice.active && activeVoice.samplesRendered >= 1)
    {
        // What the old tail and a running declick last put out would drop to 0 at once. A tail at
        // 0.2 and a declick at 0.05 give a new declick starting at 0.25, which lasts 288 frames at
        // 48000 Hz.
        const float vanishing = (tailVoice.active ? tailLastOutput : 0.0f) + (declickActive ? declickValue : 0.0f);

        tailVoice = Voice {};
        tailLastOutput = 0.0f;

        if (std::abs (vanishing) < 1.0e-7f)
        {
            declickActive = false;
            declickStart = declickValue = 0.0f;
            declickLength = 0;
        }
        else
        {
            declickActive = true;
            declickStart = declickValue = vanishing;
            declickLength = juce::jmax ((juce::int64) 1, (juce::int64) std::llround (0.006 * sr));
        }

        declickPosition = 0;

        // The copy must be made before startVoiceForNote() reuses activeVoice for the new note.
        tailVoice = activeVoice;

        if (! tailVoice.fadingOut)
        {
            tailVoice.fadingOut = true;
            tailVoice.fadeLength = juce::jmax ((juce::int64) 1, (juce::int64) std::llround (0.012 * sr));
            tailVoice.fadePosition = 0;
        }
    }

    startVoiceForNote (activeVoice, note, velocity, waveform, catLevel);

    // Moves on with every voice, so a repeated note gets another seed, while prepare() resets it,
    // so the same notes after it give the same seeds. The note is mixed in below, which needs
    // activeVoice to be set up already.
    voiceRandomState = voiceRandomState * 1664525u + 1013904223u;
    activeVoice.randomState = voiceRandomState ^ ((juce::uint32) activeVoice.note * 2654435761u) ^ 0x9E3779B9u;

    // Only the envelope time starts over with a note; the rest of the modulation state runs on.
    modState.envelopeSamples = 0;
}
} // namespace zorvel
