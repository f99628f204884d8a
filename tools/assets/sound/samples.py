# SPDX-License-Identifier: GPL-2.0-or-later
"""The game's 28 sound effects, synthesised and written as 22050 Hz, 16-bit
mono WAV files. Usage: samples.py OUTPUT_FOLDER"""

import math
import os
import sys
import wave

import numpy as np

import puremath as pm
import synth as s

RATE = 22050
SEED = 20061  # one seed for the whole set: the same build makes the same bytes


def t_(seconds):
    return s.times(seconds, RATE)


def ph(freq):
    return s.phase_of(freq, RATE)


def explosion(rng, seconds, body_hz, crack, rumble_hz):
    """A blast: a bright crack, a falling thump and a long filtered rumble."""
    t = t_(seconds)
    n = len(t)
    rumble = s.noise(rng, n)
    cutoff = 200.0 + 3800.0 * pm.exp(-t / (seconds * 0.12))
    rumble = s.lowpass(rumble, RATE, cutoff) * s.exp_decay(t, seconds * 0.3)
    thump_f = body_hz * (0.35 + 0.65 * pm.exp(-t / 0.08))
    thump = s.sine(ph(thump_f)) * s.exp_decay(t, 0.25)
    sub = s.sine(ph(np.full(n, rumble_hz))) * s.exp_decay(t, seconds * 0.25)
    hiss = s.highpass(s.noise(rng, n), RATE, 3000.0) * s.exp_decay(t, crack)
    # Pops scattered through the tail: debris and burning parts.
    pops = np.zeros(n)
    for _ in range(int(seconds * 14)):
        at = int(s.uniform(rng, 0.05, 0.8) * n)
        length = int(s.uniform(rng, 0.004, 0.02) * RATE)
        burst = s.noise(rng, length) * pm.exp(-np.arange(length) / (length / 4.0))
        pops = s.mix(pops, s.place(n, burst * s.uniform(rng, 0.1, 0.4), at))[:n]
    pops *= s.exp_decay(t, seconds * 0.35)
    out = 0.9 * rumble + 0.8 * thump + 0.35 * sub + 0.5 * hiss + 0.6 * pops
    return s.fade(out, RATE, 0.001, 0.05)


def blast_sound(rng):
    # The droid blast: heavy, a second and a half.
    return explosion(rng, 1.6, 110.0, 0.05, 42.0)


def influ_explosion(rng):
    # The Influencer's own end: longer and deeper than a droid blast, with a second burst.
    first = explosion(rng, 2.6, 80.0, 0.08, 33.0)
    second = explosion(rng, 1.8, 60.0, 0.04, 30.0) * 0.7
    n = len(first)
    return s.mix(first, s.place(n, second, int(0.35 * RATE)))


def collision_sound(rng):
    # Two droid hulls bump: a dull thud with a short metallic ring.
    t = t_(0.35)
    n = len(t)
    thud = s.sine(ph(90.0 * (0.6 + 0.4 * pm.exp(-t / 0.03)))) * s.exp_decay(t, 0.06)
    ring = np.zeros(n)
    for ratio, amp in ((1.0, 0.5), (2.37, 0.35), (3.91, 0.25), (5.6, 0.12)):
        ring += amp * s.sine(ph(np.full(n, 410.0 * ratio))) * s.exp_decay(t, 0.07 / float(pm.pow(ratio, 0.3)))
    knock = s.lowpass(s.noise(rng, n), RATE, 1500.0) * s.exp_decay(t, 0.012)
    return s.fade(thud + 0.5 * ring + 0.8 * knock, RATE, 0.0005, 0.03)


def got_into_blast(rng):
    # Standing in fire: crackling sizzle over a low burn.
    t = t_(0.6)
    n = len(t)
    sizzle = s.bandpass(s.noise(rng, n), RATE, 5000.0, 1.5)
    crackle = np.where(s.uniform(rng, 0.0, 1.0, n) > 0.985, s.uniform(rng, -1.0, 1.0, n), 0.0)
    crackle = s.lowpass(crackle, RATE, 6000.0) * 4.0
    burn = s.lowpass(s.noise(rng, n), RATE, 400.0) * 1.5
    env = s.adsr(n, RATE, 0.02, 0.1, 0.7, 0.25)
    return s.fade((0.6 * sizzle + 0.8 * crackle + burn) * env, RATE)


def lift_hum(rng):
    # The lift travels one deck: a motor hum that swells and glides in pitch.
    t = t_(0.9)
    n = len(t)
    glide = 70.0 + 18.0 * pm.sin(math.pi * t / 0.9)
    hum = s.saw(ph(glide)) * 0.5 + s.square(ph(glide * 2.0), 0.3) * 0.2 + s.sine(ph(glide * 0.5)) * 0.5
    hum = s.lowpass(hum, RATE, 900.0)
    air = s.bandpass(s.noise(rng, n), RATE, 700.0 + 500.0 * pm.sin(math.pi * t / 0.9), 1.2) * 0.4
    env = pm.pow(pm.sin(math.pi * t / 0.9), 0.6)
    return s.fade((hum + air) * env, RATE)


def refresh_sound(rng):
    # Energy flowing back in: a rising, shimmering chime.
    t = t_(0.5)
    n = len(t)
    f = 600.0 * pm.pow(2.0, t / 0.5 * 1.5)
    tone = s.sine(ph(f)) + 0.4 * s.sine(ph(f * 2.01)) + 0.2 * s.sine(ph(f * 3.0))
    shimmer = 0.6 + 0.4 * pm.sin(2 * math.pi * 28.0 * t)
    fizz = s.highpass(s.noise(rng, n), RATE, 6000.0) * 0.1
    env = s.adsr(n, RATE, 0.03, 0.1, 0.8, 0.15)
    return s.fade((tone * shimmer + fizz) * env, RATE)


def two_tone(freqs, step, rng, falling_hiss):
    """A lift chime of a few soft bell tones and a door's air hiss."""
    total = step * len(freqs) + 0.35
    t = t_(total)
    n = len(t)
    out = np.zeros(n)
    for i, f in enumerate(freqs):
        tt = t_(0.4)
        bell = (s.sine(ph(np.full(len(tt), f))) + 0.3 * s.sine(ph(np.full(len(tt), f * 2.0)))
                + 0.15 * s.sine(ph(np.full(len(tt), f * 3.02)))) * s.exp_decay(tt, 0.12)
        out = s.mix(out, s.place(n, s.fade(bell, RATE, 0.003), int(i * step * RATE)))[:n]
    hiss_env = s.exp_decay(t, 0.12) if falling_hiss else np.minimum(1.0, t / total) ** 2
    hiss = s.bandpass(s.noise(rng, n), RATE, 2500.0, 0.8) * hiss_env * 0.35
    return s.fade(out + hiss, RATE)


def leave_lift(rng):
    # Doors open and the chime falls.
    return two_tone([880.0, 660.0], 0.16, rng, True)


def enter_lift(rng):
    # The chime rises and the doors close behind.
    out = two_tone([660.0, 880.0], 0.16, rng, False)
    n = len(out)
    t = np.arange(n) / RATE
    thunk_t = t_(0.12)
    thunk = s.sine(ph(120.0 * (0.6 + 0.4 * pm.exp(-thunk_t / 0.02)))) * s.exp_decay(thunk_t, 0.04)
    del t
    return s.mix(out, s.place(n, thunk * 0.8, n - len(thunk) - 200))


def defeat_sound(rng):
    # The end: three slow falling minor tones over a dying drone.
    t = t_(3.2)
    n = len(t)
    out = np.zeros(n)
    for i, f in enumerate((392.0, 311.1, 233.1)):
        tt = t_(1.4)
        f_curve = f * (1.0 - 0.06 * tt / 1.4)
        tone = (s.saw(ph(f_curve)) * 0.5 + s.square(ph(f_curve * 0.5)) * 0.3)
        tone = s.lowpass(tone, RATE, 1600.0) * s.adsr(len(tt), RATE, 0.02, 0.3, 0.6, 0.6)
        out = s.mix(out, s.place(n, tone, int(i * 0.7 * RATE)))[:n]
    drone = s.sine(ph(55.0 * (1.0 - 0.2 * t / 3.2))) * s.adsr(n, RATE, 0.3, 0.5, 0.8, 1.5) * 0.6
    rumble = s.lowpass(s.noise(rng, n), RATE, 200.0) * 0.6 * s.adsr(n, RATE, 0.5, 0.5, 0.8, 1.5)
    return s.fade(out + drone + rumble, RATE, 0.005, 0.3)


def got_hit(rng):
    # A bullet strikes a hull: a crunchy zap.
    t = t_(0.2)
    n = len(t)
    f = 900.0 * pm.exp(-t / 0.05) + 120.0
    zap = s.square(ph(f), 0.4) * s.exp_decay(t, 0.05)
    crunch = s.bandpass(s.noise(rng, n), RATE, 1800.0, 1.0) * s.exp_decay(t, 0.04)
    return s.fade(0.6 * zap + crunch, RATE, 0.0005)


def set_capsule(rng):
    # A capsule snaps into its socket: a click and a short electronic blip.
    del rng
    t = t_(0.15)
    n = len(t)
    click = np.zeros(n)
    click[:40] = s.hanning(80)[40:] * np.sign(pm.sin(np.arange(40) * 1.7))
    blip = s.square(ph(np.where(t < 0.04, 1320.0, 1760.0)), 0.25) * s.exp_decay(t, 0.05)
    blip = s.lowpass(blip, RATE, 5000.0)
    return s.fade(0.6 * click + 0.5 * blip, RATE, 0.0003)


def menu_select(rng):
    # A choice is made: two quick notes, up a fifth.
    del rng
    t = t_(0.22)
    f = np.where(t < 0.07, 784.0, 1175.0)
    tone = s.triangle(ph(f)) * 0.7 + s.square(ph(f), 0.5) * 0.15
    env = np.where(t < 0.07, s.exp_decay(t, 0.05), s.exp_decay(t - 0.07, 0.06))
    return s.fade(tone * env, RATE, 0.001)


def menu_move(rng):
    # The cursor steps: a tiny soft blip.
    del rng
    t = t_(0.06)
    tone = s.triangle(ph(np.full(len(t), 1568.0))) * s.exp_decay(t, 0.018)
    return s.fade(tone, RATE, 0.0005, 0.005)


def jingle(notes, step, hold, wave_width, rng, sweep=0.0):
    """A short tune of square-ish tones; notes as frequencies, 0 for a rest."""
    total = step * len(notes) + hold
    n = int(total * RATE)
    out = np.zeros(n)
    for i, f in enumerate(notes):
        if f == 0:
            continue
        last = i == len(notes) - 1
        length = hold if last else step * 1.1
        tt = t_(length)
        fc = f * (1.0 + sweep * tt / length)
        tone = s.square(ph(fc), wave_width) * 0.5 + s.triangle(ph(fc * 0.5)) * 0.5
        tone = s.lowpass(tone, RATE, 3500.0)
        env = s.adsr(len(tt), RATE, 0.004, 0.05, 0.7, min(0.08, length * 0.5) if not last else hold * 0.7)
        out = s.mix(out, s.place(n, tone * env, int(i * step * RATE)))[:n]
    sparkle = s.highpass(s.noise(rng, n), RATE, 7000.0) * 0.02
    return s.fade(out + sparkle, RATE)


def takeover_won(rng):
    # Won: a bright rising major arpeggio ending on a held high note.
    return jingle([523.3, 659.3, 784.0, 1046.5, 1318.5], 0.1, 0.6, 0.5, rng)


def takeover_deadlock(rng):
    # A draw: the same two flat notes twice, neither rising nor falling.
    return jingle([587.3, 0, 587.3, 554.4], 0.18, 0.4, 0.3, rng)


def takeover_lost(rng):
    # Lost: a falling minor line that sags at its end.
    return jingle([784.0, 622.3, 523.3, 392.0], 0.14, 0.7, 0.4, rng, sweep=-0.08)


def shot(rng, seconds, f_start, f_end, curve, wave, noise_amount, noise_hz, body_decay):
    """A weapon: a pitch sweep from f_start to f_end with a burst of noise."""
    t = t_(seconds)
    n = len(t)
    f = f_end + (f_start - f_end) * pm.exp(-t / curve)
    p = ph(f)
    if wave == "square":
        tone = s.square(p, 0.5)
    elif wave == "pulse":
        tone = s.square(p, 0.2)
    elif wave == "saw":
        tone = s.saw(p)
    else:
        tone = s.sine(p)
    tone = s.lowpass(tone, RATE, 6000.0)
    burst = s.bandpass(s.noise(rng, n), RATE, noise_hz, 1.0) * s.exp_decay(t, seconds * 0.15)
    env = s.exp_decay(t, body_decay)
    return s.fade(tone * env + noise_amount * burst, RATE, 0.0005, 0.02)


def fire_pulse(rng):
    # Bullet type 0, the plain pulse: a square zap falling from mid to low.
    return shot(rng, 0.25, 1400.0, 180.0, 0.05, "square", 0.5, 2500.0, 0.08)


def fire_single_pulse(rng):
    # Bullet type 1: a shorter, higher and thinner blip.
    return shot(rng, 0.16, 2400.0, 600.0, 0.03, "pulse", 0.3, 4000.0, 0.05)


def fire_military(rng):
    # Bullet type 2: a gun crack with a body, mostly noise.
    t = t_(0.32)
    n = len(t)
    crack = s.lowpass(s.noise(rng, n), RATE, 9000.0 * pm.exp(-t / 0.03) + 600.0) * s.exp_decay(t, 0.06)
    body = s.sine(ph(160.0 * (0.5 + 0.5 * pm.exp(-t / 0.02)))) * s.exp_decay(t, 0.05)
    tail = s.lowpass(s.noise(rng, n), RATE, 800.0) * s.exp_decay(t, 0.12) * 0.6
    return s.fade(crack + 0.8 * body + tail, RATE, 0.0003, 0.03)


def fire_flash(rng):
    # Bullet type 3, the flash: a bright hissing burst that washes over everything.
    t = t_(0.5)
    n = len(t)
    wash = s.highpass(s.noise(rng, n), RATE, 2500.0 + 4000.0 * pm.exp(-t / 0.15))
    env = s.adsr(n, RATE, 0.005, 0.1, 0.5, 0.3)
    ping = s.sine(ph(3000.0 - 2200.0 * t / 0.5)) * s.exp_decay(t, 0.2) * 0.5
    return s.fade(wash * env + ping, RATE, 0.001, 0.05)


def fire_exterminator(rng):
    # Bullet type 4: the heaviest gun, a deep rumbling blaster.
    t = t_(0.45)
    n = len(t)
    f = 60.0 + 300.0 * pm.exp(-t / 0.06)
    body = s.saw(ph(f)) * 0.6 + s.square(ph(f * 0.5), 0.5) * 0.4
    body = s.lowpass(body, RATE, 1200.0) * s.exp_decay(t, 0.15)
    blast = s.lowpass(s.noise(rng, n), RATE, 2000.0 * pm.exp(-t / 0.1) + 200.0) * s.exp_decay(t, 0.12)
    return s.fade(body + blast, RATE, 0.0005, 0.04)


def fire_laser_rifle(rng):
    # Bullet type 5: a laser, a pure falling FM tone with a ringing edge.
    t = t_(0.35)
    n = len(t)
    f = 500.0 + 2500.0 * pm.exp(-t / 0.07)
    mod = s.sine(ph(f * 1.5)) * 2.0 * s.exp_decay(t, 0.1)
    tone = pm.sin(2 * math.pi * ph(f) + mod)
    edge = s.highpass(s.noise(rng, n), RATE, 8000.0) * s.exp_decay(t, 0.01) * 0.4
    return s.fade(tone * s.exp_decay(t, 0.12) + edge, RATE, 0.0005, 0.03)


def cry_sound(rng):
    # Energy low: a wavering electronic wail that falls at its end.
    t = t_(0.8)
    n = len(t)
    f = 700.0 + 120.0 * pm.sin(2 * math.pi * 7.0 * t) - 250.0 * (t / 0.8) ** 2
    tone = s.triangle(ph(f)) * 0.7 + s.square(ph(f * 1.005), 0.3) * 0.2
    tone = s.lowpass(tone, RATE, 3000.0)
    breath = s.bandpass(s.noise(rng, n), RATE, 1500.0, 1.0) * 0.1
    return s.fade((tone + breath) * s.adsr(n, RATE, 0.05, 0.1, 0.8, 0.3), RATE)


def transfer_sound(rng):
    # Transfer mode: a warbling electric charge between two close tones.
    t = t_(1.0)
    n = len(t)
    f = 220.0 + 30.0 * np.sign(pm.sin(2 * math.pi * 12.0 * t))
    f = s.lowpass(f, RATE, 60.0)
    tone = s.saw(ph(f)) * 0.5 + s.saw(ph(f * 1.503)) * 0.3
    tone = s.lowpass(tone, RATE, 1800.0 + 800.0 * pm.sin(2 * math.pi * 3.0 * t))
    zap = s.highpass(s.noise(rng, n), RATE, 5000.0) * (0.5 + 0.5 * pm.sin(2 * math.pi * 12.0 * t)) * 0.15
    return s.fade((tone + zap) * s.adsr(n, RATE, 0.05, 0.1, 0.9, 0.2), RATE)


def countdown_tick(rng):
    # One tick of the takeover clock: a dry wooden click.
    t = t_(0.06)
    n = len(t)
    click = s.bandpass(s.noise(rng, n), RATE, 3200.0, 4.0) * s.exp_decay(t, 0.006)
    tone = s.sine(ph(np.full(n, 2000.0))) * s.exp_decay(t, 0.01) * 0.5
    return s.fade(click + tone, RATE, 0.0002, 0.005)


def end_countdown(rng):
    # Time is up: a flat buzzer.
    t = t_(0.6)
    n = len(t)
    buzz = s.square(ph(np.full(n, 330.0)), 0.5) * 0.5 + s.saw(ph(np.full(n, 331.5))) * 0.5
    buzz = s.lowpass(buzz, RATE, 2500.0)
    grit = s.lowpass(s.noise(rng, n), RATE, 3000.0) * 0.1
    return s.fade((buzz + grit) * s.adsr(n, RATE, 0.005, 0.05, 0.9, 0.08), RATE)


def white_noise(rng):
    # Two seconds of plain white noise for the screen's noise effect.
    t = t_(2.0)
    return s.fade(s.noise(rng, len(t)), RATE, 0.01, 0.05)


def alert_sound(rng):
    # The ship's alert: a two-tone klaxon, three times.
    t = t_(1.5)
    n = len(t)
    f = np.where((t % 0.5) < 0.25, 660.0, 520.0)
    f = s.lowpass(f, RATE, 200.0)
    horn = s.square(ph(f), 0.45) * 0.5 + s.saw(ph(f * 1.01)) * 0.4
    horn = s.lowpass(horn, RATE, 2600.0)
    horn *= 0.75 + 0.25 * pm.sin(2 * math.pi * 5.0 * t)
    grit = s.bandpass(s.noise(rng, n), RATE, 1200.0, 2.0) * 0.05
    return s.fade((horn + grit) * s.adsr(n, RATE, 0.01, 0.0, 1.0, 0.1), RATE)


# File name, maker, peak level: in the order of the game's sound table.
SAMPLES = [
    ("Blast_Sound_0.wav", blast_sound, 0.89),
    ("Collision_Sound_0.wav", collision_sound, 0.8),
    ("GotIntoBlast_Sound_0.wav", got_into_blast, 0.7),
    ("MoveElevator_Sound_0.wav", lift_hum, 0.7),
    ("Refresh_Sound_0.wav", refresh_sound, 0.6),
    ("LeaveElevator_Sound_0.wav", leave_lift, 0.7),
    ("EnterElevator_Sound_0.wav", enter_lift, 0.7),
    ("ThouArtDefeated_Sound_0.wav", defeat_sound, 0.85),
    ("Got_Hit_Sound_0.wav", got_hit, 0.8),
    ("TakeoverSetCapsule_Sound_0.wav", set_capsule, 0.7),
    ("Menu_Item_Selected_Sound_0.wav", menu_select, 0.6),
    ("Move_Menu_Position_Sound_0.wav", menu_move, 0.5),
    ("Takeover_Game_Won_Sound_0.wav", takeover_won, 0.7),
    ("Takeover_Game_Deadlock_Sound_0.wav", takeover_deadlock, 0.7),
    ("Takeover_Game_Lost_Sound_0.wav", takeover_lost, 0.7),
    ("Fire_Bullet_Pulse_Sound_0.wav", fire_pulse, 0.75),
    ("Fire_Bullet_Single_Pulse_Sound_0.wav", fire_single_pulse, 0.7),
    ("Fire_Bullet_Military_Sound_0.wav", fire_military, 0.85),
    ("Fire_Bullet_Flash_Sound_0.wav", fire_flash, 0.75),
    ("Fire_Bullet_Exterminator_Sound_0.wav", fire_exterminator, 0.89),
    ("Fire_Bullet_Laser_Rifle_Sound.wav", fire_laser_rifle, 0.75),
    ("Cry_Sound_0.wav", cry_sound, 0.7),
    ("Takeover_Sound_0.wav", transfer_sound, 0.6),
    ("Countdown_Sound.wav", countdown_tick, 0.7),
    ("EndCountdown_Sound.wav", end_countdown, 0.7),
    ("InfluExplosion.wav", influ_explosion, 0.89),
    ("WhiteNoise.wav", white_noise, 0.5),
    ("Alert.wav", alert_sound, 0.7),
]


def write_wav(path, signal):
    pcm = np.clip(np.round(signal * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for index, (name, maker, peak) in enumerate(SAMPLES):
        # Each sound has its own stream, so changing one leaves the others' bytes alone.
        rng = np.random.default_rng([SEED, index])
        signal = s.normalise(maker(rng), peak)
        write_wav(os.path.join(out_dir, name), signal)


if __name__ == "__main__":
    main()
