#!/usr/bin/env python3
"""Writes the short intro played once a launch after the splash screen.

Thirty still frames (two seconds at 15 a second) into
data/sprites/ZQIntroFrames/ and their sound track into
data/StreamingAssets/ZQIntro/intro.wav: a drill pod's lamp sinks through the
layers' strata toward a crimson glow, with a low drone and the thud of its
landing. Everything is drawn and synthesized here, from fixed numbers, so the
same files come out on every run:

    python3 tools/gen_intro.py
"""
import math
import os
import struct
import wave
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAMES = os.path.join(ROOT, "data", "sprites", "ZQIntroFrames")
TRACK = os.path.join(ROOT, "data", "StreamingAssets", "ZQIntro", "intro.wav")
W, H = 320, 180
COUNT = 30
RATE = 22050

# The strata from the surface down: rock colours of the layers, darker with depth.
STRATA = [(92, 84, 70), (74, 70, 66), (60, 66, 72), (70, 52, 44), (48, 50, 62), (40, 34, 44), (58, 26, 30)]


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(v)))


def frame(i):
    t = i / (COUNT - 1)
    fade = min(1.0, i / 5.0) * min(1.0, (COUNT - 1 - i) / 4.0 + 0.25)
    scroll = t * 260  # the strata rise past the sinking pod
    pod_y = 40 + t * 70
    rows = []
    for y in range(H):
        depth = y + scroll
        band = STRATA[min(len(STRATA) - 1, int(depth / 60))]
        # A wavy seam between bands.
        seam = abs(((depth + 6 * math.sin(y * 0.11)) % 60) - 30) < 1.2
        glow = max(0.0, (y - 110) / 70.0) * t  # the crimson below
        row = bytearray()
        for x in range(W):
            grain = ((x * 73 + y * 151 + i * 7) % 13) - 6
            shaft = abs(x - W / 2) < 34  # the shaft the pod falls down
            r, g, b = band
            if shaft:
                r, g, b = r * 0.22, g * 0.22, b * 0.26
            if seam and not shaft:
                r, g, b = r * 0.6, g * 0.6, b * 0.6
            d = math.hypot(x - W / 2, (y - pod_y) * 1.4)
            lamp = max(0.0, 1 - d / 46.0) ** 2
            r = r + grain + 255 * lamp * 0.95 + 170 * glow
            g = g + grain + 226 * lamp * 0.9 + 20 * glow
            b = b + grain + 160 * lamp * 0.8 + 28 * glow
            row += bytes((clamp(r * fade), clamp(g * fade), clamp(b * fade)))
        rows.append(row)
    return rows


def track():
    n = int(RATE * COUNT / 15)
    out = bytearray()
    for k in range(n):
        s = k / RATE
        env = min(1.0, s / 0.4) * min(1.0, (n / RATE - s) / 0.35)
        drone = 0.28 * math.sin(2 * math.pi * (55 + 8 * s) * s) + 0.12 * math.sin(2 * math.pi * 110.5 * s)
        hum = 0.05 * math.sin(2 * math.pi * 7.0 * s) * math.sin(2 * math.pi * 220 * s)
        thud = 0.0
        if s > 1.45:
            u = s - 1.45
            thud = 0.7 * math.exp(-u * 9) * math.sin(2 * math.pi * (48 - 20 * u) * u)
        v = max(-1.0, min(1.0, (drone + hum) * env + thud))
        out += struct.pack("<h", int(v * 30000))
    os.makedirs(os.path.dirname(TRACK), exist_ok=True)
    with wave.open(TRACK, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(out))


def main():
    os.makedirs(FRAMES, exist_ok=True)
    for i in range(COUNT):
        png(os.path.join(FRAMES, "intro_%02d.png" % i), frame(i))
    track()


if __name__ == "__main__":
    main()
