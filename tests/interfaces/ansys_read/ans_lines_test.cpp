// Logical lines, command matching, revision tags and the driver's report.
#include "tests/interfaces/ansys_read/ans_fixture.h"

TEST_F(AnsReadTest, DollarSeparatesCommandsAndCommentsAreCut)
{
    ReadDeck("N,1,0,0,0 $ N,2,1,0,0\n"
             "n,3,2,0,0 ! a comment, N,9\n"
             "N,4,3,0,0 * another comment\n"
             "/COM, N,10,1,1,1\n"
             "C*** N,11\n");
    EXPECT_EQ(Count(DBT_NODE), 4);
    ExpectAt(2, 1, 0, 0);
    ExpectAt(3, 2, 0, 0);
    ExpectAt(4, 3, 0, 0);
    EXPECT_FALSE(Printed("Skipping"));
    EXPECT_TRUE(Printed("4 Node(s) Translated."));
}

TEST_F(AnsReadTest, CommandsMatchOnFourCharactersOrExactly)
{
    ReadDeck("NBLOCKXYZ,6,SOLID\n(3i8,6e16.9)\n       1       0       0             1.0             2.0             3.0\n"
             "N,R5.3,LOC,-1\n"
             "ETX,1,45\nNBL,6\nMP,EX,1,2.1E5\nEX,2,2.1E5\nR,3\n");
    ExpectAt(1, 1, 2, 3);
    EXPECT_TRUE(Printed("Skipping ETX,1,45"));
    EXPECT_TRUE(Printed("Skipping NBL,6"));
    MaterialRecord m1, m2;
    ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, 1, &m1));
    ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, 2, &m2));
    EXPECT_EQ(m1.value[0], 2.1e5);
    EXPECT_EQ(0, std::memcmp(&m1, &m2, sizeof m1));
    EXPECT_FALSE(Printed("Skipping R,3"));
}

TEST_F(AnsReadTest, EmptyDeckReportsSevenZeroCounts)
{
    ReadDeck("");
    for (const char* kind : {"Coordinate System", "Node", "Property", "Material", "Element", "Load Set",
                             "Constraint Set"})
        EXPECT_TRUE(Printed(std::string("0 ") + kind + "(s) Translated.")) << kind;
    EXPECT_FALSE(Printed("Errors have Occurred"));
}

TEST_F(AnsReadTest, TaggedLineOfTheOtherRevisionStopsTheRead)
{
    ReadDeck("N,1,0,0,0\nN,R5.3,LOC,       2,       0,       0, 1.0, 2.0, 3.0\nN,3,1,1,1\n", 4);
    EXPECT_TRUE(Printed("Incorrect ANSYS Version"));
    EXPECT_TRUE(Printed("Aborting Translation. Last line read was: N,R5.3,LOC"));
    EXPECT_EQ(Count(DBT_NODE), 1);
    EXPECT_TRUE(Printed("1 Node(s) Translated."));
    EXPECT_TRUE(Printed("Errors have Occurred"));
}

TEST_F(AnsReadTest, NodeLayoutFollowsTheReleaseOfItsTag)
{
    // 5.0: coordinates in fields 4 to 6; 5.1/5.2: 5 to 7; 5.3 and later: 6 to 8.
    ReadDeck("N,R5.0,LOC,1,1,2,3\n"
             "N,R5.2,LOC,2,0,4,5,6\n"
             "N,R5.3,LOC,3,0,0,7,8,9\n"
             "N,R5.3,LOC,-1\n"
             "N,R5.0,LOC,4,0,0,0\n");  // a lower release after a higher keeps the higher layout
    ExpectAt(1, 1, 2, 3);
    ExpectAt(2, 4, 5, 6);
    ExpectAt(3, 7, 8, 9);
    EXPECT_EQ(Count(DBT_NODE), 4);
}

TEST_F(AnsReadTest, UnreadableFieldsAndLongLinesAreReported)
{
    ReadDeck("N,1,abc,0,0\nN,2," + std::string(200, '1') + "\nN,3,1,1,1\n");
    EXPECT_TRUE(Printed("Unreadable field read as 0 in: N,1,ABC,0,0"));
    EXPECT_TRUE(Printed("Line Truncated"));
    ExpectAt(3, 1, 1, 1);
}

TEST_F(AnsReadTest, GarbageDeckLeavesTheModelEmpty)
{
    ReadDeck(std::string("\x01\x02\xff binary \x7f\n,,,,\n$$$$\n!!!\n(3i8)\n-1\n", 26));
    for (int32_t type : {DBT_NODE, DBT_ELEMENT, DBT_CSYS, DBT_MATERIAL, DBT_PROPERTY, DBT_LOAD_SET,
                         DBT_CONSTRAINT_SET, DBT_GROUP})
        EXPECT_EQ(Count(type), 0) << type;
}
