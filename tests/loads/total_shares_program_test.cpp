// A total force or moment given on several surfaces or curves in one pick is the total over all of
// them, from a program file as a user gives it: a block with a hole that gmsh's OpenCASCADE kernel
// wrote comes in with its hole as two surfaces; totals on the whole hole, on every surface and on
// every curve are written to a NASTRAN deck whose nodal forces and moments sum to what was asked
// (each surface of the pick took one whole total before).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string SHARES_DIR = std::string(TARKO_SOURCE_DIR) + "/tests/loads";

struct SetSum {
    double force[3] = {0, 0, 0}, moment[3] = {0, 0, 0};
};

std::map<int, SetSum> ReadSums(const std::string& text)
{
    std::map<int, SetSum> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        int set = 0;
        SetSum s;
        if (std::sscanf(line.c_str(), "set %d force %lf %lf %lf moment %lf %lf %lf", &set, &s.force[0], &s.force[1],
                        &s.force[2], &s.moment[0], &s.moment[1], &s.moment[2]) == 7)
            out[set] = s;
    }
    return out;
}

}  // namespace

TEST(TotalSharesProgram, ATotalOnSeveralSurfacesOrCurvesSumsToItself)
{
    TempFolder dir;
    ASSERT_EQ(
        RunBuiltProgram("/usr/bin/python3", dir.path, {SHARES_DIR + "/solid_faces.py", "make", dir.path}).status, 0);
    ASSERT_EQ(BuildModelFromText("title \"Shares\"\nmaterial 1 E=200000 nu=0.3\nproperty 1 SOLID 1\n", dir.File("m.mod")),
              "");
    // The block 10 x 6 x 2 less a cylinder of radius 1.5: surfaces 1 to 6 are planes, 7 and 8
    // the two halves of the hole. Set 3 (force per area 1 on 7 and 8) shows they are the hole.
    std::ofstream(dir.File("shares.prg")) << "#DELAY(1)\n"
                                             "{FIG}hole.step<OK><@10002>1000<OK>#OPT(Y)\n"
                                             "{~1340}<@10501>1<OK><@19507>1<@13001><OFF><OK>\n"
                                             "{MDS}<@11500>1<@11401>every surface<OK>\n"
                                             "{~1261}<@11701>1<@11702>999<OK><@10501>100<OK><Esc>\n"
                                             "{MDS}<@11500>2<@11401>the hole<OK>\n"
                                             "{~1261}<@11701>7<@11702>8<OK><@10501>100<OK><Esc>\n"
                                             "{MDS}<@11500>3<@11401>per area<OK>\n"
                                             "{~1261}<@11701>7<@11702>8<OK><@18000><~1><@10501>1<OK><Esc>\n"
                                             "{MDS}<@11500>4<@11401>moment<OK>\n"
                                             "{~1261}<@11701>7<@11702>8<OK><@18000><~3><@10501>0<@10502>0<@10503>10"
                                             "<OK><Esc>\n"
                                             "{MDS}<@11500>5<@11401>every curve<OK>\n"
                                             "{~1260}<@11701>1<@11702>999<OK><@10501>100<OK><Esc>\n"
                                             "{FS}\n"
                                             "{FTM}<@14001><SP><@19000>V<OK>\nshares.nas<OK>\n<OK>\n<OK>\n<OK>\n"
                                             "#ECHO(deck done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "shares.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("deck done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("8 Load(s) Created."), std::string::npos) << run.out;
    const TarkoRun summed =
        RunBuiltProgram("/usr/bin/python3", dir.path, {SHARES_DIR + "/total_shares.py", "sum", dir.File("shares.nas")});
    ASSERT_EQ(summed.status, 0) << summed.err;
    const std::map<int, SetSum> sums = ReadSums(summed.out);
    ASSERT_EQ(sums.size(), 5u) << summed.out;
    // The deck's forces carry eight characters.
    const struct {
        int set;
        double force[3], moment[3];
    } WANT[] = {
        {1, {100, 0, 0}, {0, 0, 0}},
        {2, {100, 0, 0}, {0, 0, 0}},
        {4, {0, 0, 0}, {0, 0, 10}},
        {5, {100, 0, 0}, {0, 0, 0}},
    };
    for (const auto& w : WANT) {
        SCOPED_TRACE("load set " + std::to_string(w.set));
        const SetSum& got = sums.at(w.set);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got.force[k], w.force[k], 1e-5 * 100) << summed.out;
            EXPECT_NEAR(got.moment[k], w.moment[k], 1e-5 * 100) << summed.out;
        }
    }
    // The hole's faceted area at size 1 (the kernel's is 2 pi 1.5 x 2 = 18.85).
    EXPECT_NEAR(sums.at(3).force[0], 18.85, 0.03 * 18.85) << summed.out;
}
