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
#include <string>
#include <vector>

#include "tests/support/shared_data.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string kTableData = Shared_Path("data");
const std::string kTableResread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
const std::string kTableJudge = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran_read/listing_table_judge.py";

struct TableRow {
    std::string file;  // under the data folder; empty: the corpora are not here
    std::string code;  // the dialect resread reads it as ("" the default)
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
        for (const std::string& code : f.codes)
            for (const std::string& n : names) rows.push_back({n, code});
    }
    if (rows.empty()) rows.push_back({"", ""});  // one row that skips: the corpora are not here
    return rows;
}

class ListingCorpusTable : public ::testing::TestWithParam<TableRow> {};

TEST_P(ListingCorpusTable, EveryTableIsInTheStoreOrNamed)
{
    const TableRow row = GetParam();
    if (row.file.empty()) GTEST_SKIP() << Shared_Needs("data", "the listings of the shared corpora");
    TempFolder dir;
    std::vector<std::string> args = {"nastran", kTableData + "/" + row.file, "--values", "--messages"};
    if (!row.code.empty()) args.insert(args.end(), {"--code", row.code});
    const TarkoRun run = RunBuiltProgram(kTableResread, dir.path, args);
    std::ofstream(dir.File("dump.txt")) << run.out << run.err;
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path,
                                           {kTableJudge, kTableData + "/" + row.file, dir.File("dump.txt"),
                                            std::to_string(run.status)});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
}

std::string TableRowName(const ::testing::TestParamInfo<TableRow>& info)
{
    std::string name = std::filesystem::path(info.param.file).stem().string();
    if (name.empty()) name = "none";
    if (!info.param.code.empty()) name += "_code" + info.param.code;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Listings, ListingCorpusTable, ::testing::ValuesIn(TableRows()), TableRowName);

}  // namespace
