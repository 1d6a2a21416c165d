// Every OUTPUT2 file of the outside corpus (../shared/data/nastran-output and its corpus/), read
// by resread and judged by op2_corpus_judge.py against what an independent reader found in the
// same file (reference/NAME.json): the exit status, one set per subcase and time, mode or
// frequency, the sample rows' values at their IDs, and every table of a judged kind either read
// or its element type named by a skip message. One row per file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kCorpusData = Shared_Path("data/nastran-output");
const std::string kCorpusResread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
const std::string kJudge = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran_read/op2_corpus_judge.py";

// The OUTPUT2 files with a reference, as paths relative to the data folder.
std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const char* folder : {"", "corpus/"}) {
        for (const auto& e : std::filesystem::directory_iterator(kCorpusData + "/" + folder, ec)) {
            if (e.path().extension() != ".op2") continue;
            if (!std::filesystem::exists(kCorpusData + "/reference/" + e.path().stem().string() + ".json")) continue;
            files.push_back(folder + e.path().filename().string());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) files.push_back("");  // one row that skips: the corpus is not here
    return files;
}

class Output2Corpus : public ::testing::TestWithParam<std::string> {};

TEST_P(Output2Corpus, ReadsAsTheIndependentReaderReadsIt)
{
    const std::string file = GetParam();
    if (file.empty()) GTEST_SKIP() << Shared_Needs("data/nastran-output/reference", "OUTPUT2 files a solver wrote, with their references");
    const std::string stem = std::filesystem::path(file).stem().string();
    TempFolder dir;
    const TarkoRun run = RunBuiltProgram(kCorpusResread, dir.path, {"nastran", kCorpusData + "/" + file, "--values", "--messages"});
    std::ofstream(dir.File("dump.txt")) << run.out << run.err;
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path,
                                           {kJudge, kCorpusData + "/reference/" + stem + ".json", dir.File("dump.txt"),
                                            std::to_string(run.status)});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
}

std::string RowName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = std::filesystem::path(info.param).stem().string();
    if (name.empty()) name = "none";
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Files, Output2Corpus, ::testing::ValuesIn(CorpusFiles()), RowName);

}  // namespace
