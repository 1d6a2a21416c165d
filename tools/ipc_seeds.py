#!/usr/bin/env python3
# Writes the seed inputs of the ipc_frames fuzz target: whole conversations of real frames, one
# per topic it answers, each behind the byte that chooses where the target cuts the input in two.
#   tools/ipc_seeds.py [DIR]     (default: fuzz/corpus/ipc_frames)
# Frame layout (platform/ipc/ipc_frame.h): a 32-bit body length, then the transaction, the topic,
# item and format texts (each a 32-bit length counting its NUL), and the data behind its length.
import os
import struct
import sys

TX_CONNECT, TX_DISCONNECT, TX_REQUEST, TX_POKE = 1, 2, 3, 4
SERVICE = "TARKO"
FORMAT = "TARKO_Data"
NODE_SIZE = 72


def text(t):
    b = t.encode() + b"\0"
    return struct.pack("<I", len(b)) + b


def frame(tx, topic, item, fmt=FORMAT, data=b""):
    body = struct.pack("<I", tx) + text(topic) + text(item) + text(fmt) + struct.pack("<I", len(data)) + data
    return struct.pack("<I", len(body)) + body


def talk(topic, *frames):
    return frame(TX_CONNECT, topic, SERVICE) + b"".join(frames) + frame(TX_DISCONNECT, "", "")


def node_entry(ident, x):
    rec = bytearray(NODE_SIZE)
    struct.pack_into("<ddd", rec, 32, x, 2.0 * x, 0.0)
    return struct.pack("<I", ident) + bytes(rec)


SEEDS = {
    "db_request": (0x80, talk("DB", frame(TX_REQUEST, "DB", "7,1,1,-1"), frame(TX_REQUEST, "DB", "7,1,3,9"),
                              frame(TX_REQUEST, "DB", "7,1,1,0"))),
    "db_poke": (0x40, talk("DB", frame(TX_POKE, "DB", "7,1,0,2", data=node_entry(30, 1.5) + node_entry(31, 2.5)),
                           frame(TX_REQUEST, "DB", "7,1,30,31"))),
    "dbnext": (0xc0, talk("DBNEXT", frame(TX_REQUEST, "DBNEXT", "0,7,1,2"), frame(TX_REQUEST, "DBNEXT", "1,7,1,1"))),
    "dbdel": (0x20, talk("DBDEL", frame(TX_REQUEST, "DBDEL", "7,1,2"), frame(TX_REQUEST, "DBDEL", "7,-1,-1"))),
    "info": (0x10, talk("INFO", frame(TX_REQUEST, "INFO", "5"), frame(TX_REQUEST, "INFO", "0"),
                        frame(TX_REQUEST, "INFO", "7,3"), frame(TX_POKE, "INFO", "2", data=b"half done\0"),
                        frame(TX_POKE, "INFO", "-1", data=b"250\0"), frame(TX_POKE, "INFO", "-2", data=b"125\0"))),
    "post": (0xa0, talk("POST", frame(TX_POKE, "POST", "0,1,2,1.5,From partner"),
                        frame(TX_POKE, "POST", "1,1,1,1,Disp"),
                        frame(TX_POKE, "POST", "2,3,1,1", data=struct.pack("<ddd", 1.25, 2.5, 3.75)),
                        frame(TX_POKE, "POST", "2,1,0,1", data=struct.pack("<ff", 5.0, -8.5)),
                        frame(TX_POKE, "POST", "3,1,1,1,1,1"))),
    "sync": (0x60, talk("SYNC", frame(TX_POKE, "SYNC", "WAIT", data=b"\0"), frame(TX_POKE, "SYNC", "GO", data=b"solver\0"))),
    "wrong_service": (0xff, frame(TX_CONNECT, "DB", "OTHER") + frame(TX_REQUEST, "DB", "7,1,1,-1")),
    "bad_frame": (0x00, frame(TX_CONNECT, "INFO", SERVICE) + struct.pack("<II", 8, TX_REQUEST) + b"\0\0\0\0"),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "fuzz", "corpus", "ipc_frames")
    os.makedirs(out, exist_ok=True)
    for name, (cut, data) in SEEDS.items():
        with open(os.path.join(out, "seed_" + name), "wb") as f:
            f.write(bytes([cut]) + data)


if __name__ == "__main__":
    main()
