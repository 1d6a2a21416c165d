// Constraint and DOF set cards of a deck: nodal constraints, equations, combined sets and their
// removal, and the DOF sets each kept as a constraint set of its own.
#include "core/model_header.h"
#include "core/records/constraint_record.h"
#include "tests/interfaces/nastran_read/bulk_fixture.h"

namespace {

std::string Grids(int32_t count)
{
    std::string out;
    for (int32_t id = 1; id <= count; ++id) {
        const std::string g = std::to_string(id), x = std::to_string(id) + ".";
        out += Card({"GRID", g.c_str(), "", x.c_str(), "0.", "0."});
    }
    return out;
}

// The fixed freedoms of a node in a set as digits ("123"), "" when it has no constraint there.
std::string Fixed(int32_t set, int32_t node)
{
    NodalConstraintRecord c{};
    if (!ScratchModelTest::Get(DBT_CONSTRAINT, set, node, &c)) return "";
    std::string out;
    for (int32_t i = 0; i < 6; ++i)
        if (c.dof[i]) out += static_cast<char>('1' + i);
    return out;
}

int32_t CountIn(int32_t type, int32_t set) { return Db_CountRecords(type, set); }

std::string Title(int32_t set)
{
    ConstraintSetRecord r{};
    if (!ScratchModelTest::Get(DBT_CONSTRAINT_SET, SET_MAIN, set, &r)) return "(none)";
    return std::string(r.title, strnlen(r.title, sizeof r.title));
}

}  // namespace

TEST_F(BulkReadTest, SingleAndMultiPointConstraints)
{
    ReadDeck("BEGIN BULK\n" + Grids(60) + Card({"SPOINT", "100"}) +
             Card({"SPC", "1", "10", "123", "0.0", "11", "456", "0.0"}) +
             Card({"SPC", "1", "10", "6", "0.5", "20", "2", "0.0"}) + Card({"SPC1", "3", "123", "1", "THRU", "100"}) +
             Card({"SPC1", "4", "12", "5", "6", "", "8"}) +
             Card({"MPC", "2", "10", "1", "1.0", "11", "1", "-1.0", "", "+P1"}) +
             Card({"+P1", "", "12", "0", "3.0", "100", "0", "2.0"}) + Card({"MPC", "2", "13", "2", "1.0"}) +
             "ENDDATA\n");
    struct Case {
        int32_t set, node;
        const char* fixed;
    };
    const Case cases[] = {{1, 10, "1236"}, {1, 11, "456"}, {1, 20, "2"}, {3, 1, "123"}, {3, 60, "123"},
                          {3, 61, ""},     {4, 5, "12"},   {4, 6, "12"}, {4, 8, "12"}};  // a blank slot ends no list
    for (const Case& c : cases) EXPECT_EQ(Fixed(c.set, c.node), c.fixed) << c.set << " " << c.node;
    EXPECT_EQ(CountIn(DBT_CONSTRAINT, 3), 61);  // the 60 grids and the scalar point
    EXPECT_EQ(Title(1), "NASTRAN SPC 1");
    EXPECT_EQ(Title(2), "NASTRAN MPC 2");
    EXPECT_EQ(CountPrinted("Skipping Enforced Displacement"), 1);
    EXPECT_TRUE(Printed("for Node 10, in Constraint Set 1."));
    ConstraintEquationRecord eq{};
    ASSERT_TRUE(Get(DBT_CONSTRAINT_EQ, 2, 1, &eq));
    // The group on node 12 with component 0 is not taken and leaves nothing; the scalar point is.
    const int32_t nodes[] = {10, 11, 100, 0};
    const int32_t dofs[] = {1, 1, 1, 0};
    const double coefs[] = {1.0, -1.0, 2.0, 0.0};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(eq.node[i], nodes[i]) << i;
        EXPECT_EQ(eq.dof[i], dofs[i]) << i;
        EXPECT_DOUBLE_EQ(eq.coefficient[i], coefs[i]) << i;
    }
    ASSERT_TRUE(Get(DBT_CONSTRAINT_EQ, 2, 2, &eq));
    EXPECT_EQ(eq.node[0], 13);
    EXPECT_TRUE(Printed("4 Constraint Set(s) Translated."));
}

// SPCADD and MPCADD combine sets; answered Yes, the combined sources go, except a set that still
// holds constraints on geometry.
TEST_F(BulkReadTest, CombinedSetsAndTheirRemoval)
{
    GeometryConstraintRecord g;
    Ent_InitRecord(DBT_GEOM_CONSTRAINT, &g);
    g.dof[0] = 1;
    g.entity = 1;
    g.entityType = 3;
    ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 4, 1, &g));
    const std::string deck =
        "BEGIN BULK\n" + Grids(12) + Card({"SPC", "1", "7", "123"}) + Card({"SPC", "4", "7", "456"}) +
        Card({"SPCADD", "20", "1", "4"}) + Card({"MPC", "2", "10", "1", "1.0", "11", "1", "-1.0"}) +
        Card({"MPC", "3", "10", "2", "1.0", "12", "2", "-1.0"}) +
        Card({"MPC", "3", "10", "3", "1.0", "12", "3", "-1.0"}) + Card({"MPCADD", "10", "2", "3"}) + "ENDDATA\n";
    Answer(true);
    ReadDeck(deck);
    EXPECT_EQ(Fixed(20, 7), "123456");
    EXPECT_EQ(CountIn(DBT_CONSTRAINT_EQ, 10), 3);
    for (int32_t gone : {1, 2, 3}) EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, gone)) << gone;
    EXPECT_TRUE(Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, 4));
    EXPECT_EQ(Fixed(4, 7), "");
    EXPECT_EQ(CountIn(DBT_CONSTRAINT_EQ, 2), 0);
    EXPECT_EQ(Title(10), "NASTRAN MPCADD 10");
    // No case control selects a set: the first set the deck brought is the one a deck written next selects.
    EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], 4);

    CloseScratchModel();
    OpenScratchModel("bulk", 2000);
    ReadDeck(deck);  // unanswered: No, every set stays
    for (int32_t kept : {1, 2, 3, 4, 10, 20}) EXPECT_TRUE(Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, kept)) << kept;
}

// A set ID that is no number stops the read; an equation of more than 70 terms is dropped.
TEST_F(BulkReadTest, BadConstraintCards)
{
    std::string deck = "BEGIN BULK\n" + Grids(40) + Card({"MPC", "5", "1", "1", "1.0", "2", "1", "1.0", "", "+A0"});
    for (int32_t line = 0; line < 35; ++line) {
        const std::string label = "+A" + std::to_string(line), next = "+A" + std::to_string(line + 1);
        deck += Card({label.c_str(), "", "3", "1", "1.0", "4", "2", "1.0", "", next.c_str()});
    }
    deck += Card({"MPC", "5", "1", "2", "1.0"});
    ReadDeck(deck + "ENDDATA\n");
    EXPECT_TRUE(Printed("MPC Equation on Node 1 skipped. Only 70 coefficients are allowed."));
    EXPECT_EQ(CountIn(DBT_CONSTRAINT_EQ, 5), 1);

    ReadDeck("BEGIN BULK\n" + Grids(2) + Card({"SPC", "X", "1", "1"}) + Card({"GRID", "99"}) + "ENDDATA\n", "bad.bdf");
    // Refused before anything is written.
    EXPECT_TRUE(Printed("1 card(s) without an ID or set ID from 1 to 99999999: SPC     X"));
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 99));
}

TEST_F(BulkReadTest, DofSetCards)
{
    ReadDeck("BEGIN BULK\n" + Grids(50) + Card({"SPOINT", "200"}) + Card({"SPC", "1", "1", "1"}) +
             Card({"ASET", "10", "123", "20", "456"}) + Card({"ASET1", "", "200"}) + Card({"SUPORT", "3", "12"}) +
             Card({"SUPORT", "3", "3"}) + Card({"SUPORT1", "1", "4"}) + Card({"OMIT1", "123", "40", "THRU", "100"}) +
             Card({"BSET", "7", "1"}) + Card({"BSET1", "2", "8", "9"}) + Card({"CSET1", "1", "ALL"}) + "ENDDATA\n");
    // Sets are numbered from the first free ID in the order the kinds are first met.
    int32_t aset = 0, suport = 0, omit = 0, bset = 0, cset = 0;
    for (int32_t id = 1; id <= 10; ++id) {
        const std::string t = Title(id);
        if (t == "NASTRAN CSET") cset = id;
        if (t == "NASTRAN ASET") aset = id;
        if (t == "NASTRAN SUPORT") suport = id;
        if (t == "NASTRAN OMIT") omit = id;
        if (t == "NASTRAN BSET") bset = id;
    }
    ASSERT_NE(aset * suport * omit * bset, 0);
    EXPECT_EQ(Fixed(aset, 10), "123");
    EXPECT_EQ(Fixed(aset, 20), "456");
    EXPECT_EQ(Fixed(aset, 200), "1");
    EXPECT_EQ(Fixed(suport, 3), "123");
    EXPECT_EQ(Fixed(suport, 4), "1");
    EXPECT_EQ(CountIn(DBT_CONSTRAINT, omit), 11);
    EXPECT_EQ(Fixed(bset, 7), "1");
    EXPECT_EQ(Fixed(bset, 9), "2");
    EXPECT_TRUE(Printed("Degree of Freedom specification ALL not supported. Skipping CSET1 ALL."));
    EXPECT_EQ(cset, 0);  // nothing kept of a card naming ALL
}
