// Section keywords into property values, beam shapes into dimensions, orientations of shells into
// material angles, and the completion that puts section data on the elements.
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/records/function_record.h"
#include "core/util/csys_transform.h"

#include "tests/interfaces/abaqus_read/abq_read_fixture.h"

namespace {

// Elements of every kind the sections below name, on the unit cube's nodes.
std::string Elements()
{
    return std::string(AbqCubeNodes()) + "*ELEMENT, TYPE=S4, ELSET=SKIN\n1, 1, 2, 3, 4\n"
                                         "*ELEMENT, TYPE=S4R, ELSET=LAM\n2, 1, 2, 3, 4\n"
                                         "*ELEMENT, TYPE=CPE4, ELSET=PLANE\n3, 1, 2, 3, 4\n"
                                         "*ELEMENT, TYPE=C3D8, ELSET=SOL\n4, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                         "*ELEMENT, TYPE=SPRINGA, ELSET=S\n5, 1, 2\n"
                                         "*ELEMENT, TYPE=SPRING2, ELSET=S2\n6, 1, 2\n"
                                         "*ELEMENT, TYPE=MASS, ELSET=M\n7, 3\n"
                                         "*ELEMENT, TYPE=GAPUNI, ELSET=G\n8, 1, 5\n"
                                         "*ELEMENT, TYPE=B31, ELSET=B1\n9, 1, 2\n10, 2, 3, 8\n"
                                         "*ELEMENT, TYPE=PIPE31, ELSET=P\n11, 3, 4\n"
                                         "*ELEMENT, TYPE=M3D4, ELSET=MEM\n12, 5, 6, 7, 8\n"
                                         "*ELEMENT, TYPE=CAX4, ELSET=AXI\n13, 1, 2, 3, 4\n"
                                         "*ELEMENT, TYPE=B31, ELSET=BOX\n14, 1, 2\n"
                                         "*ELEMENT, TYPE=B31, ELSET=TRAP\n15, 1, 2\n"
                                         "*ELEMENT, TYPE=B31, ELSET=GEN\n16, 1, 2\n";
}

}  // namespace

TEST_F(AbqReadTest, SectionKeywordsGiveTheirPropertyValues)
{
    ReadDeck(
        Elements() +
        "*MATERIAL, NAME=AL\n*ELASTIC\n70e3, 0.3\n"
        "*ORIENTATION, NAME=ORI1\n0, 1, 0, -1, 0, 0\n"
        "*SHELL SECTION, ELSET=SKIN, MATERIAL=AL, OFFSET=SNEG, ORIENTATION=ORI1\n2.0\n"
        "*SHELL SECTION, ELSET=LAM, COMPOSITE\n0.5, 3, AL, 45\n0.5, 3, AL, ORI1\n"
        "*SOLID SECTION, ELSET=PLANE, MATERIAL=AL\n10.0\n"
        "*SOLID SECTION, ELSET=AXI, MATERIAL=AL\n"
        "*SOLID SECTION, ELSET=SOL, MATERIAL=AL\n"
        "*SPRING, ELSET=S\n\n1000.0\n"
        "*SPRING, ELSET=S2\n1, 2\n500.0\n"
        "*MASS, ELSET=M\n2.5\n"
        "*GAP, ELSET=G\n0.01, 0, 0, 1\n"
        "*BEAM SECTION, ELSET=B1, MATERIAL=AL, SECTION=RECT\n0.1, 0.2\n0, 1, 0\n"
        "*BEAM SECTION, ELSET=P, MATERIAL=AL, SECTION=PIPE\n0.05, 0.005\n"
        "*BEAM SECTION, ELSET=BOX, MATERIAL=AL, SECTION=BOX\n0.2, 0.1, 0.01, 0.01, 0.02, 0.01\n0, 1, 0\n"
        "*BEAM SECTION, ELSET=TRAP, MATERIAL=AL, SECTION=TRAPEZOID\n1, 2, 3, 0.5\n0, 1, 0\n"
        "*BEAM GENERAL SECTION, ELSET=GEN, SECTION=GENERAL\n2.0, 3.0, 0.0, 4.0, 5.0\n0, 0, -1\n200e3, 80e3, 1.2e-5\n"
        "*MEMBRANE SECTION, ELSET=MEM, MATERIAL=AL\n0.3\n"
        "*STEP\n*STATIC\n*END STEP\n");
    const PropertyRecord skin = Property(Element(1).property);
    EXPECT_EQ(skin.propType, ELEM_PLATE);
    EXPECT_EQ(skin.value[0], 2.0);
    EXPECT_GT(skin.material, 0);
    EXPECT_DOUBLE_EQ(Element(1).offsetA[0], 1.0) << "SNEG with thickness 2";
    // ORI1's first axis is global Y: 90 degrees from the element's first edge along X
    EXPECT_NEAR(std::fabs(Element(1).orient[0]), 90.0, 1e-6);
    EXPECT_NE(Element(1).materialAngleSet, 0);
    // the laminate stays a laminate on its plates, which become laminates; ply 2 takes ORI1's angle
    const ElementRecord lamElem = Element(2);
    const PropertyRecord lam = Property(lamElem.property);
    EXPECT_EQ(lam.propType, ELEM_LAMINATE);
    EXPECT_EQ(lamElem.elemType, ELEM_LAMINATE);
    EXPECT_EQ(lam.value[10], 0.5);
    EXPECT_EQ(lam.value[11], 45.0);
    EXPECT_EQ(lam.value[12], 0.5);
    EXPECT_LT(lam.value[13], 361.0) << "the orientation mark is replaced by the ply's angle";
    EXPECT_NEAR(std::fabs(lam.value[13]), 90.0, 1e-6);
    EXPECT_EQ(lam.materialSlot[0], skin.material);
    const PropertyRecord plane = Property(Element(3).property);
    EXPECT_EQ(plane.propType, ELEM_PLANE_STRAIN);
    EXPECT_EQ(plane.value[0], 10.0);
    EXPECT_EQ(Property(Element(13).property).propType, ELEM_AXISYMMETRIC);
    EXPECT_EQ(Property(Element(4).property).propType, ELEM_SOLID);
    const PropertyRecord spring = Property(Element(5).property);
    EXPECT_EQ(spring.propType, ELEM_SPRING);
    EXPECT_EQ(spring.value[0], 1000.0);
    EXPECT_EQ(spring.optionB, 1);
    const PropertyRecord dof = Property(Element(6).property);
    EXPECT_EQ(dof.propType, ELEM_DOF_SPRING);
    EXPECT_EQ(dof.optionC, 1);
    EXPECT_EQ(dof.optionD, 2);
    const PropertyRecord mass = Property(Element(7).property);
    EXPECT_EQ(mass.value[7], 2.5);
    EXPECT_EQ(mass.value[11], 2.5);
    EXPECT_EQ(mass.value[12], 2.5);
    const PropertyRecord gap = Property(Element(8).property);
    EXPECT_EQ(gap.value[0], 0.01);
    EXPECT_EQ(gap.value[9], 1.0);
    // a gap along Z closing along Z is oriented along Y
    EXPECT_EQ(Element(8).orient[1], 1.0);
    const PropertyRecord rect = Property(Element(9).property);
    EXPECT_EQ(rect.optionB, 1);
    EXPECT_EQ(rect.value[41], 0.1);
    EXPECT_EQ(rect.value[40], 0.2);
    EXPECT_EQ(Element(9).orient[1], 1.0) << "the section's first axis";
    EXPECT_EQ(Element(10).orientNode, 8);
    EXPECT_EQ(Element(10).orient[1], 0.0) << "an orientation node keeps no section direction";
    const PropertyRecord pipe = Property(Element(11).property);
    EXPECT_EQ(pipe.propType, ELEM_TUBE);
    EXPECT_NEAR(pipe.value[0], 0.1, 1e-12);
    EXPECT_NEAR(pipe.value[1], 0.09, 1e-12);
    const PropertyRecord box = Property(Element(14).property);
    EXPECT_EQ(box.optionB, 2);
    EXPECT_EQ(box.value[40], 0.2);
    EXPECT_EQ(box.value[41], 0.1);
    EXPECT_EQ(box.value[45], 0.01);
    EXPECT_TRUE(Printed("Variable Wall Thickness Not Supported for BOX Standard Beam Section."));
    const PropertyRecord trap = Property(Element(15).property);
    EXPECT_EQ(trap.optionB, 3);
    EXPECT_EQ(trap.value[42], 1.0);
    EXPECT_EQ(trap.value[40], 2.0);
    EXPECT_EQ(trap.value[41], 3.0);
    EXPECT_TRUE(Printed("Offset of Local Axis on Property"));
    const PropertyRecord gen = Property(Element(16).property);
    EXPECT_EQ(gen.value[0], 2.0);
    EXPECT_EQ(gen.value[1], 4.0);
    EXPECT_EQ(gen.value[2], 3.0);
    EXPECT_EQ(gen.value[4], 5.0);
    ASSERT_GT(gen.material, 0);
    const MaterialRecord gm = Rec<MaterialRecord>(DBT_MATERIAL, gen.material);
    EXPECT_STREQ(gm.title, "GEN");
    EXPECT_EQ(gm.value[0], 200e3);
    EXPECT_EQ(gm.value[3], 80e3);
    const PropertyRecord mem = Property(Element(12).property);
    EXPECT_EQ(mem.propType, ELEM_MEMBRANE);
    EXPECT_EQ(mem.value[0], 0.3);
}

// A composite section that names no orientation lies along the deck's default shell axes: global X
// projected onto the shell (global Z where X is its normal). A laminate of directed plies whose own
// first edge is not that direction takes the angle to it; one of isotropic plies, or one whose
// first edge already runs along X with its normal along Z, is left as it was. Nothing is named:
// the model holds what the deck means.
TEST_F(AbqReadTest, CompositeSectionsWithoutOrientationTakeTheDefaultShellAxes)
{
    ReadDeck(std::string(AbqCubeNodes()) +
             "*ELEMENT, TYPE=S4, ELSET=CF\n1, 1, 2, 3, 4\n2, 2, 3, 4, 1\n3, 1, 4, 8, 5\n"
             "*ELEMENT, TYPE=S4, ELSET=ISO\n4, 2, 3, 4, 1\n"
             "*MATERIAL, NAME=AL\n*ELASTIC\n70e3, 0.3\n"
             "*MATERIAL, NAME=CFRP\n*ELASTIC, TYPE=ENGINEERING CONSTANTS\n"
             "130000., 9000., 9000., 0.3, 0.3, 0.45, 5000., 5000.\n3000., 0.\n"
             "*SHELL SECTION, ELSET=CF, COMPOSITE\n0.5, 3, CFRP\n0.5, 3, CFRP\n"
             "*SHELL SECTION, ELSET=ISO, COMPOSITE\n0.5, 3, AL\n0.5, 3, AL\n"
             "*STEP\n*STATIC\n*END STEP\n");
    const struct {
        int32_t element;
        bool angleSet;
        double angle;  // degrees from the first edge, about the normal
    } rows[] = {{1, false, 0}, {2, true, -90}, {3, true, 90}, {4, false, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        const ElementRecord e = Element(r.element);
        EXPECT_EQ(e.materialAngleSet != 0, r.angleSet);
        if (!r.angleSet) continue;
        EXPECT_NEAR(std::cos(e.orient[0] * M_PI / 180), std::cos(r.angle * M_PI / 180), 1e-9) << e.orient[0];
        EXPECT_NEAR(std::sin(e.orient[0] * M_PI / 180), std::sin(r.angle * M_PI / 180), 1e-9) << e.orient[0];
    }
    EXPECT_FALSE(Printed("ORIENTATION")) << AllLines();
}

// Shell axes where a direction has no projection onto the shell, and plies that name no
// orientation, laid as CalculiX lays them: the default axes take global Z only where X lies within
// 0.00175 degree of the normal (a strip turned 0.01 degree off the YZ plane still takes X); an
// orientation whose axis 1 is the normal takes its axis 3, on the section and on a ply alike; a
// blank ply lies as the last ply before it that named an orientation, the section's axes until one
// does. Angles are the fibre's from the element's first edge about its normal.
TEST_F(AbqReadTest, ShellAxesAlongTheNormalAndBlankPliesLieAsCalculixLaysThem)
{
    const auto turned = [](int32_t first, double degrees) {
        const double s = std::sin(degrees * M_PI / 180), c = std::cos(degrees * M_PI / 180);
        char text[256];
        std::snprintf(text, sizeof text, "%d, 0, 0, 0\n%d, %.17g, %.17g, 0\n%d, %.17g, %.17g, 1\n%d, 0, 0, 1\n",
                      first, first + 1, s, c, first + 2, s, c, first + 3);
        return std::string(text);
    };
    ReadDeck(std::string(AbqCubeNodes()) + turned(11, 0.01) + turned(21, 0.001) +
             "*ELEMENT, TYPE=S4, ELSET=NX01\n31, 11, 12, 13, 14\n"
             "*ELEMENT, TYPE=S4, ELSET=NX001\n32, 21, 22, 23, 24\n"
             "*ELEMENT, TYPE=S4, ELSET=GXY\n33, 1, 4, 8, 5\n"
             "*ELEMENT, TYPE=S4, ELSET=GXZ\n34, 1, 4, 8, 5\n"
             "*ELEMENT, TYPE=S4, ELSET=PLY\n35, 1, 2, 3, 4\n"
             "*ELEMENT, TYPE=S4, ELSET=SECPLY\n36, 1, 2, 3, 4\n"
             "*MATERIAL, NAME=CFRP\n*ELASTIC, TYPE=ENGINEERING CONSTANTS\n"
             "130000., 9000., 9000., 0.3, 0.3, 0.45, 5000., 5000.\n3000., 0.\n"
             "*ORIENTATION, NAME=GXY\n1., 0., 0., 0., 1., 0.\n3, 0.\n"
             "*ORIENTATION, NAME=GXZ\n1., 0., 0., 0., 0., 1.\n"
             "*ORIENTATION, NAME=P45\n1., 0., 0., 0., 1., 0.\n3, 45.\n"
             "*ORIENTATION, NAME=P30\n1., 0., 0., 0., 1., 0.\n3, 30.\n"
             "*SHELL SECTION, ELSET=NX01, COMPOSITE\n0.5, 3, CFRP\n"
             "*SHELL SECTION, ELSET=NX001, COMPOSITE\n0.5, 3, CFRP\n"
             "*SHELL SECTION, ELSET=GXY, COMPOSITE, ORIENTATION=GXY\n0.5, 3, CFRP\n"
             "*SHELL SECTION, ELSET=GXZ, COMPOSITE\n0.5, 3, CFRP, GXZ\n"
             "*SHELL SECTION, ELSET=PLY, COMPOSITE\n0.5, 3, CFRP, P45\n0.5, 3, CFRP\n0.5, 3, CFRP, P30\n"
             "0.5, 3, CFRP\n"
             "*SHELL SECTION, ELSET=SECPLY, COMPOSITE, ORIENTATION=P30\n0.5, 3, CFRP\n0.5, 3, CFRP, P45\n"
             "0.5, 3, CFRP\n"
             "*STEP\n*STATIC\n*END STEP\n");
    const struct {
        int32_t element;
        std::vector<double> plies;  // the fibre of each ply
    } rows[] = {
        {31, {0}},                // X projected: along the first edge
        {32, {90}},               // global Z
        {33, {90}},               // GXY's axis 3, global Z
        {34, {180}},              // GXZ's axis 3, -Y
        {35, {45, 45, 30, 30}},   // a blank ply as the named one before it
        {36, {30, 45, 45}},       // the section's axes until a ply names one
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        const ElementRecord e = Element(r.element);
        const PropertyRecord p = Property(e.property);
        const double own = e.materialAngleSet ? e.orient[0] : 0.0;
        for (size_t k = 0; k < r.plies.size(); ++k) {
            const double ply = p.value[11 + 2 * k];
            ASSERT_LT(ply, 361.0) << "ply " << k + 1 << " keeps the orientation mark";
            const double fibre = (own + ply) * M_PI / 180, want = r.plies[k] * M_PI / 180;
            EXPECT_NEAR(std::cos(fibre), std::cos(want), 1e-6) << "ply " << k + 1 << ": " << own << " + " << ply;
            EXPECT_NEAR(std::sin(fibre), std::sin(want), 1e-6) << "ply " << k + 1 << ": " << own << " + " << ply;
        }
    }
}

TEST_F(AbqReadTest, SectionsWithoutTheirSetOrWithUnsupportedDataAreReported)
{
    ReadDeck(std::string(AbqCubeNodes()) + "*ELEMENT, TYPE=C3D8, ELSET=E\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                           "*SOLID SECTION, ELSET=E, COMPOSITE\n1.0\n"
                                           "*SHELL SECTION, MATERIAL=X\n1.0\n"
                                           "*SHELL GENERAL SECTION, ELSET=G\n1.5\n*SHELL SECTION, ELSET=H\n0.7\n"
                                           "*BEAM SECTION, ELSET=A, SECTION=ARBITRARY\n2\n1, 2, 3\n0, 1, 0\n");
    EXPECT_TRUE(Printed("Solid Composite Properties Not Supported by Translator. Check Data for Property"));
    EXPECT_TRUE(Printed("Material Data Not Supported for General Shell Section."));
    EXPECT_TRUE(Printed("Nonlinear and Arbitrary Beam Properties not supported."));
    EXPECT_EQ(Property(PropertyTitled("G")).value[0], 1.5);
    EXPECT_EQ(Property(PropertyTitled("H")).value[0], 0.7);
    EXPECT_EQ(Property(Element(1).property).propType, ELEM_SOLID) << "made for its elements, not from the composite";
}

TEST_F(AbqReadTest, MpcsAndKinematicCouplingsBecomeRigidElements)
{
    ReadDeck(std::string(AbqCubeNodes()) + "*NODE\n9, 0.5, 0.5, 0.5\n"
                                           "*ELEMENT, TYPE=C3D8, ELSET=E\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                           "*NSET, NSET=TOP\n5, 6, 7, 8\n"
                                           "*MPC\nBEAM, 2, 1\nTIE, TOP, 9\n"
                                           "*KINEMATIC COUPLING, REF NODE=9\n1, 1, 3\n2, 5\n"
                                           "*RELEASE\n1, S2, M1-T\n");
    // elements after the last one read, in the order of the deck
    const ElementRecord beam = Element(2), tie = Element(3), k1 = Element(4), k2 = Element(5);
    for (const ElementRecord& e : {beam, tie, k1, k2}) {
        EXPECT_EQ(e.elemType, ELEM_RIGID);
        EXPECT_EQ(e.topology, TOPO_RIGID);
    }
    EXPECT_EQ(beam.formulation, 0x10000);
    EXPECT_EQ(beam.node[0], 1);
    EXPECT_EQ(tie.formulation, 0x20000);
    EXPECT_EQ(tie.node[0], 9);
    EXPECT_EQ(Count(DBT_ID_TABLE, tie.nodeListA), 4) << "the nodes of TOP";
    EXPECT_EQ(k1.node[0], 9);
    EXPECT_EQ((std::vector<int>(k1.releaseA, k1.releaseA + 6)), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    // a node tied on other freedoms than the first makes an element of its own, named
    EXPECT_EQ((std::vector<int>(k2.releaseA, k2.releaseA + 6)), (std::vector<int>{0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(Count(DBT_ID_TABLE, k2.nodeListA), 1);
    EXPECT_TRUE(Printed("5 Element(s) Translated.")) << AllLines();
    EXPECT_TRUE(Printed("*KINEMATIC COUPLING of Node 9 read as 2 Rigid Element(s): its nodes are tied on different "
                        "freedoms"))
        << AllLines();
}

// A coupling as the writer gives one rigid element of several nodes tied on some freedoms (a line
// per node and freedom range) comes back as that one element.
TEST_F(AbqReadTest, AKinematicCouplingOfSeveralNodesIsOneRigidElement)
{
    ReadDeck(std::string(AbqCubeNodes()) + "*NODE\n9, 0.5, 0.5, 0.5\n"
                                           "*ELEMENT, TYPE=C3D8, ELSET=E\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                           "*KINEMATIC COUPLING, REF NODE = 9\n5, 1, 3\n5, 5,\n6, 1, 3\n6, 5,\n"
                                           "7, 1, 3\n7, 5,\n");
    const ElementRecord k = Element(2);
    EXPECT_EQ(k.elemType, ELEM_RIGID);
    EXPECT_EQ(k.node[0], 9);
    EXPECT_EQ((std::vector<int>(k.releaseA, k.releaseA + 6)), (std::vector<int>{1, 1, 1, 0, 1, 0}));
    EXPECT_EQ(Count(DBT_ID_TABLE, k.nodeListA), 3);
    EXPECT_TRUE(Printed("2 Element(s) Translated.")) << AllLines();
    EXPECT_FALSE(Printed("read as")) << AllLines();
}

TEST_F(AbqReadTest, SolidOrientationsBecomeCoordinateSystems)
{
    ReadDeck(std::string(AbqCubeNodes()) + "*ELEMENT, TYPE=C3D8, ELSET=GLOBAL\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                           "*ELEMENT, TYPE=C3D8, ELSET=CYL\n2, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                           "*ELEMENT, TYPE=C3D8, ELSET=TURNED\n3, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                           "*ORIENTATION, NAME=O1\n1, 0, 0, 0, 1, 0\n"
                                           "*ORIENTATION, NAME=O2, SYSTEM=CYLINDRICAL\n0, 0, 0, 0, 0, 1\n"
                                           "*ORIENTATION, NAME=O3\n1, 0, 0, 0, 1, 0\n3, 90\n"
                                           "*SOLID SECTION, ELSET=GLOBAL, ORIENTATION=O1\n"
                                           "*SOLID SECTION, ELSET=CYL, ORIENTATION=O2\n"
                                           "*SOLID SECTION, ELSET=TURNED, ORIENTATION=O3\n");
    // null origin and angles: the built-in global system, no record
    const PropertyRecord global = Property(Element(1).property);
    EXPECT_EQ(global.csys, 0);
    EXPECT_EQ(global.optionA, 0) << "an orientation is given";
    const PropertyRecord cyl = Property(Element(2).property);
    EXPECT_EQ(cyl.csys, 1) << "a cylindrical system about global Z is the built-in one";
    const PropertyRecord turned = Property(Element(3).property);
    ASSERT_GE(turned.csys, 3);
    double x = 1, y = 0, z = 0;
    Csys_PointToGlobal(turned.csys, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(std::fabs(y), 1, 1e-9);
    EXPECT_EQ(Count(DBT_CSYS), 1);
}

TEST_F(AbqReadTest, GeneralBeamSectionsWithTemperaturesAndSectionCentres)
{
    ReadDeck(std::string(AbqCubeNodes()) +
             "*ELEMENT, TYPE=B31, ELSET=G1\n1, 1, 2\n"
             "*BEAM GENERAL SECTION, ELSET=G1, SECTION=GENERAL\n2.0, 3.0, 0.0, 4.0, 5.0\n0, 0, -1\n"
             "200e3, 80e3, 1.2e-5, 20\n180e3, 70e3, 1.3e-5, 300\n"
             "*SECTION POINTS\n1, 1, -1, 1, -1, -1, 1, -1\n*CENTROID\n1, 2\n*SHEAR CENTER\n0.5, 0.5\n");
    const PropertyRecord p = Property(Element(1).property);
    EXPECT_EQ(p.value[16], 0.5);
    EXPECT_EQ(p.value[17], 1.5);
    EXPECT_EQ(p.value[36], 0.5);
    EXPECT_EQ(p.value[37], 1.5);
    EXPECT_EQ(p.value[8], 1.5) << "section points moved by the centre's offset";
    EXPECT_EQ(p.value[9], 2.5);
    ASSERT_GT(p.material, 0);
    const MaterialRecord m = Rec<MaterialRecord>(DBT_MATERIAL, p.material);
    EXPECT_EQ(m.value[0], 1.0);
    EXPECT_EQ(m.value[3], 1.0);
    EXPECT_EQ(m.value[36], 1.0);
    const MaterialFunctionRecord f = Rec<MaterialFunctionRecord>(DBT_MATERIAL_FUNCTIONS, p.material);
    ASSERT_GT(f.function[0], 0);
    EXPECT_EQ(Count(DBT_FUNCTION_POINT, f.function[0]), 2);
    const FunctionPointRecord hot = Rec<FunctionPointRecord>(DBT_FUNCTION_POINT, 2, f.function[3]);
    EXPECT_EQ(hot.x, 300.0);
    EXPECT_EQ(hot.y, 70e3);
    const FunctionRecord fr = Rec<FunctionRecord>(DBT_FUNCTION, f.function[36]);
    EXPECT_EQ(std::string(fr.title), "Temp Depend Mat " + std::to_string(p.material));
}

TEST_F(AbqReadTest, SectionPointsOverSeveralLinesOrInPart)
{
    struct Case {
        const char* points;
        double want[8];
    };
    const Case cases[] = {
        {"1, 2, 3, 4, 5, 6, 7, 8\n", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"1, 2\n3, 4, 5, 6, 7, 8\n", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"1, 2, 3, 4\n5, 6, 7, 8\n", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"1, 2\n", {1, 2, 1, -2, -1, -2, -1, 2}},  // mirrored about both section axes
    };
    std::string deck = AbqCubeNodes();
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        deck += "*ELEMENT, TYPE=B31, ELSET=G" + n + "\n" + n + ", 1, 2\n*BEAM GENERAL SECTION, ELSET=G" + n +
                ", SECTION=GENERAL\n2.0, 3.0, 0.0, 4.0, 5.0\n0, 0, -1\n*SECTION POINTS\n" + cases[k].points +
                "*TRANSVERSE SHEAR\n1, 1\n";
    }
    ReadDeck(deck);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(cases[c].points);
        const PropertyRecord p = Property(Element(c + 1).property);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(p.value[8 + k], cases[c].want[k]) << "value " << 8 + k;
    }
}
