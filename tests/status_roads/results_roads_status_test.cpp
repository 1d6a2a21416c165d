// The binary results roads whose files come from the solver (a MARC post file, an LS-DYNA state
// database), each leg a program file in its own process, against the one rule of a run's status:
// the whole file's model and results come in with status 0; the file cut short anywhere ends 2
// with the cut named, and brings nothing into the model that the whole file did not hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"

namespace {

struct RrRoad {
    const char* name;
    const char* writer;   // the test writer under the source folder
    const char* options;  // its JSON options
    const char* file;     // the file it writes in the folder
    const char* keys;     // File Import Analysis Model and Analysis Results of it
};

const RrRoad RR_ROADS[] = {
    {"Marc framed", "tests/interfaces/marc/t16_writer.py", "{\"endian\": \">\", \"framed\": 1, \"chunk\": 64}",
     "job.t16", "{FIM}<@14032><SP><OK>job.t16<OK>\n{FIR}<@14032><SP><OK>job.t16<OK>\n"},
    {"Marc plain", "tests/interfaces/marc/t16_writer.py", "{\"endian\": \"<\", \"framed\": 0}", "job.t16",
     "{FIM}<@14032><SP><OK>job.t16<OK>\n{FIR}<@14032><SP><OK>job.t16<OK>\n"},
    {"LsDyna", "tests/interfaces/lsdyna/d3plot_writer.py", "{\"states\": 3}", "d3plot",
     "{FIM}<@14031><SP><OK>d3plot<OK>\n{FIR}<@14031><SP><OK>d3plot<OK><OK>\n"},
};

// The model's records as fixture text (dbtool's dump), sorted.
std::vector<std::string> RrEntities(const TempFolder& dir, const std::string& mod)
{
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", mod, "--entities"});
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = dump.out.find('\n'); at != std::string::npos; from = at + 1, at = dump.out.find('\n', from))
        if (at > from) lines.push_back(dump.out.substr(from, at - from));
    std::sort(lines.begin(), lines.end());
    return lines;
}

TarkoRun RrImport(const TempFolder& dir, const RrRoad& road)
{
    std::filesystem::remove(dir.File("back.mod"));
    std::ofstream(dir.File("run.prg"), std::ios::trunc)
        << "#DELAY(1)\n{FN}\n" << road.keys << "{FA}back.mod<OK>\n#ECHO(road done)\n";
    TarkoRun run = RunTarko(dir.path, {"-P", "run.prg"});
    EXPECT_NE(run.out.find("road done"), std::string::npos) << run.out << run.err;
    return run;
}

class ResultsRoadStatus : public ::testing::TestWithParam<size_t> {};

TEST_P(ResultsRoadStatus, ACutFileEndsTwoWithItsCutAndBringsNothingForeign)
{
    const RrRoad& road = RR_ROADS[GetParam()];
    SCOPED_TRACE(road.name);
    TempFolder dir;
    const std::string writer = std::string(TARKO_SOURCE_DIR) + "/" + road.writer;
    const std::string target = std::string(road.file) == "d3plot" ? dir.path : dir.File(road.file);
    ASSERT_EQ(std::system(("/usr/bin/python3 " + writer + " " + target + " '" + road.options + "'").c_str()), 0);
    std::string bytes;
    {
        std::ifstream in(dir.File(road.file), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 400u);
    const TarkoRun whole = RrImport(dir, road);
    ASSERT_EQ(whole.status, 0) << whole.out;
    const std::vector<std::string> wholeModel = RrEntities(dir, "back.mod");
    ASSERT_FALSE(wholeModel.empty());
    for (size_t k = 1; k <= 8; ++k) {
        const size_t at = bytes.size() * k / 9 + (k % 3);
        SCOPED_TRACE("cut at byte " + std::to_string(at) + " of " + std::to_string(bytes.size()));
        std::ofstream(dir.File(road.file), std::ios::binary | std::ios::trunc) << bytes.substr(0, at);
        const TarkoRun cut = RrImport(dir, road);
        EXPECT_EQ(cut.status, 2) << cut.out;
        EXPECT_NE(cut.out.find("Errors have Occurred"), std::string::npos) << cut.out;
        std::vector<std::string> foreign;
        const std::vector<std::string> got = RrEntities(dir, "back.mod");
        std::set_difference(got.begin(), got.end(), wholeModel.begin(), wholeModel.end(), std::back_inserter(foreign));
        EXPECT_EQ(foreign, std::vector<std::string>{}) << cut.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, ResultsRoadStatus, ::testing::Range<size_t>(0, std::size(RR_ROADS)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = RR_ROADS[info.param].name;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

}  // namespace
