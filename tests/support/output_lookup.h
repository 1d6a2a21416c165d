// Look-ups of what a results reader stored, for the readers' test fixtures: output set records and
// titles, vector titles and single values.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/records/output_record.h"
#include "results/output_store.h"

struct OutputLookup {
    static std::string SetTitle(int32_t set)
    {
        OutputSetRecord r;
        return Out_ReadSet(set, &r) ? std::string(r.title) : std::string("<none>");
    }
    static OutputSetRecord Set(int32_t set)
    {
        OutputSetRecord r;
        std::memset(&r, 0, sizeof r);
        EXPECT_TRUE(Out_ReadSet(set, &r)) << "set " << set;
        return r;
    }
    static std::string VectorTitle(int32_t set, int32_t vector)
    {
        OutputVectorRecord r;
        return Out_ReadVector(set, vector, &r) ? std::string(r.title) : std::string("<none>");
    }
    // The value of an entity in a vector; NaN when the vector or the value is missing.
    static float Value(int32_t set, int32_t vector, int32_t entity)
    {
        const int32_t ds = Out_GetVectorDataSet(set, vector);
        float v = 0;
        if (ds == 0 || !Out_GetValue(ds, entity, &v)) return std::nanf("");
        return v;
    }
};
