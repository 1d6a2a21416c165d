// The built program renders a bracket that holds geometry, a mesh, loads of several kinds,
// constraints and the workplane with its rulers: "Render" on from a program file, a bitmap saved
// in Full Hidden Line with shading and one in Draw Model, a clean exit; both pictures match their
// references (ImageMagick's count of differing pixels, fuzz 2 %, at most 0.5 % of the picture),
// and each shows the load arrows and glyphs (green) and the constraint tetrahedra (cyan), which
// are too small a share of the picture for the comparison alone to miss.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Render on, then Solid (the view is Full Hidden Line: it stays so, filled and shaded) and
// Wireframe (Draw Model), each saved as a bitmap.
const char* kGlLayersEndToEndProgram = "{~2239}\r\n"
                                       "{~2233}\r\n{FCS}<@1152>hidden.bmp<OK>#OPT(N)\r\n"
                                       "{~2231}\r\n{FCS}<@1152>model.bmp<OK>#OPT(N)\r\n"
                                       "#ECHO(layers saved)\r\n";

}  // namespace

TEST(GlLayersEndToEnd, RenderedLayersAreSavedAndMatchTheirReferences)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromFixture("gl_layers_bracket.txt", dir.File("bracket.mod")), "");
    std::ofstream(dir.File("gl_layers.prg"), std::ios::binary) << kGlLayersEndToEndProgram;
    const TarkoRun run = RunTarko(dir.path, {"bracket.mod", "-P", "gl_layers.prg"}, temp.path, GlE2e_RunOptions());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("layers saved"), std::string::npos) << run.out;
    const char* update = std::getenv("TARKO_UPDATE_REFERENCES");
    for (const char* name : {"hidden", "model"}) {
        SCOPED_TRACE(name);
        const std::string got = dir.File(std::string(name) + ".bmp");
        const std::string ref = std::string(TARKO_FIXTURES) + "/render/gl_layers_" + name + ".png";
        if (update != nullptr && update[0] == '1') {
            ASSERT_EQ(std::system(("convert '" + got + "' '" + ref + "'").c_str()), 0);
            continue;
        }
        EXPECT_GT(GlE2e_ColorPixels(got, "#008000"), 100);  // forces, moment, displacement, temperatures
        EXPECT_GT(GlE2e_ColorPixels(got, "#00FFFF"), 30);   // constraints
        const std::string size = GlE2e_Capture("identify -format '%w %h' '" + got + "' 2>&1");
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(size.c_str(), "%d %d", &w, &h), 2) << size;
        const std::string out = GlE2e_Capture("compare -metric AE -fuzz 2% '" + got + "' '" + ref + "' null: 2>&1");
        char* end = nullptr;
        const double differ = std::strtod(out.c_str(), &end);
        ASSERT_NE(end, out.c_str()) << "compare said " << out;
        EXPECT_LE(differ, 0.005 * w * h) << differ << " pixels differ from " << ref;
    }
}
