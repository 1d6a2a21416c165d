// The Vandor command file written in process through the writer's entry, with the prompts
// answered by the fixture: goldens of a beam frame (releases, offsets, curved tubes) under a
// static run with two load cases and of a transient heat run with curves; the run commands of the
// analysis types; the group limit; real-constant variants; and the faults the writer reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/analysis_codes.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/property_record.h"
#include "loads/loads/load_store.h"
#include "tests/interfaces/vandor/vnd_write_fixture.h"

namespace {

std::string FrameText()
{
    std::ifstream f(FixtureModelPath("beam_frame.txt"));
    std::stringstream s;
    s << f.rdbuf();
    // A curved tube of bend radius 2 over a chord of 1, and one whose radius 0.3 cannot span its chord.
    return s.str() + "property 2 CURVED_TUBE 1 0.2 0.1 title=\"Bend\"\n"
                     "property 3 CURVED_TUBE 1 0.2 0.1 title=\"Tight bend\"\n"
                     "element 11 CURVED_TUBE Line2 2 4 5 orient=0,1,0\n"
                     "element 12 CURVED_TUBE Line2 3 6 7 orient=0,1,0\n";
}

class VndFrameTest : public VndWriteTest {
protected:
    std::string ModelText() override { return FrameText(); }
    void SetUp() override
    {
        VndWriteTest::SetUp();
        Edit<PropertyRecord>(DBT_PROPERTY, 2, [](PropertyRecord& p) { p.value[17] = 2.0; });
        Edit<PropertyRecord>(DBT_PROPERTY, 3, [](PropertyRecord& p) { p.value[17] = 0.3; });
    }
    void ReleaseAndOffset()
    {
        // A hinge at the top of the left column and an eccentric beam over the span.
        Edit<ElementRecord>(DBT_ELEMENT, 3, [](ElementRecord& e) { e.releaseB[5] = 1; });
        Edit<ElementRecord>(DBT_ELEMENT, 5, [](ElementRecord& e) {
            e.offsetA[2] = 0.1;
            e.offsetB[2] = 0.1;
        });
    }
};

TEST_F(VndFrameTest, StaticRunWithTwoLoadCasesMatchesItsGolden)
{
    ReleaseAndOffset();
    const std::string text = Write(ATYPE_STATIC, {1, 2}, [](VndWriteOptions* o) { o->constraintSet = 1; });
    ExpectGolden(text, "frame_static.gfm");
    const std::string messages = Messages();
    EXPECT_TRUE(Has(messages, "Element 12 skipped: its bend radius")) << messages;
    EXPECT_TRUE(Has(messages, "Errors have Occurred. Check Message Window.")) << messages;
    EXPECT_FALSE(Has(text, "nan")) << text;
}

// The run commands of the structural types, with the choices of the dialog.
TEST_F(VndFrameTest, RunCommandsFollowTheAnalysisTypeAndMethod)
{
    struct Case {
        int32_t type;
        uint8_t method;
        int32_t frequencies;
        const char* card;
    } cases[] = {
        {ATYPE_MODES, 4, 6, "A_FREQUENCY,1,I,16,0,0,0.,0,0.00001,0,1.E-6,,,0\nR_FREQUENCY\n"},
        {ATYPE_MODES, 1, 6, "A_FREQUENCY,6,L,16,0,0,0.,0,0.00001,0,1.E-6,,,0\nR_FREQUENCY\n"},
        {ATYPE_BUCKLING, 0, 5, "A_BUCKLING,1,I,16,0,0,0.,0.00001,0,1.E-6\nR_BUCKLING\n"},
        {ATYPE_BUCKLING, 1, 5, "A_BUCKLING,5,S,16,0,0,0.,0.00001,0,1.E-6\nR_BUCKLING\n"},
    };
    for (const Case& c : cases) {
        const std::string text = Write(c.type, {}, [&](VndWriteOptions* o) {
            o->method = c.method;
            o->frequencyCount = c.frequencies;
        });
        EXPECT_TRUE(Has(text, c.card)) << c.type << " " << int(c.method) << "\n" << text;
        // Constraints are written only for a chosen set.
        EXPECT_FALSE(Has(text, "DND,")) << text;
    }
    const std::string quiet = Write(ATYPE_STATIC, {1}, [](VndWriteOptions* o) { o->writeRunCommands = 0; });
    EXPECT_FALSE(Has(quiet, "DATA_CHECK")) << quiet;
    EXPECT_TRUE(Has(quiet, "ACTSET LC,1\n")) << quiet;
}

// Loads on the frame in one case: a time-dependent force, a distributed load with a direction
// code outside 1 to 6 (reported, not written), gravity; the model's loads stay as they were.
TEST_F(VndFrameTest, LoadCardsAndTheFaultsTheyReport)
{
    FunctionRecord f{};
    f.funcType = FUNC_VS_TIME;
    ASSERT_TRUE(Db_WriteAs(DBT_FUNCTION, 5, &f));
    FunctionPointRecord p{0.0, 0.0};
    ASSERT_TRUE(Db_WriteAs(DBT_FUNCTION_POINT, 1, &p, 5));
    p = {1.0, 2.0};
    ASSERT_TRUE(Db_WriteAs(DBT_FUNCTION_POINT, 2, &p, 5));
    Edit<LoadRecord>(
        DBT_LOAD, 1, [](LoadRecord& r) { r.function[0] = 5; }, 1);
    LoadRecord d{};
    d.kind = LOAD_DISTRIBUTED;
    d.entity = 5;
    d.dir[0] = 9;
    d.value[0] = d.value[1] = 1.0;
    ASSERT_TRUE(Db_WriteAs(DBT_LOAD, 10, &d, 1));
    d.dir[0] = 5;
    ASSERT_TRUE(Db_WriteAs(DBT_LOAD, 11, &d, 1));
    Edit<LoadSetRecord>(DBT_LOAD_SET, 1, [](LoadSetRecord& ls) {
        ls.accelBodyLoad = 1;
        ls.accel[2] = -9.81;
    });
    const int32_t loadsBefore = Db_CountRecords(DBT_LOAD, 1);
    const std::string text = Write(ATYPE_STATIC, {1});
    EXPECT_TRUE(Has(text, "CURDEF,TIME,5,1,0.,0.,1.,2.\nACTSET TC 0\n")) << text;
    EXPECT_TRUE(Has(text, "ACTSET TC 5\nFND,4,FX,10.\nACTSET TC 0\n")) << text;
    EXPECT_TRUE(Has(text, "CGLOC,0.,0.,0.\nACEL,0.,0.,-9.81\n")) << text;
    EXPECT_TRUE(Has(text, "ACTSET,ECS,0\nPBEL,5,FY,1.,0.0,5,1,1.,1.0\nACTSET,ECS,-1\n")) << text;
    EXPECT_TRUE(Has(text, "A_STATIC,G,")) << text;
    EXPECT_TRUE(Has(Messages(), "direction code 9 on Element 5 skipped")) << Messages();
    EXPECT_EQ(Db_CountRecords(DBT_LOAD, 1), loadsBefore);
}

// Two materials with different reference temperatures: the first is written, the second named.
TEST_F(VndFrameTest, ASecondReferenceTemperatureIsReported)
{
    MaterialRecord m{};
    int32_t at = 1;
    ASSERT_TRUE(Db_Read(at, &m));
    m.value[51] = 20.0;
    ASSERT_TRUE(Db_WriteAs(DBT_MATERIAL, 1, &m));
    m.value[51] = 25.0;
    ASSERT_TRUE(Db_WriteAs(DBT_MATERIAL, 2, &m));
    const std::string text = Write(ATYPE_STATIC);
    EXPECT_TRUE(Has(text, "TREF,20.\n")) << text;
    EXPECT_FALSE(Has(text, "TREF,25.")) << text;
    EXPECT_TRUE(
        Has(Messages(), "Material 2 has the reference temperature 25.; the file holds only that of Material 1 (20.)."))
        << Messages();
}

// An orientation node that does not exist: the curved tube is reported and left out.
TEST_F(VndFrameTest, CurvedTubeWithoutItsOrientationNodeIsLeftOut)
{
    Edit<ElementRecord>(DBT_ELEMENT, 11, [](ElementRecord& e) { e.orientNode = 999; });
    const std::string text = Write(ATYPE_STATIC);
    EXPECT_FALSE(Has(text, "EL,11,")) << text;
    EXPECT_TRUE(Has(Messages(), "Element 11 skipped: its orientation node 999 does not exist.")) << Messages();
}

// Laminates of 1 to 21 plies are 21 kinds: the 21st is refused and its element left out.
class VndKindsTest : public VndWriteTest {
protected:
    std::string ModelText() override
    {
        std::string t = "material 1 E=70000 nu=0.3\nnode 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n";
        for (int k = 1; k <= 21; ++k) {
            t += "property " + std::to_string(k) + " LAMINATE 1\n";
            t += "element " + std::to_string(k) + " LAMINATE Quad4 " + std::to_string(k) + " 1 2 3 4\n";
        }
        return t;
    }
};

TEST_F(VndKindsTest, TheTwentyFirstKindIsRefused)
{
    for (int k = 1; k <= 21; ++k)
        Edit<PropertyRecord>(DBT_PROPERTY, k, [k](PropertyRecord& p) {
            for (int i = 0; i < k; ++i) {
                p.materialSlot[i] = 1;
                p.value[8 + 2 * (i + 1)] = 0.1;
            }
        });
    const std::string text = Write(ATYPE_STATIC);
    EXPECT_TRUE(Has(text, "EGROUP,20,SHELL4L,1,20,2,,,,0\n")) << text;
    EXPECT_FALSE(Has(text, "EGROUP,21,")) << text;
    EXPECT_TRUE(Has(text, "EL,20,SF,0,4 1 2 3 4\n")) << text;
    EXPECT_FALSE(Has(text, "EL,21,")) << text;
    EXPECT_TRUE(Has(Messages(), "Only 20 Element Types Supported by Translator")) << Messages();
    EXPECT_TRUE(Has(Messages(), "20 Element(s) Translated.")) << Messages();
    // Plies are written at positions 3i of the set.
    EXPECT_TRUE(Has(text, "RCONST,2,2,6,3,0.1,1,0.\n")) << text;
}

// Plane-strain elements of one property with material angles: a variant set per new angle from
// the first property ID no property uses (1 here), reused for a repeated angle.
class VndAngleTest : public VndWriteTest {
protected:
    std::string ModelText() override
    {
        return "material 1 E=70000 nu=0.3\nproperty 5 PLANE_STRAIN 1 2.5\nproperty 6 PLANE_STRAIN 1 1.0\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
               "element 1 PLANE_STRAIN Quad4 5 1 2 3 4\nelement 2 PLANE_STRAIN Quad4 5 1 2 3 4\n"
               "element 3 PLANE_STRAIN Quad4 5 1 2 3 4\n";
    }
};

TEST_F(VndAngleTest, AngleVariantsTakeFreePropertyIds)
{
    for (int id : {2, 3})
        Edit<ElementRecord>(DBT_ELEMENT, id, [](ElementRecord& e) {
            e.materialAngleSet = 1;
            e.orient[0] = 30.0;
        });
    const std::string text = Write(ATYPE_STATIC);
    EXPECT_TRUE(Has(text, "RCONST,1,5,1,1,2.5\nACTSET MP 1\nACTSET RC 5\nEL,1,")) << text;
    EXPECT_TRUE(Has(text, "RCONST,1,1,1,2,2.5,30.\nACTSET MP 1\nACTSET RC 1\nEL,2,")) << text;
    EXPECT_TRUE(Has(text, "EL,2,SF,0,4 1 2 3 4\nEL,3,SF,0,4 1 2 3 4\n")) << text;
}

}  // namespace
