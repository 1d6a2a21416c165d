// A neutral write with constraints and loads on geometry: the file carries them expanded onto the
// mesh with the marks that let the expansion be undone after a read, the model is given back as it
// was, and the links of nodes to geometry travel in their own block.
#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "core/db/model_direct.h"
#include "core/lists/geom_links.h"
#include "core/records/constraint_record.h"
#include "interfaces/neutral/neutral_file.h"
#include "loads/expansion/expand_constraints.h"
#include "tests/interfaces/neutral/neutral_fixture.h"
#include "tests/loads/expand_fixture.h"

namespace {

class NeutralExpandTest : public ExpandTest {
protected:
    int32_t surface = 0, curve = 0, point = 0;

    // A 2 x 2 Quad4 mesh of [0,2] x [0,2] on a surface, its edge y = 0 as a curve linked to the
    // three nodes on it and its corner as a point; constraint set 1 holds a user constraint TX at
    // the corner and TY on the curve; load set 1 a force on the point.
    void Model()
    {
        surface = Quad(SURF_BILINEAR, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0});
        curve = Line({0, 0, 0}, {2, 0, 0});
        point = Pt(0, 0, 0);
        SurfaceMesh(surface, 2, 2, 2, 2, TOPO_QUAD4);
        Link(DBT_CURVE, curve, {N(0, 0), N(1, 0), N(2, 0)});
        Link(DBT_POINT, point, {N(0, 0)});
        ConstraintSetRecord s{};
        std::strcpy(s.title, "Supports");
        ASSERT_TRUE(Put(DBT_CONSTRAINT_SET, SET_MAIN, 1, &s));
        NodalConstraintRecord c{};
        c.dof[0] = 1;
        ASSERT_TRUE(Put(DBT_CONSTRAINT, 1, N(0, 0), &c));
        Db_AdjustRefCounts(DBT_NODE, SET_MAIN, N(0, 0), 0, 1, DBT_CONSTRAINT, 1);
        GeometryConstraintRecord g{};
        g.dof[1] = 1;
        g.entity = curve;
        g.entityType = DBT_CURVE;
        ASSERT_TRUE(Put(DBT_GEOM_CONSTRAINT, 1, 1, &g));
        Db_AdjustRefCounts(DBT_CURVE, SET_MAIN, curve, 0, 1, DBT_GEOM_CONSTRAINT, 1);
        StoreGeom(GeomLoad(81, point, 4.0));
    }
    int32_t N(int32_t i, int32_t j) { return grid.at({2 * i, 2 * j}); }

    static std::map<std::pair<int32_t, int32_t>, std::string> Sets()
    {
        std::map<std::pair<int32_t, int32_t>, std::string> out;
        for (int32_t type : {DBT_CONSTRAINT, DBT_GEOM_CONSTRAINT, DBT_LOAD, DBT_GEOM_LOAD})
            for (int32_t id : LoadTest::Ids(type, 1)) {
                std::string bytes(static_cast<size_t>(Db_RecordSize(type)), '\0');
                int32_t at = id;
                EXPECT_TRUE(Db_ReadBytes(type, at, bytes.data(), 0, 1));
                out[{type, id}] = bytes;
            }
        return out;
    }
    static NodalConstraintRecord Nodal(int32_t node)
    {
        NodalConstraintRecord c{};
        EXPECT_TRUE(Get(DBT_CONSTRAINT, 1, node, &c)) << "node " << node;
        return c;
    }
    void FreshModel(const std::string& name) { NeuFreshModel(dir + "/" + name + ".mod"); }
};

TEST_F(NeutralExpandTest, WrittenExpandedAndReadBackUndoable)
{
    Model();
    const auto before = Sets();
    const std::string original = dir + "/model.mod";
    ASSERT_TRUE(ModelDirect_Save());
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        DbCacheSettings cache;
        ModelDirect_Close(false);
        ASSERT_TRUE(ModelDirect_Open(original.c_str(), &cache));
        NeutralWriteOptions o = NeuWriteOptions(7.1, binary);
        o.output = 0;
        o.expandGeometricLoads = 1;
        const std::string file = dir + (binary ? "/b.neu" : "/t.neu");
        ASSERT_TRUE(Neu_WriteFile(file.c_str(), 9, &o));
        EXPECT_EQ(before, Sets()) << "the expansion was not undone after the write";
        const int32_t corner = N(0, 0), middle = N(1, 0), end = N(2, 0), inner = N(1, 1);

        FreshModel(binary ? "b" : "t");
        NeutralReadOptions r{};
        r.geometry = 1;
        r.analysis = 1;
        ASSERT_TRUE(Neu_ReadFile(file.c_str(), &r));
        // The user's own TX at the corner keeps its mark: the expansion merged TY into it.
        EXPECT_EQ(Nodal(corner).expansionMark, BC_MARK_CREATED | BC_MARK_MERGED | 0x02);
        EXPECT_EQ(Nodal(middle).expansionMark, BC_MARK_CREATED);
        EXPECT_EQ(Nodal(end).dof[1], 1);
        bool force = false;
        for (const LoadRecord& l : Loads())
            force = force || (l.entity == corner && l.value[0] == 4.0 && l.expanded == 1);
        EXPECT_TRUE(force);
        int32_t foundType = 0, foundId = 0;
        EXPECT_GT(IdList_FindGeomLink(DBT_CURVE, curve, middle, false, &foundType, &foundId), 0);
        EXPECT_GT(IdList_FindGeomLink(DBT_SURFACE, surface, inner, false, &foundType, &foundId), 0);
        EXPECT_EQ(IdList_FindGeomLink(DBT_CURVE, curve, inner, false, &foundType, &foundId), 0);

        // Undoing the expansion in the read model leaves exactly the user's constraint.
        ASSERT_TRUE(Expand_RestoreConstraints(1));
        EXPECT_EQ(LoadTest::Ids(DBT_CONSTRAINT, 1), std::vector<int32_t>{corner});
        EXPECT_EQ(Nodal(corner).dof[0], 1);
        EXPECT_EQ(Nodal(corner).dof[1], 0);
        EXPECT_EQ(Nodal(corner).expansionMark, 0);
    }
}

// Block 514 as text: one line per geometry with its kind, then ranges of consecutive node IDs
// (0 closing a single ID); an unknown kind ends the block and the next block is still read.
TEST_F(NeutralExpandTest, AssociationBlockRangesAndUnknownKind)
{
    for (int32_t n = 1; n <= 6; ++n) Node(n, 0, 0);
    const std::string text = "   -1\n   100\n<NULL>\n7.1,\n   -1\n"
                             "   -1\n   514\n1,7,\n1,3,\n5,0,\n-1,-1,\n9,1,\n2,4,\n-1,-1,\n   -1\n"
                             "   -1\n   514\n0,2,\n6,0,\n-1,-1,\n   -1\n";
    const std::string file = dir + "/assoc.neu";
    std::ofstream(file, std::ios::binary) << text;
    NeutralReadOptions r{};
    r.geometry = 1;
    r.analysis = 1;
    ASSERT_TRUE(Neu_ReadFile(file.c_str(), &r));
    int32_t t = 0, id = 0;
    for (int32_t n : {1, 2, 3, 5}) EXPECT_GT(IdList_FindGeomLink(DBT_CURVE, 7, n, false, &t, &id), 0) << n;
    for (int32_t n : {4, 6}) EXPECT_EQ(IdList_FindGeomLink(DBT_CURVE, 7, n, false, &t, &id), 0) << n;
    EXPECT_GT(IdList_FindGeomLink(DBT_POINT, 2, 6, false, &t, &id), 0);
}

// For the link that reads load targets, a radiation load on the curve that is expanded and has its
// first option byte set brings block 617: the curve, then the element edges lying on it.
TEST_F(NeutralExpandTest, RadiationTargetsForTheListLink)
{
    Model();
    GeometryLoadRecord radiation = GeomLoad(142, curve, 1.0);
    radiation.load.option[0] = 1;
    StoreGeom(radiation);
    NeutralWriteOptions o = NeuWriteOptions(7.1, false);
    o.expandGeometricLoads = 1;
    o.minimizeSize = 1;
    const std::string file = dir + "/targets.neu";
    ASSERT_TRUE(Neu_WriteFile(file.c_str(), 33, &o));
    std::string text = FileBytes(file);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const size_t at = text.find("   617\n");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string block = text.substr(at + 7, text.find("   -1\n", at) - at - 7);
    // The two plates along y = 0, each by its edge on the curve.
    EXPECT_EQ(block, std::to_string(curve) + ",0,\n1,3,\n2,3,\n-1,-1,\n") << block;
    // A plain neutral write carries no such block.
    ASSERT_TRUE(Neu_WriteFile(file.c_str(), 9, &o));
    EXPECT_EQ(FileBytes(file).find("   617"), std::string::npos);
}

}  // namespace
