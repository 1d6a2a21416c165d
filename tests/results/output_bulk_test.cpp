// The output store's bulk path against its single writes: the same values records byte for byte
// from a results file read both ways, sorted writes with the header counts of single writes, and
// a batch whose values every search and read of the database sees before they reach the pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/settings.h"
#include "core/records/node_record.h"
#include "results/output_bulk.h"
#include "results/output_cleanup.h"
#include "results/output_csv.h"
#include "results/output_facts.h"
#include "results/output_store.h"
#include "results/output_sums.h"
#include "tests/results/out_both_ways.h"
#include "tests/results/out_fixture.h"

namespace {

std::vector<std::pair<int32_t, uint32_t>> RawValues(int32_t dataSet) { return OutBoth_RawValues(dataSet); }

class OutputBulkTest : public OutTest {
protected:
    void TearDown() override
    {
        Out_SetBulkEnabled(true);
        OutTest::TearDown();
    }
    int32_t ReadCsv(const std::string& path)
    {
        const OutCsvReadOptions o{true, true, false, false, DBT_ELEMENT, OUT_CSV_FIRST_VECTOR};
        int32_t set = 0;
        EXPECT_TRUE(Out_ReadCsvFile(path.c_str(), &o, &set));
        return set;
    }
};

TEST_F(OutputBulkTest, AResultsFileReadBothWaysStoresTheSameRecords)
{
    // Rows out of order, an ID given twice (the last row wins), gaps across several pages, and
    // values that are not plain: a negative zero, a denormal, large magnitudes.
    std::string text = "ID,\"A\",\"B\",\"C\"\n";
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= 2600; i++) ids.push_back((i * 7919) % 5003 + 1);
    ids.push_back(ids[10]);
    ids.push_back(99999999);
    char row[160];
    for (size_t k = 0; k < ids.size(); k++) {
        const double a = k == 3 ? -0.0 : (double)ids[k] * 0.125 - 300.0;
        const double b = k == 4 ? 1e-42 : 1.0e30 / (double)(k + 1);
        snprintf(row, sizeof row, "%d,%.17g,%.17g,%d\n", ids[k], a, b, (int)k);
        text += row;
    }
    const std::string path = dir + "/table.csv";
    std::ofstream(path, std::ios::binary) << text;

    Out_SetBulkEnabled(false);
    const int32_t single = ReadCsv(path);
    Out_SetBulkEnabled(true);
    const int32_t bulk = ReadCsv(path);
    ASSERT_NE(single, 0);
    ASSERT_NE(bulk, 0);
    ASSERT_NE(single, bulk);
    int32_t vectors = 0;
    for (int32_t v = Out_FirstVectorFrom(single, 1); !Id_IsNone(v); v = Out_FirstVectorFrom(single, v + 1)) {
        OutputVectorRecord a = Vector(single, v), b = Vector(bulk, v);
        const std::vector<std::pair<int32_t, uint32_t>> ra = RawValues(a.dataSet), rb = RawValues(b.dataSet);
        EXPECT_EQ(ra.size(), ids.size() - 1) << "vector " << v;
        EXPECT_EQ(ra, rb) << "vector " << v;
        // The ranges come from the same records.
        a.dataSet = b.dataSet = 0;
        EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << "vector " << v;
        vectors++;
    }
    EXPECT_EQ(vectors, 3);
}

// IDs first .. last.
std::vector<int32_t> IdRange(int32_t first, int32_t last)
{
    std::vector<int32_t> ids;
    for (int32_t id = first; id <= last; id++) ids.push_back(id);
    return ids;
}

TEST_F(OutputBulkTest, SortedWritesLeaveWhatSingleWritesInIdOrderLeave)
{
    struct Case {
        const char* what;
        std::vector<int32_t> existing, written;
    };
    // A run of consecutive IDs across use-bit words and pages, over some records that exist.
    const int32_t rpp = Db_RecordsPerPage(DBT_NODE);
    std::vector<int32_t> run = IdRange(5, 2 * rpp + 3);
    run.push_back(2 * rpp + 40);
    const Case cases[] = {
        {"a run over existing records", {15, 16, 17, 31, rpp, rpp + 1, 2 * rpp + 3}, run},
        {"into an empty type", {}, {1, 2, 3, 900, 901, 5000}},
        {"over and between existing records", {2, 3, 7, 2000}, {1, 2, 3, 4, 7, 1999, 2001}},
        {"only existing records", {5, 6, 7}, {5, 7}},
        {"up to the highest ID", {1}, {2, 99999998, 99999999}},
    };
    for (const Case& c : cases) {
        NodeRecord n;
        memset(&n, 0, sizeof n);
        ModelHeader before;
        ModelHeader single;
        std::vector<std::vector<uint8_t>> records[2];
        for (int pass = 0; pass < 2; pass++) {
            Db_DeleteSet(DBT_NODE, SET_MAIN);
            Db_Header()->nextFreeId[DBT_NODE] = 1;
            for (int32_t id : c.existing) {
                n.x = -id;
                ASSERT_TRUE(Db_Write(id, &n));
            }
            // The node counts start alike in both passes (the rest of the header is the database's).
            ModelHeader* h = Db_Header();
            if (pass == 0) before = *h;
            h->recordCount[DBT_NODE] = before.recordCount[DBT_NODE];
            h->highestId[DBT_NODE] = before.highestId[DBT_NODE];
            h->lowestId[DBT_NODE] = before.lowestId[DBT_NODE];
            h->nextFreeId[DBT_NODE] = before.nextFreeId[DBT_NODE];
            std::vector<NodeRecord> recs;
            for (int32_t id : c.written) {
                n.x = id;
                recs.push_back(n);
            }
            if (pass == 0) {
                for (size_t k = 0; k < recs.size(); k++) ASSERT_TRUE(Db_Write(c.written[k], &recs[k]));
                single = *Db_Header();
            } else {
                ASSERT_TRUE(Db_WriteSorted(DBT_NODE, SET_MAIN, (int32_t)recs.size(), c.written.data(), recs.data(),
                                           (int32_t)sizeof(NodeRecord), 0));
            }
            for (int32_t id : Db_Ids(DBT_NODE)) {
                std::vector<uint8_t> r(sizeof(NodeRecord));
                ASSERT_TRUE(Db_ReadBytes(DBT_NODE, id, r.data(), 0));
                records[pass].push_back(r);
            }
        }
        const ModelHeader* h = Db_Header();
        EXPECT_EQ(records[0], records[1]) << c.what;
        EXPECT_EQ(h->recordCount[DBT_NODE], single.recordCount[DBT_NODE]) << c.what;
        EXPECT_EQ(h->highestId[DBT_NODE], single.highestId[DBT_NODE]) << c.what;
        EXPECT_EQ(h->lowestId[DBT_NODE], single.lowestId[DBT_NODE]) << c.what;
        EXPECT_EQ(h->nextFreeId[DBT_NODE], single.nextFreeId[DBT_NODE]) << c.what;
    }
    // IDs out of order or out of range are refused before anything is written.
    const int32_t bad[][2] = {{3, 2}, {4, 4}, {0, 1}, {5, 100000000}};
    for (const auto& b : bad) {
        float v[2] = {1, 2};
        EXPECT_FALSE(Db_WriteSorted(DBT_OUTPUT_DATA, 77, 2, b, v, 4, 0));
        EXPECT_TRUE(RawValues(77).empty());
    }
}

// The range of a vector as Out_FinishVector sets it; walk forces the walk of its pages (any other
// change to the values makes the store forget what it knew of them).
OutputVectorRecord FinishedRange(int32_t set, int32_t vectorId, bool walk)
{
    OutputVectorRecord r = OutTest::Vector(set, vectorId);
    if (walk) Db_Delete(DBT_OUTPUT_DATA, 1, 99999998);  // no such record: only the change stamp moves
    EXPECT_TRUE(Out_FinishVector(set, vectorId, false, &r));
    return r;
}

TEST_F(OutputBulkTest, TheRangeOfValuesTheStoreWroteIsTheOneTheirWalkFinds)
{
    // Pieces of one vector in the order written: after, before and over the values there, equal
    // extremes at several IDs (the lowest ID is kept), a negative zero tied with a zero, NaN.
    const float nan = std::nanf("");
    struct Piece {
        std::vector<int32_t> ids;
        std::vector<float> values;
    };
    const struct {
        const char* what;
        std::vector<Piece> pieces;
    } cases[] = {
        {"one piece", {{{3, 4, 9}, {2.0f, -1.0f, 5.0f}}}},
        {"a piece after the values", {{{10, 11}, {1.0f, 7.0f}}, {{40, 41, 42}, {7.0f, -3.0f, -3.0f}}}},
        {"a piece before the values", {{{40, 41}, {7.0f, -3.0f}}, {{10, 11, 12}, {-3.0f, 7.0f, 0.5f}}}},
        {"a piece over the values", {{{10, 20, 30}, {1.0f, 2.0f, 3.0f}}, {{20, 25}, {9.0f, -9.0f}}}},
        {"zeros of both signs", {{{5, 6}, {0.0f, 1.0f}}, {{1, 2}, {-0.0f, 1.0f}}, {{8}, {-0.0f}}}},
        {"not a number among them", {{{1, 2, 3}, {nan, 4.0f, nan}}, {{7, 8}, {nan, -4.0f}}}},
        {"only not a number", {{{1, 2}, {nan, nan}}}},
        {"no values", {}},
    };
    // The range of one piece as a walk of it finds it: what a reader that ranges its values hands over.
    auto rangeOf = [](const Piece& p) {
        OutValueRange r{false, 0.0f, 0.0f, 0, 0};
        for (size_t k = 0; k < p.ids.size(); k++) {
            const float v = p.values[k];
            if (std::isnan(v)) continue;
            if (!r.any || v > r.maxValue) {
                r.maxValue = v;
                r.maxId = p.ids[k];
            }
            if (!r.any || v < r.minValue) {
                r.minValue = v;
                r.minId = p.ids[k];
            }
            r.any = true;
        }
        return r;
    };
    // Each case written by the store alone, with each piece's range handed over, and so in a batch
    // that gathers the pieces (out of order, their ranges no longer describe the walk).
    enum Way { PLAIN, RANGED, RANGED_IN_BATCH };
    for (const auto& c : cases)
        for (Way way : {PLAIN, RANGED, RANGED_IN_BATCH}) {
            const int32_t set = Out_CreateSet(0, 1, 0, "s");
            const int32_t ds = Out_FindOrCreateVector(set, 2, 1, "v");
            ASSERT_NE(ds, 0) << c.what;
            {
                OutBulkScope bulk;
                if (way != RANGED_IN_BATCH) bulk.End();
                for (const Piece& p : c.pieces) {
                    const int32_t n = (int32_t)p.ids.size();
                    const OutValueRange r = rangeOf(p);
                    if (way == PLAIN) ASSERT_TRUE(Out_PutVectorValues(ds, n, p.ids.data(), p.values.data())) << c.what;
                    else if (way == RANGED) ASSERT_TRUE(Out_PutVectorValues(ds, n, p.ids.data(), p.values.data(), &r));
                    else ASSERT_TRUE(Out_PutRangedIdValuePairs(n, ds, p.ids.data(), p.values.data(), r));
                }
            }
            OutputVectorRecord known = FinishedRange(set, 2, false), walked = FinishedRange(set, 2, true);
            EXPECT_EQ(memcmp(&known, &walked, sizeof known), 0) << c.what << " way " << way;
            EXPECT_EQ(Out_FirstValueId(ds), Db_NextId(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_AFTER, ds, 1, 1)) << c.what;
        }
    // Values a batch gathered and values written around it: the same range either way.
    const int32_t set = Out_CreateSet(0, 1, 0, "s");
    const int32_t ds = Out_FindOrCreateVector(set, 2, 1, "v");
    {
        OutBulkScope bulk;
        std::vector<int32_t> ids = IdRange(1, 3000);
        std::vector<float> values;
        for (int32_t id : ids) values.push_back((float)((id * 37) % 101) - 50.0f);
        ASSERT_TRUE(Out_PutIdValuePairs((int32_t)ids.size(), ds, ids.data(), values.data()));
        const double more[3] = {60.0, -70.0, 60.0};
        ASSERT_TRUE(Out_PutValueRange(3, 5000, ds, more));
        OutputVectorRecord known = FinishedRange(set, 2, false);
        EXPECT_EQ(known.maxValue, 60.0f);
        EXPECT_EQ(known.maxId, 5000);
        EXPECT_EQ(known.minId, 5001);
    }
    // A value written past the store is in the range, though the store did not see it.
    const OutputDataRecord high{1000.0f};
    ASSERT_TRUE(Db_WriteBytes(DBT_OUTPUT_DATA, 77, &high, 0, ds));
    const OutputVectorRecord after = FinishedRange(set, 2, false);
    EXPECT_EQ(after.maxValue, 1000.0f);
    EXPECT_EQ(after.maxId, 77);
}

TEST_F(OutputBulkTest, ACleanUpDerivesTheSameRecordsFromWhatTheStoreHoldsAsFromThePages)
{
    // Nodes and solid elements with gaps; translations, plate stresses at the nodes and solid
    // stresses at the elements, some entities without a component, values that are not plain
    // (NaN, a negative zero, beyond the float range once squared). Read through the batch the
    // clean-up derives from the values the store holds; read value by value, from the pages.
    std::vector<int32_t> nodes, elements;
    for (int32_t id = 1; id <= 3000; id++)
        if (id % 97 != 0) nodes.push_back(id);
    for (int32_t id = 1; id <= 2500; id++)
        if (id % 89 != 5) elements.push_back(id);
    Make(DBT_NODE, nodes);
    Make(DBT_ELEMENT, elements);
    bool& principal = Core_Settings().ComputePrinStress;
    const bool wasPrincipal = principal;
    principal = true;
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (float)((int32_t)(seed >> 8) % 20001 - 10000) * 0.01f;
    };
    struct Vec {
        int32_t id;
        const std::vector<int32_t>* ids;
        int32_t outputType;
    };
    const Vec vecs[] = {{2, &nodes, 1},     {3, &nodes, 1},     {4, &nodes, 1},     {61, &nodes, 4},
                        {62, &nodes, 4},    {63, &nodes, 4},    {60010, &elements, 4}, {60011, &elements, 4},
                        {60012, &elements, 4}, {60013, &elements, 4}, {60014, &elements, 4}, {60015, &elements, 4}};
    int32_t sets[2] = {0, 0};
    for (int pass = 0; pass < 2; pass++) {
        seed = 12345;
        Out_SetBulkEnabled(pass == 1);
        sets[pass] = Out_CreateSet(1, 1, 0, "s");
        ASSERT_NE(sets[pass], 0);
        {
            OutBulkScope bulk;
            for (const Vec& v : vecs) {
                std::vector<int32_t> ids;
                std::vector<float> values;
                for (size_t k = 0; k < v.ids->size(); k++) {
                    const int32_t id = (*v.ids)[k];
                    if ((id + v.id) % 53 == 0) continue;  // no value of this component here
                    float x = next();
                    if (id == 17) x = std::nanf("");
                    if (id == 18) x = -0.0f;
                    if (id == 19 && v.id == 2) x = 3e38f;
                    ids.push_back(id);
                    values.push_back(x);
                }
                const int32_t ds = Out_FindOrCreateVector(sets[pass], v.id, v.outputType, "v");
                ASSERT_NE(ds, 0);
                ASSERT_TRUE(Out_PutIdValuePairs((int32_t)ids.size(), ds, ids.data(), values.data()));
            }
            ASSERT_TRUE(bulk.End());
        }
        ASSERT_TRUE(Out_RunCleanup(sets[pass], true, true, true));
    }
    principal = wasPrincipal;
    const auto single = OutBoth_SetRecords(sets[0]), bulk = OutBoth_SetRecords(sets[1]);
    ASSERT_EQ(single.size(), bulk.size());
    EXPECT_GT(single.size(), 20u);  // the magnitudes and the derived plate and solid vectors
    for (size_t k = 0; k < single.size(); k++) {
        const int32_t v = single[k].first.dataSet;
        EXPECT_EQ(memcmp(&single[k].first, &bulk[k].first, sizeof single[k].first), 0) << "vector " << v;
        EXPECT_FALSE(single[k].second.empty()) << "vector " << v;
        EXPECT_EQ(single[k].second, bulk[k].second) << "vector " << v;
    }
}

TEST_F(OutputBulkTest, SolidStressesHeldInPiecesDeriveWhatTheirPagesDerive)
{
    // The six stresses of 70,000 solid elements without a gap, held as pieces of uneven lengths
    // (the principal values read them where the store holds them, a batch of rows crossing from
    // one piece to the next), against the same values read from the pages. In the second case one
    // component lacks a value: its IDs have a gap, and the other components are copied out.
    MakeRange(DBT_ELEMENT, 1, 70000);
    bool& principal = Core_Settings().ComputePrinStress;
    const bool wasPrincipal = principal;
    principal = true;
    const int32_t pieces[] = {37, 30000, 1, 19962, 20000};
    for (const int32_t missing : {0, 30700}) {
        SCOPED_TRACE(missing);
        int32_t sets[2] = {0, 0};
        for (int pass = 0; pass < 2; pass++) {
            Out_SetBulkEnabled(pass == 1);
            sets[pass] = Out_CreateSet(1, 1, 0, "s");
            ASSERT_NE(sets[pass], 0);
            if (pass == 1) {
                Out_SetBulkFlushValues(20000);  // pieces written on their own: held pieces
                Out_BeginBulk();
            }
            for (int32_t c = 0; c < 6; c++) {
                const int32_t ds = Out_FindOrCreateVector(sets[pass], 60010 + c, 4, "v");
                ASSERT_NE(ds, 0);
                int32_t first = 1;
                for (const int32_t n : pieces) {
                    std::vector<int32_t> ids;
                    std::vector<float> values;
                    for (int32_t id = first; id < first + n; id++) {
                        if (c == 5 && id == missing) continue;
                        ids.push_back(id);
                        values.push_back((float)((id * (c + 3)) % 211) - 100.0f + 0.25f * (float)c);
                    }
                    first += n;
                    const OutValueRange range = OutFacts_RangeOf((int32_t)ids.size(), ids.data(), values.data());
                    ASSERT_TRUE(Out_PutRangedIdValuePairs((int32_t)ids.size(), ds, ids.data(), values.data(), range));
                }
            }
            if (pass == 1) {
                ASSERT_TRUE(Out_EndBulk());
                Out_SetBulkFlushValues(0);
            }
            ASSERT_TRUE(Out_RunCleanup(sets[pass], true, true, true));
        }
        Out_SetBulkEnabled(true);
        const auto single = OutBoth_SetRecords(sets[0]), held = OutBoth_SetRecords(sets[1]);
        ASSERT_EQ(single.size(), held.size());
        EXPECT_GE(single.size(), 12u);  // the stresses, three principal values, mean, max shear, von Mises
        for (size_t k = 0; k < single.size(); k++) {
            const int32_t v = single[k].first.dataSet;
            EXPECT_EQ(memcmp(&single[k].first, &held[k].first, sizeof single[k].first), 0) << "vector " << v;
            EXPECT_FALSE(single[k].second.empty()) << "vector " << v;
            EXPECT_EQ(single[k].second, held[k].second) << "vector " << v;
        }
    }
    principal = wasPrincipal;
}

TEST_F(OutputBulkTest, HeldValuesGivenUpWhilePinnedStayWhereTheirSpansPoint)
{
    // The spans of held values stay readable while pinned, whatever gives the values up (under the
    // sanitizers a freed piece would be seen), and the store no longer offers them.
    MakeRange(DBT_ELEMENT, 1, 900);
    Out_SetBulkFlushValues(300);
    Out_BeginBulk();
    const int32_t set = Out_CreateSet(1, 1, 0, "s");
    const int32_t ds = Out_FindOrCreateVector(set, 60010, 4, "v");
    ASSERT_NE(ds, 0);
    std::vector<float> expected;
    for (int32_t first = 1; first <= 900; first += 300) {
        std::vector<int32_t> ids;
        std::vector<float> values;
        for (int32_t id = first; id < first + 300; id++) ids.push_back(id), values.push_back(0.5f * (float)id);
        expected.insert(expected.end(), values.begin(), values.end());
        ASSERT_TRUE(Out_PutIdValuePairs((int32_t)ids.size(), ds, ids.data(), values.data()));
    }
    ASSERT_TRUE(Out_EndBulk());
    Out_SetBulkFlushValues(0);
    int32_t firstId = 0;
    std::vector<OutHeldSpan> spans;
    ASSERT_TRUE(Out_GetDenseVectorSpans(ds, &firstId, &spans));
    ASSERT_GT(spans.size(), 1u);
    Out_PinHeldValues(true);
    Out_PinHeldValues(true);
    Out_ReleaseAllHeldValues();
    Out_PinHeldValues(false);  // still pinned once
    std::vector<float> seen;
    for (const OutHeldSpan& sp : spans) seen.insert(seen.end(), sp.values, sp.values + sp.count);
    EXPECT_EQ(firstId, 1);
    EXPECT_EQ(seen, expected);
    std::vector<OutHeldSpan> again;
    EXPECT_FALSE(Out_GetDenseVectorSpans(ds, &firstId, &again));
    Out_PinHeldValues(false);
    std::vector<int32_t> ids;
    std::vector<float> values;
    ASSERT_TRUE(Out_GetVectorValues(ds, &ids, &values));  // from the pages
    EXPECT_EQ(values, expected);
}

TEST_F(OutputBulkTest, AValueBufferGivenUpIsKeptOnlyWhenTheStoreHoldsItsValues)
{
    // Pieces of rising IDs handed over in buffers of their own: the store keeps a buffer (leaving
    // it empty) only when it holds the data set's values and the buffer is exactly the piece;
    // whatever it does, the pages and the held values are those of the same pieces given as pairs.
    MakeRange(DBT_ELEMENT, 1, 4000);
    struct Case {
        const char* name;
        int32_t vectorId;  // 60010 on: held for the clean-up; 3500: not held
        bool batch;
        bool gaps;
        bool spare;  // the buffer has room beyond its values
        bool kept;
    };
    const Case cases[] = {
        {"held, exact", 60010, true, false, false, true},
        {"held, with gaps", 60011, true, true, false, true},
        {"held, spare room", 60012, true, false, true, false},
        {"not held", 3500, true, false, false, false},
        {"outside a batch", 60013, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t dataSets[2] = {0, 0};
        std::vector<float> expected;
        for (int pass = 0; pass < 2; pass++) {
            // A batch begun drops what was held for an earlier read: it begins before the vector.
            if (c.batch) Out_BeginBulk();
            const int32_t set = Out_CreateSet(1, 1, 0, "s");
            ASSERT_NE(set, 0);
            dataSets[pass] = Out_FindOrCreateVector(set, c.vectorId, 4, "v");
            ASSERT_NE(dataSets[pass], 0);
            expected.clear();
            for (int32_t piece = 0; piece < 3; piece++) {
                std::vector<int32_t> ids;
                for (int32_t k = 0; k < 300; k++) ids.push_back(1 + piece * 1000 + k * (c.gaps ? 3 : 1));
                std::vector<float> values;
                values.reserve(c.spare ? 400 : ids.size());
                for (size_t k = 0; k < ids.size(); k++) values.push_back((float)ids[k] * 0.5f - (float)piece);
                expected.insert(expected.end(), values.begin(), values.end());
                const OutValueRange range = OutFacts_RangeOf((int32_t)ids.size(), ids.data(), values.data());
                if (pass == 0) {
                    ASSERT_TRUE(Out_PutRangedIdValuePairs((int32_t)ids.size(), dataSets[0], ids.data(),
                                                          values.data(), range));
                    continue;
                }
                const std::vector<float> before = values;
                ASSERT_TRUE(Out_PutRangedIdValueBuffer((int32_t)ids.size(), dataSets[1], ids.data(), &values, range));
                if (c.kept) EXPECT_TRUE(values.empty() && values.capacity() == 0) << "piece " << piece;
                else EXPECT_EQ(values, before) << "piece " << piece;
            }
            if (c.batch) ASSERT_TRUE(Out_EndBulk());
        }
        EXPECT_EQ(RawValues(dataSets[0]), RawValues(dataSets[1]));
        std::vector<int32_t> heldIds[2];
        std::vector<float> held[2];
        for (int k = 0; k < 2; k++) ASSERT_TRUE(Out_GetVectorValues(dataSets[k], &heldIds[k], &held[k]));
        EXPECT_EQ(heldIds[0], heldIds[1]);
        EXPECT_EQ(held[1], expected);
        OutColumnFacts f[2];
        ASSERT_EQ(Out_ColumnFacts(dataSets[0], &f[0]), Out_ColumnFacts(dataSets[1], &f[1]));
        EXPECT_TRUE(f[0].count == f[1].count && f[0].firstId == f[1].firstId && f[0].lastId == f[1].lastId &&
                    f[0].any == f[1].any && f[0].minValue == f[1].minValue && f[0].maxValue == f[1].maxValue &&
                    f[0].minId == f[1].minId && f[0].maxId == f[1].maxId);
    }
}

TEST_F(OutputBulkTest, WholeVectorsInABatchStoreWhatSingleWritesStore)
{
    // Calls of whole vectors into data sets 601 and 602: long rising ones go straight to the pages,
    // the rest is gathered; both must end as the same calls written value by value.
    struct Call {
        int32_t dataSet;
        std::vector<int32_t> ids;
        bool ok;  // what the call returns
    };
    std::vector<int32_t> falling = IdRange(1, 3000);
    std::reverse(falling.begin(), falling.end());
    std::vector<int32_t> badInMiddle = IdRange(50, 700);
    badInMiddle[300] = 0;
    const struct {
        const char* what;
        std::vector<Call> calls;
    } cases[] = {
        {"one long rising vector", {{601, IdRange(1, 5000), true}}},
        {"gathered values, then a long vector over them",
         {{601, {7, 3000, 9000}, true}, {601, IdRange(1, 4000), true}, {602, IdRange(10, 900), true}}},
        {"a long vector, then short ones over it", {{601, IdRange(100, 3000), true}, {601, {150, 151, 5}, true}}},
        {"falling IDs and a gap", {{601, falling, true}, {601, IdRange(20000, 21000), true}}},
        {"an ID out of range stops the call there", {{601, badInMiddle, false}, {602, IdRange(1, 400), true}}},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<int32_t, uint32_t>> stored[2][2];
        for (int pass = 0; pass < 2; pass++) {
            Db_DeleteSet(DBT_OUTPUT_DATA, 601);
            Db_DeleteSet(DBT_OUTPUT_DATA, 602);
            Out_SetBulkEnabled(pass == 1);
            Out_BeginBulk();
            float base = 0.5f;
            for (const Call& call : c.calls) {
                std::vector<float> values;
                for (int32_t id : call.ids) values.push_back(base + (float)id * 0.25f);
                base += 1000.0f;
                EXPECT_EQ(Out_PutIdValuePairs((int32_t)call.ids.size(), call.dataSet, call.ids.data(), values.data()),
                          call.ok)
                    << c.what;
            }
            // A whole-vector read in the batch sees every value, gathered or written.
            std::vector<int32_t> ids;
            std::vector<float> values;
            ASSERT_TRUE(Out_GetVectorValues(601, &ids, &values));
            EXPECT_TRUE(Out_EndBulk()) << c.what;
            stored[pass][0] = RawValues(601);
            stored[pass][1] = RawValues(602);
            ASSERT_EQ(ids.size(), stored[pass][0].size()) << c.what;
            for (size_t k = 0; k < ids.size(); k++) {
                uint32_t bytes;
                memcpy(&bytes, &values[k], 4);
                ASSERT_EQ(std::make_pair(ids[k], bytes), stored[pass][0][k]) << c.what;
            }
        }
        EXPECT_FALSE(stored[0][0].empty()) << c.what;
        EXPECT_EQ(stored[0][0], stored[1][0]) << c.what;
        EXPECT_EQ(stored[0][1], stored[1][1]) << c.what;
    }
}

TEST_F(OutputBulkTest, AnEntityWithHundredsOfValuesStoresThemAsSingleWritesDo)
{
    // 150 data sets, every seventh skipped (0), values that a float cannot hold among them.
    std::vector<int32_t> sets;
    for (int32_t k = 0; k < 150; k++) sets.push_back(k % 7 == 3 ? 0 : 700 + k);
    std::vector<std::pair<int32_t, uint32_t>> stored[2];
    for (int pass = 0; pass < 2; pass++) {
        for (int32_t set : sets)
            if (set != 0) Db_DeleteSet(DBT_OUTPUT_DATA, set);
        Out_SetBulkEnabled(pass == 1);
        Out_BeginBulk();
        for (int32_t entity = 1; entity <= 40; entity++) {
            std::vector<double> values;
            for (size_t k = 0; k < sets.size(); k++) values.push_back(k == 5 ? 1e300 : entity * 1.5 - (double)k);
            ASSERT_TRUE(Out_PutEntityValues((int32_t)sets.size(), entity * 3, sets.data(), values.data()));
        }
        EXPECT_TRUE(Out_EndBulk());
        for (int32_t set : sets)
            if (set != 0)
                for (const auto& v : RawValues(set)) stored[pass].emplace_back(set * 1000 + v.first, v.second);
    }
    EXPECT_EQ(stored[0].size(), 129u * 40u);
    EXPECT_EQ(stored[0], stored[1]);
}

TEST_F(OutputBulkTest, EntitiesHandedRoundSeveralListsStoreWhatSingleWritesStore)
{
    // A list per mode, handed in turn for every entity: lists whose first data sets fall on the
    // same remembered place (800 and 816), a list that is the head of another, a list with a
    // skipped data set, and a write of the batch between entities, after which the slots change.
    const std::vector<std::vector<int32_t>> lists = {
        {800, 801, 802}, {816, 817, 818}, {800, 801}, {830, 0, 831}, {840, 841, 842, 843}};
    std::vector<std::pair<int32_t, uint32_t>> stored[2];
    for (int pass = 0; pass < 2; pass++) {
        for (const auto& l : lists)
            for (int32_t set : l)
                if (set != 0) Db_DeleteSet(DBT_OUTPUT_DATA, set);
        Out_SetBulkEnabled(pass == 1);
        Out_BeginBulk();
        for (int32_t entity = 1; entity <= 60; entity++) {
            if (entity == 31) ASSERT_TRUE(Out_FlushBulk());
            for (size_t i = 0; i < lists.size(); i++) {
                const size_t m = entity > 30 ? lists.size() - 1 - i : i;  // after the write, the other way round
                std::vector<double> values;
                for (size_t k = 0; k < lists[m].size(); k++) values.push_back(entity * 10.0 + (double)(m * 4 + k));
                ASSERT_TRUE(Out_PutEntityValues((int32_t)lists[m].size(), entity, lists[m].data(), values.data()));
            }
        }
        EXPECT_TRUE(Out_EndBulk());
        for (const auto& l : lists)
            for (int32_t set : l)
                if (set != 0)
                    for (const auto& v : RawValues(set)) stored[pass].emplace_back(set * 1000 + v.first, v.second);
    }
    EXPECT_EQ(stored[0].size(), 14u * 60u);  // 800 and 801 are in two lists (read twice here)
    EXPECT_EQ(stored[0], stored[1]);
}

TEST_F(OutputBulkTest, ABatchIsSeenByEverySearchAndReadBeforeItEnds)
{
    const int32_t set = Out_CreateSet(0, 1, 0, "s");
    const int32_t ds = Out_FindOrCreateVector(set, 2, 1, "v");
    ASSERT_NE(ds, 0);
    OutBulkScope bulk;
    const double values[3] = {1.5, -2.5, 4.0};
    ASSERT_TRUE(Out_PutValueRange(3, 10, ds, values));
    // The database's own search, a read and a count find the gathered values.
    EXPECT_EQ(Db_NextId(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_AFTER, ds, 1, 1), 10);
    ASSERT_TRUE(Out_PutIdValuePairs(1, ds, std::vector<int32_t>{11}.data(), std::vector<float>{7.0f}.data()));
    float v = 0;
    EXPECT_TRUE(Out_GetValue(ds, 11, &v));
    EXPECT_EQ(v, 7.0f);
    // A read of a data set that holds gathered values answers from them and from its pages alike,
    // and leaves the gathered values to be written.
    {
        const int32_t other = Out_FindOrCreateVector(set, 3, 1, "w");
        const std::vector<int32_t> pageIds = IdRange(1, 1000);
        std::vector<float> pageValues(pageIds.size(), 3.0f);
        ASSERT_TRUE(Out_PutIdValuePairs(1000, other, pageIds.data(), pageValues.data()));  // straight to its pages
        const double more[2] = {8.0, 9.0};
        ASSERT_TRUE(Out_PutValueRange(2, 2000, other, more));  // gathered
        const struct {
            int32_t id;
            bool has;
            float value;
        } reads[] = {{2001, true, 9.0f}, {500, true, 3.0f}, {1500, false, 0}, {2002, false, 0}};
        for (const auto& r : reads) {
            float got = 0;
            EXPECT_EQ(Out_GetValue(other, r.id, &got), r.has) << r.id;
            if (r.has) EXPECT_EQ(got, r.value) << r.id;
        }
        EXPECT_TRUE(Out_FlushBulk());
        EXPECT_EQ(RawValues(other).size(), 1002u);
    }
    // A delete of the vector's values is not undone by values gathered before it.
    ASSERT_TRUE(Out_PutValueRange(1, 20, ds, values));
    Db_DeleteSet(DBT_OUTPUT_DATA, ds);
    EXPECT_TRUE(bulk.End());
    EXPECT_TRUE(RawValues(ds).empty());
    // An ID out of range fails the call as the single write does.
    Out_BeginBulk();
    const int32_t dsets[2] = {ds, ds + 1000};
    EXPECT_FALSE(Out_PutEntityValues(2, 0, dsets, values));
    EXPECT_TRUE(Out_EndBulk());
}

}  // namespace

TEST_F(OutputBulkTest, RowsOfOneListInARowStoreWhatSingleWritesStore)
{
    // Entities handed the same list call after call: a list with a data set twice, IDs that fall
    // and repeat, single values and reads of the same data sets in between, and more values than
    // are staged at once.
    struct Scenario {
        std::vector<int32_t> list;
        std::vector<int32_t> entities;
    };
    std::vector<int32_t> rising, falling, many;
    for (int32_t e = 1; e <= 60; e++) rising.push_back(e * 2);
    for (int32_t e = 60; e >= 1; e--) falling.push_back(e % 20 == 0 ? 40 : e);
    std::vector<int32_t> wide;
    for (int32_t k = 0; k < 120; k++) wide.push_back(k % 9 == 4 ? 0 : 950 + k);
    for (int32_t e = 1; e <= 200; e++) many.push_back(e);
    const Scenario scenarios[] = {
        {{900, 901, 902}, rising}, {{910, 911, 910}, rising}, {{920, 0, 921}, falling}, {wide, many}};
    for (const Scenario& sc : scenarios) {
        std::vector<std::pair<int32_t, uint32_t>> stored[2];
        std::vector<float> seen[2];
        for (int pass = 0; pass < 2; pass++) {
            for (int32_t set : sc.list)
                if (set != 0) Db_DeleteSet(DBT_OUTPUT_DATA, set);
            Out_SetBulkEnabled(pass == 1);
            Out_BeginBulk();
            for (size_t i = 0; i < sc.entities.size(); i++) {
                const int32_t entity = sc.entities[i];
                std::vector<double> values;
                for (size_t k = 0; k < sc.list.size(); k++) values.push_back(entity * 10.0 + (double)k + 0.25 * (double)i);
                ASSERT_TRUE(Out_PutEntityValues((int32_t)sc.list.size(), entity, sc.list.data(), values.data()));
                if (i % 17 == 16) {
                    // A read of the entity before, and a single value over the one just handed.
                    float v = 0;
                    seen[pass].push_back(Out_GetValue(sc.list[0], sc.entities[i - 1], &v) ? v : NAN);
                    const double over = -1.0 - (double)i;
                    ASSERT_TRUE(Out_PutValueRange(1, entity, sc.list.back(), &over));
                }
            }
            EXPECT_TRUE(Out_EndBulk());
            for (int32_t set : sc.list)
                if (set != 0)
                    for (const auto& v : RawValues(set)) stored[pass].emplace_back(set * 1000 + v.first, v.second);
        }
        EXPECT_FALSE(stored[0].empty());
        EXPECT_EQ(stored[0], stored[1]) << "list of " << sc.list.size() << " from " << sc.list[0];
        EXPECT_EQ(seen[0].size(), seen[1].size());
        for (size_t k = 0; k < seen[0].size() && k < seen[1].size(); k++)
            EXPECT_EQ(seen[0][k], seen[1][k]) << "read " << k << " of the list from " << sc.list[0];
    }
}

TEST_F(OutputBulkTest, NodalTotalsSummedAsTheirComponentsAreWrittenMatchThoseReadBackFromThePages)
{
    // Translations written in pieces (each its own sorted write) in the orders readers write them:
    // a component at a time, rows whose last component runs ahead of the others, whole vectors
    // last component first, a second component at nodes the first lacks. Nodes with gaps, values
    // at IDs the model lacks, a NaN, a negative zero, a value whose square is beyond the float
    // range. Through the batch the totals come from the sums (OutSums_Take answers before the
    // clean-up); value by value from the pages; both store the same records. A component written
    // over its own earlier values, or one made after a later one was summed, is not summed, and
    // the total comes from the pages.
    std::vector<int32_t> nodes;
    for (int32_t id = 1; id <= 3000; id++)
        if (id % 97 != 0) nodes.push_back(id);
    Make(DBT_NODE, nodes);
    struct Piece {
        int32_t component, first, last;
    };
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        bool summed;
        bool madeAsWritten = false;  // each component's vector made at its first piece
        bool everyId = false;        // a value at every ID of a piece
    };
    const Case cases[] = {
        {"a component at a time",
         {{2, 1, 1200}, {3, 1, 1200}, {4, 1, 1200}, {2, 1201, 3010}, {3, 1201, 3010}, {4, 1201, 3010}},
         true},
        {"the last component ahead",
         {{2, 1, 700}, {3, 1, 700}, {4, 1, 701}, {2, 701, 1500}, {4, 702, 2000}, {3, 701, 1500},
          {2, 1501, 3010}, {3, 1501, 3010}, {4, 2001, 3010}},
         true},
        {"whole vectors, last first", {{4, 1, 3010}, {3, 1, 3010}, {2, 1, 3010}}, true},
        {"the second component where the first has none",
         {{3, 1, 400}, {2, 401, 900}, {3, 401, 3010}, {2, 1500, 3010}, {4, 1, 3010}},
         true},
        {"a component written over", {{2, 1, 3010}, {3, 1, 3010}, {2, 2000, 2500}, {4, 1, 3010}}, false},
        {"pieces without gaps between the model's",
         {{2, 1, 96}, {3, 1, 96}, {4, 1, 96}, {2, 98, 193}, {3, 98, 193}, {4, 98, 193}},
         true,
         false,
         true},
        {"whole vectors, last first, each made as it is written",
         {{4, 1, 3010}, {3, 1, 3010}, {2, 1, 3010}},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t sets[2] = {0, 0};
        for (int pass = 0; pass < 2; pass++) {
            Out_SetBulkEnabled(pass == 1);
            sets[pass] = Out_CreateSet(1, 1, 0, "s");
            ASSERT_NE(sets[pass], 0);
            int32_t ds[3] = {0, 0, 0};
            {
                OutBulkScope bulk;
                for (int32_t k = 0; k < 3 && !c.madeAsWritten; k++)
                    ASSERT_NE(ds[k] = Out_FindOrCreateVector(sets[pass], 2 + k, 1, "T"), 0);
                for (const Piece& p : c.pieces) {
                    std::vector<int32_t> ids;
                    std::vector<float> values;
                    for (int32_t id = p.first; id <= p.last; id++) {
                        if (!c.everyId && (id + p.component) % 53 == 0) continue;  // no value here
                        float x = (float)((id * 7919 + p.component * 104729) % 20001 - 10000) * 0.01f;
                        if (id == 17 && p.component == 2) x = std::nanf("");
                        if (id == 18) x = -0.0f;
                        if (id == 19 && p.component == 3) x = 3e38f;
                        ids.push_back(id);
                        values.push_back(x);
                    }
                    int32_t& d = ds[p.component - 2];
                    if (d == 0) d = Out_FindOrCreateVector(sets[pass], p.component, 1, "T");
                    ASSERT_NE(d, 0);
                    ASSERT_TRUE(Out_PutIdValuePairs((int32_t)ids.size(), d, ids.data(), values.data()));
                    ASSERT_TRUE(Out_FlushBulk());
                }
                ASSERT_TRUE(bulk.End());
            }
            std::vector<int32_t> ids;
            std::vector<float> magnitudes;
            if (pass == 1)
                EXPECT_EQ(OutSums_Take(sets[pass], 1, ds, nodes.data(), nodes.size(), &ids, &magnitudes), c.summed);
            ASSERT_TRUE(Out_RunCleanup(sets[pass], true, true, true));
        }
        const auto single = OutBoth_SetRecords(sets[0]), bulk = OutBoth_SetRecords(sets[1]);
        ASSERT_EQ(single.size(), bulk.size());
        ASSERT_TRUE(Out_VectorExists(sets[0], 1));
        for (size_t k = 0; k < single.size(); k++) {
            const int32_t v = single[k].first.dataSet;
            EXPECT_EQ(memcmp(&single[k].first, &bulk[k].first, sizeof single[k].first), 0) << "vector " << v;
            EXPECT_EQ(single[k].second, bulk[k].second) << "vector " << v;
        }
    }
}
