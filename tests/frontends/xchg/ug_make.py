# Writes synthetic UG part files for the UG reader tests into DIR:
#   <name>.prt        the part file
#   <name>_<id>.bin   the data bytes of each data section as the reader should extract them
# Sections (id, layer, status): 7 layer 1 shown, 8 layer 2 blanked, 9 layer 300, 10 not in the
# layer table, 11 too small to hold a body; 3 is not a data section. The mask shows layers 1, 2.
# Given a part file of ours as well (ug_make.py DIR PART), ours.prt carries its bodies in section 7
# (compressed: a plain section must hold the outside kernel's own mark).
import os
import struct
import sys
import zlib

END_LINE = b"**END_OF_HEADER**" + b"*" * 63 + b"\n"
assert len(END_LINE) == 81
HEADER = b"**ABCDEFGHIJKLMNOPQRSTUVWXYZ**\nSCH=TEST;\n" + END_LINE
SECTIONS = [(7, 1, 0), (8, 2, 4), (9, 300, 0), (10, None, 0)]


def payload(sid, ours=None):
    if ours is not None and sid == 7:
        return ours
    return b"PS\x00\x00TRANSMIT FILE created for section %d\n" % sid + bytes(range(256)) * (sid - 5)


# The data of a part file after its header.
def container(path):
    data = open(path, "rb").read()
    at = data.find(b"**END_OF_HEADER")
    return data if at < 0 else data[data.index(b"\n", at) + 1:]


def make(folder, name, little=True, compressed=False, layer_table=True, mask=True, bodies=True, mark=None,
         ours=None):
    e = "<" if little else ">"
    out = bytearray(mark or (b"\x0d\x01UGII" if little else b"\x01\x0dUGII"))
    out += b"\x00" * (544 - len(out))
    entries = [(3, 20, None)] + ([(sid, None, None) for sid, _, _ in SECTIONS] if bodies else []) + [(11, 5, None)]
    out += struct.pack(e + "ii", len(entries), 0)
    table_at = len(out)
    out += b"\x00" * (16 * len(entries))
    blocks = []
    for sid, size, _ in entries:
        at = len(out)
        if sid <= 6 or sid == 11:
            data = b"x" * 20
            out += data
            blocks.append((sid, len(data), at))
            continue
        p = payload(sid, ours)
        body = zlib.compress(p) if compressed else p
        word = len(HEADER) | (0x80 << 24 if compressed else 0)
        out += struct.pack(e + "Ii", word, len(body)) + HEADER + body
        blocks.append((sid, len(out) - at, at))
        with open(os.path.join(folder, "%s_%d.bin" % (name, sid)), "wb") as f:
            f.write(HEADER + p)
    for k, (sid, size, at) in enumerate(blocks):
        struct.pack_into(e + "iiii", out, table_at + 16 * k, sid, size if sid != 11 else 5, at, 0)
    out += b"filler Empty"
    if layer_table:
        for sid, layer, status in SECTIONS:
            if layer is None:
                continue
            m = b"\x46\x00" if little else b"\x00\x46"
            out += m + b"\x00" * 8 + struct.pack(e + "hhi", layer, status, sid)
        out += b"LAYOUT"
    else:
        out.replace(b"Empty", b"Empt_")
        out[-5:] = b"Empt_"
    if mask:
        words = [0] * 9
        for layer in (1, 2):
            words[layer // 32] |= 1 << (layer % 32)
        out += struct.pack(e + "9I", *words) + b"\x00" * (190 - 36 - 12) + b"DASHED" + b"\x00" * 6 + b"PHANTOM"
    with open(os.path.join(folder, name + ".prt"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    d = sys.argv[1]
    make(d, "le")
    make(d, "be", little=False)
    make(d, "zle", compressed=True)
    make(d, "zbe", little=False, compressed=True)
    make(d, "nomask", mask=False)
    make(d, "notable", layer_table=False)
    make(d, "nobodies", bodies=False)
    make(d, "notug", mark=b"\x00\x01UGII")
    if len(sys.argv) > 2:
        make(d, "ours", compressed=True, ours=container(sys.argv[2]))
