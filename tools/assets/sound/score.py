# SPDX-License-Identifier: GPL-2.0-or-later
"""Reads a song's score, a text a musician can edit, into a module.

A score is a list of statements, one per line; a line that starts with
blanks continues the statement above it, a "#" at the start of a word
starts a comment (inside a word it is a sharp).

  title Harbor Menu
  speed 6                      rows last 6 ticks ...
  tempo 112                    ... of 2.5/112 seconds each
  instrument lead tone base=C5 wave=pulse width=0.3 volume=40
  kit k=kick s=snare h=hat@24 t=tom-5
  phrase verse lead            a named run of notes, optionally on an instrument
     D5/4 E5/2 F#5 | A5/8 r/8
  beat drive                   one row per letter of the kit, "." for nothing
     k...h...s...h...
  pattern a rows=64 speed=6 tempo=112
     1: verse verse+5          channel 1: the phrase, then again a fourth higher
     2: bass*4                 the phrase four times
     4: drive*4
  order a a b a

Notes: a letter A-G, "#" or "b", an octave (C4 is middle C), then
optionally ":m" ":M" ":7" ":sus4" ":dim" ":5" or two hex digits (a chord
played as an arpeggio), "~" (vibrato), ">" (fading), and "/N" for its length
in rows; the length carries on to the following notes. "r" rests (the
sound fades out at once), "-" holds the note before for its length,
"[name]" changes the instrument, "@N" sets the volume (0..64) of the notes
after it, "@" gives them back their instrument's own volume, "|" is a bar
line for the eye and is checked: each bar of a phrase must be 16 rows
(or what "bar N" says, e.g. 12 for three beats of four rows).
"""

import re

import instruments
import modfile

CHORDS = {"M": 0x47, "m": 0x37, "7": 0x4A, "m7": 0x3A, "sus4": 0x57, "sus2": 0x27, "dim": 0x36,
          "aug": 0x48, "5": 0x7C, "8": 0xC0, "6": 0x49, "m6": 0x39}
NOTE_RE = re.compile(r"^([A-Ga-g][#b]?-?\d)(?::([0-9A-Fa-f]{2}|[A-Za-z0-9]+))?(~?)(>?)(?:/(\d+))?$")
REST_RE = re.compile(r"^([r-])(?:/(\d+))?$")
COMMENT_RE = re.compile(r"(^|\s)#.*$")  # a "#" inside a word is a sharp
REF_RE = re.compile(r"^([A-Za-z_][A-Za-z_0-9]*)([+-]\d+)?(?:\*(\d+))?$")
VIBRATO = 0x34
FADE = 0x01
CUT = 0x0F


class ScoreError(Exception):
    pass


class Phrase:
    def __init__(self, name, kind, instrument, line):
        self.name = name
        self.kind = kind  # "phrase" or "beat"
        self.instrument = instrument
        self.tokens = []
        self.line = line


class Event:
    """What a channel does on one row."""
    __slots__ = ("instrument", "note", "volume", "effect", "param")

    def __init__(self, instrument=None, note=None, volume=None, effect=0, param=0):
        self.instrument = instrument
        self.note = note
        self.volume = volume
        self.effect = effect
        self.param = param


class Score:
    def __init__(self, path):
        self.path = path
        self.title = ""
        self.speed = 6
        self.tempo = 125
        self.bar = 16
        self.instruments = []
        self.by_name = {}
        self.kit = {}
        self.phrases = {}
        self.patterns = []  # (name, options, {channel: items}, line)
        self.order = []
        self._read(path)

    def fail(self, line, message):
        raise ScoreError("%s:%d: %s" % (self.path, line, message))

    def _read(self, path):
        statements = []
        with open(path, encoding="utf-8") as f:
            for number, raw in enumerate(f, 1):
                text = COMMENT_RE.sub("", raw.rstrip("\n")).rstrip()
                if not text.strip():
                    continue
                if raw[0] in " \t":
                    if not statements:
                        self.fail(number, "a continued line before any statement")
                    statements[-1][1].append((number, text.strip()))
                else:
                    statements.append((number, [(number, text.strip())]))
        for number, lines in statements:
            self._statement(number, lines)
        if not self.order:
            self.fail(1, "no order")

    def _statement(self, number, lines):
        head = lines[0][1].split()
        word = head[0]
        if word == "title":
            self.title = lines[0][1][len("title"):].strip()
        elif word in ("speed", "tempo", "bar"):
            setattr(self, word, int(head[1]))
        elif word == "instrument":
            if len(head) < 3:
                self.fail(number, "instrument NAME RECIPE [key=value ...]")
            settings = dict(_pair(number, p, self) for p in head[3:])
            try:
                ins = instruments.Instrument(head[1], head[2], settings)
            except ValueError as e:
                self.fail(number, str(e))
            self.by_name[head[1]] = len(self.instruments)
            self.instruments.append(ins)
        elif word == "kit":
            for p in head[1:]:
                m = re.match(r"^(\S)=([A-Za-z_]\w*)(?:@(\d+))?([+-]\d+)?$", p)
                if not m or m.group(2) not in self.by_name:
                    self.fail(number, "kit entries are LETTER=INSTRUMENT[@VOLUME][+-SEMITONES]: %s" % p)
                self.kit[m.group(1)] = (m.group(2), int(m.group(3)) if m.group(3) else None,
                                        int(m.group(4)) if m.group(4) else 0)
        elif word in ("phrase", "beat"):
            if len(head) < 2 or head[1] in self.phrases:
                self.fail(number, "%s needs a new name" % word)
            instrument = head[2] if len(head) > 2 else None
            if instrument is not None and instrument not in self.by_name:
                self.fail(number, "unknown instrument %s" % instrument)
            phrase = Phrase(head[1], word, instrument, number)
            rest = [(number, " ".join(head[3 if instrument else 2:]))] + lines[1:]
            for n, text in rest:
                if word == "beat":
                    phrase.tokens += [(n, ch) for ch in text if ch not in " \t"]
                else:
                    phrase.tokens += [(n, tok) for tok in text.split()]
            self.phrases[head[1]] = phrase
        elif word == "pattern":
            if len(head) < 2:
                self.fail(number, "pattern needs a name")
            options = dict(_pair(number, p, self) for p in head[2:])
            channels = {}
            for n, text in lines[1:]:
                m = re.match(r"^([1-4]):(.*)$", text)
                if not m:
                    self.fail(n, "pattern lines are CHANNEL: items, channel 1 to 4")
                channels.setdefault(int(m.group(1)), []).extend((n, t) for t in m.group(2).split())
            self.patterns.append((head[1], options, channels, number))
        elif word == "order":
            for n, text in lines:
                self.order += [(n, t) for t in text.split() if t != "order"]
        else:
            self.fail(number, "unknown statement %s" % word)

    # Channel contents ------------------------------------------------------

    def _expand(self, items, rows, line):
        """The events of one channel of a pattern, one per row."""
        events = [None] * rows
        state = {"row": 0, "instrument": None}
        for n, item in items:
            m = REF_RE.match(item)
            if m and m.group(1) in self.phrases:
                shift = int(m.group(2)) if m.group(2) else 0
                for _ in range(int(m.group(3)) if m.group(3) else 1):
                    self._play(self.phrases[m.group(1)], shift, events, state)
            else:
                loose = Phrase("(inline)", "phrase", None, n)
                loose.tokens = [(n, item)]
                self._play(loose, 0, events, state, keep_length=True)
        if state["row"] > rows:
            self.fail(line, "channel is %d rows long, the pattern %d" % (state["row"], rows))
        return events

    def _play(self, phrase, shift, events, state, keep_length=False):
        if phrase.instrument:
            state["instrument"] = phrase.instrument
        if not keep_length:
            state["length"] = 4
            state["volume"] = None
            state["bar"] = 0
        state.setdefault("length", 4)
        state.setdefault("volume", None)
        state.setdefault("bar", 0)
        state.setdefault("last", None)
        if phrase.kind == "beat":
            for n, ch in phrase.tokens:
                if ch == "|":
                    continue
                if ch not in ".-":
                    if ch not in self.kit:
                        self.fail(n, "letter %s is not in the kit" % ch)
                    name, volume, semis = self.kit[ch]
                    self._put(events, state["row"], Event(name, 24 + semis, volume), n)
                state["row"] += 1
            return
        for n, tok in phrase.tokens:
            if tok == "|":
                if state["bar"] != self.bar:
                    self.fail(n, "bar of %d rows in phrase %s" % (state["bar"], phrase.name))
                state["bar"] = 0
                continue
            if tok.startswith("[") and tok.endswith("]"):
                if tok[1:-1] not in self.by_name:
                    self.fail(n, "unknown instrument %s" % tok)
                state["instrument"] = tok[1:-1]
                continue
            if tok.startswith("@"):
                state["volume"] = int(tok[1:]) if len(tok) > 1 else None
                if state["volume"] is not None and not 0 <= state["volume"] <= 64:
                    self.fail(n, "volume %s outside 0..64" % tok)
                continue
            if re.match(r"^/\d+$", tok):
                state["length"] = int(tok[1:])
                continue
            m = NOTE_RE.match(tok)
            r = REST_RE.match(tok)
            if m:
                if m.group(5):
                    state["length"] = int(m.group(5))
                self._note(m, shift, events, state, n)
            elif r:
                if r.group(2):
                    state["length"] = int(r.group(2))
                self._rest(r.group(1) == "r", events, state, n)
            else:
                self.fail(n, "cannot read %s" % tok)
            state["bar"] += state["length"]

    def _note(self, m, shift, events, state, line):
        name = state["instrument"]
        if name is None:
            self.fail(line, "a note before any instrument")
        ins = self.instruments[self.by_name[name]]
        index = instruments.midi_of(m.group(1)) + shift - ins.base + 12
        if ins.drum:
            index = 24 + instruments.midi_of(m.group(1)) + shift - instruments.midi_of("C3")
        if not 0 <= index < 36:
            self.fail(line, "%s is out of the range of %s" % (m.group(1), name))
        chord = 0
        if m.group(2):
            c = m.group(2)
            if c in CHORDS:
                chord = CHORDS[c]
            elif re.match(r"^[0-9A-Fa-f]{2}$", c):
                chord = int(c, 16)
            else:
                self.fail(line, "unknown chord %s" % c)
        length = state["length"]
        row = state["row"]
        first = Event(name, index, state["volume"])
        if first.volume is None and chord:
            first.effect, first.param = modfile.FX_ARPEGGIO, chord
        self._put(events, row, first, line)
        for i in range(1, length):
            if chord:
                follow = Event(effect=modfile.FX_ARPEGGIO, param=chord)
            elif m.group(3) and i >= 2:
                follow = Event(effect=modfile.FX_VIBRATO, param=VIBRATO)
            elif m.group(4):
                follow = Event(effect=modfile.FX_VOLUME_SLIDE, param=FADE)
            else:
                follow = None
            if follow:
                self._put(events, row + i, follow, line)
        state["last"] = (chord, bool(m.group(3)), bool(m.group(4)))
        state["row"] += length

    def _rest(self, cut, events, state, line):
        row = state["row"]
        if cut:
            if state["last"] is not None:
                self._put(events, row, Event(effect=modfile.FX_VOLUME_SLIDE, param=CUT), line)
            state["last"] = None
        elif state["last"] is not None:
            chord, vibrato, fading = state["last"]
            for i in range(state["length"]):
                if chord:
                    self._put(events, row + i, Event(effect=modfile.FX_ARPEGGIO, param=chord), line)
                elif vibrato:
                    self._put(events, row + i, Event(effect=modfile.FX_VIBRATO, param=VIBRATO), line)
                elif fading:
                    self._put(events, row + i, Event(effect=modfile.FX_VOLUME_SLIDE, param=FADE), line)
        state["row"] += state["length"]

    def _put(self, events, row, event, line):
        if row < len(events):
            events[row] = event
        # Past the end: _expand reports the overlong channel.

    # The module -------------------------------------------------------------

    def build(self, seed):
        import numpy as np
        mod = modfile.Module(self.title[:20])
        for i, ins in enumerate(self.instruments):
            rng = np.random.default_rng([seed, i])
            mod.samples.append(ins.render(rng))
        used = []
        names = {p[0]: p for p in self.patterns}
        for n, name in self.order:
            if name not in names:
                self.fail(n, "unknown pattern %s" % name)
            if name not in used:
                used.append(name)
        first = self.order[0][1]
        for name in used:
            _, options, channels, line = names[name]
            rows = int(options.get("rows", modfile.ROWS))
            if not 1 <= rows <= modfile.ROWS:
                self.fail(line, "rows must be 1 to 64")
            index = mod.new_pattern()
            cells = mod.patterns[index]
            for ch in range(1, 5):
                events = self._expand(channels.get(ch, []), rows, line)
                for row, ev in enumerate(events):
                    if ev is None:
                        continue
                    c = cells[row][ch - 1]
                    if ev.note is not None:
                        c.sample = self.by_name[ev.instrument] + 1
                        c.period = modfile.PERIODS[ev.note]
                    if ev.volume is not None:
                        c.effect, c.param = modfile.FX_VOLUME, ev.volume
                    elif ev.effect or ev.param:
                        c.effect, c.param = ev.effect, ev.param
            extra = []
            speed = options.get("speed", self.speed if name == first else None)
            tempo = options.get("tempo", self.tempo if name == first else None)
            if speed is not None:
                extra.append((0, modfile.FX_SPEED, int(speed)))
            if tempo is not None:
                extra.append((0, modfile.FX_SPEED, int(tempo)))
            if rows < modfile.ROWS:
                extra.append((rows - 1, modfile.FX_BREAK, 0))
            for row, effect, param in extra:
                free = [c for c in cells[row] if c.empty_effect()]
                if not free:
                    self.fail(line, "pattern %s has no free effect on row %d for %X%02X" % (name, row, effect, param))
                free[-1].effect, free[-1].param = effect, param
        mod.orders = [used.index(name) for _, name in self.order]
        return mod


def _pair(number, text, score):
    if "=" not in text:
        score.fail(number, "expected key=value, not %s" % text)
    k, v = text.split("=", 1)
    return k, v
