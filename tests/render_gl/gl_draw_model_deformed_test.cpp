// The built program draws a deformed, contoured plate in the Draw Model style alike through OpenGL
// and GDI: the stretched shape and the contour bands of the legend's colours, pixel for pixel but
// for the band edges and node marks (within a pixel); GDI after OpenGL draws it deformed still; and
// an animated Draw Model view plays its frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/gdi/dib.h"
#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/animated_plate.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(GlDrawModelDeformed, BothPathsDrawTheStretchedContouredPlate)
{
    if (GlE2e_Capture("command -v compare").empty()) GTEST_SKIP() << "ImageMagick is not installed (tools/setup.sh)";
    TempFolder dir, temp;
    std::string plate = AnimatedPlate("contour=2 contourstyle=1");
    const std::string animate = "deformstyle=2";
    plate.replace(plate.rfind(animate), animate.size(), "deformstyle=1");
    ASSERT_EQ(BuildModelFromText(plate, dir.File("plate.mod")), "");
    // GDI first, so that its tables are there when OpenGL draws and when GDI draws again.
    std::ofstream(dir.File("first.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n"
                                                              "{FCS}<@1152>first.bmp<OK>#OPT(N)\r\n"
                                                              "{~2239}\r\n{FCS}<@1152>gl.bmp<OK>#OPT(N)\r\n"
                                                              "{~2239}\r\n{FCS}<@1152>gdi.bmp<OK>#OPT(N)\r\n"
                                                              "#ECHO(pictures saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "first.prg"}, temp.path, GlE2e_RunOptions());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("pictures saved"), std::string::npos) << run.out;
    auto differing = [&](const std::string& a, const std::string& b) {
        const std::string out = GlE2e_Capture("cd '" + dir.path + "' && compare -fuzz 5% -metric AE " + a + " " + b +
                                              " null: 2>&1");
        return std::stol(out);
    };
    DibPicture gdi;
    ASSERT_TRUE(Dib_ReadFile(dir.File("gdi.bmp").c_str(), &gdi));
    const long pixels = static_cast<long>(gdi.px.size());
    EXPECT_EQ(differing("first.bmp", "gdi.bmp"), 0) << "GDI after OpenGL draws another picture";
    // Undeformed, the OpenGL plate would leave a fifth of its deformed area unpainted.
    EXPECT_LT(differing("gl.bmp", "gdi.bmp"), pixels / 60) << "OpenGL's Draw Model picture is not GDI's";
}

// An animated Draw Model view through OpenGL plays its frames: saved as a series, the plate's
// width changes from frame to frame, and each frame shows the element edges, not filled faces.
TEST(GlDrawModelDeformed, AnimatedDrawModelViewPlaysItsFrames)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromText(AnimatedPlate("hide=45"), dir.File("plate.mod")), "");
    std::ofstream(dir.File("anim.prg"), std::ios::binary) << "{VN}<A-C><@19000>1<OK>\r\n{~2239}\r\n"
                                                             "{FCS}<@1152>seq.bmp<@1136><DOWN><OK>\r\n"
                                                             "#ECHO(frames saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "anim.prg"}, temp.path, GlE2e_RunOptions());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("frames saved"), std::string::npos) << run.out;
    std::set<int32_t> widths;
    int32_t frames = 0;
    for (;; frames++) {
        char name[32];
        std::snprintf(name, sizeof name, "seq%05d.bmp", frames);
        DibPicture p;
        if (!Dib_ReadFile(dir.File(name).c_str(), &p)) break;
        const int32_t y = p.height * 2 / 5;
        int32_t first = -1, last = -1;
        size_t lit = 0;
        for (int32_t x = 0; x < p.width; x++) {
            if ((p.px[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        for (uint32_t px : p.px) lit += (px & 0xFFFFFF) != 0;
        ASSERT_GE(first, 0) << name << " shows no plate";
        widths.insert(last - first);
        EXPECT_LT(lit, p.px.size() / 10) << name << " is filled, not drawn as edges";
    }
    EXPECT_GE(frames, 2) << "the view does not animate";
    EXPECT_GE(widths.size(), 2u) << "every frame shows the same shape";
}
