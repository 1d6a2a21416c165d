// enginetool end to end: a block made, read through the engine, saved as a part file, its boundary
// representation meshed by gmsh and measured by meshio.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

std::string RunCommand(const std::string& cmd, int* status)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *status = pclose(p);
    return out;
}

TEST(EngineTool, BlockReportsItsRecordsAndMeshesToItsVolume)
{
    char tmpl[] = "/tmp/enginetoolXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string tool = std::string(TARKO_ENGINETOOL) + " " + TARKO_PARAENGINE;
    int status = 0;
    std::string out =
        RunCommand(tool + " block 10 20 30 --report --save " + dir + "/b.x_t --brep " + dir + "/b.brep", &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("\npoints 24 curves 12 surfaces 6 solids 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("solid 1 block\n"), std::string::npos);
    out = RunCommand(tool + " --load " + dir + "/b.x_t --list", &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("curve 1 1 2\n"), std::string::npos) << out;  // IDs kept with the part

    if (system("command -v gmsh > /dev/null") != 0) GTEST_SKIP() << "gmsh is not installed";
    out = RunCommand("gmsh -3 " + dir + "/b.brep -o " + dir + "/b.msh -format msh4 2>&1", &status);
    ASSERT_EQ(status, 0) << out;
    const std::string py =
        "/usr/bin/python3 -c \"import meshio, numpy as np\n"
        "m = meshio.read('" +
        dir +
        "/b.msh'); p = m.points; v = 0.0\n"
        "for c in m.cells:\n"
        "    if c.type == 'tetra':\n"
        "        t = p[c.data]\n"
        "        v += np.abs(np.einsum('ij,ij->i', t[:,1]-t[:,0], np.cross(t[:,2]-t[:,0], t[:,3]-t[:,0]))).sum() / 6\n"
        "print(repr(v))\"";
    out = RunCommand(py, &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NEAR(std::atof(out.c_str()), 6000.0, 6000.0 * 1e-3) << out;
    EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

// The operations outside judges drive, on shapes gmsh wrote as kernel shape files, in both engines
// alike: each prints the volume, area and counts of its result, which gmsh's figures (or closed
// forms) judge.
TEST(EngineTool, WrapBooleansFilletAndMidSurfacesInBothEngines)
{
    char tmpl[] = "/tmp/enginetoolXXXXXX";
    const std::string dir = mkdtemp(tmpl);
    int status = 0;
    std::string out = RunCommand(
        "cd " + dir +
            " && /usr/bin/python3 -c \"import gmsh\n"
            "gmsh.initialize(); gmsh.option.setNumber('General.Terminal', 0); o = gmsh.model.occ\n"
            "o.addBox(0, 0, 0, 10, 10, 10); o.synchronize(); gmsh.write('a.brep'); gmsh.clear()\n"
            "o.addBox(5, 5, 5, 10, 10, 10); o.synchronize(); gmsh.write('b.brep'); gmsh.clear()\n"
            "o.addBox(0, 0, 0, 100, 50, 2); o.synchronize(); gmsh.write('plate.brep'); gmsh.clear()\n"
            "o.addBox(-1, -1, 3, 12, 12, 2); o.synchronize(); gmsh.write('slab.brep'); gmsh.clear()\n"
            "b = o.addBox(0, 0, 0, 40, 30, 10); o.cut([(3, b)], [(3, o.addCylinder(20, 15, -1, 0, 0, 12, 5))])\n"
            "o.synchronize(); gmsh.write('hole.brep'); gmsh.finalize()\" 2>&1",
        &status);
    ASSERT_EQ(status, 0) << out;
    std::FILE* bad = std::fopen((dir + "/bad.brep").c_str(), "w");
    ASSERT_NE(bad, nullptr);
    std::fputs("CASCADE Topology V1\nLocations 2000000000\n", bad);
    std::fclose(bad);
    const double pi = 3.14159265358979;
    const struct {
        const char* args;
        const char* line;  // the line printed, up to the area
        double volume, area;
    } CASES[] = {
        // The hole's cylinder is split at its seam: 8 faces where gmsh counts 7.
        {"--wrap hole.brep", "faces 8 edges 18 vertices 12", 12000 - 250 * pi, 3800 - 50 * pi + 100 * pi},
        {"boolean union a.brep b.brep", "faces 12 edges 30 vertices 20", 1875, 1050},
        {"boolean subtract a.brep b.brep", "faces 9 edges 21 vertices 14", 875, 600},
        {"boolean intersect a.brep b.brep", "faces 6 edges 12 vertices 8", 125, 150},
        // One edge of the 10 mm cube rounded with radius 1.
        {"fillet a.brep 1 1", "faces 7 edges 15 vertices 10", 1000 - (1 - pi / 4) * 10,
         600 - 2 * 10 - 2 * (1 - pi / 4) + pi / 2 * 10},
        {"mid plate.brep 3", "faces 6 edges 12 vertices 8", 10000, 10600},
    };
    for (const char* engine : {TARKO_PARAENGINE, TARKO_ACISENGINE}) {
        const std::string tool = "cd " + dir + " && " + TARKO_ENGINETOOL + " " + engine + " ";
        for (const auto& c : CASES) {
            SCOPED_TRACE(std::string(engine) + " " + c.args);
            out = RunCommand(tool + c.args + " 2>&1", &status);
            ASSERT_EQ(status, 0) << out;
            const size_t at = out.find("volume ");
            ASSERT_NE(at, std::string::npos) << out;
            double volume = 0, area = 0;
            ASSERT_EQ(std::sscanf(out.c_str() + at, "volume %lf area %lf", &volume, &area), 2) << out;
            EXPECT_NEAR(volume, c.volume, 1e-6 * c.volume) << out;
            EXPECT_NEAR(area, c.area, 1e-6 * c.area) << out;
            EXPECT_NE(out.find(c.line), std::string::npos) << out;
        }
        EXPECT_NE(RunCommand(tool + "mid plate.brep 3 2>&1", &status).find("mid-sheets 1"), std::string::npos);
        {
            // A slab through the cube leaves two lumps, of 300 and 500: both are printed, and both
            // are saved (the part file, read back by the first engine, holds two solids; the second
            // engine opens a part file's first body only).
            out = RunCommand(tool + "boolean subtract a.brep slab.brep --save lumps.part 2>&1", &status);
            EXPECT_EQ(status, 0) << out;
            std::vector<double> volumes;
            for (size_t at = out.find("volume "); at != std::string::npos; at = out.find("volume ", at + 1))
                volumes.push_back(std::atof(out.c_str() + at + 7));
            std::sort(volumes.begin(), volumes.end());
            ASSERT_EQ(volumes.size(), 2u) << out;
            EXPECT_NEAR(volumes[0], 300, 1e-6) << out;
            EXPECT_NEAR(volumes[1], 500, 1e-6) << out;
            EXPECT_NE(out.find("lumps 2"), std::string::npos) << out;
            out = RunCommand("cd " + dir + " && " + TARKO_ENGINETOOL + " " + TARKO_PARAENGINE + " --load lumps.part 2>&1",
                             &status);
            EXPECT_EQ(status, 0) << out;
            EXPECT_NE(out.find(" solids 2"), std::string::npos) << out;
        }
        // A broken shape file, an edge the body has not and an unknown operation are refused.
        EXPECT_NE(RunCommand(tool + "--wrap bad.brep 2>&1", &status).find("is not a kernel shape file"),
                  std::string::npos);
        EXPECT_NE(status, 0);
        RunCommand(tool + "fillet a.brep 1 13 2>&1", &status);
        EXPECT_NE(status, 0);
        RunCommand(tool + "boolean merge a.brep b.brep 2>&1", &status);
        EXPECT_NE(status, 0);
    }
    EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
}

}  // namespace
