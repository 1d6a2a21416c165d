// Materials, constraints, coupling, constraint equations, loads and components.
#include "core/lists/id_list_records.h"
#include "interfaces/ansys/ans_read_internal.h"
#include "core/records/constraint_record.h"
#include "core/records/group_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "tests/interfaces/ansys_read/ans_fixture.h"

namespace {
constexpr double PI = 3.14159265358979323846;
}  // namespace

TEST_F(AnsReadTest, MaterialsFromPropertyCommandsAndMpdata)
{
    ReadDeck("TREF,20\nEX,1,2E5\n"
             "EX,2,2E5\nEY,2,1E5\nNUXY,2,0.15\n"
             "EX,3,2E5,1.0\n"
             "MPDATA,R5.0, 1,EX  ,       4, 1,  200000.000    ,\n"
             "MPDATA,R5.0, 1,NUXY,       4, 2,  0.25    ,\n"
             "DAMP,5,0.01\nEZ,6,3\nEX,6,1\n");
    const MaterialRecord m1 = Rec<MaterialRecord>(DBT_MATERIAL, 1), m2 = Rec<MaterialRecord>(DBT_MATERIAL, 2);
    EXPECT_EQ(m1.matlType, 0);
    EXPECT_EQ(m1.value[0], 2e5);
    // Material 1 gives EX alone, so 0.3 is the Poisson ratio the reader fills in by itself.
    EXPECT_EQ(m1.value[6], 0.3);
    EXPECT_EQ(m1.value[51], 20.0);
    EXPECT_EQ(m2.matlType, 1);
    // The major ratio is the minor one times EX/EY: 0.15 * 2E5 / 1E5 = 0.3, computed and so
    // compared with a tolerance.
    EXPECT_NEAR(m2.value[6], 0.3, 1e-15);  // minor ratio 0.15 turned major
    EXPECT_EQ(Rec<MaterialRecord>(DBT_MATERIAL, 3).value[0], 2e5);
    EXPECT_TRUE(Printed("Skipping additional material coefficients for Material 3."));
    EXPECT_EQ(Rec<MaterialRecord>(DBT_MATERIAL, 4).value[0], 200000.0);
    EXPECT_TRUE(Printed("Skipping MPDATA,R5.0, 1,NUXY,       4, 2,  0.25    ,"));  // beyond the first term
    // The damping value is stored doubled: DAMP 0.01 gives 0.02.
    EXPECT_NEAR(Rec<MaterialRecord>(DBT_MATERIAL, 5).value[50], 0.02, 1e-15);
    EXPECT_EQ(Rec<MaterialRecord>(DBT_MATERIAL, 6).matlType, 2);  // 3-D orthotropic never falls back
    EXPECT_TRUE(Printed("6 Material(s) Translated."));
}

TEST_F(AnsReadTest, NodalConstraintsAndMasterFreedoms)
{
    // The second D line on node 5 names one freedom after ALL: it must add to the node's record,
    // not replace it, or five freedoms would be lost. ROTZ without a value still constrains, and M
    // goes to a constraint set of its own.
    ReadDeck("N,5\nN,7\nD,5,ALL,0\nD,5,UX,0\nD,7,ROTZ\nD,7,VOLT,0\nD,7,UXYZ\nM,7,UX\n");
    ASSERT_EQ(Count(DBT_CONSTRAINT_SET), 2);
    const ConstraintSetRecord cs = Rec<ConstraintSetRecord>(DBT_CONSTRAINT_SET, 1);
    EXPECT_STREQ(cs.title, "ANSYS Constraint Set");
    const NodalConstraintRecord c5 = Rec<NodalConstraintRecord>(DBT_CONSTRAINT, 5, 1);
    for (int32_t i = 0; i < 6; ++i) EXPECT_NE(c5.dof[i], 0) << i;
    const NodalConstraintRecord c7 = Rec<NodalConstraintRecord>(DBT_CONSTRAINT, 7, 1);
    const uint8_t want7[6] = {1, 0, 0, 0, 0, 1};  // ROTZ; UXYZ by "contains" is UX
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(c7.dof[i] != 0, want7[i] != 0) << i;
    EXPECT_TRUE(Printed("Skipping D,7,VOLT,0"));
    EXPECT_STREQ(Rec<ConstraintSetRecord>(DBT_CONSTRAINT_SET, 2).title, "ANSYS Master DOF Set");
    EXPECT_EQ(Db_Header()->activeId[DBT_CONSTRAINT_SET], 2);
    // Db_RecordExists takes the set before the ID, while Rec takes the ID first: this asks for
    // node 7 in set 2.
    EXPECT_TRUE(Db_RecordExists(DBT_CONSTRAINT, 2, 7));
}

// On a node whose output system is spherical, ANSYS's second and third directions are the azimuth
// and the elevation: at (1, 0, 0) global +Y and +Z.
TEST_F(AnsReadTest, SphericalNodeDirections)
{
    // NROTAT turns the node into the system active at that moment, so CSYS has to come first. The
    // nonzero D values are expected as loads, numbered with the forces in deck order from 1 to 4.
    ReadDeck("N,5,1,0,0\nCSYS,2\nNROTAT,5\nD,5,UY,0.01\nD,5,UZ,0.02\nF,5,FY,100\nF,5,FZ,200\n");
    ASSERT_EQ(Count(DBT_LOAD_SET), 1);
    const LoadRecord uy = Rec<LoadRecord>(DBT_LOAD, 1, 1), uz = Rec<LoadRecord>(DBT_LOAD, 2, 1);
    const LoadRecord fy = Rec<LoadRecord>(DBT_LOAD, 3, 1), fz = Rec<LoadRecord>(DBT_LOAD, 4, 1);
    EXPECT_EQ(uy.kind, 3);
    // The model's second and third spherical directions are swapped against ANSYS's, so UY sets
    // index 2 and UZ index 1.
    EXPECT_EQ(uy.dir[2], 1);  // the model's third spherical direction
    EXPECT_EQ(uz.dir[1], 1);
    const struct {
        const LoadRecord* load;
        double x, y, z;
    } cases[] = {{&uy, 0, 0.01, 0}, {&uz, 0, 0, 0.02}, {&fy, 0, 100, 0}, {&fz, 0, 0, 200}};
    for (const auto& c : cases) {
        EXPECT_NEAR(c.load->value[0], c.x, 1e-9);
        EXPECT_NEAR(c.load->value[1], c.y, 1e-9);
        EXPECT_NEAR(c.load->value[2], c.z, 1e-9);
    }
}

TEST_F(AnsReadTest, ConstraintEquations)
{
    // The second CE,1 line continues equation 1 with a third term. Equation 2 loses its constant
    // 5.0 and its term on node -6, which leaves one term and so the warning below. Equation 3
    // loses its single term to VOLT and is not stored at all.
    ReadDeck("N,5\nN,6\nN,7\nCE,1,0,5,UX,1.0,6,UX,-1.0\nCE,1,0,7,UY,2.0\nCE,2,5.0,5,UZ,1.0,-6,UZ,1\n"
             "CE,3,0,5,VOLT,1\n");
    const ConstraintEquationRecord e1 = Rec<ConstraintEquationRecord>(DBT_CONSTRAINT_EQ, 1, 1);
    EXPECT_EQ(e1.node[0], 5);
    EXPECT_EQ(e1.node[1], 6);
    EXPECT_EQ(e1.coefficient[1], -1.0);
    EXPECT_EQ(e1.node[2], 7);
    EXPECT_EQ(e1.dof[2], 2);
    EXPECT_EQ(e1.node[3], 0);
    EXPECT_TRUE(Printed("Constraint Equation 2 has nonzero Constant term which was set to zero."));
    EXPECT_TRUE(Printed("Negative Node ID -6 not supported by translator for CE 2."));
    EXPECT_EQ(Rec<ConstraintEquationRecord>(DBT_CONSTRAINT_EQ, 2, 1).node[1], 0);
    EXPECT_TRUE(Printed("Skipping CE,3,0,5,VOLT,1"));
    EXPECT_TRUE(Printed("Constraint Equation 2 of Constraint Set 1 has one term: it fixes that freedom."));
    EXPECT_FALSE(Printed("Constraint Equation 1 of"));
    EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT_EQ, 1, 3));
}

TEST_F(AnsReadTest, CoupledSetsAndRigidRegionsBecomeRigidElements)
{
    ReadDeck("N,1\nN,2,1\nN,10\nN,11\nN,12\nN,20\nN,21\nCP,1,UX,10,11,12\nCP,NEXT,UY,20,21\nCP,5,PRES,1,2\n"
             "CERIG,1,2,UXYZ\nET,1,LINK8\nE,1,2\n");
    // The rigid region first, then the coupled sets, at free IDs (element 1 is the deck's).
    ASSERT_EQ(Count(DBT_ELEMENT), 4);
    const ElementRecord r = Element(2), c1 = Element(3), c2 = Element(4);
    EXPECT_EQ(r.elemType, ELEM_RIGID);
    EXPECT_EQ(r.topology, TOPO_RIGID);
    EXPECT_EQ(r.node[0], 1);
    const uint8_t uxyz[6] = {1, 1, 1, 0, 0, 0};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(r.releaseA[i] != 0, uxyz[i] != 0) << i;
    // The first node of a coupled set is the element's own node; the others are rows 1, 2 and so
    // on of the ID table, in the set named by nodeListA.
    EXPECT_EQ(c1.node[0], 10);
    EXPECT_NE(c1.releaseA[0], 0);
    IdTableRecord row;
    ASSERT_TRUE(Get(DBT_ID_TABLE, c1.nodeListA, 1, &row));
    EXPECT_EQ(row.node, 11);
    ASSERT_TRUE(Get(DBT_ID_TABLE, c1.nodeListA, 2, &row));
    EXPECT_EQ(row.node, 12);
    EXPECT_EQ(c2.node[0], 20);  // CP,NEXT: the next free set number
    EXPECT_NE(c2.releaseA[1], 0);
    // Both lists live in the same table, so they need different set numbers; with one number, row
    // 1 of the two lists would be the same record.
    EXPECT_NE(c1.nodeListA, c2.nodeListA);
    EXPECT_TRUE(Printed("Skipping CP,5,PRES,1,2"));
    EXPECT_FALSE(Printed("Unreadable field"));
}

TEST_F(AnsReadTest, RigidRegionOfRevision44)
{
    // The last argument, 4, selects the older revision, in which the freedom field of CERIG is a
    // number: 1 must give the same three translations as UXYZ.
    ReadDeck("N,1\nN,2,1\nCERIG,1,2,1\n", 4);
    const ElementRecord r = Element(1);
    const uint8_t uxyz[6] = {1, 1, 1, 0, 0, 0};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(r.releaseA[i] != 0, uxyz[i] != 0) << i;
}

TEST_F(AnsReadTest, BodyLoadsOfTheLoadSet)
{
    ReadDeck("ACEL,0,0,9.81\nCGOMGA,0,0,6.283185307179586\nCGLOC,1,2,3\nTUNIF,70\n");
    const LoadSetRecord ls = Rec<LoadSetRecord>(DBT_LOAD_SET, 1);
    EXPECT_STREQ(ls.title, "ANSYS Load Case");
    // ACEL is the acceleration of the structure, and the body load acts the opposite way, so the
    // sign is turned.
    EXPECT_EQ(ls.accel[2], -9.81);
    EXPECT_NE(ls.accelBodyLoad, 0);
    // The record counts revolutions, not radians: 2 pi rad divided by 2 pi is 1.
    EXPECT_NEAR(ls.rotVelocity[2], 1.0, 1e-15);
    EXPECT_NE(ls.velocityBodyLoad, 0);
    EXPECT_EQ(ls.rotCenter[1], 2.0);
    EXPECT_EQ(ls.defaultTemperature, 70.0);
}

TEST_F(AnsReadTest, FacePressuresOnABrick)
{
    ReadDeck(std::string(CubeNodes()) +
             "ET,1,SOLID45\nEN,10,1,2,3,4,5,6,7,8\n"
             "SFE,10,1,PRES,,5.0\nSFE,10,2,PRES,,5.0\nSFE,10,3,PRES,,5.0,6.0\nSFE,10,6,PRES,,1\nSFE,10,7,PRES,,1\n"
             "SFE,10,1,PRES,3,1\nSFE,99,1,PRES,,1\n");
    int32_t faces[6] = {};
    // Load IDs are given in the order of the accepted lines, so loads 1 to 4 stand for ANSYS faces
    // 1, 2, 3 and 6, which the model numbers 1, 3, 4 and 2.
    for (int32_t id = 1; id <= 4; ++id) faces[id - 1] = Rec<LoadRecord>(DBT_LOAD, id, 1).dir[0];
    EXPECT_EQ(faces[0], 1);
    EXPECT_EQ(faces[1], 3);
    EXPECT_EQ(faces[2], 4);
    EXPECT_EQ(faces[3], 2);
    const LoadRecord varying = Rec<LoadRecord>(DBT_LOAD, 3, 1);
    EXPECT_EQ(varying.kind, 42);
    EXPECT_NE(varying.option[0], 0);
    EXPECT_EQ(varying.value[0], 5.0);
    EXPECT_EQ(varying.value[1], 6.0);
    EXPECT_EQ(varying.value[2], 5.0);  // missing corners take the first value
    EXPECT_EQ(Rec<LoadRecord>(DBT_LOAD, 1, 1).option[0], 0);
    EXPECT_EQ(Count(DBT_LOAD, 1), 4);  // face 7, KVAL 3 and a missing element store nothing
    EXPECT_TRUE(Printed("Skipping SFE,10,1,PRES,3,1"));
}

TEST_F(AnsReadTest, FaceNumbersByTopology)
{
    struct Case {
        int32_t face, topology, type, model;
    };
    // The element type matters as well as the topology. In planar elements the edges are numbered
    // after the two faces, so edge 1 is model face 3 and a quadrilateral's edge 4 is face 6. A
    // triangle counts as a quadrilateral whose third and fourth nodes coincide: edge 3 has no
    // length and gives 0, and edge 4 is the triangle's third edge, face 5. A plate's edges already
    // start at 3 in ANSYS, so face 5 of a four-node plate stays 5.
    const Case cases[] = {{1, TOPO_TRIA3, ELEM_PLANE_STRAIN, 3},
                          {4, TOPO_TRIA6, ELEM_AXISYMMETRIC, 5},
                          {3, TOPO_TRIA3, ELEM_PLANE_STRAIN, 0},
                          {6, TOPO_TRIA3, ELEM_PLATE, 5},
                          {4, TOPO_QUAD8, ELEM_PLANE_STRAIN_PARABOLIC, 6},
                          {5, TOPO_QUAD4, ELEM_PLATE, 5},
                          {5, TOPO_TETRA10, ELEM_SOLID_PARABOLIC, 4},
                          {6, TOPO_WEDGE6, ELEM_SOLID, 2},
                          {4, TOPO_WEDGE15, ELEM_SOLID, 0},
                          {4, TOPO_BRICK20, ELEM_SOLID, 5},
                          {1, TOPO_LINE2, ELEM_BEAM, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Ans_MapFaceNumber(c.face, c.topology, c.type), c.model) << c.face << " " << c.topology;
}

TEST_F(AnsReadTest, NodalLoadsTemperaturesAndLoadCases)
{
    ReadDeck(
        std::string(CubeNodes()) +
            "ET,1,SHELL63\nEN,4,1,2,3,4\nF,3,FY,100\nCSYS,2\nNROTAT,2\n"
            "F,2,FY,100\nF,1,HEAT,5\nF,1,VOLT,5\nT,1,50\nBF,2,TEMP,60\nD,3,TEMP,70\nTE,4,100\nBFE,4,TEMP,1,30,30,30,30\n"
            "LWRITE\nF,1,FX,1\nSOLVE\nF,1,FX,2\n",
        4);
    EXPECT_TRUE(Printed("Skipping F,1,VOLT,5"));
    EXPECT_TRUE(Printed("Skipping SOLVE"));
    EXPECT_TRUE(Printed("NOTE: Reading multiple load cases."));
    // LWRITE closes load set 1. SOLVE is skipped and opens no set, so both later F,1,FX lines land
    // in set 2, and the second is stored beside the first, not over it.
    ASSERT_EQ(Count(DBT_LOAD_SET), 2);
    EXPECT_EQ(Count(DBT_LOAD, 2), 2);
    const LoadRecord f3 = Rec<LoadRecord>(DBT_LOAD, 1, 1);
    EXPECT_EQ(f3.kind, 1);
    EXPECT_EQ(f3.value[1], 100.0);
    const LoadRecord f2 = Rec<LoadRecord>(DBT_LOAD, 2, 1);
    EXPECT_EQ(f2.csys, 2);
    EXPECT_EQ(Rec<LoadRecord>(DBT_LOAD, 3, 1).kind, 10);
    EXPECT_EQ(Rec<TemperatureRecord>(DBT_NODAL_TEMP, 1, 1).temperature, 50.0);
    EXPECT_EQ(Rec<TemperatureRecord>(DBT_NODAL_TEMP, 2, 1).temperature, 60.0);
    EXPECT_EQ(Rec<TemperatureRecord>(DBT_NODAL_TEMP, 3, 1).temperature, 70.0);
    // TE on a four-node element of 4.4: the missing values read 0 and differ.
    EXPECT_TRUE(Printed("Nonuniform temperature for Element 4 not supported."));
    EXPECT_EQ(Rec<TemperatureRecord>(DBT_ELEM_TEMP, 4, 1).temperature, 30.0);  // BFE replaced TE's 100
    (void)PI;
}

TEST_F(AnsReadTest, BeamAndSurfaceLoads)
{
    ReadDeck(std::string(CubeNodes()) +
             "ET,1,BEAM4\nET,2,SOLID45\nEN,1,1,2\nTYPE,2\nEN,2,1,2,3,4,5,6,7,8\n"
             "SFBEAM,1,1,PRES,3,4\nSFBEAM,1,3,PRES,2\nSFBEAM,1,4,PRES,2\nSFE,2,1,CONV,,10\nSFE,2,1,CONV,2,300\n"
             "SFE,2,1,HFLUX,,5\nBFE,2,HGEN,1,4,4,5,4\nBF,1,HGEN,7\n");
    const LoadRecord b1 = Rec<LoadRecord>(DBT_LOAD, 1, 1), b2 = Rec<LoadRecord>(DBT_LOAD, 2, 1);
    EXPECT_EQ(b1.kind, 41);
    EXPECT_EQ(b1.dir[0], 3);
    EXPECT_EQ(b1.value[0], -3.0);
    EXPECT_EQ(b1.value[1], -4.0);
    EXPECT_EQ(b2.dir[0], 1);
    EXPECT_EQ(b2.value[1], 2.0);
    EXPECT_TRUE(Printed("Skipping SFBEAM,1,4,PRES,2"));
    // The two CONV lines of a face meet in one load: the empty KVAL gives the film coefficient,
    // KVAL 2 the bulk temperature. That is why the next load has ID 4.
    const LoadRecord conv = Rec<LoadRecord>(DBT_LOAD, 3, 1);
    EXPECT_EQ(conv.kind, 45);
    EXPECT_EQ(conv.value[0], 10.0);
    EXPECT_EQ(conv.value[1], 300.0);
    EXPECT_TRUE(Printed("Skipping SFE,2,1,HFLUX,,5"));
    // The values 4, 4, 5, 4 differ, so a warning is printed, yet the load is still stored.
    EXPECT_TRUE(Printed("Nonuniform loading for Element 2 not supported."));
    EXPECT_EQ(Rec<LoadRecord>(DBT_LOAD, 4, 1).kind, 47);
    EXPECT_EQ(Rec<LoadRecord>(DBT_LOAD, 5, 1).kind, 11);
}

TEST_F(AnsReadTest, ComponentsBecomeGroups)
{
    // A negative entry closes a range begun by the entry before it: 1, 5, -9 means node 1 and
    // nodes 5 to 9. The keypoint component makes no group and takes no group ID, so ELS is group
    // 2.
    ReadDeck(std::string(CubeNodes()) + "N,9\nET,1,SOLID45\nEN,1,1,2,3,4,5,6,7,8\n"
                                        "CMBLOCK,TOP,NODE,3\n(8i10)\n         1         5        -9\n"
                                        "CMBLOCK,KPS,KP,2\n(8i10)\n         1         2\n"
                                        "CMBLOCK,ELS,ELEM,2\n(8i10)\n         1        44\n"
                                        "CMBLOCK,A_VERY_LONG_COMPONENT_NAME_OF_32_CH,NODE,1\n(8i10)\n         2\n");
    ASSERT_EQ(Count(DBT_GROUP), 3);
    const GroupRecord top = Rec<GroupRecord>(DBT_GROUP, 1);
    EXPECT_STREQ(top.title, "TOP");
    EXPECT_EQ(top.evalFlags, GRP_EVAL_PENDING);
    // ruleSet gives the set number of the group's ranges in DBT_GROUP_RULE: slot 17 serves the
    // nodes and slot 21 the elements.
    const int32_t rules = top.ruleSet[17];
    ASSERT_GT(rules, 0);
    IdRangeRecord r1, r2;
    ASSERT_TRUE(Get(DBT_GROUP_RULE, rules, 1, &r1));
    ASSERT_TRUE(Get(DBT_GROUP_RULE, rules, 2, &r2));
    EXPECT_EQ(r1.from, 1);
    EXPECT_EQ(r2.from, 5);
    EXPECT_EQ(r2.to, 9);
    const GroupRecord els = Rec<GroupRecord>(DBT_GROUP, 2);
    EXPECT_STREQ(els.title, "ELS");
    EXPECT_GT(els.ruleSet[21], 0);
    EXPECT_TRUE(Printed("Component ELS: Element 44 and others missing from the model are left out."));
    EXPECT_EQ(std::string(Rec<GroupRecord>(DBT_GROUP, 3).title).size(), 25u);
}

TEST_F(AnsReadTest, ComponentCountsBeyondTheFileAreReported)
{
    // Thirty entries at eight to a line need four lines, but one is there. The shortfall is
    // reported and the node already read still makes its group.
    ReadDeck("N,1\nCMBLOCK,TOP,NODE,30\n(8i10)\n         1\n");
    EXPECT_TRUE(Printed("CMBLOCK block ends before its last line."));
    EXPECT_EQ(Count(DBT_GROUP), 1);
}
