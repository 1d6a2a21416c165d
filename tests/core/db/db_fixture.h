// Shared set-up of the database tests: a fresh database with every record size registered and a
// new model file in a temporary folder of its own.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/db_internal.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"

// Gives tests a model to write, close, reopen and compare. The database is global state, so it is
// reset both before and after each test. SetUp leaves no model open: a test creates one at path,
// and Write, Read, Delete and Walk then act on whichever model is open. Pattern's bytes can be
// computed again, so a test needs no copy of what it wrote.
class DbTest : public ::testing::Test {
protected:
    std::string dir;
    std::string path;

    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        Db_RegisterAllRecordSizes();
        // mkdtemp replaces the X's in place, so this must be a writable array.
        char tmpl[] = "/tmp/tarko_db_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        path = dir + "/model.mod";
    }
    void TearDown() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        std::string cmd = "rm -rf '" + dir + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    }

    // A failed assertion returns from this helper only; the calling test runs on.
    void Create(int32_t maxCachePages = 5000, int32_t blocksPerPage = 1)
    {
        DbCacheSettings s;
        s.maxCachePages = maxCachePages;
        s.cacheBlocksPerPage = blocksPerPage;
        ASSERT_TRUE(ModelDirect_Create(path.c_str(), &s));
    }
    bool Reopen(int32_t maxCachePages = 5000, int32_t blocksPerPage = 1)
    {
        if (!ModelDirect_Close(true)) return false;
        DbCacheSettings s;
        s.maxCachePages = maxCachePages;
        s.cacheBlocksPerPage = blocksPerPage;
        return ModelDirect_Open(path.c_str(), &s);
    }

    // A record of the type's size filled from (type, set, id, salt).
    static std::vector<uint8_t> Pattern(int32_t type, int32_t set, int32_t id, uint32_t salt = 0)
    {
        std::vector<uint8_t> r((size_t)Db_RecordSize(type));
        uint32_t x = (uint32_t)type * 2654435761u ^ (uint32_t)set * 40503u ^ (uint32_t)id * 2246822519u ^ salt;
        for (uint8_t& b : r) {
            x = x * 1664525u + 1013904223u;
            // The top byte is taken because the low bits of such a generator repeat quickly. A
            // seed of 0 steps to 1013904223, giving byte 60.
            b = (uint8_t)(x >> 24);
        }
        return r;
    }
    static bool Write(int32_t type, int32_t set, int32_t id, const void* data, int32_t len = 0)
    {
        return Db_AccessRecord(DB_OP_WRITE, type, 0, set, &id, const_cast<void*>(data), len);
    }
    static bool Read(int32_t type, int32_t set, int32_t id, std::vector<uint8_t>* out)
    {
        // Zeroing first keeps a failed read from leaving an earlier record's bytes to compare.
        out->assign((size_t)Db_RecordSize(type), 0);
        return Db_AccessRecord(DB_OP_READ, type, 0, set, &id, out->data(), 0);
    }
    static bool Delete(int32_t type, int32_t set, int32_t id)
    {
        return Db_AccessRecord(DB_OP_DELETE, type, 0, set, &id, nullptr, 0);
    }
    // Every used ID of a type and set, by walking upward.
    static std::vector<int32_t> Walk(int32_t type, int32_t set)
    {
        std::vector<int32_t> ids;
        // The first seek may return ID 1 itself, later ones must move past id; a result above
        // ID_MAX means none is left.
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); id <= ID_MAX;
             id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1))
            ids.push_back(id);
        return ids;
    }
};
