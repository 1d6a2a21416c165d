# Sums of the nodal forces and moments of a NASTRAN deck, per load set, for the tests of totals
# given on several curves or surfaces at once.
#   sum DECK   prints "set S force FX FY FZ moment MX MY MZ" for every load set of the deck
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from solid_faces import cards, number  # noqa: E402


def sums(deck):
    out = collections.defaultdict(lambda: [0.0] * 6)
    for name, f in cards(deck):
        if name in ("FORCE", "MOMENT"):
            at = 0 if name == "FORCE" else 3
            scale = number(f[3])
            for k in range(3):
                out[int(f[0])][at + k] += scale * number(f[4 + k] or "0")
    for s in sorted(out):
        v = out[s]
        print("set %d force %.9g %.9g %.9g moment %.9g %.9g %.9g" % (s, *v))


if __name__ == "__main__":
    sums(sys.argv[2])
