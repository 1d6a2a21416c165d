// Tools > Mass Properties > Solid Properties from a program file: the block's mass element at its
// centre of gravity is linked to the mesh nodes the user selects, one rigid element a node, the
// mass node independent in each.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/tarko_child.h"

namespace {

// Three nodes, then Solid Properties of solid 1: yes to the mass element, density 2, yes to the
// link, nodes 1 to 3 linked by rigid elements; saved.
const char* kLinkProgram =
    "{MN}<@10011>0<@10012>0<@10013>0<OK><@10011>20<@10012>0<@10013>0<OK><@10011>0<@10012>40<@10013>0<OK><Esc>\n"
    "{~1720}1<OK>#OPT(Y)2<OK>#OPT(Y)<@11701>1<@11702>3<OK><@14003><ON><OK>\n"
    "{FS}\n#ECHO(program done)\n";

}  // namespace

TEST(SolidMassLink, MassElementIsLinkedToTheSelectedNodes)
{
    TempFolder dir;
    ASSERT_EQ(RunBuiltProgram(TARKO_ENGINETOOL, dir.path,
                              {TARKO_PARAENGINE, "block", "10", "20", "30", "--model", "m.mod", "--solids", "1"})
                  .status,
              0);
    std::ofstream(dir.File("link.prg")) << kLinkProgram;
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "link.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("3 Connection(s) Created."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("m.mod").c_str(), &s));
    int32_t massNode = 0;
    std::map<int32_t, int32_t> linked;  // mesh node -> the independent node of its rigid element
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &e));
        if (e.elemType == ELEM_MASS) massNode = e.node[0];
        if (e.elemType != ELEM_RIGID) continue;
        NodeListEntry row{};
        int32_t first = 1;
        ASSERT_TRUE(Db_Read(first, &row, e.nodeListA)) << "element " << id;
        linked[row.node] = e.node[0];
    }
    ASSERT_GT(massNode, 0);
    NodeRecord n{};
    int32_t key = massNode;
    ASSERT_TRUE(Db_Read(key, &n));
    EXPECT_NEAR(n.x, 5.0, 1e-9);
    EXPECT_NEAR(n.y, 10.0, 1e-9);
    EXPECT_NEAR(n.z, 15.0, 1e-9);
    EXPECT_EQ(linked, (std::map<int32_t, int32_t>{{1, massNode}, {2, massNode}, {3, massNode}}));
    ModelDirect_Reset();
}
