#!/usr/bin/env python3
"""Draws the RoHS mark as a 1-bit BMP: make_rohs_bmp.py [OUT]  (default Rohs.bmp beside this script)."""
import os
import struct
import sys

# 5 x 7 letters, one string per row, "#" is ink.
LETTERS = {
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
}
WORD = "RoHS"
SCALE = 6          # pixels per letter dot
BORDER = 4         # frame thickness in pixels
PAD = 10           # space between frame and letters

width = 2 * (BORDER + PAD) + SCALE * (6 * len(WORD) - 1)
height = 2 * (BORDER + PAD) + SCALE * 7


def ink(x, y):
    if x < BORDER or y < BORDER or x >= width - BORDER or y >= height - BORDER:
        return True
    lx, ly = x - BORDER - PAD, y - BORDER - PAD
    if lx < 0 or ly < 0 or ly >= 7 * SCALE:
        return False
    cell, column = divmod(lx // SCALE, 6)
    if cell >= len(WORD) or column == 5:
        return False
    return LETTERS[WORD[cell]][ly // SCALE][column] == "#"


row_bytes = ((width + 31) // 32) * 4
pixels = bytearray()
for y in reversed(range(height)):  # BMP rows go bottom up
    row = bytearray(row_bytes)
    for x in range(width):
        if not ink(x, y):  # palette entry 1 is white
            row[x // 8] |= 0x80 >> (x % 8)
    pixels += row

palette = struct.pack("<4B4B", 0, 0, 0, 0, 255, 255, 255, 0)
offset = 14 + 40 + len(palette)
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(pixels), 2835, 2835, 2, 2)
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "Rohs.bmp")
with open(out, "wb") as f:
    f.write(header + info + palette + pixels)
