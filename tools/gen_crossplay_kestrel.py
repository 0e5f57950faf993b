#!/usr/bin/env python3
"""Writes the partner game's plaza character content: our own small pixel-art
runner "courier" (six parts, a light flight suit with a teal visor) as PNGs
under data/sprites/ZQCrossplay/Kestrel and its manifest at
data/ZQCrossplay/Kestrel/manifest.json. Part hashes are the pose hashes of the
part paths (FNV-1a 32 over UTF-16 code units), so partner poses address them.

Usage: tools/gen_crossplay_kestrel.py
"""
import json
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PPU = 24

SUIT = (196, 204, 210, 255)
SUIT_SHADE = (150, 160, 170, 255)
OUTLINE = (34, 38, 46, 255)
VISOR = (52, 182, 178, 255)
VISOR_SHINE = (170, 236, 230, 255)
STRIPE = (224, 120, 44, 255)
BOOT = (70, 62, 58, 255)
CLEAR = (0, 0, 0, 0)


def write_png(path, rows):
    h = len(rows)
    w = len(rows[0])
    raw = b"".join(b"\x00" + b"".join(bytes(px) for px in row) for row in rows)

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def stable_hash(text):
    h = 2166136261
    for unit in struct.unpack("<%dH" % len(text), text.encode("utf-16-le")):
        h ^= unit
        h = (h * 16777619) & 0xFFFFFFFF
    return h


def box(w, h, fill=SUIT):
    """A rounded outlined box with a shaded left edge."""
    px = [[fill for _ in range(w)] for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if (x in (0, w - 1)) and (y in (0, h - 1)):
                px[y][x] = CLEAR
            elif x in (0, w - 1) or y in (0, h - 1):
                px[y][x] = OUTLINE
            elif x == 1:
                px[y][x] = SUIT_SHADE
    return px


def head():
    px = box(10, 10)
    for y in range(3, 7):  # the visor, facing right
        for x in range(4, 9):
            px[y][x] = VISOR
    px[3][7] = VISOR_SHINE
    px[4][8] = VISOR_SHINE
    return px


def torso():
    px = box(10, 14)
    for x in range(1, 9):  # a chest stripe
        px[4][x] = STRIPE
        px[5][x] = STRIPE
    for y in range(11, 13):  # the belt
        for x in range(1, 9):
            px[y][x] = SUIT_SHADE
    return px


def arm():
    px = box(4, 12)
    for x in range(1, 3):
        px[10][x] = OUTLINE  # glove
    return px


def leg():
    px = box(5, 14)
    for y in range(10, 13):
        for x in range(1, 4):
            px[y][x] = BOOT
    return px


# (path, sprite, picture, pivot, rest position, sorting)
PARTS = [
    ("Courier/Body/LegBack", "courier_leg", leg, (0.5, 1.0), (-0.1, -0.22), 1),
    ("Courier/Body/ArmBack", "courier_arm", arm, (0.5, 1.0), (-0.27, 0.3), 2),
    ("Courier/Body/Torso", "courier_torso", torso, (0.5, 0.5), (0.0, 0.05), 3),
    ("Courier/Body/LegFront", "courier_leg", leg, (0.5, 1.0), (0.1, -0.22), 4),
    ("Courier/Body/Torso/Head", "courier_head", head, (0.5, 0.0), (0.0, 0.34), 5),
    ("Courier/Body/ArmFront", "courier_arm", arm, (0.5, 1.0), (0.27, 0.3), 6),
]


def main():
    sprites = os.path.join(ROOT, "data", "sprites", "ZQCrossplay", "Kestrel")
    written = set()
    parts = []
    for path, sprite, picture, pivot, rest, sorting in PARTS:
        if sprite not in written:
            write_png(os.path.join(sprites, sprite + ".png"), picture())
            written.add(sprite)
        parts.append({"hash": stable_hash(path), "path": path, "sprite": sprite + ".png",
                      "pivotX": pivot[0], "pivotY": pivot[1], "ppu": PPU, "sorting": sorting,
                      "restX": rest[0], "restY": rest[1]})
    manifest = {"version": 1, "game": "Kestrel",
                "characters": [{"key": "courier", "height": 1.6, "parts": parts}]}
    out = os.path.join(ROOT, "data", "ZQCrossplay", "Kestrel", "manifest.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(manifest, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
