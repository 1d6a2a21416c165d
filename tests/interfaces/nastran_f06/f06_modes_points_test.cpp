// Listings read as they hold their vectors: modes that share an eigenvalue each in a set of their
// own (a complex eigenvalue run of two pairs of equal oscillators, solved by NASTRAN-95 and judged
// by its punch file), rows of scalar and extra points ("S", "E") read as up to six points a row,
// each value in T1 of its own point (the demonstration listings that print such rows, judged by a
// parse of the type column here), and the grid point force balance's applied loads and totals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kModesDemo = Shared_Path("data/nastran95-demo");
const std::string kModesJudge = Shared_Path("judges/nastran95");
const std::string kModesDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

struct ModesRead {
    TarkoRun run;
    std::map<int32_t, std::string> titles;                           // set -> title
    std::map<int32_t, std::map<int32_t, std::map<int32_t, double>>> values;  // set -> vector -> entity
};

// The listing (a path) read by File Import into an empty model in folder, and the model's output.
ModesRead ReadListing(const TempFolder& dir, const std::string& listing)
{
    ModesRead r;
    const std::string name = listing.substr(listing.rfind('/') + 1);
    if (listing != dir.File(name)) {
        std::ifstream in(listing, std::ios::binary);
        std::ofstream(dir.File(name), std::ios::binary) << in.rdbuf();
    }
    RunBuiltProgram(kModesDbtool, dir.path, {"create", "empty.mod"});
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>" << name << "<OK>\n{FS}\n";
    r.run = RunTarko(dir.path, {"empty.mod", "-P", "read.prg"});
    std::istringstream in(RunBuiltProgram(kModesDbtool, dir.path, {"output", "empty.mod", "--values"}).out);
    for (std::string line; std::getline(in, line);) {
        int32_t set = 0, vector = 0, entity = 0;
        double value = 0.0;
        char title[200] = {};
        if (std::sscanf(line.c_str(), "value %d %d %d %lf", &set, &vector, &entity, &value) == 4)
            r.values[set][vector][entity] = value;
        else if (std::sscanf(line.c_str(), "set %d %*s \"%199[^\"]", &set, title) == 2)
            r.titles[set] = title;
    }
    return r;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 2e-6 * std::max(1.0, std::fabs(b)); }

TEST(F06ModesPoints, RepeatedComplexRootsEachModeItsOwnSet)
{
    if (!Shared_Has(SHARED_NASTRAN95_EXE)) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, SHARED_NASTRAN95);
    TempFolder dir;
    {
        std::ifstream in(std::string(TARKO_FIXTURES) + "/nastran/equal_oscillators.inp", std::ios::binary);
        std::ofstream(dir.File("equal_oscillators.inp"), std::ios::binary) << in.rdbuf();
    }
    RunBuiltProgram(kModesJudge + "/run", dir.path, {"equal_oscillators.inp"});
    // The punch: "$EIGENVALUE = ( re, im) MODE = n", then a point's line and three -CONT- lines
    // (translations real, rotations real, translations imaginary, rotations imaginary).
    std::map<int32_t, std::map<int32_t, std::pair<double, double>>> punch;  // mode -> point -> T1
    std::ifstream pch(dir.File("equal_oscillators.pch"));
    int32_t mode = 0, point = 0, cont = 0;
    for (std::string line; std::getline(pch, line);) {
        if (line.rfind("$EIGENVALUE", 0) == 0) {
            const size_t at = line.find("MODE =");
            mode = at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 6);
        } else if (line.rfind("-CONT-", 0) == 0) {
            if (++cont == 2) punch[mode][point].second = std::atof(line.c_str() + 6);
        } else if (line[0] != '$' && mode > 0) {
            char type[4] = {};
            double t1 = 0.0;
            if (std::sscanf(line.c_str(), "%d %3s %lf", &point, type, &t1) == 3) punch[mode][point] = {t1, 0.0};
            cont = 0;
        }
    }
    ASSERT_EQ(punch.size(), 8u) << "the solver gave other modes than the deck asks";
    const ModesRead r = ReadListing(dir, dir.File("equal_oscillators.out"));
    EXPECT_EQ(r.run.status, 0) << r.run.out;
    ASSERT_EQ(r.titles.size(), 8u) << r.run.out;
    int32_t set = 0;
    for (const auto& [m, points] : punch) {
        ++set;
        ASSERT_TRUE(r.titles.count(set));
        EXPECT_EQ(r.titles.at(set).rfind("E" + std::to_string(m) + ",", 0), 0u) << r.titles.at(set);
        for (const auto& [p, t1] : points) {
            const auto& v = r.values.at(set);
            ASSERT_TRUE(v.count(2000002) && v.at(2000002).count(p)) << "mode " << m << " point " << p;
            EXPECT_TRUE(Near(v.at(2000002).at(p), t1.first)) << "mode " << m << " point " << p;
            EXPECT_TRUE(Near(v.at(3000002).at(p), t1.second)) << "mode " << m << " point " << p;
        }
    }
}

// The scalar and extra points of a listing's real displacement and eigenvector tables, table by
// table in listing order: point -> its value, from the type column of each row.
std::vector<std::map<int32_t, double>> ScalarRows(const std::string& path)
{
    std::vector<std::map<int32_t, double>> tables;
    std::ifstream in(path);
    bool open = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("D I S P L A C E M E N T   V E C T O R") != std::string::npos ||
            line.find("E I G E N V E C T O R") != std::string::npos) {
            open = line.find("C O M P L E X") == std::string::npos;
            if (open) tables.emplace_back();
            continue;
        }
        if (!line.empty() && line[0] == '1') open = false;
        if (!open) continue;
        std::istringstream words(line.substr(1));
        int32_t first = 0;
        std::string type;
        if (!(words >> first >> type) || (type != "S" && type != "E")) continue;
        double v = 0.0;
        for (int32_t k = 0; words >> v; ++k) tables.back()[first + k] = v;
    }
    while (!tables.empty() && tables.back().empty()) tables.pop_back();
    return tables;
}

TEST(F06ModesPoints, ScalarPointRowsEveryPointInItsOwnT1)
{
    const char* const listings[] = {"d03031a", "d03041a", "t03111b", "t03121a", "t03121c", "t04021b"};
    for (const char* name : listings) {
        SCOPED_TRACE(name);
        const std::string path = kModesDemo + "/" + name + ".out";
        if (!std::ifstream(path).good()) GTEST_SKIP() << Shared_Needs("data/nastran95-demo", "the NASTRAN-95 demonstration listings");
        const std::vector<std::map<int32_t, double>> tables = ScalarRows(path);
        ASSERT_FALSE(tables.empty());
        TempFolder dir;
        const ModesRead r = ReadListing(dir, path);
        // Every point of every table has its value in T1 of some set, and no scalar point has a
        // value in any other component.
        std::set<int32_t> scalars;
        size_t points = 0, found = 0;
        for (const auto& table : tables) {
            for (const auto& [p, v] : table) {
                scalars.insert(p);
                ++points;
                for (const auto& [set, vectors] : r.values) {
                    const auto t1 = vectors.find(2);
                    if (t1 != vectors.end() && t1->second.count(p) && Near(t1->second.at(p), v)) {
                        ++found;
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(found, points);
        for (const auto& [set, vectors] : r.values)
            for (int32_t other : {3, 4, 6, 7, 8})
                if (vectors.count(other))
                    for (int32_t p : scalars) EXPECT_FALSE(vectors.at(other).count(p)) << "set " << set << " vector " << other << " point " << p;
    }
    // d03041a: its 141 points in each of its 7 modes, a set each.
    TempFolder dir;
    const ModesRead r = ReadListing(dir, kModesDemo + "/d03041a.out");
    ASSERT_EQ(r.values.size(), 7u);
    for (const auto& [set, vectors] : r.values) EXPECT_EQ(vectors.at(2).size(), 141u) << "set " << set;
}

// The grid point force balance of a demonstration listing: every applied load and total row in
// the nodal vectors the OUTPUT2 reader fills from the same table (T1 and T3 here), in some set;
// the element shares, whose elements a model without the deck lacks, are named as skipped.
TEST(F06ModesPoints, ForceBalanceRowsInTheirNodalVectors)
{
    const std::string path = kModesDemo + "/t16011a.out";
    if (!std::ifstream(path).good()) GTEST_SKIP() << Shared_Needs("data/nastran95-demo", "the NASTRAN-95 demonstration listings");
    struct Row {
        int32_t grid, vector;
        double value;
    };
    std::vector<Row> rows;
    std::ifstream in(path);
    bool open = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("G R I D   P O I N T   F O R C E   B A L A N C E") != std::string::npos) open = true;
        else if (!line.empty() && line[0] == '1') open = false;
        if (!open) continue;
        std::istringstream words(line.substr(1));
        int32_t grid = 0;
        std::string source;
        double t1 = 0, t2 = 0, t3 = 0;
        if (!(words >> grid >> source >> t1 >> t2 >> t3)) continue;
        if (source == "APP-LOAD") rows.push_back({grid, 172, t1}), rows.push_back({grid, 174, t3});
        if (source == "*TOTALS*") rows.push_back({grid, 162, t1}), rows.push_back({grid, 164, t3});
    }
    ASSERT_GT(rows.size(), 20u);
    TempFolder dir;
    const ModesRead r = ReadListing(dir, path);
    size_t found = 0;
    for (const Row& row : rows)
        for (const auto& [set, vectors] : r.values) {
            const auto v = vectors.find(row.vector);
            if (v != vectors.end() && v->second.count(row.grid) && Near(v->second.at(row.grid), row.value)) {
                ++found;
                break;
            }
        }
    EXPECT_EQ(found, rows.size());
    EXPECT_NE(r.run.out.find("element share(s) of the grid point force balance"), std::string::npos) << r.run.out;
    EXPECT_EQ(r.run.out.find("Skipping table GRID POINT FORCE BALANCE"), std::string::npos) << r.run.out;
}

}  // namespace
