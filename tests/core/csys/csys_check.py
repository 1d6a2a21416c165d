# Independent check of coordinate-system transforms written by the csys tests: every line holds
# the inputs and our program's results; numpy recomputes them. Prints OK or the failing lines.
import sys

import numpy as np


def rot(a, b, c):
    """Columns: the axes of a system turned by a about x, b about the new y, c about the newest z."""
    a, b, c = np.radians([a, b, c])
    rx = np.array([[1, 0, 0], [0, np.cos(a), -np.sin(a)], [0, np.sin(a), np.cos(a)]])
    ry = np.array([[np.cos(b), 0, np.sin(b)], [0, 1, 0], [-np.sin(b), 0, np.cos(b)]])
    rz = np.array([[np.cos(c), -np.sin(c), 0], [np.sin(c), np.cos(c), 0], [0, 0, 1]])
    return rx @ ry @ rz


def to_rect(kind, c):
    if kind == 0:
        return np.array(c)
    if kind == 1:
        t = np.radians(c[1])
        return np.array([c[0] * np.cos(t), c[0] * np.sin(t), c[2]])
    t, p = np.radians(c[1]), np.radians(c[2])
    return c[0] * np.array([np.sin(t) * np.cos(p), np.sin(t) * np.sin(p), np.cos(t)])


def basis(kind, c):
    """Columns: unit directions of the vector components at coordinates c, in the system's axes."""
    if kind == 0:
        return np.eye(3)
    if kind == 1:
        t = np.radians(c[1])
        return np.array([[np.cos(t), -np.sin(t), 0], [np.sin(t), np.cos(t), 0], [0, 0, 1]])
    t, p = np.radians(c[1]), np.radians(c[2])
    er = [np.sin(t) * np.cos(p), np.sin(t) * np.sin(p), np.cos(t)]
    et = [np.cos(t) * np.cos(p), np.cos(t) * np.sin(p), -np.sin(t)]
    ep = [-np.sin(p), np.cos(p), 0]
    return np.array([er, et, ep]).T


def sym(t):
    """The inertia tensor of six components xx yy zz xy yz xz, the last three products of inertia."""
    return np.array([[t[0], -t[3], -t[5]], [-t[3], t[1], -t[4]], [-t[5], -t[4], t[2]]])


def check(line):
    f = line.split()
    tag, v = f[0], [float(x) for x in f[1:]]
    if tag == "P":   # kind, angles, origin, coordinates, global result
        kind = int(v[0])
        want = rot(*v[1:4]) @ to_rect(kind, v[7:10]) + np.array(v[4:7])
        return np.allclose(want, v[10:13], atol=1e-9)
    if tag == "V":   # kind, angles, origin, location coordinates, components, global result
        kind = int(v[0])
        want = rot(*v[1:4]) @ basis(kind, v[7:10]) @ np.array(v[10:13])
        return np.allclose(want, v[13:16], atol=1e-9)
    if tag == "T":   # system angles, tensor in the system, global tensor
        r = rot(*v[0:3])
        want = r @ sym(v[3:9]) @ r.T
        got = sym(v[9:15])
        same_eig = np.allclose(np.linalg.eigvalsh(sym(v[3:9])), np.linalg.eigvalsh(got), atol=1e-9)
        return np.allclose(want, got, atol=1e-9) and same_eig
    if tag == "A":   # system angles, angles in the system, global angles
        return np.allclose(rot(*v[0:3]) @ rot(*v[3:6]), rot(*v[6:9]), atol=1e-9)
    if tag == "N":   # parent kind, angles, origin; child angles and origin in the parent; child global
        kind = int(v[0])
        rp, op = rot(*v[1:4]), np.array(v[4:7])
        want_r = rp @ rot(*v[7:10])
        want_o = rp @ to_rect(kind, v[10:13]) + op
        return np.allclose(want_r, rot(*v[13:16]), atol=1e-9) and np.allclose(want_o, v[16:19], atol=1e-9)
    return False


bad = [ln.strip() for ln in open(sys.argv[1]) if ln.strip() and not check(ln)]
print("OK" if not bad else "\n".join(["FAIL " + b for b in bad]))
