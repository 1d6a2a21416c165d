// Every output command that refuses, run from its menu row in a program file: a refused Envelope,
// Linear combination or Copy (sets whose vectors of one ID mean different things) and a plate
// Transform cancelled at its orientation question leave the model's output and the next free IDs
// as they were (the store and the model dump before and after equal), and "Nothing was Created or
// Changed" is said only where nothing was; a command that made a set before it was cancelled says
// no such thing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

constexpr const char* kNothing = "Command Cancelled. Nothing was Created or Changed.";

// Four quads; set 1 holds plate stresses in element axes and a membrane force at 300000, set 2 a
// stress at 300000: one ID, two meanings.
std::string RefusalModel()
{
    std::string t = "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
                    "node 7 0 2 0\nnode 8 1 2 0\nnode 9 2 2 0\n"
                    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
                    "element 3 PLATE Quad4 1 4 5 8 7\nelement 4 PLATE Quad4 1 5 6 9 8\n"
                    "outputset 1 title=Forces\noutputset 2 title=Stresses\n"
                    "outputvector 1 300000 3 elemental title=MembraneForce\n"
                    "outputvector 2 300000 4 elemental title=BottomStress\n";
    for (int32_t id : {7020, 7021, 7023})
        t += "outputvector 1 " + std::to_string(id) + " 4 elemental title=Plate" + std::to_string(id) + "\n";
    for (int32_t e = 1; e <= 4; e++) {
        t += "outputvalue 1 300000 " + std::to_string(e) + " " + std::to_string(10 * e) + "\n";
        t += "outputvalue 2 300000 " + std::to_string(e) + " " + std::to_string(-3 * e) + "\n";
        for (int32_t id : {7020, 7021, 7023})
            t += "outputvalue 1 " + std::to_string(id) + " " + std::to_string(e) + " " + std::to_string(id % 7 + e) + "\n";
    }
    return t;
}

// What a refusal must leave as it was: the output store with its values, and the model dump's
// record counts and next free IDs of every type but the selection's scratch lists (76 to 79),
// which keep the user's last pick.
std::string Snapshot(const TempFolder& dir)
{
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::string s = RunBuiltProgram(dbtool, dir.path, {"output", "m.mod", "--values"}).out;
    std::istringstream dump(RunBuiltProgram(dbtool, dir.path, {"dump", "m.mod"}).out);
    for (std::string line; std::getline(dump, line);) {
        int type = 0;
        if (std::sscanf(line.c_str(), "type %d:", &type) == 1 && (type < 76 || type > 79)) s += line + "\n";
    }
    return s;
}

struct RefusalRow {
    const char* name;
    const char* program;
    bool refused;      // the command is refused: nothing changes, the run ends with status 2
    bool saysNothing;  // "Nothing was Created or Changed" is said
};

}  // namespace

TEST(OutputRefusalsProgram, ARefusedCommandLeavesTheModelAsItWas)
{
    const RefusalRow rows[] = {
        {"Envelope over all sets", "{~1243}<@12503><PUSH>\r\n", true, false},
        {"Envelope, set by set", "{~1243}<@19514>1<@12505><PUSH><@19514>2<OK>\r\n", true, false},
        {"Linear, set by set", "{~1241}<@10501>1.0<@19514>1<@12505><PUSH><@19514>2<OK>\r\n", true, false},
        {"Copy, set by set", "{~1240}<@19514>1<@12505><PUSH><@19514>2<OK>\r\n", true, false},
        {"Transform cancelled at its orientation question",
         "{~1246}<@14002><ON><@19514>1<OK><@11701>1<@11702>4<OK><ESC>\r\n", false, true},
        // A pass made a set before the dialog was cancelled: that set stays, and nothing claims
        // that nothing was made.
        {"Envelope cancelled after a pass", "{~1243}<@19514>1<@12505><PUSH><ESC>\r\n", false, false},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(RefusalModel(), dir.File("m.mod")), "");
        // The model as the program saves it with no command run (its views and layers made):
        // what every command is measured from.
        std::ofstream(dir.File("save.prg"), std::ios::binary) << "{FS}\r\n";
        ASSERT_EQ(RunTarko(dir.path, {"m.mod", "-P", "save.prg"}).status, 0);
        const std::string before = Snapshot(dir);
        std::ofstream(dir.File("r.prg"), std::ios::binary) << row.program << "{FS}\r\n#ECHO(program done)\r\n";
        const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "r.prg"});
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out << run.err;
        const std::string after = Snapshot(dir);
        const bool unchanged = before == after;
        EXPECT_EQ(unchanged, row.refused || row.saysNothing) << before << "\n----\n" << after;
        EXPECT_EQ(run.out.find(kNothing) != std::string::npos, row.saysNothing) << run.out;
        if (row.refused) {
            EXPECT_EQ(run.status, 2) << run.out;
            EXPECT_NE(run.out.find("refused: vector 300000 of output set 2"), std::string::npos) << run.out;
        } else {
            EXPECT_EQ(run.status, 0) << run.out << run.err;
        }
    }
}

// A listing cut inside a table is refused whole: the sets it began are taken back, and the next
// free set, vector and value IDs are the ones before it.
TEST(OutputRefusalsProgram, ARefusedReadTakesNoId)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(RefusalModel(), dir.File("m.mod")), "");
    std::ifstream whole(std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/nastran/heat.f06");
    std::string text((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    const size_t cut = text.find("          11    HEXA");
    ASSERT_NE(cut, std::string::npos);
    std::ofstream(dir.File("cut.f06"), std::ios::binary) << text.substr(0, cut);
    std::ofstream(dir.File("save.prg"), std::ios::binary) << "{FS}\r\n";
    ASSERT_EQ(RunTarko(dir.path, {"m.mod", "-P", "save.prg"}).status, 0);
    const std::string before = Snapshot(dir);
    std::ofstream(dir.File("r.prg"), std::ios::binary) << "#DELAY(1)\r\n{FIR}<OK>cut.f06<OK>\r\n{FS}\r\n#ECHO(program done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "r.prg"});
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("ends inside a table"), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(Snapshot(dir), before);
}
