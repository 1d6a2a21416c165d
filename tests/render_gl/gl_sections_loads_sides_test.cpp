// Pictures the built program saves through OpenGL (and, for comparison, through GDI) of what a
// view draws around the elements: the cross-sections a curve's beam mesh property will give, the
// arrow of a convection face load with its own direction, the distributed-load arrows of a beam
// whose ends are offset, and the two colours of a plate with double-sided elemental contours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"

namespace {

// A new window on view 1; the first bitmap with "Render" on, the second through GDI.
const char* kPairSave = "{VN}<A-C><@19000>1<OK>\r\n"
                        "{~2239}\r\n{FCS}<@1152>gl.bmp<OK>#OPT(N)\r\n"
                        "{~2239}\r\n{FCS}<@1152>gdi.bmp<OK>#OPT(N)\r\n";

// Builds the model from text, runs the commands and then the pair of saves; false (why says
// so) when the model or the run failed.
bool SavePair(const TempFolder& dir, const std::string& model, const std::string& commands, std::string* why)
{
    const std::string built = BuildModelFromText(model, dir.File("m.mod"));
    if (!built.empty()) return *why = built, false;
    std::ofstream(dir.File("p.prg"), std::ios::binary) << commands << kPairSave;
    TempFolder temp;
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "p.prg"}, temp.path, GlE2e_RunOptions());
    if (run.status != 0) return *why = run.out + run.err, false;
    return true;
}

// Pixels of one colour in a picture: their count, the mean column and row, the column that holds
// most of them, and the first and last row of that column (-1 each without pixels).
struct Spot {
    long count = 0;
    double meanX = -1, meanY = -1;
    long column = -1, top = -1, bottom = -1;
};

Spot FindSpot(const std::string& picture, int r, int g, int b)
{
    std::ostringstream script;
    script << "import sys\nimport numpy as np\nfrom PIL import Image\n"
              "im = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
              "m = np.all(im == ("
           << r << ", " << g << ", " << b
           << "), axis=2)\n"
              "ys, xs = np.nonzero(m)\n"
              "if len(xs) == 0:\n    print(0, -1, -1, -1, -1, -1)\nelse:\n"
              "    c = int(np.bincount(xs).argmax()); rows = np.nonzero(m[:, c])[0]\n"
              "    print(len(xs), xs.mean(), ys.mean(), c, rows.min(), rows.max())\n";
    const std::string py = picture + ".spot.py";
    std::ofstream(py) << script.str();
    std::istringstream out(GlE2e_Capture("/usr/bin/python3 '" + py + "' '" + picture + "'"));
    Spot s;
    out >> s.count >> s.meanX >> s.meanY >> s.column >> s.top >> s.bottom;
    return s;
}

// The colour that covers most of a picture's pixels besides the black background, "#RRGGBB".
std::string Dominant(const std::string& picture)
{
    const std::string out = GlE2e_Capture("convert '" + picture +
                                          "' -fill black -opaque white -format %c histogram:info:- | sort -rn | "
                                          "grep -v '#000000' | head -1");
    const size_t at = out.find('#');
    return at == std::string::npos ? "" : out.substr(at, 7);
}

const char* kSteel = "material 1 E=210000 nu=0.3 k=45\n";

}  // namespace

// A line of four mesh divisions carrying a BEAM mesh property whose stress recovery points make a
// 10 x 16 rectangle: with "Show Cross Section" the OpenGL picture holds the two section outlines in
// the curve's colour (not the division points' colour) as the GDI picture does; without it only
// the curve.
TEST(GlSectionsLoadsSides, CurveBeamSectionsAreInTheOpenGlPicture)
{
    const std::string curve = std::string("title \"Curve\"\n") + kSteel +
                              "property 1 BEAM 1 1 1 1 0 0 0 0 0 5 8\n"
                              "point 1 0 0 0\npoint 2 100 0 0\nline 1 1 2 mesh=4\n";
    // Mesh property 1 on curve 1, oriented by the vector (0, 0, 1).
    const std::string attributes =
        "{SMT}<@11701>1<OK><@19507>1<OK><@10011>0<@10012>0<@10013>0<@10021>0<@10022>0<@10023>1<OK>\r\n";
    long cyan[2][2] = {};  // [shape shown][GDI, OpenGL]
    for (int shown = 0; shown < 2; shown++) {
        SCOPED_TRACE(shown ? "sections" : "curve only");
        TempFolder dir;
        std::string why;
        const std::string view = std::string("view 1 title=\"C\" rot=30,-40,0") + (shown ? " labels=12:3" : "") + "\n";
        ASSERT_TRUE(SavePair(dir, curve + view, attributes, &why)) << why;
        cyan[shown][0] = GlE2e_ColorPixels(dir.File("gdi.bmp"), "#00FFFF");
        cyan[shown][1] = GlE2e_ColorPixels(dir.File("gl.bmp"), "#00FFFF");
    }
    EXPECT_GT(cyan[1][0], cyan[0][0] * 3 / 2) << "GDI draws the sections";
    EXPECT_NEAR(static_cast<double>(cyan[1][1]), static_cast<double>(cyan[1][0]), 0.1 * cyan[1][0])
        << "OpenGL " << cyan[1][1] << ", GDI " << cyan[1][0];
    EXPECT_NEAR(static_cast<double>(cyan[0][1]), static_cast<double>(cyan[0][0]), 0.1 * cyan[0][0]);
}

// Forced convection on a 100 x 100 plate seen from the top: the arrow across the face from the
// middle of its first edge toward the middle of the third stands where GDI draws it, in the
// load colour, in a picture where nothing else has that colour.
TEST(GlSectionsLoadsSides, ConvectionWithItsOwnDirectionDrawsItsArrow)
{
    const std::string plate = std::string("title \"Conv\"\n") + kSteel +
                              "property 1 PLATE 1 1\nnode 1 0 0 0\nnode 2 100 0 0\nnode 3 100 100 0\n"
                              "node 4 0 100 0\nelement 1 PLATE Quad4 1 1 2 3 4\nloadset 1 title=\"L\"\n"
                              "view 1 title=\"P\"\n";
    // Convection with "Forced" flow (flow rate 5, diameter 2, temperature 20) on element 1.
    const std::string load = "{MDE}<@11701>1<OK><@18000><~6><@13001><ON><@10501>5<@10502>2<@10503>20<OK><Esc>\r\n";
    TempFolder dir;
    std::string why;
    ASSERT_TRUE(SavePair(dir, plate, load, &why)) << why;
    const Spot gdi = FindSpot(dir.File("gdi.bmp"), 0, 128, 0), gl = FindSpot(dir.File("gl.bmp"), 0, 128, 0);
    ASSERT_GT(gdi.count, 100) << "GDI draws the arrow";
    ASSERT_GT(gl.count, 100) << "OpenGL draws the arrow";
    // The shaft: the same column, from the same start to the same tip. The heads differ: the
    // black outline of the solid OpenGL head hides the last pixels of the shaft below its tip.
    EXPECT_NEAR(gl.column, gdi.column, 2);
    EXPECT_NEAR(gl.bottom, gdi.bottom, 3);
    EXPECT_NEAR(gl.top, gdi.top, 25);
    EXPECT_GT(gl.bottom - gl.top, 100) << "an arrow across most of the face";
}

// A beam from (0, 0, 0) to (100, 0, 0) under a distributed load along its axis, end B offset by
// (-200, 0, 0) so that its offset ends run the other way. With the offsets shown the arrows stay
// between the nodes but point along the offset ends, so they turn round: their tails move from
// left of their stations to right of them; with the offsets hidden they do not.
TEST(GlSectionsLoadsSides, DistributedLoadArrowsFollowTheOffsetEnds)
{
    const std::string beam = std::string("title \"Dist\"\n") + kSteel +
                             "property 1 BEAM 1 1 1 1\nnode 1 0 0 0\nnode 2 100 0 0\n"
                             "element 1 BEAM Line2 1 1 2 orient=0,1,0\nloadset 1 title=\"L\"\n";
    // 10 at both ends along the element (direction 1); then end B offset, end A left as it is.
    const std::string commands = "{MDE}<@11701>1<OK><@18000><~0><@10501>10<@10502>10<OK><@14001><ON><OK><Esc>\r\n"
                                 "{~1503}<@11701>1<@11702>1<OK><@13001><OFF><OK><@10011>0<@10012>0<@10013>0"
                                 "<@10021>-200<@10022>0<@10023>0<OK>\r\n";
    Spot spots[2];
    for (int shown = 0; shown < 2; shown++) {
        SCOPED_TRACE(shown ? "offsets shown" : "offsets hidden");
        TempFolder dir;
        std::string why;
        const std::string view = std::string("view 1 title=\"B\" ") + (shown ? "draw=11" : "hide=11") + "\n";
        ASSERT_TRUE(SavePair(dir, beam + view, commands, &why)) << why;
        spots[shown] = FindSpot(dir.File("gl.bmp"), 0, 128, 0);
        ASSERT_GT(spots[shown].count, 50);
    }
    const double moved = spots[1].meanX - spots[0].meanX;
    EXPECT_GT(moved, 20) << "the arrows turn round with the offset ends";
    EXPECT_LT(moved, 200) << "and stay on the line between the nodes";
    EXPECT_NEAR(spots[1].meanY, spots[0].meanY, 3);
}

// One plate with elemental values 0 on its bottom side (vector 7000) and 10 on its top side
// (7400, its pair), double-sided contours and shading: seen from the top and from below, the
// OpenGL picture shows the colour of the side that faces the viewer, as GDI does, and the two
// sides differ.
TEST(GlSectionsLoadsSides, PlateWithoutThicknessShowsTheColourOfEachSide)
{
    const std::string plate = std::string("title \"Sides\"\n") + kSteel +
                              "property 1 PLATE 1 1\nnode 1 0 0 0\nnode 2 100 0 0\nnode 3 100 100 0\n"
                              "node 4 0 100 0\nelement 1 PLATE Quad4 1 1 2 3 4\noutputset 1 title=\"Sides\"\n"
                              "outputvector 1 7000 0 elemental title=\"bottom\"\n"
                              "outputvector 1 7400 0 elemental title=\"top\"\n"
                              "outputvalue 1 7000 1 0\noutputvalue 1 7400 1 10\n";
    std::string seen[2][2];  // [from below][GDI, OpenGL]
    for (int below = 0; below < 2; below++) {
        SCOPED_TRACE(below ? "from below" : "from the top");
        TempFolder dir;
        std::string why;
        const std::string view = std::string("view 1 title=\"S\" rot=") + (below ? "180" : "0") +
                                 ",0,0 output=1 contour=7000 contourstyle=1 labels=80:1 draw=80,28\n";
        ASSERT_TRUE(SavePair(dir, plate + view, "", &why)) << why;
        seen[below][0] = Dominant(dir.File("gdi.bmp"));
        seen[below][1] = Dominant(dir.File("gl.bmp"));
        EXPECT_EQ(seen[below][1], seen[below][0]) << "OpenGL shows the side GDI shows";
    }
    EXPECT_NE(seen[0][0], seen[1][0]) << "the two sides have their own colours";
}
