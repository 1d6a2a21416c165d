// The boundary commands over underlying surfaces headless from a program file: Update Surfaces on
// a boundary made from curves (refused, nothing changed), then Edit Surfaces putting a corner
// surface beneath it and answering the update question Yes, which rebuilds the boundary on that
// surface's edges (dbtool's record counts and listing).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// A 2 x 1 rectangle (lines 1-4) made a boundary (surface 1); a corner surface over the same
// rectangle (lines 5-8, surface 2) then goes beneath the boundary.
const char* kUnderlying = R"($ boundary over a surface
{~1164}<@10011>0<@10012>0<@10013>0<OK><@10011>2<@10012>1<@10013>0<OK>
{~1334}<@11701>1<@11702>4<OK><Esc>
{~1387}<@11701>1<@11702>1<OK>
{~1198}<@10011>0<@10012>0<@10013>0<OK><@10011>2<@10012>0<@10013>0<OK><@10011>2<@10012>1<@10013>0<OK><@10011>0<@10012>1<@10013>0<OK><Esc>
{~1388}<@11701>1<OK><@11701>2<@11702>2<OK>#OPT(Y)
{FS}
)";

TEST(BoundarySurfacesProgram, EditSurfacesPutsASurfaceBeneathAndUpdatesFromIt)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("title \"Under\"\n", dir.File("scratch.mod")), "");
    std::ofstream(dir.File("under.prg")) << kUnderlying;
    const TarkoRun run = RunTarko(dir.path, {"scratch.mod", "-P", "under.prg"});
    // The refused update is an error of the run (its exit status says so); the run goes on and saves.
    EXPECT_NE(run.status, 0);
    ASSERT_NE(run.out.find("Saving Database..."), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("Unable to Update Boundary 1. It is not defined with underlying surfaces."),
              std::string::npos)
        << run.out;
    const TarkoRun dumped =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "scratch.mod"});
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const std::string& dump = dumped.out;
    EXPECT_NE(dump.find("type 5: 2 records"), std::string::npos) << dump;  // the boundary and the corner surface
    EXPECT_NE(dump.find("type 32: 1 records"), std::string::npos) << dump;
    EXPECT_NE(dump.find("type 48: 1 records"), std::string::npos) << dump;  // one underlying surface
    EXPECT_NE(run.out.find("Boundary 1 Created."), std::string::npos) << run.out;
}

}  // namespace
