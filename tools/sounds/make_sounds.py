#!/usr/bin/env python3
"""Synthesises the game's sound effects as WAV files, and the seed files of
the WAV reader's fuzz target.

    make_sounds.py [--out data/sounds] [--seeds tests/fuzz/corpus/wave]

Output is deterministic: rerunning the script reproduces the same bytes.
Only the standard library is used.
"""

import argparse
import math
import os
import struct
import wave

RATE = 22050


class Lcg:
    """A small fixed generator so noise is the same on every run."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return ((self.state >> 16) & 0x7FFF) / 16383.5 - 1.0


def click():
    """A short dry click: a noise tick over a fast-decaying 2.4 kHz blip."""
    noise = Lcg(7)
    frames = int(RATE * 0.035)
    out = []
    for i in range(frames):
        t = i / RATE
        tick = noise.next() * math.exp(-t * 900.0) * 0.5
        blip = math.sin(2 * math.pi * 2400.0 * t) * math.exp(-t * 160.0) * 0.6
        out.append(tick + blip)
    return out


def envelope(t, attack, decay):
    """Rises over `attack` seconds, then falls off exponentially at `decay` per second."""
    return min(1.0, t / attack) * math.exp(-max(0.0, t - attack) * decay) if attack > 0 else math.exp(-t * decay)


def lowpass(samples, k):
    """A one-pole smoother: k near 1 keeps only the low rumble."""
    out, y = [], 0.0
    for s in samples:
        y = y * k + s * (1.0 - k)
        out.append(y)
    return out


def engine_loop(base, seconds, roughness, seed, level=0.2, pulse=0.0, pulse_rate=0.0):
    """A looping engine: a buzzy tone on whole periods of the loop, over smoothed noise.

    The tone's frequency is rounded so that the loop holds whole periods of it
    and of the pulse, so the loop joins without a click."""
    frames = int(RATE * seconds)
    periods = max(1, round(base * seconds))
    f = periods / seconds
    pulses = round(pulse_rate * seconds)
    noise = lowpass([Lcg(seed).next() for _ in range(frames)], 0.85)
    # Fade the noise in and out over the loop's ends so the seam stays quiet.
    edge = int(RATE * 0.02)
    out = []
    for i in range(frames):
        t = i / RATE
        phase = (f * t) % 1.0
        buzz = (2.0 * phase - 1.0) * 0.6 + math.sin(2 * math.pi * f * t) * 0.4
        fade = min(1.0, i / edge, (frames - 1 - i) / edge)
        beat = 1.0 - pulse * (0.5 + 0.5 * math.cos(2 * math.pi * pulses / seconds * t)) if pulses else 1.0
        out.append((buzz * (1.0 - roughness) + noise[i] * 3.0 * roughness * fade) * level * beat)
    return out


def footsteps():
    """Boots on earth: four soft thuds in a half-second loop."""
    noise = Lcg(11)
    frames = int(RATE * 0.5)
    out = [0.0] * frames
    for step in range(4):
        start = step * frames // 4
        for i in range(int(RATE * 0.06)):
            t = i / RATE
            out[start + i] += (noise.next() * 0.5 + math.sin(2 * math.pi * 95 * t)) * math.exp(-t * 60) * 0.35
    return lowpass(out, 0.55)


def explosion(seconds, seed, k, level=0.9):
    """A burst of noise that darkens as it dies away, over a low thump."""
    noise = Lcg(seed)
    frames = int(RATE * seconds)
    raw = [noise.next() for _ in range(frames)]
    out, y = [], 0.0
    for i, s in enumerate(raw):
        t = i / RATE
        kk = k + (0.985 - k) * min(1.0, t / seconds)
        y = y * kk + s * (1.0 - kk)
        thump = math.sin(2 * math.pi * (55 - 25 * t / seconds) * t) * math.exp(-t * 9)
        out.append((y * 2.2 + thump * 0.6) * envelope(t, 0.004, 5.0 / seconds) * level)
    return out


def chime(notes, seconds, level=0.35):
    """Bell-like notes one after another: the bonus of a kill."""
    frames = int(RATE * seconds)
    step = frames // len(notes)
    out = [0.0] * frames
    for n, freq in enumerate(notes):
        for i in range(frames - n * step):
            t = i / RATE
            v = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * freq * 2.01 * t)
            out[n * step + i] += v * envelope(t, 0.003, 9.0) * level
    return out


def sweep(f0, f1, seconds, level=0.4, wobble=0.0):
    """A tone gliding from f0 to f1, with an optional vibrato."""
    frames = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(frames):
        t = i / RATE
        f = f0 + (f1 - f0) * (t / seconds) + wobble * math.sin(2 * math.pi * 7 * t)
        phase += 2 * math.pi * f / RATE
        v = math.sin(phase) * 0.7 + math.sin(2 * phase) * 0.2 + math.sin(3 * phase) * 0.1
        out.append(v * envelope(t, 0.01, 3.0 / seconds) * level)
    return out


def scrape_loop(seconds, seed):
    """Steel dragged over the ground: grinding noise under a wavering squeal,
    with a rough judder, whole periods of each so the loop joins cleanly."""
    frames = int(RATE * seconds)
    noise = Lcg(seed)
    grind = lowpass([noise.next() for _ in range(frames)], 0.6)
    squeal = round(1150 * seconds) / seconds
    judder = round(9 * seconds) / seconds
    wobble = round(3 * seconds) / seconds
    edge = int(RATE * 0.02)
    out, phase = [], 0.0
    for i in range(frames):
        t = i / RATE
        fade = min(1.0, i / edge, (frames - 1 - i) / edge)
        beat = 0.65 + 0.35 * math.sin(2 * math.pi * judder * t) ** 2
        out.append((grind[i] * 1.6 * fade + math.sin(phase) * 0.12) * beat * 0.45)
        phase += 2 * math.pi * (squeal + 25 * math.sin(2 * math.pi * wobble * t)) / RATE
    return out


def clank(seconds, seed, level=0.5):
    """Metal set down on concrete: a dull thud under a short ringing partial."""
    noise = Lcg(seed)
    frames = int(RATE * seconds)
    out = []
    for i in range(frames):
        t = i / RATE
        thud = math.sin(2 * math.pi * (90 - 40 * t / seconds) * t) * math.exp(-t * 18)
        ring = (math.sin(2 * math.pi * 1180 * t) * 0.5 + math.sin(2 * math.pi * 1730 * t) * 0.3) * math.exp(-t * 22)
        grit = noise.next() * math.exp(-t * 60) * 0.4
        out.append((thud * 0.8 + ring * 0.35 + grit) * level)
    return out


def ratchet(clicks, seconds, seed, level=0.35):
    """A wrench at work: evenly spaced clicks, each a short noise tick."""
    noise = Lcg(seed)
    frames = int(RATE * seconds)
    out = [0.0] * frames
    for k in range(clicks):
        start = k * frames // clicks
        for i in range(min(int(RATE * 0.02), frames - start)):
            t = i / RATE
            out[start + i] += (noise.next() * 0.6 + math.sin(2 * math.pi * 2900 * t) * 0.4) * math.exp(-t * 250) * level
    return out


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def gate(t, attack, release, length):
    """Linear attack, exponential-ish release towards the end."""
    if t < attack:
        return t / attack
    left = length - t
    return max(0.0, min(1.0, left / release)) if left < release else 1.0


def tone(freq, t, harmonics=(1.0,)):
    return sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))


def render(length, voice):
    return [voice(i / RATE) for i in range(int(RATE * length))]


def notes(sequence, harmonics, gap_release=0.08):
    """(start, length, frequency, level) notes summed into one signal."""
    def voice(t):
        v = 0.0
        for start, length, freq, level in sequence:
            if start <= t < start + length:
                u = t - start
                v += tone(freq, u, harmonics) * level * gate(u, 0.01, gap_release, length) * math.exp(-u * 1.5)
        return v
    return voice


def game_over():
    """Three falling minor notes and a long low one."""
    seq = [(0.0, 0.3, 392.0, 0.45), (0.3, 0.3, 349.2, 0.45), (0.6, 0.3, 311.1, 0.45), (0.9, 0.9, 261.6, 0.5)]
    return render(1.8, notes(seq, (1.0, 0.35, 0.15), 0.3))


def mission_completed():
    """A rising major arpeggio ending on a held chord."""
    seq = [(0.0, 0.15, 523.3, 0.4), (0.13, 0.15, 659.3, 0.4), (0.26, 0.15, 784.0, 0.4),
           (0.4, 0.8, 1046.5, 0.3), (0.4, 0.8, 659.3, 0.25), (0.4, 0.8, 784.0, 0.25)]
    return render(1.2, notes(seq, (1.0, 0.3, 0.1), 0.35))


def resurrection():
    """A shimmering upward sweep with a bell on top."""
    length = 0.9

    def voice(t):
        freq = 300.0 * (1.0 + 3.0 * t / length)
        sweep = math.sin(2 * math.pi * (300.0 * t + 450.0 * t * t / length)) * 0.3
        shimmer = math.sin(2 * math.pi * freq * 2.01 * t) * 0.12 * (0.5 + 0.5 * math.sin(2 * math.pi * 9 * t))
        bell = tone(1318.5, max(0.0, t - 0.55), (1.0, 0.4)) * 0.25 * math.exp(-max(0.0, t - 0.55) * 6) if t > 0.55 else 0.0
        return (sweep + shimmer) * gate(t, 0.05, 0.3, length) + bell
    return render(length, voice)


def security_strike():
    """A deep thump with a burst of falling noise."""
    noise = Lcg(11)
    length = 1.0

    def voice(t):
        thump = math.sin(2 * math.pi * (70.0 * t - 20.0 * t * t)) * math.exp(-t * 4.0) * 0.6
        burst = noise.next() * math.exp(-t * 5.0) * 0.3
        return (thump + burst) * gate(t, 0.004, 0.2, length)
    return render(length, voice)


def god_mode_destroy():
    """An electric zap: a fast falling square-ish tone with crackle."""
    noise = Lcg(23)
    length = 0.45

    def voice(t):
        freq = 1800.0 * math.exp(-t * 6.0) + 120.0
        zap = math.copysign(1.0, math.sin(2 * math.pi * freq * t)) * 0.25
        crackle = noise.next() * 0.25 * (1.0 if int(t * 90) % 3 == 0 else 0.2)
        return (zap + crackle) * math.exp(-t * 5.0) * gate(t, 0.003, 0.08, length)
    return render(length, voice)


def upgrade_tower():
    """Two quick rising chimes."""
    seq = [(0.0, 0.18, 880.0, 0.4), (0.12, 0.3, 1318.5, 0.4)]
    return render(0.45, notes(seq, (1.0, 0.25, 0.1), 0.15))


def aircraft_wave():
    """An engine drone that swells and passes."""
    length = 1.4

    def voice(t):
        wobble = 1.0 + 0.03 * math.sin(2 * math.pi * 3.0 * t)
        drone = tone(110.0 * wobble, t, (0.6, 0.3, 0.2, 0.1)) * 0.6
        swell = math.sin(math.pi * t / length) ** 2
        return drone * swell
    return render(length, voice)


def boss_notification():
    """Two blasts of a low horn."""
    def voice(t):
        v = 0.0
        for start in (0.0, 0.55):
            u = t - start
            if 0.0 <= u < 0.45:
                v += tone(146.8, u, (0.7, 0.45, 0.3, 0.15)) * 0.55 * gate(u, 0.04, 0.12, 0.45)
        return v
    return render(1.05, voice)


def next_mission_final():
    """A bright chord struck once."""
    seq = [(0.0, 0.8, 784.0, 0.25), (0.0, 0.8, 987.8, 0.25), (0.0, 0.8, 1174.7, 0.25)]
    return render(0.8, notes(seq, (1.0, 0.3), 0.4))


def next_mission_count():
    """A short tick for every counted step."""
    def voice(t):
        return math.sin(2 * math.pi * 1500.0 * t) * math.exp(-t * 60.0) * 0.5
    return render(0.08, voice)


def birdsong():
    """Dawn: a soft wind with a few birds chirping over it."""
    wind = lowpass([Lcg(51).next() for _ in range(int(RATE * 1.6))], 0.97)
    peak = max(abs(w) for w in wind)
    out = [w / peak * 0.12 * min(1.0, i / (RATE * 0.3)) * min(1.0, (len(wind) - i) / (RATE * 0.4)) for i, w in enumerate(wind)]
    for start, f0, f1 in ((0.2, 2600, 3400), (0.32, 2800, 3600), (0.7, 2300, 3100), (1.05, 3000, 3800), (1.15, 2700, 3500)):
        chirp = sweep(f0, f1, 0.07, 0.3)
        at = int(RATE * start)
        for i, v in enumerate(chirp):
            out[at + i] += v
    return out


def radio_call():
    """A radio call: static that swells and fades, and a short run of morse beeps."""
    noise = Lcg(52)
    frames = int(RATE * 1.4)
    out = []
    for i in range(frames):
        t = i / RATE
        static = noise.next() * (0.12 + 0.08 * math.sin(2 * math.pi * 3.0 * t)) * min(1.0, t / 0.05, (1.4 - t) / 0.1)
        out.append(static)
    for start, length in ((0.25, 0.08), (0.38, 0.08), (0.51, 0.22), (0.85, 0.08), (0.98, 0.22)):
        at = int(RATE * start)
        for i in range(int(RATE * length)):
            t = i / RATE
            out[at + i] += math.sin(2 * math.pi * 800 * t) * 0.35 * min(1.0, t / 0.005, (length - t) / 0.005)
    return out


def hammering():
    """Building: four hammer blows on steel, each a ring of inharmonic partials over a thud."""
    noise = Lcg(53)
    frames = int(RATE * 1.3)
    out = [0.0] * frames
    for blow in range(4):
        at = int(RATE * (0.05 + blow * 0.3))
        for i in range(min(int(RATE * 0.28), frames - at)):
            t = i / RATE
            ring = sum(math.sin(2 * math.pi * f * t) * a for f, a in ((930, 0.5), (1410, 0.3), (2170, 0.2)))
            out[at + i] += (ring * math.exp(-t * 18) * 0.4 + noise.next() * math.exp(-t * 120) * 0.4
                            + math.sin(2 * math.pi * 110 * t) * math.exp(-t * 30) * 0.3)
    return out


def bugle():
    """A short bugle call: four rising notes with a brassy tone."""
    notes = ((392.0, 0.16), (523.3, 0.16), (659.3, 0.16), (784.0, 0.7))
    out = []
    for freq, length in notes:
        phase = 0.0
        for i in range(int(RATE * length)):
            t = i / RATE
            phase += 2 * math.pi * freq * (1.0 + 0.004 * math.sin(2 * math.pi * 5.5 * t)) / RATE
            v = sum(math.sin(k * phase) / k ** 0.8 for k in range(1, 7))
            out.append(v * 0.16 * min(1.0, t / 0.02) * min(1.0, (length - t) / 0.03))
    return out


SOUNDS = {
    "click.wav": click,
    # A world chosen on the selection screen: a soft two-note chime over a click.
    "select_world.wav": lambda: mix(click(), chime([880.0, 1318.5], 0.3, 0.25)),
    # Engines of the units on the field, played looped.
    "step_loop.wav": footsteps,
    "moto_loop.wav": lambda: engine_loop(92, 0.5, 0.25, 21, pulse=0.3, pulse_rate=16),
    "tank_light_loop.wav": lambda: engine_loop(46, 0.6, 0.45, 22, pulse=0.25, pulse_rate=10),
    "tank_heavy_loop.wav": lambda: engine_loop(31, 0.6, 0.55, 23, level=0.22, pulse=0.3, pulse_rate=6.67),
    "sau_loop.wav": lambda: engine_loop(38, 0.6, 0.5, 24, pulse=0.35, pulse_rate=8.33),
    "truck_loop.wav": lambda: engine_loop(62, 0.5, 0.35, 25, pulse=0.15, pulse_rate=12),
    "plane_loop.wav": lambda: engine_loop(118, 0.6, 0.2, 26, level=0.22, pulse=0.4, pulse_rate=20),
    # A unit reached the base.
    "lost_life.wav": lambda: mix(sweep(660, 330, 0.55, 0.35), sweep(495, 247, 0.55, 0.2)),
    # The god hands: a hit from above, and a miss.
    "god_hit.wav": lambda: mix(sweep(180, 900, 0.35, 0.3), explosion(0.5, 31, 0.6, 0.4)),
    "god_miss.wav": lambda: sweep(420, 140, 0.5, 0.35, wobble=25),
    # Deaths and their bonus chimes.
    "soldier_down.wav": lambda: explosion(0.25, 41, 0.8, 0.5),
    "explosion_ground.wav": lambda: explosion(0.8, 42, 0.55, 0.5),
    "explosion_air.wav": lambda: explosion(0.9, 43, 0.35, 0.45),
    "aircraft_falling.wav": lambda: sweep(900, 180, 1.6, 0.3, wobble=15),
    "aircraft_crash.wav": lambda: explosion(1.2, 57, 0.5, 0.8),
    "bonus_small.wav": lambda: chime([1318.5, 1568.0], 0.3),
    "bonus_big.wav": lambda: chime([1046.5, 1318.5, 1568.0], 0.45),
    # Mission results, supplies, wave notices and the next-mission count.
    "game_over.wav": game_over,
    "mission_completed.wav": mission_completed,
    "resurrection.wav": resurrection,
    "security_strike.wav": security_strike,
    "god_mode_destroy.wav": god_mode_destroy,
    "upgrade_tower.wav": upgrade_tower,
    "aircraft_wave.wav": aircraft_wave,
    "boss_notification.wav": boss_notification,
    "next_mission_final.wav": next_mission_final,
    "next_mission_count.wav": next_mission_count,
    # Towers: built, ready for its next level, repaired, destroyed.
    "build_tower.wav": lambda: mix(clank(0.45, 51), ratchet(3, 0.3, 52, 0.25)),
    "ready_to_upgrade.wav": lambda: chime([784.0, 988.0, 1175.0, 1568.0], 0.5, 0.3),
    "repair_tower.wav": lambda: mix(ratchet(6, 0.45, 53), sweep(500, 900, 0.45, 0.12)),
    "sell_tower.wav": lambda: mix(chime([1568.0, 1318.5, 1046.5], 0.4, 0.3), ratchet(2, 0.2, 56, 0.15)),
    "autorepair_on.wav": lambda: mix(sweep(300, 1200, 0.6, 0.25, wobble=40), chime([1568.0, 2093.0], 0.6, 0.2)),
    "tower_down.wav": lambda: mix(explosion(1.1, 54, 0.5, 0.55), clank(0.5, 55, 0.3)),
    # The towers' guns; the short machine-gun crack stands in when the game runs fast.
    "shot_mg.wav": lambda: explosion(0.09, 61, 0.5, 0.45),
    "shot_mg_fast.wav": lambda: explosion(0.05, 62, 0.5, 0.35),
    "shot_rifle.wav": lambda: mix(explosion(0.15, 63, 0.7, 0.5), sweep(1800, 600, 0.1, 0.15)),
    "shot_cannon.wav": lambda: explosion(0.45, 64, 0.3, 0.6),
    "shot_heavy_cannon.wav": lambda: explosion(0.6, 65, 0.2, 0.7),
    "shot_rocket.wav": lambda: mix(sweep(200, 900, 0.5, 0.2, wobble=30), explosion(0.5, 66, 0.6, 0.3)),
    "shot_mortar.wav": lambda: mix(explosion(0.3, 67, 0.25, 0.5), sweep(300, 120, 0.2, 0.2)),
    "shot_flame.wav": lambda: explosion(0.3, 68, 0.9, 0.3),
    "shot_shotgun.wav": lambda: mix(explosion(0.35, 71, 0.45, 0.6), explosion(0.12, 72, 0.8, 0.3)),
    "shot_rail.wav": lambda: mix(sweep(2400, 300, 0.35, 0.3, wobble=80), explosion(0.25, 73, 0.5, 0.35)),
    # The enemies' guns, and a shell bursting where it lands.
    "enemy_shot_small.wav": lambda: explosion(0.08, 69, 0.6, 0.35),
    "enemy_shot_cannon.wav": lambda: explosion(0.4, 70, 0.3, 0.55),
    # A tank's turret as it fires: the breech's clank under a dull recoil thump,
    # heard besides the shell's own report.
    "turret_fire.wav": lambda: mix(clank(0.3, 72, 0.35), explosion(0.25, 73, 0.15, 0.3)),
    "shell_explode.wav": lambda: explosion(0.6, 71, 0.4, 0.6),
    # The comics' frames.
    "comics_dawn.wav": birdsong,
    "comics_radio.wav": radio_call,
    "comics_build.wav": hammering,
    "comics_horn.wav": bugle,
    # Hedgehogs pushed along a road, played looped while any is pushed.
    "hedgehog_scrape_loop.wav": lambda: scrape_loop(1.0, 61),
    # Engineers: the throw's swish, a construction landing on the road, a
    # hedgehog breaking apart and barbed wire crushed under a vehicle.
    "engineer_throw.wav": lambda: sweep(260, 720, 0.3, 0.25, wobble=30),
    "construction_land.wav": lambda: mix(clank(0.3, 81, 0.35), explosion(0.2, 82, 0.7, 0.25)),
    "hedgehog_break.wav": lambda: mix(clank(0.6, 83, 0.45), explosion(0.5, 84, 0.45, 0.4)),
    "wire_snap.wav": lambda: mix(ratchet(4, 0.3, 85, 0.3), sweep(1400, 500, 0.2, 0.12)),
}


def write_wav(path, samples):
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    os.replace(tmp, path)


def chunk(tag, body):
    pad = b"\0" if len(body) % 2 else b""
    return tag + struct.pack("<I", len(body)) + body + pad


def fmt_body(channels, rate, bits, tag=1):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def seeds():
    pcm_guid = bytes([1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    extensible = fmt_body(2, 8000, 16, 0xFFFE) + struct.pack("<HHI", 22, 16, 3) + pcm_guid
    return {
        "mono8.wav": riff(chunk(b"fmt ", fmt_body(1, 8000, 8)), chunk(b"data", bytes(range(0, 256, 16)))),
        "stereo16_list.wav": riff(chunk(b"fmt ", fmt_body(2, 11025, 16)),
                                  chunk(b"LIST", b"INFOISFT\x05\0\0\0tool\0"),
                                  chunk(b"data", struct.pack("<8h", 0, 1000, -1000, 2000, 3, -3, 7, 9))),
        "extensible.wav": riff(chunk(b"fmt ", extensible), chunk(b"data", b"\1\0\2\0\3\0\4\0")),
        "truncated.wav": riff(chunk(b"fmt ", fmt_body(1, 8000, 16)), chunk(b"data", b"\0" * 16))[:-6],
        "float32.wav": riff(chunk(b"fmt ", fmt_body(1, 8000, 32, 3)), chunk(b"data", b"\0" * 8)),
        "pcm24.wav": riff(chunk(b"fmt ", fmt_body(1, 8000, 24)), chunk(b"data", b"\0" * 9)),
        "junk_first.wav": riff(chunk(b"JUNK", b"abc"), chunk(b"fmt ", fmt_body(1, 8000, 8)),
                               chunk(b"fact", struct.pack("<I", 4)), chunk(b"data", b"\x80\x90\xa0\xb0")),
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "data", "sounds"))
    parser.add_argument("--seeds", default=os.path.join(root, "tests", "fuzz", "corpus", "wave"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(os.path.join(args.out, name), make())
    os.makedirs(args.seeds, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(args.seeds, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
