// The ID-list and store tests' fixture: a scratch model, with helpers that write blank records and
// list the IDs of a set.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "tests/support/scratch_model.h"

class ListsTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Ent_Reset();
        OpenScratchModel("lists", 200);
    }
    void TearDown() override { CloseScratchModel(); }

public:
    // Writes blank records of the type at the given IDs of the main set.
    static void Make(int32_t type, std::initializer_list<int32_t> ids)
    {
        std::vector<uint8_t> blank(static_cast<size_t>(Db_RecordSize(type)), 0);
        for (int32_t id : ids) ASSERT_TRUE(Put(type, 1, id, blank.data()));
    }
    static std::vector<int32_t> Members(int32_t type, int32_t set)
    {
        std::vector<int32_t> out;
        for (int32_t id = IdList_Next(type, set, -1); id <= 99999999; id = IdList_Next(type, set, id))
            out.push_back(id);
        return out;
    }
    static std::vector<int32_t> Used(int32_t type, int32_t set)
    {
        std::vector<int32_t> out;
        for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, 1, 1); id <= 99999999;
             id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1))
            out.push_back(id);
        return out;
    }
};
