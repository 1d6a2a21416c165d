// Coordinate systems and nodes: LOCAL, N in the three global systems, rotated nodes and their
// systems, NBLOCK with its format line, NMODIF and NROTAT.
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "interfaces/ansys/ansys_shared.h"
#include "tests/interfaces/ansys_read/ans_fixture.h"

namespace {
// Checks where nodes end up and which coordinate systems they are tied to. Decks define systems
// and nodes, and the tests compare stored global coordinates with values worked out by hand.
// Stored rotations are turned back into deck angles through the writer's own routines, so reader
// and writer are held to the same angle conventions. Later tests cover node blocks, changes to
// existing nodes and the number of temperatures an element takes.
constexpr double ANS_NODES_PI = 3.14159265358979323846;
double Rad(double d) { return d * ANS_NODES_PI / 180.0; }
}  // namespace

TEST_F(AnsReadTest, NodesInTheGlobalSystems)
{
    // CSYS stays in force for the N lines after it, so node 6 is given as radius, angle and Z, and
    // node 7 as radius and two angles.
    ReadDeck("N,5,1,2,3\nCSYS,1\nN,6,1,45,0\nCSYS,2\nN,7,1,90,45\n");
    const NodeRecord n5 = Node(5);
    EXPECT_EQ(n5.outCsys, 0);
    EXPECT_EQ(n5.defCsys, 0);
    ExpectAt(5, 1, 2, 3);
    ExpectAt(6, std::cos(Rad(45)), std::sin(Rad(45)), 0);
    // The stored coordinates are global, about (0.707, 0.707, 0), while defCsys still records the
    // system the node was given in.
    EXPECT_EQ(Node(6).defCsys, 1);
    // ANSYS's spherical (R, azimuth 90, elevation 45): on the YZ plane, 45 degrees up.
    ExpectAt(7, 0, std::cos(Rad(45)), std::sin(Rad(45)));
}

TEST_F(AnsReadTest, LocalCylindricalSystemAndANodeInIt)
{
    // Origin (1, 2, 3), turned 90 degrees about Z: local X along global Y.
    ReadDeck("LOCAL,11,1,1,2,3,90\nCSYS,11\nN,1,2,30,5\n");
    CsysRecord c = Rec<CsysRecord>(DBT_CSYS, 11);
    EXPECT_EQ(c.kind, CSYS_CYL);
    // Hand conversion: local (2 cos 30, 2 sin 30, 5) = (1.732, 1, 5); local X = global Y,
    // local Y = -global X.
    const double lx = 2 * std::cos(Rad(30)), ly = 2 * std::sin(Rad(30));
    // With lx = 1.732 and ly = 1 the node lies at (0, 3.732, 8).
    ExpectAt(1, 1 - ly, 2 + lx, 3 + 5);
    EXPECT_TRUE(Printed("1 Coordinate System(s) Translated."));
}

// A LOCAL system read back through the angle forms the writer uses (C for 5.x, A for 4.4) gives
// the deck's angles again.
TEST_F(AnsReadTest, LocalSystemAnglesReadBackThroughTheWriterForms)
{
    struct Case {
        int32_t revision;
        double thxy, thyz, thzx;
    };
    // All angles stay between -90 and 90 degrees. Beyond that, a second set of three angles can
    // describe the same rotation, and the comparison with the deck's own numbers could fail.
    const Case cases[] = {{5, 30, 20, 10}, {5, -70, 45, 60}, {5, 0, 0, 25},
                          {4, 30, 20, 10}, {4, -70, 45, 60}, {4, 0, 25, 0}};
    for (const Case& c : cases) {
        CloseScratchModel();
        OpenScratchModel("ansread", 4000);
        Ans_ReadModelReset();
        // The deck gives the angles in the order THXY, THYZ, THZX, after the origin.
        ReadDeck("LOCAL,12,0,1,2,3," + std::to_string(c.thxy) + "," + std::to_string(c.thyz) + "," +
                     std::to_string(c.thzx) + "\n",
                 c.revision);
        const CsysRecord r = Rec<CsysRecord>(DBT_CSYS, 12);
        double m[3][3];
        // Rebuilds the axes from the angles stored in the model, because the writer's routines
        // start from a matrix and not from the deck's angles.
        Vec_RotationFromAngles(r.angles[0], r.angles[1], r.angles[2], m);
        double a1, a2, a3;
        if (c.revision == 5) {
            // Form C returns THYZ first and THZX second; form A below returns these two the other
            // way round. Both give THXY last.
            Ans_AnglesFromAxesC(m, &a1, &a2, &a3);
            EXPECT_NEAR(a1, c.thyz, 1e-9) << c.thxy << " " << c.thyz << " " << c.thzx;
            EXPECT_NEAR(a2, c.thzx, 1e-9) << c.thxy << " " << c.thyz << " " << c.thzx;
        } else {
            Ans_AnglesFromAxesA(m, &a1, &a2, &a3);
            EXPECT_NEAR(a2, c.thyz, 1e-9) << c.thxy << " " << c.thyz << " " << c.thzx;
            EXPECT_NEAR(a1, c.thzx, 1e-9) << c.thxy << " " << c.thyz << " " << c.thzx;
        }
        EXPECT_NEAR(a3, c.thxy, 1e-9) << c.revision << " " << c.thxy << " " << c.thyz << " " << c.thzx;
    }
}

TEST_F(AnsReadTest, UnsupportedLocalKindsAndEllipticalParameters)
{
    ReadDeck("LOCAL,13,3,0,0,0\nLOCAL,14,-1\nLOCAL,2,0\nLOCAL,15,1,0,0,0,0,0,0,2.0\n");
    EXPECT_TRUE(Printed("Coordinate System 13 not supported by Translator."));
    EXPECT_TRUE(Printed("Coordinate System 14 not supported by Translator."));
    // System 2 is refused for its number, not its kind: kind 0 is accepted for system 12 in the
    // test above.
    EXPECT_TRUE(Printed("Coordinate System 2 not supported by Translator."));
    EXPECT_TRUE(Printed("Skipping elliptical parameters for Coordinate System 15."));
    // Only system 15 is made. Its parameter of 2.0, after three origin and three angle fields, is
    // dropped with a message, but the system itself is kept.
    EXPECT_EQ(Count(DBT_CSYS), 1);
}

// A rotated node's angles read back through the routine the writer uses are the deck's, in
// both revisions: the angle conversions and the shared angle forms agree.
TEST_F(AnsReadTest, RotatedNodeAnglesReadBackUnchanged)
{
    struct Case {
        int32_t revision;
        double thxy, thyz, thzx;
    };
    const Case cases[] = {{5, 30, 0, 0}, {5, 0, 20, 0}, {5, 0, 0, -40},  {5, 30, 20, 10}, {5, -70, 45, 60},
                          {4, 30, 0, 0}, {4, 0, 20, 0}, {4, 30, 20, 10}, {4, -70, 45, 60}};
    // The number goes up with each case, so every case reads a different node although each has
    // its own model.
    int32_t id = 1;
    for (const Case& c : cases) {
        CloseScratchModel();
        OpenScratchModel("ansread", 4000);
        Ans_ReadModelReset();
        ReadDeck("N," + std::to_string(id) + ",1,2,3," + std::to_string(c.thxy) + "," + std::to_string(c.thyz) + "," +
                     std::to_string(c.thzx) + "\n",
                 c.revision);
        const NodeRecord n = Node(id);
        // Systems made for rotated nodes have ids above 1000000 in revision 5 and above 101 in
        // revision 4. The test stops here if none was made, since the angles below would mean
        // nothing.
        ASSERT_GT(n.outCsys, c.revision == 5 ? 1000000 : 101);
        double ax = 0, ay = 0, az = 0;
        Ans_NodeRotationAngles(c.revision == 5, n.x, n.y, n.z, n.outCsys, &ax, &ay, &az);
        // The results are turns about X, Y and Z, while the deck lists Z, X, Y. For
        // N,id,1,2,3,30,20,10 they come back as 20, 10, 30.
        EXPECT_NEAR(ax, c.thyz, 1e-9) << c.revision << " " << c.thxy << " " << c.thyz << " " << c.thzx;
        EXPECT_NEAR(ay, c.thzx, 1e-9) << c.revision << " " << c.thxy << " " << c.thyz << " " << c.thzx;
        EXPECT_NEAR(az, c.thxy, 1e-9) << c.revision << " " << c.thxy << " " << c.thyz << " " << c.thzx;
        ++id;
    }
}

TEST_F(AnsReadTest, RotatedNodeSystemsTakeFreeIdsAndFullTurnsAreNoRotation)
{
    ReadDeck("N,6,0,0,0,30\nN,7,1,0,0,0,0,45\nN,8,2,0,0,360\n", 4);
    const NodeRecord n6 = Node(6), n7 = Node(7);
    EXPECT_GT(n6.outCsys, 101);
    // Each rotated node here gets a system of its own, and the later node gets the higher id.
    EXPECT_GT(n7.outCsys, n6.outCsys);
    const CsysRecord c = Rec<CsysRecord>(DBT_CSYS, n6.outCsys);
    EXPECT_EQ(c.kind, CSYS_RECT);
    EXPECT_NEAR(c.angles[2], 30.0, 1e-9);  // a turn about Z alone is the model's Z angle
    // A turn of 360 degrees leaves the axes where they were, so node 8 gets no system.
    EXPECT_EQ(Node(8).outCsys, 0);
    EXPECT_TRUE(Printed("0 Coordinate System(s) Translated."));  // node systems are not counted
}

TEST_F(AnsReadTest, NodeBlockWithItsFormatLine)
{
    // A CDB of release 5.5: nodes in (3i9,6e21.13) columns, the second rotated.
    auto row = [](int id, double x, double y, double z, const char* angles) {
        // The widths repeat the format line: three columns of 9 and three of 21. The optional
        // angle text is also 21 wide and so fills the fourth real field.
        char b[200];
        std::snprintf(b, sizeof b, "%9d%9d%9d%21.13E%21.13E%21.13E%s\n", id, 0, 0, x, y, z, angles);
        return std::string(b);
    };
    // Row 1 ends after Z, and its missing angles raise no need for a system. The extra line end
    // after row 2 puts an empty line inside the block, and node 3 behind it must still be read.
    ReadDeck("/COM,ANSYS RELEASE 5.5\nNBLOCK,6,SOLID\n(3i9,6e21.13)\n" + row(1, 1.5, -2.25, 3e-3, "") +
             row(2, 10, 20, 30, "  3.0000000000000E+01") + "\n" + row(3, 0, 0, 1e5, "") +
             "N,R5.5,LOC,-1,\nN,4,7,7,7\n");
    ExpectAt(1, 1.5, -2.25, 3e-3);
    ExpectAt(2, 10, 20, 30);
    ExpectAt(3, 0, 0, 1e5);
    EXPECT_GT(Node(2).outCsys, 1000000);
    ExpectAt(4, 7, 7, 7);
    // Three nodes from the block and one from the N command after it; neither the empty line nor
    // the -1 line adds another.
    EXPECT_EQ(Count(DBT_NODE), 4);
}

TEST_F(AnsReadTest, NodeBlockOfAnUnreadableFormatIsRefused)
{
    ReadDeck("NBLOCK,6,SOLID\n(3a9,6e21.13)\n        1        0        0  1.0\nN,R5.5,LOC,-1,\nN,4,7,7,7\n");
    EXPECT_TRUE(Printed("Skipping NBLOCK block. Its format (3A9,6E21.13) cannot be read."));
    // The data row of the refused block makes no node, so only node 4, which follows the end of
    // the block, is counted.
    EXPECT_EQ(Count(DBT_NODE), 1);
    ExpectAt(4, 7, 7, 7);
}

TEST_F(AnsReadTest, NodeBlockCutShortIsReported)
{
    ReadDeck("NBLOCK,6,SOLID\n(3i8,6e16.9)\n       1       0       0             1.0\n");
    EXPECT_TRUE(Printed("NBLOCK block ends before its last line."));
    // The row holds X only, so Y and Z are read as 0, and the node is kept although the block has
    // no closing line.
    ExpectAt(1, 1, 0, 0);
}

TEST_F(AnsReadTest, NodeModifyChangesOnlyTheGivenFields)
{
    ReadDeck("N,7,1,2,3,30\nNMODIF,7,,,5\nN,8,1,1,1\nNMODIF,8,4\nNMODIF,99,1,1,1\nNMODIF,ALL,1\nNMODIF,P51X,1\n");
    // NMODIF,7,,,5 leaves X and Y empty, so they keep 1 and 2, and only Z changes from 3 to 5.
    ExpectAt(7, 1, 2, 5);
    const NodeRecord n7 = Node(7);
    ASSERT_GT(n7.outCsys, 0);
    double ax, ay, az;
    Ans_NodeRotationAngles(true, n7.x, n7.y, n7.z, n7.outCsys, &ax, &ay, &az);
    // The 30 degrees from the N command survive a change of position.
    EXPECT_NEAR(az, 30.0, 1e-9);
    ExpectAt(8, 4, 1, 1);
    // NMODIF changes existing nodes only; for an unknown number it creates nothing.
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 99));
    EXPECT_TRUE(Printed("RSEL module selections are not supported."));
    EXPECT_TRUE(Printed("Skipping NMODIF P51X. Graphical picking is not supported."));
}

TEST_F(AnsReadTest, NodeRotationSetsTheOutputSystemOfARange)
{
    // NROTAT,1,5,2 steps from 1 to 5 by 2 and ties nodes 1, 3 and 5 to the active system 11.
    // NROTAT,4 names a single node and uses system 1, active by then. Node 2 is in neither range
    // and keeps 0.
    ReadDeck("LOCAL,11,0,0,0,0,45\nN,1\nN,2\nN,3\nN,4\nN,5\nCSYS,11\nNROTAT,1,5,2\nCSYS,1\nNROTAT,4\n");
    EXPECT_EQ(Node(1).outCsys, 11);
    EXPECT_EQ(Node(2).outCsys, 0);
    EXPECT_EQ(Node(3).outCsys, 11);
    EXPECT_EQ(Node(4).outCsys, 1);
    EXPECT_EQ(Node(5).outCsys, 11);
}

TEST_F(AnsReadTest, TemperatureCountsByElementType)
{
    ReadDeck(std::string(CubeNodes()) +
             "ET,1,LINK8\nET,2,BEAM4\nET,3,SHELL63\nET,4,SOLID45\nET,5,MASS21\n"
             "TYPE,1\nEN,1,1,2\nTYPE,2\nEN,2,1,2\nTYPE,3\nEN,3,1,2,3,4\nTYPE,4\nEN,4,1,2,3,4,5,6,7,8\n"
             "TYPE,5\nEN,5,1\n");
    // The link, the shell and the solid take one value per node, 2, 4 and 8 here, but the beam
    // takes 3 with two nodes.
    EXPECT_EQ(Ans_ElemTempValueCount(1, false, false), 2);
    EXPECT_EQ(Ans_ElemTempValueCount(2, false, false), 3);
    EXPECT_EQ(Ans_ElemTempValueCount(3, false, false), 4);
    EXPECT_EQ(Ans_ElemTempValueCount(4, false, false), 8);
    // With the last argument true, the same eight-node solid takes a single value.
    EXPECT_EQ(Ans_ElemTempValueCount(4, false, true), 1);
    EXPECT_EQ(Ans_ElemTempValueCount(99, true, false), -1);
    // Must stand before the call for element 5, which prints this message. An element that does
    // not exist gives -1 without it.
    EXPECT_FALSE(Printed("Temperature not supported"));
    EXPECT_EQ(Ans_ElemTempValueCount(5, true, false), -1);
    EXPECT_TRUE(Printed("Temperature not supported for Element 5."));
}
