// A MARC post file that is no whole post file is refused by name through -PP 32, status 2, and
// leaves the model as it was: a text, zeros and random bytes (none of whose bytes reach the
// messages), and post files cut at 20 offsets, inside the title among them. The mesh a refused
// read made in an empty model goes with it, and no database update is announced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/tarko_child.h"

namespace {

const std::string kRefDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
const std::string kRefWriter = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/marc/t16_writer.py";

std::string RefFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dump of a model without the lines a save or a redraw's change log change.
std::string RefDump(const TempFolder& dir, const std::string& model)
{
    std::istringstream in(RunBuiltProgram(kRefDbtool, dir.path, {"dump", model}).out);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("saved ", 0) == 0 || line.rfind("journal stamp", 0) == 0 || line.rfind("model ", 0) == 0 ||
            line.rfind("type 72:", 0) == 0 || line.rfind("set nodes", 0) == 0 || line.rfind("page nodes", 0) == 0 ||
            line.rfind("data stream", 0) == 0)
            continue;
        out += line + "\n";
    }
    return out;
}

TEST(MarcRefusedFiles, BadAndCutFilesAreRefusedAndTheModelStaysAsItWas)
{
    TempFolder dir;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    std::string text;
    for (int i = 0; i < 60; i++) text += "a line of text that is no post file " + std::to_string(i) + "\n";
    files.emplace_back("text", text);
    files.emplace_back("zeros", std::string(4000, '\0'));
    std::mt19937 random(7);
    std::string noise(4000, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    files.emplace_back("random", noise);
    for (const char* options : {"{\"endian\": \"<\", \"framed\": 0, \"version\": 6}",
                                "{\"endian\": \">\", \"framed\": 1, \"chunk\": 64, \"version\": 7}"}) {
        const std::string whole = dir.File("whole.t16");
        ASSERT_EQ(std::system(("/usr/bin/python3 " + kRefWriter + " " + whole + " '" + options + "'").c_str()), 0);
        const std::string bytes = RefFile(whole);
        ASSERT_GT(bytes.size(), 400u);
        // Inside the title (it takes the first 280 bytes, its marks aside), then spread over the file.
        files.emplace_back(std::string(options) + " cut 100", bytes.substr(0, 100));
        for (size_t k = 1; k <= 19; k++) {
            const size_t at = bytes.size() * k / 20 - (k == 19 ? 0 : 2);
            files.emplace_back(std::string(options) + " cut " + std::to_string(at), bytes.substr(0, at));
        }
        files.emplace_back(std::string(options) + " cut 1 byte", bytes.substr(0, bytes.size() - 1));
    }
    ASSERT_EQ(RunBuiltProgram(kRefDbtool, dir.path, {"create", "base.mod"}).status, 0);
    std::ofstream(dir.File("save.prg")) << "#DELAY(1)\n{FS}\n";
    ASSERT_EQ(RunTarko(dir.path, {"base.mod", "-P", "save.prg"}).status, 0);
    const std::string base = RefDump(dir, "base.mod");
    // The reads run eight at a time, each in a process and a model of its own.
    std::vector<TarkoRun> runs(files.size());
    for (size_t first = 0; first < files.size(); first += 8) {
        std::vector<std::future<TarkoRun>> batch;
        for (size_t i = first; i < std::min(files.size(), first + 8); i++) {
            const std::string name = "bad" + std::to_string(i) + ".t16";
            std::ofstream(dir.File(name), std::ios::binary) << files[i].second;
            batch.push_back(std::async(std::launch::async, [&dir, i, name] {
                const std::string model = "m" + std::to_string(i) + ".mod";
                RunBuiltProgram(kRefDbtool, dir.path, {"create", model});
                return RunTarko(dir.path, {model, "-PP", "32", name, "-P", "save.prg"});
            }));
        }
        for (size_t i = first; i < std::min(files.size(), first + 8); i++) runs[i] = batch[i - first].get();
    }
    for (size_t i = 0; i < files.size(); i++) {
        SCOPED_TRACE(files[i].first);
        const TarkoRun& run = runs[i];
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("bad" + std::to_string(i) + ".t16"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Database Update Completed"), std::string::npos) << run.out;
        bool plain = true;
        for (unsigned char c : run.out) plain = plain && (c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F));
        EXPECT_TRUE(plain) << run.out;
        EXPECT_EQ(RefDump(dir, "m" + std::to_string(i) + ".mod"), base);
    }
}

}  // namespace
