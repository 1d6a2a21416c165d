// The universal file's element and body loads: every record type of the load dataset written for
// plates and solids (sides, edges, corner pressures, heat loads, convection, radiation) with the
// model unchanged by the write; body loads and face pressures read back, the other kinds dropped;
// a set with accelerations reported; hand-written body loads and pressures, also cut short.
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/lists/entity_store.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "tests/interfaces/unv/unv_fixture.h"

namespace {

void LdNode(int32_t id, double x, double y, double z)
{
    NodeRecord n;
    Ent_InitRecord(DBT_NODE, &n);
    n.x = x, n.y = y, n.z = z;
    ASSERT_TRUE(Db_Write(id, &n));
}

void LdElement(int32_t id, int32_t type, int32_t topology, std::vector<int32_t> nodes)
{
    ElementRecord e;
    Ent_InitRecord(DBT_ELEMENT, &e);
    e.elemType = type, e.topology = topology;
    for (size_t k = 0; k < nodes.size(); ++k) e.node[k] = nodes[k];
    ASSERT_TRUE(Db_Write(id, &e));
}

void LdLoad(int32_t id, int32_t kind, int32_t entity, int32_t face, std::vector<double> values, bool corners = false)
{
    LoadRecord l;
    Ent_InitRecord(DBT_LOAD, &l);
    l.kind = kind, l.entity = entity;
    l.dir[0] = static_cast<uint8_t>(face);
    l.option[0] = corners ? 1 : 0;
    for (size_t k = 0; k < values.size(); ++k) l.value[k] = values[k];
    ASSERT_TRUE(Db_Write(id, &l, 2));
}

// The records of every load dataset of a file by record type: each record's lines, split in words.
std::map<int32_t, std::vector<std::string>> LdRecords(const std::string& file)
{
    std::map<int32_t, std::vector<std::string>> out;
    std::istringstream in(file);
    std::string line;
    std::vector<std::string> block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "    -1") {
            if (inside && block.size() > 2 && block[0] == "   790") {
                const int32_t type = std::atoi(block[1].substr(10, 10).c_str());
                out[type].assign(block.begin() + 3, block.end());
            }
            inside = !inside;
            block.clear();
            continue;
        }
        block.push_back(line);
    }
    return out;
}

double LdField(const std::string& line, int32_t column, int32_t width)
{
    return std::atof(line.substr(static_cast<size_t>(column) * width, width).c_str());
}

}  // namespace

TEST_F(UnvTest, LoadSetsWithEveryRecordType)
{
    LdNode(1, 0, 0, 0), LdNode(2, 1, 0, 0), LdNode(3, 1, 1, 0), LdNode(4, 0, 1, 0);
    for (int32_t i = 0; i < 8; ++i) LdNode(11 + i, i & 1, (i >> 1) & 1, 2 + (i >> 2));
    LdElement(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    LdElement(2, ELEM_SOLID, TOPO_BRICK8, {11, 12, 14, 13, 15, 16, 18, 17});
    LoadSetRecord s;
    Ent_InitRecord(DBT_LOAD_SET, &s);
    std::snprintf(s.title, sizeof s.title, "All");
    s.accelBodyLoad = 1;
    s.accel[2] = -9.81;
    s.rotCenter[0] = 0.5;
    s.velocityBodyLoad = 1;
    s.rotVelocity[2] = 3.0;
    ASSERT_TRUE(Db_Write(2, &s));
    LdLoad(10, LOAD_PRESSURE, 1, 1, {5.0});
    LdLoad(11, LOAD_PRESSURE, 1, 2, {7.0});
    LdLoad(12, LOAD_PRESSURE, 2, 3, {1.0, 3.0, 5.0, 7.0}, true);  // corners: averaged
    LdLoad(13, LOAD_PRESSURE, 1, 4, {2.0, 4.0}, true);            // an edge of the plate
    LdLoad(14, LOAD_ELEM_HEAT_FLUX, 1, 2, {6.5});
    LdLoad(15, LOAD_ELEM_HEAT_FLUX, 1, 5, {1.25});
    LdLoad(16, LOAD_NODAL_HEAT_GEN, 3, 0, {8.0});
    LdLoad(17, LOAD_CONVECTION, 1, 1, {10.0, 0.0, 300.0});
    LdLoad(18, LOAD_CONVECTION, 2, 6, {11.0, 0.0, 310.0});
    LdLoad(19, LOAD_CONVECTION, 1, 6, {12.0, 0.0, 320.0});
    LdLoad(20, LOAD_RADIATION, 1, 2, {0.8, 0.5, 280.0});
    LdLoad(21, LOAD_RADIATION, 1, 3, {0.7, 0.5, 270.0});
    LdLoad(22, LOAD_ELEM_HEAT_GEN, 2, 0, {4.5});
    LdLoad(23, LOAD_VELOCITY, 4, 0, {1.0});
    auto records = [] {
        std::vector<LoadRecord> out;
        LoadRecord l{};
        for (int32_t id : Db_Ids(DBT_LOAD, 2))
            if (Db_Read(id, &l, 2)) out.push_back(l);
        return out;
    };
    const std::vector<LoadRecord> loadsBefore = records();
    const std::string file = WriteModel("loads.unv");
    const std::vector<LoadRecord> loadsAfter = records();
    ASSERT_EQ(loadsAfter.size(), loadsBefore.size());
    for (size_t k = 0; k < loadsBefore.size(); ++k)
        EXPECT_EQ(std::memcmp(&loadsBefore[k], &loadsAfter[k], sizeof(LoadRecord)), 0) << "load " << k;
    EXPECT_TRUE(Printed("Corner Pressures on Element 2 Not Supported by Translator."));
    EXPECT_TRUE(Printed("Velocities and Accelerations are not supported by Translator (Load Set 2)."));

    auto written = LdRecords(file);
    for (int32_t type = 2; type <= 12; ++type) EXPECT_EQ(written.count(type), 1u) << "record type " << type;
    // Pressures: the plate's bottom as its top, turned round; the solid's corners averaged.
    const std::vector<std::string>& p = written[2];
    ASSERT_EQ(p.size(), 9u);
    EXPECT_EQ(p[3].substr(10, 30), "         1         1         0") << p[3];
    EXPECT_EQ(LdField(p[4], 0, 25), -7.0);
    EXPECT_EQ(p[6].substr(10, 20), "         2         3");
    EXPECT_EQ(LdField(p[7], 0, 25), 4.0);
    // The heat flux on the plate's bottom: face 1, the value in the second column.
    const std::vector<std::string>& h = written[3];
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].substr(20, 10), "         1");
    EXPECT_EQ(LdField(h[1], 0, 25), 0.0);
    EXPECT_EQ(LdField(h[1], 1, 25), 6.5);
    // The edge pressure on face 4 goes out as edge 2 with its two end values.
    const std::vector<std::string>& e = written[4];
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].substr(10, 20), "         1         2");
    EXPECT_EQ(LdField(e[1], 0, 25), 2.0);
    EXPECT_EQ(LdField(e[1], 1, 25), 4.0);
    EXPECT_EQ(written[5].size(), 3u);
    EXPECT_EQ(LdField(written[6][0].substr(20), 0, 25), 8.0);
    EXPECT_EQ(written[7].size(), 4u) << "one convection on a plate edge";
    EXPECT_EQ(written[8].size(), 3u) << "one radiation on a plate edge";
    EXPECT_EQ(written[9].size(), 8u) << "convection on a plate side and a solid face";
    EXPECT_EQ(LdField(written[9][2], 0, 25), 300.0);
    EXPECT_EQ(written[10].size(), 3u) << "radiation with no function line";
    EXPECT_EQ(LdField(written[10][1], 1, 25), 0.8) << "the bottom side's column";
    EXPECT_EQ(written[11].size(), 2u);
    ASSERT_EQ(written[12].size(), 5u);
    EXPECT_EQ(LdField(written[12][1], 2, 25), -9.81);
    EXPECT_EQ(LdField(written[12][2], 0, 25), 0.5);
    EXPECT_EQ(LdField(written[12][4], 2, 25), 3.0);

    Db_DeleteAllSets(DBT_LOAD_SET);
    Db_DeleteAllSets(DBT_LOAD);
    ClearModel();
    ASSERT_TRUE(Unv_ReadFile(File("loads.unv").c_str()));
    ASSERT_TRUE(Db_Read(2, &s));
    EXPECT_EQ(s.accelBodyLoad, 1);
    EXPECT_EQ(s.velocityBodyLoad, 1);
    EXPECT_EQ(s.accel[2], -9.81);
    EXPECT_EQ(s.rotCenter[0], 0.5);
    EXPECT_EQ(s.rotVelocity[2], 3.0);
    // Every element load and heat generation comes back, under IDs from 1 in the order of the
    // record types; the plate's bottom pressure as its top turned round, the solid's corner
    // pressures as their mean, the edge pressure with its two end values.
    LoadRecord l{};
    std::vector<std::string> got;
    for (int32_t id : Db_Ids(DBT_LOAD, 2)) {
        ASSERT_TRUE(Db_Read(id, &l, 2));
        char b[80];
        std::snprintf(b, sizeof b, "%d %d %d %d %g %g %g", id, l.kind, l.entity, l.dir[0], l.value[0], l.value[1],
                      l.value[2]);
        got.push_back(b);
    }
    const std::vector<std::string> want = {
        "1 42 1 1 5 0 0",    "2 42 1 1 -7 0 0",   "3 42 2 3 4 0 0",     "4 44 1 2 6.5 0 0",    "5 42 1 4 2 4 0",
        "6 44 1 5 1.25 0 0", "7 11 3 0 8 0 0",    "8 45 1 1 10 0 300",  "9 45 2 6 11 0 310",   "10 46 1 2 0.8 0 280",
        "11 45 1 6 12 0 320", "12 46 1 3 0.7 0 270", "13 47 2 0 4.5 0 0"};
    EXPECT_EQ(got, want);
}

TEST_F(UnvTest, BodyLoadsAndPressuresWrittenByHand)
{
    LoadSetRecord s;
    Ent_InitRecord(DBT_LOAD_SET, &s);
    s.accelBodyLoad = 1;
    s.accel[0] = 2.0;
    ASSERT_TRUE(Db_Write(3, &s));
    auto reals = [](double a, double b, double c) {
        char line[96];
        std::snprintf(line, sizeof line, "%25.16E%25.16E%25.16E\n", a, b, c);
        return std::string(line);
    };
    const std::string zero = reals(0, 0, 0);
    // A zero acceleration leaves the flag as it was; a rotational velocity sets its own.
    std::string body12 = "         3        12\nSpin\n" + zero + zero + reals(1, 2, 3) + zero + reals(0, 0, 5);
    std::string body2 = "         4         2\nPressed\n"
                        "         1         7         2         0\n" +
                        std::string(" 1.5000000000000000E+00\n         3\n") + "         2         8\n";  // cut short
    const std::string short12 = "         5        12\nShort\n" + zero + zero;
    ASSERT_TRUE(ReadText(Dataset(790, body12) + Dataset(790, body2) + Dataset(790, short12)));
    ASSERT_TRUE(Db_Read(3, &s));
    EXPECT_EQ(s.accelBodyLoad, 1);
    EXPECT_EQ(s.accel[0], 0.0) << "the vector is taken as written";
    EXPECT_EQ(s.velocityBodyLoad, 1);
    EXPECT_EQ(s.rotVelocity[2], 5.0);
    EXPECT_EQ(s.rotCenter[1], 2.0);
    LoadRecord l{};
    ASSERT_TRUE(Db_Read(1, &l, 4));
    EXPECT_EQ(l.kind, LOAD_PRESSURE);
    EXPECT_EQ(l.entity, 7);
    EXPECT_EQ(l.dir[0], 2);
    EXPECT_EQ(l.value[0], 1.5);
    EXPECT_EQ(Db_CountRecords(DBT_LOAD, 4), 1) << "the record cut short is not stored";
    EXPECT_TRUE(Printed("Time varying Loads are not supported."));
    ASSERT_TRUE(Db_Read(5, &s)) << "the set is made from its head";
    EXPECT_EQ(s.accelBodyLoad, 0) << "body loads cut short change nothing";
}
