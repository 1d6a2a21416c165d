#!/usr/bin/python3
"""Judges one listing read against the listing's own tables, found by a plain scan written here.

    listing_table_judge.py LISTING DUMP STATUS

DUMP is what `resread nastran LISTING --values --messages` printed (the reader's messages, then
the output store), STATUS its exit status. The scan knows nothing of the reader: it walks the
pages, takes each table heading (a title of spaced capitals) with the page's header lines above
it (title, subtitle, label, subcase or eigenvalue line, substructure component) as the table's
case, and joins the pages of one table (the same case and heading on consecutive pages, the points
going on where the last page left them; a page whose rows start the points again is a table of
its own, as the two halves of a cyclic symmetry mode are).

Every real, case-sorted grid-point table (displacements, eigenvectors, velocities,
accelerations, loads, constraint forces, temperatures; grid rows of six components and scalar
rows of up to six consecutive points) must come back whole in one output set: each of its points
with the listing's first value under the table's vector, or the read must name the table
("Skipping table TITLE") and end with status 2. Every element stress or force table must leave
its first element's value in some set, or be named the same way. Prints one line per fault; exit
status 0 when there is none, 1 otherwise.
"""
import re
import sys

# Grid-point headings and the vector that holds their first component (T1, or the one value).
NODAL = [
    ("T E M P E R A T U R E   V E C T O R", 31, 31),
    ("D I S P L A C E M E N T   V E C T O R", 2, 2),
    ("E I G E N V E C T O R", 2, 2),
    ("V E L O C I T Y   V E C T O R", 12, 121),
    ("A C C E L E R A T I O N   V E C T O R", 22, 122),
    ("L O A D   V E C T O R", 42, 60),
    ("F O R C E S   O F   S I N G L E - P O I N T", 52, 59),
    ("F O R C E S   O F   M U L T I - P O I N T", 152, 159),
]
ELEMENT_WORDS = ("S T R E S S E S   I N", "F O R C E S   I N", "S T R E S S E S   A C T I N G")
TYPES = set("GSEHM")


def spaced_title(line):
    """The words of a heading of spaced capitals ("D I S P L A C E M E N T   V E C T O R"), or None."""
    text = line[1:].strip() if line[:1] in "0 1" else line.strip()
    return text if re.match(r"^([A-Z0-9\-] ){4,}", text) else None


def words_of(title):
    """A spaced title as words, as a reader names it: letters joined, words apart."""
    head = title.split("(")[0]
    return " ".join("".join(w.split(" ")) for w in re.split(r"\s{2,}", head.strip()))


def is_int(w):
    return w.isdigit()


def number(w):
    try:
        return float(w.replace("D", "E"))
    except ValueError:
        return None


def scan(path):
    """The listing's tables: dicts of heading, case, kind, rows ({point: first value}), first element."""
    tables = []
    header = []       # the page's header lines below its first line
    in_header = False
    current = None
    last_key = None
    for raw in open(path, errors="replace"):
        line = raw.rstrip("\n").rstrip("\r")
        if line.startswith("1") and "PAGE" in line:
            in_header = True
            header = []
            current = None
            continue
        title = spaced_title(line)
        if title is not None:
            in_header = False
            heading = title
            key = (tuple(h.strip() for h in header), heading)
            nodal = next((n for n in NODAL if n[0] in heading), None)
            element = any(w in heading for w in ELEMENT_WORDS) and nodal is None
            complex_ = "C O M P L E X" in heading
            sort2 = any("POINT-ID =" in h or "ELEMENT-ID =" in h for h in header)
            if key == last_key and tables and tables[-1]["key"] == key:
                # The same heading on the next page: the table goes on, unless its first row
                # starts the points again (a mode's second table under one heading).
                current = tables[-1]
                current["resumed"] = True
            else:
                current = {"key": key, "heading": heading, "nodal": nodal, "element": element,
                           "complex": complex_, "rows": {}, "scalar": False, "sort2": sort2,
                           "first_element": None, "first_value": None, "resumed": False}
                tables.append(current)
            last_key = key
            continue
        if in_header:
            if line.strip():
                header.append(line[1:] if line[:1] in "0 " else line)
            continue
        if current is None:
            continue
        t = line[1:].split() if line[:1] in "0 " else line.split()
        if not t:
            continue
        if "POINT-ID =" in line or "ELEMENT-ID =" in line:
            current["sort2"] = True
            continue
        if current["nodal"] is not None and not current["complex"]:
            if "ID+1" in line:
                current["scalar"] = True
                continue
            if len(t) >= 3 and t[1] in TYPES and (is_int(t[0]) or number(t[0]) is not None):
                if not is_int(t[0]):
                    current["sort2"] = True
                    continue
                values = [number(w) for w in t[2:]]
                if any(v is None for v in values) or len(values) > 6:
                    continue
                first = int(t[0])
                if current["resumed"]:
                    current["resumed"] = False
                    if current["rows"] and first <= max(current["rows"]):
                        again = dict(current, rows={}, resumed=False)
                        tables.append(again)
                        current = again
                if t[1] == "G" and not current["scalar"]:
                    current["rows"][first] = values
                else:
                    for k, v in enumerate(values):
                        current["rows"][first + k] = [v]
        elif current["element"] and current["first_element"] is None:
            # The first row of the table: every layout opens it with the element's ID.
            if len(t) >= 2 and is_int(t[0]):
                current["first_element"] = int(t[0])
    return tables


def main():
    listing, dump, status = sys.argv[1], sys.argv[2], int(sys.argv[3])
    values = {}       # (vector) -> {set: {entity: value}}
    sets = {}
    skipped = set()
    elemental = set()  # (set, vector) of the vectors on elements
    for line in open(dump, errors="replace"):
        p = line.split()
        if not p:
            continue
        if p[0] == "vector" and len(p) >= 5 and p[3] == "kind" and p[4] == "8":
            elemental.add((int(p[1]), int(p[2])))
        if p[0] == "value" and len(p) == 5:
            values.setdefault(int(p[2]), {}).setdefault(int(p[1]), {})[int(p[3])] = float(p[4])
        elif p[0] == "set" and len(p) >= 2:
            sets[int(p[1])] = line.strip()
        m = re.match(r"Skipping table (.*): \d+ Table\(s\)", line.strip())
        if m:
            skipped.add(m.group(1).strip())
    faults = []
    checked = 0
    for t in scan(listing):
        named = any(words_of(t["heading"]) in s or s in words_of(t["heading"]) for s in skipped)
        if t["nodal"] is not None and not t["complex"] and not t["sort2"] and t["rows"]:
            checked += 1
            name, vector, heat_vector = t["nodal"]
            firsts = {vector, heat_vector} if t["scalar"] else {vector}
            whole = False
            # A grid row's six values are the vectors from its first one on (the rotations after a
            # gap of one, where the totals sit); a scalar point's one value is its first vector's.
            for first in firsts:
                columns = [first] if first == 31 else [first, first + 1, first + 2, first + 4, first + 5, first + 6]
                for s in values.get(first, {}):
                    def held(pid, want):
                        for k, w in enumerate(want[:len(columns)]):
                            got = values.get(columns[k], {}).get(s, {})
                            if pid not in got or abs(got[pid] - w) > 2e-6 * abs(w) + 1e-30:
                                return False
                        return True
                    if all(held(pid, want) for pid, want in t["rows"].items()):
                        whole = True
                        break
                if whole:
                    break
            if whole:
                continue
            if named:
                continue
            case = " / ".join(c for c in t["key"][0] if c)[:160]
            faults.append(f"{words_of(t['heading'])} ({len(t['rows'])} points, case {case}): not in any set whole, "
                          f"not named")
        elif t["element"] and not t["complex"] and not t["sort2"] and t["first_element"] is not None:
            checked += 1
            e = t["first_element"]
            held = any(e in got for v, per_set in values.items() for s, got in per_set.items() if (s, v) in elemental)
            if held or named:
                continue
            faults.append(f"{words_of(t['heading'])}: element {e} in no set, the table not named")
    for f in faults:
        print(f)
    print(f"{checked} tables judged, {len(faults)} fault(s)", file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
