// Solids in pictures, from program files: solids made through the Solid Primitives dialog and the
// view saved as a bitmap through OpenGL and through GDI.
// - A 40 x 40 x 40 block with its six faces constrained through Constraint On Surface: both
//   pictures carry the constraint symbols spread over the faces (the engine tells which places lie
//   on each face); the same run without the constraints gives the baseline of the faces' edges.
// - A cylinder drawn only through GDI in its session: its circular edges, faceted on first use,
//   cover the pixels the OpenGL picture of another session gives them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"

TEST(SolidPictures, SolidFacesCarryTheirConstraintSymbolsOnBothPaths)
{
    long gl[2] = {0, 0}, gdi[2] = {0, 0};
    for (int constrained = 0; constrained < 2; constrained++) {
        SCOPED_TRACE(constrained ? "constrained" : "baseline");
        TempFolder dir, temp;
        // Two nodes around the block give the view its extent; constraint set 1 is the active set.
        // Surfaces are not drawn: their faces' lines would cover the edges in the surface colour.
        ASSERT_EQ(BuildModelFromText("constraintset 1 title=\"C\"\nnode 1 -5 -5 -5\nnode 2 45 45 45\n"
                                     "view 1 title=\"S\" rot=30,-40,0 constraints=1 hide=4\n",
                                     dir.File("m.mod")),
                  "");
        std::ofstream(dir.File("faces.prg"), std::ios::binary)
            << "#DELAY(1)\n{ESP}<@14002><SP><@10501>40<@10502>40<@10503>40<OK>\n"
            << (constrained ? "{~1279}<@11701>1<@11702>6<OK><OK><Esc>\n" : "")
            << "{VN}<A-C><@19000>1<OK>\n"
               "{~2239}\n{FCS}<@1152>gl.bmp<OK>#OPT(N)\n"
               "{~2239}\n{FCS}<@1152>gdi.bmp<OK>#OPT(N)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "faces.prg"}, temp.path, GlE2e_RunOptions());
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
        if (constrained) EXPECT_NE(run.out.find("6 Surface(s) Selected"), std::string::npos) << run.out;
        // The constraint colour is the curves' cyan: the symbols are what the constrained run adds.
        gl[constrained] = GlE2e_ColorPixels(dir.File("gl.bmp"), "#00FFFF");
        gdi[constrained] = GlE2e_ColorPixels(dir.File("gdi.bmp"), "#00FFFF");
        EXPECT_GT(gdi[constrained], 1000) << "the block's edges";
    }
    // GDI fills a triangle at each place (at least four places a face), OpenGL draws a dot.
    EXPECT_GT(gdi[1] - gdi[0], 24 * 30) << "GDI " << gdi[0] << " -> " << gdi[1];
    EXPECT_GT(gl[1] - gl[0], 24 * 4) << "OpenGL " << gl[0] << " -> " << gl[1];
}

TEST(SolidPictures, EdgesNotYetFacetedAreDrawnThroughGdi)
{
    long pixels[2] = {0, 0};
    for (int gl = 0; gl < 2; gl++) {
        SCOPED_TRACE(gl ? "OpenGL" : "GDI");
        TempFolder dir, temp;
        ASSERT_EQ(BuildModelFromText("node 1 -15 -15 -5\nnode 2 15 15 25\nview 1 title=\"E\" rot=30,-40,0 hide=4\n",
                                     dir.File("m.mod")),
                  "");
        // A cylinder of radius 10 and height 20 on the origin; one picture, through one path only,
        // so that nothing faceted its edges before. Surfaces are not drawn, as above.
        std::ofstream(dir.File("edges.prg"), std::ios::binary)
            << "#DELAY(1)\n{ESP}<@14003><SP><@10171>0<@10172>0<@10501>10<@10503>20<OK>\n"
               "{VN}<A-C><@19000>1<OK>\n"
            << (gl ? "{~2239}\n" : "") << "{FCS}<@1152>p.bmp<OK>#OPT(N)\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "edges.prg"}, temp.path, GlE2e_RunOptions());
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
        pixels[gl] = GlE2e_ColorPixels(dir.File("p.bmp"), "#00FFFF");
    }
    // The two circles and the seam.
    EXPECT_GT(pixels[1], 500) << "the OpenGL picture's edges";
    EXPECT_NEAR(static_cast<double>(pixels[0]), static_cast<double>(pixels[1]), 0.1 * static_cast<double>(pixels[1]))
        << "GDI " << pixels[0] << ", OpenGL " << pixels[1];
}
