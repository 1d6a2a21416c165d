// The Tovel deck reader: the frame's definition and solution files (as the writer wrote them, in
// the committed golden files) read into an empty model; decks written by hand from the entry
// layouts (generated node rows, cylindrical and spherical nodes, beam section forms, generated
// DOF lists and load ranges); the refusals of bad input with their messages; and File Import of
// both the Tovel and the Lumbra export through the built program.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "interfaces/tovel/tovel_reader.h"
#include "tests/interfaces/tovel/tovel_read_fixture.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

class TovelReaderTest : public TovelReadFixture {
protected:
    void SetUp() override
    {
        TovelReadFixture::SetUp();
        Tvl_SetRangeLimit(0);
    }
    void TearDown() override
    {
        Tvl_SetRangeLimit(0);
        TovelReadFixture::TearDown();
    }
    static std::string Golden(const char* name)
    {
        return std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/tovel/golden/" + name;
    }
    bool ReadText(const std::string& text, int32_t code = PROG_TOVEL2)
    {
        const std::string path = dir + "/deck.txt";
        std::ofstream(path, std::ios::binary) << text;
        return Tvl_ReadModelFile(path.c_str(), code);
    }
    static NodeRecord Node(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Db_Read(id, &n)) << "node " << id;
        return n;
    }
    static ElementRecord Element(int32_t id)
    {
        ElementRecord e{};
        EXPECT_TRUE(Db_Read(id, &e)) << "element " << id;
        return e;
    }
};

// The frame's definition file: every node to R12 precision, connectivity in the file's order
// (elements renumbered from 1, the mass after the quadrilateral that precedes it in the file), rods
// as beams, the material, the bar offsets and both DOF sets.
TEST_F(TovelReaderTest, FrameDefinitionFileReadsBack)
{
    ASSERT_TRUE(Tvl_ReadModelFile(Golden("frame_modes.txt").c_str(), PROG_TOVEL2)) << Log();
    const double xyz[][4] = {{1, 0, 0, 0},   {2, 1, 0, 0},  {3, 2, 0, 0},  {4, 0, 1, 0},  {5, 1, 1, 0},
                             {6, 1, 2, 0},   {7, 0, 2, 0},  {8, 0, 0, 5},  {9, 1, 0, 5},  {12, 1, 1, 5},
                             {13, 0, 1, 5},  {14, 0, 0, 6}, {15, 1, 0, 6}, {16, 1, 1, 6}, {17, 0.125, 1.5, -6.25},
                             {18, 3, 0.5, 0}};
    for (const auto& w : xyz) {
        const NodeRecord n = Node(static_cast<int32_t>(w[0]));
        EXPECT_DOUBLE_EQ(n.x, w[1]);
        EXPECT_DOUBLE_EQ(n.y, w[2]);
        EXPECT_DOUBLE_EQ(n.z, w[3]);
    }
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 16);
    const struct {
        int32_t id, type, topology;
        int32_t nodes[8];
    } want[] = {
        {1, ELEM_BEAM, TOPO_LINE2, {1, 2}},
        {2, ELEM_BEAM, TOPO_LINE2, {2, 3}},
        {3, ELEM_BEAM, TOPO_LINE2, {3, 18}},
        {4, ELEM_PLATE, TOPO_QUAD4, {4, 5, 6, 7}},
        {5, ELEM_MASS, TOPO_POINT1, {5}},
        {6, ELEM_PLATE, TOPO_TRIA3, {4, 5, 6}},
        {7, ELEM_BEAM, TOPO_LINE2, {1, 4}},
        {8, ELEM_BEAM, TOPO_LINE2, {2, 5}},
        {9, ELEM_SOLID, TOPO_BRICK8, {8, 9, 12, 13, 14, 15, 16, 17}},
        {10, ELEM_SOLID, TOPO_WEDGE6, {8, 9, 12, 0, 14, 15, 16}},
        {11, ELEM_SOLID, TOPO_TETRA4, {8, 9, 13, 0, 14}},
    };
    for (const auto& w : want) {
        const ElementRecord e = Element(w.id);
        EXPECT_EQ(e.elemType, w.type) << w.id;
        EXPECT_EQ(e.topology, w.topology) << w.id;
        for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(e.node[k], w.nodes[k]) << w.id << " slot " << k;
    }
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 11);
    // The rod is a beam property of area 2.5.
    PropertyRecord rod{};
    ASSERT_TRUE(Db_Read(Element(1).property, &rod));
    EXPECT_EQ(rod.propType, ELEM_BEAM);
    EXPECT_DOUBLE_EQ(rod.value[0], 2.5);
    PropertyRecord mass{};
    ASSERT_TRUE(Db_Read(Element(5).property, &mass));
    EXPECT_DOUBLE_EQ(mass.value[7], 2.0);
    EXPECT_DOUBLE_EQ(mass.value[6], 0.3);
    for (int32_t id : {7, 8}) {
        const ElementRecord e = Element(id);
        EXPECT_DOUBLE_EQ(e.offsetA[1], 0.25) << id;
        EXPECT_DOUBLE_EQ(e.offsetB[2], -0.5) << id;
    }
    // The brick's material vectors (the global X and Z axes) give a system of the global axes.
    PropertyRecord solid{};
    ASSERT_TRUE(Db_Read(Element(9).property, &solid));
    CsysRecord axes{};
    ASSERT_TRUE(Db_Read(solid.csys, &axes));
    for (double a : axes.angles) EXPECT_NEAR(a, 0.0, 1e-9);
    MaterialRecord m{};
    ASSERT_TRUE(Db_Read(rod.material, &m));
    EXPECT_EQ(m.matlType, MATL_ISOTROPIC);
    EXPECT_DOUBLE_EQ(m.value[0], 210000.0);
    EXPECT_DOUBLE_EQ(m.value[6], 0.3);
    EXPECT_DOUBLE_EQ(m.value[49], 7.85e-9);
    EXPECT_DOUBLE_EQ(m.value[36], 1.2e-5);
    EXPECT_EQ(Db_CountRecords(DBT_MATERIAL), 1);
    EXPECT_EQ(Dofs(1, 1), "111111");
    EXPECT_EQ(Dofs(1, 3), "001100");
    EXPECT_EQ(Dofs(2, 17), "110000");
    EXPECT_TRUE(Logged("16 Node(s) Translated.")) << Log();
    EXPECT_TRUE(Logged("10 Element(s) Translated.")) << Log();  // the mass is not counted
    EXPECT_TRUE(Logged("2 Constraint Set(s) Translated.")) << Log();
}

// The solution file of both load sets, read after the definition file: the loads of each set sum
// to the fixture's, the pressure lands on face 1 of the quadrilateral, the temperatures on their
// nodes, and "SOLVE" starts the second set.
TEST_F(TovelReaderTest, FrameSolutionFileReadsBackItsLoadSets)
{
    ASSERT_TRUE(Tvl_ReadModelFile(Golden("frame_modes.txt").c_str(), PROG_TOVEL2)) << Log();
    ASSERT_TRUE(Tvl_ReadModelFile(Golden("frame_static_solution.txt").c_str(), PROG_TOVEL2)) << Log();
    ASSERT_EQ(Db_CountRecords(DBT_LOAD_SET), 2);
    LoadSetRecord ls{};
    ASSERT_TRUE(Db_Read(1, &ls));
    EXPECT_STREQ(ls.title, "TOVEL Load Set");
    double force[3][3] = {}, moment[3][3] = {}, displacement[3][3] = {};
    int32_t pressures = 0;
    for (int32_t set : {1, 2})
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord l{};
            ASSERT_TRUE(Db_Read(id, &l, set));
            double(*sum)[3] = l.kind == LOAD_FORCE ? force : l.kind == LOAD_MOMENT ? moment : displacement;
            if (l.kind == LOAD_PRESSURE) {
                ++pressures;
                EXPECT_EQ(set, 2);
                EXPECT_EQ(l.entity, 4);
                EXPECT_EQ(l.dir[0], 1);
                EXPECT_DOUBLE_EQ(l.value[0], -1.5);
                continue;
            }
            for (int32_t a = 0; a < 3; ++a)
                if (l.dir[a]) sum[set][a] += l.value[a];
        }
    EXPECT_EQ(pressures, 1);
    EXPECT_DOUBLE_EQ(force[1][0], 15.0);
    EXPECT_DOUBLE_EQ(force[1][2], -2.5);
    EXPECT_DOUBLE_EQ(moment[1][1], 3.0);
    EXPECT_DOUBLE_EQ(displacement[1][2], -0.01);
    EXPECT_DOUBLE_EQ(force[2][0], 0.5);
    EXPECT_DOUBLE_EQ(force[2][2], -5.0);
    TemperatureRecord t{};
    ASSERT_TRUE(Db_ReadAs(DBT_NODAL_TEMP, 5, &t, 2));
    EXPECT_DOUBLE_EQ(t.temperature, 20.0);
    EXPECT_EQ(Db_CountRecords(DBT_NODAL_TEMP, 2), 2);
}

// A deck written by hand: a generated row, cylindrical and spherical nodes, a rectangular beam
// section, a general section on continuation lines, a triangle of three thicknesses, generated
// ZERO lines and load ranges with rows.
TEST_F(TovelReaderTest, HandWrittenDeckWithGeneratedRowsAndSections)
{
    const std::string deck = "C a deck typed from the entry tables\n"
                             "C\n"
                             "NODAL POINT LOCATIONS 1\n"
                             "1 0. 0. 0. 9 8. 0. 0. 2\n"
                             "\n"
                             "NODAL POINT LOCATIONS 3\n"
                             "20 2. 90. 1.\n"
                             "\n"
                             "NODAL POINT LOCATIONS 4\n"
                             "30 1. 0. 90.\n"
                             "\n"
                             "ANALYZE\n"
                             "BEAM TYPE 2 0.1 0.2\n"
                             "MATERIAL PROPERTIES 2.1E+11 8.0E10 7850. 0.3\n"
                             "VECTOR ORIENTATION 0. 0. 1.\n"
                             "CONNECT 1 3\n"
                             "BEAM TYPE 4 10. 2. 3. 4. 0.5 0. 0. 0 +\n"
                             "   1. 1. -1. 1. -1. -1. 1. -2.\n"
                             "CONNECT 3 5\n"
                             "TRIANGULAR PLATE TYPE 1 2 0.1 0.2 0.3 0.0001\n"
                             "CONNECT 5 7 20\n"
                             "ZERO 11\n"
                             "TX 1 9 4\n"
                             "RZ 3 3\n"
                             "\n"
                             "ZERO\n"
                             "RY 9\n"
                             "\n"
                             "END DEFINITION\n"
                             "FORCES AND MOMENTS APPLIED 21\n";
    ASSERT_TRUE(ReadText(deck)) << Log();
    // Reading ends at "END DEFINITION"; the loads come from a solution file of their own.
    EXPECT_EQ(Db_CountRecords(DBT_LOAD_SET), 0);
    ASSERT_TRUE(ReadText("FORCES AND MOMENTS APPLIED 21\nFZ -2. 1 3 7 2 4\n\n"
                         "GRAVITY 0. 0. -9.81 0. 0. 0. +\n   1. 2. 3.\n"
                         "CENTRIPETAL ACCELERATION 0. 0. 2. 1. 0. 0.\nSOLVE\n"))
        << Log();
    LoadSetRecord body{};
    ASSERT_TRUE(Db_Read(1, &body));
    EXPECT_EQ(body.accelBodyLoad, 1);
    EXPECT_DOUBLE_EQ(body.accel[2], -9.81);
    EXPECT_EQ(body.velocityBodyLoad, 1);
    EXPECT_DOUBLE_EQ(body.rotVelocity[2], 2.0);
    EXPECT_DOUBLE_EQ(body.rotCenter[0], 1.0);  // the centripetal entry's centre, read last
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 7);
    for (int32_t id = 1; id <= 9; id += 2) EXPECT_NEAR(Node(id).x, id - 1.0, 1e-12) << id;
    const NodeRecord cyl = Node(20), sph = Node(30);
    EXPECT_NEAR(cyl.x, 0.0, 1e-12);
    EXPECT_NEAR(cyl.y, 2.0, 1e-12);
    EXPECT_NEAR(cyl.z, 1.0, 1e-12);
    EXPECT_EQ(cyl.defCsys, 1);
    EXPECT_NEAR(std::sqrt(sph.x * sph.x + sph.y * sph.y + sph.z * sph.z), 1.0, 1e-12);
    EXPECT_EQ(sph.defCsys, 2);
    PropertyRecord rect{}, general{}, tria{};
    ASSERT_TRUE(Db_Read(Element(1).property, &rect));
    EXPECT_NEAR(rect.value[0], 0.02, 1e-15);
    EXPECT_NEAR(rect.value[2], 0.1 * 0.008 / 12.0, 1e-15);
    EXPECT_NEAR(rect.value[9], 0.1, 1e-15);
    MaterialRecord m{};
    ASSERT_TRUE(Db_Read(rect.material, &m));
    EXPECT_DOUBLE_EQ(m.value[0], 2.1e11);
    EXPECT_DOUBLE_EQ(m.value[3], 8.0e10);
    ASSERT_TRUE(Db_Read(Element(2).property, &general));
    EXPECT_DOUBLE_EQ(general.value[0], 10.0);
    EXPECT_DOUBLE_EQ(general.value[3], 0.5);
    EXPECT_DOUBLE_EQ(general.value[15], -2.0);
    const ElementRecord plate = Element(3);
    EXPECT_EQ(plate.elemType, ELEM_PLATE);
    ASSERT_TRUE(Db_Read(plate.property, &tria));
    EXPECT_DOUBLE_EQ(tria.value[2], 0.3);
    // A beam's orientation is the vector crossed with its axis.
    const ElementRecord beam = Element(1);
    EXPECT_DOUBLE_EQ(beam.orient[1], 2.0);
    EXPECT_EQ(Dofs(1, 1), "100000");
    EXPECT_EQ(Dofs(1, 5), "100000");
    EXPECT_EQ(Dofs(1, 9), "100010");  // the second ZERO block adds to the same set
    EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT_SET), 1);
    EXPECT_EQ(Dofs(1, 3), "000001");
    // Two rows of 1, 3 shifted by 4: nodes 1, 3, 5, 7 take the force; row 3 would pass 7.
    int32_t loaded = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l{};
        ASSERT_TRUE(Db_Read(id, &l, 1));
        EXPECT_TRUE(l.entity == 1 || l.entity == 3 || l.entity == 5 || l.entity == 7) << l.entity;
        EXPECT_DOUBLE_EQ(l.value[2], -2.0);
        ++loaded;
    }
    EXPECT_EQ(loaded, 4);
}

// Bad input: each line is refused with its message and the rest of the file still read, or
// reading stops where the language needs expansion.
TEST_F(TovelReaderTest, BadInputIsRefusedWithItsMessage)
{
    const struct {
        const char* deck;
        const char* message;
        bool completes;
        int32_t nodes;
    } cases[] = {
        {"NODAL POINT LOCATIONS\n1 0 0 0 5 4 0 0 0\n2 1 1 1\n\n", "a step that is not positive", true, 1},
        {"NODAL POINT LOCATIONS\n1 0 0 0 5 4 0 0 -1\n\n", "a step that is not positive", true, 0},
        {"NODAL POINT LOCATIONS\n99999998 0 0 0 100000004 6 0 0 1\n\n", "", true, 2},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n\nWIBBLE 3\n", "Skipping WIBBLE 3", true, 1},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n\nGENERATE 1 2\nNODAL POINT LOCATIONS\n2 0 0 0\n\n",
         "File must be expanded using BREMKO2 before reading.", false, 1},
        {"NODAL POINT LOCATIONS 7\n1 0 0 0\n\n", "File must be expanded", false, 0},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n2 1 0 0\n\nZERO 21\nTX 1 1 2 1 0\n\n", "a step that is not positive", true,
         2},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n2 1 0 0\n3 0 1 0\n\nANALYZE\nTRIANGULAR PLATE TYPE 1 2 0.1\n"
         "CONNECT 1 2 3\nPRESSURE LOAD APPLIED 1\n5. 1 2 9\n5. 3 1 2\n\n",
         "Skipping Pressure on Nodes 1 2 9 . No matching Element Face.", true, 3},
        // A letter for a digit in a node line, in a material's constant, in a plate's type: the line is
        // skipped and named, never read as the numbers either side of the letter.
        {"NODAL POINT LOCATIONS\n1 0 0 0\n2 1O 0 0\n3 0 1 0\n\n",
         "1 Line(s) Skipped: a Field Holds Something Other than a Number.", true, 2},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n\nMATERIAL PROPERTIES 2O0000. 0. 7.85E-9 0.3 0.\n",
         "1 Line(s) Skipped: a Field Holds Something Other than a Number.", true, 1},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n\nQUADRILATERAL PLATE TYPE O 1 2. 0.0001\n",
         "1 Line(s) Skipped: a Field Holds Something Other than a Number.", true, 1},
        // A support's node a letter ("ALL O"): named, never a support set without its node.
        {"NODAL POINT LOCATIONS\n1 0 0 0\n2 1 0 0\n\nZERO\nALL 1\nALL O\n\n",
         "1 Line(s) Skipped: a Field Holds Something Other than a Number.", true, 2},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n2 1 0 0\n\nBEAM TYPE 0 1.\nCONNECT 1 2\n",
         "BEAM TYPE 0 not Supported by Translator.", true, 2},
        {"NODAL POINT LOCATIONS\n1 0 0 0 +\n", "", true, 1},
        // In a file that opens with this program's comment block an isotropic line of four values is
        // one cut after Poisson's ratio (the writer always gives the reference temperature).
        {"C ***\nC   Written by : TARKO\nNODAL POINT LOCATIONS\n1 0 0 0\n\n"
         "MATERIAL PROPERTIES 210000. 0. 7.85E-9 0.3\nEND DEFINITION\n",
         "1 Line(s) Skipped: More or Fewer Values than the Entry Takes.", true, 1},
        // A connection of more nodes than its entry's element takes: named, never cut to the entry's count.
        {"NODAL POINT LOCATIONS\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 1 1 0\n\n"
         "MATERIAL PROPERTIES 210000. 0. 7.85E-9 0.3 0.\nTRIANGULAR PLATE TYPE 1 2 0.1\nCONNECT 1 2 4 3\n",
         "1 Line(s) Skipped: More or Fewer Values than the Entry Takes.", true, 4},
        // Connections with no element entry before them, elements with no material entry before them.
        {"NODAL POINT LOCATIONS\n1 0 0 0\n2 1 0 0\n\nCONNECT 1 2\nCONNECT 2 1\n",
         "2 CONNECT Line(s) Skipped: no Element Entry (its Type and Section) Came before them.", true, 2},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n2 1 0 0\n3 0 1 0\n\nTRIANGULAR PLATE TYPE 1 2 0.1\nCONNECT 1 2 3\n",
         "1 Element(s) Read before any MATERIAL Entry: their Property Names No Material.", true, 3},
        {"NODAL POINT LOCATIONS\n1 0 0 0\n\nDISPLACEMENTS APPLIED\nTZ 1 0.\n\n",
         "Zero loads are not supported. Load changed to 1E-14.", true, 1},
    };
    int32_t row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        TearDown();
        SetUp();
        EXPECT_EQ(ReadText(c.deck), c.completes) << Log();
        EXPECT_TRUE(Logged(c.message)) << Log();
        EXPECT_EQ(Db_CountRecords(DBT_NODE), c.nodes) << Log();
    }
    // The beam of form 0 made no element; the second connection of a pending property does.
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 0);
}

// A torsional spring written and read back: the entry holds the six places alone, so the value
// comes back as the torsional stiffness, with no message.
class TovelSpringTest : public TovelReaderTest {
protected:
    bool empty = false;
    std::string ModelText() override
    {
        return empty ? "title \"Empty\"\n"
                     : "node 1 0 0 0\nnode 2 1 0 0\nproperty 1 SPRING 0 100\nelement 1 SPRING Line2 1 1 2\n";
    }
};

TEST_F(TovelSpringTest, TorsionalSpringReadsBack)
{
    TovelWriteOptions o;
    Tvl_InitOptions(&o, ATYPE_STATIC, PROG_TOVEL2);
    const std::string text = Definition(&o);
    EXPECT_NE(text.find("\nSTIFFNESS ELEMENT 0. 0. 0. 100. 0. 0.\n"), std::string::npos) << text;
    TearDown();
    empty = true;
    SetUp();
    ASSERT_TRUE(ReadText(text)) << Log();
    ElementRecord e{};
    ASSERT_TRUE(Db_Read(1, &e));
    EXPECT_EQ(e.elemType, ELEM_SPRING);
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(e.property, &p));
    EXPECT_DOUBLE_EQ(p.value[0], 100.0);
    EXPECT_EQ(p.optionB, 0);  // torsional
    EXPECT_FALSE(Logged("Only Axial and Torsional Springs")) << Log();
}

// An oriented bar followed by a rod along the bar's vector: the rod's entry carries no vector,
// and a section of no bending inertias takes one across it instead of the bar's.
class TovelRodAfterBarTest : public TovelReaderTest {
protected:
    bool empty = false;
    std::string ModelText() override
    {
        return empty ? "title \"Empty\"\n"
                     : "material 1 E=210000 nu=0.3 rho=7.85e-09\nproperty 2 BAR 1 3.0 1.0 1.0 0.5\n"
                       "property 3 ROD 1 0.5\nnode 1 0 0 0\nnode 2 10 0 0\nnode 3 10 10 0\n"
                       "element 1 BAR Line2 2 1 2 orient=0,0,1\nelement 2 ROD Line2 3 2 3\n";
    }
};

TEST_F(TovelRodAfterBarTest, RodReadsBackWithAnOrientationAcrossIt)
{
    TovelWriteOptions o;
    Tvl_InitOptions(&o, ATYPE_STATIC, PROG_TOVEL2);
    const std::string text = Definition(&o);
    ASSERT_NE(text.find("VECTOR ORIENTATION  0. -1. 0."), std::string::npos) << text;
    TearDown();
    empty = true;
    SetUp();
    ASSERT_TRUE(ReadText(text)) << Log();
    EXPECT_FALSE(Logged("has no Orientation")) << Log();
    ElementRecord e{};
    ASSERT_TRUE(Db_Read(2, &e));
    EXPECT_NE(e.orient[0] * e.orient[0] + e.orient[1] * e.orient[1] + e.orient[2] * e.orient[2], 0.0);
    EXPECT_EQ(e.orient[1], 0.0);  // across the rod along Y
}

// Every cut of the frame's files, inside an entry or a continuation, reads without fault and
// stores only what it holds whole.
TEST_F(TovelReaderTest, EveryCutOfTheFrameFilesReadsWithoutFault)
{
    for (const char* name : {"frame_modes.txt", "frame_static_solution.txt"}) {
        const std::string text = Read(Golden(name));
        for (size_t cut = 0; cut < text.size(); cut += 23) ReadText(text.substr(0, cut));
    }
    EXPECT_LE(Db_CountRecords(DBT_NODE), 16);
}

// A file of this program's writer opens with its comment block and ends with END DEFINITION (a
// definition) or QUIT (a solution): cut at a line end short of it, it is refused with its cut and
// nothing of it read. The same lines without the block, as a deck written by hand, read as they end.
TEST_F(TovelReaderTest, AFileOfThisProgramCutAtALineEndIsRefused)
{
    for (const char* name : {"frame_static.txt", "frame_static_solution.txt", "frame_modes.txt"}) {
        const std::string text = Read(Golden(name));
        ASSERT_EQ(text.rfind("C ***", 0), 0u) << name;
        const size_t last = text.rfind('\n', text.find_last_not_of(" \r\n"));  // before the end line
        const size_t middle = text.find('\n', text.size() / 2);
        for (const size_t cut : {middle + 1, last + 1}) {
            SCOPED_TRACE(std::string(name) + " cut at byte " + std::to_string(cut));
            TearDown();
            SetUp();
            EXPECT_FALSE(ReadText(text.substr(0, cut))) << Log();
            EXPECT_TRUE(Logged("the file is cut after ")) << Log();
            EXPECT_TRUE(Logged("it opens with the writer's comment block and ends before END DEFINITION or QUIT"))
                << Log();
            EXPECT_EQ(Db_CountRecords(DBT_NODE), 0) << Log();
            EXPECT_EQ(Db_CountRecords(DBT_LOAD_SET), 0) << Log();
            TearDown();
            SetUp();
            const size_t body = text.find("\nC\n") != std::string::npos ? text.find("\nC\n") + 3 : 0;
            ASSERT_GT(body, 0u) << text;
            ReadText(text.substr(body, cut - body));
            EXPECT_FALSE(Logged("the file is cut after ")) << Log();
        }
    }
    // Whole, each reads without a cut named.
    for (const char* name : {"frame_static.txt", "frame_static_solution.txt"}) {
        TearDown();
        SetUp();
        ReadText(Read(Golden(name)));
        EXPECT_FALSE(Logged("the file is cut after ")) << Log();
    }
}

}  // namespace

namespace {

// The lines of a dump that begin with word; element lines without their property, which a
// reader may number anew.
std::string TvlDumpLines(const std::string& text, const std::string& word, bool dropProperty)
{
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line)) {
        if (line.rfind(word, 0) != 0) continue;
        if (!dropProperty) {
            out += line + "\n";
            continue;
        }
        std::istringstream w(line);
        std::string token, kept;
        for (int32_t k = 0; w >> token; ++k)
            if (k != 4 && token.find('=') == std::string::npos) kept += token + " ";
        out += kept + "\n";
    }
    return out;
}

// The built program exports the frame for Tovel 2 and as a Lumbra neutral file through their
// dialogs, and File Import reads each file into an empty model: the nodes come back as they were,
// the Lumbra file keeps every element it holds with its ID and nodes, its load sets and its zero
// displacements as the two constraint sets; the Tovel file gives the same nodes and elements in
// its own numbering.
TEST(TovelLumbraEndToEnd, ProgramFilesImportBothExportsIntoEmptyModels)
{
    TempFolder folder;
    ASSERT_EQ(BuildModelFromText(TOVEL_FRAME, folder.File("frame.mod")), "");
    std::ofstream(folder.File("export.prg"))
        << "{FTM}<@14002><SP><OK>\n<@13002><SP><OK>\nframe.txt<OK>\n<OK>#OPT(PUSH)\n"
           "{FTM}<@14008><SP><OK>\nframe.lbn<OK>#OPT(PUSH)\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(folder.path, {"frame.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the gap and the curved beam are reported
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    const TarkoRun before = RunBuiltProgram(dbtool, folder.path, {"dump", "frame.mod", "--entities"});
    ASSERT_EQ(before.status, 0) << before.err;

    ASSERT_EQ(BuildModelFromText("title \"Back\"\n", folder.File("tovel.mod")), "");
    std::ofstream(folder.File("tovel.prg")) << "{FIM}<@14002><SP><OK>\nframe.txt<OK>\n#OPT(N)\n#OPT(PUSH)\n#OPT(PUSH)\n"
                                               "{FS}\n#ECHO(tovel imported)\n";
    const TarkoRun tovel = RunTarko(folder.path, {"tovel.mod", "-P", "tovel.prg"});
    EXPECT_NE(tovel.out.find("tovel imported"), std::string::npos) << tovel.out << tovel.err;
    EXPECT_NE(tovel.out.find("16 Node(s) Translated."), std::string::npos) << tovel.out;
    const TarkoRun tovelDump = RunBuiltProgram(dbtool, folder.path, {"dump", "tovel.mod", "--entities"});
    EXPECT_EQ(TvlDumpLines(tovelDump.out, "node ", false), TvlDumpLines(before.out, "node ", false));
    EXPECT_NE(tovelDump.out.find("\nelement 11 SOLID Tetra4 "), std::string::npos) << tovelDump.out;

    ASSERT_EQ(BuildModelFromText("title \"Back\"\n", folder.File("lumbra.mod")), "");
    std::ofstream(folder.File("lumbra.prg"))
        << "{FIM}<@14008><SP><OK>\nframe.lbn<OK>\n#OPT(Y)\n#OPT(PUSH)\n#OPT(PUSH)\n"
           "{FS}\n#ECHO(lumbra imported)\n";
    const TarkoRun lumbra = RunTarko(folder.path, {"lumbra.mod", "-P", "lumbra.prg"});
    EXPECT_NE(lumbra.out.find("lumbra imported"), std::string::npos) << lumbra.out << lumbra.err;
    const TarkoRun lumbraDump = RunBuiltProgram(dbtool, folder.path, {"dump", "lumbra.mod", "--entities"});
    EXPECT_EQ(TvlDumpLines(lumbraDump.out, "node ", false), TvlDumpLines(before.out, "node ", false));
    // Every element but the curved beam (3) and the gap (5), which have no packet.
    std::string want = TvlDumpLines(before.out, "element ", true);
    for (const char* gone : {"element 3 CURVED_BEAM Line2 3 18 \n", "element 5 GAP Line2 1 4 \n"}) {
        const size_t at = want.find(gone);
        ASSERT_NE(at, std::string::npos) << want;
        want.erase(at, std::string(gone).size());
    }
    EXPECT_EQ(TvlDumpLines(lumbraDump.out, "element ", true), want);
    EXPECT_EQ(TvlDumpLines(lumbraDump.out, "constraint ", false), TvlDumpLines(before.out, "constraint ", false));
    // The displacement's free X and Y stay free.
    EXPECT_NE(lumbraDump.out.find("\nload 1 displacement 18 - - -0.01\n"), std::string::npos) << lumbraDump.out;
    EXPECT_NE(lumbraDump.out.find("\nload 2 temperature 5 20\n"), std::string::npos) << lumbraDump.out;
}

// A SPRINT file whose name holds ".NEU" is a neutral file of the system: File Import of code 19
// hands it whole to the neutral-file reader, which brings the frame's nodes in.
TEST(TovelLumbraEndToEnd, SprintNeutralFileGoesToTheNeutralReader)
{
    TempFolder folder;
    ASSERT_EQ(BuildModelFromText(TOVEL_FRAME, folder.File("frame.mod")), "");
    std::ofstream(folder.File("export.prg")) << "{FTM}<@14009><SP><OK>\nframe.NEU<OK>\n<OK>\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(folder.path, {"frame.mod", "-P", "export.prg"});
    ASSERT_TRUE(std::ifstream(folder.File("frame.NEU")).good()) << run.out << run.err;
    ASSERT_EQ(BuildModelFromText("title \"Back\"\n", folder.File("back.mod")), "");
    std::ofstream(folder.File("import.prg"))
        << "{FIM}<@14019><SP><OK>\nframe.NEU<OK>\n<OK>\n#OPT(PUSH)\n#OPT(PUSH)\n{FS}\n#ECHO(imported)\n";
    const TarkoRun import = RunTarko(folder.path, {"back.mod", "-P", "import.prg"});
    EXPECT_NE(import.out.find("imported"), std::string::npos) << import.out << import.err;
    // Views are what only the neutral-file reader brings in.
    EXPECT_NE(import.out.find("1 View(s) Translated."), std::string::npos) << import.out;
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", folder.path,
                                          {"dump", "back.mod", "--entities"});
    EXPECT_NE(dump.out.find("\nnode 17 0.125 1.5 -6.25"), std::string::npos) << dump.out << import.out;
}

}  // namespace
