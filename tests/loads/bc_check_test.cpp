// The constraint check: factors and separations against hand-made tables, the nodes it looks at,
// permanent constraints on request, and its listing.
#include <cmath>
#include <string>

#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "loads/constraints/cmd/bc_check_cmd.h"
#include "tests/loads/load_fixture.h"

namespace {

// Prepares constraint set 1 as the active one and gives three nodes known places, so that spreads
// can be worked out by hand. The base class is set up first, because this code changes the model
// that it provides.
class BcCheckTest : public LoadTest {
protected:
    void SetUp() override
    {
        LoadTest::SetUp();
        ConstraintSetRecord s{};
        ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 1, &s));
        Db_Header()->activeId[DBT_CONSTRAINT_SET] = 1;
        // Elements 1-3 use nodes 1-9; put nodes 1, 2 and 5 at three non-collinear places.
        Node(1, 0, 0, 0);
        Node(2, 4, 0, 0);
        Node(5, 0, 2, 0);
    }

public:
    // Fixes the listed directions of a node in set 1: 0 to 2 are the translations, 3 to 5 the
    // rotations. Directions not listed stay 0, which means free.
    static void Fix(int32_t node, std::initializer_list<int> dofs)
    {
        NodalConstraintRecord c{};
        for (int k : dofs) c.dof[k] = 1;
        ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, node, &c));
    }
    static BcCheckFactors Factors(bool permanent = false)
    {
        BcCheckFactors f;
        EXPECT_TRUE(Bc_ConstraintFactors(1, permanent, &f));
        return f;
    }
};

struct CheckCase {
    const char* name;
    std::vector<int32_t> nodes;  // each fixed in TX, TY, TZ
    double translation;          // factor of each translation
    double separation[3];        // spread in X, Y, Z of every direction's nodes
};

TEST_F(BcCheckTest, FactorsAndSeparationsMatchHandMadeTable)
{
    // Every fixed node adds 1 to the factor of its direction, so three nodes give 3. Their places
    // (0, 0, 0), (4, 0, 0) and (0, 2, 0) span 4 in X, 2 in Y and 0 in Z; a single node spans
    // nothing.
    const CheckCase cases[] = {
        {"one node", {1}, 1, {0, 0, 0}},
        {"three non-collinear nodes", {1, 2, 5}, 3, {4, 2, 0}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the set between cases, or the second case would start with constraints left by
        // the first.
        for (int32_t id : LoadTest::Ids(DBT_CONSTRAINT, 1)) {
            int32_t at = id;
            Db_Delete(DBT_CONSTRAINT, at, 1);
        }
        for (int32_t n : c.nodes) Fix(n, {0, 1, 2});
        // If this node were counted, the translation factors would be one too high and the
        // rotation factors would be 1 instead of 0.
        Fix(12, {0, 1, 2, 3, 4, 5});  // used by no element: never checked
        const BcCheckFactors f = Factors();
        EXPECT_TRUE(f.found);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(f.sum[k], c.translation);
            EXPECT_DOUBLE_EQ(f.sum[3 + k], 0.0);
            for (int x = 0; x < 3; ++x) EXPECT_DOUBLE_EQ(f.separation[k][x], c.separation[x]) << k << x;
        }
    }
    for (int32_t id : {1, 2, 5, 12}) {
        int32_t at = id;
        Db_Delete(DBT_CONSTRAINT, at, 1);
    }
    // With no constraint left, the call itself still succeeds, but found is false and all sums are
    // 0.
    const BcCheckFactors none = Factors();
    EXPECT_FALSE(none.found);
    for (double s : none.sum) EXPECT_EQ(s, 0.0);
}

TEST_F(BcCheckTest, RotatedOutputSystemAndPermanentConstraints)
{
    CsysRecord cs{};
    // A quarter turn about Z carries the system's X axis onto global Y, so fixing TX adds 1 to
    // sum[1] and nothing to sum[0]. The tolerance allows for the cosine of 90 degrees not being
    // exactly zero in floating point.
    cs.angles[2] = 90.0;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 3, &cs));
    NodeRecord n{};
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 2, &n));
    n.outCsys = 3;
    n.permConstraint[5] = 1;  // RZ, only counted when asked for
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 2, &n));
    Fix(2, {0});  // TX of the rotated system is global Y
    BcCheckFactors f = Factors();
    EXPECT_NEAR(f.sum[0], 0.0, 1e-12);
    EXPECT_NEAR(f.sum[1], 1.0, 1e-12);
    EXPECT_EQ(f.sum[5], 0.0);
    // The turn about Z leaves the Z axis in place, so the permanent RZ counts in full under its
    // own index.
    f = Factors(true);
    EXPECT_NEAR(f.sum[5], 1.0, 1e-12);
}

TEST_F(BcCheckTest, CommandListsTheFactorsOrReportsNoConstraints)
{
    answers() = {ENT_ASK_NO};
    // Listing lines are found relative to the count before the command, so earlier output does not
    // matter.
    int32_t first = Msg_LineCount() + 1;
    Bc_CheckConstraintsCmd();
    EXPECT_EQ(asked().front(), 15021);
    EXPECT_EQ(Line(first), "No Constraints Available in Constraint Set 1.");

    Fix(1, {0, 1, 2});
    Fix(2, {0, 1, 2});
    Fix(5, {0, 1, 2});
    answers() = {ENT_ASK_NO};
    first = Msg_LineCount() + 1;
    Bc_CheckConstraintsCmd();
    EXPECT_EQ(Line(first + 1), "Constraint Factors for Set 1");
    EXPECT_EQ(Line(first + 2), "  Translation     X =           3.   Y =           3.   Z =           3.");
    EXPECT_EQ(Line(first + 3), "  Rotation        X =           0.   Y =           0.   Z =           0.");
    // The same spreads of 4, 2 and 0 as in the table test, now as printed text.
    EXPECT_EQ(Line(first + 5), "  Max Separation of X Constraints X = 4.         Y = 2.         Z = 0.        ");

    answers() = {ENT_ASK_CANCEL};
    first = Msg_LineCount() + 1;
    Bc_CheckConstraintsCmd();
    // Cancelling the question leaves the listing without a new line.
    EXPECT_EQ(Msg_LineCount(), first - 1);
}

}  // namespace
