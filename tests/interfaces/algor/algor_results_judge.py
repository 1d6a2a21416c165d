#!/usr/bin/env python3
"""Compares the values of a dbtool output --values listing with expected.json of
algor_results_gen.py: every expected value present and equal (numpy, 32-bit precision), and no
value stored for a node or element the files had no value for in the vectors they fill.
Usage: algor_results_judge.py LISTING EXPECTED [CASE_SETS] (CASE_SETS e.g. 1,2,3: the set of each case)"""
import json
import re
import sys

import numpy as np

listing, expected_path = sys.argv[1], sys.argv[2]
sets = [int(x) for x in sys.argv[3].split(",")] if len(sys.argv) > 3 else [1, 2, 3]
got = {}
for line in open(listing):
    m = re.match(r"value (\d+) (\d+) (\d+) (\S+)", line)
    if m:
        got[(int(m.group(1)), int(m.group(2)), int(m.group(3)))] = float(m.group(4))
expected = json.load(open(expected_path))
keys, want, have = [], [], []
missing = 0
for key, value in expected.items():
    c, vector, entity = (int(x) for x in key.split())
    k = (sets[c - 1], vector, entity)
    if k not in got:
        missing += 1
        continue
    keys.append(k)
    want.append(value)
    have.append(got[k])
bad = int((~np.isclose(np.array(have), np.array(want), rtol=1e-6, atol=1e-6)).sum())
# Values the files never gave in the vectors they fill (the clean-up's derived vectors aside).
wanted = {(sets[int(k.split()[0]) - 1], int(k.split()[1]), int(k.split()[2])) for k in expected}
vectors = {int(k.split()[1]) for k in expected}
extra = sum(1 for k in got if k[1] in vectors and k not in wanted and k[0] in sets)
print("checked", len(keys), "missing", missing, "bad", bad, "extra", extra)
raise SystemExit(1 if missing or bad or extra else 0)
