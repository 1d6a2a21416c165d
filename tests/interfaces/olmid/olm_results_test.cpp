// The Olmid results reader: step kinds and their sets, nodal solutions and reactions, the element
// numbering rebuilt from the model (rigid elements take one number per dependent node), the
// element blocks of each family with their corner and centroid vectors, and bad files.
#include <gtest/gtest.h>

#include <cmath>

#include "core/analysis_codes.h"
#include "core/lists/id_list_records.h"
#include "core/records/output_record.h"
#include "interfaces/olmid/olm_read_internal.h"
#include "tests/interfaces/olmid/olm_results_fixture.h"
#include "tests/results/out_both_ways.h"

namespace {

// Feeds composed results files to the Olmid reader and checks the output sets, vectors and
// messages it leaves. Most texts follow the file's own order: header, model counts, a step that
// opens a set, then nodal blocks or pairs of ELDA and RESU blocks, where ELDA names the element
// and the RESU header picks the vectors. Input values are mostly chosen so that a wrong station,
// end or average gives a different number. Later tests cover cut and malformed files and compare
// two ways of storing.
TEST_F(OlmResultsTest, StepKindsMakeTheirSets)
{
    PutNodes(2);
    PutElement(1, ELEM_ROD, TOPO_LINE2, {1, 2});
    // The last argument is the kind: 0 gives a static set, 2 modes, 4 transient and 6 buckling.
    // Modes and buckling take their number from the frequency field, the transient title takes the
    // time field.
    const std::string text = Header() + Veri(2, 1) + Step(1, 2, 0, 0, 0, 0) + Step(1, 1, 0, 3, 12.5, 2) +
                             Step(4, 1, 0.25, 7, 0, 4) + Step(1, 1, 0, 2, 3.5, 6) + "ENDF\n";
    ASSERT_TRUE(ReadText(text));
    EXPECT_EQ(SetTitle(1), "Olmid Step 1, Iter 2");
    EXPECT_EQ(Set(1).analysisType, ATYPE_STATIC);
    EXPECT_EQ(SetTitle(2), "Mode 3 12.5 Hz");
    EXPECT_EQ(Set(2).analysisType, ATYPE_MODES);
    EXPECT_DOUBLE_EQ(Set(2).value, 12.5);
    EXPECT_EQ(SetTitle(3), "Case 7 Time 0.25");
    EXPECT_EQ(Set(3).analysisType, ATYPE_TRANSIENT);
    EXPECT_EQ(SetTitle(4), "Value 2 3.5");
    EXPECT_EQ(Set(4).analysisType, ATYPE_BUCKLING);
    EXPECT_EQ(Set(1).sourceCode, PROG_OLMID);
    // No step has a displacement block, so the reader must not announce one.
    EXPECT_EQ(LinesWith("Reading DISPLACEMENTS"), 0);
    EXPECT_EQ(Count(OLM_MAP_TYPE), 0);  // the element map does not outlive the read
}

TEST_F(OlmResultsTest, DisplacementsAndReactionsLandOnTheirVectors)
{
    PutNodes(3);
    PutElement(1, ELEM_ROD, TOPO_LINE2, {1, 2});
    std::string text = Header() + Veri(3, 1) + Step(1, 1, 0, 0, 0, 0);
    // Four labels, of which the three translations have vectors; the 99 under PRES must leave no
    // trace.
    text += "SOLV  " + I6(2) + "\n" + I6(4) + A12("UX") + A12("UY") + A12("UZ") + A12("PRES") + "\n";
    text += I6(1) + E12(0.5) + E12(-1.5) + E12(2.0) + E12(99.0) + "\n";
    text += I6(3) + E12(1.0) + E12(2.0) + E12(3.0) + E12(99.0) + "\n";
    // Node 3's FY stands after a blank line, which ends the block, so its 5.0 must not be stored.
    text += "REAC\n   NODE      LABEL       VALUE\n" + I6(1) + A12("FX") + E12(-4.0) + "\n" + I6(1) + A12("MZ") +
            E12(7.0) + "\n\n" + I6(3) + A12("FY") + E12(5.0) + "\n";
    // The second block has a blank in front of each line. Its node number 0 closes it.
    text += " REAC\n    NODE\n " + I6(3) + A12("FZ") + E12(6.0) + "\n " + I6(0) + "\n";
    ASSERT_TRUE(ReadText(text));
    EXPECT_FLOAT_EQ(Value(1, 2, 1), 0.5f);
    EXPECT_FLOAT_EQ(Value(1, 3, 1), -1.5f);
    EXPECT_FLOAT_EQ(Value(1, 4, 3), 3.0f);
    EXPECT_EQ(VectorTitle(1, 2), "X Translation");
    EXPECT_FALSE(Out_HasVectorIn(1, 9, 50));  // the fourth label has no vector
    // Reaction vectors start at 52 with FX; FY is 53, FZ 54 and MZ 58.
    EXPECT_FLOAT_EQ(Value(1, 52, 1), -4.0f);
    EXPECT_FLOAT_EQ(Value(1, 58, 1), 7.0f);
    EXPECT_EQ(VectorTitle(1, 58), "Z Constraint Moment");
    // Either FY was never stored or node 3 has no value in it; a stored 5.0 would fail here.
    EXPECT_TRUE(std::isnan(Value(1, 53, 3)));  // the blank line ended the block
    EXPECT_FLOAT_EQ(Value(1, 54, 3), 6.0f);    // shifted block: one leading column dropped
}

TEST_F(OlmResultsTest, RigidElementsTakeANumberPerDependentNodeBeforeTheBeam)
{
    PutNodes(6);
    // List 7 names nodes 2, 3 and 4 as dependent, so the rigid element uses up the numbers 1 to 3
    // and the beam becomes number 4.
    for (int32_t row = 1; row <= 3; ++row) {
        IdTableRecord r{};
        r.node = row + 1;
        ASSERT_TRUE(Put(DBT_ID_TABLE, 7, row, &r));
    }
    PutElement(1, ELEM_RIGID, TOPO_RIGID, {1}, 7);
    PutElement(2, ELEM_BEAM, TOPO_LINE2, {5, 6});
    std::string text = Header() + Veri(6, 2) + Step(1, 1, 0, 0, 0, 0);
    // The rigid element's block has no results. The BEGI line after it changes where the next ELDA
    // line carries its element number.
    text += Elda(2, 1, 72, {1, 2}) + "BEGI OELE\n";
    // The usual field holds 99, which belongs to no element here; the number that counts is the 4
    // in the seventh field. Counting the rigid element once would make the beam number 2 and lose
    // the match.
    text += "ELDA  " + I6(2) + I6(99) + I6(64) + I6(0) + I6(0) + I6(0) + I6(4) + "\n" + I6(5) + I6(6) + "\n";
    text += Resu(3, "MX          MY           MZ", {{1, 2, 3}, {4, 5, 6}});
    ASSERT_TRUE(ReadText(text));
    // MX of the first station and MZ of the second, on model element 2 and not on number 4.
    EXPECT_FLOAT_EQ(Value(1, 3024, 2), 1.0f);
    EXPECT_FLOAT_EQ(Value(1, 3017, 2), 6.0f);
    EXPECT_EQ(LinesWith("does not match"), 0);
    EXPECT_EQ(LinesWith("Reading STRESSES, Case 1."), 1);
}

TEST_F(OlmResultsTest, PlateCornersAndCentroids)
{
    PutNodes(7);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    PutElement(2, ELEM_PLATE, TOPO_TRIA3, {5, 6, 7});
    std::string text = Header() + Veri(7, 2) + Step(1, 1, 0, 0, 0, 0);
    text += Elda(4, 1, 13, {1, 2, 3, 4});
    // The fourth corner's 6 keeps the corners apart from their mean: (1 + 2 + 3 + 6) / 4 = 3.
    text += Resu(5, "SXXT        SYYT        SZZT        SXYT        TEMT",
                 {{1, 10, 0, 0, 20}, {2, 10, 0, 0, 20}, {3, 10, 0, 0, 20}, {6, 10, 0, 0, 20}});
    text += Elda(3, 2, 13, {5, 6, 7});
    text += Resu(4, "EXXB        EYYB        EZZB        EXYB", {{3, 0, 0, 1}, {6, 0, 0, 1}, {9, 0, 0, 1}});
    ASSERT_TRUE(ReadText(text));
    EXPECT_FLOAT_EQ(Value(1, 7020, 1), 3.0f);  // Top X Normal Stress at the centroid: (1+2+3+6)/4
    EXPECT_EQ(VectorTitle(1, 7020), "Plate Top X Normal Stress");
    // Corner vectors lie 50000 apart, so the fourth corner is 3 x 50000 above the first.
    EXPECT_FLOAT_EQ(Value(1, 100220 + 150000, 1), 6.0f);
    EXPECT_EQ(VectorTitle(1, 100220 + 150000), "PltC4 Top X Normal Stress");
    EXPECT_FLOAT_EQ(Value(1, 7016, 1), 20.0f);  // Top temperature
    EXPECT_FLOAT_EQ(Value(1, 7465, 2), 6.0f);   // triangle: (3+6+9)/3
    // A triangle has no fourth corner. Both an absent value and a zero are accepted, since the
    // vector may exist for other elements.
    EXPECT_TRUE(std::isnan(Value(1, 100665 + 150000, 2)) || Value(1, 100665 + 150000, 2) == 0.0f);
}

TEST_F(OlmResultsTest, SolidStationsFollowTheCornerSlots)
{
    PutNodes(14);
    // A tetra leaves position four empty and keeps its last corner in position five, while the
    // file lists four stations without a gap.
    PutElement(1, ELEM_SOLID, TOPO_TETRA4, {1, 2, 3, 0, 4});
    PutElement(2, ELEM_SOLID_PARABOLIC, TOPO_TETRA10, {5, 6, 7, 0, 8, 0, 0, 0, 9, 10, 11, 0, 12, 13, 14});
    const char* stress = "SXX         SYY         SZZ         SXY         SYZ         SXZ";
    std::string text = Header() + Veri(14, 2) + Step(1, 1, 0, 0, 0, 0);
    text += Elda(4, 1, 78, {1, 2, 3, 4});
    text += Resu(6, stress, {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}, {6, 0, 0, 0, 0, 0}});
    // Ten stations on a five-position solid: those past the corners are read past, not averaged.
    std::vector<std::vector<double>> ten;
    // The four corners carry 4 and the other stations 1000, so averaging all ten would give 601.6
    // in place of 4.
    for (int k = 0; k < 10; ++k) ten.push_back({k < 4 ? 4.0 : 1000.0, 0, 0, 0, 0, 0});
    text += Elda(10, 2, 78, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) + Resu(6, stress, ten);
    // A second block for the same element, with one station: its 55 goes straight to the centroid
    // temperature.
    text += Elda(1, 2, 78, {5}) + Resu(1, "TEMP", {{55}});
    ASSERT_TRUE(ReadText(text));
    // Corner vectors lie 200 apart, so position five is 4 x 200 above the first; position four
    // would be 70610.
    EXPECT_FLOAT_EQ(Value(1, 70010 + 800, 1), 6.0f);  // the fourth station on corner position 5
    EXPECT_EQ(VectorTitle(1, 70810), "SolC5 X Normal Stress");
    EXPECT_FALSE(Out_VectorExists(1, 70610));  // no fourth-position vector for this Olmid type
    // (1 + 2 + 3 + 6) / 4 = 3.
    EXPECT_FLOAT_EQ(Value(1, 60010, 1), 3.0f);
    EXPECT_FLOAT_EQ(Value(1, 60010, 2), 4.0f);
    EXPECT_FLOAT_EQ(Value(1, 60009, 2), 55.0f);
    EXPECT_EQ(LinesWith("does not match"), 0);
}

TEST_F(OlmResultsTest, LineFamiliesUniformBlocksAndUnsupportedTypes)
{
    PutNodes(6);
    PutElement(1, ELEM_BAR, TOPO_LINE2, {1, 2});
    PutElement(2, ELEM_TUBE, TOPO_LINE2, {3, 4});
    PutElement(3, ELEM_ROD, TOPO_LINE2, {5, 6});
    std::string text = Header() + Veri(6, 3) + Step(1, 1, 0, 0, 0, 0);
    // Two stations but a single row, marked UNIFORM: the reader must not look for a second row.
    text += Elda(2, 1, 4, {1, 2}) + Resu(4, "DSTR        TEMP        TEMZ        TEMY", {{5, 6, 7, 8}}, true);
    text += Elda(2, 2, 7, {3, 4}) + Resu(4, "TTOR       SHOOP        TAU        STHER", {{1, 2, 3, 4}, {5, 6, 7, 8}});
    text += Elda(2, 3, 99, {5, 6}) + Resu(2, "FORCE       STRESS", {{1, 2}});
    ASSERT_TRUE(ReadText(text));
    EXPECT_FLOAT_EQ(Value(1, 3107, 1), 5.0f);
    EXPECT_FLOAT_EQ(Value(1, 3108, 1), 5.0f);  // the uniform block's one line serves both ends
    EXPECT_FLOAT_EQ(Value(1, 3273, 1), 8.0f);
    // The tube's rows differ, so 5 and 7 can come from the second station alone, from its first
    // and third columns.
    EXPECT_FLOAT_EQ(Value(1, 3219, 2), 5.0f);
    EXPECT_FLOAT_EQ(Value(1, 3221, 2), 7.0f);
    // An unknown type costs its own element's output; the read goes on and still succeeds.
    EXPECT_EQ(LinesWith("Skipping Output for Unsupported Element 3."), 1);
    EXPECT_FALSE(Out_VectorExists(1, 3036));
}

TEST_F(OlmResultsTest, AxisymmetricBeamAndPipeTablesByHeader)
{
    PutNodes(9);
    PutElement(1, ELEM_AXISYMMETRIC, TOPO_TRIA3, {1, 2, 3});
    PutElement(2, ELEM_BEAM, TOPO_LINE2, {4, 5});
    PutElement(3, ELEM_CURVED_TUBE, TOPO_LINE2, {6, 7, 8});
    // The file claims ten nodes against the model's nine, and the read still goes through with the
    // default answer.
    std::string text = Header() + Veri(9 + 1, 3) + Step(1, 1, 0, 0, 0, 0);
    // Three corners give (3 + 6 + 0) / 3 = 3 for EXX and (0 + 0 + 9) / 3 = 3 for EXY.
    text += Elda(3, 1, 56, {1, 2, 3}) +
            Resu(4, "EXX         EYY         EZZ         EXY", {{3, 0, 0, 0}, {6, 0, 0, 0}, {0, 0, 0, 9}});
    text += Elda(2, 2, 64, {4, 5}) + Resu(5, "DIR         S1          S2           S3                    S4",
                                          {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}});
    // The header names three columns but the row holds four values, so they are told apart by
    // position: 20 is the second and 40 the fourth.
    text += Elda(1, 2, 64, {4}) + Resu(4, "TAVE        TTOPZ       TBOTY", {{99, 20, 30, 40}});
    text += Elda(2, 3, 29, {6, 7}) + Resu(6, "GFX         GFY         GFZ         GMOMX       GMOMY       GMOMZ",
                                          {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    ASSERT_TRUE(ReadText(text));
    EXPECT_FLOAT_EQ(Value(1, 7265, 1), 3.0f);  // Axisym X Strain at the centroid: (3+6+0)/3
    EXPECT_FLOAT_EQ(Value(1, 7268, 1), 3.0f);
    EXPECT_EQ(VectorTitle(1, 100465 + 50000), "Axisym C2 X Strain");
    // S4 is the fifth column: 5 from the first station and 10 from the second.
    EXPECT_FLOAT_EQ(Value(1, 3142, 2), 5.0f);  // "Beam End A Loc 4 Stress"
    EXPECT_FLOAT_EQ(Value(1, 3154, 2), 10.0f);
    EXPECT_FLOAT_EQ(Value(1, 3350, 2), 20.0f);  // the first temperature value is not stored
    EXPECT_FLOAT_EQ(Value(1, 3351, 2), 40.0f);
    EXPECT_FLOAT_EQ(Value(1, 3074, 3), 12.0f);  // "Pipe End B Z Moment"
    EXPECT_EQ(LinesWith("does not match"), 0);
}

TEST_F(OlmResultsTest, ForeignOtherModelAndTruncatedFiles)
{
    PutNodes(2);
    PutElement(1, ELEM_ROD, TOPO_LINE2, {1, 2});
    EXPECT_FALSE(ReadText("SOME OTHER FILE\nSTEP\n"));
    EXPECT_EQ(LinesWith("is not a valid Olmid Neutral Results File."), 1);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);

    // Answer 0 to this question turns the file down when its counts differ from the model's, here
    // five nodes against two. The preset stays for the rest of the test, whose other files match
    // the model.
    Olm_PresetAnswer(15085, 0);
    EXPECT_FALSE(ReadText(Header() + Veri(5, 1) + Step(1, 1, 0, 0, 0, 0)));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);

    // Ends inside a displacement block and an element block, before its ENDF line: the set made
    // so far is kept, and the cut is named.
    std::string text = Header() + Veri(2, 1) + Step(1, 1, 0, 0, 0, 0);
    text += "SOLV  " + I6(50) + "\n" + I6(1) + A12("UX") + "\n" + I6(1) + E12(2.5) + "\n";
    // Taken before the read, so the later comparison shows that the cut counts as an error
    // although the read returns true.
    const int32_t errors = Msg_ErrorsPrinted();
    ASSERT_TRUE(ReadText(text));
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 1);
    EXPECT_FLOAT_EQ(Value(1, 2, 1), 2.5f);
    EXPECT_EQ(Count(OLM_MAP_TYPE), 0);
    // The lines are the header, VERI, two for STEP, SOLV, the labels and one node row: seven.
    EXPECT_EQ(LinesWith("the file is cut after 7 lines: it ends before the ENDF line"), 1);
    EXPECT_GT(Msg_ErrorsPrinted(), errors);

    // Cut inside its last line: refused, no set made.
    Db_DeleteSet(DBT_OUTPUT_SET, SET_MAIN);
    const int32_t sets = Count(DBT_OUTPUT_SET);
    // The text stops after a node number without a line end, so even the complete step before it
    // must not be read.
    EXPECT_FALSE(ReadText(Header() + Veri(2, 1) + Step(1, 1, 0, 0, 0, 0) + "SOLV  " + I6(50) + "\n" + I6(1)));
    EXPECT_EQ(LinesWith("its last line has no line end. Nothing of it was read."), 1);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), sets);
}

TEST_F(OlmResultsTest, EndOfResultsEchoesTheSolverLines)
{
    PutNodes(2);
    PutElement(1, ELEM_ROD, TOPO_LINE2, {1, 2});
    // No VERI line and no step: the title is echoed, and so is the text between ENDF and ENDW. The
    // STEP after ENDW must not open a set.
    ASSERT_TRUE(ReadText(Header() + "TITL\nBRACKET RUN\nENDF\nsolver says hello\nENDW\nSTEP\n" + I6(1) + "\n"));
    EXPECT_EQ(LinesWith("BRACKET RUN"), 1);
    EXPECT_EQ(LinesWith("solver says hello"), 1);
    EXPECT_EQ(Count(DBT_OUTPUT_SET), 0);  // nothing after the end is read
    EXPECT_EQ(LinesWith("the file is cut"), 0);
}

TEST_F(OlmResultsTest, BadCountsLongLinesAndCutsEndCleanly)
{
    PutNodes(4);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    // The first column is 1, 2, 3, 4, which averages to 2.5 in the closing check.
    const std::string plate =
        Elda(4, 1, 13, {1, 2, 3, 4}) + Resu(5, "SXXM        SYYM        SZZM        SXYM        TEMM",
                                            {{1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 4}});
    const std::string good = Header() + Veri(4, 1) + Step(1, 1, 0, 0, 0, 0) + plate + "ENDF\n";
    const std::string cases[] = {
        // values per station and stations far beyond the group
        Header() + Step(1, 1, 0, 0, 0, 0) + Elda(900, 1, 13, {1, 2, 3, 4}) +
            Resu(500, "SXXM        SYYM        SZZM        SXYM        TEMM", {{1, 2, 3}, {4, 5, 6}}),
        // an over-long line, an element block for an unnumbered element, a header no table has
        Header() + Step(1, 1, 0, 0, 0, 0) + std::string(400, '7') + "\n" + Elda(4, 77, 13, {}) +
            Resu(5, "SXXM", {{1}}) + Elda(4, 1, 13, {1, 2, 3, 4}) + Resu(5, "NOT A HEADER", {{1}}),
        // counts before any step, a node count with nothing after it
        Header() + "SOLV      99\n" + I6(9) + "\nREAC\n" + Elda(4, 1, 13, {1, 2, 3, 4}) + "RESU      -5\n",
    };
    for (const std::string& text : cases) EXPECT_TRUE(ReadText(text));
    // Cuts the good file at every seventh byte, mid-line or at a line end. The result is not
    // checked, as some cuts are refused and others read in part; the point is that each read
    // returns.
    for (size_t cut = 0; cut < good.size(); cut += 7) ReadText(good.substr(0, cut));
    // The temporary element map must be gone even after reads that ended early.
    EXPECT_EQ(Count(OLM_MAP_TYPE), 0);
    // The intact file must still read correctly, which shows that the bad reads left no state
    // behind.
    ASSERT_TRUE(ReadText(good));
    ASSERT_GT(Count(DBT_OUTPUT_SET), 0);
    int32_t set = 0;
    // Ends on the last ID listed, taken as the set of the read just made, since the earlier reads
    // made sets too.
    for (int32_t id : Db_Ids(DBT_OUTPUT_SET)) set = id;
    EXPECT_FLOAT_EQ(Value(set, 7220, 1), 2.5f);  // Mid X Normal Stress after all the bad reads
}

// Plain TEST, as the averaging works on an array and needs no model.
TEST(OlmAverageCorners, DividesByTheStationsOnCorners)
{
    double v[OLM_GROUP_SLOTS] = {1, 10, 2, 20, 3, 30};
    // Two values per station, four corner positions, the result at slot 8 and a divisor of 3. The
    // fourth position is zero, so the sums are 6 and 60 and the means 2 and 20; dividing by the
    // four positions would give 1.5 and 15.
    Olm_AverageCorners(v, 2, 4, 8, 3);
    EXPECT_DOUBLE_EQ(v[8], 2.0);
    EXPECT_DOUBLE_EQ(v[9], 20.0);
}

TEST_F(OlmResultsTest, AReadValueByValueOrThroughTheBatchStoresTheSameRecords)
{
    // Two steps of displacements, plate and solid stresses: each step's clean-up runs while the
    // read goes on.
    PutNodes(14);
    PutElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    PutElement(2, ELEM_SOLID, TOPO_TETRA4, {5, 6, 7, 0, 8});
    const char* stress = "SXX         SYY         SZZ         SXY         SYZ         SXZ";
    std::string text = Header() + Veri(14, 2);
    for (int step = 1; step <= 2; step++) {
        text += Step(step, 1, 0, 0, 0, 0);
        text += "SOLV  " + I6(2) + "\n" + I6(3) + A12("UX") + A12("UY") + A12("UZ") + "\n";
        // X varies with node and step, Y with the node and Z with the step, so a value stored
        // under the wrong node or set changes the records.
        for (int n = 1; n <= 14; n++) text += I6(n) + E12(0.5 * n * step) + E12(-1.5 * n) + E12(2.0 + step) + "\n";
        text += Elda(4, 1, 13, {1, 2, 3, 4});
        text += Resu(5, "SXXT        SYYT        SZZT        SXYT        TEMT",
                     {{1.0 * step, 10, 0, 4, 20}, {2, 10, 0, 0, 20}, {3, -10, 0, 0, 20}, {6, 10, 0, 1, 20}});
        text += Elda(4, 2, 78, {5, 6, 7, 8});
        text += Resu(6, stress, {{1, 2, 3, 0.5, 0, 0}, {2, 0, 1, 0, 0.25, 0}, {3, 0, 0, 0, 0, 1}, {6.0 * step, 1, 0, 0, 0, 0}});
    }
    text += "ENDF\n";
    // Saved once, so both ways read the same bytes.
    const std::string path = SaveText(text);
    // The lower bound keeps the comparison from passing on two reads that stored next to nothing.
    EXPECT_GT(OutBoth_ExpectSameRecords([&] { return Olm_ReadResults(path.c_str()); }), 20u);
}

}  // namespace
