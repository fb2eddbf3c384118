#!/usr/bin/python3
"""Writes the plug-in's embedded sounds, pictures and icons into resources/.

Debian packages needed (bookworm):
    python3 python3-numpy python3-pil espeak-ng fonts-dejavu-core
    apt-get install --no-install-recommends python3-numpy python3-pil espeak-ng fonts-dejavu-core

Usage:
    /usr/bin/python3 tools/make_assets.py [--out DIR] [--only NAME ...]

Everything here is made from scratch: the cat recordings are formant and
pulse-train synthesis, the cue sounds are additive/FM synthesis, the two
voice-overs are espeak-ng speech run through our own processing. Every random
generator has a fixed seed (numpy's legacy RandomState, whose streams never
change between numpy versions), so two runs with the same espeak-ng give
identical files. The files are committed; the build never runs this script.

The presets are written by tools/make_placeholder_presets.py.
"""

import argparse
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

SR = 44100
TWO_PI = 2.0 * math.pi


# ---------------------------------------------------------------------------
# Small signal helpers

def db_to_gain(db):
    return 10.0 ** (db / 20.0)


def seconds(n):
    return int(round(n * SR))


def write_wav(path, signal):
    """16-bit PCM at 44.1 kHz; signal is (n,) for mono or (n, channels)."""
    data = np.asarray(signal, dtype=np.float64)
    if data.ndim == 1:
        data = data[:, None]
    pcm = np.clip(np.round(data * 32767.0), -32768, 32767).astype('<i2')
    with wave.open(path, 'wb') as w:
        w.setnchannels(data.shape[1])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, 'rb') as w:
        rate = w.getframerate()
        channels = w.getnchannels()
        raw = w.readframes(w.getnframes())
    data = np.frombuffer(raw, dtype='<i2').astype(np.float64) / 32768.0
    return data.reshape(-1, channels).mean(axis=1), rate


def normalise(signal, peak_db):
    peak = np.max(np.abs(signal))
    return signal if peak <= 0.0 else signal * (db_to_gain(peak_db) / peak)


def interp_points(points, u):
    """Piecewise-linear curve through (position, value) points, sampled at u."""
    xs = np.array([p[0] for p in points], dtype=np.float64)
    ys = np.array([p[1] for p in points], dtype=np.float64)
    return np.interp(u, xs, ys)


def smooth(signal, length):
    """Moving average over `length` samples (centred, same size)."""
    length = max(1, int(length))
    if length == 1:
        return signal
    kernel = np.ones(length) / length
    padded = np.concatenate([np.full(length, signal[0]), signal, np.full(length, signal[-1])])
    return np.convolve(padded, kernel, mode='same')[length:-length]


def fft_filter(signal, gain_of_freq):
    """Zero-phase filter: multiplies the spectrum by gain_of_freq(frequencies)."""
    n = len(signal)
    size = 1 << int(math.ceil(math.log2(n + SR // 2)))
    spectrum = np.fft.rfft(signal, size)
    freqs = np.fft.rfftfreq(size, 1.0 / SR)
    return np.fft.irfft(spectrum * gain_of_freq(freqs), size)[:n]


def stft_shape(signal, gain_fn, n_fft=1024, hop=256):
    """Time-varying spectral shaping. gain_fn(freqs[1, bins], times[frames, 1])
    returns the gain per frame and bin; sqrt-Hann analysis and synthesis."""
    window = np.sqrt(0.5 - 0.5 * np.cos(TWO_PI * np.arange(n_fft) / n_fft))
    padded = np.concatenate([np.zeros(n_fft), signal, np.zeros(n_fft)])
    frames = (len(padded) - n_fft) // hop + 1
    starts = np.arange(frames) * hop
    index = starts[:, None] + np.arange(n_fft)[None, :]
    spectra = np.fft.rfft(padded[index] * window, axis=1)
    freqs = np.fft.rfftfreq(n_fft, 1.0 / SR)[None, :]
    times = ((starts + n_fft / 2 - n_fft) / SR)[:, None]
    shaped = np.fft.irfft(spectra * gain_fn(freqs, times), n_fft, axis=1) * window
    out = np.zeros(len(padded))
    np.add.at(out, index.ravel(), shaped.ravel())
    # sqrt-Hann twice at 75 % overlap sums to 2.
    return out[n_fft:n_fft + len(signal)] * (hop * 2.0 / n_fft)


def bandpass_gain(freqs, centre, width_octaves):
    ratio = np.log2(np.maximum(freqs, 1.0) / centre) / width_octaves
    return np.exp(-0.5 * ratio * ratio)


def room(signal, rs, wet_db=-18.0, decay=0.22):
    """A small room: convolution with a short, darkening burst of noise."""
    length = seconds(decay * 1.6)
    t = np.arange(length) / SR
    response = rs.standard_normal(length) * np.exp(-6.91 * t / decay)
    response = fft_filter(response, lambda f: 1.0 / (1.0 + (f / 4500.0) ** 2))
    response *= db_to_gain(wet_db) / math.sqrt(np.sum(response ** 2))
    size = 1 << int(math.ceil(math.log2(len(signal) + length)))
    wet = np.fft.irfft(np.fft.rfft(signal, size) * np.fft.rfft(response, size), size)
    return signal + wet[:len(signal)]


def pink_noise(rs, n):
    white = rs.standard_normal(n)
    pink = fft_filter(white, lambda f: 1.0 / np.sqrt(np.maximum(f, 30.0) / 30.0))
    return pink / (np.std(pink) + 1e-12)


def adsr(n, attack, release, curve=1.0):
    """Raised-cosine attack and release over n samples (times in seconds)."""
    env = np.ones(n)
    a = min(n, max(1, seconds(attack)))
    r = min(n - a, max(1, seconds(release)))
    env[:a] = 0.5 - 0.5 * np.cos(math.pi * np.arange(a) / a)
    env[n - r:] *= 0.5 + 0.5 * np.cos(math.pi * np.arange(r) / r)
    return env ** curve


# ---------------------------------------------------------------------------
# Additive voice: harmonics of a moving fundamental under a moving spectral
# envelope. Exact pitch, no aliasing, all numpy.

def harmonic_voice(f0, envelope_fn, rs, max_freq=11000.0, fundamental_floor=0.0):
    """f0: per-sample fundamental in Hz. envelope_fn(freqs[k, n], k[k, 1])
    gives the amplitude of each harmonic at each sample. The result has unit
    RMS at every instant (loudness is applied by the caller)."""
    phase = TWO_PI * np.cumsum(f0) / SR
    count = int(max_freq / max(np.min(f0), 20.0))
    k = np.arange(1, count + 1, dtype=np.float64)[:, None]
    freqs = k * f0[None, :]
    amps = envelope_fn(freqs, k)
    # Fade out harmonics near the top so nothing pops in or out.
    amps *= np.clip((max_freq - freqs) / (0.15 * max_freq), 0.0, 1.0)
    if fundamental_floor > 0.0:
        amps[0] = np.maximum(amps[0], fundamental_floor * np.max(amps, axis=0))
    offsets = rs.uniform(0.0, TWO_PI, size=(count, 1))
    out = np.sum(amps * np.sin(k * phase[None, :] + offsets), axis=0)
    power = np.sum(amps * amps, axis=0) * 0.5
    return out / np.sqrt(power + 1e-12)


# Formants of a small vocal tract, Hz: (F1, F2, F3, nasal low-pass corner).
VOWELS = {
    'm': (420.0, 1500.0, 3000.0, 700.0),
    'i': (600.0, 2700.0, 4300.0, 9000.0),
    'e': (800.0, 2200.0, 3900.0, 8000.0),
    'a': (1150.0, 1750.0, 3600.0, 7000.0),
    'o': (850.0, 1250.0, 3200.0, 4500.0),
    'u': (520.0, 1050.0, 3000.0, 2600.0),
}


def vowel_tracks(sequence, u):
    """sequence: list of (position 0..1, vowel letter); log-interpolated."""
    tracks = []
    for index in range(4):
        pts = [(p, math.log(VOWELS[v][index])) for p, v in sequence]
        tracks.append(smooth(np.exp(interp_points(pts, u)), seconds(0.02)))
    return tracks


def formant_envelope(tracks, tilt, brightness):
    f1, f2, f3, corner = tracks
    b1, b2, b3 = 170.0, 260.0, 420.0

    def fn(freqs, k):
        def peak(centre, width, gain):
            x = (freqs - centre[None, :]) / width
            return gain / (1.0 + x * x)
        shape = 0.03 + peak(f1, b1, 1.0) + peak(f2, b2, 0.55 * brightness) + peak(f3, b3, 0.3 * brightness)
        nasal = 1.0 / (1.0 + (freqs / corner[None, :]) ** 4)
        return shape * nasal * k ** (-tilt)
    return fn


def breath_noise(rs, n, tracks, level_env):
    """Aspiration: noise through the same formants, higher bands favoured."""
    noise = rs.standard_normal(n)
    f1, f2, f3, corner = tracks
    hop = 256
    frame_times = np.arange(0, n + hop * 8, hop)

    def track_at(track, times):
        idx = np.clip((times * SR).astype(int), 0, n - 1)
        return track[idx]

    def gain(freqs, times):
        t = times[:, 0]
        g = 0.15
        for track, width, weight in ((f1, 300.0, 0.6), (f2, 500.0, 0.8), (f3, 900.0, 0.7)):
            centre = track_at(track, t)[:, None]
            x = (freqs - centre) / width
            g = g + weight / (1.0 + x * x)
        lowpass = 1.0 / (1.0 + (freqs / track_at(corner, t)[:, None]) ** 2)
        highpass = (freqs / 1500.0) ** 2 / (1.0 + (freqs / 1500.0) ** 2)
        return g * lowpass * highpass

    shaped = stft_shape(noise, gain)
    shaped /= np.std(shaped) + 1e-12
    return shaped * level_env


# ---------------------------------------------------------------------------
# Cat recordings

def meow(root, seed, length, contour, loudness, vowels, tilt=1.0, brightness=1.0,
         noise=0.08, vibrato=(5.5, 0.12), drift=0.18, rough=None, fundamental_floor=0.85, excursion=1.7):
    """One vocalisation of `length` seconds. contour: (u, semitones from the
    root) points, scaled by `excursion`; loudness: (u, amplitude) points, the
    loudest part sitting where the contour holds the root; vowels: (u, letter)."""
    rs = np.random.RandomState(seed)
    n = seconds(length)
    u = np.arange(n) / n
    t = np.arange(n) / SR
    semis = smooth(interp_points(contour, u), seconds(0.03)) * excursion
    rate, depth = vibrato
    vib = depth * np.sin(TWO_PI * rate * t + rs.uniform(0, TWO_PI)) * np.clip(u * 4.0, 0.0, 1.0)
    wander = smooth(np.repeat(rs.uniform(-1.0, 1.0, size=n // 2205 + 2), 2205)[:n], 2205) * drift
    f0 = root * 2.0 ** ((semis + vib + wander) / 12.0)

    tracks = vowel_tracks(vowels, u)
    voice = harmonic_voice(f0, formant_envelope(tracks, tilt, brightness), rs,
                           fundamental_floor=fundamental_floor)
    amp = smooth(interp_points(loudness, u), seconds(0.015))
    if rough is not None:
        rough_rate, rough_depth, rough_points = rough
        depth_curve = interp_points(rough_points, u) * rough_depth
        # A slightly irregular flutter, as a rough throat gives.
        jitter = 1.0 + 0.4 * smooth(rs.standard_normal(n), seconds(0.01))
        rough_phase = TWO_PI * np.cumsum(rough_rate * jitter) / SR
        voice *= 1.0 - depth_curve * (0.5 + 0.5 * np.cos(rough_phase))
    out = voice * amp
    out += breath_noise(rs, n, tracks, noise * np.sqrt(np.maximum(amp, 0.0)))
    return out


def purr(rate, seed, length, breaths, body=(180.0, 430.0, 950.0), decays=(0.006, 0.003, 0.0015),
         click=0.35, breath=0.12, swing=0.012, corner=1800.0):
    """A purr: a pulse train at `rate` Hz (one laryngeal twitch per pulse),
    each pulse ringing the chest and throat resonances, under breath noise.
    breaths: list of (start, end, level) in seconds within `length`."""
    rs = np.random.RandomState(seed)
    n = seconds(length)
    t = np.arange(n) / SR
    env = np.zeros(n)
    sign = np.zeros(n)
    for number, (start, end, level) in enumerate(breaths):
        a, b = seconds(start), seconds(end)
        span = b - a
        x = np.arange(span) / span
        bump = np.sin(math.pi * x) ** 0.6
        env[a:b] = np.maximum(env[a:b], level * bump)
        sign[a:b] = 1.0 if number % 2 == 0 else -1.0
    env = np.maximum(env, 0.0)

    out = np.zeros(n + seconds(0.05))
    kernel_length = min(int(SR / rate * 0.9), seconds(0.022))
    kt = np.arange(kernel_length) / SR
    time = 0.0
    while time < length:
        index = int(time * SR)
        level = env[min(index, n - 1)]
        if level > 1e-4:
            kernel = np.zeros(kernel_length)
            for freq, decay in zip(body, decays):
                freq *= 1.0 + 0.04 * rs.uniform(-1, 1)
                kernel += rs.uniform(0.7, 1.0) * np.sin(TWO_PI * freq * kt + rs.uniform(0, 0.6)) \
                    * np.exp(-kt / decay)
            burst = rs.standard_normal(kernel_length) * np.exp(-kt / 0.0025)
            kernel += click * burst
            kernel *= 0.5 - 0.5 * np.cos(math.pi * np.clip(kt / 0.0008, 0, 1))
            out[index:index + kernel_length] += level * rs.uniform(0.85, 1.0) * kernel
        # Inhale pulses run a touch faster than exhale pulses.
        here = rate * (1.0 + swing * sign[min(index, n - 1)])
        time += (1.0 + 0.012 * rs.uniform(-1, 1)) / here
    out = out[:n]
    out /= np.max(np.abs(out)) + 1e-12
    hiss = fft_filter(rs.standard_normal(n), lambda f: bandpass_gain(f, 1100.0, 1.2))
    hiss /= np.std(hiss) + 1e-12
    out += breath * hiss * smooth(env, seconds(0.05))
    # A purr lives low: the chest and throat swallow most of the highs.
    return fft_filter(out, lambda f: 1.0 / (1.0 + (f / corner) ** 2) ** 2 / (1.0 + (40.0 / np.maximum(f, 1.0)) ** 2))


def recording(sound, seed, lead, tail, peak, floor_fraction=0.0015):
    """Places a sound in a quiet room recording: room tone before and after
    (well under 1 % of the peak), a little room reverb, fixed peak level."""
    rs = np.random.RandomState(seed + 1000)
    body = room(np.concatenate([sound, np.zeros(seconds(0.35))]), rs)
    body = body / np.max(np.abs(body)) * peak
    # Cut the reverb once it has died down into the room tone.
    quiet = np.nonzero(np.abs(body) > peak * 0.004)[0]
    body = body[:quiet[-1] + 1]
    total = seconds(lead) + len(body) + seconds(tail)
    tone = pink_noise(rs, total) * (peak * floor_fraction)
    tone = np.clip(tone, -peak * 0.006, peak * 0.006)
    out = tone.copy()
    out[seconds(lead):seconds(lead) + len(body)] += body
    return out


def cat_recordings():
    """The twenty cat recordings with their character and root pitch."""
    cats = {}

    # 0 "Cat Meow", 579.0 Hz: the classic m-ee-ow.
    cats['WhiskelMeow.wav'] = recording(
        meow(579.0, 10, 0.95,
             contour=[(0, -4.0), (0.18, -1.0), (0.32, 0.0), (0.55, 0.0), (0.8, -3.5), (1, -6.0)],
             loudness=[(0, 0), (0.08, 0.4), (0.32, 0.85), (0.435, 1.0), (0.55, 0.85), (0.85, 0.3), (1, 0)],
             vowels=[(0, 'm'), (0.12, 'm'), (0.3, 'i'), (0.55, 'a'), (0.8, 'o'), (1, 'u')]),
        10, lead=0.28, tail=0.3, peak=0.82)

    # 1 "Fenwoll Cat Meow", 530.8 Hz: longer, plaintive.
    cats['CatSample01.wav'] = recording(
        meow(530.8, 11, 1.25,
             contour=[(0, -5.0), (0.25, -0.5), (0.35, 0.0), (0.6, 0.0), (0.85, -4.0), (1, -7.0)],
             loudness=[(0, 0), (0.1, 0.3), (0.35, 0.85), (0.475, 1.0), (0.6, 0.8), (0.9, 0.25), (1, 0)],
             vowels=[(0, 'm'), (0.15, 'e'), (0.35, 'i'), (0.6, 'a'), (0.85, 'o'), (1, 'u')],
             tilt=1.1, vibrato=(5.0, 0.18)),
        11, lead=0.35, tail=0.35, peak=0.64)

    # 2 "Corrasey Meow 1", 879.2 Hz: a high kitten "mew".
    cats['CatSample02.wav'] = recording(
        meow(879.2, 12, 0.7,
             contour=[(0, -3.0), (0.25, 0.0), (0.6, 0.0), (1, -4.0)],
             loudness=[(0, 0), (0.15, 0.7), (0.25, 0.85), (0.425, 1.0), (0.6, 0.75), (1, 0)],
             vowels=[(0, 'm'), (0.2, 'i'), (0.6, 'e'), (1, 'u')],
             tilt=1.2, noise=0.06),
        12, lead=0.22, tail=0.25, peak=0.55)

    # 3 "Loud Cat Purring", 94.7 Hz: a loud, throaty purr close to a growl.
    cats['CatSample03.wav'] = recording(
        purr(94.7, 13, 1.7, [(0.0, 0.8, 1.0), (0.9, 1.7, 0.8)],
             body=(260.0, 720.0, 1600.0), decays=(0.004, 0.0022, 0.0012), click=0.35, breath=0.16,
             corner=3500.0),
        13, lead=0.3, tail=0.3, peak=0.9)

    # 4 "Malvick Cat Purr", 39.9 Hz: a slow, deep, contented purr.
    cats['CatSample04.wav'] = recording(
        purr(39.9, 14, 1.9, [(0.0, 0.9, 0.9), (0.98, 1.9, 1.0)]),
        14, lead=0.25, tail=0.3, peak=0.7)

    # 5 "Quobble Cat 1 Short", 696.7 Hz: a short chirp.
    cats['CatSample05.wav'] = recording(
        meow(696.7, 15, 0.32,
             contour=[(0, -4.0), (0.35, 0.0), (0.7, 0.0), (1, -2.5)],
             loudness=[(0, 0), (0.2, 0.75), (0.35, 0.9), (0.525, 1.0), (0.7, 0.75), (1, 0)],
             vowels=[(0, 'm'), (0.3, 'e'), (0.7, 'a'), (1, 'u')],
             vibrato=(0.0, 0.0), drift=0.08, excursion=1.5),
        15, lead=0.2, tail=0.18, peak=0.78)

    # 6 "Tenbry Cat Purr", 50.8 Hz: purr with a soft voiced edge.
    cats['CatSample06.wav'] = recording(
        purr(50.8, 16, 1.8, [(0.0, 0.85, 1.0), (0.93, 1.8, 0.85)],
             body=(210.0, 520.0, 1150.0), decays=(0.0055, 0.0028, 0.0014), breath=0.1),
        16, lead=0.3, tail=0.25, peak=0.6)

    # 7 "Holloque Cat Purring", 39.9 Hz: breathier, three breaths.
    cats['CatSample07.wav'] = recording(
        purr(39.9, 17, 2.0, [(0.0, 0.64, 0.8), (0.7, 1.34, 1.0), (1.4, 2.0, 0.75)],
             body=(160.0, 390.0, 870.0), decays=(0.007, 0.0035, 0.0016), click=0.45, breath=0.2),
        17, lead=0.2, tail=0.2, peak=0.5)

    # 8 "Tolvane Cat Meow Short 2", 579.0 Hz: a quick "mrow".
    cats['CatSample08.wav'] = recording(
        meow(579.0, 18, 0.42,
             contour=[(0, -2.5), (0.3, 0.0), (0.62, 0.0), (1, -4.5)],
             loudness=[(0, 0), (0.2, 0.75), (0.3, 0.88), (0.46, 1.0), (0.62, 0.75), (1, 0)],
             vowels=[(0, 'm'), (0.25, 'a'), (0.7, 'o'), (1, 'u')],
             vibrato=(0.0, 0.0), drift=0.1, excursion=1.5),
        18, lead=0.24, tail=0.2, peak=0.72)

    # 9 "Brennock Cat Happy Meow", 592.4 Hz: a trill that opens into a bright meow.
    cats['CatSample09.wav'] = recording(
        meow(592.4, 19, 1.05,
             contour=[(0, -5.0), (0.25, -2.0), (0.42, 0.0), (0.68, 0.0), (0.9, 1.2), (1, 1.5)],
             loudness=[(0, 0), (0.06, 0.55), (0.25, 0.65), (0.42, 0.88), (0.55, 1.0), (0.68, 0.85), (1, 0)],
             vowels=[(0, 'm'), (0.25, 'u'), (0.45, 'i'), (0.75, 'e'), (1, 'a')],
             brightness=1.2, rough=(24.0, 0.85, [(0, 1.0), (0.28, 1.0), (0.38, 0.0), (1, 0.0)])),
        19, lead=0.3, tail=0.3, peak=0.75)

    # 10 "Vishpool Cat Meow", 605.6 Hz: a questioning meow that rises at the end.
    cats['CatSample10.wav'] = recording(
        meow(605.6, 20, 0.9,
             contour=[(0, -3.0), (0.3, -0.5), (0.42, 0.0), (0.7, 0.0), (1, 1.8)],
             loudness=[(0, 0), (0.12, 0.55), (0.42, 0.85), (0.56, 1.0), (0.7, 0.8), (1, 0)],
             vowels=[(0, 'm'), (0.2, 'e'), (0.5, 'a'), (0.85, 'e'), (1, 'i')]),
        20, lead=0.26, tail=0.28, peak=0.68)

    # 11 "Orlivet New Cat Meow 1", 928.8 Hz: a thin, high call.
    cats['CatSample11.wav'] = recording(
        meow(928.8, 21, 0.85,
             contour=[(0, -2.0), (0.3, 0.0), (0.65, 0.0), (1, -3.0)],
             loudness=[(0, 0), (0.12, 0.6), (0.3, 0.85), (0.475, 1.0), (0.65, 0.75), (1, 0)],
             vowels=[(0, 'm'), (0.25, 'i'), (0.7, 'i'), (1, 'u')],
             tilt=1.3, noise=0.05, vibrato=(6.0, 0.1)),
        21, lead=0.3, tail=0.3, peak=0.5)

    # 12 "Crumbwistle My Angry Cat", 339.6 Hz: low, rough and long, ending in a hiss.
    angry = meow(339.6, 22, 1.55,
                 contour=[(0, -3.0), (0.15, -0.5), (0.25, 0.0), (0.62, 0.0), (0.85, -3.0), (1, -6.0)],
                 loudness=[(0, 0), (0.1, 0.5), (0.25, 0.85), (0.435, 1.0), (0.62, 0.88), (0.9, 0.3), (1, 0)],
                 vowels=[(0, 'u'), (0.2, 'a'), (0.6, 'a'), (0.85, 'o'), (1, 'u')],
                 tilt=0.7, brightness=1.4, noise=0.16, vibrato=(7.0, 0.2),
                 rough=(52.0, 0.35, [(0, 0.6), (0.3, 1.0), (1, 1.0)]), fundamental_floor=0.9,
                 excursion=1.3)
    rs = np.random.RandomState(122)
    hiss_n = seconds(0.4)
    hiss = fft_filter(rs.standard_normal(hiss_n), lambda f: bandpass_gain(f, 5000.0, 1.2))
    hiss *= 0.22 / (np.std(hiss) + 1e-12) * adsr(hiss_n, 0.03, 0.25)
    cats['CatSample12.wav'] = recording(np.concatenate([angry, np.zeros(seconds(0.05)), hiss]),
                                        22, lead=0.3, tail=0.3, peak=0.93)

    # 13 "Dallowe Cat Meow Annoyed", 661.4 Hz: a flat, falling complaint.
    cats['CatSample13.wav'] = recording(
        meow(661.4, 23, 0.8,
             contour=[(0, 0.5), (0.2, 0.0), (0.55, 0.0), (1, -6.0)],
             loudness=[(0, 0), (0.08, 0.8), (0.2, 0.88), (0.375, 1.0), (0.55, 0.8), (1, 0)],
             vowels=[(0, 'm'), (0.15, 'a'), (0.6, 'o'), (1, 'u')],
             tilt=0.85, brightness=1.2, noise=0.1,
             rough=(38.0, 0.3, [(0, 1.0), (0.2, 0.3), (1, 0.5)]), excursion=1.3),
        23, lead=0.28, tail=0.3, peak=0.85)

    # 14 "Yarrowind Mr Velkar Meow", 494.9 Hz: a big tomcat "maaow".
    cats['CatSample14.wav'] = recording(
        meow(494.9, 24, 1.2,
             contour=[(0, -4.0), (0.25, 0.0), (0.6, 0.0), (0.85, -2.5), (1, -5.0)],
             loudness=[(0, 0), (0.12, 0.5), (0.25, 0.85), (0.425, 1.0), (0.6, 0.85), (0.9, 0.3), (1, 0)],
             vowels=[(0, 'm'), (0.2, 'e'), (0.4, 'a'), (0.75, 'o'), (1, 'u')],
             tilt=0.95, vibrato=(4.5, 0.15)),
        24, lead=0.32, tail=0.3, peak=0.8)

    # 15 "Pemberquay Kitty Meow", 765.8 Hz: a soft kitten meow.
    cats['CatSample15.wav'] = recording(
        meow(765.8, 25, 0.6,
             contour=[(0, -3.0), (0.3, 0.0), (0.62, 0.0), (1, -3.5)],
             loudness=[(0, 0), (0.15, 0.65), (0.3, 0.85), (0.46, 1.0), (0.62, 0.75), (1, 0)],
             vowels=[(0, 'm'), (0.3, 'i'), (0.7, 'e'), (1, 'u')],
             tilt=1.2, noise=0.07),
        25, lead=0.25, tail=0.25, peak=0.45)

    # 16 "Lusk Cat Meow", 438.6 Hz: a mellow, rounded meow.
    cats['CatSample16.wav'] = recording(
        meow(438.6, 26, 1.0,
             contour=[(0, -3.5), (0.28, 0.0), (0.58, 0.0), (1, -5.0)],
             loudness=[(0, 0), (0.12, 0.5), (0.28, 0.85), (0.43, 1.0), (0.58, 0.8), (1, 0)],
             vowels=[(0, 'm'), (0.25, 'e'), (0.5, 'o'), (1, 'u')],
             tilt=1.15, brightness=0.8),
        26, lead=0.3, tail=0.35, peak=0.7)

    # 17 "PRAXEL Cat Meow", 530.9 Hz: an insistent double-peaked meow.
    cats['CatSample17.wav'] = recording(
        meow(530.9, 27, 1.1,
             contour=[(0, -2.0), (0.18, 0.0), (0.3, 0.3), (0.45, -0.3), (0.62, 0.0), (0.8, -2.0), (1, -4.5)],
             loudness=[(0, 0), (0.1, 0.8), (0.25, 1.0), (0.42, 0.65), (0.6, 0.9), (0.85, 0.4), (1, 0)],
             vowels=[(0, 'm'), (0.18, 'a'), (0.42, 'e'), (0.6, 'a'), (0.85, 'o'), (1, 'u')],
             tilt=0.9, brightness=1.1, noise=0.1),
        27, lead=0.25, tail=0.3, peak=0.88)

    # 18 "Morvendale Cat Meow", 734.3 Hz: a bright "mee-ow".
    cats['CatSample18.wav'] = recording(
        meow(734.3, 28, 0.85,
             contour=[(0, -3.0), (0.25, 0.0), (0.55, 0.0), (1, -5.0)],
             loudness=[(0, 0), (0.1, 0.65), (0.25, 0.85), (0.4, 1.0), (0.55, 0.8), (1, 0)],
             vowels=[(0, 'm'), (0.2, 'i'), (0.55, 'a'), (0.85, 'o'), (1, 'u')],
             brightness=1.2),
        28, lead=0.22, tail=0.28, peak=0.6)

    # 19 "Haskett Cat Meow", 440.0 Hz: a long, sing-song meow.
    cats['CatSample19.wav'] = recording(
        meow(440.0, 29, 1.4,
             contour=[(0, -5.0), (0.2, -1.0), (0.3, 0.0), (0.6, 0.0), (0.78, -2.0), (0.9, -1.0), (1, -5.0)],
             loudness=[(0, 0), (0.1, 0.4), (0.3, 0.85), (0.45, 1.0), (0.6, 0.85), (0.8, 0.5), (0.9, 0.45), (1, 0)],
             vowels=[(0, 'm'), (0.2, 'i'), (0.45, 'e'), (0.65, 'a'), (0.85, 'o'), (1, 'u')],
             vibrato=(5.2, 0.2)),
        29, lead=0.35, tail=0.35, peak=0.74)

    return cats


# ---------------------------------------------------------------------------
# Cue sounds and game jingles

def note_hz(name):
    """'A4' style note names, sharps with '#'."""
    names = {'C': -9, 'D': -7, 'E': -5, 'F': -4, 'G': -2, 'A': 0, 'B': 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith('#'):
        semis += 1
        rest = rest[1:]
    elif rest.startswith('b'):
        semis -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semis + (int(rest) - 4) * 12) / 12.0)


def bell(freq, length, rs, decay=0.6, index=2.5, ratio=3.5, level=1.0):
    n = seconds(length)
    t = np.arange(n) / SR
    env = np.exp(-t / decay) * (1.0 - np.exp(-t / 0.002))
    mod_index = index * np.exp(-t / (decay * 0.4)) + 0.2
    modulator = np.sin(TWO_PI * freq * ratio * t + rs.uniform(0, TWO_PI))
    tone = np.sin(TWO_PI * freq * t + mod_index * modulator)
    tone += 0.25 * np.sin(TWO_PI * freq * 2.76 * t) * np.exp(-t / (decay * 0.3))
    return level * tone * env


def chip(freq, length, duty=0.5, level=1.0, release=0.03):
    """Band-limited pulse wave by additive synthesis."""
    n = seconds(length)
    t = np.arange(n) / SR
    out = np.zeros(n)
    k = 1
    while k * freq < 15000.0:
        out += (2.0 / (k * math.pi)) * math.sin(math.pi * k * duty) * np.cos(TWO_PI * k * freq * t)
        k += 1
    out -= np.mean(out)
    return level * out * adsr(n, 0.003, release)


def brass(freq, length, rs, level=1.0, vibrato=0.0, slide=0.0, wah=None):
    """Saw-like brass: brightness follows loudness; optional slide (semitones
    over the note) and a wah (start, end) vowel pair."""
    n = seconds(length)
    u = np.arange(n) / n
    t = np.arange(n) / SR
    env = adsr(n, 0.035, min(0.12, length * 0.4))
    f0 = freq * 2.0 ** ((slide * u + vibrato * np.sin(TWO_PI * 5.5 * t) * np.clip(t / 0.25, 0, 1)) / 12.0)
    corner = 600.0 + 3500.0 * env
    if wah is not None:
        tracks = vowel_tracks([(0, wah[0]), (1, wah[1])], u)
        shape = formant_envelope(tracks, 0.6, 1.2)
    else:
        shape = None

    def envelope(freqs, k):
        base = 1.0 / k / (1.0 + (freqs / corner[None, :]) ** 2)
        return base if shape is None else base * shape(freqs, np.ones_like(k)) * 3.0
    return level * harmonic_voice(f0, envelope, rs, max_freq=12000.0) * env * 0.35


def place(track, sound, at):
    start = seconds(at)
    end = min(len(track), start + len(sound))
    track[start:end] += sound[:end - start]


def sparkle(rs, length, density=40.0, centre=7000.0, level=0.2):
    n = seconds(length)
    out = np.zeros(n)
    for _ in range(int(density * length)):
        pos = rs.randint(0, max(1, n - seconds(0.06)))
        tick = bell(centre * rs.uniform(0.7, 1.5), 0.06, rs, decay=0.015, index=1.0, ratio=1.41)
        out[pos:pos + len(tick)] += tick * rs.uniform(0.3, 1.0)
    return out * level * np.linspace(1.0, 0.3, n)


def starbogle():
    """The logo jingle: four bell notes rising over a soft pad."""
    rs = np.random.RandomState(40)
    track = np.zeros(seconds(2.0))
    for i, name in enumerate(['G5', 'D6', 'G6', 'B6']):
        place(track, bell(note_hz(name), 1.6 - 0.12 * i, rs, decay=0.5, index=2.0, level=0.8), 0.03 + 0.11 * i)
    place(track, bell(note_hz('D7'), 1.2, rs, decay=0.35, index=1.2, ratio=2.0, level=0.35), 0.5)
    pad_n = seconds(1.8)
    t = np.arange(pad_n) / SR
    pad = sum(np.sin(TWO_PI * note_hz(x) * t) for x in ['G4', 'B4', 'D5']) * adsr(pad_n, 0.35, 1.0) * 0.18
    place(track, pad, 0.05)
    place(track, sparkle(rs, 1.2, density=25.0, level=0.15), 0.45)
    return normalise(room(track, rs, wet_db=-12.0, decay=0.6)[:seconds(2.0)] * adsr(seconds(2.0), 0.002, 0.3), -1.0)


def whoosh(rs, length, start_hz, end_hz):
    n = seconds(length)
    noise = rs.standard_normal(n)

    def gain(freqs, times):
        u = np.clip(times / length, 0.0, 1.0)
        centre = start_hz * (end_hz / start_hz) ** u
        return bandpass_gain(freqs, centre, 0.7)
    shaped = stft_shape(noise, gain)
    return shaped / (np.std(shaped) + 1e-12)


def glide(rs, length, start_hz, end_hz, level):
    n = seconds(length)
    u = np.arange(n) / n
    f = start_hz * (end_hz / start_hz) ** (u ** 1.5)
    phase = TWO_PI * np.cumsum(f) / SR
    tone = np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.12 * np.sin(3 * phase)
    return level * tone * adsr(n, 0.1, 0.15)


def whiskel_engaged():
    rs = np.random.RandomState(41)
    track = np.zeros(seconds(1.5))
    swell = whoosh(rs, 0.95, 350.0, 7000.0) * (np.linspace(0.0, 1.0, seconds(0.95)) ** 2) * adsr(seconds(0.95), 0.05, 0.12)
    place(track, 0.35 * swell, 0.0)
    place(track, glide(rs, 0.8, 392.0, 1568.0, 0.3), 0.1)
    for i, name in enumerate(['C6', 'E6', 'G6']):
        place(track, bell(note_hz(name), 0.6, rs, decay=0.28, index=1.6, level=0.45), 0.82 + 0.06 * i)
    place(track, sparkle(rs, 0.6, density=30.0, level=0.12), 0.85)
    return normalise(track * adsr(len(track), 0.002, 0.2), -3.0)


def whiskel_disengaged():
    rs = np.random.RandomState(42)
    track = np.zeros(seconds(1.5))
    fall = whoosh(rs, 0.95, 7000.0, 350.0) * (np.linspace(1.0, 0.0, seconds(0.95)) ** 1.5) * adsr(seconds(0.95), 0.08, 0.25)
    place(track, 0.35 * fall, 0.05)
    place(track, bell(note_hz('G6'), 0.5, rs, decay=0.25, index=1.6, level=0.4), 0.0)
    place(track, glide(rs, 0.8, 1568.0, 392.0, 0.3), 0.12)
    for i, name in enumerate(['E5', 'C5']):
        place(track, bell(note_hz(name), 0.6, rs, decay=0.3, index=1.4, level=0.45), 0.85 + 0.12 * i)
    return normalise(track * adsr(len(track), 0.002, 0.2), -3.0)


def whiskel_purr():
    sound = purr(27.0, 43, 2.3, [(0.0, 1.05, 1.0), (1.15, 2.3, 0.9)], click=0.4, breath=0.14)
    return normalise(sound * adsr(len(sound), 0.01, 0.08), -3.0)


GAME_PEAK_DB = -7.0


def winning():
    rs = np.random.RandomState(44)
    track = np.zeros(seconds(1.3))
    for i, name in enumerate(['C5', 'E5', 'G5', 'C6']):
        place(track, chip(note_hz(name), 0.1, duty=0.25, level=0.5), 0.09 * i)
    chord = sum(chip(note_hz(x), 0.75, duty=0.5, level=0.3, release=0.5) for x in ['E6', 'G6', 'C7'])
    place(track, chord, 0.38)
    place(track, sparkle(rs, 0.8, density=30.0, level=0.15), 0.4)
    return normalise(track * adsr(len(track), 0.002, 0.15), GAME_PEAK_DB)


def high_score():
    rs = np.random.RandomState(45)
    track = np.zeros(seconds(2.1))
    steps = [(0.0, 0.13), (0.16, 0.13), (0.32, 0.13)]
    for at, length in steps:
        for name in ['G4', 'B4', 'D5']:
            place(track, brass(note_hz(name), length, rs, level=0.5), at)
    for name in ['C5', 'E5', 'G5', 'C6']:
        place(track, brass(note_hz(name), 1.4, rs, level=0.45, vibrato=0.25), 0.5)
    place(track, bell(note_hz('C7'), 1.2, rs, decay=0.4, index=1.5, level=0.35), 0.5)
    place(track, sparkle(rs, 1.2, density=35.0, level=0.12), 0.55)
    return normalise(room(track, rs, wet_db=-14.0, decay=0.5)[:len(track)] * adsr(len(track), 0.002, 0.3), GAME_PEAK_DB)


def game_over():
    """The sad trombone: three falling steps and a long drooping last note."""
    rs = np.random.RandomState(46)
    track = np.zeros(seconds(2.6))
    notes = [('Bb3', 0.0, 0.36, 0.0), ('A3', 0.42, 0.36, 0.0), ('Ab3', 0.84, 0.36, 0.0), ('G3', 1.26, 1.25, -1.0)]
    for name, at, length, slide in notes:
        place(track, brass(note_hz(name), length, rs, level=0.9, vibrato=0.5 if slide else 0.0,
                           slide=slide, wah=('u', 'a')), at)
    return normalise(track * adsr(len(track), 0.002, 0.25), GAME_PEAK_DB)


def really_winning():
    rs = np.random.RandomState(47)
    track = np.zeros(seconds(2.7))
    scale = ['C5', 'E5', 'G5', 'B5', 'C6', 'E6', 'G6', 'B6', 'C7']
    for i, name in enumerate(scale + scale[-2::-1][:4]):
        place(track, chip(note_hz(name), 0.07, duty=0.125 if i % 2 else 0.25, level=0.4), 0.055 * i)
    at = 0.055 * 13 + 0.05
    n = seconds(1.8)
    t = np.arange(n) / SR
    shimmer = 1.0 - 0.35 * (0.5 + 0.5 * np.sin(TWO_PI * 9.0 * t))
    chord = np.zeros(n)
    for name in ['C5', 'E5', 'G5', 'C6']:
        chord += brass(note_hz(name), 1.8, rs, level=0.4, vibrato=0.2)
    for name in ['E6', 'G6', 'C7']:
        chord += chip(note_hz(name), 1.8, duty=0.5, level=0.12, release=1.2)
    place(track, chord * shimmer, at)
    place(track, bell(note_hz('G7'), 1.2, rs, decay=0.5, index=1.2, level=0.3), at)
    place(track, sparkle(rs, 1.6, density=45.0, level=0.18), at)
    return normalise(room(track, rs, wet_db=-14.0, decay=0.5)[:len(track)] * adsr(len(track), 0.002, 0.3), GAME_PEAK_DB)


def espeak(text, voice='en-us+f3', speed=150, pitch=65):
    if shutil.which('espeak-ng') is None:
        sys.exit('espeak-ng is missing: apt-get install espeak-ng')
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'speech.wav')
        subprocess.run(['espeak-ng', '-v', voice, '-s', str(speed), '-p', str(pitch), '-a', '150',
                        '-w', path, text], check=True)
        speech, rate = read_wav(path)
    # Trim the synthesiser's silence, then bring it to 44.1 kHz with a
    # windowed-sinc interpolator.
    loud = np.nonzero(np.abs(speech) > 0.01 * np.max(np.abs(speech)))[0]
    speech = speech[max(0, loud[0] - 200):loud[-1] + 400]
    return resample(speech, rate, SR)


def resample(signal, source_rate, target_rate, speed=1.0):
    """Band-limited resampling; speed > 1 plays faster and higher."""
    step = source_rate * speed / target_rate
    count = int(len(signal) / step)
    positions = np.arange(count) * step
    cutoff = min(1.0, 1.0 / step) * 0.45
    taps = np.arange(-16, 17)
    base = np.floor(positions).astype(int)
    frac = positions - base
    out = np.zeros(count)
    padded = np.concatenate([np.zeros(20), signal, np.zeros(20)])
    for tap in taps:
        x = tap - frac
        window = 0.5 + 0.5 * np.cos(math.pi * x / 17.0)
        out += padded[base + tap + 20] * 2 * cutoff * np.sinc(2 * cutoff * x) * window
    return out


def fun_voice(speech, rs):
    """Cartoon treatment: a little faster and higher, a wobbling double a few
    milliseconds behind, and a slapback echo."""
    voice = resample(speech, SR, SR, speed=1.12)
    n = len(voice)
    t = np.arange(n) / SR
    delay = (0.011 + 0.0025 * np.sin(TWO_PI * 0.9 * t)) * SR
    positions = np.clip(np.arange(n) - delay, 0, n - 1)
    double = np.interp(positions, np.arange(n), voice)
    mix = voice + 0.45 * double
    echo = np.zeros(n + seconds(0.12))
    echo[seconds(0.12):] = 0.22 * mix
    mix = np.concatenate([mix, np.zeros(seconds(0.12))]) + echo
    mix = fft_filter(mix, lambda f: 1.0 / (1.0 + (90.0 / np.maximum(f, 1.0)) ** 2))
    return mix


def gyrabble_entering():
    rs = np.random.RandomState(48)
    voice = fun_voice(espeak("Gyrabble mode. Let's play!", speed=170, pitch=70), rs)
    boing = glide(rs, 0.22, 220.0, 880.0, 0.5)
    track = np.zeros(seconds(0.12) + len(voice) + seconds(0.55))
    place(track, boing, 0.0)
    place(track, voice, 0.12)
    end = 0.12 + len(voice) / SR - 0.15
    for i, name in enumerate(['C6', 'E6', 'G6', 'C7']):
        place(track, bell(note_hz(name), 0.5, rs, decay=0.2, index=1.5, level=0.3), end + 0.06 * i)
    return normalise(track * adsr(len(track), 0.002, 0.1), GAME_PEAK_DB)


def gyrabble_exiting():
    rs = np.random.RandomState(49)
    voice = fun_voice(espeak('Gyrabble off. See you!', pitch=60), rs)
    track = np.zeros(len(voice) + seconds(0.5))
    place(track, voice, 0.0)
    end = len(voice) / SR - 0.1
    place(track, glide(rs, 0.35, 880.0, 220.0, 0.45), end)
    for i, name in enumerate(['G5', 'C5']):
        place(track, bell(note_hz(name), 0.45, rs, decay=0.2, index=1.4, level=0.3), end + 0.1 + 0.12 * i)
    return normalise(track * adsr(len(track), 0.002, 0.1), GAME_PEAK_DB)


def one_shots():
    return {
        'Starbogle.wav': starbogle(),
        'WhiskelPurr.wav': whiskel_purr(),
        'WhiskelEngaged.wav': whiskel_engaged(),
        'WhiskelDisengaged.wav': whiskel_disengaged(),
        'GyrabbleEntering.wav': gyrabble_entering(),
        'GyrabbleExiting.wav': gyrabble_exiting(),
        'GyrabbleWinning.wav': winning(),
        'GyrabbleHighScore.wav': high_score(),
        'GyrabbleGameOver.wav': game_over(),
        'GyrabbleReallyWinning.wav': really_winning(),
    }


# ---------------------------------------------------------------------------
# Pictures

BACKGROUND_SIZE = (1410, 708)


def gradient_image(size, stops, glow=None, angle=90.0):
    """Linear gradient through colour stops along `angle` degrees (90 = top to
    bottom), with an optional soft radial glow (x, y, radius, colour, strength)."""
    width, height = size
    y, x = np.mgrid[0:height, 0:width].astype(np.float64)
    a = math.radians(angle)
    proj = x * math.cos(a) + y * math.sin(a)
    u = (proj - proj.min()) / (proj.max() - proj.min())
    positions = np.array([s[0] for s in stops])
    colours = np.array([s[1] for s in stops], dtype=np.float64)
    image = np.stack([np.interp(u, positions, colours[:, c]) for c in range(3)], axis=-1)
    if glow is not None:
        gx, gy, radius, colour, strength = glow
        d = np.sqrt((x - gx * width) ** 2 + (y - gy * height) ** 2) / (radius * width)
        weight = strength * np.exp(-d * d)
        image = image * (1 - weight[..., None]) + np.array(colour)[None, None, :] * weight[..., None]
    return Image.fromarray(np.clip(np.round(image), 0, 255).astype(np.uint8), 'RGB')


def save_png(image, path):
    image.save(path, 'PNG', optimize=True)


ABOUT_SIZE = (552, 484)


def about_picture():
    """A black cat on a hill under a starry sky, looking out of the picture with
    glowing eyes; a crescent moon, a faint band of the galaxy and a few sparks.
    Drawn at twice the size and reduced, so every edge is smooth."""
    scale = 2
    width, height = ABOUT_SIZE[0] * scale, ABOUT_SIZE[1] * scale
    rs = np.random.RandomState(552484)

    def px(x, y):
        return (x * width, y * height)

    # Sky: deep blue at the top to a violet glow along the horizon.
    sky = gradient_image((width, height), [(0.0, (6, 9, 30)), (0.45, (22, 20, 66)), (0.78, (70, 32, 104)),
                                           (1.0, (128, 58, 118))],
                         glow=(0.3, 0.78, 0.55, (75, 140, 220), 0.18))
    canvas = np.asarray(sky, dtype=np.float64)

    # The galaxy: a soft diagonal band of faint light and fine dust.
    y, x = np.mgrid[0:height, 0:width].astype(np.float64)
    u, v = x / width, y / height
    band = np.exp(-((v - (0.62 - 0.55 * u)) / 0.11) ** 2)
    dust = Image.fromarray((rs.uniform(0, 1, (height // 4, width // 4)) * 255).astype(np.uint8), 'L')
    dust = np.asarray(dust.resize((width, height), Image.BICUBIC).filter(ImageFilter.GaussianBlur(6)),
                      dtype=np.float64) / 255.0
    canvas += (band * (0.55 + 0.9 * dust))[..., None] * np.array([34.0, 30.0, 58.0])[None, None, :]

    # Stars: many faint ones, fewer bright ones, denser along the band.
    stars = Image.new('RGB', (width, height), (0, 0, 0))
    draw = ImageDraw.Draw(stars)
    for _ in range(520):
        sx, sy = rs.uniform(0, width), rs.uniform(0, height * 0.78)
        if rs.uniform() > 0.35 + 0.65 * math.exp(-((sy / height - (0.62 - 0.55 * sx / width)) / 0.16) ** 2):
            continue
        r = scale * rs.uniform(0.35, 1.1) ** 2 * 1.6
        tint = [(255, 255, 255), (200, 220, 255), (255, 236, 200), (190, 240, 255)][rs.randint(0, 4)]
        shade = rs.uniform(0.45, 1.0)
        draw.ellipse([sx - r, sy - r, sx + r, sy + r], fill=tuple(int(c * shade) for c in tint))
    for _ in range(9):
        sx, sy = rs.uniform(0.05, 0.95) * width, rs.uniform(0.04, 0.5) * height
        arm = scale * rs.uniform(5, 10)
        draw.line([(sx - arm, sy), (sx + arm, sy)], fill=(210, 230, 255), width=scale)
        draw.line([(sx, sy - arm), (sx, sy + arm)], fill=(210, 230, 255), width=scale)
        draw.ellipse([sx - 2 * scale, sy - 2 * scale, sx + 2 * scale, sy + 2 * scale], fill=(255, 255, 255))
    glow = stars.filter(ImageFilter.GaussianBlur(2 * scale))
    canvas += np.asarray(stars, dtype=np.float64) + 0.8 * np.asarray(glow, dtype=np.float64)

    # Crescent moon with a halo, upper right.
    mx, my, mr = 0.8 * width, 0.17 * height, 0.075 * width
    halo = np.exp(-(((x - mx) ** 2 + (y - my) ** 2) / (3.2 * mr) ** 2))
    canvas += halo[..., None] * np.array([60.0, 60.0, 90.0])[None, None, :]
    moon = Image.new('L', (width, height), 0)
    moon_draw = ImageDraw.Draw(moon)
    moon_draw.ellipse([mx - mr, my - mr, mx + mr, my + mr], fill=255)
    moon_draw.ellipse([mx - 0.55 * mr, my - 1.15 * mr, mx + 1.45 * mr, my + 0.85 * mr], fill=0)
    moon_mask = np.asarray(moon.filter(ImageFilter.GaussianBlur(scale)), dtype=np.float64)[..., None] / 255.0
    canvas = canvas * (1 - moon_mask) + moon_mask * np.array([255.0, 244.0, 214.0])[None, None, :]

    image = Image.fromarray(np.clip(np.round(canvas), 0, 255).astype(np.uint8), 'RGB')
    draw = ImageDraw.Draw(image)

    # Sparks flying across the sky: short comets in the interface's colours.
    spark_layer = Image.new('RGB', (width, height), (0, 0, 0))
    spark_draw = ImageDraw.Draw(spark_layer)
    colours = [(255, 45, 210), (75, 224, 255), (255, 214, 90), (140, 255, 170)]
    for k in range(7):
        sx, sy = rs.uniform(0.08, 0.7) * width, rs.uniform(0.08, 0.45) * height
        angle = rs.uniform(-0.5, 0.5) + (math.pi if rs.uniform() < 0.5 else 0.0)
        length = scale * rs.uniform(18, 40)
        colour = colours[k % len(colours)]
        tx, ty = sx - math.cos(angle) * length, sy - math.sin(angle) * length
        spark_draw.line([(tx, ty), (sx, sy)], fill=tuple(c // 2 for c in colour), width=3 * scale)
        spark_draw.line([(tx, ty), (sx, sy)], fill=colour, width=scale)
        spark_draw.ellipse([sx - 3 * scale, sy - 3 * scale, sx + 3 * scale, sy + 3 * scale], fill=(255, 255, 255))
    spark_glow = spark_layer.filter(ImageFilter.GaussianBlur(4 * scale))
    image = Image.fromarray(np.clip(np.asarray(image, dtype=np.int32) + np.asarray(spark_layer, dtype=np.int32)
                                    + np.asarray(spark_glow, dtype=np.int32), 0, 255).astype(np.uint8), 'RGB')
    draw = ImageDraw.Draw(image)

    # The hill: a dark rolling ridge with a thin moonlit rim.
    ridge = []
    for i in range(0, 101):
        t = i / 100.0
        ridge.append((t * width, height * (0.8 - 0.07 * math.sin(math.pi * (t * 0.9 + 0.25)) + 0.012 * math.sin(11 * t))))
    hill = ridge + [(width, height), (0, height)]
    draw.line(ridge, fill=(120, 96, 170), width=3 * scale)
    draw.polygon(hill, fill=(12, 10, 22))
    for _ in range(60):
        gx = rs.uniform(0, width)
        gy = height * (0.8 - 0.07 * math.sin(math.pi * (gx / width * 0.9 + 0.25)) + 0.012 * math.sin(11 * gx / width))
        lean = rs.uniform(-6, 6) * scale
        draw.line([(gx, gy + scale), (gx + lean, gy - rs.uniform(4, 11) * scale)], fill=(16, 13, 28), width=scale)

    # The cat: sitting on the ridge, facing us.
    cat = (10, 9, 16)
    cx, base = 0.42 * width, 0.745 * height
    draw.ellipse([cx - 0.12 * width, base - 0.27 * height, cx + 0.12 * width, base + 0.05 * height], fill=cat)      # body
    draw.ellipse([cx - 0.085 * width, base - 0.40 * height, cx + 0.085 * width, base - 0.21 * height], fill=cat)    # head
    for side in (-1, 1):
        draw.polygon([(cx + side * 0.082 * width, base - 0.33 * height), (cx + side * 0.075 * width, base - 0.455 * height),
                      (cx + side * 0.02 * width, base - 0.385 * height)], fill=cat)                                   # ears
        draw.polygon([(cx + side * 0.07 * width, base - 0.35 * height), (cx + side * 0.068 * width, base - 0.43 * height),
                      (cx + side * 0.034 * width, base - 0.385 * height)], fill=(46, 24, 52))                        # inner ears
        draw.ellipse([cx + side * 0.075 * width - 0.035 * width, base - 0.005 * height,
                      cx + side * 0.075 * width + 0.035 * width, base + 0.035 * height], fill=cat)                    # paws
    tail = [(cx + 0.1 * width + 0.14 * width * math.sin(0.5 * math.pi * t) + 0.03 * width * t * t,
             base + 0.02 * height - 0.24 * height * t * t) for t in np.linspace(0, 1, 40)]
    draw.line(tail, fill=cat, width=int(0.028 * width))
    tip = tail[-1]
    draw.ellipse([tip[0] - 0.014 * width, tip[1] - 0.014 * width, tip[0] + 0.014 * width, tip[1] + 0.014 * width], fill=cat)

    # Glowing eyes.
    eye_y = base - 0.315 * height
    eye_layer = Image.new('RGB', (width, height), (0, 0, 0))
    eye_draw = ImageDraw.Draw(eye_layer)
    for side in (-1, 1):
        ex = cx + side * 0.038 * width
        eye_draw.ellipse([ex - 0.03 * width, eye_y - 0.03 * width, ex + 0.03 * width, eye_y + 0.03 * width], fill=(40, 170, 230))
    eye_glow = eye_layer.filter(ImageFilter.GaussianBlur(6 * scale))
    image = Image.fromarray(np.clip(np.asarray(image, dtype=np.int32) + np.asarray(eye_glow, dtype=np.int32),
                                    0, 255).astype(np.uint8), 'RGB')
    draw = ImageDraw.Draw(image)
    for side in (-1, 1):
        ex = cx + side * 0.038 * width
        draw.ellipse([ex - 0.022 * width, eye_y - 0.016 * width, ex + 0.022 * width, eye_y + 0.016 * width], fill=(130, 238, 255))
        draw.ellipse([ex - 0.005 * width, eye_y - 0.015 * width, ex + 0.005 * width, eye_y + 0.015 * width], fill=(8, 16, 26))
    draw.polygon([(cx - 0.012 * width, eye_y + 0.035 * height), (cx + 0.012 * width, eye_y + 0.035 * height),
                  (cx, eye_y + 0.05 * height)], fill=(255, 130, 200))                                                # nose
    for side in (-1, 1):
        for k, dy in enumerate((-0.012, 0.0, 0.012)):
            draw.line([(cx + side * 0.03 * width, eye_y + (0.05 + dy * 0.3) * height),
                       (cx + side * (0.15 + 0.01 * k) * width, eye_y + (0.035 + dy * 1.6) * height)],
                      fill=(170, 170, 205), width=scale)                                                             # whiskers

    return image.resize(ABOUT_SIZE, Image.LANCZOS)


# The three window backgrounds, 1410 x 708 (the window at 200 %, so they stay sharp
# at every size). The window lays its widgets out on a grid of 470 x 236 units
# (3 px each here); the artwork frames them: two bays behind the knob columns,
# the orb's body where the orb sits at each level (the base level's sphere lower
# down, the cat level's cat head higher up, with its eyes exactly where the orb
# lights the cat's eyes and where the sparks leave from), and nothing busy behind
# the page title and the mini display.

SS = 2                                   # drawn at twice the size, then reduced
UNIT = BACKGROUND_SIZE[0] / 470.0        # px per design unit
ORB_SIZE = 124 * UNIT
ORB_CENTRE_BASE = (0.5 * BACKGROUND_SIZE[0], 0.445 * BACKGROUND_SIZE[1])
ORB_CENTRE_CAT = (0.5 * BACKGROUND_SIZE[0], 0.306 * BACKGROUND_SIZE[1])
CAT_EYES = [(0.45 * BACKGROUND_SIZE[0], 0.277 * BACKGROUND_SIZE[1]),
            (0.55 * BACKGROUND_SIZE[0], 0.277 * BACKGROUND_SIZE[1])]
KNOB_BAYS = [(60, 21, 88, 202), (322, 21, 88, 202)]   # design units, around the knob slots


class Canvas:
    """A float RGB canvas at SS times the background size, in background pixels."""

    def __init__(self, pixels):
        self.pixels = pixels.astype(np.float64)
        self.height, self.width = self.pixels.shape[:2]
        y, x = np.mgrid[0:self.height, 0:self.width].astype(np.float64)
        self.x, self.y = x / SS, y / SS             # coordinates in background pixels

    def mask(self, draw_fn, blur=0.0):
        """A 0..1 coverage map drawn by draw_fn(ImageDraw, scale) on an L image."""
        layer = Image.new('L', (self.width, self.height), 0)
        draw_fn(ImageDraw.Draw(layer), SS)
        if blur > 0:
            layer = layer.filter(ImageFilter.GaussianBlur(blur * SS))
        return np.asarray(layer, dtype=np.float64) / 255.0

    def paint(self, coverage, colour, opacity=1.0):
        a = np.clip(coverage * opacity, 0.0, 1.0)[..., None]
        self.pixels = self.pixels * (1 - a) + np.array(colour, dtype=np.float64)[None, None, :] * a

    def add(self, coverage, colour, strength=1.0):
        self.pixels += (coverage * strength)[..., None] * np.array(colour, dtype=np.float64)[None, None, :]

    def glow(self, cx, cy, radius, colour, strength):
        d = np.sqrt((self.x - cx) ** 2 + (self.y - cy) ** 2) / radius
        self.paint(np.exp(-d * d), colour, strength)

    def image(self):
        big = Image.fromarray(np.clip(np.round(self.pixels), 0, 255).astype(np.uint8), 'RGB')
        return big.resize(BACKGROUND_SIZE, Image.LANCZOS)


def base_canvas(stops, angle=90.0):
    width, height = BACKGROUND_SIZE
    return Canvas(np.asarray(gradient_image((width * SS, height * SS), stops, angle=angle), dtype=np.float64))


def stars(canvas, rs, count, tints, top=0.0, bottom=0.62, size=1.0, brightness=(0.25, 0.8)):
    width, height = BACKGROUND_SIZE
    points = [(rs.uniform(0, width), rs.uniform(top * height, bottom * height), size * rs.uniform(0.5, 1.4) ** 2,
               tints[rs.randint(0, len(tints))], rs.uniform(*brightness)) for _ in range(count)]

    def draw(d, s):
        for x, y, r, _, shade in points:
            d.ellipse([(x - r) * s, (y - r) * s, (x + r) * s, (y + r) * s], fill=int(255 * shade))
    dots = canvas.mask(draw)
    halo = canvas.mask(draw, blur=2.5)
    tint = np.array(tints[0], dtype=np.float64)
    canvas.add(dots, tint, 1.0)
    canvas.add(halo, tint, 0.6)


def floor_grid(canvas, colour, strength, horizon=0.64, lines=15, rows=9):
    """A perspective grid on the lower part of the window, fading toward its horizon."""
    width, height = BACKGROUND_SIZE
    vx, vy = 0.5 * width, horizon * height

    def draw(d, s):
        for i in range(-lines, lines + 1):
            x_end = vx + i * width / lines * 1.4
            d.line([(vx * s, vy * s), (x_end * s, height * s)], fill=255, width=int(1.2 * s))
        for k in range(1, rows + 1):
            t = (k / rows) ** 2.2
            y = vy + t * (height - vy)
            d.line([(0, y * s), (width * s, y * s)], fill=255, width=int(1.2 * s))
    grid = canvas.mask(draw)
    fade = np.clip((canvas.y - vy) / (height - vy), 0.0, 1.0) ** 1.3
    canvas.add(grid * fade, colour, strength)
    canvas.add(canvas.mask(draw, blur=3.0) * fade, colour, strength * 0.8)


def knob_bays(canvas, fill, edge, fill_opacity, edge_strength):
    def rect(d, s, shrink=0.0):
        for bx, by, bw, bh in KNOB_BAYS:
            x0, y0, x1, y1 = bx * UNIT + shrink, by * UNIT + shrink, (bx + bw) * UNIT - shrink, (by + bh) * UNIT - shrink
            d.rounded_rectangle([x0 * s, y0 * s, x1 * s, y1 * s], radius=(14 * UNIT - shrink) * s, fill=255)
    inside = canvas.mask(lambda d, s: rect(d, s))
    inner = canvas.mask(lambda d, s: rect(d, s, 2.0))
    canvas.paint(inside, fill, fill_opacity)
    canvas.add(np.clip(inside - inner, 0, 1), edge, edge_strength)
    canvas.add(canvas.mask(lambda d, s: rect(d, s), blur=10.0) * (1 - inner), edge, edge_strength * 0.35)


def base_sphere(canvas, centre, radius):
    """The base level's orb: a dark glass sphere lit from the upper left with a cyan rim."""
    cx, cy = centre
    dx, dy = (canvas.x - cx) / radius, (canvas.y - cy) / radius
    r2 = dx * dx + dy * dy
    inside = np.clip((1.0 - np.sqrt(r2)) * radius * SS, 0.0, 1.0)   # anti-aliased disc
    nz = np.sqrt(np.clip(1.0 - r2, 0.0, 1.0))
    light = np.clip(-0.45 * dx - 0.55 * dy + 0.7 * nz, 0.0, 1.0)
    body = np.array([6.0, 16.0, 30.0])[None, None, :] * (1 - light[..., None]) + np.array([24.0, 74.0, 112.0])[None, None, :] * light[..., None]
    a = inside[..., None]
    canvas.pixels = canvas.pixels * (1 - a) + body * a
    rim = np.clip(1.0 - nz, 0.0, 1.0) ** 3 * inside
    canvas.add(rim, (75, 224, 255), 0.75)
    glint = np.exp(-(((dx + 0.36) / 0.22) ** 2 + ((dy + 0.44) / 0.13) ** 2)) * inside
    canvas.add(glint, (200, 240, 255), 0.55)

    # The instrument's sign inside: one drop falling along its curve, faint.
    def curve(d, s):
        points = []
        for i in range(61):
            t = i / 60.0
            points.append(((cx - 0.52 * radius + 1.04 * radius * t) * s, (cy - 0.32 * radius + 0.72 * radius * (1 - math.exp(-4.2 * t)) / (1 - math.exp(-4.2))) * s))
        d.line(points, fill=255, width=int(3 * s), joint='curve')
    canvas.add(canvas.mask(curve) * inside, (75, 224, 255), 0.16)
    canvas.add(canvas.mask(curve, blur=5.0) * inside, (75, 224, 255), 0.16)

    def ring(d, s, width):
        d.ellipse([(cx - radius) * s, (cy - radius) * s, (cx + radius) * s, (cy + radius) * s], outline=255, width=int(width * s))
    canvas.add(canvas.mask(lambda d, s: ring(d, s, 2)), (75, 224, 255), 0.55)
    canvas.add(canvas.mask(lambda d, s: ring(d, s, 6), blur=9.0), (75, 224, 255), 0.5)


def cat_head(canvas, rim, rim_strength, eye_colour, eye_strength, face=(13, 7, 21), inner_ear=(58, 18, 56)):
    """The cat head under the cat level's orb: a dark silhouette with a glowing rim, its
    eyes where the orb lights them, a small nose and whiskers."""
    cx = 0.5 * BACKGROUND_SIZE[0]
    (lx, ey), (rx, _) = CAT_EYES
    spacing = rx - lx                       # 141 px between the eyes
    u = spacing / 141.0
    face_cy = ey + 40 * u

    def ear(side, scale=1.0):
        points = [(cx + side * 168 * u, face_cy - 52 * u), (cx + side * 150 * u, face_cy - 176 * u),
                  (cx + side * 136 * u, face_cy - 186 * u), (cx + side * 122 * u, face_cy - 180 * u),
                  (cx + side * 52 * u, face_cy - 134 * u)]
        if scale != 1.0:
            mx = sum(p[0] for p in points) / len(points)
            my = sum(p[1] for p in points) / len(points)
            points = [(mx + (x - mx) * scale, my + (y - my) * scale) for x, y in points]
        return points

    def face_outline(grow):
        # Wider below the eyes than above: the cheeks.
        points = []
        for i in range(180):
            t = 2.0 * math.pi * i / 180
            st = math.sin(t)
            rx = 184 * u * (1.0 + 0.05 * max(0.0, st)) + grow
            ry = (150 * u if st < 0 else 136 * u) + grow
            points.append((cx + rx * math.cos(t), face_cy + ry * st))
        return points

    def head(d, s, grow=0.0):
        d.polygon([(x * s, y * s) for x, y in face_outline(grow)], fill=255)
        for side in (-1, 1):
            points = ear(side)
            d.polygon([(x * s, y * s) for x, y in points], fill=255)
            if grow > 0:
                d.line([(x * s, y * s) for x, y in points + [points[0]]], fill=255, width=int(2 * grow * s), joint='curve')

    silhouette = canvas.mask(head)
    outline = np.clip(canvas.mask(lambda d, s: head(d, s, 3.0)) - silhouette, 0.0, 1.0)
    canvas.add(canvas.mask(lambda d, s: head(d, s, 4.0), blur=14.0) * (1 - silhouette), rim, rim_strength * 0.55)
    canvas.paint(silhouette, face)
    canvas.add(outline, rim, rim_strength)

    def inner_ears(d, s):
        for side in (-1, 1):
            d.polygon([(x * s, y * s) for x, y in ear(side, 0.58)], fill=255)
    canvas.paint(canvas.mask(inner_ears, blur=2.0), inner_ear, 0.9)

    # Eyes: almond sockets with a dim iris and a slit; the orb draws the bright eyes on them.
    def sockets(d, s):
        for ex in (lx, rx):
            d.ellipse([(ex - 31 * u) * s, (ey - 19 * u) * s, (ex + 31 * u) * s, (ey + 19 * u) * s], fill=255)
    canvas.paint(canvas.mask(sockets), (4, 2, 8))
    canvas.add(canvas.mask(sockets, blur=8.0), eye_colour, eye_strength * 0.25)

    def irises(d, s):
        for ex in (lx, rx):
            d.ellipse([(ex - 22 * u) * s, (ey - 15 * u) * s, (ex + 22 * u) * s, (ey + 15 * u) * s], fill=255)
    canvas.add(canvas.mask(irises, blur=1.0), eye_colour, eye_strength)

    def pupils(d, s):
        for ex in (lx, rx):
            d.ellipse([(ex - 4 * u) * s, (ey - 14 * u) * s, (ex + 4 * u) * s, (ey + 14 * u) * s], fill=255)
    canvas.paint(canvas.mask(pupils), (6, 4, 12))

    ny = ey + 58 * u

    def nose(d, s):
        d.polygon([((cx - 13 * u) * s, ny * s), ((cx + 13 * u) * s, ny * s), (cx * s, (ny + 12 * u) * s)], fill=255)
    canvas.paint(canvas.mask(nose, blur=0.8), (235, 110, 190), 0.85)

    def mouth(d, s):
        for side in (-1, 1):
            points = [(cx * s, (ny + 12 * u) * s), ((cx + side * 10 * u) * s, (ny + 24 * u) * s),
                      ((cx + side * 22 * u) * s, (ny + 20 * u) * s)]
            d.line(points, fill=255, width=int(2.4 * s), joint='curve')
    canvas.add(canvas.mask(mouth), rim, 0.35)

    def whiskers(d, s):
        for side in (-1, 1):
            for k, (y0, y1) in enumerate(((ny + 6 * u, ny - 14 * u), (ny + 14 * u, ny + 12 * u), (ny + 22 * u, ny + 38 * u))):
                x0, x1 = cx + side * 44 * u, cx + side * (236 + 8 * k) * u
                d.line([(x0 * s, y0 * s), (((x0 + x1) / 2) * s, ((y0 + y1) / 2 - 4 * u) * s), (x1 * s, y1 * s)],
                       fill=255, width=int(2 * s), joint='curve')
    canvas.add(canvas.mask(whiskers), (205, 180, 235), 0.45)
    canvas.add(canvas.mask(whiskers, blur=3.0), rim, 0.25)


def zorvel_background():
    rs = np.random.RandomState(1410708)
    c = base_canvas([(0.0, (5, 9, 22)), (0.55, (9, 24, 44)), (1.0, (5, 12, 27))])
    c.glow(*ORB_CENTRE_BASE, 0.55 * BACKGROUND_SIZE[0], (26, 96, 150), 0.38)
    stars(c, rs, 240, [(150, 210, 255), (255, 255, 255)], brightness=(0.15, 0.55))
    floor_grid(c, (75, 224, 255), 0.12)
    knob_bays(c, (14, 34, 56), (75, 224, 255), 0.45, 0.22)
    base_sphere(c, ORB_CENTRE_BASE, ORB_SIZE / 2)
    return c.image()


def whiskel_background():
    rs = np.random.RandomState(708141)
    c = base_canvas([(0.0, (20, 7, 34)), (0.6, (46, 15, 60)), (1.0, (17, 6, 29))])
    c.glow(ORB_CENTRE_CAT[0], ORB_CENTRE_CAT[1] + 20, 0.5 * BACKGROUND_SIZE[0], (130, 44, 130), 0.34)
    stars(c, rs, 200, [(255, 190, 240), (255, 255, 255)], brightness=(0.15, 0.5))
    floor_grid(c, (255, 90, 220), 0.09)
    knob_bays(c, (34, 12, 46), (255, 121, 232), 0.45, 0.2)
    cat_head(c, rim=(110, 200, 255), rim_strength=0.8, eye_colour=(70, 170, 255), eye_strength=0.45)
    return c.image()


def gyrabble_background():
    rs = np.random.RandomState(470236)
    c = base_canvas([(0.0, (24, 6, 62)), (0.45, (118, 18, 108)), (0.8, (206, 70, 68)), (1.0, (246, 160, 58))], angle=35.0)
    cx, cy = ORB_CENTRE_CAT

    # Sunburst behind the head.
    angle = np.arctan2(c.y - cy, c.x - cx)
    rays = (np.cos(angle * 12.0) > 0.35).astype(np.float64)
    reach = np.exp(-np.sqrt((c.x - cx) ** 2 + (c.y - cy) ** 2) / (0.55 * BACKGROUND_SIZE[0]))
    c.add(rays * reach, (255, 220, 160), 0.12)
    c.glow(cx, cy, 0.28 * BACKGROUND_SIZE[0], (255, 150, 230), 0.35)

    stars(c, rs, 150, [(255, 250, 200), (255, 255, 255)], brightness=(0.35, 0.9), size=1.3, bottom=0.7)
    floor_grid(c, (90, 240, 255), 0.28, horizon=0.6, lines=18, rows=11)
    knob_bays(c, (30, 6, 40), (255, 230, 120), 0.5, 0.3)
    cat_head(c, rim=(255, 225, 120), rim_strength=0.95, eye_colour=(120, 255, 220), eye_strength=0.6,
             face=(20, 6, 30), inner_ear=(120, 30, 90))
    return c.image()


def pictures(out):
    save_png(zorvel_background(), os.path.join(out, 'ZorvBackground.png'))
    save_png(whiskel_background(), os.path.join(out, 'WhiskelBackground.png'))
    save_png(gyrabble_background(), os.path.join(out, 'GyrabbleMaxBackground.png'))
    about_picture().save(os.path.join(out, 'GyrabbleAbout.jpg'), 'JPEG', quality=86, optimize=True)


# ---------------------------------------------------------------------------
# Icons. Drawn in black (#000000) and #292d32, the colours the interface
# recolours to its accent.

def cat_head_svg():
    """Black cat-head silhouette filling a 121.6 square view box, with two
    round eye holes of radius 10 at (38.6, 72.5) and (83, 72.5), where the knob
    draws its eyes, and a small nose hole below them. The ears rise to rounded
    tips at (9, 0) and (112.6, 0), the face is an ellipse touching the other
    three sides, so the drawing's bounds are the whole view box."""
    cx, cy, rx, ry = 60.8, 72.0, 60.8, 49.6

    def on_face(degrees):
        a = math.radians(degrees)
        return cx + rx * math.cos(a), cy - ry * math.sin(a)

    def pt(p):
        return '%.2f %.2f' % p

    def mirror(p):
        return 2.0 * cx - p[0], p[1]

    def lerp(a, b, t):
        return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t

    outer, inner = on_face(160.0), on_face(116.0)
    tip = (9.0, 0.0)
    # The outer edge bows outwards, the inner edge inwards; both meet the tip level,
    # so the tip is round and its highest point is the tip itself.
    left_ear = ('C%s %s %s C%s %s %s'
                % (pt(lerp(outer, (2.0, 30.0), 0.7)), pt((tip[0] - 3.2, tip[1])), pt(tip),
                   pt((tip[0] + 3.2, tip[1])), pt(lerp(inner, (24.0, 14.0), 0.6)), pt(inner)))
    right_ear = ('C%s %s %s C%s %s %s'
                 % (pt(mirror(lerp(inner, (24.0, 14.0), 0.6))), pt(mirror((tip[0] + 3.2, tip[1]))), pt(mirror(tip)),
                    pt(mirror((tip[0] - 3.2, tip[1]))), pt(mirror(lerp(outer, (2.0, 30.0), 0.7))), pt(mirror(outer))))
    outline = ('M%s %s A%.1f %.1f 0 0 1 %s %s A%.1f %.1f 0 1 1 %s Z'
               % (pt(outer), left_ear, rx, ry, pt(mirror(inner)), right_ear, rx, ry, pt(outer)))
    eyes = ''.join('M%.1f 72.5 a10 10 0 1 0 20 0 a10 10 0 1 0 -20 0 Z' % (x - 10.0) for x in (38.6, 83.0))
    nose = 'M55.8 86.2 Q60.8 85.0 65.8 86.2 Q64.2 90.6 60.8 92.0 Q57.4 90.6 55.8 86.2 Z'
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="121.6" height="121.6" viewBox="0 0 121.6 121.6">\n'
            '  <path fill="#000000" fill-rule="evenodd" d="%s %s %s"/>\n'
            '</svg>\n' % (outline, eyes, nose))


def icon_svg(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none">\n'
            + body + '</svg>\n')


ICONS = {
    # A tray with an arrow leaving it: drag the drop out as a file.
    'ExportDrag.svg': icon_svg(
        '  <path d="M4 14.5v3.5a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2v-3.5" stroke="#292d32" stroke-width="1.6" '
        'stroke-linecap="round" stroke-linejoin="round"/>\n'
        '  <path d="M12 15V4" stroke="#292d32" stroke-width="1.6" stroke-linecap="round"/>\n'
        '  <path d="M8 7.5L12 3.5L16 7.5" stroke="#292d32" stroke-width="1.6" stroke-linecap="round" '
        'stroke-linejoin="round"/>\n'),
    # Chevrons inside a ring.
    'NavLeft.svg': icon_svg(
        '  <circle cx="12" cy="12" r="9" stroke="#292d32" stroke-width="1.6"/>\n'
        '  <path d="M13.8 7.8L9.6 12L13.8 16.2" stroke="#000000" stroke-width="1.8" stroke-linecap="round" '
        'stroke-linejoin="round"/>\n'),
    'NavRight.svg': icon_svg(
        '  <circle cx="12" cy="12" r="9" stroke="#292d32" stroke-width="1.6"/>\n'
        '  <path d="M10.2 7.8L14.4 12L10.2 16.2" stroke="#000000" stroke-width="1.8" stroke-linecap="round" '
        'stroke-linejoin="round"/>\n'),
    # A drop with a slash through it: stop the drop.
    'NoDrop.svg': icon_svg(
        '  <path d="M12 3.2C12 3.2 6.2 9.6 6.2 14.1a5.8 5.8 0 0 0 11.6 0C17.8 9.6 12 3.2 12 3.2Z" '
        'stroke="#292d32" stroke-width="1.6" stroke-linejoin="round"/>\n'
        '  <path d="M4.5 4.5L19.5 19.5" stroke="#000000" stroke-width="1.8" stroke-linecap="round"/>\n'),
    # Four toes and a pad.
    'Paw.svg': icon_svg(
        '  <ellipse cx="6.2" cy="10.2" rx="1.9" ry="2.4" fill="#000000"/>\n'
        '  <ellipse cx="9.6" cy="6.4" rx="1.9" ry="2.5" fill="#000000"/>\n'
        '  <ellipse cx="14.4" cy="6.4" rx="1.9" ry="2.5" fill="#000000"/>\n'
        '  <ellipse cx="17.8" cy="10.2" rx="1.9" ry="2.4" fill="#000000"/>\n'
        '  <path d="M12 11.2c-2.6 0-5.4 3.1-5.4 5.6 0 1.9 1.5 3 3.1 3 0.9 0 1.5-0.4 2.3-0.4s1.4 0.4 2.3 0.4'
        'c1.6 0 3.1-1.1 3.1-3 0-2.5-2.8-5.6-5.4-5.6Z" fill="#000000"/>\n'),
}


def icons(out):
    with open(os.path.join(out, 'CatHead.svg'), 'w', encoding='utf-8', newline='\n') as f:
        f.write(cat_head_svg())
    for name, text in ICONS.items():
        with open(os.path.join(out, name), 'w', encoding='utf-8', newline='\n') as f:
            f.write(text)


# ---------------------------------------------------------------------------
# The interface font: DejaVu Sans (regular and bold) from Debian's
# fonts-dejavu-core, whose licence allows embedding and redistribution; its
# copyright file goes along with the faces.

FONT_FOLDER = '/usr/share/fonts/truetype/dejavu'
FONT_COPYRIGHT = '/usr/share/doc/fonts-dejavu-core/copyright'
FONTS = {'DejaVuSans.ttf': 'DejaVuSans.ttf', 'DejaVuSans-Bold.ttf': 'DejaVuSansBold.ttf'}


def fonts(out):
    folder = os.path.join(out, 'fonts')
    os.makedirs(folder, exist_ok=True)
    for source, target in FONTS.items():
        shutil.copyfile(os.path.join(FONT_FOLDER, source), os.path.join(folder, target))
    shutil.copyfile(FONT_COPYRIGHT, os.path.join(folder, 'DejaVu-copyright.txt'))


# ---------------------------------------------------------------------------

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', default=os.path.join(here, '..', 'resources'))
    parser.add_argument('--only', nargs='*', choices=['cats', 'oneshots', 'pictures', 'icons', 'fonts'],
                        help='write only these groups')
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    groups = set(args.only or ['cats', 'oneshots', 'pictures', 'icons', 'fonts'])

    if 'cats' in groups:
        for name, sound in cat_recordings().items():
            write_wav(os.path.join(out, name), sound)
    if 'oneshots' in groups:
        for name, sound in one_shots().items():
            write_wav(os.path.join(out, name), sound)
    if 'pictures' in groups:
        pictures(out)
    if 'icons' in groups:
        icons(out)
    if 'fonts' in groups:
        fonts(out)


if __name__ == '__main__':
    main()
