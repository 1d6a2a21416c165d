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

struct Op2Row {
    std::string file;     // relative to the data folder; empty: a folder of the corpus is not here
    std::string missing;  // the folder of ../shared the row stands for when it holds no file
};

// The OUTPUT2 files, as paths relative to the data folder; a folder without them (or without the
// references, which judge them all), as a partial copy of ../shared may leave it, is a row that
// says so, and so is a file whose own reference is not there.
std::vector<Op2Row> CorpusFiles()
{
    std::vector<Op2Row> rows;
    std::error_code ec;
    if (!std::filesystem::is_directory(kCorpusData + "/reference", ec))
        return {{"", "data/nastran-output/reference"}};
    for (const std::string folder : {"", "corpus"}) {
        const std::string prefix = folder.empty() ? "" : folder + "/";
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(kCorpusData + "/" + folder, ec))
            if (e.path().extension() == ".op2") files.push_back(prefix + e.path().filename().string());
        std::sort(files.begin(), files.end());
        if (files.empty()) rows.push_back({"", "data/nastran-output" + (folder.empty() ? "" : "/" + folder)});
        for (const std::string& f : files) rows.push_back({f, ""});
    }
    return rows;
}

class Output2Corpus : public ::testing::TestWithParam<Op2Row> {};

TEST_P(Output2Corpus, ReadsAsTheIndependentReaderReadsIt)
{
    const std::string file = GetParam().file;
    if (file.empty()) GTEST_SKIP() << Shared_Needs(GetParam().missing, "OUTPUT2 files a solver wrote, with their references");
    const std::string stem = std::filesystem::path(file).stem().string();
    // A partial copy of ../shared may hold a file without its reference: the row says what it lacks.
    if (!Shared_Has("data/nastran-output/reference/" + stem + ".json"))
        GTEST_SKIP() << Shared_Needs("data/nastran-output/reference/" + stem + ".json",
                                     "the reference that judges " + file);
    TempFolder dir;
    const TarkoRun run = RunBuiltProgram(kCorpusResread, dir.path, {"nastran", kCorpusData + "/" + file, "--values", "--messages"});
    std::ofstream(dir.File("dump.txt")) << run.out << run.err;
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path,
                                           {kJudge, kCorpusData + "/reference/" + stem + ".json", dir.File("dump.txt"),
                                            std::to_string(run.status)});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
}

std::string RowName(const ::testing::TestParamInfo<Op2Row>& info)
{
    std::string name = std::filesystem::path(info.param.file).stem().string();
    if (name.empty()) name = "none_" + info.param.missing.substr(info.param.missing.find('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Files, Output2Corpus, ::testing::ValuesIn(CorpusFiles()), RowName);

}  // namespace
