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

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Render on, then Solid (the view is Full Hidden Line: it stays so, filled and shaded) and
// Wireframe (Draw Model), each saved as a bitmap.
const char* kGlLayersEndToEndProgram = "{~2239}\r\n"
                                       "{~2233}\r\n{FCS}<@1152>hidden.bmp<OK>#OPT(N)\r\n"
                                       "{~2231}\r\n{FCS}<@1152>model.bmp<OK>#OPT(N)\r\n"
                                       "#ECHO(layers saved)\r\n";

std::string Capture(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
        pclose(p);
    }
    return out;
}

}  // namespace

TEST(GlLayersEndToEnd, RenderedLayersAreSavedAndMatchTheirReferences)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromFixture("gl_layers_bracket.txt", dir.File("bracket.mod")), "");
    std::ofstream(dir.File("gl_layers.prg"), std::ios::binary) << kGlLayersEndToEndProgram;
    TarkoRunOptions options;
    options.env.push_back({"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"});
    options.env.push_back({"LP_NUM_THREADS", "0"});
    const TarkoRun run = RunTarko(dir.path, {"bracket.mod", "-P", "gl_layers.prg"}, temp.path, options);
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
        // Pixels of one colour, from ImageMagick's histogram.
        const std::string histogram = Capture("convert '" + got + "' -format %c histogram:info:- 2>&1");
        auto count = [&](const char* hex) {
            const size_t at = histogram.find(hex);
            if (at == std::string::npos) return 0L;
            const size_t line = histogram.rfind('\n', at);
            return std::strtol(histogram.c_str() + (line == std::string::npos ? 0 : line + 1), nullptr, 10);
        };
        EXPECT_GT(count("#008000"), 100) << histogram;  // forces, moment, displacement, temperatures
        EXPECT_GT(count("#00FFFF"), 30) << histogram;   // constraints
        const std::string size = Capture("identify -format '%w %h' '" + got + "' 2>&1");
        int w = 0, h = 0;
        ASSERT_EQ(std::sscanf(size.c_str(), "%d %d", &w, &h), 2) << size;
        const std::string out = Capture("compare -metric AE -fuzz 2% '" + got + "' '" + ref + "' null: 2>&1");
        char* end = nullptr;
        const double differ = std::strtod(out.c_str(), &end);
        ASSERT_NE(end, out.c_str()) << "compare said " << out;
        EXPECT_LE(differ, 0.005 * w * h) << differ << " pixels differ from " << ref;
    }
}
