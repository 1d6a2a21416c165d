// The copy workers on small models: placements of every operation with its repetition factor, the
// element copies onto copied nodes (reversed order and mirrored offsets under a reflection), curves
// onto copied points, and the failure when IDs run out; the model stays consistent throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "editing/copy/copy_curves.h"
#include "editing/copy/copy_workers.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

namespace {

// Each test builds a small model from fixture text, puts source IDs in a list set, runs one or
// more copy workers on it and compares the resulting records with coordinates or IDs worked out by
// hand. Point and node workers can fill a map set from source ID to copy ID, and the element and
// curve workers then read that map, so the order is points or nodes first, then what is built on
// them. List and map live in the open model under the two set numbers here. The closing
// consistency check clears both, so map lookups come before it.
constexpr int32_t COPY_WORKERS_LIST = 4, MAP = 5;

// The record starts zeroed and a failed read is a non-fatal failure, so the caller still gets a
// value and its later checks run too.
template <typename T> T CopyWorkersGet(int32_t type, int32_t id)
{
    T r{};
    EXPECT_TRUE(Db_ReadAs(type, id, &r)) << type << " " << id;
    return r;
}

// Returns a vector so that tests can index it. They count on sources coming first and copies after
// them in the order they were made, as in ids[k + 1] or back().
std::vector<int32_t> CopyWorkersIds(int32_t type)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(type)) out.push_back(id);
    return out;
}

// Replaces the list instead of adding to it. The set holds bare numbers without an entity type, so
// the same set serves for nodes, points, elements or curves, depending on which worker reads it
// next.
void ListOf(const std::vector<int32_t>& ids)
{
    Db_DeleteSet(DBT_ID_BITS, COPY_WORKERS_LIST);
    for (int32_t id : ids) IdList_Add(DBT_ID_BITS, COPY_WORKERS_LIST, id);
}

class CopyWorkers : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer, and the
        // string then holds the real directory name.
        std::string tmpl = "/tmp/tarko_copy_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // The model is closed before its directory is deleted. The error_code overload keeps a
        // failed removal from throwing out of the teardown.
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Can be called several times in one test, as the placement table does, so it first drops the
    // state of the model opened before.
    void Open(const std::string& fixture)
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        const std::string mod = dir + "/model.mod";
        std::filesystem::remove(mod);
        ASSERT_EQ(BuildModelFromText(fixture, mod), "");
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 100));
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
    }
    // Deletes the list and map sets before checking, so nothing can be looked up in MAP
    // afterwards. Each problem found becomes a failure of its own, with its text.
    static void ExpectClean()
    {
        for (int32_t set : {COPY_WORKERS_LIST}) Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteSet(DBT_ID_ORDER, MAP);
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
    // Handles nodes and points only: every type other than DBT_NODE is read as a point.
    static void ExpectAt(int32_t type, int32_t id, double x, double y, double z)
    {
        double p[3];
        if (type == DBT_NODE) {
            const NodeRecord n = CopyWorkersGet<NodeRecord>(DBT_NODE, id);
            p[0] = n.x, p[1] = n.y, p[2] = n.z;
        } else {
            const PointRecord n = CopyWorkersGet<PointRecord>(DBT_POINT, id);
            p[0] = n.x, p[1] = n.y, p[2] = n.z;
        }
        EXPECT_NEAR(p[0], x, 1e-9) << type << " " << id;
        EXPECT_NEAR(p[1], y, 1e-9) << type << " " << id;
        EXPECT_NEAR(p[2], z, 1e-9) << type << " " << id;
    }
};

// Each case copies node 1 (at 3, 4, 0) or point 1 (same place) once per repetition factor and
// expects the copies in ID order.
TEST_F(CopyWorkers, PlacementsOfEveryOperationPerRepetition)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 2};
    // The length of expected also sets how many times run is called, with f = 1, 2, 3 and so on.
    struct Case {
        const char* name;
        int32_t type;
        std::function<bool(int32_t f)> run;
        std::vector<std::array<double, 3>> expected;
    };
    // Copying by 2 puts x at 3 + 2f: 5, 7, 9. The rotation takes (3, 4) to (-4, 3) at 90 degrees
    // and (-3, -4) at 180, and rises by 1 per step although the axis vector has length 2, so the
    // axis must be normalised. In the radial case the distance 5 grows to 10 and then 15, which
    // gives (6, 8) and (9, 12).
    const Case cases[] = {
        {"copy by 2 along X, three repetitions",
         DBT_NODE,
         [&](int32_t f) { return Copy_CopyPointsOrNodes(DBT_NODE, COPY_WORKERS_LIST, o, x, 2.0, false, 0, f); },
         {{5, 4, 0}, {7, 4, 0}, {9, 4, 0}}},
        {"rotate 90 about an unnormalised Z with 1 along it",
         DBT_NODE,
         [&](int32_t f) { return Copy_RotatePointsOrNodes(DBT_NODE, COPY_WORKERS_LIST, o, z, 90, 1, false, 0, f); },
         {{-4, 3, 1}, {-3, -4, 2}}},
        {"scale (2, 1, 1) about x=1 is the factor times f",
         DBT_POINT,
         [&](int32_t f) {
             // The point is 2 from the centre in x, so x becomes 1 + 2 * 2f: 5, 9, 13. With a
             // factor of 1, y stays at 4 for every f instead of growing with it.
             const double c[3] = {1, 0, 0}, k[3] = {2, 1, 1};
             return Copy_ScalePointsOrNodes(DBT_POINT, COPY_WORKERS_LIST, 0, c, k, false, 0, f);
         },
         {{5, 4, 0}, {9, 4, 0}, {13, 4, 0}}},
        {"radial by 5 from the origin",
         DBT_POINT,
         [&](int32_t f) { return Copy_RadialPointsOrNodes(DBT_POINT, COPY_WORKERS_LIST, o, x, 5, false, 0, f); },
         {{6, 8, 0}, {9, 12, 0}}},
        {"radial about the entity itself lands on it",
         DBT_NODE,
         [&](int32_t f) {
             // With the centre on the node there is no radial direction. The copy must stay at (3,
             // 4, 0) and not slide 5 along x to (8, 4, 0).
             const double c[3] = {3, 4, 0};
             return Copy_RadialPointsOrNodes(DBT_NODE, COPY_WORKERS_LIST, c, x, 5, false, 0, f);
         },
         {{3, 4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("point 1 3 4 0\nnode 1 3 4 0\n");
        ListOf({1});
        // The list keeps naming the source alone, so every placement is measured from entity 1 and
        // not from the previous copy.
        for (int32_t f = 1; f <= static_cast<int32_t>(c.expected.size()); ++f) ASSERT_TRUE(c.run(f));
        const std::vector<int32_t> ids = CopyWorkersIds(c.type);
        // One more than the copies, for the source at ids[0]. The check is fatal because the loop
        // below indexes up to the last copy.
        ASSERT_EQ(ids.size(), c.expected.size() + 1);
        for (size_t k = 0; k < c.expected.size(); ++k)
            ExpectAt(c.type, ids[k + 1], c.expected[k][0], c.expected[k][1], c.expected[k][2]);
        ExpectClean();
    }
}

TEST_F(CopyWorkers, ScaleInACylindricalSystemScalesTheRadiusOnly)
{
    // The node lies on the global Y axis at radius 2. A factor of 3 on global x would leave it
    // where it is, while on the radius it gives y = 6, with angle and height kept.
    Open("csys 5 cyl 0 0 0 0 0 0\nnode 1 0 2 7\n");
    ListOf({1});
    const double centre[3] = {0, 0, 0}, factors[3] = {3, 1, 1};
    ASSERT_TRUE(Copy_ScalePointsOrNodes(DBT_NODE, COPY_WORKERS_LIST, 5, centre, factors, false, 0, 1));
    ExpectAt(DBT_NODE, CopyWorkersIds(DBT_NODE).back(), 0, 6, 7);
    ExpectClean();
}

TEST_F(CopyWorkers, ReflectionTrapsNodesOnThePlaneAndMapsThemToThemselves)
{
    // The mirror plane is x = 0 with a tolerance of 0.001: node 1 lies on it, node 2 is 0.0005
    // away and so within it, and node 3 is well outside.
    Open("node 1 0 0 0\nnode 2 0.0005 1 0\nnode 3 1 1 0\n");
    ListOf({1, 2, 3});
    const double p[3] = {0, 0, 0}, n[3] = {1, 0, 0};
    ASSERT_TRUE(Copy_ReflectPointsOrNodes(DBT_NODE, COPY_WORKERS_LIST, p, n, 0.001, false, MAP));
    // Three sources and the single copy of node 3.
    EXPECT_EQ(CopyWorkersIds(DBT_NODE).size(), 4u);
    EXPECT_EQ(Copy_MapLookup(MAP, 1), 1);
    EXPECT_EQ(Copy_MapLookup(MAP, 2), 2);
    const int32_t copy = Copy_MapLookup(MAP, 3);
    EXPECT_NE(copy, 3);
    ExpectAt(DBT_NODE, copy, -1, 1, 0);
    ExpectClean();
}

// A Quad4 reflected with its nodes: the copy uses the copied nodes in the order (2', 1', 4', 3')
// so that its normal keeps pointing the same way relative to its mirrored geometry.
TEST_F(CopyWorkers, ReflectedQuadReversesAndMassOffsetIsMirrored)
{
    Open("material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 MASS 0 0 0 0 0 0 0 0 1 0 0 5\n"
         "node 1 1 0 0\nnode 2 2 0 0\nnode 3 2 1 0\nnode 4 1 1 0\n"
         "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 MASS Point1 2 1\n");
    ListOf({1, 2, 3, 4});
    const double p[3] = {0, 0, 0}, n[3] = {0, 0, 1};
    ASSERT_TRUE(Copy_ReflectPointsOrNodes(DBT_NODE, COPY_WORKERS_LIST, p, n, 0, false, MAP));
    // The list now means elements 1 and 2, while MAP still holds the node pairs from the
    // reflection that the element copy needs.
    ListOf({1, 2});
    ASSERT_TRUE(Copy_CopyElements(COPY_REFLECT, 0, n, COPY_WORKERS_LIST, 0, MAP, false, true));
    const std::vector<int32_t> elements = CopyWorkersIds(DBT_ELEMENT);
    ASSERT_EQ(elements.size(), 4u);
    const ElementRecord quad = CopyWorkersGet<ElementRecord>(DBT_ELEMENT, elements[2]);
    const int32_t expected[4] = {Copy_MapLookup(MAP, 2), Copy_MapLookup(MAP, 1), Copy_MapLookup(MAP, 4),
                                 Copy_MapLookup(MAP, 3)};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(quad.node[k], expected[k]) << k;
    // An offset with one nonzero component still changes under the reflection: a new property.
    const ElementRecord mass = CopyWorkersGet<ElementRecord>(DBT_ELEMENT, elements[3]);
    // Fatal, because otherwise the next read would fetch the source property and compare that.
    ASSERT_NE(mass.property, 2);
    const PropertyRecord mirrored = CopyWorkersGet<PropertyRecord>(DBT_PROPERTY, mass.property);
    EXPECT_DOUBLE_EQ(mirrored.value[10], -5);
    EXPECT_DOUBLE_EQ(CopyWorkersGet<PropertyRecord>(DBT_PROPERTY, 2).value[10], 5) << "source property untouched";
    ExpectClean();
}

// Elements on existing nodes: shifted node IDs; the copy of a bar rotated with its nodes turns its
// orientation vector with it.
TEST_F(CopyWorkers, ShiftedElementsAndRotatedBarOrientation)
{
    // Nodes 11 to 14 repeat nodes 1 to 4 one unit higher, so a shift of 10 lands on nodes that
    // already exist.
    Open("material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
         "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
         "node 11 0 0 1\nnode 12 1 0 1\nnode 13 1 1 1\nnode 14 0 1 1\n"
         "element 1 PLATE Quad4 1 1 2 3 4\n");
    ListOf({1});
    const double none[3] = {0, 0, 0};
    // No map is given here; the new connectivity comes from the shift alone: 1 + 10 = 11 up to 4 +
    // 10 = 14.
    ASSERT_TRUE(Copy_CopyElements(COPY_COPY, 0, none, COPY_WORKERS_LIST, 10, 0, false, false));
    const ElementRecord copy = CopyWorkersGet<ElementRecord>(DBT_ELEMENT, CopyWorkersIds(DBT_ELEMENT).back());
    EXPECT_EQ(copy.node[0], 11);
    EXPECT_EQ(copy.node[3], 14);
    ExpectClean();

    double v[3] = {1, 0, 0};
    const double z[3] = {0, 0, 1};
    Copy_RotateVector(90, z, v[0], v[1], v[2]);
    EXPECT_NEAR(v[0], 0, 1e-12);
    EXPECT_NEAR(v[1], 1, 1e-12);
    // Works on the vector already rotated to Y. It has no component along the mirror normal Z, so
    // the reflection leaves it as it is.
    Copy_ReflectVector(z, v[0], v[1], v[2]);
    EXPECT_NEAR(v[1], 1, 1e-12);
}

TEST_F(CopyWorkers, CurvesFollowMappedPointsAndKeepUnmappedOnes)
{
    Open("point 1 0 0 0\npoint 2 1 0 0\npoint 3 2 0 0\nline 1 1 2\nline 2 2 3\n");
    ListOf({1, 2});  // points 1 and 2 only: the second curve keeps point 3
    const double o[3] = {0, 0, 0}, y[3] = {0, 1, 0};
    ASSERT_TRUE(Copy_CopyPointsOrNodes(DBT_POINT, COPY_WORKERS_LIST, o, y, 1, false, MAP, 1));
    // The same numbers as before, but now read as curve IDs.
    ListOf({1, 2});
    ASSERT_TRUE(Copy_CopyCurves(COPY_WORKERS_LIST, MAP, false, 0));
    const std::vector<int32_t> curves = CopyWorkersIds(DBT_CURVE);
    ASSERT_EQ(curves.size(), 4u);
    const CurveRecord a = CopyWorkersGet<CurveRecord>(DBT_CURVE, curves[2]),
                      b = CopyWorkersGet<CurveRecord>(DBT_CURVE, curves[3]);
    EXPECT_EQ(a.point[0], Copy_MapLookup(MAP, 1));
    EXPECT_EQ(a.point[1], Copy_MapLookup(MAP, 2));
    EXPECT_EQ(b.point[0], Copy_MapLookup(MAP, 2));
    // Point 3 was not copied and has no map entry, so the second copied line runs from the copy of
    // point 2 to the original point 3.
    EXPECT_EQ(b.point[1], 3);
    ExpectClean();
}

// Radial copy about the origin: an arc centred there grows concentrically, an arc centred elsewhere
// is carried rigidly with its centre instead of being bent by the radial move of its points.
TEST_F(CopyWorkers, RadialCopiesKeepArcsRound)
{
    // Each arc names its centre first: point 1 at the origin for arc 1, point 5 at (10, 0, 0) for
    // arc 2. Both have radius 1.
    Open("point 1 0 0 0\npoint 2 1 0 0\npoint 3 0 1 0\npoint 4 -1 0 0\narc 1 1 2 3 4\n"
         "point 5 10 0 0\npoint 6 11 0 0\npoint 7 10 1 0\npoint 8 9 0 0\narc 2 5 6 7 8\n");
    constexpr int32_t ARCS = 6;
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    // The list holds arcs for the recording, which comes before the points are copied, and is then
    // refilled with points for the radial copy.
    ListOf({1, 2});
    ASSERT_TRUE(Copy_RecordArcOffsets(DBT_CURVE, o, COPY_WORKERS_LIST, ARCS));
    ListOf({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(Copy_RadialPointsOrNodes(DBT_POINT, COPY_WORKERS_LIST, o, x, 2, false, MAP, 1));
    // Needs the map filled by the radial copy. Point 7 shows the effect: moved radially by 2 it
    // would land near (11.99, 1.20), but carried with its centre it ends at (12, 1).
    Copy_RestoreArcOffsets(MAP, ARCS);
    ExpectAt(DBT_POINT, Copy_MapLookup(MAP, 1), 0, 0, 0);
    ExpectAt(DBT_POINT, Copy_MapLookup(MAP, 2), 3, 0, 0);  // concentric: radius 1 -> 3
    ExpectAt(DBT_POINT, Copy_MapLookup(MAP, 3), 0, 3, 0);
    ExpectAt(DBT_POINT, Copy_MapLookup(MAP, 5), 12, 0, 0);  // centre moved by 2
    ExpectAt(DBT_POINT, Copy_MapLookup(MAP, 7), 12, 1, 0);  // radius kept
    ExpectAt(DBT_POINT, Copy_MapLookup(MAP, 8), 11, 0, 0);
    // ExpectClean does not clear set ARCS, so the test empties it itself, here before the next
    // recording and again at the end.
    Db_DeleteSet(71, ARCS);
    ListOf({2});
    // Arc 2 was accepted with DBT_CURVE above; with DBT_SURFACE the off-centre arc is refused, and
    // only arc 1, centred on the origin, passes.
    EXPECT_FALSE(Copy_RecordArcOffsets(DBT_SURFACE, o, COPY_WORKERS_LIST, ARCS))
        << "arc centred away from the copy centre";
    ListOf({1});
    EXPECT_TRUE(Copy_RecordArcOffsets(DBT_SURFACE, o, COPY_WORKERS_LIST, ARCS));
    Db_DeleteSet(71, ARCS);
    ExpectClean();
}

// With the last ID taken there is no room for a copy: the worker fails and the model is unchanged.
TEST_F(CopyWorkers, NoFreeIdFailsWithoutDamage)
{
    Open("node 99999998 0 0 0\nnode 99999999 1 0 0\n");
    // Points the next free ID at one that is taken, with 99999999 taken as well. The many unused
    // low IDs must not be used as a way out.
    Db_Header()->nextFreeId[DBT_NODE] = 99999998;
    ListOf({99999998});
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    EXPECT_FALSE(Copy_CopyPointsOrNodes(DBT_NODE, COPY_WORKERS_LIST, o, x, 1, false, 0, 1));
    EXPECT_EQ(CopyWorkersIds(DBT_NODE).size(), 2u);
    ExpectClean();
}

}  // namespace
