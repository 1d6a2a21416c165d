// A small model for the selection and value dialog tests: nodes 1-30 with gaps at 4, 11, 12 and
// 25, two points and a line (curve 3), and two groups: group 1 holds nodes 2, 3 and 5, group 2
// holds no nodes. Built from fixture text and opened in place of the toolkit test's empty model.
#pragma once
#include <vector>

#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "tests/input/input_fixture.h"
#include "tests/support/fixture_model.h"

inline std::string SelectFixtureText()
{
    std::string t = "title \"Selection\"\n";
    for (int i = 1; i <= 30; ++i)
        if (i != 4 && i != 11 && i != 12 && i != 25)
            t += "node " + std::to_string(i) + " " + std::to_string(i) + " 0 0\n";
    t += "point 1 0 0 0\npoint 2 10 0 0\nline 3 1 2\n";
    t += "group 1 title=\"Some nodes\"\ngroup 2 title=\"No nodes\"\n";
    return t;
}

class SelectTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Sel_Reset();
        Dlg_EntityDialogsReset();
        ASSERT_TRUE(ModelDirect_Close(false));
        ASSERT_EQ(BuildModelFromText(SelectFixtureText(), dir + "/sel.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/sel.mod").c_str(), &s));
        GroupRecord g{};
        ASSERT_TRUE(Grp_Read(1, &g));
        g.listSet[GCAT_NODE] = 7;
        for (int32_t id : {2, 3, 5}) ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 7, id));
        ASSERT_TRUE(Grp_Write(1, &g));
    }
    void TearDown() override
    {
        Sel_Reset();
        InputTest::TearDown();
    }

    // The records of a range list as (from, to, step, mode) rows.
    static std::vector<std::vector<int32_t>> Ranges(int32_t type, int32_t set)
    {
        std::vector<std::vector<int32_t>> out;
        for (int32_t id : Db_Ids(type, set)) {
            IdRangeRecord r{};
            int32_t key = id;
            if (Db_ReadAs(type, key, &r, set)) out.push_back({id, r.from, r.to, r.step, r.mode});
        }
        return out;
    }
    static std::vector<int32_t> Members(int32_t type, int32_t set)
    {
        std::vector<int32_t> out;
        for (int32_t id = IdList_Next(type, set, -1); !Id_IsNone(id); id = IdList_Next(type, set, id))
            out.push_back(id);
        return out;
    }
    static void Append(int32_t set, int32_t from, int32_t to, int32_t step, int16_t mode)
    {
        IdRangeRecord r{from, to, step, mode, 0};
        int32_t id = -1;
        ASSERT_TRUE(IdList_Append(DBT_ID_RANGES, set, &id, &r));
    }
    // The usual node selection into range and bit list 1, both cleared, converted at OK.
    static int32_t SelectNodes(int32_t mode = SEL_MODE_IDS_GROUPS, int32_t clearRanges = 1)
    {
        return Dlg_SelectEntities(0, mode, GRULE_NONE, GCAT_NODE, DBT_NODE, 0, DBT_ID_RANGES, 1, clearRanges,
                                  DBT_ID_BITS, 1, 1, 1);
    }
};

// Keys as a user types them: Alt with a mnemonic, Enter, Escape, Backspace.
inline void Alt(char c) { Press(static_cast<uint32_t>(c), WINKEY_ALT); }
inline void Enter() { Press(VK_RETURN); }
inline void Escape() { Press(VK_ESCAPE); }
inline void Erase() { Press(VK_BACK); }
