// The Vandor command-file reader: its data tables, and hand-written command files for what the
// writer never produces (continuations, lower case, element systems, spherical systems,
// couplings and equations, solid node counts, groups without element type).
#include <cmath>

#include "core/util/csys_transform.h"
#include "tests/interfaces/vandor/vnd_read_fixture.h"

namespace {

TEST(VndReadTables, CommandsOfEachPass)
{
    const struct {
        int32_t pass;
        const char* word;
        int32_t kind;
    } rows[] = {
        {0, "RCONST", VND_CMD_READ},      {0, "CSMATRIX", VND_CMD_READ},
        {0, "TREF", VND_CMD_READ},        {0, "ND", VND_CMD_UNKNOWN},
        {1, "ND", VND_CMD_READ},          {1, "EGROUP", VND_CMD_READ},
        {1, "EL", VND_CMD_READ},          {1, "CPDOF", VND_CMD_READ},
        {1, "ACTSET", VND_CMD_READ},      {1, "MPROP", VND_CMD_READ},
        {1, "CURDEF", VND_CMD_READ},      {1, "FND", VND_CMD_READ},
        {1, "CPEQN", VND_CMD_READ},       {1, "DND", VND_CMD_READ},
        {1, "PEL", VND_CMD_READ},         {1, "PBEL", VND_CMD_READ},
        {1, "NTND", VND_CMD_READ},        {1, "QND", VND_CMD_READ},
        {1, "QEL", VND_CMD_READ},         {1, "HXEL", VND_CMD_READ},
        {1, "CEL", VND_CMD_READ},         {1, "REL", VND_CMD_READ},
        {1, "CGLOC", VND_CMD_READ},       {1, "ACEL", VND_CMD_READ},
        {1, "DCGOMEGA", VND_CMD_READ},    {1, "CGOMEGA", VND_CMD_READ},
        {1, "TUNIF", VND_CMD_READ},       {1, "INITIAL", VND_CMD_READ},
        {1, "RCONST", VND_CMD_PASS_OVER}, {1, "CSMATRIX", VND_CMD_PASS_OVER},
        {1, "TREF", VND_CMD_PASS_OVER},   {1, "RFND", VND_CMD_PASS_OVER},
        {1, "STRESS", VND_CMD_PASS_OVER}, {1, "R_THERMAL", VND_CMD_PASS_OVER},
        {1, "C*", VND_CMD_PASS_OVER},     {1, "C*X", VND_CMD_UNKNOWN},
        {1, "TITLE", VND_CMD_UNKNOWN},    {1, "nd", VND_CMD_UNKNOWN},
        {1, "N", VND_CMD_UNKNOWN},
    };
    for (const auto& r : rows) EXPECT_EQ(Vnd_CommandKind(r.pass, r.word), r.kind) << r.pass << " " << r.word;
}

TEST(VndReadTables, GroupNamesFacesForcesAndLabels)
{
    const struct {
        const char* name;
        int32_t kind;
    } groups[] = {{"TRUSS3D", 1}, {"BEAM3D", 2},   {"PIPE", 3},     {"SPRING", 4},  {"SHELL4", 5},   {"SHELL4T", 5},
                  {"SHELL9", 6},  {"PLANE2D", 7},  {"TRIANG", 8},   {"SHELL4L", 9}, {"SHELL9L", 10}, {"SOLID", 11},
                  {"TETRA4", 12}, {"TETRA4R", 12}, {"TETRA10", 13}, {"MASS", 14},   {"GENSTIF", 15}, {"ELBOW", 16},
                  {"SHELL3", 17}, {"SHELL3T", 17}, {"SHELL3L", 18}, {"SHELL", 0},   {"", 0}};
    for (const auto& g : groups) EXPECT_EQ(Vnd_GroupKind(g.name), g.kind) << g.name;

    const struct {
        int32_t topology;
        int32_t faces[6];
    } faces[] = {
        {TOPO_TRIA3, {3, 4, 5, 5, 2, 1}},   {TOPO_TRIA6, {3, 4, 5, 5, 2, 1}},   {TOPO_QUAD4, {3, 4, 5, 6, 2, 1}},
        {TOPO_QUAD8, {3, 4, 5, 6, 2, 1}},   {TOPO_TETRA4, {1, 2, 3, 4, 5, 6}},  {TOPO_TETRA10, {1, 2, 3, 4, 5, 6}},
        {TOPO_WEDGE6, {3, 4, 0, 5, 1, 2}},  {TOPO_WEDGE15, {3, 4, 0, 5, 1, 2}}, {TOPO_BRICK8, {3, 4, 5, 6, 1, 2}},
        {TOPO_BRICK20, {3, 4, 5, 6, 1, 2}}, {TOPO_LINE2, {0, 0, 0, 0, 0, 0}}};
    for (const auto& f : faces) {
        for (int32_t face = 1; face <= 6; ++face)
            EXPECT_EQ(Vnd_MapFace(f.topology, face), f.faces[face - 1]) << f.topology << " face " << face;
        EXPECT_EQ(Vnd_MapFace(f.topology, 0), 0);
        EXPECT_EQ(Vnd_MapFace(f.topology, 7), 0);
    }

    const char* forces[] = {"FX", "FY", "FZ", "MX", "MY", "MZ"};
    for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(Vnd_ForceComponent(forces[i]), i);
    EXPECT_EQ(Vnd_ForceComponent("FXX"), -1);
    EXPECT_EQ(Vnd_ForceComponent("UX"), -1);

    const struct {
        const char* label;
        std::vector<int32_t> codes;
    } labels[] = {{"UX", {1}},
                  {"UY", {2}},
                  {"UZ", {3}},
                  {"RX", {4}},
                  {"RY", {5}},
                  {"RZ", {6}},
                  {"AL", {1, 2, 3, 4, 5, 6}},
                  {"ALL", {1, 2, 3, 4, 5, 6}},
                  {"AU", {1, 2, 3}},
                  {"AR", {4, 5, 6}},
                  {"SX", {1, 5, 6}},
                  {"SY", {2, 4, 6}},
                  {"SZ", {3, 4, 5}},
                  {"AX", {4, 2, 3}},
                  {"AY", {5, 1, 3}},
                  {"AZ", {6, 1, 2}},
                  {"U", {}},
                  {"QX", {}},
                  {"", {}}};
    for (const auto& l : labels) {
        int32_t codes[6] = {};
        const int32_t n = Vnd_DofLabelCodes(l.label, codes);
        EXPECT_EQ(std::vector<int32_t>(codes, codes + n), l.codes) << l.label;
    }
}

TEST(VndReadTables, MaterialNames)
{
    const struct {
        const char* name;
        int32_t index;
        int32_t type;
    } rows[] = {{"EX", 0, MATL_ISOTROPIC},     {"EY", 1, MATL_ORTHO_2D},       {"EZ", 2, MATL_ORTHO_3D},
                {"GXY", 3, MATL_ISOTROPIC},    {"GYZ", 4, MATL_ORTHO_2D},      {"GXZ", 5, MATL_ORTHO_2D},
                {"NUXY", 6, MATL_ISOTROPIC},   {"NUYZ", 7, MATL_ORTHO_2D},     {"NUXZ", 8, MATL_ORTHO_3D},
                {"MC11", 9, MATL_ANISO_3D},    {"MC16", 14, MATL_ANISO_3D},    {"MC22", 15, MATL_ANISO_3D},
                {"MC33", 20, MATL_ANISO_3D},   {"MC56", 28, MATL_ANISO_3D},    {"MC66", 29, MATL_ANISO_3D},
                {"ALPX", 36, MATL_ISOTROPIC},  {"ALPY", 39, MATL_ORTHO_2D},    {"ALPZ", 41, MATL_ORTHO_3D},
                {"KX", 42, MATL_ISOTROPIC},    {"KY", 45, MATL_ORTHO_2D},      {"KZ", 47, MATL_ORTHO_3D},
                {"C", 48, MATL_ISOTROPIC},     {"DENS", 49, MATL_ISOTROPIC},   {"DAMP", 50, MATL_ISOTROPIC},
                {"SIGXT", 52, MATL_ISOTROPIC}, {"SIGYT", 53, MATL_ORTHO_2D},   {"SIGXC", 54, MATL_ISOTROPIC},
                {"SIGYC", 55, MATL_ORTHO_2D},  {"SIGXYT", 56, MATL_ISOTROPIC}, {"SIGXYC", 56, MATL_ISOTROPIC}};
    for (const auto& r : rows) {
        int32_t index = -1, type = -1;
        ASSERT_TRUE(Vnd_MaterialName(r.name, &index, &type)) << r.name;
        EXPECT_EQ(index, r.index) << r.name;
        EXPECT_EQ(type, r.type) << r.name;
    }
    int32_t index = 0, type = 0;
    for (const char* bad : {"MC21", "MC17", "MC1", "EXX", "", "E"})
        EXPECT_FALSE(Vnd_MaterialName(bad, &index, &type)) << bad;
}

// Lower case, three physical lines read as one command, a material angle from real constant 2
// without an element system and from the system's X axis with one.
TEST_F(VndReadTest, ContinuedLowerCaseLinesAndElementSystems)
{
    ReadFixture("read_continued.gfm");
    EXPECT_EQ(CountPrinted("Reading..."), 1);
    EXPECT_EQ(CountPrinted("Skipping"), 1) << AllLines();
    EXPECT_TRUE(Printed("Skipping C*X IS NOT A COMMENT")) << AllLines();
    EXPECT_TRUE(Printed("1 Coordinate System(s) Translated."));
    EXPECT_TRUE(Printed("6 Node(s) Translated."));
    EXPECT_TRUE(Printed("1 Property(s) Translated."));
    EXPECT_TRUE(Printed("2 Element(s) Translated."));
    const MaterialRecord m = Rec<MaterialRecord>(DBT_MATERIAL, 1);
    EXPECT_DOUBLE_EQ(m.value[0], 200000.0);
    EXPECT_DOUBLE_EQ(m.value[6], 0.3);
    const PropertyRecord p = Property(1);
    EXPECT_EQ(p.propType, ELEM_PLANE_STRAIN);
    EXPECT_EQ(p.material, 1);
    const ElementRecord e1 = Element(1), e2 = Element(2);
    EXPECT_EQ(e1.elemType, ELEM_PLANE_STRAIN);
    EXPECT_EQ(e1.topology, TOPO_QUAD4);
    EXPECT_EQ(e1.property, 1);
    EXPECT_EQ(e1.materialAngleSet, 1);
    EXPECT_DOUBLE_EQ(e1.orient[0], 30.0);
    EXPECT_EQ(e2.property, 1);
    EXPECT_EQ(e2.materialAngleSet, 1);
    EXPECT_NEAR(e2.orient[0], 90.0, 1e-9);  // the system's X axis is the global Y axis
}

// A spherical active system: DND swaps the second and third DOF (negating the value), CPDOF
// lines build one rigid element, CPEQN fills slot 70 and refuses slot 71.
TEST_F(VndReadTest, SphericalConstraintsCouplingsAndEquations)
{
    ReadFixture("read_spherical.gfm");
    EXPECT_EQ(CountPrinted("All nodes must be in Global Rectangular coordinates."), 1) << AllLines();
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 20));
    EXPECT_TRUE(Printed("Constraint Equation 2 has too many terms.")) << AllLines();
    EXPECT_EQ(Node(2).outCsys, 3);
    EXPECT_EQ(Node(10).outCsys, 3);
    ASSERT_EQ(Count(DBT_CONSTRAINT_SET), 1);
    NodalConstraintRecord c;
    ASSERT_TRUE(Get(DBT_CONSTRAINT, 1, 2, &c));
    const uint8_t fixedTz[6] = {0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(c.dof, fixedTz, 6), 0);

    ASSERT_EQ(Count(DBT_LOAD_SET), 1);
    const LoadRecord d = Load(1, 1);
    EXPECT_EQ(d.kind, LOAD_DISPLACEMENT);
    EXPECT_EQ(d.entity, 1);
    EXPECT_EQ(d.csys, 3);
    EXPECT_EQ(d.dir[0], 0);
    EXPECT_EQ(d.dir[1], 1);
    EXPECT_EQ(d.dir[2], 0);
    EXPECT_NEAR(std::sqrt(d.value[0] * d.value[0] + d.value[1] * d.value[1] + d.value[2] * d.value[2]), 0.01, 1e-12);
    // The record holds global components; in its own system at the node the value stands on the
    // freedom its flag names.
    double local[3] = {d.value[0], d.value[1], d.value[2]};
    ASSERT_TRUE(Csys_NodeVectorFromGlobal(3, 1, local));
    EXPECT_NEAR(std::fabs(local[1]), 0.01, 1e-12);
    EXPECT_NEAR(local[0], 0.0, 1e-12);
    EXPECT_NEAR(local[2], 0.0, 1e-12);

    // The rigid element of coupling set 3: node 10 independent, 11 and 12 in its node list.
    int32_t rigid = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT))
        if (Element(id).elemType == ELEM_RIGID) rigid = id;
    ASSERT_NE(rigid, 0);
    const ElementRecord r = Element(rigid);
    EXPECT_EQ(r.node[0], 10);
    EXPECT_EQ(r.releaseA[0], 1);
    ASSERT_NE(r.nodeListA, 0);
    EXPECT_EQ(Count(DBT_ID_TABLE, r.nodeListA), 2);
    EXPECT_EQ(Rec<IdTableRecord>(DBT_ID_TABLE, 1, r.nodeListA).node, 11);
    EXPECT_EQ(Rec<IdTableRecord>(DBT_ID_TABLE, 2, r.nodeListA).node, 12);
    EXPECT_TRUE(Printed("0 Element(s) Translated.")) << AllLines();

    const ConstraintEquationRecord eq = Rec<ConstraintEquationRecord>(DBT_CONSTRAINT_EQ, 1, 1);
    EXPECT_EQ(eq.node[69], 2);
    EXPECT_EQ(eq.dof[69], 2);
    EXPECT_DOUBLE_EQ(eq.coefficient[69], -2.5);
    EXPECT_FALSE(Db_RecordExists(DBT_CONSTRAINT_EQ, 1, 2));
}

// Solids by node count: a brick, a wedge, a tetrahedron; a brick with its top four nodes equal,
// a six-node solid and a plane group with option 3 outside 0 to 2 are refused.
TEST_F(VndReadTest, SolidNodeCountsAndGroupsWithoutType)
{
    ReadFixture("read_solids.gfm");
    EXPECT_EQ(Element(1).topology, TOPO_BRICK8);
    EXPECT_EQ(Element(2).topology, TOPO_WEDGE6);
    EXPECT_EQ(Element(4).topology, TOPO_TETRA4);
    EXPECT_EQ(Element(4).node[4], 5);
    for (int32_t refused : {3, 5, 6}) EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, refused)) << refused;
    EXPECT_TRUE(Printed("Skipping EL,3,VL,0,8,1,2,3,4,5,5,5,5")) << AllLines();
    EXPECT_TRUE(Printed("Skipping EL,5,VL,0,6,1,2,3,4,5,6")) << AllLines();
    EXPECT_TRUE(Printed("Skipping EL,6,,0,4,1,2,3,4")) << AllLines();
    EXPECT_TRUE(Printed("3 Element(s) Translated."));
    const PropertyRecord p = Property(1);
    EXPECT_EQ(p.propType, ELEM_SOLID);
    EXPECT_EQ(p.optionA, 1);  // material axes follow the element
}

}  // namespace

namespace {

// Loads of the commands the writer also writes and of those it does not: a spherical force swaps
// its second and third components, face numbers map by topology (a wedge has no face 3), body
// loads go into the load set, beam loads off the element's ends are reported and written, and
// initial temperatures keep their own set while the load case stays active.
TEST_F(VndReadTest, LoadCommands)
{
    ReadText("CSMATRIX,3,2,1,0,0,0,1,0,0,0,1,0,0,0\n"
             "ND,1,0.,0.,0.\nND,2,1.,0.,0.\nND,3,1.,1.,0.\nND,4,0.,1.,0.\n"
             "ND,5,0.,0.,1.\nND,6,1.,0.,1.\nND,7,1.,1.,1.\nND,8,0.,1.,1.\nND,9,2.,0.,0.\n"
             "EGROUP,1,SOLID\nACTSET,EG,1\nACTSET,RC,1\nEL,1,,0,8,1,2,3,4,5,6,7,8\nEL,2,,0,8,1,2,3,3,5,6,7,7\n"
             "EGROUP,2,BEAM3D\nACTSET,EG,2\nACTSET,RC,2\nEL,3,,0,3,2,9,3\n"
             "ACTSET,LC,1\nCGOMEGA,0.,0.,6.283185307179586\nTUNIF,25.\n"
             "PEL,1,10.,5\nPEL,2,20.,3\nPBEL,3,FY,1.5,0.,,,2.5,0.999\n"
             "INITIAL,TEMP,1,2,1,20.\nINITIAL,TEMP,3,3,1,30.\nNTND,4,50.\n"
             "ACTSET,CS,3\nFND,9,FY,5.\n");
    ASSERT_EQ(Count(DBT_LOAD_SET), 2) << AllLines();
    const LoadSetRecord ls = Rec<LoadSetRecord>(DBT_LOAD_SET, 1);
    EXPECT_STREQ(ls.title, "Vandor Load Case");
    EXPECT_DOUBLE_EQ(ls.rotVelocity[2], 1.0);
    EXPECT_EQ(ls.velocityBodyLoad, 1);
    EXPECT_DOUBLE_EQ(ls.defaultTemperature, 25.0);
    EXPECT_STREQ(Rec<LoadSetRecord>(DBT_LOAD_SET, 2).title, "Vandor Initial Case");
    EXPECT_EQ(Count(DBT_NODAL_TEMP, 2), 3);
    EXPECT_EQ(Count(DBT_NODAL_TEMP, 1), 1);  // NTND after INITIAL: still the load case
    EXPECT_TRUE(Printed("Pressure not supported on Face 3 of Element 2.")) << AllLines();
    EXPECT_TRUE(Printed("Skipping distributed load locations.")) << AllLines();
    int32_t pressures = 0, beams = 0, forces = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        const LoadRecord l = Load(1, id);
        if (l.kind == LOAD_PRESSURE) {
            ++pressures;
            EXPECT_EQ(l.entity, 1);
            EXPECT_EQ(l.dir[0], 1);  // Vandor face 5 of a brick
        } else if (l.kind == LOAD_DISTRIBUTED) {
            ++beams;
            EXPECT_EQ(l.dir[0], 2);  // FY in the element's axes
            EXPECT_DOUBLE_EQ(l.value[0], 1.5);
            EXPECT_DOUBLE_EQ(l.value[1], 2.5);
        } else if (l.kind == LOAD_FORCE) {
            ++forces;
            EXPECT_EQ(l.csys, 3);
            EXPECT_EQ(l.dir[0] + 2 * l.dir[1] + 4 * l.dir[2], 4);  // FY is the third component
        }
    }
    EXPECT_EQ(pressures, 1);
    EXPECT_EQ(beams, 1);
    EXPECT_EQ(forces, 1);
}

}  // namespace
