// The standing table of every listing of the shared corpora (the NASTRAN-95 demonstration
// problems, read as the default dialect and as COSMIC's, and the listings a commercial solver
// wrote), each read by resread in its own process and judged by listing_table_judge.py against
// the listing's own tables, found by a plain scan of its pages that knows nothing of the reader:
// every grid-point table whole in one set (its points and first values), every element table's
// first element in some set, or the table named by the read. One row per listing and dialect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/shared_data.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string kTableData = Shared_Path("data");
const std::string kTableResread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
const std::string kTableJudge = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran_read/listing_table_judge.py";

struct TableRow {
    std::string file;     // under the data folder; empty: a folder of the corpora is not here
    std::string code;     // the dialect resread reads it as ("" the default)
    std::string missing;  // the folder of ../shared the row stands for when it holds no listing
};

std::vector<TableRow> TableRows()
{
    std::vector<TableRow> rows;
    std::error_code ec;
    const struct {
        const char* folder;
        const char* extension;
        std::vector<std::string> codes;
    } folders[] = {{"nastran95-demo", ".out", {"", "14"}}, {"nastran-output", ".f06", {""}},
                   {"nastran-output/corpus", ".f06", {""}}};
    for (const auto& f : folders) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(kTableData + "/" + f.folder, ec))
            if (e.path().extension() == f.extension) names.push_back(std::string(f.folder) + "/" + e.path().filename().string());
        std::sort(names.begin(), names.end());
        // A folder without its listings (a partial copy of ../shared) is a row that says so.
        if (names.empty()) rows.push_back({"", "", std::string("data/") + f.folder});
        for (const std::string& code : f.codes)
            for (const std::string& n : names) rows.push_back({n, code, ""});
    }
    return rows;
}

// The lines of a read's messages that are a listing's page header (the program's name, a date and
// "PAGE" with its number at the end): words of the listing, never a message of the read.
std::vector<std::string> ListingBannerLines(const std::string& out)
{
    std::vector<std::string> found;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::string upper = line;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const size_t page = upper.rfind("PAGE");
        if (page == std::string::npos || upper.find("NASTRAN") == std::string::npos) continue;
        size_t at = page + 4, digits = 0;
        while (at < upper.size() && upper[at] == ' ') ++at;
        for (; at < upper.size() && std::isdigit(static_cast<unsigned char>(upper[at])); ++at) ++digits;
        while (at < upper.size() && std::isspace(static_cast<unsigned char>(upper[at]))) ++at;
        if (digits > 0 && at == upper.size()) found.push_back(line);
    }
    return found;
}

class ListingCorpusTable : public ::testing::TestWithParam<TableRow> {};

TEST_P(ListingCorpusTable, EveryTableIsInTheStoreOrNamed)
{
    const TableRow row = GetParam();
    if (row.file.empty()) GTEST_SKIP() << Shared_Needs(row.missing, "listings of the shared corpora");
    TempFolder dir;
    std::vector<std::string> args = {"nastran", kTableData + "/" + row.file, "--values", "--messages"};
    if (!row.code.empty()) args.insert(args.end(), {"--code", row.code});
    const TarkoRun run = RunBuiltProgram(kTableResread, dir.path, args);
    std::ofstream(dir.File("dump.txt")) << run.out << run.err;
    const std::vector<std::string> banners = ListingBannerLines(run.out + run.err);
    EXPECT_TRUE(banners.empty()) << "a page header printed as a message: " << banners.front();
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path,
                                           {kTableJudge, kTableData + "/" + row.file, dir.File("dump.txt"),
                                            std::to_string(run.status)});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
}

std::string TableRowName(const ::testing::TestParamInfo<TableRow>& info)
{
    std::string name = std::filesystem::path(info.param.file).stem().string();
    if (name.empty()) name = "none_" + info.param.missing.substr(info.param.missing.find('/') + 1);
    if (!info.param.code.empty()) name += "_code" + info.param.code;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Listings, ListingCorpusTable, ::testing::ValuesIn(TableRows()), TableRowName);

// NASTRAN-95 deck of the modes of one 30-degree segment of a plate under cyclic symmetry (its
// rigid format 15, harmonic 1), with the element stresses where asked.
std::string CyclicDeck(bool stresses)
{
    std::string deck = R"(ID    CYCLIC,MODES
APP   DISPLACEMENT
SOL   15,0
TIME  5
CEND
TITLE    = CYCLIC MODES OF A CIRCULAR PLATE
   SPC   = 101
METHOD   = 1
OUTPUT
   DISP  = ALL
BEGIN BULK
CBAR    1       1       10      20      .0      .0      1.      1
CBAR    2       1       20      30      .0      .0      1.      1
CBAR    3       1       30      40      .0      .0      1.      1
CBAR    4       1       40      50      .0      .0      1.      1
CBAR    5       1       50      60      .0      .0      1.      1
CNGRNT  10      11
CNGRNT  20      21
CNGRNT  30      31
CNGRNT  40      41
CNGRNT  50      51
CORD2C  1       0       .0      .0      .0      .0      .0      1.      +C1
+C1     1.      .0      .0
CQUAD2  10      1       10      11      21      20
CQUAD2  11      1       11      12      22      21
CQUAD2  20      1       20      21      31      30
CQUAD2  21      1       21      22      32      31
CQUAD2  30      1       30      31      41      40
CQUAD2  31      1       31      32      42      41
CQUAD2  40      1       40      41      51      50
CQUAD2  41      1       41      42      52      51
CQUAD2  50      1       50      51      61      60
CQUAD2  51      1       51      52      62      61
CYJOIN  1               10      20      30      40      50      60
CYJOIN  2               12      22      32      42      52      62
GRDSET          1                               1
GRID    10              1.0     .0      .0
GRID    11              1.0     15.0    .0
GRID    12              1.0     30.0    .0
GRID    20              .68     .0      .0
GRID    21              .68     15.0    .0
GRID    22              .68     30.0    .0
GRID    30              .46     .0      .0
GRID    31              .46     15.0    .0
GRID    32              .46     30.0    .0
GRID    40              .31     .0      .0
GRID    41              .31     15.0    .0
GRID    42              .31     30.0    .0
GRID    50              .21     .0      .0
GRID    51              .21     15.0    .0
GRID    52              .21     30.0    .0
GRID    60              .14     .0      .0
GRID    61              .14     15.0    .0
GRID    62              .14     30.0    .0
MAT1    1       10.6 +6         .325    2.59 -4 12.9 -6
PARAM   CTYPE   ROT
PARAM   NSEGS   12
PARAM   KINDEX  1
PBAR    1       1       1.8 -3  5.4 -7  5.4 -7  1.0 -6                  +PB1
+PB1    .0      .03     .03     .0      .03     .03     .03     -.03
PQUAD2  1       1       .01
SPC1    110     12346   10      11      12
SPC1    112     126     10      11      12      20      21      22
SPC1    112     126     30      31      32      40      41      42
SPC1    112     126     50      51      52      60      61      62
SPCADD  101     110     112
EIGR    1       INV     0.      5000.   3       3                       +E1
+E1     MAX
ENDDATA
)";
    if (stresses) deck.insert(deck.find("BEGIN BULK"), "   STRESS = ALL\n");
    return deck;
}

// A cyclic symmetry run's modes print two tables each under one heading (the two halves of the
// mode): NASTRAN-95 solves the modes of one 30-degree segment of a plate (a deck written here, its
// rigid format 15, harmonic 1), in its own process, and each of the listing's six eigenvector
// tables comes back whole in a set of its own, the second half titled "#2".
TEST(ListingCorpusTableRuns, ACyclicSymmetryRunKeepsBothTablesOfEveryMode)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    std::ofstream(dir.File("cyclic.inp")) << CyclicDeck(false);
    RunBuiltProgram(Shared_Path(SHARED_NASTRAN95_RUN), dir.path, {"cyclic.inp"});
    std::ifstream listing(dir.File("cyclic.out"));
    const std::string text((std::istreambuf_iterator<char>(listing)), std::istreambuf_iterator<char>());
    ASSERT_EQ(text.find("FATAL"), std::string::npos) << text.substr(0, 4000);
    const TarkoRun run = RunBuiltProgram(kTableResread, dir.path, {"nastran", dir.File("cyclic.out"), "--values", "--messages"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::ofstream(dir.File("dump.txt")) << run.out << run.err;
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path,
                                           {kTableJudge, dir.File("cyclic.out"), dir.File("dump.txt"), std::to_string(run.status)});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
    EXPECT_NE(judge.err.find("6 tables judged"), std::string::npos) << judge.err;
    for (int32_t mode = 1; mode <= 3; mode++) {
        const std::string first = "\"Mode " + std::to_string(mode) + " ";
        size_t sets = 0, halves = 0;
        for (size_t at = run.out.find(first); at != std::string::npos; at = run.out.find(first, at + 1)) {
            const size_t end = run.out.find('\n', at);
            ++sets;
            halves += run.out.substr(at, end - at).find("Hz #2\"") != std::string::npos;
        }
        EXPECT_EQ(sets, 2u) << mode;
        EXPECT_EQ(halves, 1u) << mode;
    }
}

// The element tables of a cyclic symmetry mode print twice too, after every mode's eigenvectors:
// the first stress table of a mode goes to the set of its first eigenvector table, the second to
// the "#2" set, and no set holds the one without the other.
TEST(ListingCorpusTableRuns, ACyclicSymmetryRunKeepsEachHalfsStressesWithItsDisplacements)
{
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    std::ofstream(dir.File("cyclic.inp")) << CyclicDeck(true);
    RunBuiltProgram(Shared_Path(SHARED_NASTRAN95_RUN), dir.path, {"cyclic.inp"});
    std::ifstream listing(dir.File("cyclic.out"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(listing, l);) lines.push_back(l);
    // A plain scan: the frequency heading of each bar stress table and its element 1's SA2.
    std::vector<std::pair<std::string, double>> tables;
    std::string frequency;
    for (size_t i = 0; i < lines.size(); i++) {
        const size_t f = lines[i].find("CYCLIC FREQUENCY =");
        if (f != std::string::npos) frequency = lines[i].substr(f + 18, lines[i].find("HZ") - f - 18);
        if (lines[i].find("S T R E S S E S   I N   B A R") == std::string::npos || i + 3 >= lines.size()) continue;
        std::istringstream row(lines[i + 3]);
        std::string zero, element, sa1, sa2;
        row >> zero >> element >> sa1 >> sa2;
        ASSERT_EQ(element, "1") << lines[i + 3];
        tables.push_back({frequency, std::stod(sa2)});
    }
    ASSERT_EQ(tables.size(), 6u) << "three modes, two halves each";
    const TarkoRun run = RunBuiltProgram(kTableResread, dir.path, {"nastran", dir.File("cyclic.out"), "--values", "--messages"});
    std::map<int32_t, std::string> titles;
    std::map<int32_t, double> stress;
    std::set<int32_t> displaced;
    std::istringstream dump(run.out);
    for (std::string l; std::getline(dump, l);) {
        std::istringstream in(l);
        std::string word;
        int32_t set = 0, vector = 0, entity = 0;
        double value = 0;
        in >> word >> set;
        if (word == "set") titles[set] = l.substr(l.find('"'));
        if (word != "value" || !(in >> vector >> entity >> value)) continue;
        if (vector == 3076 && entity == 1) stress[set] = value;
        if (vector == 2) displaced.insert(set);
    }
    EXPECT_EQ(titles.size(), 6u) << run.out.substr(0, 3000);
    for (const auto& [set, title] : titles) {
        EXPECT_EQ(title.find("#3"), std::string::npos) << title;
        EXPECT_TRUE(displaced.count(set)) << title;
        EXPECT_TRUE(stress.count(set)) << title;
    }
    // The n-th table of a root in the n-th of its sets, in the order of their modes and halves (a
    // repeated root prints four tables under one heading: each mode's two halves).
    std::map<std::string, size_t> seen;
    for (const auto& [freq, value] : tables) {
        const double hz = std::stod(freq);
        std::vector<std::pair<std::pair<int32_t, bool>, int32_t>> sets;
        for (const auto& [set, title] : titles) {
            const size_t at = title.find(' ', title.find(' ') + 1);
            if (std::fabs(std::stod(title.substr(at)) - hz) > 1e-3 * hz) continue;
            sets.push_back({{std::stoi(title.substr(6)), title.find(" #2") != std::string::npos}, set});
        }
        std::sort(sets.begin(), sets.end());
        const size_t n = seen[freq]++;
        ASSERT_LT(n, sets.size()) << freq;
        EXPECT_NEAR(stress[sets[n].second], value, 1e-5 * std::fabs(value)) << titles[sets[n].second];
    }
}

}  // namespace
