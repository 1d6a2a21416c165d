// Results read from program files as a user runs them without a display: File, Import of a
// listing or an OUTPUT2 file into an empty model ends with status 0 and the file's sets (the
// solver messages' review and the model's missing entities stop nothing), and a script's read of
// a COSMIC listing takes the default answer of each question it cannot ask (corner stresses: Yes),
// reading what the menu's road reads, and ends with status 0; a listing's corner stresses come in
// on both roads into an empty model.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

const std::string kData = Shared_Path("data/nastran-output");
const std::string kSolver = Shared_Path("judges/nastran95/run");
const std::string kDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

bool Exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// The sets and vectors dbtool lists for a model.
struct Listed {
    int32_t sets = 0, vectors = 0;
};

Listed ListOutput(const TempFolder& dir, const std::string& model)
{
    Listed l;
    std::istringstream in(RunBuiltProgram(kDbtool, dir.path, {"output", model}).out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("set ", 0) == 0) ++l.sets;
        if (line.rfind("vector ", 0) == 0) ++l.vectors;
    }
    return l;
}

// A solid cube of one isoparametric brick solved by NASTRAN-95: its stress table has corners.
std::string CosmicCube()
{
    std::ostringstream d;
    d << "ID CUBE,CORNERS\nAPP DISP\nSOL 1,0\nTIME 5\nCEND\nTITLE = CUBE\nSPC = 1\nLOAD = 2\nSTRESS = ALL\n"
         "BEGIN BULK\n";
    const double corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const char* const held[8] = {"123", "", "", "13", "12", "", "", "1"};
    char card[96];
    for (int k = 0; k < 8; ++k) {
        std::snprintf(card, sizeof card, "GRID    %-8d        %-8.1f%-8.1f%-8.1f        456\n", k + 1, corners[k][0],
                      corners[k][1], corners[k][2]);
        d << card;
        if (*held[k]) {
            std::snprintf(card, sizeof card, "SPC     1       %-8d%-8s0.0\n", k + 1, held[k]);
            d << card;
        }
        if (corners[k][0] == 1) {
            std::snprintf(card, sizeof card, "FORCE   2       %-8d        0.25    1.0     0.0     0.0\n", k + 1);
            d << card;
        }
    }
    d << "CIHEX1  1       1       1       2       3       4       5       6       +C1\n+C1     7       8\n"
         "PIHEX   1       1               2\nMAT1    1       1000.0          0.3\nENDDATA\n";
    return d.str();
}

// The same cube as a model (dbtool's text form), so that the corners of the listing's brick find
// their element.
std::string CubeModel()
{
    std::ostringstream m;
    m << "title \"Cube\"\nmaterial 1 E=1000 nu=0.3 title=\"Cube\"\nproperty 1 SOLID 1 title=\"Solid\"\n";
    const char* const nodes[8] = {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "0 0 1", "1 0 1", "1 1 1", "0 1 1"};
    for (int k = 0; k < 8; ++k) m << "node " << k + 1 << " " << nodes[k] << "\n";
    m << "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n";
    return m.str();
}

}  // namespace

TEST(F06ProgramReads, FileImportIntoAnEmptyModelEndsWithStatusZeroAndItsSets)
{
    if (!Exists(kData + "/plate.f06")) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.f06", "results a solver wrote");
    const struct {
        const char* file;
        int32_t sets;
        const char* after;  // what the program file does once the read has begun
        int status = 0;
    } cases[] = {
        // A listing: the solver messages' review comes up after it, left to a menu command or
        // to a # command.
        {"plate.f06", 1, "{FS}\n#ECHO(results read)\n"},
        {"plate.f06", 1, "#ECHO(results read)\n{FS}\n"},
        // Values of entities the model lacks are kept; the elements' shares of its grid point
        // force balance have no element corner to go to: named as not kept, status 2.
        {"mode_solid_shell_bar.op2", 3, "{FS}\n#ECHO(results read)\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " then " + c.after);
        TempFolder dir;
        std::filesystem::copy_file(kData + "/" + c.file, dir.File(c.file));
        ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"create", "empty.mod"}).status, 0);
        std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIR}<OK>" << c.file << "<OK>\n" << c.after;
        const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "read.prg"});
        EXPECT_EQ(run.status, c.status) << run.out << run.err;
        if (c.status != 0)
            EXPECT_NE(run.out.find("element share(s) of the grid point force balance: the model holds no element"),
                      std::string::npos)
                << run.out;
        EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("can not be executed"), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
        EXPECT_EQ(ListOutput(dir, "empty.mod").sets, c.sets);
    }
}

TEST(F06ProgramReads, AScriptsReadTakesTheDefaultAnswersAndReadsWhatTheMenuReads)
{
    if (!Shared_Has(SHARED_NASTRAN95_RUN)) GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    TempFolder dir;
    std::ofstream(dir.File("cube.inp")) << CosmicCube();
    RunBuiltProgram("/bin/sh", dir.path, {kSolver, "cube.inp"});
    ASSERT_TRUE(Exists(dir.File("cube.out")));

    // The menu's road: File, Import, the dialect's listing, the questions answered by their
    // default buttons (the program file goes on without answering them).
    std::ofstream(dir.File("cube.txt")) << CubeModel();
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "menu.mod", "cube.txt"}).status, 0);
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "script.mod", "cube.txt"}).status, 0);
    std::ofstream(dir.File("script.bas")) << "Sub Main\n    If zub_FileNastranPost(\"cube.out\", 14) = 0 Then Print \"not read\"\n"
                                             "End Sub\n";
    std::ofstream(dir.File("script.prg")) << "#RUN(script.bas)\n{FS}\n#ECHO(script done)\n";
    const TarkoRun script = RunTarko(dir.path, {"script.mod", "-P", "script.prg"});
    EXPECT_EQ(script.status, 0) << script.out << script.err;
    EXPECT_NE(script.out.find("script done"), std::string::npos) << script.out;
    EXPECT_EQ(script.out.find("not read"), std::string::npos) << script.out;
    EXPECT_EQ(script.err.find("no input left"), std::string::npos) << script.err;
    const Listed read = ListOutput(dir, "script.mod");
    EXPECT_EQ(read.sets, 1);

    std::ofstream(dir.File("menu.prg")) << "#DELAY(1)\n{FIR}<OK>cube.out<OK>\n{FS}\n#ECHO(menu done)\n";
    const TarkoRun menu = RunTarko(dir.path, {"menu.mod", "-P", "menu.prg"});
    EXPECT_EQ(menu.status, 0) << menu.out << menu.err;
    const Listed menuRead = ListOutput(dir, "menu.mod");
    EXPECT_EQ(menuRead.sets, 1);
    // The corner stresses (the default Yes) come in on both roads: the centre's vectors alone
    // would be 12.
    EXPECT_EQ(read.vectors, menuRead.vectors);
    EXPECT_GT(read.vectors, 100);
}

// A listing with corner output (BILIN) read into an empty model: the corner stresses come in on
// the script's road and on the menu's alike, every plate's four corners (the model holds no
// element to place them by, so the listing's order places them).
TEST(F06ProgramReads, CornerStressesOfAListingComeInOnEveryRoad)
{
    if (!Exists(kData + "/plate.f06")) GTEST_SKIP() << Shared_Needs("data/nastran-output/plate.f06", "results a solver wrote");
    TempFolder dir;
    std::filesystem::copy_file(kData + "/plate.f06", dir.File("plate.f06"));
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"create", "script.mod"}).status, 0);
    ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"create", "menu.mod"}).status, 0);
    std::ofstream(dir.File("script.bas")) << "Sub Main\n    If zub_FileNastranPost(\"plate.f06\", 4) = 0 Then Print \"not read\"\n"
                                             "End Sub\n";
    std::ofstream(dir.File("script.prg")) << "#RUN(script.bas)\n{FS}\n#ECHO(script done)\n";
    const TarkoRun script = RunTarko(dir.path, {"script.mod", "-P", "script.prg"});
    EXPECT_EQ(script.status, 0) << script.out << script.err;
    EXPECT_EQ(script.out.find("not read"), std::string::npos) << script.out;
    std::ofstream(dir.File("menu.prg")) << "#DELAY(1)\n{FIR}<OK>plate.f06<OK>\n{FS}\n#ECHO(menu done)\n";
    const TarkoRun menu = RunTarko(dir.path, {"menu.mod", "-P", "menu.prg"});
    EXPECT_EQ(menu.status, 0) << menu.out << menu.err;
    for (const char* model : {"script.mod", "menu.mod"}) {
        SCOPED_TRACE(model);
        const std::string out = RunBuiltProgram(kDbtool, dir.path, {"output", model, "--values"}).out;
        int32_t corners = 0;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            for (const char* v : {"value 1 100620 ", "value 1 150620 ", "value 1 200620 ", "value 1 250620 "})
                corners += line.rfind(v, 0) == 0 ? 1 : 0;
        EXPECT_EQ(corners, 100);  // 25 plates, four corners each
        // Plate 1's first corner (grid 1) and third (grid 8), bottom fibre x, as printed.
        EXPECT_NE(out.find("value 1 100620 1 227.861298"), std::string::npos);
        EXPECT_NE(out.find("value 1 200620 1 193.322601"), std::string::npos);
    }
    EXPECT_EQ(ListOutput(dir, "script.mod").vectors, ListOutput(dir, "menu.mod").vectors);
}
