#!/usr/bin/python3
"""Draws the 13 toolbar button strips (resources/toolbar_610.bmp .. toolbar_622.bmp).

Each strip holds 50 images of 22 x 21 pixels side by side: 25 normal images, one per button
index, then 25 alternate images. Only white, light grey, dark grey and black are used; the
program recolours them to the system's button colours when it loads them. The pictures are
simple marks of our own: arrows and letters for the view bar, short labels for the command pages.
Run it from the repository root; it rewrites the files.
"""
import struct
import sys

W, H, IMAGES = 22, 21, 50
WHITE, LIGHT, DARK, BLACK = 0, 1, 2, 3
PALETTE = [(255, 255, 255), (192, 192, 192), (128, 128, 128), (0, 0, 0)]

# A 3 x 5 pixel font: five rows top to bottom, "#" set.
ROWS = {
    'A': [".#.", "#.#", "###", "#.#", "#.#"], 'B': ["##.", "#.#", "##.", "#.#", "##."],
    'C': [".##", "#..", "#..", "#..", ".##"], 'D': ["##.", "#.#", "#.#", "#.#", "##."],
    'E': ["###", "#..", "##.", "#..", "###"], 'F': ["###", "#..", "##.", "#..", "#.."],
    'G': [".##", "#..", "#.#", "#.#", ".##"], 'H': ["#.#", "#.#", "###", "#.#", "#.#"],
    'I': ["###", ".#.", ".#.", ".#.", "###"], 'J': ["..#", "..#", "..#", "#.#", ".#."],
    'K': ["#.#", "#.#", "##.", "#.#", "#.#"], 'L': ["#..", "#..", "#..", "#..", "###"],
    'M': ["#.#", "###", "###", "#.#", "#.#"], 'N': ["##.", "#.#", "#.#", "#.#", "#.#"],
    'O': [".#.", "#.#", "#.#", "#.#", ".#."], 'P': ["##.", "#.#", "##.", "#..", "#.."],
    'Q': [".#.", "#.#", "#.#", "##.", ".##"], 'R': ["##.", "#.#", "##.", "#.#", "#.#"],
    'S': [".##", "#..", ".#.", "..#", "##."], 'T': ["###", ".#.", ".#.", ".#.", ".#."],
    'U': ["#.#", "#.#", "#.#", "#.#", "###"], 'V': ["#.#", "#.#", "#.#", "#.#", ".#."],
    'W': ["#.#", "#.#", "###", "###", "#.#"], 'X': ["#.#", "#.#", ".#.", "#.#", "#.#"],
    'Y': ["#.#", "#.#", ".#.", ".#.", ".#."], 'Z': ["###", "..#", ".#.", "#..", "###"],
    '0': ["###", "#.#", "#.#", "#.#", "###"], '1': [".#.", "##.", ".#.", ".#.", "###"],
    '2': ["##.", "..#", ".#.", "#..", "###"], '3': ["##.", "..#", ".#.", "..#", "##."],
    '+': ["...", ".#.", "###", ".#.", "..."], '-': ["...", "...", "###", "...", "..."],
    '?': ["##.", "..#", ".#.", "...", ".#."], '/': ["..#", "..#", ".#.", "#..", "#.."],
}
FONT = {k: ''.join(v) for k, v in ROWS.items()}


class Image:
    def __init__(self):
        self.px = [[LIGHT] * W for _ in range(H)]

    def set(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for j in range(y, y + h):
            for i in range(x, x + w):
                self.set(i, j, c)

    def frame(self, x, y, w, h, c):
        for i in range(x, x + w):
            self.set(i, y, c)
            self.set(i, y + h - 1, c)
        for j in range(y, y + h):
            self.set(x, j, c)
            self.set(x + w - 1, j, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for k in range(n + 1):
            self.set(round(x0 + (x1 - x0) * k / n), round(y0 + (y1 - y0) * k / n), c)

    def text(self, s, y, c):
        width = 4 * len(s) - 1
        x = (W - width) // 2
        for ch in s:
            glyph = FONT.get(ch.upper(), FONT['?'])
            for k, bit in enumerate(glyph):
                if bit == '#':
                    self.set(x + k % 3, y + k // 3, c)
            x += 4

    def arrow(self, direction, c):
        # A block arrow pointing left, right, up or down, centred.
        cx, cy = W // 2, H // 2
        for k in range(6):
            span = k
            for s in range(-span, span + 1):
                if direction == 'L':
                    self.set(cx - 6 + k, cy + s, c)
                elif direction == 'R':
                    self.set(cx + 6 - k, cy + s, c)
                elif direction == 'U':
                    self.set(cx + s, cy - 6 + k, c)
                else:
                    self.set(cx + s, cy + 6 - k, c)
        if direction in 'LR':
            self.rect(cx - 1 if direction == 'L' else cx - 6, cy - 2, 7, 5, c)
        else:
            self.rect(cx - 2, cy - 1 if direction == 'U' else cy - 6, 5, 7, c)

    def circle(self, cx, cy, r, c):
        for a in range(0, 360, 6):
            import math
            self.set(round(cx + r * math.cos(math.radians(a))), round(cy + r * math.sin(math.radians(a))), c)


def label_image(label, alternate):
    """A card with up to five letters on two rows; the alternate image is the card pressed in."""
    img = Image()
    face, ink = (DARK, WHITE) if alternate else (WHITE, BLACK)
    img.rect(2, 2, 18, 17, face)
    img.frame(1, 1, 20, 19, DARK)
    img.line(2, 19, 20, 19, BLACK)
    img.line(20, 2, 20, 19, BLACK)
    words = label.split()
    if len(words) >= 2:
        img.text(words[0][:4], 4, ink)
        img.text(words[1][:4], 11, ink)
    else:
        img.text(label[:4], 8, ink)
    return img


def view_image(index, alternate):
    img = Image()
    pan = {1: 'L', 2: 'R', 3: 'U', 4: 'D'}
    if index in pan:
        img.arrow(pan[index], BLACK)
        return img
    if index == 0 or 5 <= index <= 8:
        img.circle(11, 10, 7, DARK)
        # The arrow head shows the rotation direction; the alternate image turns it round.
        if alternate:
            img.line(4, 10, 2, 7, BLACK), img.line(4, 10, 7, 8, BLACK)
        else:
            img.line(18, 10, 20, 7, BLACK), img.line(18, 10, 15, 8, BLACK)
        img.text({0: 'D', 5: '/', 6: 'X', 7: 'Y', 8: 'Z'}[index], 8, BLACK)
        return img
    labels = {9: '+', 10: '-', 11: 'ZM', 12: 'PZ', 13: 'CEN', 14: 'VW', 15: 'QO', 16: 'STY', 17: 'LAY',
              18: 'OFF', 19: 'GRD', 20: 'PNT', 21: 'NOD', 22: 'BOX', 23: 'CPY', 24: 'PRT'}
    if index in (9, 10):
        img.circle(9, 9, 6, DARK)
        img.line(13, 13, 19, 19, BLACK), img.line(14, 13, 20, 19, BLACK)
        img.text(labels[index], 7, BLACK)
        return img
    if index <= 24:
        return label_image(labels[index], alternate)
    return img


# Labels of the command pages, by button index (the curve-page buttons 2 to 6 are shared).
CURVE_SWITCH = ['LIN', 'ARC', 'SPL', 'SRF', 'EDT']
PAGES = {
    611: ['SAVE', 'IMP GEO', 'IMP MOD', 'EXP MOD', 'IMP RES', 'CRV', 'SRF', 'SOL', 'MESH', 'CON', 'LOAD', 'POST'],
    612: ['MAIN', 'WP'] + CURVE_SWITCH + ['CONT', 'CRD', 'OFS', 'VEC', 'RECT', 'MID', 'PT TAN', 'TAN', 'PAR',
                                         'ANG CRV', 'AT ANG', '2 PT', 'VERT', 'HOR', 'PERP'],
    613: ['MAIN', 'WP'] + CURVE_SWITCH + ['RAD', 'DIA', 'CEN', 'PT TAN', 'TAN', '3 PT', 'SEC', 'SER', 'SEA', 'SCA'],
    614: ['MAIN', 'WP'] + CURVE_SWITCH + ['3D CP', '3D THR', 'TANS', 'BLND', 'OFS', 'CP', 'THRU'],
    615: ['MAIN', 'WP'] + CURVE_SWITCH + ['UPD', 'INT', 'PROJ', 'PROJ ALNG', 'UV', 'SLC'],
    616: ['MAIN', 'WP'] + CURVE_SWITCH + ['TRIM', 'BRK', 'EXT', 'JOIN', 'FIL', 'CHM', 'DEL'],
    617: ['MAIN', 'WP', 'CORN', 'EDGE', 'LOFT', 'RULE', 'EXTR', 'REV', 'CYL', 'SPH'],
    618: ['MAIN', 'WP', 'ON FACE', 'ACT', 'BND', 'SKCH', 'EXTR', 'REV', 'PRIM', 'FIL', 'CHM', 'ADD', 'SUB', 'SLC',
          'STCH', 'HOLW', 'MESH', 'CON', 'LOAD'],
    619: ['MAIN', 'CRV SIZE', 'SRF SIZE', 'SOL SIZE', 'M CRV', 'M SRF', 'M SOL', 'BTWN', 'RGN', 'COPY', 'ROT',
          'REFL', 'EXTR', 'REV', 'CON', 'LOAD'],
    620: ['MAIN', 'NODE', 'NO TRAN', 'NO ROT', 'FIX', 'EXP', 'PNT', 'CRV', 'SRF'],
    621: ['MAIN', 'NODE', 'ELEM', 'EXP', 'PNT', 'CRV', 'SRF'],
    622: ['MAIN', 'NO DEF', 'DEF', 'ANIM', 'NO CON', 'CON', 'CRIT', 'DATA', 'NEXT SET', 'PREV SET', 'NEXT VEC',
          'PREV VEC', 'OPT'],
}


def strip(resource):
    images = []
    for alternate in (False, True):
        for index in range(25):
            if resource == 610:
                images.append(view_image(index, alternate))
            else:
                labels = PAGES[resource]
                images.append(label_image(labels[index], alternate) if index < len(labels) else Image())
    return images


def write_bmp(path, images):
    width = W * IMAGES
    row_bytes = ((width * 4 + 31) // 32) * 4
    bits = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up rows
        row = bytearray(row_bytes)
        for x in range(width):
            c = images[x // W].px[y][x % W]
            row[x // 2] |= c << (4 if x % 2 == 0 else 0)
        bits += row
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    table += bytes(4 * (16 - len(PALETTE)))
    info = struct.pack('<IiiHHIIiiII', 40, width, H, 1, 4, 0, len(bits), 2835, 2835, 16, 0)
    offset = 14 + len(info) + len(table)
    header = struct.pack('<HIHHI', 0x4D42, offset + len(bits), 0, 0, offset)
    with open(path, 'wb') as f:
        f.write(header + info + table + bits)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else 'resources'
    for resource in range(610, 623):
        write_bmp('%s/toolbar_%d.bmp' % (folder, resource), strip(resource))


if __name__ == '__main__':
    main()
