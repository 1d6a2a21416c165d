// Whole Tovel system definition files of the test frame against committed golden files (fixed
// clock), read entry by entry against the entry layouts: static with the base constraint, modal
// with a DOF set, with the comment lines switched off, and at format level 3. Also the numbering
// of the elements that get a connection entry.
#include <cstdio>
#include <string>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "tests/interfaces/tovel/tovel_deck_fixture.h"

namespace {

std::string g_tvlLog;

class TovelGoldenTest : public TovelDeckTest {
protected:
    void SetUp() override
    {
        TovelDeckTest::SetUp();
        g_tvlLog.clear();
        Msg_SetLogSink([](const char*, const char* text) {
            if (text != nullptr) g_tvlLog += text;
        });
        // The two bars carry end offsets, which fixture text does not hold.
        for (int32_t id : {8, 9}) {
            ElementRecord e;
            ASSERT_TRUE(Db_Read(id, &e));
            e.offsetA[1] = 0.25;
            e.offsetB[2] = -0.5;
            ASSERT_TRUE(Db_Write(id, &e));
        }
    }
    void TearDown() override
    {
        Msg_SetLogSink(nullptr);
        TovelDeckTest::TearDown();
    }
    TovelWriteOptions Options(int32_t type)
    {
        TovelWriteOptions o;
        Tvl_InitOptions(&o, type, PROG_TOVEL2);
        o.constraintSet = 1;
        std::snprintf(o.title, sizeof o.title, "Frame");
        return o;
    }
};

TEST_F(TovelGoldenTest, StaticDefinitionWithTheBaseConstraint)
{
    TovelWriteOptions o = Options(ATYPE_STATIC);
    Compare(Definition(&o), "frame_static.txt");
    // The gap takes no number and the mass no connection: later elements follow without a gap.
    const int32_t want[][2] = {{1, 1}, {2, 2}, {3, 3}, {4, 4},  {5, 0},  {6, 0},
                               {7, 5}, {8, 6}, {9, 7}, {10, 8}, {11, 9}, {12, 10}};
    for (const auto& w : want) EXPECT_EQ(Tvl_ElementNumber(w[0]), w[1]) << w[0];
    EXPECT_EQ(o.elementsWritten, 11);
}

TEST_F(TovelGoldenTest, ModalDefinitionActivatesTheSecondSet)
{
    TovelWriteOptions o = Options(ATYPE_MODES);
    o.dofSetMode = 0;
    o.dofSetConstraintSet = 2;
    Compare(Definition(&o), "frame_modes.txt");
}

// SPRINT shares the language: code 19 writes the same definition file as code 2.
TEST_F(TovelGoldenTest, SprintWritesTheSameDefinitionFile)
{
    TovelWriteOptions o;
    Tvl_InitOptions(&o, ATYPE_MODES, PROG_SPRINT);
    o.constraintSet = 1;
    o.dofSetMode = 0;
    o.dofSetConstraintSet = 2;
    std::snprintf(o.title, sizeof o.title, "Frame");
    Compare(Definition(&o), "frame_modes.txt");
}

// With the comment switch on the file holds no comment line; the model notes are still written.
TEST_F(TovelGoldenTest, SkipComWritesNoCommentLines)
{
    TvlWriterHooks hooks{};
    hooks.skipComments = [] { return true; };
    hooks.writeModelNotes = [](void (*line)(const char*)) { line("Notes of the frame"); };
    Tvl_InstallWriterHooks(hooks);
    TovelWriteOptions o = Options(ATYPE_MODES);
    const std::string text = Definition(&o);
    EXPECT_EQ(text.find("\nC "), std::string::npos) << text;
    EXPECT_EQ(text.rfind("Notes of the frame\nTITLE   Frame\nREPORT\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nZERO\nALL 1\nTZ 3\nRX 3\n\nELIMINATE\n\nEND DEFINITION\n"), std::string::npos) << text;
}

// Below level 4 an orthotropic material is written as isotropic with 10249, no orientation
// entries are written and there is no laminate database.
TEST_F(TovelGoldenTest, FormatLevelThreeWritesIsotropicMaterials)
{
    MaterialRecord m;
    ASSERT_TRUE(Db_Read(1, &m));
    m.matlType = MATL_ORTHO_3D;
    ASSERT_TRUE(Db_Write(1, &m));
    TovelWriteOptions o = Options(ATYPE_STATIC);
    o.formatLevel = 3;
    std::snprintf(o.laminateDatabase, sizeof o.laminateDatabase, "plies.db");
    const std::string text = Definition(&o);
    EXPECT_NE(text.find("\nMATERIAL PROPERTIES 210000. 0. 7.85E-9 0.3 0. +\n     0.000012 0.\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("MATERIAL VECTOR"), std::string::npos) << text;
    EXPECT_EQ(text.find("LAMINATE DATABASE"), std::string::npos) << text;
    EXPECT_NE(g_tvlLog.find("Nonisotropic Material 1 written as Isotropic."), std::string::npos) << g_tvlLog;
}

// A file that cannot be opened is reported and nothing counts as complete.
TEST_F(TovelGoldenTest, UnopenableFileIsReported)
{
    TovelWriteOptions o = Options(ATYPE_STATIC);
    EXPECT_FALSE(Tvl_WriteDefinitionFile((dir + "/missing/frame.txt").c_str(), false, &o));
    EXPECT_EQ(o.definitionComplete, 0);
}

}  // namespace

namespace {

// Static solution files of both load sets: the second drops the first set's displacement with an
// empty block; a pressure on face 2 of the plate is negated with the corner order kept.
TEST_F(TovelGoldenTest, StaticSolutionOfTwoLoadSets)
{
    LoadRecord p{};
    p.kind = LOAD_PRESSURE;
    p.entity = 4;
    p.dir[0] = 2;
    p.value[0] = 1.5;
    ASSERT_TRUE(Db_Write(10, &p, 2));
    TovelWriteOptions o = Options(ATYPE_STATIC);
    const int32_t sets[] = {1, 2};
    const std::string path = dir + "/frame_sol.txt";
    ASSERT_TRUE(Tvl_WriteSolutionFile(path.c_str(), false, &o, sets, 2, false));
    const std::string text = Read(path);
    Compare(text, "frame_static_solution.txt");
    EXPECT_NE(text.find("\nPRESSURE LOAD APPLIED 1\n-1.5 4 5 6 7\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDISPLACEMENTS APPLIED\n\nTEMPERATURE 1\n"), std::string::npos) << text;
}

// The mode list of a transient run: the first ten modes, or modes 2 to 10.
TEST_F(TovelGoldenTest, TransientModeLists)
{
    const struct {
        int32_t first, last, increment;
        const char* entry;
    } rows[] = {{1, 10, 1, "\nUSE FIRST 10 MODES\n"},
                {2, 10, 1, "\nUSE MODES 2 3 4 5 6 7 8 9 10\n"},
                {1, 9, 4, "\nUSE MODES 1 5 9\n"}};
    for (const auto& r : rows) {
        TovelWriteOptions o = Options(ATYPE_TRANSIENT);
        o.useAllModes = 0;
        o.firstMode = r.first;
        o.lastMode = r.last;
        o.modeIncrement = r.increment;
        o.finalTime = 1;
        o.timeIncrement = 0.01;
        o.dampingPercent = 2;
        const std::string path = dir + "/frame_tr.txt";
        ASSERT_TRUE(Tvl_WriteSolutionFile(path.c_str(), false, &o, nullptr, 0, false));
        const std::string text = Read(path);
        EXPECT_NE(text.find(r.entry), std::string::npos) << text;
        EXPECT_NE(text.find("\nTIME RANGE 1. 0.01 1\nDAMPING PERCENTAGES\n2. PERCENT IN ALL MODES\n\nRIGID BODY "
                            "MODES 0\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.substr(text.size() - 11), "SOLVE\nQUIT\n") << text;
    }
}

// Element temperatures land on the deck element numbers the definition file gave.
TEST_F(TovelGoldenTest, ElementTemperaturesUseTheDeckNumbers)
{
    TemperatureRecord t{};
    t.temperature = 75;
    t.phase = -1;
    ASSERT_TRUE(Db_WriteAs(DBT_ELEM_TEMP, 7, &t, 2));  // the triangle: deck element 5
    TovelWriteOptions o = Options(ATYPE_STATIC);
    Definition(&o);
    const int32_t sets[] = {2};
    const std::string path = dir + "/frame_sol.txt";
    ASSERT_TRUE(Tvl_WriteSolutionFile(path.c_str(), false, &o, sets, 1, false));
    EXPECT_NE(Read(path).find("\nELEMENT TEMPERATURE 1\n75. 5\n\n"), std::string::npos) << Read(path);
}

}  // namespace
