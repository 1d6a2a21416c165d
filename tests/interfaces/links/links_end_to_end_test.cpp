// The links and the fatigue job as a user reaches them: the built program plays a program file on
// a small model. Fatigue (File Analyze with the program code of the preferences): each load entry
// keeps its own time history while the list moves back and forth, a cancelled chain asks nothing,
// a refused scale keeps dialog 416 and a finished chain asks once whether to begin. Harnik/G and
// Flowrin (File Export): the stand-in programs record their argument vectors; Flowrin's results
// come back into the model; CAEFEM is handed the neutral file beside the model.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

constexpr const char* LINK_E2E_MODEL =
    "title \"Fatigue bracket\"\n"
    "material 1 E=210000 nu=0.3 title=\"Steel\"\n"
    "material 2 E=70000 nu=0.33 title=\"Alloy\"\n"
    "property 1 ROD 1 12.5 title=\"Rod\"\n"
    "property 2 PLATE 1 1.5 title=\"Plate\"\n"
    "property 3 SOLID 2 title=\"Solid\"\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
    "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
    "element 1 ROD Line2 1 1 2\n"
    "element 2 PLATE Quad4 2 1 2 3 4\n"
    "element 3 SOLID Brick8 3 1 2 3 4 5 6 7 8\n"
    "outputset 1 title=\"Load A\"\n"
    "outputset 2 title=\"Load B\"\n";

// Argument words one a line, then the results file copied from $FAKE_RESULTS when it is set.
constexpr const char* LINK_E2E_STAND_IN =
    "#!/bin/sh\n"
    "for a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$FAKE_LOG.part\"\n"
    "[ -n \"$FAKE_RESULTS\" ] && cp \"$FAKE_RESULTS\" \"$1$FAKE_EXT\"\n"
    "mv \"$FAKE_LOG.part\" \"$FAKE_LOG\"\n"
    "exit 0\n";

std::string LinkE2eRead(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> LinkE2eLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

size_t LinkE2eCount(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

void LinkE2eStandIn(const std::string& path)
{
    std::ofstream(path) << LINK_E2E_STAND_IN;
    chmod(path.c_str(), 0755);
}

class LinkEndToEnd : public ::testing::Test {
protected:
    TempFolder dir;
    void SetUp() override
    {
        ASSERT_EQ(BuildModelFromText(LINK_E2E_MODEL, dir.File("bracket.mod")), "");
        std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\nTranslator=36\n";
    }
    TarkoRun Play(const std::string& program, const TarkoRunOptions& options = {})
    {
        std::ofstream(dir.File("run.prg")) << program;
        return RunTarko(dir.path, {"bracket.mod", "-P", "run.prg"}, "", options);
    }
    void WriteDac(const std::string& name, float points)
    {
        std::vector<char> b(236, 0);
        std::memcpy(b.data(), &points, 4);
        const int16_t real = 1;
        std::memcpy(b.data() + 128, &real, 2);
        std::ofstream(dir.File(name), std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
    }
};

TEST_F(LinkEndToEnd, FatigueLoadEntriesKeepTheirOwnHistoryAndCancelAsksNothing)
{
    WriteDac("a.dac", 1024);
    WriteDac("b.dac", 77);
    // Dialog 418 OK (Create New Job), the event file, dialog 414 with both sets and the entire
    // model; in 416 (two sets: variable mode) a.dac for Load A, b.dac for Load B, back to Load A and
    // "Info"; the input ends there, so the box and then dialog 416 are left unanswered.
    const TarkoRun run = Play("{FL}<OK>\njob.fes<OK>\n<@11401>My job<@12002><SP><@14002><SP><OK>\n"
                              "<@11401>a.dac<@10503>2<@18000><~1><@11401>b.dac<@18000><~0><@12003><SP>\n");
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find("(\"File:\ta.dac\")"), std::string::npos) << all;
    EXPECT_NE(all.find("dialog 416 \"nCode Load Selection\": answered Cancel"), std::string::npos) << all;
    EXPECT_EQ(all.find("OK to Begin Solution"), std::string::npos) << all;
    EXPECT_FALSE(std::ifstream(dir.File("job.fes")).good());  // nothing is written
}

TEST_F(LinkEndToEnd, FatigueRefusedScaleKeepsTheDialogAndAFinishedChainAsksOnce)
{
    // One set: constant mode. "Scaled" with Max below Min is refused (10014) and the dialog stays;
    // Max 10 is taken; dialog 417 (no elements listed: an empty table) closes with OK.
    const TarkoRun run = Play("{FL}<OK>\njob.fes<OK>\n<@11401>My job<@18000><~0><@12001><SP><OK>\n"
                              "<@14103><SP><@10501>5<@10502>1<OK>\n<OK>\n<@10502>10<OK>\n<OK>\n");
    const std::string all = run.out + run.err;
    EXPECT_NE(all.find("1 is not within Allowable Range ( 5 to 9.99E+30 )."), std::string::npos) << all;
    EXPECT_EQ(LinkE2eCount(all, "OK to Begin Solution"), 1u) << all;
    EXPECT_EQ(all.find("answered Cancel"), std::string::npos) << all;
}

TEST_F(LinkEndToEnd, FatigueOptionsRefuseNoSetsAndDesignLifeCountsOnlyWithASafetyFactor)
{
    // 414 OK without a set is refused; then one set and "Advanced...": 415 with "Safety Factor"
    // on refuses a design life of 0, with it off the same (now disabled) field is not checked.
    const TarkoRun run = Play("{FL}<OK>\njob.fes<OK>\n<OK>\n<OK>\n<@18000><~0><@12001><SP><@12005><SP>\n"
                              "<@13002><SP><@10504>0<OK>\n<OK>\n<@13002><SP><OK>\n<OK>\n<OK>\n<OK>\n");
    const std::string all = run.out + run.err;
    EXPECT_EQ(LinkE2eCount(all, "You must select one or more Output Sets."), 1u) << all;
    EXPECT_EQ(LinkE2eCount(all, "0 is not within Allowable Range ( 1E-08 to 9.99E+30 )."), 1u) << all;
    EXPECT_EQ(LinkE2eCount(all, "OK to Begin Solution"), 1u) << all;
    EXPECT_EQ(all.find("answered Cancel"), std::string::npos) << all;
}

TEST_F(LinkEndToEnd, FatigueMaterialEntryRefusesKfOutOfRange)
{
    // Entire Model: the plate's and the solid's materials make the table; Kf 0 is refused and the
    // dialog stays until Kf 2 is given.
    const TarkoRun run = Play("{FL}<OK>\njob.fes<OK>\n<@18000><~0><@12001><SP><@14002><SP><OK>\n<OK>\n"
                              "<@14002><SP><@10503>0<OK>\n<OK>\n<@10503>2<OK>\n");
    const std::string all = run.out + run.err;
    EXPECT_EQ(LinkE2eCount(all, "0 is not within Allowable Range ( 1E-08 to 9.99E+30 )."), 1u) << all;
    EXPECT_EQ(LinkE2eCount(all, "OK to Begin Solution"), 1u) << all;
    EXPECT_EQ(all.find("answered Cancel"), std::string::npos) << all;
}

TEST_F(LinkEndToEnd, HarnikExportRunsTheConverterFromPathInTheChosenMode)
{
    const std::string bin = dir.File("conv bin");
    std::filesystem::create_directories(bin);
    LinkE2eStandIn(bin + "/tarko2hg.exe");
    TarkoRunOptions options;
    options.env = {{"PATH", bin + ":/usr/bin:/bin"}, {"FAKE_LOG", dir.File("argv.log")}, {"FAKE_EXT", ".hkb"},
                   {"FAKE_RESULTS", dir.File("bracket.mod")}};
    // Export with Harnik/G (first analysis type), the file dialog, dialog 398 with "Case Control Only".
    const TarkoRun run = Play("{FTM}<@14033><SP><@19001><~0><OK>\nthermal;1.neu<OK>\n<@14203><SP><OK>\n", options);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(LinkE2eRead(dir.File("thermal;1.neu")).size(), 0u);
    const std::string stem = dir.File("thermal;1");
    EXPECT_EQ(LinkE2eLines(LinkE2eRead(dir.File("argv.log"))),
              (std::vector<std::string>{bin + "/tarko2hg.exe", stem, "CCF"}));
    // The converter's end is announced, and nothing is read back for it.
    EXPECT_EQ((run.out + run.err).find("Command Not Currently Available"), std::string::npos) << run.out << run.err;
}

TEST_F(LinkEndToEnd, FlowrinExportAsksThenReadsItsResultsBack)
{
    const std::string bin = dir.File("flow bin");
    std::filesystem::create_directories(bin);
    LinkE2eStandIn(bin + "/flowrin.exe");
    // The results: a neutral file of output written by the program itself beforehand.
    const TarkoRun first = Play("{FTM}<@14009><SP><OK>\nsource.neu<OK>\n<OK>\n");
    ASSERT_TRUE(std::ifstream(dir.File("source.neu")).good()) << first.out << first.err;
    TarkoRunOptions options;
    options.env = {{"FLOWRINDIR", bin}, {"FAKE_LOG", dir.File("argv.log")}, {"FAKE_EXT", ".trk"},
                   {"FAKE_RESULTS", dir.File("source.neu")}};
    const TarkoRun run = Play("{FTM}<@14028><SP><OK>\nflow.neu<OK>\n#OPT(Y)\n", options);
    const std::string all = run.out + run.err;
    EXPECT_EQ(LinkE2eLines(LinkE2eRead(dir.File("argv.log"))),
              (std::vector<std::string>{bin + "/flowrin.exe", dir.File("flow")}))
        << all;
    EXPECT_NE(all.find("Output Set(s) Translated"), std::string::npos) << all;
}

// A name chosen with another extension is written as the neutral file of its first dot, and the
// line that names the file opened names that file (it is asked about when it exists).
TEST_F(LinkEndToEnd, LinkWritersNameTheNeutralFileTheyWrite)
{
    const struct {
        const char* menu;     // the export up to its file dialog
        const char* chosen;   // the name given there
        const char* options;  // the link's own dialog after it
    } rows[] = {{"{FTM}<@14033><SP><@19001><~0><OK>\n", "m1.Harnik", "<@14203><SP><OK>\n"},
                {"{FTM}<@14028><SP><OK>\n", "m1.Flowrin", ""},
                {"{FTM}<@14028><SP><OK>\n", "m1.a.b", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chosen);
        std::ofstream(dir.File("m1.neu")) << "kept\n";
        const std::string keys = std::string(row.menu) + row.chosen + "<OK>\n";
        // The existing m1.neu: No keeps it and writes nothing, Yes replaces it.
        const TarkoRun no = Play(keys + "#OPT(N)\n");
        EXPECT_EQ(LinkE2eRead(dir.File("m1.neu")), "kept\n") << no.out << no.err;
        const TarkoRun run = Play(keys + "#OPT(Y)\n" + row.options);
        const std::string all = run.out + run.err;
        EXPECT_NE(all.find("Opening File m1.neu..."), std::string::npos) << all;
        EXPECT_EQ(all.find(std::string("Opening File ") + row.chosen), std::string::npos) << all;
        EXPECT_NE(LinkE2eRead(dir.File("m1.neu")), "kept\n") << all;
        EXPECT_FALSE(std::filesystem::exists(dir.File(row.chosen))) << all;
    }
}

TEST_F(LinkEndToEnd, CaefemIsHandedTheNeutralFileOrItsOwnDatabase)
{
    const std::string bin = dir.File("cae bin");
    std::filesystem::create_directories(bin);
    LinkE2eStandIn(bin + "/WCAEFEM.EXE");
    std::ofstream(dir.File("TARKO.INI")) << "[TARKO]\nTranslator=20\n[CAEFEM]\nCACDIR=" << bin << "\n";
    struct Row {
        const char* name;
        const char* program;  // the program file
        bool database;        // bracket.cfm exists
        const char* file;     // the -trk word ("" no start)
        const char* state;
        const char* option;
        bool neutral;         // bracket.cae written
        const char* message;
    };
    const Row rows[] = {
        {"export, static", "{FTM}<@14020><SP><@19001><~0><OK>\n", false, "bracket.cae", "new", "ls", true, ""},
        {"analyze: no DDE peer, the neutral file instead", "{FL}\n", false, "bracket.cae", "new", "ls", true,
         "handed over as a neutral file"},
        {"export, database kept", "{FTM}<@14020><SP><@19001><~1><OK>\n#OPT(N)\n", true, "bracket.cfm", "old", "freq",
         false, ""},
        {"results recovery", "{FTM}<@14020><SP><@19001><~8><OK>\n", true, "bracket.cfm", "old", "res", false, ""},
        {"results recovery without a database", "{FTM}<@14020><SP><@19001><~8><OK>\n", false, "", "", "", false,
         "Database " },
        {"a SPRINT version 2 export goes to CAEFEM", "{FTM}<@14019><SP><@19001><~0><OK>\n<@14002><SP><OK>\n", false,
         "bracket.cae", "new", "ls", true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::remove(dir.File("argv.log").c_str());
        std::remove(dir.File("bracket.cae").c_str());
        std::remove(dir.File("bracket.cfm").c_str());
        if (r.database) std::ofstream(dir.File("bracket.cfm")) << "database\n";
        TarkoRunOptions options;
        options.env = {{"FAKE_LOG", dir.File("argv.log")}};
        const TarkoRun run = Play(r.program, options);
        const std::string all = run.out + run.err;
        std::string log;
        for (int k = 0; k < 60 && log.empty() && r.file[0] != '\0'; ++k) {
            log = LinkE2eRead(dir.File("argv.log"));
            if (log.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(std::ifstream(dir.File("bracket.cae")).good(), r.neutral) << all;
        if (r.message[0] != '\0') EXPECT_NE(all.find(r.message), std::string::npos) << all;
        if (r.file[0] == '\0') {
            EXPECT_TRUE(log.empty()) << log;
            continue;
        }
        std::vector<std::string> words = LinkE2eLines(log);
        // The main window's handle, in decimal, follows "-h".
        ASSERT_EQ(words.size(), 15u) << all << log;
        EXPECT_EQ(words[12].find_first_not_of("0123456789"), std::string::npos) << words[12];
        words[12] = "window";
        EXPECT_EQ(words, (std::vector<std::string>{bin + "/WCAEFEM.EXE", "-trk", dir.File(r.file), "-ft", "perm", "-fs",
                                                   r.state, "-ver", "7.10", "-dde", "0", "-h", "window", "-an",
                                                   r.option}))
            << all;
    }
}

}  // namespace
