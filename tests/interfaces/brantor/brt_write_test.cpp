// The Brantor writer: the frame's file against its golden (fixed clock, two load cases), the
// modal and analysis lines, and files written and read back into an empty model with the same
// nodes, connectivity, orientations, releases and section values.
#include <cmath>
#include <map>
#include <utility>
#include <string>

#include "core/analysis_codes.h"
#include "core/records/constraint_record.h"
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
        e.releaseB[4] = e.releaseB[5] = 1;
        ASSERT_TRUE(Db_Write(1, &e));
        ASSERT_TRUE(Db_Read(2, &e));
        e.releaseA[1] = e.releaseB[1] = 1;  // A2, B2
        ASSERT_TRUE(Db_Write(2, &e));
        ASSERT_TRUE(Db_Read(10, &e));
        e.orient[0] = 30.0;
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
        ModelDirect_Reset();
        const std::string mod = dir + "/back.mod";
        ASSERT_EQ(BuildModelFromText("title \"Back\"\n", mod), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
        ASSERT_TRUE(ReadText(text));
    }
};

TEST_F(BrtFrameTest, StaticFileMatchesGolden)
{
    const std::string text = Write(ATYPE_STATIC, {1, 2});
    ASSERT_FALSE(text.empty());
    Compare(text, "frame_static.sdn");
    EXPECT_EQ(BrtAnswers().dialogShown, 1);
    EXPECT_NE(Messages().find("2 Load Set(s) Translated."), std::string::npos) << Messages();
}

TEST_F(BrtFrameTest, ModalLinesFollowTheOptions)
{
    std::string text = Write(ATYPE_MODES, {}, [](BrtWriteOptions* o) {
        o->eigenvectors = 12;
        o->upperFrequency = 250.0;
    });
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
    std::map<int32_t, NodeRecord> nodes;
    std::map<int32_t, ElementRecord> elements;
    for (int32_t id : Db_Ids(DBT_NODE)) ASSERT_TRUE(Db_Read(id, &nodes[id]));
    for (int32_t id : Db_Ids(DBT_ELEMENT)) ASSERT_TRUE(Db_Read(id, &elements[id]));
    PropertyRecord beam{};
    ASSERT_TRUE(Db_Read(1, &beam));
    const std::string text = Write(ATYPE_STATIC, {1, 2});
    ASSERT_FALSE(text.empty());
    ReadIntoEmptyModel(text);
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
            for (int32_t k = 0; k < 3; ++k) dot += e.orient[k] * d[k] / len;
            double norm = 0.0;
            for (int32_t k = 0; k < 3; ++k) {
                across[k] = e.orient[k] - dot * d[k] / len;
                norm += across[k] * across[k];
            }
            for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(b.orient[k], across[k] / std::sqrt(norm), 1e-5) << id;
        }
    }
    ElementRecord quad{};
    ASSERT_TRUE(Db_Read(10, &quad));
    EXPECT_NEAR(quad.orient[0], 30.0, 1e-9);
    PropertyRecord back{};
    ASSERT_TRUE(Db_Read(1, &back));
    for (int32_t k : {0, 1, 2, 4, 5, 6}) EXPECT_NEAR(back.value[k], beam.value[k], 1e-9) << k;
    EXPECT_EQ(Db_CountRecords(DBT_LOAD_SET), 2);
    LoadSetRecord heat{}, wind{};
    ASSERT_TRUE(Db_Read(2, &heat));
    ASSERT_TRUE(Db_Read(1, &wind));
    EXPECT_DOUBLE_EQ(heat.defaultTemperature, 70.0);
    EXPECT_NEAR(wind.accel[1], -0.5 * 386.4, 1e-9);
    for (const auto& [id, value] : {std::pair{1, 150.0}, {10, 120.0}, {11, 110.0}, {20, 90.0}}) {
        TemperatureRecord t{};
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
    EXPECT_NE(text.find("ELBOW,1,,1,,2,,0,1,1,0.,10.,0.\n"), std::string::npos) << text;
    EXPECT_NE(text.find("BPROP3,1,"), std::string::npos) << text;
    EXPECT_EQ(text.find("BPROP3,2,"), std::string::npos) << text;
    EXPECT_EQ(text.find("NAN"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_NE(Messages().find("Skipping BPROP3 of Property 2"), std::string::npos) << Messages();
    // The section read back (ELBOW answered Yes: curved beams) has the same area and inertia.
    ModelDirect_Reset();
    const std::string mod = dir + "/back.mod";
    ASSERT_EQ(BuildModelFromText("title \"Back\"\n", mod), "");
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
    Brt_PresetElbowAnswer(1);
    const bool read = ReadText(text);
    Brt_PresetElbowAnswer(-1);
    ASSERT_TRUE(read);
    ElementRecord e{};
    ASSERT_TRUE(Db_Read(1, &e));
    EXPECT_EQ(e.elemType, ELEM_CURVED_BEAM);
    EXPECT_NEAR(e.orient[1], 10.0, 1e-9);
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(e.property, &p));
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
    EXPECT_NE(text.find("ASYSG,3,8,9,10,2,3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("ASYSG,4,4,11,12,4,4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("RESTG,5,12,1,123456\n"), std::string::npos) << text;
    EXPECT_NE(Messages().find("8 Dummy Node(s) Translated for"), std::string::npos) << Messages();
    ModelDirect_Reset();
    const std::string mod = dir + "/back.mod";
    ASSERT_EQ(BuildModelFromText("title \"Back\"\n", mod), "");
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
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
    Csys_PointToGlobal(4, &x[0], &x[1], &x[2]);
    Csys_PointToGlobal(4, &o[0], &o[1], &o[2]);
    EXPECT_NEAR(x[0] - o[0], 0.0, 1e-9);
    EXPECT_NEAR(x[1] - o[1], 1.0, 1e-9);
    NodalConstraintRecord c{};
    ASSERT_TRUE(Db_Read(12, &c, 1));
    EXPECT_EQ(c.dof[5], 1);
}

}  // namespace
