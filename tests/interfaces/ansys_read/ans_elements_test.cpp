// Element types, real constants, properties and elements: the type table, property values and
// their reuse, topologies from node patterns, orientations, blocks and EMORE.
#include <sstream>

#include "entities/elements/elem_formulation.h"
#include "tests/interfaces/ansys_read/ans_fixture.h"

namespace {
// A row's place in the table, counted from 1, serves as its ITYPE, its real constant set and its
// element ID, so the checks find the row's results by place.
struct TypeCase {
    const char* et;      // the ET line's fields after ITYPE
    const char* keyopt;  // KEYOPT lines for the ITYPE ("" none), with %d for ITYPE
    int32_t revision;
    int32_t type;         // expected model type, -1 skipped
    int32_t formulation;  // expected element formulation word (-1: not checked)
};
}  // namespace

// Every listed element number with the KEYOPTs that choose its model type; each type gets one
// element of eight distinct nodes (planar types use the first four).
TEST_F(AnsReadTest, ElementTypeTable)
{
    // In et the fields after the name are KEYOPT(1), (2), (3) and so on: PLANE182,1,,1 sets
    // KEYOPT(1) and KEYOPT(3). Two SHELL63 rows set theirs by a separate KEYOPT line instead.
    // SHELL53 stands twice, since revision 4 translates it and revision 5 skips it.
    const TypeCase cases[] = {
        {"PLANE2", "", 5, ELEM_PLANE_STRAIN_PARABOLIC, -1},
        {"PLANE2,,,1", "", 5, ELEM_AXISYMMETRIC_PARABOLIC, -1},
        {"PLANE2,,,3", "", 5, ELEM_MEMBRANE_PARABOLIC, -1},
        {"BEAM4", "", 5, ELEM_BAR, -1},
        {"LINK8", "", 5, ELEM_ROD, -1},
        {"COMBIN14,,3", "", 5, ELEM_DOF_SPRING, -1},
        {"COMBIN14", "", 5, ELEM_SPRING, -1},
        {"COMBIN14,,7", "", 5, -1, -1},
        {"COMBIN14,,,2", "", 5, -1, -1},
        {"PIPE16", "", 5, ELEM_TUBE, -1},
        {"PIPE18", "", 5, ELEM_CURVED_TUBE, -1},
        {"MASS21", "", 5, ELEM_MASS, -1},
        {"MATRIX27,,,2", "", 5, ELEM_MASS_MATRIX, -1},
        {"MATRIX27,,,4", "", 5, ELEM_STIFFNESS_MATRIX, -1},
        {"MATRIX27", "", 5, -1, -1},
        {"SHELL28", "", 5, ELEM_SHEAR, -1},
        {"LINK33", "", 5, ELEM_BAR, -1},
        {"SHELL41", "", 5, ELEM_MEMBRANE, -1},
        {"PLANE42", "", 5, ELEM_PLANE_STRAIN, 0x400000},
        {"PLANE42,,,1", "", 5, ELEM_AXISYMMETRIC, -1},
        {"PLANE42,,,3", "", 5, ELEM_PLANE_STRAIN, 0x400000},
        {"PLANE42,,,4", "", 5, ELEM_MEMBRANE, -1},
        {"SHELL43", "", 5, ELEM_PLATE, -1},
        {"BEAM44", "", 5, ELEM_BEAM, -1},
        {"SOLID45", "", 5, ELEM_SOLID, -1},
        {"CONTAC52", "", 5, ELEM_GAP, -1},
        {"SHELL53", "", 4, ELEM_LAMINATE, -1},
        {"SHELL53", "", 5, -1, -1},
        {"PLANE55", "", 5, ELEM_PLANE_STRAIN, -1},
        {"PLANE55,,,1", "", 5, ELEM_AXISYMMETRIC, -1},
        {"PLANE55,,,2", "", 5, -1, -1},
        {"HYPER56,,,1", "", 5, ELEM_AXISYMMETRIC, -1},
        {"HYPER56", "", 5, ELEM_PLANE_STRAIN, -1},
        {"SHELL57", "", 5, ELEM_PLATE, -1},
        {"HYPER58", "", 5, ELEM_SOLID, 0x100000},
        {"SHELL63", "KEYOPT,%d,1,1\n", 5, ELEM_MEMBRANE, -1},
        {"SHELL63", "KEYOPT,%d,1,2\n", 5, ELEM_BENDING_PLATE, -1},
        {"SHELL63", "", 5, ELEM_PLATE, -1},
        {"SOLID70", "", 5, ELEM_SOLID, -1},
        {"SOLID72", "", 5, ELEM_SOLID, -1},
        {"SOLID73", "", 5, ELEM_SOLID, 0x80000},
        {"HYPER74,,,1", "", 5, ELEM_AXISYMMETRIC_PARABOLIC, -1},
        {"HYPER74", "", 5, ELEM_PLANE_STRAIN_PARABOLIC, -1},
        {"PLANE77", "", 5, ELEM_PLANE_STRAIN_PARABOLIC, -1},
        {"PLANE77,,,1", "", 5, ELEM_AXISYMMETRIC_PARABOLIC, -1},
        {"PLANE77,,,2", "", 5, -1, -1},
        {"PLANE82", "", 5, ELEM_PLANE_STRAIN_PARABOLIC, -1},
        {"PLANE82,,,1", "", 5, ELEM_AXISYMMETRIC_PARABOLIC, -1},
        {"PLANE82,,,5", "", 5, ELEM_MEMBRANE_PARABOLIC, -1},
        {"SOLID87", "", 5, ELEM_SOLID_PARABOLIC, -1},
        {"SOLID90", "", 5, ELEM_SOLID_PARABOLIC, -1},
        {"SHELL91", "", 5, ELEM_LAMINATE_PARABOLIC, -1},
        {"SOLID92", "", 5, ELEM_SOLID_PARABOLIC, -1},
        {"SHELL93", "", 5, ELEM_PLATE_PARABOLIC, -1},
        {"SOLID95", "", 5, ELEM_SOLID_PARABOLIC, -1},
        {"SHELL99", "", 5, ELEM_LAMINATE_PARABOLIC, -1},
        {"VISCO106", "", 5, ELEM_PLANE_STRAIN, 0x140000},
        {"VISCO107", "", 5, ELEM_SOLID, 0x140000},
        {"VISCO108", "", 5, ELEM_PLANE_STRAIN_PARABOLIC, -1},
        {"HYPER158", "", 5, ELEM_SOLID_PARABOLIC, 0x100000},
        {"SHELL181", "", 5, ELEM_PLATE, 0x20000},
        {"SHELL181,,,1", "", 5, ELEM_PLATE, 0x10000},
        {"PLANE182", "", 5, ELEM_PLANE_STRAIN, 0x410000},
        {"PLANE182,1", "", 5, ELEM_PLANE_STRAIN, 0x420000},
        {"PLANE182,,,1", "", 5, ELEM_AXISYMMETRIC, 0x10000},
        {"PLANE182,1,,1", "", 5, ELEM_AXISYMMETRIC, 0x20000},
        {"PLANE182,,,2", "", 5, ELEM_PLANE_STRAIN, 0x10000},
        {"PLANE183,,,1", "", 5, ELEM_AXISYMMETRIC_PARABOLIC, -1},
        {"SOLID185", "", 5, ELEM_SOLID, 0x10000},
        {"SOLID185,,1", "", 5, ELEM_SOLID, 0x20000},
        {"SOLID186", "", 5, ELEM_SOLID_PARABOLIC, -1},
        {"SOLID187", "", 5, ELEM_SOLID_PARABOLIC, -1},
        {"SOLID999", "", 5, -1, -1},
        {"BEAM188", "", 5, -1, -1},
    };
    // A fresh model and a reset reader for each revision keep the element IDs and the skipped
    // count of one pass out of the other.
    for (int32_t rev : {4, 5}) {
        CloseScratchModel();
        OpenScratchModel("ansread", 8000);
        Ans_ReadModelReset();
        std::ostringstream deck;
        deck << CubeNodes() << "N,9,0.5,0,0\nN,10,1,0.5,0\nN,11,0.5,1,0\nN,12,0,0.5,0\n";
        int32_t itype = 0;
        for (const TypeCase& c : cases) {
            // Counted before the revision test, here and in the checking loop, so a row has the
            // same number in both.
            ++itype;
            if (c.revision != rev) continue;
            deck << "ET," << itype << "," << c.et << "\n";
            char keyopt[80];
            // The row's text is itself the format: %d takes the ITYPE, and an empty text ignores
            // the extra argument and yields an empty string.
            std::snprintf(keyopt, sizeof keyopt, c.keyopt, itype);
            // A real constant set per row gives each element a property of its own, so the
            // property type checked below belongs to this row alone.
            deck << keyopt << "TYPE," << itype << "\nREAL," << itype << "\nEN," << itype << ",1,2,3,4,5,6,7,8\n";
        }
        ReadDeck(deck.str(), rev);
        itype = 0;
        int32_t skipped = 0;
        for (const TypeCase& c : cases) {
            ++itype;
            if (c.revision != rev) continue;
            if (c.type < 0) {
                ++skipped;
                EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, itype)) << c.et;
                EXPECT_TRUE(Printed("Type " + std::to_string(itype) + " references an unsupported element type"))
                    << c.et;
                continue;
            }
            const ElementRecord e = Element(itype);
            EXPECT_EQ(e.elemType, c.type) << c.et << " " << c.keyopt;
            if (c.formulation >= 0 && e.elemType != ELEM_PLANE_STRAIN_PARABOLIC)
                EXPECT_EQ(e.formulation, c.formulation) << c.et;
            EXPECT_EQ(Property(e.property).propType, c.type) << c.et;
        }
        EXPECT_EQ(Ans_ReadModelSkippedElements(), skipped);
        if (skipped > 0)
            EXPECT_TRUE(
                Printed(std::to_string(skipped) + " Element(s) of unsupported types or with missing nodes skipped."));
    }
}

TEST_F(AnsReadTest, KeyoptsTheTableDoesNotKeepAreSkipped)
{
    // Type 9 is not defined by any ET line. KEYOPT(7) of BEAM44 is refused in this revision 4
    // deck, although ReleasesOfBeam44 reads it for end releases in the default revision.
    ReadDeck(std::string(CubeNodes()) + "ET,5,BEAM44\nKEYOPT,5,7,1\nET,6,PLANE182,1\nKEYOPT,6,2,1\nKEYOPT,9,1,1\n"
                                        "TYPE,6\nEN,1,1,2,3,4\n",
             4);
    EXPECT_TRUE(Printed("Skipping KEYOPT,5,7,1"));
    EXPECT_TRUE(Printed("Skipping KEYOPT,6,2,1"));
    EXPECT_TRUE(Printed("Skipping KEYOPT,9,1,1"));
    // This is the word the type table above expects for PLANE182 with KEYOPT(1) = 1; the refused
    // KEYOPT(2) must not alter it.
    EXPECT_EQ(Element(1).formulation, 0x420000);  // KEYOPT(1) kept
}

TEST_F(AnsReadTest, RealConstantsAcrossRmoreAndRmodif)
{
    // BEAM4: constant 1 is the area and constant 12 the nonstructural mass; R follows the element.
    ReadDeck(std::string(CubeNodes()) +
             "ET,1,BEAM4\nREAL,3\nE,1,2\n"
             "R,3,1.5,2,3,,,,\nRMORE,,8,,,,2.0\nR,4,1.5,2,3\nRMORE,,8,,,,2.0\nRMODIF,4,12,5.0\nREAL,4\nE,1,5\n");
    // R holds constants 1 to 6 and each RMORE the next six, empty fields included: in
    // RMORE,,8,,,,2.0 the 8 is constant 8 and the 2.0 constant 12. Element 1 is read before R,3,
    // so its property cannot be final until the real constants are known.
    const PropertyRecord p3 = Property(Element(1).property), p4 = Property(Element(2).property);
    EXPECT_EQ(p3.value[0], 1.5);
    EXPECT_EQ(p3.value[7], 2.0);
    EXPECT_EQ(p3.value[4], 8.0);  // constant 8: the torsion constant
    EXPECT_EQ(p3.value[5], 0.0);  // constant 9 is 0: no shear factor
    EXPECT_EQ(p4.value[7], 5.0);
    EXPECT_EQ(p4.value[0], 1.5);
    EXPECT_EQ(Element(1).property, 3);
    EXPECT_EQ(Element(2).property, 4);
}

TEST_F(AnsReadTest, ZeroTorsionTakesTheSumOfTheInertias)
{
    // The constants are area 2.0, inertias 3.0 and 4.0 and thicknesses 0.5 and 0.25. No torsion
    // constant is given, so 3.0 + 4.0 = 7.0 is used and the change is reported.
    ReadDeck(std::string(CubeNodes()) + "ET,1,BEAM4\nR,1,2.0,3.0,4.0,0.5,0.25\nE,1,2\n");
    const PropertyRecord p = Property(1);
    EXPECT_EQ(p.value[4], 7.0);
    EXPECT_TRUE(Printed("Torsional Inertia is Zero for Property 1. Converting to ANSYS default IY+IZ."));
    EXPECT_EQ(p.value[8], 0.25);  // first recovery point: half the thicknesses
    EXPECT_EQ(p.value[9], 0.125);
}

TEST_F(AnsReadTest, ShellCornerThicknesses)
{
    ReadDeck(std::string(CubeNodes()) + "ET,1,SHELL63\nR,1,0.1,0.1,0.1,0.1\nR,2,0.1,0.2,0.3,0.4\nE,1,2,3,4\n"
                                        "REAL,2\nE,5,6,7,8\n");
    const PropertyRecord p1 = Property(1), p2 = Property(2);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(p1.value[k], 0.1) << k;
    EXPECT_EQ(p2.value[3], 0.4);
    // The stress recovery distances are half the thickness to either side: 0.1 / 2 = 0.05.
    EXPECT_EQ(p1.value[8], -0.05);
    EXPECT_EQ(p1.value[9], 0.05);
}

// A property the model held before the read is kept; the set's properties take free IDs.
TEST_F(AnsReadTest, AnExistingPropertyIsNeverDeleted)
{
    // The record is stored before the deck is read, with a type and a value the deck does not give
    // to set 3, so an overwrite would show.
    PropertyRecord mine{};
    mine.propType = ELEM_ROD;
    mine.value[0] = 42.0;
    ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 3, &mine));
    // REAL,3 would otherwise give property 3. Set 1 is defined but used by no element, so number 1
    // is free in the model and yet stays reserved for that set.
    ReadDeck(std::string(CubeNodes()) + "ET,1,SHELL63\nR,3,0.5\nR,1,0.2\nREAL,3\nE,1,2,3,4\n");
    EXPECT_EQ(Property(3).value[0], 42.0);
    EXPECT_EQ(Property(3).propType, ELEM_ROD);
    EXPECT_TRUE(Printed("Property 3 exists and is kept: real constant set 3 gives its properties free IDs."));
    const int32_t pid = Element(1).property;
    EXPECT_NE(pid, 3);
    EXPECT_NE(pid, 1);  // a real constant set's number is not taken either
    EXPECT_EQ(Property(pid).value[0], 0.5);
    EXPECT_FALSE(Printed("Deleting"));
}

TEST_F(AnsReadTest, PropertiesAreSharedAndSplitByAttributes)
{
    // Elements 1 and 2 agree in type, real constants and material and so share a property. MAT,2
    // alone forces a new one, because the material is stored in the property.
    ReadDeck(std::string(CubeNodes()) + "ET,1,SHELL63\nR,1,0.1\nEX,1,1\nEX,2,1\n"
                                        "E,1,2,3,4\nE,5,6,7,8\nMAT,2\nE,1,2,6,5\nMAT,1\nE,2,3,7,6\n");
    EXPECT_EQ(Element(1).property, 1);
    EXPECT_EQ(Element(2).property, 1);
    const int32_t second = Element(3).property;
    EXPECT_NE(second, 1);
    EXPECT_EQ(Property(second).material, 2);
    // The last property (material 2) does not fit again: a third is built for material 1.
    const PropertyRecord fourth = Property(Element(4).property);
    EXPECT_EQ(fourth.material, 1);
    EXPECT_EQ(fourth.propType, ELEM_PLATE);
    EXPECT_TRUE(Printed(std::to_string(Count(DBT_PROPERTY)) + " Property(s) Translated."));
}

TEST_F(AnsReadTest, TopologiesFromNodePatterns)
{
    // Repeated nodes tell the shape: 3,3 in the third and fourth places makes a triangle, 3,3 with
    // 5,5,5,5 a tetrahedron and 3,3 with 7,7 a wedge. NUMSTR,ELEM,100 makes the next E line
    // element 101, not 100.
    ReadDeck(
        std::string(CubeNodes()) +
        "ET,1,SHELL63\nET,2,SOLID45\n"
        "E,1,2,3,3\nTYPE,2\nE,1,2,3,3,5,5,5,5\nE,1,2,3,3,5,6,7,7\nE,1,2,3,4,5,6,7,8\nNUMSTR,ELEM,100\nE,1,2,3,4,5,6,7,8\n");
    const ElementRecord tria = Element(1), tet = Element(2), wedge = Element(3), brick = Element(4);
    EXPECT_EQ(tria.topology, TOPO_TRIA3);
    EXPECT_EQ(tria.node[2], 3);
    EXPECT_EQ(tria.node[3], 0);
    EXPECT_EQ(tet.topology, TOPO_TETRA4);
    // The apex goes to slot 5 and slot 4 stays 0, as the tetrahedron keeps the corner places of
    // the brick; code that reads the first four slots as its corners would miss the apex.
    const int32_t tetNodes[8] = {1, 2, 3, 0, 5, 0, 0, 0};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(tet.node[i], tetNodes[i]) << i;
    EXPECT_EQ(wedge.topology, TOPO_WEDGE6);
    const int32_t wedgeNodes[8] = {1, 2, 3, 0, 5, 6, 7, 0};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(wedge.node[i], wedgeNodes[i]) << i;
    EXPECT_EQ(brick.topology, TOPO_BRICK8);
    EXPECT_TRUE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 101));
    EXPECT_EQ(Count(DBT_ELEMENT), 5);
}

TEST_F(AnsReadTest, BeamOrientations)
{
    // REAL,1 comes back before the beam with a K node, so that THETA of set 2, its sixth constant,
    // has no part in that case. The last beam is a BEAM44 without a K node and is reported.
    ReadDeck("N,1,0,0,0\nN,2,0,0,1\nN,3,1,0,0\nN,4,0,1,0\nET,1,BEAM4\nET,2,BEAM44\nR,1,1,1,1\n"
             "E,1,2\nE,1,3\nR,2,1,1,1,0,0,90\nREAL,2\nE,1,3\nREAL,1\nE,1,3,4\nTYPE,2\nE,1,3\n",
             4);
    auto expectOrient = [&](int32_t id, double x, double y, double z) {
        const ElementRecord e = Element(id);
        EXPECT_NEAR(e.orient[0], x, 1e-12) << id;
        EXPECT_NEAR(e.orient[1], y, 1e-12) << id;
        EXPECT_NEAR(e.orient[2], z, 1e-12) << id;
    };
    expectOrient(1, 1, 0, 0);   // along Z
    expectOrient(2, 0, 1, 0);   // along X
    // Turning the default +Y by 90 degrees about the X axis gives +Z.
    expectOrient(3, 0, 0, 1);   // along X, THETA 90
    expectOrient(4, 0, 0, -1);  // K node on Y: (K - I) x axis
    EXPECT_TRUE(Printed("Element 5 has no Orientation."));
}

TEST_F(AnsReadTest, ElementsNamingMissingNodesOrTypesAreSkippedAndCounted)
{
    // A skipped element still uses up its ID, so the good one at the end is element 3. EMORE after
    // a skipped element is dropped with it, since there is no element left to complete, and does
    // not add to the count of skipped elements.
    ReadDeck(std::string(CubeNodes()) + "ET,1,SHELL63\nE,1,2,3,44\nTYPE,7\nE,1,2,3,4\nEMORE,9,10\nTYPE,1\nE,1,2,3,4\n");
    EXPECT_TRUE(Printed("Element 1 skipped: Node 44 does not exist."));
    EXPECT_TRUE(Printed("Type 7 references an unsupported element type"));
    EXPECT_TRUE(Printed("Skipping EMORE,9,10"));
    EXPECT_EQ(Count(DBT_ELEMENT), 1);
    EXPECT_TRUE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 3));
    EXPECT_EQ(Ans_ReadModelSkippedElements(), 2);
}

TEST_F(AnsReadTest, ElementBlocksAndEmore)
{
    // Twenty-node bricks: an EBLOCK line in (19i9) columns and an E line completed by EMORE give
    // the same nodes (the vertical midside nodes before the upper ones).
    std::ostringstream deck;
    const double xyz[20][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2},
                               {0, 2, 2}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {1, 0, 2}, {2, 1, 2},
                               {1, 2, 2}, {0, 1, 2}, {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
    for (int32_t i = 0; i < 20; ++i)
        deck << "N," << i + 1 << "," << xyz[i][0] << "," << xyz[i][1] << "," << xyz[i][2] << "\n";
    deck << "ET,1,SOLID95\nEBLOCK,19,SOLID\n(19i9)\n";
    char line[400];
    // Of the eleven leading fields the ninth is the node count, 20, and the eleventh the element
    // ID, 7. They leave room for 19 - 11 = 8 nodes on the first line; the other twelve go on the
    // next.
    std::snprintf(line, sizeof line, "%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d%9d", 1, 1, 1, 1, 0, 0, 0, 0, 20, 0, 7);
    deck << line;
    for (int32_t i = 1; i <= 8; ++i) deck << std::string(8, ' ') << i;
    deck << "\n";
    for (int32_t i = 9; i <= 20; ++i) deck << std::string(i < 10 ? 8 : 7, ' ') << i;
    deck << "\n       -1\nEN,8,1,2,3,4,5,6,7,8\nEMORE,9,10,11,12,13,14,15,16\nEMORE,17,18,19,20\nEBLOCK,20\n";
    ReadDeck(deck.str());
    const ElementRecord a = Element(7), b = Element(8);
    EXPECT_EQ(a.topology, TOPO_BRICK20);
    EXPECT_EQ(b.topology, TOPO_BRICK20);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(a.node[i], b.node[i]) << i;
    // The model puts the vertical midside nodes in slots 13 to 16 and the upper ones in 17 to 20,
    // so these two groups of four change places against the ANSYS order.
    EXPECT_EQ(a.node[12], 17);  // slot 13: vertical midside over node 1
    EXPECT_EQ(a.node[16], 13);  // slot 17: upper midside
    EXPECT_FALSE(Printed("Bad Geometry"));
}

TEST_F(AnsReadTest, ReleasesOfBeam44)
{
    ReadDeck("N,1\nN,2,1\nET,1,BEAM44\nKEYOPT,1,7,110\nKEYOPT,1,8,1\nR,1,1,1,1,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0\n"
             "RMORE\nRMORE\nRMORE\nRMORE,,,,,,\nRMORE,,,,,,\nRMORE,,,,,,\nRMORE,,,,,,\nRMORE,,,,45\nE,1,2\n");
    const ElementRecord e = Element(1);
    // The last three digits of each KEYOPT release the rotations in order: 110 gives 1, 1, 0 at
    // end A, and 1 reads as 001 and frees the last rotation at end B.
    const uint8_t a[6] = {0, 0, 0, 1, 1, 0}, b[6] = {0, 0, 0, 0, 0, 1};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(e.releaseA[i] != 0, a[i] != 0) << i;
        EXPECT_EQ(e.releaseB[i] != 0, b[i] != 0) << i;
    }
}
