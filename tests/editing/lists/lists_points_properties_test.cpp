// The point listing in its own and in a rotated system, sorted by an absolute coordinate, and the
// property listing's header and type lines for a plate, a bar with a section shape and a laminate.
#include "tests/editing/lists/lists_fixture.h"

#include "core/records/csys_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "editing/lists/lst_points.h"
#include "tests/support/tarko_child.h"

namespace {

// Writes one point into set 1 with colour 3 and layer 1. ASSERT_TRUE returns from this helper
// alone, so a failed write is reported while the calling test runs on.
void ListsPointsPropertiesPutPoint(int32_t id, double x, double y, double z, double meshSize = 0, int32_t prop = 0)
{
    PointRecord p{};
    p.x = x, p.y = y, p.z = z;
    p.meshSize = meshSize;
    p.meshProperty = prop;
    p.color = 3;
    p.layer = 1;
    ASSERT_TRUE(WriteRecord(DBT_POINT, 1, id, &p));
}

// The same three points are listed twice, once by absolute Z and once in system 7, and each
// listing is compared line by line, column padding included.
TEST_F(ListsTest, PointsInTheirOwnAndARotatedSystem)
{
    CsysRecord c{};
    // With this origin and turn, local X is global Y and local Y is 1 minus global X. Point 3 at
    // (2, 0, 3) therefore lists as (0, -1, 3), and point 2 at (0, 0, -5) as (0, 1, -5).
    c.origin[0] = 1.0;
    c.angles[2] = 90.0;  // about global Z: local X along global Y
    c.kind = 0;
    ASSERT_TRUE(WriteRecord(DBT_CSYS, 1, 7, &c));
    ListsPointsPropertiesPutPoint(1, 1, 1, 0, 0.5, 2);
    ListsPointsPropertiesPutPoint(2, 0, 0, -5);
    ListsPointsPropertiesPutPoint(3, 2, 0, 3);
    // The count is set by hand to the three points written above; adding a point means changing it
    // too.
    Db_Header()->recordCount[DBT_POINT] = 3;
    struct Case {
        const char* name;
        int32_t csys;
        uint8_t key;
        bool absolute;
        std::vector<std::string> lines;
    };
    // The rotated case has a rule of the same width with its caption set in: 18 + 43 + 32 = 93
    // characters.
    const std::string rule93(93, '_');
    // Absolute Z gives 0, 3, 5 and so the order 1, 3, 2; signed values would give 2, 1, 3. Points
    // 2 and 3 have no mesh size or property, and those columns must stay blank rather than show a
    // zero.
    const Case cases[] = {
        {"own system, by Z with absolute values",
         -1,
         SORT_Z,
         true,
         {"     ID    Def CS         X1           X2           X3     Color    MeshSize >   Layer #Curve    Prop",
          rule93,
          "       1        0            1.           1.           0.      3          0.5        1      0        2",
          "       3        0            2.           0.           3.      3                     1      0         ",
          "       2        0            0.           0.          -5.      3                     1      0         "}},
        {"rotated system 7, by ID",
         7,
         SORT_ID,
         false,
         {"     ID    Def CS         X1           X2           X3     Color    MeshSize >   Layer #Curve    Prop",
          std::string(18, '_') + "Output Listed in Coordinate System        7" + std::string(32, '_'),
          "       1        0            1.           0.           0.      3          0.5        1      0        2",
          "       2        0            0.           1.          -5.      3                     1      0         ",
          "       3        0            0.          -1.           3.      3                     1      0         "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same file name, so the previous listing goes first and the exact
        // comparison sees the lines of one case.
        std::remove(File("points.lst").c_str());
        ToFile("points.lst");
        Options(c.csys, c.key, true, c.absolute);
        ChooseAll(DBT_POINT);
        Lst_ListPoints();
        // Empty lines ahead of the header are dropped before comparing; one further down would
        // still fail the test.
        std::vector<std::string> got = SplitLines(ReadWhole(File("points.lst")));
        while (!got.empty() && got.front().empty()) got.erase(got.begin());
        EXPECT_EQ(got, c.lines);
    }
}

TEST_F(ListsTest, PropertyBlocksByType)
{
    // The bar is read, changed and written back under its own ID, so fields not set here keep
    // their stored values.
    PropertyRecord bar{};
    ASSERT_TRUE(ReadRecord(DBT_PROPERTY, 2, &bar));
    bar.optionB = 15;    // General Section: the shape line without dimensions
    bar.value[8] = 0.5;  // one stress-recovery point away from the origin
    ASSERT_TRUE(WriteRecord(DBT_PROPERTY, 1, 2, &bar));
    PropertyRecord lam{};
    lam.propType = 21;
    lam.material = 1;
    lam.optionA = 3;
    lam.optionB = 1;
    // Slots 0, 1 and 4 are filled. Slot i takes its thickness from value[10 + 2i] and its angle
    // from value[11 + 2i], so slot 4 uses 18 and 19. It must list as layer 5: the empty slots
    // print nothing but still count in the numbering.
    lam.materialSlot[0] = 1, lam.materialSlot[1] = 1, lam.materialSlot[4] = 2;
    lam.value[10] = 0.1, lam.value[11] = 0;
    lam.value[12] = 0.2, lam.value[13] = 45;
    lam.value[18] = 0.3, lam.value[19] = -45;
    std::snprintf(lam.title, sizeof lam.title, "Skin");
    ASSERT_TRUE(WriteRecord(DBT_PROPERTY, 1, 5, &lam));
    PropertyRecord radiation{};
    radiation.propType = 34;
    radiation.value[100] = 2;  // radiation to node: emissivity, view factor and function 5
    radiation.value[101] = 0.8;
    radiation.value[102] = 0.5;
    radiation.value[105] = 5;
    ASSERT_TRUE(WriteRecord(DBT_PROPERTY, 1, 6, &radiation));
    // The title is longer than its column: the listing is expected to cut the reference to 12
    // characters, "5-Emissivity".
    PutFunction(5, "Emissivity vs Temp");
    PropertyRecord rigid{};
    // Same property type as the radiation record above; the two differ in their values alone,
    // which must lead to different blocks.
    rigid.propType = 34;
    rigid.value[30] = 7;  // LS-DYNA rigid contact
    rigid.value[36] = 2;  // slave stiffness scale; master stays "1.0"
    rigid.value[47] = 3;
    ASSERT_TRUE(WriteRecord(DBT_PROPERTY, 1, 7, &rigid));
    std::remove(File("props.lst").c_str());
    ToFile("props.lst");
    Options(-1, SORT_ID, true);
    // A zero second number picks a single ID, so this selects property 2 and the range 5 to 7.
    ChooseEntries({{2, 0, 1}, {5, 7, 1}});
    Lst_ListProperties();
    const std::vector<std::string> got = SplitLines(ReadWhole(File("props.lst")));
    // Matches a whole line, trailing blanks included, but not its position. A miss prints the
    // complete listing, which the bare EXPECT_TRUE would not show.
    auto has = [&](const std::string& text) {
        for (const std::string& l : got)
            if (l == text) return true;
        ADD_FAILURE() << "[" << text << "] not in:\n" << ::testing::PrintToString(got);
        return false;
    };
    EXPECT_TRUE(has("  SHAPE - General Section"));
    EXPECT_TRUE(has("  Recover Stresses At:  Y 0.5           Z 0.          "));
    EXPECT_TRUE(has("  Symmetric      Failure Theory      TSAI    Bond Shear Allowable 0.          "));
    EXPECT_TRUE(has("  Layer  1  Material 1        Thickness 0.1                 Angle 0.          "));
    EXPECT_TRUE(has("  Layer  2  Material 1        Thickness 0.2                 Angle 45.         "));
    EXPECT_TRUE(has("  Layer  5  Material 2        Thickness 0.3                 Angle -45.        "));
    EXPECT_TRUE(has("  Thermal Contact Type          Radiation to Node        "));
    EXPECT_TRUE(has("                     Emissivity 0.8         "));
    EXPECT_TRUE(has("                    View Factor 0.5               Function 5-Emissivity"));
    EXPECT_TRUE(has("LS-DYNA Properties     Contact Type:   Rigid"));
    EXPECT_TRUE(has(" Stiffness Scale Factors         Slave 2.                  Master 1.0         "));
    EXPECT_TRUE(has(" Rigid Contact            Force Method Pressure vs. Penetration"));
    // These counts cover what has() cannot, namely lines that must not appear: recovery points
    // left at the origin, and a height for the general section. Each matching line adds 1.
    int recovery = 0, height = 0;
    for (const std::string& l : got) {
        recovery += l.find("Recover Stresses") != std::string::npos;
        height += l.find("Height") != std::string::npos;
    }
    EXPECT_EQ(recovery, 1);
    EXPECT_EQ(height, 0);
}

}  // namespace

namespace {

// List, Model, Property from its menu row in a program file, into a listing file.
TEST_F(ListsTest, PropertyListingFromItsMenuRow)
{
    // The counters are set by hand for properties 1 to 4 and must be in place before the model is
    // closed, because the child process works from model.mod and not from this process's memory.
    Db_Header()->recordCount[DBT_PROPERTY] = 4;
    Db_Header()->lowestId[DBT_PROPERTY] = 1;
    Db_Header()->highestId[DBT_PROPERTY] = 4;
    Fixture_RecountReferences();  // the records were written directly
    ASSERT_TRUE(ModelDirect_Close(true));
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the child starts. The listing name inside it must match the one read back below.
    std::ofstream(File("props.prg")) << "{LS}<@13003><SP><@12001><SP>props.lst<OK><OK>\r\n"
                                        "{~1561}<A-S><OK><OK>\r\n";
    const TarkoRun run = RunTarko(dir, {"model.mod", "-P", "props.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::string text = ReadWhole(File("props.lst"));
    // Searches for substrings, so order and neighbouring lines are not checked. The area line
    // shows that values are listed as well as titles.
    for (const char* line : {"Property 1 - Plate", "Property 2 - Bar", "Property 3 - Rod", "Property 4 - Solid",
                             "         Area 12.5                    J 0.           Coef Tor Str 0.          "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

}  // namespace
