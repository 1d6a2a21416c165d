// The entity tests' fixture: a scratch model whose writes can be made to fail, with helpers to make
// nodes and read reference counters.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "tests/support/scratch_model.h"

class EntityTest : public ScratchModelTest {
protected:
    void SetUp() override
    {
        Entities_Reset();
        answers().clear();
        asked().clear();
        failWrites() = false;
        OpenScratchModel("ent", 500);
    }
    void TearDown() override
    {
        Entities_Reset();
        CloseScratchModel();
    }

public:
    static bool& failWrites()
    {
        static bool f = false;
        return f;
    }
    static bool Write(int32_t type, int32_t id, const void* rec)
    {
        if (failWrites()) return false;
        return Db_WriteBytes(type, id, const_cast<void*>(rec), 0, 1);
    }
    // Installs the question answerer and the writer that fails on demand (plus any extra hooks).
    static void InstallHooks(EntityHooks extra = EntityHooks{})
    {
        extra.ask = Ask;
        extra.writeRecord = Write;
        Entities_SetHooks(&extra);
    }

    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n;
        memset(&n, 0, sizeof n);
        n.x = x;
        n.y = y;
        n.z = z;
        ASSERT_TRUE(Put(DBT_NODE, 1, id, &n));
    }
    // Writes a blank record of the type (main set).
    static void Blank(int32_t type, int32_t id)
    {
        uint8_t buf[4096] = {0};
        ASSERT_TRUE(Put(type, 1, id, buf));
    }
    static int32_t Counter(int32_t type, int32_t id, int32_t counter)
    {
        int32_t c[7] = {};
        Db_ReadBytes(type, id, c, sizeof c, 1);
        return c[counter];
    }
    // Colour flags of the newest line of the messages window (0x10 highlight, 0x20 warning, 0x40 error).
    static int32_t LastLineFlags()
    {
        MessageHistoryRecord rec;
        if (!Msg_ReadHistoryRecord(Msg_LineCount(), &rec)) return -1;
        return rec.bytes[0] - 1;
    }
};
