// Conversion of output between nodes and elements: the six methods, corner data, midside means,
// stored vectors and the clean-up after a failed write.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "results/output_convert.h"
#include "tests/results/out_fixture.h"

namespace {

class ConvertTest : public OutTest {
protected:
    void TearDown() override
    {
        Out_ConvertReset();
        OutTest::TearDown();
    }

public:
    // Node slots beyond the given list stay 0, which means empty. The list must fit the record's
    // node array, as the copy loop does not check its length.
    static void Element(int32_t id, int32_t topology, const std::vector<int32_t>& nodes)
    {
        ElementRecord e;
        std::memset(&e, 0, sizeof e);
        e.topology = topology;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        int32_t at = id;
        ASSERT_TRUE(Db_Write(at, &e));
    }
    // A missing value comes back as NaN. NaN equals nothing, so a comparison with an expected
    // number fails instead of passing on a leftover value.
    static double At(int32_t dataSet, int32_t id)
    {
        float v;
        return Out_GetValue(dataSet, id, &v) ? v : NAN;
    }
};

}  // namespace

// Nodes 1 and 4 belong to the first element alone and 5 and 6 to the second, so they must show the
// unmixed element values, while 2 and 3 show how the method combines the two.
TEST_F(ConvertTest, ElementalToNodalMethods)
{
    // Two Quad4 sharing nodes 2 and 3.
    MakeRange(DBT_NODE, 1, 6);
    Element(1, TOPO_QUAD4, {1, 2, 3, 4});
    Element(2, TOPO_QUAD4, {2, 5, 6, 3});
    const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
    struct Case {
        int32_t method;
        double a, b;
        double shared;
    };
    // Maximum and minimum go by magnitude but keep the sign: of 10 and -20 the maximum is -20 and
    // the minimum 10. The methods that read corners fall back to the element values here.
    const Case cases[] = {
        {OUT_CONVERT_AVERAGE_SKIP_CORNER, 10, 20, 15},
        {OUT_CONVERT_MAX_SKIP_CORNER, 10, -20, -20},
        {OUT_CONVERT_MIN_SKIP_CORNER, 10, -20, 10},
        {OUT_CONVERT_MAXIMUM, -7, 7, -7},  // equal: first stays
        {OUT_CONVERT_MINIMUM, 3, -2, -2},
        {OUT_CONVERT_AVERAGE, 1, 4, 2.5},
    };
    int32_t vid = 100;
    for (const Case& c : cases) {
        // A new vector ID per case keeps one case's source from being mixed with another's. Kind 8
        // marks elemental data and kind 7 nodal data.
        PutKind(set, ++vid, {{1, c.a}, {2, c.b}}, 8);
        OutputVectorRecord r = Vector(set, vid);
        ASSERT_TRUE(Out_ConvertElementalToNodal(false, set, vid, 0, &r, c.method)) << c.method;
        EXPECT_EQ(r.entityKind, 7);
        EXPECT_EQ(r.centroid, 1);
        for (int32_t n : {2, 3}) EXPECT_DOUBLE_EQ(At(r.dataSet, n), c.shared) << c.method << " node " << n;
        for (int32_t n : {1, 4}) EXPECT_DOUBLE_EQ(At(r.dataSet, n), c.a) << c.method;
        for (int32_t n : {5, 6}) EXPECT_DOUBLE_EQ(At(r.dataSet, n), c.b) << c.method;
        // The record's maximum is the signed one, unlike the choice made by the method: for 10 and
        // -20 with the maximum method the shared nodes hold -20, yet maxValue is 10.
        EXPECT_DOUBLE_EQ(r.maxValue, std::fmax(std::fmax(c.a, c.b), c.shared));
        EXPECT_FALSE(Out_VectorExists(set, OUT_ID_FIRST_FREE));  // not stored
    }
    // A nodal source is refused at once.
    PutKind(set, 200, {{1, 1.0}}, 7);
    OutputVectorRecord nodal = Vector(set, 200);
    EXPECT_FALSE(Out_ConvertElementalToNodal(false, set, 200, 0, &nodal, 0));
    // A refused conversion must leave the caller's record pointing at its source data.
    EXPECT_EQ(nodal.dataSet, Vector(set, 200).dataSet);
}

TEST_F(ConvertTest, CornerDataAndMidsideMeans)
{
    // A Quad8 (corners 11-14, midsides 15-18) and a Tet10 whose midsides take the corner means.
    MakeRange(DBT_NODE, 11, 18);
    MakeRange(DBT_NODE, 21, 30);
    Element(3, TOPO_QUAD8, {11, 12, 13, 14, 15, 16, 17, 18});
    Element(4, TOPO_TETRA10, {21, 22, 23, 0, 24, 0, 0, 0, 25, 26, 27, 0, 28, 29, 30});
    const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
    // The fourth corner value of the Tet10 is 40, but its slot 3 is empty, so 40 must not turn up
    // in the results.
    for (int32_t k = 0; k < 4; k++) PutKind(set, 11 + k, {{3, 1.0 + k}, {4, 10.0 * (k + 1)}}, 8);
    // The element values 6 and 5 differ from the corner values of their own elements, so a result
    // shows which source it was taken from.
    PutKind(set, 10, {{3, 6.0}, {4, 5.0}}, 8);
    OutputVectorRecord src = Vector(set, 10);
    for (int32_t k = 0; k < 4; k++) src.component[k] = 11 + k;
    ASSERT_TRUE(Out_WriteVector(set, 10, &src));

    OutputVectorRecord r = Vector(set, 10);
    ASSERT_TRUE(Out_ConvertElementalToNodal(false, set, 10, 0, &r, OUT_CONVERT_AVERAGE));
    // The last four are midside means: node 15 is (1 + 2) / 2 = 1.5, and node 18 closes the loop
    // with (4 + 1) / 2 = 2.5.
    const double quad[] = {1, 2, 3, 4, 1.5, 2.5, 3.5, 2.5};
    for (int32_t i = 0; i < 8; i++) EXPECT_DOUBLE_EQ(At(r.dataSet, 11 + i), quad[i]) << 11 + i;
    // Tet10: corners 21, 22, 23 from corner vectors 0-2, apex 24 from corner vector 3 (slot 4 has
    // no corner data: the element value); midsides the means of their end nodes.
    const double c21 = 10, c22 = 20, c23 = 30, c24 = 5;
    const double tet[] = {(c21 + c22) / 2, (c22 + c23) / 2, (c23 + c21) / 2,
                          (c21 + c24) / 2, (c22 + c24) / 2, (c23 + c24) / 2};
    for (int32_t i = 0; i < 6; i++) EXPECT_DOUBLE_EQ(At(r.dataSet, 25 + i), tet[i]) << 25 + i;
    EXPECT_DOUBLE_EQ(At(r.dataSet, 24), c24);

    // Skipping the corners: every node of the Quad8 takes the element value.
    r = Vector(set, 10);
    ASSERT_TRUE(Out_ConvertElementalToNodal(false, set, 10, 0, &r, OUT_CONVERT_AVERAGE_SKIP_CORNER));
    // The midsides agree as well, since the mean of two ends at 6.0 is again 6.0.
    for (int32_t n = 11; n <= 18; n++) EXPECT_DOUBLE_EQ(At(r.dataSet, n), 6.0) << n;
}

TEST_F(ConvertTest, NodalToElementalAndStoredVectors)
{
    MakeRange(DBT_NODE, 1, 5);
    Element(1, TOPO_TRIA3, {1, 2, 3});
    Element(2, TOPO_TRIA3, {4, 5, 0});
    const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
    // The three values average (3 - 1 + 7) / 3 = 3, and by magnitude -1 is the smallest and 7 the
    // largest. Nodes 4 and 5 get none, which leaves element 2 without a source.
    PutKind(set, 50, {{1, 3.0}, {2, -1.0}, {3, 7.0}}, 7);
    struct Case {
        int32_t method;
        double want;
    };
    // Nodal input has no corner data to skip, so both variants of a method must agree.
    for (const Case& c : {Case{OUT_CONVERT_MINIMUM, -1}, Case{OUT_CONVERT_MIN_SKIP_CORNER, -1},
                          Case{OUT_CONVERT_MAXIMUM, 7}, Case{OUT_CONVERT_MAX_SKIP_CORNER, 7},
                          Case{OUT_CONVERT_AVERAGE, 3}, Case{OUT_CONVERT_AVERAGE_SKIP_CORNER, 3}}) {
        OutputVectorRecord r = Vector(set, 50);
        ASSERT_TRUE(Out_ConvertNodalToElemental(false, set, 50, 0, &r, c.method));
        EXPECT_DOUBLE_EQ(At(r.dataSet, 1), c.want) << c.method;
        EXPECT_TRUE(std::isnan(At(r.dataSet, 2))) << "no node of element 2 has a value";
        EXPECT_EQ(r.entityKind, 8);
    }

    // Stored: first free IDs from 300000, titles by method with the source ID.
    OutputVectorRecord r = Vector(set, 50);
    ASSERT_TRUE(Out_ConvertNodalToElemental(true, set, 50, 0, &r, OUT_CONVERT_MAX_SKIP_CORNER));
    // After the first conversion the record describes elemental data, so the nodal source has to
    // be loaded again before the second.
    r = Vector(set, 50);
    ASSERT_TRUE(Out_ConvertNodalToElemental(true, set, 50, 0, &r, OUT_CONVERT_AVERAGE));
    const OutputVectorRecord a = Vector(set, OUT_ID_FIRST_FREE), b = Vector(set, OUT_ID_FIRST_FREE + 1);
    // The title does not tell the variants apart: the skip-corner maximum is also just "Max".
    EXPECT_STREQ(a.title, "Max-Converted Vec 50");
    EXPECT_STREQ(b.title, "Avg-Converted Vec 50");
    // The caller's record and the stored vector must name the same data set.
    EXPECT_EQ(b.dataSet, r.dataSet);
    EXPECT_FLOAT_EQ(a.maxValue, 7.0f);
    EXPECT_EQ(a.maxId, 1);
    // The result must not keep component links, which would tie it to vectors that are not its own
    // parts.
    for (int32_t k = 0; k < 20; k++) EXPECT_EQ(a.component[k], 0);
    EXPECT_EQ(a.compLayout, 0);
}

TEST_F(ConvertTest, FailedWriteLeavesNoValues)
{
    // Node 1 is written before the node slot beyond the ID range makes the write fail.
    MakeRange(DBT_NODE, 1, 1);
    Element(1, TOPO_LINE2, {1, ID_MAX + 1});
    const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
    PutKind(set, 60, {{1, 4.0}}, 8);
    // A failed conversion does not hand back the number of the data set it used, so the next free
    // number is noted beforehand and the scan below starts there.
    const int32_t before = Out_NextDataSet();
    OutputVectorRecord r = Vector(set, 60);
    EXPECT_FALSE(Out_ConvertElementalToNodal(true, set, 60, 0, &r, OUT_CONVERT_AVERAGE));
    // After a failure the record must again name the source data, not the discarded result.
    EXPECT_EQ(r.dataSet, Vector(set, 60).dataSet);
    EXPECT_FALSE(Out_VectorExists(set, OUT_ID_FIRST_FREE));
    for (int32_t ds = before; ds <= before + 3; ds++) {
        // Starting at 0, below the valid IDs, makes the search find the first value in the set,
        // whatever entity it belongs to.
        int32_t id = 0;
        float v;
        EXPECT_FALSE(Out_NextValue(ds, &id, &v)) << "values left in data set " << ds;
    }
}
