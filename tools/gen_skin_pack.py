#!/usr/bin/env python3
"""Writes our own sample skin pack "Ashfox" (charcoal fur, ember-orange
markings) for the Experiment character into data/skinpacks/ashfox: one PNG per
limb sprite ("experiment" + limb name) at the limb's own pixel size, and the
three plain head pictures. Install it like any mod (zip the folder, "+ ZIP")
or copy the folder under ZQMods/.

Usage: tools/gen_skin_pack.py [output folder]
"""
import json
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FUR = (58, 60, 66, 255)
SHADE = (40, 41, 46, 255)
OUTLINE = (18, 18, 22, 255)
EMBER = (232, 116, 38, 255)
EMBER_DARK = (176, 78, 22, 255)
CREAM = (236, 226, 204, 255)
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


def limb(w, h, row, index):
    px = [[FUR for _ in range(w)] for _ in range(h)]
    for y in range(h):
        for x in range(w):
            corner = (x in (0, w - 1)) and (y in (0, h - 1))
            if corner and w > 3 and h > 3:
                px[y][x] = CLEAR
            elif x in (0, w - 1) or y in (0, h - 1):
                px[y][x] = OUTLINE
            elif x == 1 or y == h - 2:
                px[y][x] = SHADE
            elif (x + 2 * y + index) % 9 == 0:
                px[y][x] = SHADE  # fur grain
    name = row["name"]
    # Ember bands: across the forearms and shins, a chest blaze, dark paws.
    if name.startswith("DownArm") or name.startswith("Crus"):
        for y in range(h // 3, h // 3 + 2):
            for x in range(1, w - 1):
                px[y][x] = EMBER if y % 2 == 0 else EMBER_DARK
    if name == "UpTorso":
        for y in range(2, h - 3):
            for x in range(w // 2, w - 2):
                if abs(x - (w * 3) // 4) <= max(1, (h - y) // 4):
                    px[y][x] = CREAM
    if name.startswith("Hand") or name.startswith("Foot"):
        for y in range(1, h - 1):
            for x in range(1, w - 1):
                px[y][x] = EMBER_DARK
    if name == "DownTorso":
        for x in range(1, w - 1):
            px[1][x] = EMBER
    return px


def head(mouth):
    # 12 x 12, facing right: a pointed ear, an ember muzzle, a cream cheek.
    rows = [
        "....k...k...",
        "...kek.kek..",
        "..kffffffk..",
        ".kffffffffk.",
        ".kfffffffffk",
        ".kffffffeeek",
        ".kffffcceeek",
        ".kfffccccckk",
        "..kffcccck..",
        "..kkffffk...",
        "....kkkk....",
        "............",
    ]
    rows = [list(r) for r in rows]
    if mouth == "open":
        rows[7][9], rows[7][10] = "m", "k"
        rows[8][8] = "m"
    elif mouth == "half":
        rows[7][9] = "m"
    colours = {".": CLEAR, "k": OUTLINE, "f": FUR, "e": EMBER, "c": CREAM, "m": (90, 20, 24, 255)}
    return [[colours[c] for c in r] for r in rows]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "data", "skinpacks", "ashfox")
    with open(os.path.join(ROOT, "data", "body", "body.json")) as f:
        body = json.load(f)
    ppu = body["pictures"]["pixelsPerUnit"] if "pictures" in body else 24
    for i, row in enumerate(body["limbs"]["rows"]):
        if row["name"] == "Head":
            continue  # the face pictures below stand for the head
        w = max(3, round(row["size"][0] * ppu))
        h = max(3, round(row["size"][1] * ppu))
        write_png(os.path.join(out, "Body", "experiment" + row["name"] + ".png"), limb(w, h, row, i))
    write_png(os.path.join(out, "Head", "experimentHead.png"), head("closed"))
    write_png(os.path.join(out, "Head", "experimentHeadMouth.png"), head("open"))
    write_png(os.path.join(out, "Head", "experimentHeadMouthHalf.png"), head("half"))
    with open(os.path.join(out, "mod.json"), "w") as f:
        json.dump({"id": "ashfox", "name": "Ashfox", "version": "1.0", "type": "ChangeSkin",
                   "author": "Vessrin Drift", "description": "Charcoal fur with ember markings."}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
