#!/usr/bin/env python3
"""Synthesises every sound clip of the game (no recordings, no samples).

    python3 scripts/make-sounds.py           # writes assets/Resources/Audio/<Id>.wav
    python3 scripts/make-sounds.py --check   # renders again in memory, compares with the files
                                             # on disk and prints duration, peak, RMS, the loop
                                             # joins; exits 1 when something is off

Python 3 standard library only. Every sound draws its noise from its own generator seeded with
the CRC-32 of its id, so a run writes the same bytes every time. The ids and file paths come
from assets/Resources/Content/AudioClips.json ("Audio/<Id>" is assets/Resources/Audio/<Id>.wav);
an id there without a sound here is an error.

Format: 16-bit PCM, 48 kHz, mono. Levels before the mixer: one-shots peak at -6 dBFS, the units'
engine and rotor loops at -10 dBFS (they run for the whole battle under several units at once),
the music beds at -12 dBFS, under every effect. One-shots start and end on a short raised-cosine
fade; loops are rendered on a circle (tails wrap round to the start, filters run to their steady
state), so the last sample leads into the first like any other pair.
"""

import argparse
import io
import json
import math
import os
import random
import struct
import sys
import wave
import zlib

SR = 48000
TAU = 2.0 * math.pi

PEAK_SFX_DB = -6.0
PEAK_LOOP_DB = -10.0
PEAK_MUSIC_DB = -12.0


# ---------------------------------------------------------------------------------------------
# Building blocks. A signal is a list of floats at SR samples a second.

def n_of(seconds):
    return int(round(seconds * SR))


def zeros(n):
    return [0.0] * n


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dst starting at `at` seconds; with wrap the overflow goes round to 0."""
    start = n_of(at)
    size = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(start + i) % size] += gain * v
    else:
        for i in range(start, min(size, start + len(src))):
            dst[i] += gain * src[i - start]
    return dst


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def noise(rng, n):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def glide(n, f0, f1, seconds=None):
    """Per-sample frequency: exponential glide from f0 to f1 over `seconds`, then held."""
    m = max(1, n if seconds is None else n_of(seconds))
    ratio = f1 / f0
    return [f0 * ratio ** (min(i, m) / m) for i in range(n)]


def osc(freq, n, partials=((1, 1.0),), phase=0.0):
    """Additive oscillator; freq is a number or a per-sample list; partials are (ratio, gain)."""
    freqs = freq if isinstance(freq, list) else [freq] * n
    top = max(freqs)
    partials = [(h, a) for h, a in partials if h * top < 20000.0]
    out = [0.0] * n
    ph = phase
    step = TAU / SR
    sin = math.sin
    for i in range(n):
        s = 0.0
        for h, a in partials:
            s += a * sin(h * ph)
        out[i] = s
        ph += step * freqs[i]
    return out


def env_perc(n, tau, attack=0.001):
    """Raised-cosine attack, then exponential decay with time constant tau."""
    out = [0.0] * n
    a = max(1, n_of(attack))
    d = math.exp(-1.0 / (tau * SR))
    g = 1.0
    for i in range(n):
        out[i] = (0.5 - 0.5 * math.cos(math.pi * i / a) if i < a else 1.0) * g
        if i >= a:
            g *= d
    return out


def env_hold(n, attack, hold, release):
    """Raised-cosine attack, flat hold, raised-cosine release (seconds); 0 after."""
    a, h, r = n_of(attack), n_of(hold), n_of(release)
    out = [0.0] * n
    for i in range(min(n, a + h + r)):
        if i < a:
            out[i] = 0.5 - 0.5 * math.cos(math.pi * i / a)
        elif i < a + h:
            out[i] = 1.0
        else:
            out[i] = 0.5 + 0.5 * math.cos(math.pi * (i - a - h) / r)
    return out


def svf(x, fc, q=0.707, mode="lp", circular=False):
    """State-variable filter (trapezoidal); fc is a number or a per-sample list.

    mode: lp, bp (unity gain at the centre) or hp. With circular the signal is taken as one
    period of a loop: a first pass brings the filter to its steady state, the second is kept.
    """
    n = len(x)
    k = 1.0 / q
    fcs = fc if isinstance(fc, list) else None

    def coeffs(f):
        g = math.tan(math.pi * min(max(f, 10.0), 0.45 * SR) / SR)
        a1 = 1.0 / (1.0 + g * (g + k))
        return a1, g * a1, g * g * a1

    a1, a2, a3 = coeffs(fc if fcs is None else fcs[0])
    ic1 = ic2 = 0.0
    out = [0.0] * n
    kind = {"lp": 0, "bp": 1, "hp": 2}[mode]
    for _ in range(2 if circular else 1):
        for i in range(n):
            if fcs is not None and i % 16 == 0:
                a1, a2, a3 = coeffs(fcs[i])
            v0 = x[i]
            v3 = v0 - ic2
            v1 = a1 * ic1 + a2 * v3
            v2 = ic2 + a2 * ic1 + a3 * v3
            ic1 = 2.0 * v1 - ic1
            ic2 = 2.0 * v2 - ic2
            if kind == 0:
                out[i] = v2
            elif kind == 1:
                out[i] = k * v1
            else:
                out[i] = v0 - k * v1 - v2
    return out


def fade(x, fade_in=0.002, fade_out=0.005):
    """Raised-cosine fades; the first and the last sample become exactly 0."""
    n = len(x)
    a, b = n_of(fade_in), n_of(fade_out)
    for i in range(min(a, n)):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return x


def normalise(x, peak_db):
    peak = max(abs(v) for v in x)
    g = 10.0 ** (peak_db / 20.0) / peak
    return [v * g for v in x]


def midi_hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def bell(f, n, tau, partials, attack=0.001):
    """A struck tone: each partial (ratio, gain, decay factor) decays at tau / factor."""
    out = zeros(n)
    for h, a, dk in partials:
        if h * f < 20000.0:
            add(out, mul(osc(f * h, n), env_perc(n, tau / dk, attack)), gain=a)
    return out


def burst(rng, n, tau, fc, q=0.7, mode="bp", attack=0.0005):
    """Filtered noise with a percussive envelope."""
    return mul(svf(noise(rng, n), fc, q, mode), env_perc(n, tau, attack))


# ---------------------------------------------------------------------------------------------
# Interface

def s_test(rng):
    n = n_of(0.2)
    return fade(osc(440.0, n), 0.005, 0.005)


def s_click(rng):
    n = n_of(0.012)
    x = burst(rng, n, 0.0015, 3600.0, 0.9)
    add(x, mul(osc(2900.0, n), env_perc(n, 0.002, 0.0003)), gain=0.5)
    return fade(x, 0.002, 0.003)


def s_button_fight(rng):
    n = n_of(0.42)
    x = zeros(n)
    # thump: a falling sine with a soft felt-like click on top
    add(x, mul(osc(glide(n, 170.0, 52.0, 0.1), n, ((1, 1.0), (2, 0.15))), env_perc(n, 0.07, 0.002)))
    add(x, burst(rng, n, 0.008, 1200.0, 0.7, "lp"), gain=0.35)
    # short rising tone
    m = n_of(0.36)
    tone = osc(glide(m, 330.0, 660.0, 0.13), m, ((1, 1.0), (2, 0.3), (3, 0.12)))
    add(x, mul(tone, env_hold(m, 0.012, 0.12, 0.2)), at=0.025, gain=0.45)
    return fade(x, 0.002, 0.01)


def s_tile(rng):
    n = n_of(0.07)
    x = osc(glide(n, 1050.0, 880.0, 0.015), n, ((1, 1.0), (2, 0.12)))
    return fade(mul(x, env_perc(n, 0.016, 0.002)), 0.002, 0.005)


# ---------------------------------------------------------------------------------------------
# Battle

def s_shot_tank(rng):
    # One shot for tanks and helicopters alike: a crack, a noise body closing down, a low thump.
    n = n_of(0.26)
    x = zeros(n)
    add(x, burst(rng, n, 0.004, 3000.0, 0.7, "hp"), gain=0.6)
    body = svf(noise(rng, n), glide(n, 1800.0, 240.0, 0.2), 0.9)
    add(x, mul(body, env_perc(n, 0.05, 0.001)), gain=1.5)
    add(x, mul(osc(glide(n, 115.0, 45.0, 0.12), n), env_perc(n, 0.06, 0.001)), gain=0.55)
    return fade(x, 0.002, 0.005)


def s_hit_tank(rng):
    # Metal on metal: two inharmonic partials (and a faint third) over a short noise tail.
    n = n_of(0.22)
    x = zeros(n)
    add(x, bell(1190.0, n, 0.07, ((1.0, 1.0, 1.0), (1.48, 0.8, 1.4), (2.29, 0.3, 2.2)), 0.0005))
    add(x, burst(rng, n, 0.003, 3200.0, 0.8), gain=0.7)
    add(x, burst(rng, n, 0.045, 2300.0, 1.4), gain=0.35)
    add(x, mul(osc(230.0, n), env_perc(n, 0.025, 0.001)), gain=0.35)
    return fade(x, 0.002, 0.005)


def s_death_tank(rng):
    n = n_of(0.95)
    x = zeros(n)
    add(x, burst(rng, n, 0.008, 2500.0, 0.7, "hp"), gain=0.5)
    boom = svf(noise(rng, n), glide(n, 2600.0, 110.0, 0.7), 0.7)
    add(x, mul(boom, env_perc(n, 0.22, 0.003)), gain=1.5)
    # low rumble with a slow ragged flutter
    flutter = svf(noise(rng, n), 14.0, 0.7)
    fpeak = max(abs(v) for v in flutter)
    flutter = [0.6 + 0.4 * v / fpeak for v in flutter]
    rumble = osc(glide(n, 62.0, 36.0, 0.8), n, ((1, 1.0), (2, 0.35), (3, 0.15)))
    add(x, mul(mul(rumble, flutter), env_perc(n, 0.28, 0.004)), gain=0.8)
    # debris crackle in the first half
    for _ in range(10):
        t = 0.05 + 0.45 * rng.random()
        m = n_of(0.03)
        g = (0.12 + 0.18 * rng.random()) * (1.0 - t)
        add(x, burst(rng, m, 0.005, 1600.0 + 2000.0 * rng.random(), 1.2), at=t, gain=g)
    return fade(x, 0.002, 0.03)


def engine(rng, loop_s, f0, wobble, harmonics, bright, chug):
    """One period of an engine: firing harmonics of f0 with a slow pitch and level wobble, and
    combustion noise pulsing with each firing. f0 * loop_s and the wobble rates are whole
    numbers of cycles, so the period closes exactly."""
    n = n_of(loop_s)
    fm = 1.0 / loop_s
    phi = [TAU * f0 * i / SR + wobble * math.sin(TAU * fm * i / SR)
           + 0.3 * wobble * math.sin(TAU * 3 * fm * i / SR + 1.0) for i in range(n)]
    tone = zeros(n)
    for k in range(1, harmonics + 1):
        # a broad resonance of the hull around 160-260 Hz over a falling series
        a = (1.0 / k ** 0.8) * (1.0 + 1.6 * math.exp(-((k * f0 - 200.0) / 90.0) ** 2))
        ph0 = rng.random() * TAU
        sin = math.sin
        for i in range(n):
            tone[i] += a * sin(k * phi[i] + ph0)
    pulses = [(0.5 + 0.5 * math.cos(p)) ** 3 for p in phi]
    combustion = mul(svf(noise(rng, n), bright, 0.8, "lp", circular=True), pulses)
    level = [1.0 + 0.12 * math.sin(TAU * 2 * fm * i / SR) for i in range(n)]
    x = [(t + chug * c) * l for t, c, l in zip(tone, combustion, level)]
    return svf(x, bright * 1.2, 0.6, "lp", circular=True)


def s_loop_tank(rng):
    # Idle: 30 Hz firing, 45 cycles in 1.5 s.
    return engine(rng, 1.5, 30.0, 1.4, 14, 700.0, 3.0)


def s_tank_drive_loop(rng):
    # Driving: 44 Hz firing (66 cycles in 1.5 s), brighter, with the tracks' clatter.
    loop_s = 1.5
    x = engine(rng, loop_s, 44.0, 1.8, 16, 1100.0, 4.0)
    peak = max(abs(v) for v in x)
    links = 11  # track links passing the sprocket per loop
    m = n_of(0.04)
    for j in range(links):
        t = loop_s * j / links
        g = peak * (0.18 + 0.1 * rng.random())
        clank = bell(1900.0 + 300.0 * rng.random(), m, 0.006,
                     ((1.0, 1.0, 1.0), (1.61, 0.6, 1.5)), 0.0005)
        add(x, clank, at=t, gain=g, wrap=True)
        add(x, burst(rng, m, 0.004, 3500.0, 0.9), at=t, gain=0.5 * g, wrap=True)
    return x


def s_heli_loop(rng):
    # Rotor: 11 blade passes a second (22 in the 2 s loop), a tail-rotor buzz at 46 Hz and a
    # faint turbine whine over a soft noise bed.
    loop_s = 2.0
    n = n_of(loop_s)
    x = zeros(n)
    whop = svf(noise(rng, n), 380.0, 0.8, "bp", circular=True)
    chops = int(round(11 * loop_s))
    m = n_of(0.09)
    shape = env_perc(m, 0.022, 0.002)
    thump = mul(osc(72.0, m), env_perc(m, 0.02, 0.002))
    for c in range(chops):
        start = n_of(loop_s * c / chops)
        accent = 1.0 if c % 2 == 0 else 0.85
        for i in range(m):
            j = (start + i) % n
            x[j] += accent * (shape[i] * whop[j] * 1.6 + 0.5 * thump[i])
    bed = svf(noise(rng, n), 1200.0, 0.7, "lp", circular=True)
    buzz_src = svf(noise(rng, n), 2500.0, 0.7, "hp", circular=True)
    for i in range(n):
        t = i / SR
        buzz = (0.5 + 0.5 * math.cos(TAU * 46.0 * t)) ** 2
        x[i] += 0.12 * bed[i] + 0.07 * buzz * buzz_src[i]
        x[i] += 0.012 * (math.sin(TAU * 1650.0 * t) + 0.6 * math.sin(TAU * 2310.5 * t))
    return x


# ---------------------------------------------------------------------------------------------
# Rewards, board and menus

def s_coins(rng):
    # Two bright pings, E6 then B6 (a fifth up).
    n = n_of(0.36)
    x = zeros(n)
    sheen = ((1.0, 1.0, 1.0), (2.0, 0.3, 1.6), (2.76, 0.12, 2.4), (3.0, 0.08, 2.0))
    add(x, bell(midi_hz(88), n, 0.06, sheen))
    add(x, bell(midi_hz(95), n, 0.1, sheen), at=0.075, gain=0.9)
    return fade(x, 0.002, 0.01)


def s_lucky_wheel_click(rng):
    # A wooden tap: a few low-Q body modes and a short knock.
    n = n_of(0.04)
    x = bell(820.0, n, 0.011, ((1.0, 1.0, 1.0), (2.38, 0.5, 1.8), (3.9, 0.25, 2.8)), 0.0004)
    add(x, burst(rng, n, 0.002, 1500.0, 1.0), gain=0.6)
    return fade(x, 0.002, 0.005)


def s_lucky_wheel_claim(rng):
    # A quick upward flourish G5 C6 E6 G6 C7 with bell partials, a C major glow under the last
    # note and a sprinkle of high shimmer.
    n = n_of(1.15)
    x = zeros(n)
    chime = ((1.0, 1.0, 1.0), (2.0, 0.35, 1.5), (3.0, 0.15, 2.0), (4.2, 0.08, 3.0))
    for j, m in enumerate((79, 84, 88, 91, 96)):
        tau = 0.5 if j == 4 else 0.22
        add(x, bell(midi_hz(m), n, tau, chime), at=0.055 * j, gain=0.7 + 0.075 * j)
    glow = zeros(n)
    for m in (72, 76, 79):
        add(glow, osc(midi_hz(m), n, ((1, 1.0), (2, 0.2))))
    add(x, mul(glow, env_hold(n, 0.05, 0.15, 0.7)), at=0.22, gain=0.12)
    shimmer = svf(noise(rng, n), 7000.0, 0.7, "hp")
    add(x, mul(shimmer, env_hold(n, 0.15, 0.1, 0.6)), at=0.1, gain=0.08)
    return fade(x, 0.002, 0.04)


def soft_brass(f, n, attack=0.008):
    return mul(osc(f, n, ((1, 1.0), (2, 0.45), (3, 0.25), (4, 0.12), (5, 0.06))),
               env_perc(n, 0.35, attack))


def s_win(rng):
    # Rising major arpeggio C5 E5 G5 C6; the top note rings with a little vibrato over the chord.
    n = n_of(1.1)
    x = zeros(n)
    notes = (72, 76, 79)
    for j, m in enumerate(notes):
        add(x, soft_brass(midi_hz(m), n), at=0.12 * j, gain=0.55)
    top = n_of(0.74)
    vib = [midi_hz(84) * (1.0 + 0.004 * math.sin(TAU * 5.5 * i / SR) * min(1.0, i / n_of(0.2)))
           for i in range(top)]
    tone = osc(vib, top, ((1, 1.0), (2, 0.45), (3, 0.25), (4, 0.12), (5, 0.06)))
    add(x, mul(tone, env_hold(top, 0.01, 0.3, 0.42)), at=0.36, gain=0.7)
    return fade(x, 0.002, 0.01)


def s_lose(rng):
    # Falling minor arpeggio E5 C5 A4, darker tone; the last note sags a little.
    n = n_of(1.15)
    x = zeros(n)
    dark = ((1, 1.0), (2, 0.15), (3, 0.11), (5, 0.04))
    for j, m in enumerate((76, 72)):
        add(x, mul(osc(midi_hz(m), n, dark), env_perc(n, 0.25, 0.01)), at=0.2 * j, gain=0.7)
    last = n_of(0.75)
    sag = glide(last, midi_hz(69), midi_hz(69) * 2 ** (-0.35 / 12.0), 0.6)
    trem = [1.0 - 0.15 * (0.5 - 0.5 * math.cos(TAU * 4.0 * i / SR)) for i in range(last)]
    add(x, mul(mul(osc(sag, last, dark), trem), env_hold(last, 0.012, 0.3, 0.43)),
        at=0.4, gain=0.8)
    return fade(x, 0.002, 0.01)


def s_whoosh(rng):
    # Breathy: a wide band rising and falling again, swelling to its middle.
    n = n_of(0.5)
    fc = [350.0 * (1800.0 / 350.0) ** math.sin(math.pi * min(1.0, i / (0.9 * n)))
          for i in range(n)]
    x = svf(noise(rng, n), fc, 1.1, "bp")
    env = [math.sin(math.pi * (i / n) ** 0.8) ** 2 for i in range(n)]
    low = svf(noise(rng, n), 600.0, 0.7, "lp")
    x = [(a + 0.35 * b) * e for a, b, e in zip(x, low, env)]
    return fade(x, 0.002, 0.005)


def s_unit_for_free_whoosh(rng):
    # Brighter and upward only: a resonant band climbing to 5 kHz with a rising glint.
    n = n_of(0.62)
    fc = glide(n, 450.0, 5200.0, 0.55)
    x = svf(noise(rng, n), fc, 4.0, "bp")
    env = [(i / n) ** 1.6 * (1.0 - (i / n) ** 3) for i in range(n)]
    glint = osc(glide(n, 400.0, 1600.0, 0.55), n, ((1, 1.0), (2, 0.2)))
    x = [(a + 0.12 * b) * e for a, b, e in zip(x, glint, env)]
    return fade(x, 0.002, 0.02)


def s_airdrop(rng):
    # A falling whistle, then a soft thud as the crate lands.
    n = n_of(1.05)
    x = zeros(n)
    w = n_of(0.72)
    f = glide(w, 2200.0, 650.0, 0.7)
    f = [v * (1.0 + 0.01 * math.sin(TAU * 6.0 * i / SR)) for i, v in enumerate(f)]
    add(x, mul(osc(f, w, ((1, 1.0), (2, 0.1))), env_hold(w, 0.06, 0.56, 0.1)), gain=0.45)
    m = n - n_of(0.7)
    thud = mul(osc(glide(m, 95.0, 45.0, 0.12), m), env_perc(m, 0.09, 0.003))
    add(thud, burst(rng, m, 0.05, 400.0, 0.7, "lp"), gain=0.6)
    add(x, thud, at=0.7)
    return fade(x, 0.002, 0.02)


def s_merge(rng):
    # A rising zip into a bright D major chord.
    n = n_of(0.8)
    x = zeros(n)
    z = n_of(0.17)
    f = glide(z, 220.0, 1320.0, 0.17)
    saw = osc(f, z, tuple((k, 1.0 / k) for k in range(1, 7)))
    saw = svf(saw, [3.0 * v for v in f], 0.9, "lp")
    zip_env = [(i / z) ** 0.7 for i in range(z)]
    hiss = svf(noise(rng, z), [4.0 * v for v in f], 2.0, "bp")
    add(x, [(a + 0.3 * b) * e for a, b, e in zip(saw, hiss, zip_env)], gain=0.45)
    keys = ((1.0, 1.0, 1.0), (2.0, 0.3, 1.6), (3.0, 0.1, 2.2))
    for j, m in enumerate((74, 78, 81, 86)):
        add(x, bell(midi_hz(m), n, 0.3, keys, 0.002), at=0.165 + 0.012 * j, gain=0.4)
    return fade(x, 0.002, 0.02)


def s_new_tank(rng):
    # Fanfare blip: ta-ta-taa, G5 G5 C6, brassy with a filter opening on each note.
    n = n_of(0.52)
    x = zeros(n)
    for at, m, dur in ((0.0, 79, 0.07), (0.085, 79, 0.07), (0.17, 84, 0.28)):
        k = n_of(dur + 0.04)
        saw = osc(midi_hz(m), k, tuple((h, 1.0 / h) for h in range(1, 9)))
        fc = [midi_hz(m) * (1.5 + 3.0 * math.exp(-i / n_of(0.04))) for i in range(k)]
        add(x, mul(svf(saw, fc, 0.8, "lp"), env_hold(k, 0.008, dur - 0.008, 0.04)), at=at)
    return fade(x, 0.002, 0.01)


def s_puff(rng):
    n = n_of(0.3)
    x = mul(svf(noise(rng, n), glide(n, 1400.0, 350.0, 0.25), 0.7), env_perc(n, 0.07, 0.012))
    add(x, mul(osc(120.0, n), env_perc(n, 0.04, 0.01)), gain=0.15)
    return fade(x, 0.002, 0.01)


def s_upgrade(rng):
    # A rising sparkle through the pentatonic, with a high shimmer riding along.
    n = n_of(0.78)
    x = zeros(n)
    ping = ((1.0, 1.0, 1.0), (2.0, 0.2, 1.8))
    notes = (84, 86, 88, 91, 93, 96, 98, 100)
    for j, m in enumerate(notes):
        tau = 0.25 if j == len(notes) - 1 else 0.1
        add(x, bell(midi_hz(m), n, tau, ping), at=0.045 * j, gain=0.55 + 0.05 * j)
    shimmer = svf(noise(rng, n), 6000.0, 0.7, "hp")
    add(x, mul(shimmer, env_hold(n, 0.3, 0.05, 0.35)), gain=0.06)
    return fade(x, 0.002, 0.02)


def s_balloon_tank(rng):
    # A soft pop: a brief bright puff with a small rubbery body.
    n = n_of(0.15)
    x = burst(rng, n, 0.006, 2500.0, 0.7, "lp", 0.0005)
    add(x, mul(osc(glide(n, 360.0, 180.0, 0.05), n), env_perc(n, 0.02, 0.001)), gain=0.6)
    return fade(x, 0.002, 0.005)


def s_trio_in_one(rng):
    # A three-note chime C6 E6 G6 with bell partials, left to ring.
    n = n_of(1.0)
    x = zeros(n)
    chime = ((1.0, 1.0, 1.0), (2.0, 0.3, 1.5), (2.76, 0.2, 2.0), (5.4, 0.06, 3.5))
    for j, m in enumerate((84, 88, 91)):
        add(x, bell(midi_hz(m), n, 0.28, chime), at=0.13 * j, gain=0.8)
    return fade(x, 0.002, 0.03)


# ---------------------------------------------------------------------------------------------
# Music beds

def make_table(partials, size=4096):
    t = [sum(a * math.sin(TAU * h * i / size) for h, a in partials) for i in range(size)]
    t.append(t[0])
    return t


def table_osc(table, freq, n, phase=0.0):
    size = len(table) - 1
    inc = freq * size / SR
    p = (phase % 1.0) * size
    out = [0.0] * n
    for i in range(n):
        ip = int(p)
        a = table[ip]
        out[i] = a + (table[ip + 1] - a) * (p - ip)
        p += inc
        if p >= size:
            p -= size
    return out


def pad_note(rng, table, m, hold, attack, release, detune_cents=4.0):
    """A pad voice: two slightly detuned oscillators, slow attack, long release."""
    f = midi_hz(m)
    n = n_of(hold + release)
    d = 2.0 ** (detune_cents / 1200.0)
    a = table_osc(table, f * d, n, rng.random())
    b = table_osc(table, f / d, n, rng.random())
    env = env_hold(n, attack, hold - attack, release)
    return [(u + v) * 0.5 * e for u, v, e in zip(a, b, env)]


def wind(rng, n, centre, depth):
    """A soft wind bed, periodic in n: a band of noise whose centre and level drift slowly."""
    def lfo(i, cycles, phase):
        return math.sin(TAU * cycles * i / n + phase)
    fc = [centre * 2.0 ** (depth * lfo(i, 2, 0.0) + 0.5 * depth * lfo(i, 3, 1.0)) for i in range(n)]
    x = svf(noise(rng, n), fc, 0.6, "bp", circular=True)
    x = svf(x, 1500.0, 0.7, "lp", circular=True)
    return [v * (0.55 + 0.3 * lfo(i, 2, 0.5) + 0.15 * lfo(i, 5, 2.0)) for i, v in enumerate(x)]


def s_ambient_arena(rng):
    # D major, I-vi-IV-V (D Bm G A), one 90 bpm bar each: 4 x 128000 samples = 10.67 s.
    bar = 128000 / SR
    n = 4 * 128000
    x = zeros(n)
    pad = make_table(((1, 1.0), (2, 0.32), (3, 0.14), (4, 0.06), (5, 0.03)))
    bass = make_table(((1, 1.0), (2, 0.25), (3, 0.08)))
    chords = ((50, (54, 57, 62)), (47, (54, 59, 62)), (43, (55, 59, 62)), (45, (57, 61, 64)))
    for j, (root, upper) in enumerate(chords):
        for m in upper:
            add(x, pad_note(rng, pad, m, bar, 0.9, 1.4), at=j * bar, gain=0.3, wrap=True)
        add(x, pad_note(rng, bass, root, bar, 0.4, 1.2, 2.0), at=j * bar, gain=0.4, wrap=True)
    w = wind(rng, n, 450.0, 0.6)
    wpeak = max(abs(v) for v in w)
    xpeak = max(abs(v) for v in x)
    add(x, w, gain=0.2 * xpeak / wpeak)
    return x


def s_ambient_menu_music(rng):
    # F major, I-V-vi-IV (F C/E Dm Bb) with the bass walking down, a soft pad and a
    # plucked melody; 96 bpm, four bars of 120000 samples = 10 s.
    bar = 120000 / SR
    slot = bar / 8
    n = 4 * 120000
    x = zeros(n)
    pad = make_table(((1, 1.0), (2, 0.22), (3, 0.08), (4, 0.03)))
    bass = make_table(((1, 1.0), (2, 0.3), (3, 0.1)))
    chords = ((41, (53, 57, 60)), (40, (52, 55, 60)), (38, (53, 57, 62)), (34, (53, 58, 62)))
    for j, (root, upper) in enumerate(chords):
        for m in upper:
            add(x, pad_note(rng, pad, m, bar, 0.7, 1.2), at=j * bar, gain=0.22, wrap=True)
        add(x, pad_note(rng, bass, root, bar, 0.25, 1.0, 1.5), at=j * bar, gain=0.35, wrap=True)
    melody = (
        (0, 69, 2), (2, 72, 2), (4, 77, 3), (7, 76, 1),
        (8, 76, 2), (10, 72, 2), (12, 67, 4),
        (16, 69, 2), (18, 74, 2), (20, 77, 2), (22, 76, 1), (23, 74, 1),
        (24, 74, 2), (26, 77, 2), (28, 72, 4),
    )
    for start, m, length in melody:
        hold = length * slot
        k = n_of(hold + 0.35)
        f = midi_hz(m)
        body = mul(osc(f, k), env_perc(k, 0.6, 0.004))
        tine = mul(osc(2.0 * f, k), env_perc(k, 0.12, 0.004))
        release = env_hold(k, 0.0001, hold, 0.35)
        add(x, [(a + 0.25 * b) * r for a, b, r in zip(body, tine, release)],
            at=start * slot, gain=0.3, wrap=True)
    return x


# ---------------------------------------------------------------------------------------------

SFX, LOOP, MUSIC = "sfx", "loop", "music"

SOUNDS = {
    "Test": (s_test, SFX),
    "Click": (s_click, SFX),
    "Lose": (s_lose, SFX),
    "Win": (s_win, SFX),
    "Coins": (s_coins, SFX),
    "DeathTank": (s_death_tank, SFX),
    "HitTank": (s_hit_tank, SFX),
    "ShotTank": (s_shot_tank, SFX),
    "LoopTank": (s_loop_tank, LOOP),
    "LuckyWheelClick": (s_lucky_wheel_click, SFX),
    "AmbientArena": (s_ambient_arena, MUSIC),
    "ButtonFight": (s_button_fight, SFX),
    "LuckyWheelClaim": (s_lucky_wheel_claim, SFX),
    "UnitForFreeWhoosh": (s_unit_for_free_whoosh, SFX),
    "Airdrop": (s_airdrop, SFX),
    "Tile": (s_tile, SFX),
    "Merge": (s_merge, SFX),
    "NewTank": (s_new_tank, SFX),
    "HeliLoop": (s_heli_loop, LOOP),
    "Puff": (s_puff, SFX),
    "Upgrade": (s_upgrade, SFX),
    "BalloonTank": (s_balloon_tank, SFX),
    "TrioInOne": (s_trio_in_one, SFX),
    "Whoosh": (s_whoosh, SFX),
    "AmbientMenuMusic": (s_ambient_menu_music, MUSIC),
    "TankDriveLoop": (s_tank_drive_loop, LOOP),
}

PEAK_DB = {SFX: PEAK_SFX_DB, LOOP: PEAK_LOOP_DB, MUSIC: PEAK_MUSIC_DB}


def render(sound_id):
    fn, kind = SOUNDS[sound_id]
    rng = random.Random(zlib.crc32(sound_id.encode("utf-8")))
    x = normalise(fn(rng), PEAK_DB[kind])
    pcm = [max(-32768, min(32767, int(round(v * 32767.0)))) for v in x]
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(struct.pack("<%dh" % len(pcm), *pcm))
    return buf.getvalue()


def clip_table(root):
    """(id, file path) for every clip of every id in AudioClips.json."""
    path = os.path.join(root, "assets", "Resources", "Content", "AudioClips.json")
    with open(path, encoding="utf-8") as f:
        records = json.load(f)["ConfigAssetsByType"]
    out = []
    for r in records:
        for clip in r.get("clips", []):
            out.append((r["id"], clip, os.path.join(root, "assets", "Resources", clip + ".wav")))
    return out


# ---------------------------------------------------------------------------------------------
# --check: numbers in place of ears

def read_wav(data):
    with wave.open(io.BytesIO(data), "rb") as w:
        params = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        frames = w.readframes(w.getnframes())
    count = len(frames) // 2
    return params, list(struct.unpack("<%dh" % count, frames))


def db(v):
    return 20.0 * math.log10(v) if v > 0 else -float("inf")


def percentile(values, p):
    s = sorted(values)
    return s[min(len(s) - 1, int(p * len(s)))]


def brightness(x):
    """Rough brightness: zero crossings a second, with a hysteresis at 2 % of the peak so the
    quiet tails do not count."""
    peak = max(abs(v) for v in x)
    th = 0.02 * peak
    crossings = 0
    state = 0
    active = 0
    for v in x:
        if abs(v) > th:
            active += 1
        if v > th and state <= 0:
            crossings += state < 0
            state = 1
        elif v < -th and state >= 0:
            crossings += state > 0
            state = -1
    return crossings / 2.0 / (max(active, 1) / SR)


def check(root):
    ok = True
    total = 0
    print("(end dB: RMS of the 20 ms before the closing fade; zc Hz: zero crossings a second"
          " of the audible part, a rough brightness; join: the step and the bend from the last"
          " sample into the first against the 99th percentile inside the loop)")
    print("%-18s %-5s %6s %8s %8s %8s %8s  %s" % (
        "id", "kind", "sec", "peak dB", "rms dB", "end dB", "zc Hz", "join / ends"))
    sfx_peaks, music_peaks = [], []
    for sound_id, clip, path in clip_table(root):
        if sound_id not in SOUNDS:
            print("%-18s no sound is made for this id" % sound_id)
            ok = False
            continue
        kind = SOUNDS[sound_id][1]
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError as e:
            print("%-18s missing file %s (%s)" % (sound_id, clip, e))
            ok = False
            continue
        total += len(data)
        same = data == render(sound_id)
        params, x = read_wav(data)
        problems = []
        if not same:
            problems.append("differs from a fresh render")
        if params != (1, 2, SR):
            problems.append("format %r, expected mono 16-bit %d Hz" % (params, SR))
        peak = max(abs(v) for v in x) / 32768.0
        rms = math.sqrt(sum(v * v for v in x) / len(x)) / 32768.0
        tail = x[-n_of(0.02) - n_of(0.005):-n_of(0.005)]
        end_rms = math.sqrt(sum(v * v for v in tail) / len(tail)) / 32768.0
        if abs(db(peak) - PEAK_DB[kind]) > 0.5:
            problems.append("peak off its %.0f dBFS" % PEAK_DB[kind])
        (music_peaks if kind == MUSIC else sfx_peaks).append(db(peak))
        if kind == SFX:
            note = "ends %d/%d" % (x[0], x[-1])
            if x[0] != 0 or x[-1] != 0:
                problems.append("does not start and end on 0")
        else:
            steps = [abs(x[i + 1] - x[i]) for i in range(len(x) - 1)]
            bends = [abs(x[i + 1] - 2 * x[i] + x[i - 1]) for i in range(1, len(x) - 1)]
            join = abs(x[0] - x[-1])
            bend = max(abs(x[0] - 2 * x[-1] + x[-2]), abs(x[1] - 2 * x[0] + x[-1]))
            p99s, p99b = percentile(steps, 0.99), percentile(bends, 0.99)
            note = "join step %d (p99 %d, max %d), bend %d (p99 %d)" % (
                join, p99s, max(steps), bend, p99b)
            if join > p99s or bend > p99b:
                problems.append("the loop join stands out")
        print("%-18s %-5s %6.3f %8.1f %8.1f %8.1f %8.0f  %s" % (
            sound_id, kind, len(x) / SR, db(peak), db(rms), db(end_rms), brightness(x), note))
        for p in problems:
            print("%-18s   PROBLEM: %s" % ("", p))
            ok = False
    if music_peaks and sfx_peaks and max(music_peaks) >= min(sfx_peaks):
        print("PROBLEM: the music peaks at %.1f dBFS, not under every effect (%.1f dBFS)" % (
            max(music_peaks), min(sfx_peaks)))
        ok = False
    print("total %.2f MB in %d files; %s" % (
        total / 1e6, len(clip_table(root)), "all same bytes as a fresh render" if ok else "FAILED"))
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the files with a fresh render and print their numbers")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if args.check:
        return 0 if check(root) else 1
    table = clip_table(root)
    missing = sorted({sid for sid, _, _ in table if sid not in SOUNDS})
    if missing:
        print("no sound is made for: %s" % ", ".join(missing), file=sys.stderr)
        return 1
    for sound_id, clip, path in table:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(render(sound_id))
        print("wrote %s" % os.path.relpath(path, root))
    return 0


if __name__ == "__main__":
    sys.exit(main())
