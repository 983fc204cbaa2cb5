#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks that an X screen (an XWD file, as Xvfb -fbdir writes its frame buffer) shows the
cabinet at scale 1 on a black desktop, and writes that picture as a PNG.

The cabinet is the only thing that is not black: 720 x 400 pixels, each one of the sixteen VGA
colours, the cabinet's blue the most of them, and the key bar's grey the most of its last row of
cells. Usage: vga_screenshot.py XWD_FILE PNG_FILE; exits with 1 and says why when it does not."""
import struct
import sys
import zlib
from collections import Counter

VGA = {(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170), (170, 85, 0),
       (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255), (255, 85, 85),
       (255, 85, 255), (255, 255, 85), (255, 255, 255)}
BLUE, GREY = (0, 0, 170), (170, 170, 170)


def read_xwd(path):
    """The screen as rows of (r, g, b); a TrueColor XWD of 32 bits a pixel."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, ncolors = fields[14:17], fields[19]
    if bits_per_pixel != 32:
        raise SystemExit(f"the screen has {bits_per_pixel} bits a pixel, not 32")
    order = "<" if byte_order == 0 else ">"
    start = header_size + 12 * ncolors
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    rows = []
    for y in range(height):
        line = struct.unpack_from(f"{order}{width}I", data, start + y * bytes_per_line)
        rows.append([tuple((p & m) >> s for m, s in zip(masks, shifts)) for p in line])
    return rows


def write_png(path, rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body
                                + struct.pack(">I", zlib.crc32(kind + body)))
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
                  + chunk(b"IEND", b""))


def main(xwd, png):
    screen = read_xwd(xwd)
    drawn = [(x, y) for y, row in enumerate(screen) for x, pixel in enumerate(row) if pixel != (0, 0, 0)]
    if not drawn:
        raise SystemExit("the screen is black")
    left, top = min(x for x, _ in drawn), min(y for _, y in drawn)
    right, bottom = max(x for x, _ in drawn) + 1, max(y for _, y in drawn) + 1
    picture = [row[left:right] for row in screen[top:bottom]]
    write_png(png, picture)
    if (right - left, bottom - top) != (720, 400):
        raise SystemExit(f"the picture is {right - left} x {bottom - top} at ({left}, {top}), not 720 x 400")
    colours = Counter(pixel for row in picture for pixel in row)
    if set(colours) - VGA:
        raise SystemExit(f"colours no VGA shows: {sorted(set(colours) - VGA)[:5]}")
    if colours.most_common(1)[0][0] != BLUE:
        raise SystemExit(f"the most common colour is {colours.most_common(1)[0][0]}, not the cabinet's blue")
    key_bar = Counter(pixel for row in picture[384:] for pixel in row)
    if key_bar.most_common(1)[0][0] != GREY:
        raise SystemExit(f"the last row's most common colour is {key_bar.most_common(1)[0][0]}, not grey")


if __name__ == "__main__":
    main(*sys.argv[1:])
