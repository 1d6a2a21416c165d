// COSMIC laminate cards judged by the COSMIC-dialect solver against closed forms: a PCOMP whose plies
// share one material and one thickness goes back as PCOMP1, and the solver bends it as it bent the
// PCOMP, an isotropic and a cross-ply orthotropic strip each to its beam formula.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "tests/interfaces/nastran/cosmic_road.h"

namespace {

// One component of a grid's displacement vector in a listing; NaN when it is not there.
double ListingComponent(const std::string& listing, int grid, int component)
{
    const std::string title = "D I S P L A C E M E N T   V E C T O R";
    std::istringstream in(listing.substr(listing.find(title) == std::string::npos ? listing.size()
                                                                                   : listing.find(title)));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        int id = 0;
        std::string kind;
        if (!(words >> id >> kind) || id != grid || kind != "G") continue;
        double v[6] = {};
        for (double& x : v) words >> x;
        return v[component - 1];
    }
    return std::nan("");
}

}  // namespace

TEST(CosmicLaminateCards, OneMaterialOneThicknessBendsAsItsPcompAndItsFormula)
{
    if (!RoadSolverPresent()) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    TempFolder dir;
    const TarkoRun run =
        RoadTrip(dir, RoadRead(std::string(TARKO_FIXTURES) + "/nastran/cosmic_laminate_strips.nid"), "1");
    ASSERT_NE(run.out.find("written back"), std::string::npos) << run.out << run.err;
    const std::string back = RoadRead(dir.File("back.inp"));
    size_t pcomp1 = 0;
    for (size_t at = back.find("\nPCOMP1 "); at != std::string::npos; at = back.find("\nPCOMP1 ", at + 1)) ++pcomp1;
    EXPECT_EQ(pcomp1, 2u) << back;
    EXPECT_EQ(back.find("\nPCOMP "), std::string::npos) << back;

    const std::string first = RoadSolve(dir, "original.inp"), second = RoadSolve(dir, "back.inp");
    const TarkoRun cmp = RunBuiltProgram("/usr/bin/python3", dir.path,
                                         {RoadScript("cosmic_listing.py"), "compare", first, second, "1e-6"});
    EXPECT_EQ(cmp.status, 0) << cmp.out << cmp.err;
    const std::string listing = RoadRead(second);
    EXPECT_EQ(listing.find("FATAL MESSAGE"), std::string::npos);
    // Tip deflection P L^3 / (3 D11 b) and rotation P L^2 / (2 D11 b), P = 1, L = 10, b = 1: the
    // plates' deflection within 0.2 % (ten elements along), the rotation within 1e-5.
    struct Row {
        int grid;
        double d11;
    } rows[] = {{22, 1.e7 * 0.001 / 12.0}, {55, 1.e7 * 2.0 * (0.05 * 0.05 * 0.05 - 0.025 * 0.025 * 0.025) / 3.0 +
                                                      1.e6 * 2.0 * (0.025 * 0.025 * 0.025) / 3.0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.grid);
        EXPECT_NEAR(ListingComponent(listing, r.grid, 3), 1000.0 / (3.0 * r.d11), 2e-3 * 1000.0 / (3.0 * r.d11));
        EXPECT_NEAR(-ListingComponent(listing, r.grid, 5), 100.0 / (2.0 * r.d11), 1e-5 * 100.0 / (2.0 * r.d11));
    }
}
