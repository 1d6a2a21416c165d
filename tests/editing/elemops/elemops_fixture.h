// The element operation tests' fixture: a model built from fixture text and opened in place, with
// readers of records, node positions and reference counters, and the consistency check.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

// The readers and writers are public and static so that free helper functions in the test files
// can call them too. They work on the one open model, which is global, and not on the fixture
// object.
class ElemOpsTest : public ::testing::Test {
protected:
    // Stays empty until Load has made its directory, which tells TearDown whether there is
    // anything to remove.
    std::string dir;

    void Load(const std::string& text)
    {
        // These modules keep global state that outlives a test, so it is cleared before the new
        // model is built.
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        // mkdtemp writes the final name over the X characters, so the template has to be a string
        // that can be changed.
        std::string tmpl = "/tmp/tarko_elemops_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 500));
        // The builder returns its error text, and an empty string means success; comparing with it
        // prints the reason on failure.
        ASSERT_EQ(BuildModelFromText(text, dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override
    {
        // The model and the history file lie inside the directory, so the modules are reset before
        // it is deleted.
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        if (dir.empty()) return;
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

public:
    static ElementRecord Element(int32_t id)
    {
        ElementRecord e{};
        // ASSERT cannot be used in a function that returns a value. If the read fails, the test is
        // marked as failed and goes on with a zeroed record.
        EXPECT_TRUE(Db_Read(id, &e)) << "element " << id;
        return e;
    }
    static void PutElement(int32_t id, const ElementRecord& e)
    {
        ElementRecord c = e;
        ASSERT_TRUE(Db_Write(id, &c));
    }
    static NodeRecord Node(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Db_Read(id, &n)) << "node " << id;
        return n;
    }
    static int32_t Count(int32_t type) { return Db_CountRecords(type); }
    // A face load (kind 41 to 47) of the load set on an element face, counted on the element.
    static void PutFaceLoad(int32_t set, int32_t id, int32_t kind, int32_t element, int32_t face, double value)
    {
        LoadRecord l{};
        l.kind = kind;
        l.entity = element;
        l.dir[0] = static_cast<uint8_t>(face);
        l.value[0] = value;
        ASSERT_TRUE(Db_Write(id, &l, set));
        // The write alone does not raise the element's load counter, and the consistency check
        // compares the two.
        Db_AdjustRefCounts(DBT_ELEMENT, SET_MAIN, element, element, 1, DBT_LOAD, 1);
    }
    static LoadRecord Load(int32_t set, int32_t id)
    {
        LoadRecord l{};
        EXPECT_TRUE(Db_Read(id, &l, set)) << "load " << id;
        return l;
    }
    static std::string Problems()
    {
        std::vector<std::string> p;
        Model_CheckConsistency(&p);
        std::string all;
        // One line per problem, so an empty string means a consistent model and a failed
        // comparison lists what is wrong.
        for (const std::string& s : p) all += s + "\n";
        return all;
    }
    static std::string LastLine()
    {
        char buf[MSG_HISTORY_RECORD_SIZE] = {0};
        // History lines count from 1, so the line count is also the number of the newest line.
        Msg_ReadHistoryLine(Msg_LineCount(), buf);
        return buf;
    }
    static int32_t List(const std::vector<int32_t>& ids, int32_t set = 7)
    {
        // The old content goes first, so a second call with the same set replaces the list instead
        // of adding to it.
        Db_DeleteSet(DBT_ID_BITS, set);
        for (int32_t id : ids) IdList_Add(DBT_ID_BITS, set, id);
        return set;
    }
};
