/*
 * Drives the audio block by block. processBlock first turns the pending atomic requests into
 * changes of voices, clips and fades, then captures the settings and either returns early when
 * nothing sounds or renders. Rendering is cut at the MIDI events so that renderRange mixes voices,
 * effects, cues, gain, limiter and game clips sample by sample between them. prepareToPlay has to
 * run first, since it sets the sample rate and resets the state shared by the other methods.
 */
#include "engine/PluginProcessor.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float idleThreshold = 1.58489329e-5f; // -96 dBFS
// Indexed by one-shot slot. Slots 0 to 3 are mixed before output gain and limiter, 4 to 9 after
// them.
constexpr float cueGains[10] = { 0.20597f, 1.0f, 1.0f, 1.0f, 0.7079458f, 0.7079458f, 1.0f, 1.0f, 1.0f, 1.0f };

/** Float equality with a relative tolerance that also behaves for negative values. */
bool approximatelyEqual (float a, float b) noexcept
{
    const float difference = std::abs (a - b);
    // The second test covers tiny values near zero, where the relative tolerance shrinks to almost
    // nothing.
    return difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b))
           || difference < std::numeric_limits<float>::min();
}

float gainFromDb (float dB) noexcept
{
    // From -100 dB down the result is true silence instead of a very small gain; -20 dB gives 0.1.
    return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f;
}

void retarget (juce::SmoothedValue<float>& ramp, float target) noexcept
{
    // Called each block with mostly unchanged values, so rounding noise in a target must not
    // restart the ramp.
    if (! approximatelyEqual (target, ramp.getTargetValue()))
        ramp.setTargetValue (target);
}

void jumpToTarget (juce::SmoothedValue<float>& ramp) noexcept
{
    ramp.setCurrentAndTargetValue (ramp.getTargetValue());
}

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
    // Interpolation reads sample j + 1, so the clip ends when its last sample is reached and a
    // clip of one sample makes no sound.
    if (j + 1 >= length)
    {
        shot.playing = false;
        return;
    }

    const auto frac = (float) (shot.position - (double) j);
    auto sampleOf = [&] (int channel)
    {
        // A mono clip has its only channel read for both sides.
        const float* data = shot.audio.getReadPointer (std::min (channel, clipChannels - 1));
        return (data[j] + (data[j + 1] - data[j]) * frac) * gain;
    };

    c0 += sampleOf (0);
    if (outputChannels > 1)
        c1 += sampleOf (1);

    // Steps in clip samples, so pitch holds at every engine rate: a 44100 Hz clip in a 48000 Hz
    // engine advances 0.91875 per output sample.
    shot.position += shot.sourceSampleRate / engineRate;
}
} // namespace

//==============================================================================
void ZorvelAudioProcessor::flushPostFx()
{
    postFx.flush();
}

void ZorvelAudioProcessor::resetModState()
{
    modState = ModEngineState {};
}

void ZorvelAudioProcessor::beginVoiceFade (Voice& voice)
{
    // A voice already fading keeps its progress; restarting the fade would lengthen it.
    if (! voice.active || voice.fadingOut)
        return;

    voice.fadingOut = true;
    // 12 ms, or 576 samples at 48000 Hz, and at least one so that the length can serve as a
    // divisor.
    voice.fadeLength = std::max<juce::int64> (1, std::llround ((double) 0.012f * engineSampleRate.load (std::memory_order_relaxed)));
    voice.fadePosition = 0;
}

//==============================================================================
void ZorvelAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const double sr = sampleRate >= 8000.0 ? sampleRate : 8000.0; // NaN fails the test too
    engineSampleRate.store (sr, std::memory_order_relaxed);

    activeVoice = Voice {};
    tailVoice = Voice {};
    declickActive = false;
    declickStart = tailLastOutput = declickValue = 0.0f;
    declickLength = declickPosition = 0;

    for (auto& shot : oneShots)
    {
        shot.playing = false;
        shot.position = 0.0;
    }

    activeVoiceOverKind = 0;
    voiceOverPlaying.store (false, std::memory_order_relaxed);
    // The request numbers and the last handled number go back to zero together. If only the
    // counter restarted, new requests would stay below the handled number and be ignored.
    requestCounter.store (0);
    stopRequestId.store (0);
    voiceOverRequestId.store (0);
    voiceOverRequestKind.store (0);
    scoreSoundRequest.store (0);
    lastHandledVoiceOverId = 0;
    finishedVoiceOverId.store (0, std::memory_order_relaxed);
    playingEnterVoiceOverId = 0;

    tempoPollCountdown = 0;
    stopFadeRemaining = stopFadeLength = 0;
    heldOutput[0] = heldOutput[1] = lastOutput[0] = lastOutput[1] = 0.0f;
    // A fixed seed, so the random sequence starts the same after each preparation.
    voiceRandomState = 0x6d2b79f5;

    // Ramps last 30 ms, 1440 samples at 48000 Hz. The smoothers below start on their targets, so
    // playback doesn't begin with a sweep of gain.
    const int rampLength = (int) std::floor (0.03 * sr);
    auto cached = [this] (zorvel::Param p, float fallback)
    {
        const auto* v = rawParameters[(size_t) p];
        return v != nullptr ? v->load (std::memory_order_relaxed) : fallback;
    };

    outputGainSmoother.reset (rampLength);
    outputGainSmoother.setCurrentAndTargetValue (gainFromDb (cached (zorvel::Param::outputGain, -7.5f)));
    limiterAmountSmoother.reset (rampLength);
    limiterAmountSmoother.setCurrentAndTargetValue (cached (zorvel::Param::limiterAmount, 0.5f));

    // Equal modes together with a crossfade length of zero mean no limiter crossfade runs at the
    // start.
    currentLimiterMode = previousLimiterMode = juce::jlimit (0, 2, juce::roundToInt (cached (zorvel::Param::limiterMode, 2.0f)));
    limiterState = zorvel::LimiterFrameState {};
    limiterCrossfadeLength = limiterCrossfadePosition = 0;

    resetModState();
    postFx.prepare (sr);

    effectsFlushed = false;
    quietSampleCount = 0;
    stopFlushPending = false;
}

//==============================================================================
void ZorvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // Cleared before anything else, so the early returns below hand back silence.
    buffer.clear();

    const int numSamples = buffer.getNumSamples();
    const double sr = engineSampleRate.load (std::memory_order_relaxed);
    const int stopFadeSamples = std::max (1, juce::roundToInt (0.01 * sr));

    // Tempo, polled every 20 ms of audio.
    if (tempoPollCountdown <= 0)
    {
        // The stored tempo is the starting value, so a host that reports none leaves the last
        // known one in force.
        double candidate = hostBpm.load (std::memory_order_relaxed);
        if (auto* head = getPlayHead())
            if (const auto position = head->getPosition())
                if (const auto bpm = position->getBpm())
                    candidate = *bpm;

        // A stored or reported tempo that is zero, negative or not finite would spoil tempo-based
        // times, so 120 takes its place.
        if (! (std::isfinite (candidate) && candidate > 0.0))
            candidate = 120.0;

        hostBpm.store (juce::jlimit (20.0, 400.0, candidate), std::memory_order_relaxed);
        // Checked once per block, so the real interval is a whole number of blocks: at 48000 Hz
        // with 512 samples, 960 counts down to 448 and then -64, which polls every second block.
        tempoPollCountdown = std::max<juce::int64> (1, std::llround (0.02 * sr));
    }
    tempoPollCountdown -= numSamples;
    const double bpm = hostBpm.load (std::memory_order_relaxed);

    auto wake = [this]
    {
        // Any activity has to restart the quiet timer and rule out the idle branch until the
        // effects have been cleared again.
        effectsFlushed = false;
        quietSampleCount = 0;
    };

    auto armHeldFade = [this, stopFadeSamples]
    {
        stopFlushPending = true;
        stopFadeLength = stopFadeRemaining = stopFadeSamples;
        // The fade starts from the sample last sent out, so the output continues without a step
        // even though the sound behind it is cut.
        heldOutput[0] = lastOutput[0];
        heldOutput[1] = lastOutput[1];
    };

    auto endPendingStop = [this]
    {
        // Ends a stop early: the effects are flushed now because renderRange, which would
        // otherwise do it after the fade, no longer sees a pending stop.
        flushPostFx();
        stopFlushPending = false;
        stopFadeRemaining = stopFadeLength = 0;
    };

    auto startShot = [this] (int slot)
    {
        oneShots[(size_t) slot].position = 0.0;
        // An empty slot stays silent and reports false, which the voice-over code relies on to
        // finish at once.
        oneShots[(size_t) slot].playing = oneShots[(size_t) slot].audio.getNumSamples() > 0;
        return oneShots[(size_t) slot].playing;
    };

    auto stopShots = [this] (int first, int last)
    {
        for (int k = first; k <= last; ++k)
            oneShots[(size_t) k].playing = false;
    };

    // Stop: fade the voices, hold and fade the last output, drop every cue.
    if (stopRequested.exchange (false))
    {
        // Exchanging the flag consumes the request, so it takes effect in one block only.
        wake();
        beginVoiceFade (activeVoice);
        beginVoiceFade (tailVoice);
        // The voices need 12 ms to fade and the held output 10 ms; in between the output is zero,
        // and the flush waits until the voices have ended.
        armHeldFade();
        // Clears cues requested before this point, so they don't start further down in the same
        // block.
        for (auto& r : oneShotRequests)
            r.store (false);
        stopShots (0, 9);
        scoreSoundRequest.store (0);
        activeVoiceOverKind = 0;
        voiceOverPlaying.store (false, std::memory_order_relaxed);
        playingEnterVoiceOverId = 0;
    }

    // Reset after a level switch: silence the voices at once and flush everything.
    if (resetRequested.exchange (false))
    {
        // Unlike a stop, a reset drops the voices without a fade; the held output armed at the end
        // hides the cut.
        activeVoice = Voice {};
        tailVoice = Voice {};
        declickActive = false;
        declickStart = declickValue = 0.0f;
        declickLength = declickPosition = 0;
        flushPostFx();
        resetModState();
        wake();
        armHeldFade();
    }

    if (auditionRequested.exchange (false))
    {
        wake();
        // Without this, the held fade would replace the new voice's first samples and the effects
        // would stay bypassed.
        if (stopFlushPending)
            endPendingStop();
        beginVoiceFade (activeVoice);
        beginVoiceFade (tailVoice);
        startVoice (60, 1.0f);
    }

    // Voice-overs: a stop numbered after the request cancels it.
    const auto voiceOverId = voiceOverRequestId.load (std::memory_order_acquire);
    if (voiceOverId > lastHandledVoiceOverId)
    {
        // Marked as handled even when a stop cancels it, so it isn't considered again. With a
        // request numbered 5 and a stop numbered 6, nothing plays.
        lastHandledVoiceOverId = voiceOverId;
        if (voiceOverId > stopRequestId.load())
        {
            if (stopFlushPending || stopFadeRemaining > 0)
            {
                endPendingStop();
                // The held sound is over, so a stop arriving before the next rendered sample must
                // not bring back its old level.
                lastOutput[0] = lastOutput[1] = 0.0f;
            }
            wake();
            // Voice-overs and score sounds exclude each other, so a new voice-over silences all of
            // slots 4 to 9.
            stopShots (4, 9);

            const int kind = voiceOverRequestKind.load();
            if (kind == 1)
            {
                const bool plays = startShot (4);
                playingEnterVoiceOverId = voiceOverId;
                activeVoiceOverKind = plays ? 1 : 0;
                voiceOverPlaying.store (plays, std::memory_order_relaxed);
                // A missing clip is reported as finished immediately; otherwise whoever waits for
                // this number would see no end.
                if (! plays)
                    finishedVoiceOverId.store (voiceOverId, std::memory_order_relaxed);
            }
            else if (kind == 2)
            {
                const bool plays = startShot (5);
                activeVoiceOverKind = plays ? 2 : 0;
                voiceOverPlaying.store (plays, std::memory_order_relaxed);
                // Kind 2 has no finished number of its own, and clearing this one keeps an
                // interrupted kind 1 from being reported as finished.
                playingEnterVoiceOverId = 0;
            }
        }
    }

    if (const int k = scoreSoundRequest.exchange (0); k != 0)
    {
        wake();
        stopShots (6, 9);
        // Sounds 1 to 4 use slots 6 to 9. Any other non-zero number only stops the one playing.
        if (k >= 1 && k <= 4)
            startShot (5 + k);
    }

    for (int k = 0; k < 4; ++k)
    {
        // The exchange stands first so that the request is consumed even when its clip is empty.
        if (! oneShotRequests[(size_t) k].exchange (false) || oneShots[(size_t) k].audio.getNumSamples() == 0)
            continue;

        wake();
        startShot (k);
        // Slots 2 and 3 replace each other. If both are requested in one block, 3 is handled later
        // and wins.
        if (k == 2) stopShots (3, 3);
        if (k == 3) stopShots (2, 2);
    }

    // Taken once after the requests, so all samples of the block work with the same settings.
    const RenderSettings settings = captureRenderSettings();
    if (settings.whiskelModeActive != lastBlockWhiskelMode)
    {
        if (! settings.whiskelModeActive)
        {
            // Leaving the cat level stops the effects from running, so their tails are dropped
            // here rather than heard on the next return.
            flushPostFx();
            resetModState();
        }
        wake();
        lastBlockWhiskelMode = settings.whiskelModeActive;
    }

    retarget (outputGainSmoother, gainFromDb (settings.outputGain));
    retarget (limiterAmountSmoother, settings.limiterAmount);
    if (settings.limiterMode != currentLimiterMode)
    {
        // The old mode is kept so that renderRange can blend from it over 10 ms instead of
        // switching abruptly.
        previousLimiterMode = currentLimiterMode;
        currentLimiterMode = settings.limiterMode;
        limiterCrossfadeLength = std::max (1, juce::roundToInt (0.01 * sr));
        limiterCrossfadePosition = 0;
    }

    auto somethingSounds = [this, &midi]
    {
        // Waiting MIDI events count as sound, since a note in this block has yet to start its
        // voice. A pending stop counts too, because its flush happens while rendering.
        if (activeVoice.active || tailVoice.active || midi.getNumEvents() > 0 || declickActive || stopFlushPending)
            return true;
        for (const auto& shot : oneShots)
            if (shot.playing)
                return true;
        return false;
    };

    auto settleRamps = [this, &settings]
    {
        // No samples are rendered in a quiet block, so the ramps can't advance by themselves.
        // Jumping to the end keeps the next sound from starting in the middle of an old ramp.
        jumpToTarget (outputGainSmoother);
        jumpToTarget (limiterAmountSmoother);
        previousLimiterMode = currentLimiterMode = settings.limiterMode;
        limiterCrossfadePosition = limiterCrossfadeLength;
        lastOutput[0] = lastOutput[1] = 0.0f;
    };

    const bool cat = settings.whiskelModeActive;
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
        ModulationFrame frame;
        // The modulation moves on sample by sample as in rendering, and only the last frame is
        // passed to the effects.
        for (int i = 0; i < numSamples; ++i)
            frame = renderModulationFrame (settings, modState, sr, bpm);
        zorvel::advancePostFxIdle (postFx, settings, frame, numSamples, sr, bpm);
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
        // An event outside the block is moved to its edge, so renderRange can't be asked to write
        // beyond the buffer.
        const int position = juce::jlimit (0, numSamples, metadata.samplePosition);
        // Renders up to the event before applying it, so the note starts on its own sample; events
        // at the same position render nothing in between.
        if (position > cursor)
            renderRange (cursor, position, buffer, settings, bpm, blockPeak);
        cursor = std::max (cursor, position);

        const auto* data = metadata.data;
        // The code below reads three bytes, so shorter messages are skipped; the samples before
        // them have been rendered by now.
        if (metadata.numBytes < 3)
            continue;

        // Masks out the channel, so notes on all MIDI channels are played.
        const int status = data[0] & 0xf0;
        // A note-on with velocity 0 means note-off in MIDI and must not start a voice. Note-offs
        // have no effect here.
        if (status == 0x90 && data[2] > 0)
            startVoice (data[1], (float) data[2] * (1.0f / 127.0f));
        else if (status == 0xb0 && (data[1] == 123 || data[1] == 120))
        {
            // Controllers 120 and 123, all sound off and all notes off, use the short voice fade
            // rather than a stop, so effect tails ring on.
            beginVoiceFade (activeVoice);
            beginVoiceFade (tailVoice);
        }
    }
    if (cursor < numSamples)
        renderRange (cursor, numSamples, buffer, settings, bpm, blockPeak);

    // Idle detector: three seconds below -96 dBFS at the cat level flush the effects.
    if (! cat || somethingSounds() || stopFadeRemaining > 0 || blockPeak > idleThreshold)
    {
        wake();
        return;
    }

    quietSampleCount += numSamples;
    // At 48000 Hz this is 144000 samples, or 282 quiet blocks of 512.
    const auto idleDelay = std::max<juce::int64> (1, std::llround (3.0 * sr));
    if (! effectsFlushed && quietSampleCount >= idleDelay)
    {
        postFx.clearSignalHistory();
        effectsFlushed = true;
        // Held at the limit so the count doesn't depend on how far the last block overshot it.
        quietSampleCount = idleDelay;
    }
}

//==============================================================================
void ZorvelAudioProcessor::renderRange (int start, int end, juce::AudioBuffer<float>& buffer, const RenderSettings& settings,
                                        double bpm, float& blockPeak)
{
    const double sr = engineSampleRate.load (std::memory_order_relaxed);
    const int numChannels = buffer.getNumChannels();
    const int virtualChannels = numChannels == 1 ? 1 : 2;
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int i = start; i < end; ++i)
    {
        // One frame per sample serves both voices and the effects; a second call would run the
        // modulation at double speed.
        const ModulationFrame frame = renderModulationFrame (settings, modState, sr, bpm);

        const float a = activeVoice.active ? renderVoiceSample (activeVoice, settings, frame, sr) : 0.0f;
        const float b = tailVoice.active ? renderVoiceSample (tailVoice, settings, frame, sr) : 0.0f;
        // Kept in the shared state beside the declick values; it is zero when no tail voice
        // sounds.
        tailLastOutput = b;

        float d = 0.0f;
        if (declickActive)
        {
            const auto length = declickLength;
            const auto q = declickPosition;
            if (length > 0)
            {
                // A half cosine from the start value to zero: at a length of 481, position 240
                // gives half. A length of 1 would divide by zero and goes straight to the end.
                const double theta = length == 1 ? juce::MathConstants<double>::pi
                                                 : juce::MathConstants<double>::pi * juce::jlimit (0.0, 1.0, (double) q / (double) (length - 1));
                d = declickStart * (float) (0.5 * std::cos (theta) + 0.5);
            }
            declickPosition = q + 1;
            if (declickPosition >= length)
            {
                declickActive = false;
                declickStart = 0.0f;
                declickLength = declickPosition = 0;
                declickValue = 0.0f;
            }
            else
            {
                declickValue = d;
            }
        }

        float left = a + b + d;
        float right = left;

        if (settings.whiskelModeActive && ! stopFlushPending)
            processPostFxSample (left, right, settings, frame, postFx, sr, bpm);
        else if (stopFlushPending && ! activeVoice.active && ! tailVoice.active && ! declickActive && stopFadeRemaining <= 0)
        {
            // Waits until voices, declick and held fade are all over, so the effects are cleared
            // when nothing feeds them. The dry sum is zero by then.
            flushPostFx();
            stopFlushPending = false;
        }

        if (settings.whiskelModeActive && ! stopFlushPending)
            blockPeak = std::max ({ blockPeak, std::abs (left), std::abs (right) });

        // Cue sounds join before the gain and the limiter.
        float c0 = left, c1 = right;
        for (int k = 0; k < 4; ++k)
            playOneShot (oneShots[(size_t) k], cueGains[k], sr, virtualChannels, c0, c1);

        const float modulation = frame.amount[zorvel::modOutput];
        // Modulation of 1 is 12 dB: 0.5 adds 6 dB, a factor of about 2. The power is skipped at
        // zero, the common unmodulated case.
        const float gain = outputGainSmoother.getNextValue() * (modulation != 0.0f ? std::pow (10.0f, modulation * 12.0f * 0.05f) : 1.0f);
        left = c0 * gain;
        right = virtualChannels > 1 ? c1 * gain : left;

        const float amount = limiterAmountSmoother.getNextValue();
        const auto srf = (float) sr;
        if (limiterCrossfadePosition < limiterCrossfadeLength)
        {
            // Both modes get the same input through separate copies, since each call writes its
            // result back. The weight then runs from 0 to 1, and a length of 1 goes straight to
            // the new mode.
            float l1 = left, r1 = right, l2 = left, r2 = right;
            zorvel::applyLimiterModeFrame (previousLimiterMode, amount, srf, l1, r1, limiterState);
            zorvel::applyLimiterModeFrame (currentLimiterMode, amount, srf, l2, r2, limiterState);
            const float w = limiterCrossfadeLength < 2 ? 1.0f : (float) limiterCrossfadePosition / (float) (limiterCrossfadeLength - 1);
            left = l1 + (l2 - l1) * w;
            right = r1 + (r2 - r1) * w;
            ++limiterCrossfadePosition;
        }
        else
        {
            zorvel::applyLimiterModeFrame (currentLimiterMode, amount, srf, left, right, limiterState);
        }

        // A stop or reset replaces everything above with the held, fading output.
        if (stopFlushPending)
        {
            if (stopFadeRemaining <= 0)
            {
                left = right = 0.0f;
            }
            else
            {
                const float p = 1.0f - (float) stopFadeRemaining / (float) std::max (stopFadeLength, 1);
                // Falls as a half cosine: with 480 samples, 480 remaining gives 1 and 240 gives
                // 0.5.
                const float e = p < 0.0f ? 1.0f : 0.5f * std::cos (juce::MathConstants<float>::pi * std::min (p, 1.0f)) + 0.5f;
                left = heldOutput[0] * e;
                right = heldOutput[1] * e;
                --stopFadeRemaining;
            }
        }

        // Game clips come last and pass neither gain nor limiter.
        c0 = left;
        // Added after the stop's replacement, so a game clip isn't muted by the held fade.
        c1 = virtualChannels > 1 ? right : left;
        for (int k = 4; k < 10; ++k)
            playOneShot (oneShots[(size_t) k], cueGains[k], sr, virtualChannels, c0, c1);
        if (virtualChannels == 1)
            c1 = c0;

        // Checked after the clips have advanced, because playOneShot clears the flag at the end. A
        // stop has already set the kind to 0, so a stopped voice-over isn't reported as finished.
        if (activeVoiceOverKind == 2 && ! oneShots[5].playing)
        {
            activeVoiceOverKind = 0;
            voiceOverPlaying.store (false, std::memory_order_relaxed);
        }
        else if (activeVoiceOverKind == 1 && ! oneShots[4].playing)
        {
            activeVoiceOverKind = 0;
            voiceOverPlaying.store (false, std::memory_order_relaxed);
            finishedVoiceOverId.store (playingEnterVoiceOverId, std::memory_order_relaxed);
            playingEnterVoiceOverId = 0;
        }

        // Saved with the clips included, so a later stop fades from what was really sent out.
        lastOutput[0] = c0;
        lastOutput[1] = c1;
        // Channels beyond the second repeat the left one.
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][i] = ch == 1 ? c1 : c0;
    }
}
