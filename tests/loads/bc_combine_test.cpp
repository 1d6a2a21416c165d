// Combining constraint sets: merge or overwrite of nodal constraints and constraints on geometry,
// equations appended after the target's last, counters as the recount has them, and a set that
// cannot be combined into itself.
#include <cstring>
#include <string>

#include "core/records/constraint_record.h"
#include "loads/constraints/bc_combine.h"
#include "loads/constraints/bc_sets.h"
#include "tests/loads/load_fixture.h"

namespace {

class BcCombineTest : public LoadTest {
protected:
    void SetUp() override
    {
        LoadTest::SetUp();
        for (int32_t set : {1, 2}) {
            ConstraintSetRecord s{};
            ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, set, &s));
        }
        // Source 1: TX on node 5 (colour 9, layer 2), an equation; target 2: RZ on node 5, TY on
        // node 6, an equation.
        Nodal(1, 5, 0, 9, 2);
        Nodal(2, 5, 5, 4, 1);
        Nodal(2, 6, 1, 4, 1);
        Equation(1, 1, {3, 4});
        Equation(2, 4, {7, 8});
        Equation(1, 2, {3, 7});
    }

public:
    static void Nodal(int32_t set, int32_t node, int dof, uint16_t color, int32_t layer)
    {
        NodalConstraintRecord c{};
        c.dof[dof] = 1;
        c.color = color;
        c.layer = layer;
        ASSERT_TRUE(Put(DBT_CONSTRAINT, set, node, &c));
        Bc_CountMember(DBT_CONSTRAINT, node, &c, 1);
    }
    static void Equation(int32_t set, int32_t id, std::initializer_list<int32_t> nodes)
    {
        ConstraintEquationRecord e{};
        int32_t t = 0;
        for (int32_t n : nodes) {
            e.node[t] = n;
            e.dof[t] = 1;
            e.coefficient[t++] = 1.0;
        }
        Db_Header()->activeId[DBT_CONSTRAINT_SET] = set;
        ASSERT_TRUE(Bc_StoreEquation(id, &e, false));
    }
    static std::string Dofs(int32_t set, int32_t node)
    {
        NodalConstraintRecord c{};
        if (!Get(DBT_CONSTRAINT, set, node, &c)) return "none";
        std::string s;
        for (int k = 0; k < 6; ++k) s += c.dof[k] ? '1' : '0';
        return s + " c" + std::to_string(c.color) + " l" + std::to_string(c.layer);
    }
};

TEST_F(BcCombineTest, CombineKeepsTargetDofsOverwriteReplacesThem)
{
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "combine");
        ASSERT_TRUE(Bc_CombineSets(1, 2, overwrite));
        EXPECT_EQ(Dofs(2, 5), overwrite ? "100000 c9 l2" : "100001 c9 l2");
        EXPECT_EQ(Dofs(2, 6), "010000 c4 l1");
        ExpectRecountAgrees();
    }
    // Both runs appended the source's two equations after the target's last (4).
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT_EQ, 2), (std::vector<int32_t>{4, 5, 6, 7, 8}));
    ConstraintEquationRecord e{};
    ASSERT_TRUE(Get(DBT_CONSTRAINT_EQ, 2, 6, &e));
    EXPECT_EQ(e.node[0], 3);
    EXPECT_EQ(e.node[1], 7);
}

TEST_F(BcCombineTest, ConstraintsOnGeometryMergeByEntity)
{
    uint8_t blank[512] = {0};
    ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, 3, blank));
    auto onPoint = [](int32_t set, int32_t id, int dof) {
        GeometryConstraintRecord g{};
        g.dof[dof] = 1;
        g.entity = 3;
        g.entityType = DBT_POINT;
        ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, set, id, &g));
        Bc_CountMember(DBT_GEOM_CONSTRAINT, id, &g, 1);
    };
    onPoint(1, 1, 0);
    onPoint(2, 7, 2);
    ASSERT_TRUE(Bc_CombineSets(1, 2, false));
    EXPECT_EQ(LoadTest::Ids(DBT_GEOM_CONSTRAINT, 2), std::vector<int32_t>{7});
    GeometryConstraintRecord g{};
    ASSERT_TRUE(Get(DBT_GEOM_CONSTRAINT, 2, 7, &g));
    EXPECT_EQ(g.dof[0], 1);
    EXPECT_EQ(g.dof[2], 1);
    // Into a set without one, it goes after the last ID and counts on the point.
    ConstraintSetRecord s{};
    ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 3, &s));
    onPoint(3, 4, 1);
    ASSERT_TRUE(Bc_CombineSets(2, 3, true));
    EXPECT_EQ(LoadTest::Ids(DBT_GEOM_CONSTRAINT, 3), std::vector<int32_t>{4});
    ExpectRecountAgrees();
}

TEST_F(BcCombineTest, SetIsNotCombinedIntoItself)
{
    const int32_t first = Msg_LineCount() + 1;
    EXPECT_FALSE(Bc_CombineSets(2, 2, false));
    EXPECT_EQ(Line(first), "Constraint Set 2 cannot be combined into itself.");
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT_EQ, 2), std::vector<int32_t>{4});
    EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT, 2), (std::vector<int32_t>{5, 6}));
}

}  // namespace
