// The deformed plate's tip where its displacement puts it, in every model style on both drawing
// paths, filled and shaded faces among them: the plate (100 by 100) stretched along X by 0.2 x at the actual scale 1 reaches x = 120.
// Each style's window is saved deformed and undeformed through GDI and through OpenGL; the tip of
// the top edge in the deformed picture lies within 2 pixels of where the undeformed picture's
// scale puts x = 120, and the undeformed picture shows nothing where the stretch had put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/dib.h"
#include "tests/render_gl/gl_e2e_support.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

bool Lit(const DibPicture& p, int x, int y) { return (p.px[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF) != 0; }

struct PlateEdges {
    int left = -1;      // the column of x = 0: the plate's edge along the ruler
    int topRow = -1;    // the plate's top edge: the first row holding a run of a quarter of the width
    int topEnd = -1;    // the last pixel of that run: x = 100 undeformed, the tip deformed
};

PlateEdges FindEdges(const DibPicture& p)
{
    PlateEdges e;
    // The leftmost column whose run is within a few pixels of the longest (the ruler's ticks and
    // an inner edge can make another column a pixel or two longer).
    std::vector<int> runs(static_cast<size_t>(p.width / 2), 0);
    int longest = 0;
    for (int x = 0; x < p.width / 2; x++) {
        int run = 0;
        for (int y = 0; y < p.height; y++) {
            run = Lit(p, x, y) ? run + 1 : 0;
            runs[static_cast<size_t>(x)] = std::max(runs[static_cast<size_t>(x)], run);
        }
        longest = std::max(longest, runs[static_cast<size_t>(x)]);
    }
    for (int x = 0; x < p.width / 2 && e.left < 0; x++)
        if (runs[static_cast<size_t>(x)] >= longest - 4) e.left = x;
    for (int y = 0; y < p.height && e.topRow < 0; y++) {
        int start = -1;
        for (int x = 0; x <= p.width; x++) {
            const bool on = x < p.width && Lit(p, x, y);
            if (on && start < 0) start = x;
            if (!on && start >= 0) {
                if (x - start > p.width / 4 && x - 1 > e.topEnd) e.topRow = y, e.topEnd = x - 1;
                start = -1;
            }
        }
    }
    return e;
}

}  // namespace

TEST(GlDeformedTip, EveryStyleOnBothPathsPutsTheTipAtTheDisplacement)
{
    TempFolder dir, temp;
    std::ifstream in(FixtureModelPath("plate_4x4.txt"), std::ios::binary);
    std::string plate((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    plate += "outputset 1 title=\"Static\"\n"
             "outputvector 1 1 1 nodal title=\"Total Translation\"\n"
             "outputvector 1 2 1 nodal title=\"T1 Translation\"\n";
    char line[200];
    for (int n = 1; n <= 25; n++) {
        const double u = 5.0 * ((n - 1) % 5);
        std::snprintf(line, sizeof line, "outputvalue 1 1 %d %g\noutputvalue 1 2 %d %g\n", n, u, n, u);
        plate += line;
    }
    // One view a row: the model styles, deformed at the actual scale (item 41 off); item 22 on
    // takes plates into the free faces, 25 fills the faces and 28 shades them.
    struct Style {
        const char* name;
        int style;
        const char* items;
    };
    const Style styles[] = {{"Draw Model", 0, "22"},
                            {"Features", 1, "22"},
                            {"Quick Hidden", 2, "22"},
                            {"Full Hidden", 3, "22"},
                            {"Free Edge", 4, "22"},
                            {"Free Face", 5, "22"},
                            {"Quick Hidden filled", 2, "22,25"},
                            {"Full Hidden filled and shaded", 3, "22,25,28"}};
    const int count = static_cast<int>(sizeof styles / sizeof styles[0]);
    std::string program;
    for (int s = 0; s < count; s++) {
        std::snprintf(line, sizeof line,
                      "view %d title=\"Style %d\" output=1 deform=1 deformstyle=1 hide=41 style=%d draw=%s\n", s + 1,
                      s, styles[s].style, styles[s].items);
        plate += line;
        // A window on the view; GDI and OpenGL deformed, then both undeformed (View Select's None).
        std::snprintf(line, sizeof line,
                      "{VN}<A-C><@19000>%d<OK>\r\n{FCS}<@1152>gdi_def%d.bmp<OK>#OPT(N)\r\n"
                      "{~2239}\r\n{FCS}<@1152>gl_def%d.bmp<OK>#OPT(N)\r\n",
                      s + 1, s, s);
        program += line;
        std::snprintf(line, sizeof line,
                      "{~2004}<@14101><ON><OK>\r\n{FCS}<@1152>gl_und%d.bmp<OK>#OPT(N)\r\n"
                      "{~2239}\r\n{FCS}<@1152>gdi_und%d.bmp<OK>#OPT(N)\r\n",
                      s, s);
        program += line;
    }
    program += "#ECHO(pictures saved)\r\n";
    ASSERT_EQ(BuildModelFromText(plate, dir.File("plate.mod")), "");
    std::ofstream(dir.File("tip.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "tip.prg"}, temp.path, GlE2e_RunOptions());
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("pictures saved"), std::string::npos) << run.out;
    for (int s = 0; s < count; s++)
        for (const char* path : {"gdi", "gl"}) {
            SCOPED_TRACE(std::string(styles[s].name) + " through " + path);
            DibPicture undeformed, deformed;
            ASSERT_TRUE(Dib_ReadFile(dir.File(std::string(path) + "_und" + std::to_string(s) + ".bmp").c_str(),
                                     &undeformed));
            ASSERT_TRUE(Dib_ReadFile(dir.File(std::string(path) + "_def" + std::to_string(s) + ".bmp").c_str(),
                                     &deformed));
            const PlateEdges u = FindEdges(undeformed), d = FindEdges(deformed);
            ASSERT_GE(u.left, 0);
            ASSERT_GT(u.topEnd, u.left) << "no plate in the undeformed picture";
            ASSERT_GT(d.topEnd, d.left) << "no plate in the deformed picture";
            EXPECT_NEAR(d.left, u.left, 1) << "the fixed edge moved";
            EXPECT_NEAR(d.topRow, u.topRow, 1) << "the plate moved across its stretch";
            EXPECT_NEAR(d.topEnd, u.left + 1.2 * (u.topEnd - u.left), 2.0) << "the tip is not at x = 120";
            // Undeformed, nothing stands where the stretch took the plate (x from 100 to 120),
            // above the ruler's end.
            const int width = u.topEnd - u.left;
            long stray = 0;
            for (int y = std::max(0, u.topRow - 5); y < std::min(undeformed.height, u.topRow + width * 4 / 5); y++)
                for (int x = u.topEnd + 4; x < std::min(undeformed.width, u.left + width * 13 / 10); x++)
                    stray += Lit(undeformed, x, y);
            EXPECT_EQ(stray, 0) << "the undeformed picture draws where the deformed plate was";
        }
}
