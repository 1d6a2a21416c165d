// A fresh model file in a temporary folder of its own, with every record size registered and a
// message history to read printed lines back from.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/messages/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "platform/cfb/cfb.h"

class ListsTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Ent_Reset();
        Db_RegisterAllRecordSizes();
        char tmpl[] = "/tmp/tarko_lists_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override {
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }

public:
    static bool Put(int32_t type, int32_t set, int32_t id, const void* rec) {
        return Db_AccessRecord(DB_OP_WRITE, type, 0, set, &id, const_cast<void*>(rec), 0);
    }
    template <typename T>
    static bool Get(int32_t type, int32_t set, int32_t id, T* rec) {
        memset(rec, 0, sizeof *rec);
        return Db_AccessRecord(DB_OP_READ, type, 0, set, &id, rec, sizeof *rec);
    }
    // Writes blank records of the type at the given IDs of the main set.
    static void Make(int32_t type, std::initializer_list<int32_t> ids) {
        std::vector<uint8_t> blank(static_cast<size_t>(Db_RecordSize(type)), 0);
        for (int32_t id : ids) ASSERT_TRUE(Put(type, 1, id, blank.data()));
    }
    static std::vector<int32_t> Members(int32_t type, int32_t set) {
        std::vector<int32_t> out;
        for (int32_t id = IdList_Next(type, set, -1); id <= 99999999; id = IdList_Next(type, set, id)) out.push_back(id);
        return out;
    }
    static std::vector<int32_t> Used(int32_t type, int32_t set) {
        std::vector<int32_t> out;
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); id <= 99999999;
             id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1))
            out.push_back(id);
        return out;
    }
    // The last line printed into the messages window.
    static std::string LastLine() {
        char buf[MSG_HISTORY_RECORD_SIZE] = {0};
        if (!Msg_ReadHistoryLine(Msg_LineCount(), buf)) return "";
        return buf;
    }
};
