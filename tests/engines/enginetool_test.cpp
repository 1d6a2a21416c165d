// enginetool end to end: a block made, read through the engine, saved as a part file, its boundary
// representation meshed by gmsh and measured by meshio.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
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

}  // namespace
