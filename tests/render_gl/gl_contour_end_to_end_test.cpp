// The built program renders a plate with results through OpenGL from a program file: deformed
// with contours, then as a criteria display; each run saves a bitmap and the model and exits 0.
// numpy rebuilds the node values of the elemental vector from the same output values and compares
// them, and the automatic range (the node at the origin left out), with the saved display tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// A 4 by 4 plate, 100 by 100, with nodal displacements along X and Y and an elemental value of
// ten times the element ID; view 1 shows the deformed plate (without the undeformed model) with the
// given contour style.
std::string PlateResults(int contourStyle, const char* labels, bool underlay)
{
    std::string t = "title \"Plate results\"\nmaterial 1 E=210000 nu=0.3\nproperty 1 PLATE 1 2.5\n";
    char line[200];
    for (int j = 0; j < 5; j++)
        for (int i = 0; i < 5; i++) {
            std::snprintf(line, sizeof line, "node %d %d %d 0\n", 5 * j + i + 1, 25 * i, 25 * j);
            t += line;
        }
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++) {
            const int n = 5 * j + i + 1;
            std::snprintf(line, sizeof line, "element %d PLATE Quad4 1 %d %d %d %d\n", 4 * j + i + 1, n, n + 1, n + 6,
                          n + 5);
            t += line;
        }
    t += "outputset 1 title=\"Static\"\n";
    t += "outputvector 1 1 1 nodal title=\"Total Translation\"\n";
    t += "outputvector 1 7033 4 elemental title=\"Plate Stress\"\n";
    for (int n = 1; n <= 25; n++) {
        std::snprintf(line, sizeof line, "outputvalue 1 1 %d %g\n", n, 0.01 * ((n - 1) % 5));
        t += line;
    }
    for (int e = 1; e <= 16; e++) {
        std::snprintf(line, sizeof line, "outputvalue 1 7033 %d %d\n", e, 10 * e);
        t += line;
    }
    std::snprintf(line, sizeof line,
                  "view 1 title=\"Results\" output=1 deform=1 contour=7033 deformstyle=1 contourstyle=%d %s %s\n",
                  contourStyle, underlay ? "" : "hide=45", labels);
    t += line;
    return t;
}

// A new window on a copy of view 1 (the new view is view 3), "Render" and Solid, the picture, the model.
const char* kProgram = "{VN}<A-C><@19000>1<OK><OK>\r\n{~2239}\r\n{~2233}\r\n{FCS}<@1152>picture.bmp<OK>#OPT(N)\r\n"
                       "{FS}\r\n#ECHO(results saved)\r\n";

// Node values (mean of the adjacent elements), the range without the node at the origin, the
// dumped tables, and the share of drawn pixels and of distinct colours in the picture.
const char* kCheck = R"(
import sys, numpy as np
from PIL import Image
lines = open('tables.txt').read().split('\n')
node = np.zeros(26); count = np.zeros(26)
for j in range(4):
    for i in range(4):
        n = 5 * j + i + 1; e = 4 * j + i + 1
        for m in (n, n + 1, n + 6, n + 5):
            node[m] += 10 * e; count[m] += 1
node[1:] /= count[1:]
got = {}
for l in lines:
    p = l.split()
    if len(p) == 3 and p[0] == 'contour': got[int(p[1])] = float(p[2])
summary = [l.split() for l in lines if l.startswith('summary contour')]
style = sys.argv[1]
if style == 'contour':
    assert len(got) == 25, got
    err = max(abs(got[n] - node[n]) for n in range(1, 26))
    assert err < 1e-4, err
    s = summary[0]
    assert abs(float(s[5]) - node[2:].max()) < 1e-4 and abs(float(s[7]) - node[2:].min()) < 1e-4, s
im = np.asarray(Image.open('picture.bmp').convert('RGB')).reshape(-1, 3)
bg = im[0]
drawn = (im != bg).any(axis=1).mean()
colours = len(np.unique(im, axis=0))
print(style, drawn, colours)
)";

int RunPlate(const char* name, int contourStyle, const char* labels, std::string* out, bool underlay = false)
{
    TempFolder dir, temp;
    if (BuildModelFromText(PlateResults(contourStyle, labels, underlay), dir.File("plate.mod")) != "") return -1;
    std::ofstream(dir.File("gl_contour.prg"), std::ios::binary) << kProgram;
    std::ofstream(dir.File("check.py")) << kCheck;
    // In sanitizer builds the rendering child runs without the leak check (Mesa's renderer state is
    // allocated from the OpenGL module, unloaded by the time it would be reported) and without
    // renderer threads; every other check stays on.
    TarkoRunOptions options;
    options.env.push_back({"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"});
    options.env.push_back({"LP_NUM_THREADS", "0"});
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "gl_contour.prg"}, temp.path, options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results saved"), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                          {"output", "plate.mod", "--view", "3"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    std::ofstream(dir.File("tables.txt")) << dump.out;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py", name});
    EXPECT_EQ(check.status, 0) << check.out << check.err << dump.out;
    *out = check.out;
    return check.status;
}

}  // namespace

TEST(GlContourEndToEnd, ContourAndCriteriaPicturesAndTables)
{
    std::string contour, criteria;
    ASSERT_EQ(RunPlate("contour", 1, "", &contour), 0);
    // Criteria, "Above Maximum".
    ASSERT_EQ(RunPlate("criteria", 2, "labels=49:1", &criteria), 0);
    char name[32];
    double drawn = 0;
    int colours = 0;
    ASSERT_EQ(std::sscanf(contour.c_str(), "%31s %lf %d", name, &drawn, &colours), 3) << contour;
    EXPECT_GT(drawn, 0.05) << contour;
    EXPECT_GT(colours, 30) << "smooth contours blend many colours: " << contour;
    ASSERT_EQ(std::sscanf(criteria.c_str(), "%31s %lf %d", name, &drawn, &colours), 3) << criteria;
    EXPECT_GT(drawn, 0.05) << criteria;
}

// With the undeformed model shown as well, the rendered view still carries its contours: the
// underlay is part of the OpenGL lists, not a separate pass that would build them without results.
TEST(GlContourEndToEnd, ContoursWithTheUndeformedUnderlay)
{
    std::string contour;
    ASSERT_EQ(RunPlate("contour", 1, "", &contour, true), 0);
    char name[32];
    double drawn = 0;
    int colours = 0;
    ASSERT_EQ(std::sscanf(contour.c_str(), "%31s %lf %d", name, &drawn, &colours), 3) << contour;
    EXPECT_GT(colours, 30) << contour;
}
