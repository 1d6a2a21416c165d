// Writing one group: only its members go into the file, constraints and loads by the group's own
// lists, and the blocks of the whole model (layers, variables, active IDs) are left out.
#include <set>
#include <vector>

#include "core/lists/id_list.h"
#include "core/records/curve_record.h"
#include "core/records/group_record.h"
#include "core/records/output_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "tests/interfaces/neutral/neutral_fixture.h"

namespace {

class NeutralGroupTest : public NeutralTest {
protected:
    // Group 1 of the fixture model with the given member lists, already evaluated.
    static void MakeGroup(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& lists)
    {
        GroupRecord g{};
        std::snprintf(g.title, sizeof g.title, "%s", "Part");
        for (const auto& [category, ids] : lists) {
            g.listSet[category] = Db_NextSet(1, DBT_GROUP_LIST, DB_SEEK_AT_OR_AFTER, 1);
            for (int32_t id : ids) ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, g.listSet[category], id));
        }
        ASSERT_TRUE(Grp_Write(1, &g));
    }
    static std::set<int32_t> Ids(const RecordDump& d, int32_t type, int32_t set)
    {
        std::set<int32_t> out;
        for (const auto& [key, rec] : d)
            if (std::get<0>(key) == type && std::get<1>(key) == set) out.insert(std::get<2>(key));
        return out;
    }
    bool WriteGroupFile(const std::string& path, bool binary)
    {
        NeutralWriteOptions o = WriteOptions(7.1, binary);
        o.group = 1;
        return Neu_WriteFile(path.c_str(), 9, &o);
    }
};

TEST_F(NeutralGroupTest, OnlyTheMembersAreWritten)
{
    BuildModel();
    // Nodes 1-4 and 12, the plate element, its property and material, the constraint at node 1,
    // the equation through node 12 and the loads on node 3.
    MakeGroup({{GCAT_NODE, {1, 2, 3, 4, 12}},
               {GCAT_ELEMENT, {1}},
               {GCAT_PROPERTY, {1}},
               {GCAT_MATERIAL, {1}},
               {GCAT_NODAL_CONSTRAINT, {1}},
               {GCAT_CONSTRAINT_EQ, {12}},
               {GCAT_NODAL_LOAD, {3}}});
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string file = File(binary ? "g.bin" : "g.neu");
        ASSERT_TRUE(WriteGroupFile(file, binary));
        if (!binary) {
            const std::string text = Bytes(file);
            for (const char* block : {"   412\r\n", "   410\r\n", "   413\r\n"})
                EXPECT_EQ(text.find(block), std::string::npos) << block;
        }
        ModelDirect_Save();
        const std::string original = dir + "/model.mod";
        FreshModel();
        ASSERT_TRUE(Read(file));
        const RecordDump d = Dump();
        EXPECT_EQ(Ids(d, DBT_NODE, SET_MAIN), (std::set<int32_t>{1, 2, 3, 4, 12}));
        EXPECT_EQ(Ids(d, DBT_ELEMENT, SET_MAIN), std::set<int32_t>{1});
        EXPECT_EQ(Ids(d, DBT_PROPERTY, SET_MAIN), std::set<int32_t>{1});
        EXPECT_EQ(Ids(d, DBT_MATERIAL, SET_MAIN), std::set<int32_t>{1});
        EXPECT_EQ(Ids(d, DBT_CONSTRAINT, 1), std::set<int32_t>{1});
        EXPECT_EQ(Ids(d, DBT_CONSTRAINT_EQ, 1), std::set<int32_t>{1});
        EXPECT_EQ(Ids(d, DBT_LOAD, 1).size(), 2u);       // force and moment on node 3
        EXPECT_TRUE(Ids(d, DBT_NODAL_TEMP, 1).empty());  // node 2 is not in the load list
        EXPECT_TRUE(Ids(d, DBT_VARIABLE, SET_MAIN).empty());
        EXPECT_EQ(Ids(d, DBT_LAYER, SET_MAIN).count(2), 0u);
        EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 0);
        EXPECT_TRUE(Ids(d, DBT_CONTACT_SEGMENT, SET_MAIN).empty());
        // Back to the whole model for the binary pass.
        ModelDirect_Close(false);
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(original.c_str(), &s));
    }
}

TEST_F(NeutralGroupTest, AGroupWithoutConstraintsOrLoadsGetsNeitherBlock)
{
    BuildModel();
    MakeGroup({{GCAT_NODE, {1, 2}}});
    ASSERT_TRUE(WriteGroupFile(File("n.neu"), false));
    const std::string text = Bytes(File("n.neu"));
    EXPECT_NE(text.find("   403\r\n"), std::string::npos);
    EXPECT_NE(text.find("   404\r\n   -1\r\n"), std::string::npos) << "elements are not in the group";
    EXPECT_EQ(text.find("   506\r\n"), std::string::npos);
    EXPECT_EQ(text.find("   507\r\n"), std::string::npos);
    // A group that does not exist writes nothing.
    NeutralWriteOptions o = WriteOptions(7.1, false);
    o.group = 7;
    EXPECT_FALSE(Neu_WriteFile(File("none.neu").c_str(), 9, &o));
}

}  // namespace

namespace {

// Geometry of one group: points, curves and solid/volume entries by the group's lists (volumes and
// solids by their own categories); output is never written for a group.
TEST_F(NeutralGroupTest, GeometryMembersOnly)
{
    for (int32_t p = 1; p <= 3; ++p) {
        PointRecord r;
        Ent_InitRecord(DBT_POINT, &r);
        r.x = p;
        ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, p, &r));
    }
    for (int32_t c = 1; c <= 2; ++c) {
        CurveRecord r;
        Ent_InitRecord(DBT_CURVE, &r);
        r.point[0] = c;
        r.point[1] = c + 1;
        ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, c, &r));
    }
    VolumeRecord v;
    Ent_InitRecord(DBT_VOLUME, &v);
    ASSERT_TRUE(Put(DBT_VOLUME, SET_MAIN, 1, &v));
    const SolidVolumeEntry ve{6, 0};
    ASSERT_TRUE(Put(DBT_SOLID_VOLUME, SET_MAIN, 1, &ve));
    SolidRecord s;
    Ent_InitRecord(DBT_SOLID, &s);
    ASSERT_TRUE(Put(DBT_SOLID, SET_MAIN, 2, &s));
    const SolidVolumeEntry se{39, 0};
    ASSERT_TRUE(Put(DBT_SOLID_VOLUME, SET_MAIN, 2, &se));
    OutputSetRecord os;
    Ent_InitRecord(DBT_OUTPUT_SET, &os);
    ASSERT_TRUE(Put(DBT_OUTPUT_SET, SET_MAIN, 1, &os));
    MakeGroup({{GCAT_POINT, {2}}, {GCAT_CURVE, {1}}, {GCAT_VOLUME, {1}}});
    // Both forms are written before the source model is left.
    ASSERT_TRUE(WriteGroupFile(File("geo.neu"), false));
    ASSERT_TRUE(WriteGroupFile(File("geo.bin"), true));
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        FreshModel();
        ASSERT_TRUE(Read(File(binary ? "geo.bin" : "geo.neu")));
        EXPECT_TRUE(Db_RecordExists(DBT_POINT, SET_MAIN, 2));
        EXPECT_FALSE(Db_RecordExists(DBT_POINT, SET_MAIN, 1));
        EXPECT_TRUE(Db_RecordExists(DBT_CURVE, SET_MAIN, 1));
        EXPECT_FALSE(Db_RecordExists(DBT_CURVE, SET_MAIN, 2));
        EXPECT_TRUE(Db_RecordExists(DBT_VOLUME, SET_MAIN, 1));
        EXPECT_FALSE(Db_RecordExists(DBT_SOLID, SET_MAIN, 2));
        EXPECT_FALSE(Db_RecordExists(DBT_SOLID_VOLUME, SET_MAIN, 2));
        EXPECT_FALSE(Db_RecordExists(DBT_OUTPUT_SET, SET_MAIN, 1));
    }
}

}  // namespace
