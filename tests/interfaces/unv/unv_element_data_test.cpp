// The universal file's element data: offsets, releases, orientation, bend radii, plate material
// angles and rigid freedoms written and read back into an empty model (the write leaving the
// model as it was); hand-written records of both element-data datasets with orientation modes,
// offsets in a node's system, rigid freedoms with weights, solids and unsupported elements.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/lists/entity_store.h"
#include "core/records/property_record.h"
#include "tests/interfaces/unv/unv_fixture.h"

namespace {

void EdNode(int32_t id, double x, double y, double z, int32_t outCsys = 0)
{
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.x = x, n.y = y, n.z = z;
    n.outCsys = outCsys;
    ASSERT_TRUE(Db_Write(id, &n));
}

ElementRecord EdElement(int32_t type, int32_t topology, int32_t property, std::vector<int32_t> nodes)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type;
    e.topology = topology;
    e.property = property;
    for (size_t k = 0; k < nodes.size(); ++k) e.node[k] = nodes[k];
    return e;
}

void EdProperty(int32_t id, int32_t type, double bendRadius = 0.0)
{
    PropertyRecord p;
    Ent_InitRecord(DBT_PROPERTY, &p);
    p.propType = type;
    p.value[0] = 2.0, p.value[1] = 3.0, p.value[2] = 1.5, p.value[4] = 0.5;
    if (type == ELEM_TUBE || type == ELEM_CURVED_TUBE) p.value[0] = 2.0, p.value[1] = 1.0;
    p.value[17] = bendRadius;
    ASSERT_TRUE(Db_Write(id, &p));
}

std::string EdBytes(const uint8_t* b)
{
    std::string s;
    for (int32_t k = 0; k < 6; ++k) s += b[k] != 0 ? '1' : '0';
    return s;
}

bool EdNear(const double* a, const double* b, double tol = 1e-6)
{
    for (int32_t k = 0; k < 3; ++k)
        if (std::fabs(a[k] - b[k]) > tol) return false;
    return true;
}

}  // namespace

TEST_F(UnvTest, ElementDataTravelsWithTheElements)
{
    for (int32_t i = 1; i <= 6; ++i) EdNode(i, i, 0.0, 0.0);
    EdNode(7, 1.0, 2.0, 0.0);  // orientation node
    EdNode(8, 0.0, 0.0, 0.0), EdNode(9, 1.0, 0.0, 0.0), EdNode(10, 1.0, 1.0, 0.0), EdNode(11, 0.0, 1.0, 0.0);
    EdProperty(1, ELEM_BEAM);
    EdProperty(2, ELEM_CURVED_BEAM, 12.5);
    EdProperty(3, ELEM_PLATE);
    EdProperty(4, ELEM_CURVED_TUBE, 7.5);
    // A beam with offsets at both ends, end A released in RY and RZ, oriented by a node.
    ElementRecord b = EdElement(ELEM_BEAM, TOPO_LINE2, 1, {1, 2});
    b.orientNode = 7;
    b.offsetA[1] = 0.25, b.offsetB[2] = -0.5;
    b.releaseA[4] = b.releaseA[5] = 1;
    ASSERT_TRUE(Db_Write(1, &b));
    // A beam turned 30 degrees about its axis, end B released in TX.
    ElementRecord t = EdElement(ELEM_BEAM, TOPO_LINE2, 1, {2, 3});
    t.orient[1] = std::cos(30.0 * M_PI / 180.0), t.orient[2] = std::sin(30.0 * M_PI / 180.0);
    t.releaseB[0] = 1;
    ASSERT_TRUE(Db_Write(2, &t));
    ElementRecord cb = EdElement(ELEM_CURVED_BEAM, TOPO_LINE2, 2, {3, 4});
    cb.orient[1] = 1.0;
    ASSERT_TRUE(Db_Write(3, &cb));
    ElementRecord ct = EdElement(ELEM_CURVED_TUBE, TOPO_LINE2, 4, {4, 5});
    ct.orient[1] = 1.0;
    ASSERT_TRUE(Db_Write(7, &ct));
    ElementRecord plate = EdElement(ELEM_PLATE, TOPO_QUAD4, 3, {8, 9, 10, 11});
    plate.orient[0] = 35.0, plate.materialAngleSet = 1;
    ASSERT_TRUE(Db_Write(4, &plate));
    // Rigid elements: all six freedoms connected, and TX, TZ and RY only.
    for (int32_t r = 0; r < 2; ++r) {
        ElementRecord rigid = EdElement(ELEM_RIGID, TOPO_RIGID, 0, {5});
        rigid.nodeListA = 7 + r;
        IdTableRecord entry{};
        entry.node = 6;
        ASSERT_TRUE(Db_Write(1, &entry, rigid.nodeListA));
        for (int32_t k = 0; k < 6; ++k) rigid.releaseA[k] = r == 0 || k % 2 == 0 ? 1 : 0;
        ASSERT_TRUE(Db_Write(5 + r, &rigid));
    }
    std::vector<ElementRecord> before;
    for (int32_t id = 1; id <= 7; ++id) before.push_back(Element(id));
    const std::string file = WriteModel("elemdata.unv");
    for (int32_t id = 1; id <= 7; ++id) {
        const ElementRecord after = Element(id);
        EXPECT_EQ(std::memcmp(&before[id - 1], &after, sizeof after), 0) << "element " << id;
    }
    const std::string data = DatasetText(file, 748);
    EXPECT_NE(data.find("         5       122\r\n    123456\r\n"), std::string::npos) << data;
    EXPECT_NE(data.find("         6       122\r\n       135\r\n"), std::string::npos) << data;

    Db_DeleteAllSets(DBT_PROPERTY);
    ClearModel();
    ASSERT_TRUE(Unv_ReadFile(File("elemdata.unv").c_str()));
    const ElementRecord b2 = Element(1);
    EXPECT_TRUE(EdNear(b2.offsetA, b.offsetA));
    EXPECT_TRUE(EdNear(b2.offsetB, b.offsetB));
    EXPECT_EQ(EdBytes(b2.releaseA), "000011");
    EXPECT_EQ(EdBytes(b2.releaseB), "000000");
    EXPECT_EQ(b2.orientNode, 0) << "the orientation node goes out as its angle";
    // The file's angle carries the section's quarter turn (-90 degrees for a beam without a shape);
    // the reader takes it off again: the vector to the orientation node comes back, and the
    // property keeps the orientation code it had, so the strong and weak axes stay where they were.
    const double toNode[3] = {0.0, 1.0, 0.0};
    PropertyRecord p1{};
    ASSERT_TRUE(Db_Read(b2.property, &p1));
    EXPECT_EQ(p1.value[50], 0.0);
    EXPECT_TRUE(EdNear(b2.orient, toNode)) << b2.orient[0] << " " << b2.orient[1] << " " << b2.orient[2];
    // The beam turned 30 degrees comes back turned 30 degrees.
    const ElementRecord t30 = Element(2);
    EXPECT_TRUE(EdNear(t30.orient, t.orient)) << t30.orient[0] << " " << t30.orient[1] << " " << t30.orient[2];
    const ElementRecord t2 = Element(2);
    EXPECT_EQ(EdBytes(t2.releaseB), "100000");
    PropertyRecord p3{};
    const ElementRecord cb2 = Element(3);
    ASSERT_TRUE(Db_Read(cb2.property, &p3));
    EXPECT_EQ(p3.propType, ELEM_CURVED_BEAM);
    EXPECT_DOUBLE_EQ(p3.value[17], 12.5) << "the bend radius comes back into the property";
    PropertyRecord p4{};
    ASSERT_TRUE(Db_Read(Element(7).property, &p4));
    EXPECT_EQ(p4.propType, ELEM_CURVED_TUBE);
    EXPECT_DOUBLE_EQ(p4.value[0], 2.0) << "outer diameter";
    EXPECT_DOUBLE_EQ(p4.value[1], 1.0) << "inner diameter";
    EXPECT_DOUBLE_EQ(p4.value[17], 7.5);
    const ElementRecord plate2 = Element(4);
    EXPECT_EQ(plate2.materialAngleSet, 1);
    EXPECT_NEAR(plate2.orient[0], 35.0, 1e-5);
    EXPECT_EQ(EdBytes(Element(5).releaseA), "111111") << "123456 connects all six freedoms";
    EXPECT_EQ(EdBytes(Element(6).releaseA), "101010");
    // Written again, the element data is the same text: the orientation travelled within rounding.
    const std::string again = DatasetText(WriteModel("again.unv"), 748);
    EXPECT_EQ(again, data);
}

TEST_F(UnvTest, ElementDataRecordsWrittenByHand)
{
    CsysRecord cs;
    Ent_InitRecord(DBT_CSYS, &cs);
    cs.kind = CSYS_RECT;
    cs.angles[2] = 90.0;  // x along global Y
    ASSERT_TRUE(Db_Write(5, &cs));
    EdNode(1, 0, 0, 0), EdNode(2, 1, 0, 0, 5), EdNode(3, 1, 1, 0), EdNode(4, 0, 0, 1), EdNode(9, 0, 0, 2);
    EdNode(20, 0, 0, 0), EdNode(21, 1, 0, 0), EdNode(22, 0, 1, 0);
    auto put = [](int32_t id, ElementRecord e) { ASSERT_TRUE(Db_Write(id, &e)); };
    ElementRecord withNode = EdElement(ELEM_BEAM, TOPO_LINE2, 0, {1, 2});
    withNode.orientNode = 3;
    put(1, withNode);
    put(2, withNode);
    put(3, EdElement(ELEM_BEAM, TOPO_LINE2, 0, {1, 4}));  // vertical
    ElementRecord tube = EdElement(ELEM_TUBE, TOPO_LINE2, 0, {1, 2});
    tube.orientNode = 3, tube.orient[2] = 1.0;
    put(4, tube);
    put(5, EdElement(ELEM_PLATE, TOPO_TRIA3, 0, {20, 21, 22}));
    ElementRecord rigid = EdElement(ELEM_RIGID, TOPO_RIGID, 0, {1});
    rigid.nodeListA = 40;
    for (int32_t k = 1; k <= 12; ++k) {
        IdTableRecord entry{};
        entry.node = k <= 6 ? 2 : 3;
        ASSERT_TRUE(Db_Write(k, &entry, 40));
    }
    put(6, rigid);
    put(7, EdElement(ELEM_RIGID, TOPO_RIGID, 0, {1}));

    auto line = [](const char* fmt, auto... v) {
        char b[256];
        std::snprintf(b, sizeof b, fmt, v...);
        return std::string(b);
    };
    // Dataset 2438: mode 1 keeps the orientation node, mode 2 turns its vector, end A's offset
    // global and end B's in node 2's system, a release value of 0 frees and -1 leaves fixed.
    std::string d38 = line("%10d%10d\n", 1, 21) + line("%10d%10d%10d%10d%10d\n", 1 | 2, 1, 12, 0, 0) +
                      line("%15s%15s%15s\n", "0.0", "0.5", "0.0") + line("%15s%15s%15s\n", "0.25", "0.0", "0.0") +
                      line("%15s%15s%15s\n", "-1.0", "-1.0", "0.0") + line("%15s%15s%15s\n", "-1.0", "0.0", "-1.0");
    d38 += line("%10d%10d\n", 2, 21) + line("%10d%10d%10d%10d%10d\n", 0, 2, 0, 0, 0);
    d38 +=
        line("%10d%10d\n", 3, 21) + line("%10d%10d%10d%10d%10d\n", 8, 0, 0, 0, 0) + line("%15s%15s\n", "90.0", "0.0");
    d38 += line("%10d%10d\n", 4, 21) + line("%10d%10d%10d%10d%10d\n", 0, 1, 0, 0, 0);
    d38 += line("%10d%10d\n", 5, 41) + line("%10d\n", 0) + line("%13s%13s%13s\n", "0.0", "1.0", "0.0") +
           line("%10d\n", 0) + line("%10d\n", 0);
    d38 += line("%10d%10d\n", 7, 122) + line("%10s\n", "123");
    // The weighted rigid element: node 2 in DOFs 1-3 with equal weights, node 3 in 1 and 2 with two.
    d38 += line("%10d%10d\n", 6, 181) + line("%10s\n", "123456") + line("%10s%10s\n", "123", "12") +
           line("%15s%15s%15s\n", "0.5", "0.5", "0.5") + line("%15s%15s%15s\n", "0.0", "0.0", "0.0") +
           line("%15s%15s%15s\n", "1.0", "2.0", "0.0") + line("%15s%15s%15s\n", "0.0", "0.0", "0.0");
    d38 += line("%10d%10d\n", 8, 111) + "a\nb\nc\nd\n";
    d38 += line("%10d%10d\n", 9, 111) + "a\nb\nc\nd\n";
    d38 += line("%10d%10d\n", 10, 161) + line("%10d\n", 0) + line("%10d%10d\n", 7, 122) + line("%10s\n", "456");
    ASSERT_TRUE(ReadText(Dataset(2438, d38)));

    const ElementRecord e1 = Element(1);
    EXPECT_EQ(e1.orientNode, 3) << "mode 1";
    const double toNode[3] = {M_SQRT1_2, M_SQRT1_2, 0.0};
    EXPECT_TRUE(EdNear(e1.orient, toNode));
    const double offA[3] = {0.0, 0.5, 0.0}, offB[3] = {0.0, 0.25, 0.0};
    EXPECT_TRUE(EdNear(e1.offsetA, offA));
    EXPECT_TRUE(EdNear(e1.offsetB, offB)) << "end B in node 2's system: " << e1.offsetB[0] << " " << e1.offsetB[1];
    EXPECT_EQ(EdBytes(e1.releaseA), "001010");
    EXPECT_EQ(EdBytes(e1.releaseB), "000000");
    const ElementRecord e2 = Element(2);
    EXPECT_EQ(e2.orientNode, 0) << "mode 2";
    // The vector to the node, (1, 1, 0), turned by -90 degrees about the axis X.
    const double minusZ[3] = {M_SQRT1_2, 0.0, -M_SQRT1_2};
    EXPECT_TRUE(EdNear(e2.orient, minusZ)) << e2.orient[0] << " " << e2.orient[1] << " " << e2.orient[2];
    const ElementRecord e3 = Element(3);
    // A vertical beam's reference is global Y, turned by minus 90 degrees about Z.
    const double turnedY[3] = {1.0, 0.0, 0.0};
    EXPECT_TRUE(EdNear(e3.orient, turnedY)) << e3.orient[0] << " " << e3.orient[1] << " " << e3.orient[2];
    const ElementRecord e4 = Element(4);
    EXPECT_EQ(e4.orientNode, 0) << "a tube loses its orientation node";
    EXPECT_EQ(e4.orient[2], 1.0) << "and keeps its vector";
    const ElementRecord e5 = Element(5);
    EXPECT_EQ(e5.materialAngleSet, 1);
    EXPECT_NEAR(e5.orient[0], 90.0, 1e-9);
    EXPECT_EQ(EdBytes(Element(7).releaseA), "111000") << "digits 1, 2 and 3 connect TX, TY and TZ";
    EXPECT_EQ(EdBytes(Element(6).releaseA), "111111");
    IdTableRecord entry{};
    ASSERT_TRUE(Db_Read(1, &entry, 40));
    EXPECT_EQ(EdBytes(entry.dof), "111000") << "equal weights share the node's first entry";
    EXPECT_EQ(entry.factor, 0.5);
    EXPECT_FALSE(Db_Read(2, &entry, 40));
    EXPECT_FALSE(Db_Read(4, &entry, 40)) << "an inactive freedom's entry goes";
    ASSERT_TRUE(Db_Read(7, &entry, 40));
    EXPECT_EQ(EdBytes(entry.dof), "100000");
    ASSERT_TRUE(Db_Read(8, &entry, 40));
    EXPECT_EQ(EdBytes(entry.dof), "010000") << "another weight keeps its own entry";
    EXPECT_EQ(entry.factor, 2.0);
    EXPECT_EQ(Db_CountRecords(DBT_ID_TABLE, 40), 3);
    int32_t solidLines = 0;
    for (int32_t i = 1; i <= Msg_LineCount(); ++i)
        if (Line(i).find("Skipping Material Orientation Vectors for Solid Elements.") != std::string::npos)
            ++solidLines;
    EXPECT_EQ(solidLines, 1) << "once a dataset";
    EXPECT_TRUE(Printed("Unable to Read Element Data. File contains unsupported Elements."));
    EXPECT_EQ(EdBytes(Element(7).releaseA), "111000") << "the record after the unsupported one is not read";
}

TEST_F(UnvTest, ElementDataDatasetsCutShortOrNamingWhatIsMissing)
{
    EdNode(1, 0, 0, 0), EdNode(2, 1, 0, 0);
    ElementRecord b = EdElement(ELEM_BEAM, TOPO_LINE2, 0, {1, 2});
    b.orient[1] = 1.0;
    ASSERT_TRUE(Db_Write(1, &b));
    ElementRecord rigid = EdElement(ELEM_RIGID, TOPO_RIGID, 0, {1});
    rigid.nodeListA = 30;
    IdTableRecord entry{};
    entry.node = 2;
    for (int32_t k = 1; k <= 6; ++k) ASSERT_TRUE(Db_Write(k, &entry, 30));
    ASSERT_TRUE(Db_Write(2, &rigid));
    ElementRecord plate = EdElement(ELEM_PLATE, TOPO_TRIA3, 0, {1, 2, 99});  // node 99 is missing
    ASSERT_TRUE(Db_Write(3, &plate));
    const ElementRecord beforeBeam = Element(1);
    const std::string cases[] = {
        // a missing element's lines are consumed; the next record still reads
        "        99        21\n         1         0         1         2\n" + std::string(78, '1') +
            "\n         2       122\n    123456\n",
        // offsets announced and not there
        "         1        21\n         1         0        11         2\n",
        // the DOF lists of a weighted rigid element end early
        "         2       181\n    123456\n       123\n",
        // a garbled head
        "xxxxxxxxxxyyyyyyyyyy\n",
        // a plate whose corner node is missing: its direction is read past
        "         3        44\n 0.000000E+00 1.000000E+00 0.000000E+00\n         2       122\n    123456\n",
    };
    for (const std::string& body : cases) {
        ReadText(Dataset(748, body) + Dataset(748, ""));
        const ElementRecord after = Element(1);
        EXPECT_EQ(std::memcmp(&after, &beforeBeam, sizeof after), 0) << body;
    }
    EXPECT_EQ(EdBytes(Element(2).releaseA), "111111") << "the rigid record after the missing element";
    EXPECT_EQ(Element(3).materialAngleSet, 0);
}

TEST_F(UnvTest, SolidAxesAreReportedOnlyWhenTheyAreLost)
{
    auto solid = [](int32_t id, const char* axes) {
        char b[160];
        std::snprintf(b, sizeof b, "%10d%10d\n%s\n", id, 115, axes);
        return std::string(b);
    };
    const std::string global = " 1.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 1.000000E+00 0.000000E+00";
    const std::string turned = " 0.000000E+00 1.000000E+00 0.000000E+00-1.000000E+00 0.000000E+00 0.000000E+00";
    struct Case {
        std::string body;
        bool reported;
    };
    const Case cases[] = {{solid(1, global.c_str()) + solid(2, global.c_str()), false},
                          {solid(1, global.c_str()) + solid(2, turned.c_str()) + solid(3, turned.c_str()), true}};
    for (const Case& c : cases) {
        const int32_t first = Msg_LineCount() + 1;
        ReadText(Dataset(748, c.body));
        int32_t lines = 0;
        for (int32_t i = first; i <= Msg_LineCount(); ++i)
            if (Line(i).find("Skipping Material Orientation Vectors for Solid Elements.") != std::string::npos) ++lines;
        EXPECT_EQ(lines, c.reported ? 1 : 0) << c.body;
    }
}

TEST_F(UnvTest, CurvedBeamsOfAnotherBendRadiusGetAPropertyOfTheirOwn)
{
    for (int32_t i = 1; i <= 4; ++i) EdNode(i, i, 0.0, 0.0);
    EdProperty(1, ELEM_CURVED_BEAM, 12.5);
    for (int32_t id = 1; id <= 3; ++id) {
        ElementRecord e = EdElement(ELEM_CURVED_BEAM, TOPO_LINE2, 1, {id, id + 1});
        e.orient[1] = 1.0;
        ASSERT_TRUE(Db_Write(id, &e));
    }
    std::string file = WriteModel("curved.unv");
    // Element 3 is given another bend radius in the file.
    const size_t data = file.find("    -1\r\n   748\r\n");
    ASSERT_NE(data, std::string::npos);
    const size_t record = file.find("\r\n         3        ", data);
    ASSERT_NE(record, std::string::npos);
    const size_t at = file.find("1.2500000E+1", record);
    ASSERT_NE(at, std::string::npos) << DatasetText(file, 748);
    file.replace(at, 12, "2.0000000E+1");
    Db_DeleteAllSets(DBT_PROPERTY);
    ClearModel();
    ASSERT_TRUE(ReadText(file));
    const int32_t p1 = Element(1).property, p2 = Element(2).property, p3 = Element(3).property;
    EXPECT_EQ(p1, p2);
    EXPECT_NE(p1, p3);
    PropertyRecord p{};
    ASSERT_TRUE(Db_Read(p1, &p));
    EXPECT_EQ(p.value[17], 12.5);
    ASSERT_TRUE(Db_Read(p3, &p));
    EXPECT_EQ(p.value[17], 20.0);
    EXPECT_EQ(p.propType, ELEM_CURVED_BEAM);
}
