// Runs killed with SIGKILL at ten points of their output's growth: the main program's Save, Save As
// and exports, the converters both ways and the file utilities. The file a killed run was to
// replace keeps its bytes, and the next run of the program on another file leaves no file of the
// killed one in the output's folder, the model's folder or TEMP.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/kill/kill_table.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/write_roads.h"

namespace {

// The temporary name an output to target is written under while it is made (core/util/file_output.h).
std::string TemporaryOf(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const size_t at = slash == std::string::npos ? 0 : slash + 1;
    return target.substr(0, at) + "." + target.substr(at) + ".tarko.{pid}.tmp";
}

const std::string kBin = TARKO_BINARY_DIR;

// A plate of n by n nodes in quadrilaterals, as fixture text.
std::string PlateText(int n)
{
    std::string t = "title \"Kill plate\"\nmaterial 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
                    "property 1 PLATE 1 2.5 title=\"Plate\"\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            t += "node " + std::to_string(j * n + i + 1) + " " + std::to_string(i) + " " + std::to_string(j) + " 0\n";
    int e = 1;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i, ++e) {
            const int a = j * n + i + 1;
            t += "element " + std::to_string(e) + " PLATE Quad4 1 " + std::to_string(a) + " " + std::to_string(a + 1) +
                 " " + std::to_string(a + n + 1) + " " + std::to_string(a + n) + "\n";
        }
    return t;
}

// The inputs the tables take from, each made once per test program when a table first names it: a
// model of some 10^5 nodes and a small one, both as neutral files too, an old-version model of
// 5 x 10^4 node records and a small one, and a large and a small text.
const TempFolder& Inputs()
{
    static TempFolder folder;
    return folder;
}

void MakeInput(const std::string& name)
{
    const TempFolder& f = Inputs();
    if (std::filesystem::exists(f.File(name))) return;
    if (name == "big.mod" || name == "small.mod") {
        ASSERT_EQ(BuildModelFromText(PlateText(name == "big.mod" ? 317 : 4), f.File(name)), "");
    } else if (name == "big.neu" || name == "small.neu") {
        const std::string model = name.substr(0, name.size() - 4) + ".mod";
        MakeInput(model);
        const TarkoRun r = RunBuiltProgram(kBin + "/modconv_71", f.path, {model});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    } else if (name == "old.mod" || name == "tiny.mod") {
        const std::string legacy = std::string(TARKO_FIXTURES) + "/../converters/legacy_fixture.py";
        const TarkoRun r = RunBuiltProgram("/usr/bin/python3", f.path,
                                           {legacy, "60", name, "--size", "7=72", name == "old.mod" ? "7:1:1-50000" : "7:1:1-3"});
        ASSERT_EQ(r.status, 0) << r.err;
    } else if (name == "in.dat") {
        std::ofstream big(f.File(name));
        for (int i = 0; i < 200000; ++i) big << "line " << i << " of a long listing\f\n";
    } else {
        std::ofstream(f.File(name)) << "a short\nlisting\n";
    }
}

// A table's own folder: root/work holds copies of the inputs named, root/temp is its TEMP.
void Prepare(const TempFolder& root, const std::vector<std::string>& inputs)
{
    std::filesystem::create_directories(root.File("work/out"));
    std::filesystem::create_directories(root.File("temp"));
    for (const std::string& i : inputs) {
        MakeInput(i);
        std::filesystem::copy_file(Inputs().File(i), root.File("work/" + i));
    }
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// One write of the main program, headless through a program file (@ where the output's name goes).
struct MainProgramRow {
    const char* what;
    std::string program;
    std::string output, again;  // the output, and the next run's ("": the small model's own file)
    bool aSave;
    bool againNamesNoModel = false;  // the next start names no model: it only plays a line
};

// Each row on the large model, over an output made before (in a folder of its own unless it is the
// model itself); the next run writes the small model to another name there.
void MainProgramTable(const std::vector<MainProgramRow>& rows)
{
    for (const MainProgramRow& r : rows) {
        SCOPED_TRACE(r.what);
        TempFolder root;
        Prepare(root, {"big.mod", "small.mod"});
        // A node made first, so that a Save has something to save.
        WriteText(root.File("work/edit.bas"), "r = zub_NodeCreate(500000, 0, 1, 0, 0, 7, 7, 1)\n");
        WriteText(root.File("work/write.prg"), FailedWriteProgram(r.program, r.output));
        WriteText(root.File("work/again.prg"), FailedWriteProgram(r.program, r.again.empty() ? "small.mod" : r.again));
        KillCase c;
        c.program = kBin + "/tarko";
        c.args = {"big.mod", "-P", "write.prg"};
        c.temporary = r.aSave ? r.output + ".{pid}.sav" : TemporaryOf(r.output);
        c.output = r.output;
        c.again = {"small.mod", "-P", "again.prg"};
        if (r.againNamesNoModel) {
            WriteText(root.File("work/again.prg"), "#ECHO(started)\n");
            c.again = {"-P", "again.prg"};
        }
        if (!r.again.empty()) c.againMakes = {r.again};
        c.kept = {r.output, "big.mod"};
        Kill_Table(c, root.path);
    }
}

}  // namespace

// File Save over the model itself, File Save As over another model.
TEST(KillTable, TheMainProgramsSaves)
{
    MainProgramTable({
        {"File Save", "#RUN(edit.bas)\n{FS}\n", "big.mod", "", true},
        {"File Save As", "{FA}@<OK>\n#OPT(Y)\n", "out/saved.mod", "out/other.mod", true},
    });
}

// A killed Save As and a killed export in the working folder, each followed by a start that names
// no model: what the killed run left there goes all the same.
TEST(KillTable, AStartNamingNoModelClearsTheWorkingFolder)
{
    MainProgramTable({
        {"File Save As", "{FA}@<OK>\n#OPT(Y)\n", "saved.mod", "", true, true},
        {"NASTRAN", kFailedWrites[0].program, "deck.nas", "", false, true},
    });
}

// Three exports over the decks made before.
TEST(KillTable, TheMainProgramsExports)
{
    MainProgramTable({
        {"NASTRAN", kFailedWrites[0].program, "out/deck.nas", "out/other.nas", false},
        {"ABAQUS", kFailedWrites[1].program, "out/deck.inp", "out/other.inp", false},
        {"neutral", kFailedWrites[2].program, "out/deck.neu", "out/other.neu", false},
    });
}

// modconv_71 both ways: a model to its neutral file and a neutral file to its model. An existing
// output is refused, so what must keep its bytes is the input.
TEST(KillTable, TheCurrentConverterBothWays)
{
    struct Row {
        const char* what;
        std::string input, output, temporary, small, smallOutput;
    } rows[] = {
        {"model to neutral", "big.mod", "big.neu", ".big~{pid}.neu.tarko.{pid}.tmp", "small.mod", "small.neu"},
        {"neutral to model", "big.neu", "big.mod", "big~{pid}.mod", "small.neu", "small.mod"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempFolder root;
        Prepare(root, {r.input, r.small});
        KillCase c;
        c.program = kBin + "/modconv_71";
        c.args = {r.input};
        c.temporary = r.temporary;
        c.output = r.output;
        c.outputMustBeFree = true;
        c.again = {r.small};
        c.againMakes = {r.smallOutput};
        c.kept = {r.input};
        Kill_Table(c, root.path);
    }
}

// modconv_60: an old model to its neutral file, over the neutral file a run made before; the next
// run converts a small model, or is given one that does not exist (refused, status 2).
TEST(KillTable, TheOldModelConverter)
{
    struct Row {
        const char* what;
        std::string model, made;
        int status;
    } rows[] = {{"another model", "tiny.mod", "tiny.neu", 0}, {"a missing model", "gone.mod", "", 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TempFolder root;
        Prepare(root, {"old.mod", "tiny.mod"});
        KillCase c;
        c.program = kBin + "/modconv_60";
        c.args = {"old.mod"};
        c.temporary = TemporaryOf("old.neu");
        c.output = "old.neu";
        c.again = {r.model};
        if (!r.made.empty()) c.againMakes = {r.made};
        c.againStatus = r.status;
        c.kept = {"old.mod", "old.neu"};
        Kill_Table(c, root.path);
    }
}

// fixrec and fortcc: a large text into another folder, over the output a run made before; the next
// run converts a small text to another name there, or is given an input that does not exist
// (refused, status 99).
TEST(KillTable, TheFileUtilities)
{
    struct Row {
        const char* program;
        std::string feed, input;
        int status;
    } rows[] = {{"fixrec", "3\n", "small.dat", 0}, {"fortcc", "", "small.dat", 0}, {"fixrec", "3\n", "gone.dat", 99}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.program) + " then " + r.input);
        TempFolder root;
        Prepare(root, {"in.dat", "small.dat"});
        KillCase c;
        c.program = kBin + "/utilities/" + r.program;
        c.args = {"in.dat", "out/out.dat"};
        c.feed = c.againFeed = r.feed;
        c.temporary = TemporaryOf("out/out.dat");
        c.output = "out/out.dat";
        c.again = {r.input, "out/other.dat"};
        if (r.status == 0) c.againMakes = {"out/other.dat"};
        c.againStatus = r.status;
        c.kept = {"out/out.dat", "in.dat"};
        Kill_Table(c, root.path);
    }
}

// A model worked on in its own file (no scratch file, a small cache, so that pages reach the file
// as nodes are made) killed at three points of the file's growth: the file opens on every leg as a
// model, each in its own process, never called damaged for a session that ended unsaved.
TEST(KillTable, AModelWorkedOnInItsOwnFileOpensAfterAKill)
{
    TempFolder root;
    Prepare(root, {"big.mod"});
    std::filesystem::create_directories(root.File("config/tarko"));
    WriteText(root.File("config/tarko/TARKO.INI"), "[TARKO]\nUseScratchFile=0\nMaxCachePages=200\n");
    WriteText(root.File("work/grow.bas"),
              "For k = 1 To 3000000\n  r = zub_NodeCreate(500000 + k, 0, 1, 0, 0, k * 0.01, 5, 3)\nNext\n");
    WriteText(root.File("work/grow.prg"), "#RUN(grow.bas)\n{~1003}\n");
    WriteText(root.File("work/open.prg"), "#ECHO(opened)\n");
    WriteText(root.File("work/none"), "");
    const std::string model = Kill_Bytes(Inputs().File("big.mod"));
    KillCase c;
    c.program = kBin + "/tarko";
    c.args = {"big.mod", "-P", "grow.prg"};
    c.temporary = "big.mod";
    for (const int64_t grown : {int64_t(64) << 10, int64_t(1) << 20, int64_t(6) << 20}) {
        SCOPED_TRACE("killed when the file had grown by " + std::to_string(grown) + " bytes");
        WriteText(root.File("work/big.mod"), model);
        int64_t seen = 0;
        pid_t pid = 0;
        EXPECT_EQ(Kill_RunUntil(c, root.File("work"), root.File("temp"), root.File("work/none"),
                                root.File("work/grow.log"), (int64_t)model.size() + grown, &seen, &pid),
                  128 + SIGKILL)
            << Kill_Bytes(root.File("work/grow.log"));
        EXPECT_GE(seen, (int64_t)model.size() + grown);
        const struct {
            std::string program;
            std::vector<std::string> args;
        } legs[] = {{kBin + "/tarko", {"big.mod", "-P", "open.prg"}},
                    {kBin + "/tools/dbtool", {"check", "big.mod"}},
                    {kBin + "/modconv_71", {"big.mod"}}};
        for (const auto& leg : legs) {
            SCOPED_TRACE(leg.program);
            std::filesystem::remove(root.File("work/big.neu"));
            const TarkoRun r = RunBuiltProgram(leg.program, root.File("work"), leg.args);
            EXPECT_EQ(r.status, 0) << r.out << r.err;
            EXPECT_EQ((r.out + r.err).find("damaged"), std::string::npos) << r.out << r.err;
        }
    }
}
