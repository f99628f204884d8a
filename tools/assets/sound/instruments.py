# SPDX-License-Identifier: GPL-2.0-or-later
"""The instruments of the songs, synthesised as 8-bit samples for the module.

A pitched instrument plays its `base` pitch at the format's C-2, where the
sample is read at RATE_C2 samples a second; one cycle of a C3 base is then 64
samples, of C4 32 and so on, so every instrument is in tune with the others.
Drums are made for C-3 and read at RATE_C3.

Recipes and their settings (all optional but the recipe):
  tone     wave=sine|triangle|square|saw|pulse|organ|reed|hollow  width= (pulse)
           bright= (1 keeps every harmonic, lower rolls the top off)
           attack= decay= sustain= (seconds, seconds, level 0..1)
           chorus=0|1|2 (one or two slightly detuned copies)
  pluck    wave=... decay= (seconds) damp= (how much faster the top dies) length=
  bell     decay= length= ratios (fixed partials of a struck bar) hard=
  kick snare hat openhat clap tom clank shaker rim crash noise: drums
           decay= tone= (Hz where it applies) length=
"""

import math

import numpy as np

import modfile
import puremath as pm
import synth as s

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_of(name):
    """MIDI-style number of a note like C4, F#3, Bb2 (C4 = 60)."""
    letter = name[0].upper()
    if letter not in NOTE_INDEX:
        raise ValueError("not a note: %s" % name)
    rest = name[1:]
    shift = 0
    while rest and rest[0] in "#b":
        shift += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    if not rest.lstrip("-").isdigit():
        raise ValueError("not a note: %s" % name)
    return 12 * (int(rest) + 1) + NOTE_INDEX[letter] + shift


DRUMS = ("kick", "snare", "hat", "openhat", "clap", "tom", "clank", "shaker", "rim", "crash", "noise")


class Instrument:
    def __init__(self, name, recipe, settings):
        self.name = name
        self.recipe = recipe
        self.settings = settings
        self.drum = recipe in DRUMS
        self.volume = int(settings.get("volume", 48))
        base = settings.get("base", "C3")
        self.base = midi_of(base)
        if not self.drum and (self.base % 12 != 0 or not 1 <= self.base // 12 - 1 <= 6):
            raise ValueError("instrument %s: base must be a C from C1 to C6, not %s" % (name, base))

    def number(self, key, default):
        return float(self.settings.get(key, default))

    def cycle(self):
        """Samples in one cycle of the base pitch."""
        octave = self.base // 12 - 1
        return 2 ** (9 - octave)

    def render(self, rng):
        """The module sample: signed 8-bit bytes, loop start and loop length in bytes."""
        if self.recipe == "tone":
            signal, loop_start, loop_length = self._tone()
        elif self.recipe == "pluck":
            signal, loop_start, loop_length = self._pluck(), 0, 0
        elif self.recipe == "bell":
            signal, loop_start, loop_length = self._bell(), 0, 0
        elif self.drum:
            signal, loop_start, loop_length = self._drum(rng), 0, 0
        else:
            raise ValueError("instrument %s: unknown recipe %s" % (self.name, self.recipe))
        signal = s.normalise(signal, 1.0)
        pcm = np.clip(np.round(signal * 126.0), -127, 127).astype(np.int8)
        if loop_length == 0:
            # The format repeats a sample's first word once it has played: keep it silent.
            pcm = np.concatenate([np.zeros(2, dtype=np.int8), pcm])
        return modfile.Sample(self.name, pcm.tobytes(), self.volume, loop_start, loop_length)

    # Harmonic amplitudes of one cycle, with a roll-off above the first.
    def _harmonics(self, count):
        wave = self.settings.get("wave", "square")
        bright = self.number("bright", 1.0)
        amps = np.zeros(count + 1)
        for h in range(1, count + 1):
            if wave == "sine":
                a = 1.0 if h == 1 else 0.0
            elif wave == "triangle":
                a = (1.0 / h ** 2) if h % 2 else 0.0
            elif wave == "square":
                a = (1.0 / h) if h % 2 else 0.0
            elif wave == "saw":
                a = 1.0 / h
            elif wave == "pulse":
                a = abs(float(pm.sin(math.pi * h * self.number("width", 0.25)))) / h
            elif wave == "organ":
                a = {1: 1.0, 2: 0.7, 3: 0.45, 4: 0.4, 6: 0.25, 8: 0.2}.get(h, 0.0)
            elif wave == "reed":
                a = (1.0 / h) if h % 2 else 0.35 / h
            elif wave == "hollow":
                a = {1: 1.0, 3: 0.5, 5: 0.3, 7: 0.1}.get(h, 0.0)
            else:
                raise ValueError("instrument %s: unknown wave %s" % (self.name, wave))
            amps[h] = a * float(pm.pow(bright, h - 1))
        return amps

    def _tone(self):
        rate = modfile.RATE_C2
        n = self.cycle()
        chorus = int(self.number("chorus", 0))
        cycles = 64 if chorus else 4
        loop = n * cycles
        top = n // 2 - 1
        if chorus:
            top = int(top * cycles / (cycles + 1))
        amps = self._harmonics(top)
        real = np.zeros(loop // 2 + 1)
        imag = np.zeros(loop // 2 + 1)
        # A fixed phase per harmonic keeps the wave's shape the same each build.
        voices = [(cycles, 1.0)]
        if chorus >= 1:
            voices.append((cycles + 1, 0.7))
        if chorus >= 2:
            voices.append((cycles - 1, 0.6))
        for v, (c, gain) in enumerate(voices):
            for h in range(1, top + 1):
                phase = 0.37 * h * (v + 1)
                real[h * c] += gain * amps[h] * float(pm.cos(phase))
                imag[h * c] += gain * amps[h] * float(pm.sin(phase))
        cycle_wave = s.from_spectrum(real, imag, loop)
        attack = self.number("attack", 0.005)
        decay = self.number("decay", 0.1)
        sustain = self.number("sustain", 0.8)
        head = int(math.ceil((attack + decay) * rate / 2.0)) * 2
        reps = head // loop + 2
        tiled = np.tile(cycle_wave, reps)[:head + loop]
        env = np.full(head + loop, sustain)
        a = int(attack * rate)
        d = head - a
        if a > 0:
            env[:a] = np.linspace(0.0, 1.0, a, endpoint=False)
        if d > 0:
            env[a:head] = np.linspace(1.0, sustain, d, endpoint=False)
        return tiled * env, head, loop

    def _pluck(self):
        rate = modfile.RATE_C2
        f = rate / self.cycle()
        length = self.number("length", 1.0)
        decay = self.number("decay", 0.4)
        damp = self.number("damp", 0.5)
        t = np.arange(int(length * rate)) / rate
        amps = self._harmonics(self.cycle() // 2 - 1)
        out = np.zeros(len(t))
        for h in range(1, len(amps)):
            if amps[h] == 0.0:
                continue
            tau = decay / (1.0 + damp * (h - 1))
            out += amps[h] * pm.sin(2 * math.pi * h * f * t + 0.37 * h) * pm.exp(-t / tau)
        attack = int(0.002 * rate) + 1
        out[:attack] *= np.linspace(0.0, 1.0, attack)
        return s.fade(out, rate, 0.0, 0.05)

    def _bell(self):
        rate = modfile.RATE_C2
        f = rate / self.cycle()
        length = self.number("length", 1.5)
        decay = self.number("decay", 0.6)
        hard = self.number("hard", 0.5)
        t = np.arange(int(length * rate)) / rate
        out = np.zeros(len(t))
        for ratio, amp, life in ((1.0, 1.0, 1.0), (2.0, 0.5 * hard + 0.2, 0.6), (2.76, 0.6 * hard, 0.4),
                                 (4.07, 0.35 * hard, 0.25), (5.4, 0.2 * hard, 0.15)):
            if ratio * f >= rate / 2:
                continue
            out += amp * pm.sin(2 * math.pi * ratio * f * t) * pm.exp(-t / (decay * life))
        attack = int(0.002 * rate) + 1
        out[:attack] *= np.linspace(0.0, 1.0, attack)
        return s.fade(out, rate, 0.0, 0.05)

    def _drum(self, rng):
        rate = modfile.RATE_C3
        r = self.recipe
        decay = self.number("decay", {"kick": 0.12, "snare": 0.09, "hat": 0.025, "openhat": 0.15,
                                      "clap": 0.08, "tom": 0.15, "clank": 0.12, "shaker": 0.04,
                                      "rim": 0.015, "crash": 0.5, "noise": 0.3}[r])
        length = self.number("length", min(2.5, decay * 5.0 + 0.02))
        t = np.arange(int(length * rate)) / rate
        n = len(t)
        if r == "kick":
            tone = self.number("tone", 50.0)
            f = tone + tone * 2.5 * pm.exp(-t / 0.025)
            out = s.sine(s.phase_of(f, rate)) * pm.exp(-t / decay)
            out += s.lowpass(s.noise(rng, n), rate, 3000.0) * pm.exp(-t / 0.004) * 0.5
        elif r == "snare":
            tone = self.number("tone", 190.0)
            body = s.sine(s.phase_of(tone * (1.0 + 0.3 * pm.exp(-t / 0.01)), rate)) * pm.exp(-t / 0.05)
            rattle = s.bandpass(s.noise(rng, n), rate, 4000.0, 0.7) * pm.exp(-t / decay)
            out = 0.6 * body + rattle
        elif r in ("hat", "openhat"):
            metal = np.zeros(n)
            for ratio in (1.0, 1.342, 1.729, 2.163, 2.51, 3.04):
                metal += s.square(s.phase_of(np.full(n, 420.0 * ratio), rate), 0.5)
            out = s.highpass(metal * 0.3 + s.noise(rng, n), rate, 6500.0) * pm.exp(-t / decay)
        elif r == "clap":
            env = np.zeros(n)
            for start in (0.0, 0.011, 0.022):
                env = np.maximum(env, np.where(t >= start, pm.exp(-(t - start) / 0.006), 0.0))
            env = np.maximum(env, np.where(t >= 0.03, pm.exp(-(t - 0.03) / decay), 0.0) * 0.7)
            out = s.bandpass(s.noise(rng, n), rate, 1400.0, 1.2) * env
        elif r == "tom":
            tone = self.number("tone", 110.0)
            f = tone * (1.0 + 0.6 * pm.exp(-t / 0.04))
            out = s.sine(s.phase_of(f, rate)) * pm.exp(-t / decay)
            out += s.lowpass(s.noise(rng, n), rate, 2000.0) * pm.exp(-t / 0.01) * 0.3
        elif r == "clank":
            # A hammer on a bulkhead: inharmonic ringing partials and a knock.
            tone = self.number("tone", 330.0)
            out = np.zeros(n)
            for ratio, amp in ((1.0, 1.0), (1.59, 0.8), (2.13, 0.6), (2.92, 0.5), (4.1, 0.3)):
                out += amp * s.sine(s.phase_of(np.full(n, tone * ratio), rate)) * pm.exp(-t / (decay / math.sqrt(ratio)))
            out += s.bandpass(s.noise(rng, n), rate, 2500.0, 1.0) * pm.exp(-t / 0.008) * 1.5
        elif r == "shaker":
            env = np.minimum(1.0, t / 0.01) * pm.exp(-t / decay)
            out = s.highpass(s.noise(rng, n), rate, 5000.0) * env
        elif r == "rim":
            tone = self.number("tone", 800.0)
            out = s.sine(s.phase_of(np.full(n, tone), rate)) * pm.exp(-t / decay)
            out += s.bandpass(s.noise(rng, n), rate, 3000.0, 2.0) * pm.exp(-t / 0.004)
        elif r == "crash":
            out = s.highpass(s.noise(rng, n), rate, 3000.0) * pm.exp(-t / decay)
            out += s.bandpass(s.noise(rng, n), rate, 6000.0, 1.0) * pm.exp(-t / (decay * 0.3)) * 0.5
        else:  # noise: a soft filtered wash, for wind and air
            tone = self.number("tone", 1200.0)
            env = np.minimum(1.0, t / (length * 0.3)) * pm.exp(-t / decay)
            out = s.bandpass(s.noise(rng, n), rate, tone, 0.8) * env
        return s.fade(out, rate, 0.0005, 0.01)
