// Group, Operations, Peel headless from a program file on a 5 x 4 x 3 block of bricks: the free
// faces come from the program's own free-face builder, each layer becomes one group and what is
// left the core group.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

std::string BlockText(int nx, int ny, int nz)
{
    std::string t = "material 1 E=1 nu=0.3\nproperty 1 SOLID 1\n";
    // Node IDs run from 1 with i fastest, and a row holds nx + 1 nodes: in the 5 x 4 x 3 block
    // node (0, 1, 0) is 7 and node (0, 0, 1) is 31.
    auto node = [&](int i, int j, int k) { return 1 + i + (nx + 1) * (j + (ny + 1) * k); };
    for (int k = 0; k <= nz; ++k)
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                t += "node " + std::to_string(node(i, j, k)) + " " + std::to_string(i) + " " + std::to_string(j) + " " +
                     std::to_string(k) + "\n";
    // Elements are numbered from 1 in the same i, j, k order; the IDs worked out in CoreBricks
    // rest on it.
    int e = 1;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // The corners go round the lower face, then round the upper face in the same
                // order: the first brick of the 5 x 4 x 3 block gets 1 2 8 7 31 32 38 37.
                const int n[8] = {
                    node(i, j, k),     node(i + 1, j, k),     node(i + 1, j + 1, k),     node(i, j + 1, k),
                    node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                t += "element " + std::to_string(e++) + " SOLID Brick8 1";
                for (int v : n) t += " " + std::to_string(v);
                t += "\n";
            }
    return t;
}

struct PeelGroup {
    std::string title;
    std::vector<int32_t> members;
};

// Reads the groups back in the test's own process once the child has ended. A model that does not
// open gives an empty vector, which the caller's size check reports.
std::vector<PeelGroup> ReadGroups(const std::string& model)
{
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    std::vector<PeelGroup> out;
    if (!ModelDirect_Open(model.c_str(), &s)) return out;
    for (int32_t id : Db_Ids(DBT_GROUP)) {
        GroupRecord g{};
        int32_t key = id;
        if (!Db_Read(key, &g)) continue;
        PeelGroup p{g.title, {}};
        const int32_t list = g.listSet[GCAT_ELEMENT];
        // The walk starts at -1 and hands each ID back to get the next; a value outside 1 to
        // 99999999 ends it. List number 0 is taken as no list and leaves the members empty.
        for (int32_t e = IdList_Next(DBT_GROUP_LIST, list, -1); list != 0 && e >= 1 && e <= 99999999;
             e = IdList_Next(DBT_GROUP_LIST, list, e))
            p.members.push_back(e);
        out.push_back(p);
    }
    ModelDirect_Reset();
    return out;
}

// The bricks of the 5 x 4 x 3 block (IDs i + 5 j + 20 k + 1) that touch no outer face.
std::vector<int32_t> CoreBricks()
{
    std::vector<int32_t> core;
    // Only k = 1, the added 20, is clear of both Z faces, so the core is 27 to 29 and 32 to 34.
    for (int j = 1; j <= 2; ++j)
        for (int i = 1; i <= 3; ++i) core.push_back(1 + i + 5 * j + 20);
    return core;
}

std::vector<int32_t> OuterBricks()
{
    const std::vector<int32_t> core = CoreBricks();
    std::vector<int32_t> outer;
    for (int32_t e = 1; e <= 60; ++e)
        if (std::find(core.begin(), core.end(), e) == core.end()) outer.push_back(e);
    return outer;
}

}  // namespace

TEST(PeelProgram, LayersOfABrickBlockBecomeGroups)
{
    const struct {
        int layers;
        std::vector<std::string> titles;
    } cases[] = {
        {1, {"Peel 1 Elements", "Peel Core Elements"}},
        {2, {"Peel 1 Elements", "Peel 2 Elements"}},  // the second layer takes the core: no core group
    };
    for (const auto& c : cases) {
        // Each case peels a newly built model in its own folder, so no groups carry over from the
        // case before.
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(BlockText(5, 4, 3), dir.File("model.mod")), "");
        std::ofstream(dir.File("peel.prg"), std::ios::binary)
            << "{~1908}<@11701>1<@11702>60<OK><@11001>" << c.layers << "<@13001><ON><@13002><ON><OK>\r\n"
            << "{FS}\r\n#ECHO(program done)\r\n";
        const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "peel.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
        const std::vector<PeelGroup> groups = ReadGroups(dir.File("model.mod"));
        // Fatal on a mismatch, because groups 0 and 1 are indexed below.
        ASSERT_EQ(groups.size(), c.titles.size()) << "layers " << c.layers;
        EXPECT_EQ(groups[0].title, c.titles[0]);
        EXPECT_EQ(groups[0].members, OuterBricks());
        EXPECT_EQ(groups[1].title, c.titles[1]);
        EXPECT_EQ(groups[1].members, CoreBricks());
    }
}
