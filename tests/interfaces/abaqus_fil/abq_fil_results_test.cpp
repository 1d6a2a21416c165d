// Output sets of increments, modes and buckling eigenvalues, nodal output placed by the active
// degrees of freedom and turned into global components, and contact output.
#include "core/records/csys_record.h"
#include "tests/interfaces/abaqus_fil/abq_fil_fixture.h"

namespace {

// A C3D8 over nodes 1 to 8 with node 2 in a cylindrical output system, two static increments of
// displacements, reactions and stresses at the centroid and at integration points.
TEST_F(AbqFilTest, StaticIncrementsWithDisplacementsReactionsAndSolidStresses)
{
    CsysRecord cyl;
    Ent_InitRecord(DBT_CSYS, &cyl);
    cyl.kind = CSYS_CYL;
    ASSERT_TRUE(Put(DBT_CSYS, SET_MAIN, 5, &cyl));
    for (int32_t n = 1; n <= 8; n++) PutNode(n, n == 2 ? 0 : n, n == 2 ? 1 : 0, 0, n == 2 ? 5 : 0);
    PutElement(10, ELEM_SOLID, TOPO_BRICK8, {1, 2, 3, 4, 5, 6, 7, 8});
    W w;
    w.Heading(1, 8).Element(10, "C3D8", {1, 2, 3, 4, 5, 6, 7, 8}).ActiveDofs({1, 2, 3});
    for (int32_t inc = 1; inc <= 2; inc++) {
        w.Increment(0.5 * inc, 0.5 * inc, 1, 1, inc);
        w.OutputRequest(1, "");
        for (int32_t n = 1; n <= 3; n++) w.Values(101, {n * 1.0 * inc, 2.0 * inc, 3.0 * inc}, n);
        w.Values(104, {-1.0, -2.0, -3.0}, 1);
        w.OutputRequest(0, "C3D8");
        w.ElementHeader(10, 0, 0, 1, 3, 3);
        w.Values(11, {11, 22, 33, 12, 13, 23});
        w.ElementHeader(10, 3, 0, 0, 3, 3);  // integration point 3 is corner 4
        w.Values(11, {1, 2, 3, 4, 5, 6});
        w.ElementHeader(10, 7, 0, 0, 3, 3);  // point 7 is corner 8
        w.Values(11, {7, 0, 0, 0, 0, 0});
        w.IncrementEnd();
    }
    ASSERT_TRUE(Read(w));
    EXPECT_EQ(Count(DBT_NODE), 8);  // the model records built nothing over a model with nodes
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 2);
    EXPECT_EQ(SetTitle(1), "Step 1, Inc 1");
    EXPECT_EQ(SetTitle(2), "Step 1, Inc 2");
    EXPECT_EQ(Set(2).analysisType, 1);
    EXPECT_DOUBLE_EQ(Set(2).value, 1.0);
    EXPECT_EQ(VectorTitle(1, 2), "X Translation");
    EXPECT_FLOAT_EQ(Value(2, 2, 3), 6.0f);
    EXPECT_FLOAT_EQ(Value(2, 4, 1), 6.0f);
    EXPECT_FLOAT_EQ(Value(1, 6, 1), 0.0f);  // an inactive freedom holds 0
    // Node 2 sits on the Y axis of the cylindrical system: (r, t, z) = (2, 2, 3) is (-2, 2, 3).
    EXPECT_FLOAT_EQ(Value(1, 2, 2), -2.0f);
    EXPECT_FLOAT_EQ(Value(1, 3, 2), 2.0f);
    EXPECT_FLOAT_EQ(Value(1, 4, 2), 3.0f);
    EXPECT_EQ(VectorTitle(1, 52), "X External Force");
    EXPECT_FLOAT_EQ(Value(1, 54, 1), -3.0f);
    // The centroid: S13 goes to the ZX vector and S23 to the YZ vector.
    EXPECT_EQ(VectorTitle(1, 60010), "Solid X Normal Stress");
    EXPECT_FLOAT_EQ(Value(1, 60015, 10), 13.0f);
    EXPECT_FLOAT_EQ(Value(1, 60014, 10), 23.0f);
    EXPECT_EQ(VectorTitle(1, 70610), "SolidC4 X Normal Stress");
    EXPECT_FLOAT_EQ(Value(1, 70610, 10), 1.0f);
    EXPECT_FLOAT_EQ(Value(1, 71410, 10), 7.0f);
    EXPECT_EQ(VectorTitle(1, 71410), "SolidC8 X Normal Stress");
    EXPECT_EQ(LinesWith("Reading DISPLACEMENTS, Case 1."), 2);  // once per set
    EXPECT_EQ(LinesWith("Reading STRESSES, Case 1."), 2);
    EXPECT_EQ(LinesWith("ABAQUS Version: 6.14-1     Date: 17-Dec-2026     12:00:00   Nodes: 8   Elements: 1"), 1);
}

TEST_F(AbqFilTest, ReducedBrickIntegrationPointsStoreNothing)
{
    PutMesh(10, ELEM_SOLID, TOPO_BRICK8, 8);
    W w;
    w.Element(10, "C3D8R", {1, 2, 3, 4, 5, 6, 7, 8}).Increment(1, 1, 1, 1, 1).OutputRequest(0, "C3D8R");
    w.ElementHeader(10, 1, 0, 0).Values(11, {1, 2, 3, 4, 5, 6}).IncrementEnd();
    ASSERT_TRUE(Read(w));
    EXPECT_FALSE(Out_VectorExists(1, 70010));
}

TEST_F(AbqFilTest, ModesBucklingAndFrequencySets)
{
    PutMesh(1, ELEM_ROD, TOPO_LINE2, 2);
    W w;
    w.Increment(0, 0, 41, 1, 1).Eigenvalue(1, 39.478).Eigenvalue(2, -39.478);
    w.Values(101, {0.5, 0, 0}, 2).IncrementEnd();
    w.Increment(0, 0, 42, 2, 1).Eigenvalue(1, 12.5).IncrementEnd();
    w.Increment(0, 0, 93, 3, 1, 250.0).Values(101, {1, 2, 3}, 1).Values(111, {4, 5, 6}, 1).IncrementEnd();
    ASSERT_TRUE(Read(w));
    ASSERT_EQ(Count(DBT_OUTPUT_SET), 4);
    EXPECT_EQ(Set(1).analysisType, 2);
    EXPECT_NEAR(Set(1).value, 1.0, 1e-4);
    EXPECT_EQ(SetTitle(1).rfind("Mode 1 0.99999", 0), 0u) << SetTitle(1);
    // An unstable mode: a negative frequency and a title that shows the sign.
    EXPECT_NEAR(Set(2).value, -1.0, 1e-4);
    EXPECT_EQ(SetTitle(2).rfind("Mode 2 -0.99999", 0), 0u) << SetTitle(2);
    EXPECT_FLOAT_EQ(Value(2, 2, 2), 0.5f);  // the mode's values go to its own set
    EXPECT_EQ(Set(3).analysisType, 7);
    EXPECT_DOUBLE_EQ(Set(3).value, 12.5);
    EXPECT_EQ(SetTitle(3).rfind("Eigen 1 12.5", 0), 0u) << SetTitle(3);
    EXPECT_EQ(Set(4).analysisType, 4);
    EXPECT_DOUBLE_EQ(Set(4).value, 250.0);
    EXPECT_EQ(SetTitle(4), "Step 3, Freq 250.");
    EXPECT_FLOAT_EQ(Value(4, 2, 1), 1.0f);
    EXPECT_EQ(VectorTitle(4, 1000002), "X Translation");
    EXPECT_FLOAT_EQ(Value(4, 1000004, 1), 6.0f);
}

TEST_F(AbqFilTest, ProcedureTypesGiveAnalysisTypesValuesAndTitles)
{
    struct Case {
        int32_t procedure, analysisType;
        double value;
        const char* title;
    } cases[] = {
        {1, 1, 2.0, "Step 1, Inc 1"},    {12, 3, 0.25, "Step 1-1, 0.25"}, {17, 9, 0.25, "Step 1-1, 0.25"},
        {31, 20, 2.0, "Step 1, Inc 1"},  {32, 21, 2.0, "Step 1-1, 0.25"}, {91, 5, 60.0, "Step 1-1, 0.25"},
        {94, 6, 60.0, "Step 1-1, 0.25"}, {77, 0, 2.0, "Step 1-1, 0.25"},
    };
    for (const Case& c : cases) {
        CloseScratchModel();
        OpenScratchModel("abqfil", 100);
        PutMesh(1, ELEM_ROD, TOPO_LINE2, 2);
        W w;
        w.Increment(2.0, 0.25, c.procedure, 1, 1, 60.0).IncrementEnd();
        ASSERT_TRUE(Read(w));
        EXPECT_EQ(Set(1).analysisType, c.analysisType) << c.procedure;
        EXPECT_DOUBLE_EQ(Set(1).value, c.value) << c.procedure;
        EXPECT_EQ(SetTitle(1), c.title) << c.procedure;
    }
}

TEST_F(AbqFilTest, NodalOutputByActiveFreedoms)
{
    PutMesh(1, ELEM_BEAM, TOPO_LINE2, 7);
    W w;
    // A planar beam model: DOFs 1, 2 and 6.
    w.ActiveDofs({1, 2, 6}).Increment(1, 1, 1, 1, 1);
    w.Values(101, {1, 2, 6}, 7).Values(101, {1, 1, 1}, 6).Values(104, {3, 4, 5}, 7).Values(104, {3, 4, 5}, 6);
    w.Values(102, {1, 2, 3}, 7).Values(103, {4, 5, 6}, 7).Values(106, {7, 8, 9}, 7).Values(135, {1, 1, 1}, 7);
    w.IncrementEnd();
    ASSERT_TRUE(Read(w));
    EXPECT_FLOAT_EQ(Value(1, 3, 7), 2.0f);
    EXPECT_FLOAT_EQ(Value(1, 8, 7), 6.0f);
    EXPECT_FLOAT_EQ(Value(1, 4, 7), 0.0f);
    EXPECT_FLOAT_EQ(Value(1, 58, 7), 5.0f);
    EXPECT_FLOAT_EQ(Value(1, 18, 7), 3.0f);
    EXPECT_FLOAT_EQ(Value(1, 28, 7), 6.0f);
    EXPECT_EQ(VectorTitle(1, 48), "Z Moment Applied Load");
    EXPECT_FLOAT_EQ(Value(1, 48, 7), 9.0f);
    EXPECT_EQ(VectorTitle(1, 1000052), "X External Force");
    EXPECT_EQ(LinesWith("Reading DISPLACEMENTS, Case 1."), 1);
    EXPECT_EQ(LinesWith("Reading CONSTRAINT FORCES, Case 1."), 2);  // keys 104 and 135
    EXPECT_EQ(LinesWith("Reading VELOCITIES"), 1);
    EXPECT_EQ(LinesWith("Reading ACCELERATIONS"), 1);
    EXPECT_EQ(LinesWith("Reading APPLIED FORCES"), 1);
}

// Without an active-DOF record only records of three or six values are placed (in the order of
// the freedoms); others are skipped with a message and store nothing, not zeros.
TEST_F(AbqFilTest, NodalOutputWithoutActiveFreedoms)
{
    PutMesh(1, ELEM_ROD, TOPO_LINE2, 3);
    W w;
    w.Increment(1, 1, 1, 1, 1).Values(101, {1, 2, 3}, 1).Values(101, {1, 2, 3, 4}, 2);
    w.Values(101, {1, 2, 3, 4, 5, 6}, 3).IncrementEnd();
    ASSERT_TRUE(Read(w));
    EXPECT_FLOAT_EQ(Value(1, 4, 1), 3.0f);
    EXPECT_TRUE(std::isnan(Value(1, 2, 2)));
    EXPECT_FLOAT_EQ(Value(1, 8, 3), 6.0f);
    EXPECT_EQ(LinesWith("No Active Degrees of Freedom for Record 101 with 4 Values. Skipped."), 1);
}

TEST_F(AbqFilTest, ValuesBeforeAnyOutputSetAreSkipped)
{
    PutMesh(1, ELEM_ROD, TOPO_LINE2, 2);
    W w;
    w.ActiveDofs({1, 2, 3}).Values(101, {1, 2, 3}, 1).Values(104, {1, 2, 3}, 1).Values(6, {0.5}, 1);
    w.Increment(1, 1, 1, 1, 1).Values(101, {4, 5, 6}, 2).IncrementEnd();
    ASSERT_TRUE(Read(w));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 1);
    EXPECT_TRUE(std::isnan(Value(1, 2, 1)));
    EXPECT_FLOAT_EQ(Value(1, 2, 2), 4.0f);
    EXPECT_EQ(LinesWith("Before any Increment or Eigenvalue"), 1);
}

TEST_F(AbqFilTest, ContactOutputFamilies)
{
    PutMesh(1, ELEM_ROD, TOPO_LINE2, 8);
    W w;
    w.Increment(1, 1, 1, 1, 1).Record(1503, {}).Record(1503, {});
    w.Record(1504, {W::I(7), W::I(3)}).Values(1511, {1, 2, 3});
    w.Record(1504, {W::I(8), W::I(2)}).Values(1521, {4, 5}).Values(1572, {6, 7});
    w.Record(1504, {W::I(8), W::I(1)}).Values(1511, {9});
    w.Record(1504, {W::I(6), W::I(4)}).Values(1511, {1, 2, 3, 4});  // more than three: skipped
    w.IncrementEnd();
    ASSERT_TRUE(Read(w));
    EXPECT_EQ(VectorTitle(1, 1050), "CP2 Normal Pressure");
    EXPECT_EQ(VectorTitle(1, 1052), "CP2 Shear Traction 2");
    EXPECT_FLOAT_EQ(Value(1, 1051, 7), 2.0f);
    EXPECT_FLOAT_EQ(Value(1, 1053, 8), 4.0f);
    EXPECT_FLOAT_EQ(Value(1, 1054, 8), 5.0f);
    EXPECT_FALSE(Out_VectorExists(1, 1055));  // two components: no second tangential vector
    EXPECT_EQ(VectorTitle(1, 1076), "CP2 Bond Fail Debond2");
    EXPECT_FLOAT_EQ(Value(1, 1076, 8), 7.0f);
    EXPECT_FLOAT_EQ(Value(1, 1050, 8), 9.0f);
    EXPECT_TRUE(std::isnan(Value(1, 1050, 6)));
}

// Contact families stay below the elemental classes: the 41st is skipped with a message.
TEST_F(AbqFilTest, ContactFamilyBeyondItsRangeIsSkipped)
{
    PutMesh(1, ELEM_ROD, TOPO_LINE2, 2);
    W w;
    w.Increment(1, 1, 1, 1, 1);
    for (int32_t i = 0; i < 41; i++) w.Record(1503, {});
    w.Record(1504, {W::I(1), W::I(1)}).Values(1536, {2.5}).IncrementEnd();
    w.Increment(2, 2, 1, 1, 2).Values(1536, {2.5}).IncrementEnd();  // no 1503 in this set
    ASSERT_TRUE(Read(w));
    EXPECT_FALSE(Out_HasVectorIn(1, 3000, 3100));
    EXPECT_FALSE(Out_HasVectorIn(2, 900, 1100));
    EXPECT_EQ(LinesWith("Contact Output 41 is Beyond the Contact Vector Range"), 1);
}

}  // namespace
