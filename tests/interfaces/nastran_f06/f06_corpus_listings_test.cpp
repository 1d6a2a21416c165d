// Every listing a commercial solver wrote in the shared corpus, read by File Import into an empty
// model from a program file as a user runs it: the status, the sets made, sample values against
// what an independent reader finds in the OUTPUT2 file of the same run (or against the listing's
// own printed numbers), the functions of design histories, and every table passed over named once
// with its count. A listing without a table the reader supports is refused with "No Output Data
// Found in File".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kCorpusData = Shared_Path("data/nastran-output");
const std::string kCorpusDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

struct Sample {
    int32_t set, vector, entity;
    double value;
};

// A point of a function the listing filled (a design history): its function, key, x and y.
struct FunctionSample {
    int32_t function, key;
    double x, y;
};

struct CorpusListing {
    const char* file;  // under the corpus folder
    int status;
    int32_t sets;
    std::vector<std::string> setLines;  // "set N value \"title\"" lines that must be there
    std::vector<Sample> samples;
    std::vector<std::string> skips;  // "Skipping table ..." lines that must be there
    std::vector<std::string> functionLines = {};  // "function N type \"title\"" lines, all of them
    std::vector<FunctionSample> functionPoints = {};
};

struct CorpusRead {
    TarkoRun run;
    std::vector<std::string> sets;
    std::map<std::tuple<int32_t, int32_t, int32_t>, double> values;
    std::vector<std::string> functions;
    std::map<std::pair<int32_t, int32_t>, std::pair<double, double>> points;
};

CorpusRead ReadThroughProgram(const std::string& path)
{
    CorpusRead r;
    TempFolder dir;
    const std::string name = std::filesystem::path(path).filename().string();
    std::filesystem::copy_file(path, dir.File(name));
    RunBuiltProgram(kCorpusDbtool, dir.path, {"create", "empty.mod"});
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>" << name << "<OK>\n{FS}\n#ECHO(results read)\n";
    r.run = RunTarko(dir.path, {"empty.mod", "-P", "read.prg"});
    std::istringstream in(RunBuiltProgram(kCorpusDbtool, dir.path, {"output", "empty.mod", "--values"}).out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("set ", 0) == 0) r.sets.push_back(line);
        int32_t set = 0, vector = 0, entity = 0;
        double value = 0;
        if (std::sscanf(line.c_str(), "value %d %d %d %lf", &set, &vector, &entity, &value) == 4)
            r.values[{set, vector, entity}] = value;
    }
    std::istringstream fns(RunBuiltProgram(kCorpusDbtool, dir.path, {"dump", "empty.mod", "--functions"}).out);
    for (std::string line; std::getline(fns, line);) {
        if (line.rfind("function ", 0) == 0) r.functions.push_back(line);
        int32_t function = 0, key = 0;
        double x = 0, y = 0;
        if (std::sscanf(line.c_str(), "point %d %d %lf %lf", &function, &key, &x, &y) == 4)
            r.points[{function, key}] = {x, y};
    }
    return r;
}

}  // namespace

TEST(F06CorpusListings, EachListingReadOrRefusedWithItsSkipsNamed)
{
    if (!std::filesystem::exists(kCorpusData + "/corpus/cantilevered_plate_3d.f06"))
        GTEST_SKIP() << Shared_Needs("data/nastran-output/corpus/cantilevered_plate_3d.f06", "listings a solver wrote");
    const char* const noOutput = "No Output Data Found in File";
    const CorpusListing listings[] = {
        // A newer release: its page headers name the program in mixed case; its nonlinear solid
        // table heads each element "126 0GRID CS 8 GP" with the centre on the next line, and an
        // element's corners go on past a page break. The centre of 126 (reference: 1.401304,
        // equivalent 2.115409, strain 7.762365e-06), the fourth corner of 188 (29.36016,
        // 2.174445), the corners of 128 after the break (161: -50.302).
        {"corpus/cantilevered_plate_3d.f06",
         0,
         1,
         {"set 1 1 \"Case 1 Time 1.\""},
         {{1, 60010, 126, 1.401304},
          {1, 60031, 126, 2.115409},
          {1, 60050, 126, 7.762365e-06},
          {1, 60011, 188, 0.011617},
          {1, 70010 + 400, 188, 29.36016},
          {1, 70011 + 400, 188, 2.174445},
          {1, 70010, 126, 50.394}},
         {"Skipping table STRESSES IN HEXAHEDRON SOLID ELEMENTS (HEXA): 97 Table(s)",
          "Skipping table STRAINS IN HEXAHEDRON SOLID ELEMENTS (HEXA): 97 Table(s)",
          "Skipping table NON-LINEAR ITERATION MODULE OUTPUT: 4 Table(s)"}},
        // The linear plate tables after the nonlinear ones are passed over by name.
        {"corpus/sbuckl2a.f06",
         0,
         22,
         {"set 1 2.060657 \"Eigenvalue 1 2.060657\""},
         {},
         {"Skipping table STRESSES IN QUADRILATERAL ELEMENTS (QUAD4): 16 Table(s)",
          "Skipping table STRESSES IN TRIANGULAR ELEMENTS (TRIA3): 16 Table(s)"}},
        // Monitor point loads are no grid point loads: named, not read as applied forces.
        {"corpus/fmondsp.f06",
         0,
         171,
         {"set 20 160.785 \"Mode 20 160.785 Hz\""},
         {{21, 2, 101, -1.67717099e-06}},
         {"Skipping table STRUCTURAL MONITOR POINT INTEGRATED LOADS: 90 Table(s)",
          "Skipping table AERODYNAMIC MONITOR POINT INTEGRATED LOADS: 65 Table(s)"}},
        // Seven complex modes: a set each, titled as the OUTPUT2 file of the run titles them, T1
        // real parts of mode 4 as the independent reader finds them (grid 1 1.034078, grid 3
        // -0.2855392).
        {"corpus/actuator_tf_modeling.f06",
         0,
         7,
         {"set 1 0 \"E1,0.,-0.463393\"", "set 5 -10 \"E5,-10.,0.\"", "set 7 0 \"E7,0.,17.32414\""},
         {{1, 2000002, 1, 0.6558146}, {1, 2000002, 1001, 0.000858931}, {4, 2000002, 1, 1.034078},
          {4, 2000002, 3, -0.2855392}, {7, 2000002, 1001, 1.200504}},
         {}},
        {"plate.f06", 0, 1, {}, {}, {}},
        // The strains of its bars, beams and rods have no reader: named as not read, status 2.
        {"mode_solid_shell_bar.f06",
         2,
         3,
         {},
         {},
         {"Skipping table STRAINS IN BAR ELEMENTS (CBAR): 3 Table(s)", "Skipping table STRAINS IN BEAM ELEMENTS (CBEAM): 3 Table(s)",
          "Skipping table STRAINS IN ROD ELEMENTS (CROD): 3 Table(s)"}},
        // Listings that print no table the reader supports (eigenvalue summaries, monitor
        // points, bush forces): refused in plain words, their tables named.
        // Monitor point titles close with the table's name in parentheses after one blank.
        {"corpus/BAH_Plane_cont_gust_LINE5000000_10FREQs.f06", 2, 0, {}, {},
         {"Skipping table STRUCTURAL MONITOR POINT INTEGRATED LOADS (MONPNT1): 6 Table(s)",
          "Skipping table AERODYNAMIC MONITOR POINT INTEGRATED LOADS (MONPNT1): 6 Table(s)",
          "Skipping table STRUCTURAL INTEGRATED FREE BODY MONITOR POINT LOADS (MONPNT3): 6 Table(s)"}},
        {"corpus/cbush.f06", 2, 0, {}, {}, {"Skipping table FORCES IN BUSH ELEMENTS (CBUSH): 1 Table(s)"}},
        {"corpus/0012_flutter.f06", 2, 0, {}, {}, {}},
        {"corpus/bah_plane.f06", 2, 0, {}, {}, {}},
        {"corpus/bah_plane_qhh.f06", 2, 0, {}, {}, {}},
        {"corpus/modele_petite_zone.f06", 2, 0, {}, {},
         {"Skipping table OUTPUT FROM GRID POINT WEIGHT GENERATOR: 1 Table(s)"}},
        // Design histories and nothing else: read as functions, no set. A history of 20 cycles
        // whose rows go on past a page break (cycles 17 to 20 after it): the initial exact
        // objective 6.298432E+04 at x 0, cycle 17's approximate 7.778980E+03, cycle 20's exact
        // 9.366392E+03 and constraint 3.302097E-05.
        {"corpus/mcpads4.f06",
         0,
         0,
         {},
         {},
         {"Skipping table MODEL SUMMARY: 1 Table(s)"},
         {"function 1 0 \"APPR DESIGN OBJECTIVE\"", "function 2 0 \"EXACT DESIGN OBJECTIVE\"",
          "function 3 0 \"FRAC ERROR OF APPROX\"", "function 4 0 \"MAX VALUE OF CONSTRAINT\""},
         {{2, 1, 0, 6.298432e+04},
          {1, 17, 17, 7.778980e+03},
          {3, 20, 20, -2.643613e-01},
          {2, 21, 20, 9.366392e+03},
          {4, 21, 20, 3.302097e-05}}},
        // A run that stops before its first cycle: the initial objective 2.249817E+02 and
        // constraint -1.0, and each design variable's initial value; the approximate objective
        // and the error have no point.
        {"corpus/goland_final_test.f06",
         0,
         0,
         {},
         {},
         {"Skipping table GRID POINT SINGULARITY TABLE: 4 Table(s)"},
         {"function 1 0 \"APPR DESIGN OBJECTIVE\"", "function 2 0 \"EXACT DESIGN OBJECTIVE\"",
          "function 3 0 \"FRAC ERROR OF APPROX\"", "function 4 0 \"MAX VALUE OF CONSTRAINT\"",
          "function 5 0 \"Design Variable SKT\"", "function 6 0 \"Design Variable PSA\"",
          "function 7 0 \"Design Variable SKP\""},
         {{2, 1, 0, 2.249817e+02}, {4, 1, 0, -1.0}, {5, 1, 0, 1.55e-02}, {6, 1, 0, 8.0e-04}, {7, 1, 0, 1.0}}},
        // Seven cycles and three design variables in two blocks of columns: A2's initial 2.0,
        // cycle 5's 3.7234E-01 (first block) and cycle 7's 3.4572E-01 (second block).
        {"corpus/mdb200.f06",
         0,
         0,
         {},
         {},
         {"Skipping table MODEL SUMMARY: 1 Table(s)"},
         {"function 1 0 \"APPR DESIGN OBJECTIVE\"", "function 2 0 \"EXACT DESIGN OBJECTIVE\"",
          "function 3 0 \"FRAC ERROR OF APPROX\"", "function 4 0 \"MAX VALUE OF CONSTRAINT\"",
          "function 5 0 \"Design Variable A1\"", "function 6 0 \"Design Variable A2\"",
          "function 7 0 \"Design Variable A3\""},
         {{4, 1, 0, -3.234952e-01},
          {1, 7, 7, 2.695068},
          {6, 1, 0, 2.0},
          {6, 6, 5, 3.7234e-01},
          {6, 8, 7, 3.4572e-01},
          {7, 8, 7, 8.3062e-01}}},
    };
    for (const CorpusListing& l : listings) {
        SCOPED_TRACE(l.file);
        const CorpusRead r = ReadThroughProgram(kCorpusData + "/" + l.file);
        EXPECT_EQ(r.run.status, l.status) << r.run.err;
        const bool refused = r.run.out.find(noOutput) != std::string::npos;
        EXPECT_EQ(refused, l.status != 0 && l.sets == 0) << r.run.out;
        EXPECT_EQ(r.run.out.find("is not a valid NASTRAN Listing"), std::string::npos) << r.run.out;
        EXPECT_EQ(static_cast<int32_t>(r.sets.size()), l.sets);
        for (const std::string& set : l.setLines)
            EXPECT_NE(std::find(r.sets.begin(), r.sets.end(), set), r.sets.end()) << set;
        for (const Sample& s : l.samples) {
            const auto v = r.values.find({s.set, s.vector, s.entity});
            ASSERT_NE(v, r.values.end()) << s.set << " " << s.vector << " " << s.entity;
            EXPECT_NEAR(v->second, s.value, 1e-4 * std::fabs(s.value)) << s.vector << " " << s.entity;
        }
        EXPECT_EQ(r.functions, l.functionLines);
        for (const FunctionSample& p : l.functionPoints) {
            const auto v = r.points.find({p.function, p.key});
            ASSERT_NE(v, r.points.end()) << p.function << " " << p.key;
            EXPECT_EQ(v->second.first, p.x) << p.function << " " << p.key;
            EXPECT_NEAR(v->second.second, p.y, 1e-6 * std::fabs(p.y)) << p.function << " " << p.key;
        }
        if (!l.functionLines.empty()) EXPECT_NE(r.run.out.find("Functions read: "), std::string::npos) << r.run.out;
        for (const std::string& skip : l.skips) {
            const size_t at = r.run.out.find(skip + "\n");
            EXPECT_NE(at, std::string::npos) << skip << "\n" << r.run.out;
            EXPECT_EQ(r.run.out.find(skip, at + 1), std::string::npos) << "named twice: " << skip;
        }
    }
}
