// Constraint equation terms: appending past 70, replacing, deleting with the gap closed, and the
// list line of a term.
#include <string>

#include "core/records/constraint_record.h"
#include "loads/constraints/bc_equation.h"
#include "tests/loads/load_fixture.h"

namespace {

using BcEquationTest = LoadTest;

TEST_F(BcEquationTest, AppendStopsAtSeventyTermsWithTheMessage)
{
    // Starts zeroed, because a term's row is in use when its node is not 0 and a fresh record must
    // count as empty.
    ConstraintEquationRecord e{};
    const uint8_t three[6] = {1, 1, 1, 0, 0, 0};
    // Nodes 4 and 7 with three flags fill rows 0 to 2 for node 4 and rows 3 to 5 for node 7, so
    // row 3 is node 7 with DOF 1 and row 5 is its DOF 3.
    ASSERT_TRUE(Bc_AppendEquationTerms(&e, 2.0, {4, 7}, three));  // six terms: node-major, DOF order
    EXPECT_EQ(Bc_EquationTermCount(e), 6);
    EXPECT_EQ(e.node[3], 7);
    EXPECT_EQ(e.dof[3], 1);
    EXPECT_EQ(e.dof[5], 3);
    // Thirty nodes with three DOFs ask for 90 terms while 64 rows are free. The call returns
    // false, yet the terms that fit stay in the record and the count ends at 70.
    std::vector<int32_t> many(30, 5);
    const int32_t first = Msg_LineCount() + 1;
    EXPECT_FALSE(Bc_AppendEquationTerms(&e, 1.0, many, three));
    EXPECT_EQ(Bc_EquationTermCount(e), CONSTRAINT_EQ_TERMS);
    EXPECT_NE(Line(first).find("Constraint Equations may only contain up to 70 terms."), std::string::npos);
}

TEST_F(BcEquationTest, ReplaceDeleteAndListLines)
{
    ConstraintEquationRecord e{};
    const uint8_t tx[6] = {1, 0, 0, 0, 0, 0}, rz[6] = {0, 0, 0, 0, 0, 1};
    ASSERT_TRUE(Bc_AppendEquationTerms(&e, 0.0, {1}, tx));
    ASSERT_TRUE(Bc_AppendEquationTerms(&e, -2.5, {2}, rz));
    ASSERT_TRUE(Bc_AppendEquationTerms(&e, 1.0, {3}, tx));
    EXPECT_EQ(Bc_EquationTermLine(e, 0), "+ 0. * Node 1 TX");
    EXPECT_EQ(Bc_EquationTermLine(e, 1), "- 2.5 * Node 2 RZ");
    // Rows count from 0 but DOFs from 1, so with three terms row 3 is one past the end, and DOF 7
    // is one past RZ.
    EXPECT_FALSE(Bc_SetEquationTerm(&e, 3, 1.0, 4, 2));  // no such row
    EXPECT_FALSE(Bc_SetEquationTerm(&e, 1, 1.0, 4, 7));  // no such DOF
    EXPECT_FALSE(Bc_SetEquationTerm(&e, 1, 1.0, 0, 1));  // no node
    ASSERT_TRUE(Bc_SetEquationTerm(&e, 2, 4.0, 4, 2));
    // Removing row 0 moves nodes 2 and 4 up to rows 0 and 1 and clears row 2, which the next
    // removal then refuses.
    ASSERT_TRUE(Bc_RemoveEquationTerm(&e, 0));
    EXPECT_EQ(Bc_EquationTermCount(e), 2);
    EXPECT_EQ(e.node[0], 2);
    EXPECT_EQ(e.node[1], 4);
    EXPECT_EQ(e.dof[1], 2);
    EXPECT_EQ(e.node[2], 0);
    EXPECT_FALSE(Bc_RemoveEquationTerm(&e, 2));
}

}  // namespace
