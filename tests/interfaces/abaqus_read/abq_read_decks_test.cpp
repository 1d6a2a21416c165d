// Hand decks: includes, fixed-format lines, sets and sets of sets, transforms, the section keywords
// with their property values, beam shapes, orientations of shells.
#include <cmath>

#include <sys/stat.h>

#include "core/lists/id_list.h"
#include "core/util/csys_transform.h"
#include "tests/interfaces/abaqus_read/abq_read_fixture.h"

namespace {

std::vector<int32_t> GroupMembers(int32_t groupId, int32_t category)
{
    std::vector<int32_t> ids;
    GroupRecord g;
    if (!ScratchModelTest::Get(DBT_GROUP, SET_MAIN, groupId, &g) || g.listSet[category] <= 0) return ids;
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, g.listSet[category], -1); !Id_IsNone(id);
         id = IdList_Next(DBT_GROUP_LIST, g.listSet[category], id))
        ids.push_back(id);
    return ids;
}

}  // namespace

TEST_F(AbqReadTest, IncludesTwoLevelsDeepResumeAfterTheirKeyword)
{
    Write("level1.inp", "*NODE\n1, 1, 0, 0\n*Include, Input=sub/level2.inp\n3, 3, 0, 0\n");
    ::mkdir(File("sub").c_str(), 0755);
    Write("sub/level2.inp", "*NODE\n2, 2, 0, 0\n");
    ReadDeck("*HEADING\n*INCLUDE, INPUT=level1.inp\n*NODE\n4, 4, 0, 0\n");
    // the included lines stand in place of their keyword: node 3 continues the included *NODE
    EXPECT_EQ(Count(DBT_NODE), 4) << AllLines();
    ExpectAt(1, 1, 0, 0);
    ExpectAt(2, 2, 0, 0);
    ExpectAt(3, 3, 0, 0);
    ExpectAt(4, 4, 0, 0);
    EXPECT_FALSE(Printed("Errors have Occurred")) << AllLines();
}

TEST_F(AbqReadTest, MissingLoopingAndEscapingIncludesAreRefused)
{
    const struct {
        const char* deck;
        const char* message;
    } cases[] = {
        {"*INCLUDE, INPUT=missing.inp\n", "Unable to Include File missing.inp"},
        {"*INCLUDE, INPUT=deck.inp\n", "Unable to Include File deck.inp"},
        {"*INCLUDE, INPUT=../outside.inp\n", "Unable to Include File ../outside.inp"},
        {"*INCLUDE, INPUT=/etc/hostname\n", "Unable to Include File /etc/hostname"},
    };
    for (const auto& c : cases) {
        Msg_SetErrorOccurred(false);
        const int32_t before = CountPrinted(c.message), errors = CountPrinted("Errors have Occurred");
        ReadDeck(std::string("*NODE\n1, 1, 2, 3\n") + c.deck);
        EXPECT_EQ(CountPrinted(c.message), before + 1) << c.deck << AllLines();
        EXPECT_EQ(CountPrinted("Errors have Occurred"), errors + 1) << c.deck;
        ExpectAt(1, 1, 2, 3);
    }
}

TEST_F(AbqReadTest, FiveLevelsOfIncludesAreTooDeep)
{
    for (int32_t k = 1; k <= 5; ++k)
        Write("i" + std::to_string(k) + ".inp",
              k < 5 ? "*INCLUDE, INPUT=i" + std::to_string(k + 1) + ".inp\n" : std::string("*NODE\n9, 0, 0, 0\n"));
    ReadDeck("*INCLUDE, INPUT=i1.inp\n");
    EXPECT_TRUE(Printed("Include Files Too Deeply Nested. Reorganize Scripts.")) << AllLines();
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 9));
}

TEST_F(AbqReadTest, FixedFormatNodesElementsAndSets)
{
    //        id  |   x      |   y      |   z
    ReadDeck("*node\n"
             "    1       0.0       0.0       0.0\n"
             "    2       1.0       0.0       0.0\n"
             "    3       1.0       1.0       0.0\n"
             "   12       1.0       2.0\n"
             "*element, type = s4r, elset = skin\n"
             "    7    1    2    3   12\n"
             "*nset, nset = b, generate\n    1    9    2\n"
             "*nset, nset = a\n    1    2    3   12\n"
             "*shell section, elset = skin\n       2.5\n");
    ExpectAt(2, 1, 0, 0);
    ExpectAt(12, 1, 2, 0);
    const ElementRecord e = Element(7);
    EXPECT_EQ(e.node[3], 12);
    EXPECT_EQ(Property(e.property).value[0], 2.5);
    EXPECT_EQ(GroupMembers(GroupTitled("B NSET"), 7), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(GroupMembers(GroupTitled("A NSET"), 7), (std::vector<int32_t>{1, 2, 3, 12}));
}

TEST_F(AbqReadTest, SetsOfSetsAndSetsNamedTwice)
{
    ReadDeck(std::string(AbqCubeNodes()) + "*ELEMENT, TYPE=C3D4, ELSET=T\n1, 1, 2, 3, 5\n2, 2, 3, 4, 8\n3, 5, 6, 7, 8\n"
                                           "*ELSET, ELSET=E\n1, 2\n*ELSET, ELSET=F\n3,\n*ELSET, ELSET=E\n3\n"
                                           "*NSET, NSET=C, ELSET=F\n"
                                           "*NSET, NSET=G, GENERATE\n4, 1, 1\n"
                                           "*NSET, NSET=Z, GENERATE\n1, 8, 0\n");
    EXPECT_EQ(GroupMembers(GroupTitled("E ELSET"), 8), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(GroupMembers(GroupTitled("F ELSET"), 8), (std::vector<int32_t>{3}));
    EXPECT_EQ(GroupMembers(GroupTitled("C NSET"), 7), (std::vector<int32_t>{5, 6, 7, 8})) << AllLines();
    // from > to and step 0 generate nothing and no member 0
    EXPECT_TRUE(GroupMembers(GroupTitled("G NSET"), 7).empty());
    EXPECT_EQ(GroupMembers(GroupTitled("Z NSET"), 7).size(), 8u);
}

TEST_F(AbqReadTest, TransformsGiveTheOutputSystemsOfTheirNodes)
{
    ReadDeck("*TRANSFORM, NSET=CYL, TYPE=C\n0, 0, 0, 0, 0, 1\n"
             "*TRANSFORM, NSET=RECT, TYPE=R\n0, 1, 0, -1, 0, 0\n"
             "*NODE, NSET=CYL\n1, 1, 0, 0\n*NODE, NSET=RECT\n2, 0, 1, 0\n*NODE, NSET=OTHER\n3, 0, 0, 0\n"
             "*NODE, SYSTEM=C\n7, 2.0, 90.0, 5.0\n"
             "*TRANSFORM, TYPE=R\n1, 0, 0, 0, 1, 0\n");
    const NodeRecord n1 = Node(1), n2 = Node(2), n3 = Node(3);
    ASSERT_GE(n1.outCsys, 3);
    EXPECT_EQ(n2.outCsys, n1.outCsys + 1);
    EXPECT_EQ(n3.outCsys, 0);
    const CsysRecord cyl = Rec<CsysRecord>(DBT_CSYS, n1.outCsys);
    EXPECT_EQ(cyl.kind, CSYS_CYL);
    // by hand: radius 2 at 90 degrees and height 5 about the Z axis through the origin
    double x = 2, y = 90, z = 5;
    Csys_PointToGlobal(n1.outCsys, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 2, 1e-9);
    EXPECT_NEAR(z, 5, 1e-9);
    // rectangular, X along global Y and Y along -X: a turn of 90 degrees about Z
    x = 1, y = 0, z = 0;
    Csys_PointToGlobal(n2.outCsys, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 1, 1e-9);
    EXPECT_NEAR(z, 0, 1e-9);
    ExpectAt(7, 0, 2, 5);
    EXPECT_EQ(Node(7).defCsys, 1);
    EXPECT_EQ(Count(DBT_CSYS), 2);
    EXPECT_TRUE(Printed("2 Coordinate System(s) Translated."));
}
