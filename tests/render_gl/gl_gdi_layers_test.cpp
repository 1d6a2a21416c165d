// The same view of a meshed plate saved as a bitmap twice by the built program, through GDI and
// with "Render" on: in Draw Model both carry the node marks (green) and the view axes (teal) with
// the same number of pixels, within 10 %.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string GlGdiCapture(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
        pclose(p);
    }
    return out;
}

// Pixels of one colour in a picture, from ImageMagick's histogram.
long GlGdiPixels(const std::string& picture, const char* hex)
{
    const std::string histogram = GlGdiCapture("convert '" + picture + "' -format %c histogram:info:- 2>&1");
    const size_t at = histogram.find(hex);
    if (at == std::string::npos) return 0;
    const size_t line = histogram.rfind('\n', at);
    return std::strtol(histogram.c_str() + (line == std::string::npos ? 0 : line + 1), nullptr, 10);
}

TEST(GlGdiLayers, DrawModelCarriesTheNodeMarksAndTheAxesOfTheGdiPicture)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("layers.prg"), std::ios::binary) << "{~2239}\r\n{FCS}<@1152>gl.bmp<OK>#OPT(N)\r\n"
                                                               "{~2239}\r\n{FCS}<@1152>gdi.bmp<OK>#OPT(N)\r\n";
    TarkoRunOptions options;
    options.env.push_back({"LP_NUM_THREADS", "0"});
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "layers.prg"}, temp.path, options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* hex : {"#41FF41", "#008080"}) {
        SCOPED_TRACE(hex);
        const long gdi = GlGdiPixels(dir.File("gdi.bmp"), hex), gl = GlGdiPixels(dir.File("gl.bmp"), hex);
        EXPECT_GT(gdi, 100);
        EXPECT_NEAR(static_cast<double>(gl), static_cast<double>(gdi), 0.1 * static_cast<double>(gdi));
    }
}

}  // namespace
