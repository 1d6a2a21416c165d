// The ALGOR model reader: the frame written by the ALGOR writer and read into an empty model gives
// the same coordinates and element node sets (dummy nodes come back as nodes, orientation nodes as
// vectors on Yes), the loads of both load cases and the constraint; the scratch load sets are gone
// however the reading ends; a table of hand-written records.
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/analysis_codes.h"
#include "core/db/db_typed.h"
#include "core/db/model_direct.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/records/constraint_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/line_reader.h"
#include "interfaces/algor/algor_reader.h"
#include "platform/win/win_backend.h"
#include "tests/interfaces/algor/algor_fixture.h"

namespace {

class AlgorRead : public AlgorWriteTest {
protected:
    void TearDown() override
    {
        AlgorReader_Reset();
        AlgorWriteTest::TearDown();
    }
    void OpenEmpty()
    {
        ModelDirect_Reset();
        std::remove((dir + "/empty.mod").c_str());
        ASSERT_EQ(BuildModelFromText("", dir + "/empty.mod"), "");
        ModelDirect_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open((dir + "/empty.mod").c_str(), &s));
    }
    std::string WriteText(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Element ID -> its type, topology and sorted node set.
    static std::map<int32_t, std::string> Elements()
    {
        std::map<int32_t, std::string> out;
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            if (!Db_Read(id, &e)) continue;
            std::set<int32_t> nodes;
            for (int32_t n : e.node)
                if (n != 0) nodes.insert(n);
            std::string t = std::to_string(e.elemType) + "/" + std::to_string(e.topology) + ":";
            for (int32_t n : nodes) t += " " + std::to_string(n);
            out[id] = t;
        }
        return out;
    }
};

TEST_F(AlgorRead, FrameWrittenAndReadBack)
{
    const auto before = Elements();
    std::map<int32_t, NodeRecord> nodes;
    for (int32_t id : Db_Ids(DBT_NODE)) Db_Read(id, &nodes[id]);
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, ATYPE_STATIC);
    o.constraintOn = 1;
    o.constraintSet = 1;
    o.otherLoadsOn = 1;
    Algor_SetCaseSets({1, 2});
    const std::string text = File(&o);
    const std::string path = WriteText("frame_algor", text);
    OpenEmpty();
    WinNull_InputKeystroke('Y', 0);  // Yes to the vectors question
    Algor_ReadModelFile(path.c_str());
    const std::string msgs = Messages();
    EXPECT_FALSE(Has(msgs, "Errors have Occurred")) << msgs;
    // Every node of the frame at its place; the dummy nodes 19 and 24 are nodes now; the
    // orientation nodes 26 and 27 were turned into vectors and removed.
    for (auto& [id, n] : nodes) {
        NodeRecord r;
        ASSERT_TRUE(Db_Read(id, &r)) << id;
        EXPECT_NEAR(r.x, n.x, 1e-9) << id;
        EXPECT_NEAR(r.y, n.y, 1e-9) << id;
        EXPECT_NEAR(r.z, n.z, 1e-9) << id;
    }
    EXPECT_TRUE(Db_RecordExists(DBT_NODE, SET_MAIN, 19));
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 26)) << msgs;
    EXPECT_FALSE(Db_RecordExists(DBT_NODE, SET_MAIN, 27)) << msgs;
    EXPECT_EQ(Elements(), before) << msgs;
    ElementRecord beam;
    ASSERT_TRUE(Db_Read(3, &beam));
    EXPECT_EQ(beam.orientNode, 0);
    EXPECT_NEAR(beam.orient[1], 1.0, 1e-9);
    // Load sets: the two load cases and no scratch set left; the forces summed per node as written.
    std::vector<int32_t> sets;
    for (int32_t id : Db_Ids(DBT_LOAD_SET)) sets.push_back(id);
    EXPECT_EQ(sets, (std::vector<int32_t>{1, 2})) << msgs;
    LoadSetRecord ls;
    ASSERT_TRUE(Db_Read(1, &ls));
    EXPECT_STREQ(ls.title, "ALGOR Load Case 1");
    LoadRecord l;
    ASSERT_TRUE(Db_Read(1, &l, 1));
    EXPECT_EQ(l.entity, 3);
    EXPECT_DOUBLE_EQ(l.value[0], 15);
    EXPECT_DOUBLE_EQ(l.value[2], -2.5);
    NodalConstraintRecord c;
    ASSERT_TRUE(Db_Read(1, &c, 1));
    EXPECT_EQ(c.dof[0], 1);
    MaterialRecord m;
    ASSERT_TRUE(Db_Read(1, &m));
    EXPECT_DOUBLE_EQ(m.value[0], 210000);
}

TEST_F(AlgorRead, HandWrittenRecords)
{
    OpenEmpty();
    // Free format: a first node record of 14 fields then 12; a spherical node; a boundary code of
    // 25 reported; a brick whose fourth node repeats the third and eighth the seventh is a wedge;
    // a release field 0011; a nodal mass of weight -386.4 is a mass of 1; multipliers 1, 0, 0, 0
    // with the gravity factors (0, 0, -1) of case A give gravity (0, 0, -386.4).
    const std::string nodes = "1,1,1,1,1,1,1,0,0,0,1,0,0,0\n"
                              "2,0,0,0,0,0,0,1,0,0,1,0\n3,0,0,0,0,0,0,1,1,0,1,0\n4,0,0,0,0,0,0,0,1,0,1,0\n"
                              "5,0,0,0,0,0,0,0,0,1,1,0\n6,0,0,0,0,0,0,1,0,1,1,0\n7,0,0,0,0,0,0,1,1,1,1,0\n"
                              "8,25,0,0,0,0,0,0,1,1,1,0\n9,0,0,0,0,0,0,2,90,30,3,0\n10,0,0,0,0,0,0,2,0,0,1,0\n";
    const std::string brick = "    5    1    1    0\n"
                              "    1   210000.       0.3     386.4        0.   80769.2\n"
                              "        0.        0.        0.        1.\n        0.        0.        0.        0.\n"
                              "        0.        0.        0.        0.\n        0.        0.        0.        0.\n"
                              "       -1.        0.        0.        0.\n"
                              "1,1,2,3,3,5,6,7,7,2,1,0,0,0,0,0,0,0,0\n";
    const std::string file =
        "title\n   10    2    1    0  0 0    0    0    0    0  100    0    0    0    0     386.4\n" + nodes + brick +
        "    2    1    1    0    1    0\n"
        "    1   210000.       0.3        1.        0.      0.      0.      0.      0.\n"
        "    1      100.        0.        0.     1406.        2.        4.   0.   0.\n"
        "        0.        0.        0.        0.\n        0.        0.        0.        0.\n"
        "       -1.        0.        0.        0.\n"
        "1,2,10,4,1,1,0,0,0,0,0011,0,0,0\n"
        "    3    0   -386.4        0.        0.        0.        0.        0. 0\n"
        "    0\n"
        "        1.        0.        0.        0.\n";
    Algor_ReadModelFile(WriteText("hand", file).c_str());
    std::string msgs = Messages();
    EXPECT_TRUE(Has(msgs, "Skipping Master Node 25 from Node 8.")) << msgs;
    NodeRecord n;
    ASSERT_TRUE(Db_Read(9, &n));
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 2.0, 1e-9) << n.x << " " << n.y << " " << n.z;
    NodalConstraintRecord c;
    EXPECT_FALSE(Db_Read(8, &c, 1));  // code 25 fixes nothing
    ElementRecord e;
    ASSERT_TRUE(Db_Read(1, &e)) << msgs;
    EXPECT_EQ(e.topology, TOPO_WEDGE6);
    ASSERT_TRUE(Db_Read(2, &e)) << msgs;
    EXPECT_EQ(e.releaseA[4], 1);
    EXPECT_EQ(e.releaseA[5], 1);
    EXPECT_EQ(e.releaseA[3], 0);
    // The mass element after the two of the groups.
    ASSERT_TRUE(Db_Read(3, &e)) << msgs;
    EXPECT_EQ(e.elemType, ELEM_MASS);
    PropertyRecord p;
    ASSERT_TRUE(Db_Read(e.property, &p));
    EXPECT_DOUBLE_EQ(p.value[7], 1.0);
    LoadSetRecord ls;
    ASSERT_TRUE(Db_Read(1, &ls)) << msgs;
    EXPECT_EQ(ls.accelBodyLoad, 1);
    EXPECT_DOUBLE_EQ(ls.accel[2], -386.4);
    std::vector<int32_t> sets;
    for (int32_t id : Db_Ids(DBT_LOAD_SET)) sets.push_back(id);
    EXPECT_EQ(sets, std::vector<int32_t>{1}) << msgs;

    // An unknown group type stops the reading after the groups before it; no scratch set stays.
    OpenEmpty();
    Msg_Reset();
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
    const std::string stop =
        "title\n   10    2    1    0  0 0    0    0    0    0  100    0    0    0    0     386.4\n" + nodes + brick +
        "   11    1\n";
    Algor_ReadModelFile(WriteText("stop", stop).c_str());
    msgs = Messages();
    EXPECT_TRUE(Has(msgs, "Group 2 contains unsupported Element Type 11.")) << msgs;
    EXPECT_TRUE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 1)) << msgs;
    sets.clear();
    for (int32_t id : Db_Ids(DBT_LOAD_SET)) sets.push_back(id);
    EXPECT_EQ(sets, std::vector<int32_t>{1}) << msgs;
}

// Groups of types 39 and 40 are read past record by record: the beam group after them reads as
// written, and nothing of them enters the model.
TEST_F(AlgorRead, SkippedGroupTypes39And40)
{
    OpenEmpty();
    const std::string nodes = "1,0,0,0,0,0,0,0,0,0,1,0,0,0\n2,0,0,0,0,0,0,1,0,0,1,0\n3,0,0,0,0,0,0,2,0,0,1,0\n";
    const std::string type39 = "   39    2    1    0    1    4\n"
                               "    1    1       1.       1.       1.       1.\nline\nline\n"
                               "    1    0    0    0\nline\nline\nline\n"
                               "1,0,0,0,0,0,0,0,0\n0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
                               "2,0,0,0,0,0,0,0,0\n0,0,0,0,0,0\n0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    const std::string type40 = "   40    1    1\n    1    0       1.       1.       1.       1.\n"
                               "line\nline\nline\nline\n1,0,0,0,0,0,0,0,0,0,0,0,0,0\n";
    const std::string beam = "    2    1    1    0    1    0\n"
                             "    1   210000.       0.3        1.        0.      0.      0.      0.      0.\n"
                             "    1      100.        0.        0.     1406.        2.        4.   0.   0.\n"
                             "        0.        0.        0.        0.\n        0.        0.        0.        0.\n"
                             "       -1.        0.        0.        0.\n"
                             "1,2,3,1,1,1,0,0,0,0,0,0,0,0\n";
    const std::string file =
        "title\n    3    3    1    0  0 0    0    0    0    0  100    0    0    0    0     386.4\n" + nodes + type39 +
        type40 + beam + "    0\n        1.        0.        0.        0.\n";
    Algor_ReadModelFile(WriteText("skips", file).c_str());
    const std::string msgs = Messages();
    EXPECT_TRUE(Has(msgs, "Skipping Element Group 1. Type 39 Elements not Supported.")) << msgs;
    EXPECT_TRUE(Has(msgs, "Skipping Element Group 2. Type 40 Elements not Supported.")) << msgs;
    EXPECT_FALSE(Has(msgs, "unsupported")) << msgs;
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 1) << msgs;
    ElementRecord e;
    ASSERT_TRUE(Db_Read(1, &e)) << msgs;
    EXPECT_EQ(e.elemType, ELEM_BEAM);
    EXPECT_EQ(e.node[0], 2);
    EXPECT_EQ(e.node[1], 3);
}

// A beam group's intermediate load sets: "TN" (the nodes' temperatures) and a "TL" of one mean
// temperature are taken, the latter as the element's temperature of the thermal case (gradients
// beside it named apart); a "TL" whose ends differ and a "DL" are the only sets named as skipped.
// An element given temperatures by two cases, and a reference past the group's sets, are named.
TEST_F(AlgorRead, BeamIntermediateLoadSets)
{
    OpenEmpty();
    std::string nodes;
    for (int k = 1; k <= 5; ++k)  // the first record of 14 fields
        nodes += std::to_string(k) + ",0,0,0,0,0,0," + std::to_string(k) + ",0,0,1,20" + (k == 1 ? ",0,0\n" : "\n");
    const std::string beam = "    2    4    1    0    1    5\n"
                             "    1   210000.       0.3        1.        0.  1.2E-5      0.      0.     20.\n"
                             "    1      100.        0.        0.     1406.        2.        4.   0.   0.\n"
                             "        0.        0.        0.        0.\n        0.        0.        0.        0.\n"
                             "        0.        0.        0.        0.\n"
                             "    1   TN\n"
                             "    2   TL      150.      150.        0.        0.\n"
                             "                  0.        0.        0.        0.\n"
                             "    3   TL       80.       80.        0.        0.\n"
                             "                  0.        5.        0.        0.\n"
                             "    4   TL      100.      120.        0.        0.\n"
                             "                  0.        0.        0.        0.\n"
                             "    5   DL\n          -1.\n"
                             "1,1,2,0,1,1,-1,0,0,0,0,0,0,0\n2,2,3,0,1,1,-3,-2,0,0,0,0,0,0\n"
                             "3,3,4,0,1,1,-3,0,0,0,0,0,0,0\n4,4,5,0,1,1,-4,0,0,-9,0,0,0,0\n";
    const std::string file = "title\n    5    1    1    0  0 0    0    0    0    0  100    0    0    0    0     386.4\n" +
                             nodes + beam + "    0\n        1.        0.        0.        0.\n";
    Algor_ReadModelFile(WriteText("beam_sets", file).c_str());
    const std::string msgs = Messages();
    EXPECT_TRUE(Has(msgs, "Skipping 2 Beam Intermediate Load Sets in Group 1.")) << msgs;
    EXPECT_TRUE(Has(msgs, "Skipping Beam Thermal Gradients for Group 1.")) << msgs;
    // Element 2 takes 80 in case A and 150 in case B, one more than it holds; element 4 names a
    // ninth set of the group's five.
    EXPECT_TRUE(Has(msgs, "1 Element(s) of Group 1 Take Other Temperatures in Two Element Load Cases: the Element "
                          "Holds One, the Last Case's Kept."))
        << msgs;
    EXPECT_TRUE(Has(msgs, "1 Element Load Reference(s) of Group 1 Name No Load Set of the Group's 5 (Load Set 9 "
                          "First): Not Read."))
        << msgs;
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 4) << msgs;
    const struct {
        int32_t element;
        double temperature;  // NAN: none
    } rows[] = {{1, NAN}, {2, 150.0}, {3, 80.0}, {4, NAN}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        TemperatureRecord t;
        const bool held = Db_ReadAs(DBT_ELEM_TEMP, r.element, &t, 1);
        EXPECT_EQ(held, !std::isnan(r.temperature)) << msgs;
        if (held && !std::isnan(r.temperature)) EXPECT_DOUBLE_EQ(t.temperature, r.temperature);
    }
    NodalTemperatureRecord n;
    ASSERT_TRUE(Db_Read(3, &n, 1)) << msgs;  // the nodes' temperatures in the thermal case
    EXPECT_DOUBLE_EQ(n.temperature, 20.0);
}

class AlgorReadWarmBeams : public AlgorRead {
protected:
    std::string ModelText() override
    {
        return "material 1 E=210000 nu=0.3 alpha=1.2e-05\nproperty 1 BEAM 1 100 833.3 833.3 0 1406 0 0 0 2 0\n"
               "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\n"
               "element 1 BEAM Line2 1 1 2 orient=0,1,0\nelement 2 BEAM Line2 1 2 3 orient=0,1,0\n"
               "loadset 1 title=\"Warm\"\nload 1 temperature 1 40\nload 1 temperature 2 60\n"
               "load 1 temperature 3 90\n";
    }
};

// Beams written with their temperatures come back with them and nothing named: the nodes'
// temperatures through the "TN" sets, a beam's own temperature through its "TL" set.
TEST_F(AlgorReadWarmBeams, TemperaturesComeBackWithoutALoss)
{
    TemperatureRecord own;
    Ent_InitRecord(DBT_ELEM_TEMP, &own);
    own.temperature = 75.0;
    ASSERT_TRUE(Db_WriteAs(DBT_ELEM_TEMP, 2, &own, 1));
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, ATYPE_STATIC);
    o.temperatureOn = o.temperatureActive = 1;
    o.temperatureSet = 1;
    o.otherLoadsOn = 1;
    Algor_SetCaseSets({1});
    const std::string text = File(&o);
    ASSERT_TRUE(Has(text, "   TN\n")) << text;
    ASSERT_TRUE(Has(text, "   TL")) << text;
    const std::string path = WriteText("warm_algor", text);
    OpenEmpty();
    Msg_Reset();
    ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
    Algor_ReadModelFile(path.c_str());
    const std::string msgs = Messages();
    EXPECT_FALSE(Has(msgs, "Intermediate")) << msgs;
    EXPECT_FALSE(Has(msgs, "Gradient")) << msgs;
    EXPECT_FALSE(Has(msgs, "Errors have Occurred")) << msgs;
    TemperatureRecord t;
    ASSERT_TRUE(Db_ReadAs(DBT_ELEM_TEMP, 2, &t, 1)) << msgs;
    EXPECT_DOUBLE_EQ(t.temperature, 75.0);
    EXPECT_FALSE(Db_ReadAs(DBT_ELEM_TEMP, 1, &t, 1)) << msgs;
    for (const auto& [node, value] : std::map<int32_t, double>{{1, 40.0}, {2, 60.0}, {3, 90.0}}) {
        NodalTemperatureRecord n;
        ASSERT_TRUE(Db_Read(node, &n, 1)) << node << msgs;
        EXPECT_DOUBLE_EQ(n.temperature, value);
    }
}

class AlgorReadMore : public AlgorRead {
protected:
    std::string ModelText() override
    {
        std::string z;
        for (int k = 0; k < 15; ++k) z += " 0";
        return "material 1 E=70000 nu=0.33 rho=2.7e-09 title=\"Alu\"\n"
               "property 1 MEMBRANE 1 0.25\nproperty 2 PLANE_STRAIN 1 1\nproperty 3 TUBE 1 2 1\n"
               "property 4 CURVED_TUBE 1 2 1" +
               z +
               " 2\nproperty 5 GAP 0 1 5 0\n"
               "node 1 0 0 0\nnode 2 0 1 0\nnode 3 0 1 1\nnode 4 0 0 1\nnode 5 0 2 0\nnode 6 0 2 1\n"
               "node 7 1 0 0\nnode 8 2 0 0\nnode 9 3 1 0\nnode 10 4 1 0\n"
               "element 1 MEMBRANE Quad4 1 1 2 3 4\nelement 2 PLANE_STRAIN Quad4 2 2 5 6 3\n"
               "element 3 TUBE Line2 3 1 7 orient=0,1,0\nelement 4 CURVED_TUBE Line2 4 8 9 orient=0,1,0\n"
               "element 5 GAP Line2 5 9 10\n" +
               matrix +
               "\nproperty 7 LAMINATE 0\n"
               "element 7 STIFFNESS_MATRIX Line2 6 9 10\nelement 8 LAMINATE Quad4 7 1 2 3 4\n";
    }
    const std::string matrix = [] {
        std::string m = "property 6 STIFFNESS_MATRIX 0";
        for (int k = 1; k <= 36; ++k) m += " " + std::to_string(k);
        return m;
    }();
};

// Membranes, plane strain, pipes, a gap and a rigid element written and read back: the same
// element types, shapes and node sets (the rigid group comes first in the file, so the IDs move).
TEST_F(AlgorReadMore, SurfaceLineAndRigidGroupsWrittenAndReadBack)
{
    ElementRecord r{};
    r.elemType = ELEM_RIGID;
    r.topology = TOPO_RIGID;
    r.node[0] = 5;
    r.nodeListA = 900;
    for (int k = 0; k < 6; ++k) r.releaseA[k] = 1;
    ASSERT_TRUE(Db_Write(6, &r));
    IdTableRecord row{};
    row.node = 6;
    ASSERT_TRUE(Db_Write(1, &row, 900));
    Edit<PropertyRecord>(7, [](PropertyRecord& p) {
        p.materialSlot[0] = p.materialSlot[1] = 1;
        p.value[10] = 0.1;
        p.value[12] = 0.2;
        p.value[13] = 45;
    });
    std::multiset<std::string> before;
    for (auto& [id, t] : Elements()) before.insert(t);
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, ATYPE_STATIC);
    const std::string path = WriteText("more_algor", File(&o));
    OpenEmpty();
    Algor_ReadModelFile(path.c_str());
    const std::string msgs = Messages();
    EXPECT_FALSE(Has(msgs, "unsupported")) << msgs;
    EXPECT_TRUE(Has(msgs, "Reducing 12x12 to 6x6 matrix.")) << msgs;
    std::multiset<std::string> after;
    for (auto& [id, t] : Elements()) after.insert(t);
    // The rigid element's dependent node is in its node list, not in its slots.
    EXPECT_EQ(after, before) << msgs;
    ElementRecord rigid;
    ASSERT_TRUE(Db_Read(1, &rigid));
    EXPECT_EQ(rigid.elemType, ELEM_RIGID);
    IdTableRecord dependent;
    ASSERT_TRUE(Db_Read(1, &dependent, rigid.nodeListA)) << msgs;
    EXPECT_EQ(dependent.node, 6);
    ElementRecord bend;
    ASSERT_TRUE(Db_Read(5, &bend)) << msgs;
    EXPECT_EQ(bend.elemType, ELEM_CURVED_TUBE);
    PropertyRecord p;
    ASSERT_TRUE(Db_Read(bend.property, &p));
    EXPECT_DOUBLE_EQ(p.value[17], 2.0);
    EXPECT_DOUBLE_EQ(p.value[1], 1.0);  // inner diameter from the wall
    // The stiffness matrix keeps the upper triangle of its first node's block; the laminate its plies.
    int32_t matrixElement = 0, laminate = 0;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        ASSERT_TRUE(Db_Read(id, &e));
        if (e.elemType == ELEM_STIFFNESS_MATRIX) matrixElement = id;
        if (e.elemType == ELEM_LAMINATE) laminate = id;
    }
    ElementRecord e;
    ASSERT_TRUE(Db_Read(matrixElement, &e)) << msgs;
    ASSERT_TRUE(Db_Read(e.property, &p));
    EXPECT_DOUBLE_EQ(p.value[0], 1);
    EXPECT_DOUBLE_EQ(p.value[7], 8);
    EXPECT_DOUBLE_EQ(p.value[6], 2);  // made symmetric
    ASSERT_TRUE(Db_Read(laminate, &e)) << msgs;
    ASSERT_TRUE(Db_Read(e.property, &p));
    EXPECT_NE(p.materialSlot[0], 0);
    EXPECT_NE(p.materialSlot[1], 0);
    EXPECT_DOUBLE_EQ(p.value[12], 0.2);
    EXPECT_DOUBLE_EQ(p.value[13], 45);
}

class AlgorReadBoundary : public AlgorRead {
protected:
    std::string ModelText() override
    {
        return "material 1 E=1000\nproperty 1 ROD 1 1\nnode 1 0 0 0\nnode 2 1 0 0\n"
               "element 1 ROD Line2 1 1 2\nloadset 1 title=\"Settle\"\nload 1 displacement 2 - -0.01 -\n";
    }
};

// An enforced displacement written as a boundary element comes back, on Yes to rigid supports, as
// the enforced displacement of its load case along the direction node.
TEST_F(AlgorReadBoundary, EnforcedDisplacementRoundTrip)
{
    AlgorWriteOptions o;
    Algor_ResetOptions(&o, ATYPE_STATIC);
    o.boundaryOn = 1;
    o.boundarySet = 1;
    o.otherLoadsOn = 1;
    Algor_SetCaseSets({1});
    const std::string path = WriteText("settle_algor", File(&o));
    OpenEmpty();
    WinNull_InputKeystroke('Y', 0);  // rigid supports and enforced displacements
    Algor_ReadModelFile(path.c_str());
    const std::string msgs = Messages();
    bool found = false;
    for (int32_t id : Db_Ids(DBT_LOAD, 1)) {
        LoadRecord l;
        ASSERT_TRUE(Db_Read(id, &l, 1));
        if (l.kind != LOAD_DISPLACEMENT) continue;
        found = true;
        EXPECT_EQ(l.entity, 2);
        EXPECT_NEAR(l.value[0], 0.0, 1e-12);
        EXPECT_NEAR(l.value[1], -0.01, 1e-12);
    }
    EXPECT_TRUE(found) << msgs;
    ElementRecord e;
    ASSERT_TRUE(Db_Read(1, &e)) << msgs;
    EXPECT_EQ(e.elemType, ELEM_ROD);
    EXPECT_FALSE(Db_RecordExists(DBT_ELEMENT, SET_MAIN, 2)) << msgs;  // rigid supports make no element
    // ... which is said with their count, and no renumbering of elements that were not made.
    EXPECT_TRUE(Has(msgs, "Skipping 1 Boundary Element(s) of Group 2: read as rigid supports")) << msgs;
    EXPECT_FALSE(Has(msgs, "Group 2: Element")) << msgs;
}

// Hostile files: each gets its message or simply ends, nothing crashes, and no scratch load set is
// left behind.
TEST_F(AlgorRead, BadFilesEndCleanly)
{
    const std::string control = "   3    1    1    0  0 0    0    0    0    0  100    0    0    0    0     386.4\n";
    const std::string nodes = "1,0,0,0,0,0,0,0,0,0,1,0,0,0\n2,0,0,0,0,0,0,1,0,0,1,0\n3,0,0,0,0,0,0,2,0,0,1,0\n";
    const std::string truss = "    1    2    1\n    1   210000.        0.        1.       2.5        0.\n"
                              "        0.        0.        0.        0.\n        0.        0.        0.        0.\n"
                              "        0.        0.        0.        0.\n        0.        0.        0.        0.\n";
    const struct {
        const char* name;
        std::string text;
        const char* message;  // "" for none
    } rows[] = {
        {"empty", "", ""},
        {"title only", "title\n", ""},
        {"truncated in the nodes", "t\n" + control + "1,0,0,0,0,0,0,0,0,0,1,0,0,0\n2,0,0", ""},
        {"commas only", "t\n" + control + ",,,,,,,,,,,,,,\n,,,,\n", "Error Reading Node 0."},
        {"forty fields", "t\n" + control + std::string(80, '1').replace(1, 78, std::string(78, ',')) + "\n", ""},
        {"node beyond the count", "t\n" + control + "7,0,0,0,0,0,0,0,0,0,1,0,0,0\n", "Error Reading Node 7."},
        {"generation field", "t\n" + control + nodes + truss + "1,1,2,1,0,0\n2,2,3,1,0,5\n",
         "Element Data Generators are Not Supported."},
        {"a million load cases in a small file",
         "t\n   3    1999999    0  0 0    0    0    0    0  100    0    0    0    0     386.4\n" + nodes,
         "is not a valid ALGOR"},
        {"a billion nodes in a small file",
         "t\n999999999    1    1    0  0 0    0    0    0    0  100    0    0    0    0     386.4\n" + nodes, ""},
        {"element numbers past the IDs", "t\n" + control + nodes + truss + "2000000000,1,2,1,0,0\n",
         "Error Reading Element 2000000000."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        OpenEmpty();
        Msg_Reset();
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 400));
        Algor_ReadModelFile(WriteText("bad", r.text).c_str());
        const std::string msgs = Messages();
        if (r.message[0] != '\0') EXPECT_TRUE(Has(msgs, r.message)) << msgs;
        int32_t untitled = 0;
        for (int32_t id : Db_Ids(DBT_LOAD_SET)) {
            LoadSetRecord ls;
            if (Db_Read(id, &ls) && ls.title[0] == '\0') ++untitled;
        }
        EXPECT_EQ(untitled, 0) << msgs;
    }
}

}  // namespace
