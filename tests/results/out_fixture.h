// The output store tests' fixture: a scratch model with default preferences, with helpers to make
// nodes and elements and to read vectors and values back.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/preferences.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/output_record.h"
#include "results/output_store.h"
#include "tests/support/scratch_model.h"

class OutTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Pref_Reset();
        Pref_ReadAll(true, false);
        OpenScratchModel("out", 500);
    }
    void TearDown() override
    {
        CloseScratchModel();
        Pref_Reset();
    }

public:
    // Blank records of the type (7 nodes, 8 elements) at the IDs, in the main set.
    static void Make(int32_t type, const std::vector<int32_t>& ids)
    {
        std::vector<uint8_t> blank(static_cast<size_t>(Db_RecordSize(type)), 0);
        for (int32_t id : ids) {
            int32_t i = id;
            ASSERT_TRUE(Db_WriteBytes(type, i, blank.data(), 0, 1));
        }
    }
    static void MakeRange(int32_t type, int32_t first, int32_t last)
    {
        std::vector<int32_t> ids;
        for (int32_t i = first; i <= last; i++) ids.push_back(i);
        Make(type, ids);
    }
    static OutputVectorRecord Vector(int32_t set, int32_t id)
    {
        OutputVectorRecord r;
        memset(&r, 0, sizeof r);
        EXPECT_TRUE(Out_ReadVector(set, id, &r)) << "vector " << id;
        return r;
    }
    // The value of a vector at an entity; NAN when it has none.
    static double Value(int32_t set, int32_t vectorId, int32_t entity)
    {
        int32_t ds = Out_GetVectorDataSet(set, vectorId);
        float v;
        if (ds == 0 || !Out_GetValue(ds, entity, &v)) return NAN;
        return v;
    }
    static std::vector<int32_t> VectorIds(int32_t set)
    {
        std::vector<int32_t> out;
        for (int32_t id = Out_FirstVectorFrom(set, 1); id <= 99999999; id = Out_FirstVectorFrom(set, id + 1))
            out.push_back(id);
        return out;
    }
    // A vector with values at the entities.
    static void Put(int32_t set, int32_t vectorId, int32_t outputType, const std::vector<std::pair<int32_t, double>>& v,
                    int32_t kind = 0)
    {
        int32_t ds = kind ? Out_CreateVectorOfKind(set, vectorId, outputType, kind, "v")
                          : Out_FindOrCreateVector(set, vectorId, outputType, "v");
        ASSERT_NE(ds, 0) << "vector " << vectorId;
        for (auto& p : v) ASSERT_TRUE(Out_PutValueRange(1, p.first, ds, &p.second));
    }
    // A vector of the stated entity kind whatever class its ID falls in.
    static void PutKind(int32_t set, int32_t vectorId, const std::vector<std::pair<int32_t, double>>& values,
                        int32_t kind)
    {
        Put(set, vectorId, 0, values, kind);
        OutputVectorRecord r = Vector(set, vectorId);
        r.entityKind = kind;
        ASSERT_TRUE(Out_WriteVector(set, vectorId, &r));
    }
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i <= Msg_LineCount(); i++) {
            std::string l = Line(i);
            if (!l.empty()) out.push_back(l);
        }
        return out;
    }
};
