// A results read made twice, value by value and through the output store's batch, and the records
// each read stored: every vector of its sets with the value records of its data set.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/output_record.h"
#include "results/output_bulk.h"
#include "results/output_store.h"

// Every value record of a data set: (ID, the record's four bytes).
inline std::vector<std::pair<int32_t, uint32_t>> OutBoth_RawValues(int32_t dataSet)
{
    std::vector<std::pair<int32_t, uint32_t>> out;
    for (int32_t id : Db_Ids(DBT_OUTPUT_DATA, dataSet)) {
        uint32_t bytes = 0;
        EXPECT_TRUE(Db_ReadBytes(DBT_OUTPUT_DATA, id, &bytes, 0, dataSet));
        out.emplace_back(id, bytes);
    }
    return out;
}

using OutBothRecords = std::vector<std::pair<OutputVectorRecord, std::vector<std::pair<int32_t, uint32_t>>>>;

// Every vector of a set with its values; the vector record's data set (which differs between two
// reads) holds the vector's ID instead.
inline OutBothRecords OutBoth_SetRecords(int32_t set)
{
    OutBothRecords out;
    for (int32_t v = Out_FirstVectorFrom(set, 1); !Id_IsNone(v); v = Out_FirstVectorFrom(set, v + 1)) {
        OutputVectorRecord r;
        memset(&r, 0, sizeof r);
        EXPECT_TRUE(Out_ReadVector(set, v, &r));
        const int32_t ds = r.dataSet;
        r.dataSet = v;
        out.emplace_back(r, OutBoth_RawValues(ds));
    }
    return out;
}

// Runs read (true when it read) value by value, then through the batch, and expects the sets each
// read made, in order, to hold the same vectors and value records; gives the number of vectors.
inline size_t OutBoth_ExpectSameRecords(const std::function<bool()>& read)
{
    std::vector<int32_t> made[2];
    for (int pass = 0; pass < 2; pass++) {
        std::vector<int32_t> before;
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) before.push_back(id);
        Out_SetBulkEnabled(pass == 1);
        const bool ok = read();
        Out_SetBulkEnabled(true);
        EXPECT_TRUE(ok) << (pass == 0 ? "value by value" : "through the batch");
        for (int32_t id : Db_Ids(DBT_OUTPUT_SET))
            if (std::find(before.begin(), before.end(), id) == before.end()) made[pass].push_back(id);
    }
    EXPECT_FALSE(made[0].empty());
    EXPECT_EQ(made[0].size(), made[1].size());
    size_t vectors = 0;
    for (size_t k = 0; k < made[0].size() && k < made[1].size(); k++) {
        const OutBothRecords a = OutBoth_SetRecords(made[0][k]), b = OutBoth_SetRecords(made[1][k]);
        EXPECT_EQ(a.size(), b.size()) << "set " << k;
        for (size_t v = 0; v < a.size() && v < b.size(); v++) {
            const int32_t id = a[v].first.dataSet;
            EXPECT_EQ(memcmp(&a[v].first, &b[v].first, sizeof a[v].first), 0) << "set " << k << " vector " << id;
            EXPECT_EQ(a[v].second, b[v].second) << "set " << k << " vector " << id;
        }
        vectors += a.size();
    }
    return vectors;
}
