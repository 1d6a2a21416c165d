// The Pondrel command-file reader: the frame written by the writer read back into an empty model
// (property slots, section-table and user titles, releases, offsets, supports, loadings,
// orientations, materials, the rigid link), the generation and REPEAT forms of joints, members and
// plates as a table, and bad lines refused with their text while the reading goes on.
#include <cmath>
#include <string>

#include "core/analysis_codes.h"
#include "core/records/constraint_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "interfaces/iface_read_steps.h"
#include "interfaces/pondrel/pondrel_reader.h"
#include "tests/interfaces/pondrel/pnd_write_fixture.h"

namespace {

// A fresh empty model in place of the open one.
void PndOpenEmptyModel(const std::string& dir, const std::string& name)
{
    ModelDirect_Reset();
    ASSERT_EQ(BuildModelFromText("title \"Read back\"\n", dir + "/" + name), "");
    ModelDirect_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open((dir + "/" + name).c_str(), &s));
}

NodeRecord PndNode(int32_t id)
{
    NodeRecord n{};
    EXPECT_TRUE(Db_Read(id, &n)) << "node " << id;
    return n;
}

ElementRecord PndElement(int32_t id)
{
    ElementRecord e{};
    EXPECT_TRUE(Db_Read(id, &e)) << "element " << id;
    return e;
}

PropertyRecord PndPropertyOf(int32_t element)
{
    PropertyRecord p{};
    EXPECT_TRUE(Db_Read(PndElement(element).property, &p)) << "property of " << element;
    return p;
}

TEST_F(PndFrameTest, WrittenFrameReadsBackIntoAnEmptyModel)
{
    const std::string text = Write(ATYPE_STATIC, {1, 2});
    ASSERT_FALSE(text.empty());
    PndOpenEmptyModel(dir, "back.mod");
    Pnd_PresetGravity(386.4);
    ASSERT_TRUE(Pnd_ReadModelFile(PndAnswers().path.c_str())) << Messages();
    PondrelReader_Reset();
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 13);
    EXPECT_DOUBLE_EQ(PndNode(13).z, 100.0);
    EXPECT_DOUBLE_EQ(PndNode(11).x, 600.0);
    for (int32_t id = 1; id <= 11; ++id) EXPECT_EQ(PndElement(id).elemType, ELEM_BEAM) << id;
    EXPECT_EQ(PndElement(7).node[0], 5);
    EXPECT_EQ(PndElement(7).node[1], 8);
    // Property slots: IY is value 2, IZ value 1, YD twice value 8.
    const PropertyRecord beam = PndPropertyOf(5);
    EXPECT_DOUBLE_EQ(beam.value[0], 12.0);
    EXPECT_DOUBLE_EQ(beam.value[2], 50.0);
    EXPECT_DOUBLE_EQ(beam.value[1], 100.0);
    EXPECT_DOUBLE_EQ(beam.value[4], 5.0);
    EXPECT_DOUBLE_EQ(beam.value[8], 3.0);
    EXPECT_DOUBLE_EQ(beam.value[9], 2.0);
    EXPECT_DOUBLE_EQ(beam.value[5], 6.0);
    EXPECT_EQ(std::string(PndPropertyOf(8).title), "@ST W12X26");
    EXPECT_EQ(std::string(PndPropertyOf(10).title), "*MYSEC");
    EXPECT_EQ(PndElement(10).property, PndElement(11).property);
    // Materials: two, steel for the rod and aluminium for the beams 5 to 7 and 9.
    EXPECT_EQ(Db_CountRecords(DBT_MATERIAL), 2);
    MaterialRecord m{};
    ASSERT_TRUE(Db_Read(PndPropertyOf(5).material, &m));
    EXPECT_DOUBLE_EQ(m.value[0], 10000.0);
    ASSERT_TRUE(Db_Read(PndPropertyOf(1).material, &m));
    EXPECT_DOUBLE_EQ(m.value[0], 29000.0);
    EXPECT_NEAR(m.value[49], 7.3e-7, 1e-15);
    EXPECT_DOUBLE_EQ(m.value[36], 6.5e-6);
    // Releases and offsets.
    const ElementRecord rod = PndElement(1);
    const uint8_t released[6] = {0, 1, 1, 0, 1, 1};
    for (int32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(rod.releaseA[k] != 0, released[k] != 0) << k;
        EXPECT_EQ(rod.releaseB[k] != 0, released[k] != 0) << k;
    }
    EXPECT_EQ(PndElement(8).releaseB[5], 1);
    EXPECT_EQ(PndElement(8).releaseA[5], 0);
    EXPECT_DOUBLE_EQ(PndElement(9).offsetA[1], 2.0);
    EXPECT_DOUBLE_EQ(PndElement(9).offsetB[0], -1.5);
    // Orientations: REF point 13 minus the first joint; BETA 90 turns beam 7 off global Y.
    const ElementRecord ref = PndElement(10);
    EXPECT_NEAR(ref.orient[0], 300.0 - 480.0, 1e-9);
    EXPECT_NEAR(ref.orient[1], 300.0 - 120.0, 1e-9);
    EXPECT_NEAR(ref.orient[2], 100.0, 1e-9);
    const ElementRecord beta0 = PndElement(8);
    EXPECT_NEAR(std::fabs(beta0.orient[1]) / std::hypot(beta0.orient[0], beta0.orient[1], beta0.orient[2]), 1.0, 1e-9);
    const ElementRecord beta90 = PndElement(7);
    EXPECT_NEAR(std::fabs(beta90.orient[2]) / std::hypot(beta90.orient[0], beta90.orient[1], beta90.orient[2]), 1.0,
                1e-9);
    // Supports in the support set, and the rigid link.
    ConstraintSetRecord cs{};
    ASSERT_TRUE(Db_Read(1, &cs));
    EXPECT_EQ(std::string(cs.title), "Pondrel Support Set");
    NodalConstraintRecord c{};
    ASSERT_TRUE(Db_Read(10, &c, 1));
    const uint8_t butFxMz[6] = {0, 1, 1, 1, 1, 0};
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(c.dof[k] != 0, butFxMz[k] != 0) << k;
    ASSERT_TRUE(Db_Read(7, &c, 1));
    EXPECT_TRUE(c.dof[2] && !c.dof[3]);
    const ElementRecord rigid = PndElement(12);
    EXPECT_EQ(rigid.elemType, ELEM_RIGID);
    EXPECT_EQ(rigid.node[0], 12);
    EXPECT_EQ(Db_CountRecords(DBT_ID_TABLE, rigid.nodeListA), 2);
    // Loadings: the title with its leading blank, the loads of each kind.
    LoadSetRecord ls{};
    ASSERT_TRUE(Db_Read(2, &ls));
    EXPECT_EQ(std::string(ls.title), " SETTLE AND HEAT");
    EXPECT_EQ(Db_CountRecords(DBT_LOAD, 1), 4);
    LoadRecord l{};
    ASSERT_TRUE(Db_Read(4, &l, 1));
    EXPECT_EQ(l.kind, LOAD_DISTRIBUTED);
    EXPECT_EQ(l.entity, 8);
    EXPECT_EQ(l.dir[0], 2);
    EXPECT_DOUBLE_EQ(l.value[1], -0.25);
    ASSERT_TRUE(Db_Read(1, &l, 2));
    EXPECT_EQ(l.kind, LOAD_DISPLACEMENT);
    EXPECT_DOUBLE_EQ(l.value[1], -0.1);
    EXPECT_EQ(Db_CountRecords(DBT_ELEM_TEMP, 2), 1);
}

TEST_F(PndPanelTest, WrittenPanelReadsBackWithItsMembranesAndPressures)
{
    ASSERT_FALSE(Write(ATYPE_STATIC, {1}).empty());
    PndOpenEmptyModel(dir, "back.mod");
    ASSERT_TRUE(Pnd_ReadModelFile(PndAnswers().path.c_str())) << Messages();
    const int32_t types[5] = {ELEM_PLATE, ELEM_MEMBRANE, ELEM_MEMBRANE, ELEM_PLATE, ELEM_MEMBRANE};
    for (int32_t id = 1; id <= 5; ++id) {
        EXPECT_EQ(PndElement(id).elemType, types[id - 1]) << id;
        EXPECT_EQ(PndPropertyOf(id).propType, types[id - 1]) << id;
    }
    EXPECT_EQ(PndElement(4).topology, TOPO_TRIA3);
    EXPECT_EQ(PndElement(3).node[3], 7);
    EXPECT_DOUBLE_EQ(PndPropertyOf(2).value[2], 0.3);
    EXPECT_DOUBLE_EQ(PndPropertyOf(1).value[0], 0.5);
    LoadRecord l{};
    ASSERT_TRUE(Db_Read(2, &l, 1));
    EXPECT_EQ(l.kind, LOAD_PRESSURE);
    EXPECT_EQ(l.entity, 4);
    EXPECT_DOUBLE_EQ(l.value[0], 2.0);  // the corner pressures written as their mean
}

class PndReadTest : public PndWriteTest {
protected:
    std::string ModelText() override { return "title \"Empty\"\n"; }
    bool ReadText(const std::string& text)
    {
        const std::string path = dir + "/hand.pnd";
        // An input file ends with FINISH: the rows give their commands, the file its end.
        std::ofstream(path, std::ios::binary) << text << (text.find("FINISH") == std::string::npos ? "FINISH\n" : "");
        return Pnd_ReadModelFile(path.c_str());
    }
    static double X(int32_t id) { return PndNode(id).x; }
};

// With a limit set (as the fuzz target sets one) a longer generated range is refused whole.
TEST_F(PndReadTest, GeneratedRangesBeyondTheSetLimitAreRefused)
{
    Pnd_SetGenerationLimit(5);
    ASSERT_TRUE(ReadText("JOINT COORDINATES\n1 0 0 0 5 4 0 0\n11 0 0 0 16 5 0 0\n"
                         "MEMBER INCIDENCES\n1 1 2 4\n11 11 12 16\n"));
    Pnd_SetGenerationLimit(0);
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 5);
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 4);
}

// A generated range the free space of the model's folder cannot take is refused at once, naming
// its line, and none of it is made; the lines after it are read.
TEST_F(PndReadTest, AGeneratedRangeTheDiskCannotTakeIsRefusedBeforeItStarts)
{
    IfaceRead_SetFreeBytesForTest(1024 * 1024);
    ReadText("JOINT COORDINATES\n1 0 0 0 5 4 0 0\n11 0 0 0 99999999 5 0 0\n"
             "MEMBER INCIDENCES\n1 1 2 4\n11 11 12 99999999\n");
    IfaceRead_SetFreeBytesForTest(-1);
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 5);
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 4);
    const std::string m = Messages();
    EXPECT_NE(m.find("Line refused: its 99999989 records would need"), std::string::npos) << m;
    EXPECT_NE(m.find("Line refused: its 99999989 records"), m.rfind("Line refused: its 99999989 records")) << m;
}

TEST_F(PndReadTest, GenerationAndRepeatForms)
{
    const struct {
        const char* text;
        int32_t nodes, elements;
        int32_t probe;  // a joint to look at
        double x, y, z;
    } rows[] = {
        {"JOINT COORDINATES\n1 0. 0. 0. 11 100. 0. 0.\n", 11, 0, 4, 30.0, 0.0, 0.0},
        {"JOINT COORDINATES\n1 0. 0. 0. 11 100. 0. 0. 2\n", 6, 0, 3, 20.0, 0.0, 0.0},
        {"JOINT COORDINATES CYLINDRICAL\n1 10. 90. 5.\n", 1, 0, 1, 0.0, 10.0, 5.0},
        {"JOINT COORDINATES REVERSE\n1 10. 5. 90.\n", 1, 0, 1, 0.0, 5.0, -10.0},
        {"JOINT COORDINATES\n1 0 0 0 4 3 0 0\nREPEAT 2 0. 0. 10.\n", 12, 0, 12, 3.0, 0.0, 20.0},
        {"JOINT COORDINATES\n1 0 0 0 4 3 0 0\nREPEAT 2 0. 0. 10.\nREPEAT 1 0 0 5\n", 16, 0, 16, 3.0, 0.0, 25.0},
        {"JOINT COORDINATES\n1 0 0 0 11 10 0 0\nMEMBER INCIDENCES\n1 1 2 10\n", 11, 10, 11, 10.0, 0.0, 0.0},
        {"JOINT COORDINATES\n1 0 0 0 7 6 0 0\nELEMENT INCIDENCES\n1 1 2 3 TO 5\n", 7, 5, 7, 6.0, 0.0, 0.0},
        {"JOINT COORDINATES\n1 0 0 0 4 3 0 0\nMEMBER INCIDENCES\n1 1 2\nREPEAT 2 1 1\n", 4, 3, 1, 0.0, 0.0, 0.0},
        // Two commands on one line, a custom separator, a continued line.
        {"JOINT COORDINATES; 1 0 0 0; 2 1 0 0\n", 2, 0, 2, 1.0, 0.0, 0.0},
        {"SEPARATOR |\nJOINT COORDINATES | 1 0 0 0 | 2 1 0 0\n", 2, 0, 2, 1.0, 0.0, 0.0},
        {"JOINT COORDINATES\n1 0 0 0 3 -\n2 0 0\n", 3, 0, 2, 1.0, 0.0, 0.0},
        // A blank line ends neither the block nor the file.
        {"JOINT COORDINATES\n1 0 0 0\n\n2 1 0 0\n\nJOINT COORDINATES\n3 2 0 0\n", 3, 0, 3, 2.0, 0.0, 0.0},
    };
    for (const auto& r : rows) {
        TearDown();
        SetUp();
        ASSERT_TRUE(ReadText(r.text)) << r.text;
        EXPECT_EQ(Db_CountRecords(DBT_NODE), r.nodes) << r.text;
        EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), r.elements) << r.text;
        NodeRecord n{};
        ASSERT_TRUE(Db_Read(r.probe, &n)) << r.text;
        EXPECT_NEAR(n.x, r.x, 1e-9) << r.text;
        EXPECT_NEAR(n.y, r.y, 1e-9) << r.text;
        EXPECT_NEAR(n.z, r.z, 1e-9) << r.text;
    }
}

TEST_F(PndReadTest, BadLinesAreRefusedWithTheirTextAndReadingGoesOn)
{
    const std::string longLine(200, '7');
    const struct {
        std::string line;  // between two good joint lines
        const char* message;
    } rows[] = {
        {"3 0 0 0 9 1 0 0 0", "Increment of 0 or less refused: 3 0 0 0 9 1 0 0 0"},
        {"3 0 0 0 9 1 0 0 -2", "Increment of 0 or less refused"},
        {"0 1 1 1", "ID outside 1 to 99999999 refused: 0 1 1 1"},
        {"100000000 1 1 1", "ID outside 1 to 99999999 refused"},
        {"REPEAT 99999999 1 0 0", "REPEAT beyond ID 99999999 refused"},
        {longLine, ""},
    };
    for (const auto& r : rows) {
        TearDown();
        SetUp();
        ASSERT_TRUE(ReadText("JOINT COORDINATES\n1 0 0 0\n" + r.line + "\n2 5 0 0\nBOGUS COMMAND\nFINISH\n")) << r.line;
        EXPECT_TRUE(Db_RecordExists(DBT_NODE, SET_MAIN, 2)) << r.line << Messages();
        if (r.message[0] != '\0') EXPECT_NE(Messages().find(r.message), std::string::npos) << Messages();
        EXPECT_NE(Messages().find("Skipping BOGUS COMMAND"), std::string::npos) << Messages();
    }
    // A span below the increment makes its first joint alone; BY 0 in a list is refused.
    TearDown();
    SetUp();
    ASSERT_TRUE(ReadText("JOINT COORDINATES\n1 0 0 0 2 1 0 0 5\n3 0 1 0\nSUPPORTS\n1 TO 3 BY 0 FIXED\n2 TO 3 PINNED\n"
                         "MEMBER INCIDENCES\n1 1 3 9 0\n"));
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 2);
    EXPECT_NE(Messages().find("Increment of 0 or less refused: 1 TO 3 BY 0 FIXED"), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("Increment of 0 or less refused: 1 1 3 9 0"), std::string::npos) << Messages();
    NodalConstraintRecord c{};
    EXPECT_TRUE(Db_Read(3, &c, 1));
    EXPECT_FALSE(Db_Read(1, &c, 1));
    // "1 TO 99999999" costs only the joints that exist.
    TearDown();
    SetUp();
    ASSERT_TRUE(ReadText("JOINT COORDINATES\n1 0 0 0\n2 1 0 0\nSUPPORTS\n1 TO 99999999 FIXED\n"));
    EXPECT_EQ(Db_CountRecords(DBT_CONSTRAINT, 1), 2);
}

TEST_F(PndReadTest, CommandsOfHandWrittenFiles)
{
    ASSERT_TRUE(ReadText("PONDREL SPACE\nJOINT COORDINATES\n1 0 0 0 5 40 0 0\n6 0 10 0\n"
                         "MEMBER INCIDENCES\n1 1 2 4\n5 1 6\n"
                         "MEMBER PROPERTIES\n1 TO 4 TABLE ST W12X26\n5 PRISMATIC AX 2. IX 1. IY 3. IZ 4. YD 8.\n"
                         "CONSTANTS\nE 29000.\nE 10000. MEMBER 3 4\n"
                         "MEMBER TRUSS\n5\n"
                         "SUPPORTS\n1 FIXED BUT MZ\n2 FIXED BUT KFX 100.\n6 PINNED\n"
                         "SLAVE RIGID MASTER 1 JOINT XRANGE 0 1\n"
                         "FINISH\n"));
    EXPECT_EQ(std::string(PndPropertyOf(1).title), "@ST W12X26");
    // Members 3 and 4 have other constants than 1 and 2 but share their property: it is copied.
    EXPECT_EQ(Db_CountRecords(DBT_MATERIAL), 2);
    EXPECT_EQ(PndElement(1).property, PndElement(2).property);
    EXPECT_EQ(PndElement(3).property, PndElement(4).property);
    EXPECT_NE(PndElement(1).property, PndElement(3).property);
    EXPECT_EQ(std::string(PndPropertyOf(3).title), "@ST W12X26");
    MaterialRecord m{};
    ASSERT_TRUE(Db_Read(PndPropertyOf(3).material, &m));
    EXPECT_DOUBLE_EQ(m.value[0], 10000.0);
    ASSERT_TRUE(Db_Read(PndPropertyOf(5).material, &m));
    EXPECT_DOUBLE_EQ(m.value[0], 29000.0);
    // PRISMATIC slots, and the truss member released as a truss.
    const PropertyRecord p5 = PndPropertyOf(5);
    EXPECT_DOUBLE_EQ(p5.value[2], 3.0);
    EXPECT_DOUBLE_EQ(p5.value[8], 4.0);
    EXPECT_EQ(PndElement(5).releaseB[1], 1);
    EXPECT_EQ(PndElement(5).releaseA[1], 0);
    // BETA 0 along global X: the orientation vector along global Y.
    const ElementRecord e1 = PndElement(1);
    EXPECT_NEAR(e1.orient[0], 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(e1.orient[1]), 1.0, 1e-12);
    EXPECT_NEAR(e1.orient[2], 0.0, 1e-12);
    NodalConstraintRecord c{};
    ASSERT_TRUE(Db_Read(1, &c, 1));
    EXPECT_TRUE(c.dof[0] && c.dof[4] && !c.dof[5]);
    ASSERT_TRUE(Db_Read(2, &c, 1));
    for (int32_t k = 0; k < 6; ++k) EXPECT_TRUE(c.dof[k]) << k;
    EXPECT_NE(Messages().find("Skipping all Spring Constants"), std::string::npos) << Messages();
    EXPECT_NE(Messages().find("SLAVE commands with coordinate ranges"), std::string::npos) << Messages();
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 5);
}

TEST_F(PndReadTest, MembersWithoutConstantsGetTheOrientationOfBetaZero)
{
    ASSERT_TRUE(ReadText("JOINT COORDINATES\n1 0 0 0\n2 10 0 0\n3 10 10 0\nMEMBER INCIDENCES\n1 1 2\n2 2 3\n"));
    const ElementRecord along = PndElement(1), vertical = PndElement(2);
    EXPECT_NEAR(std::fabs(along.orient[1]), 1.0, 1e-12);
    EXPECT_NEAR(std::hypot(vertical.orient[0], vertical.orient[1], vertical.orient[2]), 1.0, 1e-12);
}

}  // namespace
