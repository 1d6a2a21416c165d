// The Outp family through scripts: sets, vectors and values round trip; flags and indexes out of
// range refused; conversions get IDs from 300000; the magnitude vector and its four links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "tests/automation/script_fixture.h"

namespace {

// Builds an output set with one nodal and one elemental vector by script, then checks reading
// back, refusals and vectors derived from these two. The text SETUP goes in front of each test's
// own lines, so set 3, its vectors 1 and 3000 and the declared variables are there when those
// lines start. The nodes and the single element come from SetUp; the conversions between nodal and
// elemental data work through their links.
class OutpFunctions : public ScriptTest {
protected:
    void SetUp() override
    {
        OpenScriptModel("apioutp");
        for (int32_t id = 1; id <= 4; ++id) {
            NodeRecord n{};
            n.x = id;
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
        }
        ElementRecord e{};
        e.elemType = 17;
        e.topology = TOPO_QUAD4;
        // Element 5 names all four nodes, so the mean of vector 1 over it is (.5 + 1 + 1.5 + 2) /
        // 4 = 1.25, and a node has just this element to take a value from.
        for (int32_t k = 0; k < 4; ++k) e.node[k] = k + 1;
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 5, &e));
    }
};

// A set with a nodal vector 1 (values 1..4 on nodes 1..4) and an elemental vector 3000.
const char* const SETUP = "Dim at(0) As Long, pg(0) As Long, vl(0) As Double, t As String\n"
                          "Dim a As Long, b As Long, d As Double, e As Double, f As Double, i As Long, j As Long\n"
                          "at(0) = 2: pg(0) = 1: vl(0) = 1.5\n"
                          "r1 = zub_OutpCreateSet(3, at(0), pg(0), vl(0), \"Static\" & Chr(13) & Chr(10))\n"
                          "r2 = zub_OutpCreateVector(3, 1, 1, 7, \"Disp\")\n"
                          "r3 = zub_OutpCreateVector(3, 3000, 4, 8, \"Stress\")\n"
                          "For k = 1 To 4: r = zub_OutpPutData(3, 1, k, k * 0.5): Next\n"
                          "r = zub_OutpPutData(3, 3000, 5, -7)\n";

// Creating a set or vector under a used ID answers 0 and leaves the first one as it was. A failed
// read empties a string argument but not a number: "old" becomes [], while d keeps its 9.
TEST_F(OutpFunctions, SetsVectorsAndValuesReadBackAsWritten)
{
    // SETUP stores k * 0.5 on node k, so the extremes are 2 on node 4 and .5 on node 1; the last
    // Print gives the values first, then the two IDs.
    const std::vector<std::string> lines = Run(
        std::string(SETUP) +
        "Print r1; \" \"; r2; \" \"; r3\n"
        "Print zub_OutpCreateSet(3, at(0), pg(0), vl(0), \"other\"); \" \"; zub_OutpCreateVector(3, 1, 1, 7, \"x\")\n"
        "r = zub_OutpGetSet(3, a, b, d, t): Print r; \" \"; a; \" \"; b; \" \"; d; \" [\"; t; \"]\"\n"
        "t = \"old\": r = zub_OutpGetSet(4, a, b, d, t): Print r; \" [\"; t; \"]\"\n"
        "r = zub_OutpGetVector(3, 3000, a, b, t): Print r; \" \"; a; \" \"; b; \" [\"; t; \"]\"\n"
        "r = zub_OutpGetData(3, 1, 3, d): Print r; \" \"; d\n"
        "d = 9: r = zub_OutpGetData(3, 1, 9, d): Print r; \" \"; d\n"
        "Print zub_OutpGetData(3, 2, 1, d); \" \"; zub_OutpPutData(3, 2, 1, 1); \" \"; zub_OutpPutData(4, 1, 1, 1)\n"
        "Print zub_OutpVectorFinish(3, 1); \" \"; zub_OutpVectorFinish(3, 2)\n"
        "r = zub_OutpGetVectorMaxMinData(3, 1, d, e, f, i, j)\n"
        "Print r; \" \"; d; \" \"; e; \" \"; f; \" \"; i; \" \"; j\n");
    const std::vector<std::string> expected = {
        "-1 -1 -1",
        "0 0",                  // both exist already
        "-1 2 1 1.5 [Static]",  // only the line end left the title
        "0 []",
        "-1 4 8 [Stress]",
        "-1 1.5",
        "0 9",
        "0 0 0",
        "-1 0",
        "-1 2 2 .5 4 1",
    };
    EXPECT_EQ(lines, expected);

    // The second vector took the next data-set number; both start with calc and centroid set.
    OutputVectorRecord v1, v2;
    ASSERT_TRUE(Get(DBT_OUTPUT_VECTOR, 3, 1, &v1));
    ASSERT_TRUE(Get(DBT_OUTPUT_VECTOR, 3, 3000, &v2));
    EXPECT_EQ(v2.dataSet, v1.dataSet + 1);
    EXPECT_EQ(v1.calc, 1);
    EXPECT_EQ(v1.centroid, 1);
}

// Component flag 3 is accepted, 4 and -1 are refused; the centroid flag accepts even 7. The
// getters answer -1 for both nonzero values and 0 for zero, so a script cannot read the stored
// number back.
TEST_F(OutpFunctions, FlagsAndComponentIndexesOutsideTheirRangeAreRefused)
{
    // Component slots run from 0 to 19. What goes into a slot is not checked: 42 is accepted
    // although the set has no such vector. A Print that ends in a semicolon leaves its line open
    // for the next one.
    const std::vector<std::string> lines =
        Run(std::string(SETUP) +
            "Print zub_OutpSetVectorComponentFlag(3, 1, 4); \" \"; zub_OutpSetVectorComponentFlag(3, 1, -1); \" \"; "
            "zub_OutpSetVectorComponentFlag(3, 1, 3)\n"
            "r = zub_OutpGetVectorComponentFlag(3, 1, a): Print r; \" \"; a\n"
            "Print zub_OutpSetVectorCalcFlag(3, 1, 0); \" \"; zub_OutpSetVectorCentroidalFlag(3, 1, 7)\n"
            "r = zub_OutpGetVectorCalcFlag(3, 1, a): Print r; \" \"; a; \" \";\n"
            "r = zub_OutpGetVectorCentroidalFlag(3, 1, a): Print a\n"
            "Print zub_OutpSetVectorComponent(3, 1, 19, 42); \" \"; zub_OutpSetVectorComponent(3, 1, 20, 42); \" \"; "
            "zub_OutpSetVectorComponent(3, 1, -1, 42)\n"
            "a = 5: r = zub_OutpGetVectorComponent(3, 1, 20, a): Print r; \" \"; a; \" \";\n"
            "r = zub_OutpGetVectorComponent(3, 1, 19, a): Print r; \" \"; a\n"
            "Print zub_OutpSetVectorCalcFlag(3, 77, 1); \" \"; zub_OutpGetVectorCalcFlag(9, 1, a)\n");
    const std::vector<std::string> expected = {
        "0 0 -1", "-1 -1", "-1 -1", "-1 0 -1", "-1 0 0", "0 5 -1 42", "0 0",
    };
    EXPECT_EQ(lines, expected);
}

// A refused conversion writes no progress message, so the four zeros come first and alone. Vector
// 1 is nodal already and set 9 does not exist. IDs 300000 and 300001 are then used up by hand,
// which moves the first conversion on to 300002 and the second to 300003.
TEST_F(OutpFunctions, ConversionsTakeFreeIdsFrom300000)
{
    const std::vector<std::string> lines =
        Run(std::string(SETUP) +
            "Print zub_OutpConvElemToNodal(3, 1, 0, 0, a); \" \"; zub_OutpConvElemToNodal(3, 3000, 0, 5, a); \" \"; "
            "zub_OutpConvElemToNodal(3, 3000, 99, 0, a); \" \"; zub_OutpConvElemToNodal(9, 3000, 0, 0, a)\n"
            "r = zub_OutpCreateVector(3, 300000, 1, 7, \"used\")\n"
            "r = zub_OutpCreateVector(3, 300001, 1, 7, \"used\")\n"
            "r = zub_OutpConvElemToNodal(3, 3000, 0, 0, a): Print r; \" \"; a\n"
            "r = zub_OutpGetData(3, a, 4, d): Print r; \" \"; d\n"
            "r = zub_OutpConvNodalToElem(3, 1, 0, 0, a): Print r; \" \"; a\n"
            "r = zub_OutpGetData(3, a, 5, d): Print r; \" \"; d\n"
            "Print zub_OutpConvNodalToElem(3, 3000, 0, 0, a)\n");
    const std::vector<std::string> expected = {
        "0 0 0 0",
        "Converting Data on Elements to Data on Nodes...",
        "-1 300002",
        "-1 -7",
        "Converting Data on Nodes to Data on Elements...",
        "-1 300003",
        "-1 1.25",
        "0",
    };
    EXPECT_EQ(lines, expected);
}

// A sum with no components, or with the unknown vector 8, is refused, and ID 10 can still be used
// afterwards. Slots count from 0: vectors 10 and 2 both hold 2 in slot 1, while vector 1 holds
// itself in slot 0 and nothing in slot 1.
TEST_F(OutpFunctions, VectorSumBuildsTheMagnitudeAndLinksItsComponents)
{
    // Node 2 holds 1 and 3, and the root of 10 is 3.16227766; the printed 3.16227769851685 is the
    // nearest single-precision value, so the result has passed through a Single.
    const std::vector<std::string> lines = Run(
        std::string(SETUP) +
        "r = zub_OutpCreateVector(3, 2, 1, 7, \"Y\")\n"
        "For k = 1 To 4: r = zub_OutpPutData(3, 2, k, k * 1.5): Next\n"
        "Print zub_OutpCreateVectorVectorSum(3, 10, 0, 0, 0, 1, 7, \"T\"); \" \"; "
        "zub_OutpCreateVectorVectorSum(3, 10, 1, 8, 0, 1, 7, \"T\")\n"
        "Print zub_OutpCreateVectorVectorSum(3, 10, 1, 2, 0, 1, 7, \"Total\")\n"
        "r = zub_OutpGetData(3, 10, 2, d): Print r; \" \"; d\n"
        "r = zub_OutpGetVectorComponent(3, 10, 1, a): r = zub_OutpGetVectorComponent(3, 2, 1, b): Print a; \" \"; b\n"
        "r = zub_OutpGetVectorComponent(3, 1, 0, a): r = zub_OutpGetVectorComponent(3, 1, 1, b): Print a; \" \"; b\n");
    // Node 2: sqrt(1^2 + 3^2); the sum links 1 and 2, each component names itself in its slot.
    const std::vector<std::string> expected = {"0 0", "-1", "-1 3.16227769851685", "2 2", "1 0"};
    EXPECT_EQ(lines, expected);
}

}  // namespace
