// Model records build nodes, elements, properties, one material and groups; unsupported output
// by the user's answer; the read after a solver run; hostile files; the developer tool; the
// views fitted to a model the file built.
#include <unistd.h>

#include <fstream>

#include <sys/stat.h>

#include <filesystem>

#include "core/analysis_job.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/abaqus_fil/abq_fil_fixture.h"
#include "tests/support/saved_view.h"
#include "tests/support/tarko_child.h"

namespace {

W ModelFile()
{
    W w;
    w.Heading(5, 12);
    for (int32_t n = 1; n <= 10; n++) w.Node(n, n, n * 0.5, n == 10 ? 1 : 0);
    w.Node(11, 0, 0, 0).Node(12, 0, 0, 2);
    w.Element(1, "C3D10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    w.Element(2, "S4R", {1, 2, 3, 4});
    w.Element(3, "S8R5", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    w.Element(4, "B31", {11, 12});  // along global Z
    w.Element(5, "B31", {1, 2});
    w.Element(6, "XYZ9", {1, 2});  // no pattern: not created
    w.Record(1931, {W::A("NSET1"), W::I(1), W::I(2), W::I(3)}).Record(1932, {W::I(4), W::I(5), W::I(7)});
    w.Record(1933, {W::A("ESET"), W::I(2), W::I(3)});
    w.Increment(1, 1, 1, 1, 1).ActiveDofs({1, 2, 3}).Values(101, {1, 2, 3}, 1).IncrementEnd();
    return w;
}

TEST_F(AbqFilTest, ModelModeBuildsTheFilesModel)
{
    W w = ModelFile();
    ASSERT_TRUE(Read(w, true));
    EXPECT_EQ(Count(DBT_NODE), 12);
    EXPECT_EQ(Count(DBT_ELEMENT), 5);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    EXPECT_EQ(Count(DBT_MATERIAL), 1);
    EXPECT_EQ(Count(DBT_PROPERTY), 4);  // solid, plate, parabolic plate, beam
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    const int32_t slots[] = {0, 1, 2, 4, 8, 9, 10, 12, 13, 14};
    for (int32_t i = 0; i < 10; i++) EXPECT_EQ(e.node[slots[i]], i + 1) << slots[i];
    EXPECT_EQ(e.node[3], 0);
    EXPECT_EQ(e.topology, TOPO_TETRA10);
    EXPECT_EQ(e.elemType, ELEM_SOLID_PARABOLIC);
    ElementRecord s4, s8;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &s4));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 3, &s8));
    EXPECT_EQ(s8.topology, TOPO_QUAD8);
    EXPECT_EQ(s8.node[7], 8);
    PropertyRecord p4, p8;
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, s4.property, &p4));
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, s8.property, &p8));
    EXPECT_EQ(p4.propType, ELEM_PLATE);
    EXPECT_EQ(p8.propType, ELEM_PLATE_PARABOLIC);
    EXPECT_EQ(p4.material, p8.material);
    // A beam along Z takes global X as its orientation; one along X takes Z x (B - A).
    ElementRecord bz, bx;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 4, &bz));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 5, &bx));
    EXPECT_DOUBLE_EQ(bz.orient[0], 1.0);
    EXPECT_DOUBLE_EQ(bz.orient[2], 0.0);
    EXPECT_DOUBLE_EQ(bx.orient[0], -0.5);
    EXPECT_DOUBLE_EQ(bx.orient[1], 1.0);
    // Groups: the node set with its continuation, and the element set.
    EXPECT_EQ(Count(DBT_GROUP), 2);
    GroupRecord g;
    ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, 1, &g));
    EXPECT_STREQ(g.title, "NSET1");
    EXPECT_EQ(g.ruleSet[17], 1);
    // The starting record's members and the continuation's, each record's as ranges.
    const int32_t ranges[][2] = {{1, 3}, {4, 5}, {7, 0}};
    for (int32_t i = 0; i < 3; i++) {
        IdRangeRecord r;
        ASSERT_TRUE(Get(DBT_GROUP_RULE, 1, i + 1, &r)) << i;
        EXPECT_EQ(r.from, ranges[i][0]) << i;
        EXPECT_EQ(r.to, ranges[i][1]) << i;
    }
    ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, 2, &g));
    EXPECT_STREQ(g.title, "ESET");
    EXPECT_EQ(g.ruleSet[21], 2);
    EXPECT_EQ(LinesWith("2 Group(s) Translated."), 1);
}

TEST_F(AbqFilTest, ResultsModeOverAnEmptyModelBuildsItAndReadsResults)
{
    W w = ModelFile();
    ASSERT_TRUE(Read(w, false));
    EXPECT_EQ(Count(DBT_NODE), 12);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 1);
    EXPECT_FLOAT_EQ(Value(1, 4, 1), 3.0f);
}

TEST_F(AbqFilTest, UnsupportedOutputByTheAnswer)
{
    for (const int32_t answer : {1, 0}) {
        CloseScratchModel();
        OpenScratchModel("abqfil", 200);
        Abq_FilPresetAnswer(15105, answer);
        PutMesh(1, ELEM_SOLID, TOPO_BRICK8, 8);
        W w;
        w.Increment(1, 1, 1, 1, 1).OutputRequest(1, "");
        w.Values(6, {0.5}, 3).Values(8, {1, 2, 3}, 4);
        w.Record(107, {W::I(2), W::D(1)});
        w.OutputRequest(0, "C3D8").ElementHeader(1, 1, 0, 1);
        w.Record(5, {W::I(7), W::A("YES"), W::A("NO"), W::D(2.5)});
        w.Record(600, {W::D(4)});
        w.ElementHeader(1, 1, 0, 0).Values(6, {9});  // at a point: not read
        // An unreadable word ends the record (and the file): no value is made of it.
        w.OutputRequest(1, "").Record(9, {W::I(5), W::D(1.5), W::Raw("I00")});
        w.IncrementEnd();
        ASSERT_TRUE(Read(w));
        if (answer == 0) {
            EXPECT_FALSE(Out_HasVectorIn(1, 300000, 399999));
            continue;
        }
        EXPECT_EQ(VectorTitle(1, 300600), "Void Ratio");
        EXPECT_FLOAT_EQ(Value(1, 300600, 3), 0.5f);
        EXPECT_EQ(VectorTitle(1, 300802), "Coordinate-3");
        EXPECT_FLOAT_EQ(Value(1, 300802, 4), 3.0f);
        EXPECT_EQ(VectorTitle(1, 310700), "Coordinates");
        EXPECT_EQ(VectorTitle(1, 300503), "State Variable-4");
        EXPECT_FLOAT_EQ(Value(1, 300500, 1), 7.0f);
        EXPECT_FLOAT_EQ(Value(1, 300501, 1), 1.0f);
        EXPECT_FLOAT_EQ(Value(1, 300502, 1), 0.0f);
        EXPECT_FLOAT_EQ(Value(1, 300503, 1), 2.5f);
        EXPECT_EQ(VectorTitle(1, 360000), "Unsupported 600");
        EXPECT_EQ(VectorTitle(1, 300900), "Field Variable-1");
        EXPECT_FLOAT_EQ(Value(1, 300900, 5), 1.5f);
        EXPECT_FALSE(Out_VectorExists(1, 300901));
        OutputVectorRecord v;
        ASSERT_TRUE(Out_ReadVector(1, 300600, &v));
        EXPECT_EQ(v.entityKind, 7);
        ASSERT_TRUE(Out_ReadVector(1, 360000, &v));
        EXPECT_EQ(v.entityKind, 8);
    }
}

TEST_F(AbqFilTest, AfterRunByCompletionCode)
{
    PutMesh(1, ELEM_ROD, TOPO_LINE2, 2);
    W w;
    w.Increment(1, 1, 1, 1, 1).Values(101, {1, 2, 3}, 1).IncrementEnd();
    const std::string path = Save(w);
    EXPECT_FALSE(Abq_ReadResultsAfterRun(1));  // no job record
    AnalysisJobRecord* job = Job_Create();
    std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", path.c_str());
    EXPECT_FALSE(Abq_ReadResultsAfterRun(0));
    EXPECT_EQ(LinesWith("Analysis did not Complete."), 1);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    EXPECT_TRUE(Abq_ReadResultsAfterRun(3));
    EXPECT_EQ(LinesWith("Data Check Run."), 1);
    EXPECT_TRUE(Abq_ReadResultsAfterRun(7));
    EXPECT_EQ(LinesWith("Analysis Complete (7). Waiting for Results..."), 1);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    Abq_FilPresetAnswer(15125, 0);
    EXPECT_TRUE(Abq_ReadResultsAfterRun(2));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    Abq_FilPresetAnswer(15125, 1);
    EXPECT_TRUE(Abq_ReadResultsAfterRun(2));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 1);
    EXPECT_TRUE(Abq_ReadResultsAfterRun(1));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 2);
    EXPECT_FLOAT_EQ(Value(2, 4, 1), 3.0f);
    Job_Free();
}

// A run of a stand-in solver that leaves a results file: the completion code it posts reads it.
TEST_F(AbqFilTest, AfterAFakeSolverRun)
{
    PutMesh(1, ELEM_ROD, TOPO_LINE2, 2);
    W w;
    w.ActiveDofs({1, 2, 3}).Increment(1, 1, 1, 1, 1).Values(101, {1, 2, 3}, 1).IncrementEnd();
    const std::string results = Save(w, "prepared.fil");
    std::ofstream(dir + "/fake_abaqus") << "#!/bin/sh\njob=${1#job=}\ncp \"$FAKE_FIL\" \"$job.fil\"\nexit 0\n";
    chmod((dir + "/fake_abaqus").c_str(), 0755);
    setenv("ABAQUS_EXE", (dir + "/fake_abaqus").c_str(), 1);
    setenv("FAKE_FIL", results.c_str(), 1);
    static int32_t posted = -1;
    AbqDriverHooks hooks{};
    hooks.postAnalysisExit = [](int32_t code) { posted = code; };
    Abq_InstallDriverHooks(hooks);
    const std::string cwd = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
    std::ofstream(dir + "/job.inp") << "*NODE\n";
    const bool ran = Abq_RunSolver((dir + "/job.inp").c_str(), true);
    std::filesystem::current_path(cwd);
    unsetenv("ABAQUS_EXE");
    unsetenv("FAKE_FIL");
    ASSERT_TRUE(ran);
    ASSERT_EQ(posted, 1);
    EXPECT_TRUE(Abq_ReadResultsAfterRun(posted));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 1);
    EXPECT_FLOAT_EQ(Value(1, 4, 1), 3.0f);
    AbaqusWriter_Reset();
    Job_Reset();
}

// Hostile files end quietly: what was read stays, nothing is built from garbage, the nodes of the
// model are unchanged.
TEST_F(AbqFilTest, HostileFiles)
{
    // A good increment, then the hostile text in the same stream.
    auto good = [](const std::string& tail) {
        W w;
        w.Increment(1, 1, 1, 1, 1).ActiveDofs({1, 2, 3}).Values(101, {1, 2, 3}, 1);
        std::string text = w.Content();
        while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
        return text + tail;  // the tail runs to the end of the file, unpadded
    };
    auto I = [](int64_t v) { return W::I(v).text; };
    const std::string one = W::D(1.0).text;
    const std::string nodal = "*" + I(5) + I(101);
    struct Case {
        const char* why;
        std::string text;
        int32_t sets;
        bool cut;  // the file ends inside a record or with words that make none
    } cases[] = {
        {"empty file", "", 0, false},
        {"not a results file", "hello world\n*HEADING\n", 0, false},
        {"length below 2", "*I 11I 42000\n", 0, false},
        {"record runs past the file", good("*" + I(999) + I(101) + I(2) + one + "D 0.1"), 1, true},
        {"I width 0", good("*I00" + I(101)), 1, true},
        {"I width 99", good(nodal + "I99" + std::string(40, '1')), 1, true},
        {"real that does not parse", good(nodal + I(2) + "D" + std::string(22, 'X') + one + one), 1, true},
        {"node ID 0 and above the limit", good(nodal + I(0) + one + one + one + nodal + I(123456789) + one + one + one),
         1, true},
        {"model node ID 0", "*" + I(6) + I(1901) + I(0) + one + one + one + "\n", 0, false},
        {"a word of another letter", good(nodal + "Q 12" + one + one + one), 1, true},
        {"an element header of a missing element",
         good("*" + I(11) + I(1) + I(7) + I(1) + I(1) + I(1) + W::A("").text + I(3) + I(3) + I(0) + I(0) + "*" + I(8) +
              I(11) + one),
         1, true},
    };
    for (const Case& c : cases) {
        CloseScratchModel();
        OpenScratchModel("abqfil", 200);
        PutMesh(1, ELEM_ROD, TOPO_LINE2, 2);
        const std::string path = SaveText(c.text);
        Abq_ReadResults(true, path.c_str(), false);
        EXPECT_EQ(Count(DBT_OUTPUT_SET), c.sets) << c.why;
        // A file that ends inside a record or with words that make none says so.
        EXPECT_EQ(LinesWith("Ends Inside a Record"), c.cut ? 1 : 0) << c.why;
        EXPECT_EQ(Count(DBT_NODE), 2) << c.why;
        EXPECT_EQ(Count(DBT_ELEMENT), 1) << c.why;
        NodeRecord n;
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 1, &n));
        EXPECT_DOUBLE_EQ(n.x, 1.0) << c.why;
        if (c.sets > 0) {
            EXPECT_FLOAT_EQ(Value(1, 2, 1), 1.0f) << c.why;  // what was stored stays
            EXPECT_FLOAT_EQ(Value(1, 4, 1), 3.0f) << c.why;
            EXPECT_TRUE(std::isnan(Value(1, 2, 2))) << c.why;  // nothing of the hostile record
            EXPECT_FALSE(Out_HasVectorIn(1, 3000, 299999)) << c.why;
        }
    }
    EXPECT_FALSE(Abq_ReadResults(true, "/nonexistent/job.fil", false));
}

TEST(AbqFilTool, ResreadPrintsSetsVectorsAndValues)
{
    TempFolder dir;
    W w;
    w.Heading(1, 2).Node(1, 0, 0, 0).Node(2, 1, 0, 0).Element(1, "T3D2", {1, 2}).ActiveDofs({1, 2, 3});
    w.Increment(1, 1, 1, 1, 1).OutputRequest(1, "").Values(101, {0.5, 0, 0}, 2).Values(8, {2}, 1).IncrementEnd();
    ASSERT_TRUE(w.Save(dir.File("job.fil")));
    const std::string resread = std::string(TARKO_BINARY_DIR) + "/tools/resread";
    TarkoRun run = RunBuiltProgram(resread, dir.path, {"abaqus", dir.File("job.fil"), "--values"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"Step 1, Inc 1\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"X Translation\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"Coordinate\""), std::string::npos) << run.out;
    run = RunBuiltProgram(resread, dir.path, {"abaqus", dir.File("job.fil"), "--answer", "15105=no"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("\"Coordinate\""), std::string::npos) << run.out;
    EXPECT_EQ(RunBuiltProgram(resread, dir.path, {"ansys9", dir.File("job.fil")}).status, 2);
}

}  // namespace

namespace {

// The built program reads the file through File, Import, Analysis Results (ABAQUS) from a program
// file, answering the question before reading, and saves; dbtool shows the sets and vectors.
TEST(AbqFilEndToEnd, ResultsImportedFromAProgramFile)
{
    TempFolder dir;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("cube.txt")) << "material 1 E=210000 nu=0.3\nproperty 1 SOLID 1\n"
                                           "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                           "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
                                           "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "cube.mod", "cube.txt"}).status, 0);
    W w;
    w.Heading(1, 8).Element(1, "C3D8", {1, 2, 3, 4, 5, 6, 7, 8}).ActiveDofs({1, 2, 3});
    w.Increment(1, 1, 1, 1, 1).OutputRequest(1, "");
    for (int32_t n = 1; n <= 8; n++) w.Values(101, {0.0, 0.0, 0.25 * n}, n);
    w.OutputRequest(0, "C3D8").ElementHeader(1, 1, 0, 1).Values(11, {100, 0, 0, 0, 0, 0}).IncrementEnd();
    ASSERT_TRUE(w.Save(dir.File("job.fil")));
    // The Translate dialog (ABAQUS), the file, the question before reading.
    std::ofstream(dir.File("read_fil.prg")) << "#DELAY(1)\n{FIR}<@14016><SP><OK>job.fil<OK>#OPT(Y)\n{FS}\n"
                                               "#ECHO(results read)\n";
    const TarkoRun run = RunTarko(dir.path, {"cube.mod", "-P", "read_fil.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "cube.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"Step 1, Inc 1\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 1 4 kind 7 type 1 min 0.25 max 2 \"Z Translation\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"Solid X Normal Stress\""), std::string::npos) << out.out;
}

// Results read over an empty model build the file's model, and the saved view is fitted to it.
TEST(AbqFilEndToEnd, AModelBuiltFromTheFileIsAutoscaled)
{
    TempFolder dir;
    // A unit cube far from the origin, where a new model's view is not looking.
    AbqFilWriter w;
    w.Heading(1, 8);
    const double xyz[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (int32_t n = 1; n <= 8; n++) w.Node(n, 500 + xyz[n - 1][0], 700 + xyz[n - 1][1], -300 + xyz[n - 1][2]);
    w.Element(1, "C3D8", {1, 2, 3, 4, 5, 6, 7, 8}).ActiveDofs({1, 2, 3});
    w.Increment(1, 1, 1, 1, 1).OutputRequest(1, "");
    for (int32_t n = 1; n <= 8; n++) w.Values(101, {0.0, 0.0, 0.25 * n}, n);
    w.IncrementEnd();
    ASSERT_TRUE(w.Save(dir.File("job.fil")));
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"create", "new.mod"}).status, 0);
    std::ofstream(dir.File("read_fil.prg")) << "#DELAY(1)\n{FIR}#OPT(Y)<@14016><SP><OK>job.fil<OK>#OPT(Y)\n{FS}\n"
                                               "#ECHO(results read)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "read_fil.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    ASSERT_NE(run.out.find("results read"), std::string::npos) << run.out;
    ViewRecord v;
    double box[6];
    ASSERT_TRUE(SavedView_ReadFront(dir.File("new.mod"), &v, box));
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod"});
    EXPECT_NE(dump.out.find("type 7: 8 records"), std::string::npos) << dump.out;
    // The view looks at the cube's centre, at the scale that fits the whole model.
    const double centre[3] = {500.5, 700.5, -299.5};
    EXPECT_DOUBLE_EQ(v.scale, 1.0);
    for (int32_t k = 0; k < 3; k++) EXPECT_NEAR(v.center[k], centre[k], 1e-9) << k << run.out;
}

}  // namespace
