#!/usr/bin/python3
"""Writes the toolbox library that ships with the program (toolbox.zub beside it): one page whose
entries run the file commands of the command bar's first page, each with that button's picture cut
from resources/toolbar_611.bmp.

    /usr/bin/python3 tools/make_default_toolbox.py OUT
"""
import os
import struct
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ENTRY = 216
PAGE_HEAD = 28
BUTTON_W, BUTTON_H = 41, 38
TILE_W = 22  # the command bar's pictures: 50 of them side by side in each strip
# (picture in the strip, command ID, status-line help): the buttons of the first command bar page.
ENTRIES = [
    (0, 1003, "Save the model"),
    (1, 1032, "Import geometry"),
    (2, 1033, "Import an analysis model"),
    (3, 1037, "Export an analysis model"),
    (4, 1034, "Import analysis results"),
    (None, 1002, "Open a model"),
]


def bmp24(w, h, pixel):
    """A bottom-up 24-bit BMP of w x h; pixel(x, y) gives (r, g, b) with y from the top."""
    row = (w * 3 + 3) // 4 * 4
    bits = b""
    for y in range(h - 1, -1, -1):
        line = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(w)))
        bits += line + b"\0" * (row - w * 3)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(bits), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(bits), 0, 0, 14 + len(info))
    return head + info + bits


def strip_tile(path, index):
    """Picture index of a toolbar strip (4 bits a pixel, bottom-up) as a 24-bit BMP."""
    data = open(path, "rb").read()
    bits_at = struct.unpack_from("<I", data, 10)[0]
    size, w, h, planes, count = struct.unpack_from("<IiiHH", data, 14)
    if count != 4:
        raise SystemExit("%s: expected 4 bits a pixel" % path)
    colours = data[14 + size: 14 + size + 64]
    palette = [(colours[4 * i + 2], colours[4 * i + 1], colours[4 * i]) for i in range(16)]
    row = (w * 4 + 31) // 32 * 4
    rows = abs(h)

    def pixel(x, y):
        sx = index * TILE_W + x
        line = rows - 1 - y if h > 0 else y
        byte = data[bits_at + line * row + sx // 2]
        return palette[(byte >> 4) if sx % 2 == 0 else (byte & 15)]

    return bmp24(TILE_W - 1, rows, pixel)


def folder_picture():
    """A folder for the entry that opens a model."""
    def pixel(x, y):
        if 4 <= y <= 16 and 1 <= x <= 19 and (y >= 6 or x <= 8):
            edge = y in (4, 16) or x in (1, 19) or (y == 6 and x > 8)
            return (0, 0, 0) if edge else (230, 200, 80)
        return (192, 192, 192)
    return bmp24(21, 21, pixel)


def back_picture():
    """A left arrow for the Back button."""
    def pixel(x, y):
        cy = 9
        if abs(y - cy) <= 2 and 40 <= x <= 84:
            return (0, 0, 0)
        if 30 <= x < 40 and abs(y - cy) <= (x - 30):
            return (0, 0, 0)
        return (192, 192, 192)
    return bmp24(124, 19, pixel)


def entry(kind, offset=0, w=0, h=0, program=b"", help_text=b"", target=0):
    return (struct.pack("<Ihh", offset, h, w) + program.ljust(160, b"\0")[:160] +
            help_text.ljust(40, b"\0")[:39] + b"\0" + struct.pack("<hBBI", target, kind, 0, 0))


def build():
    n = len(ENTRIES)
    pictures_at = 84 + n * ENTRY + PAGE_HEAD
    frame = bmp24(BUTTON_W, BUTTON_H, lambda x, y: (192, 192, 192))
    back_frame = bmp24(124, 19, lambda x, y: (192, 192, 192))
    blob = b""
    std = [0] * 10
    heights, widths = [0] * 10, [0] * 10
    # Entry frames in every state, the Back button's frames and its picture.
    for i, picture, w, h in [(k, frame, BUTTON_W, BUTTON_H) for k in range(4)] + \
            [(k, back_frame, 124, 19) for k in range(4, 8)] + [(8, back_picture(), 124, 19)]:
        std[i] = pictures_at + len(blob)
        heights[i], widths[i] = h, w
        blob += picture
    strip = os.path.join(TOP, "resources", "toolbar_611.bmp")
    entries = b""
    for tile, command, help_text in ENTRIES:
        picture = folder_picture() if tile is None else strip_tile(strip, tile)
        w, h = struct.unpack_from("<ii", picture, 18)
        entries += entry(2, pictures_at + len(blob), w, h, ("{~%d}" % command).encode(), help_text.encode())
        blob += picture
    page = b"Toolbox".ljust(20, b"\0") + b"\0" * 8 + entries
    head = struct.pack("<i10I10h10h", n, *std, *heights, *widths)
    return head + page + blob


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    data = build()
    with open(sys.argv[1], "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
