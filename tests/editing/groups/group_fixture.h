// A model for the group tests: a 3 x 3 plate of quadrilaterals on two properties of two
// materials, with a chain of two coordinate systems, built from fixture text and opened in place.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/group_eval.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

// Nodes 1-16 on a 10 by 10 grid (node i at X = 10 ((i-1) mod 4), Y = 10 ((i-1) div 4)); nodes
// 13-16 defined in system 4. Elements 1-9 row by row; 1-3 on property 1 (material 1), 4-9 on
// property 2 (material 2). System 3 cylindrical at the origin, system 4 rectangular in system 3.
inline std::string PlateFixtureText()
{
    std::string t = "title \"Group plate\"\n"
                    "csys 3 cyl 0 0 0 0 0 0 title=\"Cyl\"\n"
                    "csys 4 rect 5 5 0 0 0 30 ref=3 title=\"Tilted\"\n"
                    "material 1 E=210000 nu=0.3 title=\"Steel\"\n"
                    "material 2 E=70000 nu=0.33 title=\"Alu\"\n"
                    "property 1 PLATE 1 2.0 title=\"Thin\"\n"
                    "property 2 PLATE 2 4.0 title=\"Thick\"\n";
    for (int i = 1; i <= 16; ++i)
        t += "node " + std::to_string(i) + " " + std::to_string(10 * ((i - 1) % 4)) + " " +
             std::to_string(10 * ((i - 1) / 4)) + " 0" + (i >= 13 ? " 4" : "") + "\n";
    for (int e = 1; e <= 9; ++e) {
        const int r = (e - 1) / 3, c = (e - 1) % 3, n1 = r * 4 + c + 1;
        t += "element " + std::to_string(e) + " PLATE Quad4 " + (e <= 3 ? "1" : "2") + " " + std::to_string(n1) + " " +
             std::to_string(n1 + 1) + " " + std::to_string(n1 + 5) + " " + std::to_string(n1 + 4) + "\n";
    }
    return t;
}

class GroupModelTest : public ::testing::Test {
protected:
    std::string dir;

    void OpenModel(const std::string& fixture)
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Grp_EvalReset();
        Grp_CommandsReset();
        Db_RegisterAllRecordSizes();
        std::string tmpl = "/tmp/tarko_groups_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        ASSERT_EQ(BuildModelFromText(fixture, dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
    }
    void SetUp() override { OpenModel(PlateFixtureText()); }
    void TearDown() override
    {
        // Every case ends with the model's references and counters true and no scratch list left.
        if (Db_Header() != nullptr) {
            std::vector<std::string> problems;
            EXPECT_TRUE(Model_CheckConsistency(&problems));
            for (const std::string& p : problems) ADD_FAILURE() << p;
        }
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        Grp_SetTopologyHooks(nullptr);
        Grp_SetUiHooks(nullptr);
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

public:
    struct Range {
        int32_t from, to, step, mode;
    };
    // Adds a rule with its ranges to the group record in memory (a new rule set when it has none).
    static void AddRule(GroupRecord* g, int32_t rule, std::initializer_list<Range> ranges)
    {
        if (g->ruleSet[rule] == 0) {
            g->ruleSet[rule] = Db_NextSet(1, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, 1);
            // Reserve the number until its first record is written by taking distinct sets.
        }
        for (const Range& r : ranges) {
            IdRangeRecord rec{r.from, r.to, r.step, static_cast<int16_t>(r.mode), 0};
            int32_t at = -1;
            ASSERT_TRUE(IdList_Append(DBT_GROUP_RULE, g->ruleSet[rule], &at, &rec));
        }
    }
    static void WriteGroup(int32_t id, GroupRecord* g) { ASSERT_TRUE(Grp_Write(id, g)); }
    static std::vector<int32_t> Members(int32_t groupId, int32_t category)
    {
        GroupRecord g;
        std::vector<int32_t> out;
        if (!Grp_Read(groupId, &g) || g.listSet[category] == 0) return out;
        if (IdList_Contains(DBT_GROUP_LIST, g.listSet[category], 0)) out.push_back(0);  // coordinate system 0
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, g.listSet[category], -1); id >= 0 && id <= 99999999;
             id = IdList_Next(DBT_GROUP_LIST, g.listSet[category], id))
            out.push_back(id);
        return out;
    }
    static std::vector<int32_t> Seq(int32_t from, int32_t to)
    {
        std::vector<int32_t> v;
        for (int32_t i = from; i <= to; ++i) v.push_back(i);
        return v;
    }
    template <typename T> static void Modify(int32_t type, int32_t id, void (*change)(T*))
    {
        T rec;
        int32_t key = id;
        ASSERT_TRUE(Db_ReadAs(type, key, &rec, 1));
        change(&rec);
        ASSERT_TRUE(Db_WriteBytes(type, key, &rec, 0, 1));
    }
    static std::string LastLine()
    {
        char buf[MSG_HISTORY_RECORD_SIZE] = {0};
        if (!Msg_ReadHistoryLine(Msg_LineCount(), buf)) return "";
        return buf;
    }
};
