// Listings without a table that fills an output set, read through nasread as a user runs it: one
// whose only results are a design history is read as its functions and says how many; one of
// monitor point loads alone is refused, each table title named once with its count, a closing
// name in parentheses kept whether one blank or a gap sets it off.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"

namespace {

const std::string kOnlyNasread = std::string(TARKO_BINARY_DIR) + "/tools/nasread";
const std::string kOnlyPage =
    "1    WING CHECK RUN                            DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
    "     WING CHECK RUN\n"
    "0                                                                            SUBCASE 1\n";

std::string MonitorTable(const char* title)
{
    return std::string("                              ") + title +
           "\n                                                       (REAL/IMAGINARY)\n \n"
           "        MONITOR POINT NAME = AEROSG2D          COMPONENT =  CX           GENERAL            SUBCASE NO.        1\n"
           "          FREQUENCY      INERTIAL       EXTERNAL\n"
           "          0.000000E+00   0.000000E+00  -1.000000E+00\n";
}

}  // namespace

TEST(F06FunctionsOnly, DesignHistoryReadAsFunctionsMonitorLoadsRefusedAndNamed)
{
    std::ifstream history(std::string(TARKO_FIXTURES) + "/nastran/design_history.f06");
    const std::string historyText((std::istreambuf_iterator<char>(history)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(historyText.empty());
    std::string monitors = kOnlyPage;
    monitors += MonitorTable("S T R U C T U R A L   M O N I T O R   P O I N T   I N T E G R A T E D   L O A D S (MONPNT1)");
    monitors += MonitorTable("S T R U C T U R A L   M O N I T O R   P O I N T   I N T E G R A T E D   L O A D S   (MONPNT1)");
    monitors += MonitorTable("A E R O D Y N A M I C   M O N I T O R   P O I N T   I N T E G R A T E D   L O A D S");
    monitors += "                        * * * *  END OF JOB  * * * *\n";
    const struct {
        const char* name;
        std::string text;
        bool refused;
        std::vector<std::string> lines;  // lines of the output that must be there, each once
    } cases[] = {
        {"design history", historyText, false, {"Functions read: 6 (no output set in the file)."}},
        {"monitor loads",
         monitors,
         true,
         {"Skipping table STRUCTURAL MONITOR POINT INTEGRATED LOADS (MONPNT1): 2 Table(s)",
          "Skipping table AERODYNAMIC MONITOR POINT INTEGRATED LOADS: 1 Table(s)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File("only.f06")) << c.text;
        const TarkoRun run = RunBuiltProgram(kOnlyNasread, dir.path, {dir.File("only.f06"), "--messages"});
        const std::string all = run.out + run.err;
        EXPECT_EQ(all.find("No Output Data Found in File") != std::string::npos, c.refused) << all;
        EXPECT_EQ(all.find("Functions read:") == std::string::npos, c.refused) << all;
        for (const std::string& line : c.lines) {
            const size_t at = all.find(line + "\n");
            EXPECT_NE(at, std::string::npos) << line << "\n" << all;
            EXPECT_EQ(all.find(line, at + 1), std::string::npos) << "named twice: " << line;
        }
    }
}
