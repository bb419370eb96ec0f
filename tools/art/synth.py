"""The game's sound synthesiser: every sound effect, the start-up jingle and the
music generator's instrument samples, made from oscillators, noise and
envelopes. Noise comes from seeded generators, so a re-run writes the same files.

Usage: synth.py OUT_GAME_FOLDER OUT_JINGLE_WAV
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi

# The pitch a melodic sample plays at rate 1: the music generator's key "q".
C2, C3, C4 = 65.406, 130.813, 261.626


def write_wav(name, samples, rate=RATE, level=1.0):
    """16-bit mono WAV, normalised to a common peak and then set to its level."""
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.89 * level / peak
    data = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767)) for s in samples)
    with wave.open(name, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)


def n_of(sec, rate=RATE):
    return int(sec * rate)


def env_ad(i, n, attack, decay_pow=1.0, rate=RATE):
    """Attack then a decay to silence at the sample's end."""
    t = i / rate
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * (1.0 - i / n) ** decay_pow


def lowpass(xs, cutoff, rate=RATE):
    a = 1.0 - math.exp(-TAU * cutoff / rate)
    out, y = [], 0.0
    for x in xs:
        y += a * (x - y)
        out.append(y)
    return out


def highpass(xs, cutoff, rate=RATE):
    low = lowpass(xs, cutoff, rate)
    return [x - l for x, l in zip(xs, low)]


def noise(n, seed):
    r = random.Random(seed)
    return [r.uniform(-1, 1) for _ in range(n)]


def osc(shape, phase):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(TAU * p)
    if shape == "square":
        return 1.0 if p < 0.5 else -1.0
    if shape == "pulse":
        return 1.0 if p < 0.25 else -1.0
    if shape == "saw":
        return 2.0 * p - 1.0
    if shape == "tri":
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    raise ValueError(shape)


def tone(freq_fn, sec, shape="sine", env=None, rate=RATE):
    """A tone whose frequency follows freq_fn(t); env(i, n) shapes its level."""
    n = n_of(sec, rate)
    out, ph = [], 0.0
    for i in range(n):
        t = i / rate
        ph += freq_fn(t) / rate
        e = env(i, n) if env else env_ad(i, n, 0.005)
        out.append(osc(shape, ph) * e)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] * 1.0 for t in tracks if i < len(t)) for i in range(n)]


def scale(xs, g):
    return [x * g for x in xs]


def pad_at(xs, start_sec, rate=RATE):
    return [0.0] * n_of(start_sec, rate) + xs


# Sound effects -----------------------------------------------------------------

def sfx_step():
    n = n_of(0.07)
    thump = tone(lambda t: 140 - 600 * t, 0.07, "sine", lambda i, n: (1 - i / n) ** 3)
    tap = [x * (1 - i / n) ** 6 for i, x in enumerate(lowpass(noise(n, 3), 2500))]
    return mix(scale(thump, 0.7), scale(tap, 0.6))


def sfx_hit():
    # a startled bleat over a bonk
    bonk = tone(lambda t: 520 * math.exp(-t * 9) + 90, 0.3, "square", lambda i, n: (1 - i / n) ** 2)
    bleat = tone(lambda t: 330 * (1 + 0.06 * math.sin(TAU * 28 * t)) * (1 - 0.25 * t), 0.55, "saw",
                 lambda i, n: min(1, i / 800) * (1 - i / n) ** 1.2 * (0.65 + 0.35 * math.sin(TAU * 28 * i / RATE)))
    bleat = lowpass(bleat, 1800)
    return mix(scale(lowpass(bonk, 3000), 0.5), pad_at(scale(bleat, 0.9), 0.06))


def sfx_jump():
    return lowpass(tone(lambda t: 280 + 2600 * t * t + 900 * t, 0.24, "square", lambda i, n: (1 - i / n) ** 1.5 * min(1, i / 100)), 4000)


def whoosh(sec, lo, hi, seed):
    n = n_of(sec)
    src = noise(n, seed)
    out, y1, y2 = [], 0.0, 0.0
    for i, x in enumerate(src):
        p = i / n
        cut = lo + (hi - lo) * math.sin(math.pi * p)
        a = 1.0 - math.exp(-TAU * cut / RATE)
        y1 += a * (x - y1)
        y2 += a * (y1 - y2)
        out.append(y2 * math.sin(math.pi * p) ** 1.5)
    return highpass(out, lo * 0.5)


def sfx_pass():
    return whoosh(0.45, 300, 2600, 11)


def sfx_warning():
    def env(i, n):
        seg = (i * 4) // n
        local = (i * 4) % n / n
        return (1 - local) ** 0.5 * min(1, local * 40)
    return lowpass(tone(lambda t: 880 if int(t / 0.1) % 2 == 0 else 660, 0.4, "square", env), 3500)


def sfx_roller_pass():
    rumble = tone(lambda t: 55 + 10 * math.sin(TAU * 6 * t), 0.55, "tri", lambda i, n: math.sin(math.pi * i / n))
    return mix(scale(whoosh(0.55, 150, 1200, 13), 0.9), scale(rumble, 0.5))


def sfx_flame():
    n = n_of(0.6)
    roar = lowpass(noise(n, 14), 900)
    roar = [x * min(1, i / 600) * (1 - i / n) ** 1.3 for i, x in enumerate(roar)]
    crackle_r = random.Random(140)
    crackle = [0.0] * n
    for _ in range(40):
        at = crackle_r.randrange(n - 200)
        for j in range(120):
            crackle[at + j] += crackle_r.uniform(-1, 1) * (1 - j / 120) * 0.6
    return mix(scale(roar, 1.4), scale(highpass(crackle, 2000), 0.5), scale(whoosh(0.6, 400, 3000, 15), 0.5))


def sfx_pass_high():
    return whoosh(0.35, 800, 5000, 16)


def sfx_thud():
    body = tone(lambda t: 110 * math.exp(-t * 5) + 38, 0.45, "sine", lambda i, n: (1 - i / n) ** 2.5)
    n = n_of(0.45)
    crunch = [x * (1 - i / n) ** 8 for i, x in enumerate(lowpass(noise(n, 17), 1200))]
    return mix(scale(body, 1.0), scale(crunch, 0.8))


def bell(freq, sec, amp=1.0):
    def env(i, n):
        return min(1, i / 60) * math.exp(-5.0 * i / n)
    a = tone(lambda t: freq, sec, "sine", env)
    b = tone(lambda t: freq * 2.01, sec, "sine", lambda i, n: min(1, i / 60) * math.exp(-9.0 * i / n))
    c = tone(lambda t: freq * 3.0, sec, "tri", lambda i, n: min(1, i / 60) * math.exp(-14.0 * i / n))
    return scale(mix(a, scale(b, 0.4), scale(c, 0.15)), amp)


def arpeggio(notes, step, tail, rate=RATE, amp=1.0):
    parts = [pad_at(bell(f0, tail), i * step) for i, f0 in enumerate(notes)]
    return scale(mix(*parts), amp)


def semis(base, k):
    return base * 2 ** (k / 12)


def sfx_level():
    return arpeggio([semis(C4 * 2, k) for k in (0, 4, 7, 12)], 0.08, 0.45)


def sfx_world():
    notes = [semis(C4 * 2, k) for k in (0, 4, 7, 12, 7, 12, 16, 19, 24)]
    fan = arpeggio(notes[:5], 0.09, 0.35)
    top = pad_at(arpeggio(notes[5:], 0.07, 0.7), 0.5)
    chord = pad_at(mix(*[tone(lambda t, fr=semis(C4, k): fr, 0.7, "square", lambda i, n: min(1, i / 200) * (1 - i / n) ** 2) for k in (0, 4, 7)]), 0.5)
    return mix(fan, top, scale(lowpass(chord, 2000), 0.25))


def sfx_click():
    n = n_of(0.045)
    tick = tone(lambda t: 1900, 0.045, "sine", lambda i, n: (1 - i / n) ** 4)
    return mix(tick, [x * (1 - i / n) ** 10 * 0.4 for i, x in enumerate(highpass(noise(n, 98), 3000))])


def sfx_blip():
    a = tone(lambda t: 988, 0.07, "tri", lambda i, n: (1 - i / n) ** 1.5)
    b = pad_at(tone(lambda t: 1319, 0.1, "tri", lambda i, n: (1 - i / n) ** 1.5), 0.06)
    return mix(a, b)


SFX = {3: sfx_step, 7: sfx_hit, 8: sfx_jump, 11: sfx_pass, 12: sfx_warning, 13: sfx_roller_pass,
       14: sfx_flame, 15: sfx_pass_high, 16: sfx_thud, 49: sfx_world, 50: sfx_level, 98: sfx_click, 99: sfx_blip}


# Start-up jingle ------------------------------------------------------------------

def jingle(rate=44100):
    def b(freq, start, sec, amp):
        def env(i, n):
            return min(1, i / 80) * math.exp(-4.5 * i / n)
        x = tone(lambda t: freq, sec, "sine", env, rate)
        y = tone(lambda t: freq * 2.0, sec, "sine", lambda i, n: min(1, i / 80) * math.exp(-8 * i / n), rate)
        return pad_at(scale(mix(x, scale(y, 0.35)), amp), start, rate)
    parts = []
    melody = [(0, 0.0), (4, 0.12), (7, 0.24), (12, 0.36), (9, 0.56), (12, 0.68), (16, 0.8)]
    for k, st in melody:
        parts.append(b(semis(C4 * 2, k), st, 0.6, 0.55))
    for k in (0, 4, 7, 12):
        parts.append(b(semis(C4, k), 1.0, 1.3, 0.35))
    parts.append(b(C3, 1.0, 1.3, 0.5))
    return mix(*parts)


# Music generator samples ------------------------------------------------------

def kick(f0=150, f1=45, sec=0.35, click=0.3):
    body = tone(lambda t: f1 + (f0 - f1) * math.exp(-t * 30), sec, "sine", lambda i, n: (1 - i / n) ** 2)
    n = n_of(0.01)
    return mix(body, [x * click * (1 - i / n) for i, x in enumerate(noise(n, 1))])


def snare(tone_f=190, sec=0.25, bright=4000, seed=2):
    n = n_of(sec)
    nz = [x * (1 - i / n) ** 3 for i, x in enumerate(lowpass(noise(n, seed), bright))]
    body = tone(lambda t: tone_f, sec, "tri", lambda i, n: (1 - i / n) ** 6)
    return mix(scale(nz, 1.0), scale(body, 0.6))


def hat(sec=0.06, seed=3, cut=6000):
    n = n_of(sec)
    return [x * (1 - i / n) ** 4 for i, x in enumerate(highpass(noise(n, seed), cut))]


def clap(seed=5):
    n = n_of(0.22)
    src = lowpass(highpass(noise(n, seed), 900), 5000)
    out = []
    for i, x in enumerate(src):
        t = i / RATE
        e = max([(1 - (t - d) / 0.012) if 0 <= t - d < 0.012 else 0 for d in (0, 0.012, 0.024)] + [math.exp(-(t - 0.03) * 18) if t >= 0.03 else 0])
        out.append(x * e)
    return out


def tom(f0, sec=0.3):
    return tone(lambda t: f0 * (1 + 0.6 * math.exp(-t * 25)), sec, "sine", lambda i, n: (1 - i / n) ** 2)


def crash(seed=8):
    n = n_of(0.9)
    return [x * (1 - i / n) ** 2.5 for i, x in enumerate(highpass(noise(n, seed), 4000))]


def cowbell():
    return lowpass(mix(tone(lambda t: 562, 0.25, "square", lambda i, n: (1 - i / n) ** 3),
                       tone(lambda t: 845, 0.25, "square", lambda i, n: (1 - i / n) ** 3)), 3000)


def drums_a():
    return [kick(), snare(), hat(), hat(0.3, 4, 5000), clap(), tom(110), tom(180), crash()]


def drums_b():
    return [kick(120, 40, 0.55, 0.1), snare(240, 0.18, 7000, 12), hat(0.035, 13, 8000), hat(0.12, 14, 7000),
            cowbell(), snare(400, 0.05, 9000, 16), tom(150, 0.2), tom(240, 0.18)]


def melodic(freq, shape, sec, attack, decay_pow, cutoff=None, vibrato=0.0, detune=0.0, sub=0.0):
    def fr(t):
        return freq * (1 + vibrato * math.sin(TAU * 5.5 * t) * min(1, t * 4))
    env = (lambda i, n: env_ad(i, n, attack, decay_pow))
    x = tone(fr, sec, shape, env)
    if detune:
        x = mix(x, tone(lambda t: fr(t) * (1 + detune), sec, shape, env))
    if sub:
        x = mix(x, scale(tone(lambda t: freq / 2, sec, "sine", env), sub))
    return lowpass(x, cutoff) if cutoff else x


def pluck(freq, sec, bright, seed):
    """A plucked string: a delay line whose two-tap average adds half a sample of delay."""
    length = max(2, round(RATE / freq - 0.5))
    r = random.Random(seed)
    buf = lowpass([r.uniform(-1, 1) for _ in range(length)], 2000 + 8000 * bright)
    out = []
    for i in range(n_of(sec)):
        a, b = buf[i % length], buf[(i + 1) % length]
        out.append(a)
        buf[i % length] = 0.5 * (a + b) * (0.994 + 0.005 * bright)
    return out


def basses():
    f0 = C2
    return [melodic(f0, "sine", 0.6, 0.005, 1.2, sub=0.0),
            melodic(f0, "square", 0.6, 0.005, 1.5, cutoff=600),
            melodic(f0, "saw", 0.6, 0.005, 2.0, cutoff=900),
            melodic(f0, "tri", 0.6, 0.005, 1.0, sub=0.5),
            pluck(f0 * 2, 0.6, 0.35, 21),
            melodic(f0, "pulse", 0.6, 0.005, 1.8, cutoff=1200),
            melodic(f0, "saw", 0.6, 0.01, 1.2, cutoff=500, detune=0.008),
            mix(melodic(f0, "sine", 0.6, 0.003, 3.0), scale(melodic(f0 * 2, "sine", 0.6, 0.003, 6.0), 0.5))]


def leads():
    f0 = C4
    return [melodic(f0, "square", 0.6, 0.01, 1.2, cutoff=5000),
            melodic(f0, "pulse", 0.6, 0.01, 1.2, cutoff=5000, vibrato=0.006),
            melodic(f0, "saw", 0.6, 0.01, 1.4, cutoff=3500, detune=0.006),
            melodic(f0, "tri", 0.6, 0.01, 1.0, vibrato=0.008),
            bell(f0, 0.6),
            melodic(f0, "sine", 0.6, 0.02, 0.8, vibrato=0.01),
            pluck(f0, 0.6, 0.6, 31),
            mix(melodic(f0, "square", 0.6, 0.01, 1.6, cutoff=2500), scale(melodic(f0 * 2, "tri", 0.6, 0.01, 2.0), 0.4))]


def accompaniment():
    f0 = C4

    def organ(i_shape):
        return mix(melodic(f0, "sine", 0.7, 0.02, 0.6), scale(melodic(f0 * 2, "sine", 0.7, 0.02, 0.6), 0.5),
                   scale(melodic(f0 * 3, i_shape, 0.7, 0.02, 0.6), 0.2))
    marimba = mix(melodic(f0, "sine", 0.5, 0.002, 4.0), scale(melodic(f0 * 4, "sine", 0.5, 0.002, 10.0), 0.3))
    return [organ("sine"), organ("tri"), marimba,
            melodic(f0, "saw", 0.8, 0.08, 0.7, cutoff=1500, detune=0.01),
            pluck(f0, 0.7, 0.45, 41),
            melodic(f0, "square", 0.7, 0.04, 0.9, cutoff=1200),
            scale(bell(f0, 0.7), 1.0),
            melodic(f0, "tri", 0.8, 0.1, 0.6, detune=0.005)]


# Loudness of the sounds that would stand out at the common peak: hard-edged
# tones and the cymbals and hats, which sit under the rest of a kit.
LEVELS = {"012": 0.6, "008": 0.7, "lead1": 0.7, "lead2": 0.7, "accompany6": 0.7,
          "d1-3": 0.45, "d1-4": 0.5, "d1-8": 0.55, "d2-3": 0.4, "d2-4": 0.45}


def main():
    game, jingle_wav = sys.argv[1], sys.argv[2]
    music = os.path.join(game, "music")
    os.makedirs(music, exist_ok=True)
    for num, fn in SFX.items():
        write_wav(os.path.join(game, "%03d.wav" % num), fn(), level=LEVELS.get("%03d" % num, 1.0))
    kits = (("d1-", drums_a()), ("d2-", drums_b()), ("bass", basses()), ("lead", leads()), ("accompany", accompaniment()))
    for prefix, sounds in kits:
        for n, s in enumerate(sounds, 1):
            name = "%s%d" % (prefix, n)
            write_wav(os.path.join(music, name + ".wav"), s, level=LEVELS.get(name, 1.0))
    write_wav(jingle_wav, jingle(), 44100)


if __name__ == "__main__":
    main()
