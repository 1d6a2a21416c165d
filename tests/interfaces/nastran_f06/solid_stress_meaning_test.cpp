// One meaning of the solid stress vectors whatever the solver: a cube pulled to a uniform stress of
// 1 along X, solved by NASTRAN-95 as an isoparametric brick (whose table prints the mean pressure
// and the octahedral shear) and a linear brick (whose table prints the octahedral shear and the
// pressure), the listing read by a program file: "Solid Mean Stress" holds +1/3, a third of the
// trace, and "Solid Max Shear Stress" 1/2, half the spread of the principal stresses, as the
// program derives them from any solver's components; the octahedral shear, sqrt(2)/3, is kept under
// its own ID and title, apart from von Mises.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"
#include "tests/support/text_file.h"
#include "tests/support/shared_data.h"

namespace {

const std::string SOLVER = Shared_Path("judges/nastran95/run");

// The unit cube of corners 1 to 8 (offset by first - 1), held at X = 0 against X and, at three
// corners, against its rigid motions; the X = 1 face pulled by 0.25 at each corner.
struct Corner {
    double x, y, z;
};
const Corner CORNERS[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// The freedoms held at each corner (X, Y, Z).
const char* const HELD[8] = {"123", "", "", "13", "12", "", "", "1"};

std::string CosmicDeck()
{
    std::ostringstream d;
    d << "ID CUBE,MEANING\nAPP DISP\nSOL 1,0\nTIME 5\nCEND\nTITLE = CUBE\nSPC = 1\nLOAD = 2\nSTRESS = ALL\n"
         "BEGIN BULK\n";
    char card[96];
    for (int first : {1, 11}) {
        for (int k = 0; k < 8; ++k) {
            std::snprintf(card, sizeof card, "GRID    %-8d        %-8.1f%-8.1f%-8.1f        456\n", first + k,
                          CORNERS[k].x + (first == 11 ? 5.0 : 0.0), CORNERS[k].y, CORNERS[k].z);
            d << card;
            if (*HELD[k]) {
                std::snprintf(card, sizeof card, "SPC     1       %-8d%-8s0.0\n", first + k, HELD[k]);
                d << card;
            }
            if (CORNERS[k].x == 1) {
                std::snprintf(card, sizeof card, "FORCE   2       %-8d        0.25    1.0     0.0     0.0\n",
                              first + k);
                d << card;
            }
        }
    }
    d << "CIHEX1  1       1       1       2       3       4       5       6       +C1\n+C1     7       8\n"
         "PIHEX   1       1               2\n"
         "CHEXA1  2       1       11      12      13      14      15      16      +C2\n+C2     17      18\n"
         "MAT1    1       1000.0          0.3\nENDDATA\n";
    return d.str();
}

// Reads what a script prints: "v VECTOR ELEMENT VALUE" lines.
std::map<std::pair<int, int>, double> Values(const std::string& out)
{
    std::map<std::pair<int, int>, double> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string tag;
        int vector = 0, element = 0;
        double value = 0;
        if (w >> tag >> vector >> element >> value && tag == "v") v[{vector, element}] = value;
    }
    return v;
}

// The script: reads the results (read), then prints the value of each vector at each element.
std::string Script(const std::string& read, std::initializer_list<int> vectors, int elements)
{
    std::ostringstream s;
    s << "Sub Main\n    Dim d As Double, e As Long\n    If " << read << " = 0 Then Print \"not read\"\n";
    for (int vector : vectors)
        s << "    For e = 1 To " << elements << "\n        If zub_OutpGetData(1, " << vector
          << ", e, d) <> 0 Then Print \"v " << vector << " \"; e; \" \"; d\n    Next e\n";
    s << "    Dim t As String, a As Long, b As Long\n";
    for (int vector : {60031, 60033})
        s << "    If zub_OutpGetVector(1, " << vector << ", a, b, t) <> 0 Then Print \"v title " << vector << " \"; t\n";
    s << "End Sub\n";
    return s.str();
}

TEST(SolidStressMeaning, NastranListingsStoreTheMeanStressAndTheMaximumShear)
{
    if (!Shared_Has(SHARED_NASTRAN95_RUN)) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    std::ofstream(dir.File("cube.inp")) << CosmicDeck();
    RunBuiltProgram("/bin/sh", dir.path, {SOLVER, "cube.inp"});
    const std::string listing = ReadTextFile(dir.File("cube.out"));
    ASSERT_EQ(listing.find("FATAL"), std::string::npos) << listing;
    ASSERT_NE(listing.find("MEAN STRESS"), std::string::npos) << listing;
    ASSERT_NE(listing.find("OCTAHEDRAL    PRESSURE"), std::string::npos) << listing;

    std::ofstream(dir.File("read.bas")) << Script("zub_FileNastranPost(\"cube.out\", 14)", {60029, 60028, 60031, 60033}, 2);
    std::ofstream(dir.File("read.prg")) << "#RUN(read.bas)\n#ECHO(listing read)\n";
    const TarkoRun run = RunTarko(dir.path, {"-P", "read.prg"});
    ASSERT_NE(run.out.find("listing read"), std::string::npos) << run.out << run.err;
    EXPECT_EQ(run.out.find("not read"), std::string::npos) << run.out;
    const std::map<std::pair<int, int>, double> v = Values(run.out);
    const auto at = [&v](int vector, int element) {
        const auto it = v.find({vector, element});
        return it == v.end() ? NAN : it->second;
    };
    // The mean stress of both bricks; the maximum shear of the isoparametric brick, whose table
    // prints the principal values (the linear brick's is derived from its components).
    EXPECT_NEAR(at(60029, 1), 1.0 / 3, 1e-5) << run.out;
    EXPECT_NEAR(at(60029, 2), 1.0 / 3, 1e-5) << run.out;
    EXPECT_NEAR(at(60028, 1), 0.5, 1e-5) << run.out;
    // The octahedral shear under its own ID and title (the linear brick's to the four digits it
    // prints); the von Mises ID holds von Mises, 1, as every road gives it.
    EXPECT_NEAR(at(60033, 1), std::sqrt(2.0) / 3, 1e-5) << run.out;
    EXPECT_NEAR(at(60033, 2), std::sqrt(2.0) / 3, 1e-4) << run.out;
    EXPECT_NE(run.out.find("v title 60033 Solid OctShear Stress"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("v title 60031 Solid OctShear Stress"), std::string::npos) << run.out;
    if (!std::isnan(at(60031, 1))) EXPECT_NEAR(at(60031, 1), 1.0, 1e-4) << run.out;
}

}  // namespace
