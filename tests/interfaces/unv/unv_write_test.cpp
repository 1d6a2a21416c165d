// The universal-file writer: the datasets of an empty model, nodes in local systems, the written
// form of elements, units, and a write, read and write that gives the same text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/lists/entity_store.h"
#include "core/records/function_record.h"
#include "interfaces/unv/cmd/unv_options_dialog.h"
#include "interfaces/unv/unv_element_tables.h"
#include "interfaces/unv/unv_unit_classes.h"
#include "tests/interfaces/unv/unv_fixture.h"

namespace {

// A failed ASSERT leaves only this helper, not the test that called it, so a test goes on without
// the node and fails at its own checks.
void PutNode(int32_t id, double x, double y, double z, int32_t def = 0)
{
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.x = x;
    n.y = y;
    n.z = z;
    n.defCsys = def;
    ASSERT_TRUE(Db_Write(id, &n));
}

// Node IDs go into the slots in the order given, and a 0 marks a slot as empty. The list must not
// be longer than the record's node array, because nothing here checks the index. Slots past the
// list keep what Ent_InitRecord left in them.
void PutElement(int32_t id, int32_t type, int32_t topology, std::initializer_list<int32_t> nodes,
                int32_t formulation = 0)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = topology;
    e.formulation = formulation;
    int32_t k = 0;
    for (int32_t n : nodes) e.node[k++] = n;
    ASSERT_TRUE(Db_Write(id, &e));
}

}  // namespace

TEST_F(UnvTest, EmptyModelStillGetsItsFrame)
{
    const std::string text = WriteModel();
    for (int32_t number : {151, 180, 164, 2420, 2411, 2431, 2412}) {
        char head[32];
        std::snprintf(head, sizeof head, "    -1\r\n%6d\r\n", number);
        EXPECT_NE(text.find(head), std::string::npos) << number;
    }
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    // The two lines stand on either side of the turn of the century for two-digit years: 69 goes
    // with 2069, 70 with 1970.
    EXPECT_NE(DatasetText(text, 180).find("69 2069\r\n70 1970\r\n"), std::string::npos);
    // The date is a literal, so the check passes only while the writer takes its time from a fixed
    // clock.
    EXPECT_NE(DatasetText(text, 151).find("14-Nov-23"), std::string::npos) << DatasetText(text, 151);
    EXPECT_NE(DatasetText(text, 2420).find("Tarko Modeller Global Cylindrical"), std::string::npos);
}

TEST_F(UnvTest, PlaneStressKeepsItsDescriptorAndSolidsLoseEmptyMidsides)
{
    for (int32_t i = 1; i <= 20; ++i) PutNode(i, i, i * i, 0.5 * i);
    // Both plane elements are stored as ELEM_PLANE_STRAIN; only the formulation bit tells plane
    // stress apart. The quadrilateral with the bit must come out as descriptor 44, the triangle
    // without it as 51.
    PutElement(1, ELEM_PLANE_STRAIN, TOPO_QUAD4, {1, 2, 3, 4}, UNV_PLANE_STRESS_BIT);
    PutElement(2, ELEM_PLANE_STRAIN, TOPO_TRIA3, {1, 2, 3});
    // Corners sit in slots 0, 1, 2 and 4, and slots 8 to 10 hold just three of the six midside
    // nodes of a ten-node tetrahedron. With the rest empty the element is expected in its linear
    // form, descriptor 111.
    PutElement(3, ELEM_SOLID_PARABOLIC, TOPO_TETRA10, {1, 2, 3, 0, 4, 0, 0, 0, 5, 6, 7});
    const std::string elements = DatasetText(WriteModel(), 2412);
    EXPECT_NE(elements.find("         1        44"), std::string::npos) << elements;
    EXPECT_NE(elements.find("         2        51"), std::string::npos) << elements;
    EXPECT_NE(elements.find("         3       111"), std::string::npos) << "a midside slot is empty\n" << elements;
    // Emptying the model first means that the formulation bits checked below can only have come
    // from the file.
    ClearModel();
    ASSERT_TRUE(Unv_ReadFile(File("out.unv").c_str()));
    EXPECT_EQ(Element(1).formulation & UNV_PLANE_STRESS_BIT, UNV_PLANE_STRESS_BIT);
    EXPECT_EQ(Element(2).formulation & UNV_PLANE_STRESS_BIT, 0);
}

// An element of a kind the file has no descriptor for is named with its ID, not left out silently.
TEST_F(UnvTest, AnElementOfNoWrittenFormIsNamed)
{
    for (int32_t i = 1; i <= 4; ++i) PutNode(i, i, i * i, 0.5 * i);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    // The nodes and topology are those of element 1, so the element type alone decides that this
    // one is not written.
    PutElement(2, ELEM_LAMINATE, TOPO_QUAD4, {1, 2, 3, 4});
    const std::string elements = DatasetText(WriteModel(), 2412);
    EXPECT_NE(elements.find("         1        94"), std::string::npos) << elements;
    // The leading newline ties the match to the start of a line. Without it, element 1's own node
    // line, with 1, 2, 3 and 4 in columns ten wide, would contain the same run of blanks around
    // its 2.
    EXPECT_EQ(elements.find("\n         2        "), std::string::npos) << elements;
    EXPECT_TRUE(Printed("Element Type not supported by Translator for Element 2."));
    EXPECT_FALSE(Printed("for Element 1."));
}

TEST_F(UnvTest, NodesInALocalSystemComeBackWhereTheyWere)
{
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    c.kind = CSYS_CYL;
    c.origin[0] = 10.0;
    c.origin[1] = -4.0;
    c.origin[2] = 2.0;
    c.angles[2] = 30.0;
    ASSERT_TRUE(Db_Write(3, &c));
    // The three nodes cover a user-defined system (3), a built-in one (1) and none (0). The reader
    // has to restore the system number as well as the coordinates.
    PutNode(1, 12.0, -3.0, 7.0, 3);
    PutNode(2, 1.0, 2.0, 3.0, 1);
    PutNode(3, 1.0, 2.0, 3.0, 0);
    UnvWriteOptions o;
    Unv_DefaultWriteOptions(&o);
    o.unitSystem = 5;  // millimetres: lengths still go through as they stand
    WriteModel("out.unv", &o);
    ClearModel();
    ASSERT_TRUE(Unv_ReadFile(File("out.unv").c_str()));
    CsysRecord back{};
    ASSERT_TRUE(Db_Read(3, &back));
    EXPECT_NEAR(back.origin[0], 10.0, 1e-12);
    // The tolerance is wider than for the origin because dataset 2420 holds a system's orientation
    // as a matrix, from which the angle has to be worked out again.
    EXPECT_NEAR(back.angles[2], 30.0, 1e-9);
    const double want[3][3] = {{12.0, -3.0, 7.0}, {1.0, 2.0, 3.0}, {1.0, 2.0, 3.0}};
    const int32_t system[3] = {3, 1, 0};
    for (int32_t i = 0; i < 3; ++i) {
        const NodeRecord n = Node(i + 1);
        EXPECT_EQ(n.defCsys, system[i]);
        EXPECT_NEAR(n.x, want[i][0], 1e-12) << i;
        EXPECT_NEAR(n.y, want[i][1], 1e-12) << i;
        EXPECT_NEAR(n.z, want[i][2], 1e-12) << i;
    }
}

TEST_F(UnvTest, WriteReadWriteGivesTheSameText)
{
    // Tenths, thirds and most of these square roots have no exact binary or short decimal form, so
    // digits lost in writing or reading would show up as a difference between the two texts.
    for (int32_t i = 1; i <= 12; ++i) PutNode(i, 0.1 * i, std::sqrt(i), -1.0 / 3.0 * i);
    PutElement(1, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8});
    PutElement(2, ELEM_PLATE, TOPO_TRIA3, {1, 2, 3});
    PutElement(3, ELEM_BEAM, TOPO_LINE2, {9, 10});
    PutElement(4, ELEM_PLOT_ONLY, TOPO_LINE2, {11, 12});
    PutElement(5, ELEM_MASS, TOPO_POINT1, {12});
    const std::string first = WriteModel("a.unv");
    // The second write must rest on what the reader stored; with the old records still there it
    // could repeat the first text even if the reader had done nothing.
    ClearModel();
    ASSERT_TRUE(Unv_ReadFile(File("a.unv").c_str()));
    const std::string second = WriteModel("b.unv");
    EXPECT_EQ(DatasetText(first, 2411), DatasetText(second, 2411));
    EXPECT_EQ(DatasetText(first, 2412), DatasetText(second, 2412));
    EXPECT_EQ(DatasetText(first, 2431), DatasetText(second, 2431));
    EXPECT_EQ(DatasetText(first, 2420), DatasetText(second, 2420));
    EXPECT_EQ(DatasetText(first, 164), DatasetText(second, 164));
}

TEST_F(UnvTest, UnitSystemsAndTheirListPositions)
{
    // Lengths are units per metre, for example 1 / 0.3048 = 3.2808 for feet and 1 / 0.0254 = 39.37
    // for inches. List positions are the code less one, except that codes 9 and 10 change places.
    // System 9 is expected at 1.0 here, so this loop has to run before the dataset below redefines
    // it.
    struct {
        int32_t code, position;
        bool metric;
        double length;
    } const cases[] = {{1, 0, true, 1.0},
                       {2, 1, false, 3.2808398950131235},
                       {7, 6, false, 39.37007874015748},
                       {8, 7, true, 1000.0},
                       {9, 9, true, 1.0},
                       {10, 8, true, 1000.0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Unv_IsMetricSystem(c.code), c.metric) << c.code;
        EXPECT_EQ(Unv_UnitListPosition(c.code), c.position) << c.code;
        EXPECT_EQ(Unv_UnitListCode(c.position), c.code) << c.code;
        double l, f, t, off;
        Unv_SystemFactors(c.code, &l, &f, &t, &off);
        EXPECT_DOUBLE_EQ(l, c.length) << c.code;
    }
    EXPECT_FALSE(Unv_IsMetricSystem(0));
    EXPECT_FALSE(Unv_IsMetricSystem(11));
    // Dataset 164 sets the user-defined system, whatever its code.
    ASSERT_TRUE(ReadText(Dataset(164, "         9User                         2\n"
                                      "                   2.0E+0                   3.0E+0                   4.0E+0\n"
                                      "                   5.0E+0\n")));
    double l, f, t, off;
    Unv_SystemFactors(9, &l, &f, &t, &off);
    EXPECT_EQ(l, 2.0);
    EXPECT_EQ(f, 3.0);
    EXPECT_EQ(t, 4.0);
    EXPECT_EQ(off, 5.0);
    UnvWriteOptions o;
    Unv_DefaultWriteOptions(&o);
    o.unitSystem = 1;
    o.temperatureMode = 1;
    const std::string units = DatasetText(WriteModel("si.unv", &o), 164);
    // The first record is 42 characters: a code ten wide, a name of twenty, the temperature mode
    // in ten, and the line end.
    EXPECT_EQ(units.substr(0, 42), "         1Meter (newton)               1\r\n") << units;
}

TEST_F(UnvTest, UnitConversionsFromTheTables)
{
    Unv_ResetConversions();
    const int32_t psi = Unv_FindUnit(UNV_STRESS, "POUND FORCE/INCH^2"), ksi = Unv_FindUnit(UNV_STRESS, "KIP/INCH^2");
    ASSERT_EQ(psi, 10);
    // A negative target names a unit system by its code, so -1 converts to system 1; a positive
    // number is an index into the class's unit list.
    EXPECT_NEAR(Unv_ConvertClass(UNV_STRESS, psi, -1), 6894.76, 0.01);
    EXPECT_NEAR(Unv_ConvertClass(UNV_STRESS, ksi, -1), 6894760.0, 10.0);
    struct {
        int32_t unitClass;
        const char* name;
        int32_t to;
        double factor;
    } const cases[] = {
        {UNV_DENSITY, "GRAM/CENTIMETER^3", -1, 1000.0}, {UNV_DENSITY, "POUND MASS/INCH^3", -1, 27679.9},
        {UNV_STRESS, "NEWTON/MILLIMETER^2", -1, 1e6},   {UNV_STRESS, "PASCAL", -10, 1e-6},
        {UNV_CONDUCTIVITY, "BTU/FT/F/HR", -1, 1.73073}, {UNV_SPECIFIC_HEAT, "BTU/LBM/F", -1, 4186.8},
        {UNV_EXPANSION, "1/FAHRENHEIT", -1, 1.8},       {UNV_VISCOSITY, "LBF SEC^2/FT^2/SEC", -1, 47.8803},
        {UNV_DENSITY, "LBF SEC^2/IN^4", -7, 1.0},       {UNV_STRESS, "KILOGRAM FORCE/MM^2", -8, 1.0},
    };
    for (const auto& c : cases) {
        const int32_t index = Unv_FindUnit(c.unitClass, c.name);
        ASSERT_GT(index, 0) << c.name;
        // The tolerance is relative, since the factors run from 1e-6 to 1e6 and the expected ones
        // are rounded to about six digits.
        EXPECT_NEAR(Unv_ConvertClass(c.unitClass, index, c.to), c.factor, 1e-4 * c.factor) << c.name;
    }
    // 20 degrees Celsius in the inch system: 68 Fahrenheit (relative), 527.67 Rankine (absolute).
    double offset = 0.0;
    // The offset is subtracted after scaling. Here 20 * 1.8 = 36, so 68 needs an offset of -32,
    // and the absolute case below needs -491.67. The last argument chooses between them: 2 for
    // relative, 1 for absolute.
    double f = Unv_ConvertTemperature(2, -7, 1, 2, &offset);
    EXPECT_NEAR(20.0 * f - offset, 68.0, 1e-9);
    f = Unv_ConvertTemperature(2, -7, 1, 1, &offset);
    EXPECT_NEAR(20.0 * f - offset, 527.67, 1e-9);
    f = Unv_ConvertTemperature(-7, -7, 1, 1, &offset);
    EXPECT_DOUBLE_EQ(f, 1.0);
    EXPECT_DOUBLE_EQ(offset, 0.0);
    // User factors: dataset 164's system 9 is the one conversions to -9 use.
    Unv_SetUserSystem(2.0, 3.0, 4.0, 5.0);
    Unv_ResetConversions();
    // Stress scales as force over length squared: 3 / (2 * 2) = 0.75.
    EXPECT_NEAR(Unv_ConvertClass(UNV_STRESS, 1, -9), 3.0 / 2.0 / 2.0, 1e-12);
    // An unknown name is reported once and converts by 1.
    EXPECT_EQ(Unv_FindUnit(UNV_STRESS, "FURLONG/FORTNIGHT"), 0);
    // The repeated lookup must return 0 again without adding a second message, which the count
    // below confirms. Message lines are numbered from 1.
    EXPECT_EQ(Unv_FindUnit(UNV_STRESS, "FURLONG/FORTNIGHT"), 0);
    int32_t reports = 0;
    for (int32_t i = 1; i <= Msg_LineCount(); ++i) reports += Line(i).find("Unknown Unit FURLONG") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_DOUBLE_EQ(Unv_ConvertClass(UNV_STRESS, 0, -1), 1.0);
}

TEST_F(UnvTest, FunctionsOfTimeAndTemperatureAreWritten)
{
    FunctionRecord f{};
    std::snprintf(f.title, sizeof f.title, "%s", "ramp");
    f.funcType = 1;
    ASSERT_TRUE(Db_Write(4, &f));
    // The same record is written again with another type, so the title stays "ramp" for all three
    // functions.
    f.funcType = 2;
    ASSERT_TRUE(Db_Write(5, &f));
    f.funcType = 3;  // neither: not written
    ASSERT_TRUE(Db_Write(6, &f));
    for (int32_t k = 1; k <= 4; ++k) {
        const FunctionPointRecord p{0.5 * k, 10.0 * k};
        // The last argument is the owning function, so function 4 gets four points, and 5 and 6
        // have none.
        ASSERT_TRUE(Db_Write(k, &p, 4));
    }
    const std::string text = WriteModel();
    const std::string time = DatasetText(text, 794);
    // Function 4 goes to dataset 794 with its ID, its title and its point count of 4.
    EXPECT_EQ(time.substr(0, 38), "         4         1\r\nramp\r\n         4") << time;
    // Values go three to a line, all abscissas before the ordinates. The fourth abscissa, 2.0,
    // therefore stands alone, and the first ordinate, 10, starts a new line.
    EXPECT_NE(time.find("5.00000000000000000E-1   1.00000000000000000E+0   1.50000000000000000E+0\r\n"),
              std::string::npos)
        << time;
    EXPECT_NE(time.find("2.00000000000000000E+0\r\n   1.00000000000000000E+1"), std::string::npos) << time;
    // A function without points is still written, with a count of 0.
    EXPECT_NE(DatasetText(text, 796).find("         5         1\r\nramp\r\n         0\r\n"), std::string::npos);
    EXPECT_EQ(text.find("    -1\r\n   797"), std::string::npos);
}

TEST(UnvPutInt, FillsItsColumnsAsPrintfWould)
{
    // The values sit where the digit count changes. At width 10, 1234567890 and -999999999 just
    // fill the field, while 12345678901 and -1000000000 need eleven characters and must widen it
    // rather than be cut. INT64_MIN has no positive counterpart in 64 bits, so simply negating it
    // would overflow.
    const int64_t values[] = {0,         7,          -7,         10,         99,          100,        -100,
                              123456789, 1234567890, 12345678901, -999999999, -1000000000, INT64_MAX, INT64_MIN};
    for (int32_t width : {0, 1, 10}) {
        for (int64_t v : values) {
            // Unv_PutInt returns the position after its last character, and the test puts the
            // terminator there itself before comparing.
            char ours[64], theirs[64];
            *Unv_PutInt(ours, v, width) = '\0';
            std::snprintf(theirs, sizeof theirs, "%*lld", static_cast<int>(width), static_cast<long long>(v));
            EXPECT_STREQ(ours, theirs) << "width " << width;
        }
    }
}
