# SPDX-License-Identifier: GPL-2.0-or-later
"""A small writer and reader of four-channel "M.K." tracker modules: 31 sample
slots, 64-row patterns of four cells, 8-bit signed samples."""

import struct

CHANNELS = 4
ROWS = 64
SLOTS = 31
MAX_SAMPLE_BYTES = 131070  # lengths are counted in 16-bit words

# Periods of the three octaves the format plays, C-1 to B-3, finetune 0.
PERIODS = [
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
]
NOTE_NAMES = ["C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"]
PAL_CLOCK = 7093789.2
# Playback rate of a sample at C-2 (period 428) and at C-3 (214).
RATE_C2 = PAL_CLOCK / (2 * 428)
RATE_C3 = PAL_CLOCK / (2 * 214)

# Effect numbers used by the score.
FX_ARPEGGIO = 0x0
FX_PORTA_UP = 0x1
FX_PORTA_DOWN = 0x2
FX_VIBRATO = 0x4
FX_VOLUME_SLIDE = 0xA
FX_JUMP = 0xB
FX_VOLUME = 0xC
FX_BREAK = 0xD
FX_SPEED = 0xF


class Sample:
    def __init__(self, name, data, volume, loop_start=0, loop_length=0):
        """data: bytes of signed 8-bit PCM; loop in bytes (0 length: no loop)."""
        if len(data) % 2:
            data = data + b"\0"
        if len(data) > MAX_SAMPLE_BYTES:
            raise ValueError("sample %s is %d bytes, more than %d" % (name, len(data), MAX_SAMPLE_BYTES))
        if loop_length and (loop_start % 2 or loop_length % 2 or loop_start + loop_length > len(data)):
            raise ValueError("sample %s has a loop outside its data or not on a word" % name)
        self.name = name
        self.data = data
        self.volume = volume
        self.loop_start = loop_start
        self.loop_length = loop_length


class Cell:
    __slots__ = ("sample", "period", "effect", "param")

    def __init__(self, sample=0, period=0, effect=0, param=0):
        self.sample = sample
        self.period = period
        self.effect = effect
        self.param = param

    def empty_effect(self):
        return self.effect == 0 and self.param == 0


class Module:
    def __init__(self, title):
        self.title = title
        self.samples = []  # up to 31 Sample
        self.patterns = []  # each ROWS rows of CHANNELS cells
        self.orders = []

    def new_pattern(self):
        self.patterns.append([[Cell() for _ in range(CHANNELS)] for _ in range(ROWS)])
        return len(self.patterns) - 1

    def to_bytes(self):
        if not 1 <= len(self.orders) <= 128:
            raise ValueError("a module has 1 to 128 orders, not %d" % len(self.orders))
        if len(self.samples) > SLOTS:
            raise ValueError("a module has at most %d samples" % SLOTS)
        if len(self.patterns) > 64:
            raise ValueError("at most 64 patterns")
        out = bytearray(_text(self.title, 20))
        for i in range(SLOTS):
            if i < len(self.samples):
                smp = self.samples[i]
                loop_words = smp.loop_length // 2 if smp.loop_length else 1
                out += _text(smp.name, 22)
                out += struct.pack(">HBBHH", len(smp.data) // 2, 0, smp.volume,
                                   smp.loop_start // 2 if smp.loop_length else 0, loop_words)
            else:
                out += _text("", 22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
        out += bytes([len(self.orders), 127])
        out += bytes(self.orders + [0] * (128 - len(self.orders)))
        out += b"M.K."
        for pattern in self.patterns:
            for row in pattern:
                for c in row:
                    out += bytes([(c.sample & 0xF0) | (c.period >> 8), c.period & 0xFF,
                                  ((c.sample & 0x0F) << 4) | c.effect, c.param])
        for smp in self.samples:
            out += smp.data
        return bytes(out)


def _text(text, size):
    raw = text.encode("ascii")[:size]
    return raw + b"\0" * (size - len(raw))


def read(data):
    """The module from its bytes, for measuring and checking."""
    if data[1080:1084] != b"M.K.":
        raise ValueError("not an M.K. module")
    mod = Module(data[:20].rstrip(b"\0").decode("ascii", "replace"))
    lengths = []
    for i in range(SLOTS):
        base = 20 + 30 * i
        name = data[base:base + 22].rstrip(b"\0").decode("ascii", "replace")
        words, _fine, volume, loop_start, loop_words = struct.unpack(">HBBHH", data[base + 22:base + 30])
        lengths.append((name, words * 2, volume, loop_start * 2, loop_words * 2 if loop_words > 1 else 0))
    count = data[950]
    mod.orders = list(data[952:952 + count])
    pattern_count = max(data[952:952 + 128]) + 1
    pos = 1084
    for _ in range(pattern_count):
        pattern = []
        for _r in range(ROWS):
            row = []
            for _c in range(CHANNELS):
                b0, b1, b2, b3 = data[pos:pos + 4]
                row.append(Cell((b0 & 0xF0) | (b2 >> 4), ((b0 & 0x0F) << 8) | b1, b2 & 0x0F, b3))
                pos += 4
            pattern.append(row)
        mod.patterns.append(pattern)
    for name, size, volume, loop_start, loop_length in lengths:
        mod.samples.append(Sample(name, bytes(data[pos:pos + size]), volume, loop_start, loop_length))
        pos += size
    return mod


def play_length(mod, speed=6, tempo=125):
    """Seconds the song plays from its first order until it would start over:
    every row lasts speed ticks of 2.5 / tempo seconds; F sets speed (below 32)
    or tempo, D breaks to the next order, B jumps to an order."""
    seconds = 0.0
    order = 0
    row = 0
    seen = set()
    while order < len(mod.orders):
        if (order, row) in seen:
            break  # a jump back: the song loops from here
        seen.add((order, row))
        pattern = mod.patterns[mod.orders[order]]
        while row < ROWS:
            cells = pattern[row]
            jump = None
            brk = None
            for c in cells:
                if c.effect == FX_SPEED and c.param:
                    if c.param < 32:
                        speed = c.param
                    else:
                        tempo = c.param
                elif c.effect == FX_JUMP:
                    jump = c.param
                elif c.effect == FX_BREAK:
                    brk = (c.param >> 4) * 10 + (c.param & 0x0F)
            seconds += speed * 2.5 / tempo
            if jump is not None or brk is not None:
                order = jump if jump is not None else order + 1
                row = brk if brk is not None else 0
                break
            row += 1
        else:
            order += 1
            row = 0
    return seconds


def note_name(period):
    if period in PERIODS:
        i = PERIODS.index(period)
        return "%s%d" % (NOTE_NAMES[i % 12], i // 12 + 1)
    return "---"
