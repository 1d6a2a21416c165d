// The planar mesher's tools end to end: meshdemo meshes a plate with a hole given as a .geo
// boundary by both roads, gmsh reads the mesh files and finds the same element count, and
// meshqa's figures agree with an independent recomputation from the file in python3; a program
// file smooths a distorted mesh made by meshdemo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/tarko_child.h"

namespace {

// Runs the built tools as child processes in a temporary folder and judges them by their exit
// status, their printed text and the files they leave. PlateGeo supplies the boundary that
// meshdemo turns into meshes. ElementCount and Field then pull single figures out of a mesh file
// and out of meshqa's output, to be set against what gmsh and python3 find in the same files. The
// steps of a test depend on each other through file names in that folder, so each child must have
// ended well before the next one starts.
std::string MeshdemoToolsTool(const char* name) { return std::string(TARKO_BINARY_DIR) + "/tools/" + name; }

// A 4 x 2 plate, 16 and 8 divisions, with a 1 x 1 square hole of 4 divisions a side.
std::string PlateGeo()
{
    std::ostringstream s;
    // The tag counter runs on across both rectangles, so no tag is used twice: the outer one takes
    // points 1 to 48, the hole 49 to 64.
    int p = 1;
    auto rect = [&](double x0, double y0, double x1, double y1, int nx, int ny, bool ccw, int loop) {
        std::vector<std::pair<double, double>> pts;
        // Each side gives its starting corner and leaves out its end, which the next side starts
        // with. No corner is written twice, and nx and ny divisions give 2 * (nx + ny) points.
        for (int i = 0; i < nx; i++) pts.push_back({x0 + (x1 - x0) * i / nx, y0});
        for (int i = 0; i < ny; i++) pts.push_back({x1, y0 + (y1 - y0) * i / ny});
        for (int i = 0; i < nx; i++) pts.push_back({x1 - (x1 - x0) * i / nx, y1});
        for (int i = 0; i < ny; i++) pts.push_back({x0, y1 - (y1 - y0) * i / ny});
        // The hole runs clockwise against the counter-clockwise outer loop, so the plate lies to
        // the left of both.
        if (!ccw) std::reverse(pts.begin(), pts.end());
        const int first = p;
        // The size 0.25 equals the point spacing on every side: 4 / 16, 2 / 8 and 1 / 4.
        for (auto& q : pts) s << "Point(" << p++ << ") = {" << q.first << ", " << q.second << ", 0, 0.25};\n";
        const int n = static_cast<int>(pts.size());
        // A line takes the tag of its first point. The remainder closes the loop: with first = 1
        // and n = 48 the last line joins 48 to 1, and the hole's last joins 64 to 49.
        for (int i = 0; i < n; i++)
            s << "Line(" << first + i << ") = {" << first + i << ", " << first + (i + 1) % n << "};\n";
        s << "Curve Loop(" << loop << ") = {";
        for (int i = 0; i < n; i++) s << (i ? ", " : "") << first + i;
        s << "};\n";
    };
    rect(0, 0, 4, 2, 16, 8, true, 1);
    rect(1.5, 0.5, 2.5, 1.5, 4, 4, false, 2);
    // Two nodes per curve means its end points only, so gmsh adds no nodes of its own along the
    // boundary.
    s << "Plane Surface(1) = {1, 2};\nTransfinite Curve{:} = 2;\n";
    return s.str();
}

// Reads word by word and takes the number after the section's heading. A file that is missing or
// has no such section gives -1, so callers have to check for a positive count before comparing two
// results.
int ElementCount(const std::string& path)
{
    std::ifstream f(path);
    std::string word;
    int n = -1;
    while (f >> word)
        if (word == "$Elements") f >> n;
    return n;
}

// Cuts the value out of "key=value" text, up to the next space or the end. From "triangles=120
// min_angle=31.5" the key "triangles" gives "120" (13 - 0 - 9 - 1 = 3 characters). An absent key
// gives an empty string.
std::string Field(const std::string& line, const std::string& key)
{
    const size_t at = line.find(key + "=");
    if (at == std::string::npos) return "";
    const size_t end = line.find(' ', at);
    return line.substr(at + key.size() + 1, end == std::string::npos ? std::string::npos : end - at - key.size() - 1);
}

TEST(MeshTools, DemoMeshesAPlateThatGmshReadsAndQaMeasures)
{
    TempFolder dir;
    // The temporary stream is closed at the end of the statement, so the child finds the whole
    // file.
    std::ofstream(dir.File("plate.geo")) << PlateGeo();
    // The name labels the trace and also names the mesh file, so each road writes its own.
    const char* roads[][2] = {{"fast", ""}, {"decomposed", "--decompose"}, {"quads", "--quads"}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road[0]);
        const std::string msh = std::string(road[0]) + ".msh";
        std::vector<std::string> args;
        if (*road[1]) args.push_back(road[1]);
        args.push_back("plate.geo");
        args.push_back(msh);
        const TarkoRun demo = RunBuiltProgram(MeshdemoToolsTool("meshdemo"), dir.path, args);
        ASSERT_EQ(demo.status, 0) << demo.out << demo.err;
        const int ours = ElementCount(dir.File(msh));
        // Rules out ElementCount's -1, which would otherwise equal another -1 in the comparison
        // with gmsh's copy.
        ASSERT_GT(ours, 0);
        // gmsh reads the file and writes what it read.
        const TarkoRun gmsh =
            RunBuiltProgram("/usr/bin/gmsh", dir.path, {msh, "-0", "-format", "msh2", "-o", "again.msh"});
        ASSERT_EQ(gmsh.status, 0) << gmsh.err;
        EXPECT_EQ(ElementCount(dir.File("again.msh")), ours);

        const TarkoRun qa = RunBuiltProgram(MeshdemoToolsTool("meshqa"), dir.path, {msh});
        ASSERT_EQ(qa.status, 0) << qa.out << qa.err;
        // The same figures recomputed from the file by a separate reader.
        std::ofstream(dir.File("check.py")) << R"(import math, sys
lines = open(sys.argv[1]).read().split('\n')
i = lines.index('$Nodes'); n = int(lines[i + 1]); xyz = {}
for l in lines[i + 2:i + 2 + n]:
    v = l.split(); xyz[int(v[0])] = tuple(map(float, v[1:4]))
i = lines.index('$Elements'); m = int(lines[i + 1]); least = 180.0; tris = 0; area = 0.0
for l in lines[i + 2:i + 2 + m]:
    v = list(map(int, l.split())); nodes = v[3 + v[2]:]
    if v[1] == 2: tris += 1
    k = len(nodes); p = [xyz[q] for q in nodes]
    area += 0.5 * sum(p[j][0] * p[(j + 1) % k][1] - p[(j + 1) % k][0] * p[j][1] for j in range(k))
    if v[1] != 2: continue
    for j in range(3):
        a, b, c = p[j], p[(j + 1) % 3], p[(j + 2) % 3]
        u = [b[t] - a[t] for t in range(3)]; w = [c[t] - a[t] for t in range(3)]
        d = sum(u[t] * w[t] for t in range(3)) / math.sqrt(sum(x * x for x in u) * sum(x * x for x in w))
        least = min(least, math.degrees(math.acos(max(-1.0, min(1.0, d)))))
print('%d %.4f %.9f' % (tris, least, area))
)";
        const TarkoRun py = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py", msh});
        ASSERT_EQ(py.status, 0) << py.err;
        int tris = 0;
        double least = 0, area = 0;
        ASSERT_EQ(std::sscanf(py.out.c_str(), "%d %lf %lf", &tris, &least, &area), 3) << py.out;
        // Compared as text, so the count must be printed as a plain whole number.
        EXPECT_EQ(Field(qa.out, "triangles"), std::to_string(tris)) << qa.out;
        // The quadrilateral road may leave no triangles, and then there is no smallest angle to
        // compare.
        if (tris > 0) {
            EXPECT_NEAR(std::atof(Field(qa.out, "min_angle").c_str()), least, 1e-3) << qa.out;
        }
        EXPECT_NEAR(area, 8.0 - 1.0, 1e-9);  // every element counter-clockwise, the hole left out
    }
}

// meshqa's figures for our meshes and gmsh's, triangles and quadrilaterals, agree with numpy's
// recomputation from what meshio reads and with gmsh's own quality analysis; the boundary that
// meshqa writes as .geo makes gmsh keep our boundary nodes.
TEST(MeshTools, QaAgreesWithNumpyAndGmshQuality)
{
    TempFolder dir;
    std::ofstream(dir.File("plate.geo")) << PlateGeo();
    ASSERT_EQ(RunBuiltProgram(MeshdemoToolsTool("meshdemo"), dir.path, {"plate.geo", "ours_tri.msh"}).status, 0);
    ASSERT_EQ(
        RunBuiltProgram(MeshdemoToolsTool("meshdemo"), dir.path, {"--quads", "plate.geo", "ours_quad.msh"}).status, 0);
    // gmsh meshes from the boundary of our finished mesh, not from plate.geo, so both meshers
    // start from the same nodes.
    const TarkoRun geo =
        RunBuiltProgram(MeshdemoToolsTool("meshqa"), dir.path, {"--geo", "boundary.geo", "ours_tri.msh"});
    ASSERT_EQ(geo.status, 0) << geo.err;
    const TarkoRun tri = RunBuiltProgram(
        "/usr/bin/gmsh", dir.path, {"-2", "-algo", "del2d", "-format", "msh2", "-o", "gmsh_tri.msh", "boundary.geo"});
    ASSERT_EQ(tri.status, 0) << tri.err;
    {
        std::ifstream in(dir.File("boundary.geo"));
        std::ofstream out(dir.File("recombined.geo"));
        // The extra statement has gmsh merge triangles into quadrilaterals. It goes into a copy
        // because boundary.geo is compared further down, and the block closes the copy before gmsh
        // reads it.
        out << in.rdbuf() << "Recombine Surface{1};\n";
    }
    const TarkoRun quad =
        RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-2", "-format", "msh2", "-o", "gmsh_quad.msh", "recombined.geo"});
    ASSERT_EQ(quad.status, 0) << quad.err;
    // gmsh's mesh has exactly our boundary: written again, the same .geo comes out.
    ASSERT_EQ(RunBuiltProgram(MeshdemoToolsTool("meshqa"), dir.path, {"--geo", "again.geo", "gmsh_tri.msh"}).status, 0);
    auto text = [&](const char* name) {
        std::ifstream f(dir.File(name));
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    const std::string ours = text("boundary.geo"), again = text("again.geo");
    // These two searches also keep the line counts below from agreeing merely because both files
    // are empty.
    EXPECT_NE(ours.find("Transfinite Curve{:} = 2;"), std::string::npos);
    EXPECT_NE(ours.find("Plane Surface(1) = {1, 2};"), std::string::npos) << "the hole is kept";
    // Line counts are compared rather than texts, as the two meshes need not number their boundary
    // nodes alike. A node added to or lost from the boundary would change the count.
    EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), std::count(again.begin(), again.end(), '\n'));

    const TarkoRun check =
        RunBuiltProgram("/usr/bin/python3", dir.path,
                        {std::string(TARKO_SOURCE_DIR) + "/tests/mesh/meshqa_check.py", MeshdemoToolsTool("meshqa"),
                         "/usr/bin/gmsh", "ours_tri.msh", "ours_quad.msh", "gmsh_tri.msh", "gmsh_quad.msh"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // Both of gmsh's comparisons must show up in the report, so a run that left one out does not
    // pass on its exit status alone.
    EXPECT_NE(check.out.find("gmsh ICN"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("gmsh minJ/maxJ,IGE"), std::string::npos) << check.out;
}

TEST(MeshTools, DemoRefusesABadBoundaryFile)
{
    TempFolder dir;
    // The lines go 1-2-3 and none leads back to point 1, so the loop is open.
    std::ofstream(dir.File("open.geo")) << "Point(1) = {0, 0, 0};\nPoint(2) = {1, 0, 0};\nPoint(3) = {0, 1, 0};\n"
                                           "Line(1) = {1, 2};\nLine(2) = {2, 3};\nCurve Loop(1) = {1, 2};\n"
                                           "Plane Surface(1) = {1};\n";
    const TarkoRun demo = RunBuiltProgram(MeshdemoToolsTool("meshdemo"), dir.path, {"open.geo", "out.msh"});
    // Both the exact status and the message are asked for, so that a failure for some other reason
    // does not pass as this refusal.
    EXPECT_EQ(demo.status, 1);
    EXPECT_NE(demo.err.find("not closed"), std::string::npos) << demo.err;
    // A tag that no whole number of a tag's size names (once converted past the range of a long).
    const std::string square = "Point(1) = {0, 0, 0};\nPoint(2) = {1, 0, 0};\nPoint(3) = {0, 1, 0};\n";
    // Each case breaks a different statement: an end point too large, a fractional line tag, a
    // huge negative loop tag. In the last one the loop is open too, yet the message expected is
    // the one about the surface's tag.
    const struct {
        const char* statements;
        const char* why;
    } bad[] = {{"Line(1) = {1, 2e97};\n", "bad Line"},
               {"Line(1) = {1, 2};\nCurve Loop(1) = {1, 2.5};\n", "bad loop"},
               {"Line(1) = {1, 2};\nCurve Loop(1) = {1};\nPlane Surface(1) = {-1e300};\n", "bad Plane Surface"}};
    for (const auto& b : bad) {
        // Opening the stream empties tags.geo, so each case is read without the statements of the
        // one before.
        std::ofstream(dir.File("tags.geo")) << square << b.statements;
        const TarkoRun run = RunBuiltProgram(MeshdemoToolsTool("meshdemo"), dir.path, {"tags.geo", "out.msh"});
        EXPECT_EQ(run.status, 1) << b.statements;
        EXPECT_NE(run.err.find(b.why), std::string::npos) << run.err;
    }
}

}  // namespace

namespace {

// A distorted mesh made by meshdemo is smoothed by the program running "&Smooth..." on every
// element with the dialog's defaults; meshqa finds a better smallest angle afterwards.
TEST(MeshTools, ProgramFileSmoothsADistortedMesh)
{
    TempFolder dir;
    std::ofstream(dir.File("plate.geo")) << PlateGeo();
    // One run writes both the model and before.msh, so the mesh measured as "before" is the one
    // that gets smoothed.
    const TarkoRun demo = RunBuiltProgram(MeshdemoToolsTool("meshdemo"), dir.path,
                                          {"--distort", "0.3", "--model", "plate.mod", "plate.geo", "before.msh"});
    ASSERT_EQ(demo.status, 0) << demo.out << demo.err;
    // The model is read back from plate.mod further down, so {FS} has to follow the smoothing for
    // its result to be in the file.
    std::ofstream(dir.File("smooth.prg")) << "{SS}<A-S><OK><OK>\r\n{FS}\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "smooth.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Smoothing Completed"), std::string::npos) << run.out;
    // Turns the smoothed model back into a mesh file, so that the same tool measures both states.
    const TarkoRun back =
        RunBuiltProgram(MeshdemoToolsTool("meshdemo"), dir.path, {"--from-model", "plate.mod", "after.msh"});
    ASSERT_EQ(back.status, 0) << back.err;
    const TarkoRun before = RunBuiltProgram(MeshdemoToolsTool("meshqa"), dir.path, {"before.msh"});
    const TarkoRun after = RunBuiltProgram(MeshdemoToolsTool("meshqa"), dir.path, {"after.msh"});
    ASSERT_EQ(before.status, 0);
    ASSERT_EQ(after.status, 0);
    // Smoothing may move nodes but must not add or drop elements.
    EXPECT_EQ(Field(before.out, "triangles"), Field(after.out, "triangles"));
    const double a0 = std::atof(Field(before.out, "min_angle").c_str()),
                 a1 = std::atof(Field(after.out, "min_angle").c_str());
    // A gain of more than 5 degrees is asked for, so rounding cannot pass as smoothing: from 12
    // degrees, 16 fails and 18 passes. A missing figure reads as 0 through atof, and two of those
    // fail as well.
    EXPECT_GT(a1, a0 + 5) << before.out << after.out;
}

}  // namespace
