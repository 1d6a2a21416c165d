// Nodes on the edges the first engine cuts into closed faces when it reads a STEP file: a sphere
// and a torus off the origin, written by gmsh's OpenCASCADE kernel, tet-meshed from a program file
// with their face meshes kept; every node of the face triangles lies on the analytic surface
// within a millionth of the solid's size. The cuts' curves were approximations at the kernel's
// tolerance, and the nodes meshed on them lay up to 2.3e-3 off a sphere of radius 10.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "tests/mesh/tet_program.h"

namespace {

const char* const SEAM_SOLIDS = R"(import sys, gmsh
gmsh.initialize()
gmsh.option.setNumber("General.Terminal", 0)
occ = gmsh.model.occ
gmsh.model.add("sphere")
occ.addSphere(3, -2, 5, 10)
occ.synchronize()
gmsh.write(sys.argv[1] + "/sphere.step")
gmsh.model.add("torus")
occ.addTorus(-4, 1, 2, 10, 3)
occ.synchronize()
gmsh.write(sys.argv[1] + "/torus.step")
gmsh.finalize()
)";

struct SeamSolid {
    const char* name;
    const char* size;
    double centre[3];
    double radius, tube;  // a sphere's radius; a torus's radii (tube 0 for a sphere)
};

double OffSurface(const SeamSolid& s, const NodeRecord& n)
{
    const double x = n.x - s.centre[0], y = n.y - s.centre[1], z = n.z - s.centre[2];
    if (s.tube == 0) return std::fabs(std::sqrt(x * x + y * y + z * z) - s.radius);
    return std::fabs(std::hypot(std::hypot(x, y) - s.radius, z) - s.tube);
}

}  // namespace

TEST(StepSeamProgram, NodesOnTheCutsOfClosedFacesLieOnTheSurface)
{
    const SeamSolid solids[] = {{"sphere", "2", {3, -2, 5}, 10, 0}, {"torus", "1.5", {-4, 1, 2}, 10, 3}};
    for (const SeamSolid& s : solids) {
        TempFolder dir;
        std::ofstream(dir.File("seam.py")) << SEAM_SOLIDS;
        ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {dir.File("seam.py"), dir.path}).status, 0);
        MeshSnapshot m;
        ASSERT_EQ(TetProgram_Mesh(dir, std::string("{FIG}") + s.name + ".step<OK><@10002>1000<OK>#OPT(Y)\n", s.size,
                                  "<@13008><OFF>", &m),
                  "")
            << s.name;
        std::set<int32_t> onFaces;
        for (const auto& [id, e] : m.elements)
            if (e.topology == TOPO_TRIA3)
                for (int k = 0; k < 3; k++) onFaces.insert(e.node[k]);
        ASSERT_GT(onFaces.size(), 100u) << s.name;
        double worst = 0;
        for (int32_t n : onFaces) worst = std::max(worst, OffSurface(s, m.nodes.at(n)));
        const double size = 2 * (s.radius + s.tube);
        EXPECT_LT(worst, 1e-6 * size) << s.name << ": " << onFaces.size() << " face nodes";
    }
}
