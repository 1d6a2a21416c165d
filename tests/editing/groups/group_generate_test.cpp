// Group generation: model segments of a flat plate and of a shell box, and peel layers of a block
// of bricks (with a free-face service of the test's own).
#include <map>
#include <set>

#include "editing/groups/group_generate_internal.h"
#include "tests/editing/groups/group_fixture.h"

namespace {

// A closed box of six quadrilateral shells (one per face), 10 on a side.
std::string ShellBoxText()
{
    // Node i + 1 takes its corner from the bits of i: bit 0 gives X, bit 1 Y, bit 2 Z. For i = 5
    // (binary 101), node 6 lies at (10, 0, 10).
    std::string t = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n";
    for (int i = 0; i < 8; ++i)
        t += "node " + std::to_string(i + 1) + " " + std::to_string(10 * (i & 1)) + " " +
             std::to_string(10 * ((i >> 1) & 1)) + " " + std::to_string(10 * ((i >> 2) & 1)) + "\n";
    // Corners: 1 (0,0,0) 2 (10,0,0) 3 (0,10,0) 4 (10,10,0) 5-8 the same at Z = 10.
    const int faces[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
    // The corners of each face run so that its normal points out of the box. Face 1-3-4-2 goes
    // first along Y and then X, which gives -Z at the bottom, while 5-6-8-7 gives +Z at the top.
    // Keep that winding when editing the table.
    for (int f = 0; f < 6; ++f)
        t += "element " + std::to_string(f + 1) + " PLATE Quad4 1 " + std::to_string(faces[f][0]) + " " +
             std::to_string(faces[f][1]) + " " + std::to_string(faces[f][2]) + " " + std::to_string(faces[f][3]) + "\n";
    return t;
}

// A 3 x 3 x 3 block of bricks.
std::string BrickBlockText()
{
    std::string t = "material 1 E=1 nu=0.3\nproperty 1 SOLID 1\n";
    // Ids run fastest in X, then Y, then Z over the 4 x 4 x 4 grid, so node(1, 1, 1) is 1 + 1 + 4
    // + 16 = 22.
    auto node = [](int i, int j, int k) { return 1 + i + 4 * j + 16 * k; };
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i)
                t += "node " + std::to_string(node(i, j, k)) + " " + std::to_string(i) + " " + std::to_string(j) + " " +
                     std::to_string(k) + "\n";
    // Bricks are numbered in the same order, e = 1 + i + 3j + 9k. The one brick with no outside
    // face, at (1, 1, 1), is therefore 14, which the peel test relies on.
    int e = 1;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // The bottom ring comes first, then the top ring in the same direction. Brick 1
                // gets 1 2 6 5 17 18 22 21. The corner indices in BrickFreeFaces assume this
                // order.
                const int n[8] = {
                    node(i, j, k),     node(i + 1, j, k),     node(i + 1, j + 1, k),     node(i, j + 1, k),
                    node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                t += "element " + std::to_string(e++) + " SOLID Brick8 1";
                for (int v : n) t += " " + std::to_string(v);
                t += "\n";
            }
    return t;
}

// Free faces of the bricks in bit list 78/set: faces met once; their owners into 78/owners.
bool BrickFreeFaces(int32_t set, int32_t owners)
{
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                     {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    // The key is the set of corner ids, so two bricks that list their common face from different
    // corners or in opposite directions still land on one entry.
    std::map<std::set<int32_t>, std::vector<int32_t>> faces;
    // The end of the list shows as an id above 99999999.
    for (int32_t e = IdList_Next(DBT_ID_BITS, set, -1); e <= 99999999; e = IdList_Next(DBT_ID_BITS, set, e)) {
        ElementRecord r;
        int32_t key = e;
        if (!Db_Read(key, &r, 1)) return false;
        for (const auto& f : kFaces) faces[{r.node[f[0]], r.node[f[1]], r.node[f[2]], r.node[f[3]]}].push_back(e);
    }
    // A face shared by two bricks has two owners and is skipped. A corner brick of the full block
    // owns three free faces and is added three times, which leaves it in the list once.
    for (const auto& [face, owner] : faces)
        if (owner.size() == 1) IdList_Add(DBT_ID_BITS, owners, owner[0]);
    return true;
}

class GroupGenerate : public GroupModelTest {
protected:
    // Replaces the fixture's opening of the plate, so each test must call OpenModel with its own
    // text before it touches the database.
    void SetUp() override {}
    // Selects every element in bit list 1, extracts segments and returns how many there are.
    int32_t Segments(uint8_t angleBreak)
    {
        // Lists left by an earlier call would still occupy numbers. Clearing them first lets the
        // test call this twice in a row and still find the first segment in list 3.
        Db_DeleteAllSets(DBT_ID_BITS);
        IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT);
        SegmentOptions o{1, 1, 0, angleBreak, 20.0, 0, 0, 0, 0};
        int32_t first = 0, last = 0;
        EXPECT_TRUE(Grp_ExtractSegments(&o, 1, &first, &last));
        EXPECT_EQ(first, 3);
        EXPECT_FALSE(IdList_Next(DBT_ID_BITS, 1, -1) <= 99999999) << "every element moved into a segment";
        return last - first + 1;
    }
};

TEST_F(GroupGenerate, FlatPlateIsOneSegmentAndBecomesOneGroup)
{
    OpenModel(PlateFixtureText());
    EXPECT_EQ(Segments(1), 1);
    // By property the plate splits in two, each written as an evaluated group.
    Db_DeleteAllSets(DBT_ID_BITS);
    // The first extraction emptied list 1, so the elements have to be selected again.
    IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT);
    SegmentOptions o{1, 1, 1, 1, 20.0, 0, 0, 0, 0};
    int32_t first = 0, last = 0;
    ASSERT_TRUE(Grp_ExtractSegments(&o, 1, &first, &last));
    // Both ends are inclusive, so a difference of 1 means two segments.
    ASSERT_EQ(last - first, 1);
    ASSERT_TRUE(Grp_MakeSegmentGroups(&o, first, last));
    EXPECT_EQ(Members(1, GCAT_ELEMENT), Seq(1, 3));
    EXPECT_EQ(Members(2, GCAT_ELEMENT), Seq(4, 9));
    GroupRecord g;
    ASSERT_TRUE(Grp_Read(2, &g));
    // No evaluation is pending, so the members above come straight from the segments, without a
    // call to Grp_Evaluate.
    EXPECT_EQ(g.evalFlags, 0);
    EXPECT_NE(std::string(g.title).find(" 2 - Thick"), std::string::npos) << g.title;
    // Solids asked of a plate: nothing to segment.
    Db_DeleteAllSets(DBT_ID_BITS);
    IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT);
    o.planar = 0;
    EXPECT_FALSE(Grp_ExtractSegments(&o, 1, &first, &last));
}

// Neighbouring faces meet at 90 degrees but share their edge nodes. With the break each face
// stands alone, and without it the shared edges join all six.
TEST_F(GroupGenerate, ShellBoxSplitsAtItsEdgesOnlyWithTheAngleBreak)
{
    OpenModel(ShellBoxText());
    EXPECT_EQ(Segments(1), 6);
    EXPECT_EQ(Segments(0), 1);
    Db_DeleteAllSets(DBT_ID_BITS);  // the segment lists, as the command ends
}

TEST_F(GroupGenerate, PeelOfABrickBlock)
{
    OpenModel(BrickBlockText());
    GroupUiHooks hooks{};
    // The test supplies the free-face service itself, and it must be installed before Grp_Peel
    // runs. TearDown takes it out again.
    hooks.freeFaceOwners = BrickFreeFaces;
    Grp_SetUiHooks(&hooks);
    Db_DeleteAllSets(DBT_ID_BITS);
    IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT);
    ASSERT_TRUE(Grp_Peel(1, true, true));
    std::vector<int32_t> outer = Seq(1, 27);
    // Seq starts at 1, so index 13 holds element 14, the centre brick. The other 26 each have an
    // outside face and form the first layer.
    outer.erase(outer.begin() + 13);
    EXPECT_EQ(Members(1, GCAT_ELEMENT), outer);
    EXPECT_EQ(Members(2, GCAT_ELEMENT), std::vector<int32_t>{14});
    GroupRecord g;
    ASSERT_TRUE(Grp_Read(1, &g));
    EXPECT_STREQ(g.title, "Peel 1 Elements");
    ASSERT_TRUE(Grp_Read(2, &g));
    EXPECT_STREQ(g.title, "Peel Core Elements");
    Db_DeleteAllSets(DBT_ID_BITS);  // the selection, as the command ends
}

TEST_F(GroupGenerate, OneGroupPerMaterialEvaluatesToItsElements)
{
    OpenModel(PlateFixtureText());
    Db_DeleteAllSets(DBT_ID_BITS);
    // List 1 holds material ids here, not elements, matching the type passed to
    // Grp_GenerateByType.
    IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_MATERIAL);
    ASSERT_TRUE(Grp_GenerateByType(DBT_MATERIAL));
    // The groups get their elements through evaluation, so it has to run before Members is asked.
    ASSERT_TRUE(Grp_Evaluate(1, 0, nullptr));
    ASSERT_TRUE(Grp_Evaluate(2, 0, nullptr));
    EXPECT_EQ(Members(1, GCAT_ELEMENT), Seq(1, 3));
    EXPECT_EQ(Members(2, GCAT_ELEMENT), Seq(4, 9));
    Db_DeleteAllSets(DBT_ID_BITS);
    IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT);
    // Groups 1 and 2 are taken by the materials, so the group for the element type becomes 3. All
    // nine plates share one type.
    ASSERT_TRUE(Grp_GenerateByType(DBT_ELEMENT));
    GroupRecord g;
    ASSERT_TRUE(Grp_Read(3, &g));
    EXPECT_STREQ(g.title, "Type 17 Elements") << "without the input subsystem's names the code stands";
    EXPECT_FALSE(Grp_Read(4, &g)) << "one element type, one group";
    Db_DeleteAllSets(DBT_ID_BITS);  // the selection and the types met, as the command ends
}

}  // namespace
