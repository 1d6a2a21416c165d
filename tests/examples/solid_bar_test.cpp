// examples/solid_bar.prg and solid_bar_bricks.prg played headless by the built program in a folder
// of their own (the checkout's examples/ and tools/ linked into it, ../shared beside it): a STEP
// bar gmsh wrote is imported, clamped on its end face, loaded on the other end face by a total
// force and on its top by a pressure, meshed with 10-node tetrahedra (solved by CalculiX) or with
// 20-node bricks (solved by CalculiX and by NASTRAN-95, whose listing the NASTRAN results reader
// reads back, the example printing its tip beside the other two). Each tip deflection lies within
// 3 % of beam theory with shear, and the two solvers' within 1 % of each other. The clamp held only the end face's inner nodes and the loads reached
// only the faces' inner nodes (none on a face meshed without one): the bar hung free or bent too
// little.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

// The figure after `label` in text, NAN when it is not there.
double SolidBarFigure(const std::string& text, const std::string& label)
{
    const size_t at = text.find(label);
    if (at == std::string::npos) return NAN;
    return std::strtod(text.c_str() + at + label.size(), nullptr);
}

bool SolidBarCcxMissing() { return std::system("command -v ccx > /dev/null 2>&1") != 0; }

// A folder holding top/ (examples/ and tools/ linked in, where the program runs) and shared/ beside
// it, as the checkout and ../shared lie.
// SHARED: what lies beside top/ as ../shared (an empty folder for a checkout with nothing beside it).
void SolidBarLayout(const TempFolder& dir, const std::string& shared = Shared_Root())
{
    std::filesystem::create_directory(dir.File("top"));
    for (const char* sub : {"examples", "tools"})
        std::filesystem::create_directory_symlink(std::string(TARKO_SOURCE_DIR) + "/" + sub,
                                                  dir.File(std::string("top/") + sub));
    std::filesystem::create_directory_symlink(shared, dir.File("shared"));
}

}  // namespace

TEST(SolidBar, StepPartClampedAndLoadedOnItsFacesBendsAsBeamTheorySays)
{
    if (SolidBarCcxMissing()) GTEST_SKIP() << "CalculiX (ccx) is not installed";
    TempFolder dir;
    SolidBarLayout(dir);
    const TarkoRun run = RunTarko(dir.File("top"), {"-P", "examples/solid_bar.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Unable to Expand"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Solid bar finished"), std::string::npos) << run.out;
    // The output holds the program's words: no report the geometry kernel printed for gmsh.
    EXPECT_EQ(run.out.find("Statistics on Transfer"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("\x1b["), std::string::npos) << run.out;
    const double tip = SolidBarFigure(run.out, "tip deflection ");
    const double beam = SolidBarFigure(run.out, "beam theory ");
    EXPECT_NEAR(beam, 0.26413, 1e-5) << run.out;
    EXPECT_NEAR(tip / beam, 1.0, 0.03) << run.out;
    EXPECT_TRUE(std::filesystem::exists(dir.File("top/build/solid_bar/bar.inp")));
}

TEST(SolidBar, BricksSolvedByCalculixAndNastran95AgreeWithEachOtherAndBeamTheory)
{
    if (SolidBarCcxMissing()) GTEST_SKIP() << "CalculiX (ccx) is not installed";
    const std::string judge = Shared_Path("judges/nastran95/run");
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    SolidBarLayout(dir);
    const TarkoRun run = RunTarko(dir.File("top"), {"-P", "examples/solid_bar_bricks.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("headless: no input left"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("Unable to Expand"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Solid bar in bricks finished"), std::string::npos) << run.out;
    const double ccx = SolidBarFigure(run.out, "tip deflection ");
    const double beam = SolidBarFigure(run.out, "beam theory ");
    EXPECT_NEAR(ccx / beam, 1.0, 0.03) << run.out;
    // The third figure the example prints: NASTRAN-95's tip, its listing imported as output set 2.
    const double printed = SolidBarFigure(run.out, "NASTRAN-95 tip deflection ");
    EXPECT_NEAR(printed / beam, 1.0, 0.03) << run.out;

    const std::string listing = dir.File("top/build/solid_bar/bar_cosmic.out");
    const TarkoRun read = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/resread", dir.path,
                                          {"nastran", listing, "--code", "14", "--values"});
    ASSERT_EQ(read.status, 0) << read.out << read.err;
    // The largest deflection down Z (vector 4) of NASTRAN-95's displacements.
    double nastran = 0;
    std::istringstream lines(read.out);
    std::string line;
    while (std::getline(lines, line)) {
        int set = 0, vector = 0, node = 0;
        double v = 0;
        if (std::sscanf(line.c_str(), "value %d %d %d %lf", &set, &vector, &node, &v) == 4 && vector == 4)
            nastran = std::min(nastran, v);
    }
    EXPECT_NEAR(-nastran / beam, 1.0, 0.03) << read.out.substr(0, 2000);
    EXPECT_NEAR(-nastran / ccx, 1.0, 0.01) << "NASTRAN-95 " << -nastran << ", CalculiX " << ccx;
    EXPECT_NEAR(printed, -nastran, 1e-5) << "the example printed what the listing holds";
}

// Without NASTRAN-95 beside the checkout, or with only a part of it (its start script without its
// program and rigid formats), the bricks example still gives CalculiX's tip, then names the solver
// part it lacks and ends with status 2; no dialog token of the leg it could not run is played.
TEST(SolidBar, BricksWithoutNastran95NameTheMissingSolverAndEndTwo)
{
    if (SolidBarCcxMissing()) GTEST_SKIP() << "CalculiX (ccx) is not installed";
    for (const bool partial : {false, true}) {
        SCOPED_TRACE(partial ? "the start script alone" : "no solver");
        TempFolder dir, empty;
        if (partial) {
            std::filesystem::create_directories(empty.File("judges/nastran95"));
            std::ofstream(empty.File("judges/nastran95/run")) << "#!/bin/sh\nexit 0\n";
        }
        SolidBarLayout(dir, empty.path);
        const TarkoRun run = RunTarko(dir.File("top"), {"-P", "examples/solid_bar_bricks.prg"});
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        EXPECT_NEAR(SolidBarFigure(run.out, "tip deflection ") / SolidBarFigure(run.out, "beam theory "), 1.0, 0.03)
            << run.out;
        const std::string missing = partial ? "nastrn.exe" : "run";
        EXPECT_NE(run.out.find("cannot open ../shared/judges/nastran95/" + missing), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("NASTRAN-95 is missing or not whole (../shared/judges/nastran95)"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Unable to set focus"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("exit status"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Solid bar in bricks finished"), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir.File("top/build/solid_bar/bar_cosmic.out")));
    }
}
