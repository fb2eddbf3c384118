/*
 * Measures the delay from outside by sending impulses, sines and noise through an FxRig and
 * reading echo positions, levels and gains from the output. The settings builders make the output
 * fully wet, so the dry signal cannot be mistaken for an echo. Tests that need exact times first
 * run silence with the same settings, because the read heads glide to a new time and an earlier
 * impulse would land elsewhere. The glide and warble tests skip the audio and follow
 * rig.state->delayReadL sample by sample.
 */
#include "PostFxTestRig.h"

#include <gtest/gtest.h>

using namespace zorvel::test;
using zorvel::ModulationFrame;
using zorvel::RenderSettings;

namespace
{
/** Mono delay heard fully wet, without feedback. */
RenderSettings delaySettings (float time = 0.1f)
{
    auto s = quietCatSettings();
    s.delayMix = 1.0f;
    s.delayFeedback = 0.0f;
    s.delayTime = time;
    return s;
}

/** Stereo delay with both sides fully wet, without feedback. */
RenderSettings stereoSettings (float timeL, float timeR)
{
    auto s = quietCatSettings();
    s.delayStereoMode = true;
    s.delayMixL = s.delayMixR = 1.0f;
    s.delayFeedbackL = s.delayFeedbackR = 0.0f;
    s.delayTimeL = timeL;
    s.delayTimeR = timeR;
    return s;
}

/** Position in samples of the first echo after an impulse, to a fraction of a
    sample: the centroid of the (interpolated) echo. */
double firstEchoPosition (const std::vector<float>& x)
{
    // A negative onset means no echo was found; the -1 returned then matches no expected time, so
    // silence fails the test.
    const long onset = firstAbove (x, 1.0e-3f);
    if (onset < 0)
        return -1.0;
    double sum = 0.0, weighted = 0.0;
    // The window runs from one sample before the onset to two after it, clipped to the signal. An
    // echo between two samples is split over both: equal parts at 27562 and 27563 give 27562.5.
    for (long i = std::max (0L, onset - 1); i < std::min ((long) x.size(), onset + 3); ++i)
    {
        sum += std::abs (x[(size_t) i]);
        weighted += (double) i * std::abs (x[(size_t) i]);
    }
    return weighted / sum;
}

/** Samples at which echoes start in a channel (an echo of an impulse through
    an integer delay is a single sample). */
std::vector<long> echoOnsets (const std::vector<float>& x)
{
    std::vector<long> onsets;
    // Index 0 is skipped, so a dry impulse there is not listed. Each later sample above the
    // threshold gets its own entry, which means an echo at a fractional delay would appear twice;
    // callers comparing exact lists need whole-sample delays.
    for (size_t i = 1; i < x.size(); ++i)
        if (std::abs (x[i]) > 1.0e-4f)
            onsets.push_back ((long) i);
    return onsets;
}

/** Steady-state gain of the fully wet delay for a sine (left channel). */
double wetGain (const RenderSettings& s, double frequency)
{
    FxRig rig;
    // The first 0.3 s are left out so that glide and filter transients have passed. Measuring
    // exactly one second fits a whole number of cycles for every whole-number frequency.
    const size_t settle = 13230, measure = 44100;
    const auto out = rig.run (sine (frequency, 44100.0, settle + measure, 0.5f), s);
    // Dividing by the input amplitude of 0.5 turns the measured tone into a gain.
    return toneAmplitude (out.left, settle, measure, frequency, 44100.0) / 0.5;
}
} // namespace

TEST (Delay, TimeOfTheFirstRepeat)
{
    struct Case
    {
        const char* name;
        double rate, bpm;
        RenderSettings settings;
        float timeSlot;
        double expectedL, expectedR;
    };

    // Division 6 lasts one beat and division 4 half a beat. At 90 bpm half a beat is 60 / 90 / 2 =
    // 0.333 s, or 14700 samples at 44.1 kHz.
    const auto synced = [] (int division)
    {
        auto s = delaySettings();
        s.delaySync = true;
        s.delayDivision = division;
        return s;
    };
    // In synced stereo the right time still acts as an offset around 0.375: the 0.5 case expects
    // 22050 + (0.5 - 0.375) * 44100 = 27562.5 samples, while 0.375 itself adds nothing.
    const auto stereoSynced = [] (float timeL, float timeR)
    {
        auto s = stereoSettings (timeL, timeR);
        s.delaySync = true;
        s.delayDivision = 6;
        return s;
    };
    // With delayTimeStereoAlt on, the per-side divisions replace the free 0.1 s, which would give
    // 4410. Division 5 is two thirds of a beat: at 120 bpm that is 0.333 s, or 14700 samples.
    auto perSide = stereoSettings (0.1f, 0.1f);
    perSide.delayTimeStereoAlt = true;
    perSide.delayDivisionL = 4;
    perSide.delayDivisionR = 5;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { "free 0.1 s", 44100.0, 120.0, delaySettings (0.1f), 0.0f, 4410.0, 4410.0 },
        { "free 2 s", 44100.0, 120.0, delaySettings (2.0f), 0.0f, 88200.0, 88200.0 },
        { "synced 1/4 at 120 bpm", 44100.0, 120.0, synced (6), 0.0f, 22050.0, 22050.0 },
        { "synced 1/8 at 90 bpm", 44100.0, 90.0, synced (4), 0.0f, 14700.0, 14700.0 },
        { "synced with an unknown tempo counts 120 bpm", 44100.0, nan, synced (6), 0.0f, 22050.0, 22050.0 },
        { "synced tempo held to 400 bpm", 44100.0, 1000.0, synced (6), 0.0f, 6615.0, 6615.0 },
        { "stereo free", 44100.0, 120.0, stereoSettings (0.1f, 0.3f), 0.0f, 4410.0, 13230.0 },
        { "stereo synced, default sides", 44100.0, 120.0, stereoSynced (0.25f, 0.375f), 0.0f, 22050.0, 22050.0 },
        { "stereo synced, right side offset", 44100.0, 120.0, stereoSynced (0.25f, 0.5f), 0.0f, 22050.0, 27562.5 },
        { "stereo per-side divisions", 44100.0, 120.0, perSide, 0.0f, 11025.0, 14700.0 },
        { "Delay Time slot", 44100.0, 120.0, delaySettings (0.1f), 0.4f, 8820.0, 8820.0 },
        { "shortest time at 8 kHz", 8000.0, 120.0, delaySettings (0.005f), 0.0f, 40.0, 40.0 },
    };

    for (const auto& c : cases)
    {
        FxRig rig (c.rate, c.bpm);
        // The slot is set before the silence so that the heads settle on the modulated time, not
        // on the knob's.
        rig.frame.amount[zorvel::modDelayTime] = c.timeSlot;
        rig.silence (0.6, c.settings); // let the read heads glide to the new times
        // The signal extends 200 samples past the later echo, leaving room for the centroid window
        // on both sides.
        const auto n = (size_t) (std::max (c.expectedL, c.expectedR) + 200.0);
        const auto out = rig.run (impulse (n, 1.0f, 1.0f), c.settings);
        EXPECT_NEAR (firstEchoPosition (out.left), c.expectedL, 0.05) << c.name;
        EXPECT_NEAR (firstEchoPosition (out.right), c.expectedR, 0.05) << c.name;
    }
}

TEST (Delay, PingPongAlternatesBetweenTheSides)
{
    struct Case { const char* name; RenderSettings settings; std::vector<long> left, right; };

    auto mono = delaySettings (0.1f);
    mono.delayPingPong = true;
    mono.delayFeedback = 0.5f;

    // Unequal times show the crossing. The left line answers at 4410, feeds the right line, which
    // answers 8820 later at 13230, and that returns through the left line at 13230 + 4410 = 17640.
    auto stereo = stereoSettings (0.1f, 0.2f);
    stereo.delayPingPong = true;
    stereo.delayFeedbackL = stereo.delayFeedbackR = 0.5f;

    const Case cases[] = {
        { "mono: enters on the left and bounces", mono, { 4410, 13230 }, { 8820, 17640 } },
        { "stereo: each side feeds the other", stereo, { 4410, 17640 }, { 13230 } },
    };
    for (const auto& c : cases)
    {
        FxRig rig;
        rig.silence (0.6, c.settings);
        // Only the left input is driven, so anything heard on the right must have crossed over.
        // The next bounces, at 22050 in mono and 26460 in stereo, fall beyond the 20000 samples.
        const auto out = rig.run (impulse (20000, 1.0f, 0.0f), c.settings);
        EXPECT_EQ (echoOnsets (out.left), c.left) << c.name;
        EXPECT_EQ (echoOnsets (out.right), c.right) << c.name;
    }

    // Mono ping-pong halves the input on its way in; each bounce takes the feedback.
    FxRig rig;
    rig.silence (0.6, mono);
    const auto out = rig.run (impulse (20000, 1.0f, 0.0f), mono);
    EXPECT_NEAR (out.left[4410], 0.5f, 1.0e-6f);
    EXPECT_NEAR (out.right[8820], 0.25f, 1.0e-6f);
    EXPECT_NEAR (out.left[13230], 0.125f, 1.0e-6f);
}

TEST (Delay, FeedbackAndItsSlot)
{
    struct Case { const char* name; bool stereo; float feedback, slot; double secondToFirst; };
    const Case cases[] = {
        { "mono", false, 0.5f, 0.0f, 0.5 },
        { "mono with the slot", false, 0.5f, 0.5f, 0.7 },
        { "mono slot held to 0.95", false, 0.9f, 1.0f, 0.95 },
        { "stereo ignores the slot", true, 0.5f, 0.5f, 0.5 },
    };
    for (const auto& c : cases)
    {
        auto s = c.stereo ? stereoSettings (0.1f, 0.1f) : delaySettings (0.1f);
        // Mono and stereo read different feedback fields; setting all three lets one loop serve
        // both modes.
        s.delayFeedback = s.delayFeedbackL = s.delayFeedbackR = c.feedback;
        FxRig rig;
        rig.frame.amount[zorvel::modDelayFeedback] = c.slot;
        rig.silence (0.6, s);
        const auto out = rig.run (impulse (9000, 1.0f, 1.0f), s);
        // The second echo has been through the feedback path once more than the first, so their
        // ratio is the effective feedback whatever the first echo's level.
        EXPECT_NEAR (out.left[8820] / out.left[4410], c.secondToFirst, 1.0e-5) << c.name;
    }
}

TEST (Delay, LoudFeedbackStaysBounded)
{
    auto s = delaySettings (0.01f);
    s.delayFeedback = 0.95f;
    FxRig rig;
    const auto out = rig.run (noise (44100, 8.0f, 5), s);
    float peak = 0.0f;
    for (float v : out.left)
        peak = std::max (peak, std::abs (v));
    EXPECT_LE (peak, 2.5f + 1.0e-5f);
    // The lower bound proves that the noise really reached the limit; without it a silent delay
    // would pass as well.
    EXPECT_GT (peak, 2.4f);
}

TEST (Delay, LinesKeepRecordingAtZeroMix)
{
    auto s = delaySettings (0.1f);
    s.delayMix = 0.0f;
    FxRig rig;
    rig.silence (0.6, s);

    StereoSignal out (6000);
    for (size_t i = 0; i < out.size(); ++i)
    {
        // The impulse went in at sample 0 while the mix was 0. Raising the mix halfway to the echo
        // makes it audible at 4410 only if the line was recording all along.
        if (i == 2205)
            s.delayMix = 1.0f;
        float l = i == 0 ? 1.0f : 0.0f, r = l;
        rig.process (l, r, s);
        out.left[i] = l;
    }
    EXPECT_EQ (out.left[0], 1.0f); // dry at mix 0
    EXPECT_EQ (echoOnsets (out.left), std::vector<long> { 4410 });
}

TEST (Delay, DjFilterEnds)
{
    struct Case { const char* name; float dj; double frequency, minDb, maxDb; };
    const Case cases[] = {
        { "low-pass end keeps the lows", -1.0f, 25.0, -0.15, 0.0 },
        { "low-pass end corners at 250 Hz", -1.0f, 250.0, -3.3, -2.7 },
        { "low-pass end cuts 4 kHz", -1.0f, 4000.0, -27.0, -21.0 },
        { "high-pass end cuts 250 Hz", 1.0f, 250.0, -35.0, -25.0 },
        { "high-pass end corners near 5 kHz", 1.0f, 5000.0, -7.0, -3.0 },
        { "high-pass end keeps the top", 1.0f, 18000.0, -4.0, -2.0 },
        { "just right of centre barely touches 1 kHz", 0.01f, 1000.0, -0.1, 0.0 },
        { "just left of centre barely touches 1 kHz", -0.01f, 1000.0, -0.1, 0.0 },
    };
    for (const auto& c : cases)
    {
        auto s = delaySettings (0.01f);
        s.delayDjFilter = c.dj;
        // A sine keeps its amplitude through a plain delay, so with no dry signal or feedback the
        // gain is that of the filter alone. 4 kHz is four octaves above the 250 Hz corner, and a
        // slope of 6 dB per octave gives about -24 dB, the middle of that case's range.
        const double db = toDb (wetGain (s, c.frequency));
        EXPECT_GE (db, c.minDb) << c.name;
        EXPECT_LE (db, c.maxDb) << c.name;
    }
}

TEST (Delay, DjFilterBypassBandAroundTheCentre)
{
    const auto in = noise (20000, 0.5f, 9);
    const auto render = [&in] (float dj)
    {
        auto s = delaySettings (0.01f);
        s.delayDjFilter = dj;
        // A new rig for each render keeps filter and line state from leaking between runs. The
        // exact comparisons below need this, and they also need the filter to be bypassed near the
        // centre, not merely almost open.
        FxRig rig;
        return rig.run (in, s).left;
    };
    const auto centre = render (0.0f);
    EXPECT_EQ (render (0.0005f), centre);
    EXPECT_EQ (render (-0.0009f), centre);
    EXPECT_NE (render (0.002f), centre);
    EXPECT_NE (render (-0.002f), centre);
}

TEST (Delay, StereoLinesArePlacedByTheirPans)
{
    // Left line 0.1 s, right line 0.2 s; each impulse excites one line.
    struct Case { const char* name; float panL, panR; bool leftLine; double toLeft, toRight; };
    const double half = std::sqrt (0.5);
    // The expected gains follow an equal-power law with angle (pan + 1) * pi / 4. A pan of 0.5
    // gives 3 pi / 8, so left is cos (3 pi / 8) = sin (pi / 8) = 0.383 and right is 0.924; their
    // squares add up to 1.
    const Case cases[] = {
        { "default: left line on the left only", -1.0f, 1.0f, true, 1.0, 0.0 },
        { "default: right line on the right only", -1.0f, 1.0f, false, 0.0, 1.0 },
        { "left line centred", 0.0f, 1.0f, true, half, half },
        { "right line centred", -1.0f, 0.0f, false, half, half },
        { "left line hard right", 1.0f, 1.0f, true, 0.0, 1.0 },
        { "right line hard left", -1.0f, -1.0f, false, 1.0, 0.0 },
        { "left line half right", 0.5f, 1.0f, true, std::sin (juce::MathConstants<double>::pi / 8.0),
          std::cos (juce::MathConstants<double>::pi / 8.0) },
    };
    for (const auto& c : cases)
    {
        auto s = stereoSettings (0.1f, 0.2f);
        s.delayPanL = c.panL;
        s.delayPanR = c.panR;
        FxRig rig;
        rig.silence (0.6, s);
        const auto out = rig.run (impulse (10000, c.leftLine ? 1.0f : 0.0f, c.leftLine ? 0.0f : 1.0f), s);
        const size_t at = c.leftLine ? 4410 : 8820;
        EXPECT_NEAR (out.left[at], c.toLeft, 1.0e-6) << c.name;
        EXPECT_NEAR (out.right[at], c.toRight, 1.0e-6) << c.name;
        EXPECT_NEAR (out.left[at] * out.left[at] + out.right[at] * out.right[at], 1.0, 1.0e-5) << c.name;

        // A hard-panned line leaves the other side exactly silent.
        for (const auto* side : { &out.left, &out.right })
        {
            // The table's zeros are exact literals, so == is reliable here. The output must be
            // exactly zero too, which a plain floating-point cosine of pi / 2 does not deliver.
            if ((side == &out.left ? c.toLeft : c.toRight) == 0.0)
            {
                EXPECT_EQ (energy (*side, 0, side->size()), 0.0) << c.name;
            }
        }
    }

    // The pans belong to the stereo mode: the mono delay ignores them.
    auto mono = delaySettings (0.1f);
    auto monoPanned = mono;
    // Centred pans would scale each line by 0.707 in stereo mode, so any use of them in mono would
    // break the equality.
    monoPanned.delayPanL = monoPanned.delayPanR = 0.0f;
    const auto in = noise (10000, 0.5f, 4);
    FxRig a, b;
    const auto plain = a.run (in, mono);
    const auto panned = b.run (in, monoPanned);
    EXPECT_EQ (plain.left, panned.left);
    EXPECT_EQ (plain.right, panned.right);
}

TEST (Delay, TimeChangesGlideWithTheSmoothingMode)
{
    struct Case { const char* name; bool modesEnabled; int mode; float slot; double tau; };
    const Case cases[] = {
        { "Repitch", true, 0, 0.0f, 0.02 },
        { "Jump", true, 1, 0.0f, 0.004 },
        { "Fade", true, 2, 0.0f, 0.08 },
        { "slot above 0.55 forces Jump", true, 0, 0.6f, 0.004 },
        { "slot below -0.55 forces Fade", true, 1, -0.6f, 0.08 },
        { "modes off: always Repitch", false, 2, 0.0f, 0.02 },
        { "modes off: the slot does nothing", false, 0, -0.9f, 0.02 },
    };
    for (const auto& c : cases)
    {
        auto s = delaySettings (0.1f);
        // This flag switches the smoothing modes on. Without it both the mode and the slot are
        // ignored, and the time constant stays at 0.02 s.
        s.delayFeedbackStereoAlt = c.modesEnabled;
        s.delaySmoothingL = c.mode;
        FxRig rig;
        rig.frame.amount[zorvel::modDelaySmoothing] = c.slot;
        rig.silence (1.0, s);

        // The read head covers 63 % of a jump from 0.1 s to 0.2 s in one time constant.
        s.delayTime = 0.2f;
        const float goal = 4410.0f + 0.6321f * 4410.0f;
        int n = 0;
        // The cap of one second ends the loop if the head never arrives, and the count then fails
        // the check. Repitch should need about 0.02 * 44100 = 882 samples, Jump about 176 and Fade
        // about 3528.
        while (rig.state->delayReadL < goal && n < 44100)
        {
            float l = 0.0f, r = 0.0f;
            rig.process (l, r, s);
            ++n;
        }
        EXPECT_NEAR (n / (c.tau * 44100.0), 1.0, 0.02) << c.name;
    }
}

TEST (Delay, WarbleSwingsTheDelayByUpTo12ms)
{
    struct Case { const char* name; bool enabled; float warble, slot; double swingSeconds; };
    const Case cases[] = {
        { "full warble", true, 1.0f, 0.0f, 0.012 },
        { "half warble", true, 0.5f, 0.0f, 0.006 },
        { "warble knob not enabled", false, 1.0f, 0.0f, 0.0 },
        { "Delay Warble slot alone", false, 0.0f, 0.5f, 0.003 },
    };
    for (const auto& c : cases)
    {
        auto s = delaySettings (0.1f);
        // This flag gates only the knob: with it off a warble of 1 does nothing, yet a slot of 0.5
        // still swings the delay by 3 ms.
        s.delayDjStereoAlt = c.enabled;
        s.delayWarbleL = c.warble;
        FxRig rig;
        rig.frame.amount[zorvel::modDelayWarble] = c.slot;
        rig.silence (0.5, s);
        double lo = 1.0e9, hi = -1.0e9;
        // One cycle takes 1 / 0.71 = 1.41 s, so 1.5 s is sure to include both extremes; a shorter
        // run could miss one and report too small a swing.
        for (int i = 0; i < rig.samples (1.5); ++i) // a full cycle of the 0.71 Hz left oscillator
        {
            float l = 0.0f, r = 0.0f;
            rig.process (l, r, s);
            lo = std::min (lo, rig.state->delayReadL);
            hi = std::max (hi, rig.state->delayReadL);
        }
        EXPECT_NEAR ((hi - lo) / 2.0 / 44100.0, c.swingSeconds, 0.0002) << c.name;
        // The midpoint must stay at 0.1 s, which shows that the warble swings equally to both
        // sides of the set time and does not shift it.
        EXPECT_NEAR ((hi + lo) / 2.0 / 44100.0, 0.1, 0.0002) << c.name;
    }
}
