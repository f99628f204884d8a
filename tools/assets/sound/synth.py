# SPDX-License-Identifier: GPL-2.0-or-later
"""Building blocks of the sound generators: oscillators, noise, envelopes and
filters on numpy arrays of floats in -1..1. Every random source takes an
explicit generator and every sine, exponential and power comes from puremath,
so a build makes the same bytes every time and on every processor."""

import math

import numpy as np

import puremath as pm


def times(seconds, rate):
    """Sample times 0, 1/rate, ... for the given duration."""
    return np.arange(int(round(seconds * rate))) / float(rate)


def phase_of(freq, rate):
    """Running phase in cycles for a frequency that may change per sample."""
    freq = np.asarray(freq, dtype=np.float64)
    return np.cumsum(freq) / float(rate)


def sine(phase):
    return pm.sin(2.0 * math.pi * phase)


def square(phase, width=0.5):
    return np.where((phase % 1.0) < width, 1.0, -1.0)


def saw(phase):
    return 2.0 * (phase % 1.0) - 1.0


def triangle(phase):
    p = phase % 1.0
    return 4.0 * np.abs(p - 0.5) - 1.0


def uniform(rng, low, high, n=None):
    """Uniform in low..high: the same draws as the generator's uniform, scaled here
    because compiled code may fuse low + (high - low) * u into one multiply-add,
    which rounds differently from a multiply and an add."""
    u = rng.random(n)
    return low + (high - low) * u


def noise(rng, n):
    """White noise, flat spectrum, uniform in -1..1."""
    return uniform(rng, -1.0, 1.0, n)


def exp_decay(t, seconds):
    """Falls to 1/e after the given time."""
    return pm.exp(-t / seconds)


def adsr(n, rate, attack, decay, sustain, release):
    """Attack, decay to the sustain level, hold, then release to zero at the end."""
    env = np.full(n, sustain, dtype=np.float64)
    a = min(n, int(attack * rate))
    d = min(n - a, int(decay * rate))
    r = min(n, int(release * rate))
    if a > 0:
        env[:a] = np.linspace(0.0, 1.0, a, endpoint=False)
    if d > 0:
        env[a:a + d] = np.linspace(1.0, sustain, d, endpoint=False)
    if r > 0:
        env[n - r:] *= np.linspace(1.0, 0.0, r)
    return env


def hanning(m):
    """The raised-cosine window of m points, 0 at both ends and 1 in the middle."""
    if m < 2:
        return np.ones(max(m, 0))
    n = np.arange(1 - m, m, 2)
    return 0.5 + 0.5 * pm.cos(math.pi * n / (m - 1))


def fade(signal, rate, fade_in=0.002, fade_out=0.01):
    """Short ramps at both ends so no sample starts or stops with a click."""
    out = signal.copy()
    i = min(len(out), max(1, int(fade_in * rate)))
    o = min(len(out), max(1, int(fade_out * rate)))
    out[:i] *= np.linspace(0.0, 1.0, i)
    out[len(out) - o:] *= np.linspace(1.0, 0.0, o)
    return out


def lowpass(signal, rate, cutoff):
    """Two-pole low-pass; cutoff in Hz, a number or one value per sample."""
    return _svf(signal, rate, cutoff, 0.7071, "low")


def highpass(signal, rate, cutoff):
    return _svf(signal, rate, cutoff, 0.7071, "high")


def bandpass(signal, rate, cutoff, q=2.0):
    return _svf(signal, rate, cutoff, q, "band")


def _svf(signal, rate, cutoff, q, mode):
    # A trapezoidal state-variable filter: stable for every cutoff below Nyquist,
    # so a sweeping cutoff cannot blow up.
    n = len(signal)
    cut = np.broadcast_to(np.asarray(cutoff, dtype=np.float64), (n,))
    g = pm.tan(math.pi * np.clip(cut, 10.0, rate * 0.45) / rate)
    k = 1.0 / q
    a1 = 1.0 / (1.0 + g * (g + k))
    a2 = g * a1
    a3 = g * a2
    x = signal.tolist()
    a1l, a2l, a3l = a1.tolist(), a2.tolist(), a3.tolist()
    out = [0.0] * n
    ic1 = ic2 = 0.0
    pick = {"low": 0, "band": 1, "high": 2}[mode]
    for i in range(n):
        v3 = x[i] - ic2
        v1 = a1l[i] * ic1 + a2l[i] * v3
        v2 = ic2 + a2l[i] * ic1 + a3l[i] * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if pick == 0:
            out[i] = v2
        elif pick == 1:
            out[i] = v1
        else:
            out[i] = x[i] - k * v1 - v2
    return np.array(out)


def from_spectrum(real, imag, n):
    """One period of n samples from its spectrum (bins 0 to n/2, as a real inverse
    Fourier transform takes them), summed bin by bin in a fixed order."""
    m = np.arange(n)
    angle = 2.0 * math.pi * m / n
    cos_table, sin_table = pm.cos(angle), pm.sin(angle)
    out = np.zeros(n)
    for k in range(len(real)):
        if real[k] == 0.0 and imag[k] == 0.0:
            continue
        weight = 1.0 if k == 0 or 2 * k == n else 2.0
        turn = (k * m) % n
        out += weight * (real[k] * cos_table[turn] - imag[k] * sin_table[turn])
    return out / n


def normalise(signal, peak):
    """Scales so the largest magnitude is the given peak (0..1)."""
    top = float(np.max(np.abs(signal)))
    if top == 0.0:
        return signal
    return signal * (peak / top)


def mix(*parts):
    """Sums arrays of different lengths, padding the short ones with silence."""
    n = max(len(p) for p in parts)
    out = np.zeros(n)
    for p in parts:
        out[:len(p)] += p
    return out


def place(total, part, start):
    """part laid into a silent array of the given length from sample start on."""
    out = np.zeros(total)
    end = min(total, start + len(part))
    out[start:end] = part[:end - start]
    return out


def note_freq(semitones_from_a4):
    return 440.0 * float(pm.pow(2.0, semitones_from_a4 / 12.0))
