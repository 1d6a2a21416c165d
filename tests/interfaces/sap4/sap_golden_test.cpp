// Whole SAP4 decks of the test frame against committed golden decks (fixed clock): a static deck
// with the base constraint and two load cases, and a modal deck. The golden decks were read card
// by card against the card layouts; sap_deck_judge.py checks the same columns independently.
// Also written in process: enforced displacements as boundary elements, concentrated masses of a
// modal deck, coordinates that have no text in ten columns, loads and constraints on geometry
// (written expanded, the model given back byte for byte) and loads given in a rotated system.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "core/analysis_codes.h"
#include "core/lists/geom_links.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "loads/loads/load_store.h"
#include "tests/interfaces/sap4/sap_deck_fixture.h"

namespace {

using SapGoldenTest = SapDeckTest;

TEST_F(SapGoldenTest, StaticDeckWithTwoLoadCases)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.constraintsOn = 1;
    o.constraintSet = 1;
    o.loadCasesOn = 1;
    SapActiveOptions = &o;
    Sap_AddLoadCase({1, 1, {1, 0, 0, 1}});
    Sap_AddLoadCase({2, 1, {0, 0, 0, 1}});
    Compare(Deck(&o), "frame_static.sap");
}

TEST_F(SapGoldenTest, ModalDeckWithoutCornerOutput)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_MODES);
    o.cornerOutput = 0;
    Compare(Deck(&o), "frame_modes.sap");
}

// An enforced displacement becomes a boundary element with its direction node after the
// orientation node; one on a node that does not exist is reported and counted nowhere.
TEST_F(SapGoldenTest, EnforcedDisplacementsAsBoundaryElements)
{
    LoadRecord l{};
    l.kind = LOAD_DISPLACEMENT;
    l.entity = 3;
    l.dir[2] = 1;
    l.value[2] = -0.01;
    ASSERT_TRUE(Db_Write(5, &l, 2));
    l.entity = 11;  // a gap in the node IDs
    ASSERT_TRUE(Db_Write(6, &l, 2));
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.displacementsOn = 1;
    o.displacementSet = 2;
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("\n   19    5    1    0    0"), std::string::npos) << deck;  // nodes, groups
    EXPECT_NE(deck.find("\n   19    1    1    1    1    1    1        2.        0.       -1.             0.\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("\n    7    1\n        0.        0.        0.        1.\n"
                        "    3   19    0    0    0    1    0    0      0.01        0.        0.\n    0\n"),
              std::string::npos)
        << deck;
}

class SapMasses : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        // A rod with a concentrated mass of 2 (and inertia 0.5 about Z) on its free end.
        return "material 1 E=1000\nproperty 1 ROD 1 1\nproperty 2 MASS 0 0 0 0 0 0 0 0.5 2 0 0 0 2 2\n"
               "node 1 0 0 0\nnode 2 1 0 0\nelement 1 ROD Line2 1 1 2\nelement 2 MASS Point1 2 2\n";
    }
};

// In a modal deck masses are concentrated loads of case 0 on the mass element's node; of a mass
// matrix (on node 1) its diagonal, with a message that the rest is left out.
TEST_F(SapMasses, ModalDeckWritesMassesOnCaseZero)
{
    PropertyRecord p{};
    p.propType = ELEM_MASS_MATRIX;
    const double diagonal[6] = {3, 3, 3, 0.1, 0.2, 0.3};
    for (int32_t k = 0; k < 6; ++k) p.value[7 * k] = diagonal[k];
    p.value[1] = 9.0;  // an off-diagonal term
    ASSERT_TRUE(Db_Write(3, &p));
    ElementRecord e;
    ASSERT_TRUE(Db_Read(2, &e));
    e.elemType = ELEM_MASS_MATRIX;
    e.property = 3;
    e.node[0] = 1;
    ASSERT_TRUE(Db_Write(3, &e));
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_MODES);
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("\n    1    0        3.        3.        3.       0.1       0.2       0.3\n"
                        "    2    0        2.        2.        2.        0.        0.       0.5\n    0\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(Messages().find("Mass Matrix Element 3 not fully supported. Only diagonal terms written."),
              std::string::npos)
        << Messages();
}

// A coordinate without a text in ten columns stops the deck: incomplete, and nothing of it written.
TEST_F(SapGoldenTest, CoordinatesThatDoNotFitLeaveTheDeckIncomplete)
{
    for (double bad : {std::nan(""), 1e30, -std::numeric_limits<double>::infinity()}) {
        NodeRecord n;
        ASSERT_TRUE(Db_Read(5, &n));
        const double keep = n.y;
        n.y = bad;
        ASSERT_TRUE(Db_Write(5, &n));
        SapWriteOptions o;
        Sap_ResetOptions(&o, ATYPE_STATIC);
        const std::string path = dir + "/bad.sap";
        EXPECT_FALSE(Sap_WriteDeckFile(path.c_str(), &o)) << bad;
        const std::string text = Read(path);
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        EXPECT_EQ(text.find("\n    5 "), std::string::npos) << text;  // no card for the node
        n.y = keep;
        ASSERT_TRUE(Db_Write(5, &n));
    }
}

// Every load and constraint record of sets 1 and 2 as bytes, with the node the geometry holds.
std::map<std::pair<int32_t, int32_t>, std::string> SapLoadRecords()
{
    std::map<std::pair<int32_t, int32_t>, std::string> out;
    for (int32_t set : {1, 2})
        for (int32_t type : {DBT_LOAD, DBT_GEOM_LOAD, DBT_CONSTRAINT, DBT_GEOM_CONSTRAINT}) {
            for (int32_t id : Db_Ids(type, set)) {
                std::string bytes(static_cast<size_t>(Db_RecordSize(type)), '\0');
                EXPECT_TRUE(Db_ReadBytes(type, id, bytes.data(), 0, set));
                out[{type * 10 + set, id}] = bytes;
            }
        }
    std::string node(static_cast<size_t>(Db_RecordSize(DBT_NODE)), '\0');
    EXPECT_TRUE(Db_ReadBytes(DBT_NODE, 17, node.data(), 0));
    out[{DBT_NODE, 17}] = node;
    return out;
}

class SapGeometryLoads : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        return std::string(SAP_FRAME) + "point 1 0.125 1.5 -6.25\ncsys 3 rect 0 0 0 0 0 90\n";
    }
    void TearDown() override
    {
        IdList_ResetGeomLinks();
        SapDeckTest::TearDown();
    }
    // A static deck with the forces of load set 2 as its one load case, the options as set says.
    std::string CaseDeck(SapWriteOptions* o, void (*set)(SapWriteOptions*))
    {
        Sap_ResetOptions(o, ATYPE_STATIC);
        o->loadCasesOn = 1;
        set(o);
        SapActiveOptions = o;
        Sap_AddLoadCase({2, 1, {0, 0, 0, 0}});
        return Deck(o);
    }
};

// A force on a point (load set 2) and a pinned point (constraint set 1), the point meshed with
// node 17: the deck has the force on node 17 and its translations fixed; afterwards every load and
// constraint record is as it was.
TEST_F(SapGeometryLoads, WrittenExpandedAndTheModelGivenBack)
{
    ASSERT_TRUE(IdList_AddGeomLink(DBT_POINT, 1, 17));
    GeometryLoadRecord g{};
    g.load.kind = LOAD_POINT_FORCE;
    g.load.entity = 1;
    g.load.dir[2] = 1;
    g.load.value[2] = 7.0;
    g.dirVector[2] = 1.0;
    g.idVariable[0] = 'i';
    ASSERT_TRUE(Load_StoreGeometric(2, -1, &g, false));
    GeometryConstraintRecord c{};
    c.dof[0] = c.dof[1] = c.dof[2] = 1;
    c.entity = 1;
    c.entityType = DBT_POINT;
    ASSERT_TRUE(Db_Write(1, &c, 1));
    const auto before = SapLoadRecords();

    SapWriteOptions o;
    const std::string deck = CaseDeck(&o, [](SapWriteOptions* w) {
        w->constraintsOn = 1;
        w->constraintSet = 1;
    });
    EXPECT_NE(deck.find("\n   17    1    1    1                    0.125       1.5     -6.25               \n"),
              std::string::npos)
        << deck;
    EXPECT_NE(deck.find("\n   17    1        0.        0.        7.        0.        0.        0.\n"),
              std::string::npos)
        << deck;
    EXPECT_EQ(before, SapLoadRecords()) << "the expansion was not removed after the write";

    // A deck that cannot be opened gives the model back as well.
    SapActiveOptions = &o;
    EXPECT_FALSE(Sap_WriteDeckFile((dir + "/no/such/folder/deck.sap").c_str(), &o));
    EXPECT_EQ(before, SapLoadRecords());
}

// A force and an enforced displacement given along X of a system turned 90 degrees about Z act
// along global Y; a force on a node that does not exist is reported and written nowhere.
TEST_F(SapGeometryLoads, LoadsInARotatedSystemAreTurnedIntoGlobal)
{
    LoadRecord l{};
    l.kind = LOAD_FORCE;
    l.entity = 3;
    l.csys = 3;
    l.dir[0] = 1;
    l.value[1] = 10.0;  // along x of system 3, which is global Y: the record holds global components
    ASSERT_TRUE(Db_Write(9, &l, 2));
    l.entity = 11;  // a gap in the node IDs
    ASSERT_TRUE(Db_Write(10, &l, 2));
    l.kind = LOAD_DISPLACEMENT;
    l.entity = 3;
    l.value[1] = 0.01;
    ASSERT_TRUE(Db_Write(11, &l, 2));
    SapWriteOptions o;
    const std::string deck = CaseDeck(&o, [](SapWriteOptions* w) {
        w->displacementsOn = 1;
        w->displacementSet = 2;
    });
    EXPECT_NE(deck.find("\n    3    1        0.       10.        0.        0.        0.        0.\n"),
              std::string::npos)
        << deck;
    EXPECT_EQ(deck.find("\n   11    1        "), std::string::npos) << deck;
    // The direction node of the enforced displacement: node 3 plus the global unit direction.
    EXPECT_NE(deck.find("\n   19    1    1    1    1    1    1        2.        1.        0.             0.\n"),
              std::string::npos)
        << deck;
    EXPECT_NE(Messages().find("Load 10 refers to Node 11, which does not exist. Load not written."), std::string::npos)
        << Messages();
}

class SapPanelGolden : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        // Two plates (a quadrilateral and a triangle) and a membrane beside them; load set 1 heats
        // the nodes.
        return "material 1 E=70000 nu=0.33 rho=2.7e-09 alpha=2.3e-05 title=\"Alloy\"\n"
               "property 1 PLATE 1 0.25\nproperty 2 MEMBRANE 1 0.1\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 2 0 0\nnode 6 2 1 0\n"
               "node 7 3 0 0\nnode 8 3 1 0\n"
               "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Tria3 1 2 5 6\n"
               "element 3 MEMBRANE Quad4 2 5 7 8 6\n"
               "loadset 1 title=\"Panel\"\n"
               "load 1 temperature 1 10\nload 1 temperature 2 20\nload 1 temperature 3 30\n"
               "load 1 temperature 4 40\nload 1 temperature 5 50\nload 1 temperature 6 60\n";
    }
};

// Face pressures on both plates (one on the bottom face, written with its sign turned), node
// temperatures, the plates' mean temperatures, pressures under A and temperatures under D.
TEST_F(SapPanelGolden, PlatesAndMembraneWithPressuresAndTemperatures)
{
    LoadRecord l{};
    l.kind = LOAD_PRESSURE;
    l.entity = 1;
    l.dir[0] = 1;
    l.value[0] = 0.5;
    ASSERT_TRUE(Db_Write(10, &l, 1));
    l.entity = 2;
    l.dir[0] = 2;
    l.value[0] = 0.25;
    ASSERT_TRUE(Db_Write(11, &l, 1));
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    o.pressureOn = 1;
    o.pressureSet = 1;
    o.temperatureOn = 1;
    o.temperatureSet = 1;
    o.elementTemperaturesOn = 1;
    for (int32_t k = SAP_KIND_ACCEL_X; k <= SAP_KIND_ACCEL_Z; ++k) o.letters[k] = 0;
    o.letters[SAP_KIND_PRESSURE] = 1;
    o.letters[SAP_KIND_TEMPERATURE] = 4;
    Compare(Deck(&o), "panel_static.sap");
}

class SapBlockGolden : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        // A brick, a wedge and a tetrahedron side by side.
        return "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\nproperty 1 SOLID 1\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
               "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
               "node 9 2 0 0\nnode 10 3 0 0\nnode 11 2 1 0\nnode 12 2 0 1\nnode 13 3 0 1\nnode 14 2 1 1\n"
               "node 15 4 0 0\nnode 16 5 0 0\nnode 17 4 1 0\nnode 18 4 0 1\n"
               "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
               "element 2 SOLID Wedge6 1 9 10 11 12 13 14\n"
               "element 3 SOLID Tetra4 1 15 16 17 18\n"
               "loadset 1 title=\"Faces\"\n";
    }
    std::string Write(bool brickAsSolid)
    {
        LoadRecord l{};
        l.kind = LOAD_PRESSURE;
        l.entity = 1;
        l.dir[0] = 6;  // the brick's top
        l.value[0] = 2.0;
        EXPECT_TRUE(Db_Write(10, &l, 1));
        l.entity = 2;
        l.dir[0] = 3;  // a side of the wedge
        l.value[0] = 1.5;
        EXPECT_TRUE(Db_Write(11, &l, 1));
        SapWriteOptions o;
        Sap_ResetOptions(&o, ATYPE_STATIC);
        o.brickAsSolid = brickAsSolid ? 1 : 0;
        o.pressureOn = 1;
        o.pressureSet = 1;
        for (int32_t k = SAP_KIND_ACCEL_X; k <= SAP_KIND_ACCEL_Z; ++k) o.letters[k] = 0;
        o.letters[SAP_KIND_PRESSURE] = 1;
        o.pressureNumbers[0] = 1;
        o.pressureNumberCount = 1;
        return Deck(&o);
    }
};

// With the tetrahedron every solid is of the general group (type 8); without it, and asked for,
// the brick and the wedge form an eight-node group (type 5) with its own face numbers.
TEST_F(SapBlockGolden, GeneralAndEightNodeSolidGroups)
{
    Compare(Write(false), "block_solid8.sap");
    ASSERT_TRUE(Db_Delete(DBT_ELEMENT, 3));
    Compare(Write(true), "block_brick5.sap");
}

// A material that is not isotropic: in the general solid group it is said to become orthotropic,
// and an element whose property aligns the material axes to it is said to get global axes; the
// plate group says its material axes are not supported.
TEST_F(SapBlockGolden, NonIsotropicMaterialsAreReported)
{
    MaterialRecord m;
    ASSERT_TRUE(Db_Read(1, &m));
    m.matlType = MATL_ANISO_3D;
    ASSERT_TRUE(Db_Write(1, &m));
    PropertyRecord p;
    ASSERT_TRUE(Db_Read(1, &p));
    p.optionA = 1;  // material axes aligned to the element
    ASSERT_TRUE(Db_Write(1, &p));
    Write(false);
    const std::string said = Messages();
    EXPECT_NE(said.find("Material 1 converted to 3D Orthotropic."), std::string::npos) << said;
    for (const char* element : {"Element 1.", "Element 2.", "Element 3."})
        EXPECT_NE(said.find(std::string("Nonisotropic Material Translated in Global Coordinates for ") + element),
                  std::string::npos)
            << said;
}

TEST_F(SapPanelGolden, NonIsotropicPlateMaterialIsReported)
{
    MaterialRecord m;
    ASSERT_TRUE(Db_Read(1, &m));
    m.matlType = MATL_ORTHO_2D;
    ASSERT_TRUE(Db_Write(1, &m));
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    Deck(&o);
    EXPECT_NE(Messages().find("NonIsotropic Material 1 used for Type 6 Elements."), std::string::npos) << Messages();
}

class SapParabolicTetra : public SapDeckTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1000 nu=0.3\nproperty 1 SOLID 1\n"
               "node 1 0 0 0\nnode 2 2 0 0\nnode 3 0 2 0\nnode 4 0 0 2\nnode 5 1 0 0\nnode 6 1 1 0\n"
               "node 7 0 1 0\nnode 8 0 0 1\nnode 9 1 0 1\nnode 10 0 1 1\n"
               "node 11 3 0 0\nnode 12 4 0 0\nnode 13 3 1 0\nnode 14 3 0 1\n"
               "element 1 SOLID Tetra10 1 1 2 3 4 5 6 7 8 9 10\nelement 2 SOLID Tetra4 1 11 12 13 14\n";
    }
};

// A ten-node tetrahedron in the general solid group: the node count on its card is its corners
// (the apex written four times, the third corner twice: 8), its six edge nodes and the one written
// twice, 15; the nodes in the group's order. The four-node tetrahedron after it is a group of its
// own, of eight-node elements.
TEST_F(SapParabolicTetra, NodeCountAndOrder)
{
    SapWriteOptions o;
    Sap_ResetOptions(&o, ATYPE_STATIC);
    const std::string deck = Deck(&o);
    EXPECT_NE(deck.find("\n   14    2    1    0    0"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    8    1    1    1    0    0   20    3    3    3\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    8    1    1    1    0    0    8    3    3    3\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("\n    1   15   15    1    0    3        0.    0    0    0    0 0 0 0 0\n"
                        "    4    4    4    4    1    2    3    3    0    0    0    0    5    6    0    7\n"
                        "    8    9   10   10\n"),
              std::string::npos)
        << deck;
}

}  // namespace
