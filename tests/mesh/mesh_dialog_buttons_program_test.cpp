// The meshing dialogs' "New Prop..." buttons run the property editor and choose the property it
// made, and "Create Points" of Mesh Points on Surface makes its points through the point dialog;
// triangles asked for on a surface of fixture text are made, mapped or free. Driven by program
// files, the saved models checked by dbtool.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/surface_record.h"
#include "mesh/mesh_attributes.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* kPlate = "point 1 0 0 0\npoint 2 10 0 0\npoint 3 10 5 0\npoint 4 0 5 0\n"
                     "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nsurface 1 0 1 2 3 4\n"
                     "material 1 E=210000 nu=0.3\n";

// The plate property page (type button 12501, Plate 14017) with a title and a thickness.
std::string NewPlate(const char* title, const char* thickness)
{
    return std::string("<@12501><PUSH><@14017><ON><OK><@11430>") + title + "<@19506>1<@10501>" + thickness + "<OK>";
}

std::vector<std::string> Lines(const std::string& text, const char* prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace

TEST(MeshDialogButtons, NewPropAndCreatePointsMakeWhatTheyName)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kPlate, dir.File("plate.mod")), "");
    // Attributes On Surface: New Prop (button 12001 there); Mesh Points on Surface: Create Points,
    // two points, then Escape; Mesh Geometry Surface: New Prop (12003), triangles.
    std::ofstream(dir.File("buttons.prg"))
        << "{SMR}<@11701>1<@11702>1<OK><@12001><PUSH>" << NewPlate("Attribute", "5") << "<OK>\n"
        << "{SMM}<@11701>1<OK><@14003><ON><OK><@10011>2<@10012>2<@10013>0<OK><@10011>3<@10012>1<@10013>0<OK><Esc>\n"
        << "{SGF}<@11701>1<@11702>1<OK><@12003><PUSH>" << NewPlate("Meshed", "2") << "<@14002><ON><@14102><ON><OK>\n"
        << "{FS}\n#ECHO(program done)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "buttons.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("headless: no input left"), std::string::npos) << run.out;

    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "plate.mod", "--entities"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(Lines(dump.out, "property "), (std::vector<std::string>{"property 1 PLATE 1 5 title=\"Attribute\"",
                                                                      "property 2 PLATE 1 2 title=\"Meshed\""}))
        << dump.out;
    EXPECT_EQ(Lines(dump.out, "point 5 "), (std::vector<std::string>{"point 5 2 2 0"})) << dump.out;
    EXPECT_EQ(Lines(dump.out, "point 6 "), (std::vector<std::string>{"point 6 3 1 0"})) << dump.out;
    const std::vector<std::string> elements = Lines(dump.out, "element ");
    ASSERT_FALSE(elements.empty()) << dump.out;
    for (const std::string& e : elements) EXPECT_NE(e.find(" PLATE Tria3 2 "), std::string::npos) << e;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("plate.mod").c_str(), &s));
    SurfaceRecord surface{};
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &surface));
    EXPECT_EQ(surface.meshProperty, 1);
    HardPointsRecord points{};
    key = 1;
    ASSERT_TRUE(Db_Read(key, &points));
    EXPECT_EQ(points.point[0], 5);
    EXPECT_EQ(points.point[1], 6);
    EXPECT_EQ(points.point[2], 0);
    ModelDirect_Reset();
    Cfb_Reset();
}

// Triangles asked for on a surface loaded from fixture text: mapped (equal divisions on opposite
// sides) and free (unequal ones, the free mesh accepted, triangles chosen in the boundary mesh
// dialog). Both make triangles only.
TEST(MeshDialogButtons, TrianglesOnAFixtureSurface)
{
    const char* free = "line 1 1 2 mesh=4\n";
    for (const char* edge : {"line 1 1 2\n", free}) {
        TempFolder dir;
        std::string text = kPlate;
        text.replace(text.find("line 1 1 2\n"), 11, edge);
        text += "property 1 PLATE 1 1\n";
        ASSERT_EQ(BuildModelFromText(text, dir.File("plate.mod")), "");
        std::ofstream(dir.File("tri.prg"))
            << (edge == free ? "{SGF}<@11701>1<@11702>1<OK>#OPT(Y)<@19507>1<@14001><ON><OK>\n"
                             : "{SGF}<@11701>1<@11702>1<OK><@19507>1<@14002><ON><@14102><ON><OK>\n")
            << "{FS}\n#ECHO(program done)\n";
        const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "tri.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("headless: no input left"), std::string::npos) << run.out;
        const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                              {"dump", "plate.mod", "--entities"});
        const std::vector<std::string> elements = Lines(dump.out, "element ");
        EXPECT_GE(elements.size(), 4u) << edge << dump.out;
        for (const std::string& e : elements) EXPECT_NE(e.find(" PLATE Tria3 1 "), std::string::npos) << e;
    }
}

// New Prop... of the connection options makes its property for the chosen connection: DOF spring
// elements join nodes 1 and 2 to node 3 with the property made there.
TEST(MeshDialogButtons, ConnectionNewPropTakesTheConnectionsType)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText("node 1 0 0 0\nnode 2 1 0 0\nnode 3 5 0 0\n", dir.File("m.mod")), "");
    std::ofstream(dir.File("link.prg"))
        << "{SCK}<@11701>1<@11702>2<OK><@11701>3<@11702>3<OK><@14004><ON><@12003><PUSH><@11430>Spring<OK><OK>\n"
           "{FS}\n#ECHO(program done)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "link.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("2 Connection(s) Created."), std::string::npos) << run.out;
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"dump", "m.mod", "--entities"});
    EXPECT_EQ(Lines(dump.out, "property "), (std::vector<std::string>{"property 1 DOF_SPRING 0 title=\"Spring\""}))
        << dump.out;
    EXPECT_EQ(Lines(dump.out, "element "), (std::vector<std::string>{"element 1 DOF_SPRING Line2 1 1 3",
                                                                     "element 2 DOF_SPRING Line2 1 2 3"}))
        << dump.out;
}
