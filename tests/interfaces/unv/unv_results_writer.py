#!/usr/bin/python3
"""Writes a universal file with one Tetra10 and one Hex20 element and analysis datasets 2414 laid
out as the format describes them (written from the layout, not from the reader), and the values
a reader should store, one "case vector entity value" line each, into EXPECTED.

    unv_results_writer.py OUT.unv EXPECTED
"""
import sys

out, expected = sys.argv[1], sys.argv[2]
lines, want = [], []


def ds(number, body):
    lines.append("    -1")
    lines.append(f"{number:6d}")
    lines.extend(body)
    lines.append("    -1")


def reals(values):
    return ["".join(f"{v:13.5E}" for v in values[i:i + 6]) for i in range(0, len(values), 6)]


def f32(v):
    import struct
    return struct.unpack("f", struct.pack("f", float(f"{v:13.5E}")))[0]


# Hex20 nodes 1-20 and Tetra10 nodes 21-30: positions are irrelevant to the results.
ds(2411, [row for n in range(1, 31) for row in (f"{n:10d}{1:10d}{1:10d}{11:10d}",
                                                f"{n * 0.1:25.16E}{n * 0.2:25.16E}{n * 0.3:25.16E}")])
hex20 = list(range(1, 21))
tet10 = list(range(21, 31))
ds(2412, [f"{1:10d}{116:10d}{1:10d}{1:10d}{7:10d}{20:10d}", "".join(f"{n:10d}" for n in hex20[:8]),
          "".join(f"{n:10d}" for n in hex20[8:16]), "".join(f"{n:10d}" for n in hex20[16:]),
          f"{2:10d}{118:10d}{1:10d}{1:10d}{7:10d}{10:10d}", "".join(f"{n:10d}" for n in tet10[:8]),
          "".join(f"{n:10d}" for n in tet10[8:])])


def results(location, result_type, per_entity, key, entities, case):
    body = [f"{1:10d}", "results", f"{location:10d}", "id one", "id two", "id three", "id four", "id five",
            f"{1:10d}{1:10d}{2:10d}{result_type:10d}{2:10d}{per_entity:10d}",
            "".join(f"{v:10d}" for v in [1, 0, key, 0, 0, 0, 0, 0]), f"{0:10d}{0:10d}",
            "".join(f"{v:13.5E}" for v in [0.0, 1.5, 0, 0, 0, 0]), "".join(f"{v:13.5E}" for v in [0.0] * 6)]
    for ident, head, values in entities:
        body.append(head)
        body.extend(reals(values))
    ds(2414, body)


# Case 1: displacements (six values) and solid stresses share the key; case 2: temperatures and
# reactions given with three values per node.
disp = [(n, f"{n:10d}", [n + 0.125 * i for i in range(6)]) for n in (1, 5, 21)]
results(1, 8, 6, 7, disp, 1)
for n, _, v in disp:
    for i, vid in enumerate([2, 3, 4, 6, 7, 8]):
        want.append((1, vid, n, f32(v[i])))
temps = [(n, f"{n:10d}", [300.0 + n]) for n in (2, 22)]
results(1, 5, 1, 8, temps, 2)
for n, _, v in temps:
    want.append((2, 31, n, f32(v[0])))
reac = [(n, f"{n:10d}", [-n * 1.5, n * 2.5, 7.0]) for n in (3, 23)]
results(1, 9, 3, 8, reac, 2)
for n, _, v in reac:
    for i, vid in enumerate([52, 53, 54]):
        want.append((2, vid, n, f32(v[i])))

stress_ids = [60010, 60013, 60011, 60015, 60014, 60012]
# Corner of each node position: the Hex20 and Tetra10 node orders of dataset 2412.
corners = {1: [1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 5, 0, 6, 0, 7, 0, 8, 0], 2: [1, 0, 2, 0, 3, 0, 0, 0, 0, 5]}
entities = []
for element, count in ((1, 20), (2, 10)):
    values = [element * 100 + k * 6 + i + 0.5 for k in range(count) for i in range(6)]
    entities.append((element, f"{element:10d}{1:10d}{count:10d}{6:10d}", values))
    for i in range(6):
        picked = []
        for k, c in enumerate(corners[element]):
            if c:
                v = f32(values[k * 6 + i])
                picked.append(v)
                want.append((1, stress_ids[i] + 10000 + 200 * (c - 1), element, v))
        want.append((1, stress_ids[i], element, f32(sum(picked) / len(picked))))
results(3, 2, 6, 7, entities, 1)
# Nine values per node: only six vectors exist for them; the first six of each node are taken.
nine = [element * 10 + k * 9 + i for element in [2] for k in range(10) for i in range(9)]
results(3, 2, 9, 9, [(2, f"{2:10d}{1:10d}{10:10d}{9:10d}", nine)], 3)
for i in range(6):
    picked = [f32(nine[k * 9 + i]) for k, c in enumerate(corners[2]) if c]
    want.append((3, stress_ids[i], 2, f32(sum(picked) / len(picked))))

with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
with open(expected, "w") as f:
    for case, vid, entity, value in want:
        f.write(f"{case} {vid} {entity} {value!r}\n")
