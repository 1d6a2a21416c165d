// INCLUDE lines the deck reader does not follow are named file by file, each with its own count,
// as every other card it passes over is named once by its name (the reader's upper case).
#include <fstream>
#include <string>

#include "tests/interfaces/nastran_read/bulk_fixture.h"

namespace {

TEST_F(BulkReadTest, EverySkippedIncludeFileIsNamedWithItsCount)
{
    {
        std::ofstream f(File("inc.nid"));
        f << "BEGIN BULK\nINCLUDE 'geom.inc'\nINCLUDE 'loads.inc'\nINCLUDE 'geom.inc'\n"
          << Card({"GRID", "1", "", "0.", "0.", "0."}) << "ENDDATA\n";
    }
    Nas_ReadBulk(0, File("inc.nid").c_str());
    EXPECT_EQ(CountPrinted("Skipping INCLUDE 'GEOM.INC': 2 Card(s)"), 1);
    EXPECT_EQ(CountPrinted("Skipping INCLUDE 'LOADS.INC': 1 Card(s)"), 1);
    EXPECT_EQ(CountPrinted("INCLUDE"), 2);
}

}  // namespace
