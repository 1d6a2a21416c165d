// Orientations and sections of the ABAQUS deck: shared and new planar orientations, offsets,
// beam, tube, elbow and spring orientations, one golden text per section keyword, corner
// thicknesses, and the orientation store running full.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/records/contact_record.h"
#include "core/records/csys_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/abaqus/abq_fixture.h"

namespace {

// Plates on a unit grid in the XY plane, beams, tubes and springs along its edges, one element of
// each other kind; every property's values are set by the tests that read them.
class AbqOrientSectionTest : public AbqDeckTest {
protected:
    std::string ModelText() override
    {
        std::string t = "material 1 E=200000 nu=0.25 rho=7.5e-9 alpha=1.2e-5 title=\"Steel\"\n"
                        "material 2 E=70000 nu=0.3 title=\"Ply\"\n"
                        "csys 12 rect 0 0 0 0 0 90\n"
                        "property 1 PLATE 1 0.5\nproperty 2 BEAM 1 2 0.3 0.4 0 0.5\nproperty 3 TUBE 1 2 1.6\n"
                        "property 4 CURVED_TUBE 1 2 1.6\nproperty 5 DOF_SPRING 0 1000\nproperty 6 ROD 1 3 0 0 0 0.1\n"
                        "property 7 SOLID 1\nproperty 8 LAMINATE 1\nproperty 9 MASS 0\nproperty 10 MEMBRANE 1 0.2\n"
                        "property 11 GAP 0 0.01 0 0 0 0.3 0 0 0 0 2\nproperty 12 SPRING 0 0 7.5\n"
                        "property 13 PLATE 1 1 1 2 0\nproperty 14 PLATE 1 1\n";
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 4; ++i)
                t += "node " + std::to_string(1 + i + 4 * j) + " " + std::to_string(i) + " " + std::to_string(j) +
                     " 0\n";
        t += "node 13 0 0 5\nnode 14 0 0 6\nnode 15 0 0 1\nnode 16 1 0 1\nnode 17 1 1 1\nnode 18 0 1 1\n";
        t += "element 1 PLATE Quad4 1 1 2 6 5\nelement 2 PLATE Quad4 1 2 3 7 6\nelement 3 PLATE Quad4 1 3 4 8 7\n"
             "element 4 PLATE Quad4 1 5 6 10 9\nelement 5 PLATE Quad4 1 6 7 11 10\n"
             "element 20 BEAM Line2 2 1 2 orient=0,0,1\nelement 21 BEAM Line2 2 2 3 orient=0,0,1\n"
             "element 22 BEAM Line2 2 3 4 orient=0,1,0\n"
             "element 30 TUBE Line2 3 13 14\nelement 31 TUBE Line2 3 1 2\n"
             "element 40 CURVED_TUBE Line2 4 1 2 orient=0,1,0\n"
             "element 50 DOF_SPRING Line2 5 5 6\nelement 51 DOF_SPRING Line2 5 6 7\nelement 52 DOF_SPRING Line2 5 7 8\n"
             "element 60 ROD Line2 6 9 10\nelement 70 SOLID Brick8 7 1 2 6 5 15 16 17 18\n"
             "element 80 LAMINATE Quad4 8 9 10 11 12\nelement 90 MASS Point1 9 12\n"
             "element 100 MEMBRANE Tria3 10 9 10 6\nelement 110 GAP Line2 11 10 11\nelement 120 SPRING Line2 12 11 12\n"
             "element 130 PLATE Quad4 13 5 6 10 9\nelement 131 PLATE Quad4 14 6 7 11 10\n";
        return t;
    }
    void Angle(int id, double degrees)
    {
        Edit<ElementRecord>(DBT_ELEMENT, SET_MAIN, id, [&](ElementRecord& e) {
            e.materialAngleSet = 1;
            e.orient[0] = degrees;
        });
    }
    template <typename F> void Prop(int id, F change) { Edit<PropertyRecord>(DBT_PROPERTY, SET_MAIN, id, change); }
    std::string Write(int analysis = 1)
    {
        AbqWriteOptions o;
        Abq_InitOptions(&o, analysis, 0, 0);
        o.groupsAsSets = 0;
        return Deck(&o);
    }
    static bool Has(const std::string& deck, const std::string& text) { return deck.find(text) != std::string::npos; }
};

TEST_F(AbqOrientSectionTest, PlatesShareNearlyEqualAxesAndOffsetsGetSetsWithoutOrientation)
{
    Angle(1, 0.0);
    Angle(2, 0.0004);  // turns the first axis by less than 0.001 in each component
    Angle(3, 90.0);
    Edit<ElementRecord>(DBT_ELEMENT, SET_MAIN, 4, [](ElementRecord& e) { e.offsetA[0] = 0.1; });
    const std::string deck = Write();
    EXPECT_TRUE(Has(deck, "*ORIENTATION, NAME=O1_1, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n"
                          "        1.,        0.,        0.,        0.,        1.,        0.\n 3, 0.0\n"
                          "*ELEMENT, TYPE=S4, ELSET=P1_1\n      1,      1,      2,      6,      5\n"
                          "      2,      2,      3,      7,      6\n"
                          "*ORIENTATION, NAME=O1_2, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n"
                          "        0.,        1.,        0.,       -1.,        0.,        0.\n 3, 0.0\n"
                          "*ELEMENT, TYPE=S4, ELSET=P1_2\n      3,"))
        << deck;
    // The offset alone gives a numbered set and an offset section, never an *ORIENTATION.
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=S4, ELSET=P1_3\n      4,")) << deck;
    EXPECT_FALSE(Has(deck, "NAME=O1_3")) << deck;
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=S4, ELSET=P1\n      5,")) << deck;
    EXPECT_TRUE(Has(deck, "*SHELL SECTION, ELSET=P1, MATERIAL=M1\n       0.5,          \n"
                          "*SHELL SECTION, ELSET=P1_1, MATERIAL=M1, ORIENTATION=O1_1\n       0.5,          \n"
                          "*SHELL SECTION, ELSET=P1_2, MATERIAL=M1, ORIENTATION=O1_2\n       0.5,          \n"
                          "*SHELL SECTION, ELSET=P1_3, MATERIAL=M1, OFFSET=-0.2\n       0.5,          \n"))
        << deck;
}

TEST_F(AbqOrientSectionTest, LineElementsAreNumberedByAxesOffsetsAndOutputSystems)
{
    // Beams 20 and 21 share axes and the offset of end A; 21's other end differs and is reported.
    Edit<ElementRecord>(DBT_ELEMENT, SET_MAIN, 20, [](ElementRecord& e) {
        e.offsetA[1] = e.offsetB[1] = 0.5;
        e.offsetA[2] = e.offsetB[2] = 0.2;
    });
    Edit<ElementRecord>(DBT_ELEMENT, SET_MAIN, 21, [](ElementRecord& e) {
        e.offsetA[1] = 0.5;
        e.offsetA[2] = 0.2;
    });
    WriteNode(5, 12);
    WriteNode(7, 12);
    Prop(5, [](PropertyRecord& p) {
        p.optionC = 1;
        p.optionD = 2;
    });
    Prop(4, [](PropertyRecord& p) { p.value[17] = 1.0; });
    const std::string deck = Write();
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=B31, ELSET=P2_1\n     20,      1,      2\n     21,      2,      3\n"
                          "*ELEMENT, TYPE=B31, ELSET=P2_2\n     22,"))
        << deck;
    EXPECT_TRUE(Has(Messages(), "Skipping offsets at second end of Element 21. They must match offsets at first end."))
        << Messages();
    // Offsets along the beam's y (global Z) and z (global -Y) axes.
    EXPECT_TRUE(Has(deck, "        0.,        0.,        1.\n   200000.,    80000.,  0.000012\n"
                          "*CENTROID\n       0.2,      -0.5\n*SHEAR CENTER\n       0.2,      -0.5\n"
                          "*BEAM GENERAL SECTION"))
        << deck;
    // A tube along global Z gets set 1 and a first section direction along X; one along X set 0.
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=PIPE31, ELSET=P3_1\n     30,     13,     14\n"
                          "*ELEMENT, TYPE=PIPE31, ELSET=P3_0\n     31,"))
        << deck;
    EXPECT_TRUE(Has(deck, "*BEAM SECTION, SECTION=PIPE, ELSET=P3_0, MATERIAL=M1\n        1.,       0.2\n"
                          "*BEAM SECTION, SECTION=PIPE, ELSET=P3_1, MATERIAL=M1\n        1.,       0.2\n"
                          "        1.,        0.,        0.\n"))
        << deck;
    // The bend of radius 1 over a chord of 1 has its end tangents meet 30 degrees off the chord.
    EXPECT_TRUE(Has(deck, "*BEAM SECTION, SECTION=ELBOW, ELSET=P4_1, MATERIAL=M1\n        1.,       0.2,        1.\n"
                          "       0.5, .288675135,         0.\n         3,        16,         5\n"))
        << deck;
    // Springs whose first node is in system 12 share the set P5_c and one orientation Sc.
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=SPRING2, ELSET=P5_c\n     50,      5,      6\n"
                          "*ELEMENT, TYPE=SPRING2, ELSET=P5\n     51,      6,      7\n"
                          "*ELEMENT, TYPE=SPRING2, ELSET=P5_c\n     52,"))
        << deck;
    const std::string orientation = "*ORIENTATION, NAME=Sc, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n"
                                    "        0.,        1.,        0.,       -1.,        0.,        0.\n";
    EXPECT_TRUE(Has(deck, orientation)) << deck;
    EXPECT_EQ(deck.find(orientation), deck.rfind(orientation));
    EXPECT_TRUE(Has(deck, "*SPRING, ELSET=P5\n    1,    2\n     1000.\n"
                          "*SPRING, ELSET=P5_c, ORIENTATION=Sc\n    1,    2\n     1000.\n"))
        << deck;
}

TEST_F(AbqOrientSectionTest, EachSectionKeywordCarriesItsData)
{
    Prop(7, [](PropertyRecord& p) { p.csys = 12; });
    Prop(8, [](PropertyRecord& p) {
        p.materialSlot[0] = 2;
        p.value[10] = 0.25;   // ply 1 thickness
        p.value[11] = 135.0;  // ply 1 angle
        p.materialSlot[1] = 1;
        p.value[12] = 0.5;
        p.value[13] = -100.0;
        p.optionB = 1;  // symmetric
    });
    Prop(9, [](PropertyRecord& p) {
        p.value[7] = 2.5;
        p.value[1] = 1.0;
        p.value[8] = 0.5;  // an offset, which a MASS element has not
    });
    Prop(12, [](PropertyRecord& p) {
        p.optionB = 1;  // translational
        p.value[0] = 40.0;
    });
    Prop(14, [](PropertyRecord& p) { p.value[1] = p.value[2] = p.value[3] = 3.0; });
    const std::string deck = Write();
    const struct {
        const char* text;
    } goldens[] = {
        {"*SOLID SECTION, ELSET=P6, MATERIAL=M1\n        3.\n"},
        {"*ORIENTATION, NAME=Sc, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n"
         "        0.,        1.,        0.,       -1.,        0.,        0.\n"
         "*SOLID SECTION, ELSET=P7, MATERIAL=M1, ORIENTATION=Sc\n"},
        // Each ply names an orientation of its own, the section's axes turned by its angle.
        {"*ORIENTATION, NAME=L8_0_1, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n"
         "        1.,        0.,        0.,        0.,        1.,        0.\n 3, -45.\n"
         "*ORIENTATION, NAME=L8_0_2, DEFINITION=COORDINATES, SYSTEM=RECTANGULAR\n"
         "        1.,        0.,        0.,        0.,        1.,        0.\n 3, 80.\n"
         "*SHELL SECTION, ELSET=P8, COMPOSITE\n0.25, , M2, L8_0_1\n0.5, , M1, L8_0_2\n"},
        {"*MASS, ELSET=P9\n       2.5\n*ROTARY INERTIA, ELSET=RIP9\n        1.,        0.,        0.\n"},
        {"*MEMBRANE, ELSET=Pa, MATERIAL=M1\n       0.2\n"},
        {"*GAP, ELSET=Pb\n      0.01,        0.,        0.,        1.\n*FRICTION\n       0.3\n"},
        {"*SPRING, ELSET=Pc\n \n       40.\n**"},
        {"*SHELL SECTION, ELSET=Pd, MATERIAL=M1, NODAL THICKNESS\n        1.,          \n"},
        // Corners 1, 1, 2 and a blank fourth that counts as the first; property 14 meets node 10
        // with another thickness, which is reported, and the first stays.
        {"*NODAL THICKNESS\n        5,         1.\n        6,         1.\n        7,         3.\n"
         "        9,         1.\n       10,         2.\n       11,         3.\n"},
    };
    for (const auto& g : goldens) EXPECT_TRUE(Has(deck, g.text)) << g.text << "\nin\n" << deck;
    const std::string m = Messages();
    for (const char* text :
         {"Torsional properties skipped for Property 6.", "Mass Property 9 not fully translated.",
          "Combined Spring/Damper Elements are not Supported for Translator (Property 12).",
          "Damping not supported for Property 12.", "Symmetric Laminate Flag on Property 8 not supported",
          "Multiple Plate Thickness Found for Node 10. Check Nodal/Corner Thickness for Prop 14, Elem 131."})
        EXPECT_TRUE(Has(m, text)) << text << "\nin\n" << m;
    EXPECT_FALSE(Has(deck, "*DASHPOT")) << deck;
    // The mass element's name follows the slot its *MASS section takes the mass from; its rotary
    // inertia goes on a ROTARYI element at its node, numbered after the model's elements.
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=MASS, ELSET=P9\n")) << deck;
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=ROTARYI, ELSET=RIP9\n    132,     12\n")) << deck;
}

TEST_F(AbqOrientSectionTest, ExplicitBeamsWriteTheirStandardShape)
{
    Prop(2, [](PropertyRecord& p) {
        p.optionB = 9;  // I section
        p.value[50] = 2.0;
        for (int k = 0; k < 6; ++k) p.value[40 + k] = k + 1.0;
    });
    const std::string deck = Write(9);
    EXPECT_TRUE(Has(deck, "*BEAM SECTION, SECTION=I, ELSET=P2_1, MATERIAL=M1\n"
                          " 0.1, 1., 2., 3., 4., 5., 6.\n        0.,        0.,        1.\n"))
        << deck;
    // A shape turned on its side has no explicit section: the element is reported and left out.
    Prop(2, [](PropertyRecord& p) { p.value[50] = 1.0; });
    const std::string turned = Write(9);
    EXPECT_FALSE(Has(turned, "ELSET=P2")) << turned;
    EXPECT_TRUE(
        Has(Messages(), "Beam Shape or Orientation Vector Direction not Supported by Translator for Property 2."));
}

TEST_F(AbqOrientSectionTest, FullOrientationStoreLeavesPlatesUnorientedAndStopsAtBeams)
{
    Angle(1, 0.0);
    Abq_LimitOrientationStore(0);
    const std::string path = dir + "/full.inp";
    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 0, 0);
    EXPECT_FALSE(Abq_WriteMeshDeck(path.c_str(), 1, &o));
    const std::string deck = Read(path);
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=S4, ELSET=P1\n      1,")) << deck;
    EXPECT_TRUE(Has(Messages(), "Orientation of Element 1 could not be stored. Element written without orientation."));
    // A beam section without its orientation would be wrong: the deck ends after the elements.
    EXPECT_FALSE(Has(deck, "SECTION")) << deck;
}

TEST_F(AbqOrientSectionTest, RigidContactSegmentsMakeRigidElementsAndTheirSurfaces)
{
    auto segment = [&](int id, int kind, std::vector<std::pair<int, int>> entries) {
        ContactSegmentRecord s{};
        s.rigid = 1;
        s.outputType = kind;
        s.refNode = 13;
        Put(DBT_CONTACT_SEGMENT, SET_MAIN, id, s);
        int n = 0;
        for (const auto& [entity, side] : entries)
            Put(DBT_CONTACT_ENTRY, id, ++n, ContactSegmentEntry{kind, entity, side, 0, {}});
    };
    segment(1, 8, {{1, 1}, {2, 2}, {70, 2}});
    segment(2, 8, {{2, 1}});  // element 2 is already in segment 1
    segment(3, 7, {{5, 0}});
    const std::string deck = Write();
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=R3D4, ELSET=CS1\n      1,      1,      2,      6,      5\n"
                          "      2,      2,      3,      7,      6\n*ELEMENT, TYPE=S4, ELSET=P1\n      3,"))
        << deck;
    // The brick keeps its own name in a Standard deck; its segment reports it.
    EXPECT_TRUE(Has(deck, "*ELEMENT, TYPE=C3D8, ELSET=P7\n     70,")) << deck;
    const std::string m = Messages();
    for (const char* text : {"Element 2 found in multiple rigid bodies.", "Skipping Element 70 in rigid body.",
                             "Rigid Bodies cannot be defined by Nodes in Translator."})
        EXPECT_TRUE(Has(m, text)) << text << "\nin\n" << m;

    AbqWriteOptions o;
    Abq_InitOptions(&o, 1, 0, 0);
    const std::string surface = Section([] { Abq_WriteContactSegmentSurface(1, 1); }, &o);
    EXPECT_TRUE(Has(surface, "*RIGID BODY, ELSET = CS1, REF NODE = 13\n\n*SURFACE DEFINITION, NAME=CS1\n"
                             " 1, SPOS\n 2, SNEG\n 70, S2\n"))
        << surface;
}

}  // namespace
