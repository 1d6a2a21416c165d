// Element output: where a value lands (centroid, corner by integration point or node, shell face)
// for shells, planar elements, beams and solids, section forces by element name, invariants,
// energies, temperatures, and the centroid averages of modified elements.
#include "tests/interfaces/abaqus_fil/abq_fil_fixture.h"

namespace {

// One case of the placement table: an element to put in the model, the header and values to write
// for it, and the vector where the first expected number must turn up. When vector is 0, title and
// expected are not looked at.
struct Placement {
    const char* why;
    int32_t type, topology, nodes;
    const char* modelName;   // written as an element record (fills the reduced list); "" for none
    const char* outputName;  // name of the output request
    // All three go straight into the element header. In the rows below, location 0 is an
    // integration point, 1 the centroid, 2 a node (or a beam end) and 3 rebar. Section picks the
    // shell face, as 1 gives Bot and 5 gives Top, or the beam's section point.
    int32_t point, section, location;
    std::vector<double> values;
    int32_t vector;  // 0: nothing stored
    const char* title;
    float expected;
};

// Each case writes one element header with its values into a fresh model, reads the file back, and
// checks the vector's title as well as its value, so that a number stored under the wrong
// component or corner fails.
TEST_F(AbqFilTest, StressPlacementByElementKind)
{
    // Expected vectors follow the corner's slot in the element, not the point's number. For solids
    // a corner adds 200 per slot to 70010: tetra10 point 4 sits in slot 4, giving 70810 and the
    // title SolidC5, and brick corner 7 is slot 6, giving 71210. Planar corners are 50000 apart,
    // so CPS4 corner 4 starts at 250420 and its third value, the shear, goes to offset 3. With
    // four values, as for CPE4, the third is the Z stress at offset 2 (7222).
    const Placement cases[] = {
        {"8-node shell, full integration: point 9 is corner 3",
         ELEM_PLATE_PARABOLIC,
         TOPO_QUAD8,
         8,
         "",
         "S8",
         9,
         1,
         0,
         {1, 2, 3},
         200620,
         "PltC3 Bot X Normal Stress",
         1},
        {"S8R5: reduced, point 9 has no corner",
         ELEM_PLATE_PARABOLIC,
         TOPO_QUAD8,
         8,
         "S8R5",
         "S8R5",
         9,
         1,
         0,
         {1, 2, 3},
         0,
         "",
         0},
        {"shell top at the centroid",
         ELEM_PLATE,
         TOPO_QUAD4,
         4,
         "",
         "S4R",
         1,
         5,
         1,
         {1, 2, 3},
         7021,
         "Plate Top Y Normal Stress",
         2},
        {"shell corner by node",
         ELEM_PLATE,
         TOPO_QUAD4,
         4,
         "",
         "S4",
         3,
         1,
         2,
         {1, 2, 3},
         200623,
         "PltC3 Bot XY Shear Stress",
         3},
        {"CPS4 point 3 is corner 4; three values fill slots 0, 1, 3",
         ELEM_PLANE_STRAIN,
         TOPO_QUAD4,
         4,
         "",
         "CPS4",
         3,
         0,
         0,
         {1, 2, 3},
         250423,
         "PlStrs C4 XY Shear Stress",
         3},
        {"CPS4R stores nothing at its point",
         ELEM_PLANE_STRAIN,
         TOPO_QUAD4,
         4,
         "CPS4R",
         "CPS4R",
         3,
         0,
         0,
         {1, 2, 3},
         0,
         "",
         0},
        {"plane strain has a Z stress",
         ELEM_PLANE_STRAIN,
         TOPO_QUAD4,
         4,
         "",
         "CPE4",
         1,
         0,
         1,
         {1, 2, 3, 4},
         7222,
         "Pl Strain Z Normal Stress",
         3},
        {"axisymmetric hoop stress",
         ELEM_AXISYMMETRIC,
         TOPO_QUAD4,
         4,
         "",
         "CAX4",
         1,
         0,
         1,
         {1, 2, 3, 4},
         7222,
         "Axisym Hoop Stress",
         3},
        {"generalized axisymmetric in the solid family",
         ELEM_AXISYMMETRIC,
         TOPO_QUAD4,
         4,
         "",
         "CGAX4",
         2,
         0,
         0,
         {1, 2, 3, 4, 5, 6},
         70214,
         "Axisym C2 YZ Shear Stress",
         6},
        {"rod at the centroid", ELEM_ROD, TOPO_LINE2, 2, "", "T3D2", 1, 0, 1, {4}, 3183, "Rod Axial Stress", 4},
        {"beam end B, section point 5",
         ELEM_BEAM,
         TOPO_LINE2,
         2,
         "",
         "B31",
         2,
         5,
         2,
         {8},
         3155,
         "Beam EndB Pt5 Ax Stress",
         8},
        {"tetra10 point 4 is corner 5",
         ELEM_SOLID_PARABOLIC,
         TOPO_TETRA10,
         10,
         "",
         "C3D10",
         4,
         0,
         0,
         {9, 0, 0, 0, 0, 0},
         70810,
         "SolidC5 X Normal Stress",
         9},
        {"brick20 point 27 is corner 7",
         ELEM_SOLID_PARABOLIC,
         TOPO_BRICK20,
         20,
         "",
         "C3D20",
         27,
         0,
         0,
         {9, 0, 0, 0, 0, 0},
         71210,
         "SolidC7 X Normal Stress",
         9},
        {"wedge15 point 14 is corner 6",
         ELEM_SOLID_PARABOLIC,
         TOPO_WEDGE15,
         15,
         "",
         "C3D15",
         14,
         0,
         0,
         {9, 0, 0, 0, 0, 0},
         71010,
         "SolidC6 X Normal Stress",
         9},
        {"rebar output is skipped", ELEM_SOLID, TOPO_BRICK8, 8, "", "C3D8", 1, 0, 3, {1, 2, 3, 4, 5, 6}, 0, "", 0},
    };
    for (const Placement& c : cases) {
        // A new model for each case keeps the results in output set 1 and leaves no vectors of an
        // earlier case for the "nothing stored" check to find.
        CloseScratchModel();
        OpenScratchModel("abqfil", 200);
        PutMesh(5, c.type, c.topology, c.nodes);
        W w;
        // The element already exists in the model, so this record serves only to tell the reader
        // the element's name ahead of the results.
        if (c.modelName[0] != '\0') w.Element(5, c.modelName, {});
        w.Increment(1, 1, 1, 1, 1).OutputRequest(0, c.outputName);
        // The same values are written under keys 11 and 62. The second copy must land exactly
        // 1000000 vectors above the first, which the last check of the loop confirms.
        w.ElementHeader(5, c.point, c.section, c.location).Values(11, c.values).Values(62, c.values).IncrementEnd();
        ASSERT_TRUE(Read(w)) << c.why;
        if (c.vector == 0) {
            EXPECT_FALSE(Out_HasVectorIn(1, 3000, 299999)) << c.why;
            continue;
        }
        EXPECT_EQ(VectorTitle(1, c.vector), c.title) << c.why;
        EXPECT_FLOAT_EQ(Value(1, c.vector, 5), c.expected) << c.why;
        EXPECT_FLOAT_EQ(Value(1, c.vector + 1000000, 5), c.expected) << c.why << " (second block)";
    }
}

// One case of the section force table. vectors and expected pair up by index, and an expected NAN
// means that the vector must hold no value for the element.
struct Forces {
    const char* name;
    int32_t type, topology, forceCount;
    int32_t vectors[4];
    float expected[4];
};

// Section forces of values 1 to n: which value each vector holds.
TEST_F(AbqFilTest, SectionForcesByElementName)
{
    // The name alone does not settle the layout: S4RS appears with 6 and with 9 forces. With 6,
    // vector 7212 takes value 4; with 9, it takes value 7, and value 4 goes to 7214 instead.
    const Forces cases[] = {
        {"S4R", ELEM_PLATE, TOPO_QUAD4, 9, {7206, 7215, 7212, 7213}, {1, 5, 7, 9}},
        {"S8R5", ELEM_PLATE_PARABOLIC, TOPO_QUAD8, 6, {7208, 7212, 7211, 7213}, {3, 4, 5, 6}},
        {"S4RS", ELEM_PLATE, TOPO_QUAD4, 6, {7208, 7212, 7211, 7213}, {3, 4, 5, 6}},
        {"S4RS", ELEM_PLATE, TOPO_QUAD4, 9, {7214, 7212, 7211, 7213}, {4, 7, 8, 9}},
        {"B23", ELEM_BEAM, TOPO_LINE2, 2, {3051, 3055, 3053, 3054}, {1, 2, NAN, NAN}},
        {"B21", ELEM_BEAM, TOPO_LINE2, 3, {3051, 3053, 3055, 3052}, {1, 2, 3, NAN}},
        {"B33", ELEM_BEAM, TOPO_LINE2, 4, {3055, 3056, 3054, 3053}, {2, 3, 4, NAN}},
        {"B31", ELEM_BEAM, TOPO_LINE2, 6, {3053, 3052, 3056, 3054}, {2, 3, 5, 6}},
    };
    for (const Forces& c : cases) {
        CloseScratchModel();
        OpenScratchModel("abqfil", 200);
        // The 8-node shell also gets only nodes 1 to 4, in its first four slots. That is enough
        // here because the forces are written at the centroid and looked up by element ID.
        PutMesh(5, c.type, c.topology, c.topology == TOPO_LINE2 ? 2 : 4);
        std::vector<double> values;
        // Each value equals its position counted from 1, so an expected 5 reads as "the fifth
        // value of the record".
        for (int32_t i = 1; i <= 9; i++) values.push_back(i);
        W w;
        w.Increment(1, 1, 1, 1, 1).OutputRequest(0, c.name);
        // Nine values are handed over in every case. What varies is the force count in the header,
        // the last argument, and that is what the expected layouts depend on.
        w.ElementHeader(5, 1, 0, 1, 0, 0, c.forceCount).Values(13, values).IncrementEnd();
        ASSERT_TRUE(Read(w)) << c.name;
        for (int32_t i = 0; i < 4; i++) {
            const float v = Value(1, c.vectors[i], 5);
            // NaN compares unequal to everything, itself included, so an absent value needs its
            // own check.
            if (std::isnan(c.expected[i])) EXPECT_TRUE(std::isnan(v)) << c.name << " " << c.vectors[i];
            else EXPECT_FLOAT_EQ(v, c.expected[i]) << c.name << " " << c.forceCount << " " << c.vectors[i];
        }
    }
    // This looks at the model left open by the last row. B31 stores 3054, so a new last row must
    // store it too, or the title is not there to check.
    EXPECT_EQ(VectorTitle(1, 3054), "Beam Twisting Moment");
}

// One increment carries a shell and a brick, which share nodes 1 to 4, with output at the
// centroid, at a corner and at a node. Results are looked up by element ID, so the shared nodes do
// not mix them.
TEST_F(AbqFilTest, ShellCornerSectionForcesAndInvariantsEnergiesTemperatures)
{
    for (int32_t n = 1; n <= 8; n++) PutNode(n, n, 0, 0);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    PutElement(2, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8});
    W w;
    w.Increment(1, 1, 1, 1, 1).OutputRequest(0, "S4");
    // Point 2 of the full-integration shell is corner 2. The nine forces keep the offsets of the
    // centroid layout: the first goes to 150406 and the ninth to 150413, as 7206 and 7213 do for
    // S4R above.
    w.ElementHeader(1, 2, 1, 0, 0, 0, 9).Values(13, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    w.ElementHeader(1, 1, 1, 1).Values(12, {1, 2, 3, 4, 5, 6, 7}).Values(2, {20});
    w.OutputRequest(0, "C3D8");
    w.ElementHeader(2, 1, 0, 1).Values(12, {1, 2, 3, 4, 5, 6, 7}).Values(14, {1, 2, 3, 4, 5});
    w.ElementHeader(2, 7, 0, 2).Values(2, {30});              // at node 7: corner 7
    // The values repeat those of the centroid record, so the stored numbers could not reveal a
    // wrong read. The energy message is expected once although key 14 is written twice.
    w.ElementHeader(2, 1, 0, 0).Values(14, {1, 2, 3, 4, 5});  // energies at a point: skipped
    w.IncrementEnd();
    ASSERT_TRUE(Read(w));
    EXPECT_EQ(VectorTitle(1, 150406), "PltC2 X Membrane Force");
    EXPECT_FLOAT_EQ(Value(1, 150406, 1), 1.0f);
    EXPECT_FLOAT_EQ(Value(1, 150413, 1), 9.0f);
    EXPECT_EQ(VectorTitle(1, 7433), "Plate Bot VonMises Stress");
    EXPECT_FLOAT_EQ(Value(1, 7431, 1), 7.0f);
    EXPECT_EQ(VectorTitle(1, 7416), "Plate Bot Temperature");
    EXPECT_FLOAT_EQ(Value(1, 7416, 1), 20.0f);
    EXPECT_EQ(VectorTitle(1, 60031), "Solid Von Mises Stress");
    EXPECT_FLOAT_EQ(Value(1, 60016, 2), 6.0f);
    EXPECT_EQ(VectorTitle(1, 80007), "Electrostatic Energy");
    EXPECT_FLOAT_EQ(Value(1, 80004, 2), 2.0f);
    EXPECT_EQ(VectorTitle(1, 71209), "SolidC7 Temperature");
    EXPECT_FLOAT_EQ(Value(1, 71209, 2), 30.0f);
    EXPECT_EQ(LinesWith("Reading STRAIN ENERGIES"), 1);
    EXPECT_EQ(LinesWith("Reading FORCES, Case 1."), 1);
}

// Centroid mode (an explicit step): modified elements keep their corner values and are averaged
// into their centroid.
TEST_F(AbqFilTest, ModifiedElementsAveragedInCentroidMode)
{
    for (int32_t n = 1; n <= 10; n++) PutNode(n, n, 0, 0);
    // The zeros are the empty slots of the tetra10 layout. Corners use slots 0, 1, 2 and 4, which
    // is why the fourth point's stress is later expected in 70810 (SolidC5) and not in 70610.
    PutElement(1, ELEM_SOLID_PARABOLIC, TOPO_TETRA10, {1, 2, 3, 0, 4, 0, 0, 0, 5, 6, 7, 0, 8, 9, 10});
    PutElement(2, ELEM_PLANE_STRAIN_PARABOLIC, TOPO_TRIA6, {1, 2, 3, 0, 4, 5, 6});
    PutElement(3, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8});
    W w;
    // The third argument, 17 here and 1 in the other tests of this file, marks the explicit step.
    // The read must record it as analysis type 9.
    w.Increment(1, 1, 17, 1, 1).OutputRequest(0, "C3D10M");
    for (int32_t p = 1; p <= 4; p++) w.ElementHeader(1, p, 0, 0).Values(11, {(double)p, 0, 0, 0, 0, 0});
    // Doubling the values keeps this second quantity apart from the first: its centroid average is
    // (2 + 4 + 6 + 8) / 4 = 5 in vector 60050.
    for (int32_t p = 1; p <= 4; p++) w.ElementHeader(1, p, 0, 0).Values(21, {(double)p * 2, 0, 0, 0, 0, 0});
    w.OutputRequest(0, "CPE6M");
    // The three points hold 3, 6 and 9, so the centroid average is 18 / 3 = 6. Dividing by four,
    // as for the tetra, would give 4.5.
    for (int32_t p = 1; p <= 3; p++) w.ElementHeader(2, p, 0, 0).Values(11, {3.0 * p, 0, 0, 0});
    w.OutputRequest(0, "C3D8");
    w.ElementHeader(3, 1, 0, 0).Values(11, {5, 0, 0, 0, 0, 0});  // centroidal in centroid mode
    w.IncrementEnd();
    ASSERT_TRUE(Read(w));
    EXPECT_EQ(Set(1).analysisType, 9);
    EXPECT_FLOAT_EQ(Value(1, 70010, 1), 1.0f);
    EXPECT_FLOAT_EQ(Value(1, 70210, 1), 2.0f);
    EXPECT_FLOAT_EQ(Value(1, 70410, 1), 3.0f);
    EXPECT_FLOAT_EQ(Value(1, 70810, 1), 4.0f);
    EXPECT_EQ(VectorTitle(1, 70810), "SolidC5 X Normal Stress");
    // The mean of the four corner values, (1 + 2 + 3 + 4) / 4. The corner vectors checked above
    // must survive the averaging.
    EXPECT_FLOAT_EQ(Value(1, 60010, 1), 2.5f);
    EXPECT_FLOAT_EQ(Value(1, 60050, 1), 5.0f);
    EXPECT_EQ(VectorTitle(1, 60050), "Solid X Normal Strain");
    EXPECT_EQ(VectorTitle(1, 7220), "Pl Strain X Normal Stress");
    EXPECT_FLOAT_EQ(Value(1, 7220, 2), 6.0f);
    // The brick is not a modified element: its single record goes to the centroid vector as it is,
    // although its header gives location 0.
    EXPECT_FLOAT_EQ(Value(1, 60010, 3), 5.0f);
}

// Output for an ID the model does not have, and for ID 0, must not end the read or leave a vector
// behind. The element is 1, so neither header matches it.
TEST_F(AbqFilTest, ElementOutputOfMissingElementIsSkipped)
{
    PutMesh(1, ELEM_SOLID, TOPO_BRICK8, 8);
    W w;
    w.Increment(1, 1, 1, 1, 1).OutputRequest(0, "C3D8");
    w.ElementHeader(99, 1, 0, 1).Values(11, {1, 2, 3, 4, 5, 6}).Values(2, {5});
    w.ElementHeader(0, 1, 0, 1).Values(11, {1, 2, 3, 4, 5, 6});
    w.IncrementEnd();
    ASSERT_TRUE(Read(w));
    EXPECT_FALSE(Out_HasVectorIn(1, 3000, 299999));
}

}  // namespace
