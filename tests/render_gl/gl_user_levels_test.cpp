// User Defined contour levels typed in View Options, drawn alike by GDI and by OpenGL: the plate's
// value is its x (0 to 100); 10 levels from 100 to 0 with level 4 at 50 and level 8 at 10 give the
// level values 100, 83.33, 66.67, 50, 40, 30, 20, 10, 6.67, 3.33, 0, and on both paths the bands
// change colour where x crosses each of them, within a pixel and a half.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// The committed 4 by 4 plate (100 by 100) whose contoured value is each node's x.
std::string UlPlate()
{
    std::ifstream in(FixtureModelPath("plate_4x4.txt"), std::ios::binary);
    std::string t((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    t += "outputset 1 title=\"Static\"\noutputvector 1 2 1 nodal title=\"X\"\n";
    char line[64];
    for (int n = 1; n <= 25; n++) {
        std::snprintf(line, sizeof line, "outputvalue 1 2 %d %g\n", n, 25.0 * ((n - 1) % 5));
        t += line;
    }
    return t + "view 1 title=\"Levels\" output=1 contour=2 contourstyle=1\n";
}

// Along a row through the plate's top elements: the plate's first and last column (the longest run
// that is not background) and the columns where the colour changes inside it, element edges
// (white) passed over; the first columns hold the axis and the node markers.
struct UlRow {
    int32_t left = -1, right = -2;
    std::vector<int32_t> edges;
};

UlRow UlMeasure(const DibPicture& pic)
{
    const int32_t y = pic.height * 2 / 5;
    auto colour = [&](int32_t x) { return pic.px[static_cast<size_t>(y) * pic.width + x] & 0xFFFFFF; };
    UlRow r;
    for (int32_t x = 0, left = -1, right = -1; x <= pic.width; x++) {
        const bool in = x < pic.width && colour(x) != 0;
        if (in && left < 0) left = x;
        if (in) right = x;
        if (!in && left >= 0) {
            if (right - left > r.right - r.left) r.left = left, r.right = right;
            left = -1;
        }
    }
    if (r.left < 0) return r;
    uint32_t last = colour(r.left + 2);
    for (int32_t x = r.left + 3; x <= r.right; x++) {
        const uint32_t c = colour(x);
        if (c == 0xFFFFFF || c == last) continue;
        r.edges.push_back(x);
        last = c;
    }
    return r;
}

}  // namespace

TEST(GlUserLevels, BandEdgesStandAtTheUserLevelsOnBothPaths)
{
    TempFolder dir, temp;
    ASSERT_EQ(BuildModelFromText(UlPlate(), dir.File("plate.mod")), "");
    // Contour/Criteria Levels: User Defined, 10 levels, minimum 0, maximum 100; Set Levels: level 4
    // at 50, level 8 at 10.
    std::ofstream(dir.File("levels.prg"), std::ios::binary)
        << "{VN}<A-C><@19000>1<OK>\r\n"
        << "{~2006}<@14003><SP><@18000><~9><@18501><~3><@11501>10<@10501>0<@10502>100<@12500><PUSH>\r\n"
        << "<@11001>4<@10501>50<@11002>8<@10502>10<OK>\r\n<OK>\r\n"
        << "{FCS}<@1152>gdi.bmp<OK>#OPT(N)\r\n"
        << "{~2239}\r\n{FCS}<@1152>gl.bmp<OK>#OPT(N)\r\n"
        << "#ECHO(pictures saved)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "levels.prg"}, temp.path, GlE2e_RunOptions());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("pictures saved"), std::string::npos) << run.out;
    const double levels[] = {83.333333, 66.666667, 50, 40, 30, 20, 10, 6.666667, 3.333333};
    for (const char* path : {"gdi.bmp", "gl.bmp"}) {
        SCOPED_TRACE(path);
        DibPicture pic;
        ASSERT_TRUE(Dib_ReadFile(dir.File(path).c_str(), &pic));
        const UlRow r = UlMeasure(pic);
        ASSERT_GT(r.right - r.left, pic.width / 3) << "no plate in the row";
        std::string at;
        for (int32_t e : r.edges) at += " " + std::to_string(e);
        ASSERT_EQ(r.edges.size(), 9u) << "10 bands:" << at << " from " << r.left << " to " << r.right;
        const double pixelsPerUnit = (r.right + 1 - r.left) / 100.0;
        // The edges from left to right: the lowest level's first.
        for (size_t k = 0; k < 9; k++)
            EXPECT_NEAR(r.edges[k], r.left + levels[8 - k] * pixelsPerUnit, 1.5) << "the edge at " << levels[8 - k];
    }
}
