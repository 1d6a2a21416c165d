// The built program draws a deformed, contoured plate in the Draw Model style alike through OpenGL
// and GDI: the stretched shape and the contour bands of the legend's colours, pixel for pixel but
// for the band edges and node marks (within a pixel); and GDI after OpenGL draws it deformed still.
#include <gtest/gtest.h>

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
