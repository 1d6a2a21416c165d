// A fresh model file in a temporary folder with every record size registered, a message history to
// read printed lines back from, and small helpers to make nodes and read reference counters.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "app/messages/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "entities/entity_hooks.h"
#include "entities/node_record.h"
#include "platform/cfb/cfb.h"

class EntityTest : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Entities_Reset();
        answers().clear();
        asked().clear();
        failWrites() = false;
        Db_RegisterAllRecordSizes();
        char tmpl[] = "/tmp/tarko_ent_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override {
        Entities_Reset();
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }

public:
    // Questions are answered from this queue (No when it is empty) and their numbers recorded.
    static std::deque<int32_t>& answers() {
        static std::deque<int32_t> a;
        return a;
    }
    static std::deque<int32_t>& asked() {
        static std::deque<int32_t> a;
        return a;
    }
    static bool& failWrites() {
        static bool f = false;
        return f;
    }
    static int32_t Ask(int32_t, int32_t msgId, const char*) {
        asked().push_back(msgId);
        if (answers().empty()) return ENT_ASK_NO;
        int32_t a = answers().front();
        answers().pop_front();
        return a;
    }
    static bool Write(int32_t type, int32_t id, const void* rec) {
        if (failWrites()) return false;
        return Db_AccessRecord(DB_OP_WRITE, type, 0, 1, &id, const_cast<void*>(rec), 0);
    }
    // Installs the question answerer and the writer that fails on demand (plus any extra hooks).
    static void InstallHooks(EntityHooks extra = EntityHooks{}) {
        extra.ask = Ask;
        extra.writeRecord = Write;
        Entities_SetHooks(&extra);
    }

    static bool Put(int32_t type, int32_t set, int32_t id, const void* rec) {
        return Db_AccessRecord(DB_OP_WRITE, type, 0, set, &id, const_cast<void*>(rec), 0);
    }
    template <typename T>
    static bool Get(int32_t type, int32_t set, int32_t id, T* rec) {
        memset(rec, 0, sizeof *rec);
        return Db_AccessRecord(DB_OP_READ, type, 0, set, &id, rec, sizeof *rec);
    }
    static void Node(int32_t id, double x, double y, double z) {
        NodeRecord n;
        memset(&n, 0, sizeof n);
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, 1, id, &n));
    }
    // Writes a blank record of the type (main set).
    static void Blank(int32_t type, int32_t id) {
        uint8_t buf[4096] = {0};
        ASSERT_TRUE(Put(type, 1, id, buf));
    }
    static int32_t Counter(int32_t type, int32_t id, int32_t counter) {
        int32_t c[7] = {};
        Db_AccessRecord(DB_OP_READ, type, 0, 1, &id, c, sizeof c);
        return c[counter];
    }
    // Colour flags of the newest line of the messages window (0x10 highlight, 0x20 warning, 0x40 error).
    static int32_t LastLineFlags() {
        MessageHistoryRecord rec;
        if (!Msg_ReadHistoryRecord(Msg_LineCount(), &rec)) return -1;
        return rec.bytes[0] - 1;
    }
};
