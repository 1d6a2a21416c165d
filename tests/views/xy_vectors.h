// Output vectors for the XY plot tests: one vector of an output set written through the output
// store, value by value, with its range fields finished as a reader leaves them.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/records/output_record.h"
#include "results/output_store.h"

inline void PutXyVector(int32_t set, int32_t vectorId, int32_t kind,
                        const std::vector<std::pair<int32_t, float>>& values, const char* title)
{
    const int32_t data = Out_CreateVectorOfKind(set, vectorId, OTYPE_ANY, kind, title);
    ASSERT_NE(data, 0);
    for (const auto& [id, value] : values) ASSERT_TRUE(Out_PutIdValuePairs(1, data, &id, &value));
    OutputVectorRecord r;
    ASSERT_TRUE(Out_ReadVector(set, vectorId, &r));
    ASSERT_TRUE(Out_FinishVector(set, vectorId, true, &r));
}
