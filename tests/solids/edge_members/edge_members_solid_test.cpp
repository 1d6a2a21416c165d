// Mesh, Edge Members on a gmsh tetrahedral part from a program file: a rod along every free edge
// of the solid mesh (an edge that one tetrahedron only has), the node pairs equal to numpy's free
// edges of the same cells.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const char* kMesh = R"(
import gmsh, sys
gmsh.initialize()
gmsh.option.setNumber('General.Terminal', 0)
gmsh.model.occ.addBox(0, 0, 0, 3, 2, 1)
gmsh.model.occ.synchronize()
gmsh.option.setNumber('Mesh.MeshSizeMax', 0.9)
gmsh.model.mesh.generate(3)
gmsh.write('part.msh')
gmsh.finalize()
)";

// The free edges of the tetrahedra against the Line2 elements of the dump, as sorted node pairs.
const char* kCheck = R"(
import meshio, numpy as np, sys
m = meshio.read('part.msh')
tets = np.vstack([c.data for c in m.cells if c.type == 'tetra']) + 1
pairs = np.sort(tets[:, [[0, 1], [0, 2], [0, 3], [1, 2], [1, 3], [2, 3]]].reshape(-1, 2), axis=1)
u, count = np.unique(pairs, axis=0, return_counts=True)
free = {tuple(p) for p in u[count == 1]}
rods = set()
for line in open('dump.txt'):
    w = line.split()
    if len(w) >= 7 and w[0] == 'element' and w[3] == 'Line2':
        rods.add(tuple(sorted((int(w[5]), int(w[6])))))
n = sum(1 for line in open('dump.txt') if ' Line2 ' in line)
assert n == len(rods), ('a pair made twice', n, len(rods))
assert rods == free, ('free edges', len(rods), len(free), sorted(rods ^ free)[:5])
print('ok', len(free))
)";

TEST(EdgeMembersSolid, TetPartGetsOneRodPerFreeEdgeAsNumpyFindsThem)
{
    TempFolder dir;
    std::ofstream(dir.File("mesh.py")) << kMesh;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {"mesh.py"}).status, 0);
    const TarkoRun fixture =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {std::string(TARKO_SOURCE_DIR) + "/tools/peers/msh2fixture.py", "part.msh", "-o", "part.txt"});
    ASSERT_EQ(fixture.status, 0) << fixture.err;
    std::ofstream(dir.File("part.txt"), std::ios::app) << "property 99 ROD 1 1.0 title=\"Edge\"\n";
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun load = RunBuiltProgram(dbtool, dir.path, {"load", "part.mod", "part.txt"});
    ASSERT_EQ(load.status, 0) << load.err;
    // Every element, the rod property, every node as the limit; the count's box, then save.
    std::ofstream(dir.File("edges.prg")) << "#DELAY(1)\n{SD}<@12503><SP><OK>99<OK><@12503><SP><OK><OK>\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"part.mod", "-P", "edges.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find(" 0 Element(s) Created."), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "part.mod", "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::ofstream(dir.File("dump.txt")) << dump.out;
    std::ofstream(dir.File("check.py")) << kCheck;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_NE(check.out.find("ok "), std::string::npos) << check.out << check.err;
}

}  // namespace
