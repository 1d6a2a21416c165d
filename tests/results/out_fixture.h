// A fresh model file in a temporary folder with default preferences and a message history, and
// small helpers to make nodes and elements and to read vectors and values back.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/messages/message_output.h"
#include "app/preferences.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "platform/cfb/cfb.h"
#include "results/output_record.h"
#include "results/output_store.h"

class OutTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        Pref_Reset();
        Pref_ReadAll(true, false);
        Db_RegisterAllRecordSizes();
        char tmpl[] = "/tmp/tarko_out_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override {
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        Pref_Reset();
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }

public:
    // Blank records of the type (7 nodes, 8 elements) at the IDs, in the main set.
    static void Make(int32_t type, const std::vector<int32_t>& ids) {
        std::vector<uint8_t> blank(static_cast<size_t>(Db_RecordSize(type)), 0);
        for (int32_t id : ids) {
            int32_t i = id;
            ASSERT_TRUE(Db_AccessRecord(DB_OP_WRITE, type, 0, 1, &i, blank.data(), 0));
        }
    }
    static void MakeRange(int32_t type, int32_t first, int32_t last) {
        std::vector<int32_t> ids;
        for (int32_t i = first; i <= last; i++) ids.push_back(i);
        Make(type, ids);
    }
    static OutputVectorRecord Vector(int32_t set, int32_t id) {
        OutputVectorRecord r;
        memset(&r, 0, sizeof r);
        EXPECT_TRUE(Out_ReadVector(set, id, &r)) << "vector " << id;
        return r;
    }
    // The value of a vector at an entity; NAN when it has none.
    static double Value(int32_t set, int32_t vectorId, int32_t entity) {
        int32_t ds = Out_GetVectorDataSet(set, vectorId);
        float v;
        if (ds == 0 || !Out_GetValue(ds, entity, &v)) return NAN;
        return v;
    }
    static std::vector<int32_t> VectorIds(int32_t set) {
        std::vector<int32_t> out;
        for (int32_t id = Out_FirstVectorFrom(set, 1); id <= 99999999; id = Out_FirstVectorFrom(set, id + 1))
            out.push_back(id);
        return out;
    }
    // A vector with values at the entities.
    static void Put(int32_t set, int32_t vectorId, int32_t outputType, const std::vector<std::pair<int32_t, double>>& v,
                    int32_t kind = 0) {
        int32_t ds = kind ? Out_CreateVectorOfKind(set, vectorId, outputType, kind, "v")
                          : Out_FindOrCreateVector(set, vectorId, outputType, "v");
        ASSERT_NE(ds, 0) << "vector " << vectorId;
        for (auto& p : v) ASSERT_TRUE(Out_PutValueRange(1, p.first, ds, &p.second));
    }
    static std::string Line(int32_t n) {
        char buf[MSG_HISTORY_RECORD_SIZE] = {0};
        if (!Msg_ReadHistoryLine(n, buf)) return "";
        return buf;
    }
    static std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (int32_t i = 0; i <= Msg_LineCount(); i++) {
            std::string l = Line(i);
            if (!l.empty()) out.push_back(l);
        }
        return out;
    }
};
