// The built program plays the constraint menu on a cantilever block: a constraint set, the end
// surface fixed, an equation tying two tip nodes, Expand, Tools > Check > Constraints on the
// expanded set, and Compress; the saved model holds the constraint on geometry and the equation
// and no expanded nodal constraint.
#include <cstdio>
#include <fstream>

#include "core/db/model_direct.h"
#include "core/model_header_defaults.h"
#include "core/records/constraint_record.h"
#include "tests/loads/expand_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kConstraints = R"($ fix a surface, add an equation, expand, check, compress
{MTS}<@11500>1<@11401>Supports<OK>
{MTF}<@11701>{S}<OK><OK><Esc>
{MTE}<@11101>{A}<@13003><ON><@12001><PUSH><@10501>-1<@11101>{B}<@12001><PUSH><OK><Esc>
{MTX}<OK>
{TKT}<A-N>
{MTX}<@14002><ON><OK>
{FS}
#ECHO(constraints done)
)";

class ConstraintCommandsEndToEnd : public ExpandTest {};

TEST_F(ConstraintCommandsEndToEnd, CantileverFixedTiedExpandedCheckedAndCompressed)
{
    std::map<std::tuple<int, int, int>, int32_t> at;
    auto node = [&](int i, int j, int k) {
        auto key = std::make_tuple(i, j, k);
        if (!at.count(key)) at[key] = Node(i, j, k);
        return at[key];
    };
    for (int i = 0; i < 3; ++i)
        Element(ELEM_PLOT_ONLY, TOPO_BRICK8,
                {node(i, 0, 0), node(i + 1, 0, 0), node(i + 1, 1, 0), node(i, 1, 0), node(i, 0, 1), node(i + 1, 0, 1),
                 node(i + 1, 1, 1), node(i, 1, 1)});
    const int32_t surface = Quad(SURF_BILINEAR, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1});
    Link(DBT_SURFACE, surface, {node(0, 0, 0), node(0, 1, 0), node(0, 0, 1), node(0, 1, 1)});
    const int32_t a = node(3, 0, 1), b = node(3, 1, 1);

    std::string program = kConstraints;
    for (auto [key, value] : {std::pair<std::string, int32_t>{"{S}", surface}, {"{A}", a}, {"{B}", b}})
        for (size_t p = program.find(key); p != std::string::npos; p = program.find(key))
            program.replace(p, key.size(), std::to_string(value));
    // The header the program gives a new model (the active layer among it), as dbtool load gives it.
    ModelHeader_SetNewDefaults(Db_Header(), ModelHeader_DefaultSettings());
    ASSERT_TRUE(ModelDirect_Save());
    ModelDirect_Reset();
    std::ofstream(dir + "/constraints.prg") << program;
    ASSERT_EQ(std::rename((dir + "/model.mod").c_str(), (dir + "/cantilever.mod").c_str()), 0);
    const TarkoRun run = RunTarko(dir, {"cantilever.mod", "-P", "constraints.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("constraints done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Constraint Equation 1 Created."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Constraint Factors for Set 1"), std::string::npos) << run.out;
    // Four nodes fixed in all three translations, spread over Y and Z only.
    EXPECT_NE(run.out.find("  Translation     X =           4.   Y =           4.   Z =           4."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  Max Separation of X Constraints X = 0.         Y = 1.         Z = 1."), std::string::npos)
        << run.out;

    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open((dir + "/cantilever.mod").c_str(), &settings));
    EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], 1);
    EXPECT_TRUE(LoadTest::Ids(DBT_CONSTRAINT, 1).empty());
    ASSERT_EQ(LoadTest::Ids(DBT_GEOM_CONSTRAINT, 1), std::vector<int32_t>{1});
    GeometryConstraintRecord g{};
    ASSERT_TRUE(Get(DBT_GEOM_CONSTRAINT, 1, 1, &g));
    EXPECT_EQ(g.entity, surface);
    EXPECT_EQ(g.expanded, 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(g.dof[k], 1);
    ConstraintEquationRecord e{};
    ASSERT_TRUE(Get(DBT_CONSTRAINT_EQ, 1, 1, &e));
    EXPECT_EQ(e.node[0], a);
    EXPECT_EQ(e.node[1], b);
    EXPECT_EQ(e.dof[0], 3);
    EXPECT_EQ(e.coefficient[1], -1.0);
    EXPECT_EQ(e.node[2], 0);
}

}  // namespace
