// CalculiX judges the expansion of constraints on geometry: a cantilever block of Brick8 fixed by a
// constraint on its end surface and loaded on its far surface (an expanded total force) deflects
// as the same block whose supports are the nodes found at x = 0 by their coordinates, and its
// supports carry minus the applied total. A two-term equation makes two tip nodes move together.
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/records/constraint_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "loads/constraints/bc_equation.h"
#include "loads/expansion/expand_constraints.h"
#include "tests/loads/expand_fixture.h"
#include "tests/support/ccx_deck.h"

namespace {

class ConstraintsCcx : public ExpandTest {
protected:
    // Node IDs by grid position (i, j, k). The tests find nodes through it, and its size, 5 x 2 x
    // 2 = 20 for four bricks, is the number of displacements expected from the solver.
    std::map<std::tuple<int, int, int>, int32_t> at;
    int32_t fixedEnd = 0, loadedEnd = 0;
    static constexpr int32_t BRICKS = 4;

    // BRICKS bricks of 1 x 1 x 1 along x, the end x = 0 and the end x = BRICKS as surfaces.
    void Block()
    {
        MaterialRecord m{};
        m.value[0] = 210000.0;
        m.value[6] = 0.3;
        m.value[49] = 7.85e-9;
        ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, 1, &m));
        PropertyRecord p{};
        p.propType = ELEM_SOLID;
        p.material = 1;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));
        // Creates a node the first time a position is asked for and returns the same ID
        // afterwards. Neighbouring bricks thereby share the four nodes of their common face;
        // separate nodes would leave the block in loose pieces.
        auto node = [&](int i, int j, int k) {
            auto key = std::make_tuple(i, j, k);
            if (!at.count(key)) at[key] = Node(i, j, k);
            return at[key];
        };
        // Brick i spans x = i to i + 1, with its corners running round z = 0 first and then round
        // z = 1 in the same order.
        for (int i = 0; i < BRICKS; ++i)
            Element(ELEM_SOLID, TOPO_BRICK8,
                    {node(i, 0, 0), node(i + 1, 0, 0), node(i + 1, 1, 0), node(i, 1, 0), node(i, 0, 1),
                     node(i + 1, 0, 1), node(i + 1, 1, 1), node(i, 1, 1)},
                    1);
        fixedEnd = Quad(SURF_BILINEAR, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1});
        loadedEnd = Quad(SURF_BILINEAR, {BRICKS, 0, 0}, {BRICKS, 1, 0}, {BRICKS, 1, 1}, {BRICKS, 0, 1});
        std::vector<int32_t> a, b;
        // Picks the four nodes of each end by grid index and links them to the surfaces, which is
        // how the expansion finds the nodes that lie on a surface.
        for (const auto& [key, id] : at) {
            if (std::get<0>(key) == 0) a.push_back(id);
            if (std::get<0>(key) == BRICKS) b.push_back(id);
        }
        Link(DBT_SURFACE, fixedEnd, a);
        Link(DBT_SURFACE, loadedEnd, b);
    }
};

TEST_F(ConstraintsCcx, ExpandedEndConstraintSolvesLikeItsOwnNodeSet)
{
    Block();
    ConstraintSetRecord s{};
    ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 1, &s));
    GeometryConstraintRecord g{};
    for (int k = 0; k < 6; ++k) g.dof[k] = 1;
    g.entity = fixedEnd;
    g.entityType = DBT_SURFACE;
    ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, 1, &g));
    // The constraint was stored directly, so the surface's reference count is raised by hand to
    // match.
    Db_AdjustRefCounts(DBT_SURFACE, SET_MAIN, fixedEnd, 0, 1, DBT_GEOM_CONSTRAINT, 1);

    const double total = -400.0;
    // Kind 161 applies a total, so the -400 is divided among the four nodes of the far end. Both
    // decks below get these same forces and can differ in their supports alone.
    ASSERT_TRUE(Expand_GeometricLoads(1, StoreGeom(GeomLoad(161, loadedEnd, 0, 0, total)), false, false));
    std::vector<CcxLoad> forces;
    for (const LoadRecord& r : Loads()) forces.push_back({r.entity, 3, r.value[2]});
    ASSERT_EQ(forces.size(), 4u);

    ASSERT_TRUE(Expand_GeometricConstraints(1, -1, false, true));
    std::vector<CcxSupport> expanded, byCoordinate;
    for (int32_t node : LoadTest::Ids(DBT_CONSTRAINT, 1)) {
        NodalConstraintRecord c{};
        ASSERT_TRUE(Get(DBT_CONSTRAINT, 1, node, &c));
        // The constraint fixes all six DOFs, but solid bricks have three translations and no
        // rotations, so DOFs 1 to 3 are what the supports in the deck need.
        ASSERT_TRUE(c.dof[0] && c.dof[1] && c.dof[2]);
        expanded.push_back({node, 1, 3});
    }
    // Supports for the comparison come from stored coordinates and not from the nodes linked to
    // the surface, so a wrong choice of nodes by the expansion would show as a different
    // deflection.
    for (int32_t id : LoadTest::Ids(DBT_NODE, SET_MAIN)) {
        NodeRecord n{};
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n));
        if (std::fabs(n.x) < 1e-12) byCoordinate.push_back({id, 1, 3});
    }
    ASSERT_EQ(expanded.size(), 4u);
    ASSERT_TRUE(Ccx_WriteDeck(dir, "expanded", forces, expanded));
    ASSERT_TRUE(Ccx_WriteDeck(dir, "own", forces, byCoordinate));
    const CcxResults a = Ccx_Run(dir, "expanded"), b = Ccx_Run(dir, "own");
    ASSERT_TRUE(a.ok) << a.log;
    ASSERT_TRUE(b.ok) << b.log;
    ASSERT_EQ(a.displacement.size(), at.size());
    // Collects the lowest z displacement. It stays 0 if nothing moves down, and the check after
    // the loop then fails, so two solutions that are both zero cannot pass as agreement.
    double tip = 0;
    for (const auto& [node, u] : a.displacement) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(u[k], b.displacement.at(node)[k], 1e-12) << node;
        tip = std::min(tip, u[2]);
    }
    EXPECT_LT(tip, -1e-4);  // the block bends under the load
    ASSERT_EQ(a.reactionTotal.size(), 3u);
    // The supports must push back with +400 in z, within 4e-4, and with nothing along x, where no
    // load acts.
    EXPECT_NEAR(a.reactionTotal[2], -total, 1e-6 * std::fabs(total));
    EXPECT_NEAR(a.reactionTotal[0], 0.0, 1e-6);

    // Set 1 held no nodal constraints before the expansion, so restoring must leave it with none.
    Expand_RestoreConstraints(1);
    EXPECT_TRUE(LoadTest::Ids(DBT_CONSTRAINT, 1).empty());
}

TEST_F(ConstraintsCcx, TwoTermEquationMovesTwoNodesTogether)
{
    Block();
    std::vector<CcxSupport> supports;
    for (const auto& [key, id] : at)
        if (std::get<0>(key) == 0) supports.push_back({id, 1, 3});
    // These are the two upper nodes of the far end, at y = 0 and y = 1. The lookup would insert an
    // ID of 0 for a position not in the map, so Block must have run first.
    const int32_t a = at[{BRICKS, 0, 1}], b = at[{BRICKS, 1, 1}];
    // The force acts on one side of the block, which twists it and makes the two nodes sink by
    // different amounts unless something ties them.
    ASSERT_TRUE(Ccx_WriteDeck(dir, "free", {{a, 3, -100.0}}, supports));
    // The equation uz(a) - uz(b) = 0 built term by term, written ahead of the step.
    ConstraintEquationRecord e{};
    const uint8_t tz[6] = {0, 0, 1, 0, 0, 0};
    ASSERT_TRUE(Bc_AppendEquationTerms(&e, 1.0, {a}, tz));
    ASSERT_TRUE(Bc_AppendEquationTerms(&e, -1.0, {b}, tz));
    ASSERT_EQ(Bc_EquationTermCount(e), 2);
    // CalculiX reads the number of terms first, then node, DOF and coefficient for each term: here
    // a, 3, 1 and b, 3, -1 on one line.
    std::string equation = "*EQUATION\n2\n";
    for (int32_t t = 0; t < 2; ++t)
        equation += std::to_string(e.node[t]) + ", " + std::to_string(e.dof[t]) + ", " +
                    ccx_detail::Num(e.coefficient[t]) + (t == 0 ? ", " : "\n");
    std::ifstream in(dir + "/free.inp");
    std::stringstream text;
    text << in.rdbuf();
    std::string deck = text.str();
    // An equation belongs to the model definition, which CalculiX expects before the first step.
    // If the deck had no *STEP, find would return npos and insert would throw.
    deck.insert(deck.find("*STEP"), equation);
    // The temporary stream closes at the end of this statement, so the deck is complete on disk
    // before the solver reads it.
    std::ofstream(dir + "/tied.inp") << deck;
    const CcxResults free = Ccx_Run(dir, "free"), tied = Ccx_Run(dir, "tied");
    ASSERT_TRUE(free.ok) << free.log;
    ASSERT_TRUE(tied.ok) << tied.log;
    // Without the equation the nodes must differ clearly; otherwise their agreement in the tied
    // run would prove nothing.
    EXPECT_GT(std::fabs(free.displacement.at(a)[2] - free.displacement.at(b)[2]), 1e-6);
    EXPECT_NEAR(tied.displacement.at(a)[2], tied.displacement.at(b)[2], 1e-12);
    // Rules out a tie that holds merely because neither node moved.
    EXPECT_LT(tied.displacement.at(a)[2], -1e-5);
}

}  // namespace
