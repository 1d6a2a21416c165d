// The same view of a hexahedral block with a hole through it saved as a bitmap twice by the built
// program, with "Render" on and through GDI, in Draw Model, Full Hidden Line and Section Cut: the
// layers both pictures carry (node marks, element edges and ruler labels, the workplane, the view
// axes) cover the same number of pixels within 10 % (ImageMagick's histogram); in Full Hidden
// Line no ruler label shows through a face; the Section Cut picture keeps only the model on the
// near side of its plane, as GDI does; constrained nodes carry the same marks on both paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"

namespace {

// The block with a hole through it, f = z + x / 5, and one view turned so that faces hide part of
// the workplane at z = 0.
std::string GlGdiBlock(const std::string& view)
{
    return GlE2e_BrickBlock(true, [](int i, int, int k) { return 10.0 * k + 2.0 * i; }) + view + "\n";
}

// The right-most column that holds a strongly coloured (contoured) pixel, left of the legend;
// the workplane's yellow and the node marks' green are not counted.
long GlGdiContourRight(const std::string& picture)
{
    const std::string out = GlE2e_Capture(
        "/usr/bin/python3 -c \"import sys, numpy as np; from PIL import Image\n"
        "im = np.asarray(Image.open(sys.argv[1]).convert('RGB')).astype(int)\n"
        "w = im.shape[1]; body = im[:, : int(w * 0.9)]\n"
        "sat = (body.max(axis=2) - body.min(axis=2)) > 120\n"
        "for c in ((255, 255, 0), (65, 255, 65)): sat &= ~np.all(body == c, axis=2)\n"
        "cols = np.nonzero(sat.sum(axis=0) > 3)[0]\n"
        "print(int(cols.max()) if len(cols) else -1)\" '" +
        picture + "'");
    return std::strtol(out.c_str(), nullptr, 10);
}

struct GlGdiStyle {
    const char* name;
    const char* view;
};

}  // namespace

TEST(GlGdiLayers, ThreeStylesCarryTheLayersOfTheGdiPicture)
{
    const GlGdiStyle styles[] = {
        {"model", "view 1 title=\"DM\" rot=30,-40,0 style=0"},
        {"hidden", "view 1 title=\"FH\" rot=30,-40,0 style=3"},
        {"cut", "view 1 title=\"SC\" rot=30,-40,0 style=3 output=1 contour=1000 contourstyle=5 "
                "section=20,20,20,1,0,0"},
    };
    for (const GlGdiStyle& style : styles) {
        SCOPED_TRACE(style.name);
        TempFolder dir, temp;
        ASSERT_EQ(BuildModelFromText(GlGdiBlock(style.view), dir.File("block.mod")), "");
        const TarkoRun run = GlE2e_SavePicturePair(dir.path, "block.mod", temp.path);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const std::string gl = dir.File("gl.bmp"), gdi = dir.File("gdi.bmp");
        const std::string kind = style.name;
        // Node marks (green), view axes (teal), element edges and labels (white), workplane
        // (yellow); the contour colours of the Section Cut include yellow, so there it is left out,
        // and so are its edges: both pictures carry the same white legend frame and ticks, and the
        // cut faces GDI leaves unpainted on this block take their edges with them (the picture-pair
        // test compares a cut's edges left of the legend).
        struct Layer {
            const char* hex;
            double tolerance;
        };
        const Layer layers[] = {{"#41FF41", 0.1}, {"#008080", 0.1}, {"#FFFFFF", kind == "hidden" ? 0.05 : 0.1},
                                {"#FFFF00", 0.1}};
        for (const Layer& layer : layers) {
            SCOPED_TRACE(layer.hex);
            if (kind == "cut" && std::string(layer.hex) != "#008080") continue;
            if (kind == "hidden" && std::string(layer.hex) == "#FFFF00") continue;  // a few ticks beside labels
            const long a = GlE2e_ColorPixels(gdi, layer.hex), b = GlE2e_ColorPixels(gl, layer.hex);
            EXPECT_GT(a, 100);
            EXPECT_NEAR(static_cast<double>(b), static_cast<double>(a), layer.tolerance * static_cast<double>(a));
        }
        if (kind == "cut") {
            // The model ends at the plane (x = 20, the middle of the block) in both pictures.
            const long a = GlGdiContourRight(gdi), b = GlGdiContourRight(gl);
            ASSERT_GT(a, 0);
            EXPECT_NEAR(static_cast<double>(b), static_cast<double>(a), 25.0);
        }
    }
}

// The solid block held at its 25 nodes of z = 0, seen so that they lie on faces in sight and
// behind the block: a constrained node is marked with the filled square of the GDI picture on
// both paths, so the node marks' green covers the same pixels within 10 % in Draw Model, Quick
// and Full Hidden Line (the OpenGL path drew crosses there, 13 % fewer in Draw Model).
TEST(GlGdiLayers, ConstrainedNodesAreMarkedAlikeOnBothPaths)
{
    std::string block = GlE2e_BrickBlock(false, [](int, int, int) { return 0.0; }) + "constraintset 1 title=\"Base\"\n";
    for (int node = 1; node <= 25; node++) block += "constraint 1 " + std::to_string(node) + " 111000\n";
    for (const char* style : {"0", "2", "3"}) {
        SCOPED_TRACE(style);
        TempFolder dir, temp;
        ASSERT_EQ(BuildModelFromText(block + "view 1 title=\"C\" rot=30,-40,0 constraints=1 style=" + style + "\n",
                                     dir.File("block.mod")),
                  "");
        const TarkoRun run = GlE2e_SavePicturePair(dir.path, "block.mod", temp.path);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const long gdi = GlE2e_ColorPixels(dir.File("gdi.bmp"), "#41FF41");
        const long gl = GlE2e_ColorPixels(dir.File("gl.bmp"), "#41FF41");
        EXPECT_GT(gdi, 100);
        EXPECT_NEAR(static_cast<double>(gl), static_cast<double>(gdi), 0.1 * static_cast<double>(gdi))
            << "GDI " << gdi << ", OpenGL " << gl;
    }
}
