// Parabolic surface and swept meshes with their midside nodes on the geometry, from program files:
// solids gmsh's OpenCASCADE kernel wrote (a sphere and a torus off the origin, a cylinder, a
// capsule, a block with a hole) meshed in six-node triangles and eight-node quadrilaterals on their faces, swept
// into 20-node bricks and 15-node wedges by HexMesh Solids and between a cylinder's face meshes by
// HexMesh from Elements, with the midside nodes moved onto the surfaces; each mesh is read back
// from the saved model and judged against the exact solid (tests/mesh/parabolic_on_geometry.py):
// the largest distance of a midside node on the boundary from it, the bend of those edges, and the
// area or volume of the quadratic mesh against the kernel's. With the distortion limit, converted
// elements left every midside node that would bend its edge too far on its chord; the sweep
// between face meshes left them all there (112 of 384 up to 0.19 off, the volume 2.6 % short).
// The limit holds every bend, out onto a swept cylinder's convex side as into a hole's concave
// face, as it does on the faces' own meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string PARABOLIC_SCRIPT = std::string(TARKO_SOURCE_DIR) + "/tests/mesh/parabolic_on_geometry.py";

struct ParabolicJudged {
    int midside = 0, off = 0;
    double largest = -1, bend = -1, offLeast = -1, offMost = -1, measure = 0, kernel = 0;
    std::string kinds;  // topology:count ...
    std::string said;   // what the run printed
};

// Imports shape.step into a new model with a parabolic plate (1), a parabolic solid (2), a
// linear plate (3) and a linear solid (4) property, runs
// mesh (the program lines that mesh it), saves, and judges the saved mesh; an empty string, or
// what went wrong.
std::string MeshAndJudge(const TempFolder& shapes, const std::string& shape, const std::string& mesh,
                         ParabolicJudged* j)
{
    TempFolder dir;
    std::filesystem::copy_file(shapes.File(shape + ".step"), dir.File(shape + ".step"));
    const std::string made = BuildModelFromText("title \"Parabolic\"\nmaterial 1 E=200000 nu=0.3\n"
                                                "property 1 PLATE_PARABOLIC 1 1.0\nproperty 2 SOLID_PARABOLIC 1\nproperty 3 PLATE 1 1.0\n"
                                                "property 4 SOLID 1\n",
                                                dir.File("m.mod"));
    if (!made.empty()) return made;
    std::ofstream(dir.File("mesh.prg")) << "#DELAY(1)\n{FIG}" << shape << ".step<OK><@10002>1000<OK>#OPT(Y)\n"
                                        << mesh << "{FS}\n#ECHO(meshed)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "mesh.prg"});
    if (run.status != 0 || run.out.find("meshed") == std::string::npos)
        return "exit " + std::to_string(run.status) + ": " + run.out + run.err;
    if (run.out.find("Moving Midside Nodes Onto Surfaces...") == std::string::npos &&
        mesh.find("<@12004><PUSH><@13011><ON>") != std::string::npos)
        return "no midside nodes moved: " + run.out;
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Open(dir.File("m.mod").c_str(), &settings)) return "the meshed model does not open";
    const MeshSnapshot m = MeshTest_Read();
    ModelDirect_Reset();
    Cfb_Reset();
    {
        std::ofstream out(dir.File("mesh.txt"));
        out.precision(17);
        for (const auto& [id, n] : m.nodes) out << "N " << id << ' ' << n.x << ' ' << n.y << ' ' << n.z << '\n';
        for (const auto& [id, e] : m.elements) {
            out << "E " << int(e.topology);
            for (int32_t n : e.node) out << ' ' << n;
            out << '\n';
        }
    }
    const TarkoRun judged = RunBuiltProgram("/usr/bin/python3", dir.path,
                                            {PARABOLIC_SCRIPT, "judge", shape, dir.File(shape + ".step"), dir.File("mesh.txt")});
    if (judged.status != 0) return "judge: " + judged.err;
    if (std::sscanf(judged.out.c_str(), "midside %d max %lf bend %lf off %d bent %lf to %lf measure %lf kernel %lf",
                    &j->midside, &j->largest, &j->bend, &j->off, &j->offLeast, &j->offMost, &j->measure,
                    &j->kernel) != 8)
        return "judge: " + judged.out;
    const size_t kinds = judged.out.find(" kinds ");
    if (kinds != std::string::npos) j->kinds = judged.out.substr(kinds + 7);
    j->said = run.out;
    std::printf("%s: %s", shape.c_str(), judged.out.c_str());
    return "";
}

}  // namespace

TEST(ParabolicOnGeometryProgram, BoundaryMidsideNodesLieOnTheFacesAndCurves)
{
    TempFolder shapes;
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", shapes.path, {PARABOLIC_SCRIPT, "make", shapes.path}).status, 0);
    // Surface meshes of every face of the solid (dialog 175: shape, midside nodes on geometry,
    // limit and angle), swept meshes with midside nodes (dialog 295, then 284: midside nodes on
    // surfaces, limit and angle).
    auto surface = [](const char* size, const char* shape, const char* limit) {
        return std::string("{SMD}<@10501>") + size + "<OK>\n{SGF}<@11701>1<@11702>999<OK><@19507>1" + shape +
               "<@13010><ON>" + limit + "<OK>\n";
    };
    auto swept = [](const char* size, const char* limit) {
        return std::string("{SMD}<@10501>") + size + "<@10502>1<OK>\n{~1384}<@19507>2<@13001><ON><@12004><PUSH>" +
               "<@13011><ON>" + limit + "<OK><OK>\n";
    };
    const char* const TRIA = "<@14001><SP>";
    const char* const QUAD = "<@14002><SP>";
    const struct {
        const char* what;
        const char* shape;
        std::string mesh;
        double size;   // of the elements
        double limit;  // the distortion limit in degrees, 0 for none
        const char* kinds;  // the topologies the mesh must hold ("12:" Brick20), space-separated
        bool held;          // the limit keeps some midside nodes off the geometry
    } CASES[] = {
        {"sphere in Tria6", "sphere", surface("3", TRIA, "<@13011><OFF>"), 3, 0, "3:", false},
        {"cylinder in Quad8", "cylinder", surface("4", QUAD, "<@13011><OFF>"), 4, 0, "5:", false},
        {"capsule in Tria6", "capsule", surface("2", TRIA, "<@13011><OFF>"), 2, 0, "3:", false},
        {"capsule in Quad8", "capsule", surface("2", QUAD, "<@13011><OFF>"), 2, 0, "5:", false},
        {"torus in Tria6", "torus", surface("1.5", TRIA, "<@13011><OFF>"), 1.5, 0, "3:", false},
        // Meshed in Tria3, then Modify, Update Elements, Order: parabolic, with midside nodes,
        // moved to the geometry.
        {"sphere's Tria3 made Tria6", "sphere",
         "{SMD}<@10501>3<OK>\n{SGF}<@11701>1<@11702>999<OK><@19507>3" + std::string(TRIA) +
             "<@13010><OFF><OK>\n{~1506}#OPT(Y)#OPT(Y)<@11701>1<@11702>99999<OK>#OPT(Y)\n",
         3, 0, "3:", false},
        {"holed block in Brick20", "holed", swept("4", "<@13010><OFF>"), 4, 0, "12:", false},
        {"cylinder in Brick20 and Wedge15", "cylinder", swept("4.5", "<@13010><OFF>"), 4.5, 0, "11: 12:", false},
        // Swept in Brick8 and Wedge6, then Modify, Update Elements, Order: parabolic, with midside
        // nodes, moved to the geometry.
        {"cylinder's Brick8 and Wedge6 made Brick20 and Wedge15", "cylinder",
         "{SMD}<@10501>4.5<@10502>1<OK>\n{~1384}<@19507>4<@13001><OFF><OK>\n"
         "{~1506}#OPT(Y)#OPT(Y)<@11701>1<@11702>99999<OK>#OPT(Y)\n",
         4.5, 0, "11: 12:", false},
        // The faces meshed in Quad4 (base, 161 to 192; top and side, 1 to 160), then swept
        // between those meshes.
        {"cylinder's face meshes in Brick20", "cylinder",
         "{SMD}<@10501>4<OK>\n{SGF}<@11701>1<@11702>999<OK><@19507>3" + std::string(QUAD) +
             "<@13010><OFF><OK>\n{~1385}<@11701>161<@11702>192<OK><@11701>1<@11702>160<OK>#OPT(Y)<@19507>2"
             "<@13001><ON><@12004><PUSH><@13011><ON><@13010><OFF><OK><OK>\n",
         4, 0, "12:", false},
        // Edges that would bend by more than the limit bend by the limit, their midside nodes
        // part of the way to the surface, outwards (the cylinder's side) as inwards (the hole).
        {"capsule at 8 in Tria6, limit 10", "capsule", surface("8", TRIA, "<@13011><ON><@10505>10"), 8, 10, "3:", true},
        {"cylinder at 7 in Brick20, limit 10", "cylinder", swept("7", "<@13010><ON><@10502>10"), 7, 10, "12:", true},
        {"holed block at 8 in Brick20, limit 10", "holed", swept("8", "<@13010><ON><@10502>10"), 8, 10, "12:", true},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        ParabolicJudged j;
        ASSERT_EQ(MeshAndJudge(shapes, c.shape, c.mesh, &j), "");
        std::istringstream kinds(c.kinds);
        for (std::string kind; kinds >> kind;) EXPECT_NE((" " + j.kinds).find(" " + kind), std::string::npos) << j.kinds;
        EXPECT_GT(j.midside, 20);
        if (!c.held) {
            EXPECT_EQ(j.off, 0);
            EXPECT_LT(j.largest, 1e-6 * c.size);
            // The chords' midpoints give 1.1 % (the cylinder's face) to 2.2 % (the sphere's) less.
            EXPECT_NEAR(j.measure, j.kernel, 1e-3 * j.kernel);
        } else {
            EXPECT_GT(j.off, 0);
            EXPECT_LT(j.bend, c.limit + 1e-6);
            EXPECT_NEAR(j.offLeast, c.limit, 1e-6);
            EXPECT_NEAR(j.offMost, c.limit, 1e-6);
            if (j.kinds.find("12:") != std::string::npos) {
                // The volume the held nodes change is said where it passes half a percent, as the
                // kernel measures the mesh.
                const double change = 100.0 * (j.measure - j.kernel) / j.kernel;
                const std::string line = "Midside nodes left short of their faces: the mesh's elements hold ";
                const size_t at = j.said.find(line);
                if (std::fabs(change) <= 0.45) {
                    EXPECT_EQ(at, std::string::npos) << j.said;
                } else {
                    ASSERT_NE(at, std::string::npos) << j.said;
                    double figure = 0;
                    char word[8] = "";
                    ASSERT_EQ(std::sscanf(j.said.c_str() + at + line.size(), "%lf %% %7s", &figure, word), 2);
                    EXPECT_NEAR(change < 0 ? -figure : figure, change, 0.05) << j.said;
                    EXPECT_STREQ(word, change < 0 ? "less" : "more");
                }
            }
        }
    }
}
