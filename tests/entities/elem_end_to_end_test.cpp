// The built program's Model > Element dialog driven by a program file: a node it names that the
// model lacks is offered for creation and made through the node editor, and its Palette... button
// gives the element the colour chosen in the colour dialog.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "views/color_palette.h"

namespace {

const char* kElemEndToEndModel = R"(title "Plate"
material 1 E=210000 nu=0.3 title="Steel"
property 1 PLATE 1 2.5 title="Plate 2.5"
node 1 0 0 0
node 2 10 0 0
node 3 10 10 0
node 4 0 20 0
node 5 10 20 0
)";

// Element 1 names node 9, which does not exist: Yes to creating it, and the node editor puts it at
// (0, 10, 0). Element 2 takes its colour from the palette's button 20105.
const char* kElemEndToEndProgram = R"($ elements with a new node and a colour from the palette
{~1221}<@19507>1<@11101>1<@11102>2<@11103>3<@11104>9<OK>#OPT(Y)
<@10011>0<@10012>10<@10013>0<OK>
<@19507>1<@11101>9<@11102>3<@11103>5<@11104>4<@12502><PUSH><@20105><PUSH><CR><OK><Esc>
{FS}
#ECHO(elements done)
)";

TEST(ElementEndToEnd, AMissingNodeIsCreatedAndThePaletteColoursTheElement)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kElemEndToEndModel, dir.File("plate.mod")), "");
    std::ofstream(dir.File("elements.prg")) << kElemEndToEndProgram;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "elements.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Node 9 Created."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("elements done"), std::string::npos) << run.out;

    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    NodeRecord n{};
    int32_t at = 9;
    ASSERT_TRUE(Db_Read(at, &n));
    EXPECT_EQ(n.x, 0.0);
    EXPECT_EQ(n.y, 10.0);
    ElementRecord e1{}, e2{};
    at = 1;
    ASSERT_TRUE(Db_Read(at, &e1));
    EXPECT_EQ(std::vector<int32_t>(e1.node, e1.node + 4), (std::vector<int32_t>{1, 2, 3, 9}));
    at = 2;
    ASSERT_TRUE(Db_Read(at, &e2));
    EXPECT_EQ(std::vector<int32_t>(e2.node, e2.node + 4), (std::vector<int32_t>{9, 3, 5, 4}));
    EXPECT_EQ(e2.color, Color_SelectButton(e1.color, 20105));
    EXPECT_NE(e2.color, e1.color);
    ModelDirect_Reset();
    Cfb_Reset();
}

}  // namespace
