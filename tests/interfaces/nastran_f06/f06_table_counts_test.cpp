// Every row of every grid-point and plate stress table of a listing comes back: listings read by
// File Import into an empty model from a program file, and for each table (its kind and case) the
// grids, element centres and element corners the model holds against a count of the listing's
// own rows by a parse of its own here (page headers, case lines, titles and row shapes only). The
// listings: solver-written ones of the shared corpus (a static plate with corner output, real and
// complex modes), and the plate's listing with its stress table printed as corner-output
// QUADR and TRIAR tables of the newer layout, paged anew so that breaks fall between an element's
// lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kCountData = Shared_Path("data/nastran-output");
const std::string kCountDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

enum TableKind { KIND_GRIDS, KIND_CENTRES, KIND_CORNERS, KIND_COUNT };
const char* const kKindNames[KIND_COUNT] = {"grids", "plate centres", "plate corners"};

std::vector<std::string> Tokens(const std::string& line)
{
    std::istringstream in(line.size() > 1 ? line.substr(1) : std::string());
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);
    return t;
}

bool IsInteger(const std::string& w) { return !w.empty() && w.find_first_not_of("0123456789") == std::string::npos; }

// The listing's rows counted table by table: for each kind, one count per case in the order the
// cases first show it. A case is what the page prints before the table's title (its subcase and
// eigenvalue lines); a table going on over pages is one table.
std::vector<int32_t> ListingCounts(const std::string& text, TableKind kind)
{
    std::vector<std::string> order;
    std::map<std::string, std::set<std::string>> rows;
    std::string pageCase, tableCase;
    int32_t table = -1;
    std::string element;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '1' && line.find("PAGE") != std::string::npos) {
            pageCase.clear();
            table = -1;
            continue;
        }
        if (line.find("SUBCASE") != std::string::npos || line.find("EIGENVALUE =") != std::string::npos) {
            pageCase += Tokens(line).empty() ? "" : line.substr(line.find_first_not_of(" 0"));
            pageCase += "|";
            continue;
        }
        const bool grids = line.find("D I S P L A C E M E N T   V E C T O R") != std::string::npos ||
                           line.find("E I G E N V E C T O R") != std::string::npos;
        const bool plates = line.find("S T R E S S E S") != std::string::npos &&
                            (line.find("( Q U A D") != std::string::npos || line.find("( T R I A") != std::string::npos);
        if (grids || plates) {
            table = grids ? KIND_GRIDS : KIND_CENTRES;
            tableCase = pageCase;
            continue;
        }
        const std::vector<std::string> t = Tokens(line);
        if (table < 0 || t.size() < 2) continue;
        std::string key, row;
        if (table == KIND_GRIDS && kind == KIND_GRIDS && IsInteger(t[0]) && t[1].size() == 1 &&
            std::string("GSEHM").find(t[1]) != std::string::npos) {
            row = t[0];
        } else if (table == KIND_CENTRES && (t[1].rfind("CEN/", 0) == 0 || (line[0] == '0' && t.size() == 9))) {
            // A centre line of corner output, or the first line of an element without corners.
            element = t[0];
            if (kind == KIND_CENTRES) row = element;
        } else if (table == KIND_CENTRES && kind == KIND_CORNERS && line[0] == ' ' && t.size() == 9 && IsInteger(t[0]) &&
                   !element.empty()) {
            row = element + "/" + t[0];
        }
        if (row.empty()) continue;
        if (rows.count(tableCase) == 0) order.push_back(tableCase);
        rows[tableCase].insert(row);
    }
    std::vector<int32_t> counts;
    for (const std::string& c : order) counts.push_back(static_cast<int32_t>(rows[c].size()));
    return counts;
}

// What the read holds, set by set in the order of the sets: the grids with a T1 translation (real
// or real part), the elements with a bottom-fibre x stress at the centre, and the corners with one.
std::vector<int32_t> ReadCounts(const std::map<int32_t, std::map<int32_t, int32_t>>& perSet, TableKind kind)
{
    static const std::vector<int32_t> vectors[KIND_COUNT] = {
        {2, 2000002}, {7420, 2007420}, {100620, 150620, 200620, 250620}};
    std::vector<int32_t> counts;
    for (const auto& [set, byVector] : perSet) {
        int32_t n = 0;
        for (int32_t v : vectors[kind]) {
            const auto it = byVector.find(v);
            if (it != byVector.end()) n += it->second;
        }
        if (n > 0) counts.push_back(n);
    }
    return counts;
}

struct CountRead {
    TarkoRun run;
    std::map<int32_t, std::map<int32_t, int32_t>> perSet;  // set -> vector -> entities
};

CountRead ReadIntoEmptyModel(const std::string& name, const std::string& text)
{
    CountRead r;
    TempFolder dir;
    std::ofstream(dir.File(name), std::ios::binary) << text;
    RunBuiltProgram(kCountDbtool, dir.path, {"create", "empty.mod"});
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>" << name << "<OK>\n{FS}\n";
    r.run = RunTarko(dir.path, {"empty.mod", "-P", "read.prg"});
    std::istringstream in(RunBuiltProgram(kCountDbtool, dir.path, {"output", "empty.mod", "--values"}).out);
    for (std::string line; std::getline(in, line);) {
        int32_t set = 0, vector = 0, entity = 0;
        if (std::sscanf(line.c_str(), "value %d %d %d", &set, &vector, &entity) == 3) ++r.perSet[set][vector];
    }
    return r;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The plate listing with its QUAD4 stress pages as one table of the given element word, printed
// anew with a page break after every 13 lines of rows (breaks between the two fibres of a line pair,
// between an element's corners, before a corner). Triangles keep three corners of each element.
std::string Repaged(const std::string& text, bool triangles)
{
    const std::vector<std::string> lines = Lines(text);
    std::vector<std::string> head, rows, before, after;
    int32_t state = 0;  // 0 before the stress pages, 1 in them, 2 after
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const bool page = !l.empty() && l[0] == '1' && l.find("PAGE") != std::string::npos;
        const bool stressPage = page && i + 4 < lines.size() && lines[i + 4].find("S T R E S S E S") != std::string::npos;
        if (page && stressPage) {
            if (state == 0) {
                for (size_t k = i; k < i + 8; ++k) head.push_back(lines[k]);
            }
            state = 1;
            i += 7;
            continue;
        }
        if (page && state == 1) state = 2;
        (state == 0 ? before : state == 1 ? rows : after).push_back(l);
    }
    for (std::string& h : head) {
        if (h.find("S T R E S S E S") == std::string::npos) continue;
        h = triangles ? "                         S T R E S S E S   I N   T R I A N G U L A R   E L E M E N T S   ( T R I A R )"
                      : "                         S T R E S S E S   I N   Q U A D R I L A T E R A L   E L E M E N T S   ( Q U A D R )";
    }
    if (triangles) {
        // Each element: the centre pair, a blank, then four corner pairs each followed by a blank.
        std::vector<std::string> kept;
        int32_t pair = 0;
        for (std::string l : rows) {
            const size_t cen = l.find("CEN/4");
            if (cen != std::string::npos) l.replace(cen, 5, "CEN/3"), pair = 0;
            const std::vector<std::string> t = Tokens(l);
            if (t.size() == 9 && t[1] != "CEN/3") ++pair;
            if (pair < 4) kept.push_back(l);
        }
        rows = kept;
    }
    std::string out;
    for (const std::string& l : before) out += l + "\n";
    int32_t page = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k % 13 == 0) {
            for (const std::string& h : head) {
                std::string line = h;
                if (line[0] == '1') line += " " + std::to_string(++page);
                out += line + "\n";
            }
        }
        out += rows[k] + "\n";
    }
    for (const std::string& l : after) out += l + "\n";
    return out;
}

}  // namespace

TEST(F06TableCounts, EveryRowOfEveryTableComesBackInItsSet)
{
    if (!std::filesystem::exists(kCountData + "/plate.f06")) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.f06", "listings a solver wrote");
    const std::string plate = FileText(kCountData + "/plate.f06");
    const struct {
        std::string name, text;
        std::vector<int32_t> expect[KIND_COUNT];  // the listing's own counts, as the parse here finds them
        int status = 0;  // 2: tables the reader has no reader for are named as not read
    } listings[] = {
        // 36 grids; 25 plates, each with four corners, three to a page.
        {"plate.f06", plate, {{36}, {25}, {100}}},
        {"quadr.f06", Repaged(plate, false), {{36}, {25}, {100}}},
        {"triar.f06", Repaged(plate, true), {{36}, {25}, {75}}},
        {"mode_solid_shell_bar.f06", FileText(kCountData + "/mode_solid_shell_bar.f06"), {}, 2},
        {"actuator_tf_modeling.f06", FileText(kCountData + "/corpus/actuator_tf_modeling.f06"), {}},
    };
    for (const auto& l : listings) {
        SCOPED_TRACE(l.name);
        // A shared folder without one of these listings (a partial copy) leaves that row out, saying so.
        if (l.text.empty()) {
            std::printf("%s\n", Shared_Needs("data/nastran-output/corpus/" + l.name, "a listing a solver wrote; row not tried").c_str());
            continue;
        }
        const CountRead r = ReadIntoEmptyModel(l.name, l.text);
        EXPECT_EQ(r.run.status, l.status) << r.run.out;
        for (int32_t kind = 0; kind < KIND_COUNT; ++kind) {
            SCOPED_TRACE(kKindNames[kind]);
            const std::vector<int32_t> listed = ListingCounts(l.text, static_cast<TableKind>(kind));
            if (!l.expect[kind].empty()) EXPECT_EQ(listed, l.expect[kind]);
            EXPECT_EQ(ReadCounts(r.perSet, static_cast<TableKind>(kind)), listed);
        }
    }
}

// A frequency response printed point by point (SORT2, complex): a set per frequency, titled by its
// frequency as the OUTPUT2 reader titles frequencies, each holding every point's row.
TEST(F06TableCounts, AFrequencyResponseByPointGivesASetPerFrequency)
{
    const std::string demo = Shared_Path("data/nastran95-demo/d08011a.out");
    if (!std::filesystem::exists(demo)) GTEST_SKIP() << Shared_Needs("data/nastran95-demo/d08011a.out", "a NASTRAN-95 demonstration listing");
    TempFolder dir;
    std::filesystem::copy_file(demo, dir.File("freq.f06"));
    RunBuiltProgram(kCountDbtool, dir.path, {"create", "empty.mod"});
    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>freq.f06<OK>\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "read.prg"});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string out = RunBuiltProgram(kCountDbtool, dir.path, {"output", "empty.mod"}).out;
    for (const char* set : {"set 1 0 \"Case 1 Freq 0.\"", "set 2 8 \"Case 2 Freq 8.\"", "set 5 11 \"Case 5 Freq 11.\""})
        EXPECT_NE(out.find(set), std::string::npos) << set << "\n" << out;
    EXPECT_EQ(out.find(" Time "), std::string::npos) << out;
}

// What a listing cannot give is said: a listing cut inside a table is refused as cut and keeps no
// set; a case whose table holds no row makes no set; eigenvector tables of harmonics (rows that
// are no grid point's) are named with their count, a loss (status 2).
TEST(F06TableCounts, CutListingsEmptyCasesAndTablesOfOtherRowsAreSaid)
{
    if (!std::filesystem::exists(kCountData + "/plate.f06")) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.f06", "listings a solver wrote");
    const std::string plate = FileText(kCountData + "/plate.f06");
    const std::string quadr = Repaged(plate, false);
    const std::string end = "* * * END OF JOB * * *";
    const std::string harmonics = Shared_Path("data/nastran95-demo/d03031a.out");
    const struct {
        const char* name;
        std::string text;
        int status;
        int32_t sets;
        std::vector<std::string> said;
    } cases[] = {
        // Cut after the two centre lines of the 13th plate.
        {"cut.f06", quadr.substr(0, quadr.find("\n", quadr.find("\n", quadr.find("    13    CEN/4")) + 1)),
         2, 0,
         {"File cut.f06 ends inside a table: the listing is cut, and no set of it is kept.",
          "The read did not complete: 1 Output Set(s) and "}},
        // A second subcase whose displacement table holds harmonics only: its set holds nothing.
        {"empty_case.f06",
         plate.substr(0, plate.rfind('\n', plate.rfind(end)) + 1) +
             "1    MSC.NASTRAN JOB CREATED ON 12-MAR-13 AT 12:52:23                         MARCH  12, 2013  MSC.NASTRAN 11/25/11   PAGE    99\n"
             "     DEFAULT\n0                                                                                                            SUBCASE 2\n"
             "                                             D I S P L A C E M E N T   V E C T O R\n \n"
             "     HARMONIC   POINT-ID     T1        POINT-ID     T1\n"
             "           1*     1090   5.125281E-02    2090   1.013905E-01\n"
             "                                        " + end + "\n",
         2, 1,
         {"Skipping table DISPLACEMENT VECTOR (HARMONIC): 1 Table(s)",
          "1 Output Set(s) the read made held no Output Vector and were not kept."}},
        {"harmonics.f06", std::filesystem::exists(harmonics) ? FileText(harmonics) : "", 2, 7,
         {"Skipping table REAL EIGENVECTOR (HARMONIC): 7 Table(s)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text.empty()) {
            std::printf("%s\n", Shared_Needs("data/nastran95-demo/d03031a.out", "a NASTRAN-95 demonstration listing; not tried").c_str());
            continue;
        }
        const CountRead r = ReadIntoEmptyModel(c.name, c.text);
        EXPECT_EQ(r.run.status, c.status) << r.run.out;
        EXPECT_EQ(static_cast<int32_t>(r.perSet.size()), c.sets) << r.run.out;
        for (const std::string& text : c.said) EXPECT_NE(r.run.out.find(text), std::string::npos) << text << "\n" << r.run.out;
    }
}
