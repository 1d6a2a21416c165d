"""Builds the five translator parameter records from their field tables with struct and compares
them byte for byte with the files the program wrote. Usage: check.py folder input output log"""
import struct
import sys

HEAD = "<B260s260s260s"


def head(direction, paths):
    return struct.pack(HEAD, direction, *[p.encode() for p in paths])


def expected(paths):
    return {
        "ug.par": head(1, paths) + struct.pack("<BB", 0, 0),
        "acis.par": head(1, paths) + struct.pack("<3xdBBBBBB2x", 1.0, 1, 1, 1, 0, 0, 1),
        "iges_in.par": head(1, paths) + struct.pack("<BBBB3xiiiBBBx", 1, 1, 1, 1, 0, 0, 0, 0, 0, 0),
        "iges_out.par": head(0, paths) + struct.pack("<BBBB3xiiiBBBx", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        "vda.par": head(1, paths) + struct.pack("<260xBBBBB", 0, 0, 1, 0, 1),
        "step_in.par": head(1, paths) + struct.pack("<267xdd16B", 1e-8, 1e-8,
                                                    1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0),
        "step_out.par": head(0, paths) + struct.pack("<267xdd16x", 1e-8, 1e-8),
    }


def main():
    folder, paths = sys.argv[1], sys.argv[2:5]
    sizes = {"ug.par": 783, "acis.par": 800, "iges_in.par": 804, "iges_out.par": 804, "vda.par": 1046,
             "step_in.par": 1080, "step_out.par": 1080}
    bad = 0
    for name, want in expected(paths).items():
        assert len(want) == sizes[name], name
        with open(folder + "/" + name, "rb") as f:
            got = f.read()
        if got != want:
            first = next((i for i in range(min(len(got), len(want))) if got[i] != want[i]), min(len(got), len(want)))
            print("%s differs: %d bytes, expected %d, first difference at %d" % (name, len(got), len(want), first))
            bad += 1
    print("checked", len(sizes), "records,", bad, "differ")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
