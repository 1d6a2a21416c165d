// Modify colour, transparency and layer: the transparency nibble, the randomised colours that
// stand apart from the background, and the attribute written into each listed record.
#include <gtest/gtest.h>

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
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "editing/modify/mod_attributes.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

namespace {

// Each band of the table runs over nine whole percents, and the nibble falls by one per band from
// 15: 17 lies in the band from 9 and gives 14, 18 gives 13, and 99 gives 15 - 11 = 4. The pair
// 8.49 and 8.5 pins the rounding to a whole percent first, and below 9 the result is 0 rather than
// 15.
TEST(ModAttributes, TransparencyNibbleFollowsTheNinePercentSteps)
{
    const struct {
        double percent;
        int32_t nibble;
    } cases[] = {{0, 0},   {8, 0},  {8.49, 0}, {8.5, 14}, {9, 14}, {17, 14},
                 {18, 13}, {90, 5}, {98, 5},   {99, 4},   {100, 4}};
    for (const auto& c : cases) EXPECT_EQ(Mod_TransparencyNibble(c.percent), c.nibble) << c.percent;
}

TEST(ModAttributes, RandomColoursContrastWithTheBackground)
{
    // A colour never contrasts with itself.
    EXPECT_FALSE(Color_Contrasts(5, 5));
    for (uint16_t background : {0, 7, 15, 120}) {
        for (int32_t id = 1; id <= 10; ++id) {
            const uint16_t chosen = 3;
            const uint16_t c = Mod_RandomColor(id, 1, chosen, background);
            EXPECT_LT(c, 124);
            bool found = false;
            // Repeats the thirty candidates for this id, so that contrast is demanded only where
            // one of them can give it. For id 1 the first is (0 + 3) * 7 + 4 = 25 and the next 3 *
            // 8 + 4 = 28.
            for (uint32_t k = 0; k < 30; ++k)
                found = found ||
                        Color_Contrasts(static_cast<uint16_t>(((id - 1 + chosen) * (k + 7) + 4) % 124), background);
            if (found) {
                EXPECT_TRUE(Color_Contrasts(c, background)) << id << " on " << background;
            }
        }
    }
}

// Gives each test a fresh model with three materials, three nodes and one triangle, in a temporary
// folder of its own.
class ModAttributeModel : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the
        // folder's name is read back from it.
        std::string tmpl = "/tmp/tarko_attr_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        ASSERT_EQ(BuildModelFromText("material 1 E=1 nu=0.3\nmaterial 2 E=1 nu=0.3\nmaterial 3 E=1 nu=0.3\n"
                                     "property 1 PLATE 1 1.0\n"
                                     "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\n"
                                     "element 1 PLATE Tria3 1 1 2 3\n",
                                     dir + "/model.mod"),
                  "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override
    {
        // The model is let go before its folder is deleted.
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(ModAttributeModel, ColourLayerAndTransparencyLandInTheirFields)
{
    int32_t colorAt = 0, layerAt = 0;
    ASSERT_TRUE(Mod_AttributeFields(DBT_MATERIAL, &colorAt, &layerAt));
    // Id 99 is not in the model, so four ids give a count of 3.
    EXPECT_EQ(Mod_ApplyAttribute(MOD_ATTR_COLOR, DBT_MATERIAL, SET_MAIN, {1, 2, 3, 99}, colorAt, 0x2A17, false, 0), 3);
    MaterialRecord m{};
    int32_t id = 2;
    ASSERT_TRUE(Db_Read(id, &m));
    EXPECT_EQ(m.color, 0x2A17);  // fill pattern and line style kept whole

    ASSERT_TRUE(Mod_AttributeFields(DBT_NODE, &colorAt, &layerAt));
    EXPECT_EQ(Mod_ApplyAttribute(MOD_ATTR_LAYER, DBT_NODE, SET_MAIN, {2}, layerAt, 5, false, 0), 1);
    NodeRecord n{};
    ASSERT_TRUE(Db_Read(id, &n));
    EXPECT_EQ(n.layer, 5);

    Mod_SetTransparency(DBT_ELEMENT, {1}, 100);
    ElementRecord e{};
    id = 1;
    ASSERT_TRUE(Db_Read(id, &e));
    EXPECT_EQ((e.color >> 8) & 0xF, 4);
    // The nibble sits in bits 8 to 11. Setting 8 percent writes 0 there, so the whole word must
    // equal the earlier one with only those bits cleared.
    const uint16_t low = e.color & 0xF0FF;
    Mod_SetTransparency(DBT_ELEMENT, {1}, 8);
    ASSERT_TRUE(Db_Read(id, &e));
    EXPECT_EQ(e.color, low);

    std::vector<std::string> problems;
    EXPECT_TRUE(Model_CheckConsistency(&problems));
}

}  // namespace
