// Property cards of a deck: the slots each family fills, cards that hold several properties, beam
// stations and taper, laminate plies and their limit, and the library beam shapes.
#include <cmath>
#include <vector>

#include "core/records/element_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/nastran_read/bulk_fixture.h"

namespace {

PropertyRecord BulkPropertiesProp(int32_t id)
{
    PropertyRecord p{};
    EXPECT_TRUE(ScratchModelTest::Get(DBT_PROPERTY, SET_MAIN, id, &p)) << "property " << id;
    return p;
}

struct Slot {
    int32_t slot;
    double value;
};

void ExpectSlots(int32_t id, const std::vector<Slot>& slots)
{
    const PropertyRecord p = BulkPropertiesProp(id);
    for (const Slot& s : slots) EXPECT_NEAR(p.value[s.slot], s.value, 1e-9) << "property " << id << " slot " << s.slot;
}

}  // namespace

// One deck with a card of each family; the table lists the type, materials and slots each stored.
TEST_F(BulkReadTest, PropertyFamiliesFillTheirSlots)
{
    ReadDeck("BEGIN BULK\n" + Card({"PBAR", "1", "2", "1.5", "0.1", "0.2", "0.05", "0.3", "", "+B1"}) +
             Card({"+B1", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "+B2"}) + Card({"+B2", "0.8", "", "0.01"}) +
             Card({"PBAR", "2", "2", "1.5"}) + Card({"PBEND", "3", "2", "2", "10.0", "1.0", "", "50."}) +
             Card({"PTUBE", "4", "2", "2.0", "0.25"}) + Card({"PTUBE", "5", "2", "2.0"}) +
             Card({"PROD", "6", "2", "3.0", "0.5", "0.2", "0.1"}) + Card({"PSHELL", "7", "2", "0.5", "-1"}) +
             Card({"PSHELL", "8", "2", "0.5"}) + Card({"PSHELL", "9", "", "0.5", "5"}) +
             Card({"PSHELL", "10", "2", "0.4", "3", "1.1", "4", "0.9", "0.2", "+S10"}) + Card({"+S10", "", "", "6"}) +
             Card({"PTRPLT", "11", "2", "0.1"}) + Card({"PQDMEM", "12", "2", "0.1", "0.0", "13", "4", "0.2", "0.0"}) +
             Card({"PELAS", "14", "100.0", "0.01", "0", "15", "200.0"}) +
             Card({"PDAMP", "16", "5.0", "17", "6.0", "18", "7.0"}) + Card({"PSOLID", "19", "2"}) +
             Card({"PSOLID", "20", "2", "0", "2"}) + Card({"PSHEAR", "21", "2", "0.3", "0.0", "2", "3"}) +
             Card({"PGAP", "22", "0.1", "5.", "1e6", "1.", "2.", "0.3", "0.2", "+G"}) + Card({"+G", "1", "2.", "3."}) +
             "ENDDATA\n");
    struct Case {
        int32_t id, type, material;
        std::vector<Slot> slots;
    };
    const Case cases[] = {
        {1,
         ELEM_BAR,
         2,
         {{0, 1.5}, {1, 0.1}, {2, 0.2}, {4, 0.05}, {7, 0.3}, {8, 1.}, {15, 8.}, {5, 1.2}, {6, 0.}, {3, 0.01}}},
        {2, ELEM_BAR, 2, {{0, 1.5}, {5, 0.}}},
        {3, ELEM_CURVED_TUBE, 2, {{0, 21.0}, {1, 19.0}, {17, 50.}}},
        {4, ELEM_TUBE, 2, {{0, 2.0}, {1, 1.5}}},
        {5, ELEM_TUBE, 2, {{0, 2.0}, {1, 2.0}}},
        {6, ELEM_ROD, 2, {{0, 3.0}, {4, 0.5}, {5, 0.2}, {7, 0.1}}},
        {7, ELEM_PLANE_STRAIN, 2, {{0, 0.5}}},
        {8, ELEM_MEMBRANE, 2, {{0, 0.5}, {8, 0.}, {9, 0.}}},
        {9, ELEM_BENDING_PLATE, 5, {{0, 0.5}}},
        {10, ELEM_PLATE, 2, {{0, 0.4}, {10, 1.1}, {11, 0.9}, {7, 0.2}, {9, -0.2}, {8, 0.2}}},
        {11, ELEM_BENDING_PLATE, 2, {{0, std::cbrt(1.2)}}},
        {12, ELEM_MEMBRANE, 2, {{0, 0.1}}},
        {13, ELEM_MEMBRANE, 4, {{0, 0.2}}},
        {14, ELEM_DOF_SPRING, 0, {{0, 100.}, {1, 0.01}}},
        {15, ELEM_DOF_SPRING, 0, {{0, 200.}}},
        {16, ELEM_DOF_SPRING, 0, {{1, 5.}}},
        {17, ELEM_DOF_SPRING, 0, {{1, 6.}}},
        {18, ELEM_DOF_SPRING, 0, {{1, 7.}}},
        {19, ELEM_SOLID, 2, {}},
        {20, ELEM_SOLID, 2, {{0, 2.}}},
        {21, ELEM_SHEAR, 2, {{0, 0.3}, {8, 2.}, {9, 3.}}},
        {22,
         ELEM_GAP,
         0,
         {{0, 0.1}, {6, 5.}, {1, 1e6}, {2, 1.}, {3, 2.}, {4, 0.3}, {5, 0.2}, {11, 1.}, {12, 2.}, {13, 3.}}},
    };
    for (const Case& c : cases) {
        const PropertyRecord p = BulkPropertiesProp(c.id);
        EXPECT_EQ(p.propType, c.type) << "property " << c.id;
        if (c.material) EXPECT_EQ(p.material, c.material) << "property " << c.id;
        ExpectSlots(c.id, c.slots);
    }
    const PropertyRecord shell = BulkPropertiesProp(10);
    EXPECT_EQ(shell.materialSlot[0], 3);
    EXPECT_EQ(shell.materialSlot[1], 4);
    EXPECT_EQ(shell.materialSlot[2], 6);
    EXPECT_EQ(BulkPropertiesProp(19).optionA, 1);  // CORDM blank: the element system
    EXPECT_EQ(BulkPropertiesProp(20).optionA, 0);
    EXPECT_TRUE(Printed("22 Property(s) Translated."));
}

// The second-property form of PSHEAR belongs to two dialects only.
TEST_F(BulkReadTest, PshearSecondPropertyByDialect)
{
    const std::string deck = "BEGIN BULK\n" + Card({"PSHEAR", "1", "2", "0.3", "0.0", "2", "3", "0.4"}) + "ENDDATA\n";
    {
        std::ofstream f(File("p.nas"));
        f << deck;
    }
    Nas_ReadBulk(14, File("p.nas").c_str());
    EXPECT_NEAR(BulkPropertiesProp(2).value[0], 0.4, 1e-12);
    EXPECT_EQ(BulkPropertiesProp(2).material, 3);
    EXPECT_EQ(BulkPropertiesProp(1).value[8], 0.0);
}

// PBEAM: only line 1 gives both shear areas A; an end-B station equal to end A is not a taper, a
// different one is; "YES" needs its stress-point line.
TEST_F(BulkReadTest, BeamStationsAndTaper)
{
    ReadDeck("BEGIN BULK\n" + Card({"PBEAM", "1", "2", "2.0", "1.", "1.", "0.", "0.5", "0.1"}) +
             Card({"PBEAM", "2", "2", "2.0", "1.", "1.", "0.", "0.5", "", "+A"}) + Card({"+A", "NO", "1.0"}) +
             Card({"PBEAM", "3", "2", "2.0", "1.", "1.", "0.", "0.5", "", "+C"}) +
             Card({"+C", "1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "+D"}) +
             Card({"+D", "YES", "1.0", "4.0", "2.", "2.", "0.", "1.0", "", "+E"}) +
             Card({"+E", "9.", "10.", "11.", "12.", "13.", "14.", "15.", "16.", "+F"}) +
             Card({"+F", "0.8", "0.7", "", "", "", "", "0.01", "0.02", "+G"}) +
             Card({"+G", "", "", "", "", "0.1", "0.2", "0.3", "0.4"}) +
             Card({"PBEAM", "4", "2", "2.0", "", "", "", "", "", "+H"}) + Card({"+H", "YES", "1.0"}) + "ENDDATA\n");
    ExpectSlots(1, {{0, 2.}, {5, 2.}, {6, 2.}, {4, 0.5}, {7, 0.1}});
    EXPECT_EQ(BulkPropertiesProp(2).optionA, 0);
    ExpectSlots(2, {{20, 0.}, {24, 0.}});
    const PropertyRecord p = BulkPropertiesProp(3);
    EXPECT_EQ(p.optionA, 1);
    ExpectSlots(3, {{8, 1.},
                    {15, 8.},
                    {20, 4.},
                    {21, 2.},
                    {24, 1.},
                    {28, 9.},
                    {35, 16.},
                    {5, 1.6},
                    {6, 1.4},
                    {18, 0.01},
                    {38, 0.02},
                    {16, 0.1},
                    {17, 0.2},
                    {36, 0.3},
                    {37, 0.4}});
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 4));  // its stress points are missing
}

// PCOMP: plies two to a line, a blank angle repeats the previous one; more plies than the record
// holds are reported and dropped.
TEST_F(BulkReadTest, LaminatePlies)
{
    std::string deck = "BEGIN BULK\n" + Card({"PCOMP", "1", "-0.2", "0.1", "", "TSAI", "20.", "", "SYM", "+P"}) +
                       Card({"+P", "1", "0.1", "0.0", "", "1", "0.1", "45.0", "", "+Q"}) + Card({"+Q", "2", "0.2", ""});
    deck += Card({"PCOMP", "2", "", "", "", "", "", "", "", "+R0"});
    for (int32_t line = 0; line < 46; ++line) {
        const std::string label = "+R" + std::to_string(line), next = "+R" + std::to_string(line + 1);
        deck += Card({label.c_str(), "3", "0.01", "1.", "", "3", "0.01", "2.", "", next.c_str()});
    }
    ReadDeck(deck + "ENDDATA\n");
    const PropertyRecord p = BulkPropertiesProp(1);
    EXPECT_EQ(p.propType, ELEM_LAMINATE);
    EXPECT_EQ(p.optionA, 3);
    EXPECT_EQ(p.optionB, 1);
    EXPECT_EQ(p.materialSlot[0], 1);
    EXPECT_EQ(p.materialSlot[1], 1);
    EXPECT_EQ(p.materialSlot[2], 2);
    EXPECT_EQ(p.materialSlot[3], 0);
    ExpectSlots(1, {{0, -0.2}, {1, 0.1}, {3, 20.}, {10, 0.1}, {11, 0.}, {12, 0.1}, {13, 45.}, {14, 0.2}, {15, 45.}});
    const PropertyRecord big = BulkPropertiesProp(2);
    EXPECT_EQ(big.materialSlot[PROP_MATERIAL_SLOTS - 1], 3);
    EXPECT_NEAR(big.value[9 + 2 * 90], 2.0, 1e-12);
    // 92 plies on 46 lines: the two past the record's 90 are named with their count.
    EXPECT_TRUE(Printed("Too Many Plys for Laminate 2: 2 of its 92 plies not kept (a laminate holds 90)"));
    EXPECT_TRUE(Printed("2 Property(s) Translated."));
}

// A box of unequal walls a two-thousandth of its width thick: its general section takes the
// thin-walled box's torsion constant (Bredt's, within 2 %), which the section mesh of such walls
// no longer gives; its shear areas are the solver's, within the section. Walls a hundred-millionth
// of its width thick are beyond the section mesh: the section is refused with the solver's
// message, named and counted, and the property kept without section values (it stored a shear
// area of -27 times its area).
TEST_F(BulkReadTest, ThinWalledBoxOfUnequalWallsKeepsBredtsTorsionConstant)
{
    ReadDeck("BEGIN BULK\n" + Card({"PBARL", "4", "2", "", "BOX", "", "", "", "", "+4"}) +
             Card({"+4", "2.0", "3.0", "1.-3", "2.-3"}) + Card({"PBARL", "5", "2", "", "BOX", "", "", "", "", "+5"}) +
             Card({"+5", "2.0", "3.0", "1.-8", "2.-8"}) + "ENDDATA\n");
    const double W = 2, H = 3, t1 = 1e-3, t2 = 2e-3, b = W - t2, h = H - t1;
    const double bredt = 4 * (b * h) * (b * h) / (2 * b / t1 + 2 * h / t2);
    const PropertyRecord thin = BulkPropertiesProp(4);
    EXPECT_NEAR(thin.value[4], bredt, 0.02 * bredt);
    EXPECT_NEAR(thin.value[0], W * H - (W - 2 * t2) * (H - 2 * t1), 1e-12);
    for (const int v : {5, 6}) {
        EXPECT_GT(thin.value[v], 0) << v;
        EXPECT_LE(thin.value[v], thin.value[0]) << v;
    }
    const PropertyRecord refused = BulkPropertiesProp(5);
    EXPECT_EQ(refused.optionB, 0);
    for (const int v : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(refused.value[v], 0) << v;
    EXPECT_EQ(CountPrinted("Section Property Computation Failed."), 1);
    EXPECT_TRUE(Printed("Property 5 is kept without section values: its section cannot be computed"));
    EXPECT_EQ(CountPrinted("Property 4 is kept without section values"), 0);
    EXPECT_TRUE(Printed("1 Property(s) kept without section values: their sections cannot be computed"));
}

// Library shapes: the model's shape code, its section data and stress and reference points; a box
// of unequal walls and a hexagon the model cannot hold become general sections of their outlines;
// an unknown shape is stored without one.
TEST_F(BulkReadTest, BeamLibraryShapes)
{
    ReadDeck("BEGIN BULK\n" + Card({"PBARL", "1", "2", "", "ROD", "", "", "", "", "+1"}) + Card({"+1", "0.5"}) +
             Card({"PBARL", "2", "2", "", "TUBE", "", "", "", "", "+2"}) + Card({"+2", "1.0", "0.8", "0.3"}) +
             Card({"PBARL", "3", "2", "", "I1", "", "", "", "", "+3"}) + Card({"+3", "1.0", "0.2", "3.0", "4.0"}) +
             Card({"PBARL", "4", "2", "", "BOX", "", "", "", "", "+4"}) + Card({"+4", "2.0", "3.0", "0.1", "0.2"}) +
             "PBARL,5,2,,HEXA,,,,,+5\n+5,0.5,2.0,1.7320508\n" +  // free fields: nine digits
             Card({"PBARL", "6", "2", "", "HEXA", "", "", "", "", "+6"}) + Card({"+6", "0.5", "2.0", "1.5"}) +
             Card({"PBEAML", "7", "2", "", "ROD", "", "", "", "", "+7"}) + Card({"+7", "0.5", "0.0", "7.0"}) +
             Card({"PBARL", "8", "2", "", "Z", "", "", "", "", "+8"}) + Card({"+8", "1.", "1.", "1.", "1."}) +
             Card({"PBARL", "9", "2", "", "I", "", "", "", "", "+9"}) +
             Card({"+9", "4.", "2.", "3.", "0.2", "0.3", "0.4", "0.5"}) +
             Card({"PBEAML", "10", "2", "", "CHAN", "", "", "", "", "+10"}) + Card({"+10", "1.", "3.", "0.1", "0.2"}) +
             Card({"PBARL", "11", "2", "", "T", "", "", "", "", "+11"}) + Card({"+11", "2.", "3.", "0.2", "0.1"}) +
             Card({"PBARL", "12", "2", "", "BAR", "", "", "", "", "+12"}) + Card({"+12", "2.", "3.", "0.4"}) +
             "ENDDATA\n");
    struct Case {
        int32_t id, shape;
        std::vector<Slot> slots;
    };
    const Case cases[] = {
        {1, 5, {{40, 0.5}, {46, 1}, {47, 2}, {48, 3}, {49, 4}, {50, 3}}},
        {2, 6, {{40, 1.0}, {45, 0.2}, {7, 0.3}}},
        {3, 9, {{40, 4.0}, {41, 1.2}, {42, 1.2}, {43, 0.5}, {44, 0.5}, {45, 0.2}}},
        {5, 7, {{40, 1.0}}},
        {7, 5, {{40, 0.5}}},
        {9,
         9,
         {{40, 4.}, {41, 2.}, {42, 3.}, {43, 0.3}, {44, 0.4}, {45, 0.2}, {7, 0.5}, {46, 2}, {47, 7}, {48, 8}, {49, 1}}},
        {10, 10, {{40, 3.}, {41, 1.}, {42, 1.}, {43, 0.2}, {44, 0.2}, {45, 0.1}}},
        {11, 12, {{40, 3.}, {41, 2.}, {43, 0.2}, {45, 0.1}, {46, 9}, {47, 6}, {48, 11}, {49, 5}, {50, 1}}},
        {12, 1, {{40, 3.}, {41, 2.}, {7, 0.4}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BulkPropertiesProp(c.id).optionB, c.shape) << "property " << c.id;
        ExpectSlots(c.id, c.slots);
    }
    EXPECT_EQ(BulkPropertiesProp(8).optionB, 0);
    // The section values come from the shapes: a rod of radius 0.5 and a 2 by 3 bar.
    EXPECT_NEAR(BulkPropertiesProp(1).value[0], 3.14159265358979 * 0.25, 1e-9);
    EXPECT_NEAR(BulkPropertiesProp(12).value[0], 6.0, 1e-9);
    EXPECT_NEAR(BulkPropertiesProp(12).value[1] + BulkPropertiesProp(12).value[2], 2.0 * 27.0 / 12.0 + 3.0 * 8.0 / 12.0,
                1e-9);
    // An irregular hexagon (width 2, height 1.5, corners cut back by 0.5) is a general section of
    // its exact outline: area 1.5 x 1.5, and the polar moment of the polygon about its centroid.
    const PropertyRecord hex = BulkPropertiesProp(6);
    EXPECT_EQ(hex.optionB, 15);
    EXPECT_GT(hex.value[54], 0);
    EXPECT_NEAR(hex.value[0], 2.25, 1e-9);
    const double xy[6][2] = {{0.5, 0}, {1.5, 0}, {2, 0.75}, {1.5, 1.5}, {0.5, 1.5}, {0, 0.75}};
    double polar = 0;  // about (1, 0.75), the centre of symmetry
    for (int k = 0; k < 6; ++k) {
        const double x0 = xy[k][0] - 1, y0 = xy[k][1] - 0.75, x1 = xy[(k + 1) % 6][0] - 1,
                     y1 = xy[(k + 1) % 6][1] - 0.75;
        const double cross = x0 * y1 - x1 * y0;
        polar += cross * (x0 * x0 + x0 * x1 + x1 * x1 + y0 * y0 + y0 * y1 + y1 * y1) / 12;
    }
    EXPECT_NEAR(hex.value[1] + hex.value[2], polar, 1e-9 * polar);
    EXPECT_GT(hex.value[4], 0);  // torsion constant from the solver
    // A box of width 2 and height 3 with horizontal walls of 0.1 and vertical walls of 0.2 is a
    // general section of its four walls: the outline less the hole.
    const PropertyRecord box = BulkPropertiesProp(4);
    EXPECT_EQ(box.optionB, 15);
    EXPECT_NEAR(box.value[0], 2.0 * 3.0 - 1.6 * 2.8, 1e-9);
    EXPECT_NEAR(box.value[1] + box.value[2],
                (2.0 * 27.0 - 1.6 * 2.8 * 2.8 * 2.8) / 12.0 + (3.0 * 8.0 - 2.8 * 1.6 * 1.6 * 1.6) / 12.0, 1e-9);
    EXPECT_EQ(CountPrinted("Box shape only supports constant thickness for Property 4."), 0);
    EXPECT_EQ(CountPrinted("Hex shape only supports a constant radius for Property"), 0);
    EXPECT_TRUE(Printed("Only constant cross section shapes are supported for Property 7."));
    EXPECT_EQ(CountPrinted("Only constant cross section shapes"), 1);
    EXPECT_TRUE(Printed("Cross Section shape Z is not supported for Property 8."));
    std::vector<int32_t> listed;
    for (int32_t i = 0; i < Nas_ReadBulkShapePropertyCount(); ++i) listed.push_back(Nas_ReadBulkShapeProperty(i));
    EXPECT_EQ(listed, (std::vector<int32_t>{1, 2, 3, 5, 7, 9, 10, 11, 12}));
}

// Area and polar moment (about the centroid) of a polygon, by the exact integrals over its outline.
void PolygonSection(const std::vector<std::array<double, 2>>& xy, double* area, double* polar)
{
    double a = 0, sx = 0, sy = 0, ixx = 0, iyy = 0;
    for (size_t k = 0; k < xy.size(); ++k) {
        const auto& [x0, y0] = xy[k];
        const auto& [x1, y1] = xy[(k + 1) % xy.size()];
        const double c = x0 * y1 - x1 * y0;
        a += c / 2;
        sx += (x0 + x1) * c / 6;
        sy += (y0 + y1) * c / 6;
        ixx += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12;
        iyy += (x0 * x0 + x0 * x1 + x1 * x1) * c / 12;
    }
    const double cx = sx / a, cy = sy / a;
    *area = a;
    *polar = ixx + iyy - a * (cx * cx + cy * cy);
}

// Every library shape the model's shapes hold, read from a deck: its area and polar moment as the
// section solver gives them equal those of the shape's own outline drawn from its dimensions
// (rectangles and polygons exactly, circles by their formulas).
TEST_F(BulkReadTest, LibraryShapesAgreeWithTheirOutlines)
{
    struct Case {
        const char* type;
        std::vector<std::string> dims;
        std::vector<std::array<double, 2>> outline;  // empty: the area and polar moment below
        double area, polar;
    };
    const double PI = 3.14159265358979323846;
    const double r = 1.0, rin = 0.8;
    const Case cases[] = {
        {"ROD", {"1.0"}, {}, PI * r * r, PI * r * r * r * r / 2},
        {"TUBE", {"1.0", "0.8"}, {}, PI * (r * r - rin * rin), PI * (r * r * r * r - rin * rin * rin * rin) / 2},
        {"BAR", {"2.0", "3.0"}, {{0, 0}, {2, 0}, {2, 3}, {0, 3}}, 0, 0},
        // Width 2, height 3, walls 0.25: the outline less the hole.
        {"BOX", {"2.0", "3.0", "0.25", "0.25"}, {{0, 0}, {2, 0}, {2, 3}, {0, 3}}, 0, 0},
        // A regular hexagon of width 2: height 2 cos 30, corners cut back by a quarter of the width.
        {"HEXA",
         {"0.5", "2.0", "1.7320508"},
         {{0.5, 0},
          {1.5, 0},
          {2, 0.8660254037844386},
          {1.5, 1.7320508075688772},
          {0.5, 1.7320508075688772},
          {0, 0.8660254037844386}},
         0,
         0},
        // Height 4, flanges 2 wide and 0.3 thick, web 0.2.
        {"I",
         {"4.0", "2.0", "2.0", "0.2", "0.3", "0.3"},
         {{0, 0},
          {2, 0},
          {2, 0.3},
          {1.1, 0.3},
          {1.1, 3.7},
          {2, 3.7},
          {2, 4},
          {0, 4},
          {0, 3.7},
          {0.9, 3.7},
          {0.9, 0.3},
          {0, 0.3}},
         0,
         0},
        // Flanges 1.5 wide (the web included) and 0.2 thick, height 3, web 0.1.
        {"CHAN",
         {"1.5", "3.0", "0.1", "0.2"},
         {{0, 0}, {1.5, 0}, {1.5, 0.2}, {0.1, 0.2}, {0.1, 2.8}, {1.5, 2.8}, {1.5, 3}, {0, 3}},
         0,
         0},
        // Flange 2 wide and 0.2 thick on a web 0.1 thick, height 3 in all.
        {"T",
         {"2.0", "3.0", "0.2", "0.1"},
         {{0.95, 0}, {1.05, 0}, {1.05, 2.8}, {2, 2.8}, {2, 3}, {0, 3}, {0, 2.8}, {0.95, 2.8}},
         0,
         0},
    };
    std::string deck = "BEGIN BULK\n";
    int32_t id = 0;
    for (const Case& c : cases) {
        ++id;
        // Free fields, so that a dimension may have more digits than a small field holds.
        const std::string tag = "+" + std::to_string(id);
        deck += "PBARL," + std::to_string(id) + ",2,," + c.type + ",,,,," + tag + "\n" + tag;
        for (const std::string& d : c.dims) deck += "," + d;
        deck += "\n";
    }
    ReadDeck(deck + "ENDDATA\n");
    id = 0;
    for (const Case& c : cases) {
        ++id;
        SCOPED_TRACE(c.type);
        double area = c.area, polar = c.polar;
        if (!c.outline.empty()) PolygonSection(c.outline, &area, &polar);
        if (std::string(c.type) == "BOX") {  // the hole
            double ha = 0, hp = 0;
            PolygonSection({{0.25, 0.25}, {1.75, 0.25}, {1.75, 2.75}, {0.25, 2.75}}, &ha, &hp);
            area -= ha;
            polar -= hp;
        }
        const PropertyRecord p = BulkPropertiesProp(id);
        EXPECT_NEAR(p.value[0], area, 1e-7 * area);
        EXPECT_NEAR(p.value[1] + p.value[2], polar, 1e-7 * polar);
    }
}

// A renumbered shape property is listed under the ID it was stored with; the property that kept
// the deck's ID is not touched.
TEST_F(BulkReadTest, RenumberedShapePropertyIsListedByItsNewId)
{
    Answer(true);
    ReadDeck("BEGIN BULK\n" + Card({"PSHELL", "5", "2", "0.1"}) +
             Card({"PBARL", "5", "2", "", "ROD", "", "", "", "", "+1"}) + Card({"+1", "0.5"}) + "ENDDATA\n");
    EXPECT_EQ(BulkPropertiesProp(5).propType, ELEM_MEMBRANE);
    EXPECT_EQ(BulkPropertiesProp(6).optionB, 5);
    ASSERT_EQ(Nas_ReadBulkShapePropertyCount(), 1);
    EXPECT_EQ(Nas_ReadBulkShapeProperty(0), 6);
}

// In the COSMIC dialect a shell property's continuation may give its elements' material angle; an
// element card's own angle wins, and other dialects leave the blank angle alone.
TEST_F(BulkReadTest, CosmicShellPropertyGivesTheMaterialAngle)
{
    const std::string deck = "BEGIN BULK\n" + Card({"GRID", "1", "", "0.", "0.", "0."}) +
                             Card({"GRID", "2", "", "1.", "0.", "0."}) + Card({"GRID", "3", "", "1.", "1.", "0."}) +
                             Card({"GRID", "4", "", "0.", "1.", "0."}) +
                             Card({"PSHELL", "1", "2", "0.1", "2", "", "", "", "", "+P"}) +
                             Card({"+P", "", "", "", "30."}) + Card({"CQUAD4", "1", "1", "1", "2", "3", "4"}) +
                             Card({"CQUAD4", "2", "1", "1", "2", "3", "4", "45."}) + "ENDDATA\n";
    for (const int32_t code : {14, 0}) {
        SCOPED_TRACE(code);
        {
            std::ofstream f(File("s.nas"));
            f << deck;
        }
        Nas_ReadBulk(code, File("s.nas").c_str());
        ElementRecord e{};
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
        EXPECT_EQ(e.materialAngleSet, code == 14 ? 1 : 0);
        if (code == 14) EXPECT_NEAR(e.orient[0], 30.0, 1e-12);
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 2, &e));
        EXPECT_NEAR(e.orient[0], 45.0, 1e-12);
        CloseScratchModel();
        OpenScratchModel("bulk_angle", 2000);
    }
}
