// geomtool on models of solids: a block and a cylinder that gmsh's OpenCASCADE kernel made, read
// in the B-rep form of IGES by the program's own reader, are sampled on the solid engine's
// geometry: every node of every edge lies on the kernel's solid and every node of each
// face's grid on that face of the kernel's (inside its edges), within 1e-9 of the size. A model without
// curves writes nothing and ends 1. The tool refused every face and edge of a solid ("the solid
// engine holds it"), and sampled a model of solids' curves to an empty mesh with status 0.
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <IGESControl_Controller.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tests/frontends/xchg/xchg_kit_iges.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string SAMPLING_BIN = TARKO_BINARY_DIR;

// The nodes of a gmsh 2.2 mesh file; empty when it cannot be read.
std::vector<gp_Pnt> MeshNodes(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::vector<gp_Pnt> nodes;
    while (std::getline(in, line) && line != "$Nodes") {
    }
    size_t n = 0;
    if (!(in >> n)) return {};
    for (size_t k = 0; k < n; k++) {
        int id = 0;
        double x = 0, y = 0, z = 0;
        if (!(in >> id >> x >> y >> z)) return {};
        nodes.emplace_back(x, y, z);
    }
    return nodes;
}

// The largest distance of the nodes from the kernel's solid (its boundary: an edge the program
// adds where it splits a face at its seam lies on that face).
double OffSolid(const TopoDS_Shape& kernel, const std::vector<gp_Pnt>& nodes)
{
    double worst = 0.0;
    for (const gp_Pnt& p : nodes) {
        BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Shape(), kernel);
        worst = std::max(worst, d.IsDone() ? d.Value() : std::numeric_limits<double>::max());
    }
    return worst;
}

// The smallest over the kernel's faces of the largest distance of the nodes from the face itself
// (inside its edges, not only on its surface): the grid lies on one face.
double OffFaces(const TopoDS_Shape& kernel, const std::vector<gp_Pnt>& nodes)
{
    double best = std::numeric_limits<double>::max();
    for (TopExp_Explorer f(kernel, TopAbs_FACE); f.More(); f.Next()) {
        double worst = 0.0;
        for (const gp_Pnt& p : nodes) {
            BRepExtrema_DistShapeShape d(BRepBuilderAPI_MakeVertex(p).Shape(), f.Current());
            worst = std::max(worst, d.IsDone() ? d.Value() : std::numeric_limits<double>::max());
        }
        best = std::min(best, worst);
    }
    return best;
}
}  // namespace

TEST(SolidSampling, FacesAndEdgesOfSolidsSampleOnTheKernelsGeometry)
{
    IGESControl_Controller::Init();
    const struct {
        const char* name;
        const char* geo;
        int faces;
    } CASES[] = {{"block", "Box(1) = {0, 0, 0, 40, 30, 10};\n", 6},
                 {"cylinder", "Cylinder(1) = {7, -3, 2, 0, 0, 20, 5};\n", 3}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string name = c.name;
        std::ofstream(dir.File(name + ".geo")) << "SetFactory(\"OpenCASCADE\");\n" << c.geo;
        ASSERT_EQ(RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-0", name + ".geo", "-o", name + ".brep"}).status, 0);
        ASSERT_TRUE(XchgWriteKitIges(dir.File(name + ".brep"), dir.File(name + ".igs"), 1));
        ASSERT_EQ(BuildModelFromText("title \"Sampled\"\n", dir.File("m.mod")), "");
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIG}" << name
                                            << ".igs<OK><@13003><ON><OK>#OPT(OK)#OPT(OK)\n{FS}\n";
        const TarkoRun read = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
        ASSERT_EQ(read.status, 0) << read.out << read.err;
        TopoDS_Shape kernel;
        BRep_Builder b;
        ASSERT_TRUE(BRepTools::Read(kernel, dir.File(name + ".brep").c_str(), b));
        constexpr double SIZE = 50.0;

        const TarkoRun curves =
            RunBuiltProgram(SAMPLING_BIN + "/tools/geomtool", dir.path, {"sample", "m.mod", "curves", "8", "c.msh"});
        ASSERT_EQ(curves.status, 0) << curves.out << curves.err;
        const std::vector<gp_Pnt> edgeNodes = MeshNodes(dir.File("c.msh"));
        EXPECT_GT(edgeNodes.size(), 16u);
        EXPECT_LE(OffSolid(kernel, edgeNodes), 1e-9 * SIZE);

        // The solid's faces are the model's surfaces (a face split at its seam is two).
        int sampled = 0;
        for (int id = 1; id <= 20; id++) {
            const std::string out = "f" + std::to_string(id) + ".msh";
            const TarkoRun face = RunBuiltProgram(SAMPLING_BIN + "/tools/geomtool", dir.path,
                                                  {"sample", "m.mod", "surface", std::to_string(id), "6", out});
            if (face.status != 0) continue;
            sampled++;
            const std::vector<gp_Pnt> grid = MeshNodes(dir.File(out));
            // A block's faces fill their parameter boxes; a cylinder's caps are discs in theirs,
            // whose corners are no part of the face and are left out.
            ASSERT_GT(grid.size(), 0u) << id;
            if (name == "block") EXPECT_EQ(grid.size(), 49u) << id;
            EXPECT_LE(OffFaces(kernel, grid), 1e-9 * SIZE) << "surface " << id;
        }
        EXPECT_GE(sampled, c.faces);
    }
}

// Curves of nothing: no file, and a status that says so (2, as every program that said why it failed).
TEST(SolidSampling, NothingToSampleWritesNothingAndEndsTwo)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Empty\"\npoint 1 0 0 0\n", dir.File("m.mod")), "");
    const TarkoRun run =
        RunBuiltProgram(SAMPLING_BIN + "/tools/geomtool", dir.path, {"sample", "m.mod", "curves", "4", "c.msh"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("no curve to sample"), std::string::npos) << run.err;
    EXPECT_FALSE(std::ifstream(dir.File("c.msh")).good());
}
