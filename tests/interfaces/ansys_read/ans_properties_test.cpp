// Property values by element type from real constant sets, material angles of planar elements
// and beam end offsets.
#include <sstream>
#include <utility>
#include <vector>

#include "tests/interfaces/ansys_read/ans_fixture.h"

namespace {
// One element deck and what its property must hold. A new case needs only a row in the table,
// because the loop builds the deck from these strings.
struct PropertyCase {
    const char* et;     // ET fields after ITYPE
    const char* reals;  // R and RMORE lines of set 1
    const char* nodes;  // the EN line's nodes
    int32_t revision;
    // Only the listed indices are compared, so a value left out of the list is not checked.
    std::vector<std::pair<int32_t, double>> values;  // property value index, value
    const char* message;                             // printed, or ""
};
}  // namespace

TEST_F(AnsReadTest, PropertyValuesByType)
{
    // Some expected values are derived: PIPE16 with outer diameter 10 and wall 1 gives 10 - 2 * 1
    // = 8 in value 1. Layers go in as thickness and angle pairs from value 10. MATRIX27 constants
    // run along the upper triangle of a 12 by 12 matrix: the first six rows take 12 + 11 + 10 + 9
    // + 8 + 7 = 57, so constant 58 is term (7,7) and constant 7 is term (1,7). With 5, -5 and 5
    // the two nodes balance; with 4 as constant 7 they do not, and the message is expected.
    const PropertyCase cases[] = {
        {"LINK8", "R,1,2.5", "1,2", 5, {{0, 2.5}}, ""},
        {"PIPE16", "R,1,10,1", "1,2", 5, {{0, 10}, {1, 8}}, ""},
        {"PIPE18", "R,1,10,1,50", "1,2,3", 5, {{0, 10}, {1, 8}, {17, 50}}, ""},
        {"COMBIN14", "R,1,100,0.5", "1,2", 5, {{0, 100}, {1, 0.5}}, ""},
        {"COMBIN14,,4", "R,1,100,0.5", "1,2", 5, {{0, 100}, {1, 0.5}}, ""},
        {"CONTAC52", "R,1,1E6,0.01,,5E5", "1,2", 5, {{0, 0.01}, {1, 1e6}, {3, 5e5}}, ""},
        {"MASS21", "R,1,2,3,4,5,6,7", "1", 5, {{7, 2}, {11, 3}, {12, 4}, {1, 5}, {3, 6}, {6, 7}}, ""},
        {"PLANE42", "R,1,0", "1,2,3,4", 5, {{0, 1}}, ""},
        {"PLANE42,,,3", "R,1,0.2", "1,2,3,4", 5, {{0, 0.2}}, ""},
        {"SHELL28", "R,1,0.3,0.7", "1,2,3,4", 5, {{0, 0.3}, {7, 0}}, ""},
        {"SHELL43", "R,1,0.1,0.1,0.1,0.1,0,0\nRMORE,,0.25", "1,2,3,4", 5, {{0, 0.1}, {7, 0.25}, {8, -0.05}}, ""},
        {"SHELL53", "R,1,0.1,2,45,0.2,3,-45", "1,2,3,4", 4, {{10, 0.1}, {11, 45}, {12, 0.2}, {13, -45}}, ""},
        {"SHELL99",
         "R,1,2,1,,,,0.5\nRMORE,,,,,,\nRMORE,2,30,0.1,3,-30,0.2",
         "1,2,3,4,5,6,7,8",
         5,
         {{1, 0.5}, {10, 0.1}, {11, 30}, {12, 0.2}, {13, -30}},
         ""},
        {"SHELL91",
         "R,1,2,30,0.1,0.1,0.3,0.1",
         "1,2,3,4,5,6,7,8",
         5,
         {{10, 0.1}, {11, 30}},
         "Tapered Laminate from Real Constant 1 not supported."},
        {"MATRIX27,,,2",
         "R,1,5,0,0,0,0,0\nRMORE,1",
         "1",
         5,
         {{0, 5}},
         "Mass Matrix Real Constant 1 can only have mass or inertia on first node."},
        {"MATRIX27,,,4", "R,1,5\nRMODIF,1,7,-5\nRMODIF,1,58,5", "1,2", 5, {{0, 5}}, ""},  // [K, -K; -K, K]
        {"MATRIX27,,,4",
         "R,1,5,0,0,0,0,0\nRMORE,4",
         "1,2",
         5,
         {{0, 5}},
         "Stiffness Matrix Real Constant 1 does not conform to internal 6x6 representation."},
    };
    // Each deck reuses element, type and set number 1, so every case starts from a new model and a
    // reset reader.
    for (const PropertyCase& c : cases) {
        CloseScratchModel();
        OpenScratchModel("ansread", 4000);
        Ans_ReadModelReset();
        std::ostringstream deck;
        // No TYPE, REAL or MAT is given: the element relies on the defaults of 1, which is why the
        // type, the constants and the material are all number 1.
        deck << CubeNodes() << "ET,1," << c.et << "\n" << c.reals << "\nEX,1,1\nEN,1," << c.nodes << "\n";
        ReadDeck(deck.str(), c.revision);
        const PropertyRecord p = Property(Element(1).property);
        for (const auto& [k, v] : c.values) EXPECT_NEAR(p.value[k], v, 1e-12) << c.et << " value " << k;
        // An empty message rules out just these three refusals, not other output.
        if (c.message[0]) EXPECT_TRUE(Printed(c.message)) << c.et;
        else EXPECT_FALSE(Printed("does not conform") || Printed("can only have") || Printed("Tapered")) << c.et;
    }
}

TEST_F(AnsReadTest, PropertyOptionsByType)
{
    // TYPE, REAL and ESYS stay in force until changed, so element 5 repeats element 4 in all but
    // its element system.
    ReadDeck(std::string(CubeNodes()) +
             "ET,1,COMBIN14\nET,2,COMBIN14,,4\nET,3,CONTAC52\nET,4,SOLID45\n"
             "LOCAL,11,0,0,0,0,30\nEX,1,1\nR,1,1\nR,2,1\nR,3,1\nR,4\n"
             "EN,1,1,2\nTYPE,2\nREAL,2\nEN,2,1,2\nTYPE,3\nREAL,3\nEN,3,1,2\nTYPE,4\nREAL,4\nEN,4,1,2,3,4,5,6,7,8\n"
             "ESYS,11\nEN,5,1,2,3,4,5,6,7,8\n");
    EXPECT_EQ(Property(Element(1).property).optionB, 1);  // translational
    // The 4 is KEYOPT(2) of type 2, expected in both options.
    const PropertyRecord dof = Property(Element(2).property);
    EXPECT_EQ(dof.optionC, 4);
    EXPECT_EQ(dof.optionD, 4);
    EXPECT_EQ(Property(Element(3).property).material, 0);
    const PropertyRecord solid = Property(Element(4).property), oriented = Property(Element(5).property);
    EXPECT_EQ(solid.optionA, 1);
    EXPECT_EQ(oriented.optionA, 0);
    EXPECT_EQ(oriented.csys, 11);
    // The element system alone must split the property, though type, constants and material are
    // shared.
    EXPECT_NE(Element(4).property, Element(5).property);
}

TEST_F(AnsReadTest, MaterialAnglesOfPlanarElements)
{
    // A quad turned 30 degrees about Z; a shell with THETA; a shell in an element system.
    const double c = std::cos(30.0 * 3.14159265358979323846 / 180.0),
                 s = std::sin(30.0 * 3.14159265358979323846 / 180.0);
    std::ostringstream deck;
    // The default six digits would write cos 30 as 0.866025, which turns the edge by about 1E-5
    // degrees and fails the 1e-9 tolerance below.
    deck.precision(17);
    deck << "N,1,0,0,0\nN,2," << c << "," << s << ",0\nN,3," << c - s << "," << s + c << ",0\nN,4," << -s << "," << c
         << ",0\n"
         << "N,5,0,0,0\nN,6,1,0,0\nN,7,1,1,0\nN,8,0,1,0\n"
         << "ET,1,PLANE42\nET,2,SHELL63\nR,2,0.1,0.1,0.1,0.1,0,45\nR,3,0.1\nLOCAL,11,0,0,0,0,30\nEX,1,1\n"
         << "EN,1,1,2,3,4\nTYPE,2\nREAL,2\nEN,2,5,6,7,8\nREAL,3\nEN,3,5,6,7,8\nESYS,11\nEN,4,5,6,7,8\n";
    ReadDeck(deck.str());
    const ElementRecord e1 = Element(1), e2 = Element(2), e3 = Element(3), e4 = Element(4);
    EXPECT_EQ(e1.materialAngleSet, 1);
    // The absolute value leaves the sign of the angle open.
    EXPECT_NEAR(std::fabs(e1.orient[0]), 30.0, 1e-9);  // global X, 30 degrees off the first edge
    EXPECT_EQ(e2.materialAngleSet, 1);
    // THETA is the sixth constant of set 2. Set 3 stops after the first, so element 3 expects no
    // angle.
    EXPECT_NEAR(e2.orient[0], 45.0, 1e-9);
    EXPECT_EQ(e3.materialAngleSet, 0);
    EXPECT_EQ(e4.materialAngleSet, 1);
    // The first edge runs along global X, so the 30 degrees of system 11 are the whole angle.
    EXPECT_NEAR(e4.orient[0], 30.0, 1e-9);
}

// Each RMORE moves on six constants even when blank, so the third line of the set fills 13 to 18,
// and its two 0.1 entries are constants 14 and 17. Dropping a blank RMORE would shift the later
// ones.
TEST_F(AnsReadTest, BeamEndOffsets)
{
    // Along X with its orientation along Y: offsets DY at both ends sit along global Y.
    ReadDeck("N,1\nN,2,2\nET,1,BEAM44\nR,1,1,1,1,0,0,1\nRMORE,0,0,0,0,0,0\nRMORE,0,0.1,0,0,0.1,0\nRMORE\nRMORE\n"
             "RMORE\nRMORE\nRMORE\nRMORE,,,,,0,0\nEX,1,1\nE,1,2\n");
    const ElementRecord e = Element(1);
    EXPECT_NEAR(e.orient[1], 1.0, 1e-12);
    EXPECT_NEAR(e.offsetA[1], 0.1, 1e-12);
    EXPECT_NEAR(e.offsetB[1], 0.1, 1e-12);
    EXPECT_NEAR(e.offsetA[0], 0.0, 1e-12);
    EXPECT_NEAR(e.offsetA[2], 0.0, 1e-12);
}
