// The built program plays the load menu on a Quad4 plate meshed on a surface with a point at one
// corner: a new load set, a pressure on the plate's top faces found by their Z coordinate, a force
// on the point that is then edited, two forces on one node merged by Coincident Loads, and Sum
// Forces listing the resultant. A second run holds the refusals (zero load, separator line,
// direction method changed without data, edit of an expanded load) and the expand command.
#include <algorithm>
#include <fstream>

#include "core/db/model_direct.h"
#include "tests/support/fixture_model.h"
#include "tests/loads/expand_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPlateLoads =
    R"($ set 2, pressure -2 on the faces at Z = 0, force on point P, edit it, two nodal forces merged
{MDS}<@11500>2<@11401>Top<OK>
{MDE}<@11701>1<@11702>8<OK><@18000><~1><@10501>-2<OK><@14003><ON><@10502>0<@14103><ON><@10501>0.001<OK><Esc>
{MDP}<@11701>{P}<OK><@18000><~0><@10501>0<@10502>0<@10503>-5<OK><Esc>
{ODD}<@13002><ON><@14002><ON><OK><@11701>{P}<OK><@10503>-4<OK>
{MDN}<@11701>{N}<OK><@10501>0<@10502>0<@10503>-1<OK><Esc>
{MDN}<@11701>{N}<OK><@10501>0<@10502>0<@10503>-1<OK><Esc>
{TKC}<@11701>2<OK><A-Y>
{TKF}<@10011>0<@10012>0<@10013>0<OK><OK>
{FS}
#ECHO(plate done)
)";

std::string Fill(std::string text, int32_t point, int32_t node)
{
    for (auto [key, value] : {std::pair<std::string, int32_t>{"{P}", point}, {"{N}", node}})
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key))
            text.replace(at, key.size(), std::to_string(value));
    return text;
}

class LoadCommandsEndToEnd : public ExpandTest {
protected:
    int32_t point = 0, cornerNode = 0;
    // A 2 by 1 plate of 4 by 2 Quad4 elements on surface s, its corner (2, 1, 0) a point linked to
    // the node there.
    void BuildPlate()
    {
        const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0});
        SurfaceMesh(s, 2.0, 1.0, 4, 2, TOPO_QUAD4);
        point = Pt(2, 1, 0);
        cornerNode = grid[{8, 4}];
        Link(DBT_POINT, point, {cornerNode});
    }
    TarkoRun Run(const std::string& program)
    {
        Fixture_RecountReferences();  // the mesh was written directly
        EXPECT_TRUE(ModelDirect_Save());
        ModelDirect_Reset();
        std::ofstream(dir + "/run.prg") << program;
        return RunTarko(dir, {"model.mod", "-P", "run.prg"});
    }
    void Reopen()
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings settings;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &settings));
    }
};

TEST_F(LoadCommandsEndToEnd, PlateLoadsEditedMergedAndSummed)
{
    BuildPlate();
    const TarkoRun run = Run(Fill(kPlateLoads, point, cornerNode));
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("plate done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("8 Load(s) Created."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Coincident Load List"), std::string::npos) << run.out;
    // Pressure -2 on an area of 2 along the faces' normal (+Z), the edited point force -4 and the
    // merged nodal force -2.
    EXPECT_NE(run.out.find("FZ =         -10."), std::string::npos) << run.out;

    Reopen();
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 2);
    std::vector<LoadRecord> loads = Loads(2);
    int32_t pressures = 0, forces = 0;
    for (const LoadRecord& r : loads) {
        if (r.kind == 42) {
            ++pressures;
            EXPECT_EQ(r.dir[0], 1);
            EXPECT_EQ(r.value[0], -2.0);
        } else if (r.kind == 1) {
            ++forces;
            EXPECT_EQ(r.entity, cornerNode);
            EXPECT_EQ(r.value[2], -2.0);
        }
    }
    EXPECT_EQ(pressures, 8);
    EXPECT_EQ(forces, 1);
    const std::vector<int32_t> geom = LoadTest::Ids(DBT_GEOM_LOAD, 2);
    ASSERT_EQ(geom.size(), 1u);
    GeometryLoadRecord g;
    ASSERT_TRUE(Get(DBT_GEOM_LOAD, 2, geom[0], &g));
    EXPECT_EQ(g.load.kind, 81);
    EXPECT_EQ(g.load.value[2], -4.0);
    EXPECT_EQ(g.expanded, 0);
}

// Refusals while entering: a zero force, the separator line (OK stays disabled, so the entry can
// only be cancelled), a direction method changed without its data. Then a point load and two
// forces on node M.
const char* kEntries = R"($ zero refused, then Z = 5 alone
{MDN}<@11701>{M}<OK><@13101><OFF><@13102><OFF><@10503>0<OK><CR><@10503>5<OK><Esc>
{MDN}<@11701>{M}<OK><@18000><~8><OK><Esc>
{MDN}<@11701>{M}<OK><@18000><~0><@14002><ON><OK><CR><Esc>
{MDP}<@11701>{P}<OK><@18000><~0><@10501>0<@10502>0<@10503>-3<OK><Esc>
{MDN}<@11701>{M}<OK><@10501>0<@10502>0<@10503>1<OK><Esc>
{FS}
#ECHO(entries done)
)";

// Expanded loads cannot be edited; compress undoes the expansion; a conversion answered No and a
// coincident-load merge cancelled at its question change nothing.
const char* kExpanded = R"($ expand, try to edit the point load and the load expanded from it, compress
{MDX}<OK>
{ODD}<@13002><ON><@14002><ON><OK><@11701>{P}<OK><CR>
{ODD}<@13002><ON><OK><@11701>{N}<OK><CR>
{MDX}<@14002><ON><OK>
{MDX}<@13001><ON><OK><A-N>
{TKC}<@11701>1<OK><Esc>
{FS}
#ECHO(expanded done)
)";

const char* kConvert = R"($ convert the point load for good
{MDX}<@13001><ON><OK><A-Y>
{FS}
#ECHO(convert done)
)";

TEST_F(LoadCommandsEndToEnd, RefusalsExpandedLoadsCompressAndConvert)
{
    BuildPlate();
    const int32_t m = grid[{0, 0}];
    auto fill = [&](const char* text) {
        std::string t = Fill(text, point, cornerNode);
        for (size_t at = t.find("{M}"); at != std::string::npos; at = t.find("{M}"))
            t.replace(at, 3, std::to_string(m));
        return t;
    };
    TarkoRun run = Run(fill(kEntries));
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the refusals are errors
    EXPECT_NE(run.out.find("entries done"), std::string::npos) << run.out;
    for (const char* refusal :
         {"Unable to Create Zero Load.", "You have not Specified a direction since you changed the Direction Method."})
        EXPECT_NE(run.out.find(refusal), std::string::npos) << refusal << "\n" << run.out;
    Reopen();
    const auto entered = Dump();
    std::vector<LoadRecord> loads = Loads(1);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ((std::vector<int>{loads[0].dir[0], loads[0].dir[1], loads[0].dir[2]}), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(loads[0].value[2], 5.0);
    ASSERT_EQ(LoadTest::Ids(DBT_GEOM_LOAD, 1).size(), 1u);

    run = Run(fill(kExpanded));
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_NE(run.out.find("expanded done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Unable to edit expanded geometric load on Point " + std::to_string(point) + "."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Unable to edit expanded geometric load on Node " + std::to_string(cornerNode) + "."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("    Nodal Forces on Node " + std::to_string(m) + "."), std::string::npos) << run.out;
    Reopen();
    EXPECT_EQ(Dump(), entered);

    run = Run(kConvert);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    Reopen();
    EXPECT_TRUE(LoadTest::Ids(DBT_GEOM_LOAD, 1).empty());
    loads = Loads(1);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[2].entity, cornerNode);
    EXPECT_EQ(loads[2].value[2], -3.0);
    EXPECT_EQ(loads[2].expanded, 0);
}

// Nodal on Face puts a force on the nodes of face 1 of the plate's first two elements; a nonlinear
// force (positive variable to a power) is refused with DOF 7 and then stored; a surface load takes
// its multiplier equation from the advanced methods.
const char* kFaceNodes = R"($ nodal forces on the nodes of two element faces, then a nonlinear force
{MDA}<@11701>1<@11702>2<OK><@11710>1<OK><@10501>0<@10502>0<@10503>-1<OK><Esc>
{MDR}<@14003><ON><@10501>2<@10502>3<@11101>{N}<@19511>7<@11102>{M}<@19512>1<OK><CR><@19511>3<OK><Esc>
$ a force per node on surface 1 with a multiplier equation from the advanced methods
{MDF}<@11701>1<OK><@18000><~2><@14102><ON><@12002><PUSH><@14002><ON><@11402>2*!i<OK><@10501>0<@10502>0<@10503>-1<OK><Esc>
{FS}
#ECHO(faces done)
)";

TEST_F(LoadCommandsEndToEnd, NodalOnFaceAndNonlinearForce)
{
    BuildPlate();
    const int32_t m = grid[{0, 0}];
    std::string text = Fill(kFaceNodes, point, cornerNode);
    text.replace(text.find("{M}"), 3, std::to_string(m));
    const TarkoRun run = Run(text);
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // DOF 7 is refused as an error
    EXPECT_NE(run.out.find("faces done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("6 Load(s) Created."), std::string::npos) << run.out;
    Reopen();
    const std::vector<LoadRecord> loads = Loads(1);
    ASSERT_EQ(loads.size(), 7u);
    std::vector<int32_t> nodes;
    for (size_t k = 0; k < 6; ++k) nodes.push_back(loads[k].entity);
    std::vector<int32_t> face = {grid[{0, 0}], grid[{2, 0}], grid[{4, 0}], grid[{0, 2}], grid[{2, 2}], grid[{4, 2}]};
    std::sort(face.begin(), face.end());
    EXPECT_EQ(nodes, face);
    const LoadRecord& nl = loads[6];
    EXPECT_EQ(nl.kind, 12);
    EXPECT_EQ((std::vector<int32_t>{nl.entity, nl.entity2, nl.entity3, nl.relationship}),
              (std::vector<int32_t>{cornerNode, m, 0, 2}));
    EXPECT_EQ((std::vector<int>{nl.dir[0], nl.dir[1], nl.dir[2], nl.option[0]}), (std::vector<int>{3, 1, 0, 0}));
    EXPECT_EQ(nl.value[0], 2.0);
    EXPECT_EQ(nl.value[1], 3.0);
    const std::vector<int32_t> geom = LoadTest::Ids(DBT_GEOM_LOAD, 1);
    ASSERT_EQ(geom.size(), 1u);
    GeometryLoadRecord g;
    ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, geom[0], &g));
    EXPECT_EQ(g.load.kind, 163);
    EXPECT_EQ(g.multMethod, LOAD_MULT_EQUATION);
    EXPECT_STREQ(g.equation, "2*!i");
    EXPECT_EQ(g.load.value[2], -1.0);
}

}  // namespace
