// Geometry link lists: the run-length coded node lists of points, curves, surfaces and volumes.
#include <cstring>

#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/records/element_record.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "tests/core/lists/lists_fixture.h"

namespace {

using Ids = std::vector<int32_t>;

// Checks how node lists attached to points, curves and surfaces are stored, changed, searched and
// turned into elements and faces. Entry 0 of a list is its entry count, a positive entry is a
// node, and a negative entry closes a run begun by the entry before it. A list is cut into chunks,
// one per set, under the geometry's ID. Seed writes such chunks directly, the test then calls one
// operation, and Chunk or Head reads the stored values back. The element tests add a curve with
// nodes 1 to 4, and elements that touch it in different ways.
class GeomLinksTest : public ListsTest {
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        IdList_ResetGeomLinks();
    }
    // The chunk of a list in one set, as stored.
    static Ids Chunk(int32_t geomType, int32_t geomId, int32_t set)
    {
        int32_t type = IdList_GeomLinkType(geomType);
        // A point chunk holds 5 values and any other chunk 35. Chunk 1 spends its first value on
        // the count, so it has room for 4 or 34 entries.
        Ids v(static_cast<size_t>(geomType == DBT_POINT ? 5 : 35), 0);
        int32_t id = geomId;
        // A missing chunk comes back as an empty vector, which tests can tell apart from a stored
        // chunk full of zeros.
        if (!Db_ReadBytes(type, id, v.data(), 0, set)) return {};
        return v;
    }
    // Writes a list given as its entries 0 .. d.
    static void Seed(int32_t geomType, int32_t geomId, const Ids& e)
    {
        int32_t type = IdList_GeomLinkType(geomType);
        size_t k = geomType == DBT_POINT ? 5 : 35;
        // Chunk c goes to set c + 1. For a point, {5, 1, 3, 5, 7, 9} becomes {5, 1, 3, 5, 7} in
        // set 1 and {9, 0, 0, 0, 0} in set 2. The count in e[0] is written as given, so the caller
        // must keep it in step with the entries.
        for (size_t c = 0; c * k < e.size(); ++c) {
            Ids chunk(k, 0);
            for (size_t p = 0; p < k && c * k + p < e.size(); ++p) chunk[p] = e[c * k + p];
            ASSERT_TRUE(Put(type, static_cast<int32_t>(c + 1), geomId, chunk.data()));
        }
    }
    static Ids Head(int32_t geomType, int32_t geomId, size_t n)
    {
        // Cuts chunk 1 to n values, so that curve tests need not spell out all 35. A missing list
        // still gives an empty vector, not n zeros.
        Ids c = Chunk(geomType, geomId, 1);
        if (c.size() > n) c.resize(n);
        return c;
    }
};

TEST_F(GeomLinksTest, ConsecutiveNodesGrowOneRun)
{
    ASSERT_TRUE(IdList_AddGeomLink(DBT_POINT, 4, 7));
    EXPECT_EQ(Chunk(DBT_POINT, 4, 1), (Ids{1, 7, 0, 0, 0}));
    ASSERT_TRUE(IdList_AddGeomLink(DBT_POINT, 4, 8));
    // The second node turns the single 7 into the run 7 to 8, at the cost of one more entry.
    EXPECT_EQ(Chunk(DBT_POINT, 4, 1), (Ids{2, 7, -8, 0, 0}));
    ASSERT_TRUE(IdList_AddGeomLink(DBT_POINT, 4, 9));
    // Growing an existing run rewrites its closing entry from -8 to -9, so the count stays at 2.
    EXPECT_EQ(Chunk(DBT_POINT, 4, 1), (Ids{2, 7, -9, 0, 0}));

    for (int32_t n : {12, 11, 10}) ASSERT_TRUE(IdList_AddGeomLink(DBT_CURVE, 1, n));
    // Runs grow upwards only: 12, 11, 10 arrive in falling order and stay three single entries.
    EXPECT_EQ(Head(DBT_CURVE, 1, 5), (Ids{3, 12, 11, 10, 0}));
}

TEST_F(GeomLinksTest, FifthSingleOfAPointOpensTheNextChunk)
{
    for (int32_t n : {1, 3, 5, 7, 9}) ASSERT_TRUE(IdList_AddGeomLink(DBT_POINT, 2, n));
    // The count of 5 covers the whole list, while only four entries fit beside it here. Later
    // chunks carry no count, so the fifth entry takes the first place of set 2.
    EXPECT_EQ(Chunk(DBT_POINT, 2, 1), (Ids{5, 1, 3, 5, 7}));
    EXPECT_EQ(Chunk(DBT_POINT, 2, 2), (Ids{9, 0, 0, 0, 0}));
    ASSERT_TRUE(IdList_AddGeomLink(DBT_POINT, 2, 10));  // a run across the chunk border
    EXPECT_EQ(Chunk(DBT_POINT, 2, 2), (Ids{9, -10, 0, 0, 0}));
    // Entry numbers run on across chunks: four entries in chunk 1, then -10 in the second place of
    // chunk 2, makes 6.
    EXPECT_EQ(IdList_FindGeomLink(DBT_POINT, 2, 10, false, nullptr, nullptr), 6);
    EXPECT_EQ(IdList_FindGeomLink(DBT_POINT, 2, 7, false, nullptr, nullptr), 4);
}

// One removal from a seeded curve list. Both lists are written as stored, count first.
struct RemoveCase {
    const char* name;
    Ids before;
    int32_t node;
    Ids after;  // empty: the list is gone
};

class RemoveTest : public GeomLinksTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTest, SplitsRunsAndAppendsThePieces)
{
    Seed(DBT_CURVE, 3, GetParam().before);
    ASSERT_TRUE(IdList_RemoveGeomLink(DBT_CURVE, 3, GetParam().node));
    const Ids& want = GetParam().after;
    if (want.empty()) {
        // The count lives in set 1, so a missing record there means that the list no longer
        // exists.
        EXPECT_FALSE(Db_RecordExists(DBT_CURVE_LINKS, 1, 3));
        return;
    }
    // Reads one value beyond the expected list to see that shortening clears what it leaves
    // behind. For pairStart, {2, 4, -5} must become {1, 5, 0}, with no -5 left in the third place.
    Ids got = Head(DBT_CURVE, 3, want.size() + 1);
    Ids expect = want;
    expect.push_back(0);  // the rest of the chunk is zero
    EXPECT_EQ(got, expect);
}

// A split keeps one piece where the run stood and appends the other at the end. Taking 5 out of 1
// to 10 leaves 1 to 4 in place and appends 6 to 10; taking out 2 leaves 3 to 10 in place and
// appends the lone 1. A piece of one node is stored as a positive entry, so 4 to 6 without 5 gives
// 4, 6. Removing an absent node still succeeds and changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, RemoveTest,
                         ::testing::Values(RemoveCase{"inside", {2, 1, -10}, 5, {4, 1, -4, 6, -10}},
                                           RemoveCase{"secondOfRun", {2, 1, -10}, 2, {3, 3, -10, 1}},
                                           RemoveCase{"runStart", {2, 1, -10}, 1, {2, 2, -10}},
                                           RemoveCase{"runEnd", {2, 1, -10}, 10, {2, 1, -9}},
                                           RemoveCase{"beforeEnd", {2, 1, -10}, 9, {3, 1, -8, 10}},
                                           RemoveCase{"pairStart", {2, 4, -5}, 4, {1, 5}},
                                           RemoveCase{"pairEnd", {2, 4, -5}, 5, {1, 4}},
                                           RemoveCase{"middleOfThree", {2, 4, -6}, 5, {2, 4, 6}},
                                           RemoveCase{"single", {3, 8, 2, -3}, 8, {2, 2, -3}},
                                           RemoveCase{"absent", {2, 1, -10}, 11, {2, 1, -10}},
                                           RemoveCase{"onlyEntry", {1, 7}, 7, {}}),
                         [](const ::testing::TestParamInfo<RemoveCase>& i) { return std::string(i.param.name); });

TEST_F(GeomLinksTest, FindReportsTheRunsClosingEntry)
{
    Seed(DBT_CURVE, 1, {2, 1, -10});
    // Node 5 is not stored itself, so the result is entry 2, the -10 that closes its run. Node 1
    // is stored as the run's start and gives entry 1; 0 means not found.
    EXPECT_EQ(IdList_FindGeomLink(DBT_CURVE, 1, 5, false, nullptr, nullptr), 2);
    EXPECT_EQ(IdList_FindGeomLink(DBT_CURVE, 1, 1, false, nullptr, nullptr), 1);
    EXPECT_EQ(IdList_FindGeomLink(DBT_CURVE, 1, 11, false, nullptr, nullptr), 0);
}

TEST_F(GeomLinksTest, FindAndCollectDescendThroughWhatTheGeometryIsBuiltFrom)
{
    CurveRecord c{};
    c.kind = CURVE_LINE;
    c.point[0] = 5;
    c.point[1] = 6;
    ASSERT_TRUE(Put(DBT_CURVE, 1, 2, &c));
    SurfaceRecord s{};
    s.kind = SURF_BILINEAR;
    // Surface 9 leads to curve 2, and curve 2 to points 5 and 6. Point 5 gets no list, so the
    // descent has to carry on past a part without nodes.
    s.curve[1] = 2;
    ASSERT_TRUE(Put(DBT_SURFACE, 1, 9, &s));
    Seed(DBT_CURVE, 2, {1, 100});
    Seed(DBT_POINT, 6, {1, 200});
    Seed(DBT_SURFACE, 9, {2, 300, -302});

    int32_t ft = 0, fid = 0;
    // The result 1 is the entry number within the list of point 6, not within the surface's own
    // list. It therefore has to be read together with the type and ID returned in ft and fid.
    EXPECT_EQ(IdList_FindGeomLink(DBT_SURFACE, 9, 200, true, &ft, &fid), 1);
    EXPECT_EQ(ft, DBT_POINT);
    EXPECT_EQ(fid, 6);
    EXPECT_EQ(IdList_FindGeomLink(DBT_SURFACE, 9, 200, false, &ft, &fid), 0);

    ASSERT_TRUE(IdList_CollectGeomLinks(DBT_SURFACE, 9, DBT_ID_BITS, 3, true, true, false));
    EXPECT_EQ(Members(DBT_ID_BITS, 3), (Ids{100, 200, 300, 301, 302}));
    // The last flag leaves out the surface's own nodes 300 to 302. They were in the target set
    // after the previous call, so their absence also shows that the target is emptied first.
    ASSERT_TRUE(IdList_CollectGeomLinks(DBT_SURFACE, 9, DBT_ID_BITS, 3, true, true, true));
    EXPECT_EQ(Members(DBT_ID_BITS, 3), (Ids{100, 200}));
    EXPECT_FALSE(IdList_CollectGeomLinks(DBT_POINT, 5, DBT_ID_BITS, 3, true, true, false));
}

TEST_F(GeomLinksTest, DeletingAnEntryShiftsAcrossChunksAndDropsTheEmptyChunk)
{
    Seed(DBT_POINT, 1, {5, 1, 3, 5, 7, 9});
    ASSERT_TRUE(IdList_DeleteGeomLinkEntry(DBT_POINT, 1, 1, 2));  // the entry holding 3
    // The entries behind the deleted one move up by one place, which brings 9 over from chunk 2.
    // That chunk then holds nothing and is deleted.
    EXPECT_EQ(Chunk(DBT_POINT, 1, 1), (Ids{4, 1, 5, 7, 9}));
    EXPECT_TRUE(Chunk(DBT_POINT, 1, 2).empty());
    EXPECT_FALSE(IdList_DeleteGeomLinkEntry(DBT_POINT, 1, 1, 0));  // the count is no entry
    IdList_DeleteGeomLinks(DBT_POINT, 1);
    EXPECT_TRUE(Chunk(DBT_POINT, 1, 1).empty());
}

TEST_F(GeomLinksTest, MoveStoresRunsFromABitSet)
{
    for (int32_t n : {4, 5, 6, 9, 20, 21}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, n));
    Seed(DBT_POINT, 3, {1, 1});
    ASSERT_TRUE(IdList_MoveGeomLinks(DBT_ID_BITS, 1, DBT_POINT, 3, false));
    // The six nodes become five entries, 4, -6, 9, 20, -21, appended behind the existing 1, hence
    // the count of 6.
    EXPECT_EQ(Chunk(DBT_POINT, 3, 1), (Ids{6, 1, 4, -6, 9}));
    EXPECT_EQ(Chunk(DBT_POINT, 3, 2), (Ids{20, -21, 0, 0, 0}));
    // With the last flag true the old list is replaced, so the 1 is gone. The source bit set still
    // holds its nodes after the first move.
    ASSERT_TRUE(IdList_MoveGeomLinks(DBT_ID_BITS, 1, DBT_POINT, 3, true));
    EXPECT_EQ(Chunk(DBT_POINT, 3, 1), (Ids{5, 4, -6, 9, 20}));
    EXPECT_EQ(Chunk(DBT_POINT, 3, 2), (Ids{-21, 0, 0, 0, 0}));
}

TEST_F(GeomLinksTest, PurgeAndRenumberRewriteOnlyAffectedLists)
{
    Seed(DBT_CURVE, 1, {3, 10, 5, -7});
    Seed(DBT_CURVE, 2, {1, 50});
    // Bit set 1 is empty here; the node to purge is the 6 passed as the last argument.
    IdList_PurgeGeomLinks(DBT_ID_BITS, 1, 6);
    EXPECT_EQ(Head(DBT_CURVE, 1, 5), (Ids{3, 5, 7, 10, 0}));  // sorted, merged, 6 gone
    EXPECT_EQ(Head(DBT_CURVE, 2, 2), (Ids{1, 50}));

    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 4, 5));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 4, 50));
    // With 0 as the single node, the bit set decides, here 5 and 50. Curve 2 held nothing but 50,
    // so its whole list goes.
    IdList_PurgeGeomLinks(DBT_ID_BITS, 4, 0);
    EXPECT_EQ(Head(DBT_CURVE, 1, 3), (Ids{2, 7, 10}));
    EXPECT_FALSE(Db_RecordExists(DBT_CURVE_LINKS, 1, 2));

    IdOrderEntryRecord m{8, {0, 0, 0}};
    ASSERT_TRUE(Put(DBT_ID_ORDER, 6, 10, &m));  // node 10 becomes 8
    IdList_RenumberGeomLinks(DBT_ID_ORDER, 6);
    // The record ID is the old node number and the entity the new one. Node 7 has no record and
    // keeps its number; with 10 turned into 8 the two join as a run.
    EXPECT_EQ(Head(DBT_CURVE, 1, 4), (Ids{2, 7, -8, 0}));
    IdSortRecord s{};
    s.entity = 30;
    ASSERT_TRUE(Put(DBT_ID_SORT, 2, 7, &s));  // node 7 becomes 30
    IdList_RenumberGeomLinks(DBT_ID_SORT, 2);
    // Renumbering can also break a run: 7 to 8 becomes the nodes 30 and 8, stored in rising order
    // as two singles.
    EXPECT_EQ(Head(DBT_CURVE, 1, 4), (Ids{2, 8, 30, 0}));
}

TEST_F(GeomLinksTest, NodesMapBackToTheirGeometryKeepingEarlierMappings)
{
    Seed(DBT_POINT, 1, {1, 10});
    // Node 10 lies on point 1 and also inside the run 9 to 11 of curve 2, so it receives two
    // mappings.
    Seed(DBT_CURVE, 2, {2, 9, -11});
    for (int32_t n : {10, 11}) ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 1, n));
    ASSERT_TRUE(IdList_MapNodesToGeometry(DBT_ID_BITS, 1, 5, true, true, true, true, true, true));
    GeomMapRecord r;
    ASSERT_TRUE(Get(DBT_ID_ORDER, 5, 10, &r));
    EXPECT_EQ(r.geomType, DBT_CURVE);  // the latest mapping
    EXPECT_EQ(r.geomId, 2);
    // The mark tells a reader that an older mapping of the same node waits one set below, here in
    // set 4.
    EXPECT_EQ(r.movedDown, 1);
    ASSERT_TRUE(Get(DBT_ID_ORDER, 4, 10, &r));
    EXPECT_EQ(r.geomType, DBT_POINT);  // the earlier one, one set down
    ASSERT_TRUE(Get(DBT_ID_ORDER, 5, 11, &r));
    EXPECT_EQ(r.movedDown, 0);
    EXPECT_FALSE(Db_RecordExists(DBT_ID_ORDER, 5, 9));  // not in the bit set
}

// A stand-in for the element face service: the edge of a quadrilateral between slots f-3 and f-2.
bool QuadEdge(const void* element, int32_t face, int32_t nodes[8], bool)
{
    const ElementRecord* el = static_cast<const ElementRecord*>(element);
    // Faces 3 to 6 are the four edges. The modulo closes the outline: face 6 joins slot 3 to slot
    // 0. Only the first two places of nodes are written.
    if (face < 3 || face > 6) return false;
    nodes[0] = el->node[face - 3];
    nodes[1] = el->node[(face - 2) % 4];
    return true;
}

// Adds elements 10 to 15 around curve 1, each a different reason to be accepted or left out.
class GeomElementsTest : public GeomLinksTest {
protected:
    void SetUp() override
    {
        GeomLinksTest::SetUp();
        Seed(DBT_CURVE, 1, {2, 1, -4});  // nodes 1 to 4 on curve 1
        ElementRecord e{};
        e.elemType = ELEM_ROD;
        e.topology = TOPO_LINE2;
        e.node[0] = 1;
        e.node[1] = 2;
        e.attachTo = 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, 1, 10, &e));
        e.node[1] = 9;  // leaves the curve
        ASSERT_TRUE(Put(DBT_ELEMENT, 1, 11, &e));
        ElementRecord rigid{};
        rigid.elemType = ELEM_RIGID;
        rigid.topology = TOPO_RIGID;
        rigid.node[0] = 3;
        // The nodes of a rigid element also come from the ID table named here. Element 12 has 3
        // and, through table 7, 4, both on the curve; element 13 fails because of node 99 in table
        // 8.
        rigid.nodeListA = 7;
        ASSERT_TRUE(Put(DBT_ELEMENT, 1, 12, &rigid));
        IdTableRecord row{};
        row.node = 4;
        ASSERT_TRUE(Put(DBT_ID_TABLE, 7, 1, &row));
        rigid.nodeListA = 8;  // its table holds a node off the curve
        ASSERT_TRUE(Put(DBT_ELEMENT, 1, 13, &rigid));
        row.node = 99;
        ASSERT_TRUE(Put(DBT_ID_TABLE, 8, 1, &row));
        ElementRecord quad{};
        quad.elemType = ELEM_PLATE;
        quad.topology = TOPO_QUAD4;
        // Two of the four corners lie on the curve, so the plate fails the all-nodes test but has
        // one edge that passes.
        int32_t qn[4] = {1, 2, 50, 51};
        memcpy(quad.node, qn, sizeof qn);
        ASSERT_TRUE(Put(DBT_ELEMENT, 1, 14, &quad));
        ElementRecord line3{};
        line3.elemType = ELEM_BEAM;
        line3.topology = TOPO_LINE3;  // no node slots to test
        ASSERT_TRUE(Put(DBT_ELEMENT, 1, 15, &line3));
    }
};

TEST_F(GeomElementsTest, ElementsWhoseNodesAllLieOnTheGeometry)
{
    ASSERT_TRUE(IdList_CollectGeomElements(DBT_CURVE, 1, DBT_ID_BITS, 2, true, false, false));
    EXPECT_EQ(Members(DBT_ID_BITS, 2), (Ids{10, 12}));
    EXPECT_TRUE(Used(DBT_ID_BITS, 3).empty());  // the scratch set is gone

    // With the sixth argument true the rigid element 12, whose attachTo is 0, drops out; rod 10,
    // with attachTo 1, stays.
    ASSERT_TRUE(IdList_CollectGeomElements(DBT_CURVE, 1, DBT_ID_BITS, 2, true, true, false));
    EXPECT_EQ(Members(DBT_ID_BITS, 2), (Ids{10}));

    GeomLinkNeighbours n{nullptr, &QuadEdge};
    IdList_SetGeomLinkNeighbours(&n);
    ASSERT_TRUE(IdList_CollectGeomElements(DBT_CURVE, 1, DBT_ID_BITS, 2, true, false, true));
    EXPECT_EQ(Members(DBT_ID_BITS, 2), (Ids{10, 12, 14}));  // the plate by its edge 1-2

    EXPECT_FALSE(IdList_CollectGeomElements(DBT_CURVE, 5, DBT_ID_BITS, 2, true, false, false));
}

TEST_F(GeomElementsTest, FacesOfElementsOnTheGeometry)
{
    GeomLinkNeighbours n{nullptr, &QuadEdge};
    IdList_SetGeomLinkNeighbours(&n);
    ASSERT_TRUE(IdList_CollectGeomFaces(DBT_CURVE, 1, 3, true, true, true, false, false, false));
    std::vector<std::pair<int32_t, int32_t>> got;
    for (int32_t e : Used(DBT_ID_ORDER, 3)) {
        int32_t r[4];
        Get(DBT_ID_ORDER, 3, e, &r);
        got.push_back({r[0], r[1]});
    }
    // The rod is reported with face 1 and the plate with face 3, the number for which QuadEdge
    // returns nodes 1 and 2. Rigid element 12 lies on the curve but adds no face.
    EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{10, 1}, {14, 3}}));
}

// The in-memory gathering finds what the order list receives, in the same order, also when the
// nodes come from the curve's end points only, and leaves nothing in the model file.
TEST_F(GeomElementsTest, GatheredFacesMatchTheOrderList)
{
    GeomLinkNeighbours n{nullptr, &QuadEdge};
    IdList_SetGeomLinkNeighbours(&n);
    CurveRecord c{};
    c.kind = CURVE_LINE;
    c.point[0] = 7;
    c.point[1] = 8;
    ASSERT_TRUE(Put(DBT_CURVE, 1, 2, &c));  // curve 2: no list of its own
    // Points 7 and 8 supply nodes 1 and 2, so curve 2 reaches the same rod and plate edge as curve
    // 1 does.
    Seed(DBT_POINT, 7, {1, 1});
    Seed(DBT_POINT, 8, {1, 2});
    using Faces = std::vector<std::pair<int32_t, int32_t>>;
    // Turning lines off drops the rod and keeps the plate edge.
    const struct {
        int32_t curve;
        bool lines;
        Faces want;
    } cases[] = {
        {1, true, {{10, 1}, {14, 3}}},
        {2, true, {{10, 1}, {14, 3}}},
        {2, false, {{14, 3}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.curve);
        std::vector<GeomFace> gathered;
        ASSERT_TRUE(IdList_GatherGeomFaces(DBT_CURVE, k.curve, k.lines, true, false, false, false, &gathered));
        EXPECT_TRUE(Used(DBT_ID_BITS, 1).empty());
        Faces got;
        for (const GeomFace& f : gathered) got.push_back({f.element, f.face});
        EXPECT_EQ(got, k.want);
        ASSERT_TRUE(IdList_CollectGeomFaces(DBT_CURVE, k.curve, 3, true, k.lines, true, false, false, false));
        Faces stored;
        for (int32_t e : Used(DBT_ID_ORDER, 3)) {
            int32_t r[4];
            Get(DBT_ID_ORDER, 3, e, &r);
            stored.push_back({r[0], r[1]});
        }
        EXPECT_EQ(stored, k.want);
    }
    // Starts with an entry in it, so that the check below shows a failed call empties the vector.
    std::vector<GeomFace> none{{1, 1}};
    EXPECT_FALSE(IdList_GatherGeomFaces(DBT_CURVE, 5, true, true, false, false, false, &none));
    EXPECT_TRUE(none.empty());
}

}  // namespace
