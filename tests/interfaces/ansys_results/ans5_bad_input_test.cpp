// Hostile and damaged revision 5 files: each ends with its message or quietly, keeps what was
// stored before, runs the clean-up, and never changes the model's nodes and elements.
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/interfaces/ansys_results/ans_res_fixture.h"

namespace {

// Starts from one good two-set file, damages a copy through the fixture's override fields or by
// cutting its bytes, and reads it against a small matching model. Good builds the file and Model
// stores the nodes and element it refers to, so a difference in the outcome comes from the damage.
// Tests that loop over cases call TearDown and SetUp before each one, because sets and messages
// left by an earlier case would spoil the counts.
class AnsResBadTest : public AnsResTest {
protected:
    // Two static sets over two nodes, one brick.
    Ans5Fixture Good()
    {
        Ans5Fixture f = File(2);
        f.elementIds = {1};
        f.elementTypes = {1};
        f.routines = {{1, 45}};
        // The step number also scales the nodal rows: node 1 has X = 11 in set 1 and 22 in set 2,
        // so a value shows which set it came from.
        for (int32_t step = 1; step <= 2; step++) {
            f.sets.push_back(S(step, 1, step));
            f.sets.back().nodal = Rows(2, 3, step);
            f.sets.back().elements = {{Ans5Fixture::ElementResult{4, {1.0, 2.0}}}};
        }
        return f;
    }
    void Model()
    {
        PutNodes(2);
        PutElement(1, ELEM_SOLID, TOPO_BRICK8, {1, 2});
    }
};

TEST_F(AnsResBadTest, RefusedHeadersAndTables)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(Ans5Fixture&);
        const char* message;  // "" for a quiet end
        // Serves both as the number of output sets and as the number of clean-up lines expected.
        int32_t sets;
    };
    // Damage to the file's headers or tables leaves 0 sets. Where only the second set is damaged,
    // the first has already been stored and 1 remains.
    const Case cases[] = {
        {"format 0", [](Ans5Fixture& f) { f.fileFormat = 0; }, "File is not in valid ANSYS External Format.", 0},
        {"header count", [](Ans5Fixture& f) { f.headerCount = 99; },
         "File Read Error. Expecting 100 words, found 99 words of output.", 0},
        {"results count", [](Ans5Fixture& f) { f.resultsCount = 41; },
         "File Read Error. Expecting 40 words, found 41 words of output.", 0},
        {"record of 12009 bytes", [](Ans5Fixture& f) { f.typeLengthOverride = 12009; },
         "Unable to read from file. Internal buffers are not large enough.", 0},
        {"negative length", [](Ans5Fixture& f) { f.firstLengthOverride = 0x80000000LL; }, "", 0},
        {"zero length", [](Ans5Fixture& f) { f.firstLengthOverride = 0; }, "", 0},
        {"30 DOFs", [](Ans5Fixture& f) { f.dofsOverride = 30; }, "File has 30 DOFs per node.", 0},
        {"index past the end", [](Ans5Fixture& f) { f.indexPositionOverride = 0x7fffff00; }, "lies outside the file",
         0},
        {"nodes beyond the file", [](Ans5Fixture& f) { f.nodesOverride = 0x7fffffff; },
         "Unable to read from file. Internal buffers are not large enough.", 0},
        {"base above 4 G words in a small file",
         [](Ans5Fixture& f) {
             f.release = "5.5 ";
             f.sets[1].base = 5ULL << 32;
             // Leaves the set's data unwritten, so the file stays small while its base points far
             // past the end.
             f.sets[1].writeData = false;
         },
         "lies outside the file", 1},
        {"set header count", [](Ans5Fixture& f) { f.sets[1].headerCount = 7; },
         "File Read Error. Expecting 100 words, found 7 words of output.", 1},
        {"type missing from the index",
         [](Ans5Fixture& f) {
             f.elementIds = {1, 2};
             f.elementTypes = {1, 3};
             f.routines = {{1, 45}, {2, 92}};
             f.missingTypes = {3};
             // Each set needs one result list per element, so the added element 2 gets an empty
             // one.
             for (auto& s : f.sets) s.elements.push_back({});
         },
         "Element type 3 of Element 2 is not in the element type index.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Model();
        Ans5Fixture f = Good();
        c.change(f);
        Read(f);
        // A quiet case has no text to look for; only the counts below judge it.
        if (c.message[0] != '\0') {
            EXPECT_EQ(LinesWith(c.message), 1);
        }
        EXPECT_EQ(Count(DBT_OUTPUT_SET), c.sets);
        EXPECT_EQ(LinesWith("Beginning Cleanup"), c.sets);
        EXPECT_EQ(Count(DBT_NODE), 2);
        EXPECT_EQ(Count(DBT_ELEMENT), 1);
    }
}

// A type record of exactly 12008 bytes is read.
TEST_F(AnsResBadTest, RecordOfTheLongestLength)
{
    Model();
    Ans5Fixture f = Good();
    // The accepted side of the limit; the table above refuses a record one byte longer, 12009.
    f.typeRecordLength = 3001;
    Read(f);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 2);
    // The 2.0 is the second value of the element record from Good, so results behind the long
    // record are still found.
    EXPECT_FLOAT_EQ(Value(2, 80000, 1), 2.0f);
}

// Elements of the file that the model lacks: one line each and one question; No reads nothing.
TEST_F(AnsResBadTest, ElementsMissingFromTheModel)
{
    for (int32_t answer : {0, 1}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        Model();
        Ans_ResPresetAnswer(24604, answer);
        Ans5Fixture f = Good();
        f.elementIds = {1, 7, 8};
        f.elementTypes = {1, 1, 1};
        for (auto& s : f.sets) s.elements = {s.elements[0], {}, {}};
        Read(f);
        // Expected once for either answer, although two sets carry results for the element.
        EXPECT_EQ(LinesWith("Element 7 Does Not Exist."), 1);
        EXPECT_EQ(LinesWith("Element 8 Does Not Exist."), 1);
        EXPECT_EQ(Count(DBT_OUTPUT_SET), answer == 1 ? 2 : 0);
    }
}

// Every cut of a good file reads without harm: the sets before the cut keep their values.
TEST_F(AnsResBadTest, TruncatedFiles)
{
    Ans5Fixture f = Good();
    const std::string full = Save(f, "full.rst");
    std::ifstream in(full, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int32_t withSets = 0;
    // The odd step makes cuts fall at every offset within a 4-byte word: 0, 13, 26 and 39 leave
    // remainders 0, 1, 2 and 3. The first cut is an empty file.
    for (size_t n = 0; n < bytes.size(); n += 13) {
        TearDown();
        SetUp();
        Model();
        const std::string cut = dir + "/cut.rst";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the read.
        std::ofstream(cut, std::ios::binary).write(bytes.data(), (std::streamsize)n);
        Ans_ReadResults(true, cut.c_str());
        EXPECT_EQ(Count(DBT_NODE), 2);
        if (Count(DBT_OUTPUT_SET) > 0) {
            withSets++;
            const float v = Value(1, 2, 1);  // cut inside the node's row: no value, never garbage
            EXPECT_TRUE(std::isnan(v) || v == 11.0f) << v;
        }
    }
    // Without this, the test would pass even if no cut ever stored a set and the value check never
    // ran.
    EXPECT_GT(withSets, 0);
}

}  // namespace
