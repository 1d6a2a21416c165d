// Element checks: the shape measures on known elements, the normal routines, coincident element
// nodes and the midside-node update; coincident curves and their replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "editing/check/check_elements.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/merge_curves.h"
#include "editing/merge/cmd/merge_curves_cmd.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"

namespace {

// Takes the set before the id, while Db_ReadAs wants it last. Zeroing the whole record first means
// a failed read leaves zeros rather than stack values; T must be a plain record for the memset.
template <typename T> bool Get(int32_t type, int32_t set, int32_t id, T* out)
{
    std::memset(out, 0, sizeof *out);
    return Db_ReadAs(type, id, out, set);
}
template <typename T> bool Put(int32_t type, int32_t set, int32_t id, const T& r)
{
    return Db_WriteBytes(type, id, const_cast<T*>(&r), sizeof r, set);
}
// Keeps the order in which Db_Ids yields the ids. The curve test compares the result with an
// ascending vector, so that order is part of what is tested.
std::vector<int32_t> CheckIds(int32_t type)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(type)) out.push_back(id);
    return out;
}

class CheckTest : public ::testing::Test {
protected:
    std::string dir;

    // Clears the process-wide model, file, message and list state first, so that nothing carries
    // over from an earlier test. It returns void because the ASSERT macros need that.
    void Open(const std::string& fixture)
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        std::string tmpl = "/tmp/tarko_check_XXXXXX";
        // mkdtemp writes the real name over the X characters in place, hence the mutable string.
        // dir is set only after success, so an empty dir tells TearDown that there is no folder to
        // remove.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 200));
        // An empty string means success; other text fails the assertion and is printed by it.
        ASSERT_EQ(BuildModelFromText(fixture, dir + "/model.mod"), "");
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/model.mod").c_str(), &s));
    }
    void TearDown() override
    {
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    // Turns each reported problem into a failure of its own. None of them is fatal, so one run
    // lists them all.
    static void ExpectClean()
    {
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
};

// Elements 1 unit square, 2 equilateral, 3 a 100-degree corner, 4 a square with a lifted corner,
// 5 a regular tetrahedron, 6 a flat one, 7 a rod, 8 a tetrahedron whose apex node is gone.
const char* kElements = "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\nproperty 2 SOLID 1\nproperty 3 ROD 1 1.0\n"
                        "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                        "node 5 0.5 0.8660254037844386 0\n"
                        "node 6 0 0 0\nnode 7 1 0 0\nnode 8 -0.17364817766693036 0.984807753012208 0\n"
                        "node 9 0 1 0.3\n"
                        "node 10 1 1 1\nnode 11 1 -1 -1\nnode 12 -1 1 -1\nnode 13 -1 -1 1\n"
                        "node 14 0.5 0.5 0\n"
                        "node 15 0 0 5\n"
                        "element 1 PLATE Quad4 1 1 2 3 4\n"
                        "element 2 PLATE Tria3 1 1 2 5\n"
                        "element 3 PLATE Tria3 1 6 7 8\n"
                        "element 4 PLATE Quad4 1 1 2 3 9\n"
                        "element 5 SOLID Tetra4 2 10 11 12 13\n"
                        "element 6 SOLID Tetra4 2 1 2 3 14\n"
                        "element 7 ROD Line2 3 1 2\n"
                        "element 8 SOLID Tetra4 2 1 2 4 15\n";

}  // namespace

TEST_F(CheckTest, DistortionMeasuresOfKnownElements)
{
    Open(kElements);
    // Element 8 loses its apex: the check reads 9.99e30 and does not fail.
    int32_t gone = 15;
    // The node exists while the fixture is built and goes only now, which leaves element 8
    // pointing at an absent record.
    ASSERT_TRUE(Db_Delete(DBT_NODE, gone));
    // Marks a measure that is not compared. No expected value is negative, so -1 cannot be
    // mistaken for one.
    const double skip = -1;
    // want is indexed by measure number, so its order must follow the CHECK_ constants. It is
    // ignored when checked is false.
    struct Row {
        int32_t element;
        bool checked;
        double want[CHECK_MEASURES];  // aspect, taper, alternate taper, angles, warping, tet collapse
    };
    // Element 3 has corners of 100, 40 and 40 degrees, and the largest departure from 60 is 40.
    // Element 5 has edges of 2.828427 and a height of 2.309401, and their quotient is 1.224745.
    // Element 6 has its four nodes in the plane z = 0, so its height is 0.
    const Row rows[] = {
        {1, true, {1, 1, 0, 0, 0, 0}},
        {2, true, {1, 0, 0, 0, 0, 0}},
        {3, true, {skip, 0, 0, 40, 0, 0}},
        {4, true, {skip, skip, skip, skip, skip, 0}},
        {5, true, {1, 0, 0, 0, 0, 1.224744871}},
        {6, true, {skip, skip, skip, skip, skip, CHECK_DEGENERATE}},
        {7, false, {}},
        {8, true, {skip, skip, skip, skip, skip, CHECK_DEGENERATE}},
    };
    const bool all[CHECK_MEASURES] = {true, true, true, true, true, true};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.element);
        double got[CHECK_MEASURES];
        // A rod answers false, and its measures are not looked at. The collapsed tetrahedra answer
        // true and carry the degenerate value instead.
        ASSERT_EQ(Check_ElementDistortion(r.element, all, got), r.checked);
        if (!r.checked) continue;
        for (int32_t m = 0; m < CHECK_MEASURES; ++m)
            if (r.want[m] != skip) {
                // The tolerance is relative above 1 and absolute below. CHECK_DEGENERATE could not
                // meet a fixed 1e-6, and an expected 0 would get no tolerance at all from a purely
                // relative one.
                EXPECT_NEAR(got[m], r.want[m], 1e-6 * std::max(1.0, r.want[m])) << "measure " << m;
            }
    }
    double got[CHECK_MEASURES];
    ASSERT_TRUE(Check_ElementDistortion(4, all, got));
    EXPECT_GT(got[CHECK_WARPING], 5.0) << "a lifted corner warps the quadrilateral";
    // Only enabled measures are formed.
    const bool aspectOnly[CHECK_MEASURES] = {true, false, false, false, false, false};
    ASSERT_TRUE(Check_ElementDistortion(3, aspectOnly, got));
    // With the angle measure enabled element 3 gives 40, so the 0 shows that a disabled measure is
    // cleared.
    EXPECT_EQ(got[CHECK_ANGLES], 0.0);
}

TEST_F(CheckTest, NormalsCompareNodesAndMidsideNodes)
{
    Open("material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
         "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
         "node 5 0.5 0 0\nnode 6 1 0.5 0\nnode 7 0.5 0.7 0\n"
         "element 1 PLATE Quad4 1 1 2 3 4\n"
         "element 2 PLATE Tria3 1 1 2 3\n"
         "element 3 PLATE Tria3 1 3 2 1\n"
         "element 4 PLOT_PLANAR Quad4 0 1 2 3 4\n"
         "element 5 PLATE Tria6 1 1 2 3 5 6 7\n");
    ElementRecord quad, tria, flipped, plot, six;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &quad));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &tria));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 3, &flipped));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 4, &plot));
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 5, &six));

    double n[3];
    // Nodes 1-2-3-4 run counter-clockwise seen from +Z, so the normal is (0, 0, 1). n is the
    // reference direction for the alignment calls below.
    Elem_PlaneNormal(&quad, 0, n);
    EXPECT_NEAR(n[2], 1.0, 1e-12);
    EXPECT_TRUE(Elem_AlignNormal(&tria, n, 0, true));
    // The result tells whether the normal agreed before the call, so it is false even when the
    // call reverses the element. The call without the flag has to come first, because the next one
    // changes the record from 3-2-1 to 1-2-3.
    EXPECT_FALSE(Elem_AlignNormal(&flipped, n, 0, false));
    EXPECT_EQ(flipped.node[0], 3) << "not reversed without the flag";
    EXPECT_FALSE(Elem_AlignNormal(&flipped, n, 0, true));
    EXPECT_EQ(std::vector<int32_t>(flipped.node, flipped.node + 3), (std::vector<int32_t>{1, 2, 3}));
    const double sideways[3] = {1, 0, 0};
    EXPECT_FALSE(Elem_AlignNormal(&tria, sideways, 0, false)) << "a normal at right angles is not aligned";
    // A Tria6 leaves slot 3 at 0 and keeps its midside nodes from slot 4 on. Swapping corners 1
    // and 3 makes the first edge 3-2, whose midside node is 6, and the second 2-1 with node 5;
    // node 7 stays between 1 and 3.
    ElementRecord reversed = six;
    Elem_ReverseNormal(&reversed);
    EXPECT_EQ(std::vector<int32_t>(reversed.node, reversed.node + 7), (std::vector<int32_t>{3, 2, 1, 0, 6, 5, 7}));

    EXPECT_EQ(Check_CompareElementNodes(&quad, &tria), 1) << "a Tria3 on three of the Quad4's nodes";
    // Same nodes, but one of the two is a plot-only element, which gets its own code.
    EXPECT_EQ(Check_CompareElementNodes(&quad, &plot), 2);
    // The same three nodes in opposite order still match; the code differs from the partial match
    // above.
    EXPECT_EQ(Check_CompareElementNodes(&tria, &flipped), 3);
    ElementRecord other = tria;
    // Nodes 1, 2, 4 against 3, 2, 1 share two of three, which is not enough for a match.
    other.node[2] = 4;
    EXPECT_EQ(Check_CompareElementNodes(&other, &flipped), 0);

    // Midside nodes: 5 and 6 lie on their edges, 7 does not; an excluded 7 stays.
    const int32_t list = 3, fixed = 4;
    // The first list names elements and the second names nodes to leave alone, so this 5 is the
    // Tria6 and not node 5.
    IdList_Add(DBT_ID_BITS, list, 5);
    IdList_Add(DBT_ID_BITS, fixed, 7);
    Elem_UpdateMidsideNodes(list, fixed);
    NodeRecord m;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 7, &m));
    EXPECT_DOUBLE_EQ(m.y, 0.7);
    // List 0 excludes nothing. Node 7 belongs to the edge between nodes 3 (1, 1) and 1 (0, 0), so
    // it moves from (0.5, 0.7) to (0.5, 0.5). The run with the exclusion must come before this
    // one, which moves the node for good.
    Elem_UpdateMidsideNodes(list, 0);
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 7, &m));
    EXPECT_DOUBLE_EQ(m.x, 0.5);
    EXPECT_DOUBLE_EQ(m.y, 0.5);
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 5, &m));
    EXPECT_DOUBLE_EQ(m.x, 0.5);
    Db_DeleteSet(DBT_ID_BITS, list);
    Db_DeleteSet(DBT_ID_BITS, fixed);
    ExpectClean();
}

TEST_F(CheckTest, CoincidentCurvesMergeIntoTheFirst)
{
    // Lines 1 (1-2) and 2 (2-1) coincide reversed; line 3 runs between points 5 and 6 that lie on
    // 1 and 2; line 4 repeats line 1. Surface 1 uses line 2.
    Open("point 1 0 0 0\npoint 2 1 0 0\npoint 3 1 1 0\npoint 4 0 1 0\n"
         "point 5 0 0 0.000000001\npoint 6 1.000000001 0 0\n"
         "line 1 1 2\nline 2 2 1\nline 3 5 6\nline 4 1 2\nline 5 2 3\nline 6 3 4\nline 7 4 1\n"
         "surface 1 0 2 5 6 7\n");
    CurveRecord a, b;
    ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, 1, &a));
    ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, 2, &b));
    bool reversed = false;
    EXPECT_TRUE(Merge_CurvesCoincide(1, &a, 2, &b, &reversed));
    EXPECT_TRUE(reversed);
    ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, 5, &b));
    EXPECT_FALSE(Merge_CurvesCoincide(1, &a, 5, &b, &reversed));
    SurfaceRecord s;
    ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, 1, &s));
    // Kept from before the merge, because s is read again afterwards and overwritten.
    const uint8_t flagBefore = s.reversed[0];

    const int32_t curves = 6;
    for (int32_t id = 1; id <= 7; ++id) IdList_Add(DBT_ID_BITS, curves, id);
    Merge_CoincidentCurvesCmd(true, curves);
    EXPECT_EQ(CheckIds(DBT_CURVE), (std::vector<int32_t>{1, 5, 6, 7}));
    EXPECT_EQ(CheckIds(DBT_POINT).size(), 4u) << "points 5 and 6 merged into 1 and 2";
    ASSERT_TRUE(Get(DBT_SURFACE, SET_MAIN, 1, &s));
    EXPECT_EQ(s.curve[0], 1);
    EXPECT_NE(s.reversed[0], flagBefore) << "the edge runs against the kept curve";
    Db_DeleteSet(DBT_ID_BITS, curves);
    ExpectClean();
}
