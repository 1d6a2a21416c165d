// Mesh Control > Mesh Points on Surface headless from a program file on a face of a solid cylinder
// made in the program: the mesh point lies off the face (outside the cylinder), and meshing the
// face puts a node where the point projects onto the face, with every node still on the face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(MeshHardPointsProgram, AMeshPointOffASolidFaceIsProjectedOntoIt)
{
    TempFolder dir;
    // Point 101 at radius 1.3, 45 degrees round and half way up: it projects onto the first face
    // of the cylinder of radius 1 at (r, r, 1), r = sqrt(2) / 2.
    ASSERT_EQ(BuildModelFromText("title \"Cylinder\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 PLATE 1 0.1\n"
                                 "point 101 0.91923881554251186 0.91923881554251186 1\n",
                                 dir.File("cyl.mod")),
              "");
    std::ofstream(dir.File("hard.prg")) << "#DELAY(1)\n{ESP}<@14003><SP><@10501>1<@10503>2<OK>\n"
                                           "{SMD}<@10501>0.25<@10502>1<OK>\n"
                                           "{SMM}<@11701>1<OK><OK><@11701>101<@11702>101<OK>\n"
                                           "{SGF}<@11701>1<@11702>1<OK><@19507>1<OK>\n{FS}\n#ECHO(mesh done)\n";
    const TarkoRun run = RunTarko(dir.path, {"cyl.mod", "-P", "hard.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("mesh done"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Unable to insert all hardpoints"), std::string::npos) << run.out;

    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "cyl.mod", "--entities"});
    std::istringstream lines(dump.out);
    const double r = std::sqrt(0.5);
    int nodes = 0, atPoint = 0, offFace = 0;
    for (std::string line; std::getline(lines, line);) {
        long id = 0;
        double x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), "node %ld %lf %lf %lf", &id, &x, &y, &z) != 4) continue;
        ++nodes;
        if (std::fabs(std::hypot(x, y) - 1) > 1e-9) ++offFace;
        if (std::fabs(x - r) < 1e-9 && std::fabs(y - r) < 1e-9 && std::fabs(z - 1) < 1e-9) ++atPoint;
    }
    EXPECT_GT(nodes, 20) << dump.out;
    EXPECT_EQ(offFace, 0) << dump.out;
    EXPECT_EQ(atPoint, 1) << dump.out;
}
