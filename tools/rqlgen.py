#!/usr/bin/python3
"""Writes RQL streams from a small JSON description, and checks a dump of such a stream.

  rqlgen.py DESC.json OUT.rql          write the stream
  rqlgen.py --compare DESC.json DUMP   compare rqldump's output with the description (exit 1 on a
                                       difference, each one printed)

Description:
  {"version": "8.0.1",                 header version (default 8.0.1)
   "pcdata": ["PrTr"],                 DTD elements declared "(#PCDATA)": no process lines
   "elements": ["Geom"],               other DTD elements
   "dtd_blank_pairs": ["GFa"],         elements written with two blanks before "(#PCDATA"
   "crlf": false,                      CR LF line ends
   "records": [RECORD, ...]}           the records inside <ExportPkg>, or "root" for the whole root
  RECORD = {"tag": "GFa", "fields": [FIELD, ...], "children": [RECORD, ...],
            "process": true}           false for classes without process lines
         | {"tag": "NRCurv", "curve": {...}} | {"tag": "NRSurf", "surface": {...}}
  FIELD = ["int", 5] | ["double", 1.5] | ["float", 2.5] | ["bool", 1] | ["string", "text"]
        | ["transform", form, [doubles]] | ["ints"|"floats"|"doubles"|"strings", [values], per]
          (a count of values/per, then the values; "doubles@" and alike write no count)
        | ["elements", [[FIELD, ...], ...]] | ["shared", count, value] (one value that fills count ints)

Lexical form: one value a line, so that every string read takes a whole line; a record's pre- and
post-process lines are the words "pre" and "post"; the begin tag ends its line.
"""
import json
import math
import sys

EXPORT_ROOT_FIELDS = [["int", 1], ["string", "export"], ["int", 2], ["string", "a"], ["string", "b"],
                      ["string", "c"], ["int", 3], ["string", "d"]] + [["float", 0.5 * i] for i in range(6)] + \
                     [["transform", 1, [10.0, 20.0, 30.0]]] + [["int", i] for i in range(3)] + \
                     [["double", 1.25 * i] for i in range(4)] + [["string", "s%d" % i] for i in range(3)]


def curve_fields(c):
    """A NURBS curve: 13 ints, 3 doubles, the vertices point after point, then the knots."""
    pts = c["points"]
    dim = c.get("vertexDim", len(pts[0]) if pts else 0)
    knots = c["knots"]
    ints = [c.get("dimension", 3), dim, c.get("degree", 1), 0, c.get("rational", 0), 1, 2, 3, 4, 5, 6,
            len(pts), len(knots)]
    fields = [["int", v] for v in ints] + [["double", v] for v in c.get("doubles", [0.0, 0.0, 0.0])]
    fields.append(["doubles@", [x for p in pts for x in p], 1])
    fields.append(["doubles@", knots, 1])
    return fields


def surface_fields(s):
    """A NURBS surface: points[i][j] is point i along u and j along v; u runs fastest, the weight
    (when rational) is each point's last value."""
    pts = s["points"]
    nu = len(pts)
    nv = len(pts[0]) if nu else 0
    dim = s.get("vertexDim", len(pts[0][0]) if nu and nv else 0)
    uk, vk = s["uKnots"], s["vKnots"]
    head = [s.get("dimension", 3), dim, s.get("rational", 0), 0, 0, s.get("uDegree", 1), 0, 0, 0, 0, 0, nu, len(uk)]
    fields = [["int", v] for v in head] + [["doubles@", uk, 1]]
    fields += [["int", v] for v in [s.get("vDegree", 1), 0, 0, 0, 0, 0, nv, len(vk)]] + [["doubles@", vk, 1]]
    verts = [x for j in range(nv) for i in range(nu) for x in pts[i][j]]
    fields.append(["doubles@", verts, 1])
    return fields


def record_fields(r):
    if "curve" in r:
        return curve_fields(r["curve"])
    if "surface" in r:
        return surface_fields(r["surface"])
    return r.get("fields", [])


def fmt(v):
    if isinstance(v, float):
        return repr(v)
    return str(v)


def write_fields(fields, out):
    for f in fields:
        kind = f[0]
        if kind in ("int", "double", "float", "bool", "string"):
            out.append(fmt(f[1]))
        elif kind == "transform":
            out.append(str(f[1]))
            out.extend(fmt(x) for x in f[2])
        elif kind.rstrip("@") in ("ints", "floats", "doubles", "strings"):
            # "kind@" arrays take their count from earlier fields and write none of their own.
            per = f[2] if len(f) > 2 else 1
            if not kind.endswith("@"):
                out.append(str(len(f[1]) // per))
            out.extend(fmt(x) for x in f[1])
        elif kind == "shared":
            out.append(fmt(f[2]))
        elif kind == "elements":
            out.append(str(len(f[1])))
            for e in f[1]:
                write_fields(e, out)
        else:
            raise SystemExit("unknown field type %s" % kind)


def write_record(r, pcdata, out):
    out.append("<%s>" % r["tag"])
    lines = r.get("process", True) and r["tag"] not in pcdata
    if lines:
        out.append("pre")
    write_fields(record_fields(r), out)
    if lines:
        out.append("post")
    for c in r.get("children", []):
        write_record(c, pcdata, out)
    out.append("</%s>" % r["tag"])


def write_stream(desc):
    pcdata = set(desc.get("pcdata", []))
    out = ["written by rqlgen", "X #OBEL_RQL_V%s rqlgen Y" % desc.get("version", "8.0.1"),
           "<!-- StartPreProcess -->", "<!DOCTYPE ExportPkg ["]
    for e in desc.get("pcdata", []):
        sep = "  " if e in desc.get("dtd_blank_pairs", []) else " "
        out.append("<!ELEMENT %s%s(#PCDATA)>" % (e, sep))
    for e in desc.get("elements", []):
        out.append("<!ELEMENT %s (%s)>" % (e, "ANY"))
    out += ["]>", "<!-- EndPreProcess -->"]
    root = desc.get("root", {"tag": "ExportPkg", "fields": EXPORT_ROOT_FIELDS, "children": desc.get("records", [])})
    write_record(root, pcdata, out)
    nl = "\r\n" if desc.get("crlf") else "\n"
    return nl.join(out) + nl


def expected(desc):
    """Records in stream order, each as (tag, [(kind, [numbers or strings])])."""
    root = desc.get("root", {"tag": "ExportPkg", "fields": EXPORT_ROOT_FIELDS, "children": desc.get("records", [])})
    res = []

    def values(fields):
        vals = []
        for f in fields:
            k = f[0]
            if k in ("int", "bool", "double", "float"):
                vals.append((k, [f[1]]))
            elif k == "string":
                vals.append(("string", [f[1]]))
            elif k == "transform":
                m = [0.0] * 12
                if f[1] in (0, 1):
                    m[0] = m[4] = m[8] = 1.0
                first = 12 if f[1] == 0 else 9 if f[1] == 1 else 0
                for i, x in enumerate(f[2]):
                    m[first + i] = x
                vals.append(("transform", [f[1]] + m))
            elif k == "shared":
                vals.append(("ints", [f[1]] + [f[2]] * max(f[1], 0)))
            elif k == "elements":
                vals.append(("elements", [len(f[1])]))
                for i, e in enumerate(f[1]):
                    vals.append(("element", [i]))
                    vals.extend(values(e))
            else:
                per = f[2] if len(f) > 2 else 1
                vals.append((k.rstrip("@"), [len(f[1]) // per] + list(f[1])))
        return vals

    def walk(r):
        res.append(("<%s>" % r["tag"], values(record_fields(r))))
        for c in r.get("children", []):
            walk(c)

    walk(root)
    return res


def parse_dump(text):
    recs = []
    for line in text.splitlines():
        s = line.strip()
        if s.startswith("begin "):
            recs.append((s.split()[1], []))
            continue
        if not recs or not s or s.startswith(("end ", "chars ", "result ", "Internal", "RqlReader")):
            continue
        kind, _, rest = s.partition(" ")
        if kind == "string":
            recs[-1][1].append(("string", [rest[1:-1]]))
        elif kind in ("transform", "ints", "floats", "doubles", "strings"):
            head, _, tail = rest.partition(":")
            items = tail.split(" '")[1:] if kind == "strings" else tail.split()
            if kind == "strings":
                items = [x[:-1] if x.endswith("'") else x for x in items]
            recs[-1][1].append((kind, [head.strip()] + items))
        elif kind in ("int", "bool", "double", "float", "elements", "element"):
            recs[-1][1].append((kind, [rest]))
    return recs


def same(kind, a, b):
    if kind in ("string", "strings") and not isinstance(a, (int, float)):
        return str(a) == str(b)
    try:
        x, y = float(a), float(b)
    except (TypeError, ValueError):
        return str(a) == str(b)
    tol = 1e-6 if kind in ("float", "floats") else 1e-15
    return math.isclose(x, y, rel_tol=tol, abs_tol=tol)


def compare(desc, dump_text):
    want = expected(desc)
    got = parse_dump(dump_text)
    errors = []
    if len(want) != len(got):
        errors.append("records: want %d, got %d" % (len(want), len(got)))
    for (wt, wv), (gt, gv) in zip(want, got):
        if wt != gt:
            errors.append("tag: want %s, got %s" % (wt, gt))
            continue
        if len(wv) != len(gv):
            errors.append("%s: want %d fields, got %d" % (wt, len(wv), len(gv)))
            continue
        for i, ((wk, wx), (gk, gx)) in enumerate(zip(wv, gv)):
            kind_ok = wk == gk
            if not kind_ok or len(wx) != len(gx) or not all(same(wk, a, b) for a, b in zip(wx, gx)):
                errors.append("%s field %d: want %s %s, got %s %s" % (wt, i, wk, wx, gk, gx))
    return errors


def main(argv):
    if len(argv) == 4 and argv[1] == "--compare":
        with open(argv[2]) as f:
            desc = json.load(f)
        with open(argv[3], errors="replace") as f:
            errors = compare(desc, f.read())
        for e in errors:
            print(e)
        return 1 if errors else 0
    if len(argv) == 3:
        with open(argv[1]) as f:
            desc = json.load(f)
        with open(argv[2], "w", newline="") as f:
            f.write(write_stream(desc))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
