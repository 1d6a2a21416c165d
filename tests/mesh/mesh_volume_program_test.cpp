// A 4 x 4 x 4 cube volume meshed from the menu, headless from a program file answering dialog 207:
// 125 nodes and 64 bricks of positive volume filling the cube, read back by gmsh and meshio with
// the same counts; a given list makes only the nodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "mesh/mesh_volume_cmd.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Meshes the cube twice: first in a child process that is fed a program file, then in the test
// process on the model file that the child left behind. The snapshot taken after the first pass
// serves the volume checks and the export to gmsh and meshio. It is read before the second pass
// adds nodes, so the export still describes the first mesh. BrickVolume works on the snapshot
// alone and needs no open model.
const char* kCube = R"(title "Volume mesh"
material 1 E=2e11 nu=0.3 rho=7800
property 1 SOLID 1
point 1 0 0 0
point 2 4 0 0
point 3 4 4 0
point 4 0 4 0
point 5 0 0 4
point 6 4 0 4
point 7 4 4 4
point 8 0 4 4
line 1 1 2 mesh=4 bias=1
line 2 2 3 mesh=4 bias=1
line 3 3 4 mesh=4 bias=1
line 4 4 1 mesh=4 bias=1
line 5 5 6 mesh=4 bias=1
line 6 6 7 mesh=4 bias=1
line 7 7 8 mesh=4 bias=1
line 8 8 5 mesh=4 bias=1
line 9 1 5 mesh=4 bias=1
line 10 2 6 mesh=4 bias=1
line 11 3 7 mesh=4 bias=1
line 12 4 8 mesh=4 bias=1
surface 1 0 1 2 3 4
surface 2 0 5 6 7 8
surface 3 0 1 10 5 9 rev=0011
surface 4 0 2 11 6 10 rev=0011
surface 5 0 3 11 7 12 rev=1001
surface 6 0 9 8 12 4 rev=0110
volume 1 0 1 2 3 4 5 6 orient=000,000,000,000,000,001
)";

// The echo stands last, so finding its text in the output shows that the program was run to its
// end.
const char* kMeshVolumeProgram = R"($ volume mesh
{SGV}<@11701>1<@11702>1<OK><@19507>1<@14002><ON><@14106><ON><OK>
{FS}
#ECHO(volume mesh done)
)";

using MeshVolumeProgramMesh = MeshSnapshot;

// Volume of a brick with straight edges as six tetrahedra around its 0-6 diagonal.
double BrickVolume(const MeshVolumeProgramMesh& m, const ElementRecord& e)
{
    // at() throws for a node the snapshot lacks, so a brick with a dangling node ID fails the test
    // instead of being measured.
    auto p = [&](int32_t k) { return m.nodes.at(e.node[k]); };
    auto tet = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        // A sixth of the triple product of the edges from a. It is positive when a, b, c run
        // counter-clockwise seen from d: the corner tetrahedron of a unit cube gives +1/6.
        const NodeRecord A = p(a), B = p(b), C = p(c), D = p(d);
        const double u[3] = {B.x - A.x, B.y - A.y, B.z - A.z}, v[3] = {C.x - A.x, C.y - A.y, C.z - A.z},
                     w[3] = {D.x - A.x, D.y - A.y, D.z - A.z};
        return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                u[2] * (v[0] * w[1] - v[1] * w[0])) /
               6;
    };
    // The second and third corners walk the ring 1-2-3-7-4-5 around the diagonal, so every piece
    // has the same sense. A unit brick gives 6 x 1/6 = 1, and one numbered inside out gives -1.
    return tet(0, 1, 2, 6) + tet(0, 2, 3, 6) + tet(0, 3, 7, 6) + tet(0, 7, 4, 6) + tet(0, 4, 5, 6) + tet(0, 5, 1, 6);
}

TEST(VolumeMeshProgram, CubeGivesSixtyFourPositiveBricks)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kCube, dir.File("cube.mod")), "");
    std::ofstream(dir.File("mesh.prg")) << kMeshVolumeProgram;
    const TarkoRun run = RunTarko(dir.path, {"cube.mod", "-P", "mesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("volume mesh done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("cube.mod").c_str(), &s));
    const MeshVolumeProgramMesh m = MeshTest_Read();
    // 5 x 5 x 5 grid points. Nodes left doubled where faces, edges or corners meet would raise the
    // count.
    EXPECT_EQ(m.nodes.size(), 125u);
    ASSERT_EQ(m.elements.size(), 64u);
    double total = 0;
    for (const auto& [id, e] : m.elements) {
        ASSERT_EQ(e.topology, TOPO_BRICK8);
        EXPECT_EQ(e.attachTo, 1);
        const double v = BrickVolume(m, e);
        // The edge is 4 / 4 = 1. The signed volume makes this a check of the node order as well as
        // of the size.
        EXPECT_NEAR(v, 1.0, 1e-9) << "element " << id;
        total += v;
    }
    EXPECT_NEAR(total, 64, 1e-9);

    // A given list: nodes only.
    Db_DeleteSet(DBT_ID_BITS, 3);
    IdList_Add(DBT_ID_BITS, 3, 1);
    ASSERT_TRUE(Mesh_VolumesCmd(0, DBT_ID_RANGES, 3));
    const MeshVolumeProgramMesh again = MeshTest_Read();
    // The second pass makes its own 125 nodes on top of the first ones without sharing them, and
    // the brick count stays at 64.
    EXPECT_EQ(again.nodes.size(), 250u);
    EXPECT_EQ(again.elements.size(), 64u);
    ModelDirect_Reset();
    Cfb_Reset();

    const std::string msh = dir.File("cube.msh"), back = dir.File("back.msh");
    {
        // The inner block closes the stream, so the file is complete before gmsh opens it.
        std::ofstream f(msh);
        f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << m.nodes.size() << "\n";
        for (const auto& [id, n] : m.nodes) f << id << " " << n.x << " " << n.y << " " << n.z << "\n";
        f << "$EndNodes\n$Elements\n" << m.elements.size() << "\n";
        for (const auto& [id, e] : m.elements) {
            // Type 5 is the 8-node hexahedron, followed by two tags, 0 and 1, and then the eight
            // nodes in the record's own order.
            f << id << " 5 2 0 1";
            for (int32_t k = 0; k < 8; k++) f << " " << e.node[k];
            f << "\n";
        }
        f << "$EndElements\n";
    }
    MeshTest_Shell("gmsh " + msh + " -0 -format msh2 -o " + back + " >/dev/null 2>&1");
    // Hexahedra are summed over all cell blocks, since meshio may hold one type in several.
    const std::string counts =
        MeshTest_Shell("/usr/bin/python3 -c \"import meshio; m = meshio.read('" + back +
                       "'); print(len(m.points), sum(len(c.data) for c in m.cells if c.type == 'hexahedron'))\"");
    EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')), "125 64\n") << "gmsh's copy read by meshio";
}

}  // namespace
