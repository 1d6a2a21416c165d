// Test fixtures' common ground: a fresh model file in a temporary folder of its own, with every
// record size registered and a message history to read printed lines back from, plus a queue of
// answers for the questions the entity code asks.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/lists/id_list.h"
#include "entities/entity_hooks.h"
#include "platform/cfb/cfb.h"

class ScratchModelTest : public ::testing::Test {
protected:
    std::string dir;

    // Resets the file, database and message modules and creates model.mod in a new folder
    // /tmp/tarko_<prefix>_XXXXXX whose message history holds historyLines lines.
    void OpenScratchModel(const char* prefix, int32_t historyLines)
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        std::string tmpl = std::string("/tmp/tarko_") + prefix + "_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), historyLines));
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Create((dir + "/model.mod").c_str(), &s));
    }
    void CloseScratchModel()
    {
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        if (ec) ADD_FAILURE() << "cannot remove " << dir << ": " << ec.message();
        dir.clear();
    }

public:
    static bool Put(int32_t type, int32_t set, int32_t id, const void* rec)
    {
        return Db_WriteBytes(type, id, const_cast<void*>(rec), 0, set);
    }
    template <typename T> static bool Get(int32_t type, int32_t set, int32_t id, T* rec)
    {
        memset(rec, 0, sizeof *rec);
        return Db_ReadAs(type, id, rec, set);
    }
    // Line n of the messages window, without its colour bytes.
    static std::string Line(int32_t n)
    {
        char buf[MSG_HISTORY_RECORD_SIZE] = {0};
        if (!Msg_ReadHistoryLine(n, buf)) return "";
        return buf;
    }
    static std::string LastLine() { return Line(Msg_LineCount()); }

    // Questions are answered from answers() (No when it is empty) and their numbers kept in asked().
    static std::deque<int32_t>& answers()
    {
        static std::deque<int32_t> a;
        return a;
    }
    static std::deque<int32_t>& asked()
    {
        static std::deque<int32_t> a;
        return a;
    }
    static int32_t Ask(int32_t, int32_t msgId, const char*)
    {
        asked().push_back(msgId);
        if (answers().empty()) return ENT_ASK_NO;
        int32_t a = answers().front();
        answers().pop_front();
        return a;
    }
};
