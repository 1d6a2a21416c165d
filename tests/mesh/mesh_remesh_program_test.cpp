// AutoRemesh end to end: a closed box whose sides carry long thin quads is given its regions and
// remeshed headless from the menu rows (the size and dialog 175 answered by the program file);
// the saved shell is still closed, and meshqa finds a better smallest angle than in the split
// original.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/remesh_face_record.h"
#include "mesh/mesh_remesh_regions.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Filled by BoxText as it writes the fixture text. Ids start at 1 on each call, so a second call
// overwrites the same entries with equal values.
MeshSnapshot g_before;  // the box as generated

// Box [0,2]^3 divided 8, 2 and 2 times along x, y and z: long thin quads on four sides, normals
// outward, the sides meeting node to node. Returns the fixture text.
std::string BoxText(int32_t* elements)
{
    // Nodes are found again by position, so sides that meet along a box edge use the same ids
    // there. Without this the six sides would be separate sheets and the shell would not be
    // closed.
    std::map<std::array<long, 3>, int32_t> ids;
    std::ostringstream nodes, elems;
    auto node = [&](const double p[3]) {
        // Positions are rounded to thousandths to make a key that does not depend on how a
        // coordinate was computed. The closest nodes are 0.25 apart, or 250 units, so different
        // nodes never share a key.
        const std::array<long, 3> key = {std::lround(p[0] * 1000), std::lround(p[1] * 1000), std::lround(p[2] * 1000)};
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        const int32_t id = static_cast<int32_t>(ids.size()) + 1;
        ids[key] = id;
        NodeRecord rec{};
        rec.x = p[0];
        rec.y = p[1];
        rec.z = p[2];
        g_before.nodes[id] = rec;
        nodes << "node " << id << " " << p[0] << " " << p[1] << " " << p[2] << "\n";
        return id;
    };
    // Each side is an origin and two edge vectors u and v, ordered so that u x v points out of the
    // box. For the first side, (0,2,0) x (2,0,0) = (0,0,-4), which is outward at z = 0.
    const double sides[6][3][3] = {
        {{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}, {{0, 0, 2}, {2, 0, 0}, {0, 2, 0}}, {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}},
        {{0, 2, 0}, {0, 0, 2}, {2, 0, 0}}, {{0, 0, 0}, {0, 0, 2}, {0, 2, 0}}, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}},
    };
    // Divisions go with the axis and not with the side, so two sides that meet divide their common
    // edge alike. Four sides get 8 * 2 quads of 0.25 by 1 and the two end sides get 2 * 2 squares,
    // 72 in all.
    const int32_t divisions[3] = {8, 2, 2};
    auto axis = [](const double* v) { return v[0] != 0 ? 0 : v[1] != 0 ? 1 : 2; };
    int32_t e = 0;
    for (const auto& s : sides) {
        const int32_t nu = divisions[axis(s[1])], nv = divisions[axis(s[2])];
        for (int32_t j = 0; j < nv; j++)
            for (int32_t i = 0; i < nu; i++) {
                int32_t c[4];
                // Corner steps that go round the cell, so the quad's normal follows u x v.
                const int32_t di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
                for (int32_t k = 0; k < 4; k++) {
                    double p[3];
                    for (int32_t d = 0; d < 3; d++)
                        p[d] = s[0][d] + s[1][d] * (i + di[k]) / nu + s[2][d] * (j + dj[k]) / nv;
                    c[k] = node(p);
                }
                ElementRecord rec{};
                rec.topology = TOPO_QUAD4;
                for (int32_t k = 0; k < 4; k++) rec.node[k] = c[k];
                // Stored under e + 1 because e is raised in the next statement; the snapshot and
                // the text must give an element the same id.
                g_before.elements[e + 1] = rec;
                elems << "element " << ++e << " PLATE Quad4 1 " << c[0] << " " << c[1] << " " << c[2] << " " << c[3]
                      << "\n";
            }
    }
    *elements = e;
    return "title \"Shell\"\nmaterial 1 E=2e11 nu=0.3\nproperty 1 PLATE 1 0.1\n" + nodes.str() + elems.str();
}

// Triangles and quads (quads split along 0-2 for the angle check) as a format-2 file.
void MeshRemeshProgramWriteMsh2(const MeshSnapshot& m, const std::string& path)
{
    std::ofstream f(path);
    f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << m.nodes.size() << "\n";
    for (const auto& [id, n] : m.nodes) f << id << " " << n.x << " " << n.y << " " << n.z << "\n";
    // Triangles are collected first because the file states their number ahead of the list. They
    // are numbered afresh from 1, so the tags in the file are not model ids.
    std::vector<std::array<int32_t, 3>> tris;
    for (const auto& [id, e] : m.elements) {
        tris.push_back({e.node[0], e.node[1], e.node[2]});
        // A quad of 0.25 by 1 splits into two right triangles whose smallest angle is atan(0.25),
        // about 14 degrees. That is the figure the remeshed shell has to beat.
        if (e.topology == TOPO_QUAD4) tris.push_back({e.node[0], e.node[2], e.node[3]});
    }
    f << "$EndNodes\n$Elements\n" << tris.size() << "\n";
    for (size_t k = 0; k < tris.size(); k++)
        f << k + 1 << " 2 2 0 1 " << tris[k][0] << " " << tris[k][1] << " " << tris[k][2] << "\n";
    f << "$EndElements\n";
}

// Returns -1 when the figure is missing, which no real angle can equal. The 10 skipped characters
// are the length of the key.
double MinAngle(const std::string& meshqaOut)
{
    const size_t at = meshqaOut.find("min_angle=");
    return at == std::string::npos ? -1.0 : std::stod(meshqaOut.substr(at + 10));
}

// Edges used by exactly one element: none in a closed shell.
int32_t FreeEdges(const MeshSnapshot& m)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> uses;
    for (const auto& [id, e] : m.elements) {
        const int32_t n = e.topology == TOPO_QUAD4 ? 4 : 3;
        for (int32_t k = 0; k < n; k++) {
            const int32_t a = e.node[k], b = e.node[(k + 1) % n];
            // The smaller id goes first, so the two neighbours of an edge, which run along it in
            // opposite directions, count on the same entry.
            uses[{std::min(a, b), std::max(a, b)}]++;
        }
    }
    int32_t free = 0;
    for (const auto& [edge, count] : uses) free += count == 1;
    return free;
}

TEST(AutoRemeshProgram, BoxShellRemeshedStaysClosedWithBetterAngles)
{
    TempFolder dir;
    int32_t elements = 0;
    // BoxText runs here and sets both g_before and the element count, so this has to come before
    // the checks and the program text below. An empty string means the model was built.
    ASSERT_EQ(BuildModelFromText(BoxText(&elements), dir.File("shell.mod")), "");
    MeshRemeshProgramWriteMsh2(g_before, dir.File("before.msh"));
    // Checks the generator itself: if the box were open to begin with, the closed-shell check
    // after remeshing would say nothing.
    ASSERT_EQ(FreeEdges(g_before), 0);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the child process reads it.
    std::ofstream(dir.File("autoremesh.prg"))
        << "$ autoremesh\n{SHB}<@11701>1<@11702>" << elements << "<OK><@11001>15<OK>#OPT(Y)\n"
        << "{SHM}<@11001>0.5<OK><@19507>1<OK>\n{FS}\n#ECHO(autoremesh done)\n";
    const TarkoRun run = RunTarko(dir.path, {"shell.mod", "-P", "autoremesh.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Found 6 Mesh Region(s)..."), std::string::npos) << run.out;
    // The run took place in a child process, so this process has to register the record sizes
    // itself before it opens the saved model.
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("shell.mod").c_str(), &s));
    // Copies all nodes and elements out of the model, which lets the database be reset before the
    // checks, where a failure no longer leaves it open.
    const MeshSnapshot after = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    EXPECT_EQ(FreeEdges(after), 0);
    for (const auto& [id, e] : after.elements) EXPECT_EQ(e.topology, TOPO_TRIA3);
    MeshRemeshProgramWriteMsh2(after, dir.File("after.msh"));

    const std::string meshqa = std::string(TARKO_BINARY_DIR) + "/tools/meshqa ";
    const double oldAngle = MinAngle(MeshTest_Shell(meshqa + dir.File("before.msh")));
    const double newAngle = MinAngle(MeshTest_Shell(meshqa + dir.File("after.msh")));
    // Guards the comparison below: with a missing figure the old angle would be -1, and any result
    // would look like an improvement.
    EXPECT_GT(oldAngle, 0.0);
    EXPECT_GT(newAngle, oldAngle) << oldAngle << " -> " << newAngle;
    // gmsh reads the remeshed shell.
    const std::string back = MeshTest_Shell("gmsh " + dir.File("after.msh") + " -0 -format msh2 -o " +
                                            dir.File("back.msh") + " >/dev/null 2>&1 && echo read");
    // The word is echoed only if gmsh exits with success, and gmsh's own output is discarded, so
    // it cannot come from anywhere else.
    EXPECT_NE(back.find("read"), std::string::npos);
}

// The face table built by one run is saved with the model and reads back whole.
TEST(AutoRemeshProgram, FaceTableSurvivesSaveAndReopen)
{
    TempFolder dir;
    int32_t elements = 0;
    ASSERT_EQ(BuildModelFromText(BoxText(&elements), dir.File("faces.mod")), "");
    // Stops after the regions are found. Meshing them empties the face table, so the program must
    // save before that step for there to be a table to read.
    std::ofstream(dir.File("faces.prg")) << "$ regions\n{SHB}<@11701>1<@11702>" << elements
                                         << "<OK><@11001>15<OK>#OPT(Y)\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"faces.mod", "-P", "faces.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("faces.mod").c_str(), &s));
    int32_t faces = 0;
    for (int32_t id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); Id_IsValid(id);
         id = Db_NextId(0, DBT_REMESH_FACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, id + 1, 1))
        faces++;
    // Reads the open model, so it has to run before the reset. Zero means no bad record; otherwise
    // the result is the id of one.
    const int32_t bad = Remesh_CheckFaceTable();
    ModelDirect_Reset();
    Cfb_Reset();
    // One face record per triangle: 72 quads give 144.
    EXPECT_EQ(faces, 2 * elements) << "every quad split in two";
    EXPECT_EQ(bad, 0);
}

}  // namespace
