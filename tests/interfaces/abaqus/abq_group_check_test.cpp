// The group checks behind the contact buttons of the deck dialogs: which groups may serve as
// master or slave surfaces, which ask for small sliding, and the messages of the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/group_record.h"
#include "core/group_codes.h"
#include "tests/interfaces/abaqus/abq_fixture.h"

namespace {

class AbqGroupCheckTest : public AbqDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1000 nu=0.3\nproperty 1 PLATE 1 1\nproperty 2 SOLID 1\nproperty 3 BEAM 1 1 1 1 0 1\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 0 0 1\nnode 6 1 0 1\n"
               "node 7 1 1 1\nnode 8 0 1 1\n"
               "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 5 6 7 8\n"
               "element 3 SOLID Brick8 2 1 2 3 4 5 6 7 8\nelement 4 BEAM Line2 3 1 2 orient=0,0,1\n"
               "group 1\ngroup 2\ngroup 3\ngroup 4\ngroup 5\n";
    }
    // Gives the group ID rules for the nodes and elements listed.
    void Members(int group, const std::vector<int>& nodes, const std::vector<int>& elements)
    {
        Edit<GroupRecord>(DBT_GROUP, SET_MAIN, group, [&](GroupRecord& g) {
            int set = 100 + 10 * group;
            for (auto [rule, ids] : {std::pair{GRULE_NODE_ID, nodes}, std::pair{GRULE_ELEM_ID, elements}}) {
                if (ids.empty()) continue;
                g.ruleSet[rule] = ++set;
                int n = 0;
                for (int id : ids) Put(DBT_GROUP_RULE, set, ++n, IdRangeRecord{id, 0, 1, IDRANGE_ADD, 0});
            }
            g.evalFlags = GRP_EVAL_PENDING;
        });
    }
};

TEST_F(AbqGroupCheckTest, SurfacesAreAcceptedRefusedOrMarkedForSmallSliding)
{
    Members(1, {}, {1, 2});     // shells only
    Members(2, {1, 2, 3}, {});  // nodes only
    Members(3, {}, {1, 3});     // a shell with a solid
    Members(4, {}, {4});        // a 3-D beam
    struct Case {
        int group;
        bool master, accepted, smallSliding;
        const char* message;
    } cases[] = {
        {1, true, true, true, nullptr},
        {2, true, false, false, "Selected Group 2 defining Master Surface does not contain Elements."},
        {2, false, true, true, nullptr},
        {3, false, false, true, "Translator does not support Structural and Continuum elements in the same surface."},
        {4, true, false, false, "3-D Line Elements may not be included in a Master Surface Definition."},
        {5, false, false, false, "Selected group 5 for Slave Surface contains neither Nodes nor Elements."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        AbqWriteOptions o;
        Abq_InitOptions(&o, 1, 0, 0);
        ActiveWriterOptions = &o;
        EXPECT_EQ(Abq_CheckContactSurfaceGroup(c.group, c.master), c.accepted);
        EXPECT_EQ(o.smallSliding != 0, c.smallSliding);
        if (c.message) {
            EXPECT_NE(Messages().find(c.message), std::string::npos) << Messages();
        }
        ActiveWriterOptions = nullptr;
    }
}

}  // namespace
