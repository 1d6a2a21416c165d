// Constraint sets: equation counting, copy with its counters, and the recount as judge.
#include <cstring>
#include <vector>

#include "core/records/constraint_record.h"
#include "loads/constraints/bc_sets.h"
#include "tests/loads/load_fixture.h"

namespace {

class BcSetsTest : public LoadTest {
protected:
    // Makes set 1 active with TX fixed on node 3. A nodal constraint is stored under its node's
    // number, so the ID 3 is also the node.
    void OneSet()
    {
        ConstraintSetRecord s;
        memset(&s, 0, sizeof s);
        strcpy(s.title, "Fixed");
        ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 1, &s));
        Db_Header()->activeId[DBT_CONSTRAINT_SET] = 1;
        NodalConstraintRecord n;
        memset(&n, 0, sizeof n);
        n.dof[0] = 1;
        // Two bits are set so that the copy test can tell a mark carried over whole from one that
        // was reset or masked.
        n.expansionMark = 1 | 0x04;
        ASSERT_TRUE(Write(DBT_CONSTRAINT, 1, 3, &n));
        // The record is written directly, so its reference to node 3 is counted by hand to keep
        // the counters in step with the recount.
        Bc_CountMember(DBT_CONSTRAINT, 3, &n, 1);
    }
    // Returns a zeroed buffer of one record with a term on DOF 1 for each node given. Rows after
    // the last term keep node 0, which ends the equation. The list length is not checked against
    // the 70 rows.
    static std::vector<uint8_t> Equation(std::initializer_list<int32_t> nodes)
    {
        std::vector<uint8_t> buf(sizeof(ConstraintEquationRecord), 0);
        auto* e = reinterpret_cast<ConstraintEquationRecord*>(buf.data());
        int32_t t = 0;
        for (int32_t n : nodes) {
            e->node[t] = n;
            e->dof[t] = 1;
            e->coefficient[t++] = 1.0;
        }
        return buf;
    }
};

TEST_F(BcSetsTest, EquationCountsEveryTermAndNothingWhenTheWriteFails)
{
    OneSet();
    // Node 4 stands in two terms and so counts twice, node 5 once: the counter follows terms, not
    // distinct nodes.
    auto eq = Equation({4, 5, 4});
    ASSERT_TRUE(Bc_StoreEquation(1, reinterpret_cast<ConstraintEquationRecord*>(eq.data()), true));
    EXPECT_EQ(Counter(DBT_NODE, 4, 2), 2);
    EXPECT_EQ(Counter(DBT_NODE, 5, 2), 1);
    EXPECT_EQ(LastLine(), "Constraint Equation 1 Created.");
    // With 0 the very next write fails, and -1 switches the failure off again. The count of node 4
    // must stay at 2, as the second equation was not stored.
    failAfter() = 0;
    EXPECT_FALSE(Bc_StoreEquation(2, reinterpret_cast<ConstraintEquationRecord*>(eq.data()), false));
    EXPECT_EQ(Counter(DBT_NODE, 4, 2), 2);
    failAfter() = -1;
    ExpectRecountAgrees();
}

TEST_F(BcSetsTest, CopyCountsEachCopiedMemberAndAsksAgainForAnExistingId)
{
    OneSet();
    auto eq = Equation({4, 5});
    ASSERT_TRUE(Bc_StoreEquation(7, reinterpret_cast<ConstraintEquationRecord*>(eq.data()), false));
    ConstraintSetRecord s2{};
    ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 2, &s2));
    // ID 2 is taken by the set just stored, so the command has to ask again and gets 3.
    ids() = {2, 3};
    ASSERT_TRUE(Bc_CopySetCmd(0));  // No to 15062: the copied set stays active
    EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], 1);
    ConstraintSetRecord copy;
    ASSERT_TRUE(Get(DBT_CONSTRAINT_SET, SET_MAIN, 3, &copy));
    EXPECT_STREQ(copy.title, "Fixed");
    NodalConstraintRecord n;
    ASSERT_TRUE(Get(DBT_CONSTRAINT, 3, 3, &n));
    EXPECT_EQ(n.expansionMark, 1 | 0x04);  // copied as it is
    // The equation keeps its ID 7 in the new set.
    EXPECT_EQ(Ids(DBT_CONSTRAINT_EQ, 3), (std::vector<int32_t>{7}));
    // Node 3 is now constrained in sets 1 and 3, and node 4 has a term in the equation of both, so
    // each count rises from 1 to 2.
    EXPECT_EQ(Counter(DBT_NODE, 3, 2), 2);
    EXPECT_EQ(Counter(DBT_NODE, 4, 2), 2);
    ExpectRecountAgrees();

    // A write failing part way: what was copied stays, counted.
    ids() = {8};
    // The failure falls after the nodal constraint has been copied and before the equation is, so
    // set 8 is left with the first and without the second. The recount must still agree with such
    // a partial copy.
    failAfter() = 2;
    EXPECT_FALSE(Bc_CopySetCmd(0));
    failAfter() = -1;
    EXPECT_EQ(Ids(DBT_CONSTRAINT, 8), (std::vector<int32_t>{3}));
    EXPECT_TRUE(Ids(DBT_CONSTRAINT_EQ, 8).empty());
    ExpectRecountAgrees();
}

TEST_F(BcSetsTest, NoActiveSetAndNoDialogEndsWithNothingWritten)
{
    EXPECT_FALSE(Bc_EnsureActiveSet(0));
    auto eq = Equation({4, 5});
    EXPECT_FALSE(Bc_StoreEquation(1, reinterpret_cast<ConstraintEquationRecord*>(eq.data()), false));
    // An ID is on offer, so the copy fails for want of an active set and not for want of an
    // answer.
    ids() = {5};
    EXPECT_FALSE(Bc_CopySetCmd(0));
    EXPECT_TRUE(Ids(DBT_CONSTRAINT_SET, SET_MAIN).empty());
    EXPECT_EQ(Counter(DBT_NODE, 4, 2), 0);
}

}  // namespace
