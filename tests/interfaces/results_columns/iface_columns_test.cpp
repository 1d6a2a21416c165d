// The readers' column batches against a row call each: the same value records and the same
// vector ranges, for awkward values (NaN, signed zeros, doubles beyond the float range, equal
// extremes), falling and repeated IDs, skipped columns, pieces, and an ID out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "interfaces/iface_columns.h"
#include "results/output_bulk.h"
#include "results/output_store.h"
#include "tests/results/out_both_ways.h"
#include "tests/support/iface_model_test.h"

namespace {

class IfaceColumnsTest : public IfaceModelTest {
protected:
    struct Row {
        int32_t id;
        double v[4];
    };

    // The rows through one call each into the first set's vectors and through a column batch into
    // the second's; the results of the calls, in order.
    void Store(const std::vector<Row>& rows, bool bulk, std::vector<bool>* single, std::vector<bool>* batched)
    {
        Out_SetBulkEnabled(bulk);
        for (int32_t pass = 0; pass < 2; ++pass) {
            sets[pass] = Out_CreateSet(1, 0, 0.0, pass == 0 ? "rows" : "columns");
            ASSERT_GT(sets[pass], 0);
            int32_t ds[4] = {};
            for (int32_t k = 0; k < 4; ++k)
                if (k != 2) ds[k] = Out_FindOrCreateVector(sets[pass], 2 + k, 1, "V");
            OutBulkScope scope;
            IfaceColumns columns;
            IfaceCol_Start(&columns, 4, ds);
            for (const Row& r : rows) {
                const bool ok = pass == 0 ? Out_PutEntityValues(4, r.id, ds, r.v) : IfaceCol_AddRow(&columns, r.id, r.v);
                (pass == 0 ? single : batched)->push_back(ok);
                if (!ok) break;
            }
            if (pass == 1) EXPECT_TRUE(IfaceCol_Flush(&columns));
            EXPECT_TRUE(scope.End());
        }
        Out_SetBulkEnabled(true);
    }

    // The rows through one call each into the first set's vectors and through a column batch into
    // the second's, handed to the batch in stretches of the given lengths (in turn); whether the
    // row calls of each stretch all passed, and what the batch said of each stretch.
    void StoreStretches(const std::vector<Row>& rows, const std::vector<size_t>& lengths, std::vector<bool>* single,
                        std::vector<bool>* batched)
    {
        std::vector<size_t> ends;
        for (size_t i = 0, k = 0; i < rows.size(); k++) {
            i = std::min(rows.size(), i + lengths[k % lengths.size()]);
            ends.push_back(i);
        }
        for (int32_t pass = 0; pass < 2; ++pass) {
            sets[pass] = Out_CreateSet(1, 0, 0.0, pass == 0 ? "rows" : "columns");
            ASSERT_GT(sets[pass], 0);
            int32_t ds[4] = {};
            for (int32_t k = 0; k < 4; ++k)
                if (k != 2) ds[k] = Out_FindOrCreateVector(sets[pass], 2 + k, 1, "V");
            OutBulkScope scope;
            IfaceColumns columns;
            IfaceCol_Start(&columns, 4, ds);
            size_t begin = 0;
            for (size_t end : ends) {
                bool ok = true;
                if (pass == 0) {
                    for (size_t i = begin; i < end && ok; i++) ok = Out_PutEntityValues(4, rows[i].id, ds, rows[i].v);
                } else {
                    std::vector<int32_t> ids;
                    std::vector<double> values;
                    for (size_t i = begin; i < end; i++) {
                        ids.push_back(rows[i].id);
                        values.insert(values.end(), rows[i].v, rows[i].v + 4);
                    }
                    ok = IfaceCol_AddRows(&columns, ids.size(), ids.data(), values.data(), 4);
                }
                (pass == 0 ? single : batched)->push_back(ok);
                if (!ok) break;
                begin = end;
            }
            if (pass == 1) EXPECT_TRUE(IfaceCol_Flush(&columns));
            EXPECT_TRUE(scope.End());
        }
    }

    // Both sets' vectors, each with its range found by the store, and their value records.
    void ExpectSame()
    {
        OutBothRecords got[2];
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t v = 2; v <= 5; ++v) {
                OutputVectorRecord r;
                if (!Out_ReadVector(sets[pass], v, &r)) continue;
                ASSERT_TRUE(Out_FinishVector(sets[pass], v, true, &r));
            }
            got[pass] = OutBoth_SetRecords(sets[pass]);
        }
        ASSERT_EQ(got[0].size(), 3u);
        ASSERT_EQ(got[0].size(), got[1].size());
        for (size_t k = 0; k < got[0].size(); ++k) {
            const OutputVectorRecord& a = got[0][k].first;
            const OutputVectorRecord& b = got[1][k].first;
            EXPECT_EQ(std::memcmp(&a.maxValue, &b.maxValue, 4), 0) << k << " " << a.maxValue << " " << b.maxValue;
            EXPECT_EQ(std::memcmp(&a.minValue, &b.minValue, 4), 0) << k << " " << a.minValue << " " << b.minValue;
            EXPECT_EQ(a.maxId, b.maxId) << k;
            EXPECT_EQ(a.minId, b.minId) << k;
            EXPECT_EQ(got[0][k].second, got[1][k].second) << k;
        }
    }

    int32_t sets[2] = {};
};

const double BIG = 1e300, ABOVE_FLT = (double)FLT_MAX * (1.0 + 1e-9);

TEST_F(IfaceColumnsTest, AwkwardValuesAndOrdersStoreAsRowCalls)
{
    const double nan = std::nan("");
    const std::vector<std::vector<Row>> tables = {
        // rising IDs: NaN first, signed zeros, values beyond the float range, equal extremes
        {{1, {nan, -0.0, 1, 5}}, {2, {0.0, 0.0, 1, 5}}, {4, {-0.0, BIG, 1, -5}}, {7, {3, -BIG, 1, 5}},
         {9, {-3, ABOVE_FLT, 1, -5}}, {12, {3, nan, 1, 4}}},
        // falling and repeated IDs: the last value of an ID stays
        {{10, {1, 2, 3, 4}}, {5, {-1, -2, -3, -4}}, {10, {7, 7, 7, 7}}, {3, {nan, nan, nan, nan}}},
        // only NaN
        {{1, {nan, nan, nan, nan}}, {2, {nan, nan, nan, nan}}},
        // an ID out of range ends both ways at the same row, what came before stored
        {{1, {1, 2, 3, 4}}, {2, {2, 3, 4, 5}}, {100000000, {9, 9, 9, 9}}, {3, {3, 3, 3, 3}}},
        {{0, {1, 1, 1, 1}}},
    };
    for (bool bulk : {true, false})
        for (const std::vector<Row>& rows : tables) {
            std::vector<bool> single, batched;
            Store(rows, bulk, &single, &batched);
            EXPECT_EQ(single, batched);
            ExpectSame();
        }
}

TEST_F(IfaceColumnsTest, ColumnsHandedOverInPiecesKeepTheWholeRange)
{
    // More rows than one piece holds, extremes repeated in later pieces (the first one stays).
    std::vector<Row> rows;
    for (int32_t id = 1; id <= 150000; ++id) {
        const double s = std::sin(id * 0.001);
        rows.push_back({id, {s, std::round(s * 4), -std::fabs(s), (double)(id % 70000)}});
    }
    std::vector<bool> single, batched;
    Store(rows, true, &single, &batched);
    EXPECT_EQ(single, batched);
    ExpectSame();
}

TEST_F(IfaceColumnsTest, StretchesOfRowsStoreAsRowCalls)
{
    // Stretches that cross tiles and pieces, with falling IDs and an ID out of range inside one:
    // the rows up to the bad one are stored and none after it.
    const double nan = std::nan("");
    std::vector<Row> many;
    for (int32_t id = 1; id <= 140000; ++id) {
        const double s = std::sin(id * 0.001);
        many.push_back({id, {s, (double)(id % 700), nan, -s * BIG}});
    }
    std::vector<Row> bad = many;
    bad.resize(70000);
    bad[66000].id = 100000000;
    std::vector<Row> falling = {{10, {1, 2, 3, 4}}, {5, {-1, -2, -3, -4}}, {10, {7, 7, 7, 7}}, {0, {1, 1, 1, 1}}};
    const std::vector<std::vector<size_t>> lengths = {{1}, {5, 64, 63, 1000, 3}, {70000}};
    for (const std::vector<Row>* rows : {&many, &bad, &falling})
        for (const std::vector<size_t>& l : lengths) {
            std::vector<bool> single, batched;
            StoreStretches(*rows, l, &single, &batched);
            EXPECT_EQ(single, batched);
            ExpectSame();
        }
}

TEST_F(IfaceColumnsTest, ManyColumnsFillTheirPiecesToTheLastRow)
{
    // 33 columns, two of them taking values: a piece ends by its count of values, not of rows,
    // one row past a whole multiple, and every row of it stays.
    constexpr int32_t COLUMNS = 33, ROWS = 70000;
    int32_t ds[2][COLUMNS] = {};
    for (int32_t pass = 0; pass < 2; ++pass) {
        sets[pass] = Out_CreateSet(1, 0, 0.0, pass == 0 ? "rows" : "columns");
        ds[pass][0] = Out_FindOrCreateVector(sets[pass], 2, 1, "V");
        ds[pass][COLUMNS - 1] = Out_FindOrCreateVector(sets[pass], 3, 1, "V");
        ds[pass][5] = Out_FindOrCreateVector(sets[pass], 4, 1, "V");
        OutBulkScope scope;
        IfaceColumns columns;
        IfaceCol_Start(&columns, COLUMNS, ds[pass]);
        double v[COLUMNS] = {};
        for (int32_t id = 1; id <= ROWS; ++id) {
            v[0] = std::cos(id * 0.01);
            v[5] = id;
            v[COLUMNS - 1] = -id * 0.5;
            ASSERT_TRUE(pass == 0 ? Out_PutEntityValues(COLUMNS, id, ds[pass], v) : IfaceCol_AddRow(&columns, id, v));
        }
        EXPECT_TRUE(IfaceCol_Flush(&columns));
        EXPECT_TRUE(scope.End());
    }
    ExpectSame();
}

TEST_F(IfaceColumnsTest, ABatchOfNoColumnsTakesRowsAsTheRowCallDoes)
{
    // A file whose table names no vector gives a batch of no columns: its rows store nothing and
    // end as row calls of no data set end.
    const int32_t set = Out_CreateSet(1, 0, 0.0, "none");
    ASSERT_GT(set, 0);
    OutBulkScope scope;
    IfaceColumns columns;
    IfaceCol_Start(&columns, 0, nullptr);
    const double v[1] = {1};
    for (int32_t id = 1; id <= 300; ++id)
        EXPECT_EQ(IfaceCol_AddRow(&columns, id, v), Out_PutEntityValues(0, id, nullptr, v)) << id;
    EXPECT_TRUE(IfaceCol_Flush(&columns));
    EXPECT_TRUE(scope.End());
    EXPECT_TRUE(OutBoth_SetRecords(set).empty());
}

// The range a walk in ID order finds, a value at a time: the oracle for IfaceCol_Range.
OutValueRange WalkRange(OutValueRange r, size_t n, const int32_t* ids, const float* values, size_t stride)
{
    for (size_t i = 0; i < n; i++) {
        const float v = values[i * stride];
        if (std::isnan(v)) continue;
        if (!r.any) {
            r = OutValueRange{true, v, v, ids[i], ids[i]};
            continue;
        }
        if (v > r.maxValue) {
            r.maxValue = v;
            r.maxId = ids[i];
        }
        if (v < r.minValue) {
            r.minValue = v;
            r.minId = ids[i];
        }
    }
    return r;
}

TEST(IfaceColumnsRange, MatchesAWalkForNanSignedZerosAndEqualExtremes)
{
    // Values drawn from a few, so that equal extremes, zeros of both signs and NaN fall in every
    // lane and at every position; lengths around whole multiples of the lanes and of a tile.
    const float pool[] = {std::nanf(""), -0.0f, 0.0f, 1.0f, -1.0f, 2.0f, -2.0f, INFINITY, -INFINITY};
    uint32_t seed = 12345;
    std::vector<float> values(3 * 80);
    std::vector<int32_t> ids(80);
    for (size_t i = 0; i < ids.size(); i++) ids[i] = (int32_t)(10 + 3 * i);
    for (int32_t round = 0; round < 400; round++) {
        const size_t kinds = 2 + (size_t)round % 8;  // the first few of pool: zeros and NaN often
        for (float& v : values) {
            seed = seed * 1664525u + 1013904223u;
            v = pool[(seed >> 16) % kinds];
        }
        const OutValueRange before[] = {{false, 0.0f, 0.0f, 0, 0}, {true, -0.0f, 0.0f, 1, 2}, {true, -1.0f, 1.0f, 3, 4}};
        for (const OutValueRange& start : before)
            for (size_t n : {0, 1, 3, 4, 5, 8, 9, 31, 63, 64, 65, 80})
                for (size_t stride : {1, 3}) {
                    const OutValueRange want = WalkRange(start, n, ids.data(), values.data(), stride);
                    OutValueRange got = start;
                    IfaceCol_Range(&got, n, ids.data(), values.data(), stride);
                    ASSERT_EQ(got.any, want.any) << round << " " << n;
                    if (!want.any) continue;
                    EXPECT_EQ(std::memcmp(&got.maxValue, &want.maxValue, 4), 0) << round << " " << n << " " << stride;
                    EXPECT_EQ(std::memcmp(&got.minValue, &want.minValue, 4), 0) << round << " " << n << " " << stride;
                    EXPECT_EQ(got.maxId, want.maxId) << round << " " << n << " " << stride;
                    EXPECT_EQ(got.minId, want.minId) << round << " " << n << " " << stride;
                }
    }
}

}  // namespace
