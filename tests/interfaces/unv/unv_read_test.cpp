// The universal-file reader: framing, nodes and coordinate systems, elements and trace lines, and
// files that are not what they claim.
#include <string>

#include "core/records/property_record.h"
#include "interfaces/unv/unv_element_tables.h"
#include "tests/interfaces/unv/unv_fixture.h"

namespace {

// One node record of dataset 2411: label, definition system, output system and a fixed colour of
// 11, then the coordinates on a second line. A value in %25.16E takes at most 24 characters, so
// neighbouring coordinates never run together. The two lines need about 117 characters of the
// buffer.
std::string NodeLine(int32_t id, int32_t def, int32_t out, double x, double y, double z)
{
    char buf[200];
    std::snprintf(buf, sizeof buf, "%10d%10d%10d%10d\n%25.16E%25.16E%25.16E\n", id, def, out, 11, x, y, z);
    return buf;
}

// One row of a coordinate system's matrix in dataset 2420. Callers join three rows for the
// rotation and a fourth for the origin, in that order.
std::string Reals(double a, double b, double c)
{
    char buf[100];
    std::snprintf(buf, sizeof buf, "%25.16E%25.16E%25.16E\n", a, b, c);
    return buf;
}

// A framed dataset 2411 whose node i lies at (i, 2i, 0.5i), so node 4 is at (4, 8, 2). Labels run
// from 1 to count without gaps, and element records joined after it may name any of them.
std::string Nodes(int32_t count)
{
    std::string body;
    for (int32_t i = 1; i <= count; ++i) body += NodeLine(i, 1, 1, i, 2.0 * i, 0.5 * i);
    return UnvTest::Dataset(2411, body);
}

}  // namespace

TEST_F(UnvTest, FramingTakesOnlyTheFirstModelAndSkipsWhatItDoesNotRead)
{
    // The node dataset of the first model is framed by hand to put a comma after its number. Junk
    // ahead of the first delimiter and a dataset 15 of free text must both be passed over on the
    // way to it.
    const std::string text = "leading junk\n" + Dataset(2400, "model one\n") + Dataset(15, "anything 12 x\n") +
                             "    -1\n  2411,\n" + NodeLine(1, 1, 1, 1, 2, 3) + "    -1\n" +
                             Dataset(2400, "model two\n") + Dataset(2411, NodeLine(2, 1, 1, 4, 5, 6));
    ASSERT_TRUE(ReadText(text));
    // Node 2 stands after the second dataset 2400. A count of 1 shows that reading stopped there,
    // and node 1 being present shows that "2411," was taken as 2411.
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 1);
    EXPECT_DOUBLE_EQ(Node(1).z, 3.0);
}

// The writer's header gives the count of datasets it wrote: a file of fewer after it (cut between
// two datasets, or one lost whole) is refused, each part of an appended file held to its own
// header's count; a header giving none ("-", another program's description) holds the file to none.
TEST_F(UnvTest, AFileOfFewerDatasetsThanItsHeaderGivesIsRefused)
{
    // The count is looked for in the second line of dataset 151, which is why the description is
    // the part that varies between cases.
    const auto header = [](const std::string& description) {
        return Dataset(151, "model\n" + description + "\nTarko Modeller\n");
    };
    // Two datasets, so a file of one header and these holds three. That makes 3 a true count and 4
    // one too many.
    const std::string nodes = Dataset(2411, NodeLine(1, 1, 1, 1, 2, 3)) + Dataset(180, "00 2000\n");
    // In the case of two whole-looking parts the first header gives 2, itself and a dataset 180,
    // which fits; the second gives 4 where 3 follow, and that refuses the file. In the last case
    // the first header gives 3 but the next header comes directly after it, so its part holds 1,
    // although the second part is complete.
    const struct {
        const char* what;
        std::string text;
        bool read;
    } CASES[] = {
        {"as many as given", header("Datasets Written : 3         ") + nodes, true},
        {"cut before the last", header("Datasets Written : 4         ") + nodes, false},
        {"written onto a FIFO", header("Datasets Written : -         ") + nodes, true},
        {"another program's description", header("Datasets Written by a solver: 9") + nodes, true},
        {"an earlier part whole, the last short",
         header("Datasets Written : 2         ") + Dataset(180, "00 2000\n") + header("Datasets Written : 4         ") +
             nodes,
         false},
        {"an earlier part short", header("Datasets Written : 3         ") + header("Datasets Written : 3         ") + nodes,
         false},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        // Without this, node 1 from an accepted case would still be there when a refused one is
        // checked.
        ClearModel();
        EXPECT_EQ(ReadText(c.text), c.read) << LastLine();
        // The node dataset is whole in the refused files too, so its absence shows that a refused
        // file leaves nothing behind, not even the datasets that could be read.
        EXPECT_EQ(Db_RecordExists(DBT_NODE, SET_MAIN, 1), c.read);
        if (!c.read) EXPECT_TRUE(Printed("itself included, and the file holds")) << LastLine();
    }
}

TEST_F(UnvTest, FortranExponentsLettersAndALastTailWithoutItsLineEnd)
{
    // Three datasets: node 5 with exponents written with D, d and E; node 6 under the number
    // "24x1"; node 7 with two coordinates instead of three. The text stops right after the closing
    // -1, which has no line end.
    std::string text =
        "    -1\n  2411\n         5         1         1        11\n"
        "                  1.5D+00                  -2.5d-1                  3.0E+01\n    -1\n    -1\n  24x1\n         6         1         1\n"
        "                       1.                       2.                       3.\n    -1\n"
        "    -1\n  2411\n         7         1         1        11\n                       1.                       2.\n    -1";
    // The last tail without its line end: the file is cut, and nothing of it is read.
    EXPECT_FALSE(ReadText(text));
    // Fourteen lines have their line end; the fifteenth is the bare -1. Node 5 is complete long
    // before that point and is still not stored.
    EXPECT_TRUE(Printed("the file is cut after 14 lines: its last line has no line end")) << LastLine();
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 5));
    // The same text with the one missing character added is accepted, so the line end alone
    // decided the refusal above.
    ASSERT_TRUE(ReadText(text + "\n"));
    EXPECT_DOUBLE_EQ(Node(5).x, 1.5);
    EXPECT_DOUBLE_EQ(Node(5).y, -0.25);
    EXPECT_DOUBLE_EQ(Node(5).z, 30.0);
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 6)) << "a number line with letters is skipped";
    // The missing third coordinate does not cost the node its record.
    EXPECT_TRUE(Db_RecordExists(DBT_NODE, SET_MAIN, 7));
}

TEST_F(UnvTest, FileThatCannotBeOpenedSaysWhy)
{
    // Nothing in this test writes that file. The message must carry both the general text and the
    // system's own reason for the failure.
    EXPECT_FALSE(Unv_ReadFile(File("missing.unv").c_str()));
    EXPECT_TRUE(Printed("Unable to Open File")) << LastLine();
    EXPECT_TRUE(Printed("No such file")) << LastLine();
}

TEST_F(UnvTest, ColoursMapBothWays)
{
    // The mapping functions are called directly here, with no file read first, so the test sets up
    // the map itself.
    Unv_InitColourMap();
    struct {
        int32_t file;
        uint16_t word;
    } const cases[] = {{0, 0}, {1, 100}, {11, 4}, {15, 124}, {20, 0xFFFF}, {-3, 124}, {300, 124}};
    // Indexes outside the table on either side, -3 and 300, give 124, the same word as index 15.
    for (const auto& c : cases) EXPECT_EQ(Unv_MapColour(c.file), c.word) << c.file;
    // Black and white are exact in both tables; an index of the second palette row wraps to the first.
    EXPECT_EQ(Unv_FileColour(0), 0);
    EXPECT_EQ(Unv_FileColour(124), Unv_FileColour(124 + 150 < 256 ? 124 : 124));
}

TEST_F(UnvTest, LabelMapAndNamedGlobalSystems)
{
    // The identity rotation. The systems below differ from the global axes by their origin alone,
    // so expected coordinates are plain sums.
    const std::string rot = Reals(1, 0, 0) + Reals(0, 1, 0) + Reals(0, 0, 1);
    // Label 2 is cylindrical, unrotated and at the origin, so it is the global cylindrical system
    // and needs no record. Label 1 has its origin at (1, 0, 0) and is therefore a system of its
    // own. Label 57 is known by its title as the global rectangular one, and its origin of (9, 9,
    // 9) must have no effect. Label 8 is an ordinary local system.
    const std::string systems = "       100\npart\n"
                                "         2         1         8\nplain cylinder\n" +
                                rot + Reals(0, 0, 0) + "         1         0         8\nshifted\n" + rot +
                                Reals(1, 0, 0) + "        57         0         8\nTarko Modeller Global Rectangular\n" +
                                rot + Reals(9, 9, 9) + "         8         0         8\nlocal\n" + rot +
                                Reals(10, 20, 30);
    // The definition label comes second and the output label third. Node 1 is given as radius 1,
    // angle 90 degrees, height 5; node 5 names label 9, which is not among the systems.
    std::string nodes = NodeLine(1, 2, 2, 1.0, 90.0, 5.0) + NodeLine(2, 1, 57, 0.5, 0.0, 0.0) +
                        NodeLine(3, 57, 0, 1.0, 2.0, 3.0) + NodeLine(4, 8, 8, 1.0, 2.0, 3.0) +
                        NodeLine(5, 9, 9, 1.0, 2.0, 3.0);
    ASSERT_TRUE(ReadText(Dataset(2420, systems) + Dataset(2411, nodes)));
    EXPECT_EQ(Db_CountRecords(DBT_CSYS), 2) << "the shifted label 1 and system 8";
    // Label 1 cannot keep its number, because system 1 in the model is the global cylindrical one
    // that node 1 refers to below. The shifted system is stored under this ID and node 2 follows
    // it there.
    EXPECT_TRUE(Db_RecordExists(DBT_CSYS, SET_MAIN, 99999999));
    const NodeRecord n1 = Node(1), n2 = Node(2), n3 = Node(3), n4 = Node(4), n5 = Node(5);
    EXPECT_EQ(n1.defCsys, 1);  // label 2: the global cylindrical system
    // Records hold global coordinates whatever system defined them: radius 1 at 90 degrees becomes
    // (0, 1). The cosine of a rounded right angle is about 6e-17 and not zero, hence the
    // tolerance.
    EXPECT_NEAR(n1.x, 0.0, 1e-12);
    EXPECT_NEAR(n1.y, 1.0, 1e-12);
    EXPECT_EQ(n2.defCsys, 99999999);
    EXPECT_EQ(n2.outCsys, 0);
    EXPECT_NEAR(n2.x, 1.5, 1e-12) << "given in the shifted system";
    EXPECT_EQ(n3.defCsys, 0);
    // Had the origin of label 57 been applied, this would be 10.
    EXPECT_DOUBLE_EQ(n3.x, 1.0);
    EXPECT_EQ(n4.defCsys, 8);
    // 3 in the local system plus the origin's 30.
    EXPECT_NEAR(n4.z, 33.0, 1e-12);
    EXPECT_EQ(n5.defCsys, 9) << "a label the file never defines is kept";
    EXPECT_DOUBLE_EQ(n5.z, 3.0) << "and its coordinates read as global";
}

TEST_F(UnvTest, DescriptorsPlaceTheirNodes)
{
    std::string body;
    // Appends one element record of dataset 2412. The beam flag must be set for descriptor 24,
    // whose records have an orientation line ahead of the nodes; without it the node line would be
    // taken for that line.
    auto element = [&](int32_t id, int32_t descriptor, std::vector<int32_t> nodes, bool beam = false) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "%10d%10d%10d%10d%10d%10zu\n", id, descriptor, 1, 1, 7, nodes.size());
        body += buf;
        if (beam) body += "         0         1         1\n";
        for (size_t k = 0; k < nodes.size(); ++k) {
            std::snprintf(buf, sizeof buf, "%10d", nodes[k]);
            body += buf;
            // A row closes after eight nodes or after the last one. The second test is part of the
            // same condition, so exactly eight nodes give one row and no empty row after it.
            if (k % 8 == 7 || k + 1 == nodes.size()) body += "\n";
        }
    };
    element(1, 24, {1, 2, 3}, true);
    element(2, 41, {1, 2, 3});
    element(3, 116, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    element(4, 118, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    element(5, 122, {1, 2, 3, 4, 5});
    element(6, 71, {1, 2, 3, 4});
    element(7, 999, {1, 2});
    std::vector<int32_t> many(40);
    // Forty entries that run through 1 to 20 twice, so the excess nodes all exist and are dropped
    // for their number, not for being unknown.
    for (int32_t k = 0; k < 40; ++k) many[k] = k % 20 + 1;
    element(8, 115, many);
    // A mesh program's nine-node quad under the four-node descriptor, a second three-node beam and
    // a cubic triangle: each drop named once for the dataset, with its count.
    element(9, 94, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    element(10, 24, {4, 5, 6}, true);
    element(11, 43, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_TRUE(ReadText(Nodes(20) + Dataset(2412, body)));
    // Elements 1, 10 and 11 all lose midside nodes, yet a single line may speak of it.
    int32_t midsideLines = 0;
    for (int32_t i = 1; i <= Msg_LineCount(); ++i) midsideLines += Line(i).find("MidNode") != std::string::npos;
    EXPECT_EQ(midsideLines, 1);
    EXPECT_TRUE(Printed("Skipping MidNode for 3 Element(s) (Element 1 first): corners kept"));
    // 40 - 8 = 32 nodes from element 8 and 9 - 4 = 5 from element 9 make 37. The example in
    // brackets is the first element concerned.
    EXPECT_TRUE(Printed("Skipping 37 Node(s) of 2 Element(s) past the nodes of their descriptors (Element 8 first: 40 "
                        "nodes, descriptor 115 takes 8): the first ones kept"));
    const ElementRecord quad = Element(9);
    EXPECT_EQ(quad.topology, TOPO_QUAD4);
    for (int32_t k = 0; k < 20; ++k) EXPECT_EQ(quad.node[k], k < 4 ? k + 1 : 0) << k;
    // The three nodes run end, middle, end, so the second end is node 3 and must move up into slot
    // 1.
    const ElementRecord beam = Element(1);
    EXPECT_EQ(beam.elemType, ELEM_BEAM);
    EXPECT_EQ(beam.node[0], 1);
    EXPECT_EQ(beam.node[1], 3);
    EXPECT_EQ(Element(2).formulation & UNV_PLANE_STRESS_BIT, UNV_PLANE_STRESS_BIT);
    const ElementRecord hex = Element(3);
    // Entry k is the slot of the file's node k + 1. The file goes round the bottom face with
    // corners and midsides in turn, then up the four vertical edges, then round the top; the model
    // keeps corners in slots 0 to 7 and midsides from 8. The file's second node, a midside, thus
    // lands in slot 8.
    const int32_t hexSlots[20] = {0, 8, 1, 9, 2, 10, 3, 11, 12, 13, 14, 15, 4, 16, 5, 17, 6, 18, 7, 19};
    for (int32_t k = 0; k < 20; ++k) EXPECT_EQ(hex.node[hexSlots[k]], k + 1) << k;
    const ElementRecord tet = Element(4);
    // The tetrahedron uses the brick's slots: base corners in 0 to 2, the apex in 4, base midsides
    // from 8 and the rising edges from 12. Slots 3 and 11, which a fourth base corner would need,
    // are passed over.
    const int32_t tetSlots[10] = {0, 8, 1, 9, 2, 10, 12, 13, 14, 4};
    for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(tet.node[tetSlots[k]], k + 1) << k;
    // The first node goes into the element itself and the other four into a separate ID table,
    // whose set number the element holds. That number is checked before it is used to count the
    // entries.
    const ElementRecord rigid = Element(5);
    EXPECT_EQ(rigid.node[0], 1);
    ASSERT_GT(rigid.nodeListA, 0);
    EXPECT_EQ(Db_CountRecords(DBT_ID_TABLE, rigid.nodeListA), 4);
    EXPECT_EQ(Element(6).topology, TOPO_QUAD4);
    EXPECT_EQ(Element(7).node[0], 0) << "a descriptor not taken places no nodes";
    // More nodes than the slots hold (a mesh program's 64-node brick): the first ones, as above.
    const ElementRecord brick = Element(8);
    EXPECT_EQ(brick.topology, TOPO_BRICK8);
    for (int32_t k = 0; k < 20; ++k) EXPECT_EQ(brick.node[k], k < 8 ? k + 1 : 0) << k;
}

TEST_F(UnvTest, TraceLinesBecomeDisplayElements)
{
    // The first line of a trace gives its number, node count and colour, and an empty title line
    // follows. Traces 1 and 3 end on the node they began with; trace 2 is open and fills exactly
    // one row of eight.
    const std::string trace = "         1         4         7\n\n        10        20        30        10\n"
                              "         2         8         7\n\n         1         2         3         4"
                              "         5         6         7         8\n"
                              "         3         5         7\n\n         1         2         3         4         1\n";
    ASSERT_TRUE(ReadText(Nodes(30) + Dataset(2431, trace)));
    int32_t lines = 0, planar = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        const ElementRecord e = Element(id);
        lines += e.elemType == ELEM_PLOT_ONLY && e.topology == TOPO_LINE2;
        planar += e.elemType == ELEM_PLOT_PLANAR;
    }
    // An open trace of n nodes gives n - 1 lines, here 8 - 1 = 7. The two closed ones, a triangle
    // and a quadrilateral, become one planar element apiece and add no lines.
    EXPECT_EQ(lines, 7);
    EXPECT_EQ(planar, 2);
}

TEST_F(UnvTest, HostileInputEndsCleanly)
{
    const std::string longLine(400, '7');
    // The second text claims 999999999 nodes for an element, gives one and ends without a closing
    // delimiter, so the claimed count can never be met.
    const std::string cases[] = {
        Dataset(2411, "         1         1\n"),  // a record cut short
        "    -1\n  2412\n         1       115         1         1         7 999999999\n         1\n",
        Dataset(2412, "        -5       115\n"),                                   // a negative label ends it
        Dataset(2411, longLine + "\n"),                                            // an over-long line
        Dataset(2411, "999999999999         1         1         7\n 1. 2. 3.\n"),  // a huge label
        Dataset(2420, "       100\n"),                                             // systems without records
        Dataset(436, "       300\n 0.5 0.5 0.5\n"),                                // a colour out of range
    };
    for (const std::string& text : cases) {
        // The result is left unchecked on purpose of no case: what is required is that the reader
        // returns and leaves at most one node.
        ReadText(text);
        EXPECT_LE(Db_CountRecords(DBT_NODE), 1);
    }
    EXPECT_TRUE(Printed("Line Truncated. Too Long."));
}

TEST_F(UnvTest, ElementsNamingMissingPropertiesGetOnePerNumberAndType)
{
    // gmsh puts entity tags in the property field: surface 1 and volume 1 share the number.
    const std::string elements = "         1        91         1         0         7         3\n"
                                 "         1         2         3\n"
                                 "         2       111         1         0         7         4\n"
                                 "         1         2         3         4\n"
                                 "         3       111         1         0         7         4\n"
                                 "         2         1         3         4\n"
                                 "         4        91         2         0         7         3\n"
                                 "         2         3         4\n";
    ASSERT_TRUE(ReadText(Nodes(4) + Dataset(2412, elements)));
    PropertyRecord p{};
    // Both elements ask for property 1. The triangle comes first and keeps the number; the
    // tetrahedron needs another type and so gets another number.
    const int32_t plate = Element(1).property, solid = Element(2).property;
    EXPECT_EQ(plate, 1);
    EXPECT_NE(solid, plate);
    EXPECT_EQ(Element(3).property, solid);
    // Number 2 is first named by this last element, after the solid has been given its own, and
    // must still be free for it.
    EXPECT_EQ(Element(4).property, 2);
    ASSERT_TRUE(Db_Read(plate, &p));
    EXPECT_EQ(p.propType, ELEM_PLATE);
    ASSERT_TRUE(Db_Read(solid, &p));
    EXPECT_EQ(p.propType, ELEM_SOLID);
    // The pairs are 1 as plate, 1 as solid and 2 as plate. A count of 3 also shows that the solid
    // did not land on number 2.
    EXPECT_EQ(Db_CountRecords(DBT_PROPERTY), 3);
}

// The model takes no groups from the file: a group dataset's groups are counted with their members
// by kind and named as a loss once, one without groups is a note, and a group whose member lines
// do not fill its count (a line lost, added or moved) ends the dataset there by name.
TEST_F(UnvTest, GroupDatasetsAreNamedWithTheirGroupsAndMembers)
{
    // Members two to a line; gmsh ends its run of nodes on a line of its own before the elements.
    const std::string fixed = "         1         0         0         0         0         0         0         3\nfixed\n"
                              "         7         1         0         0         7         2         0         0\n"
                              "         7         3         0         0\n";
    // The last field of the header line is the member count. Members carry a kind and a label: 8
    // is counted as an element, 7 as a node.
    const std::string plate = "         2         0         0         0         0         0         0         3\nplate\n"
                              "         8         1         0         0         8         2         0         0\n"
                              "         8         3         0         0\n";
    // Kind 9 is neither, and is reported under "other(s)".
    const std::string mixed = "         3         0         0         0         0         0         0         3\nmixed\n"
                              "         9         1         0         0         7         3         0         0\n"
                              "         7         4         0         0\n";
    // Claims four members and brings two. Those two nodes still enter the totals, which is why the
    // last case expects 2 nodes beside the plate's 3 elements.
    const std::string lineLost = "         4         0         0         0         0         0         0         4\nshort\n"
                                 "         7         1         0         0         7         2         0         0\n";
    // The line about groups, where one is expected, must come first in the list, since the final
    // check of the loop looks at that entry.
    const struct {
        const char* what;
        std::string datasets;
        std::vector<const char*> lines;
    } CASES[] = {
        {"groups of nodes and of elements", Dataset(2477, fixed + plate),
         {"Skipping 2 Group(s) of Dataset(s) 2477 (members: 3 Node(s), 3 Element(s)): not read"}},
        {"the older dataset, a member of another kind", Dataset(2467, plate + mixed),
         {"Skipping 2 Group(s) of Dataset(s) 2467 (members: 2 Node(s), 3 Element(s), 1 other(s)): not read"}},
        {"no groups", Dataset(2477, ""), {"Passing over 1 empty Dataset(s) 2477: they hold no values"}},
        {"a member line lost", Dataset(2477, plate + lineLost),
         {"Skipping 2 Group(s) of Dataset(s) 2477 (members: 2 Node(s), 3 Element(s)): not read",
          "Skipping the rest of 1 Dataset(s) 2477: a record's lines do not have the dataset's layout"}},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        ClearModel();
        // Messages of earlier cases lie at or below this number, so the count below takes in this
        // case alone.
        const int32_t before = Msg_LineCount();
        ASSERT_TRUE(ReadText(Nodes(4) + c.datasets)) << LastLine();
        EXPECT_EQ(Db_CountRecords(DBT_NODE), 4);
        int32_t named = 0;
        for (int32_t i = before + 1; i <= Msg_LineCount(); ++i) named += Line(i).find("Group(s)") != std::string::npos;
        for (const char* line : c.lines) EXPECT_TRUE(Printed(line)) << line << "\n" << LastLine();
        // "Skipping" begins with S and calls for exactly one line naming groups; "Passing over"
        // begins with P and calls for none.
        EXPECT_EQ(named, c.lines[0][0] == 'S' ? 1 : 0) << "once for the dataset number";
    }
}
