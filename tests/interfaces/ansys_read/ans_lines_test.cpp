// Logical lines, command matching, revision tags and the driver's report.
#include "tests/interfaces/ansys_read/ans_fixture.h"

// Checks how deck text becomes commands and what the reader reports about it. Small decks go
// through ReadDeck, and the tests then compare the nodes made with the messages printed. The cases
// cover separators and comments, command names, release tags, damaged input and blocks that cannot
// be read to their end.
TEST_F(AnsReadTest, DollarSeparatesCommandsAndCommentsAreCut)
{
    ReadDeck("N,1,0,0,0 $ N,2,1,0,0\n"
             "n,3,2,0,0 ! a comment, N,9\n"
             "N,4,3,0,0 * another comment\n"
             "/COM, N,10,1,1,1\n"
             "C*** N,11\n"
             "N,5,4,0,0 $\n"
             "N,6,5,0,0 $\n");
    // Nodes 9, 10 and 11 stand only inside comments, so a comment read as a command would raise
    // the count. The closing $ on two lines adds nothing either.
    EXPECT_EQ(Count(DBT_NODE), 6);
    ExpectAt(6, 5, 0, 0);
    ExpectAt(2, 1, 0, 0);
    ExpectAt(3, 2, 0, 0);
    ExpectAt(4, 3, 0, 0);
    EXPECT_FALSE(Printed("Skipping"));
    EXPECT_TRUE(Printed("6 Node(s) Translated."));
}

TEST_F(AnsReadTest, CommandsMatchOnFourCharactersOrExactly)
{
    ReadDeck(
        "NBLOCKXYZ,6,SOLID\n(3i8,6e16.9)\n       1       0       0             1.0             2.0             3.0\n"
        "N,R5.3,LOC,-1\n"
        "ETX,1,45\nNBL,6\nMP,EX,1,2.1E5\nEX,2,2.1E5\nR,3\n");
    // NBLOCKXYZ is taken as NBLOCK because its first four characters agree. ETX is not taken as
    // ET, nor NBL as NBLOCK: a name shorter than four characters has to match exactly.
    ExpectAt(1, 1, 2, 3);
    EXPECT_TRUE(Printed("Skipping ETX,1,45"));
    EXPECT_TRUE(Printed("Skipping NBL,6"));
    MaterialRecord m1, m2;
    ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, 1, &m1));
    ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, 2, &m2));
    EXPECT_EQ(m1.value[0], 2.1e5);
    // EX,2 without the leading MP has to give the same material as MP,EX,1, byte for byte, so the
    // short form may leave no field different.
    EXPECT_EQ(0, std::memcmp(&m1, &m2, sizeof m1));
    EXPECT_FALSE(Printed("Skipping R,3"));
}

TEST_F(AnsReadTest, EmptyDeckReportsSevenZeroCounts)
{
    ReadDeck("");
    for (const char* kind :
         {"Coordinate System", "Node", "Property", "Material", "Element", "Load Set", "Constraint Set"})
        EXPECT_TRUE(Printed(std::string("0 ") + kind + "(s) Translated.")) << kind;
    EXPECT_FALSE(Printed("Errors have Occurred"));
}

TEST_F(AnsReadTest, TaggedLineOfTheOtherRevisionStopsTheRead)
{
    ReadDeck("N,1,0,0,0\nN,R5.3,LOC,       2,       0,       0, 1.0, 2.0, 3.0\nN,3,1,1,1\n", 4);
    EXPECT_TRUE(Printed("Incorrect ANSYS Version"));
    EXPECT_TRUE(Printed("Aborting Translation. Last line read was: N,R5.3,LOC"));
    // Node 1 was read before the tagged line and stays in the model. Nothing is made from the
    // tagged line or from the one after it, yet the closing counts are still printed.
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
    // Fields count from 0 at the command name: in N,R5.0,LOC,1,1,2,3 field 3 is the node number
    // and fields 4 to 6 are 1, 2, 3.
    ExpectAt(1, 1, 2, 3);
    ExpectAt(2, 4, 5, 6);
    ExpectAt(3, 7, 8, 9);
    // Nodes 1 to 4. The line with -1 in place of a node number makes none.
    EXPECT_EQ(Count(DBT_NODE), 4);
}

TEST_F(AnsReadTest, UnreadableFieldsAndLongLinesAreReported)
{
    ReadDeck("N,1,abc,0,0\nN,2," + std::string(200, '1') + "\nN,3,1,1,1\n");
    // The message shows the line in capitals although the deck has abc.
    EXPECT_TRUE(Printed("Unreadable field read as 0 in: N,1,ABC,0,0"));
    EXPECT_TRUE(Printed("Line Truncated"));
    // The node after the overlong line is read normally, so the cut-off rest does not spill into
    // the next command.
    ExpectAt(3, 1, 1, 1);
}

// Control bytes, empty fields and separators with no command between them must create no record of
// these types.
TEST_F(AnsReadTest, GarbageDeckLeavesTheModelEmpty)
{
    ReadDeck(std::string("\x01\x02\xff binary \x7f\n,,,,\n$$$$\n!!!\n(3i8)\n-1\n", 26));
    for (int32_t type :
         {DBT_NODE, DBT_ELEMENT, DBT_CSYS, DBT_MATERIAL, DBT_PROPERTY, DBT_LOAD_SET, DBT_CONSTRAINT_SET, DBT_GROUP})
        EXPECT_EQ(Count(type), 0) << type;
}

// Blocks whose counts run past the file, or whose format line cannot be read: each is reported,
// the commands after a refused block are read as usual.
TEST_F(AnsReadTest, BlocksCutShortOrOfUnreadableFormat)
{
    struct Case {
        const char* deck;
        const char* message;
    };
    const Case cases[] = {
        {"RLBLOCK,2,2,6,7\n(2i8,6g16.9)\n(7g16.9)\n       1       1     0.100000000\n", "RLBLOCK block ends before"},
        {"RLBLOCK,1,1,6,7\n(2a8,6g16.9)\n(7g16.9)\n       1       1     0.100000000\nN,9,1,2,3\n",
         "Skipping RLBLOCK block. Its format (2A8,6G16.9) cannot be read."},
        {"ET,1,SOLID45\nEBLOCK,19,SOLID\n(19i9)\n        1        1        1\n", "EBLOCK block ends before"},
        {"EBLOCK,19,SOLID\n(19x9)\n        1        1        1\n       -1\nN,9,1,2,3\n",
         "Skipping EBLOCK block. Its format (19X9) cannot be read."},
        {"CMBLOCK,A,NODE,9\n(8i10,i)\n         1\n         2\nN,9,1,2,3\n",
         "Skipping CMBLOCK block. Its format (8I10,I) cannot be read."},
    };
    for (const Case& c : cases) {
        // Each case gets its own empty model and a reset reader, so node 9 can only come from the
        // deck at hand.
        CloseScratchModel();
        OpenScratchModel("ansread", 4000);
        Ans_ReadModelReset();
        ReadDeck(c.deck);
        EXPECT_TRUE(Printed(c.message)) << c.deck << AllLines();
        // Only the decks with a refused format carry N,9. Finding the node shows that the reader
        // passed over the data rows and took up commands again after them.
        if (std::string(c.deck).find("N,9") != std::string::npos) ExpectAt(9, 1, 2, 3);
        EXPECT_FALSE(Printed("Aborting")) << c.deck;
        EXPECT_EQ(Count(DBT_GROUP), 0);
    }
}
