// Revision 5 results files: headers, output sets by analysis kind (titles, values, the modal file's
// spectrum steps, complex pairs), 64-bit set bases, nodal values turned into global components,
// reactions, and the after-run read by completion code.
#include <cstdio>
#include <fstream>

#include "core/analysis_job.h"
#include "tests/interfaces/ansys_results/ans_res_fixture.h"

namespace {

TEST_F(AnsResTest, StaticFileOfTwoLoadSteps)
{
    PutNodes(3);
    Ans5Fixture f = File(3);
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = Rows(3, 3, 1.0);
    f.sets.push_back(S(2, 3, 2.5));
    f.sets.back().nodal = Rows(3, 3, -2.0);
    Read(f);
    ASSERT_EQ(Count(DBT_OUTPUT_SET), 2);
    EXPECT_EQ(SetTitle(1), "Step 1, Sub 1, - 1.");
    EXPECT_EQ(SetTitle(2), "Step 2, Sub 3, - 2.5");
    EXPECT_EQ(Set(2).analysisType, 1);
    EXPECT_EQ(Set(2).sourceCode, 5);
    EXPECT_DOUBLE_EQ(Set(2).value, 2.5);
    EXPECT_EQ(VectorTitle(1, 2), "X Translation");
    EXPECT_EQ(VectorTitle(1, 4), "Z Translation");
    EXPECT_FLOAT_EQ(Value(1, 2, 1), 11.0f);
    EXPECT_FLOAT_EQ(Value(1, 4, 3), 33.0f);
    EXPECT_FLOAT_EQ(Value(2, 3, 2), -44.0f);
    EXPECT_EQ(LinesWith("ANSYS Rev: 5.4    Run On: FIXTURE"), 1);
    EXPECT_EQ(LinesWith("Max Elem = 0  Max Node = 3  Num Sets = 2  DOF/Node = 3  Analysis Type = 0"), 1);
    EXPECT_EQ(LinesWith("Reading DISPLACEMENTS, Case 2."), 1);
    EXPECT_EQ(LinesWith("Beginning Cleanup"), 2);
    EXPECT_EQ(Count(DBT_NODE), 3);
}

// Values follow the equivalence tables: internal node and element order is not ID order.
TEST_F(AnsResTest, EquivalenceTablesMapInternalOrder)
{
    PutNodes(3);
    PutElement(7, ELEM_ROD, TOPO_LINE2, {1, 2});
    PutElement(5, ELEM_ROD, TOPO_LINE2, {2, 3});
    Ans5Fixture f = File(0);
    f.nodeIds = {3, 1, 2};
    f.elementIds = {7, 5};
    f.elementTypes = {1, 1};
    f.routines = {{1, 1}};
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    f.sets.back().elements = {{Ans5Fixture::ElementResult{1, {70.0}}}, {Ans5Fixture::ElementResult{1, {50.0}}}};
    Read(f);
    for (int32_t n = 1; n <= 3; n++) EXPECT_FLOAT_EQ(Value(1, 2, n), (float)n);
    EXPECT_FLOAT_EQ(Value(1, 3036, 7), 70.0f);
    EXPECT_FLOAT_EQ(Value(1, 3036, 5), 50.0f);
}

// The title of each set by analysis kind, load step and substep; a modal file turns random from
// load step 2 on.
TEST_F(AnsResTest, TitlesByAnalysisKind)
{
    struct Case {
        int32_t kind;
        std::vector<std::pair<int32_t, int32_t>> steps;
        std::vector<std::string> titles;
        int32_t lastType;
    };
    const Case cases[] = {
        {2, {{1, 1}, {1, 2}}, {"Mode 1, 12.5 Hz.", "Mode 2, 12.5 Hz."}, 2},
        {2,
         {{1, 1}, {2, 4}, {3, 1}, {4, 1}, {5, 1}, {6, 2}},
         {"Mode 1, 12.5 Hz.", "BASE STATIC, Sub 4", "1 SIGMA DISPLACEMENT SOL", "1 SIGMA VELOCITY SOL",
          "1 SIGMA ACCEL SOL", "Step 6, Sub 2 - 12.5"},
         6},
        {4, {{1, 7}}, {"Step 7, Time 12.5"}, 3},
        {5, {{1, 7}}, {"Step 7, Time 12.5"}, 3},
        {8, {{3, 1}}, {"1 SIGMA DISPLACEMENT SOL"}, 6},
        {7, {{1, 2}}, {"Step 1, Sub 2 - 12.5"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TearDown();
        SetUp();
        PutNodes(1);
        Ans5Fixture f = File(1);
        f.analysisKind = c.kind;
        for (auto [step, sub] : c.steps) {
            f.sets.push_back(S(step, sub, 12.5));
            f.sets.back().nodal = Rows(1, 3, 1.0);
        }
        Read(f);
        ASSERT_EQ(Count(DBT_OUTPUT_SET), (int32_t)c.titles.size());
        for (size_t i = 0; i < c.titles.size(); i++) EXPECT_EQ(SetTitle((int32_t)i + 1), c.titles[i]);
        EXPECT_EQ(Set((int32_t)c.titles.size()).analysisType, c.lastType);
        if (c.kind == 2 && c.steps.size() > 2) {
            EXPECT_EQ(Set(1).analysisType, 2);
        }
    }
}

// A harmonic file: the real and the imaginary part of one substep fill one output set, the real
// part 2000000 above the vector ID and the imaginary part 3000000 above it.
TEST_F(AnsResTest, ComplexPairsFillOneSet)
{
    PutNodes(2);
    Ans5Fixture f = File(2);
    f.analysisKind = 3;
    f.sets.push_back(S(1, 1, 50.0));
    f.sets.back().nodal = Rows(2, 3, 1.0);
    f.sets.push_back(S(1, 1, 50.0, 1));
    f.sets.back().nodal = Rows(2, 3, -1.0);
    Read(f);
    ASSERT_EQ(Count(DBT_OUTPUT_SET), 1);
    EXPECT_EQ(SetTitle(1), "Case 1, Freq 50. Hz.");
    EXPECT_EQ(Set(1).analysisType, 4);
    EXPECT_FLOAT_EQ(Value(1, 2000002, 2), 21.0f);
    EXPECT_FLOAT_EQ(Value(1, 3000002, 2), -21.0f);
    EXPECT_FALSE(Out_VectorExists(1, 2));
}

// A static file's imaginary part is dropped: the set's values stay those of the real part.
TEST_F(AnsResTest, ImaginaryPartOfARealFileIsSkipped)
{
    PutNodes(1);
    Ans5Fixture f = File(1);
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = Rows(1, 3, 1.0);
    f.sets.push_back(S(1, 1, 1.0, 1));
    f.sets.back().nodal = Rows(1, 3, 9.0);
    Read(f);
    ASSERT_EQ(Count(DBT_OUTPUT_SET), 1);
    EXPECT_FLOAT_EQ(Value(1, 2, 1), 11.0f);
    EXPECT_FALSE(Out_VectorExists(1, 3000002));
}

// Revision 5.5 counts positions inside a set from its 64-bit base; the second set lies above
// 4 G words (16 GB into the file), written sparsely.
TEST_F(AnsResTest, Revision55SetBasesAbove4GWords)
{
    PutNodes(2);
    Ans5Fixture f = File(2);
    f.release = "5.5 ";
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = Rows(2, 3, 1.0);
    f.sets.push_back(S(2, 1, 2.0));
    f.sets.back().nodal = Rows(2, 3, 3.0);
    f.sets.back().base = (5ULL << 32) + 12;
    Read(f);
    ASSERT_EQ(Count(DBT_OUTPUT_SET), 2);
    EXPECT_FLOAT_EQ(Value(1, 3, 2), 22.0f);
    EXPECT_FLOAT_EQ(Value(2, 3, 2), 66.0f);
    EXPECT_FLOAT_EQ(Value(2, 4, 1), 39.0f);
}

// Node 2 has a cylindrical output system and sits on the Y axis: its radial and tangential values
// (1, 2, 3) are (-2, 1, 3) in global components; translations and rotations turn alike, a 2-D
// file's (X, Y) pair turns with Z taken as 0.
TEST_F(AnsResTest, NodalValuesOfAnOutputSystemTurnGlobal)
{
    CsysRecord cyl;
    Ent_InitRecord(DBT_CSYS, &cyl);
    cyl.kind = CSYS_CYL;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &cyl));
    PutNode(1, 1, 0, 0);
    PutNode(2, 0, 1, 0, 5);
    Ans5Fixture f = File(2, {1, 2, 3, 4, 5, 6});
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}};
    // Reactions turn alike: node index 2's radial 1 and tangential 2, node index 1's X 7.
    f.sets.back().reactionEntries = {1, 7, 8};
    f.sets.back().reactionValues = {7, 1, 2};
    Read(f);
    EXPECT_FLOAT_EQ(Value(1, 52, 1), 7.0f);
    EXPECT_FLOAT_EQ(Value(1, 52, 2), -2.0f);
    EXPECT_FLOAT_EQ(Value(1, 53, 2), 1.0f);
    EXPECT_NEAR(Value(1, 54, 2), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Value(1, 2, 1), 1.0f);
    EXPECT_FLOAT_EQ(Value(1, 2, 2), -2.0f);
    EXPECT_FLOAT_EQ(Value(1, 3, 2), 1.0f);
    EXPECT_FLOAT_EQ(Value(1, 4, 2), 3.0f);
    EXPECT_FLOAT_EQ(Value(1, 6, 2), -5.0f);
    EXPECT_FLOAT_EQ(Value(1, 7, 2), 4.0f);
    EXPECT_FLOAT_EQ(Value(1, 8, 2), 6.0f);

    TearDown();
    SetUp();
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &cyl));
    PutNode(2, 0, 1, 0, 5);
    Ans5Fixture g = File(0, {1, 2});
    g.nodeIds = {2};
    g.sets.push_back(S(1, 1, 1.0));
    g.sets.back().nodal = {{1, 2}};
    g.sets.back().reactionEntries = {1};
    g.sets.back().reactionValues = {4};
    Read(g);
    EXPECT_NEAR(Value(1, 52, 2), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Value(1, 53, 2), 4.0f);
    EXPECT_FLOAT_EQ(Value(1, 2, 2), -2.0f);
    EXPECT_FLOAT_EQ(Value(1, 3, 2), 1.0f);
    EXPECT_FALSE(Out_VectorExists(1, 4));
}

// Every DOF code of the table makes its vector; codes without one are read and dropped; values
// beyond 1e29 become 0 with one message a read; a node the model lacks gets nothing.
TEST_F(AnsResTest, DofTableBigValuesAndMissingNodes)
{
    PutNodes(2);
    Ans5Fixture f = File(3, {1, 13, 20, 19, 24});
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = {{2e29, 5, 300, 7, 8}, {1, 5, -3e29, 7, 8}, {1, 1, 1, 1, 1}};
    f.sets.push_back(S(1, 2, 1.0));
    f.sets.back().nodal = {{4e29, 5, 300, 7, 8}, {1, 5, 3, 7, 8}, {1, 1, 1, 1, 1}};
    Read(f);
    EXPECT_EQ(VectorTitle(1, 31), "Temperature");
    EXPECT_EQ(VectorTitle(1, 103), "Pressure");
    EXPECT_EQ(VectorTitle(1, 111), "Energy Dissipation");
    OutputVectorRecord v;
    ASSERT_TRUE(Out_ReadVector(1, 31, &v));
    EXPECT_EQ(v.outputType, 6);
    EXPECT_FLOAT_EQ(Value(1, 2, 1), 0.0f);
    EXPECT_FLOAT_EQ(Value(1, 31, 1), 300.0f);
    EXPECT_FLOAT_EQ(Value(1, 31, 2), 0.0f);
    EXPECT_FLOAT_EQ(Value(1, 103, 2), 7.0f);
    EXPECT_TRUE(std::isnan(Value(1, 2, 3)));
    EXPECT_EQ(LinesWith("Skipping all Displacements that are larger than 1E+29."), 1);
    // Node 3, lacking in both sets, is one node passed over, named once.
    EXPECT_EQ(LinesWith("of the results file are not in the model"), 1);
    EXPECT_EQ(LinesWith("1 Node(s) of the results file are not in the model: their values were passed over."), 1);
}

// Runs of many nodes, some of them lacking in the model and one with a value to drop: each node
// keeps its own values, the lacking ones none, and the message comes once.
TEST_F(AnsResTest, ManyNodesWithGapsKeepTheirOwnValues)
{
    constexpr int32_t NODES = 2500;
    for (int32_t i = 1; i <= NODES; i++)
        if (i % 7 != 3) PutNode(i, i, 0, 0);
    Ans5Fixture f = File(NODES);
    f.sets.push_back(S(1, 1, 1.0));
    for (int32_t n = 1; n <= NODES; n++) f.sets.back().nodal.push_back({1.0 * n, -2.0 * n, 0.5});
    f.sets.back().nodal[1233][1] = 5e29;
    Read(f);
    int32_t wrong = 0;
    for (int32_t n = 1; n <= NODES; n++) {
        const float x = Value(1, 2, n), y = Value(1, 3, n);
        const bool ok = n % 7 == 3 ? std::isnan(x) && std::isnan(y)
                                   : x == 1.0f * n && y == (n == 1234 ? 0.0f : -2.0f * n);
        if (!ok && ++wrong < 5) ADD_FAILURE() << "node " << n << ": " << x << ", " << y;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(LinesWith("Skipping all Displacements that are larger than 1E+29."), 1);
    EXPECT_EQ(LinesWith("357 Node(s) of the results file are not in the model: their values were passed over."), 1);
}

// A file whose nodal solution has no degree of freedom and a damaged count of a billion nodes:
// its nodes' records hold no word, and the read ends at once instead of reading an empty record
// a billion times (seconds of this test, minutes under the sanitizers: the suite's time limit
// tells).
TEST_F(AnsResTest, NodalSolutionOfNoDofsAndABillionNodesEndsAtOnce)
{
    const std::string path = std::string(TARKO_SOURCE_DIR) + "/fuzz/corpus/ansys5_results/zero_dofs_billion_nodes.rst";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good());
    PutNodes(4);
    Ans_ReadResults(true, path.c_str());
    SUCCEED();
}

TEST_F(AnsResTest, Reactions)
{
    PutNodes(3);
    Ans5Fixture f = File(3, {1, 2, 3, 4, 5, 6, 20});
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = Rows(3, 7, 1.0);
    // Node index 1: DOF 1 and 3; node index 3: DOF 2 and 6.
    f.sets.back().reactionEntries = {1, 3, 16, 20};
    f.sets.back().reactionValues = {10, 30, 20, 60};
    f.sets.push_back(S(2, 1, 2.0));
    f.sets.back().nodal = Rows(3, 7, 1.0);
    f.sets.back().reactionEntries = {9};  // node 2, DOF 2
    f.sets.back().reactionValues = {-5};
    Read(f);
    EXPECT_EQ(VectorTitle(1, 52), "X Constraint Force");
    EXPECT_EQ(VectorTitle(1, 58), "Z Constraint Moment");
    EXPECT_EQ(VectorTitle(1, 40), "Heat Flow Reaction");
    EXPECT_FLOAT_EQ(Value(1, 52, 1), 10.0f);
    EXPECT_FLOAT_EQ(Value(1, 54, 1), 30.0f);
    EXPECT_FLOAT_EQ(Value(1, 53, 3), 20.0f);
    EXPECT_FLOAT_EQ(Value(1, 58, 3), 60.0f);
    EXPECT_FLOAT_EQ(Value(1, 40, 3), 0.0f);  // only structural entries: heat flow 0
    EXPECT_TRUE(std::isnan(Value(1, 52, 2)));
    EXPECT_FLOAT_EQ(Value(2, 53, 2), -5.0f);
    EXPECT_TRUE(std::isnan(Value(2, 52, 1)));  // the second set stores only its own groups

    // A reaction on the seventh DOF position stores no reaction of the set.
    TearDown();
    SetUp();
    PutNodes(1);
    Ans5Fixture g = File(1, {1, 2, 3, 4, 5, 6, 20});
    g.sets.push_back(S(1, 1, 1.0));
    g.sets.back().nodal = Rows(1, 7, 1.0);
    g.sets.back().reactionEntries = {1, 7};
    g.sets.back().reactionValues = {1, 2};
    Read(g);
    EXPECT_FALSE(Out_VectorExists(1, 52));
    EXPECT_EQ(LinesWith("Skipping all unsupported Reaction Forces."), 1);
}

// A thermal file: temperature and heat flow reaction, no constraint forces.
TEST_F(AnsResTest, ThermalFileReactions)
{
    PutNodes(2);
    Ans5Fixture f = File(2, {20});
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = {{100}, {200}};
    f.sets.back().reactionEntries = {2};
    f.sets.back().reactionValues = {-7.5};
    Read(f);
    EXPECT_FLOAT_EQ(Value(1, 31, 2), 200.0f);
    EXPECT_FLOAT_EQ(Value(1, 40, 2), -7.5f);
    EXPECT_FALSE(Out_VectorExists(1, 52));
}

TEST_F(AnsResTest, AfterRunByCompletionCode)
{
    PutNodes(1);
    Ans5Fixture f = File(1);
    f.sets.push_back(S(1, 1, 1.0));
    f.sets.back().nodal = Rows(1, 3, 1.0);
    const std::string path = Save(f);
    EXPECT_FALSE(Ans_ReadResultsAfterRun(1));  // no job record
    AnalysisJobRecord* job = Job_Create();
    job->runKind = 5;
    std::snprintf(job->resultsPath, sizeof job->resultsPath, "%s", path.c_str());
    EXPECT_FALSE(Ans_ReadResultsAfterRun(0));
    EXPECT_EQ(LinesWith("Analysis did not Complete."), 1);
    EXPECT_TRUE(Ans_ReadResultsAfterRun(3));
    EXPECT_EQ(LinesWith("Data Check Run."), 1);
    EXPECT_TRUE(Ans_ReadResultsAfterRun(7));
    EXPECT_EQ(LinesWith("Analysis Complete (7). Waiting for Results..."), 1);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    Ans_ResPresetAnswer(15125, 0);
    EXPECT_TRUE(Ans_ReadResultsAfterRun(2));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);
    Ans_ResPresetAnswer(15125, 1);
    EXPECT_TRUE(Ans_ReadResultsAfterRun(2));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 1);
    EXPECT_TRUE(Ans_ReadResultsAfterRun(1));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 2);
    EXPECT_FLOAT_EQ(Value(2, 4, 1), 13.0f);
    Job_Free();
}

}  // namespace
