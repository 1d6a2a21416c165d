// Freebody loads: the resultant goes onto the node at the summation location (or a new node
// there), the minimum-magnitude filter decides what is stored, and the component filter keeps the
// chosen components with their flags.
#include <cstring>

#include "core/lists/id_list.h"
#include "core/records/load_record.h"
#include "core/records/view_record.h"
#include "loads/loadsets/load_from_output.h"
#include "render_gdi/post_freebody.h"
#include "tests/loads/load_fixture.h"

namespace {

class FreebodyLoadTest : public LoadTest {
protected:
    ViewRecord view{};
    void SetUp() override
    {
        LoadTest::SetUp();
        LoadSet(1, "Freebody");
        view.freebody_flags[POST_FB_SHOW] = 1;
        view.freebody_options[POST_FBO_FORCES] = 1;
        view.freebody_options[POST_FBO_MOMENTS] = 1;
        view.freebody_options[POST_FBO_SUMMATION] = 1;
    }
    static std::vector<LoadRecord> Loads()
    {
        std::vector<LoadRecord> out;
        for (int32_t id : Ids(DBT_LOAD, 1)) {
            LoadRecord r;
            EXPECT_TRUE(Get(DBT_LOAD, 1, id, &r));
            out.push_back(r);
        }
        return out;
    }
};

TEST_F(FreebodyLoadTest, ResultantOnTheNodeAtTheLocationOrOnANewOne)
{
    const double total[6] = {3, 0, 4, 0, 120, 160};  // force 5, moment 200
    view.freebody_interface_point[0] = 2;            // node 2 lies at (2, 1, 0.5)
    view.freebody_interface_point[1] = 1;
    view.freebody_interface_point[2] = 0.5;
    ASSERT_TRUE(Load_FreebodyResultant(view, total, 1));
    std::vector<LoadRecord> loads = Loads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(Ids(DBT_NODE, SET_MAIN).size(), 12u);
    EXPECT_EQ(loads[0].kind, 1);
    EXPECT_EQ(loads[0].entity, 2);
    EXPECT_EQ(loads[0].value[2], 4.0);
    EXPECT_EQ(loads[1].kind, 2);
    EXPECT_EQ(loads[1].value[1], 120.0);
    for (const LoadRecord& r : loads) EXPECT_EQ(r.dir[0] + r.dir[1] + r.dir[2], 3);
    EXPECT_EQ(Counter(DBT_NODE, 2, 0), 2);

    // Slightly off every node: a new node at the location; the small force is filtered out.
    view.freebody_interface_point[2] = 0.5 + 1e-9;
    view.freebody_options[POST_FBO_MIN_MAGNITUDE] = 1;
    view.freebody_min_magnitude = 5.0;  // the force's magnitude: not above it
    ASSERT_TRUE(Load_FreebodyResultant(view, total, 1));
    EXPECT_EQ(Ids(DBT_NODE, SET_MAIN).size(), 13u);
    loads = Loads();
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[2].kind, 2);
    EXPECT_EQ(loads[2].entity, 13);

    // With the filter off the same force is stored.
    view.freebody_options[POST_FBO_MIN_MAGNITUDE] = 0;
    ASSERT_TRUE(Load_FreebodyResultant(view, total, 1));
    EXPECT_EQ(Loads().size(), 5u);
    ExpectRecountAgrees();
}

TEST_F(FreebodyLoadTest, IndividualLoadsOfSelectedNodesWithTheComponentFilter)
{
    const FreebodyNodeLoad nodes[] = {{3, {1, 2, 3}, {0, 0, 0}}, {4, {7, 7, 7}, {1, 1, 1}}, {5, {0, 9, 0}, {0, 0, 2}}};
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 7, 3));
    ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 7, 5));
    view.freebody_options[POST_FBO_COMPONENTS] = 1;
    view.freebody_options[POST_FBO_X] = 1;
    view.freebody_options[POST_FBO_Z] = 1;
    ASSERT_TRUE(Load_FreebodyIndividual(view, nodes, 3, 1, 7));
    const std::vector<LoadRecord> loads = Loads();
    // Node 3: the force without Y (its moment is zero); node 5: the force has nothing left, the
    // moment keeps Z.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].entity, 3);
    EXPECT_EQ(loads[0].kind, 1);
    EXPECT_EQ(loads[0].value[0], 1.0);
    EXPECT_EQ(loads[0].value[1], 0.0);
    EXPECT_EQ(loads[0].value[2], 3.0);
    EXPECT_EQ(loads[0].dir[0], 1);
    EXPECT_EQ(loads[0].dir[1], 0);
    EXPECT_EQ(loads[0].dir[2], 1);
    EXPECT_EQ(loads[1].entity, 5);
    EXPECT_EQ(loads[1].kind, 2);
    EXPECT_EQ(loads[1].value[2], 2.0);
    ExpectRecountAgrees();
}

}  // namespace
