// Which set each value of a listing lands in, through nasread as a user runs it: small listings
// written here by hand from the printed tables. A SORT1 modal table followed by a SORT2 transient
// table keeps the two apart; a buckling listing titles its modes from the eigenvalue table, not
// from the trial-eigenvalue diagnostics before it; a COSMIC listing gives each mode its cyclic
// frequency as the set value; a listing whose tables give no set fails with a message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"

namespace {

const std::string kNasread = std::string(TARKO_BINARY_DIR) + "/tools/nasread";

const char* const PAGE = "1    BRACKET CHECK RUN                         DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
                         "     BRACKET CHECK RUN\n";

std::string DisplacementRow(int32_t grid, double t1, double t2)
{
    char row[160];
    std::snprintf(row, sizeof row, "      %8d      G   %14.6E %14.6E   0.0            0.0            0.0            0.0\n",
                  grid, t1, t2);
    return row;
}

std::string Mode(int32_t n, const char* eigenvalue, const char* cycles, double scale)
{
    std::string s = std::string("      EIGENVALUE =  ") + eigenvalue + "\n          CYCLES =  " + cycles +
                    "         R E A L   E I G E N V E C T O R   N O .          " + std::to_string(n) + "\n \n"
                    "      POINT ID.   TYPE          T1             T2             T3             R1             R2     "
                    "        R3\n";
    for (int32_t g : {101, 102}) s += DisplacementRow(g, scale * g, -scale);
    return s;
}

std::string Sort2Point(int32_t grid, const std::vector<double>& times)
{
    std::string s = "      POINT-ID =       " + std::to_string(grid) +
                    "\n                                             D I S P L A C E M E N T   V E C T O R\n \n"
                    "       TIME       TYPE          T1             T2             T3             R1             R2    "
                    "         R3\n";
    for (double t : times) {
        char row[160];
        std::snprintf(row, sizeof row, "   %12.6E   G   %14.6E   0.0            0.0            0.0            0.0            0.0\n",
                      t, 100.0 * grid + 10.0 * t);
        s += row;
    }
    return s;
}

struct Listing {
    const char* name;
    std::string text;
    int32_t code;
    int status;
    std::vector<std::string> present;  // lines of nasread's output that must be there
    std::vector<std::string> absent;   // and texts that must not
};

}  // namespace

TEST(F06Sets, EveryValueInItsSetAndEveryTitleFromTheEigenvalueTable)
{
    std::string modesThenSort2 = std::string(PAGE) + "     SOL 103\n";
    modesThenSort2 += Mode(1, "3.947842E+04", "3.162278E+01", 1.0);
    modesThenSort2 += Mode(2, "1.579137E+05", "6.324555E+01", 2.0);
    modesThenSort2 += Sort2Point(101, {0.0, 0.3, 0.6});
    modesThenSort2 += Sort2Point(102, {0.0, 0.3, 0.6});
    modesThenSort2 += "                        * * * *  END OF JOB  * * * *\n";

    std::string buckling = std::string(PAGE) + "     SOL 105\n";
    for (const char* trial : {"1.796000E+01", "4.100000E+01"})
        buckling += std::string("     TRIAL EIGENVALUE = ") + trial +
                    ", CYCLES =  6.745351E-01 NUMBER OF EIGENVALUES BELOW THIS VALUE =        0\n";
    buckling += "                                              R E A L   E I G E N V A L U E S\n"
                "   MODE    EXTRACTION      EIGENVALUE            RADIANS             CYCLES            GENERALIZED\n"
                "    NO.       ORDER                                                                       MASS\n"
                "        1         1        2.060657E+00        1.435499E+00        2.284665E-01        1.000000E+00\n"
                "        2         2        3.126716E+00        1.768253E+00        2.814274E-01        1.000000E+00\n";
    buckling += Mode(1, "2.060657E+00", "2.284665E-01", 1.0);
    buckling += Mode(2, "3.126716E+00", "2.814274E-01", 2.0);

    std::string cosmic = std::string(PAGE);
    for (int32_t n : {1, 2}) {
        cosmic += std::string("      EIGENVALUE =  ") + (n == 1 ? "3.947842E+04" : "1.579137E+05") +
                  "     (CYCLIC FREQUENCY =  " + (n == 1 ? "3.162278E+01" : "6.324555E+01") + " HZ)\n"
                  "                                         R E A L   E I G E N V E C T O R   N O .          " +
                  std::to_string(n) + "\n \n"
                  "      POINT ID.   TYPE          T1             T2             T3             R1             R2"
                  "             R3\n";
        for (int32_t g : {101, 102}) cosmic += DisplacementRow(g, n * 1.0 * g, -n * 1.0);
    }

    const std::string noTables = std::string(PAGE) + "     NOTHING BUT AN ECHO OF THE DECK\n";

    const Listing listings[] = {
        {"sort1_then_sort2.f06",
         modesThenSort2,
         0,
         0,
         {"set 1 31.62278 \"Mode 1 31.62278 Hz\"", "set 2 63.24555 \"Mode 2 63.24555 Hz\"", "value 1 2 101 101",
          "value 1 2 102 102", "value 2 2 101 202", "value 2 2 102 204", "value 2 3 101 -2",
          "set 3 0 \"KZW/NASTRAN Case 3\"", "set 4 0.3 \"Case 4 Time 0.3\"", "set 5 0.6 \"Case 5 Time 0.6\"",
          "value 5 2 101 10106", "value 5 2 102 10206", "value 4 2 101 10103", "value 3 2 101 10100"},
         {"set 6 "}},
        {"buckling.f06",
         buckling,
         0,
         0,
         {"set 1 2.060657 \"Eigenvalue 1 2.060657\"", "set 2 3.126716 \"Eigenvalue 2 3.126716\"", "value 2 2 102 204"},
         {"0.674535", "Hz"}},
        {"cosmic.f06",
         cosmic,
         14,
         0,
         {"set 1 31.62278 \"Mode 1 31.62278 Hz\"", "set 2 63.24555 \"Mode 2 63.24555 Hz\"", "value 2 2 102 204"},
         {}},
        {"no_tables.f06", noTables, 0, 2, {}, {"set 1 "}},
    };
    for (const Listing& l : listings) {
        SCOPED_TRACE(l.name);
        TempFolder dir;
        std::ofstream(dir.File(l.name)) << l.text;
        const TarkoRun run = RunBuiltProgram(kNasread, dir.path,
                                             {dir.File(l.name), "--values", "--code", std::to_string(l.code)});
        EXPECT_EQ(run.status, l.status) << run.out << run.err;
        for (const std::string& line : l.present)
            EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
        for (const std::string& text : l.absent) EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        if (l.status != 0) EXPECT_NE(run.err.find("No Output Data Found in File"), std::string::npos) << run.err;
    }
}
