// The Brantor writer: the frame's file against its golden (fixed clock, two load cases), the
// modal and analysis lines, and files written and read back into an empty model with the same
// nodes, connectivity, orientations, releases and section values; springs and matrices as
// MADDEL, MADDX, MADDXINC and MASSX lines both ways, with the runs that must be refused.
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "core/records/property_record.h"
#include "interfaces/brantor/brantor.h"
#include "tests/interfaces/brantor/brt_fixture.h"

namespace {

// The frame with what the text form does not carry: releases on the first beam and a material
// angle on the quadrilateral.
class BrtFrameTest : public BrtModelTest {
protected:
    void CompleteModel() override
    {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(1, &e));
        // Indices count from 0, so these are the fifth and sixth freedoms, the rotations about the
        // second and third axes at End B.
        e.releaseB[4] = e.releaseB[5] = 1;
        ASSERT_TRUE(Db_Write(1, &e));
        ASSERT_TRUE(Db_Read(2, &e));
        e.releaseA[1] = e.releaseB[1] = 1;  // A2, B2
        ASSERT_TRUE(Db_Write(2, &e));
        ASSERT_TRUE(Db_Read(10, &e));
        e.orient[0] = 30.0;
        // The angle in orient[0] is set together with its flag, which tells an angle that was
        // given from one left at its default.
        e.materialAngleSet = 1;
        ASSERT_TRUE(Db_Write(10, &e));
        // The heat case: a default temperature and element temperatures of each family; the wind
        // case: an acceleration of half a g along -Y.
        LoadSetRecord ls{};
        ASSERT_TRUE(Db_Read(2, &ls));
        ls.defaultTemperature = 70.0;
        ls.thermalBodyLoad = 1;
        ASSERT_TRUE(Db_Write(2, &ls));
        TemperatureRecord t{};
        for (const auto& [id, value] : {std::pair{1, 150.0}, {10, 120.0}, {11, 110.0}, {20, 90.0}}) {
            t.temperature = value;
            // The last argument is the load set: the temperatures are stored per element ID under
            // set 2, next to the default temperature of that case.
            ASSERT_TRUE(Db_WriteAs(DBT_ELEM_TEMP, id, &t, 2));
        }
        ASSERT_TRUE(Db_Read(1, &ls));
        ls.accel[1] = -0.5 * 386.4;
        ls.accelBodyLoad = 1;
        ASSERT_TRUE(Db_Write(1, &ls));
    }
    // Reopens an empty model and reads the file written before into it.
    void ReadIntoEmptyModel(const std::string& text)
    {
        // The open model is replaced here, so a test that compares with the old records must copy
        // them out before it calls this.
        OpenEmptyModel();
        ASSERT_TRUE(ReadText(text));
    }
};

TEST_F(BrtFrameTest, StaticFileMatchesGolden)
{
    const std::string text = Write(ATYPE_STATIC, {1, 2});
    // Stops here on an empty text, so that a failed write is not reported as a difference from the
    // golden file.
    ASSERT_FALSE(text.empty());
    Compare(text, "frame_static.sdn");
    EXPECT_EQ(BrtAnswers().dialogShown, 1);
    EXPECT_NE(Messages().find("2 Load Set(s) Translated."), std::string::npos) << Messages();
}

TEST_F(BrtFrameTest, ModalLinesFollowTheOptions)
{
    // The lambda edits the options for this one write. The second write below starts from its own
    // options, so neither the 12 eigenvectors nor the 250 limit may show up in its lines.
    std::string text = Write(ATYPE_MODES, {}, [](BrtWriteOptions* o) {
        o->eigenvectors = 12;
        o->upperFrequency = 250.0;
    });
    // The newline at both ends makes this a comparison of the complete line, blanks included, so a
    // value shifted by one column fails the test.
    EXPECT_NE(text.find("\nHQR        0           0       1           0      12    250.\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("STATIC"), std::string::npos);
    text = Write(ATYPE_MODES, {}, [](BrtWriteOptions* o) {
        o->modalSolution = 1;
        o->eigenvectors = 5;
        o->shiftFrequency = 10.0;
        o->strains = 1;
    });
    EXPECT_NE(text.find("\nDYNAMIC    0           0       0                   5      0.         10.\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\nOPTION                 0       1       0                   0          66 1 00\n"),
              std::string::npos)
        << text;
}

TEST_F(BrtFrameTest, WrittenFileReadsBackIntoTheSameModel)
{
    // Copies of the records are taken before the write, because reading the file back opens
    // another model and the originals can then no longer be read.
    std::map<int32_t, NodeRecord> nodes;
    std::map<int32_t, ElementRecord> elements;
    for (int32_t id : Db_Ids(DBT_NODE)) ASSERT_TRUE(Db_Read(id, &nodes[id]));
    for (int32_t id : Db_Ids(DBT_ELEMENT)) ASSERT_TRUE(Db_Read(id, &elements[id]));
    PropertyRecord beam{};
    ASSERT_TRUE(Db_Read(1, &beam));
    const std::string text = Write(ATYPE_STATIC, {1, 2});
    ASSERT_FALSE(text.empty());
    ReadIntoEmptyModel(text);
    // Equal counts show that the reader added nothing of its own, such as helper nodes for the
    // beam orientations.
    EXPECT_EQ(Db_CountRecords(DBT_NODE), static_cast<int32_t>(nodes.size()));
    for (const auto& [id, n] : nodes) {
        NodeRecord b{};
        ASSERT_TRUE(Db_Read(id, &b)) << id;
        EXPECT_DOUBLE_EQ(b.x, n.x);
        EXPECT_DOUBLE_EQ(b.y, n.y);
        EXPECT_DOUBLE_EQ(b.z, n.z);
    }
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), static_cast<int32_t>(elements.size()));
    for (const auto& [id, e] : elements) {
        ElementRecord b{};
        ASSERT_TRUE(Db_Read(id, &b)) << id;
        EXPECT_EQ(b.elemType, e.elemType) << id;
        EXPECT_EQ(b.topology, e.topology) << id;
        for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(b.node[k], e.node[k]) << id << " slot " << k;
        for (int32_t k = 0; k < 6; ++k) {
            // Releases are compared as set or not set, whatever nonzero value stands for set.
            EXPECT_EQ(b.releaseA[k] != 0, e.releaseA[k] != 0) << id;
            EXPECT_EQ(b.releaseB[k] != 0, e.releaseB[k] != 0) << id;
        }
        if (e.elemType == ELEM_BEAM) {
            // The roll angle carries the orientation's part across the axis.
            NodeRecord a{}, c{};
            ASSERT_TRUE(Db_Read(e.node[0], &a));
            ASSERT_TRUE(Db_Read(e.node[1], &c));
            double d[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
            const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            double across[3], dot = 0.0;
            // Removes the part of the orientation that lies along the beam and scales the rest to
            // length 1. For a beam along X with orientation (1, 2, 0), dot is 1, the part across
            // is (0, 2, 0) and the expected vector (0, 1, 0). This needs a beam of nonzero length
            // and an orientation not parallel to it.
            for (int32_t k = 0; k < 3; ++k) dot += e.orient[k] * d[k] / len;
            double norm = 0.0;
            for (int32_t k = 0; k < 3; ++k) {
                across[k] = e.orient[k] - dot * d[k] / len;
                norm += across[k] * across[k];
            }
            // The vector is rebuilt from an angle that went through text, hence the wide
            // tolerance; the original length is lost on the way.
            for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(b.orient[k], across[k] / std::sqrt(norm), 1e-5) << id;
        }
    }
    ElementRecord quad{};
    ASSERT_TRUE(Db_Read(10, &quad));
    EXPECT_NEAR(quad.orient[0], 30.0, 1e-9);
    PropertyRecord back{};
    ASSERT_TRUE(Db_Read(1, &back));
    // Only these six section values are compared; the entries between and after them are not
    // checked here.
    for (int32_t k : {0, 1, 2, 4, 5, 6}) EXPECT_NEAR(back.value[k], beam.value[k], 1e-9) << k;
    EXPECT_EQ(Db_CountRecords(DBT_LOAD_SET), 2);
    LoadSetRecord heat{}, wind{};
    ASSERT_TRUE(Db_Read(2, &heat));
    ASSERT_TRUE(Db_Read(1, &wind));
    EXPECT_DOUBLE_EQ(heat.defaultTemperature, 70.0);
    EXPECT_NEAR(wind.accel[1], -0.5 * 386.4, 1e-9);
    for (const auto& [id, value] : {std::pair{1, 150.0}, {10, 120.0}, {11, 110.0}, {20, 90.0}}) {
        TemperatureRecord t{};
        // Reads from set 2 again, so the test fails if the temperatures come back under the other
        // load case.
        ASSERT_TRUE(Db_ReadAs(DBT_ELEM_TEMP, id, &t, 2)) << id;
        EXPECT_DOUBLE_EQ(t.temperature, value) << id;
    }
}

}  // namespace

namespace {

// Two curved beams: one whose area and inertia make a tube, one whose inertia is too small for
// its area (I1 below A^2 / 4pi).
class BrtCurvedBeamTest : public BrtModelTest {
protected:
    std::string ModelText() override
    {
        // For a tube, Ro^2 - Ri^2 = A / pi and Ro^2 + Ri^2 = 4 I / A. Property 1 with A = 3 and I
        // = 2 gives 0.95 and 2.67, so Ri^2 is about 0.86. Property 2 with A = 10 and I = 1 gives
        // 3.18 and 0.4, so Ri^2 would be about -1.39 and no tube exists.
        return "title \"Elbows\"\n"
               "material 1 E=29000000 nu=0.3 title=\"Steel\"\n"
               "property 1 CURVED_BEAM 1 3 2 2 0 4 title=\"Elbow\"\n"
               "property 2 CURVED_BEAM 1 10 1 1 0 2 title=\"Thin\"\n"
               "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\n"
               "element 1 CURVED_BEAM Line2 1 1 2 orient=0,10,0\n"
               "element 2 CURVED_BEAM Line2 2 2 3 orient=0,1,0\n";
    }
};

TEST_F(BrtCurvedBeamTest, ElbowSectionsRoundTripAndImpossibleOnesAreDropped)
{
    const std::string text = Write(ATYPE_STATIC);
    ASSERT_FALSE(text.empty());
    // The orientation goes out with its full length of 10, not as a unit vector, and must come
    // back that way below.
    EXPECT_NE(text.find("ELBOW,1,,1,,2,,0,1,1,0.,10.,0.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("BPROP3,1,"), std::string::npos) << text;
    EXPECT_EQ(text.find("BPROP3,2,"), std::string::npos) << text;
    // The square root of a negative Ri^2 would print as not a number, in upper or lower case
    // depending on the formatting, so both spellings are looked for.
    EXPECT_EQ(text.find("NAN"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_NE(Messages().find("Skipping BPROP3 of Property 2"), std::string::npos) << Messages();
    // The section read back (ELBOW answered Yes: curved beams) has the same area and inertia.
    OpenEmptyModel();
    Brt_PresetElbowAnswer(1);
    // The result is held back until the preset answer is reset to -1. An ASSERT around the read
    // itself would leave the test on failure and pass the answer on to the tests after it.
    const bool read = ReadText(text);
    Brt_PresetElbowAnswer(-1);
    ASSERT_TRUE(read);
    ElementRecord e{};
    ASSERT_TRUE(Db_Read(1, &e));
    EXPECT_EQ(e.elemType, ELEM_CURVED_BEAM);
    EXPECT_NEAR(e.orient[1], 10.0, 1e-9);
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(e.property, &p));
    // The tolerance of 1e-4 leaves room for section values that went through the text of the card.
    EXPECT_NEAR(p.value[0], 3.0, 1e-4);
    EXPECT_NEAR(p.value[1], 2.0, 1e-4);
    EXPECT_NEAR(p.value[2], 2.0, 1e-4);
}

}  // namespace

namespace {

// Output systems: two nodes in a rotated rectangular system, one in the built-in cylindrical one.
class BrtOutputSystemTest : public BrtModelTest {
protected:
    std::string ModelText() override
    {
        // System 3 has its origin at (5, 0, 0) and is turned 90 degrees about Z. Node 4 at (0, 3,
        // 0) lies off the origin on the Y axis, so its radial direction differs from global X.
        return "title \"Systems\"\n"
               "material 1 E=1 title=\"M\"\n"
               "csys 3 rect 5 0 0 0 0 90\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 3 0\n";
    }
    void CompleteModel() override
    {
        for (int32_t id : {2, 3, 4}) {
            NodeRecord n;
            ASSERT_TRUE(Db_Read(id, &n));
            // Node 4 gets the built-in system 1, nodes 2 and 3 the system 3 from the text. Node 1
            // keeps its default, so it must not appear in an ASYSG range.
            n.outCsys = id == 4 ? 1 : 3;
            ASSERT_TRUE(Db_Write(id, &n));
        }
    }
};

TEST_F(BrtOutputSystemTest, DummyNodesCarryTheSystemsAndReadBack)
{
    const std::string text = Write(ATYPE_STATIC);
    // Nodes 5-7 carry the built-in cylindrical system, 8-10 system 3 (origin, X and Y points), 11-12
    // the cylindrical axes at node 4.
    EXPECT_NE(text.find("NODE,       8,              5.,              0.,              0.\n"), std::string::npos)
        << text;
    // The card names the system, its three points and the node range 2 to 3 that uses it.
    EXPECT_NE(text.find("ASYSG,3,8,9,10,2,3\n"), std::string::npos) << text;
    // A cylindrical output system has a different direction at each node, so node 4 gets a system
    // 4 of its own, with the node itself as origin and dummy nodes 11 and 12 as axis points.
    EXPECT_NE(text.find("ASYSG,4,4,11,12,4,4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("RESTG,5,12,1,123456\n"), std::string::npos) << text;
    // Three dummy nodes for the cylindrical system, three for system 3 and two at node 4 make the
    // 8, numbered 5 to 12 after the four model nodes.
    EXPECT_NE(Messages().find("8 Dummy Node(s) Translated for"), std::string::npos) << Messages();
    OpenEmptyModel();
    ASSERT_TRUE(ReadText(text));
    NodeRecord n2{}, n3{}, n4{};
    ASSERT_TRUE(Db_Read(2, &n2));
    ASSERT_TRUE(Db_Read(3, &n3));
    ASSERT_TRUE(Db_Read(4, &n4));
    EXPECT_EQ(n2.outCsys, 3);
    EXPECT_EQ(n3.outCsys, 3);
    EXPECT_EQ(n4.outCsys, 4);
    // Node 4's local X (radial) points along global Y there.
    double x[3] = {1.0, 0.0, 0.0};
    double o[3] = {0.0, 0.0, 0.0};
    // Maps the unit X point and the origin of system 4 to global coordinates. Their difference is
    // the direction of the local X axis, free of the position of the origin.
    Csys_PointToGlobal(4, &x[0], &x[1], &x[2]);
    Csys_PointToGlobal(4, &o[0], &o[1], &o[2]);
    EXPECT_NEAR(x[0] - o[0], 0.0, 1e-9);
    EXPECT_NEAR(x[1] - o[1], 1.0, 1e-9);
    NodalConstraintRecord c{};
    // The RESTG range reads back as constraints in set 1; the last dummy node and its sixth
    // freedom stand for the whole range.
    ASSERT_TRUE(Db_Read(12, &c, 1));
    EXPECT_EQ(c.dof[5], 1);
}

// Material 1 and nodes 1 to 20 on the X axis at spacing 1, so node n lies at x = n - 1. Node
// numbers above 20 in the results are therefore ones the reader created.
const char* const BRT_MATRIX_NODES = "MATLG,1,S,1.\nEND\nNODEG,1,20,1,0,0,0,19,0,0\nEND\n";

// The IDs are appended to the list in step with the returned records, so both can be used with the
// same index. A list that already holds entries is not cleared.
std::vector<ElementRecord> BrtElementsOfType(int32_t type, std::vector<int32_t>* ids = nullptr)
{
    std::vector<ElementRecord> out;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        if (Db_Read(id, &e) && e.elemType == type) {
            out.push_back(e);
            if (ids != nullptr) ids->push_back(id);
        }
    }
    return out;
}

PropertyRecord BrtProperty(int32_t id)
{
    PropertyRecord p{};
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. When the read
    // fails, the caller goes on with a zeroed record, so later value checks may fail as well.
    EXPECT_TRUE(Db_Read(id, &p)) << "property " << id;
    return p;
}

bool BrtHas(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(BrtReadTest, MatrixAdditionElementsBecomeSprings)
{
    // A spring needs k on both diagonals and -k between the two nodes of the element, on freedom 1
    // or 4. Elements 7 and 8 have this. Element 9 acts on freedom 2, element 10 has a diagonal
    // term on node 9 instead of 8, and element 11 names node 0.
    ASSERT_TRUE(ReadText(std::string(BRT_MATRIX_NODES) +
                         "BEAMG,1,,1,,2,,9999,1,1\nBEAMG,7,,2,,3,,9999,1,1\nEND\n"
                         "MADDEL,7,1,2\nMADDX,1,1,1,1,1000\nMADDX,2,2,1,1,1000\nMADDX,2,1,1,1,-1000\nENDEL\n"
                         "MADDEL,8,3,4\nMADDX,3,3,4,4,50\nMADDX,4,3,4,4,-50\nMADDX,4,4,4,4,50\nENDEL\n"
                         "MADDEL,9,5,6\nMADDX,5,5,2,2,10\nMADDX,6,6,2,2,10\nMADDX,6,5,2,2,-10\nENDEL\n"
                         "MADDEL,10,7,8\nMADDX,7,7,1,1,5\nMADDX,9,9,1,1,5\nMADDX,8,7,1,1,-5\nENDEL\n"
                         "MADDEL,11,0,8\nEND\nENDGEOM\nALL DONE\n"));
    std::vector<int32_t> ids;
    const std::vector<ElementRecord> springs = BrtElementsOfType(ELEM_SPRING, &ids);
    ASSERT_EQ(springs.size(), 2u);
    // Beams 1 and 7 take 1..7; the matrix family follows them: 7 + 1 and 8 + 1.
    EXPECT_EQ(ids[0], 8);
    EXPECT_EQ(ids[1], 9);
    EXPECT_EQ(springs[0].node[0], 1);
    EXPECT_EQ(springs[0].node[1], 2);
    EXPECT_EQ(springs[0].topology, TOPO_LINE2);
    const PropertyRecord translational = BrtProperty(springs[0].property);
    EXPECT_EQ(translational.propType, ELEM_SPRING);
    EXPECT_DOUBLE_EQ(translational.value[0], 1000.0);
    // optionB is 1 for the spring on freedom 1 and 0 for the torsional one on freedom 4.
    EXPECT_EQ(translational.optionB, 1);
    const PropertyRecord torsional = BrtProperty(springs[1].property);
    EXPECT_DOUBLE_EQ(torsional.value[0], 50.0);
    EXPECT_EQ(torsional.optionB, 0);
    const std::string m = Messages();
    EXPECT_TRUE(BrtHas(m, "Skipping unsupported matrix addition element 9.")) << m;   // DOF 2
    EXPECT_TRUE(BrtHas(m, "Skipping unsupported matrix addition element 10.")) << m;  // a term on node 9
    EXPECT_TRUE(BrtHas(m, "Skipping MADDEL")) << m;
}

TEST_F(BrtReadTest, GroundedTermsCoupledTermsAndRuns)
{
    // Node 0 in the first card means ground. Its values 10, 0 and 30 belong to freedoms 1, 2 and
    // 3, and the zero makes no spring. The first MADDXINC steps nodes 1 to 5 and 11 to 15
    // together, which gives five springs. The three cards on 12 and 14 form one spring between
    // freedom 2 and freedom 3.
    ASSERT_TRUE(ReadText(std::string(BRT_MATRIX_NODES) +
                         "MADDX,5,0,1,,10,0,30\n"
                         "MADDXINC,1,11,3,3,1,1,5,15,500\n"
                         "MADDXINC,2,2,2,2,,,,,7\n"
                         "MADDX,12,12,2,2,40\nMADDX,14,12,3,2,-40\nMADDX,14,14,3,3,40\n"
                         "MADDX,16,16,1,1,9\nMADDX,17,18,1,1,-9\n"
                         "MADDXINC,10,20,1,1,-1,1,10,30,5\n"  // node i falls to 0 before node j passes 30
                         "MADDXINC,3,99999999,1,1,1,1,3,100000002,5\n"
                         "END\nENDGEOM\nALL DONE\n"));
    std::vector<int32_t> ids;
    const std::vector<ElementRecord> springs = BrtElementsOfType(ELEM_DOF_SPRING, &ids);
    // Two grounded springs on node 5, five in the run, one grounded on node 2, one coupled.
    ASSERT_EQ(springs.size(), 9u);
    for (int32_t k = 0; k < 2; ++k) {
        EXPECT_EQ(springs[k].node[0], 5);
        NodeRecord ground{};
        ASSERT_TRUE(Db_Read(springs[k].node[1], &ground));
        // A grounded spring gets a new node as its second end. It lies on node 5 at x = 4 and is
        // held in all its permanent freedoms, so the spring has zero length and a fixed end.
        EXPECT_GT(springs[k].node[1], 20);
        EXPECT_DOUBLE_EQ(ground.x, 4.0);
        for (uint8_t c : ground.permConstraint) EXPECT_EQ(c, 1);
    }
    const PropertyRecord first = BrtProperty(springs[0].property), third = BrtProperty(springs[1].property);
    EXPECT_DOUBLE_EQ(first.value[0], 10.0);
    EXPECT_EQ(first.optionC, 1);
    EXPECT_DOUBLE_EQ(third.value[0], 30.0);
    EXPECT_EQ(third.optionC, 3);
    EXPECT_EQ(third.optionD, 3);
    for (int32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(springs[2 + k].node[0], 1 + k);
        EXPECT_EQ(springs[2 + k].node[1], 11 + k);
        // The springs of a run share one property, since the card gives a single stiffness for
        // them.
        EXPECT_EQ(springs[2 + k].property, springs[2].property);
    }
    EXPECT_DOUBLE_EQ(BrtProperty(springs[2].property).value[0], 500.0);
    EXPECT_EQ(BrtProperty(springs[2].property).optionD, 3);
    EXPECT_EQ(springs[7].node[0], 2);
    EXPECT_GT(springs[7].node[1], 20);
    const PropertyRecord coupled = BrtProperty(springs[8].property);
    EXPECT_EQ(springs[8].node[0], 12);
    EXPECT_EQ(springs[8].node[1], 14);
    EXPECT_EQ(coupled.optionC, 2);
    EXPECT_EQ(coupled.optionD, 3);
    EXPECT_DOUBLE_EQ(coupled.value[0], 40.0);
    const std::string m = Messages();
    EXPECT_TRUE(BrtHas(m, "Skipping some unsupported MADDX commands.")) << m;  // 16/17-18 join nothing
    // A refused run is reported with the text of its card. None of its springs may be created,
    // which the count of nine above also checks.
    EXPECT_TRUE(BrtHas(m, "MADDXINC,10,20,1,1,-1")) << m;
    EXPECT_TRUE(BrtHas(m, "MADDXINC,3,99999999")) << m;
}

// A model of two springs, a DOF spring, a stiffness matrix and a mass matrix on nodes 1 to 4.
class BrtMatrixWriteTest : public BrtModelTest {
protected:
    std::string ModelText() override
    {
        return "title \"Springs\"\nmaterial 1 E=1 title=\"S\"\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 5 5 5\n";
    }
    static void Store(int32_t id, int32_t type, int32_t topology, int32_t a, int32_t b, const PropertyRecord& p)
    {
        // Property and element share one ID, so element n refers to property n. A failed ASSERT
        // leaves only this helper, not the CompleteModel that called it. For a point element the
        // second node b is 0.
        ASSERT_TRUE(Db_Write(id, &p));
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = type;
        e.topology = topology;
        e.property = id;
        e.node[0] = a;
        e.node[1] = b;
        ASSERT_TRUE(Db_Write(id, &e));
    }
    void CompleteModel() override
    {
        PropertyRecord p;
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_SPRING;
        p.value[0] = 100.0;
        p.optionB = 1;
        Store(1, ELEM_SPRING, TOPO_LINE2, 3, 1, p);
        // The second spring reuses the record of the first, so fields not set again, such as the
        // type, carry over.
        p.optionB = 0;
        p.value[0] = 25.0;
        p.value[1] = 0.5;  // damping the file cannot take
        Store(2, ELEM_SPRING, TOPO_LINE2, 1, 2, p);
        // Starts from a fresh record; otherwise the damping and the option of the second spring
        // would remain in the DOF spring.
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_DOF_SPRING;
        p.value[0] = 300.0;
        p.optionC = 2;
        p.optionD = 6;
        Store(3, ELEM_DOF_SPRING, TOPO_LINE2, 2, 4, p);
        Ent_InitRecord(DBT_PROPERTY, &p);
        p.propType = ELEM_STIFFNESS_MATRIX;
        // Fills the lower triangle, r >= k, with numbers that show their place: 10 * r + k is 63
        // for row 6, column 3, stored at index 2 * 6 + 5 = 17. The expected cards can then be read
        // term by term. The upper triangle is left as initialised.
        for (int32_t k = 1; k <= 6; ++k)
            for (int32_t r = k; r <= 6; ++r) p.value[(k - 1) * 6 + (r - 1)] = 10.0 * r + k;
        Store(4, ELEM_STIFFNESS_MATRIX, TOPO_LINE2, 4, 5, p);
        // The mass matrix takes over the 21 terms of the stiffness matrix, so its cards must show
        // the same numbers as the diagonal block of node 4.
        p.propType = ELEM_MASS_MATRIX;
        p.csys = 0;
        Store(5, ELEM_MASS_MATRIX, TOPO_POINT1, 5, 0, p);
    }
};

TEST_F(BrtMatrixWriteTest, SpringsAndMatricesWriteAndSpringsReadBack)
{
    const std::string text = Write(0);
    // The writer turns a spring into the three terms the reader recognises: k on both diagonals,
    // -k between them. The nodes keep the order of the element, 3 before 1.
    EXPECT_TRUE(BrtHas(text, "MADDEL,1,3,1,4\nMADDX,3,3,1,1,100.\nMADDX,1,1,1,1,100.\nMADDX,3,1,1,1,-100.\nENDEL\n"))
        << text;
    EXPECT_TRUE(BrtHas(text, "MADDEL,2,1,2,4\nMADDX,1,1,4,4,25.\n")) << text;
    // The DOF spring runs from node 2, freedom 2, to node 4, freedom 6. The card names node 4
    // first, so the ends come back swapped below, together with their freedoms.
    EXPECT_TRUE(BrtHas(text, "MADDXINC,4,2,6,2,,,,,300.\n")) << text;
    // The diagonal block of node 4: column 1 from rows 1 and 4, column 4 from row 4 with rows 5, 6.
    EXPECT_TRUE(BrtHas(text, "MADDX,4,4,1,1,11.,21.,31.\nMADDX,4,4,4,1,41.,51.,61.\nMADDX,4,4,2,2,22.,32.,42.\n"))
        << text;
    // Column 6 has a single term on or below the diagonal; the two unused places of the card stay
    // empty.
    EXPECT_TRUE(BrtHas(text, "MADDX,4,4,6,6,66.,,\n")) << text;
    // The coupling block takes the upper triangle from the lower one.
    EXPECT_TRUE(BrtHas(text, "MADDX,4,5,1,3,31.,32.,33.\nMADDX,4,5,4,3,43.,53.,63.\n")) << text;
    EXPECT_TRUE(BrtHas(text, "MASSX,5,5,1,1,11.,21.,31.\n")) << text;
    size_t maddx = 0, massx = 0;
    // Counting lines that start with node 4 leaves out the spring terms and the diagonal block of
    // node 5.
    for (size_t at = text.find("\nMADDX,4,"); at != std::string::npos; at = text.find("\nMADDX,4,", at + 1)) ++maddx;
    for (size_t at = text.find("\nMASSX,"); at != std::string::npos; at = text.find("\nMASSX,", at + 1)) ++massx;
    // The diagonal block needs 9 cards at three terms each: two for each of columns 1 to 3 and one
    // for each of columns 4 to 6. The coupling block is written in full, six columns of two cards.
    EXPECT_EQ(maddx, 9u + 12u);
    // One node, so again the 9 cards of a lower triangle.
    EXPECT_EQ(massx, 9u);
    const std::string m = Messages();
    EXPECT_TRUE(BrtHas(m, "Damping not supported for Property 2.")) << m;
    EXPECT_TRUE(BrtHas(m, "Stiffness Matrix Element 4 connects noncoincident Nodes 4 and 5. Check Translation.")) << m;

    // The written file read into an empty model gives the springs back; the matrix terms of the
    // stiffness matrix are not springs and are reported.
    OpenEmptyModel();
    ASSERT_TRUE(Brt_ReadModel(BrtAnswers().path.c_str()));
    std::vector<int32_t> ids;
    const std::vector<ElementRecord> springs = BrtElementsOfType(ELEM_SPRING, &ids);
    ASSERT_EQ(springs.size(), 2u);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(springs[0].node[0], 3);
    EXPECT_EQ(springs[0].node[1], 1);
    EXPECT_DOUBLE_EQ(BrtProperty(springs[0].property).value[0], 100.0);
    EXPECT_EQ(BrtProperty(springs[0].property).optionB, 1);
    EXPECT_EQ(BrtProperty(springs[1].property).optionB, 0);
    const std::vector<ElementRecord> dof = BrtElementsOfType(ELEM_DOF_SPRING);
    // Terms of the stiffness matrix may come back as further DOF springs, so the count has only a
    // lower bound and just the first one is compared.
    ASSERT_GE(dof.size(), 1u);
    EXPECT_EQ(dof[0].node[0], 4);
    EXPECT_EQ(dof[0].node[1], 2);
    EXPECT_EQ(BrtProperty(dof[0].property).optionC, 6);
    EXPECT_EQ(BrtProperty(dof[0].property).optionD, 2);
    EXPECT_DOUBLE_EQ(BrtProperty(dof[0].property).value[0], 300.0);
}

}  // namespace

namespace {

// The loads come in the order of the IDs of the set. The tests compare them by position, so this
// order is part of what they check.
std::vector<LoadRecord> BrtLoadsOf(int32_t set)
{
    std::vector<LoadRecord> out;
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord l{};
        if (Db_Read(id, &l, set)) out.push_back(l);
    }
    return out;
}

TEST_F(BrtReadTest, BeamLoadsAndPressuresBothWays)
{
    // The beam loads mix accepted and refused cards. GL makes one load per nonzero component, so
    // 0,-10,0 gives one and 1,2,3 gives three. D2 loses its locations and AT its torque value 3,
    // each with a message. Format XX and the card with an element step of 0 give no load.
    ASSERT_TRUE(ReadText("MATLG,5,S,1.\nEND\n"
                         "NODEG,1,5,1,0,0,0,4,0,0\nNODEG,6,10,1,0,1,0,4,1,0\nNODEG,11,15,1,0,0,1,4,0,1\n"
                         "NODEG,16,20,1,0,1,1,4,1,1\nEND\n"
                         "BEAMG,30,31,1,1,2,1,9999,5,1\nEND\n"
                         "TRIAB,1,,1,,2,,7,,5,2,0.5\nEND\n"
                         "QUADB,11,,2,,3,,8,,7,,5,1,0.25\nEND\n"
                         "CUBEG,20,,1,2,,6,7,,11,12,,16,17,,5\nEND\nENDGEOM\n"
                         "STATIC\n Case one\n"
                         "BMLOAD,30,,,GL,0,-10,0\nBMLOAD,31,,,GL,1,2,3\nBMLOAD,30,,,D2,5.,0.2,7.,1.\n"
                         "BMLOAD,31,,,AT,1.,2.,3.,0\nBMLOAD,30,,,XX,1\nBMLOAD,30,,0,GL,1\nEND\n"
                         "TPRS,1,,,4.\nEND\n"
                         "QPRS,11,,,10\nQPRSN,11,,,10,20\nQPRS,11,,,10,20,-1,20\nEND\n"
                         "CPRS,20,,,2,3.\nCPRS,20,,,6,1.,2.,3.,4.\nEND\nEND CASE\nALL DONE\n"));
    const std::vector<LoadRecord> loads = BrtLoadsOf(1);
    struct Row {
        int32_t kind, entity, dir, corners;
        double v0, v1;
    };
    // Positions follow the input cards. Directions 1 and 2 are along the beam's own axes, 4 to 6
    // along the global ones; for a pressure the same field holds the face. The fourth column tells
    // whether the four corner values count.
    const Row want[] = {
        {LOAD_DISTRIBUTED, 30, 5, 0, -10.0, -10.0}, {LOAD_DISTRIBUTED, 31, 4, 0, 1.0, 1.0},
        {LOAD_DISTRIBUTED, 31, 5, 0, 2.0, 2.0},     {LOAD_DISTRIBUTED, 31, 6, 0, 3.0, 3.0},
        {LOAD_DISTRIBUTED, 30, 2, 0, 5.0, 7.0},     {LOAD_DISTRIBUTED, 31, 1, 0, 1.0, 2.0},
        {LOAD_PRESSURE, 1, 1, 0, 4.0, 0.0},         {LOAD_PRESSURE, 11, 1, 0, 10.0, 0.0},
        {LOAD_PRESSURE, 11, 1, 1, 10.0, 20.0},      {LOAD_PRESSURE, 11, 1, 1, 10.0, 20.0},
        {LOAD_PRESSURE, 20, 6, 0, 3.0, 0.0},        {LOAD_PRESSURE, 20, 2, 1, 1.0, 2.0},
    };
    ASSERT_EQ(loads.size(), std::size(want));
    for (size_t k = 0; k < loads.size(); ++k) {
        EXPECT_EQ(loads[k].kind, want[k].kind) << k;
        EXPECT_EQ(loads[k].entity, want[k].entity) << k;
        EXPECT_EQ(loads[k].dir[0], want[k].dir) << k;
        EXPECT_EQ(loads[k].option[0], want[k].corners) << k;
        EXPECT_DOUBLE_EQ(loads[k].value[0], want[k].v0) << k;
        EXPECT_DOUBLE_EQ(loads[k].value[1], want[k].v1) << k;
    }
    EXPECT_DOUBLE_EQ(loads[8].value[2], 10.0);  // corners 3 and 4 left empty take corner 1's value
    EXPECT_DOUBLE_EQ(loads[9].value[2], -1.0);
    const std::string m = Messages();
    for (const char* text : {"Skipping distributed load locations.", "Skipping Distributed Torques for all Elements.",
                             "Unsupported Distributed Load Format (XX).", "BMLOAD,30,,0,GL,1"})
        EXPECT_TRUE(BrtHas(m, text)) << text << "\n" << m;

    // A corner pressure of 0 must not read back as corner 1's value.
    LoadRecord zero = loads[9];
    // An empty corner field is read as corner 1's value, here 10, so the writer has to put out
    // this zero as a number.
    zero.value[2] = 0.0;
    ASSERT_TRUE(Db_Write(100, &zero, 1));
    const std::string text = Write(ATYPE_STATIC, {1});
    // The D2 load was read from 0.2 to 1 but the location was dropped, so it goes out over the
    // full length, 0. to 1. The quadrilateral pressures leave as QPRSN whichever card they came
    // from, and corners filled in by the reader are now written out.
    for (const char* line :
         {"BMLOAD,30,,,GL,0.,-10.,0.\n", "BMLOAD,30,,,D2,5.,0.,7.,1.\n", "BMLOAD,31,,,AT,1.,2.\n", "TPRS,1,,,4.\n",
          "QPRSN,11,,,10.\n", "QPRSN,11,,,10.,20.,10.,10.\n", "CPRS,20,,,2,3.\n", "CPRS,20,,,6,1.,2.,3.,4.\n"})
        EXPECT_TRUE(BrtHas(text, line)) << line << "\n" << text;
    const size_t bm = text.find("BMLOAD"), tp = text.find("TPRS"), qp = text.find("QPRSN"), cp = text.find("CPRS");
    EXPECT_TRUE(bm < tp && tp < qp && qp < cp) << text;

    OpenEmptyModel();
    ASSERT_TRUE(Brt_ReadModel(BrtAnswers().path.c_str()));
    // The file holds the loads card family by card family: the added quadrilateral pressure
    // comes back after the other quadrilateral pressures, before the solids'.
    std::vector<LoadRecord> expected(loads.begin(), loads.begin() + 10);
    // Positions 0 to 9 hold the beam, triangle and quadrilateral loads, 10 and 11 the two solid
    // pressures, so the new load belongs at position 10 although its ID, 100, is the highest.
    expected.push_back(zero);
    expected.insert(expected.end(), loads.begin() + 10, loads.end());
    const std::vector<LoadRecord> back = BrtLoadsOf(1);
    ASSERT_EQ(back.size(), expected.size());
    for (size_t k = 0; k < back.size(); ++k) {
        EXPECT_EQ(back[k].kind, expected[k].kind) << k;
        EXPECT_EQ(back[k].entity, expected[k].entity) << k;
        EXPECT_EQ(back[k].dir[0], expected[k].dir[0]) << k;
        EXPECT_EQ(back[k].option[0], expected[k].option[0]) << k;
        for (int32_t c = 0; c < 4; ++c) EXPECT_NEAR(back[k].value[c], expected[k].value[c], 1e-12) << k << " " << c;
    }
}

}  // namespace

namespace {

TEST_F(BrtReadTest, OffsetsRecoveryPointsAndRigidElementsBothWays)
{
    // Beam 1 takes its orientation from node 20 at (0, 5, 0), beam 2 from a roll angle of 30
    // degrees. Beams 3 and 4 use property 4, which BPROP6 makes rigid. BPROPX is an unknown card,
    // and property 77 is used by no beam.
    ASSERT_TRUE(ReadText("MATLG,1,S,1.\nEND\nNODEG,1,10,1,0,0,0,9,0,0\nNODE,20,0,5,0\nEND\n"
                         "BEAMG,1,,1,,2,,20,1,3\nBEAMG,2,,2,,3,,9999,1,3,000000,30.\n"
                         "BEAMG,3,,3,,4,,9999,1,4,000000,0.\nBEAMG,4,,4,,5,,9999,1,4,000000,0.\nEND\n"
                         "BPROP1,3,10.,5.,20.,30.,0.5,0.6\nBPROP4,3,0.,0.,1.,0.,0.,1.\n"
                         "BPROP5,3,1.,2.,1.5,2.,0.,0.\nBPROPX,3\nBPROP6,4\nBPROP4,77,1.\nEND\nENDGEOM\nALL DONE\n"));
    ElementRecord e1{}, e2{};
    ASSERT_TRUE(Db_Read(1, &e1));
    ASSERT_TRUE(Db_Read(2, &e2));
    // The offsets stand on the property card but are stored on each element, so both beams of
    // property 3 receive them.
    EXPECT_DOUBLE_EQ(e1.offsetA[2], 1.0);
    EXPECT_DOUBLE_EQ(e2.offsetB[2], 1.0);
    // The reference point seen from the offset end A, not normalised.
    EXPECT_DOUBLE_EQ(e1.orient[0], 0.0);
    // Node 20 minus the offset end A, (0, 5, 0) - (0, 0, 1), is (0, 5, -1).
    EXPECT_DOUBLE_EQ(e1.orient[1], 5.0);
    EXPECT_DOUBLE_EQ(e1.orient[2], -1.0);
    // For a beam along X, roll 0 points along global Y, so the Y component is the cosine of the
    // angle.
    EXPECT_NEAR(e2.orient[1], std::cos(30.0 * M_PI / 180.0), 1e-12);
    const PropertyRecord p = BrtProperty(3);
    EXPECT_DOUBLE_EQ(p.value[8], 1.0);
    EXPECT_DOUBLE_EQ(p.value[9], 2.0);
    EXPECT_DOUBLE_EQ(p.value[10], 1.5);
    EXPECT_DOUBLE_EQ(p.value[12], 0.0);
    // A property whose beams became rigid elements leaves no record behind, since rigid elements
    // carry property 0.
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 4));
    for (int32_t id : {3, 4}) {
        ElementRecord r{};
        ASSERT_TRUE(Db_Read(id, &r));
        EXPECT_EQ(r.elemType, ELEM_RIGID) << id;
        EXPECT_EQ(r.topology, TOPO_RIGID) << id;
        EXPECT_EQ(r.property, 0) << id;
        // The second node of the card is not kept in the element: it becomes row 1 of the node
        // list, with the six release flags marking the coupled freedoms.
        EXPECT_EQ(r.node[1], 0) << id;
        for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(r.releaseA[k], 1) << id;
        NodeListEntry t{};
        ASSERT_TRUE(Db_Read(1, &t, r.nodeListA)) << id;
        EXPECT_EQ(t.node, id + 1);
    }
    EXPECT_TRUE(BrtHas(Messages(), "Skipping BPROPX")) << Messages();

    // A second combination of offsets on property 3 takes an extra number; the rigid element gets
    // two more dependent nodes.
    e2.offsetA[2] = e2.offsetB[2] = 2.0;
    ASSERT_TRUE(Db_Write(2, &e2));
    ElementRecord rigid{};
    ASSERT_TRUE(Db_Read(3, &rigid));
    for (int32_t row : {2, 3}) {
        NodeListEntry t{};
        // Rows 2 and 3 add nodes 6 and 7 to the node 4 already in row 1.
        t.node = 4 + row;
        ASSERT_TRUE(Db_Write(row, &t, rigid.nodeListA));
    }
    const std::string text = Write(ATYPE_STATIC);
    // A rigid card joins two nodes, so element 3 goes out as three cards. The first keeps number
    // 3; the others take 5 and 6, because 4 belongs to the other rigid element.
    for (const char* line : {",1,,1,,2,,9999,1,3,000000,", "BEAMG,2,,2,,3,,9999,1,2,000000,30.\n",
                             "BEAMG,3,,3,,4,,,,4,000000,\n", "BEAMG,5,,3,,6,,,,4,000000,\n",
                             "BEAMG,6,,3,,7,,,,4,000000,\n", "BEAMG,4,,4,,5,,,,4,000000,\n",
                             "BPROP4,3,0.,0.,1.,0.,0.,1.\n", "BPROP5,3,1.,2.,1.5,2.,0.,0.\n", "BPROP1,2,10.,5.,20.,30.,0.5,0.6\n",
                             "BPROP4,2,0.,0.,2.,0.,0.,2.\n", "BPROP6,4,1\n"})
        EXPECT_TRUE(BrtHas(text, line)) << line << "\n" << text;

    OpenEmptyModel();
    ASSERT_TRUE(Brt_ReadModel(BrtAnswers().path.c_str()));
    ElementRecord b1{}, b2{};
    ASSERT_TRUE(Db_Read(1, &b1));
    ASSERT_TRUE(Db_Read(2, &b2));
    EXPECT_DOUBLE_EQ(b1.offsetA[2], 1.0);
    EXPECT_DOUBLE_EQ(b2.offsetA[2], 2.0);
    EXPECT_EQ(b2.property, 2);
    for (int32_t k = 0; k < 3; ++k) {
        // The vector (0, 5, -1) has length sqrt(26) and comes back as a unit vector.
        EXPECT_NEAR(b1.orient[k], e1.orient[k] / std::sqrt(26.0), 1e-5) << k;  // by roll angle now
        EXPECT_NEAR(b2.orient[k], e2.orient[k], 1e-5) << k;
    }
    EXPECT_DOUBLE_EQ(BrtProperty(2).value[1], 30.0);
    // Each card of the rigid element reads back as a rigid element of its own.
    for (int32_t id : {3, 4, 5, 6}) {
        ElementRecord r{};
        ASSERT_TRUE(Db_Read(id, &r)) << id;
        EXPECT_EQ(r.elemType, ELEM_RIGID) << id;
    }
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 4));
}

}  // namespace

namespace {

// Writes one stack card that lists consecutive blocks, followed by the blocks themselves. Each
// block has material 2, one thickness and four angles, hence four plies: 2 blocks make 8 plies, 23
// blocks make 92.
std::string BrtStackText(int32_t stack, int32_t firstBlock, int32_t blocks)
{
    std::string text = "QCSTACK," + std::to_string(stack);
    for (int32_t b = 0; b < blocks; ++b) text += "," + std::to_string(firstBlock + b);
    text += "\n";
    for (int32_t b = 0; b < blocks; ++b)
        text += "QCBLOC," + std::to_string(firstBlock + b) + ",2,0.125,0.,45.,-45.,90.\n";
    return text;
}

TEST_F(BrtReadTest, LaminateStacksBecomePliesAndGoBackOut)
{
    // Elements 1 and 2 use the 8 plies of stack 7, element 3 the 92 plies of stack 8, three more
    // than a property keeps. Element 4 is axisymmetric and has a property number without a stack.
    ASSERT_TRUE(ReadText("MATLG,1,S,1.E7\nMATLG,2,PLY,2.E7,0.25\nMATLG5,,,5000.\nEND\n"
                         "NODEG,1,5,1,0,0,0,4,0,0\nNODEG,6,10,1,0,1,0,4,1,0\nEND\n"
                         "QUADC,1,,1,,2,,7,,6,,1,7\nQUADC,2,,2,,3,,8,,7,,1,7\nQUADC,3,,3,,4,,9,,8,,1,8,,30.\n"
                         "QUADA,4,,5,,10,,9,,4,,1,99,,30.\n" +
                         BrtStackText(7, 1, 2) + BrtStackText(8, 10, 23) + "END\nENDGEOM\nALL DONE\n"));
    ElementRecord e1{}, e2{}, e3{}, e4{};
    ASSERT_TRUE(Db_Read(1, &e1));
    ASSERT_TRUE(Db_Read(2, &e2));
    ASSERT_TRUE(Db_Read(3, &e3));
    ASSERT_TRUE(Db_Read(4, &e4));
    EXPECT_EQ(e1.property, e2.property);
    EXPECT_NE(e1.property, e3.property);  // another stack, another property
    const PropertyRecord eight = BrtProperty(e1.property);
    const double angles[4] = {0.0, 45.0, -45.0, 90.0};
    for (int32_t k = 1; k <= 8; ++k) {
        EXPECT_EQ(eight.materialSlot[k - 1], 2) << k;
        // Ply k has its thickness at 8 + 2k and its angle at 9 + 2k, so ply 1 uses entries 10 and
        // 11 and ply 8 entries 24 and 25. The angle repeats with each block of four.
        EXPECT_DOUBLE_EQ(eight.value[8 + 2 * k], 0.125) << k;
        EXPECT_DOUBLE_EQ(eight.value[9 + 2 * k], angles[(k - 1) % 4]) << k;
    }
    // The first empty material slot ends the ply list, so stray plies after the eighth would show
    // here.
    EXPECT_EQ(eight.materialSlot[8], 0);
    EXPECT_DOUBLE_EQ(eight.value[2], 5000.0);  // the plies' material carries the allowable
    const PropertyRecord many = BrtProperty(e3.property);
    EXPECT_EQ(many.materialSlot[88], 2);  // ply 89 is the last one kept
    EXPECT_EQ(many.materialSlot[89], 0);
    EXPECT_TRUE(BrtHas(Messages(), "Too Many Plys for QCSTAK 8. Some Plys have been lost.")) << Messages();
    EXPECT_TRUE(e4.materialAngleSet);
    // The axisymmetric card measures from global X, the model from the first edge (along +Y).
    EXPECT_NEAR(std::fmod(e4.orient[0] + 720.0, 360.0), 300.0, 1e-9);

    const std::string text = Write(ATYPE_STATIC);
    for (const char* line : {"MATLG1,2,PLY,20000000.,0.25,", "MATLG5,0.,0.,5000.\n", "QCSTACK,", "QCBLOC,",
                             "QUADA,4,,5,,10,,9,,4,,1,99,,30.\n"})
        EXPECT_TRUE(BrtHas(text, line)) << line << "\n" << text;
    size_t stacks = 0;
    for (size_t at = text.find("QCSTACK,"); at != std::string::npos; at = text.find("QCSTACK,", at + 1)) ++stacks;
    EXPECT_EQ(stacks, 2u);  // each laminate property once

    OpenEmptyModel();
    ASSERT_TRUE(Brt_ReadModel(BrtAnswers().path.c_str()));
    ElementRecord b1{}, b3{};
    ASSERT_TRUE(Db_Read(1, &b1));
    ASSERT_TRUE(Db_Read(3, &b3));
    const PropertyRecord back = BrtProperty(b1.property), backMany = BrtProperty(b3.property);
    // Runs to 89 for both properties: for the short laminate this also compares the empty slots
    // behind ply 8.
    for (int32_t k = 1; k <= 89; ++k) {
        EXPECT_EQ(back.materialSlot[k - 1], eight.materialSlot[k - 1]) << k;
        EXPECT_DOUBLE_EQ(back.value[9 + 2 * k], eight.value[9 + 2 * k]) << k;
        EXPECT_EQ(backMany.materialSlot[k - 1], many.materialSlot[k - 1]) << k;
    }
    EXPECT_DOUBLE_EQ(back.value[2], 5000.0);

    // Plies of alternating thickness need a block each: a stack holds 32 of them, the rest is
    // reported, not written past the card.
    PropertyRecord alternating = backMany;
    // Even plies get 0.25 and odd ones keep 0.125. Neighbours then never share a thickness, and
    // since a block has just one, the 89 plies would need 89 blocks.
    for (int32_t k = 2; k <= 89; k += 2) alternating.value[8 + 2 * k] = 0.25;
    ASSERT_TRUE(Db_Write(b3.property, &alternating));
    const std::string again = Write(ATYPE_STATIC);
    const size_t stack = again.find("QCSTACK," + std::to_string(b3.property) + ",");
    ASSERT_NE(stack, std::string::npos) << again;
    const std::string line = again.substr(stack, again.find('\n', stack) - stack);
    // One comma stands before the stack number and one before each of the 32 blocks, 33 together.
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 33) << line;
    EXPECT_TRUE(BrtHas(Messages(), "plies from ply 33 on are not written.")) << Messages();
}

}  // namespace

namespace {

// The frame with everything the text form does not carry: beam offsets in two combinations, a
// rigid element with two dependent nodes, a spring, a DOF spring, stiffness and mass matrices, a
// point mass, a three-ply laminate, and pressures on each face kind and beam loads in the wind case.
class BrtFullFrameTest : public BrtFrameTest {
protected:
    void CompleteModel() override
    {
        // The base version goes first: it rewrites element records that this one reads again, and
        // its load cases are the ones the new loads are added to.
        BrtFrameTest::CompleteModel();
        ElementRecord e;
        for (int32_t id : {3, 4}) {
            ASSERT_TRUE(Db_Read(id, &e));
            e.offsetA[2] = e.offsetB[2] = id == 3 ? 0.5 : 0.25;
            ASSERT_TRUE(Db_Write(id, &e));
        }
        // Returns the ID, or 0 when the write fails, so the caller can ASSERT on it; ASSERT itself
        // cannot be used in a lambda that returns a value. Options and ply materials are outside
        // its reach, so callers read the record again and complete it.
        const auto property = [](int32_t id, int32_t type, std::initializer_list<std::pair<int32_t, double>> values) {
            PropertyRecord p;
            Ent_InitRecord(DBT_PROPERTY, &p);
            p.propType = type;
            p.material = 1;
            for (const auto& [k, v] : values) p.value[k] = v;
            return Db_Write(id, &p) ? id : 0;
        };
        const auto element = [](int32_t id, int32_t type, int32_t topology, int32_t prop,
                                std::initializer_list<int32_t> nodes) {
            ElementRecord r;
            Ent_InitRecord(DBT_ELEMENT, &r);
            r.elemType = type;
            r.topology = topology;
            r.property = prop;
            int32_t k = 0;
            // The nodes fill the slots from 0 in the order given; there is no check against the
            // size of the node array.
            for (int32_t n : nodes) r.node[k++] = n;
            return Db_Write(id, &r);
        };
        // The rigid element: node 1 to nodes 8 and 9, all six freedoms.
        ASSERT_TRUE(element(40, ELEM_RIGID, TOPO_RIGID, 0, {1}));
        ASSERT_TRUE(Db_Read(40, &e));
        // On the rigid element the flags mark the freedoms that are coupled, not released ones as
        // on the beams.
        for (uint8_t& r : e.releaseA) r = 1;
        e.nodeListA = 77;
        for (int32_t row : {1, 2}) {
            NodeListEntry t{};
            t.node = 7 + row;
            ASSERT_TRUE(Db_Write(row, &t, 77));
        }
        ASSERT_TRUE(Db_Write(40, &e));
        ASSERT_EQ(property(41, ELEM_SPRING, {{0, 1000.0}}), 41);
        PropertyRecord p;
        ASSERT_TRUE(Db_Read(41, &p));
        p.optionB = 1;
        ASSERT_TRUE(Db_Write(41, &p));
        ASSERT_TRUE(element(41, ELEM_SPRING, TOPO_LINE2, 41, {9, 10}));
        ASSERT_EQ(property(42, ELEM_DOF_SPRING, {{0, 50.0}}), 42);
        ASSERT_TRUE(Db_Read(42, &p));
        p.optionC = p.optionD = 3;
        ASSERT_TRUE(Db_Write(42, &p));
        ASSERT_TRUE(element(42, ELEM_DOF_SPRING, TOPO_LINE2, 42, {10, 2}));
        // Entry 7 * n is the diagonal term of freedom n + 1, so 0, 7, 14 and 35 are freedoms 1, 2,
        // 3 and 6.
        ASSERT_EQ(property(43, ELEM_STIFFNESS_MATRIX, {{0, 1.0e6}, {7, 2.0e6}, {14, 3.0e6}, {35, 4.0e3}}), 43);
        ASSERT_TRUE(element(43, ELEM_STIFFNESS_MATRIX, TOPO_LINE2, 43, {12, 13}));
        ASSERT_EQ(property(44, ELEM_MASS_MATRIX, {{0, 0.5}, {7, 0.5}, {14, 0.5}}), 44);
        ASSERT_TRUE(element(44, ELEM_MASS_MATRIX, TOPO_POINT1, 44, {14}));
        ASSERT_EQ(property(45, ELEM_MASS, {{7, 2.0}, {11, 2.0}, {12, 2.0}}), 45);
        ASSERT_TRUE(element(45, ELEM_MASS, TOPO_POINT1, 45, {15}));
        // Pairs of thickness and angle from entry 10 on: 0.1 at 0, 0.1 at 90 and 0.2 at 45
        // degrees. The material slots set below decide that these are three plies, the last of
        // another material.
        ASSERT_EQ(property(46, ELEM_LAMINATE, {{10, 0.1}, {11, 0.0}, {12, 0.1}, {13, 90.0}, {14, 0.2}, {15, 45.0}}),
                  46);
        ASSERT_TRUE(Db_Read(46, &p));
        p.materialSlot[0] = p.materialSlot[1] = 1;
        p.materialSlot[2] = 2;
        ASSERT_TRUE(Db_Write(46, &p));
        ASSERT_TRUE(element(46, ELEM_LAMINATE, TOPO_QUAD4, 46, {15, 16, 17, 18}));
        // Wind case: pressures on the plate (corners), the membrane (bottom face), each solid,
        // and beam loads in global Y and along the beam's axis 2.
        const auto load = [](int32_t id, int32_t kind, int32_t entity, int32_t face, std::initializer_list<double> v,
                             bool corners) {
            LoadRecord l;
            Ent_InitRecord(DBT_LOAD, &l);
            l.kind = kind;
            l.entity = entity;
            l.dir[0] = static_cast<uint8_t>(face);
            l.option[0] = corners ? 1 : 0;
            int32_t k = 0;
            for (double x : v) l.value[k++] = x;
            return Db_Write(id, &l, 1);
        };
        // The zero at corner 3 has to survive as a value of its own and must not turn into corner
        // 1's 10.
        ASSERT_TRUE(load(11, LOAD_PRESSURE, 10, 1, {10.0, 20.0, 0.0, 10.0}, true));
        ASSERT_TRUE(load(12, LOAD_PRESSURE, 11, 2, {4.0}, false));
        ASSERT_TRUE(load(13, LOAD_PRESSURE, 20, 2, {3.0}, false));
        ASSERT_TRUE(load(14, LOAD_PRESSURE, 21, 4, {2.0, 2.5, 3.0, 3.5}, true));
        ASSERT_TRUE(load(15, LOAD_PRESSURE, 22, 3, {1.0}, false));
        ASSERT_TRUE(load(16, LOAD_DISTRIBUTED, 3, 5, {-2.0, -2.0}, false));
        ASSERT_TRUE(load(17, LOAD_DISTRIBUTED, 4, 2, {1.0, 3.0}, false));
    }
};

TEST_F(BrtFullFrameTest, FileMatchesGoldenAndReadsBack)
{
    const std::string text = Write(ATYPE_STATIC, {1, 2});
    ASSERT_FALSE(text.empty());
    Compare(text, "frame_full.sdn");
    EXPECT_EQ(text.find("NAN"), std::string::npos);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    // The messages are taken before the read, so that they come from the write alone.
    const std::string m = Messages();
    EXPECT_NE(m.find("Stiffness Matrix Element 43 connects noncoincident Nodes 12 and 13."), std::string::npos) << m;

    ReadIntoEmptyModel(text);
    std::map<int32_t, int32_t> types;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e{};
        ASSERT_TRUE(Db_Read(id, &e));
        ++types[e.elemType];
    }
    EXPECT_EQ(types[ELEM_BEAM], 6);
    EXPECT_EQ(types[ELEM_RIGID], 2);  // one per dependent node
    EXPECT_EQ(types[ELEM_SPRING], 1);
    EXPECT_EQ(types[ELEM_MASS], 1);
    EXPECT_EQ(types[ELEM_LAMINATE], 1);
    EXPECT_EQ(types[ELEM_SOLID], 3);
    // The stiffness matrix may add DOF springs of its own when read back, so the exact number is
    // left open.
    EXPECT_GE(types[ELEM_DOF_SPRING], 1);
    ElementRecord b3{}, b4{};
    ASSERT_TRUE(Db_Read(3, &b3));
    ASSERT_TRUE(Db_Read(4, &b4));
    EXPECT_DOUBLE_EQ(b3.offsetA[2], 0.5);
    EXPECT_DOUBLE_EQ(b4.offsetB[2], 0.25);
    // Two offset combinations need two property numbers in the file, even if both beams shared one
    // before.
    EXPECT_NE(b3.property, b4.property);
    int32_t pressures = 0, distributed = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l{};
        ASSERT_TRUE(Db_Read(id, &l, 1));
        if (l.kind == LOAD_PRESSURE) ++pressures;
        if (l.kind == LOAD_DISTRIBUTED) ++distributed;
        if (l.kind == LOAD_PRESSURE && l.entity == 21) EXPECT_EQ(l.dir[0], 4);
        // The pressure of 4 was given on face 2 of the triangle; after the trip it has the
        // opposite sign.
        if (l.kind == LOAD_PRESSURE && l.entity == 11) EXPECT_DOUBLE_EQ(l.value[0], -4.0);
    }
    // Loads 11 to 15 are the pressures, 16 and 17 the beam loads: none is lost, split or doubled.
    EXPECT_EQ(pressures, 5);
    EXPECT_EQ(distributed, 2);
}

}  // namespace

namespace {

TEST_F(BrtFrameTest, EnforcedDisplacementsOutsideTheBoundarySetAreReported)
{
    LoadRecord l;
    Ent_InitRecord(DBT_LOAD, &l);
    l.kind = LOAD_DISPLACEMENT;
    l.entity = 11;  // fixed in translation only
    l.dir[0] = 1;
    l.value[0] = 0.5;
    ASSERT_TRUE(Db_Write(5, &l, 2));
    // The same record is written again as a rotation. Node 11 has no rotation fixed, so this is
    // the load that must be reported; the displacement before it acts on a held freedom.
    l.kind = LOAD_ROTATION;
    ASSERT_TRUE(Db_Write(6, &l, 2));
    const std::string text = Write(ATYPE_STATIC, {2}, [](BrtWriteOptions* o) {
        o->dofSetChosen[1] = 1;
        o->dofSet[1] = 1;
    });
    EXPECT_NE(text.find("DISPG,11,0.5,,\n"), std::string::npos) << text;
    // Fields 1 to 3 of the card are translations and 4 to 6 rotations, so the rotation value
    // follows three empty fields.
    EXPECT_NE(text.find("DISPG,11,,,,0.5,,\n"), std::string::npos) << text;
    const std::string m = Messages();
    const std::string line = "Displacement on Node 11 in Load Set 2 references DOF that is not in BOUNG set.";
    const size_t first = m.find(line);
    EXPECT_NE(first, std::string::npos) << m;
    EXPECT_EQ(m.find(line, first + 1), std::string::npos) << m;  // the rotation only; node 9 is fixed
    EXPECT_EQ(m.find("You must also select a BOUNG set"), std::string::npos) << m;
}

// The card gives a displacement in the node's output system, where the boundary set holds the
// node's freedoms: the freedoms it sets are judged there, not by the axes of the system the load
// was given in. System 3 is turned a quarter about Z (its X along global Y, its Y along -X); node
// 11 has the global output system and the boundary set holds its TX only.
TEST_F(BrtFrameTest, TheBoundaryCheckJudgesTheFreedomsTheCardSets)
{
    CsysRecord c;
    Ent_InitRecord(DBT_CSYS, &c);
    c.angles[2] = 90.0;
    ASSERT_TRUE(Db_Write(3, &c));
    ConstraintSetRecord cs;
    // The set record is written before the constraint that belongs to it, and its number 2 is the
    // one chosen as boundary set below.
    Ent_InitRecord(DBT_CONSTRAINT_SET, &cs);
    ASSERT_TRUE(Db_Write(2, &cs));
    NodalConstraintRecord held{};
    held.dof[0] = 1;
    ASSERT_TRUE(Db_Write(11, &held, 2));
    const struct {
        int32_t axis;      // of system 3
        const char* card;  // the components in global axes
        bool reported;
    } cases[] = {{1, "DISPG,11,-0.5,,\n", false}, {0, "DISPG,11,,0.5,\n", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.card);
        LoadRecord l;
        Ent_InitRecord(DBT_LOAD, &l);
        l.kind = LOAD_DISPLACEMENT;
        l.entity = 11;
        l.csys = 3;
        LoadRec_SetComponent(l, k.axis, true);
        double v[3] = {0.0, 0.0, 0.0};
        v[k.axis] = 0.5;
        ASSERT_TRUE(Csys_NodeVectorToGlobal(3, 11, v));
        // Turning by 90 degrees leaves round-off of the order of 1e-17 in the components that
        // should be zero. Clearing it keeps a tiny displacement from appearing on a freedom that
        // is not meant.
        for (int32_t p = 0; p < 3; ++p) l.value[p] = std::fabs(v[p]) < 1e-12 ? 0.0 : v[p];
        // Removes the load of the previous pass, so that each file and its messages come from one
        // load.
        Db_DeleteSet(DBT_LOAD, 2);
        ASSERT_TRUE(Db_Write(1, &l, 2));
        // The messages pile up over the passes. Remembering the length before the write lets the
        // check look at the new part alone; otherwise a report from an earlier pass would count
        // for a later one.
        const size_t from = Messages().size();
        const std::string text = Write(ATYPE_STATIC, {2}, [](BrtWriteOptions* o) {
            o->dofSetChosen[1] = 1;
            o->dofSet[1] = 2;
        });
        EXPECT_NE(text.find(k.card), std::string::npos) << text;
        const std::string said = Messages().substr(from);
        EXPECT_EQ(said.find("Displacement on Node 11 in Load Set 2 references DOF") != std::string::npos, k.reported)
            << said;
    }
}

}  // namespace

namespace {

TEST_F(BrtFrameTest, PlateOffsetsAndNonstructuralMassAreReported)
{
    ElementRecord e{};
    ASSERT_TRUE(Db_Read(11, &e));
    e.offsetA[0] = 0.1;
    ASSERT_TRUE(Db_Write(11, &e));
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(3, &p));
    p.value[7] = 0.5;
    ASSERT_TRUE(Db_Write(3, &p));
    const std::string text = Write(ATYPE_STATIC);
    // The element is still written; the offset and the mass are left out with a message each, not
    // the whole card.
    EXPECT_NE(text.find("TRIAB,11,"), std::string::npos) << text;  // written without them
    const std::string m = Messages();
    EXPECT_NE(m.find("Plate Offsets not Supported for Element 11."), std::string::npos) << m;
    EXPECT_NE(m.find("Nonzero nonstructural mass skipped for Property 3."), std::string::npos) << m;
}

}  // namespace
