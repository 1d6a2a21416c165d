// Every write a user makes (the menus' exports, messages, pictures and listings, a script's
// pictures and neutral file, a library entry) onto a FIFO: with no program reading it the write is
// refused at once, saying so, the run ends with status 2 and nothing is left beside the FIFO; with
// a reader the reader gets the whole file, the same bytes a regular file gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fifo_reader.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/write_roads.h"

namespace {

struct FifoRoad {
    std::string name;
    std::string program;       // with @ where the output's name goes
    std::string script;        // a script the program runs, with @ too (empty: none)
    std::string ini;           // the settings file's text, with @ too (empty: none)
    std::string ext = ".out";  // the output's extension (a writer that sets its own: that one)
};

std::vector<FifoRoad> FifoRoads()
{
    std::vector<FifoRoad> roads;
    for (const FailedWriteCase& c : kFailedWrites) roads.push_back({c.name, c.program, "", ""});

    for (int kind = 1; kind <= 4; ++kind)
        roads.push_back({"script picture of kind " + std::to_string(kind), "#RUN(w.bas)\n",
                         "Print \"picture \" & zub_FilePictSave(\"@\", " + std::to_string(kind) + ")\n", ""});
    roads.push_back(
        {"script neutral write", "#RUN(w.bas)\n", "Print \"neutral \" & zub_FileNeutralWrite(\"@\")\n", "", ".neu"});
    roads.push_back({"a material saved to its library", "{~1222}<@11401>steel<@12509><PUSH>#OPT(Y)\n<Esc>\n", "",
                     "[TARKO]\nMaterialLib=@\n"});
    return roads;
}

std::string FifoFill(std::string text, const std::string& name) { return FailedWriteProgram(std::move(text), name); }

// Runs road writing to name in dir; seconds gets the run's wall time.
TarkoRun RunFifoRoad(const TempFolder& dir, const FifoRoad& road, const std::string& name, double* seconds)
{
    std::ofstream(dir.File("w.prg")) << FifoFill(road.program, name) << "#ECHO(program done)\n";
    std::ofstream(dir.File("w.bas")) << FifoFill(road.script, name);
    std::filesystem::remove(dir.File("TARKO.INI"));
    if (!road.ini.empty()) std::ofstream(dir.File("TARKO.INI")) << FifoFill(road.ini, name);
    TarkoRunOptions options;
    options.limitSeconds = 60;
    const auto start = std::chrono::steady_clock::now();
    TarkoRun run = RunTarko(dir.path, {"cant.mod", "-P", "w.prg"}, "", options);
    *seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

std::string FifoReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(FifoWrites, EveryWriteOntoAFifoNobodyReadsIsRefusedAtOnce)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    for (const FifoRoad& road : FifoRoads()) {
        SCOPED_TRACE(road.name);
        const std::string fifo = "fifo" + road.ext;
        for (const char* old : {"fifo.out", "fifo.neu"}) std::filesystem::remove(dir.File(old));
        ASSERT_TRUE(MakeOwnFifo(dir.File(fifo)));
        double seconds = 0;
        const TarkoRun run = RunFifoRoad(dir, road, fifo, &seconds);
        EXPECT_LT(seconds, 5.0);
        EXPECT_EQ(run.status, 2) << run.out << run.err;
        // Said once, with the name as given or made whole; the dialogs after the file's name are
        // then not shown, so that the rest of the program file may find none to answer.
        const size_t said = run.out.find("no program reads FIFO ");
        EXPECT_NE(said, std::string::npos) << run.out;
        if (said != std::string::npos) {
            const std::string line = run.out.substr(said, run.out.find('\n', said) - said);
            EXPECT_EQ(line.rfind("/" + fifo + ".") + 1 + fifo.size() + 1 == line.size() ||
                          line == "no program reads FIFO " + fifo + ".",
                      true)
                << line;
            EXPECT_EQ(run.out.find("no program reads FIFO", said + 1), std::string::npos) << run.out;
        }
        EXPECT_TRUE(IsFifo(dir.File(fifo))) << "the FIFO was replaced";
        for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
            const std::string n = e.path().filename().string();
            EXPECT_TRUE(n == "cant.mod" || n == fifo || n == "w.prg" || n == "w.bas" || n == "TARKO.INI" || n == ".config")
                << "left: " << n;
        }
    }
}

TEST(FifoWrites, EveryWriteOntoAFifoThatIsReadIsWrittenWhole)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("cantilever.txt", dir.File("cant.mod")), "");
    for (const FifoRoad& road : FifoRoads()) {
        // A whole deck of this one is followed by a second file (its solution's commands), whose
        // dialogs the rows' programs do not answer; its deck goes through the same output.
        if (road.name.find("TOVEL") != std::string::npos) continue;
        SCOPED_TRACE(road.name);
        // The same write over a regular file of a name as long, first: it stands there, as the
        // FIFO does, so that the same question whether to replace it is asked (a library is made).
        const std::string file = "file" + road.ext, fifo = "fifo" + road.ext;
        std::filesystem::remove(dir.File(file));
        if (road.ini.empty()) std::ofstream(dir.File(file)) << "old bytes\n";
        double seconds = 0;
        const TarkoRun plain = RunFifoRoad(dir, road, file, &seconds);
        // (A writer may name what it cannot translate, with status 2; the FIFO's run then does too.)
        ASSERT_TRUE(plain.status == 0 || plain.status == 2) << plain.out << plain.err;
        const std::string expected = FifoReadBytes(dir.File(file));
        ASSERT_GT(expected.size(), 20u);
        std::filesystem::remove(dir.File(fifo));
        ASSERT_TRUE(MakeOwnFifo(dir.File(fifo)));
        FifoReader reader(dir.File(fifo));
        ASSERT_GE(reader.fd, 0);
        const TarkoRun run = RunFifoRoad(dir, road, fifo, &seconds);
        std::string got = reader.Finish();
        EXPECT_EQ(run.status, plain.status) << run.out << run.err;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        // The same bytes, but for the name where a writer puts it into its file (and a time of
        // the same length).
        EXPECT_EQ(got.size(), expected.size());
        for (size_t at = got.find("fifo"); at != std::string::npos; at = got.find("fifo", at + 4)) got.replace(at, 4, "file");
        size_t differ = 0;
        for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i) differ += got[i] != expected[i];
        EXPECT_LE(differ, 12u) << got.substr(0, 400);
        EXPECT_TRUE(IsFifo(dir.File(fifo))) << "the FIFO was replaced";
    }
}
