// The same view saved as a bitmap by the built program through OpenGL and through GDI, as a user
// switching "Render" would see it: a hexahedral block with a hole meshed by gmsh, with a nodal
// field, in Draw Model, Quick and Full Hidden Line, without contours, with contours and with a
// Section Cut (also in level colours; the cut runs through a layer of nodes); and a 10 x 10
// plate with a surface held in front of it. The layers both pictures
// carry (element edges, node marks, curves, the contoured area, and with level-coloured rendered
// contours each level's colour) cover the same number of pixels within 10 % (ImageMagick's and
// numpy's counts), the legends show the same values and colour boxes, the cut ends the contoured
// model at its plane on both paths, and in Full Hidden Line no element edge shows inside the
// surface's outline.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"

namespace {

// A 40 x 40 x 40 block with a 20 x 20 hole along z: four ruled regions of 4 x 2 x 4 hexahedra.
const char* kGlGdiBlockGeo = R"(Point(1)={0,0,0}; Point(2)={40,0,0}; Point(3)={40,40,0}; Point(4)={0,40,0};
Point(5)={10,10,0}; Point(6)={30,10,0}; Point(7)={30,30,0}; Point(8)={10,30,0};
Line(1)={1,2}; Line(2)={2,3}; Line(3)={3,4}; Line(4)={4,1};
Line(5)={5,6}; Line(6)={6,7}; Line(7)={7,8}; Line(8)={8,5};
Line(9)={1,5}; Line(10)={2,6}; Line(11)={3,7}; Line(12)={4,8};
Curve Loop(1)={1,10,-5,-9}; Plane Surface(1)={1};
Curve Loop(2)={2,11,-6,-10}; Plane Surface(2)={2};
Curve Loop(3)={3,12,-7,-11}; Plane Surface(3)={3};
Curve Loop(4)={4,9,-8,-12}; Plane Surface(4)={4};
Transfinite Curve{1:8}=5; Transfinite Curve{9:12}=3;
Transfinite Surface{1:4}; Recombine Surface{1:4};
Extrude{0,0,40}{Surface{1:4}; Layers{4}; Recombine;}
Physical Volume("block") = {1:4};
)";

// The gmsh mesh as model text with output set 1 holding f = z + x / 10 (0 at the origin, 44 at
// the far corner); empty when gmsh or the converter failed (why says so).
std::string GlGdiGmshBlock(const std::string& dir, std::string* why)
{
    std::ofstream(dir + "/block.geo") << kGlGdiBlockGeo;
    const TarkoRun gmsh = RunBuiltProgram("/usr/bin/gmsh", dir, {"-3", "block.geo", "-o", "block.msh", "-v", "1"});
    if (gmsh.status != 0) return *why = "gmsh: " + gmsh.out + gmsh.err, "";
    const TarkoRun conv = RunBuiltProgram(
        "/usr/bin/python3", dir,
        {std::string(TARKO_SOURCE_DIR) + "/tools/peers/msh2fixture.py", "block.msh", "-o", "block.txt"});
    if (conv.status != 0) return *why = "msh2fixture: " + conv.err, "";
    std::ifstream in(dir + "/block.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string out = text.str() + "outputset 1 title=\"Field\"\noutputvector 1 1000 1 nodal title=\"f\"\n";
    std::istringstream lines(text.str());
    std::string line;
    while (std::getline(lines, line)) {
        int id = 0;
        double x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), "node %d %lf %lf %lf", &id, &x, &y, &z) != 4) continue;
        char value[80];
        std::snprintf(value, sizeof value, "outputvalue 1 1000 %d %.9g\n", id, z + x / 10);
        out += value;
    }
    return out;
}

// A 10 x 10 plate of quadrilaterals 10 units wide at z = 0 and a surface on four lines at z = 10
// over its middle, its edges between the element edges.
std::string GlGdiPlateAndSurface()
{
    std::string t = "material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 1\n";
    char line[120];
    for (int j = 0; j <= 10; j++)
        for (int i = 0; i <= 10; i++) {
            std::snprintf(line, sizeof line, "node %d %d %d 0\n", 1 + i + 11 * j, 10 * i, 10 * j);
            t += line;
        }
    for (int j = 0, e = 0; j < 10; j++)
        for (int i = 0; i < 10; i++) {
            const int a = 1 + i + 11 * j;
            std::snprintf(line, sizeof line, "element %d PLATE Quad4 1 %d %d %d %d\n", ++e, a, a + 1, a + 12, a + 11);
            t += line;
        }
    return t + "point 1 25 25 10\npoint 2 75 25 10\npoint 3 75 75 10\npoint 4 25 75 10\n"
               "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n";
}

// Per picture: the pixels of the contour colours (strongly coloured, left of the legend, without
// the workplane's yellow, the node marks' green and the view axes' teal), the right-most column that
// holds them, the legend's label mask digest, the element-edge (white) pixels inside the outline of
// the cyan curves (-1 without curves), the element-edge pixels left of the legend (whose frame and
// ticks GDI draws in white), the strongly coloured pixels of the legend's swatch column, and then
// each contour colour's pixels as colour:count.
const char* kGlGdiMeasure = R"(
import sys, hashlib
import numpy as np
from PIL import Image
for name in sys.argv[1:]:
    im = np.asarray(Image.open(name).convert('RGB')).astype(int)
    h, w = im.shape[0], im.shape[1]
    body = im[:, : int(w * 0.9)]
    sat = (body.max(axis=2) - body.min(axis=2)) > 90
    for c in ((255, 255, 0), (65, 255, 65), (0, 128, 128)):
        sat &= ~np.all(body == c, axis=2)
    cols = np.nonzero(sat.sum(axis=0) > 3)[0]
    labels = im[:, w - 110: w - 30].max(axis=2) > 40
    swatches = im[:, w - 30:]
    swatched = int(((swatches.max(axis=2) - swatches.min(axis=2)) > 90).sum())
    cyan = np.all(body == (0, 255, 255), axis=2)
    inside = -1
    if cyan.sum() > 100:
        ys, xs = np.nonzero(cyan)
        box = body[ys.min() + 4: ys.max() - 3, xs.min() + 4: xs.max() - 3]
        inside = int(np.all(box == (255, 255, 255), axis=2).sum())
    edges = int(np.all(body == (255, 255, 255), axis=2).sum())
    keys = (body[:, :, 0] << 16) | (body[:, :, 1] << 8) | body[:, :, 2]
    colours, counts = np.unique(keys[sat], return_counts=True)
    print(name, int(sat.sum()), int(cols.max()) if len(cols) else -1,
          hashlib.md5(np.packbits(labels).tobytes()).hexdigest(), inside, edges, swatched,
          ' '.join('%06X:%d' % (c, n) for c, n in zip(colours, counts)))
)";

struct GlGdiMeasures {
    long contour = 0, right = -1, inside = -1, edges = 0, swatched = 0;
    std::string legend;
    std::map<std::string, long> colours;  // "RRGGBB" of each contour colour, its pixels
};

bool GlGdiMeasure(const std::string& dir, GlGdiMeasures* gl, GlGdiMeasures* gdi, std::string* why)
{
    std::ofstream(dir + "/measure.py") << kGlGdiMeasure;
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {"measure.py", "gl.bmp", "gdi.bmp"});
    if (run.status != 0) return *why = run.err, false;
    std::istringstream in(run.out);
    for (GlGdiMeasures* m : {gl, gdi}) {
        std::string line, name;
        if (!std::getline(in, line)) return *why = run.out, false;
        std::istringstream fields(line);
        if (!(fields >> name >> m->contour >> m->right >> m->legend >> m->inside >> m->edges >> m->swatched))
            return *why = run.out, false;
        for (std::string pair; fields >> pair;)
            m->colours[pair.substr(0, 6)] = std::strtol(pair.c_str() + 7, nullptr, 10);
    }
    return true;
}

// What a case compares: the colours counted by ImageMagick (each within 10 %), the contoured
// area, the legend, the cut's end, and the element edges under the surface.
enum : unsigned {
    GG_EDGES = 1u << 0,    // element edges, white
    GG_MARKS = 1u << 1,    // node marks, green
    GG_CURVES = 1u << 2,   // the surface's curves, cyan
    GG_CONTOUR = 1u << 3,  // contoured pixels and the legend's values
    GG_CUT = 1u << 4,      // the contoured model ends at x = 20 on both paths
    GG_COVERED = 1u << 5,  // no element edge inside the surface's outline
    GG_BANDS = 1u << 6,    // rendered contours in level colours: each level's colour, the same pixels
};

struct GlGdiCase {
    const char* name;
    bool plate;
    const char* view;
    unsigned checks;
};

void ExpectWithin(const char* what, long gdi, long gl, double share)
{
    EXPECT_GT(gdi, 100) << what;
    EXPECT_NEAR(static_cast<double>(gl), static_cast<double>(gdi), share * static_cast<double>(gdi))
        << what << ": GDI " << gdi << ", OpenGL " << gl;
}

}  // namespace

TEST(GlGdiPictures, BothPathsDrawTheSameModelCutAndLevels)
{
    const char* kField = " output=1 contour=1000 ";
    const char* kCut = " output=1 contour=1000 contourstyle=5 section=20,20,20,1,0,0";
    // "Rendered Contours" of the Contour Type item: Level Colors instead of Continuous.
    const char* kLevelColors = " viewcolor=80";
    const GlGdiCase cases[] = {
        {"model", false, "style=0", GG_EDGES | GG_MARKS},
        {"quick", false, "style=2", GG_EDGES | GG_MARKS},
        {"full", false, "style=3", GG_EDGES | GG_MARKS},
        {"model contour", false, "style=0 contourstyle=1", GG_EDGES | GG_MARKS | GG_CONTOUR},
        {"model levels", false, "style=0 contourstyle=1", GG_EDGES | GG_MARKS | GG_CONTOUR | GG_BANDS},
        {"quick contour", false, "style=2 contourstyle=1", GG_EDGES | GG_MARKS | GG_CONTOUR},
        {"full contour", false, "style=3 contourstyle=1", GG_EDGES | GG_MARKS | GG_CONTOUR},
        {"quick levels", false, "style=2 contourstyle=1", GG_EDGES | GG_MARKS | GG_CONTOUR | GG_BANDS},
        {"full levels", false, "style=3 contourstyle=1", GG_EDGES | GG_MARKS | GG_CONTOUR | GG_BANDS},
        // Draw Model with a cut: the faces in element order ended at the plane, the cut faces
        // painted over them and over the marks of the nodes on the plane.
        {"model cut", false, "style=0", GG_EDGES | GG_MARKS | GG_CUT},
        {"model cut levels", false, "style=0", GG_EDGES | GG_MARKS | GG_CONTOUR | GG_CUT | GG_BANDS},
        {"quick cut", false, "style=2", GG_EDGES | GG_MARKS | GG_CONTOUR | GG_CUT},
        {"full cut", false, "style=3", GG_EDGES | GG_MARKS | GG_CONTOUR | GG_CUT},
        {"quick cut levels", false, "style=2", GG_EDGES | GG_MARKS | GG_CONTOUR | GG_CUT | GG_BANDS},
        {"full cut levels", false, "style=3", GG_EDGES | GG_MARKS | GG_CONTOUR | GG_CUT | GG_BANDS},
        {"plate model", true, "style=0", GG_EDGES | GG_MARKS | GG_CURVES},
        {"plate quick", true, "style=2", GG_EDGES | GG_MARKS | GG_CURVES | GG_COVERED},
        {"plate full", true, "style=3", GG_EDGES | GG_MARKS | GG_CURVES | GG_COVERED},
    };
    TempFolder mesh;
    std::string why;
    const std::string block = GlGdiGmshBlock(mesh.path, &why);
    ASSERT_FALSE(block.empty()) << why;
    for (const GlGdiCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir, temp;
        const std::string name = c.name;
        const bool cut = (c.checks & GG_CUT) != 0, contour = (c.checks & GG_CONTOUR) != 0;
        std::string view = std::string("view 1 title=\"P\" ") + (c.plate ? "" : "rot=30,-40,0 ") + c.view;
        if (cut) view += kCut;
        else if (contour) view += kField;
        if (c.checks & GG_BANDS) view += kLevelColors;
        ASSERT_EQ(BuildModelFromText((c.plate ? GlGdiPlateAndSurface() : block) + view + "\n", dir.File("m.mod")), "");
        // A new window on view 1 (a default view as File New makes it, in the case's style).
        const TarkoRun run = GlE2e_SavePicturePair(dir.path, "m.mod", temp.path);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string gl = dir.File("gl.bmp"), gdi = dir.File("gdi.bmp");
        struct Layer {
            unsigned check;
            const char* hex;
        };
        for (const Layer& layer : {Layer{GG_MARKS, "#41FF41"}, Layer{GG_CURVES, "#00FFFF"}})
            if (c.checks & layer.check) {
                ExpectWithin(layer.hex, GlE2e_ColorPixels(gdi, layer.hex), GlE2e_ColorPixels(gl, layer.hex), 0.1);
            }
        GlGdiMeasures a, b;
        ASSERT_TRUE(GlGdiMeasure(dir.path, &b, &a, &why)) << why;
        if (c.checks & GG_EDGES) ExpectWithin("element edges", a.edges, b.edges, 0.1);
        if (contour || cut) {
            EXPECT_EQ(b.legend, a.legend) << "the legends' values differ";
            ExpectWithin("the legend's colour boxes", a.swatched, b.swatched, 0.1);
        }
        // Continuous OpenGL shading and GDI's bands colour the area differently; the area itself
        // is the same model. In level colours both draw the same bands.
        if (contour) {
            ExpectWithin("contoured pixels", a.contour, b.contour, 0.1);
        }
        if (c.checks & GG_BANDS) {
            ASSERT_GE(a.colours.size(), 10u) << "GDI draws the bands of the levels";
            for (const auto& [colour, pixels] : a.colours) {
                if (pixels < a.contour / 100) continue;  // the anti-aliased rims of the marks
                const auto it = b.colours.find(colour);
                ExpectWithin(("level colour #" + colour).c_str(), pixels, it == b.colours.end() ? 0 : it->second, 0.1);
            }
        }
        if (cut) {
            EXPECT_GT(b.contour, a.contour / 2) << "the OpenGL picture is contoured";
            ASSERT_GT(a.right, 0);
            EXPECT_NEAR(static_cast<double>(b.right), static_cast<double>(a.right), 25.0) << "the cut's end";
        }
        if (c.checks & GG_COVERED) {
            EXPECT_EQ(a.inside, 0) << "GDI: element edges inside the surface";
            EXPECT_EQ(b.inside, 0) << "OpenGL: element edges inside the surface";
        }
    }
}
