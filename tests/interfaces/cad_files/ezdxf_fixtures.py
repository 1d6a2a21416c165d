# Writes the DXF fixtures of the reader tests with ezdxf, and the world coordinates that ezdxf
# itself gives for every end, centre and circle point: nested block references (rotation, scale,
# extrusion), arcs and circles in object coordinate systems; R12 in text and binary form.
import ezdxf
from ezdxf.math import Vec3

def build(version):
    doc = ezdxf.new(version)
    inner = doc.blocks.new('INNER', base_point=(0.5, 0, 0))
    inner.add_line((0, 0, 0), (1, 0, 0))
    inner.add_arc((0, 0, 0), 0.5, 0, 90, dxfattribs={'extrusion': (0, 0, -1)})
    outer = doc.blocks.new('OUTER')
    outer.add_blockref('INNER', (2, 0, 0), dxfattribs={'rotation': 30, 'xscale': 2, 'yscale': 2, 'zscale': 2})
    outer.add_circle((1, 1, 0), 0.25)
    msp = doc.modelspace()
    msp.add_blockref('OUTER', (5, 5, 1), dxfattribs={'rotation': 45, 'xscale': 1.5, 'yscale': 1.5, 'zscale': 1.5})
    msp.add_blockref('OUTER', (1, 2, 3), dxfattribs={'extrusion': (0, 1, 1), 'rotation': 10})
    msp.add_circle((1, 2, 3), 2, dxfattribs={'extrusion': (1, 1, 1)})
    msp.add_arc((4, 0, 1), 1.5, 20, 300, dxfattribs={'extrusion': (0, -1, 0)})
    return doc

def points(entities, out, nested=False):
    # A circle's four points lie along its own axes, which a reference turns: only the centre of a
    # circle inside a block is compared.
    for e in entities:
        t = e.dxftype()
        if t == 'INSERT':
            points(e.virtual_entities(), out, True)
        elif t == 'LINE':
            out += [e.dxf.start, e.dxf.end]
        elif t == 'ARC':
            ocs = e.ocs()
            out += [ocs.to_wcs(e.dxf.center), e.start_point, e.end_point]
        elif t == 'CIRCLE':
            ocs = e.ocs()
            c = e.dxf.center
            r = e.dxf.radius
            out.append(ocs.to_wcs(c))
            if not nested:
                out += [ocs.to_wcs(c + Vec3(dx, dy, 0)) for dx, dy in ((r, 0), (0, r), (-r, 0), (0, -r))]
    return out

doc = build('R12')
doc.saveas('nested.dxf')
doc.saveas('nested_bin.dxf', fmt='bin')
with open('expected.txt', 'w') as f:
    for p in points(doc.modelspace(), []):
        f.write('%.17g %.17g %.17g\n' % (p.x, p.y, p.z))

# R12 meshes: a 3 x 4 polygon mesh and a polyface of two faces; every vertex is a line end.
mesh = ezdxf.new('R12')
m = mesh.modelspace().add_polymesh(size=(3, 4))
for k in range(3):
    for l in range(4):
        m.set_mesh_vertex((k, l), (k * 1.5, l * 0.5, 0.1 * k * l))
f = mesh.modelspace().add_polyface()
f.append_face([(0, 0, 5), (1, 0, 5), (1, 1, 6)])
f.append_face([(1, 0, 5), (2, 0, 5), (2, 1, 5), (1, 1, 6)])
mesh.saveas('meshes.dxf')
with open('expected_meshes.txt', 'w') as out:
    for p in list(m.points()) + [v.dxf.location for v in f.vertices if not v.is_face_record]:
        out.write('%.17g %.17g %.17g\n' % (p.x, p.y, p.z))

# R2000: a lightweight polyline at an elevation in a flipped plane, and a text.
doc = ezdxf.new('R2000')
lw = doc.modelspace().add_lwpolyline([(0, 0), (2, 0), (2, 1)], dxfattribs={'elevation': 2, 'extrusion': (0, 0, -1)})
t = doc.modelspace().add_text('A^ B^JC', dxfattribs={'insert': (3, 4, 0), 'extrusion': (0, 1, 0)})
doc.saveas('r2000.dxf')
with open('expected_r2000.txt', 'w') as out:
    for p in list(lw.vertices_in_wcs()) + [t.ocs().to_wcs(t.dxf.insert)]:
        out.write('%.17g %.17g %.17g\n' % (p.x, p.y, p.z))
