// Coordinate systems of a deck: both card forms, nesting in either order, the deck's own systems 1
// and 2, the deck writer's reserved ones, and definitions that cannot be resolved.
#include "tests/interfaces/nastran_read/bulk_fixture.h"

namespace {

// Global cylindrical 7; 5 rectangular at (0, 2, 0) with its X along global Y, given in 7 and read
// before it; 8 and 9 from grids placed in 5; grid 20 in the built-in system 1 the deck writer wrote.
const char* NESTED_DECK = "BEGIN BULK\n"
                          "CORD2R  5       7       2.      90.     0.      2.      90.     1.\n"
                          "$ a comment between a card and its continuation\n"
                          "+       3.      90.     0.\n"
                          "CORD2C  7       0       0.      0.      0.      0.      0.      1.      +C7\n"
                          "+C7     1.      0.      0.\n"
                          "GRID    30      5       1.      1.      1.\n"
                          "GRID    40      5       0.      0.      0.\n"
                          "GRID    41      5       0.      0.      2.\n"
                          "GRID    42      5       3.      0.      0.\n"
                          "CORD1R  8       40      41      42      9       40      42      41\n"
                          "GRID    43      8       1.      1.      1.\n"
                          "GRID    44      9       1.      0.      0.      8\n"
                          "CORD2C  1       0       0.      0.      0.      0.      0.      1.      +TARKO1\n"
                          "+TARKO1 1.      0.      1.\n"
                          "GRID    20      1       2.      90.     5.\n"
                          "ENDDATA\n";

}  // namespace

TEST_F(BulkReadTest, NestedSystemsResolveInAnyOrder)
{
    ReadDeck(NESTED_DECK);
    EXPECT_EQ(Count(DBT_CSYS), 4);
    ExpectAt(30, -1.0, 3.0, 1.0);
    ExpectAt(40, 0.0, 2.0, 0.0);
    ExpectAt(42, 0.0, 5.0, 0.0);
    ExpectAt(43, -1.0, 3.0, 1.0);
    ExpectAt(44, 0.0, 2.0, 1.0);
    EXPECT_EQ(Node(44).defCsys, 9);
    EXPECT_EQ(Node(44).outCsys, 8);
    ExpectAt(20, 0.0, 2.0, 5.0);  // built-in cylindrical system 1
    CsysRecord c;
    ASSERT_TRUE(Get(DBT_CSYS, SET_MAIN, 5, &c));
    EXPECT_NEAR(c.origin[1], 2.0, 1e-12);
    EXPECT_EQ(c.refCsys, 7);
    ASSERT_TRUE(Get(DBT_CSYS, SET_MAIN, 7, &c));
    EXPECT_EQ(c.kind, CSYS_CYL);
    EXPECT_TRUE(Printed("4 Coordinate System(s) Translated."));
    EXPECT_FALSE(Printed("Definition"));
}

// The deck's own system 1 moves to the first free ID and its grids follow it; the writer's
// reserved systems 1 and 2 are passed over and the built-in ones stay.
TEST_F(BulkReadTest, DeckSystemsOneAndTwo)
{
    ReadDeck("BEGIN BULK\n"
             "CORD2R  1       0       10.     0.      0.      10.     0.      1.\n"
             "+       11.     0.      0.\n"
             "GRID    10      1       1.      2.      3.      1\n"
             "ENDDATA\n");
    EXPECT_TRUE(Printed("Renumbering Coordinate System 1 to 3."));
    CsysRecord c;
    EXPECT_FALSE(Get(DBT_CSYS, SET_MAIN, 1, &c));
    ASSERT_TRUE(Get(DBT_CSYS, SET_MAIN, 3, &c));
    EXPECT_NEAR(c.origin[0], 10.0, 1e-12);
    ExpectAt(10, 11.0, 2.0, 3.0);
    EXPECT_EQ(Node(10).defCsys, 3);
    EXPECT_EQ(Node(10).outCsys, 3);

    ReadDeck("BEGIN BULK\n"
             "CORD2C  1       0       0.      0.      0.      0.      0.      1.      +TARKO1\n"
             "+TARKO1 1.      0.      1.\n"
             "CORD2S  2       0       0.      0.      0.      0.      0.      1.      +TARKO2\n"
             "+TARKO2 1.      0.      1.\n"
             "GRID    11      1       2.      90.     5.\n"
             "ENDDATA\n",
             "writer.bdf");
    EXPECT_EQ(CountPrinted("Skipping Reserved Coordinate System"), 2);
    ExpectAt(11, 0.0, 2.0, 5.0);
}

// Definitions that wait on each other end with each named, never in an endless sweep; a missing
// grid or reference system, and collinear points, are named too.
TEST_F(BulkReadTest, UnresolvableSystems)
{
    struct Case {
        const char* deck;
        const char* message;
    };
    const Case cases[] = {
        {"CORD1R  10      60      61      62\nGRID    60      10      1.      0.      0.\n"
         "GRID    61              0.      0.      1.\nGRID    62              1.      0.      0.\n",
         "Coordinate System 10 Definition is Invalid."},
        {"CORD2R  11      12      0.      0.      0.      0.      0.      1.\n+       1.      0.      0.\n"
         "CORD2R  12      11      0.      0.      0.      0.      0.      1.\n+       1.      0.      0.\n",
         "Coordinate System 11 Definition is Invalid."},
        {"CORD1R  13      1       2       3\n", "Node 1 Does Not Exist."},
        {"CORD2R  14      77      0.      0.      0.      0.      0.      1.\n+       1.      0.      0.\n",
         "Coordinate System 77 Does Not Exist."},
        {"CORD2R  15      0       0.      0.      0.      0.      0.      1.\n+       0.      0.      2.\n",
         "Coordinate System 15 Definition is Invalid."},
        {"GRID    1       66      0.      0.      0.\n", "Coordinate System 66 Does Not Exist."},
        // 1 and 2 are the deck's only by a card: the model's built-in systems of those IDs are not
        {"GRID    1       1       0.      0.      0.\n", "Coordinate System 1 Does Not Exist."},
        {"CORD2R  16      2       0.      0.      0.      0.      0.      1.\n+       1.      0.      0.\n",
         "Coordinate System 2 Does Not Exist."},
    };
    int32_t k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deck);
        const int32_t from = Msg_LineCount();
        const int32_t nodes = Count(DBT_NODE), systems = Count(DBT_CSYS);
        ReadDeck(std::string("BEGIN BULK\n") + c.deck + "ENDDATA\n", "bad" + std::to_string(++k) + ".bdf");
        EXPECT_TRUE(PrintedSince(from, c.message));
        EXPECT_TRUE(PrintedSince(from, "Coordinate System Definition Error. Correct File and Try Again."));
        // Refused before anything was written.
        EXPECT_TRUE(PrintedSince(from, "Deck not read: the model is as it was before the import"));
        EXPECT_FALSE(PrintedSince(from, "Node(s) Translated."));
        EXPECT_EQ(Count(DBT_NODE), nodes);
        EXPECT_EQ(Count(DBT_CSYS), systems);
    }
}
