# Checks meshqa's figures for format-2 mesh files two ways: recomputed in numpy from the
# coordinates and connectivity that meshio reads, and set beside gmsh's own mesh-quality analysis
# (its ICN, the triangles' mean ratio, on triangle meshes; minJ/maxJ and IGE, the corner scaled
# Jacobian, on quadrilateral meshes). Prints one line per file; exit status 1 on any mismatch.
#   meshqa_check.py MESHQA GMSH file.msh ...
import math
import os
import re
import subprocess
import sys
import tempfile

import meshio
import numpy as np


def qa_figures(meshqa, path):
    out = subprocess.run([meshqa, path], capture_output=True, text=True, check=True).stdout
    return {k: float(v) for k, v in re.findall(r'(\w+)=([-0-9.e+]+)', out)}


def angles(p, cells):
    """Corner angles (degrees) of every polygon, one row per cell."""
    k = cells.shape[1]
    rows = []
    for i in range(k):
        a, b, c = p[cells[:, i]], p[cells[:, (i + 1) % k]], p[cells[:, (i - 1) % k]]
        u, w = b - a, c - a
        d = (u * w).sum(1) / np.sqrt((u * u).sum(1) * (w * w).sum(1))
        rows.append(np.degrees(np.arccos(np.clip(d, -1, 1))))
    return np.stack(rows, 1)


def numpy_figures(path):
    m = meshio.read(path)
    p = m.points
    f = {}
    tri = np.concatenate([c.data for c in m.cells if c.type == 'triangle'] or [np.zeros((0, 3), int)])
    quad = np.concatenate([c.data for c in m.cells if c.type == 'quad'] or [np.zeros((0, 4), int)])
    f['triangles'] = len(tri)
    if len(tri):
        ang = angles(p, tri)
        least = ang.min(1)
        f['min_angle'] = least.min()
        f['max_angle'] = ang.max()
        f['below20'] = (least < 20).mean()
        f['below30'] = (least < 30).mean()
        a, b, c = p[tri[:, 0]], p[tri[:, 1]], p[tri[:, 2]]
        la, lb, lc = (np.linalg.norm(x, axis=1) for x in (b - c, c - a, a - b))
        area = np.linalg.norm(np.cross(b - a, c - a), axis=1) / 2
        r, R = 2 * area / (la + lb + lc), la * lb * lc / (4 * area)
        f['max_R_over_r'] = (R / r).max()
        f['min_gamma'] = (2 * r / R).min()
        icn = 4 * math.sqrt(3) * area / (la ** 2 + lb ** 2 + lc ** 2)
        f['min_icn'] = icn.min()
        f['mean_icn'] = icn.mean()
    if len(quad):
        f['quads'] = len(quad)
        f['max_angle_dev'] = np.abs(angles(p, quad) - 90).max()
        q = [p[quad[:, i]] for i in range(4)]
        normal = sum(np.cross(q[(i + 1) % 4] - q[i], q[(i + 3) % 4] - q[i]) for i in range(4))
        nl = np.linalg.norm(normal, axis=1)
        jac, scaled = [], []
        for i in range(4):
            u, w = q[(i + 1) % 4] - q[i], q[(i + 3) % 4] - q[i]
            j = (np.cross(u, w) * normal).sum(1) / nl
            jac.append(j)
            scaled.append(j / (np.linalg.norm(u, axis=1) * np.linalg.norm(w, axis=1)))
        jac = np.stack(jac, 1)
        f['min_scaled_jacobian'] = np.stack(scaled, 1).min()
        f['min_jacobian_ratio'] = (jac.min(1) / jac.max(1)).min()
    return f


def gmsh_figures(gmsh, path):
    """gmsh's AnalyseMeshQuality on the file: (worst, avg) of minJ/maxJ, IGE and ICN."""
    # gmsh's -0 writes the unrolled script beside it: both live in a folder of their own.
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, 'quality.geo')
        with open(script, 'w') as s:
            s.write('Merge "%s";\n' % os.path.abspath(path))
            for option in ('JacobianDeterminant', 'IGEMeasure', 'ICNMeasure'):
                s.write('Plugin(AnalyseMeshQuality).%s = 1;\n' % option)
            s.write('Plugin(AnalyseMeshQuality).DimensionOfElements = 2;\nPlugin(AnalyseMeshQuality).Run;\n')
        log = subprocess.run([gmsh, script, '-0', '-nopopup'], capture_output=True, text=True,
                             cwd=folder).stdout
    out = {}
    for name in ('minJ/maxJ', 'IGE', 'ICN'):
        m = re.search(re.escape(name) + r'\s*=\s*([-0-9.e+]+),\s*([-0-9.e+]+),', log)
        if m:
            out[name] = (float(m.group(1)), float(m.group(2)))
    return out


def main():
    meshqa, gmsh, files = sys.argv[1], sys.argv[2], sys.argv[3:]
    bad = 0
    for path in files:
        qa, ref = qa_figures(meshqa, path), numpy_figures(path)
        problems = []
        for key, want in ref.items():
            got = qa.get(key)
            # meshqa prints 4 to 6 significant decimals.
            if got is None or abs(got - want) > 2e-4 + 1e-5 * abs(want):
                problems.append('%s: meshqa %s numpy %.6g' % (key, got, want))
        g = gmsh_figures(gmsh, path)
        checked = []
        # gmsh prints three significant digits; a mixed mesh blends both kinds, so only pure ones.
        if ref['triangles'] and 'quads' not in ref:
            pairs = [('ICN', 0, 'min_icn'), ('ICN', 1, 'mean_icn')]
        elif 'quads' in ref and not ref['triangles']:
            pairs = [('minJ/maxJ', 0, 'min_jacobian_ratio'), ('IGE', 0, 'min_scaled_jacobian')]
        else:
            pairs = []
        for name, i, key in pairs:
            if name not in g:
                problems.append('gmsh printed no %s' % name)
                continue
            checked.append(name)
            if abs(g[name][i] - qa[key]) > 6e-4 * max(1.0, abs(qa[key])):
                problems.append('%s: meshqa %s gmsh %s' % (key, qa[key], g[name][i]))
        print('%s: %d figures against numpy, gmsh %s%s' % (path, len(ref), ','.join(checked) or '-',
                                                          ''.join('\n  ' + x for x in problems)))
        bad += bool(problems)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
