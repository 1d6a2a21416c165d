// Which set each value of a listing lands in, through nasread as a user runs it: small listings
// written here by hand from the printed tables. A SORT1 modal table followed by a SORT2 transient
// table keeps the two apart; a buckling listing titles its modes from the eigenvalue table, not
// from the trial-eigenvalue diagnostics before it; a COSMIC listing gives each mode its cyclic
// frequency as the set value; a listing whose tables give no set, or that stops inside a table,
// fails with a message, as does one whose OUTPUT2 companion is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/op2_writer.h"
#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kNasread = std::string(TARKO_BINARY_DIR) + "/tools/nasread";

const char* const SETS_PAGE = "1    BRACKET CHECK RUN                         DECEMBER  17, 2026  KZW.NASTRAN  12/17/26   PAGE     1\n"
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

// A mode as COSMIC prints it: the eigenvalue and the cyclic frequency on one line.
std::string CosmicMode(int32_t n, const char* eigenvalue, const char* cyclic)
{
    std::string s = std::string("      EIGENVALUE =  ") + eigenvalue + "     (CYCLIC FREQUENCY =  " + cyclic +
                    " HZ)\n"
                    "                                         R E A L   E I G E N V E C T O R   N O .          " +
                    std::to_string(n) + "\n \n"
                    "      POINT ID.   TYPE          T1             T2             T3             R1             R2"
                    "             R3\n";
    for (int32_t g : {101, 102}) s += DisplacementRow(g, n * 1.0 * g, -n * 1.0);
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
    std::string refusal = "No Output Data Found in File";  // the message of a refused read
    const char* corpusFile = nullptr;  // a listing a solver wrote, read instead of text when there
};

const std::string kCorpus = Shared_Path("data/nastran-output/corpus/");

}  // namespace

TEST(F06Sets, EveryValueInItsSetAndEveryTitleFromTheEigenvalueTable)
{
    std::string modesThenSort2 = std::string(SETS_PAGE) + "     SOL 103\n";
    modesThenSort2 += Mode(1, "3.947842E+04", "3.162278E+01", 1.0);
    modesThenSort2 += Mode(2, "1.579137E+05", "6.324555E+01", 2.0);
    modesThenSort2 += Sort2Point(101, {0.0, 0.3, 0.6});
    modesThenSort2 += Sort2Point(102, {0.0, 0.3, 0.6});
    modesThenSort2 += "                        * * * *  END OF JOB  * * * *\n";

    // The executive control echo as the solver prints it, a comment column at its end.
    std::string buckling = std::string(SETS_PAGE) + "     SOL 105" + std::string(81, ' ') + "$\n";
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
    buckling += "                        * * * *  END OF JOB  * * * *\n";

    const std::string cosmic = std::string(SETS_PAGE) + CosmicMode(1, "3.947842E+04", "3.162278E+01") +
                               CosmicMode(2, "1.579137E+05", "6.324555E+01") +
                               "                                        * * * END OF JOB * * *\n";

    const std::string noTables = std::string(SETS_PAGE) + "     NOTHING BUT AN ECHO OF THE DECK\n";

    // COSMIC's buckling rigid format with a subset, its modes headed by eigenvalue and cyclic
    // frequency as that solver prints them.
    const std::string cosmicBuckling = std::string(SETS_PAGE) + "     SOL 5,1\n" +
                                       CosmicMode(1, "0.205535E+02", "7.215437E-01") +
                                       CosmicMode(2, "0.184994E+03", "2.164703E+00") +
                                       "                                        * * * END OF JOB * * *\n";

    // The modes and the transient table cut in the middle of a row of the second point.
    std::string cut = modesThenSort2.substr(0, modesThenSort2.find("* * * *  END OF JOB"));
    cut.resize(cut.size() - 60);
    // And cut after the second point's title and column headings, before its rows.
    std::string cutBeforeRows = modesThenSort2.substr(0, modesThenSort2.find("* * * *  END OF JOB"));
    cutBeforeRows.resize(cutBeforeRows.rfind("   0.0") );

    // The transient run's X-Y summary between the modes and the first point: its rows are no
    // curves, and the point's first page after it is read into the sets of its times.
    std::string summaryThenSort2 = std::string(SETS_PAGE) + "     SOL 146\n";
    summaryThenSort2 += Mode(1, "3.947842E+04", "3.162278E+01", 1.0);
    summaryThenSort2 +=
        "0    GUST RESPONSE                                                SUBCASE 20\n"
        "0                             X Y - O U T P U T  S U M M A R Y  ( R E S P O N S E )\n"
        "0 SUBCASE  CURVE FRAME    CURVE ID./       XMIN-FRAME/    XMAX-FRAME/    YMIN-FRAME/      X FOR        "
        "YMAX-FRAME/      X FOR\n"
        "     ID     TYPE   NO.  PANEL  : GRID ID     ALL DATA       ALL DATA       ALL DATA       YMIN           "
        "ALL DATA       YMAX\n"
        "0      20  S DISP    1      101(  3)      0.000000E+00   6.000000E-01   1.010000E+04   0.000000E+00   "
        "1.010600E+04   6.000000E-01\n"
        "                                          0.000000E+00   6.000000E-01   1.010000E+04   0.000000E+00   "
        "1.010600E+04   6.000000E-01\n" +
        std::string(SETS_PAGE) + "0    GUST RESPONSE                                                SUBCASE 20\n";
    summaryThenSort2 += Sort2Point(101, {0.0, 0.3});
    summaryThenSort2 += std::string(SETS_PAGE) + "0    GUST RESPONSE                                                SUBCASE 20\n";
    summaryThenSort2 += Sort2Point(101, {0.6});
    summaryThenSort2 += Sort2Point(102, {0.0, 0.3, 0.6});
    summaryThenSort2 += "                        * * * *  END OF JOB  * * * *\n";

    // Buckling modes of a nonlinear static run, asked for in the case control it echoes.
    std::string nonlinearBuckling = std::string(SETS_PAGE) + "     SOL 106 $\n"
                                    "                 12      SUBCASE 2\n"
                                    "                 13        PARAM BUCKLE 2\n"
                                    "                 14        METHOD=30\n";
    nonlinearBuckling += "                                              R E A L   E I G E N V A L U E S\n"
                         "   MODE    EXTRACTION      EIGENVALUE            RADIANS             CYCLES            "
                         "GENERALIZED\n"
                         "    NO.       ORDER                                                                       "
                         "MASS\n"
                         "        1         1        2.060657E+00        1.435499E+00        2.284665E-01        "
                         "1.000000E+00\n";
    nonlinearBuckling += Mode(1, "2.060657E+00", "2.284665E-01", 1.0);
    nonlinearBuckling += "                        * * * *  END OF JOB  * * * *\n";

    const Listing listings[] = {
        {"sort1_then_sort2.f06",
         modesThenSort2,
         0,
         0,
         {"set 1 31.62278 \"Mode 1 31.62278 Hz\"", "set 2 63.24555 \"Mode 2 63.24555 Hz\"", "value 1 2 101 101",
          "value 1 2 102 102", "value 2 2 101 202", "value 2 2 102 204", "value 2 3 101 -2",
          "set 3 0 \"Case 3 Time 0.\"", "set 4 0.3 \"Case 4 Time 0.3\"", "set 5 0.6 \"Case 5 Time 0.6\"",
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
        {"cosmic_buckling.f06",
         cosmicBuckling,
         14,
         0,
         {"set 1 20.5535 \"Eigenvalue 1 20.5535\"", "set 2 184.994 \"Eigenvalue 2 184.994\"", "value 2 2 102 204"},
         {"Hz", "0.7215437"}},
        {"cut.f06", cut, 0, 2, {}, {"set 1 "}, "output set(s) read before the failure removed"},
        {"cut_before_rows.f06", cutBeforeRows, 0, 2, {}, {"set 1 "}, "output set(s) read before the failure removed"},
        {"summary_then_sort2.f06",
         summaryThenSort2,
         0,
         0,
         {"set 2 0 \"Case 2 Time 0.\"", "set 3 0.3 \"Case 3 Time 0.3\"", "set 4 0.6 \"Case 4 Time 0.6\"",
          "value 2 2 101 10100", "value 3 2 101 10103", "value 4 2 101 10106", "value 2 2 102 10200",
          "value 4 2 102 10206"},
         {"set 5 ", "NASTRAN Case"}},
        {"nonlinear_buckling.f06",
         nonlinearBuckling,
         0,
         0,
         {"set 1 2.060657 \"Eigenvalue 1 2.060657\"", "value 1 2 102 102"},
         {"Hz", "0.228"}},
        // The same from listings a solver wrote: a SORT1 modal table, a transient X-Y summary and
        // then SORT2 pages of 50 times each; and a nonlinear static run's buckling modes.
        {"fmondsp.f06",
         "",
         0,
         0,
         {"set 20 160.785 \"Mode 20 160.785 Hz\"", "set 21 0 \"Case 1 Time 0.\"", "set 70 0.4899998 \"Case 70 Time 0.49\"",
          "set 171 1.499999 \"Case 171 Time 1.499999\"", "value 21 2 101 -1.67717099e-06",
          "value 70 2 101 0.000154786801", "value 71 2 101 0.000140581906", "value 21 2 132 -1.46580896e-06"},
         {"set 172 ", "NASTRAN Case"},
         {},
         "fmondsp.f06"},
        {"sbuckl2a.f06",
         "",
         0,
         0,
         {"set 1 2.060657 \"Eigenvalue 1 2.060657\"", "set 2 3.126716 \"Eigenvalue 2 3.126716\""},
         {"Mode 1 ", "Hz"},
         {},
         "sbuckl2a.f06"},
    };
    for (const Listing& l : listings) {
        SCOPED_TRACE(l.name);
        TempFolder dir;
        if (l.corpusFile != nullptr) {
            if (!std::filesystem::exists(kCorpus + l.corpusFile)) {
                std::printf("%s\n", Shared_Needs(std::string("data/nastran-output/corpus/") + l.corpusFile,
                                                  "a listing a solver wrote; not tried").c_str());
                continue;
            }
            std::filesystem::copy_file(kCorpus + l.corpusFile, dir.File(l.name));
        } else {
            std::ofstream(dir.File(l.name)) << l.text;
        }
        const TarkoRun run = RunBuiltProgram(kNasread, dir.path,
                                             {dir.File(l.name), "--values", "--code", std::to_string(l.code)});
        EXPECT_EQ(run.status, l.status) << run.out << run.err;
        for (const std::string& line : l.present)
            EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
        for (const std::string& text : l.absent) EXPECT_EQ(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        if (l.status != 0) EXPECT_NE(run.err.find(l.refusal), std::string::npos) << run.err;
    }
}

// A listing without tables read by File Import hands its OUTPUT2 companion on, saying so: the
// read fails with the listing's message when the companion is refused, and succeeds with the
// companion's sets when it is read. resread reads the file it was given: the listing alone, no
// output (status 2), whatever lies beside it.
TEST(F06Sets, AListingWithoutTablesFailsWhenItsCompanionIsRefused)
{
    Op2Writer good;
    good.Start();
    good.BeginBlock("OUGV1");
    std::vector<uint32_t> row = {11, 1};
    for (int32_t c = 0; c < 6; c++) row.push_back(Op2Writer::F(0.5f * (float)c));
    good.Pair(Op2Writer::Ident(1, 1, 1, 0, 0, 0, 1, 8), row);
    good.EndBlock();
    good.Finish();
    const struct {
        const char* name;
        std::string companion;
        int status;
    } cases[] = {
        {"refused", "not an OUTPUT2 file\n", 2},
        {"read", good.out, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File("run.f06")) << SETS_PAGE << "     NOTHING BUT AN ECHO OF THE DECK\n";
        std::ofstream(dir.File("run.op2"), std::ios::binary) << c.companion;
        const TarkoRun alone = RunBuiltProgram(kNasread, dir.path, {dir.File("run.f06"), "--values"});
        EXPECT_EQ(alone.status, 2) << alone.out << alone.err;
        EXPECT_NE(alone.err.find("No Output Data Found in File"), std::string::npos) << alone.err;
        EXPECT_EQ(alone.out.find("set 1 "), std::string::npos) << alone.out;
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"create", "m.mod"});
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>run.f06<OK>\n{FS}\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        EXPECT_NE(run.out.find("File run.f06 holds no output: reading run.op2, the binary file of the same name."), std::string::npos) << run.out;
        const std::string values =
            RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"output", "m.mod", "--values"}).out;
        if (c.status != 0) {
            EXPECT_NE(run.out.find("No Output Data Found in File"), std::string::npos) << run.out;
            EXPECT_EQ(values.find("set 1 "), std::string::npos) << values;
        } else {
            EXPECT_NE(values.find("set 1 0 \"KZW/NASTRAN Case 1\"\n"), std::string::npos) << values;
            EXPECT_NE(values.find("value 1 3 1 0.5\n"), std::string::npos) << values;
        }
    }
}
