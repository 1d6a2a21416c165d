// Listings the COSMIC solver (../shared/judges/nastran95) writes for a column of ten bars, read
// through nasread: a buckling run (its executive control "SOL 5,1") gives its static case and one
// set per buckling mode valued and titled by the factor of the listing's eigenvalue table; a modes
// listing followed by a transient listing (the modes by mode, the time history by point) gives
// every mode and every time step a set of its own, each holding the rows of every point; a complex
// modes listing gives one set per complex mode, titled as the OUTPUT2 reader titles it; the OUTPUT2
// file the solver writes (an older form: keys as 8-byte integers, no record numbers) reads as the
// listing of the same run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kCosmicSolver = Shared_Path("judges/nastran95/run");
const std::string kCosmicNasread = std::string(TARKO_BINARY_DIR) + "/tools/nasread";

// The column: grids 1 to 11 along x, moving in the x-y plane, grid 1 held; bars of 1 in^2.
std::string CosmicColumnBulk()
{
    std::string bulk = "BEGIN BULK\n";
    char card[96];
    for (int32_t g = 1; g <= 11; g++) {
        std::snprintf(card, sizeof card, "GRID    %-8d        %-8.1f0.0     0.0             345\n", g, g - 1.0);
        bulk += card;
    }
    for (int32_t e = 1; e <= 10; e++) {
        std::snprintf(card, sizeof card, "CBAR    %-8d1       %-8d%-8d0.0     1.0     0.0     1\n", e, e, e + 1);
        bulk += card;
    }
    return bulk +
           "PBAR    1       1       1.0     0.0833  0.0833  0.1     0.1\n"
           "MAT1    1       1.0+7           0.3     0.1\n"
           "SPC1    1       123456  1\n";
}

// Solves deck NAME.inp in dir; the listing NAME.out. Empty when the solver refused the deck.
std::string CosmicSolve(const TempFolder& dir, const std::string& name, const std::string& deck)
{
    std::ofstream(dir.File(name + ".inp")) << deck;
    RunBuiltProgram("/bin/sh", dir.path, {kCosmicSolver, name + ".inp"});
    std::ifstream in(dir.File(name + ".out"));
    std::ostringstream s;
    s << in.rdbuf();
    const std::string listing = s.str();
    return listing.find("FATAL") == std::string::npos ? listing : "";
}

struct CosmicRead {
    int status = -1;
    std::map<int32_t, std::string> sets;           // "value title"
    std::map<int32_t, std::set<int32_t>> t2Grids;  // grids with a T2 translation, by set
    std::map<std::tuple<int32_t, int32_t, int32_t>, double> values;  // set, vector, entity
};

CosmicRead CosmicNasread(const TempFolder& dir, const std::string& file)
{
    CosmicRead r;
    const TarkoRun run = RunBuiltProgram(kCosmicNasread, dir.path, {dir.File(file), "--values", "--code", "14"});
    r.status = run.status;
    std::istringstream in(run.out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string word;
        int32_t set = 0;
        w >> word >> set;
        if (word == "set") {
            std::string rest;
            std::getline(w, rest);
            r.sets[set] = rest.substr(1);
        } else if (word == "value") {
            int32_t vector = 0, entity = 0;
            double value = 0;
            w >> vector >> entity >> value;
            if (vector == 3) r.t2Grids[set].insert(entity);
            r.values[{set, vector, entity}] = value;
        }
    }
    return r;
}

}  // namespace

TEST(F06CosmicSolver, BucklingFactorsTitleAndValueTheirSets)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    const std::string listing = CosmicSolve(dir, "buckle",
                                      "ID BUCKLE,COLUMN\nAPP DISP\nSOL 5,1\nTIME 5\nCEND\nTITLE = COLUMN BUCKLING\n"
                                      "SPC = 1\nDISP = ALL\nSUBCASE 1\n LOAD = 10\n STRESS = ALL\nSUBCASE 2\n METHOD = 20\n" +
                                          CosmicColumnBulk() +
                                          "FORCE   10      11              1000.0  -1.0    0.0     0.0\n"
                                          "EIGB    20      INV     0.0     200.0   3       3                       +E1\n"
                                          "+E1     MAX\nENDDATA\n");
    ASSERT_FALSE(listing.empty()) << "the solver refused the deck";
    // The factors as the eigenvalue table prints them: the first near the Euler load of the
    // column over the load, pi^2 E I / (4 L^2) / 1000.
    ASSERT_NE(listing.find("2.055347E+01"), std::string::npos) << listing;
    const CosmicRead r = CosmicNasread(dir, "buckle.out");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.sets.size(), 4u);
    EXPECT_EQ(r.sets.at(1), "0 \" NASTRAN Case 1\"");
    EXPECT_EQ(r.sets.at(2), "20.55347 \"Eigenvalue 1 20.55347\"");
    EXPECT_EQ(r.sets.at(3), "184.9936 \"Eigenvalue 2 184.9936\"");
    EXPECT_EQ(r.sets.at(4), "514.0994 \"Eigenvalue 3 514.0994\"");
    for (int32_t set = 1; set <= 4; set++) EXPECT_EQ(r.t2Grids.at(set).size(), 11u) << set;
}

TEST(F06CosmicSolver, ModesThenATimeHistoryByPointFillASetPerModeAndStep)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    const std::string eigr = "EIGR    20      INV     0.0     1000.0  3       3                       +R1\n+R1     MAX\n";
    const std::string modes = CosmicSolve(dir, "modes",
                                    "ID MODES,COLUMN\nAPP DISP\nSOL 3\nTIME 5\nCEND\nTITLE = COLUMN MODES\nSPC = 1\n"
                                    "METHOD = 20\nDISP = ALL\n" +
                                        CosmicColumnBulk() + eigr + "ENDDATA\n");
    // 150 steps of 0.002: each point's history runs over four pages.
    const std::string transient =
        CosmicSolve(dir, "transient",
              "ID MODTRAN,COLUMN\nAPP DISP\nSOL 12\nTIME 5\nCEND\nTITLE = COLUMN TRANSIENT\nSPC = 1\nMETHOD = 20\n"
              "DLOAD = 30\nTSTEP = 40\nSET 11 = 2,11\nDISP = 11\n" +
                  CosmicColumnBulk() + eigr +
                  "TLOAD2  30      31              0       0.0     1.0     0.0     0.0\n"
                  "DAREA   31      11      2       100.0\nTSTEP   40      150     0.002   1\nPARAM   LMODES  3\nENDDATA\n");
    ASSERT_FALSE(modes.empty() || transient.empty()) << "the solver refused a deck";
    ASSERT_NE(transient.find("POINT-ID =      11"), std::string::npos) << transient;
    std::ofstream(dir.File("both.out")) << modes << transient;
    const CosmicRead r = CosmicNasread(dir, "both.out");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.sets.size(), 3u + 151u);
    for (int32_t mode = 1; mode <= 3; mode++) {
        EXPECT_NE(r.sets.at(mode).find("\"Mode " + std::to_string(mode) + " "), std::string::npos) << r.sets.at(mode);
        EXPECT_EQ(r.t2Grids.at(mode).size(), 11u);
    }
    EXPECT_EQ(r.sets.at(5), "0.002 \"Case 5 Time 0.002\"");
    EXPECT_EQ(r.sets.at(154), "0.3000003 \"Case 154 Time 0.3\"");  // as the listing prints it
    for (int32_t set = 4; set <= 154; set++) EXPECT_EQ(r.t2Grids.at(set), (std::set<int32_t>{2, 11})) << set;
}

TEST(F06CosmicSolver, ComplexModesFillASetEach)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    // The column with a damper at its tip: 14 complex roots, each printed with its eigenvalue.
    const std::string listing = CosmicSolve(dir, "cmodes",
                                            "ID CMODES,COLUMN\nAPP DISP\nSOL 7,1\nTIME 5\nCEND\nTITLE = COLUMN COMPLEX MODES\n"
                                            "SPC = 1\nCMETHOD = 30\nDISP = ALL\n" +
                                                CosmicColumnBulk() +
                                                "CDAMP2  100     20.0    11      2\n"
                                                "EIGC    30      FEER    MAX                                             +C1\n"
                                                "+C1     0.0     0.0                                     10\nENDDATA\n");
    ASSERT_FALSE(listing.empty()) << "the solver refused the deck";
    ASSERT_NE(listing.find("COMPLEX EIGENVALUE =  5.109499E-03, -1.109587E+03"), std::string::npos) << listing;
    const CosmicRead r = CosmicNasread(dir, "cmodes.out");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.sets.size(), 14u);
    EXPECT_EQ(r.sets.at(1), "-20.02688 \"E1,-20.02688,-68.90429\"");
    EXPECT_EQ(r.sets.at(3), "0.005109499 \"E3,0.0051095,-1109.587\"");
    EXPECT_EQ(r.sets.at(14), "-11.757 \"E14,-11.757,3889.137\"");
    for (int32_t set = 1; set <= 14; set++) {
        int32_t grids = 0;
        for (int32_t g = 1; g <= 11; g++) grids += r.values.count({set, 2000003, g}) != 0 ? 1 : 0;
        EXPECT_EQ(grids, 11) << set;
    }
    // Mode 3 at the tip: T2 3.648680E-05 real, -2.726973E-05 imaginary; R3 3.423640E-05.
    EXPECT_NEAR(r.values.at({3, 2000003, 11}), 3.648680e-05, 1e-10);
    EXPECT_NEAR(r.values.at({3, 3000003, 11}), -2.726973e-05, 1e-10);
    EXPECT_NEAR(r.values.at({3, 2000008, 11}), 3.423640e-05, 1e-10);
}

TEST(F06CosmicSolver, ItsOutput2FileReadsAsItsListing)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    // The judge's own command, with its first Fortran unit given a file: the OUTPUT2 module
    // writes there.
    std::string script;
    {
        std::ifstream in(kCosmicSolver);
        std::ostringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    const std::string where = "here=$(cd \"$(dirname \"$0\")\" && pwd)";
    const size_t unit = script.find("FTN11=none");
    const size_t here = script.find(where);
    ASSERT_NE(unit, std::string::npos);
    ASSERT_NE(here, std::string::npos);
    script.replace(unit, 10, "FTN11=$base.op2");
    script.replace(script.find(where), where.size(),
                   "here=" + std::filesystem::path(kCosmicSolver).parent_path().string());
    std::ofstream(dir.File("run2")) << script;
    std::ofstream(dir.File("stat.inp")) << "ID STAT,COLUMN\nAPP DISP\nSOL 1,0\nTIME 5\nALTER 146\n"
                                           "OUTPUT2  OUGV1,OES1,,,//C,N,-1/C,N,11 $\nOUTPUT2  ,,,,//C,N,-9/C,N,11 $\nENDALTER\n"
                                           "CEND\nTITLE = COLUMN\nSPC = 1\nDISP = ALL\nSTRESS = ALL\nSUBCASE 1\n LOAD = 10\n"
                                           "SUBCASE 2\n LOAD = 11\n" +
                                               CosmicColumnBulk() +
                                               "FORCE   10      11              1000.0  0.0     1.0     0.0\n"
                                               "FORCE   11      11              1000.0  1.0     0.0     0.0\nENDDATA\n";
    RunBuiltProgram("/bin/bash", dir.path, {dir.File("run2"), "stat.inp"});
    std::ifstream listing(dir.File("stat.out"));
    std::ostringstream text;
    text << listing.rdbuf();
    ASSERT_NE(text.str().find("TABLE DATA BLOCK OUGV1    WRITTEN ON FORTRAN UNIT  11"), std::string::npos) << text.str();
    ASSERT_TRUE(std::filesystem::exists(dir.File("stat.op2")));
    const CosmicRead r = CosmicNasread(dir, "stat.op2");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.sets.size(), 2u);
    // As the listing prints them: the tip's T2 4.001600E-01 and R3 6.002401E-02 under the side
    // load, T1 1.000000E-03 under the end load; every bar's axial stress 1.000000E+03.
    EXPECT_NEAR(r.values.at({1, 3, 11}), 0.40016, 1e-5);
    EXPECT_NEAR(r.values.at({1, 8, 11}), 0.06002401, 1e-7);
    EXPECT_NEAR(r.values.at({2, 2, 11}), 1.0e-3, 1e-8);
    EXPECT_EQ(r.t2Grids.at(1).size(), 11u);
    for (int32_t bar = 1; bar <= 10; bar++) EXPECT_NEAR(r.values.at({2, 3107, bar}), 1000.0, 1e-3) << bar;
}
