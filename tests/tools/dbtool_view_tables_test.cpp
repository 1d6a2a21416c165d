// dbtool output --view prints a view's section-cut polygons with their corners in model
// coordinates and its free-edge and free-face tables: a gmsh unit cube of tetrahedra cut in the
// built program by an axis plane and by the plane x + y + z = 1.5 gives cut areas of 1 and
// 3 sqrt(3) / 4; its Free Face view lists the faces numpy finds on the cube's boundary.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

// The cube, its fixture, a nodal vector to contour, and the view of the case.
const char* kModel = R"(
import gmsh, meshio, subprocess, sys
gmsh.initialize()
gmsh.option.setNumber('General.Terminal', 0)
gmsh.model.occ.addBox(0, 0, 0, 1, 1, 1)
gmsh.model.occ.synchronize()
gmsh.option.setNumber('Mesh.MeshSizeMax', 0.4)
gmsh.model.mesh.generate(3)
gmsh.write('cube.msh')
gmsh.finalize()
subprocess.check_call(['/usr/bin/python3', sys.argv[1], 'cube.msh', '-o', 'cube.txt'])
m = meshio.read('cube.msh')
t = open('cube.txt').read() + 'outputset 1 title=Position\noutputvector 1 300001 0 nodal title=X\n'
for i, p in enumerate(m.points):
    t += 'outputvalue 1 300001 %d %.17g\n' % (i + 1, p[0])
t += sys.argv[2] + '\n'
open('cube.txt', 'w').write(t)
)";

// With "faces", each tetrahedron gives four triangles with sorted corners, so a face shared by two
// becomes the same row twice and a boundary face stays single; the number of single rows must
// equal the number of freeface lines. Otherwise each section line holds its corner count in word 7
// and the coordinates from word 8. A fan of cross products from the first corner gives twice the
// area along the unit normal: a unit square gives 1 + 1, halved to 1.
const char* kCheck = R"(
import meshio, numpy as np, sys
lines = open('tables.txt').read().split('\n')
if sys.argv[1] == 'faces':
    m = meshio.read('cube.msh')
    tets = np.vstack([c.data for c in m.cells if c.type == 'tetra'])
    faces = np.sort(tets[:, [[0, 1, 2], [0, 1, 3], [0, 2, 3], [1, 2, 3]]].reshape(-1, 3), axis=1)
    u, count = np.unique(faces, axis=0, return_counts=True)
    got = sum(1 for l in lines if l.startswith('freeface '))
    assert got == int((count == 1).sum()), (got, int((count == 1).sum()))
    print('ok', got)
    sys.exit(0)
n = np.array([float(v) for v in sys.argv[2].split(',')])
n /= np.linalg.norm(n)
area = 0.0
cuts = 0
for l in lines:
    w = l.split()
    if not w or w[0] != 'section':
        continue
    cuts += 1
    k = int(w[7])
    p = np.array([float(v) for v in w[8:8 + 3 * k]]).reshape(k, 3)
    assert np.all(np.abs((p - p[0]) @ n) < 1e-12), 'corners off the plane'
    a = sum(np.cross(p[i] - p[0], p[i + 1] - p[0]) for i in range(1, k - 1))
    assert a @ n > -1e-15, 'corners not in cyclic order'
    area += abs(a @ n) / 2
want = float(sys.argv[3])
assert abs(area - want) < 1e-9, (area, want, cuts)
print('ok', cuts, area)
)";

// Runs the whole chain in dir, each step leaving files for the next: cube.msh and cube.txt, then
// cube.mod, then tables.txt. The first step that fails ends it and returns its name and error
// text; otherwise the result is what check.py printed, which holds "ok " when its assertions
// passed.
std::string RunCase(const TempFolder& dir, const std::string& viewLine, const std::vector<std::string>& checkArgs)
{
    std::ofstream(dir.File("model.py")) << kModel;
    std::ofstream(dir.File("check.py")) << kCheck;
    // viewLine arrives as sys.argv[2] and becomes the last line of cube.txt, after the output set
    // and vector it may refer to.
    const TarkoRun made =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {"model.py", std::string(TARKO_SOURCE_DIR) + "/tools/peers/msh2fixture.py", viewLine});
    if (made.status != 0) return "model: " + made.err;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun load = RunBuiltProgram(dbtool, dir.path, {"load", "cube.mod", "cube.txt"});
    if (load.status != 0) return "load: " + load.err;
    std::ofstream(dir.File("d.prg")) << "{VN}<A-C><@19000>1<OK>\n{VD}\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"cube.mod", "-P", "d.prg"});
    if (run.status != 0) return "tarko: " + run.out + run.err;
    // The tables are read from the model file after the program has ended, so the two don't have
    // it open together.
    const TarkoRun tables = RunBuiltProgram(dbtool, dir.path, {"output", "cube.mod", "--view", "3"});
    if (tables.status != 0) return "output: " + tables.err;
    std::ofstream(dir.File("tables.txt")) << tables.out;
    // Python takes the script's name as sys.argv[0], so checkArgs begin at sys.argv[1], where
    // check.py looks for its mode.
    std::vector<std::string> args{"check.py"};
    args.insert(args.end(), checkArgs.begin(), checkArgs.end());
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, args);
    // A failed assertion in check.py arrives on standard error, so returning both streams puts the
    // mismatched numbers into the test's message.
    return check.out + check.err;
}

TEST(DbtoolViewTables, SectionCutAreasOfAUnitCubeFromTheCutPolygons)
{
    // plane is a point followed by a normal, and normal repeats its last three numbers for
    // check.py. The second plane passes through the cube's centre and cuts a regular hexagon of
    // side sqrt(2) / 2, whose area is 3 sqrt(3) / 2 times 1 / 2, or about 1.299.
    const struct {
        const char* plane;
        const char* normal;
        const char* area;
    } cases[] = {{"0,0,0.5,0,0,1", "0,0,1", "1"},
                 {"0.5,0.5,0.5,1,1,1", "1,1,1", "1.299038105676658"}};  // 3 sqrt(3) / 4
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plane);
        // A fresh folder for each case keeps one cut's model and tables out of the next.
        TempFolder dir;
        // output=1 and contour=300001 name the output set and vector that kModel writes, so they
        // must change together.
        const std::string view =
            std::string("view 1 title=Cut output=1 contour=300001 contourstyle=5 section=") + c.plane;
        const std::string result = RunCase(dir, view, {"cut", c.normal, c.area});
        EXPECT_NE(result.find("ok "), std::string::npos) << result;
    }
}

TEST(DbtoolViewTables, FreeFaceViewListsTheBoundaryFacesNumpyFinds)
{
    TempFolder dir;
    // The check compares the number of faces, not which corners each line lists.
    const std::string result = RunCase(dir, "view 1 title=Faces style=5", {"faces"});
    EXPECT_NE(result.find("ok "), std::string::npos) << result;
}

}  // namespace
