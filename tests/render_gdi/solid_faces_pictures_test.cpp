// Solid faces drawn through GDI, from program files: a block or a cylinder made through the Solid
// Primitives dialog, its view saved as a bitmap through OpenGL and through GDI in one session.
// - In the Solid style (hidden, filled, shaded) the GDI picture covers about the pixels the OpenGL
//   picture covers, and its visible faces take distinct shades.
// - In the Wireframe style the GDI picture carries the faces' stored lines in the surface colour
//   over the edges' colour, and with the curves off both pictures carry them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"

namespace {

// Per picture: the share of pixels unlike the corner (the background) and the number of colours
// that cover at least 0.2 % of the picture, from numpy.
const char* kCoverage = R"(
import sys, numpy
from PIL import Image
for name in sys.argv[1:]:
    a = numpy.asarray(Image.open(name).convert('RGB')).reshape(-1, 3)
    drawn = numpy.any(a != a[0], axis=1)
    keys = (a[:, 0].astype(numpy.int64) << 16) | (a[:, 1].astype(numpy.int64) << 8) | a[:, 2]
    _, counts = numpy.unique(keys[drawn], return_counts=True)
    print(name, drawn.mean(), int((counts >= 0.002 * len(a)).sum()))
)";

struct Coverage {
    double drawn = 0;
    int colours = 0;
};

struct SolidCase {
    const char* name;
    const char* model;      // two nodes around the solid give the view its extent
    const char* primitive;  // the Solid Primitives dialog's input
};

const SolidCase kBlock = {"block", "node 1 -5 -5 -5\nnode 2 45 45 45\n", "<@14002><SP><@10501>40<@10502>40<@10503>40"};
const SolidCase kCylinder = {"cylinder", "node 1 -15 -15 -5\nnode 2 15 15 25\n",
                             "<@14003><SP><@10171>0<@10172>0<@10501>10<@10503>20"};

// Makes the solid, sets the style by its command, saves gl.bmp through OpenGL and gdi.bmp
// through GDI.
void SavePictures(const TempFolder& dir, const SolidCase& c, const char* styleCommand, const char* viewItems = "")
{
    TempFolder temp;
    ASSERT_EQ(BuildModelFromText(std::string(c.model) + "view 1 title=\"S\" rot=30,-40,0" + viewItems + "\n",
                                 dir.File("m.mod")),
              "");
    std::ofstream(dir.File("faces.prg"), std::ios::binary)
        << "#DELAY(1)\n{ESP}" << c.primitive << "<OK>\n{VN}<A-C><@19000>1<OK>\n"
        << styleCommand << "\n"
        << "{~2239}\n{FCS}<@1152>gl.bmp<OK>#OPT(N)\n"
           "{~2239}\n{FCS}<@1152>gdi.bmp<OK>#OPT(N)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "faces.prg"}, temp.path, GlE2e_RunOptions());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
}

void Measure(const TempFolder& dir, Coverage* gl, Coverage* gdi)
{
    std::ofstream(dir.File("coverage.py")) << kCoverage;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"coverage.py", "gl.bmp", "gdi.bmp"});
    ASSERT_EQ(check.status, 0) << check.err;
    std::istringstream in(check.out);
    std::string name;
    Coverage c;
    while (in >> name >> c.drawn >> c.colours) *(name == "gl.bmp" ? gl : gdi) = c;
}

}  // namespace

TEST(SolidFacesPictures, FilledFacesCoverWhatOpenGlCoversAndTakeTheirShades)
{
    for (const SolidCase& c : {kBlock, kCylinder}) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        SavePictures(dir, c, "{~2233}");
        Coverage gl, gdi;
        Measure(dir, &gl, &gdi);
        ASSERT_GT(gl.drawn, 0.05) << "the OpenGL picture shows the solid";
        EXPECT_NEAR(gdi.drawn, gl.drawn, 0.1 * gl.drawn) << "GDI " << gdi.drawn << ", OpenGL " << gl.drawn;
        // The background and at least two faces seen from this side, each in its own shade.
        EXPECT_GE(gdi.colours, 3) << "GDI colours " << gdi.colours << ", OpenGL " << gl.colours;
    }
}

TEST(SolidFacesPictures, WireframeFacesShowTheirStoredLinesInTheSurfaceColour)
{
    TempFolder dir;
    SavePictures(dir, kBlock, "{~2231}");
    // The surface colour of new solids; the view's axes in the corner take it too, some 150 pixels.
    EXPECT_GT(GlE2e_ColorPixels(dir.File("gdi.bmp"), "#008080"), 1000);
    // With the curves off nothing covers the faces' lines through OpenGL either, which drew none of
    // them while it took the engines' first facet record for the first line.
    TempFolder bare;
    SavePictures(bare, kBlock, "{~2231}", " hide=3");
    for (const char* picture : {"gl.bmp", "gdi.bmp"})
        EXPECT_GT(GlE2e_ColorPixels(bare.File(picture), "#008080"), 1000) << picture;
}
