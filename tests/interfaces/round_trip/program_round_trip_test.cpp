// The round trip as a user makes it: three models of his own (a frame of bars and beams whose
// orientations turn 30 degrees from member to member under line loads of every direction code; plates,
// springs, a DOF spring, masses, a rigid element, an equation and a laminate under pressures; linear
// and parabolic solids under gravity and temperatures, held in a turned system, two of their nodes in
// cylindrical and spherical output systems off the origin) written by File Export and read by File
// Import into a new model from a program file, then compared record by record, property and material
// values to 1e-7 of their size or the digits of the format's fields. What a format loses is in its
// row's table: each loss the run names in its messages and docs/FORMATS.md lists. The deck of the
// numbers model is also read by a reader of the format's cards written apart from the program's
// (rt_deck_facts.py), so that a writer fault the program's own reader undoes cannot hide: what it
// finds otherwise than the model holds, the export names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "platform/cfb/cfb.h"
#include "tests/interfaces/round_trip/rt_summary.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Bars (2 and 5) and beams along X, Y, Z and askew, their orientation vectors 0, 30, ... 150 degrees
// about their axes; held at node 1, a force and a moment at the free ends.
const char* const PRT_FRAME =
    "material 1 E=210000 G=80769.23076923077 nu=0.3 rho=7.85e-09 alpha=1.2e-05 k=45 title=\"Steel\"\n"
    "property 1 BEAM 1 12.5 833.3333333333334 208.3333333333333 0 1406.25\n"
    "property 2 BAR 1 5.25 6.666666666666667 7.142857142857143 0 8.5\n"
    "node 1 0 0 0\nnode 2 1000 0 0\nnode 3 1000 1000 0\nnode 4 1000 1000 1000\nnode 5 0 1000 1000\n"
    "node 6 250 500 750\nnode 7 0 0 0.5\n"
    "element 1 BEAM Line2 1 1 2 orient=0,1,0\n"
    "element 2 BAR Line2 2 2 3 orient=-0.8660254037844386,0,0.5\n"
    "element 3 BEAM Line2 1 3 4 orient=0.5,0.8660254037844386,0\n"
    "element 4 BEAM Line2 1 4 5 orient=0,-0.8660254037844386,0.5\n"
    "element 5 BAR Line2 2 5 6 orient=0.4082482904638631,0.8164965809277261,-0.4082482904638631\n"
    "element 6 BEAM Line2 1 6 7 orient=0.6,-0.8,0\n"
    "constraintset 1 title=Root\nconstraint 1 1 111111\n"
    "loadset 1 title=Frame\nload 1 force 5 0 -100 250\nload 1 moment 6 10 - -20\n";

// Two line loads on each member, every direction code twice, uniform and tapered.
struct PrtLineLoad {
    // Codes 1 to 3 are directions of the member's own axes and 4 to 6 global ones. The loss tables
    // below rest on that split: six of the twelve rows have a code above 3, which is the count in
    // the message "6 Distributed Load(s) of Load Set 1 in Global Directions".
    int32_t element, code;
    // The values at the member's first and second end. Equal values make a uniform load, unequal
    // ones a tapered one, which some formats reduce to its mean: 1.5 and 2.5 on element 2 come
    // back as 2.0 and 2.0.
    double a, b;
};
// The row count and the tapers are part of the expected messages. "Skipping 12 Distributed
// Load(s)" counts these rows, and "Averaging load on Element 2" needs the unequal pair of element
// 2, so a row added, dropped or levelled here means changing the tables in PrtRoads too.
const PrtLineLoad PRT_LINE_LOADS[] = {{1, 1, -3.0, -3.0}, {1, 4, 1.0, 2.0},   {2, 2, 1.5, 2.5}, {2, 5, -7.0, -7.0},
                                      {3, 3, 4.0, 4.0},   {3, 6, -1.0, -2.0}, {4, 1, 2.0, 1.0}, {4, 4, 3.0, 3.0},
                                      {5, 2, -2.0, -2.0}, {5, 6, 5.0, 6.0},   {6, 3, 0.5, 1.5}, {6, 5, -7.0, -7.0}};

// Plates (a quadrilateral and two triangles), two laminated plates, a spring, two point masses; a
// rigid element and an equation are added as records, and the laminate's plies and the pressures.
const char* const PRT_MIXED =
    "material 1 E=70000 G=26923.08 nu=0.33 rho=2.7e-09 alpha=2.3e-05 k=160 title=\"Aluminium\"\n"
    "material 2 E=140000 nu=0.25 rho=1.6e-09 title=\"Fibre\"\n"
    "property 1 PLATE 1 2.0 title=Plate\nproperty 2 LAMINATE 0 title=Layup\n"
    "property 3 SPRING 0 1500 title=Spring\nproperty 4 MASS 0 0 0 0 0 0 0 0 0.25 title=Mass\n"
    "property 5 DOF_SPRING 0 2500 title=DofSpring\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 0 10 0\nnode 5 10 10 0\nnode 6 20 10 0\n"
    "node 7 0 20 0\nnode 8 10 20 0\nnode 9 20 20 0\nnode 10 10 15 10\nnode 11 30 0 0\nnode 12 40 0 0\n"
    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Tria3 1 2 3 6\nelement 3 PLATE Tria3 1 2 6 5\n"
    "element 4 LAMINATE Quad4 2 4 5 8 7\nelement 5 LAMINATE Quad4 2 5 6 9 8\n"
    "element 6 SPRING Line2 3 3 11\nelement 7 MASS Point1 4 9\nelement 8 MASS Point1 4 10\n"
    "element 10 DOF_SPRING Line2 5 11 12\n"
    "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 4 111111\nconstraint 1 11 011111\n"
    "constraint 1 12 111111\n"
    "loadset 1 title=Press\nload 1 force 9 - - -30\n";

// Pressures by element and face (1 the top, 2 the bottom, 3 an edge).
struct PrtPressure {
    // The face goes into the load record where a line load has its direction code, as both kinds
    // are written through RtWriteElementLoad.
    int32_t element, face;
    // One value serves the whole face; PrtBuild passes 0.0 for the second value, which a line load
    // uses for its other end.
    double value;
};
// Two rows are there to be lost. The one on element 4 loads a laminated plate, so a format without
// laminates must report "Skipping 1 Load(s) of Load Set 1 on Elements not written". The one on
// face 3 of element 1 is an edge pressure, which many formats refuse by element and face.
const PrtPressure PRT_PRESSURES[] = {{1, 1, 0.5}, {2, 2, 0.25}, {3, 1, -1.25}, {4, 1, 0.75}, {1, 3, 1.5}};

// A brick, a wedge and a tetrahedron on it, and a parabolic tetrahedron beside them; the nodes on the
// ground held in a system turned 30 degrees about Z, every node at a temperature, a force on the top.
const char* const PRT_SOLID =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 alpha=1.2e-05 k=45 title=\"Steel\"\nproperty 1 SOLID 1\n"
    "csys 3 rect 0 0 0 0 0 30 title=Turned\ncsys 4 cyl 5 -5 2 0 0 20 title=Cylinder\n"
    "csys 5 sph -3 4 1 10 0 0 title=Sphere\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 10 10 0\nnode 4 0 10 0\nnode 5 0 0 10\nnode 6 10 0 10\n"
    "node 7 10 10 10\nnode 8 0 10 10\nnode 9 0 0 20\nnode 10 10 0 20\nnode 11 0 10 20\nnode 12 10 10 20\n"
    "node 13 30 0 0\nnode 14 40 0 0\nnode 15 30 10 0\nnode 16 30 0 10\nnode 17 35 0 0\nnode 18 35 5 0\n"
    "node 19 30 5 0\nnode 20 30 0 5\nnode 21 35 0 5\nnode 22 30 5 5\n"
    "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\nelement 2 SOLID Wedge6 1 5 6 8 9 10 11\n"
    "element 3 SOLID Tetra4 1 6 7 8 12\nelement 4 SOLID Tetra10 1 13 14 15 16 17 18 19 20 21 22\n"
    "constraintset 1 title=Ground\nconstraint 1 1 111000\nconstraint 1 2 011000\nconstraint 1 3 001000\n"
    "constraint 1 4 101000\nconstraint 1 13 111000\nconstraint 1 14 010000\nconstraint 1 15 100000\n"
    "constraint 1 17 001000\nconstraint 1 18 011000\nconstraint 1 19 110000\n"
    "loadset 1 title=Warm\nload 1 force 12 5 -10 -20\n";

// Numbers and values a format may change or drop: two plate properties of equal values, a damped
// DOF spring, a mass with three rotary inertias and their products, user systems numbered below and
// above 10, and
// elements numbered after a rigid element (401, added as a record) whose dependent nodes have
// output systems of their own (node 24 system 7, node 25 system 12).
const char* const PRT_NUMBERS =
    "material 1 E=210000 G=80769.23076923077 nu=0.3 rho=7.85e-09 alpha=1.2e-05 k=45 title=\"Steel\"\n"
    "property 1 PLATE 1 2.0 title=Plate\nproperty 2 DOF_SPRING 0 2500 0.01 title=Damped\n"
    "property 3 PLATE 1 2.0 title=Twin\nproperty 4 MASS 0 0 2.5e-3 1e-4 3.5e-3 2e-4 3e-4 4.5e-3 0.25 0 0 0 0.25 0.25 title=Inertias\n"
    "csys 7 rect 0 0 0 0 0 30 title=Below\ncsys 12 cyl 5 -5 2 0 0 20 title=Above\n"
    "node 1 0 0 0\nnode 2 10 0 0\nnode 3 20 0 0\nnode 4 0 10 0\nnode 5 10 10 0\nnode 6 20 10 0\n"
    "node 23 10 20 10\nnode 24 0 20 0\nnode 25 10 20 0\nnode 26 20 20 0\nnode 27 30 20 0\n"
    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 3 2 3 6 5\n"
    "element 402 DOF_SPRING Line2 2 26 27\nelement 403 MASS Point1 4 23\nelement 404 PLATE Quad4 1 4 5 25 24\n"
    "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 4 111111\nconstraint 1 27 111111\n"
    "loadset 1 title=Pull\nload 1 force 6 50 - -\n";

// Builds the model and adds what the fixture form does not carry, stored as the commands store it.
std::string PrtBuild(const std::string& name, const std::string& mod)
{
    // A name other than the first three falls through to the solid model, so a fifth model needs a
    // branch of its own here, besides its entry in the test's loop and in PrtLosses.
    const char* const text = name == "frame"     ? PRT_FRAME
                             : name == "mixed"   ? PRT_MIXED
                             : name == "numbers" ? PRT_NUMBERS
                                                 : PRT_SOLID;
    // The edit runs on the model built from the text, so the records below may refer to nodes,
    // elements and properties of the fixture text. The returned string is empty on success, which
    // is what the test asserts.
    return BuildModelFromTextAndEdit(text, mod, [&] {
        // Each step is chained as "ok && ...", so after the first failed read or write nothing
        // further is written and the failure reaches the caller as false. A new step must keep the
        // chain, or its own success would hide an earlier failure.
        bool ok = true;
        // Numbers for the added load records: 100 to 111 for the frame's twelve line loads, 100 to
        // 104 for the five pressures of the mixed model. One counter serves both branches because
        // a call builds one model.
        int32_t id = 100;
        if (name == "frame")
            for (const PrtLineLoad& d : PRT_LINE_LOADS)
                ok = ok && RtWriteElementLoad(id++, LOAD_DISTRIBUTED, d.element, d.code, d.a, d.b);
        if (name == "mixed") {
            // The element and face of each row must exist in PRT_MIXED: elements 1 to 3 are the
            // plain plates and 4 is a laminated one.
            for (const PrtPressure& d : PRT_PRESSURES)
                ok = ok && RtWriteElementLoad(id++, LOAD_PRESSURE, d.element, d.face, d.value, 0.0);
            // Three plies over the two materials; node 10 holds the far edge's three nodes rigidly; the
            // spring's free end follows half the plate corner's X motion.
            ok = ok && RtWritePlies(2, {{1, 0.5, 0.0}, {2, 0.25, 45.0}, {1, 0.5, 90.0}});
            // Number 9 is the gap the fixture text leaves between elements 8 and 10. The messages
            // "Rigid Element(s), 9 to 9" and "for Element 9" depend on it.
            ok = ok && RtWriteRigid(9, 1, 10, {7, 8, 9});
            // Node 11 follows node 6 in freedom 1 with the factor 0.5. This needs the fixture's
            // constraint 011111 on node 11, which leaves just that freedom open; held there as
            // well, the node would be both fixed and tied.
            ok = ok && RtWriteEquation(11, 6, 1, 0.5);
            // The spring between two nodes is an axial one.
            PropertyRecord spring{};
            // The property is read first and one field changed, so that the stiffness 1500 and the
            // title from the fixture text stay as they are. The same read, change and write is
            // used for the other edits of properties and nodes below.
            ok = ok && Db_Read(3, &spring);
            spring.optionB = 1;
            ok = ok && Db_Write(3, &spring);
            // The DOF spring joins the X freedoms of its nodes.
            ok = ok && Db_Read(5, &spring);
            // Both ends get freedom 1, one field for each end. The fixture text gives only the
            // stiffness, so without this the element would not say which freedoms it joins.
            spring.optionC = spring.optionD = 1;
            ok = ok && Db_Write(5, &spring);
        }
        if (name == "numbers") {
            // Node 23 leads nodes 24, 25 and 26. Number 401 lies between the fixture's elements 2
            // and 402, so a writer that drops the rigid element or numbers afresh shifts those
            // after it. Nodes 24 and 25 get output systems below while 23 and 26 have none, which
            // is why some formats cannot write this element.
            ok = ok && RtWriteRigid(401, 1, 23, {24, 25, 26});
            PropertyRecord spring{};
            ok = ok && Db_Read(2, &spring);
            // As in the mixed model, the spring joins freedom 1 of its two nodes. Its damping of
            // 0.01 comes from the fixture text and is kept by the read before.
            spring.optionC = spring.optionD = 1;
            ok = ok && Db_Write(2, &spring);
            // The first pair names its type so that the list's element type can be deduced; the
            // second may then be a plain brace list. System 7 is rectangular and system 12
            // cylindrical, so that one node meets each of the two ways a format may treat them.
            for (const auto& [node, csys] : {std::pair<int32_t, int32_t>{24, 7}, {25, 12}}) {
                NodeRecord n{};
                ok = ok && Db_Read(node, &n);
                n.outCsys = csys;
                ok = ok && Db_Write(node, &n);
            }
        }
        if (name == "solid") {
            // The argument is system 3, the one turned 30 degrees. The fixture's constraints hold
            // ten nodes; with the two given systems just below, that makes the 12 nodes the
            // messages count: 1 to 4, 9, 12 to 15 and 17 to 19.
            ok = ok && RtHoldGroundInSystemUnderGravity(3);
            // Two nodes of the top whose output systems are a cylinder's and a sphere's off the origin.
            for (const auto& [node, csys] : {std::pair<int32_t, int32_t>{9, 4}, {12, 5}}) {
                // Nodes 9 and 12 carry no constraint, so they are the "2 Node(s)" whose systems a
                // format that writes systems at held nodes alone leaves out. Node 12 also carries
                // the force, so that a load in a spherical system is part of the comparison.
                NodeRecord n{};
                ok = ok && Db_Read(node, &n);
                n.outCsys = csys;
                ok = ok && Db_Write(node, &n);
            }
            // The bound is the node count of PRT_SOLID and must grow with it, or the nodes added
            // would have no temperature.
            for (int32_t n = 1; n <= 22; ++n) {
                TemperatureRecord t{};
                // Each node gets a value of its own, from 22.5 at node 1 to 75 at node 22, so that
                // a temperature written to the wrong node shows as a difference. One shared value
                // would not show it.
                t.temperature = 20.0 + 2.5 * n;
                ok = ok && Db_Write(n, &t, 1);
            }
        }
        // False tells the builder that a record could not be read or written, and the test then
        // stops on its non-empty answer.
        return ok;
    });
}

// The summary of a model file under a format's losses.
std::map<std::string, std::vector<double>> PrtSummaryOf(const std::string& path, const RtLosses& losses)
{
    // Stays empty when the file cannot be opened, so the caller sees a model without records, not
    // an error.
    std::map<std::string, std::vector<double>> out;
    // The open model and the file layer are state of the whole process. They are cleared before
    // the open, so that nothing of the model summarised before is left, and again after it, so
    // that the next PrtBuild or PrtSummaryOf starts from nothing. The summary is taken in between,
    // while the model is open, and the map holds values of its own.
    ModelDirect_Reset();
    Cfb_Reset();
    // The record sizes are registered after the resets and before the open.
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    // The losses shape the summary itself, so the model before the trip and the one after it must
    // be summarised with the same ones. Otherwise a record left out on one side would count as a
    // difference.
    if (ModelDirect_Open(path.c_str(), &settings)) out = RtSummary(losses);
    ModelDirect_Reset();
    Cfb_Reset();
    return out;
}

// A loss of a format: the model it shows in, what the run says of it, and the words of the format's
// table in docs/FORMATS.md that list it. A loss with the lines it explains (the start of their
// summary keys) may be absent: those lines may differ only where the run says it.
struct PrtLoss {
    // Compared as a whole name with the model being run. A misspelt one would match no model, and
    // its row would neither be demanded nor explain anything.
    const char* model;
    // Searched for as a piece of the output, so a row may give just the start of a message.
    // Numbers in it are exact: a model change that turns "2 Bar Element(s)" into three breaks the
    // row.
    const char* said;
    // Must occur letter for letter within the format's own section of the document, so rewording
    // that section can fail the test although the program has not changed.
    const char* listed;
    // Null in rows that give three strings, and this splits the rows in two kinds. A row without
    // it demands its message in every run of its model. A row with it allows differences and
    // demands nothing. The text is a plain prefix: "node 2" covers the keys of node 24 and node 25
    // alike, and "rigid" covers both "rigid element 401" and "rigid 23 24".
    const char* differs = nullptr;
};

// One format with all the test needs for it. The index of a road in PrtRoads is the test's
// parameter, and one road runs over each model its losses list.
struct PrtRoad {
    // Becomes the last part of the test's name, so it must be unique among the roads and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // The model's name and an underscore go before it, so "trip.unv" is written as frame_trip.unv
    // for the frame. This keeps the files of the models apart in their common folder.
    const char* file;        // the file written and read
    const char* section;     // the format's heading in docs/FORMATS.md
    // Both key scripts have "@F" where the file name goes, filled in by PrtFile for each model.
    // The test puts its own lines before and after them, among them the echo that proves the
    // script reached its end.
    std::string exportKeys;  // from the open model to the written file
    std::string importKeys;  // from a new model to the file read
    // What the comparison itself leaves out or tolerates. The table beside it says which messages
    // must go with those losses, so a flag set here without a row there lets a loss pass unnamed.
    RtLosses losses;
    std::vector<PrtLoss> table;
};

// Replaces each "@F", also one inside a longer name: with solid_trip.txt, "sol_@F" becomes
// "sol_solid_trip.txt". The search begins again at the start after each replacement, so the file
// name must not contain "@F" itself, or the loop would not end.
std::string PrtFile(std::string keys, const std::string& file)
{
    for (size_t at = keys.find("@F"); at != std::string::npos; at = keys.find("@F")) keys.replace(at, 2, file);
    return keys;
}

// A format's losses over the three models.
RtLosses PrtLosses(const char* format, double relative, bool barsAsBeams, bool lineLoads)
{
    // Everything is zeroed first, so a loss a format does not set is off and the records it
    // concerns are compared in full.
    RtLosses l{};
    // Also handed to rt_deck_facts.py to choose its reader, so it must be a name that script
    // knows. The text and binary neutral files share "neu".
    l.format = format;
    // The general tolerance, as a part of a value's size. Formats with short number fields set
    // valueRelative and orientRelative besides, for values that need a bound other than this one.
    l.relative = relative;
    // Set for the formats whose tables also expect "2 Bar Element(s) written as Beam Element(s)",
    // the two bars being elements 2 and 5 of the frame.
    l.barsAsBeams = barsAsBeams;
    // Set where the frame's line loads do not come back at all. Formats that bring them back
    // altered use the narrower flags for tapered, axial or resolved loads.
    l.lineLoads = lineLoads;
    // These three are on for every format at first, so a new road starts from the strict case.
    // Their keys appear in the tables as "property number of ", "rigid element ", "mass inertias
    // of " and "damping of ", and a difference under them needs a row that explains it.
    l.propertyNumbers = true;
    l.rigidNumbers = true;
    l.inertiasAndDamping = true;
    // A road may narrow this set, and the test then passes over the models left out.
    l.models = {"frame", "mixed", "solid", "numbers"};
    return l;
}

// Builds the whole list anew at each call, and it is called for the suite's size, for each test's
// name and in each test. It must therefore give the same roads in the same order each time, since
// a test knows its road by index alone.
std::vector<PrtRoad> PrtRoads()
{
    std::vector<PrtRoad> roads;
    // The strings and the table are moved into the road, while the losses are copied from the
    // block's local variable. The blocks around the calls let each road name its losses "l"
    // without carrying a flag over to the next.
    const auto add = [&roads](const char* name, const char* file, const char* section, std::string exportKeys,
                              std::string importKeys, const RtLosses& l, std::vector<PrtLoss> table) {
        roads.push_back({name, file, section, std::move(exportKeys), std::move(importKeys), l, std::move(table)});
    };
    {
        // No losses beyond the common start and an empty table: any difference in any of the four
        // models fails the test, as there is no message that could explain it.
        RtLosses l = PrtLosses("neu", 1e-9, false, false);
        add("NeutralText", "trip.neu", "Neutral file", "{~1039}\n@F<OK>\n<@11401>15<OK>\n",
            "{~1035}\n@F<OK>\n<@11401>0<OK>\n", l, {});
    }
    {
        // The binary form differs from the text form above in its export keys and its tolerance,
        // which is a thousand times tighter. The import keys are the same.
        RtLosses l = PrtLosses("neu", 1e-12, false, false);
        add("NeutralBinary", "trip.neu", "Neutral file", "{~1039}\n@F<OK>\n<@14001><SP><OK>\n",
            "{~1035}\n@F<OK>\n<@11401>0<OK>\n", l, {});
    }
    {
        RtLosses l = PrtLosses("unv", 1e-6, true, true);
        // Takes out element 10 of the mixed model and element 402 of the numbers model. The first
        // must be named by the run; the row for the second has a key prefix and explains its
        // absence.
        l.lostTypes = {ELEM_DOF_SPRING};
        // Covers the laminated elements 4 and 5 and what hangs on them, so the table has a row for
        // the elements and one for the pressure on element 4.
        l.laminates = true;
        add("Universal", "trip.unv", "Universal files", "{FTM}<@14021><SP><OK>\n@F<OK>\n<OK>\n",
            "{FIM}<@14021><SP><OK>@F<OK>\n<OK>\n<OK>\n", l,
            {{"mixed", "Element Type not supported by Translator for Element 10.", "DOF springs are not written"},
             {"frame", "Skipping 12 Distributed Load(s) of Load Set 1: not written",
              "The load dataset has no record for a distributed load on a beam or bar"},
             {"frame", "2 Bar Element(s) written as Beam Element(s)", "Bars come back as beams"},
             {"mixed", "Element Type not supported by Translator for Element 4.", "laminated plates are not written"},
             {"mixed", "Skipping 1 Load(s) of Load Set 1 on Elements not written", "the loads on them are named"},
             {"numbers", "Element Type not supported by Translator for Element 402.", "DOF springs are not written",
              "element 402"}});
    }
    {
        RtLosses l = PrtLosses("lbn", 1e-8, false, false);
        l.orientRelative = 1e-6;  // the orientation as a point, to ten digits of its coordinates
        // The body loads of the solid model are left out of the comparison, and the row "Skipping
        // the body loads of Load Set 1" makes sure the run says so.
        l.gravity = true;
        l.laminates = true;
        // Concerns elements 9 and 401. The deck check does not know this flag, so the numbers
        // model still needs its row with the prefix "rigid" for the element and its three ties.
        l.rigidElements = true;
        // Drops the one equation of the mixed model, tying node 11 to node 6.
        l.equations = true;
        // Only the spring between two nodes is lost here. DOF springs come through without their
        // damping, which the row with "damping of " allows.
        l.lostTypes = {ELEM_SPRING};
        add("Lumbra", "trip.lbn", "Lumbra neutral files", "{FTM}<@14008><SP><OK>\n@F<OK>#OPT(PUSH)\n",
            "{FIM}<@14008><SP><OK>@F<OK>\n<OK>\n<OK>\n", l,
            {{"frame", "6 Orientation Vector(s) of Bar and Beam Elements written as points",
              "an orientation goes out as a point"},
             {"mixed", "Element Type not supported by Translator for Element 4.", "laminated plates, springs"},
             {"mixed", "Element Type not supported by Translator for Element 6.", "laminated plates, springs"},
             {"mixed", "Element Type not supported by Translator for Element 9.", "rigid elements no element shape"},
             {"mixed", "Skipping 1 Load(s) of Load Set 1 on Elements not written", "the loads on those elements"},
             {"mixed", "Skipping 1 Constraint Equation(s) of Constraint Set 1: not written", "constraint equations"},
             {"solid", "Skipping the body loads of Load Set 1: not written", "body loads"},
             {"numbers", "Damping not supported for Property 2.", "its damping is not written", "damping of "},
             {"numbers", "Element Type not supported by Translator for Element 401.", "rigid elements no element shape",
              "rigid"}});
    }
    {
        RtLosses l = PrtLosses("inp", 1e-7, true, false);
        l.systemsAsAxes = true;  // a *TRANSFORM carries the axes at its nodes only
        // The shear modulus is compared as E/2(1+nu). For the aluminium that is 70000/2.66 =
        // 26315.79 and not the 26923.08 of the model, hence "1 Material(s)" in the message. The
        // frame's steel has 210000/2.6 = 80769.23, equal to its own G, so nothing is said of it.
        l.derivedShear = true;
        // Tapered loads are compared by their mean: element 2 in direction 2 goes from 1.5 to 2.5
        // and is expected as 2.0 throughout.
        l.taperedLineLoads = true;
        // Concerns the loads with code 1, along the axes of elements 1 and 4, which do not come
        // back.
        l.axialLineLoads = true;
        // Leaves out the pressure of 1.5 on face 3 of element 1. The four pressures on faces 1 and
        // 2 are still compared.
        l.edgePressures = true;
        // Materials come back under other numbers or in greater number, so they cannot be matched
        // by number. In the frame, the six general sections bring six materials for a model that
        // has one.
        l.materialsPerGroup = true;
        l.propertiesAnewTypes = {ELEM_BEAM};  // a section per orientation: each beam's property its own
        // The new numbers in the rows follow from the models. The frame has six orientations on
        // two properties, so four sections are new, 3 to 6. In the mixed model the highest element
        // is 10, so the rigid one becomes 11. In the numbers model it is 404; the inertia element
        // takes 405 and the rigid one 406.
        add("Abaqus", "trip.inp", "ABAQUS decks",
            "{FTM}<@14016><SP><OK>\n@F<OK>\n<@13001><SP><@19511>1<OK>\n<@14002><SP><OK>\n<Esc>\n",
            "{FIM}<@14016><SP><OK>@F<OK>\n", l,
            {{"solid", "3 Coordinate System(s) written as *TRANSFORM: the axes of their nodes' freedoms only",
              "a transform carries only the axes its nodes' freedoms follow"},
             {"frame", "Distributed Loads Not Supported in Elemental X Direction.  Skipping Load for element 1.",
              "a beam line load along the beam's axis not at all"},
             {"frame", "Only Uniform Distributed Loads are Supported. Averaging load on Element 2.",
              "a tapered beam line load is written as its mean"},
             {"frame", "2 Bar Element(s) written as Beam Element(s)", "A bar comes back a beam"},
             {"frame",
              "4 Property(s) made under new numbers, 3 to 6, for the sections of further orientations of a property",
              "comes back as a property of its own under a new number"},
             {"frame", "6 Material(s) made for the elastic values of General Beam Sections",
              "A general beam section brings a material of its own"},
             {"mixed", "Pressure not supported on Face 3 of Element 1.", "a pressure on a plate's edge not at all"},
             {"mixed",
              "1 Material(s) with a shear modulus other than E/2(1+nu): written as E and nu, G comes back as "
              "E/2(1+nu)",
              "comes back as E/2(1+nu)"},
             {"mixed",
              "1 Rigid Element(s), 9 to 9, written as *KINEMATIC COUPLING or *MPC lines without element numbers",
              "numbered after the deck's elements", "rigid element "},
             {"mixed", "1 Rigid Element(s) numbered 11 to 11, after the deck's elements",
              "numbered after the deck's elements"},
             {"numbers",
              "1 Rigid Element(s), 401 to 401, written as *KINEMATIC COUPLING or *MPC lines without element numbers",
              "numbered after the deck's elements", "rigid element "},
             // 405 is the ROTARYI element that carries the mass's inertias in the deck.
             {"numbers", "1 Rigid Element(s) numbered 406 to 406, after the deck's elements",
              "numbered after the deck's elements"},
             {"numbers", "2 Coordinate System(s), 7 to 12, written as *TRANSFORM node sets without system numbers",
              "its system takes the next free number", "csys "},
             {"numbers", "2 Coordinate System(s), 7 to 12, written as *TRANSFORM",
              "its system takes the next free number", "node 2"},
             {"numbers", "2 Coordinate System(s) made for *TRANSFORM node sets, numbered 3 to 4",
              "its system takes the next free number"},
             {"numbers", "Damping not supported for Property 2.", "a spring's damping", "damping of "},
             // A mass's rotary inertias go out as a ROTARYI element; a deck that lost them names them.
             {"numbers", "Mass Property 4 not fully translated", "rotary inertias", "mass inertias of "},
             {"numbers", "written as 1 ROTARYI Element(s), 405 to 405", "a ROTARYI element numbered after",
              "element 405"}});
    }
    {
        RtLosses l = PrtLosses("tvl", 1e-6, true, true);
        // The loss also shifts numbers in the numbers model. Without elements 401 and 402, the
        // file's third and fourth elements are 403 and 404, which is why the table has rows for
        // "element 40", "element 3" and "element 4".
        l.lostTypes = {ELEM_DOF_SPRING};
        l.valueRelative = 5e-7;  // property and material values to the seven digits of its fields
        // The file holds no element numbers, so elements cannot be paired by number on the way
        // back.
        l.elementsRenumbered = true;
        l.edgePressures = true;
        // Names a shape, not an element type: the solid model loses its element 4, the parabolic
        // tetrahedron, and keeps the brick, the wedge and the linear tetrahedron.
        l.lostTopologies = {TOPO_TETRA10};
        // Output systems at nodes are not expected back. The directions that depended on them go
        // out as global ones, which the next flag allows for.
        l.nodeSystems = true;
        // A held direction that is not a global axis fixes every global axis it reaches. With
        // system 3 turned about Z, holding both or neither of X and Y gives the same in global
        // axes; holding one of them does not. Those are nodes 2 (011), 4 (101), 14 (010), 15 (100)
        // and 18 (011), the five the message lists.
        l.globalConstraints = true;
        l.equations = true;
        l.laminates = true;
        l.rigidElements = true;
        // Material values by their number in the record, left out of the comparison. What the run
        // says of the loss stands in the table, so a number added here needs a row there.
        l.lostMaterialValues = {42};
        // This format takes two files, so both scripts name them: for the frame, frame_trip.txt
        // and sol_frame_trip.txt. The import runs its command twice, the definition first, because
        // the second file refers to the model the first one makes. In the numbers model, property
        // 3 equals property 1 and is merged with it, and the spring's property is not written, so
        // the file holds two properties, numbered 1 and 2.
        add("Tovel2", "trip.txt", "Tovel 2 definition and solution files",
            "{FTM}<@14002><SP><OK>\n<OK>\n@F<OK>\n<OK>\nsol_@F<OK>\n<@12503><SP><OK>#OPT(PUSH)\n",
            "{FIM}<@14002><SP><OK>\n@F<OK>\n#OPT(N)\n#OPT(PUSH)\n#OPT(PUSH)\n"
            "{FIM}<@14002><SP><OK>\nsol_@F<OK>\n#OPT(N)\n#OPT(PUSH)\n#OPT(PUSH)\n",
            l,
            {{"numbers", "Skipping the products of inertia of 1 Mass Property(s), 4 to 4: not written",
              "the products of inertia are not written", "mass inertias of "},
             {"mixed", "Element Type not supported by Translator for Element 10.", "DOF springs are not written"},
             {"frame", "Skipping 12 Distributed Load(s) of Load Set 1: not written", "beam line loads"},
             {"frame", "Skipping the thermal conductivity of 1 Material(s): not written", "no conductivity"},
             {"frame", "2 Bar Element(s) written as Beam Element(s)", "Read back, bars come back as beams"},
             {"frame", "Elements numbered 1 to 6 in the order of the file: it holds no element numbers",
              "elements are numbered in the file's order"},
             {"mixed", "Element Type not supported by Translator for Element 9.", "rigid elements"},
             {"mixed", "Constraint Equation not Supported by Translator.", "constraint equations"},
             {"mixed", "Pressure not supported on Face 3 of Element 1.", "pressures on plate edges"},
             {"mixed", "Skipping the plies of 1 Laminate Property(s): not written (a laminate names its database)",
              "a laminate's plies are not in the file"},
             {"solid", "Element Type not supported by Translator for Element 4.", "parabolic solids"},
             {"solid",
              "12 Node(s) with an Output Coordinate System the file does not hold: loads, enforced motions and "
              "constraints written as global vectors\n    Nodes 1-4, 9, 12-15, 17-19\n",
              "constraints on nodes with an output system go out in global axes"},
             {"solid",
              "5 Node(s) held along axes of their Output Coordinate System that are not global ones: every global "
              "axis those reach is fixed\n    Nodes 2, 4, 14-15, 18\n",
              "every global axis the held axes reach is fixed"},
             {"numbers", "1 Property(s), 3 to 3, written as entries equal to those of Property(s) 1 to 1",
              "equal to one before", "property number of "},
             {"numbers", "2 Property(s) numbered 1 to 2 in the order of the file",
              "properties are numbered in the order", "property number of "},
             {"numbers", "3 Property(s), 1 to 4, written without their numbers: the file holds no property numbers",
              "and all it writes without numbers", "property number of "},
             {"numbers",
              "2 Element(s), 403 to 404, written without element numbers: in the file's order they are 3 to 4",
              "elements are numbered in the file's order"},
             {"numbers",
              "2 Element(s), 403 to 404, written without element numbers: in the file's order they are 3 to 4",
              "elements are numbered in the file's order", "element 40"},
             {"numbers",
              "2 Element(s), 403 to 404, written without element numbers: in the file's order they are 3 to 4",
              "elements are numbered in the file's order", "element 3"},
             {"numbers",
              "2 Element(s), 403 to 404, written without element numbers: in the file's order they are 3 to 4",
              "elements are numbered in the file's order", "element 4"},
             {"numbers", "Element Type not supported by Translator for Element 401.", "rigid elements", "rigid"},
             {"numbers", "Element Type not supported by Translator for Element 402.", "DOF springs are not written",
              "element 402"},
             {"numbers", "2 Node(s) with an Output Coordinate System the file does not hold",
              "constraints on nodes with an output system go out in global axes", "node 2"},
             {"numbers", "2 Node(s) with an Output Coordinate System the file does not hold",
              "constraints on nodes with an output system go out in global axes", "csys "}});
    }
    {
        // The widest general tolerance of the roads. The tighter valueRelative below keeps
        // property and material values from being judged by it.
        RtLosses l = PrtLosses("nas", 1e-5, false, false);
        l.valueRelative = 5e-7;  // property and material values to the seven digits of its fields
        l.edgePressures = true;
        // The spring is expected back as another type and not as lost: element 6 of the mixed
        // model must return as a rod with the spring's stiffness.
        l.typesAs = {{ELEM_SPRING, ELEM_ROD}};
        // Materials are not matched by number here, as in the other formats that make materials of
        // their own.
        l.materialsPerGroup = true;
        l.propertiesAnewTypes = {ELEM_MASS};  // a CONM2 carries no property
        add("Nastran", "trip.nas", "NASTRAN decks", "{FTM}<@14001><SP><OK>\n@F<OK>\n<@13002><ON><@19511>1<OK>\n",
            "{FIM}<@14001><SP><OK>@F<OK>#OPT(Y)\n", l,
            {{"mixed", "Pressure not supported on Face 3 of Element 1.", "nor pressures on the edges of plates"},
             {"mixed", "1 Spring Element(s) written as CROD of their stiffness",
              "a spring between two nodes as a CROD"},
             {"mixed",
              "1 Property(s) made under new numbers, 3 to 3, for element cards that carry none or need one of their "
              "own",
              "a point mass's property comes back under a new number"},
             {"numbers", "1 Property(s), 4 to 4, written without their numbers: CONM2 and CONM1 cards",
              "the writer names the properties of point masses", "property number of element 403"}});
    }
    {
        RtLosses l = PrtLosses("gfm", 1e-6, true, false);
        // Systems are kept at the nodes the file holds and dropped at the others. In the solid
        // model those others are nodes 9 and 12, the "2 Node(s)" of the message.
        l.unheldNodeSystems = true;
        l.lostTypes = {ELEM_DOF_SPRING};
        l.valueRelative = 5e-7;  // property and material values to the seven digits of its fields
        // Orientations return as a node to point at and not as a vector, so the vector has to be
        // formed again from coordinates before it is compared. The wider orientRelative next to it
        // allows for the digits this costs.
        l.orientNodes = true;
        l.orientRelative = 1e-4;
        add("Vandor", "trip.gfm", "Vandor command files", "{FTM}<@14007><SP><OK>\n@F<OK>\n<OK>\n<@12503><SP><OK>\n",
            "{FIM}<@14007><SP><OK>@F<OK>\n", l,
            {{"numbers", "Skipping the products of inertia of 1 Mass Property(s), 4 to 4: not written",
              "the products of inertia are not written", "mass inertias of "},
             {"solid", "Skipping the output coordinate systems of 2 Node(s): not written",
              "the output systems of other nodes, such as nodes only loaded, are not written"},
             {"mixed", "Element Type not supported by Translator for Element 10.", "DOF springs are not written"},
             {"frame", "2 Bar Element(s) written as Beam Element(s)", "bars come back as beams"},
             {"frame", "6 Orientation Vector(s) of Bar and Beam Elements written as orientation nodes",
              "written as a third node"},
             // Node 26 is held by the rigid element alone: with it, it leaves the nodes compared.
             {"numbers", "Element 401 invalid. It references Node 23 and Node 24",
              "A rigid element whose nodes lie in different output systems is not written", "rigid"},
             {"numbers", "Element 401 invalid. It references Node 23 and Node 24",
              "A rigid element whose nodes lie in different output systems is not written", "node 26"},
             {"numbers", "Element Type not supported by Translator for Element 402.", "DOF springs are not written",
              "element 402"},
             {"numbers", "Skipping the output coordinate systems of 2 Node(s): not written",
              "the output systems of other nodes, such as nodes only loaded, are not written", "node 2"}});
    }
    {
        // The angles of a node the deck turns go out to seven digits: its loads to 2e-6 of their size.
        RtLosses l = PrtLosses("ans", 2e-6, false, false);
        // The rows on systems follow from one rule: numbers below 11 are moved up from 11. Systems
        // 3 to 5 of the solid model become 11 to 13. In the numbers model 7 becomes 11, while 12
        // lies above the range and keeps its number.
        l.systemsByNodes = true;  // a node turned by angles comes back with a system of its own
        l.valueRelative = 5e-7;   // property and material values to the seven digits of its fields
        l.orientNodes = true;
        l.orientRelative = 1e-4;
        // The six loads with codes 4 to 6 come back as components along the member's axes, so they
        // are compared by their effect and not by their direction code. The six along the member's
        // own axes need no change.
        l.resolvedLineLoads = true;
        l.laminates = true;
        // The export asks whether to renumber the solid model's system 3 (in the range the deck keeps
        // for its own: Yes), then whether rigid elements go out as CERIG and which solid forms (No).
        add("Ansys", "trip.ans", "ANSYS",
            "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n#DELAY(200)\n#OPT(Y)\n#DELAY(1)\n@F<OK>\n#DELAY(200)\n#OPT(N)\n#OPT(N)\n#OPT(N)\n#DELAY(1)\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n",
            "{FIM}<@14004><SP><OK><@14002><SP><OK>@F<OK><OK>\n", l,
            {{"numbers", "Skipping I21, I31, and I32 Inertias on Mass Element 403.",
              "its products of inertia are not written", "mass inertias of "},
             {"solid", "1 Coordinate System(s) made for Nodes the file turns by angles, numbered 1000001 to 1000001",
              "a system of its own for each node the file turns by angles"},
             {"frame", "6 Orientation Vector(s) of Bar and Beam Elements written as K nodes",
              "A bar's or beam's orientation goes out as a K node"},
             {"frame", "6 Distributed Load(s) of Load Set 1 in Global Directions written in Element Axes",
              "a line load in a global direction comes back in the element's own axes"},
             {"mixed", "Element 4 not supported by Translator.", "a linear laminate goes out only as a triangle"},
             {"mixed", "Skipping 1 Load(s) of Load Set 1 on Elements not written", "the loads on them too"},
             {"mixed", "1 Rigid Element(s), 9 to 9, written as CP coupled sets without element numbers",
              "read back they take free numbers", "rigid element "},
             {"mixed", "1 Rigid Element(s) made for Coupled Sets, numbered 4 to 4", "read back they take free numbers"},
             // A coupled set ties each node's freedom along the node's own axes.
             {"numbers", "Element 401 invalid. It references Node 23 and Node 24",
              "whose nodes lie in different output systems goes out as no coupled set", "rigid"},
             {"solid", "3 Coordinate System(s), 3 to 5, renumbered 11 to 13", "renumbered from 11"},
             {"numbers", "1 Coordinate System(s), 7 to 7, renumbered 11 to 11", "renumbered from 11", "csys "},
             {"numbers", "1 Coordinate System(s), 7 to 7, renumbered 11 to 11", "renumbered from 11", "node 24"}});
    }
    {
        RtLosses l = PrtLosses("sap", 1e-6, true, true);
        // This concerns the comparison of the two models alone. The deck check works from the
        // fixed facts and still reports the numbers, so the table keeps a row with "property
        // number of " for it.
        l.propertyNumbers = false;  // the file numbers sections within each group (named)
        l.valueRelative = 5e-7;     // property and material values to the seven digits of its fields
        l.orientNodes = true;
        // The widest orientation tolerance of the roads, five times that of the other formats that
        // write orientation nodes.
        l.orientRelative = 5e-4;
        l.edgePressures = true;
        l.nodeSystems = true;
        l.globalConstraints = true;
        l.laminates = true;
        l.rigidElements = true;
        l.equations = true;
        l.materialsPerGroup = true;
        // With both kinds of spring and the point masses gone, the mixed model keeps its three
        // plates. In the numbers model plates 1, 2 and 404 form one group numbered from 1, so 404
        // comes back as 3, as the rows for "element 404" and "element 3" allow.
        l.lostTypes = {ELEM_SPRING, ELEM_MASS, ELEM_DOF_SPRING};
        l.lostMaterialValues = {36, 42};
        add("Sap4", "trip.sap", "SAP4 decks",
            "{FTM}<@14018><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<@13003><ON><@19509>1<OK>\n<@13005><ON><@19508>1<OK>\n<Esc>\n",
            "{FIM}<@14018><SP><OK>@F<OK>\n#OPT(Y)\n<OK>\n<OK>\n", l,
            {{"mixed", "Element Type not supported by Translator for Element 10.", "DOF springs are not written"},
             {"frame", "Skipping 1 Beam Fixed-End Force Sets in Group 1.",
              "beam line loads go out as fixed-end forces, which the reader skips (named with their count)"},
             {"frame", "Skipping the thermal expansion of 1 Material(s) of a beam group: not written",
              "in a beam group, its thermal expansion"},
             {"frame", "Skipping the thermal conductivity of 1 Material(s): not written", "a material's conductivity"},
             {"frame", "2 Bar Element(s) written as Beam Element(s)", "bars come back as beams"},
             {"frame", "6 Orientation Vector(s) of Bar and Beam Elements written as orientation nodes",
              "orientation vectors as orientation nodes"},
             {"frame", "Group 2: Element 1 to 1 of the file numbered 2 to 2.", "a group so moved is named"},
             {"frame",
              "5 Element(s), 2 to 6, written under other numbers: the deck numbers the elements of each group "
              "from 1",
              "the writer names the elements it so numbers"},
             {"solid",
              "1 Element(s), 4 to 4, written under other numbers: the deck numbers the elements of each group "
              "from 1",
              "the writer names the elements it so numbers"},
             {"frame",
              "4 Property(s) made under new numbers, 2 to 5, for the sections of groups after the first (the file "
              "numbers them within each group)",
              "a group's sections come back numbered after the properties before it"},
             {"solid",
              "1 Property(s) made under new numbers, 2 to 2, for the sections of groups after the first (the file "
              "numbers them within each group)",
              "a group's sections come back numbered after the properties before it"},
             {"mixed", "Element Type not supported by Translator for Element 4.", "laminated plates"},
             {"mixed", "Skipping 1 Load(s) of Load Set 1 on Elements not written", "the pressures on them"},
             {"mixed", "Element Type not supported by Translator for Element 9.", "rigid elements"},
             {"mixed", "Skipping 1 Constraint Equation(s) of Constraint Set 1: not written", "constraint equations"},
             {"mixed", "Pressure not supported on Face 3 of Element 1.", "a pressure on a plate's edge is not written"},
             {"mixed", "One end of Element 6 should be connected to a fully constrained Node.",
              "a spring goes out as a boundary element"},
             {"mixed", "Skipping 1 Boundary Element(s) of Group 2: read as rigid supports, no element made",
              "the reader names the boundary elements it so skips"},
             {"mixed", "Skipping 2 Mass Element(s): a static deck carries masses only as the forces of the load set's",
              "a static deck carries masses only as the forces of the load set's accelerations"},
             {"solid", "Output Coordinate System Invalid, Node 1.", "nodes' output systems"},
             {"numbers",
              "1 Element(s), 404 to 404, written under other numbers: the deck numbers the elements of each group from 1 "
              "(written as 3 to 3)",
              "the writer names the elements it so numbers", "element 404"},
             {"numbers", "1 Element(s), 404 to 404, written under other numbers",
              "the writer names the elements it so numbers", "element 3"},
             {"numbers", "1 Element(s), 404 to 404, written under other numbers",
              "the writer names the elements it so numbers", "property of element "},
             {"numbers", "Output Coordinate System Invalid, Node 24.", "nodes' output systems", "node 24"},
             {"numbers", "Output Coordinate System Invalid, Node 25.", "nodes' output systems", "node 25"},
             {"numbers", "Output Coordinate System Invalid, Node 2", "nodes' output systems", "csys "},
             {"numbers", "Element Type not supported by Translator for Element 401.", "rigid elements", "rigid"},
             {"numbers", "Element Type not supported by Translator for Element 402.", "DOF springs are not written",
              "element 402"},
             {"numbers", "Skipping 1 Mass Element(s): a static deck carries masses only as the forces",
              "a static deck carries masses only as the forces", "element 403"},
             {"numbers", "2 Property(s), 1 to 3, written without their numbers",
              "the writer names the properties so written", "property number of "}});
    }
    {
        RtLosses l = PrtLosses("alg", 1e-6, true, true);
        l.propertyNumbers = false;  // the file numbers sections within each group (named)
        l.valueRelative = 5e-7;     // property and material values to the seven digits of its fields
        // Laminates are written in this format, so the laminates flag stays off and the plies are
        // compared, though not by the number of their material: each group brings materials of its
        // own.
        l.pliesByModulus = true;
        l.lostTypes = {ELEM_SPRING, ELEM_MASS, ELEM_DOF_SPRING};
        l.edgePressures = true;
        // Elements are numbered in the order of their groups. Rigid elements are numbered apart,
        // from 1, so 9 and 401 both go out as 1, and the flag that would drop them stays off.
        l.elementsRenumbered = true;
        l.nodeSystems = true;
        l.globalConstraints = true;
        l.equations = true;
        l.materialsPerGroup = true;
        l.lostMaterialValues = {42};
        add("Algor", "trip", "ALGOR model files",
            "{FTM}<@14006><SP><OK>\n#OPT(N)\n@F<OK>\n<@13001><ON><@19511>1<@13002><ON><@19508>1<@13003><ON><@19509>1<@13004><ON><OK>\n<@12503><SP><OK>\n",
            "{FIM}<@14006><SP><OK>@F<OK>#OPT(Y)\n", l,
            {{"mixed", "Element Type not supported by Translator for Element 10.", "DOF springs are not written"},
             {"frame", "Skipping 12 Distributed Load(s) of Load Set 1: not written", "beam line loads"},
             {"frame", "Skipping the thermal conductivity of 1 Material(s): not written", "conductivity"},
             {"frame", "Group 2: Element 1 to 1 of the file numbered 2 to 2.",
              "elements are numbered in the order of their groups"},
             {"frame",
              "4 Property(s) made under new numbers, 2 to 5, for the sections of groups after the first (the file "
              "numbers them within each group)",
              "a group's properties come back numbered after the properties before it"},
             {"solid",
              "2 Property(s) made under new numbers, 2 to 3, for the sections of groups after the first (the file "
              "numbers them within each group)",
              "a group's properties come back numbered after the properties before it"},
             {"frame", "2 Bar Element(s) written as Beam Element(s)", "bars come back as beams"},
             {"mixed", "Element Type not supported by Translator for Element 6.", "springs"},
             {"mixed", "Pressure not supported on Face 3 of Element 1.", "pressures on plate edges"},
             {"mixed", "Skipping 2 Mass Element(s): a static deck carries masses only as the forces of the load set's",
              "a static deck carries masses only as the forces of the load set's accelerations"},
             {"mixed", "Skipping 1 Constraint Equation(s) of Constraint Set 1: not written", "constraint equations"},
             {"mixed", "Group 3: Material 1 to 2 of the file numbered 2 to 3.",
              "each element group brings a material of its own"},
             {"mixed", "1 Rigid Element(s), 9 to 9, written as 1 to 1", "rigid elements are numbered from 1",
              "rigid element "},
             {"numbers", "1 Rigid Element(s), 401 to 401, written as 1 to 1", "rigid elements are numbered from 1",
              "rigid element "},
             {"numbers", "Output Coordinate System Invalid, Node 24.", "nodes' output systems", "node 24"},
             {"numbers", "Output Coordinate System Invalid, Node 25.", "nodes' output systems", "node 25"},
             {"numbers", "Output Coordinate System Invalid, Node 2", "nodes' output systems", "csys "},
             {"numbers", "Element Type not supported by Translator for Element 402.", "DOF springs are not written",
              "element 402"},
             {"numbers", "Skipping 1 Mass Element(s): a static deck carries masses only as the forces",
              "a static deck carries masses only as the forces", "element 403"},
             {"numbers", "1 Element(s), 404 to 404, written as 3 to 3", "the writer names the elements it so numbers",
              "element 404"},
             {"numbers", "1 Element(s), 404 to 404, written as 3 to 3", "the writer names the elements it so numbers",
              "element 3"},
             {"numbers", "2 Property(s), 1 to 3, written without their numbers", "and the properties so written",
              "property number of "}});
    }
    {
        RtLosses l = PrtLosses("sdn", 1e-6, true, false);
        l.rigidSplit = true;      // one rigid element per dependent node (named)
        l.systemsByNodes = true;  // a curvilinear system comes back as the rectangular one of its axes at each node
        // The terms in the file carry no element numbers, so a DOF spring is recognised by the
        // nodes it joins. The deck reader does the same and keys the spring of the numbers model
        // as "element @26-27".
        l.dofSpringsByNodes = true;
        l.derivedShear = true;
        // Narrower than the flag for all tapered loads: only the global directions are averaged.
        // Element 1 in direction 4, from 1.0 to 2.0, becomes 1.5, while element 4 with code 1,
        // from 2.0 to 1.0, must keep its taper.
        l.taperedGlobalLineLoads = true;
        l.edgePressures = true;
        l.lostTopologies = {TOPO_TETRA10};
        // Nodal temperatures are left out, so the 22 values of the solid model are not compared
        // for this format. The row for the solid model demands the message that says so.
        l.temperatures = true;
        l.equations = true;
        // Property numbers change in several ways here: laminates and masses take the next free
        // ones, and plates are written without theirs.
        l.propertiesRenumbered = true;
        l.lostMaterialValues = {42};
        // A renumbered element needs rows for both of its numbers, as the old key goes missing and
        // the new one appears. In the numbers model the rigid element splits in three: the first
        // keeps 401 and the others take 3 and 4. The mass 403 then comes back as 5 on property 3.
        add("Brantor", "trip.sdn", "Brantor files",
            "{FTM}<@14003><SP><OK>\n@F<OK>\n<@13017><SP><OK>\n<@12503><SP><OK>\n", "{FIM}<@14003><SP><OK>\n@F<OK>\n", l,
            {{"numbers", "Skipping the products of inertia of 1 Mass Property(s), 4 to 4: not written",
              "nor a point mass's products of inertia", "mass inertias of "},
             {"solid",
              "2 Node(s) with a cylindrical or spherical output system written with the rectangular system of its axes "
              "at the node, numbered 6 to 7",
              "a cylindrical or spherical output system goes out as the rectangular system of its axes at each node"},
             {"mixed", "1 DOF Spring Element(s), 10 to 10, written as MADDXINC terms without element numbers",
              "DOF springs go out as MADDXINC terms"},
             {"mixed",
              "2 Mass Element(s), 7 to 8, written as WGHT cards without element numbers: read back they take the next "
              "free numbers",
              "point masses go out as WGHT cards"},
             {"frame",
              "Only Uniform Distributed Loads in Global Coordinates are Supported. Averaging load on Element 1.",
              "a tapered beam line load in a global direction is written as its mean"},
             {"frame", "2 Bar Element(s) written as Beam Element(s)", "read back, bars come back as beams"},
             {"mixed", "Pressure not supported on Face 3 of Element 1.", "a pressure on a plate's edge"},
             {"mixed", "Skipping 1 Constraint Equation(s) of Constraint Set 1: not written", "constraint equations"},
             {"mixed", "1 Rigid Element(s) with several dependent Nodes written as 3 Rigid Element(s), one a Node",
              "a rigid element with several dependent nodes as one rigid element per node"},
             // The file has no rigid card: the links are beams of a rigid section the reader drops.
             {"mixed",
              "1 Rigid Element(s), 9 to 9, written as BEAMG cards of the rigid section Property 6 (BPROP6), a number "
              "the model leaves free: read back they hold no property",
              "The cards name a rigid section (BPROP6) under a property number the model leaves free"},
             {"numbers", "1 Rigid Element(s), 401 to 401, written as BEAMG cards of the rigid section Property 5",
              "The cards name a rigid section (BPROP6) under a property number the model leaves free"},
             {"mixed",
              "1 Laminate Property(s) made under the next free number(s), 3 to 3: the file numbers only its stacks",
              "a laminate's property comes back under the next free number"},
             {"solid", "Element Type not supported by Translator for Element 4.", "parabolic solids"},
             {"solid", "Skipping Nodal Temperature in Load Set 1. Not supported by translator.", "nodal temperatures"},
             {"frame", "Skipping the thermal conductivity of 1 Material(s): not written",
              "are named for the isotropic ones"},
             {"mixed",
              "1 Material(s) with a shear modulus other than E/2(1+nu): written as E and nu, G comes back as "
              "E/2(1+nu)",
              "comes back as E/2(1+nu)"},
             {"numbers", "Damping not supported for Property 2.", "a spring's damping", "damping of "},
             // The mass comes back under the number the reader names, with all its values.
             {"numbers", "1 Mass Element(s), 403 to 403, written as WGHT cards without element numbers",
              "point masses go out as WGHT cards", "element 403"},
             {"numbers", "1 Mass Element(s), 403 to 403, written as WGHT cards", "point masses go out as WGHT cards",
              "property of element 403"},
             {"numbers", "1 Mass Element(s), 403 to 403, written as WGHT cards", "point masses go out as WGHT cards",
              "mass inertias of element 403"},
             {"numbers", "1 Mass Element(s) numbered 5 to 5 on 1 Property(s) numbered 3 to 3",
              "point masses go out as WGHT cards", "element 5"},
             {"numbers", "1 Mass Element(s) numbered 5 to 5", "point masses go out as WGHT cards",
              "property of element 5"},
             {"numbers", "1 Mass Element(s) numbered 5 to 5", "point masses go out as WGHT cards",
              "mass inertias of element 5"},
             {"numbers", "1 Mass Element(s), 403 to 403, written as WGHT cards without element numbers",
              "point masses go out as WGHT cards", "element @23"},
             {"numbers", "1 DOF Spring Element(s), 402 to 402, written as MADDXINC terms without element numbers",
              "DOF springs go out as MADDXINC terms", "element 402"},
             {"numbers", "1 DOF Spring Element(s), 402 to 402, written as MADDXINC terms without element numbers",
              "DOF springs go out as MADDXINC terms", "element @26-27"},
             {"numbers",
              "1 Node(s) with a cylindrical or spherical output system written with the rectangular system of its axes "
              "at the node, numbered 3 to 3",
              "a cylindrical or spherical output system goes out as the rectangular system of its axes at each node",
              "node 25"},
             {"numbers", "1 Node(s) with a cylindrical or spherical output system written with the rectangular system",
              "a cylindrical or spherical output system goes out as the rectangular system of its axes at each node",
              "csys "},
             {"numbers",
              "Rigid Elements written one a Node: the first of each keeps its number, the 2 further numbered 3 to 4",
              "the further ones take numbers the model leaves free", "rigid element "},
             {"numbers", "4 Property(s), 1 to 4, written without their numbers: plate, solid and WGHT cards",
              "the writer names their properties", "property number of "}});
    }
    {
        RtLosses l = PrtLosses("pnd", 1e-6, true, false);
        l.derivedShear = true;
        l.edgePressures = true;
        // The solid model is not run for this format, so the table has no rows for it.
        l.models = {"frame", "mixed", "numbers"};
        l.laminates = true;
        // Elements 6, 7, 8 and 10 of the mixed model and 402 and 403 of the numbers model drop
        // out. Rigid elements are written, without their numbers, and are still compared.
        l.lostTypes = {ELEM_SPRING, ELEM_MASS, ELEM_DOF_SPRING};
        l.equations = true;
        l.lostMaterialValues = {42};
        // The mixed model has a row for "SLAVE lines" that demands the message and another with
        // the prefix "rigid element " that allows the number to change. Both are needed, as one
        // row cannot do both.
        add("Pondrel", "trip.pnd", "Pondrel command files",
            "{FTM}<@14015><SP><OK>\n@F<OK>\n<OK>\n<OK>\n<@12503><SP><OK>\n", "{FIM}<@14015><SP><OK>\n@F<OK>\n<OK>\n", l,
            {{"mixed", "Element Type not supported by Translator for Element 10.", "DOF springs are not written"},
             {"frame", "Skipping the thermal conductivity of 1 Material(s): not written", "its conductivity"},
             {"frame", "2 Bar Element(s) written as Beam Element(s)", "read back, bars come back as beams"},
             {"mixed", "Element Type not supported by Translator for Element 4.",
              "laminated plates, springs and point masses (named)"},
             {"mixed", "Element Type not supported by Translator for Element 6.",
              "laminated plates, springs and point masses (named)"},
             {"mixed", "Element Type not supported by Translator for Element 7.",
              "laminated plates, springs and point masses (named)"},
             {"mixed",
              "1 Rigid Element(s), 9 to 9, written as SLAVE lines without element numbers: read back they take the "
              "next free numbers",
              "A rigid element goes out as a SLAVE line"},
             {"mixed", "Skipping 1 Load(s) of Load Set 1 on Elements not written", "the loads on those elements"},
             {"mixed", "Skipping 1 Constraint Equation(s) of Constraint Set 1: not written", "constraint equations"},
             {"mixed", "Pressure not supported on Face 3 of Element 1.", "a pressure on a plate's edge is not written"},
             {"mixed", "1 Rigid Element(s), 9 to 9, written as SLAVE lines", "A rigid element goes out as a SLAVE line",
              "rigid element "},
             {"numbers", "1 Rigid Element(s), 401 to 401, written as SLAVE lines",
              "A rigid element goes out as a SLAVE line", "rigid element "},
             {"numbers", "Output Coordinate System Invalid, Node 24.", "a node's output system is named and left out",
              "node 24"},
             {"numbers", "Output Coordinate System Invalid, Node 25.", "a node's output system is named and left out",
              "node 25"},
             {"numbers", "Output Coordinate System Invalid, Node 2", "a node's output system is named and left out",
              "csys "},
             {"numbers", "3 Property(s) numbered 1 to 3 in the order of the file", "The file numbers no property",
              "property number of "},
             {"numbers", "Element Type not supported by Translator for Element 402.", "DOF springs are not written",
              "element 402"},
             {"numbers", "2 Property(s), 1 to 3, written without their numbers: plate thicknesses",
              "and the properties it writes without numbers", "property number of "},
             {"numbers", "Element Type not supported by Translator for Element 403.",
              "laminated plates, springs and point masses (named)", "element 403"},
             {"mixed",
              "1 Material(s) with a shear modulus other than E/2(1+nu): written as E and nu, G comes back as "
              "E/2(1+nu)",
              "comes back as E/2(1+nu)"}});
    }
    // The order of the blocks above is the order of the tests. A road may be added anywhere, since
    // each test's name comes from the road and not from its index.
    return roads;
}

std::string PrtFormatsSection(const std::string& heading)
{
    // The document is read from the source tree, so the test depends on the sources still being at
    // the path it was built with. A file that cannot be read gives an empty text and so an empty
    // section, on which the test stops.
    std::ifstream in(std::string(TARKO_SOURCE_DIR) + "/docs/FORMATS.md");
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // The line break is part of what is searched, so "## ANSYS" is not found in a heading that
    // goes on after that word.
    const size_t at = text.find("## " + heading + "\n");
    if (at == std::string::npos) return "";
    // The next heading of the same level ends the section. A deeper one, with three signs, does
    // not match because a space must follow the second, so subsections count as part of it.
    const size_t end = text.find("\n## ", at + 1);
    // The last section of the document has no heading after it and runs to the end of the text.
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// What the deck of the numbers model must say, as an independent reader of each format's cards
// (rt_deck_facts.py) keys it: each element's nodes and property number, the spring's stiffness
// and damping, the mass and its inertias, the rigid element's number and ties, the systems and the
// nodes' systems.
const std::pair<const char*, const char*> PRT_NUMBERS_FACTS[] = {
    {"csys 7", "0"},
    {"csys 12", "1"},
    {"node 24 system", "7"},
    {"node 25 system", "12"},
    {"element 1", "1 2 5 4"},
    {"property number of element 1", "1"},
    {"element 2", "2 3 6 5"},
    {"property number of element 2", "3"},
    {"rigid element 401", "23"},
    {"rigid 23 24", "123456"},
    {"rigid 23 25", "123456"},
    {"rigid 23 26", "123456"},
    {"element 402", "26 27"},
    {"property number of element 402", "2"},
    {"property of element 402", "2500"},
    {"damping of element 402", "0.01"},
    {"element 403", "23"},
    {"property number of element 403", "4"},
    {"property of element 403", "0.25"},
    {"mass inertias of element 403", "0.0025 0.0035 0.0045 0.0001 0.0002 0.0003"},
    {"element 404", "4 5 25 24"},
    {"property number of element 404", "1"},
};

// Whether two fact values agree: word by word, numbers to 1e-6 of their size.
bool PrtSameFact(const std::string& a, const std::string& b)
{
    // Splitting at white space makes the spacing of the deck reader's output irrelevant, while the
    // order of the words counts: "1 2 5 4" and "2 5 4 1" are different facts.
    std::istringstream x(a), y(b);
    std::string u, v;
    while (true) {
        // Both words are read before either result is tested, so that the two streams stay in
        // step.
        const bool more = static_cast<bool>(x >> u), other = static_cast<bool>(y >> v);
        // When one list ends, the values agree only if the other ends at the same word. "23"
        // against "23 24" is therefore a difference, and two empty values agree.
        if (!more || !other) return more == other;
        // Equal text is settled here, before numbers are tried, so that words that are not numbers
        // can agree too.
        if (u == v) continue;
        char* end1 = nullptr;
        char* end2 = nullptr;
        // The end pointers show whether the whole word was a number. A word with anything left
        // over counts as different, since it was not equal as text.
        const double p = std::strtod(u.c_str(), &end1), q = std::strtod(v.c_str(), &end2);
        // The bound follows the larger of the two sizes: 2500 and 2500.001 agree, being 0.001
        // apart with 0.0025 allowed, and 2500 and 2500.01 do not. For 0 and 0.0 the difference and
        // the bound are both zero, and the strict comparison lets them agree.
        if (*end1 != '\0' || *end2 != '\0' || std::fabs(p - q) > 1e-6 * std::max(std::fabs(p), std::fabs(q)))
            return false;
    }
}

// The differences between a deck's facts and the model's: a fact the deck gives otherwise or not
// at all, and one it gives beyond the model's. The values of an element the deck numbers
// otherwise (or not at all: "@" keys) are those of its element on the same nodes.
using PrtDifferenceList = std::vector<std::pair<std::string, std::string>>;
// Takes the lines "key|value" printed by rt_deck_facts.py and gives pairs of a fact's key and a
// text of what differs. Differences from the model are listed under the model's key, so that the
// tables' prefixes can name elements by the numbers the user gave them.
PrtDifferenceList PrtDeckDifferences(const std::string& printed)
{
    std::map<std::string, std::string> deck;
    PrtDifferenceList out;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        // Lines without a bar are not facts and are passed over. The key ends at the first bar, so
        // a value may contain further ones.
        const size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        // The first value stays in the map. A repeated line with the same text is accepted, and
        // one with another text is reported at once, as the map could not show it later.
        const auto [at, fresh] = deck.emplace(line.substr(0, bar), line.substr(bar + 1));
        if (!fresh && at->second != line.substr(bar + 1))
            out.push_back(
                {at->first, "given twice in the deck: \"" + at->second + "\" and \"" + line.substr(bar + 1) + "\""});
    }
    // The values are those of PRT_NUMBERS written out by hand. The mass's inertias are put in
    // another order: the fixture gives 2.5e-3 1e-4 3.5e-3 2e-4 3e-4 4.5e-3, the fact the three
    // inertias first, 0.0025 0.0035 0.0045, then the products 0.0001 0.0002 0.0003. A change in
    // PRT_NUMBERS must be made here as well.
    const std::map<std::string, std::string> model(std::begin(PRT_NUMBERS_FACTS), std::end(PRT_NUMBERS_FACTS));
    // The deck's keys that have been compared with a fact of the model. What is in the deck and
    // not in here at the end is something the model does not have.
    std::set<std::string> seen;
    for (const auto& [key, value] : model) {
        std::string at = key;
        // The last "element " in the key divides it into what is told, such as "damping of ", and
        // the element it is told of. At position 0 the key is the element's own list of nodes.
        const size_t of = key.rfind("element ");
        // Only values of an element look for it under another number. The element's own key does
        // not, so the change of number is itself reported, and keys of rigid elements are left out
        // because their nodes are listed in another way.
        if (deck.count(key) == 0 && of != std::string::npos && of > 0 && key.rfind("rigid", 0) != 0) {
            // The 8 is the length of "element ". If the mass 403 stands in the deck as "element
            // 5|23", then "mass inertias of element 403" leads to the nodes "23", these to
            // "element 5", and the value compared is that of "mass inertias of element 5".
            const auto element = model.find("element " + key.substr(of + 8));
            const std::string nodes = element == model.end() ? "" : element->second;
            // A deck element whose number the model uses too is not taken, as it is compared under
            // that number. If several fit, the last in the map's order is used.
            for (const auto& [other, otherNodes] : deck)
                if (other.rfind("element ", 0) == 0 && model.count(other) == 0 && PrtSameFact(otherNodes, nodes))
                    at = key.substr(0, of) + other;
        }
        const auto found = deck.find(at);
        // Marked under the key actually looked up, so that a value found under a new number is not
        // reported a second time as being in the deck alone.
        seen.insert(at);
        if (found == deck.end()) out.push_back({key, "not in the deck"});
        else if (!PrtSameFact(found->second, value))
            out.push_back({key, "\"" + found->second + "\" in the deck, \"" + value + "\" in the model"});
    }
    // Catches what the writer adds, such as an element under a new number or one of its own
    // making. These need rows of their own in the tables, such as "element 405" for the inertia
    // element.
    for (const auto& [key, value] : deck)
        if (seen.count(key) == 0 && model.count(key) == 0) out.push_back({key, "\"" + value + "\" in the deck only"});
    // Empty when the deck says all the model holds and nothing more.
    return out;
}

// The parameter is an index and not a PrtRoad, so a test's value stays a plain number and the road
// is built within the test.
class ProgramRoad : public ::testing::TestWithParam<size_t> {};

// One format per test, one model after another within it. Each model goes through building,
// export, the deck check for the numbers model, import and two summaries, and the differences are
// then held against what the two runs printed. An ASSERT that fails ends the test for the models
// left as well, while an EXPECT lets them go on.
TEST_P(ProgramRoad, ModelsComeBackOrTheirLossesAreNamed)
{
    // Copied out of a list that lives only for this statement, so a reference into it would
    // dangle.
    const PrtRoad road = PrtRoads()[GetParam()];
    const std::string listed = PrtFormatsSection(road.section);
    // Without the section each row below would fail with the same cause, so the test stops here
    // and names the heading.
    ASSERT_FALSE(listed.empty()) << road.section;
    // All rows are held against the document before anything is run, also those whose key prefix
    // lets their message be absent later.
    for (const PrtLoss& loss : road.table)
        EXPECT_NE(listed.find(loss.listed), std::string::npos) << "docs/FORMATS.md: " << loss.listed;
    TempFolder dir;
    for (const char* model : {"frame", "mixed", "solid", "numbers"}) {
        // Comes before the model is built, so a format that leaves a model out spends no run on
        // it.
        if (road.losses.models.count(model) == 0) continue;
        SCOPED_TRACE(std::string(model) + " " + road.name);
        const std::string mod = dir.File(std::string(model) + ".mod");
        // The model is built in this process, and saved to the file the exporting run then opens.
        ASSERT_EQ(PrtBuild(model, mod), "");
        const std::string file = std::string(model) + "_" + road.file;
        // Each leg in its own process: the export from the model, then the import into a new one.
        std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n"
                                              << PrtFile(road.exportKeys, file) << "#ECHO(export done)\n";
        // The stream above is a temporary, so export.prg is flushed and closed at the end of its
        // statement and is complete when the program starts. The name is used again for the next
        // model, as opening it empties the old one.
        const TarkoRun out = RunTarko(dir.path, {std::string(model) + ".mod", "-P", "export.prg"});
        // The echo is the script's last line. A run that stopped early, or whose dialogs took the
        // keys in another order, does not print it, which its end status alone might not tell.
        ASSERT_NE(out.out.find("export done"), std::string::npos) << out.out << out.err;
        // The deck of the numbers model as an independent reader of the format's cards reads it.
        std::string deckFacts;
        // The fixed facts describe this model alone. For the other three the text stays empty and
        // the deck check below has nothing to go through.
        if (std::string(model) == "numbers") {
            // Runs in the test's folder, so the deck's bare file name is enough. The script gets
            // the format's short name to choose how to read the cards.
            const TarkoRun judged =
                RunBuiltProgram("/usr/bin/python3", dir.path,
                                {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/round_trip/rt_deck_facts.py",
                                 road.losses.format, file});
            // Asserted, because the facts of a reader that failed halfway would make parts of a
            // good deck look lost.
            ASSERT_EQ(judged.status, 0) << judged.out << judged.err;
            deckFacts = judged.out;
        }
        std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FN}\n"
                                              << PrtFile(road.importKeys, file) << "{FA}back.mod<OK>\n"
                                              << "#ECHO(import done)\n";
        // No model is named on the command line, so the import starts from an empty one and cannot
        // find there anything the file failed to carry.
        const TarkoRun in = RunTarko(dir.path, {"-P", "import.prg"});
        ASSERT_NE(in.out.find("import done"), std::string::npos) << in.out << in.err;
        // A run that named a loss ends with status 2 ("Errors have Occurred").
        EXPECT_TRUE(out.status == 0 || out.status == 2) << out.status << out.out << out.err;
        // Any other status is a failure even if the last echo was printed.
        EXPECT_TRUE(in.status == 0 || in.status == 2) << in.status << in.out << in.err;
        // Both legs together, since a loss may be named by the writer or by the reader. The deck
        // check below uses the export's words alone.
        const std::string said = out.out + in.out;
        // Both models are summarised in this process after the two runs have ended, so neither
        // file is still being written. The model before the trip comes first.
        const auto differences =
            RtDifferences(road.losses, PrtSummaryOf(mod, road.losses), PrtSummaryOf(dir.File("back.mod"), road.losses));
        // These differences are judged apart from those of the two models. Here a fault that
        // writer and reader share shows, as the deck is set against fixed facts and not against
        // what the program reads back.
        for (const auto& [key, what] : deckFacts.empty() ? PrtDifferenceList{} : PrtDeckDifferences(deckFacts)) {
            bool named = false;
            // What the deck holds otherwise the export names. A loss of an element is one of all it
            // holds: its values are keyed "... of element N".
            for (const PrtLoss& loss : road.table) {
                // A row without a prefix becomes an empty string, which the test below excludes,
                // because every key starts with an empty string.
                const std::string d = loss.differs == nullptr ? "" : loss.differs;
                // A prefix matches at the start of a key or, after a space, at its end. So
                // "element 402" explains "element 402" itself and also "damping of element 402"
                // and "property number of element 402". The message must be in the export's
                // output, as what the import says later cannot excuse the deck.
                named = named || (std::string(loss.model) == model && !d.empty() &&
                                  (key.rfind(d, 0) == 0 || (key.size() > d.size() && key.ends_with(" " + d))) &&
                                  out.out.find(loss.said) != std::string::npos);
            }
            EXPECT_TRUE(named) << "the deck: " << key << ", " << what << ", and the run does not say why\n"
                               << deckFacts;
        }
        // The rule is narrower than for the deck: only the start of the key counts, so each kind
        // of value needs its own row. The message may come from either leg.
        for (const auto& [key, what] : differences) {
            bool named = false;
            for (const PrtLoss& loss : road.table)
                named = named || (std::string(loss.model) == model && loss.differs != nullptr &&
                                  key.rfind(loss.differs, 0) == 0 && said.find(loss.said) != std::string::npos);
            EXPECT_TRUE(named) << key << " " << what << ", and the run does not say why";
        }
        // The other direction: a loss that is listed as certain must be named, even if no
        // difference showed. A format that has learned to carry something, or has grown silent
        // about dropping it, fails here until its row is changed.
        for (const PrtLoss& loss : road.table)
            if (std::string(loss.model) == model && loss.differs == nullptr)
                EXPECT_NE(said.find(loss.said), std::string::npos) << loss.said << "\n" << said;
        // The failures are those of the whole test so far, so after one model has failed the
        // output of the later ones is printed too.
        if (::testing::Test::HasFailure()) std::printf("%s\n", said.c_str());
        // Every model saves under this one name. Without the removal, an import that did not save
        // could be compared with the result of the model before it.
        std::remove(dir.File("back.mod").c_str());
    }
}

// The range ends before the number of roads, so a road added to PrtRoads is run without a change
// here. The names come from the same list by the same index and give tests such as
// Formats/ProgramRoad.ModelsComeBackOrTheirLossesAreNamed/Universal, which can be picked by a
// filter.
INSTANTIATE_TEST_SUITE_P(Formats, ProgramRoad, ::testing::Range(size_t{0}, PrtRoads().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) { return PrtRoads()[info.param].name; });

}  // namespace
