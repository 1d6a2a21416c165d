// Revision 4.4 postprocessing files in their internal and text forms: the form test, output sets by
// load step and iteration, displacements, reactions, element results by routine kind, records
// across block ends, and the refusals.
#include <fstream>
#include <iterator>

#include "core/records/property_record.h"
#include "tests/support/ans44_fixture.h"
#include "tests/interfaces/ansys_results/ans_res_fixture.h"

namespace {

using F = Ans44Fixture;

class Ans44Test : public AnsResTest {
protected:
    // Reads the file in the given form; true for the internal form.
    void Read44(const F& f, bool internal)
    {
        const std::string path = dir + (internal ? "/job.dat" : "/text.dat");
        ASSERT_TRUE(internal ? f.SaveInternal(path) : f.SaveText(path));
        uint8_t confirmed = 1;
        Ans_ReadResults44(&confirmed, path.c_str());
        EXPECT_EQ(confirmed, 0);
    }
    // A static file over nodes 1 to 3: two blocks of step 1 iteration 3, one of step 2 iteration 1.
    static F Static()
    {
        F f;
        f.Header(2, 3, 6, 0);
        f.Block(2, 0, 0, 0, 1, 3, 0.0);
        f.Text("LOAD STEP ONE");
        f.Displacements(1, 3, 1.0, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {1e30, 1, 1, 1, 1, 1}}, 6);
        f.Reactions(1, 3, 1.0, {{1, "FX", 10.0}, {1, "FY", 20.0}, {2, "FX", 1.0}, {2, "MZ", -4.5}, {3, "FZ", 7.0}});
        f.Displacements(2, 1, 2.0, {{-1, -2}, {-3, -4}, {-5, -6}}, 2);
        return f;
    }
    // Every value of the listed vectors of the sets 1 to n for entities 1 to m.
    static std::vector<float> Snapshot(int32_t sets, const std::vector<int32_t>& vectors, int32_t entities)
    {
        std::vector<float> v;
        for (int32_t s = 1; s <= sets; s++)
            for (int32_t id : vectors)
                for (int32_t e = 1; e <= entities; e++) v.push_back(Value(s, id, e));
        return v;
    }
};

TEST_F(Ans44Test, StaticFileInBothForms)
{
    for (bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "text");
        TearDown();
        SetUp();
        PutNodes(3);
        Read44(Static(), internal);
        ASSERT_EQ(Count(DBT_OUTPUT_SET), 2);
        EXPECT_EQ(SetTitle(1), "Load Step 1, Iter 3");
        EXPECT_EQ(SetTitle(2), "Load Step 2, Iter 1");
        EXPECT_EQ(Set(1).sourceCode, 5);
        EXPECT_EQ(VectorTitle(1, 2), "T1 Translation");
        EXPECT_EQ(VectorTitle(1, 8), "R3 Rotation");
        EXPECT_FLOAT_EQ(Value(1, 2, 1), 1.0f);
        EXPECT_FLOAT_EQ(Value(1, 8, 2), 12.0f);
        EXPECT_FLOAT_EQ(Value(1, 2, 3), 0.0f);  // 1e30 is dropped
        EXPECT_FLOAT_EQ(Value(1, 52, 1), 10.0f);
        EXPECT_FLOAT_EQ(Value(1, 53, 1), 20.0f);
        EXPECT_FLOAT_EQ(Value(1, 52, 2), 1.0f);
        EXPECT_FLOAT_EQ(Value(1, 58, 2), -4.5f);
        EXPECT_FLOAT_EQ(Value(1, 54, 3), 7.0f);
        // A 2-D block: two values a node, 0 in the other four.
        EXPECT_FLOAT_EQ(Value(2, 3, 3), -6.0f);
        EXPECT_FLOAT_EQ(Value(2, 4, 3), 0.0f);
        EXPECT_FLOAT_EQ(Value(2, 6, 1), 0.0f);
        EXPECT_EQ(LinesWith("Skipping all Displacements that are larger than 1E+29."), 1);
        EXPECT_EQ(LinesWith("Reading Load Step 1..."), 1);
        EXPECT_EQ(LinesWith("PREP7 Warnings=2       Solution Warnings=1       ANSYS Version=4.4"), 1);
        EXPECT_EQ(LinesWith("Beginning Cleanup"), 2);
    }
}

// Displacements and reactions of nodes the model lacks are passed over and named once a read with
// the count of such nodes; a dense record of zeros for a number the model has no node for loses
// nothing.
TEST_F(Ans44Test, NodesTheModelLacksAreNamedOnceWithTheirCount)
{
    for (bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "text");
        TearDown();
        SetUp();
        PutNodes(2);
        F f;
        f.Header(0, 3, 3, 0);
        f.Displacements(1, 1, 1.0, {{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}, 3);
        f.Reactions(1, 1, 1.0, {{1, "FX", 10.0}, {3, "FY", 2.0}, {9, "FZ", 7.0}});
        f.Displacements(2, 1, 2.0, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 3);
        Read44(f, internal);
        EXPECT_FLOAT_EQ(Value(1, 52, 1), 10.0f);
        EXPECT_FLOAT_EQ(Value(2, 4, 2), 6.0f);
        EXPECT_TRUE(std::isnan(Value(2, 2, 3)));
        EXPECT_EQ(LinesWith("of the results file are not in the model"), 1);
        EXPECT_EQ(LinesWith("2 Node(s) of the results file are not in the model: their values were passed over."), 1);
    }
    TearDown();
    SetUp();
    PutNodes(3);
    Read44(Static(), true);
    EXPECT_EQ(LinesWith("of the results file are not in the model"), 0);
}

// The internal form's stream runs across block ends wherever they fall: every block size gives
// the same sets and values as the text form.
TEST_F(Ans44Test, FormsAndBlockEndsGiveTheSameSets)
{
    const std::vector<int32_t> vectors = {2, 3, 4, 6, 7, 8, 52, 53, 54, 56, 57, 58};
    PutNodes(3);
    Read44(Static(), false);
    const std::vector<float> text = Snapshot(2, vectors, 3);
    for (int32_t carrying : {5, 6, 7, 8, 9, 10, 11, 13, 20, 33, 2046}) {
        SCOPED_TRACE(carrying);
        TearDown();
        SetUp();
        PutNodes(3);
        F f = Static();
        f.carrying = carrying;
        Read44(f, true);
        ASSERT_EQ(Count(DBT_OUTPUT_SET), 2);
        const std::vector<float> got = Snapshot(2, vectors, 3);
        ASSERT_EQ(got.size(), text.size());
        for (size_t i = 0; i < got.size(); i++)
            if (!(std::isnan(got[i]) && std::isnan(text[i]))) {
                EXPECT_EQ(got[i], text[i]) << i;
            }
    }
}

// Modal and transient titles; a node with an output system gets global components.
TEST_F(Ans44Test, TitlesAndOutputSystems)
{
    CsysRecord cyl;
    Ent_InitRecord(DBT_CSYS, &cyl);
    cyl.kind = CSYS_CYL;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &cyl));
    PutNode(1, 0, 1, 0, 5);
    F f;
    f.Header(0, 1, 3, 2);
    f.Displacements(3, 0, 12.5, {{1, 2, 3}}, 3);
    Read44(f, true);
    EXPECT_EQ(SetTitle(1), "Mode 3, 12.5 Hz.");
    EXPECT_EQ(Set(1).analysisType, 2);
    EXPECT_FLOAT_EQ(Value(1, 2, 1), -2.0f);
    EXPECT_FLOAT_EQ(Value(1, 3, 1), 1.0f);

    TearDown();
    SetUp();
    PutNodes(1);
    F g;
    g.Header(0, 1, 3, 5);
    g.Displacements(1, 4, 0.25, {{1, 2, 3}}, 3);
    Read44(g, false);
    EXPECT_EQ(SetTitle(1), "Step 1, Iter 4 - 0.25");
    EXPECT_EQ(Set(1).analysisType, 3);
}

// Element blocks by routine kind: a plate 63 record of 200 values stores its first 143; routines 2
// and 42 swap the XY and Z slots; routine 50 brings an extra integer record; a laminate 91 of a
// model with 20 plies stores 16.
TEST_F(Ans44Test, ElementKinds)
{
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = ELEM_LAMINATE;
    for (int32_t k = 0; k < 20; k++) p.materialSlot[k] = 1;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));
    std::vector<double> ramp;
    for (int32_t i = 0; i < 1400; i++) ramp.push_back(i);
    auto first = [&](int32_t n) { return std::vector<double>(ramp.begin(), ramp.begin() + n); };
    for (bool internal : {true, false}) {
        SCOPED_TRACE(internal ? "internal" : "text");
        PutNodes(1);
        for (int32_t id = 1; id <= 8; id++) PutElement(id, ELEM_PLATE, TOPO_QUAD4, {});
        F f;
        f.Header(8, 1, 6, 0);
        f.Block(4, 8, 0, 0, 1, 1, 1.0);
        f.Element(1, 63, first(200));
        f.Element(2, 63, first(10));
        f.Element(3, 2, first(71));
        f.Element(4, 42, first(81));
        f.Element(5, 50, first(4));
        f.Element(6, 45, first(114));
        f.Element(7, 91, first(1349));
        f.Element(8, 8, first(3));
        f.ElementsEnd();
        f.Displacements(1, 1, 1.0, {{1, 2, 3, 4, 5, 6}}, 6);
        Read44(f, internal);
        ASSERT_EQ(Count(DBT_OUTPUT_SET), 1);
        EXPECT_FLOAT_EQ(Value(1, 7206, 1), 0.0f);
        EXPECT_FLOAT_EQ(Value(1, 7420, 1), 16.0f);  // Bot centroid X at slot 16
        EXPECT_EQ(VectorTitle(1, 7020), "Plate Top X Norm Stress");
        EXPECT_FLOAT_EQ(Value(1, 7433, 1), 142.0f);  // Bot centroid Equiv at slot 142
        EXPECT_FLOAT_EQ(Value(1, 7206, 2), 0.0f);
        EXPECT_TRUE(std::isnan(Value(1, 7420, 2)));  // beyond the record's 10 values
        EXPECT_FLOAT_EQ(Value(1, 7223, 3), 3.0f);    // routine 2: XY at 3
        EXPECT_FLOAT_EQ(Value(1, 7222, 3), 2.0f);
        EXPECT_FLOAT_EQ(Value(1, 7223, 4), 2.0f);  // routine 42: XY at 2
        EXPECT_FLOAT_EQ(Value(1, 7222, 4), 3.0f);
        EXPECT_FLOAT_EQ(Value(1, 60010, 6), 0.0f);
        EXPECT_FLOAT_EQ(Value(1, 60057, 6), 113.0f);
        EXPECT_FLOAT_EQ(Value(1, 71410, 6), 54.0f);              // corner 8 X at 12 + 42
        EXPECT_FLOAT_EQ(Value(1, 7420 + 200 * 16, 7), 1270.0f);  // ply 16 at slot 80 * 16 - 10
        EXPECT_FALSE(Out_VectorExists(1, 7420 + 200 * 17));
        EXPECT_FLOAT_EQ(Value(1, 3183, 8), 2.0f);
        EXPECT_FLOAT_EQ(Value(1, 2, 1), 1.0f);  // the block after the elements is read
        EXPECT_EQ(LinesWith("Reading PLATE Element STRESSES, Case 1."), 1);
        EXPECT_EQ(LinesWith("Reading SOLID Element STRESSES, Case 1."), 1);
        TearDown();
        SetUp();
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));
    }
}

TEST_F(Ans44Test, RefusalsAndDamagedFiles)
{
    // Not a postprocessing file.
    F::Write(dir + "/two.dat", "   2 something\n", 15);
    uint8_t confirmed = 1;
    EXPECT_EQ(Ans_ReadResults44(&confirmed, (dir + "/two.dat").c_str()), 0);
    EXPECT_EQ(LinesWith("is not a valid ANSYS postprocessing file."), 1);
    EXPECT_EQ(Ans_ReadResults44(&confirmed, (dir + "/missing.dat").c_str()), -1);

    struct Case {
        const char* name;
        bool internal;
        void (*change)(F&);
        const char* message;
        int32_t sets;
    };
    const Case cases[] = {
        {"count mismatch", true, [](F& f) { f.records[0].ints.pop_back(); },
         "File Read Error. Expecting 100 words, found 99 words of output.", 0},
        {"count mismatch, text", false, [](F& f) { f.records[1].reals.pop_back(); },
         "File Read Error. Expecting 200 words, found 198 words of output.", 0},
        {"over-long record", true, [](F& f) { f.records.back().lengthOverride = 3001; },
         "File Read Error. Expecting 3000 words, found 3001 words of output.", 2},
        {"no last-block mark", true, [](F& f) { f.lastMarker = false; }, "", 2},
        {"unknown block", true, [](F& f) { f.Block(9, 0, 0, 0, 3, 1, 0.0); },
         "Unknown Record Type 9 when reading file. Unable to read file.", 2},
        {"seven values a node", false,
         [](F& f) {
             f.Displacements(3, 1, 3.0, {{1, 2, 3, 4, 5, 6, 7}}, 7);
         },
         "Output contains 7 displacements at each Node. Only up to 6 are supported.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PutNodes(3);
        F f = Static();
        c.change(f);
        Read44(f, c.internal);
        if (c.message[0] != '\0') {
            EXPECT_EQ(LinesWith(c.message), 1);
        }
        EXPECT_EQ(Count(DBT_OUTPUT_SET), c.sets);
        EXPECT_EQ(LinesWith("Beginning Cleanup"), c.sets);
        EXPECT_EQ(Count(DBT_NODE), 3);
    }
}

// A text file whose lines are shorter than their fields reads the missing fields as 0.
TEST_F(Ans44Test, ShortTextLines)
{
    PutNodes(2);
    F f;
    f.Header(0, 2, 3, 0);
    f.Displacements(1, 1, 1.0, {{1, 2, 3}, {4, 5, 6}}, 3);
    std::string text = f.Text();
    const size_t at = text.rfind(" 6.00000E+00");
    ASSERT_NE(at, std::string::npos);
    text.erase(at + 5, 7);  // the last field cut to " 6.00"
    const size_t fourAt = text.rfind(" 4.00000E+00");
    text.insert(fourAt, "\n");  // a record split into a short line and a line without its fields
    F::Write(dir + "/short.dat", text.data(), text.size());
    uint8_t confirmed = 1;
    Ans_ReadResults44(&confirmed, (dir + "/short.dat").c_str());
    EXPECT_EQ(Count(DBT_NODE), 2);
    EXPECT_FLOAT_EQ(Value(1, 2, 1), 1.0f);
}

}  // namespace

namespace {

// Good files of both readers with bytes changed at random (a fixed seed): every read ends, the
// model's nodes and elements stay.
TEST_F(Ans44Test, ChangedBytesNeverHarmTheModel)
{
    Ans5Fixture five = File(2, {1, 2, 3, 20});
    five.elementIds = {1};
    five.elementTypes = {1};
    five.routines = {{1, 45}};
    five.sets.push_back(S(1, 1, 1.0));
    five.sets.back().nodal = Rows(2, 4, 1.0);
    five.sets.back().reactionEntries = {1, 6};
    five.sets.back().reactionValues = {1, 2};
    five.sets.back().elements = {{Ans5Fixture::ElementResult{3, std::vector<double>(88, 1.0)},
                                  Ans5Fixture::ElementResult{5, std::vector<double>(24, 2.0)}}};
    const F four = Static();
    uint32_t state = 12345;
    auto next = [&state]() {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (int32_t form = 0; form < 3; form++) {
        std::string bytes;
        if (form == 0) {
            five.Build();
            ASSERT_TRUE(five.Save(dir + "/seed"));
        } else if (form == 1) {
            ASSERT_TRUE(four.SaveInternal(dir + "/seed"));
        } else {
            ASSERT_TRUE(four.SaveText(dir + "/seed"));
        }
        std::ifstream in(dir + "/seed", std::ios::binary);
        bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (int32_t round = 0; round < 60; round++) {
            TearDown();
            SetUp();
            PutNodes(3);
            PutElement(1, ELEM_SOLID, TOPO_BRICK8, {});
            std::string changed = bytes;
            const int32_t edits = 1 + (int32_t)(next() % 8);
            for (int32_t e = 0; e < edits; e++) {
                const size_t at = (form == 1 ? 4 : 0) + next() % (changed.size() - (form == 1 ? 4 : 0));
                changed[at] = (char)(next() & 0xff);
            }
            const std::string path = dir + "/changed";
            F::Write(path, changed.data(), changed.size());
            if (form == 0) {
                Ans_ReadResults(true, path.c_str());
            } else {
                uint8_t confirmed = 1;
                Ans_ReadResults44(&confirmed, path.c_str());
            }
            EXPECT_EQ(Count(DBT_NODE), 3);
            EXPECT_EQ(Count(DBT_ELEMENT), 1);
        }
    }
}

}  // namespace
