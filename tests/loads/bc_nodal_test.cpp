// Nodal constraints and constraints on geometry written by the commands' apply steps: overwrite
// or combine at the first existing constraint, the output system switched with a question only
// for constrained nodes, and one constraint on geometry per entity.
#include <cstring>
#include <string>

#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "loads/constraints/bc_geometry.h"
#include "loads/constraints/bc_nodal.h"
#include "loads/constraints/bc_sets.h"
#include "tests/loads/load_fixture.h"

namespace {

class BcNodalTest : public LoadTest {
protected:
    // Set 1 is made active because Bc_ApplyNodal and Bc_ApplyGeometry take no set number.
    // Coordinate system 3 exists so that a test can name it as an output system.
    void SetUp() override
    {
        LoadTest::SetUp();
        ConstraintSetRecord s{};
        ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 1, &s));
        Db_Header()->activeId[DBT_CONSTRAINT_SET] = 1;
        CsysRecord cs{};
        ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 3, &cs));
    }

public:
    // Replaces the whole working state, so no DOF flag of an earlier call survives. The DOFs are
    // indexes from 0, so {1} sets TY.
    static void Working(std::initializer_list<int> dofs, int32_t csys)
    {
        BcNodalState& st = Bc_NodalState();
        st = BcNodalState{};
        for (int k : dofs) st.dof[k] = 1;
        st.color = 11;
        st.layer = 4;
        st.csys = csys;
    }
    // Packs flags, colour and layer into one string, such as "110000 c11 l4" for TX and TY, so
    // that a single comparison also catches a lost colour or layer.
    static std::string Dofs(int32_t node)
    {
        NodalConstraintRecord c{};
        if (!Get(DBT_CONSTRAINT, 1, node, &c)) return "none";
        std::string s;
        for (int k = 0; k < 6; ++k) s += c.dof[k] ? '1' : '0';
        return s + " c" + std::to_string(c.color) + " l" + std::to_string(c.layer);
    }
    static int32_t OutCsys(int32_t node)
    {
        NodeRecord n{};
        EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, node, &n));
        return n.outCsys;
    }
};

TEST_F(BcNodalTest, OverwriteOrCombineAtTheFirstExistingConstraint)
{
    Working({0}, 0);
    ASSERT_TRUE(Bc_ApplyNodal({2, 3}));
    EXPECT_TRUE(asked().empty());  // nothing existed, nothing asked
    struct Case {
        int32_t answer;
        const char* node2;
    } cases[] = {{ENT_ASK_NO, "110000 c11 l4"}, {ENT_ASK_YES, "010000 c11 l4"}};
    // Node 2 holds TX before TY is applied to it: No combines the two into 110000, Yes leaves TY
    // alone as 010000. Node 4 is new in the first pass and already has TY in the second, so it
    // reads 010000 either way.
    for (const Case& c : cases) {
        Working({0}, 0);
        ASSERT_TRUE(Bc_ApplyNodal({2}));
        Working({1}, 0);
        answers() = {c.answer};
        // Node 2 is already constrained when TX is applied again above, so that call may ask too.
        // Clearing here makes front() the question of the call under test.
        asked().clear();
        ASSERT_TRUE(Bc_ApplyNodal({2, 4}));
        EXPECT_EQ(asked().front(), 15011);
        EXPECT_EQ(Dofs(2), c.node2);
        EXPECT_EQ(Dofs(4), "010000 c11 l4");
    }
    // After the cancel node 2 must still read 010000, neither 000001 (overwritten) nor 010001
    // (combined).
    answers() = {ENT_ASK_CANCEL};
    Working({5}, 0);
    EXPECT_FALSE(Bc_ApplyNodal({2}));
    EXPECT_EQ(Dofs(2), "010000 c11 l4");
    ExpectRecountAgrees();
}

TEST_F(BcNodalTest, OutputSystemSwitchedAskingOnlyForConstrainedNodes)
{
    Working({0, 1, 2}, 3);
    ASSERT_TRUE(Bc_ApplyNodal({5}));  // unconstrained: switched without a question
    EXPECT_TRUE(asked().empty());
    EXPECT_EQ(OutCsys(5), 3);
    Working({3}, 0);
    // The answers are used in the order of the questions. The second question arises because the
    // working system 0 differs from system 3, which the first apply gave node 5.
    answers() = {ENT_ASK_NO, ENT_ASK_NO};  // combine, then No to the system question
    EXPECT_FALSE(Bc_ApplyNodal({5}));
    EXPECT_EQ(asked().back(), 15012);
    EXPECT_EQ(OutCsys(5), 3);
    EXPECT_EQ(Dofs(5), "111000 c11 l4");  // nothing written before the No
    ExpectRecountAgrees();
}

TEST_F(BcNodalTest, GeometryConstraintReplacesTheOneOnTheSameEntity)
{
    uint8_t blank[512] = {0};
    for (int32_t p : {1, 2}) ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, p, blank));
    BcGeometryState& st = Bc_GeometryState();
    st = BcGeometryState{{1, 1, 1, 0, 0, 0}, 5, 2, false};
    ASSERT_TRUE(Bc_ApplyGeometry(DBT_POINT, {1, 2}));
    // A fourth flag is added before point 2 is constrained again, so finding it in record 2 proves
    // that the old record was rewritten and not kept.
    st.dof[3] = 1;
    ASSERT_TRUE(Bc_ApplyGeometry(DBT_POINT, {2}));
    // A third ID here would mean that point 2 had been given a second constraint.
    EXPECT_EQ(LoadTest::Ids(DBT_GEOM_CONSTRAINT, 1), (std::vector<int32_t>{1, 2}));
    GeometryConstraintRecord g{};
    ASSERT_TRUE(Get(DBT_GEOM_CONSTRAINT, 1, 2, &g));
    EXPECT_EQ(g.entity, 2);
    EXPECT_EQ(g.dof[3], 1);
    // The replacement must leave the point's reference count at 1, since one record still refers
    // to it.
    EXPECT_EQ(Counter(DBT_POINT, 2, Db_CounterIndex(DBT_GEOM_CONSTRAINT, DBT_POINT)), 1);
    ExpectRecountAgrees();
}

}  // namespace
