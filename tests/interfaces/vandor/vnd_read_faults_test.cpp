// The Vandor command-file reader on lines it refuses and files that stop it: each refused line is
// reported with "Skipping %s" and leaves no record, a failed write stops the reading with the last
// line, and the properties, releases and offsets of the cases the format leaves open.
#include <cmath>
#include <functional>

#include "tests/interfaces/vandor/vnd_read_fixture.h"

namespace {

const char* const VND_FAULT_NODES = "ND,1,0.,0.,0.\nND,2,1.,0.,0.\nND,3,1.,1.,0.\nND,4,0.,1.,0.\n";

TEST_F(VndReadTest, RefusedLinesLeaveNoRecord)
{
    const struct {
        const char* name;
        std::string text;
        std::string skipped;
        std::function<bool()> nothingMade;
    } cases[] = {
        {"rconst below position 1",
         std::string(VND_FAULT_NODES) +
             "EGROUP,1,TRUSS3D\nRCONST,1,1,0,2,5.,6.\nACTSET,EG,1\nACTSET,RC,1\nEL,1,,0,2,1,2\n",
         "Skipping RCONST,1,1,0,2,5.,6.", [] { return Property(1).value[0] == 0.0; }},
        {"release code of seven digits",
         std::string(VND_FAULT_NODES) + "EGROUP,1,BEAM3D\nRCONST,1,1,1,7,1.,1.,1.,0.,0.,1000000,0\n"
                                        "ACTSET,EG,1\nACTSET,RC,1\nEL,1,,0,3,1,2,3\n",
         "Skipping EL,1,,0,3,1,2,3", [] { return !Db_RecordExists(DBT_ELEMENT, SET_MAIN, 1); }},
        {"group without element type", std::string(VND_FAULT_NODES) + "EGROUP,1,SHELL\nACTSET,EG,1\nEL,1,,0,2,1,2\n",
         "Skipping EL,1,,0,2,1,2", [] { return Count(DBT_ELEMENT) == 0 && Count(DBT_PROPERTY) == 0; }},
        {"no group at all", std::string(VND_FAULT_NODES) + "EL,1,,0,2,1,2\n", "Skipping EL,1,,0,2,1,2",
         [] { return Count(DBT_ELEMENT) == 0; }},
        {"coupling set 0", std::string(VND_FAULT_NODES) + "CPDOF,0,UX,2,1,2\n", "Skipping CPDOF,0,UX,2,1,2",
         [] { return Count(DBT_ELEMENT) == 0; }},
        {"coupling set before any", std::string(VND_FAULT_NODES) + "CPDOF,,UX,2,1,2\n", "Skipping CPDOF,,UX,2,1,2",
         [] { return Count(DBT_ELEMENT) == 0; }},
        {"more than 20 nodes",
         std::string(VND_FAULT_NODES) + "EGROUP,1,SOLID\nACTSET,EG,1\nACTSET,RC,1\n"
                                        "EL,1,,0,21,1,2,3,4,1,2,3,4,1,2,3,4,1,2,3,4,1,2,3,4,1\n",
         "Skipping EL,1,,0,21,", [] { return Count(DBT_ELEMENT) == 0; }},
        {"36 fields",
         std::string(VND_FAULT_NODES) + "ND,9,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4\n",
         "Skipping ND,9,1,2,3", [] { return !Db_RecordExists(DBT_NODE, SET_MAIN, 9); }},
        {"unknown command", std::string(VND_FAULT_NODES) + "NODE,9,1,2,3\n", "Skipping NODE,9,1,2,3",
         [] { return !Db_RecordExists(DBT_NODE, SET_MAIN, 9); }},
        {"pressure with a direction",
         std::string(VND_FAULT_NODES) + "EGROUP,1,SHELL4\nACTSET,EG,1\nACTSET,RC,1\n"
                                        "EL,1,,0,4,1,2,3,4\nPEL,1,5.,1,1,1,2\n",
         "Skipping PEL,1,5.,1,1,1,2", [] { return Count(DBT_LOAD, 1) == 0; }},
        {"force in a cylindrical system on a missing first node",
         std::string(VND_FAULT_NODES) + "ND,6,0.,2.,0.\nACTSET,CS,1\nFND,5,FX,1.,6,1\n", "",
         [] { return Count(DBT_LOAD, 1) == 1 && Load(1, 1).entity == 6; }},
        {"displacement in a spherical system on a missing first node",
         std::string(VND_FAULT_NODES) + "ND,6,0.,2.,0.\nACTSET,CS,2\nDND,5,UX,0.5,6,1\n", "",
         [] { return Count(DBT_LOAD, 1) == 1 && Load(1, 1).entity == 6; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ReadText(c.text);
        if (!c.skipped.empty()) {
            EXPECT_TRUE(Printed(c.skipped)) << AllLines();
        }
        EXPECT_TRUE(c.nothingMade()) << AllLines();
        EXPECT_FALSE(Printed("Aborting Translation")) << AllLines();
    }
}

// A record that cannot be written (an ID of 0 or above 99,999,999) stops the reading with the
// last line; what was read before stays and the report still runs.
TEST_F(VndReadTest, FailedWritesStopTheReadingWithTheLastLine)
{
    for (const char* bad : {"ND,0,1.,1.,1.", "ND,100000000,1.,1.,1.", "RCONST,1,,1,1,5."}) {
        SCOPED_TRACE(bad);
        TearDown();
        SetUp();
        ReadText(std::string("ND,1,0.,0.,0.\n") + bad + "\nND,2,1.,0.,0.\n");
        EXPECT_TRUE(Printed(std::string("Aborting Translation. Last line read was: ") + bad)) << AllLines();
        EXPECT_TRUE(Printed("Node(s) Translated.")) << AllLines();
        EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 2));
    }
}

// A command whose number fields do not all parse is skipped and named, never read with 0 for the
// field; an "&" on the last line of the file ends the command there. Without its line end the
// last line is a cut: nothing of the file is read.
TEST_F(VndReadTest, UnreadableNumbersAndAnOpenContinuationAtTheEnd)
{
    ReadText("ND,1,ABC,2.,NAN\nND,2,1.,1.,1. &");
    EXPECT_TRUE(Printed("the file is cut after 1 lines: its last line has no line end")) << AllLines();
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 1));
    TearDown();
    SetUp();
    ReadText("ND,1,ABC,2.,NAN\nND,2,1.,1.,1. &\n");
    EXPECT_TRUE(Printed("1 Line(s) Skipped: a Field Holds Something Other than a Number.")) << AllLines();
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 1));
    ExpectAt(2, 1.0, 1.0, 1.0);
    EXPECT_TRUE(Printed("1 Node(s) Translated.")) << AllLines();
}

// A property the model had before, whose ID a real-constant set takes, is kept as it was: the
// set's elements refer to a new property of a free ID.
TEST_F(VndReadTest, APropertyOfTheModelKeepsItsIdFromARealConstantSet)
{
    PropertyRecord before;
    Ent_InitRecord(DBT_PROPERTY, &before);
    before.propType = ELEM_ROD;
    before.value[0] = 42.0;
    ASSERT_TRUE(Db_Write(1, &before));
    ReadText(std::string(VND_FAULT_NODES) + "EGROUP,1,TRUSS3D\nRCONST,1,1,1,1,5.\nACTSET,EG,1\nACTSET,RC,1\n"
                                            "EL,1,,0,2,1,2\nEL,2,,0,2,2,3\n");
    EXPECT_FALSE(Printed("Deleting existing")) << AllLines();
    EXPECT_DOUBLE_EQ(Property(1).value[0], 42.0);
    const int32_t taken = Element(1).property;
    EXPECT_NE(taken, 1);
    EXPECT_EQ(Element(2).property, taken);
    EXPECT_EQ(Property(taken).propType, ELEM_ROD);
    EXPECT_DOUBLE_EQ(Property(taken).value[0], 5.0);
}

// Reading the same file again replaces nodes and elements of the same IDs and finds its own
// properties again: the model's entities are the same after the second read as after the first.
TEST_F(VndReadTest, ASecondReadOfTheSameFileReplacesWhatTheFirstMade)
{
    const std::string text = std::string(VND_FAULT_NODES) +
                             "MPROP,1,EX,1000.\nEGROUP,1,SHELL4\nRCONST,1,1,1,1,0.1\nEGROUP,2,TRUSS3D\n"
                             "RCONST,2,2,1,1,3.\nACTSET,EG,1\nACTSET,MP,1\nACTSET,RC,1\nEL,1,,0,4,1,2,3,4\n"
                             "ACTSET,EG,2\nACTSET,RC,2\nEL,2,,0,2,1,3\n"
                             "DND,1,AL,0.\nDND,2,UZ,0.\nCPEQN,1,2,1,3,UX,1.0,4,UX,-1.0\n"
                             "ACTSET,LC,1\nFND,3,FX,5.\nPEL,1,2.,1\nNTND,4,50.\nDND,3,UY,0.01\n"
                             "ACTSET,LC,2\nFND,4,FY,-2.\nINITIAL,TEMP,1,4,1,20.\n";
    ReadText(text);
    // Every record of every set-holding type, the sets themselves and their contents included.
    auto snapshot = [] {
        std::string all;
        for (int32_t type :
             {DBT_NODE, DBT_ELEMENT, DBT_PROPERTY, DBT_MATERIAL, DBT_FUNCTION, DBT_LOAD_SET, DBT_CONSTRAINT_SET}) {
            for (int32_t id : Db_Ids(type)) {
                char buf[4096] = {};
                EXPECT_TRUE(Db_ReadBytes(type, id, buf, 0));
                all += std::to_string(type) + ":" + std::to_string(id) + ":" +
                       std::string(buf, buf + Db_RecordSizeOf(type)) + "\n";
            }
        }
        for (int32_t set : Db_Ids(DBT_LOAD_SET))
            for (int32_t type : {DBT_LOAD, DBT_NODAL_TEMP, DBT_ELEM_TEMP})
                for (int32_t id : Db_Ids(type, set)) {
                    char buf[4096] = {};
                    EXPECT_TRUE(Db_ReadBytes(type, id, buf, 0, set));
                    all += std::to_string(type) + "/" + std::to_string(set) + ":" + std::to_string(id) + ":" +
                           std::string(buf, buf + Db_RecordSizeOf(type)) + "\n";
                }
        for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET))
            for (int32_t type : {DBT_CONSTRAINT, DBT_CONSTRAINT_EQ})
                for (int32_t id : Db_Ids(type, set)) {
                    char buf[4096] = {};
                    EXPECT_TRUE(Db_ReadBytes(type, id, buf, 0, set));
                    all += std::to_string(type) + "/" + std::to_string(set) + ":" + std::to_string(id) + ":" +
                           std::string(buf, buf + Db_RecordSizeOf(type)) + "\n";
                }
        return all;
    };
    const std::string first = snapshot();
    EXPECT_EQ(Count(DBT_LOAD_SET), 3) << AllLines();  // two load cases and the initial temperatures
    EXPECT_EQ(Count(DBT_CONSTRAINT_SET), 1) << AllLines();
    ReadText(text);
    EXPECT_EQ(snapshot(), first);
    EXPECT_EQ(Count(DBT_PROPERTY), 2);
    EXPECT_EQ(Count(DBT_LOAD_SET), 3);
    EXPECT_EQ(Count(DBT_CONSTRAINT_SET), 1);
}

// A beam whose orientation node is missing keeps zero offsets (and no orientation); with it,
// real constants 15 to 20 give end offsets along the beam's axes.
TEST_F(VndReadTest, BeamOffsetsNeedTheOrientationNode)
{
    ReadText(std::string(VND_FAULT_NODES) +
             "EGROUP,1,BEAM3D\nRCONST,1,1,1,7,1.,1.,1.,0.,0.,000011,100000\nRCONST,1,1,15,6,0.,0.,0.,0.,0.1,0.1\n"
             "ACTSET,EG,1\nACTSET,RC,1\nEL,1,,0,3,1,2,9\nEL,2,,0,3,1,2,4\n");
    const ElementRecord lost = Element(1), kept = Element(2);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lost.offsetA[i], 0.0);
        EXPECT_EQ(lost.offsetB[i], 0.0);
        EXPECT_FALSE(std::isnan(lost.orient[i]));
    }
    const uint8_t relA[6] = {0, 0, 0, 0, 1, 1}, relB[6] = {1, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(kept.releaseA, relA, 6), 0);
    EXPECT_EQ(std::memcmp(kept.releaseB, relB, 6), 0);
    EXPECT_NEAR(kept.orient[1], 1.0, 1e-12);   // towards node 4
    EXPECT_NEAR(kept.offsetA[2], 0.1, 1e-12);  // z along a x b = +Z
    EXPECT_NEAR(kept.offsetB[2], 0.1, 1e-12);
}

}  // namespace
