// Listings cut short are refused whole: every listing of the shared corpora (the demonstration
// listings NASTRAN-95 printed, and the commercial solver's) cut at 20 offsets before its end-of-job
// line (between tables, inside a title, inside a table, inside the end-of-job line itself) reads
// no set and ends 2; read into a model, a cut leaves the model's dump and its file as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kCutData = Shared_Path("data");
const std::string kCutResread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
const std::string kCutDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

std::string CutText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CutListing {
    std::string path;
    int code;  // the dialect: 14 for NASTRAN-95's listings, 0 for the commercial solver's
};

std::vector<CutListing> CorpusListings()
{
    std::vector<CutListing> out;
    const std::pair<std::string, int> folders[] = {
        {"/nastran95-demo", 14}, {"/nastran-output", 0}, {"/nastran-output/corpus", 0}};
    for (const auto& [folder, code] : folders) {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(kCutData + folder, ec)) {
            const std::string ext = e.path().extension().string();
            if ((code == 14 && ext == ".out") || (code == 0 && ext == ".f06")) out.push_back({e.path().string(), code});
        }
    }
    std::sort(out.begin(), out.end(), [](const CutListing& a, const CutListing& b) { return a.path < b.path; });
    return out;
}

// 20 offsets before the end-of-job line: 17 spread evenly, one inside a table title, one inside
// a row of numbers, one inside the end-of-job line.
std::vector<size_t> CutOffsets(const std::string& text)
{
    const size_t end = text.rfind("END OF JOB");
    std::vector<size_t> at;
    if (end == std::string::npos) return at;
    for (size_t i = 1; i <= 17; i++) at.push_back(end * i / 18);
    const size_t title = text.find("V E C T O R");
    if (title != std::string::npos) at.push_back(title + 4);
    const size_t row = text.find("E+0", text.size() / 3);
    if (row != std::string::npos && row < end) at.push_back(row - 3);
    at.push_back(end + 4);
    return at;
}

TEST(F06CutListings, EveryCutOfEveryCorpusListingIsRefused)
{
    const std::vector<CutListing> listings = CorpusListings();
    if (listings.empty()) GTEST_SKIP() << Shared_Needs("data", "listings a solver wrote");
    TempFolder dir;
    struct Job {
        std::string file;
        int code;
        size_t offset;
        std::string from;
    };
    std::vector<Job> jobs;
    for (size_t k = 0; k < listings.size(); k++) {
        const std::string text = CutText(listings[k].path);
        for (size_t offset : CutOffsets(text)) {
            const std::string file = dir.File("cut" + std::to_string(jobs.size()) + ".f06");
            std::ofstream(file, std::ios::binary) << text.substr(0, offset);
            jobs.push_back({file, listings[k].code, offset, listings[k].path});
        }
    }
    ASSERT_GE(jobs.size(), listings.size() * 18);
    // Eight at a time: each read is a process of its own.
    std::vector<TarkoRun> runs(jobs.size());
    for (size_t first = 0; first < jobs.size(); first += 8) {
        std::vector<std::future<TarkoRun>> batch;
        for (size_t j = first; j < std::min(jobs.size(), first + 8); j++)
            batch.push_back(std::async(std::launch::async, [&jobs, &dir, j] {
                return RunBuiltProgram(kCutResread, dir.path, {"nastran", jobs[j].file, "--code", std::to_string(jobs[j].code)});
            }));
        for (size_t j = first; j < std::min(jobs.size(), first + 8); j++) runs[j] = batch[j - first].get();
    }
    int32_t kept = 0;
    for (size_t j = 0; j < jobs.size(); j++) {
        const bool refused = runs[j].status == 2 && runs[j].out.find("set ") == std::string::npos;
        if (!refused && ++kept <= 10)
            ADD_FAILURE() << jobs[j].from << " cut at " << jobs[j].offset << ": status " << runs[j].status << "\n"
                          << runs[j].out.substr(0, 300);
    }
    EXPECT_EQ(kept, 0) << "of " << jobs.size() << " cuts";
}

// A model's dump without the lines every save changes (its time and journal stamp).
std::string Stable(const std::string& dump)
{
    std::istringstream in(dump);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("saved ", 0) != 0 && line.rfind("journal stamp", 0) != 0) out += line + "\n";
    return out;
}

// Read by File Import into a model that holds a mesh, a cut listing leaves the model as it was:
// its dump the same, no set, and its file no larger.
TEST(F06CutListings, ACutListingLeavesTheModelAsItWas)
{
    const std::string listing = kCutData + "/nastran-output/plate.f06";
    const std::string text = CutText(listing);
    if (text.empty()) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.f06", "a listing a solver wrote");
    for (size_t offset : {text.rfind("END OF JOB") - 40, text.size() / 2}) {
        SCOPED_TRACE(offset);
        TempFolder dir;
        ASSERT_EQ(RunBuiltProgram(kCutDbtool, dir.path, {"load", "m.mod", std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/models/plate_4x4.txt"}).status, 0);
        // The model as the program saves it without a read: the dump and the file to compare.
        std::ofstream(dir.File("save.prg")) << "#DELAY(1)\n{FS}\n";
        ASSERT_EQ(RunTarko(dir.path, {"m.mod", "-P", "save.prg"}).status, 0);
        const std::string before = Stable(RunBuiltProgram(kCutDbtool, dir.path, {"dump", "m.mod"}).out);
        const auto sizeBefore = std::filesystem::file_size(dir.File("m.mod"));
        std::ofstream(dir.File("cut.f06"), std::ios::binary) << text.substr(0, offset);
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>cut.f06<OK>\n{FS}\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "read.prg"});
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("the listing is cut, and no set of it is kept."), std::string::npos) << run.out;
        EXPECT_EQ(Stable(RunBuiltProgram(kCutDbtool, dir.path, {"dump", "m.mod"}).out), before);
        EXPECT_LE(std::filesystem::file_size(dir.File("m.mod")), sizeBefore);
    }
}

}  // namespace
