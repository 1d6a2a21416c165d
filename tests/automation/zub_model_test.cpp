// Scripts that build the analysis model: nodes and elements with their measures, materials with
// derived constants and checked indices, TMG values, properties and plies; after every path that
// replaces a record, the reference counters must agree with a full recount.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/constraint_record.h"
#include "core/records/curve_record.h"
#include "core/records/layer_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/lists/entity_store.h"
#include "core/records/surface_record.h"
#include "editing/update/update_database.h"
#include "editing/groups/group_eval.h"
#include "geometry/surf_store.h"
#include "interfaces/nastran/nastran_writer.h"
#include "tests/automation/script_fixture.h"

namespace {

// Fixture for the script tests. SetUp opens a model before each test, the test runs Basic text
// through Run and reads stored records back with Get. Tests whose calls move references close with
// ExpectRecountAgrees, which compares two results of Counters taken on either side of a recount.
class ModelFunctions : public ScriptTest {
protected:
    void SetUp() override { OpenScriptModel("zubmodel"); }

    // Counters of every record of the referable types, as stored.
    static std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> Counters()
    {
        // How many 32-bit counters are read for each type. The largest number, 7, is also the
        // length of the buffer c below, so a type with more counters needs both changed together.
        const struct {
            int32_t type, counters;
        } referable[] = {{DBT_NODE, 3},     {DBT_ELEMENT, 2}, {DBT_MATERIAL, 1},
                         {DBT_PROPERTY, 2}, {DBT_CSYS, 7},    {DBT_FUNCTION, 7}};
        // Keyed by type and ID together, because a node 1 and an element 1 can exist at the same
        // time and must keep separate entries.
        std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> out;
        // Walks the IDs of one type: the first step accepts ID 1 itself, later steps go past the
        // current ID. An answer outside 1 to 99999999 means there is no further record and ends
        // the loop.
        for (const auto& r : referable)
            for (int32_t id = Db_NextId(0, r.type, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id >= 1 && id <= 99999999;
                 id = Db_NextId(0, r.type, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
                // Zeroed anew for each record, so no counter of the record before can carry over
                // into this one.
                int32_t c[7] = {0};
                // The read gets a copy of the ID, which keeps the loop's own position independent
                // of what the call does with its argument.
                int32_t at = id;
                // The length is in bytes, four for each counter: a node's three counters take 12
                // bytes.
                Db_ReadBytes(r.type, at, c, r.counters * 4);
                // Only the counters that belong to the type go into the vector. The unused tail of
                // c stays out, so the vectors of two snapshots have equal lengths for a type.
                out[{r.type, id}] = std::vector<int32_t>(c, c + r.counters);
            }
        return out;
    }
    // The counters as they stand must be what Update Database counts from scratch.
    void ExpectRecountAgrees()
    {
        // The snapshot has to come before the recount, since the recount puts its own numbers in
        // the records and the counters kept by the calls under test could no longer be seen.
        const auto before = Counters();
        Model_UpdateDatabase(false);
        const auto after = Counters();
        // Goes through the records as they are after the recount, with the recounted numbers as
        // the wanted ones. A difference is reported with its type and ID, and the loop goes on to
        // show the others.
        for (const auto& [key, want] : after) {
            const auto it = before.find(key);
            // Must stop here on failure, because the next line dereferences the iterator. The
            // assertion leaves this helper only; the calling test goes on.
            ASSERT_NE(it, before.end());
            EXPECT_EQ(it->second, want) << "type " << key.first << " ID " << key.second;
        }
    }
};

// Material 1 (steel), plate property 1, solid property 2, the eight corners of a unit cube.
const char* const kCube = "Dim m(11) As Double, fl(3) As Single, pv(38) As Single, d(26) As Single\n"
                          "m(0) = 200e9: m(2) = 0.3: m(9) = 7850\n"
                          "r = zub_MatlCreateIsotropic(1, \"steel\", 0, 1, m(0))\n"
                          "pv(0) = 0.01\n"
                          "r = zub_PropCreate(1, \"plate\", 17, 1, 0, 1, fl(0), pv(0))\n"
                          "fl(0) = 1: r = zub_PropCreate(2, \"solid\", 25, 1, 0, 1, fl(0), pv(0))\n"
                          "r = zub_NodeCreate(1, 0, 1, 0, 0, 0, 0, 0): r = zub_NodeCreate(2, 0, 1, 0, 0, 1, 0, 0)\n"
                          "r = zub_NodeCreate(3, 0, 1, 0, 0, 1, 1, 0): r = zub_NodeCreate(4, 0, 1, 0, 0, 0, 1, 0)\n"
                          "r = zub_NodeCreate(5, 0, 1, 0, 0, 0, 0, 1): r = zub_NodeCreate(6, 0, 1, 0, 0, 1, 0, 1)\n"
                          "r = zub_NodeCreate(7, 0, 1, 0, 0, 1, 1, 1): r = zub_NodeCreate(8, 0, 1, 0, 0, 0, 1, 1)\n";

TEST_F(ModelFunctions, NodesElementsAndMeasures)
{
    // A creating call answers the new ID, the negated ID when it replaced a record, and 0 when it
    // refused. An ID of -1 asks for the next free one: the cube holds nodes 1 to 8, so the two
    // calls give 9 and 10, while 0 and 100000000 lie outside the ID range and give 0. Calls that
    // only report success answer -1, which is True in Basic.
    const std::vector<std::string> lines =
        Run(std::string(kCube) +
            "Print zub_NodeCreate(-1, 0, 1, 0, 0, 2, 0, 0); \" \"; zub_NodeCreate(-1, 0, 1, 0, 0, 3, 0, 0); \" \"; "
            "zub_NodeCreate(0, 0, 1, 0, 0, 3, 0, 0); \" \"; zub_NodeCreate(100000000, 0, 1, 0, 0, 3, 0, 0)\n"
            "d(0) = 17: d(1) = 1: d(2) = 4: d(3) = 1: d(4) = 2: d(5) = 3: d(6) = 4\n"
            "Print zub_ElemCreate(-1, d(0)); \" \"; zub_ElemGetArea(1)\n"
            "d(0) = 25: d(1) = 2: d(2) = 8: For k = 0 To 7: d(3 + k) = k + 1: Next\n"
            "Print zub_ElemCreate(2, d(0)); \" \"; zub_ElemGetVolume(2); \" \"; zub_ElemGetArea(99)\n"
            "d(0) = 35: Print zub_ElemCreate(3, d(0)); \" \";\n"
            "d(0) = 25: d(2) = 14: Print zub_ElemCreate(3, d(0)); \" \";\n"
            "d(2) = 8: d(3) = 1: d(4) = 1: Print zub_ElemCreate(3, d(0)); \" \"; zub_DBExist(8, 3)\n"
            "d(0) = 17: d(1) = 1: d(2) = 4: d(3) = 5: d(4) = 6: d(5) = 7: d(6) = 8: For k = 7 To 22: d(k) = 0: Next\n"
            "Print zub_ElemCreate(1, d(0)); \" \"; zub_NodeCreate(9, 3, 1, 0, 0, 2, 2, 2)\n"
            "Dim v(6) As Double: v(5) = 1\n"
            "Print zub_ElemOrient(1, v(0)); \" \"; zub_ElemOrient(77, v(0))\n"
            "Print zub_NodeAttach(1, 6, 1); \" \"; zub_LayerCreate(5, \"abcdefghijklmnopqrstuvwxyz1234\", 7); \" \"; "
            "zub_LayerCreate(5, \"again\", 7)\n");
    // The two message lines stand before "0 0 0 0" although that line was begun first: a Print
    // ending in a semicolon leaves its line open, and it is complete only after the third refusal.
    // In "-1 -9" both numbers are negated IDs, element 1 and node 9 having been replaced. The last
    // 0 is the second call for layer 5, which does not replace the layer.
    const std::vector<std::string> expected = {
        "9 10 0 0", "1 1",   "2 1 0", "Element References Node 1 more than One Time.", "zub_ElemCreate refused the call.",
        "0 0 0 0",  "-1 -9", "-1 0",  "0 -1 0",
    };
    EXPECT_EQ(lines, expected);
    // The replaced element moved its nodes' counters from 1..4 to 5..8; node 9 was replaced.
    NodeRecord n;
    // Node 9 was made at (2, 0, 0) with color 0 and then again at (2, 2, 2) with color 3. The x
    // value is the same from both calls, so it is the color that shows the second record was
    // stored.
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 9, &n));
    EXPECT_EQ(n.x, 2);
    EXPECT_EQ(n.color, 3);
    LayerRecord layer;
    ASSERT_TRUE(Get(DBT_LAYER, SET_MAIN, 5, &layer));
    // The script gave 30 characters and the stored title keeps 25. It also shows that the refused
    // second call did not write "again" over it.
    EXPECT_EQ(std::string(layer.title), "abcdefghijklmnopqrstuvwxy");
    ExpectRecountAgrees();
}

TEST_F(ModelFunctions, MaterialsDeriveValuesAndCheckIndices)
{
    // Items of one Print are evaluated from left to right, so a getter can fill i or g and the
    // same line can print it afterwards. The indices 200, -1, 25, 10 and 50 are there to be
    // refused, by getters and setters alike.
    const std::vector<std::string> lines = Run(
        std::string(kCube) +
        "Dim g As Double, i As Long\n"
        "r = zub_MatlGetRValue(1, 3, g): Print r; \" \"; Int(g / 1e6 + 0.5);\n"
        "r = zub_MatlGetRValue(1, 5, g): Print \" \"; r; \" \"; Int(g / 1e6 + 0.5)\n"
        "Print zub_MatlGetRValue(1, 200, g); \" \"; zub_MatlGetRValue(1, -1, g); \" \"; zub_MatlAddRValue(1, 200, 1); \" \"; "
        "zub_MatlAddIValue(1, 25, 1); \" \"; zub_MatlAddBValue(1, 10, 1); \" \"; zub_MatlAddFunction(1, 50, 0)\n"
        "Print zub_MatlAddBValue(1, 3, 200); \" \"; zub_MatlGetBValue(1, 3, i); \" \"; i\n"
        "Print zub_MatlAddFunction(1, 0, 44); \" \"; zub_MatlGetType(1, i); \" \"; i; \" \"; zub_MatlGetType(2, i)\n"
        "Dim h(32) As Double: h(26) = 2.5: h(27) = -2.5\n"
        "Print zub_MatlCreateHyper(2, \"rubber\", 0, 1, h(0)); \" \"; zub_MatlGetIValue(2, 0, i); \" \"; i;\n"
        "Print \" \"; zub_MatlGetIValue(2, 1, i); \" \"; i\n"
        "Dim o(23) As Double: o(0) = 10: o(1) = 5: o(5) = 0.25: o(6) = 1.5: o(15) = 99\n"
        "r = zub_MatlCreateOrtho2D(3, \"ortho\", 0, 1, o(0)): r = zub_MatlGetRValue(3, 2, g): Print r; \" \"; g; \" \";\n"
        "r = zub_MatlGetRValue(3, 41, g): Print g\n"
        "Print zub_MatlCreateGeneral(4, \"lib\", 0, 1, 12); \" \"; zub_MatlGetSubType(4, i); \" \"; i\n"
        "m(0) = 100: Print zub_MatlCreateIsotropic(1, \"steel2\", 0, 1, m(0))\n");
    // With E = 200e9 and nu = 0.3 the shear modulus is 200e9 / (2 * 1.3) = 76.923e9, printed in
    // millions as 76923 and found at both index 3 and index 5. The hyperelastic counts 2.5 and
    // -2.5 are stored as 3 and -3, so halves round away from zero. For the orthotropic material
    // index 2 answers 10, the entry o(0), although o(2) was left at 0.
    const std::vector<std::string> expected = {
        "-1 76923 -1 76923", "0 0 0 0 0 0", "-1 -1 200", "0 -1 0 0", "-1 -1 3 -1 -3", "-1 10 1.5", "-1 -1 12", "-1",
    };
    EXPECT_EQ(lines, expected);
    // Material 1 was created a second time at the end of the script. Replacing the record must
    // carry over its reference counter, which the new values know nothing of, while the title and
    // values are taken from the new call.
    MaterialRecord m;
    ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, 1, &m));
    EXPECT_EQ(m.refCount, 2);  // both properties still name the replaced material
    EXPECT_EQ(std::string(m.title), "steel2");
    ExpectRecountAgrees();
}

TEST_F(ModelFunctions, TmgValuesByTypeAndIndex)
{
    // Covers the value indices at their upper end: 119 is accepted for type 107 and 120 is
    // refused. The first line also reads from type 107 before anything was put there, which
    // answers 0; after the first put an index never written reads as 0 with the answer -1.
    const std::vector<std::string> lines = Run(
        "Dim i As Long, g As Double, c As String\n"
        "Print zub_TMGGetIValue(1, 106, 0, i); \" \"; zub_TMGGetBValue(1, 107, 0, i); \" \"; zub_TMGPutRValue(1, 109, 0, 1.5); \" \"; "
        "zub_TMGPutIValue(1, 107, 120, 1)\n"
        "Print zub_TMGPutIValue(1, 107, 119, 42); \" \"; zub_TMGGetIValue(1, 107, 119, i); \" \"; i; \" \"; zub_TMGGetRValue(1, 107, 0, g); \" \"; g\n"
        "Print zub_TMGPutRValue(2, 111, 1, 2.5); \" \"; zub_TMGGetRValue(2, 111, 1, g); \" \"; g; \" \"; zub_TMGPutCValue(2, 111, 84, 65); \" \";\n"
        "r = zub_TMGGetCValue(2, 111, 84, c): Print r; \" \"; c; \" \"; zub_TMGPutBValue(3, 108, 121, 300); \" \"; zub_TMGGetBValue(3, 108, 121, i); \" \"; i\n");
    // Character code 65 comes back as the text "A". The byte value 300 comes back as 44, since one
    // byte keeps 300 - 256.
    const std::vector<std::string> expected = {"0 0 0 0", "-1 -1 42 -1 0", "-1 -1 2.5 -1 -1 A -1 -1 44"};
    EXPECT_EQ(lines, expected);
}

TEST_F(ModelFunctions, PropertiesPliesAndReferences)
{
    // Creating property 1 again is refused, unlike a material, which is replaced. Type 99 is
    // refused as well. Property 4 is the laminate: its plies are accepted from 0 to 90, so 91 and
    // -1 answer 0, and so does any ply for property 1, which is a plate. Its flag -3 and its last
    // value 2.5 are read back to show that both arrays are stored to their ends.
    const std::vector<std::string> lines = Run(
        std::string(kCube) +
        "r = zub_MatlCreateIsotropic(2, \"alu\", 0, 1, m(0))\n"
        "Print zub_PropCreate(1, \"again\", 17, 1, 0, 1, fl(0), pv(0)); \" \"; zub_PropCreate(3, \"bad\", 99, 1, 0, 1, fl(0), pv(0))\n"
        "fl(0) = 0: fl(1) = -3: pv(38) = 2.5\n"
        "Print zub_PropCreate(4, \"a very long title of forty characters ab\", 21, 1, 0, 1, fl(0), pv(0))\n"
        "Dim gf(3) As Single, gv(38) As Single, t As Long, mm As Long, th As Double, an As Double\n"
        "r = zub_PropGet(4, gf(0), gv(0)): Print r; \" \"; gf(1); \" \"; gv(38); \" \"; gv(0)\n"
        "Print zub_PropAddLamina(4, 91, 1, 1, 0); \" \"; zub_PropAddLamina(4, -1, 1, 1, 0); \" \"; zub_PropAddLamina(1, 1, 1, 1, 0)\n"
        "Print zub_PropAddLamina(4, 90, 2, 0.5, 45); \" \"; zub_PropAddLamina(4, 90, 1, 0.25, 30); \" \"; zub_PropAddLamina(4, 0, 2, 1, 0)\n"
        "r = zub_PropGetLamina(4, 90, mm, th, an): Print r; \" \"; mm; \" \"; th; \" \"; an\n"
        "Print zub_PropPlateMatls(1, 2, 77, 2); \" \"; zub_PropGetType(4, t, mm); \" \"; t; \" \"; mm\n"
        "gv(0) = 0.02: Print zub_PropPut(1, gf(0), gv(0)); \" \"; zub_PropGet(1, gf(0), gv(0)); \" \"; gv(0)\n");
    // The ply 90 was set twice and answers the second setting, material 1, thickness 0.25 and
    // angle 30. Property 4 was created with material 1, but its type query answers material 2,
    // because the ply 0 call changed the property's own material.
    const std::vector<std::string> expected = {
        "0 0", "4", "-1 -3 2.5 .01", "0 0 0", "-1 -1 -1", "-1 1 .25 30", "-1 -1 21 2", "-1 -1 .02",
    };
    EXPECT_EQ(lines, expected);
    PropertyRecord p;
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 4, &p));
    // Cut to 25 characters, in the same way as the layer title.
    EXPECT_EQ(std::string(p.title), "a very long title of fort");
    // Ply 0 is the property's own material with values 8 and 9.
    EXPECT_EQ(p.material, 2);
    // The call for ply 0 gave thickness 1 and angle 0, so value 8 holds the thickness.
    EXPECT_EQ(p.value[8], 1);
    ExpectRecountAgrees();
}

// A ply 0 counts its material while it has a thickness: set again it moves no counter, and with
// another material the counters follow it; after every call they agree with a full recount.
TEST_F(ModelFunctions, PlyZeroCountsItsMaterialOnce)
{
    // The laminate is created with material 0, so it refers to neither material when the base
    // counts are taken below.
    Run(std::string(kCube) + "r = zub_MatlCreateIsotropic(2, \"alu\", 0, 1, m(0))\n"
                             "r = zub_PropCreate(4, \"laminate\", 21, 0, 0, 1, fl(0), pv(0))\n");
    // Reads the counter from the stored record at every call. It uses EXPECT because an ASSERT
    // returns without a value and cannot stand in a lambda that returns a number.
    auto refs = [&](int32_t id) {
        MaterialRecord m;
        EXPECT_TRUE(Get(DBT_MATERIAL, SET_MAIN, id, &m));
        return m.refCount;
    };
    // Taken after the setup script, so the references the cube's own properties already hold drop
    // out of the comparison.
    const int32_t base1 = refs(1), base2 = refs(2);
    // The steps build on each other and their order matters: each starts from the plies the one
    // before left. The two numbers are totals above the base, not changes. Step three sets ply 0
    // again and stays at (0, 1); step four gives ply 0 material 1 and moves to (1, 0); step five
    // adds ply 1 with material 2 and reaches (1, 1), which the three refused calls leave as it is.
    const struct {
        const char* call;
        const char* answer;
        int32_t more1, more2;  // references of materials 1 and 2 above what they had first
    } steps[] = {
        {"zub_PropAddLamina(4, 0, 2, 0, 0)", "-1", 0, 0},  // no thickness yet: not a ply
        {"zub_PropAddLamina(4, 0, 2, 0.5, 15)", "-1", 0, 1},
        {"zub_PropAddLamina(4, 0, 2, 0.25, 30)", "-1", 0, 1},
        {"zub_PropAddLamina(4, 0, 1, 0.25, 30)", "-1", 1, 0},
        {"zub_PropAddLamina(4, 1, 2, 0.5, 90)", "-1", 1, 1},
        {"zub_PropAddLamina(4, -1, 2, 0.5, 0)", "0", 1, 1},
        {"zub_PropAddLamina(4, 91, 2, 0.5, 0)", "0", 1, 1},
        {"zub_PropAddLamina(1, 0, 2, 0.5, 0)", "0", 1, 1},  // a plate has no plies
    };
    // Each step is a script of its own, while the model stays open between them and keeps the
    // property.
    for (const auto& step : steps) {
        EXPECT_EQ(Run(std::string("Print ") + step.call + "\n"), std::vector<std::string>{step.answer}) << step.call;
        EXPECT_EQ(refs(1), base1 + step.more1) << step.call;
        EXPECT_EQ(refs(2), base2 + step.more2) << step.call;
        // Recounting inside the loop ties a wrong counter to the call that caused it, where one
        // recount at the end could miss two errors that cancel.
        ExpectRecountAgrees();
    }
    // Ply 0 still has the values of the fourth step, the last accepted call for it, so the refused
    // calls changed neither its material nor its thickness and angle.
    EXPECT_EQ(Run("Dim mm As Long, th As Double, an As Double\n"
                  "r = zub_PropGetLamina(4, 0, mm, th, an): Print r; \" \"; mm; \" \"; th; \" \"; an\n"),
              std::vector<std::string>{"-1 1 .25 30"});
}

TEST_F(ModelFunctions, LoadsAndConstraintsOnListedEntities)
{
    // List 1 holds nodes 1 to 4, list 2 the number 1 and list 3 the number 99, which is no entity
    // here. A list holds bare numbers, and the call decides their type: list 2 serves as node 1
    // for a nodal load and as element 1 for an elemental one. The same list can be used by several
    // calls within the script.
    const std::vector<std::string> lines = Run(
        "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n phase As Single\n"
        " phasefn As Long\nEnd Type\n"
        "Type ElemVals\n v1 As Single\n v2 As Single\n u As Long\n value As Single\n fn As Long\n phase As Single\n"
        " fn2 As Long\n flag As Long\nEnd Type\n"
        "Type LoadDir\n bx As Double\n by As Double\n bz As Double\n tx As Double\n ty As Double\n tz As Double\n"
        " u As Double\n curve As Long\n surface As Long\nEnd Type\n" +
        std::string(kCube) +
        "Dim lv As LoadVals, ev As ElemVals, ld As LoadDir, dofs(5) As Single\n"
        "d(0) = 17: d(1) = 1: d(2) = 4: d(3) = 1: d(4) = 2: d(5) = 3: d(6) = 4: r = zub_ElemCreate(1, d(0))\n"
        "For k = 1 To 4: r = zub_ListAdd(1, k): Next: r = zub_ListAdd(2, 1): r = zub_ListAdd(3, 99)\n"
        "lv.x = 1: lv.y = 2: lv.z = 3: lv.value = 9\n"
        "Print zub_LoadNodal(1, 1, 0, lv, 0, ld); \" \"; zub_LoadCreateSet(1, \"a load set title of forty characters abc\")\n"
        "Print zub_LoadNodal(1, 1, 0, lv, 0, ld); \" \"; zub_LoadNodal(999, 1, 0, lv, 0, ld); \" \"; zub_LoadPoint(1, 1, 0, lv, 0, ld)\n"
        "ld.tx = 1: ld.ty = 1: Print zub_LoadNodal(1, 2, 0, lv, 1, ld); \" \";\n"
        "lv.value = 100: Print zub_LoadNodal(9, 1, 0, lv, 0, ld)\n"
        "ev.value = 5: Print zub_LoadElemental(42, 2, 1, ev); \" \"; zub_LoadElemental(40, 2, 1, ev); \" \"; zub_LoadElemental(46, 2, 1, ev);\n"
        "ev.v1 = 10: ev.v2 = 300: Print \" \"; zub_LoadElemental(45, 2, 3, ev)\n"
        "dofs(0) = 1: dofs(1) = 1: dofs(2) = 1: dofs(5) = 0.9\n"
        "Print zub_BCNode(1, 0, dofs(0)); \" \"; zub_BCCreateSet(1, \"fix\"); \" \"; zub_BCNode(1, 0, dofs(0)); \" \"; zub_BCNode(1, 0, dofs(0))\n"
        "Print zub_BCNode(3, 0, dofs(0)); \" \"; zub_BCCurve(1, 4); \" \"; zub_BCPoint(3, 1)\n");
    // The first load and the first constraint answer 0 because their set does not exist yet; the
    // same calls succeed once it is created. Kinds 999 and 40 are refused. Calls for points or
    // curves answer 0, as the model has neither, and so does the node call on list 3.
    const std::vector<std::string> expected = {"0 -1", "-1 0 0", "-1 -1", "-1 0 -1 -1", "0 -1 -1 -1", "0 0 0"};
    EXPECT_EQ(lines, expected);
    // Loads are numbered in the order they are stored: 1 to 4 for the four nodes, 5 for the
    // directed one, 6 to 8 for the three accepted elemental calls. A refused call uses up no
    // number, and neither does the nodal temperature, which is stored under a type of its own.
    LoadRecord l;
    ASSERT_TRUE(Get(DBT_LOAD, 1, 1, &l));
    EXPECT_EQ(l.kind, 1);
    EXPECT_EQ(l.entity, 1);
    // Without a direction the x, y and z entries are stored as components, and the separate value
    // 9 does not show up in them.
    EXPECT_EQ(l.value[0], 1);
    EXPECT_EQ(l.value[2], 3);
    EXPECT_EQ(l.dir[1], 1);
    ASSERT_TRUE(Get(DBT_LOAD, 1, 5, &l));  // node 1 along (1, 1, 0): magnitude 9
    // With a direction the value 9 is spread along the unit vector instead, about 6.364 in x and
    // in y. The entries x = 1, y = 2 and z = 3 are still set in the script but no longer count.
    EXPECT_NEAR(l.value[0], 9 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(l.value[1], 9 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(l.value[2], 0, 1e-12);
    ASSERT_TRUE(Get(DBT_LOAD, 1, 6, &l));
    EXPECT_EQ(l.kind, 42);
    EXPECT_EQ(l.value[0], 5);
    // The face argument is the face every writer reads, not a coordinate system.
    EXPECT_EQ(LoadRec_Face(l), 1);
    EXPECT_EQ(l.csys, 0);
    ASSERT_TRUE(Get(DBT_LOAD, 1, 8, &l));  // convection: coefficient and sink where the writers read them
    EXPECT_EQ(l.kind, 45);
    EXPECT_EQ(LoadRec_Face(l), 3);
    EXPECT_EQ(l.value[0], 10);
    EXPECT_EQ(l.value[2], 300);
    TemperatureRecord t;
    // Temperatures are found by node number, so ID 3 here is node 3 of the list and not the third
    // load.
    ASSERT_TRUE(Get(DBT_NODAL_TEMP, 1, 3, &t));
    EXPECT_EQ(t.temperature, 100);
    LoadSetRecord ls;
    ASSERT_TRUE(Get(DBT_LOAD_SET, SET_MAIN, 1, &ls));
    // Load set titles are cut to 25 characters too.
    EXPECT_EQ(std::string(ls.title), "a load set title of forty");
    NodalConstraintRecord c;
    ASSERT_TRUE(Get(DBT_CONSTRAINT, 1, 4, &c));
    // The degrees of freedom arrive as Single and are cut to whole numbers: the sixth, 0.9,
    // becomes 0 and does not round up to a constraint.
    EXPECT_EQ(std::vector<int>(c.dof, c.dof + 6), (std::vector<int>{1, 1, 1, 0, 0, 0}));
    NodeRecord n;
    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, 4, &n));
    EXPECT_EQ(n.refCount[2], 1);  // constrained twice in one set: counted once
    ExpectRecountAgrees();
}

// A plate built by script on a 1 x 1 surface: material, property, attributes, sizes, a mesh of
// 10 x 10 quadrilaterals, an edge constraint and a pressure.
TEST_F(ModelFunctions, PlateMeshedLoadedAndConstrained)
{
    ASSERT_TRUE(Ent_CreateLine(0, 0, 0, 1, 0, 0, false));
    ASSERT_TRUE(Ent_CreateLine(1, 0, 0, 1, 1, 0, false));
    ASSERT_TRUE(Ent_CreateLine(1, 1, 0, 0, 1, 0, false));
    ASSERT_TRUE(Ent_CreateLine(0, 1, 0, 0, 0, 0, false));
    // A surface has six curve slots. Unused ones stay 0, and a reversed flag of 0 keeps the
    // curve's own direction.
    int32_t curves[6] = {1, 2, 3, 4, 0, 0};
    uint8_t reversed[6] = {};
    SurfaceRecord surface;
    Surf_InitFromCurves(&surface, 0, curves, reversed);
    ASSERT_TRUE(Surf_Store(1, &surface, 0, false));
    // Property 2 is a beam and exists to be refused as the attribute of a surface; surface 9 and
    // curve 99 do not exist. Attribute, size, mesh, constraint and load follow in that order
    // because each needs what the one before put in the model.
    const std::vector<std::string> lines = Run(
        "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n phase As Single\n"
        " phasefn As Long\nEnd Type\n"
        "Type LoadDir\n bx As Double\n by As Double\n bz As Double\n tx As Double\n ty As Double\n tz As Double\n"
        " u As Double\n curve As Long\n surface As Long\nEnd Type\n"
        "Dim m(11) As Double, fl(3) As Single, pv(38) As Single, lv As LoadVals, ld As LoadDir\n"
        "m(0) = 200e9: m(2) = 0.3: m(9) = 7850: r = zub_MatlCreateIsotropic(1, \"steel\", 0, 1, m(0))\n"
        "pv(0) = 0.01: r = zub_PropCreate(1, \"plate\", 17, 1, 0, 1, fl(0), pv(0))\n"
        "r = zub_PropCreate(2, \"beam\", 5, 1, 0, 1, fl(0), pv(0))\n"
        "Print zub_MAttrSurf(1, 2); \" \"; zub_MAttrSurf(9, 1); \" \"; zub_MAttrSurf(1, 1); \" \"; zub_MAttrSurf(1, 1)\n"
        "Print zub_MSizeCurve(1, 1, 0, 1, 0, 1); \" \"; zub_MSizeCurve(99, 1, 0.1, 1, 0, 1); \" \"; zub_MSizeSurf(1, 0.1, 1); \" \"; "
        "zub_MSizeCurve(1, 1, 0.5, 1, 0, 0)\n"
        "r = zub_ListAdd(1, 1): Print zub_MeshSurface(1, 1); \" \"; zub_InfoNumber(7); \" \"; zub_InfoNumber(8)\n"
        "r = zub_ListAdd(2, 4): r = zub_BCCreateSet(1, \"edge\"): Print zub_BCCurve(2, 1); \" \";\n"
        "lv.value = 1000: r = zub_LoadCreateSet(1, \"pressure\"): Print zub_LoadSurface(42, 1, 0, lv, 0, ld)\n");
    // Messages of the calls may be printed before the script's own lines, so the results are
    // counted from the end. Without this check the index arithmetic below could go under zero.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 4], "0 0 -1 -1");
    // The surface size 0.1 also sizes its curves. The last call, whose final argument 0 does not
    // allow replacing, is therefore refused for curve 1.
    EXPECT_EQ(lines[lines.size() - 3], "0 0 -1 0");
    // Edges of length 1 at size 0.1 have 10 divisions, which gives 11 x 11 = 121 nodes and 10 x 10
    // = 100 elements.
    EXPECT_EQ(lines[lines.size() - 2], "-1 121 100");
    EXPECT_EQ(lines[lines.size() - 1], "-1 -1");
    PropertyRecord p;
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 1, &p));
    EXPECT_EQ(p.refCount[0], 1);    // the surface's attribute, set twice
    EXPECT_EQ(p.refCount[1], 100);  // the elements
    ExpectRecountAgrees();

    // The deck of the plate, read by meshio and solved by CalculiX: clamped at x = 0, pressure 1000.
    const std::string deck = dir + "/plate.bdf";
    // The deck has to be written before both checks below, which read it from the test folder.
    ASSERT_TRUE(Nas_WriteDeckFile(deck.c_str(), 1, 0, 0, 0, 0));
    // The pressure goes out on every element: its expansion finds the surface's element faces.
    std::ifstream written(deck);
    // Collects the element IDs, which stand in the third eight-column field of a PLOAD4 card, from
    // offset 16. As a set it counts different elements, so two cards for one element cannot make
    // up for an element with none.
    std::set<std::string> pressed;
    for (std::string line; std::getline(written, line);)
        if (line.rfind("PLOAD4", 0) == 0) pressed.insert(line.substr(16, 8));
    EXPECT_EQ(pressed.size(), 100u);
    // E, nu, thickness and pressure are passed on the command line and repeat the values in the
    // script above; changing one there means changing it here. The standard error is joined to the
    // output, so a failure shows the reason.
    const std::string cmd = "/usr/bin/python3 '" TARKO_SOURCE_DIR "/tests/automation/plate_ccx.py' '" + deck + "' '" +
                            dir + "' 200e9 0.3 0.01 1000 1 2>&1";
    std::string out;
    FILE* judge = popen(cmd.c_str(), "r");
    ASSERT_NE(judge, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, judge)) out += buf;
    // The output is read to its end before this call, so the child is never cut off while writing.
    // A status of 0 means that the judging script itself accepted the solution.
    EXPECT_EQ(pclose(judge), 0) << out;
    EXPECT_NE(out.find("quads 100 nodes 121"), std::string::npos) << out;
}

// A total force and heat flux given by script on two surfaces of areas 1 and 3 is the total over
// both, as the load dialog stores it (each surface used to take the whole total); a load per area
// stays as given on each.
TEST_F(ModelFunctions, TotalsOverSeveralSurfacesShareByArea)
{
    // Each row is a rectangle given by two opposite corners: 1 x 1 with area 1, and 3 x 1 with
    // area 3.
    const double corners[][4] = {{0, 0, 1, 1}, {1, 0, 4, 1}};
    // ID of the first line of the current rectangle. The lines of the first are 1 to 4 and those
    // of the second 5 to 8.
    int32_t curve = 1;
    for (const auto& c : corners) {
        // Both rectangles create all four of their edges, so the side at x = 1 exists twice, as
        // one line for each surface.
        ASSERT_TRUE(Ent_CreateLine(c[0], c[1], 0, c[2], c[1], 0, false));
        ASSERT_TRUE(Ent_CreateLine(c[2], c[1], 0, c[2], c[3], 0, false));
        ASSERT_TRUE(Ent_CreateLine(c[2], c[3], 0, c[0], c[3], 0, false));
        ASSERT_TRUE(Ent_CreateLine(c[0], c[3], 0, c[0], c[1], 0, false));
        int32_t curves[6] = {curve, curve + 1, curve + 2, curve + 3, 0, 0};
        uint8_t reversed[6] = {};
        SurfaceRecord surface;
        Surf_InitFromCurves(&surface, 0, curves, reversed);
        // The surface ID follows from the line ID by whole division: 1 / 4 + 1 = 1 and 5 / 4 + 1 =
        // 2.
        ASSERT_TRUE(Surf_Store(curve / 4 + 1, &surface, 0, false));
        curve += 4;
    }
    // Three calls on the list of both surfaces: a total force of -100 in z, a total heat flux of 8
    // and a pressure of 5. The z entry is set back to 0 before the flux so that the force does not
    // stay in the shared variable.
    const std::vector<std::string> lines = Run(
        "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n phase As Single\n"
        " phasefn As Long\nEnd Type\n"
        "Type LoadDir\n bx As Double\n by As Double\n bz As Double\n tx As Double\n ty As Double\n tz As Double\n"
        " u As Double\n curve As Long\n surface As Long\nEnd Type\n"
        "Dim lv As LoadVals, ld As LoadDir\n"
        "r = zub_ListAdd(1, 1): r = zub_ListAdd(1, 2): r = zub_LoadCreateSet(1, \"totals\")\n"
        "lv.z = -100: Print zub_LoadSurface(1, 1, 0, lv, 0, ld); \" \";\n"
        "lv.z = 0: lv.value = 8: Print zub_LoadSurface(10, 1, 0, lv, 0, ld); \" \";\n"
        "lv.value = 5: Print zub_LoadSurface(42, 1, 0, lv, 0, ld)\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "-1 -1 -1");
    std::map<int32_t, double> force, flux, pressure;
    // Three calls on two surfaces store six loads. They are sorted by kind and then by surface, so
    // the checks do not depend on which surface was stored first.
    for (int32_t id = 1; id <= 6; ++id) {
        GeometryLoadRecord g;
        ASSERT_TRUE(Get(DBT_GEOM_LOAD, 1, id, &g)) << id;
        // A force keeps its z component in value 2, while flux and pressure have their single
        // amount in value 0.
        if (g.load.kind == LOAD_SURFACE_FORCE) force[g.load.entity] = g.load.value[2];
        else if (g.load.kind == LOAD_SURFACE_HEAT_FLUX) flux[g.load.entity] = g.load.value[0];
        else pressure[g.load.entity] = g.load.value[0];
    }
    // The areas 1 and 3 add up to 4, so the first surface takes a quarter and the second three
    // quarters: -25 and -75 of the force, 2 and 6 of the flux.
    EXPECT_NEAR(force[1], -25, 1e-9);
    EXPECT_NEAR(force[2], -75, 1e-9);
    EXPECT_NEAR(flux[1], 2, 1e-9);
    EXPECT_NEAR(flux[2], 6, 1e-9);
    EXPECT_EQ(pressure[1], 5);
    EXPECT_EQ(pressure[2], 5);
}

TEST_F(ModelFunctions, VariablesVectorsAndCoincidentNodes)
{
    // The seven entries of v are a base point (0 to 2), a direction (3 to 5) and a length (6),
    // except on entry to zub_VecLocate, where 3 to 5 hold the second point. Setting v(6) to 7
    // before the collinear call shows that the length is written even when no direction can be
    // found.
    const std::vector<std::string> lines = Run(
        "Dim v(6) As Double, p1(2) As Double, p2(2) As Double, p3(2) As Double, g As Double, e As String, n As String\n"
        "v(0) = 1: v(3) = 4: v(4) = 4: r = zub_VecLocate(v(0)): Print r; \" \"; v(3); \" \"; v(4); \" \"; v(6)\n"
        "p2(0) = 1: p3(1) = 1: Print zub_VecNormal(p1(0), p2(0), p3(0), -5, v(0)); \" \"; v(5); \" \"; v(6)\n"
        "p3(0) = 2: p3(1) = 0: v(6) = 7: Print zub_VecNormal(p1(0), p2(0), p3(0), 2, v(0)); \" \"; v(6)\n"
        "p3(0) = -1: Print zub_VecBisect(p1(0), p2(0), p3(0), 2, v(0))\n"
        "Print zub_VecAxis(p1(0), 0, 5, 0, 3, v(0)); \" \"; v(5); \" \"; v(6)\n"
        "n = \"my var\": Print zub_VarCreate(n, 2.5, \"\"); \" [\"; n; \"] \"; zub_VarCreate(\"9abc\", 1, \"\")\n"
        "r = zub_VarGet(\"myvar\", g, e): Print r; \" \"; g; \" \"; e; \" \"; zub_VarGet(\"MYVAR\", g, e)\n"
        "Print zub_VarCreate(\"myvarX\", 3, \"a+1\"); \" \"; zub_VarGet(\"myvar\", g, e); \" \"; zub_VarGet(\"myvarX\", g, e); \" \"; e\n"
        "For k = 1 To 3: r = zub_NodeCreate(k, 0, 1, 0, 0, 0, 0, 0): r = zub_ListAdd(1, k): Next\n"
        "r = zub_NodeCreate(4, 0, 1, 0, 0, 1, 0, 0): r = zub_ListAdd(1, 4)\n"
        "Print zub_ChkCoincNodes(1, 0, -1); \" \"; zub_InfoNumber(7); \" \"; zub_ChkCoincNodes(5, 0, 0)\n");
    // Guards the fixed indices 0 to 9. The last line is taken with back(), since the node merge
    // may print lines of its own before it.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "-1 .6 .8 5");
    EXPECT_EQ(lines[1], "-1 1 1");
    EXPECT_EQ(lines[2], "-1 2");  // collinear points: a zero direction, and still done
    // The points lie on opposite sides of the first one, so the two directions cancel and no
    // bisector exists. The call then prints its message, a second line says it was refused, and
    // the answer is 0.
    EXPECT_EQ(lines[3], "Vectors/Locations are Colinear.");
    EXPECT_EQ(lines[4], "zub_VecBisect refused the call.");
    EXPECT_EQ(lines[5], "0");
    // Axis 5 is Z, and the argument 0 after it turns the direction round, hence -1 with the length
    // 3 unchanged.
    EXPECT_EQ(lines[6], "-1 -1 3");
    EXPECT_EQ(lines[7], "-1 [my var] 0");  // the script's text stays as it was
    // The name "my var" is stored without its space, so it is found as "myvar". With an empty
    // equation the value is kept as its text, which gives the second 2.5. The final 0 is the
    // lookup in capitals.
    EXPECT_EQ(lines[8], "-1 2.5 2.5 0");
    // Once "myvarX" has been created, "myvar" is not found any more and answers 0, while the new
    // name answers -1 with its equation.
    EXPECT_EQ(lines[9], "-1 0 -1 a+1");
    // Nodes 1 to 3 share the origin and become one, which leaves 2 of the 4 nodes.
    EXPECT_EQ(lines.back(), "-1 2 -1");  // an empty list is checked too
    ExpectRecountAgrees();
}

// The examples of the vector, variable and coincidence functions, a row each: the script's lines
// and what they print.
TEST_F(ModelFunctions, VectorVariableAndCoincidenceExamples)
{
    // Put in front of every row. The points (0, 0, 0), (1, 0, 0) and (0, 1, 0) give a normal along
    // +Z, and a row that needs other points changes them itself.
    const std::string dims =
        "Dim v(6) As Double, p1(2) As Double, p2(2) As Double, p3(2) As Double, g As Double, e As String\n"
        "p2(0) = 1: p3(1) = 1\n";
    struct Row {
        const char* what;
        const char* script;
        std::vector<std::string> printed;
    };
    // The rows share one model but each is a new script, so its variables begin again. The merge
    // row therefore counts the nodes removed and not the nodes left. Of its three nodes the first
    // two coincide, and the third, 0.001 away, is far outside the tolerance of 1e-8 and stays.
    const Row rows[] = {
        {"VecLocate from (1, 0, 0) to (4, 4, 0)",
         "v(0) = 1: v(3) = 4: v(4) = 4: r = zub_VecLocate(v(0)): Print r; \" \"; v(3); \" \"; v(4); \" \"; v(6)\n",
         {"-1 .6 .8 5"}},
        {"VecNormal of length 0 stores 1", "Print zub_VecNormal(p1(0), p2(0), p3(0), 0, v(0)); \" \"; v(5); \" \"; v(6)\n",
         {"-1 1 1"}},
        {"VecNormal of length -5 stores 1", "Print zub_VecNormal(p1(0), p2(0), p3(0), -5, v(0)); \" \"; v(6)\n",
         {"-1 1"}},
        {"VecNormal of length 2 stores 2", "Print zub_VecNormal(p1(0), p2(0), p3(0), 2, v(0)); \" \"; v(6)\n", {"-1 2"}},
        {"VecNormal of points on one line: a zero direction",
         "p3(0) = 2: p3(1) = 0: Print zub_VecNormal(p1(0), p2(0), p3(0), 3, v(0)); \" \"; Abs(v(3)) + Abs(v(4)) + "
         "Abs(v(5)); \" \"; v(6)\n",
         {"-1 0 3"}},
        {"VecBisect of opposite directions", "p3(0) = -1: p3(1) = 0: Print zub_VecBisect(p1(0), p2(0), p3(0), 2, v(0))\n",
         {"Vectors/Locations are Colinear.", "zub_VecBisect refused the call.", "0"}},
        {"VecAxis 5 is Z", "Print zub_VecAxis(p1(0), 0, 5, 1, 3, v(0)); \" \"; v(5); \" \"; v(6)\n", {"-1 1 3"}},
        {"VecAxis positive 0 points the negative way", "Print zub_VecAxis(p1(0), 0, 1, 0, 1, v(0)); \" \"; v(3)\n",
         {"-1 -1"}},
        {"VarCreate of a name that begins with a digit", "Print zub_VarCreate(\"9abc\", 1, \"\")\n", {"0"}},
        {"VarCreate with an empty equation keeps the value as text",
         "r = zub_VarCreate(\"abc\", 2.5, \"\"): r = zub_VarGet(\"abc\", g, e): Print r; \" \"; g; \" \"; e\n",
         {"-1 2.5 2.5"}},
        {"VarGet compares names exactly", "Print zub_VarGet(\"ABC\", g, e)\n", {"0"}},
        {"ChkCoincNodes of an empty list", "Print zub_ChkCoincNodes(7, 0, 0)\n", {"-1"}},
        {"ChkCoincNodes with other 0 and a negative tolerance (1e-8) merges within the list",
         "r = zub_NodeCreate(11, 0, 1, 0, 0, 5, 5, 0): r = zub_ListAdd(8, 11)\n"
         "r = zub_NodeCreate(12, 0, 1, 0, 0, 5, 5, 0): r = zub_ListAdd(8, 12)\n"
         "r = zub_NodeCreate(13, 0, 1, 0, 0, 5, 5.001, 0): r = zub_ListAdd(8, 13)\n"
         "n = zub_InfoNumber(7): Print zub_ChkCoincNodes(8, 0, -1); \" \"; n - zub_InfoNumber(7)\n",
         {"-1 1"}},
    };
    for (const Row& row : rows) {
        // The printed lines are compared from the end. If a script prints fewer lines than
        // expected nothing is cut, and the comparison fails with all it did print.
        std::vector<std::string> lines = Run(dims + row.script);
        // what the merge itself reports comes before the script's own line
        if (lines.size() > row.printed.size()) lines.erase(lines.begin(), lines.end() - (long)row.printed.size());
        EXPECT_EQ(lines, row.printed) << row.what;
    }
    ExpectRecountAgrees();
}

// The program itself, headless, on a script (-P) with TMPDIR in the test folder (where the printer's
// pages go): its exit status and what it printed.
int ZubModelRunProgram(const std::string& dir, const std::string& script, std::string* out)
{
    // The command changes to the test folder first, so a bare script name such as p.bas is found
    // there and empty.mod is opened there. The two environment settings hold for this one command
    // only.
    const std::string cmd = "cd '" + dir + "' && TMPDIR='" + dir +
                            "' TARKO_HEADLESS=1 '" TARKO_BINARY_DIR "/tarko' empty.mod -P '" + script + "' 2>&1";
    // The output is appended to the caller's string, so a caller that runs the program twice has
    // to clear the string in between.
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) *out += buf;
    // pclose answers a wait status, not the exit code, so the code is taken out of it. A program
    // ended by a signal gives -1, which can be told apart from every exit code.
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The example plate script through the program: exit status 0 and the plate's counts.
TEST_F(ModelFunctions, PlateExampleRunsInTheProgram)
{
    std::string out;
    // The script is named by its full path, because the command runs from the test folder.
    EXPECT_EQ(ZubModelRunProgram(dir, TARKO_SOURCE_DIR "/examples/scripts/plate.bas", &out), 0) << out;
    EXPECT_NE(out.find("plate: 121 nodes, 100 elements, area 1\n"), std::string::npos) << out;
}

// The active view printed once: a page file; a page that cannot be written answers 0.
TEST_F(ModelFunctions, CurrentViewPrintsAPage)
{
    // The stream is a temporary and closes at the end of the statement, so the script is
    // completely on disk before the program starts.
    std::ofstream(dir + "/p.bas") << "Print \"print: \"; zub_PrinCurrentView()\n";
    std::string out;
    EXPECT_EQ(ZubModelRunProgram(dir, "p.bas", &out), 0) << out;
    EXPECT_NE(out.find("print: -1\n"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/TARKO_PRINT-001.png"));
    // The page of the first run must go first, because a directory cannot be created under the
    // name of an existing file. With the directory in place, opening the page for writing fails
    // whatever rights the user has.
    std::filesystem::remove(dir + "/TARKO_PRINT-001.png");
    std::filesystem::create_directory(dir + "/TARKO_PRINT-001.png");  // the page cannot be written
    // Otherwise the "print: -1" of the first run would still stand in front of the new output.
    out.clear();
    EXPECT_EQ(ZubModelRunProgram(dir, "p.bas", &out), 2) << out;  // a headless run that printed an error
    EXPECT_NE(out.find("print: 0\n"), std::string::npos) << out;
}

// The members of a group's node category after evaluation.
std::vector<int32_t> GroupNodes(int32_t group)
{
    std::vector<int32_t> out;
    GroupRecord g{};
    int32_t at = group;
    // A group that cannot be read and a group without a node list both give an empty result.
    if (!Db_Read(at, &g) || g.listSet[7] == 0) return out;
    // Starts from -1 so that the first member is found, then goes on from each member to the next.
    // The members come in ascending order, as the expected vectors are written.
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, g.listSet[7], -1); id >= 1 && id <= 99999999;
         id = IdList_Next(DBT_GROUP_LIST, g.listSet[7], id))
        out.push_back(id);
    return out;
}

// Rule and list sets that no group names.
int32_t UnownedSets()
{
    // Holds both kinds in one vector: rule set 4 as 4 and list set 4 as -4. The zeros of unused
    // slots do no harm, since the search below starts at set 1.
    std::vector<int32_t> named;
    for (int32_t id = Db_NextId(0, DBT_GROUP, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id >= 1 && id <= 99999999;
         id = Db_NextId(0, DBT_GROUP, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        GroupRecord g{};
        int32_t at = id;
        Db_Read(at, &g);
        for (int32_t r : g.ruleSet) named.push_back(r);
        for (int32_t l : g.listSet) named.push_back(-l);
    }
    int32_t unowned = 0;
    // One pass looks at the rule sets and one at the list sets, with the sign that was used when
    // the names were collected.
    for (int32_t sign : {1, -1}) {
        const int32_t type = sign > 0 ? DBT_GROUP_RULE : DBT_GROUP_LIST;
        // Steps from set to set and not from record to record, so a set counts once however many
        // entries it has.
        for (int32_t s = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 1); s >= 1 && s <= 99999999;
             s = Db_NextSet(0, type, DB_SEEK_NEXT, s))
            if (std::find(named.begin(), named.end(), sign * s) == named.end()) ++unowned;
    }
    return unowned;
}

TEST_F(ModelFunctions, FunctionsAndGroupAlgebra)
{
    // Lists 1 and 2 hold the nodes 1 to 4 and 3 to 6 and become the groups 1 and 2. Groups 3 to 8
    // are made from them by one operation each, and the call that names group 99 is refused. At
    // the end group 4 is created again, which replaces the result of the "or", and group 2 is
    // copied onto itself.
    std::vector<std::string> lines = Run(
        "Print zub_FuncCreate(1, \"table\", 11); \" \"; zub_FuncCreate(1, \"table\", 1); \" \"; zub_FuncCreate(1, \"x\", 1); \" \"; "
        "zub_FuncAdd(2, 1, 1); \" \"; zub_FuncAdd(1, 1, 10); \" \"; zub_FuncAdd(1, 3, 30); \" \"; zub_FuncAdd(1, 2, 20)\n"
        "For k = 1 To 6: r = zub_NodeCreate(k, 0, 1, 0, 0, k, 0, 0): Next\n"
        "For k = 1 To 4: r = zub_ListAdd(1, k): Next: For k = 3 To 6: r = zub_ListAdd(2, k): Next\n"
        "Print zub_GrpSelectModel(); \" \"; zub_GrpNewGroup(1, \"a\"); \" \"; zub_GrpEntID(7, 1, 1); \" \"; zub_GrpEntID(13, 1, 1); \" \";\n"
        "Print zub_GrpNewGroup(2, \"b\"); \" \"; zub_GrpEntID(7, 2, 2); \" \"; zub_GrpEvaluate(1, 0); \" \"; zub_GrpEvaluate(9, 0)\n"
        "Print zub_GrpAnd(1, 2, 3, \"and\"); zub_GrpOr(1, 2, 4, \"or\"); zub_GrpExclusiveOr(1, 2, 5, \"xor\"); "
        "zub_GrpNot(1, 6, \"not\"); zub_GrpCondense(2, 7, \"condense\"); zub_GrpCopy(1, 8, \"copy\"); zub_GrpAnd(1, 99, 9, \"x\")\n"
        "Print zub_GrpEntMethod(7, 6, 1, 8); \" \"; zub_GrpEntMethod(7, 41, 1, 8); \" \"; zub_GrpEntMethod(7, 41, 2, 8); \" \"; "
        "zub_GrpRenumber(8, 2); \" \"; zub_GrpRenumber(8, 0)\n"
        "Print zub_GrpNewGroup(4, \"or again\"); \" \"; zub_GrpCopy(2, 2, \"b copy\"); \" \"; zub_GrpActivateGroup(2); \" \"; zub_GrpResetRules()\n");
    const std::vector<std::string> expected = {
        // The second line opens with zub_GrpSelectModel before any group: -1, nothing changed.
        "0 -1 0 0 -1 -1 -1", "-1 -1 -1 0 -1 -1 -1 0", "-1-1-1-1-1-10", "0 -1 -1 0 -1", "-1 -1 -1 -1",
    };
    // Evaluating a group prints a progress line. These are dropped so that the answers can be
    // compared as a whole.
    std::erase_if(lines, [](const std::string& l) { return l.rfind("Evaluating Group", 0) == 0; });
    EXPECT_EQ(lines, expected);
    FunctionPointRecord fp;
    // The points were added with x = 1, 3 and 2, yet record 2 has x = 2 and record 3 has y = 30:
    // the table is kept in order of x and a late point is put in between.
    ASSERT_TRUE(Get(DBT_FUNCTION_POINT, 1, 2, &fp));
    EXPECT_EQ(fp.x, 2);
    ASSERT_TRUE(Get(DBT_FUNCTION_POINT, 1, 3, &fp));
    EXPECT_EQ(fp.y, 30);
    // Group algebra over nodes {1..4} and {3..6} of the model's six nodes.
    const struct {
        int32_t group;
        std::vector<int32_t> nodes;
    } cases[] = {
        {3, {3, 4}}, {4, {}}, {5, {1, 2, 5, 6}}, {6, {5, 6}}, {7, {3, 4, 5, 6}}, {8, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        uint8_t evaluated = 0;
        // Evaluated again before reading, so the members come from the rules as the script left
        // them.
        Grp_Evaluate(c.group, 1, &evaluated);
        EXPECT_EQ(GroupNodes(c.group), c.nodes) << "group " << c.group;
    }
    // Replacing group 4, copying group 2 onto itself and the refused calls must not leave a rule
    // or list set behind that no group names.
    EXPECT_EQ(UnownedSets(), 0);
    ExpectRecountAgrees();
}

// A 3 x 3 x 3 block of bricks peeled once: 26 outer elements and a core of one; the groups per
// element type and per property.
TEST_F(ModelFunctions, GeneratedGroupsAndPeel)
{
    // The block's nodes are numbered 100 + 16k + 4j + i, so a step in i adds 1, in j adds 4 and in
    // k adds 16. A brick with first node b has the lower corners b, b + 1, b + 5, b + 4 and the
    // same plus 16 above. The node slots 7 to 10 are cleared before plate 28 is built in the same
    // array. Property 77 in list 3 does not exist.
    Run(std::string(kCube) +
        "For k = 0 To 3: For j = 0 To 3: For i = 0 To 3\n"
        "  r = zub_NodeCreate(100 + 16 * k + 4 * j + i, 0, 1, 0, 0, i, j, k)\n"
        "Next: Next: Next\n"
        "d(0) = 25: d(1) = 2: d(2) = 8: e = 0\n"
        "For k = 0 To 2: For j = 0 To 2: For i = 0 To 2\n"
        "  b = 100 + 16 * k + 4 * j + i\n"
        "  d(3) = b: d(4) = b + 1: d(5) = b + 5: d(6) = b + 4\n"
        "  d(7) = b + 16: d(8) = b + 17: d(9) = b + 21: d(10) = b + 20\n"
        "  e = e + 1: r = zub_ElemCreate(e, d(0)): r = zub_ListAdd(1, e)\n"
        "Next: Next: Next\n"
        "d(0) = 17: d(1) = 1: d(2) = 4: d(3) = 1: d(4) = 2: d(5) = 3: d(6) = 4: For k = 7 To 10: d(k) = 0: Next\n"
        "r = zub_ElemCreate(28, d(0)): r = zub_ListAdd(2, 1): r = zub_ListAdd(2, 28): r = zub_ListAdd(2, 2)\n"
        "r = zub_ListAdd(3, 1): r = zub_ListAdd(3, 2): r = zub_ListAdd(3, 77)\n"
        "Print zub_GrpPeel(1, 1, 1, 1)\n"
        "Print zub_GrpGenerateElemType(2); \" \"; zub_GrpGenerateProperty(3)\n");
    // Groups get their numbers in the order of the three calls. The listed elements only name the
    // types: list 2 holds two bricks and a plate, and the brick group still has all 27 bricks.
    const struct {
        int32_t group;
        const char* title;
        size_t elements;
    } cases[] = {
        {1, "Peel 1 Elements", 26}, {2, "Peel Core Elements", 1}, {3, "SOLID Elements", 27},
        {4, "PLATE Elements", 1},   {5, "Property 1 - plate", 1}, {6, "Property 2 - solid", 27},
    };
    for (const auto& c : cases) {
        GroupRecord g{};
        ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, c.group, &g)) << c.group;
        EXPECT_EQ(std::string(g.title), c.title);
        uint8_t evaluated = 0;
        ASSERT_TRUE(Grp_Evaluate(c.group, 1, &evaluated));
        // Read again after the evaluation, which can store a new member list in the record; the
        // copy from before would not name it.
        ASSERT_TRUE(Get(DBT_GROUP, SET_MAIN, c.group, &g));
        size_t n = 0;
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, g.listSet[8], -1); g.listSet[8] != 0 && id >= 1 && id <= 99999999;
             id = IdList_Next(DBT_GROUP_LIST, g.listSet[8], id))
            ++n;
        EXPECT_EQ(n, c.elements) << c.title;
    }
    // Six groups and no seventh: the listed property 77 produced none.
    EXPECT_FALSE(Db_RecordExists(DBT_GROUP, SET_MAIN, 7));
    EXPECT_EQ(UnownedSets(), 0);
}

// A general beam section computed from a 2 x 1 rectangle: area, both moments of inertia and the
// torsion constant of the rectangle table (0.229 b h^3 for b / h = 2); the material counts the beam.
TEST_F(ModelFunctions, BeamSectionFromARectangle)
{
    // The four lines bound a rectangle 2 wide and 1 high, from which the section is computed. They
    // get the IDs 1 to 4, used just below.
    ASSERT_TRUE(Ent_CreateLine(0, 0, 0, 2, 0, 0, false));
    ASSERT_TRUE(Ent_CreateLine(2, 0, 0, 2, 1, 0, false));
    ASSERT_TRUE(Ent_CreateLine(2, 1, 0, 0, 1, 0, false));
    ASSERT_TRUE(Ent_CreateLine(0, 1, 0, 0, 0, 0, false));
    int32_t curves[6] = {1, 2, 3, 4, 0, 0};
    uint8_t reversed[6] = {};
    SurfaceRecord surface;
    Surf_InitFromCurves(&surface, 0, curves, reversed);
    ASSERT_TRUE(Surf_Store(1, &surface, 0, false));
    // The second call names surface 99, which does not exist, so it must answer 0 and leave no
    // property 2. The values s1(0) = 0.5 and x(0) = 7 are set to be found again in the stored
    // property.
    std::vector<std::string> lines =
        Run("Dim m(11) As Double, o(5) As Double, s1(1) As Double, s2(1) As Double, s3(1) As Double, s4(1) As Double\n"
            "Dim x(1) As Double\n"
            "m(0) = 200e9: m(2) = 0.3: r = zub_MatlCreateIsotropic(1, \"steel\", 0, 1, m(0))\n"
            "o(0) = 1: o(1) = 0.5: o(4) = 1: s1(0) = 0.5: s1(1) = 1: x(0) = 7\n"
            "Print zub_PropBeamXSection(1, \"rect\", 1, 0, 1, 1, o(0), s1(0), s2(0), s3(0), s4(0), x(0)); \" \";\n"
            "Print zub_PropBeamXSection(2, \"none\", 1, 0, 1, 99, o(0), s1(0), s2(0), s3(0), s4(0), x(0))\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "-1 0");
    PropertyRecord p;
    ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, 1, &p));
    EXPECT_EQ(p.propType, 5);
    EXPECT_EQ(p.optionB, 15);
    EXPECT_NEAR(p.value[0], 2.0, 1e-6);
    // Sorted by size, so the check holds whichever of the two axes the section's orientation makes
    // the first. The expected values come from b h^3 / 12: 2 * 1 / 12 about one axis and 1 * 8 /
    // 12 about the other.
    const double lo = std::min(p.value[1], p.value[2]), hi = std::max(p.value[1], p.value[2]);
    EXPECT_NEAR(lo, 2.0 / 12, 1e-4);
    EXPECT_NEAR(hi, 8.0 / 12, 1e-4);
    // For h = 1 and b = 2 the table value is 0.229 * 2 = 0.458. The computed constant may differ
    // from it by two percent.
    EXPECT_NEAR(p.value[4], 0.229 * 2, 0.02 * 0.458);
    // The first stress point's first coordinate, as given in s1(0).
    EXPECT_EQ(p.value[8], 0.5);
    // The first entry of x, which follows further back among the values.
    EXPECT_EQ(p.value[52], 7);
    EXPECT_GE(p.value[54], 1);  // the outline set
    EXPECT_FALSE(Db_RecordExists(DBT_PROPERTY, SET_MAIN, 2));
    MaterialRecord m;
    ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, 1, &m));
    // One reference, from property 1; the refused second call must not have counted the material.
    EXPECT_EQ(m.refCount, 1);
    ExpectRecountAgrees();
}

// Members on the free edges of a 2 x 1 plate strip (six edges, three of them touching the listed
// nodes) and on the free faces of one brick (six quadrilaterals).
TEST_F(ModelFunctions, EdgeAndFaceMembers)
{
    // Plates 1 and 2 share the edge between nodes 2 and 3, which is therefore not free. Of the six
    // free edges, 2-10, 10-11 and 11-3 touch the listed nodes 10 and 11, and each gets a rod.
    // Property 99 does not exist and is refused.
    const std::vector<std::string> lines = Run(
        std::string(kCube) +
        "r = zub_NodeCreate(10, 0, 1, 0, 0, 2, 0, 0): r = zub_NodeCreate(11, 0, 1, 0, 0, 2, 1, 0)\n"
        "d(0) = 17: d(1) = 1: d(2) = 4: d(3) = 1: d(4) = 2: d(5) = 3: d(6) = 4: r = zub_ElemCreate(1, d(0))\n"
        "d(3) = 2: d(4) = 10: d(5) = 11: d(6) = 3: r = zub_ElemCreate(2, d(0))\n"
        "d(0) = 25: d(1) = 2: d(2) = 8: For k = 0 To 7: d(3 + k) = k + 1: Next: r = zub_ElemCreate(3, d(0))\n"
        "Dim o(5) As Double: pv(0) = 1: r = zub_PropCreate(3, \"rod\", 1, 1, 0, 1, fl(0), pv(0))\n"
        "r = zub_ListAdd(1, 1): r = zub_ListAdd(1, 2): r = zub_ListAdd(2, 10): r = zub_ListAdd(2, 11)\n"
        "Print zub_MeshEdgeMembers(1, 2, 3, o(0)); \" \"; zub_InfoNumber(8); \" \"; zub_MeshEdgeMembers(1, 2, 99, o(0))\n"
        "r = zub_ListAdd(3, 3): For k = 1 To 8: r = zub_ListAdd(4, k): Next\n"
        "Print zub_MeshEdgeMembers(3, 4, 1, o(0)); \" \"; zub_InfoNumber(8)\n");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "-1 6 0");  // three edges touch nodes 10 and 11
    // The brick adds a plate on each of its six faces, from 6 to 12 elements. Plate 1 lies on the
    // brick's lower face, but it is not in the list and does not stop that face from being free.
    EXPECT_EQ(lines.back(), "-1 12");
    ElementRecord e;
    // Elements 1 to 3 were made by the script, so 4 is the first generated member.
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, 4, &e));
    EXPECT_EQ(e.elemType, 1);
    EXPECT_EQ(e.topology, TOPO_LINE2);
    ExpectRecountAgrees();
}

// Curve sizes by count and by size with the four bias kinds, and the attributes of a curve.
TEST_F(ModelFunctions, CurveSizesAndAttributes)
{
    ASSERT_TRUE(Ent_CreateLine(0, 0, 0, 10, 0, 0, false));
    // The second argument of zub_MSizeCurve chooses between an element size (1) and a count (0),
    // and the last one allows an existing size to be replaced. Property 1 is a rod, 2 a beam and 3
    // a plate, to try the attribute calls with one type of each.
    const std::vector<std::string> lines = Run(
        "Dim fl(3) As Single, pv(38) As Single, o(5) As Double, ea(6) As Double, eb(6) As Double\n"
        "Dim ra(5) As Single, rb(5) As Single, m(11) As Double\n"
        "m(0) = 1: r = zub_MatlCreateIsotropic(1, \"m\", 0, 1, m(0))\n"
        "r = zub_PropCreate(1, \"rod\", 1, 1, 0, 1, fl(0), pv(0)): r = zub_PropCreate(2, \"beam\", 5, 1, 0, 1, fl(0), pv(0))\n"
        "r = zub_PropCreate(3, \"plate\", 17, 1, 0, 1, fl(0), pv(0))\n"
        "Print zub_MSizeCurve(1, 1, 3, 1, 0, 0); zub_MSizeCurve(1, 1, 30, 1, 0, 0); zub_MSizeCurve(1, 0, 0, 1, 0, 1); "
        "zub_MSizeCurve(1, 1, -1, 1, 0, 1)\n"
        "o(0) = 1: o(3) = 1: o(4) = 2\n"
        "Print zub_MAttrCurveProp(1, 1, 0, o(0)); zub_MAttrCurveRelease(1, ra(0), rb(0)); zub_MAttrCurveProp(1, 3, 0, o(0)); "
        "zub_MAttrCurveProp(1, 2, 0, o(0))\n"
        "ea(3) = 1: ea(6) = 2: eb(5) = 1: eb(6) = 3: ra(5) = 1.9: rb(0) = 1\n"
        "Print zub_MAttrCurveOffset(1, 0, ea(0), eb(0)); zub_MAttrCurveRelease(1, ra(0), rb(0))\n");
    ASSERT_GE(lines.size(), 3u);
    // Sizes: set; refused without replace; a count below 1 and a size below 0 refused.
    EXPECT_EQ(lines.front().substr(0, 5), "-1000");
    // Attributes: a rod; no releases on a rod (message); a plate is no line type (message); a beam.
    EXPECT_EQ(lines[lines.size() - 2], "-100-1");
    EXPECT_EQ(lines.back(), "-1-1");
    CurveRecord c;
    ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, 1, &c));
    // The calls with the rod and the plate came before; the beam was the last property accepted.
    EXPECT_EQ(c.meshProperty, 2);
    // The orientation is given as a base point and a vector, and their sum is stored: (1, 0, 0) +
    // (1, 2, 0) = (2, 2, 0).
    EXPECT_EQ(std::vector<double>(c.meshOrient, c.meshOrient + 3), (std::vector<double>{2, 2, 0}));
    // The offsets are stored as direction times length: (1, 0, 0) times 2 for end A, and (0, 0, 1)
    // times 3 for end B.
    EXPECT_EQ(std::vector<double>(c.meshOffsetA, c.meshOffsetA + 3), (std::vector<double>{2, 0, 0}));
    EXPECT_EQ(std::vector<double>(c.meshOffsetB, c.meshOffsetB + 3), (std::vector<double>{0, 0, 3}));
    // The script gave 1.9, which is cut to the whole number 1.
    EXPECT_EQ(c.releaseA[5], 1);
    EXPECT_EQ(c.releaseB[0], 1);
    // Bias kinds: the stored factor and the centre bit; by size the count follows the length.
    const struct {
        int32_t bysize;
        double value;
        int32_t kind;
        int32_t count;
        float bias;
        bool centre;
    } cases[] = {
        {1, 3, 0, 3, 2.0f, false},
        {1, 30, 1, 1, 0.5f, false},
        {1, 1e-6, 2, 65535, 2.0f, true},
        {0, 7.9, 3, 7, 0.5f, true},
    };
    for (const auto& k : cases) {
        char script[200];
        // The last argument must be 1, since the curve already has a size from the script above
        // and from the case before.
        std::snprintf(script, sizeof script, "Print zub_MSizeCurve(1, %d, %g, 2, %d, 1)\n", k.bysize, k.value, k.kind);
        EXPECT_EQ(Run(script).back(), "-1");
        ASSERT_TRUE(Get(DBT_CURVE, SET_MAIN, 1, &c));
        // One number holds both facts: the count in the low 16 bits and the centre flag in a high
        // bit, so each is masked out on its own.
        EXPECT_EQ(c.meshDivisions & 0xFFFF, k.count) << k.kind;
        EXPECT_EQ((c.meshDivisions & 0x10000000) != 0, k.centre) << k.kind;
        EXPECT_FLOAT_EQ(c.meshBias, k.bias) << k.kind;
    }
    ExpectRecountAgrees();
}

// Tangent of a line, normal of a flat surface at a point, and the view direction without a view.
TEST_F(ModelFunctions, VectorsFromGeometry)
{
    // The first line runs along +Y from the origin to (0, 4, 0); the script asks for its tangent.
    ASSERT_TRUE(Ent_CreateLine(0, 0, 0, 0, 4, 0, false));
    ASSERT_TRUE(Ent_CreateLine(0, 4, 0, 3, 4, 0, false));
    ASSERT_TRUE(Ent_CreateLine(3, 4, 0, 3, 0, 0, false));
    ASSERT_TRUE(Ent_CreateLine(3, 0, 0, 0, 0, 0, false));
    int32_t curves[6] = {1, 2, 3, 4, 0, 0};
    uint8_t reversed[6] = {};
    SurfaceRecord surface;
    Surf_InitFromCurves(&surface, 0, curves, reversed);
    ASSERT_TRUE(Surf_Store(1, &surface, 0, false));
    const std::vector<std::string> lines = Run(
        "Dim v(6) As Double, p(2) As Double\n"
        "p(0) = 0.5: p(1) = 1: r = zub_VecTangent(1, p(0), 0, 0, v(0)): Print r; \" \"; v(4); \" \"; v(6)\n"
        "Print zub_VecTangent(99, p(0), 1, 0, v(0)); \" \"; zub_VecNormSurf(2, 1, 1, 3, v(0)); \" \"; Abs(v(5)); \" \"; v(6)\n"
        "r = zub_VecNormView(p(0), 0, 2, v(0)): Print r; \" \"; v(5); \" \"; v(0)\n");
    // The tangent is asked for in the negative way, so y is -1, and the length 0 is stored as 1.
    // The surface normal is printed through Abs, because its sign depends on the direction of the
    // boundary. The last number, .5, is the x of the given point, which becomes the base of the
    // vector.
    const std::vector<std::string> expected = {"-1 -1 1", "0 -1 1 3", "-1 -1 .5"};
    EXPECT_EQ(lines, expected);
}

}  // namespace

// The cube's nodes and twelve plot-only triangles (elements 1-12, also in script list 1).
std::string ShellScript(const int32_t (&tri)[12][3])
{
    // Only builds the text; nothing runs here. The caller adds its own lines to the same script,
    // where the arrays declared at the top of the cube's text can still be used.
    std::string text = kCube;
    for (int k = 0; k < 12; k++)
        text += "d(0) = 32: d(1) = 0: d(2) = 2: d(3) = " + std::to_string(tri[k][0]) +
                ": d(4) = " + std::to_string(tri[k][1]) + ": d(5) = " + std::to_string(tri[k][2]) + "\n" +
                "r = zub_ElemCreate(" + std::to_string(k + 1) + ", d(0)): r = zub_ListAdd(1, " + std::to_string(k + 1) +
                ")\n";
    return text;
}

// A closed shell of twelve plot-only triangles around the unit cube, filled with tetrahedra by
// script (the solid property's ten-node tetrahedra): their corners tile the cube's volume.
TEST_F(ModelFunctions, ClosedElementShellIsFilledWithTetrahedra)
{
    // The corners of each triangle are ordered so that it faces outward. {1, 4, 3} on the lower
    // face, for example, has its normal along -Z.
    const int32_t tri[12][3] = {{1, 4, 3}, {1, 3, 2}, {5, 6, 7}, {5, 7, 8}, {1, 2, 6}, {1, 6, 5},
                                {4, 8, 7}, {4, 7, 3}, {1, 5, 8}, {1, 8, 4}, {2, 3, 7}, {2, 7, 6}};
    std::string text = ShellScript(tri);
    text += "Print zub_MeshSolidFromEl(1, 2); \" \"; zub_MeshSolidFromEl(77, 2)\n";
    // Fills the shell in list 1 with property 2; list 77 is empty and answers 0.
    const std::vector<std::string> lines = Run(text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "-1 0");
    double volume = 0;
    int32_t tets = 0;
    // Starts after the twelve triangles. IDs that are not in use and elements that are no
    // tetrahedra are passed over.
    for (int32_t id = 13; id < 10000; id++) {
        ElementRecord e;
        if (!Get(DBT_ELEMENT, SET_MAIN, id, &e) || (e.topology != TOPO_TETRA4 && e.topology != TOPO_TETRA10)) continue;
        tets++;
        NodeRecord n[4];
        // Slot 3 is not a corner in the element's node array, so the fourth corner is read from
        // slot 4.
        const int32_t corner[4] = {0, 1, 2, 4};  // a tetrahedron's corner slots
        for (int k = 0; k < 4; k++) ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[corner[k]], &n[k]));
        const double a[3] = {n[1].x - n[0].x, n[1].y - n[0].y, n[1].z - n[0].z};
        const double b[3] = {n[2].x - n[0].x, n[2].y - n[0].y, n[2].z - n[0].z};
        const double c[3] = {n[3].x - n[0].x, n[3].y - n[0].y, n[3].z - n[0].z};
        // The volume is the triple product of three edges from one corner, divided by 6. Taking
        // the absolute value for each element makes the sum independent of the corner order, so
        // elements of opposite sense cannot cancel.
        volume += std::fabs(a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                            a[2] * (b[0] * c[1] - b[1] * c[0])) /
                  6;
    }
    EXPECT_GT(tets, 0);
    EXPECT_NEAR(volume, 1.0, 1e-9);
}

// The same shell with three triangles turned inward: oriented outward (mode 1) every triangle
// faces out, so the shell's signed volume is +1; into the shell (mode 2) it is -1.
TEST_F(ModelFunctions, ClosedShellNormalsAreOrientedByScript)
{
    // Triangles 1, 4 and 8 have two corners exchanged compared with the outward order. Before the
    // call the signed volume is 1/3: triangle 1 lies in a plane through the origin and adds
    // nothing, while the other two each change from +1/6 to -1/6.
    const int32_t tri[12][3] = {{1, 3, 4}, {1, 3, 2}, {5, 6, 7}, {5, 8, 7}, {1, 2, 6}, {1, 6, 5},
                                {4, 8, 7}, {4, 3, 7}, {1, 5, 8}, {1, 8, 4}, {2, 3, 7}, {2, 7, 6}};
    std::string text = ShellScript(tri) + "Dim v(6) As Double\n";
    // Sums the signed tetrahedra between the origin and each triangle; for a closed shell that
    // faces outward the sum is the enclosed volume. A failed read answers 99, a value the unit
    // cube cannot reach, because an ASSERT cannot be used in a lambda that returns a number.
    auto signedVolume = [&] {
        double volume = 0;
        for (int32_t id = 1; id <= 12; id++) {
            ElementRecord e;
            NodeRecord n[3];
            if (!Get(DBT_ELEMENT, SET_MAIN, id, &e)) return 99.0;
            for (int k = 0; k < 3; k++)
                if (!Get(DBT_NODE, SET_MAIN, e.node[k], &n[k])) return 99.0;
            volume += (n[0].x * (n[1].y * n[2].z - n[1].z * n[2].y) - n[0].y * (n[1].x * n[2].z - n[1].z * n[2].x) +
                       n[0].z * (n[1].x * n[2].y - n[1].y * n[2].x)) /
                      6;
        }
        return volume;
    };
    std::vector<std::string> lines = Run(text + "Print zub_ModElReverse(1, 1, v(0))\n");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "-1");
    // The planes of six triangles pass through the origin and add 0; the six others add 1/6 each
    // when they face out.
    EXPECT_NEAR(signedVolume(), 1.0, 1e-12);
    // The second script starts from the shell the first one turned outward, so all twelve
    // triangles have to be reversed. It declares v and fills list 1 anew, being a program of its
    // own.
    lines =
        Run("Dim v(6) As Double\nFor k = 1 To 12: r = zub_ListAdd(1, k): Next\nPrint zub_ModElReverse(1, 2, v(0))\n");
    EXPECT_NEAR(signedVolume(), -1.0, 1e-12);
}
