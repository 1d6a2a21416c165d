// Edge cases of the ALGOR records as one table: each row a small model, the options and record
// edits it needs, the records the file must hold (and must not), and the messages. Then the
// writer's frame: cancelled questions write nothing and an unwritable file is reported.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/lists/geom_links.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "tests/interfaces/algor/algor_fixture.h"

namespace {

// Each test swaps the fixture's one-node model for its own through Load, then changes records in
// place where model text is not enough. It writes through File with options set by hand, or
// through Export with the answers to the questions set beforehand. Record edits must follow Load,
// because they go to the model that is open at that moment.
class AlgorCases : public AlgorWriteTest {
protected:
    std::string ModelText() override { return "node 1 0 0 0\n"; }
    // Replaces the open model by one built from text.
    void Load(const std::string& text)
    {
        // The open model is dropped before its file is deleted, as each call builds into the same
        // case.mod. The state is reset once more after the build, and the record sizes are
        // registered before the file is opened. A failing ASSERT returns from Load alone, so the
        // calling test still runs on.
        ModelDirect_Reset();
        std::remove((dir + "/case.mod").c_str());
        ASSERT_EQ(BuildModelFromText(text, dir + "/case.mod"), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/case.mod").c_str(), &s));
    }
    // Static, so that the table's lambdas can call it without capturing the test object. The face
    // number travels in dir[0] and the pressure in value[0]; the load goes into load set 1, the
    // set the rows name in pressureSet.
    static void Pressure(int32_t loadId, int32_t element, int32_t face, double value)
    {
        LoadRecord l{};
        l.kind = LOAD_PRESSURE;
        l.entity = element;
        l.dir[0] = static_cast<uint8_t>(face);
        l.value[0] = value;
        ASSERT_TRUE(Db_Write(loadId, &l, 1));
    }
};

// The rows wrap this in std::string before appending, since two C strings cannot be joined with +.
const char* const STEEL = "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 title=\"Steel\"\n";

// Fills the property values from index from up to, but not including, to. Zeros(2, 17) gives 15
// zeros, so the number after them lands at index 17; from equal to to gives an empty string.
std::string Zeros(int from, int to)
{
    std::string z;
    for (int k = from; k < to; ++k) z += " 0";
    return z;
}

// Rows are filled by position, so a new field in the middle shifts the values of each row below.
// Both functions may be null, which the loop tests before calling them.
struct AlgorCase {
    const char* name;
    std::string model;
    int32_t analysisType;
    // Runs after the options are reset for the analysis type, so what it sets wins over the
    // defaults.
    std::function<void(AlgorWriteOptions*)> options;
    std::function<void()> edit;  // record edits after the model is built
    // Plain substrings, blanks included: a leading \n ties a record to the start of its line and a
    // trailing one to its end, so a shifted column fails the row.
    std::vector<std::string> has, hasNot, messages;
    // Handed to File along with the options; false in the two rows whose model cannot be written,
    // the node ID that is too wide and the coordinate that is not a number.
    bool complete;
};

TEST_F(AlgorCases, RecordsOfTheEdgeCases)
{
    // The rows append their own elements. The section values 4 and 2 differ on purpose of the
    // check: the file has to give 2. before 4., so a mix-up of the two would show.
    const std::string beams = std::string(STEEL) +
                              "property 1 BEAM 1 100 4 2 0 1406 0 0 0 2 0\nproperty 2 PLATE 1 0.5\n"
                              "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 3 0 0\nnode 5 0 1 0\nnode 6 1 1 0\n"
                              "node 7 4 0 0\n";
    const std::string membrane = std::string(STEEL) +
                                 "property 1 MEMBRANE 1 0.25\nnode 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                 "element 1 MEMBRANE Quad4 1 1 2 3 4\nloadset 1\n";
    // Tube 1 has diameters 2 and 1, hence the wall (2 - 1) / 2 = 0.5. Tube 2 spans nodes 2 and 3,
    // a chord of 2, and its radius 0.5 is below the half chord of 1, so no arc can join its ends.
    const std::string pipes = std::string(STEEL) + "property 1 TUBE 1 2 1\nproperty 2 CURVED_TUBE 1 2 1" +
                              Zeros(2, 17) + " 0.5\nnode 1 0 0 0\nnode 2 1 0 0\nnode 3 3 0 0\n" +
                              "element 1 TUBE Line2 1 1 2 orient=0,1,0\n" +
                              "element 2 CURVED_TUBE Line2 2 2 3 orient=0,1,0\n";
    const std::string solids = std::string(STEEL) +
                               "property 1 SOLID 1\nproperty 2 SOLID_PARABOLIC 1\n"
                               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                               "node 5 0 0 1\nnode 6 1 0 1\nnode 7 1 1 1\nnode 8 0 1 1\n"
                               "node 9 0.5 0 0\nnode 10 1 0.5 0\nnode 11 0.5 0.5 0\nnode 12 0 0 0.5\n"
                               "node 13 0.5 0 0.5\nnode 14 0.5 0.5 0.5\n"
                               "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
                               "element 2 SOLID Pyramid 1 1 2 3 4 5\n"
                               "element 3 SOLID_PARABOLIC Tetra10 2 1 2 4 5 9 10 11 12 13 14\nloadset 1\n";
    // In the first row the type changes twice along the element IDs, which makes three groups. Its
    // four beams each add an orientation node after the model's 7, giving 8 to 11 and the header
    // count 11. Element 6 opens the third group, so it is written as number 1 with orientation
    // node 11.
    const AlgorCase cases[] = {
        {"groups BEAM PLATE BEAM numbered 1 2 3; release TX RZ; S2 0 and S1 2",
         beams + "element 1 BEAM Line2 1 1 2 orient=0,1,0\nelement 2 BEAM Line2 1 2 3 orient=0,1,0\n"
                 "element 3 BEAM Line2 1 3 4 orient=0,1,0\nelement 4 PLATE Quad4 2 1 2 6 5\n"
                 "element 5 PLATE Quad4 2 1 2 6 5\nelement 6 BEAM Line2 1 4 7 orient=0,1,0\n",
         ATYPE_STATIC,
         nullptr,
         [] {
             // Indexes 0 and 5 become the first and sixth digits of the end code, 100001; the
             // other end stays 000000.
             ElementRecord e;
             ASSERT_TRUE(Db_Read(1, &e));
             e.releaseA[0] = 1;
             e.releaseA[5] = 1;
             ASSERT_TRUE(Db_Write(1, &e));
         },
         {"\n   11    3    1", "    1,    1,    2,    8,    1,    1,    0,    0,    0,    0,100001,000000,",
          "    3,    3,    4,   10,", "    1,    4,    7,   11,",
          "    1      100.        0.        0.     1406.        2.        4.   0.   2.\n"},
         {},
         {"Translating Element Group 3...", "4 Dummy Node(s) Translated for Beam Orientations."},
         true},
        {"nodes 1, 2 and 4: a dummy node 3",
         "node 1 0 0 0\nnode 2 1 0 0\nnode 4 2 0 0\n",
         ATYPE_STATIC,
         nullptr,
         nullptr,
         {"\n    3, 1, 1, 1, 1, 1, 1,            0.,            0.,            0.,    1,          \n",
          "\n    1, 0, 0, 0, 0, 0, 0,            0.,            0.,            0.,    1,          ,0,0\n",
          "\n    0\n        0.        0.        0.        0.\n"},
         {},
         {"1 Dummy Node(s) Translated to fill gaps.", "3 Node(s) Translated."},
         true},
        {"pressures 10 and 5 on face 3 of a membrane are 15; a lone case takes D",
         membrane,
         ATYPE_STATIC,
         [](AlgorWriteOptions* o) {
             // This row chooses no case set, so the loop does not turn otherLoadsOn on; the
             // pressures come in through these two options.
             o->pressureOn = 1;
             o->pressureSet = 1;
         },
         [] {
             // Two load records with IDs of their own on the same face: the writer has to add
             // them, 10 + 5 = 15, and not keep just one.
             Pressure(1, 1, 3, 10);
             Pressure(2, 1, 3, 5);
         },
         {"\n    3    1    1    1    0\n", ",       15.,    0,    0,      0.25,    0\n",
          "\n        0.        1.        0.        0.        0.\n", "\n        0.        0.        0.        1.\n"},
         {},
         {},
         true},
        {"a pipe of Do 2 and Di 1 has the wall 0.5; a bend below half its chord is left out",
         pipes,
         ATYPE_STATIC,
         nullptr,
         nullptr,
         {"\n   12    1    1    1    1\n", "\n    1        2.       0.5        0.", "   1T    1    2    1    1"},
         {"nan", "NaN", "CC", "   2B"},
         {"Curved Tube 2: bend radius 0.5 is below half the distance"},
         true},
        {"a gap with compression 5 and tension -8 keeps -8",
         "property 1 GAP 0 0 5 -8\nnode 1 0 0 0\nnode 2 1 0 0\nelement 1 GAP Line2 1 1 2\n",
         ATYPE_STATIC,
         nullptr,
         nullptr,
         {"\n   14    1    1\n    1       -8.\n", "    1,    1,    2,    1,         0,    3\n"},
         {},
         {"Gap Property 1 has both tension and compression stiffness. Only one can be used."},
         true},
        {"a truss without property leaves the header count and the records",
         std::string(STEEL) + "property 1 ROD 1 2.5\nproperty 2 ROD 1 3\nnode 1 0 0 0\nnode 2 1 0 0\n"
                              "element 1 ROD Line2 1 1 2\nelement 2 ROD Line2 2 1 2\n",
         ATYPE_STATIC,
         nullptr,
         [] { ASSERT_TRUE(Db_Delete(DBT_PROPERTY, 2)); },
         {"\n    1    1    1\n", "\n    1,    1,    2,    1,        0.,    0\n"},
         {"\n    2,    1,    2,"},
         {"Element 2 refers to Property 2, which does not exist."},
         true},
        {"a beam on a missing node adds no orientation node",
         beams + "element 1 BEAM Line2 1 1 2 orient=0,1,0\nelement 2 BEAM Line2 1 2 3 orient=0,1,0\n",
         ATYPE_STATIC,
         nullptr,
         [] { ASSERT_TRUE(Db_Delete(DBT_NODE, 3)); },
         {"\n    8    1    1", "\n    2    1    1    0    1    0\n", "    1,    1,    2,    8,"},
         {"    2,    2,"},
         {"Element 2 refers to Node 3, which does not exist.", "1 Dummy Node(s) Translated for Beam Orientations."},
         true},
        {"a pyramid is not grouped; Tetra10 writes its midside nodes and 10; a brick's face 2 is face 5",
         solids,
         ATYPE_STATIC,
         [](AlgorWriteOptions* o) {
             // The pressure 5 on face 2 of the brick is wanted as -5. on face 5, so both the sign
             // and the face number change on the way out. The solid group's header counts one
             // element, as the pyramid is left out.
             o->pressureOn = 1;
             o->pressureSet = 1;
         },
         [] { Pressure(1, 1, 2, 5); },
         {"\n    5    1    1    1\n", "\n    1    1       -5.        0.    5\n",
          "    1,    1,    2,    3,    4,    5,    6,    7,    8,2,    1,0,0,0,0,    1,0,0,        0.\n",
          "\n    9    1    1    0   10\n", "    1,1,2,4,5,9,10,11,12,13,14,4,    1,0,0,0,0,0,        0.\n"},
         {},
         {"Element Type not supported by Translator for Element 2."},
         true},
        {"a node ID beyond five columns is never written shifted",
         "node 1 0 0 0\nnode 100000 1 0 0\n",
         ATYPE_STATIC,
         nullptr,
         nullptr,
         {},
         {"100000"},
         {"Node 100000: node count 100000 does not fit in 5 columns."},
         false},
        {"a coordinate that is not a number stops the file",
         "node 1 0 0 0\nnode 2 1 0 0\n",
         ATYPE_STATIC,
         nullptr,
         [] {
             // The value is put into the record after the build. Node 1 is sound, yet its record
             // must be absent too, so the coordinates have to be checked before the first node is
             // written.
             NodeRecord n;
             ASSERT_TRUE(Db_Read(2, &n));
             n.y = std::numeric_limits<double>::quiet_NaN();
             ASSERT_TRUE(Db_Write(2, &n));
         },
         {},
         {"nan", "\n    1,"},
         {"Node 2 has a coordinate that is not a number."},
         false},
        {"a static mass of 2 under gravity -386.4 weighs -772.8; a modal one is 2 x 386.4",
         std::string(STEEL) + "property 1 MASS 0 0 0 0 0 0 0 0 2 0 0 0 2 2\nnode 1 0 0 0\n"
                              "element 1 MASS Point1 1 1\nloadset 1\n",
         ATYPE_STATIC,
         nullptr,
         [] {
             // The mass 2 times the acceleration -386.4 gives the nodal force -772.8 in the third
             // column. Choosing set 1 as a case set here is what makes the loop turn otherLoadsOn
             // on for this row.
             LoadSetRecord s;
             ASSERT_TRUE(Db_Read(1, &s));
             s.accelBodyLoad = 1;
             s.accel[2] = -386.4;
             ASSERT_TRUE(Db_Write(1, &s));
             Algor_SetCaseSets({1});
         },
         {"\n    1    1        0.        0.    -772.8        0.        0.        0. 1\n    0\n",
          "\n        0.        0.       -1.        0.\n"},
         {},
         {},
         true},
    };
    // The order inside the loop matters: edits need the loaded model and may choose case sets,
    // which are looked at next, and the row's own options come last.
    for (const AlgorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.model);
        // A fresh message history for each row, so that a text reported by an earlier row cannot
        // satisfy this one.
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        if (c.edit) c.edit();
        AlgorWriteOptions o;
        Algor_ResetOptions(&o, c.analysisType);
        if (!Algor_CaseSets().empty()) o.otherLoadsOn = 1;
        if (c.options) c.options(&o);
        const std::string text = File(&o, c.complete);
        // The writer is reset before the next row's edit can choose case sets, and the fixed clock
        // is installed after that reset, not before it.
        AlgorWriter_Reset();
        Algor_SetClock([] { return static_cast<time_t>(0); });
        for (const std::string& s : c.has) EXPECT_TRUE(Has(text, s)) << s << "\n" << text;
        for (const std::string& s : c.hasNot) EXPECT_FALSE(Has(text, s)) << s << "\n" << text;
        const std::string msgs = Messages();
        for (const std::string& s : c.messages) EXPECT_TRUE(Has(msgs, s)) << s << "\n" << msgs;
    }
}

// The frame's questions: Cancel in the load-set selection or no file opens nothing; a model without
// load sets writes one load case without asking; an unwritable path reports 10004 and 10088.
TEST_F(AlgorCases, CancelledQuestionsWriteNothing)
{
    Load(ALGOR_FRAME);
    // Stands for Cancel in the load-set selection. Export returns the text of the file, so an
    // empty string means that nothing was written.
    AlgorAnswers().selectResult = -1;
    EXPECT_EQ(Export(ATYPE_STATIC, {1}), "");
    EXPECT_EQ(AlgorAnswers().selectShown, 1);
    AlgorAnswers().selectResult = 0;
    AlgorAnswers().fileChosen = false;
    // The counter is cleared because the first Export may have shown the option dialog. It must
    // stay 0 now: without a file the dialog is not reached.
    AlgorAnswers().dialogShown = 0;
    EXPECT_EQ(Export(ATYPE_STATIC, {1}), "");
    EXPECT_EQ(AlgorAnswers().dialogShown, 0);

    Load("node 1 0 0 0\nnode 2 1 0 0\n");
    // Replacing the whole answer record clears the counters and the refused file, and the path
    // with them, so the path is set after it.
    AlgorAnswers() = AlgorPromptAnswers{};
    AlgorAnswers().path = dir + "/none_algor";
    const std::string text = Export(ATYPE_STATIC);
    EXPECT_EQ(AlgorAnswers().selectShown, 0);
    // Two nodes, no element group and one load case, though the model has no load set.
    EXPECT_TRUE(Has(text, "\n    2    0    1    0  0 0")) << text;

    AlgorAnswers().path = dir + "/no/such/folder/file";
    Msg_Reset();
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
    Export(ATYPE_STATIC);
    const std::string msgs = Messages();
    EXPECT_TRUE(Has(msgs, "Unable to Open File " + dir + "/no/such/folder/file")) << msgs;
    EXPECT_TRUE(Has(msgs, "Errors have Occurred. Check Message Window.")) << msgs;
}

// A force on a point, linked to node 2, is expanded for the write and removed after it, also when
// the file cannot be opened.
TEST_F(AlgorCases, ExpansionsOnGeometryAreRemovedHoweverTheWriteEnds)
{
    Load("point 1 1 0 0\nnode 1 0 0 0\nnode 2 1 0 0\nloadset 1 title=\"Point\"\nload 1 force 1 - 1 -\n");
    // The link is what leads from the point to node 2; the force 7 along X is then expected on
    // that node in load case 1.
    ASSERT_TRUE(IdList_AddGeomLink(DBT_POINT, 1, 2));
    GeometryLoadRecord g{};
    g.load.kind = LOAD_POINT_FORCE;
    g.load.entity = 1;
    g.load.dir[0] = 1;
    g.load.value[0] = 7;
    ASSERT_TRUE(Db_Write(1, &g, 1));
    // Both passes use the same model, so the second starts from what the first left behind. The
    // file's text is checked just for the path that can be opened.
    for (const std::string& path : {dir + "/point_algor", dir + "/no/such/folder/file"}) {
        SCOPED_TRACE(path);
        AlgorAnswers().path = path;
        const std::string text = Export(ATYPE_STATIC, {1});
        if (path == dir + "/point_algor")
            EXPECT_TRUE(Has(text, "\n    2    1        7.        0.        0.        0.        0.        0. 1\n"))
                << text;
        // A count of one shows that the nodal force made for the write is gone, and expanded back
        // at 0 that the load on the point is no longer marked as expanded.
        EXPECT_EQ(Db_CountRecords(DBT_LOAD, 1), 1);
        GeometryLoadRecord after{};
        ASSERT_TRUE(Db_Read(1, &after, 1));
        EXPECT_EQ(after.expanded, 0);
    }
}

}  // namespace
