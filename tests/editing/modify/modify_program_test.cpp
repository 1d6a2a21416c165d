// The built program moves loads and constraints chosen by type to a layer, randomises material colours,
// deletes constraints by type on chosen nodes and renumbers a property by a constant offset, all
// headless from a program file through the menu rows and their dialogs; the saved model shows each
// change and only it, and dbtool's consistency check finds it clean. Updated surface divisions
// re-facet a solid face.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/layer_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/view_record.h"
#include "core/records/node_record.h"
#include "editing/modify/mod_attributes.h"
#include "editing/modify/mod_project.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kModifyProgramModel =
    "material 1 E=1 nu=0.3\nmaterial 2 E=1 nu=0.3\nmaterial 3 E=1 nu=0.3\nmaterial 4 E=1 nu=0.3\n"
    "material 5 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
    "node 5 0 0 0\nnode 7 1 0 0\nnode 9 1 1 0\nnode 10 0 1 0\n"
    "element 2 PLATE Quad4 1 5 7 9 10\n"
    "loadset 1\nload 1 force 9 10 - -\nload 1 temperature 9 50\n"
    "constraintset 1\nconstraint 1 5 111000\nconstraint 1 7 111000\n"
    "view 1\n";

// Forces on every node go to layer 7 (dialog 162, then the layer list); nodal constraints on every
// node too (dialog 163); materials 1-5 keep the palette's colour but randomised (No); the nodal
// constraint of node 7 deleted (dialog 130, then the selection); property 1 offset to 50.
const char* kModifyProgram = "{~1485}<@13002><ON><@14001><ON><@13504><ON><OK><@19101>7<OK>\r\n"
                             "{~1486}<@13001><ON><@13504><ON><OK><@19101>7<OK>\r\n"
                             "{~1470}<@11701>1<@11702>5<OK><@11401><ENTER>#OPT(N)\r\n"
                             "{~1617}<@13001><ON><OK><@11701>7<@11702>7<OK>\r\n"
                             "{~1491}<@11701>1<@11702>1<OK><@11001>50<@13003><ON><OK>\r\n"
                             "{FS}\r\n#ECHO(program done)\r\n";

template <typename R> R ModifyProgramRead(int32_t type, int32_t set, int32_t id)
{
    R r{};
    EXPECT_TRUE(Db_ReadBytes(type, id, &r, 0, set)) << type << " " << set << " " << id;
    return r;
}

std::vector<int32_t> ModifyProgramIds(int32_t type, int32_t set)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(type, set)) out.push_back(id);
    return out;
}

bool ModifyProgramOpen(const std::string& path)
{
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    return ModelDirect_Open(path.c_str(), &s);
}

}  // namespace

TEST(ModifyProgram, LayersByTypeRandomColoursDeletionByTypeAndOffsetRenumbering)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kModifyProgramModel, dir.File("model.mod")), "");
    ASSERT_TRUE(ModifyProgramOpen(dir.File("model.mod")));
    LayerRecord layer{};
    std::strcpy(layer.title, "Loads");
    int32_t key = 7;
    ASSERT_TRUE(Db_Write(key, &layer));
    const int32_t temperatureLayer = ModifyProgramRead<TemperatureRecord>(DBT_NODAL_TEMP, 1, 9).layer;
    ASSERT_NE(temperatureLayer, 7);
    ASSERT_TRUE(ModelDirect_Close(true));
    ModelDirect_Reset();

    std::ofstream(dir.File("modify.prg"), std::ios::binary) << kModifyProgram;
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "modify.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "model.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    ASSERT_TRUE(ModifyProgramOpen(dir.File("model.mod")));
    EXPECT_EQ(ModifyProgramRead<LoadRecord>(DBT_LOAD, 1, 1).layer, 7);
    EXPECT_EQ(ModifyProgramRead<TemperatureRecord>(DBT_NODAL_TEMP, 1, 9).layer, temperatureLayer) << "not a force";
    EXPECT_EQ(ModifyProgramIds(DBT_CONSTRAINT, 1), std::vector<int32_t>{5});
    EXPECT_EQ(ModifyProgramRead<NodalConstraintRecord>(DBT_CONSTRAINT, 1, 5).layer, 7);

    // The run's active view, or none (background 0) when the run opened no view window.
    const int32_t viewId = Db_Header()->windowViews[0];
    const uint16_t background =
        viewId > 0 ? static_cast<uint16_t>(ModifyProgramRead<ViewRecord>(DBT_VIEW, SET_MAIN, viewId).background_color)
                   : 0;
    std::set<uint16_t> colors;
    for (int32_t m = 1; m <= 5; ++m) {
        const uint16_t c = ModifyProgramRead<MaterialRecord>(DBT_MATERIAL, SET_MAIN, m).color;
        EXPECT_LT(c, 124) << m;
        EXPECT_TRUE(Color_Contrasts(c, background)) << m << ": " << c << " on " << background;
        colors.insert(c);
    }
    EXPECT_GT(colors.size(), 1u) << "randomised, not one colour";

    EXPECT_EQ(ModifyProgramIds(DBT_PROPERTY, SET_MAIN), std::vector<int32_t>{50});
    EXPECT_EQ(ModifyProgramRead<ElementRecord>(DBT_ELEMENT, SET_MAIN, 2).property, 50);
    ModelDirect_Reset();
}

// Project from the Modify menu: nodes 1 and 2 onto line 1 (the X axis from 0 to 10), nodes 3 and
// 4 onto the square surface in z = 0; each lands at its nearest point, the other nodes stay.
TEST(ModifyProgram, NodesProjectedOntoACurveAndASurface)
{
    const char* model = "point 1 0 0 0\npoint 2 10 0 0\npoint 3 10 10 0\npoint 4 0 10 0\n"
                        "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n"
                        "node 1 2 3 5\nnode 2 7 -1 -4\nnode 3 2 3 5\nnode 4 7 1 -4\nnode 5 1 1 1\n";
    const char* program = "{~1409}<@11701>1<@11702>2<OK><@11201>1<OK>\r\n"
                          "{~1410}<@11701>3<@11702>4<OK><@11701>1<OK>\r\n"
                          "{FS}\r\n#ECHO(program done)\r\n";
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(model, dir.File("p.mod")), "");
    std::ofstream(dir.File("project.prg"), std::ios::binary) << program;
    const TarkoRun run = RunTarko(dir.path, {"p.mod", "-P", "project.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "p.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("p.mod").c_str(), &s));
    const double expect[5][3] = {{2, 0, 0}, {7, 0, 0}, {2, 3, 0}, {7, 1, 0}, {1, 1, 1}};
    for (int32_t id = 1; id <= 5; id++) {
        NodeRecord n{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &n));
        EXPECT_NEAR(n.x, expect[id - 1][0], 1e-9) << "node " << id;
        EXPECT_NEAR(n.y, expect[id - 1][1], 1e-9) << "node " << id;
        EXPECT_NEAR(n.z, expect[id - 1][2], 1e-9) << "node " << id;
    }
    ModelDirect_Reset();
}

// Smoothing between projections onto a solid: 3 passes smooth with 11, 9 and 7 iterations, 10
// passes from 17 down by two, never below 1.
TEST(ModifyProject, SmoothingIterationsPerPass)
{
    const struct {
        int32_t passes;
        std::vector<int32_t> expect;
    } cases[] = {{3, {11, 9, 7}}, {10, {17, 15, 13, 11, 9, 7, 5, 3, 1, 1}}, {1, {11}}};
    for (const auto& c : cases)
        for (int32_t k = 0; k < c.passes; k++)
            EXPECT_EQ(Mod_SmoothingIterations(k, c.passes), c.expect[static_cast<size_t>(k)]) << c.passes << " " << k;
}

// Modify, Update, Surface Divisions on one face of a cylinder re-facets that face with the error
// percentage entered; the other faces keep their facets.
TEST(ModifyProgram, SurfaceDivisionsRefacetASolidFace)
{
    TempFolder dir;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("coarse.txt")) << "facet 30\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "m.mod", "coarse.txt"}).status, 0);
    std::ofstream(dir.File("make.prg")) << "#DELAY(1)\n{ESP}<@14003><SP><@10501>1<@10503>2<OK>\n{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The facet vertices of faces 1 and 2 as `dbtool dump --solids` lists them.
    const auto vertices = [&](int32_t face) {
        const std::string dump = RunBuiltProgram(dbtool, dir.path, {"dump", "m.mod", "--solids"}).out;
        const std::string key = "\nvertex " + std::to_string(face) + " ";
        int32_t n = 0;
        for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) ++n;
        return n;
    };
    const int32_t before1 = vertices(1), before2 = vertices(2);
    ASSERT_GT(before1, 0);
    std::ofstream(dir.File("update.prg"))
        << "#DELAY(1)\n{~1494}<@11701>1<@11702>1<OK><@11401>3<@11402>3<@11403>0.5<OK>\n{FS}\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "update.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_GT(vertices(1), 2 * before1);
    EXPECT_EQ(vertices(2), before2);
}
