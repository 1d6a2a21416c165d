// The ANSYS, ABAQUS and MARC results reads save the same model file whether the pages they create stay
// in the cache within the read's budget or go to the scratch file as the cache fills: a cache far
// smaller than the results and a budget the results exceed, over nodes and bricks as a mesh has
// them, with nodal values, reactions on some nodes and element stresses in several sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/lists/entity_store.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "interfaces/abaqus/abq_fil_reader.h"
#include "interfaces/ansys/ans_res_reader.h"
#include "interfaces/marc/marc_results.h"
#include "tests/support/abq_fil_writer.h"
#include "tests/support/ans5_fixture.h"
#include "tests/support/saved_streams.h"
#include "tests/support/scratch_model.h"

namespace {

// The sizes keep the brick formula below in range: 900 bricks starting three nodes apart end at
// node 2705, inside the 3000.
constexpr int32_t BUDGET_NODES = 3000, ELEMENTS = 900, SETS = 3;

class ResultsBudgetSavedTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("budgetsaved", 4000); }
    void TearDown() override
    {
        // A failed ASSERT in the first pass would leave the budget switched off, and preset
        // answers outlive a test too, so both are put back here for whatever runs next.
        Db_SetReadBudgetEnabled(true);
        Ans_ReadResultsReset();
        Ans_ResResetAnswers();
        Abq_FilResetAnswers();
        CloseScratchModel();
    }
};

// The ASSERTs return from this helper only, so a caller has to wrap it in ASSERT_NO_FATAL_FAILURE
// to stop as well.
void PutNodesAndBricks()
{
    for (int32_t id = 1; id <= BUDGET_NODES; id++) {
        NodeRecord n;
        Ent_InitRecord(DBT_NODE, &n);
        n.x = id;
        ASSERT_TRUE(Db_Write(id, &n));
    }
    for (int32_t id = 1; id <= ELEMENTS; id++) {
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_SOLID;
        e.topology = TOPO_BRICK8;
        // Neighbouring bricks share five nodes: brick 1 takes nodes 1 to 8, brick 2 nodes 4 to 11.
        // The modulus caps the last corner at 2999 should ELEMENTS grow. The MARC file repeats
        // this formula and has to change with it.
        for (int32_t i = 0; i < 8; i++) e.node[i] = (id - 1) * 3 % (BUDGET_NODES - 8) + 1 + i;
        ASSERT_TRUE(Db_Write(id, &e));
    }
}

bool WriteAnsysFile(const std::string& path)
{
    Ans5Fixture f;
    f.release = "5.5 ";
    for (int32_t n = 1; n <= BUDGET_NODES; n++) f.nodeIds.push_back(n);
    for (int32_t e = 1; e <= ELEMENTS; e++) f.elementIds.push_back(e);
    f.elementTypes.assign(ELEMENTS, 1);
    f.routines = {{1, 45}};
    f.sets.resize(SETS);
    for (int32_t k = 0; k < SETS; k++) {
        Ans5Fixture::Set& s = f.sets[(size_t)k];
        s.step = k + 1;
        s.value = k + 1;
        for (int32_t n = 1; n <= BUDGET_NODES; n++) s.nodal.push_back({0.001 * n, 0.5 * k, -0.25 * n});
        for (int32_t n = 1; n <= BUDGET_NODES; n += 10) {
            // Entries count from 1 with three per node, so node 1 gives entry 1 and node 11 entry
            // 31. Every tenth node has a reaction, 300 in a set.
            s.reactionEntries.push_back((n - 1) * 3 + 1);
            s.reactionValues.push_back(1.0 * n);
        }
        for (int32_t e = 0; e < ELEMENTS; e++) {
            std::vector<double> v(88);
            // Values run from -50.5 to 49.5 and differ by element, position and set: e = 1, i = 2,
            // k = 1 gives 34 - 50.5 = -16.5. Halves are exact in binary, so no rounding enters the
            // comparison.
            for (int32_t i = 0; i < 88; i++) v[(size_t)i] = (e * 7 + i * 13 + k) % 101 - 50.5;
            s.elements.push_back({Ans5Fixture::ElementResult{3, v}});
        }
    }
    return f.Save(path);
}

// A MARC post file of the same mesh: each brick one point of six stresses, three displacements
// a node, increments of them.
bool WriteMarcFile(const std::string& path, int32_t increments)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    auto ints = [&](std::initializer_list<int32_t> w) {
        for (int32_t v : w) std::fwrite(&v, 4, 1, f);
    };
    const std::string heading = std::string("budget") + std::string(64, ' ');
    // Each character fills a word of its own, padded with three spaces: 'b' becomes 0x20202062.
    // The cast to uint8_t keeps a negative char from overwriting the padding. The 70 characters
    // thus take 280 bytes, as long as the title of each increment.
    for (char c : heading) ints({0x20202000 | (uint8_t)c});
    ints({6, BUDGET_NODES, ELEMENTS, 3, 1, 0, 1, 0, 3, 8, 1, 0, 0, 7, 0, 0, 0, 0});
    for (int32_t k = 0; k < 12 + 3; k++) ints({0});
    // Six codes, matching the six floats written per element in each increment.
    for (int32_t code = 311; code <= 316; code++) {
        ints({code});
        for (int32_t k = 0; k < 24; k++) ints({0});
    }
    for (int32_t id = 1; id <= ELEMENTS; id++) {
        ints({id, 117, 8});
        for (int32_t i = 0; i < 8; i++) ints({(id - 1) * 3 % (BUDGET_NODES - 8) + 1 + i});
    }
    for (int32_t n = 1; n <= BUDGET_NODES; n++) {
        const float xyz[3] = {(float)n, 0.0f, 0.0f};
        ints({n});
        std::fwrite(xyz, 4, 3, f);
    }
    for (int32_t n = 0; n < BUDGET_NODES; n++) ints({3});
    for (int32_t inc = 0; inc < increments; inc++) {
        std::fwrite("****", 1, 4, f);
        const std::string title(280, ' ');
        std::fwrite(title.data(), 1, 280, f);
        ints({0, inc + 1, 0, 111, 3, 0});
        const float reals[2] = {(float)(inc + 1), 0.0f};
        std::fwrite(reals, 4, 2, f);
        ints({0, 0, 0, 0});
        // Element by element, six floats each, 5400 in all. With i = 10 and inc = 2 the value is
        // 144 % 101 - 50.5 = -7.5.
        for (int32_t i = 0; i < ELEMENTS * 6; i++) {
            const float v = (float)((i * 13 + inc * 7) % 101) - 50.5f;
            std::fwrite(&v, 4, 1, f);
        }
        for (int32_t i = 0; i < BUDGET_NODES * 3; i++) {
            const float v = 0.001f * (float)i - (float)inc;
            std::fwrite(&v, 4, 1, f);
        }
    }
    return std::fclose(f) == 0;
}

// One increment holds 5400 stresses and 9000 displacements, against 79200 element values and 9000
// nodal ones in an ANSYS set.
constexpr int32_t MARC_INCREMENTS = 16;  // its sets are smaller: more of them pass the budget

}  // namespace

TEST_F(ResultsBudgetSavedTest, AReadSavesTheSameModelFileWithItsBudgetOrWithout)
{
    const struct {
        const char* reader;
        std::function<bool(const std::string&)> write;
        std::function<bool(const std::string&)> read;
        int32_t sets;
    } readers[] = {
        {"ANSYS", WriteAnsysFile, [](const std::string& p) { return Ans_ReadResults(true, p.c_str()); }, SETS},
        {"ABAQUS", [](const std::string& p) { return AbqFil_WriteIncrements(p, BUDGET_NODES, SETS, ELEMENTS); },
         [](const std::string& p) { return Abq_ReadResults(true, p.c_str(), false); }, SETS},
        {"MARC", [](const std::string& p) { return WriteMarcFile(p, MARC_INCREMENTS); },
         [](const std::string& p) { return Marc_ReadResults(nullptr, p.c_str(), false); }, MARC_INCREMENTS},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader);
        const std::string results = dir + "/results." + r.reader;
        ASSERT_TRUE(r.write(results));
        std::vector<uint8_t> saved[2][3];
        // Pass 0 reads with the budget off, pass 1 with it on; everything else is set up alike, so
        // a difference in the saved streams comes from the budget.
        for (int32_t pass = 0; pass < 2; pass++) {
            Db_SetReadBudgetEnabled(pass == 1);
            const std::string model = dir + "/" + r.reader + std::to_string(pass) + ".mod";
            ModelDirect_Reset();
            Ans_ReadResultsReset();
            Ans_ResResetAnswers();
            // Both passes need the same answer to the readers' questions, preset after the reset
            // so that it isn't cleared again.
            Ans_ResPresetDefaultAnswer(1);
            Abq_FilResetAnswers();
            Abq_FilPresetDefaultAnswer(1);
            Db_RegisterAllRecordSizes();
            DbCacheSettings s;
            s.maxCachePages = 40;
            // The budget is an eighth of the physical memory stated here, in pages of 4096 bytes.
            s.physicalMemory = 8ull * 260 * 4096;  // a budget of 260 pages
            ASSERT_TRUE(ModelDirect_Create(model.c_str(), &s));
            ASSERT_NO_FATAL_FAILURE(PutNodesAndBricks());
            ASSERT_TRUE(r.read(results));
            EXPECT_EQ(Db_Header()->recordCount[DBT_OUTPUT_SET], r.sets);
            // Guards the test itself: with fewer pages the budget would never run out and the two
            // passes would prove little.
            EXPECT_GT(Db_PageCount(), 300);  // past the budget
            EXPECT_EQ(Db_Audit(), 0);
            // The model is closed with saving before its file is read back for the comparison.
            ASSERT_TRUE(ModelDirect_Close(true));
            ASSERT_NO_FATAL_FAILURE(SavedStream_Comparable(model, saved[pass]));
        }
        SavedStream_ExpectSame(saved[0], saved[1]);
    }
    // The loop leaves its last model closed, so a fresh one is created, with default cache
    // settings, before TearDown calls CloseScratchModel.
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
}
