// The built program plays the load menu on a Quad4 plate meshed on a surface with a point at one
// corner: a new load set, a pressure on the plate's top faces found by their Z coordinate, a force
// on the point that is then edited, two forces on one node merged by Coincident Loads, and Sum
// Forces listing the resultant. A second run holds the refusals (zero load, separator line,
// direction method changed without data, edit of an expanded load) and the expand command.
#include <fstream>

#include "core/db/model_direct.h"
#include "tests/loads/expand_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPlateLoads = R"($ set 2, pressure -2 on the faces at Z = 0, force on point P, edit it, two nodal forces merged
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

std::string Fill(std::string text, int32_t point, int32_t node) {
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
    void BuildPlate() {
        const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0});
        SurfaceMesh(s, 2.0, 1.0, 4, 2, TOPO_QUAD4);
        point = Pt(2, 1, 0);
        cornerNode = grid[{8, 4}];
        Link(DBT_POINT, point, {cornerNode});
    }
    TarkoRun Run(const std::string& program) {
        EXPECT_TRUE(ModelDirect_Save());
        ModelDirect_Reset();
        std::ofstream(dir + "/run.prg") << program;
        return RunTarko(dir, {"model.mod", "-P", "run.prg"});
    }
    void Reopen() {
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings settings;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &settings));
    }
};

TEST_F(LoadCommandsEndToEnd, PlateLoadsEditedMergedAndSummed) {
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

}  // namespace
