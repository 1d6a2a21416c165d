// Display tables of a results view: deformation with and without components, contour values with
// temporary conversions, element corners with their averaging, beam ends, contour vectors with
// principal directions (checked against numpy) and isosurface facets of brick and tet blocks.
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "render_gdi/post_levels.h"
#include "results/post_tables.h"
#include "results/post_view_internal.h"
#include "render_gdi/post_view_data.h"
#include "tests/results/out_fixture.h"
#include "tests/support/tarko_child.h"
#include "views/color_palette.h"
#include "views/view_anim_frames.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

// The display tables are keyed by set, and the set is the view ID, so this number is both
// ds.viewId and the default set that Table reads.
constexpr int32_t POST_VIEW_DATA_VIEW = 5;

// Fixture for the table builders. Tests store result vectors in `set`, choose them in `view`, call
// a Post_Build function and read the records back with Table. `ds` points at `view`, so a change
// to the view is seen by the next build without further setup.
class ViewDataTest : public OutTest {
protected:
    ViewRecord view{};
    ViewDrawState ds{};
    int32_t set = 0;

    void SetUp() override
    {
        OutTest::SetUp();
        ASSERT_TRUE(Color_CreatePalette("", ""));
        View_InitDefault(&view, 0);
        ds.view = &view;
        ds.viewId = POST_VIEW_DATA_VIEW;
        ds.palette = Color_Palette();
        // The rest of ds starts zeroed. A factor of 1 stands for the full deformation, while an
        // animation frame scales it, as the trace tests below check.
        ds.frameFactor = 1.0;
        view.item_color[VIEW_ITEM_CONTOUR_LEVELS] = 10;
        set = Out_CreateSet(0, 0, 0.0, "s");
        view.output_set = set;
    }
    void TearDown() override
    {
        // The draw data and the levels are shared between tests, so they are cleared before the
        // base fixture is torn down.
        Post_ViewDataReset();
        Post_LevelsReset();
        Color_Reset();
        OutTest::TearDown();
    }

public:
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n;
        // Clears the whole record, padding included, because it is stored as bytes.
        std::memset(&n, 0, sizeof n);
        n.x = x, n.y = y, n.z = z;
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &n));
    }
    // Writes an element with the given node slots; slots beyond the list stay 0, and so does the
    // property. A test that needs a property reads the record back and sets it afterwards.
    static void Element(int32_t id, int32_t type, int32_t topology, const std::vector<int32_t>& slots)
    {
        ElementRecord e;
        std::memset(&e, 0, sizeof e);
        e.elemType = type;
        e.topology = topology;
        for (size_t k = 0; k < slots.size(); k++) e.node[k] = slots[k];
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &e));
    }
    // Stores a vector and then marks which kind of entity its values belong to. The record is read
    // back in between so that only entityKind changes, and Out_FinishVector stores it again.
    void PutKind(int32_t vectorId, const std::vector<std::pair<int32_t, double>>& values, int32_t kind,
                 int32_t outputType = OTYPE_STRESS)
    {
        Put(set, vectorId, outputType, values, kind);
        OutputVectorRecord r = Vector(set, vectorId);
        r.entityKind = kind;
        ASSERT_TRUE(Out_FinishVector(set, vectorId, true, &r));
    }
    // Reads one display record and returns false if it is absent, which several tests rely on. The
    // vector copies are keyed the other way round: the set is POST_COPY_DEFORM or
    // POST_COPY_CONTOUR and the record ID is the view.
    template <typename T> static bool Table(int32_t type, int32_t id, T* out, int32_t tableSet = POST_VIEW_DATA_VIEW)
    {
        int32_t at = id;
        return Db_ReadAs(type, at, out, tableSet);
    }
    // Counts the sets of output data by stepping through them from 1 upward. Equal counts before
    // and after a build show that no temporary vector was left in the database.
    static int32_t DataSetCount()
    {
        int32_t n = 0;
        for (int32_t s = Db_NextSet(0, DBT_OUTPUT_DATA, DB_SEEK_AT_OR_AFTER, 1); !Id_IsNone(s);
             s = Db_NextSet(0, DBT_OUTPUT_DATA, DB_SEEK_NEXT, s))
            n++;
        return n;
    }
    // A missing record is reported as a non-fatal failure and comes back as zeros, so the caller's
    // checks still run. In corner[], entries 0 to 3 are side A and 4 to 7 the same corners on side
    // B.
    static CornerValueRecord Corner(int32_t element)
    {
        CornerValueRecord r{};
        EXPECT_TRUE(Table(DBT_POST_CORNER, element, &r)) << "element " << element;
        return r;
    }
};

TEST_F(ViewDataTest, DeformationWithoutComponentsTakesTheDefaultDirection)
{
    PutKind(1, {{1, 2.0}, {2, -3.0}}, DBT_NODE, OTYPE_DISPLACEMENT);
    view.deform_style = DEFORM_STYLE_DEFORM;
    view.deform_vector = 1;
    view.item_color_mode[POST_ITEM_DEFORMED_STYLE] = 1;  // Global Y
    ASSERT_TRUE(Post_BuildDeformData(&ds, &view));
    // Node 2 has only the scalar -3, so the whole value, sign included, goes to Y and the other
    // two directions stay 0.
    DeformValueRecord r{};
    ASSERT_TRUE(Table(DBT_POST_DEFORM, 2, &r));
    EXPECT_FLOAT_EQ(r.value, -3.0f);
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.y, -3.0f);
    EXPECT_FLOAT_EQ(r.z, 0.0f);
    OutputVectorRecord copy{};
    EXPECT_TRUE(Table(DBT_POST_VECTOR_COPY, POST_VIEW_DATA_VIEW, &copy, POST_COPY_DEFORM));
    // The larger magnitude of 2 and -3.
    EXPECT_FLOAT_EQ(copy.absMax, 3.0f);
}

// A table written a run at a time holds what one write per record leaves: records past the run's
// limit, IDs with gaps, and IDs that go back (an earlier record rewritten, a lower one added).
TEST_F(ViewDataTest, TableRunsLeaveTheRecordsOfSingleWrites)
{
    std::vector<std::pair<int32_t, DeformValueRecord>> writes;
    for (int32_t k = 0; k < 70000; k++) {
        // The IDs jump twice: k = 499 gives 500 and k = 500 gives 1501, then k = 39999 gives 41000
        // and k = 40000 gives 118778. The last of the 70000 is 148777.
        const int32_t id = 1 + k + (k >= 500 ? 1000 : 0) + (k >= 40000 ? 77777 : 0);
        writes.push_back({id, DeformValueRecord{static_cast<float>(k), 1.0f * k, -2.0f * k, 0.5f}});
    }
    // 600 lies in the first gap, so this adds a record below the ones just written. The next line
    // rewrites ID 3, and 900000 starts again above the highest ID.
    writes.push_back({600, DeformValueRecord{-1, -2, -3, -4}});
    writes.push_back({3, DeformValueRecord{5, 6, 7, 8}});
    writes.push_back({900000, DeformValueRecord{7, 8, 9, 10}});
    // Two sets of the same table, one filled by single writes and one by the run, so that they can
    // be compared record by record.
    const int32_t single = 11, runs = 12;
    PostTableRun run(DBT_POST_DEFORM, runs, static_cast<int32_t>(sizeof(DeformValueRecord)));
    for (const auto& [id, r] : writes) {
        ASSERT_TRUE(Post_WriteTable(DBT_POST_DEFORM, single, id, &r, sizeof r));
        ASSERT_TRUE(run.Add(id, &r));
    }
    // Records may still be waiting in the run after the last Add, so the table is complete only
    // after Flush has succeeded.
    ASSERT_TRUE(run.Flush());
    EXPECT_EQ(Db_CountRecords(DBT_POST_DEFORM, runs), Db_CountRecords(DBT_POST_DEFORM, single));
    // 70000 plus the new IDs 600 and 900000; ID 3 replaced a record and adds none.
    EXPECT_EQ(Db_CountRecords(DBT_POST_DEFORM, runs), 70002);
    // Equal counts, together with every record of the first set being found with the same bytes in
    // the second, mean that the two sets are identical.
    for (int32_t id = Db_NextId(0, DBT_POST_DEFORM, DB_SEEK_AT_OR_AFTER, single, ID_MIN, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_POST_DEFORM, DB_SEEK_NEXT, single, id, 1)) {
        DeformValueRecord a{}, b{};
        ASSERT_TRUE(Table(DBT_POST_DEFORM, id, &a, single));
        ASSERT_TRUE(Table(DBT_POST_DEFORM, id, &b, runs)) << id;
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << id;
    }
    DeformValueRecord back{};
    ASSERT_TRUE(Table(DBT_POST_DEFORM, 600, &back, runs));
    EXPECT_FLOAT_EQ(back.z, -4.0f);
    ASSERT_TRUE(Table(DBT_POST_DEFORM, 3, &back, runs));
    EXPECT_FLOAT_EQ(back.value, 5.0f);

    // No table set: nothing is written and the run stays failed.
    PostTableRun none(DBT_POST_DEFORM, 0, static_cast<int32_t>(sizeof(DeformValueRecord)));
    // The first Add succeeds because the record is only collected. The write fails in Flush, and
    // from then on Add reports the failure too.
    EXPECT_TRUE(none.Add(1, &back));
    EXPECT_FALSE(none.Flush());
    EXPECT_FALSE(none.Add(2, &back));
}

TEST_F(ViewDataTest, DeformationComponentsAndMissingVector)
{
    PutKind(2, {{1, 1.0}, {2, 4.0}}, DBT_NODE, OTYPE_DISPLACEMENT);
    PutKind(3, {{1, 2.0}, {2, 5.0}}, DBT_NODE, OTYPE_DISPLACEMENT);
    PutKind(4, {{2, 6.0}}, DBT_NODE, OTYPE_DISPLACEMENT);  // node 1 has no Z
    PutKind(1, {{1, 9.0}, {2, 9.0}}, DBT_NODE, OTYPE_DISPLACEMENT);
    OutputVectorRecord total = Vector(set, 1);
    // With this layout the three component IDs supply X, Y and Z. The changed record has to be
    // written back, as the build starts from the ID in the view.
    total.compLayout = 1;
    total.component[0] = 2, total.component[1] = 3, total.component[2] = 4;
    ASSERT_TRUE(Out_WriteVector(set, 1, &total));
    view.deform_style = DEFORM_STYLE_DEFORM;
    view.deform_vector = 1;
    ASSERT_TRUE(Post_BuildDeformData(&ds, &view));
    DeformValueRecord a{}, b{};
    ASSERT_TRUE(Table(DBT_POST_DEFORM, 1, &a));
    ASSERT_TRUE(Table(DBT_POST_DEFORM, 2, &b));
    // The 9 comes from the total vector and the rest from vectors 2, 3 and 4. Node 1 has no value
    // in vector 4, so its Z becomes 0 and the record is still written.
    EXPECT_EQ((std::vector<float>{a.value, a.x, a.y, a.z}), (std::vector<float>{9, 1, 2, 0}));
    EXPECT_EQ((std::vector<float>{b.value, b.x, b.y, b.z}), (std::vector<float>{9, 4, 5, 6}));

    // The copy kept by the first build is removed as well, so nothing of it remains when the
    // second build looks for vector 77.
    Post_ViewDataReset();
    Db_DeleteSet(DBT_POST_VECTOR_COPY, POST_COPY_DEFORM);
    view.deform_vector = 77;  // not in the set
    EXPECT_FALSE(Post_BuildDeformData(&ds, &view));
    // Besides returning false, the build turns the deformation off in the view itself.
    EXPECT_EQ(view.deform_style, DEFORM_STYLE_NONE);
}

TEST_F(ViewDataTest, ContourOfElementalVectorConvertsAndLeavesNoValuesBehind)
{
    for (int32_t n = 1; n <= 6; n++) Node(n, n, 0, 0);
    // The two plates share nodes 2 and 3, the only nodes where the two element values meet.
    Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    Element(2, ELEM_PLATE, TOPO_QUAD4, {2, 5, 6, 3});
    PutKind(3001, {{1, 10.0}, {2, 20.0}}, DBT_ELEMENT);
    const int32_t before = DataSetCount();
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    view.contour_vector = 3001;
    view.item_label_mode[POST_ITEM_CONTOUR_TYPE] = 0;   // nodal
    view.item_color_mode[POST_ITEM_CONTOUR_STYLE] = 2;  // average, skip corner
    ASSERT_TRUE(Post_BuildContourData(&ds, &view));
    EXPECT_EQ(view.contour_style, CONTOUR_STYLE_CONTOUR);
    // Nodes 2 and 3 get (10 + 20) / 2 = 15. Nodes 1 and 5 belong to one element each and take its
    // value unchanged.
    const std::pair<int32_t, float> expected[] = {{1, 10}, {2, 15}, {3, 15}, {5, 20}};
    for (auto [node, value] : expected) {
        float f = 0;
        ASSERT_TRUE(Table(DBT_POST_CONTOUR, node, &f)) << node;
        EXPECT_FLOAT_EQ(f, value) << node;
    }
    EXPECT_EQ(DataSetCount(), before);  // the temporary nodal vector is gone
    OutputVectorRecord copy{};
    ASSERT_TRUE(Table(DBT_POST_VECTOR_COPY, POST_VIEW_DATA_VIEW, &copy, POST_COPY_CONTOUR));
    // The copy holds no reference to the temporary data set, which no longer exists after the
    // build.
    EXPECT_EQ(copy.dataSet, 0);
    // The build also leaves the range of the converted values in the view's criteria limits.
    EXPECT_DOUBLE_EQ(view.criteria_max, 20.0);
    EXPECT_DOUBLE_EQ(view.criteria_min, 10.0);

    // Criteria of a nodal vector: element values, keyed by element.
    Post_ViewDataReset();
    Db_DeleteSet(DBT_POST_CONTOUR, POST_VIEW_DATA_VIEW);
    Db_DeleteSet(DBT_POST_VECTOR_COPY, POST_COPY_CONTOUR);
    PutKind(1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}, DBT_NODE);
    view.contour_style = CONTOUR_STYLE_CRITERIA;
    view.contour_vector = 1;
    ASSERT_TRUE(Post_BuildContourData(&ds, &view));
    float e2 = 0;
    ASSERT_TRUE(Table(DBT_POST_CONTOUR, 2, &e2));
    // Element 2 has nodes 2, 5, 6 and 3, so its value is their mean, 16 / 4 = 4.
    EXPECT_FLOAT_EQ(e2, (2 + 5 + 6 + 3) / 4.0f);

    // A contour vector missing from the set turns the style off.
    Db_DeleteSet(DBT_POST_VECTOR_COPY, POST_COPY_CONTOUR);
    view.contour_vector = 99;
    // Unlike the deformation build, a missing contour vector still returns true; only the style
    // shows that there is nothing to draw.
    EXPECT_TRUE(Post_BuildContourData(&ds, &view));
    EXPECT_EQ(view.contour_style, CONTOUR_STYLE_NONE);
}

// Two Quad4 plates sharing the edge of nodes 2 and 3, the second tilted by 30 degrees about it.
class CornerTest : public ViewDataTest {
protected:
    void SetUp() override
    {
        ViewDataTest::SetUp();
        // Cosine and sine of 30 degrees place nodes 5 and 6. Both plates are listed with the same
        // winding, so the angle between their normals is also 30 degrees. The tests choose break
        // angles on either side of it.
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        Node(1, 0, 0, 0), Node(2, 1, 0, 0), Node(3, 1, 1, 0), Node(4, 0, 1, 0);
        Node(5, 1 + c, 0, s), Node(6, 1 + c, 1, s);
        Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
        Element(2, ELEM_PLATE, TOPO_QUAD4, {2, 5, 6, 3});
        view.contour_style = CONTOUR_STYLE_CONTOUR;
        view.item_label_mode[POST_ITEM_CONTOUR_TYPE] = 1;  // elemental
        view.item_color_mode[POST_ITEM_CONTOUR_STYLE] = 2;
    }
    // Puts the vector straight into the shared draw data and builds only the corner table, without
    // the contour step before it. A second call rewrites the same corner records, so a test can
    // build repeatedly with other settings.
    void Build(int32_t vectorId)
    {
        view.contour_vector = vectorId;
        Post_DrawData()->contour = Vector(set, vectorId);
        ASSERT_TRUE(Post_BuildCornerData(&ds));
    }
};

TEST_F(CornerTest, AngleBetweenDecidesWhetherTiltedPlatesAverage)
{
    PutKind(3001, {{1, 10.0}, {2, 20.0}}, DBT_ELEMENT);
    struct Case {
        double angle;
        float shared1, shared2;
    };
    // At 20 degrees the plates, 30 degrees apart, do not average and keep 10 and 20. At 45 degrees
    // they do, and both sides of the edge show 15.
    for (const Case& c : {Case{20.0, 10.0f, 20.0f}, Case{45.0, 15.0f, 15.0f}}) {
        view.contour_break_angle = c.angle;
        Build(3001);
        const CornerValueRecord a = Corner(1), b = Corner(2);
        // node 2 is corner 1 of element 1 and corner 0 of element 2; node 3 corners 2 and 3
        EXPECT_FLOAT_EQ(a.corner[1], c.shared1) << c.angle;
        EXPECT_FLOAT_EQ(a.corner[2], c.shared1) << c.angle;
        EXPECT_FLOAT_EQ(b.corner[0], c.shared2) << c.angle;
        EXPECT_FLOAT_EQ(b.corner[3], c.shared2) << c.angle;
        EXPECT_FLOAT_EQ(a.corner[5], c.shared1) << "single-sided: side B follows side A";
        // Corner 0 of element 1 and corner 1 of element 2 belong to one element each and must not
        // depend on the angle.
        EXPECT_FLOAT_EQ(a.corner[0], 10.0f);
        EXPECT_FLOAT_EQ(b.corner[1], 20.0f);
        EXPECT_FLOAT_EQ(a.sideA, 10.0f);
    }
    // No Averaging leaves every corner at its element's value.
    view.contour_break_flags[POST_BREAK_NO_AVERAGING] = 1;
    Build(3001);
    EXPECT_FLOAT_EQ(Corner(1).corner[1], 10.0f);
    // The build also updates the range of the contour vector in the draw data.
    EXPECT_DOUBLE_EQ(Post_DrawData()->contour.maxValue, 20.0);
}

TEST_F(CornerTest, ExtremeConversionsTakeTheLargerOrSmallerMagnitude)
{
    // With -9 and 5 the larger magnitude is the smaller signed number, so a plain signed maximum
    // would give 5 and fail methods 1 and 3.
    PutKind(3002, {{1, -9.0}, {2, 5.0}}, DBT_ELEMENT);
    view.contour_break_angle = 45.0;
    const std::pair<int32_t, float> cases[] = {{1, -9.0f}, {3, -9.0f}, {4, 5.0f}, {5, 5.0f}};
    // Each pair is the averaging method and the value expected on the shared edge: 1 and 3 keep
    // the larger magnitude, 4 and 5 the smaller.
    for (auto [method, shared] : cases) {
        view.item_color_mode[POST_ITEM_CONTOUR_STYLE] = static_cast<uint8_t>(method);
        Build(3002);
        EXPECT_FLOAT_EQ(Corner(1).corner[1], shared) << method;
        EXPECT_FLOAT_EQ(Corner(2).corner[0], shared) << method;
        // Entry 4 is corner 0 on side B, which follows side A for a single-sided vector.
        EXPECT_FLOAT_EQ(Corner(2).corner[4], shared) << method;
        EXPECT_FLOAT_EQ(Corner(1).corner[0], -9.0f) << method;
    }
    EXPECT_FLOAT_EQ(Post_DrawData()->contour.minValue, -9.0f);
    // The extreme is recorded with the element it came from.
    EXPECT_EQ(Post_DrawData()->contour.minId, 1);
}

TEST_F(CornerTest, DoubleSidedPairsFillTheOtherSide)
{
    PutKind(7000, {{1, 1.0}, {2, 3.0}}, DBT_ELEMENT);
    PutKind(7400, {{1, 10.0}, {2, 30.0}}, DBT_ELEMENT);
    view.item_draw[POST_ITEM_CONTOUR_TYPE] = 1;
    view.contour_break_angle = 45.0;
    // Either vector of the pair may be selected. Vector 7000 fills side A and 7400 side B both
    // times, so the expected values are the same.
    for (int32_t id : {7000, 7400}) {
        Build(id);
        const CornerValueRecord a = Corner(1), b = Corner(2);
        EXPECT_FLOAT_EQ(a.sideA, 1.0f) << id;
        EXPECT_FLOAT_EQ(a.sideB, 10.0f) << id;
        EXPECT_FLOAT_EQ(a.corner[0], 1.0f) << id;
        EXPECT_FLOAT_EQ(a.corner[4], 10.0f) << id;
        // The sides average separately: (1 + 3) / 2 = 2 on side A and (10 + 30) / 2 = 20 on side
        // B. The break angle of 45 allows it across the 30 degree tilt.
        EXPECT_FLOAT_EQ(a.corner[1], 2.0f) << id;   // shared, side A
        EXPECT_FLOAT_EQ(a.corner[5], 20.0f) << id;  // shared, side B
        EXPECT_FLOAT_EQ(b.corner[4], 20.0f) << id;
        EXPECT_FLOAT_EQ(b.corner[5], 30.0f) << id;
    }
}

TEST_F(CornerTest, NodalVectorGivesPlanarCornersAndSkipsLines)
{
    Node(7, 5, 5, 5);
    // The bar uses node 6 of a plate and has nodal values at both ends, so only its line shape
    // keeps it out of the corner table.
    Element(3, ELEM_BAR, TOPO_LINE2, {6, 7});
    PutKind(1, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}, DBT_NODE);
    Build(1);
    const CornerValueRecord a = Corner(1);
    EXPECT_FLOAT_EQ(a.corner[2], 3.0f);
    // The face value is the mean of the four corners, (1 + 2 + 3 + 4) / 4, while the corners keep
    // their nodal values.
    EXPECT_FLOAT_EQ(a.sideA, 2.5f);
    CornerValueRecord line{};
    EXPECT_FALSE(Table(DBT_POST_CORNER, 3, &line));
}

TEST_F(CornerTest, ManyElementsAroundOneNode)
{
    // A fan of 40 triangles around node 100: the entry array must hold every element at the node.
    // The rim nodes are numbered densely and then a million apart: the slots are grouped by a count
    // over the node IDs or by a sort of the pairs, with the same result.
    for (const int32_t spacing : {1, 1000000}) {
        Node(100, 0, 0, 0);
        std::vector<std::pair<int32_t, double>> values;
        // The rim steps by 0.05 radians at z = 0, so the triangles are coplanar with the same
        // winding and no plate angle can stop the averaging.
        for (int32_t k = 0; k <= 40; k++) Node(200 + k * spacing, std::cos(k * 0.05), std::sin(k * 0.05), 0);
        for (int32_t k = 0; k < 40; k++) {
            // The element IDs are the same in both passes, so the second pass replaces the
            // triangles of the first with ones on the distant node IDs.
            Element(10 + k, ELEM_PLATE, TOPO_TRIA3, {100, 200 + k * spacing, 200 + (k + 1) * spacing});
            values.push_back({10 + k, static_cast<double>(k)});
        }
        PutKind(3003, values, DBT_ELEMENT);
        Build(3003);
        for (int32_t k = 0; k < 40; k++) {
            const CornerValueRecord r = Corner(10 + k);
            // All 40 triangles meet at the centre, so it gets the mean of 0 to 39, which is 19.5.
            // An entry lost from the array would shift this number.
            EXPECT_FLOAT_EQ(r.corner[0], 19.5f) << spacing << " " << k;
            // A rim node is shared by two neighbours, so it gets the mean of k - 1 and k. The
            // first and last rim nodes have a single triangle and keep 0 and 39.
            EXPECT_FLOAT_EQ(r.corner[1], k == 0 ? 0.0f : k - 0.5f) << spacing << " " << k;
            EXPECT_FLOAT_EQ(r.corner[2], k == 39 ? 39.0f : k + 0.5f) << spacing << " " << k;
        }
    }
}

// A strip of five plates, the last tilted 40 degrees, with element IDs on three pages of the
// element set: properties 1 and 2 share material 7, property 3 has material 8. The shared corners
// between neighbours show which pairs average, by property or by material and by the plate angle;
// node IDs numbered densely and 100000 apart give the same table.
TEST_F(ViewDataTest, CornerBreaksByPropertyMaterialAndAngle)
{
    for (const auto& [p, material] : {std::pair{1, 7}, {2, 7}, {3, 8}}) {
        PropertyRecord r{};
        r.material = material;
        int32_t at = p;
        ASSERT_TRUE(Db_Write(at, &r));
    }
    const int32_t ids[5] = {1, 2, 30, 31, 60}, properties[5] = {1, 2, 3, 3, 3};
    std::vector<std::pair<int32_t, double>> values;
    // The plates carry 10, 20, 30, 40 and 50 from left to right, so a shared corner tells at once
    // whether its two neighbours were averaged.
    for (int32_t k = 0; k < 5; k++) values.push_back({ids[k], 10.0 * (k + 1)});
    PutKind(3001, values, DBT_ELEMENT);
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    view.item_label_mode[POST_ITEM_CONTOUR_TYPE] = 1;
    view.item_color_mode[POST_ITEM_CONTOUR_STYLE] = 2;
    view.contour_vector = 3001;
    // Below the 40 degree tilt of the last plate, so the boundary 4|5 breaks in every case.
    view.contour_break_angle = 20.0;
    struct Case {
        bool byMaterial;
        int32_t spacing;
        float shared[4];  // at the boundaries 1|2, 2|3, 3|4, 4|5: left element's right corner
    };
    // By material, 1|2 averages to 15 because both use material 7, 2|3 breaks between materials 7
    // and 8, 3|4 averages to 35 and 4|5 breaks on the angle. Breaking by property changes only
    // 1|2, where the left plate then keeps 10.
    const Case cases[] = {{true, 1, {15, 20, 35, 40}},
                          {false, 1, {10, 20, 35, 40}},
                          {true, 100000, {15, 20, 35, 40}},
                          {false, 100000, {10, 20, 35, 40}}};
    for (const Case& c : cases) {
        // The two spacings give different node IDs, so the old nodes are removed. The elements
        // keep their IDs and are simply overwritten.
        Db_DeleteSet(DBT_NODE, SET_MAIN);
        const double tilt = 40.0 * M_PI / 180.0;
        for (int32_t x = 0; x <= 5; x++)
            for (int32_t y = 0; y <= 1; y++) {
                // Columns 0 to 4 lie flat; column 5 is one unit from column 4 along the tilted
                // direction, so the last plate keeps its size.
                const double px = x <= 4 ? x : 4 + std::cos(tilt), pz = x <= 4 ? 0 : std::sin(tilt);
                Node(1 + (2 * x + y) * c.spacing, px, y, pz);
            }
        // Must number the nodes exactly as the loop above does: with a spacing of 100000, x = 5
        // and y = 1 give 1100001.
        auto node = [&](int32_t x, int32_t y) { return 1 + (2 * x + y) * c.spacing; };
        for (int32_t k = 0; k < 5; k++) {
            Element(ids[k], ELEM_PLATE, TOPO_QUAD4, {node(k, 0), node(k + 1, 0), node(k + 1, 1), node(k, 1)});
            // Element writes a zero property, so the record is read again to set it before the
            // corners are built.
            ElementRecord e;
            int32_t at = ids[k];
            ASSERT_TRUE(Db_Read(at, &e));
            e.property = properties[k];
            ASSERT_TRUE(Db_Write(at, &e));
        }
        view.contour_break_flags[POST_BREAK_PROPERTY] = c.byMaterial ? 0 : 1;
        // The material break stays on in every case and the property break is added to it, so the
        // cases differ only where neighbouring properties share a material.
        view.contour_break_flags[POST_BREAK_MATERIAL] = 1;
        Post_DrawData()->contour = Vector(set, 3001);
        ASSERT_TRUE(Post_BuildCornerData(&ds));
        for (int32_t k = 0; k < 4; k++) {
            const CornerValueRecord left = Corner(ids[k]), right = Corner(ids[k + 1]);
            EXPECT_FLOAT_EQ(left.corner[1], c.shared[k]) << c.byMaterial << " " << c.spacing << " " << k;
            EXPECT_FLOAT_EQ(left.corner[2], c.shared[k]) << c.byMaterial << " " << c.spacing << " " << k;
            // If the left corner kept its own value the pair did not average, and the right corner
            // must hold the next plate's value: 20 on the left means 30 on the right. Otherwise
            // both sides show the same mean. A mean never equals the left value, because
            // neighbours always differ.
            const float other = c.shared[k] == 10.0f * (k + 1) ? 10.0f * (k + 2) : c.shared[k];
            EXPECT_FLOAT_EQ(right.corner[0], other) << c.byMaterial << " " << c.spacing << " " << k;
            EXPECT_FLOAT_EQ(right.corner[3], other) << c.byMaterial << " " << c.spacing << " " << k;
        }
    }
}

TEST_F(ViewDataTest, BeamEndsFromEndComponents)
{
    PutKind(3100, {{1, 1.0}, {2, 2.0}}, DBT_ELEMENT, OTYPE_FORCE);   // end A
    PutKind(3101, {{1, 4.0}, {2, -8.0}}, DBT_ELEMENT, OTYPE_FORCE);  // end B
    // The selected vector itself is all zeros, so the values found in the table can only come from
    // its two components.
    PutKind(3102, {{1, 0.0}, {2, 0.0}}, DBT_ELEMENT, OTYPE_FORCE);
    OutputVectorRecord r = Vector(set, 3102);
    r.compLayout = 2;
    r.component[0] = 3100, r.component[1] = 3101;
    ASSERT_TRUE(Out_WriteVector(set, 3102, &r));
    Post_DrawData()->contour = r;
    ASSERT_TRUE(Post_BuildBeamDiagramData(&ds));
    BeamEndRecord b{};
    ASSERT_TRUE(Table(DBT_POST_BEAM, 2, &b));
    EXPECT_FLOAT_EQ(b.endA, 2.0f);
    EXPECT_FLOAT_EQ(b.endB, 8.0f);  // layout 2 turns the sign of end B
    // The range covers both ends of all beams: 8 is end B of element 2 and -4 the turned end B of
    // element 1.
    EXPECT_FLOAT_EQ(Post_DrawData()->contour.maxValue, 8.0f);
    EXPECT_FLOAT_EQ(Post_DrawData()->contour.minValue, -4.0f);
}

// Principal directions of random symmetric tensors and plate angles, checked against numpy.
TEST_F(ViewDataTest, PrincipalDirectionsMatchNumpy)
{
    TempFolder dir;
    // The fixed seed gives the same 50 tensors in each run, so a failing index can be reproduced.
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> u(-100.0, 100.0);
    std::ostringstream csv;
    std::vector<std::vector<float>> tensors;
    for (int32_t i = 0; i < 50; i++) {
        std::vector<float> t(6);
        for (float& x : t) x = static_cast<float>(u(rng));
        tensors.push_back(t);
        // The order is sx, sy, sz, sxy, syz, szx, which the script unpacks by position. The stream
        // writes six significant digits by default, so numpy works on slightly rounded numbers and
        // the comparisons below cannot be exact.
        csv << t[0] << "," << t[1] << "," << t[2] << "," << t[3] << "," << t[4] << "," << t[5] << "\n";
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before Python starts.
    std::ofstream(dir.File("t.csv")) << csv.str();
    // numpy's eigh returns eigenvalues in ascending order, so index 2 of the full tensor and index
    // 1 of the in-plane one are the maximum principal values. Each printed row holds the 3D value,
    // its direction, the in-plane value and its angle in degrees.
    std::ofstream(dir.File("check.py"))
        << "import numpy as np\n"
           "for r in np.loadtxt('t.csv', delimiter=',', ndmin=2):\n"
           "    sx, sy, sz, sxy, syz, szx = r\n"
           "    m = np.array([[sx, sxy, szx], [sxy, sy, syz], [szx, syz, sz]])\n"
           "    w, v = np.linalg.eigh(m)\n"
           "    p = np.array([[sx, sxy], [sxy, sy]])\n"
           "    w2, v2 = np.linalg.eigh(p)\n"
           "    a = np.degrees(np.arctan2(v2[1, 1], v2[0, 1]))\n"
           "    print('%.9g %.9g %.9g %.9g %.9g %.9g' % (w[2], v[0, 2], v[1, 2], v[2, 2], w2[1], a))\n";
    // The script opens t.csv by a relative name, so it has to run inside the temporary folder.
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    // Plate principal data of one element per tensor: SX 7020, SY 7021, SXY 7023 and the
    // maximum principal 7026 (top layer).
    std::vector<std::pair<int32_t, double>> sx, sy, sxy, pmax;
    std::vector<double> angles;
    for (size_t i = 0; i < tensors.size(); i++) {
        double p = 0, d[3] = {}, p2 = 0, angle = 0;
        ASSERT_TRUE(in >> p >> d[0] >> d[1] >> d[2] >> p2 >> angle);
        // The seventh entry is the principal value whose direction is wanted, after the six
        // components.
        float t[7] = {tensors[i][0], tensors[i][1], tensors[i][2],        tensors[i][3],
                      tensors[i][4], tensors[i][5], static_cast<float>(p)};
        float dir3[3];
        ASSERT_TRUE(Post_TensorPrincipalDirection(OTYPE_STRESS, t, dir3)) << i;
        const double dot = dir3[0] * d[0] + dir3[1] * d[1] + dir3[2] * d[2];
        // An eigenvector may point either way along its axis, so only the size of the dot product
        // is compared.
        EXPECT_NEAR(std::fabs(dot), 1.0, 1e-4) << i;
        const int32_t e = static_cast<int32_t>(i) + 1;
        // The plate case uses just sx, sy and sxy, entries 0, 1 and 3, and therefore the in-plane
        // maximum p2, not the 3D one.
        sx.push_back({e, tensors[i][0]}), sy.push_back({e, tensors[i][1]}), sxy.push_back({e, tensors[i][3]});
        pmax.push_back({e, p2});
        angles.push_back(angle);
    }
    PutKind(7020, sx, DBT_ELEMENT), PutKind(7021, sy, DBT_ELEMENT), PutKind(7023, sxy, DBT_ELEMENT);
    PutKind(7026, pmax, DBT_ELEMENT);
    view.contour_vector_type = 0;
    view.contour_vector1[0] = 7026;
    ASSERT_TRUE(Post_BuildContourVectorData(&ds));
    EXPECT_EQ(Post_DrawData()->vectorMode, 2);
    for (size_t i = 0; i < angles.size(); i++) {
        ContourVectorRecord r{};
        ASSERT_TRUE(Table(DBT_POST_CONTOUR_VECTOR, static_cast<int32_t>(i) + 1, &r));
        // The tolerance is relative with a small fixed part, so a principal value near zero does
        // not demand an impossible match.
        EXPECT_NEAR(r.magnitude[0], pmax[i].second, 1e-3 * std::fabs(pmax[i].second) + 1e-4);
        double ours = std::atan2(r.component[0][1], r.component[0][0]) * 180 / M_PI;
        if (pmax[i].second < 0) ours += 180;  // the arrow of a negative value points the other way
        // The angles describe an axis, so they are compared modulo 180 and across the wrap: 179.9
        // against 0.1 leaves 179.8, which folds to 0.2.
        double diff = std::fmod(std::fabs(ours - angles[i]), 180.0);
        diff = std::fmin(diff, 180.0 - diff);
        EXPECT_LT(diff, 1e-2) << i;
    }
}

TEST_F(ViewDataTest, PrincipalDirectionWithoutShears)
{
    // With zero shears the axes themselves are principal. The wanted value 3 equals the second
    // diagonal entry, so the result must be exactly the Y axis.
    float t[7] = {5, 3, 1, 0, 0, 0, 3};
    float d[3];
    ASSERT_TRUE(Post_TensorPrincipalDirection(OTYPE_STRESS, t, d));
    EXPECT_EQ((std::vector<float>{d[0], d[1], d[2]}), (std::vector<float>{0, 1, 0}));
}

// Nodal value x on blocks of bricks and of tets over the unit cube, cut at x = 0.5.
class IsoTest : public ViewDataTest {
protected:
    static constexpr int32_t N = 3;  // cells per side
    // Node IDs start at 1 and run fastest along i, then j, then k. With N = 3 they go from 1 to
    // 64, and NodeId(3, 3, 3) = 1 + 3 + 4 * (3 + 4 * 3) = 64.
    static int32_t NodeId(int32_t i, int32_t j, int32_t k) { return 1 + i + (N + 1) * (j + (N + 1) * k); }
    void SetUp() override
    {
        ViewDataTest::SetUp();
        for (int32_t k = 0; k <= N; k++)
            for (int32_t j = 0; j <= N; j++)
                for (int32_t i = 0; i <= N; i++) {
                    Node(NodeId(i, j, k), double(i) / N, double(j) / N, double(k) / N);
                    // The contour value is the node's x, written straight into the view's contour
                    // table, so the isosurface build can run without a result vector. The node
                    // columns lie at 0, 1/3, 2/3 and 1, and the cut at 0.5 passes between them.
                    const float x = static_cast<float>(double(i) / N);
                    int32_t at = NodeId(i, j, k);
                    ASSERT_TRUE(
                        Db_WriteBytes(DBT_POST_CONTOUR, at, const_cast<float*>(&x), sizeof x, POST_VIEW_DATA_VIEW));
                }
        view.contour_style = CONTOUR_STYLE_ISOSURFACE;
        view.item_label_mode[POST_ITEM_ISOSURFACE] = 1;
        view.isosurface_value = 0.5;
    }
    // Total facet area; every facet point must lie on x = 0.5.
    double Area(int32_t* facets)
    {
        double area = 0;
        *facets = 0;
        for (int32_t id : Db_Ids(DBT_POST_ISO, POST_VIEW_DATA_VIEW)) {
            IsoFacetRecord r{};
            EXPECT_TRUE(Table(DBT_POST_ISO, id, &r));
            // Code 4 marks a quadrilateral; any other code is read as a triangle.
            const int32_t n = r.vertexCode == 4 ? 4 : 3;
            for (int32_t p = 0; p < n; p++) EXPECT_NEAR(r.point[p][0], 0.5, 1e-6);
            // Splits the facet into a fan from point 0, so a quadrilateral counts as two
            // triangles.
            for (int32_t p = 1; p + 1 < n; p++) {
                const double a[3] = {r.point[p][0] - r.point[0][0], r.point[p][1] - r.point[0][1],
                                     r.point[p][2] - r.point[0][2]};
                const double b[3] = {r.point[p + 1][0] - r.point[0][0], r.point[p + 1][1] - r.point[0][1],
                                     r.point[p + 1][2] - r.point[0][2]};
                // The facets lie in a plane of constant x, so only the x part of the cross product
                // is needed. The absolute value makes the result independent of the facet's
                // winding.
                area += 0.5 * std::fabs(a[1] * b[2] - a[2] * b[1]);
            }
            EXPECT_EQ(r.level, 1);
            (*facets)++;
        }
        return area;
    }
};

TEST_F(IsoTest, BrickBlockCutsTheWholeCrossSection)
{
    int32_t id = 1;
    // Corners are listed as the ring at k and then the ring at k + 1, both in the same sense.
    for (int32_t k = 0; k < N; k++)
        for (int32_t j = 0; j < N; j++)
            for (int32_t i = 0; i < N; i++)
                Element(id++, ELEM_SOLID, TOPO_BRICK8,
                        {NodeId(i, j, k), NodeId(i + 1, j, k), NodeId(i + 1, j + 1, k), NodeId(i, j + 1, k),
                         NodeId(i, j, k + 1), NodeId(i + 1, j, k + 1), NodeId(i + 1, j + 1, k + 1),
                         NodeId(i, j + 1, k + 1)});
    ASSERT_TRUE(Post_BuildIsoSurfaces(&ds));
    int32_t facets = 0;
    // The plane x = 0.5 cuts the unit cube in a square of area 1. Gaps between facets would give
    // less and overlaps more.
    EXPECT_NEAR(Area(&facets), 1.0, 1e-5);
    EXPECT_GT(facets, 0);
}

TEST_F(IsoTest, TetBlockCutsTheWholeCrossSection)
{
    // Each cube split into six tets around its main diagonal; the apex sits in slot 4.
    static const int32_t kSplit[6][4] = {{0, 1, 2, 6}, {0, 2, 3, 6}, {0, 3, 7, 6},
                                         {0, 7, 4, 6}, {0, 4, 5, 6}, {0, 5, 1, 6}};
    int32_t id = 1;
    for (int32_t k = 0; k < N; k++)
        for (int32_t j = 0; j < N; j++)
            for (int32_t i = 0; i < N; i++) {
                const int32_t c[8] = {
                    NodeId(i, j, k),     NodeId(i + 1, j, k),     NodeId(i + 1, j + 1, k),     NodeId(i, j + 1, k),
                    NodeId(i, j, k + 1), NodeId(i + 1, j, k + 1), NodeId(i + 1, j + 1, k + 1), NodeId(i, j + 1, k + 1)};
                // The 0 before the last corner leaves slot 3 empty, which moves the apex to slot
                // 4.
                for (const auto& t : kSplit)
                    Element(id++, ELEM_SOLID, TOPO_TETRA4, {c[t[0]], c[t[1]], c[t[2]], 0, c[t[3]]});
            }
    ASSERT_TRUE(Post_BuildIsoSurfaces(&ds));
    int32_t facets = 0;
    EXPECT_NEAR(Area(&facets), 1.0, 1e-5);
    // Six tets per cut cube, each cut by one facet (no vertex lies on x = 0.5).
    EXPECT_EQ(facets, 6 * N * N);
}

TEST_F(IsoTest, ValueOutsideEveryElementGivesNoFacets)
{
    Element(1, ELEM_SOLID, TOPO_BRICK8,
            {NodeId(0, 0, 0), NodeId(1, 0, 0), NodeId(1, 1, 0), NodeId(0, 1, 0), NodeId(0, 0, 1), NodeId(1, 0, 1),
             NodeId(1, 1, 1), NodeId(0, 1, 1)});
    // A degenerate brick (all corners one node) takes part without a division by zero.
    Element(2, ELEM_SOLID, TOPO_BRICK8, {1, 1, 1, 1, 1, 1, 1, 1});
    // The nodal values run from 0 to 1, so no element can reach 5. The build still has to return
    // true with an empty table.
    view.isosurface_value = 5.0;
    ASSERT_TRUE(Post_BuildIsoSurfaces(&ds));
    int32_t facets = 0;
    // Called for its count only; the area is not used.
    Area(&facets);
    EXPECT_EQ(facets, 0);
}

}  // namespace

namespace {

TEST_F(ViewDataTest, AutoGroupRangeOverTheGroupsNodes)
{
    for (int32_t n = 1; n <= 6; n++) {
        Node(n, n, 0, 0);
        // Nodes 1 to 4 hold 1 to 4, while nodes 5 and 6 hold 50 and 60, so including anything
        // outside the group would show in the maximum.
        const float value = n <= 4 ? static_cast<float>(n) : 10.0f * n;
        int32_t at = n;
        ASSERT_TRUE(Db_WriteBytes(DBT_POST_CONTOUR, at, const_cast<float*>(&value), sizeof value, POST_VIEW_DATA_VIEW));
    }
    Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    Element(2, ELEM_PLATE, TOPO_QUAD4, {2, 5, 6, 3});
    GroupRecord group{};
    // The group names its elements through list set 7, which holds element 1 only. Its nodes 1 to
    // 4 are the ones the range is taken from.
    group.listSet[GCAT_ELEMENT] = 7;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 7, 1));
    ds.group = &group;
    ds.groupShown = 1;
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    view.item_label_mode[VIEW_ITEM_CONTOUR_LEVELS] = POST_LEVEL_AUTO_GROUP;
    OutputVectorRecord copy{};
    copy.entityKind = DBT_NODE;
    // The range of the whole vector, which the call must narrow to that of the group.
    copy.maxValue = 60, copy.minValue = 1;
    Post_ComputeContourLevels(&ds, &view, &copy);
    EXPECT_DOUBLE_EQ(view.criteria_max, 4.0);
    EXPECT_DOUBLE_EQ(view.criteria_min, 1.0);
    // The copy is updated too: its maximum is now attributed to node 4.
    EXPECT_EQ(copy.maxId, 4);
    // A group without members keeps the range of the whole vector.
    group.listSet[GCAT_ELEMENT] = 0;
    // The first call worked on this copy, so the full range is put back before the second one.
    copy.maxValue = 60, copy.minValue = 1;
    Post_ComputeContourLevels(&ds, &view, &copy);
    EXPECT_DOUBLE_EQ(view.criteria_max, 60.0);
}

}  // namespace

namespace {

// A curved field over the brick block: facet count and area against numpy marching tetrahedra
// over the same split (face centres, 24 tetrahedra per brick).
TEST_F(IsoTest, BrickFacetsMatchNumpyMarchingTetrahedra)
{
    std::ostringstream bricks;
    int32_t id = 1;
    for (int32_t k = 0; k < N; k++)
        for (int32_t j = 0; j < N; j++)
            for (int32_t i = 0; i < N; i++) {
                const int32_t c[8] = {
                    NodeId(i, j, k),     NodeId(i + 1, j, k),     NodeId(i + 1, j + 1, k),     NodeId(i, j + 1, k),
                    NodeId(i, j, k + 1), NodeId(i + 1, j, k + 1), NodeId(i + 1, j + 1, k + 1), NodeId(i, j + 1, k + 1)};
                Element(id++, ELEM_SOLID, TOPO_BRICK8, std::vector<int32_t>(c, c + 8));
                for (int32_t n : c) {
                    // Inverts NodeId: n - 1 = ii + 4 * jj + 16 * kk, so node 64 gives (3, 3, 3).
                    const int32_t ii = (n - 1) % (N + 1), jj = (n - 1) / (N + 1) % (N + 1),
                                  kk = (n - 1) / ((N + 1) * (N + 1));
                    const double x = double(ii) / N, y = double(jj) / N, z = double(kk) / N;
                    const float value = static_cast<float>(x + 0.6 * y * y - 0.3 * z);
                    // Replaces the plain x value written by SetUp. Nodes shared by several bricks
                    // are written more than once, each time with the same value.
                    int32_t at = n;
                    ASSERT_TRUE(Db_WriteBytes(DBT_POST_CONTOUR, at, const_cast<float*>(&value), sizeof value,
                                              POST_VIEW_DATA_VIEW));
                    char line[128];
                    // 17 digits for the doubles and 9 for the float are enough to read back
                    // exactly the same numbers, so numpy works on the data the build sees.
                    std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.9g ", x, y, z, value);
                    bricks << line;
                }
                bricks << "\n";
            }
    view.isosurface_value = 0.45;
    ASSERT_TRUE(Post_BuildIsoSurfaces(&ds));
    int32_t facets = 0;
    double area = 0;
    for (int32_t f : Db_Ids(DBT_POST_ISO, POST_VIEW_DATA_VIEW)) {
        IsoFacetRecord r{};
        ASSERT_TRUE(Table(DBT_POST_ISO, f, &r));
        const int32_t n = r.vertexCode == 4 ? 4 : 3;
        // The facets are tilted in this field, so the area needs the full length of the cross
        // product, again over a fan from point 0.
        for (int32_t p = 1; p + 1 < n; p++) {
            double a[3], b[3];
            for (int32_t q = 0; q < 3; q++)
                a[q] = r.point[p][q] - r.point[0][q], b[q] = r.point[p + 1][q] - r.point[0][q];
            area += 0.5 * std::sqrt(std::pow(a[1] * b[2] - a[2] * b[1], 2) + std::pow(a[2] * b[0] - a[0] * b[2], 2) +
                                    std::pow(a[0] * b[1] - a[1] * b[0], 2));
        }
        facets++;
    }
    TempFolder dir;
    std::ofstream(dir.File("bricks.txt")) << bricks.str();
    // Points 0 to 7 are the brick's corners and 8 to 13 the face centres in the order of `faces`,
    // each with the mean position and value of its four corners. A tetrahedron counts if the
    // section yields three or four edge points, which are sorted around their centre so that the
    // polygon area does not depend on the edge order.
    std::ofstream(dir.File("check.py"))
        << "import numpy as np\n"
           "faces = [(0,1,2,3),(4,5,6,7),(0,1,5,4),(1,2,6,5),(2,3,7,6),(3,0,4,7)]\n"
           "tets = [(13,11,10,8),(11,13,12,8),(11,13,10,9),(13,11,12,9),(10,9,13,4),(10,11,9,5),(11,12,9,6),\n"
           "        (12,13,9,7),(10,13,8,0),(13,12,8,3),(12,11,8,2),(11,10,8,1),(8,0,13,3),(8,10,0,1),(8,3,12,2),\n"
           "        (8,2,11,1),(9,4,10,5),(9,7,13,4),(9,6,12,7),(9,5,11,6),(6,11,12,2),(5,10,11,1),(4,13,10,0),(7,12,13,3)]\n"
           "iso = 0.45\n"
           "count, area = 0, 0.0\n"
           "for row in np.loadtxt('bricks.txt', ndmin=2):\n"
           "    d = row.reshape(8, 4)\n"
           "    p = np.vstack([d[:, :3], np.array([d[list(f), :3].mean(axis=0) for f in faces])])\n"
           "    v = np.concatenate([d[:, 3], [d[list(f), 3].mean() for f in faces]])\n"
           "    for t in tets:\n"
           "        tv, tp = v[list(t)], p[list(t)]\n"
           "        if tv.max() < iso or iso <= tv.min(): continue\n"
           "        pts = []\n"
           "        for a, b in [(0,1),(1,2),(2,0),(0,3),(1,3),(2,3)]:\n"
           "            if abs(tv[a]-tv[b]) > 1e-15 and min(tv[a],tv[b]) < iso < max(tv[a],tv[b]):\n"
           "                pts.append(tp[a] + (iso-tv[a])/(tv[b]-tv[a])*(tp[b]-tp[a]))\n"
           "        if len(pts) not in (3, 4): continue\n"
           "        count += 1\n"
           "        # the area of the section polygon: its points ordered around their centre\n"
           "        q = np.array(pts); c = q.mean(axis=0)\n"
           "        n = np.cross(q[1]-q[0], q[2]-q[0]); n /= np.linalg.norm(n)\n"
           "        e1 = (q[0]-c) / np.linalg.norm(q[0]-c); e2 = np.cross(n, e1)\n"
           "        q = q[np.argsort(np.arctan2((q-c)@e2, (q-c)@e1))]\n"
           "        area += 0.5*sum(np.linalg.norm(np.cross(q[i]-q[0], q[i+1]-q[0])) for i in range(1, len(q)-1))\n"
           "print(count, '%.12g' % area)\n";
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream in(run.out);
    int32_t want = 0;
    double wantArea = 0;
    // The script prints the count first and the area second.
    ASSERT_TRUE(in >> want >> wantArea);
    // The count shows that the same tetrahedra are cut with one facet each, while the area shows
    // that the points on their edges agree.
    EXPECT_EQ(facets, want);
    EXPECT_NEAR(area, wantArea, 1e-5 * wantArea);
    EXPECT_GT(facets, 0);
}

}  // namespace

namespace {

TEST_F(ViewDataTest, AutoGroupDeformationMaximum)
{
    for (int32_t n = 1; n <= 6; n++) Node(n, n, 0, 0);
    Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    Element(2, ELEM_PLATE, TOPO_QUAD4, {2, 5, 6, 3});
    // The largest values, 9 and -8, sit on nodes 5 and 6, which belong to element 2 only and are
    // outside the group.
    PutKind(1, {{1, 0.5}, {2, -2.0}, {3, 1.0}, {4, 0.25}, {5, 9.0}, {6, -8.0}}, DBT_NODE, OTYPE_DISPLACEMENT);
    GroupRecord group{};
    group.listSet[GCAT_ELEMENT] = 7;
    ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 7, 1));
    ds.group = &group;
    ds.groupShown = 1;
    view.deform_style = DEFORM_STYLE_DEFORM;
    view.deform_vector = 1;
    view.item_label_mode[POST_ITEM_DEFORMED_STYLE] = 1;
    ASSERT_TRUE(Post_BuildDeformData(&ds, &view));
    // Nodes 1 to 4 hold 0.5, -2, 1 and 0.25, so the range is 1 to -2 and the absolute maximum 2.
    // It is stored in the draw state's own copy of the vector.
    EXPECT_FLOAT_EQ(ds.deformVector.maxValue, 1.0f);
    EXPECT_FLOAT_EQ(ds.deformVector.minValue, -2.0f);
    EXPECT_EQ(ds.deformVector.minId, 2);
    EXPECT_FLOAT_EQ(ds.deformVector.absMax, 2.0f);
}

}  // namespace

namespace {

TEST(AnimFrameFactor, ModesOverFiveFramesAndOneFrame)
{
    ViewRecord v{};
    const double s = std::sqrt(0.5);
    // Frame i of five is at i / 4 of the way. Mode 0 runs linearly from 1 to -1, so frame 1 gives
    // 1 - 2 / 4 = 0.5; mode 4 covers the same range as cos(pi * i / 4), which gives 0.7071 there.
    // Modes 1 and 5 go from 1 to 0, 3 and 7 from 0 to 1, and 8 stays at 1.
    struct Case {
        int32_t mode;
        double f[5];    // frames 0-4 of five
        double single;  // the one frame of a one-frame animation
    } cases[] = {
        {0, {1, 0.5, 0, -0.5, -1}, 0}, {1, {1, 0.75, 0.5, 0.25, 0}, 0},
        {2, {1, 0.5, 0, -0.5, -1}, 0}, {3, {0, 0.25, 0.5, 0.75, 1}, 1},
        {4, {1, s, 0, -s, -1}, 0},     {5, {1, std::cos(M_PI / 8), s, std::cos(3 * M_PI / 8), 0}, 0},
        {6, {1, s, 0, -s, -1}, 0},     {7, {0, std::sin(M_PI / 8), s, std::sin(3 * M_PI / 8), 1}, 1},
        {8, {1, 1, 1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        v.item_label_mode[VIEW_ITEM_ANIMATED_STYLE] = static_cast<uint8_t>(c.mode);
        v.anim_frames = 5;
        for (int32_t i = 0; i < 5; i++) EXPECT_NEAR(Anim_FrameFactor(&v, i), c.f[i], 1e-12) << c.mode << " " << i;
        // The middle and the ends are exact values, not the formula's rounding.
        if (c.mode == 0 || c.mode == 2 || c.mode == 4 || c.mode == 6) {
            EXPECT_EQ(Anim_FrameFactor(&v, 2), 0.0) << c.mode;
        }
        // A single frame has no span to divide by, so each mode needs a fixed value: 1 for modes
        // 3, 7 and 8 and 0 for the others.
        v.anim_frames = 1;
        EXPECT_EQ(Anim_FrameFactor(&v, 0), c.single) << c.mode;
    }
}

// Fixture for traces over three output sets. Both nodes move further in each set, so a frame that
// read the wrong set would show a wrong position.
class TraceTest : public ViewDataTest {
protected:
    int32_t sets[3] = {};
    void SetUp() override
    {
        ViewDataTest::SetUp();
        Node(1, 1, 0, 0);
        Node(2, 2, 5, 0);
        sets[0] = set;
        sets[1] = Out_CreateSet(0, 0, 1.0, "s2");
        sets[2] = Out_CreateSet(0, 0, 2.0, "s3");
        for (int32_t k = 0; k < 3; k++) {
            // Node 1 moves by 0.1, 0.2 and 0.3 and node 2 by -1, -2 and -3 over the three sets.
            Put(sets[k], 1, OTYPE_DISPLACEMENT, {{1, 0.1 * (k + 1)}, {2, -1.0 * (k + 1)}}, DBT_NODE);
            OutputVectorRecord r = Vector(sets[k], 1);
            r.entityKind = DBT_NODE;
            ASSERT_TRUE(Out_FinishVector(sets[k], 1, true, &r));
        }
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        std::memcpy(ds.matrix, identity, sizeof identity);
        view.deform_style = DEFORM_STYLE_TRACE;
        view.deform_vector = 1;
        view.anim_frames = 3;
        // The frames walk from view.output_set to this set in steps of anim_set_step, which makes
        // three sets for three frames.
        view.anim_final_set = sets[2];
        view.anim_set_step = 1;
        view.item_draw[POST_ITEM_DEFORMED_STYLE] = 0;  // the absolute scale
        view.deform_absolute_scale = 1.0f;
        view.contour_style = CONTOUR_STYLE_NONE;
    }
    // The positions of frame f are kept in set f + 1 of the trace table, one record of three
    // doubles per node. Returns false if that frame has no record for the node.
    static bool Position(int32_t frame, int32_t node, double p[3])
    {
        int32_t at = node;
        return Db_ReadBytes(DBT_POST_TRACE, at, p, 3 * sizeof(double), frame + 1);
    }
};

TEST_F(TraceTest, EveryFrameKeepsTheDeformedNodePositionsOfItsOutputSet)
{
    double stale[3] = {7, 7, 7};
    int32_t at = 1;
    // A leftover in set 9, which is frame 8 for Position, beyond the three frames of this trace.
    // It must be gone after the build.
    ASSERT_TRUE(Db_WriteBytes(DBT_POST_TRACE, at, stale, sizeof stale, 9));
    ASSERT_TRUE(Post_PrepareViewData(&ds, &view, 0));
    EXPECT_EQ(ds.traceData, 1);
    // Once the positions are stored, the view goes on as a multi-set animation.
    EXPECT_EQ(view.deform_style, DEFORM_STYLE_ANIMATE_MULTISET);
    EXPECT_EQ(ds.frameFactor, 1.0);
    for (int32_t f = 0; f < 3; f++) {
        double p[3], q[3];
        ASSERT_TRUE(Position(f, 1, p)) << f;
        ASSERT_TRUE(Position(f, 2, q)) << f;
        // X deformation by default, in the view plane of the same projection.
        const double a[3] = {1 + 0.1 * (f + 1), 0, 0}, b[3] = {2 - 1.0 * (f + 1), 5, 0};
        double pa[3], pb[3];
        // The table holds projected positions, so the expected points go through the same
        // projection with the same draw state.
        ASSERT_TRUE(View_ProjectEntity(&ds, 0, 0, pa, &a[0], &a[1], &a[2]));
        ASSERT_TRUE(View_ProjectEntity(&ds, 0, 0, pb, &b[0], &b[1], &b[2]));
        for (int32_t k = 0; k < 3; k++) {
            EXPECT_NEAR(p[k], pa[k], 1e-6) << f << " " << k;
            EXPECT_NEAR(q[k], pb[k], 1e-6) << f << " " << k;
        }
    }
    double p[3];
    EXPECT_FALSE(Position(3, 1, p)) << "three frames only";
    EXPECT_FALSE(Position(8, 1, p)) << "earlier trace sets are dropped";
    EXPECT_EQ(view.output_set, sets[2]) << "the last frame's tables stay";
}

TEST_F(TraceTest, OneNodeAndUndeformedAnimation)
{
    // Restricts the trace to the node in trace_id, so node 1 must get no record.
    view.trace_mode = 1;
    view.trace_id = 2;
    view.skip_deformation = 1;
    ASSERT_TRUE(Post_PrepareViewData(&ds, &view, 0));
    double p[3];
    EXPECT_FALSE(Position(0, 1, p));
    ASSERT_TRUE(Position(2, 2, p));
    // Node 2 in the last set: 2 - 3 = -1.
    const double b[3] = {-1, 5, 0};
    double pb[3];
    ASSERT_TRUE(View_ProjectEntity(&ds, 0, 0, pb, &b[0], &b[1], &b[2]));
    EXPECT_NEAR(p[0], pb[0], 1e-6) << "positions deformed although the view skips the deformation";
    // The view's own flag must read 1 again afterwards, although the stored positions include the
    // deformation. The style ends as none, not as a multi-set animation.
    EXPECT_EQ(view.skip_deformation, 1);
    EXPECT_EQ(view.deform_style, DEFORM_STYLE_NONE);
}

TEST_F(TraceTest, AnimateFrameScalesTheDeformation)
{
    view.deform_style = DEFORM_STYLE_ANIMATE;
    view.anim_frames = 5;
    view.item_label_mode[VIEW_ITEM_ANIMATED_STYLE] = 0;
    // Frame 1 of five in mode 0 is the factor 0.5 of the table above. No trace positions are built
    // for this style.
    ASSERT_TRUE(Post_PrepareViewData(&ds, &view, 1));
    EXPECT_DOUBLE_EQ(ds.frameFactor, 0.5);
    EXPECT_EQ(ds.traceData, 0);
}

}  // namespace

namespace {

// A Section Cut view gets its list of crossed solids with its nodal contour table.
TEST_F(ViewDataTest, SectionCutViewBuildsItsCutList)
{
    // The bits of i are x, y and z, so node 3 is (0, 1, 0) and node 4 is (1, 1, 0). The element
    // therefore lists 1, 2, 4, 3 to go round the face.
    for (int32_t i = 0; i < 8; i++) Node(1 + i, i & 1, (i >> 1) & 1, i >> 2);
    Element(1, ELEM_SOLID, TOPO_BRICK8, {1, 2, 4, 3, 5, 6, 8, 7});
    PutKind(1, {{1, 1.0}, {2, 2.0}, {3, 3.0}, {4, 4.0}, {5, 5.0}, {6, 6.0}, {7, 7.0}, {8, 8.0}}, DBT_NODE);
    view.show_all_layers = 1;
    view.contour_style = CONTOUR_STYLE_SECTION_CUT;
    view.contour_vector = 1;
    view.section_origin[2] = 0.5;
    view.section_normal[2] = 1;
    view.section_spacing = 1;
    // The second plane lies above the unit cube and crosses nothing.
    view.section_count = 2;  // z = 0.5 and 1.5
    ASSERT_TRUE(Post_PrepareViewData(&ds, &view, 0));
    EXPECT_EQ(view.contour_style, CONTOUR_STYLE_SECTION_CUT);
    SectionCutRecord r{};
    ASSERT_TRUE(Table(DBT_POST_SECTION, 1, &r));
    // The table is a list numbered from 1 that stores the element and the plane, where planes
    // count from 0. One solid cut by one plane leaves a single record.
    EXPECT_EQ(r.elementId, 1);
    EXPECT_EQ(r.plane, 0);
    EXPECT_FALSE(Table(DBT_POST_SECTION, 2, &r));
    // The progress text must be the last message line written.
    EXPECT_EQ(Line(Msg_LineCount()), "Computing Section Cuts...");
    float value = 0;
    // The nodal contour values are built along with the list of cuts.
    EXPECT_TRUE(Table(DBT_POST_CONTOUR, 8, &value));
}

}  // namespace
