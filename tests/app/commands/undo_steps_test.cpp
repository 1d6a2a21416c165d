// Undo takes back the last command that changed the model: a command that changes nothing in it
// (the messages saved) leaves no step of its own; and a model saved under a plain name reopens by
// that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/property_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kStripModel = "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                          "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 2 0 0\nnode 6 2 1 0\n"
                          "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 2 5 6 3\n";

int ElementCount(const std::string& path)
{
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(path.c_str(), &s)) return -1;
    int n = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) n += id > 0 ? 1 : 0;
    ModelDirect_Reset();
    return n;
}

}  // namespace

TEST(UndoSteps, OneUndoAfterADeleteAndCommandsThatChangeNothingBringsTheElementsBack)
{
    const struct {
        const char* name;
        const char* between;  // commands between the delete and the undo
    } cases[] = {
        {"messages saved", "{~1014}msgs.txt<OK>\r\n"},
        {"messages saved twice", "{~1014}msgs.txt<OK>\r\n{~1014}msgs2.txt<OK>\r\n"},
        // the selection lists a delete that deletes nothing writes are no change of the model
        {"a delete of nothing, the messages saved", "{~1609}<@11701>99<@11702>99<OK>#OPT(Y)\r\n{~1014}msgs.txt<OK>\r\n"},
        {"a view chosen, a check that finds nothing",
         "{VS}<OK>\r\n{~1709}<@11701>1<@11702>6<OK>#OPT(N)<@13001><ON><OK>\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(kStripModel, dir.File("strip.mod")), "");
        std::ofstream(dir.File("p.prg"), std::ios::binary)
            << "{~1609}<@11701>1<@11702>1<OK>#OPT(Y)\r\n" << c.between << "{TU}\r\n{FS}\r\n#ECHO(done)\r\n";
        const TarkoRun run = RunTarko(dir.path, {"strip.mod", "-P", "p.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        const size_t undoing = run.out.find("Undoing ");
        ASSERT_NE(undoing, std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("Undoing ", undoing + 1), std::string::npos) << run.out;  // one step
        EXPECT_EQ(run.out.compare(undoing, 15, "Undoing Delete "), 0) << run.out.substr(undoing, 60);
        EXPECT_EQ(ElementCount(dir.File("strip.mod")), 2);
    }
}

// Save As with a plain name writes the name with the filter's extension in lower case, which the
// program's start and the tools find by the plain name.
TEST(UndoSteps, AModelSavedUnderAPlainNameReopensByThatName)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kStripModel, dir.File("strip.mod")), "");
    std::ofstream(dir.File("p.prg"), std::ios::binary) << "{~1004}rod<OK>\r\n#ECHO(done)\r\n";
    TarkoRun run = RunTarko(dir.path, {"strip.mod", "-P", "p.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir.File("rod.mod")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("rod.MOD")));
    std::ofstream(dir.File("q.prg"), std::ios::binary) << "#ECHO(opened)\r\n";
    run = RunTarko(dir.path, {"rod", "-P", "q.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("does not Exist"), std::string::npos) << run.out;
    const TarkoRun check = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "rod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    // a model an older save left as rod.MOD is found by the plain name too
    std::filesystem::rename(dir.File("rod.mod"), dir.File("rod.MOD"));
    run = RunTarko(dir.path, {"rod", "-P", "q.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("does not Exist"), std::string::npos) << run.out;
    // only the extension's case is passed over: ROD is no name of rod.MOD
    const TarkoRun other = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "ROD"});
    EXPECT_NE(other.status, 0) << other.out << other.err;
    // a name typed with a final "." names the file without an extension: "bar." is the file bar,
    // which "bar." opens again (never a new model bar.mod)
    std::ofstream(dir.File("b.prg"), std::ios::binary) << "{~1004}bar.<OK>\r\n#ECHO(done)\r\n";
    run = RunTarko(dir.path, {"strip.mod", "-P", "b.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("bar")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("bar.")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("bar.mod")));
    run = RunTarko(dir.path, {"bar.", "-P", "q.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("does not Exist"), std::string::npos) << run.out;
    std::ofstream(dir.File("o.prg"), std::ios::binary) << "{~1002}bar.<OK>\r\n#ECHO(opened)\r\n";
    run = RunTarko(dir.path, {"strip.mod", "-P", "o.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out.find("does not Exist"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Opening File bar..."), std::string::npos) << run.out;
}

// Dialogs start on the choice a user expects: a new property on the model's one material, and the
// NASTRAN dialect list of File Import Analysis Results on a dialect after a read of another format.
TEST(UndoSteps, DialogsStartOnTheChoiceThereIs)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kStripModel, dir.File("strip.mod")), "");
    std::ofstream(dir.File("p.prg"), std::ios::binary)
        << "{~1223}<@12501><PUSH><@14017><ON><OK><@11430>Plate 5mm<@10501>5<OK><Esc>\r\n"
           "{FIR}<@14006><SP><OK><ESC>\r\n"
           "{FIR}<@14001><SP><OK><ESC>\r\n"
           "{FS}\r\n#ECHO(done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"strip.mod", "-P", "p.prg"});
    EXPECT_EQ(run.out.find("You must select one of the available versions of NASTRAN."), std::string::npos) << run.out;
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("strip.mod").c_str(), &s));
    PropertyRecord p{};
    int32_t id = 2;
    const bool made = Db_Read(id, &p);
    ModelDirect_Reset();
    ASSERT_TRUE(made) << run.out;
    EXPECT_EQ(p.material, 1);
}

// Commands that change no model data between undo and redo leave Redo what it can bring back,
// and every undo and redo after them finds the model each step left.
TEST(UndoSteps, CommandsThatChangeNothingKeepRedo)
{
    const char* first = "{~1609}<@11701>1<@11702>1<OK>#OPT(Y)\r\n";
    const char* second = "{~1609}<@11701>2<@11702>2<OK>#OPT(Y)\r\n";
    const char* nothing = "{~1609}<@11701>99<@11702>99<OK>#OPT(Y)\r\n{VS}<OK>\r\n";
    const char* rule = "{~1851}<@11500>1<@11401>G<OK>\r\n{~1889}<@11701>1<@11702>2<OK>\r\n";
    const char* block = "{ESP}<@14002><SP><@10501>2<@10502>2<@10503>1<OK>\r\n";
    const struct {
        const char* name;
        std::string steps;
        int elements;
        int redone;  // "Redoing " lines
    } cases[] = {
        {"both undone, both redone", std::string(first) + second + "{TU}\r\n{TU}\r\n" + nothing + "{TR}\r\n{TR}\r\n", 0, 2},
        {"both undone, one redone", std::string(first) + second + "{TU}\r\n{TU}\r\n" + nothing + "{TR}\r\n", 1, 1},
        {"undo, redo, undo again", std::string(first) + nothing + "{TU}\r\n" + nothing + "{TR}\r\n" + nothing + "{TU}\r\n", 2, 1},
        {"a change of the model drops Redo", std::string(first) + "{TU}\r\n" + second + "{TR}\r\n", 1, 0},
        {"an empty group evaluated", std::string("{~1851}<@11500>1<@11401>G<OK>\r\n") + first + "{TU}\r\n{~1857}<OK>\r\n{TR}\r\n", 1, 1},
        // a record written back with the bytes it holds is no change
        {"Evaluate Always answered No", std::string("{~1851}<@11500>1<@11401>G<OK>\r\n") + first + "{TU}\r\n{~1858}#OPT(N)\r\n{TR}\r\n", 1, 1},
        {"the active group set again", std::string("{~1851}<@11500>1<@11401>G<OK>\r\n") + first + "{TU}\r\n{~1851}<@11500>1<OK>\r\n{TR}\r\n", 1, 1},
        // a group whose rule finds what it holds already, and a rule's selection cancelled
        {"a group with a rule evaluated again", std::string(rule) + "{~1857}#OPT(Y)\r\n" + first + "{TU}\r\n{~1857}#OPT(Y)\r\n{TR}\r\n", 1, 1},
        {"a rule's selection cancelled", std::string(rule) + first + "{TU}\r\n{~1889}<ESC>\r\n{TR}\r\n", 1, 1},
        // a rule entered again, rules of entities the model has none of (refused), a clipping
        // reset on a group without clipping
        {"the same rule entered again", std::string(rule) + first + "{TU}\r\n{~1889}<@11701>1<@11702>2<OK>\r\n{TR}\r\n", 1, 1},
        {"a point rule refused", std::string(rule) + first + "{TU}\r\n{~1871}\r\n{TR}\r\n", 1, 1},
        {"a solid rule refused", std::string(rule) + first + "{TU}\r\n{~1919}\r\n{TR}\r\n", 1, 1},
        {"no clipping reset", std::string(rule) + first + "{TU}\r\n{~1856}\r\n{TR}\r\n", 1, 1},
        // a solid command cancelled, or a STEP file refused, starts the solid engine, which keeps
        // what Undo and Redo can take back
        {"a solid primitive cancelled, then Redo", std::string(first) + "{TU}\r\n{ESP}<ESC>\r\n{TR}\r\n", 1, 1},
        {"a solid primitive cancelled, then Undo", std::string(first) + "{ESP}<ESC>\r\n{TU}\r\n", 2, 0},
        {"stitch cancelled, then Undo", std::string(first) + "{~1274}<ESC>\r\n{TU}\r\n", 2, 0},
        {"a STEP file refused, then Redo", std::string(first) + "{TU}\r\n{FIG}bad.step<OK><@10002>1000<OK>#OPT(Y)\r\n{TR}\r\n", 1, 1},
        // a solid made after an undo: the steps before it stay
        {"a solid made after an undo, both undone", std::string(first) + second + "{TU}\r\n" + block + "{TU}\r\n{TU}\r\n", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(kStripModel, dir.File("strip.mod")), "");
        std::ofstream(dir.File("p.prg"), std::ios::binary) << c.steps << "{FS}\r\n#ECHO(done)\r\n";
        std::ofstream(dir.File("bad.step"), std::ios::binary) << "not a step file\n";
        const TarkoRun run = RunTarko(dir.path, {"strip.mod", "-P", "p.prg"});
        EXPECT_EQ(ElementCount(dir.File("strip.mod")), c.elements) << run.out;
        int redone = 0;
        for (size_t at = run.out.find("Redoing "); at != std::string::npos; at = run.out.find("Redoing ", at + 1)) redone++;
        EXPECT_EQ(redone, c.redone) << run.out;
        const TarkoRun check = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "strip.mod"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

// A neutral file cut inside a block, read after an Undo: the blocks read before the cut are taken
// back with the read, which leaves Undo and Redo as they were (the delete undone is redone).
TEST(UndoSteps, AReadTakenBackAtItsDamageKeepsRedo)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kStripModel, dir.File("strip.mod")), "");
    std::ofstream(dir.File("w.prg"), std::ios::binary) << "{~1039}\r\nstrip.neu<OK>\r\n<OK>\r\n";
    ASSERT_EQ(RunTarko(dir.path, {"strip.mod", "-P", "w.prg"}).status, 0);
    std::ifstream whole(dir.File("strip.neu"), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(whole, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), 30u);
    std::ofstream cut(dir.File("cut.neu"), std::ios::binary);
    for (size_t i = 0; i < lines.size() * 2 / 3; i++) cut << lines[i] << "\n";
    cut.close();
    std::ofstream(dir.File("p.prg"), std::ios::binary)
        << "{~1609}<@11701>1<@11702>1<OK>#OPT(Y)\r\n{TU}\r\n{~1035}\r\ncut.neu<OK>\r\n<@11401>0<OK>\r\n{TR}\r\n{FS}\r\n";
    const TarkoRun run = RunTarko(dir.path, {"strip.mod", "-P", "p.prg"});
    EXPECT_NE(run.out.find("Nothing of it was read."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Redoing Delete "), std::string::npos) << run.out;
    EXPECT_EQ(ElementCount(dir.File("strip.mod")), 1) << run.out;
}

// A STEP file read into a model without a solid engine starts the engine after the read has begun
// to change the model: the delete before it stays undoable, and both come back with Redo.
TEST(UndoSteps, AStepReadThatStartsTheSolidEngineKeepsTheStepsBeforeIt)
{
    TempFolder dir;
    std::ofstream(dir.File("box.py")) << "import sys, gmsh\ngmsh.initialize()\ngmsh.option.setNumber('General.Terminal', 0)\n"
                                         "gmsh.model.occ.addBox(0, 0, 0, 2, 1, 1)\ngmsh.model.occ.synchronize()\n"
                                         "gmsh.write(sys.argv[1])\ngmsh.finalize()\n";
    if (RunBuiltProgram("/usr/bin/python3", dir.path, {"box.py", dir.File("box.step")}).status != 0)
        GTEST_SKIP() << "gmsh's Python module is not available to write the STEP file";
    ASSERT_EQ(BuildModelFromText(kStripModel, dir.File("strip.mod")), "");
    const std::string read = "{~1609}<@11701>1<@11702>1<OK>#OPT(Y)\r\n{FIG}box.step<OK><@10002>1000<OK>#OPT(Y)\r\n";
    const auto solids = [&dir] {
        const std::string dump = "\n" +
            RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "strip.mod", "--solids"}).out;
        int n = 0;
        for (size_t at = dump.find("\nsolid "); at != std::string::npos; at = dump.find("\nsolid ", at + 1)) n++;
        return n;
    };
    std::ofstream(dir.File("p.prg"), std::ios::binary) << read << "{TU}\r\n{TU}\r\n{FS}\r\n";
    TarkoRun run = RunTarko(dir.path, {"strip.mod", "-P", "p.prg"});
    EXPECT_NE(run.out.find("Undoing Delete "), std::string::npos) << run.out;
    EXPECT_EQ(ElementCount(dir.File("strip.mod")), 2) << run.out;
    EXPECT_EQ(solids(), 0) << run.out;
    ASSERT_EQ(BuildModelFromText(kStripModel, dir.File("strip.mod")), "");
    std::ofstream(dir.File("p.prg"), std::ios::binary) << read << "{TU}\r\n{TU}\r\n{TR}\r\n{TR}\r\n{FS}\r\n";
    run = RunTarko(dir.path, {"strip.mod", "-P", "p.prg"});
    EXPECT_NE(run.out.find("Redoing File Import Geometry"), std::string::npos) << run.out;
    EXPECT_EQ(ElementCount(dir.File("strip.mod")), 1) << run.out;
    EXPECT_EQ(solids(), 1) << run.out;
}
