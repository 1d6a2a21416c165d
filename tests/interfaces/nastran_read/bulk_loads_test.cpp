// Load cards of a deck: nodal forces and moments (in local systems and along two grids), enforced
// motions, nonlinear loads, temperatures, body loads, load combinations, face and edge pressures,
// distributed loads and element temperatures.
#include <cmath>
#include <vector>

#include "core/model_header.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "tests/interfaces/nastran_read/bulk_fixture.h"

namespace {

std::vector<LoadRecord> Loads(int32_t set)
{
    std::vector<LoadRecord> out;
    for (int32_t id : Db_Ids(DBT_LOAD, set)) {
        LoadRecord r{};
        ScratchModelTest::Get(DBT_LOAD, set, id, &r);
        out.push_back(r);
    }
    return out;
}

LoadSetRecord Set(int32_t id)
{
    LoadSetRecord r{};
    EXPECT_TRUE(ScratchModelTest::Get(DBT_LOAD_SET, SET_MAIN, id, &r)) << "load set " << id;
    return r;
}

void ExpectVector(const double* v, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(v[0], x, 1e-9) << what;
    EXPECT_NEAR(v[1], y, 1e-9) << what;
    EXPECT_NEAR(v[2], z, 1e-9) << what;
}

double Temperature(int32_t type, int32_t set, int32_t id)
{
    TemperatureRecord t{};
    EXPECT_TRUE(ScratchModelTest::Get(type, set, id, &t)) << "temperature " << id;
    return t.temperature;
}

// A rectangular system 5 turned 90 degrees about Z: its X is the global Y.
const std::string ROTATED =
    Card({"CORD2R", "5", "", "0.", "0.", "0.", "0.", "0.", "1.", "+C5"}) + Card({"+C5", "0.", "1.", "0."});

}  // namespace

TEST_F(BulkReadTest, NodalLoads)
{
    ReadDeck("BEGIN BULK\n" + ROTATED + Card({"GRID", "1", "", "0.", "0.", "0."}) +
             Card({"GRID", "2", "", "0.", "3.", "4."}) + Card({"GRID", "10", "", "1.", "0.", "0.", "5"}) +
             Card({"FORCE", "5", "10", "0", "100.0", "0.0", "0.0", "1.0"}) +
             Card({"FORCE", "5", "10", "5", "2.0", "1.0", "0.0", "0.0"}) +
             Card({"MOMENT1", "5", "10", "2.0", "1", "2"}) + Card({"FORCE1", "6", "10", "2.0", "99", "2"}) +
             Card({"FORCE1", "6", "10", "2.0", "1", "98"}) +
             Card({"SPCD", "3", "10", "123456", "0.01", "1", "1", "0.02"}) +
             Card({"NOLIN1", "4", "1", "", "2.5", "2", "12", "7"}) + Card({"TEMP", "9", "1", "100.0", "2", "150.0"}) +
             Card({"TEMPD", "9", "20.0", "11", "30.0"}) + Card({"GRAV", "12", "0", "9.81", "0.0", "0.0", "-1.0"}) +
             Card({"GRAV", "13", "5", "2.0", "1.0"}) +
             Card({"RFORCE", "14", "2", "0", "10.0", "0.0", "0.0", "1.0", "", "+R"}) + Card({"+R", "2.0"}) +
             Card({"RFORCE", "15", "77", "0", "0.0", "0.0", "0.0", "1.0"}) + "ENDDATA\n");
    LoadSetRecord set5 = Set(5);
    EXPECT_STREQ(set5.title, "NASTRAN 5");
    const std::vector<LoadRecord> five = Loads(5);
    ASSERT_EQ(five.size(), 3u);
    EXPECT_EQ(five[0].kind, 1);
    EXPECT_EQ(five[0].entity, 10);
    ExpectVector(five[0].value, 0., 0., 100., "FORCE");
    EXPECT_EQ(five[0].dir[0] + five[0].dir[1] + five[0].dir[2], 3);
    EXPECT_EQ(five[1].csys, 5);
    ExpectVector(five[1].value, 0., 2., 0., "FORCE in system 5");
    EXPECT_EQ(five[2].kind, 2);
    ExpectVector(five[2].value, 0., 1.2, 1.6, "MOMENT1");
    EXPECT_TRUE(Loads(6).empty());
    EXPECT_TRUE(Printed("Node 99 Does Not Exist."));
    EXPECT_TRUE(Printed("Node 98 Does Not Exist."));
    const std::vector<LoadRecord> spcd = Loads(3);
    ASSERT_EQ(spcd.size(), 3u);
    EXPECT_EQ(spcd[0].kind, 3);
    EXPECT_EQ(spcd[0].csys, 5);  // the node's output system
    ExpectVector(spcd[0].value, -0.01, 0.01, 0.01, "SPCD displacement, turned to global");
    EXPECT_EQ(spcd[1].kind, 4);
    EXPECT_EQ(spcd[2].kind, 3);
    EXPECT_EQ(spcd[2].entity, 1);
    EXPECT_EQ(spcd[2].dir[1], 0);
    ExpectVector(spcd[2].value, 0.02, 0., 0., "SPCD on node 1");
    const LoadRecord nl = Loads(4).at(0);
    EXPECT_EQ(nl.kind, 12);
    EXPECT_EQ(nl.relationship, 0);
    EXPECT_EQ(nl.dir[0], 1);
    EXPECT_EQ(nl.dir[1], 2);
    EXPECT_EQ(nl.option[0], 1);
    EXPECT_EQ(nl.entity2, 2);
    EXPECT_EQ(nl.function[0], 7);
    EXPECT_NEAR(nl.value[0], 2.5, 1e-12);
    EXPECT_NEAR(Temperature(DBT_NODAL_TEMP, 9, 1), 100., 1e-12);
    EXPECT_NEAR(Temperature(DBT_NODAL_TEMP, 9, 2), 150., 1e-12);
    EXPECT_NEAR(Set(9).defaultTemperature, 20., 1e-12);
    EXPECT_NEAR(Set(11).defaultTemperature, 30., 1e-12);
    EXPECT_EQ(Set(11).thermalBodyLoad, 1);
    ExpectVector(Set(12).accel, 0., 0., -9.81, "GRAV");
    EXPECT_EQ(Set(12).accelBodyLoad, 1);
    ExpectVector(Set(13).accel, 0., 2., 0., "GRAV in system 5");
    EXPECT_TRUE(Printed("Transforming Load Set 13 GRAV from CSys 5 to Global Rectangular."));
    EXPECT_FALSE(Printed("Transforming Load Set 12"));
    const LoadSetRecord r14 = Set(14);
    ExpectVector(r14.rotVelocity, 0., 0., 10., "RFORCE velocity");
    ExpectVector(r14.rotAccel, 0., 0., 12.566370614359172, "RFORCE acceleration");
    ExpectVector(r14.rotCenter, 0., 3., 4., "RFORCE origin");
    EXPECT_EQ(r14.velocityBodyLoad, 1);
    EXPECT_EQ(Set(15).velocityBodyLoad, 0);
    EXPECT_TRUE(Printed("Node 77 Does Not Exist."));
    // No case control selects a set: the first set the deck brought is the one a deck written next selects.
    EXPECT_EQ(Db_Header()->activeId[DBT_LOAD_SET], 3);
}

// LOAD builds a "Combined Set" from the scaled sets; two cards of one ID add up; a zero factor is
// no term; an ID that other load cards use is reported and not built.
TEST_F(BulkReadTest, LoadCombinations)
{
    ReadDeck("BEGIN BULK\n" + Card({"GRID", "1", "", "0.", "0.", "0."}) +
             Card({"FORCE", "1", "1", "0", "1.0", "1.0", "0.0", "0.0"}) +
             Card({"FORCE", "2", "1", "0", "1.0", "0.0", "1.0", "0.0"}) +
             Card({"FORCE", "3", "1", "0", "1.0", "0.0", "0.0", "1.0"}) +
             Card({"LOAD", "100", "2.0", "1.5", "1", "0.5", "2", "", "", "+L"}) + Card({"+L", "0.0", "3"}) +
             Card({"LOAD", "100", "1.0", "4.0", "3"}) + Card({"LOAD", "2", "1.0", "1.0", "1"}) +
             Card({"LOAD", "101", "1.0", "2.0", "1", "3.0"}) + "ENDDATA\n");  // the last pair lacks its set
    EXPECT_STREQ(Set(100).title, "Combined Set");
    ASSERT_EQ(Loads(101).size(), 1u);
    EXPECT_NEAR(Loads(101)[0].value[0], 2.0, 1e-12);
    double sum[3] = {0., 0., 0.};
    for (const LoadRecord& r : Loads(100))
        for (int32_t k = 0; k < 3; ++k) sum[k] += r.value[k];
    ExpectVector(sum, 3., 1., 4., "combined forces");
    EXPECT_TRUE(Printed("Unable to Process LOAD 2. Load Set already Exists."));
    EXPECT_EQ(Loads(2).size(), 1u);
}

// More terms than one combination holds are reported, not dropped silently.
TEST_F(BulkReadTest, LoadCombinationTermLimit)
{
    std::string deck = "BEGIN BULK\n" + Card({"LOAD", "7", "1.0", "1.0", "1", "1.0", "2", "1.0", "3", "+0"});
    for (int32_t line = 0; line < 100; ++line) {
        const std::string label = "+" + std::to_string(line), next = "+" + std::to_string(line + 1);
        deck += Card({label.c_str(), "1.0", "4", "1.0", "5", "1.0", "6", "1.0", "8", next.c_str()});
    }
    ReadDeck(deck + "ENDDATA\n");
    EXPECT_EQ(CountPrinted("LOAD 7 has more than 400 terms."), 1);
}

namespace {

// Two bricks side by side (1: x 0..1, 2: x 1..2), a quadrilateral, a tetrahedron and an axisymmetric
// triangle (grids 1 to 12 on a 3 x 2 x 2 lattice, then more).
std::string BulkLoadsMesh()
{
    std::string out;
    for (int32_t k = 0; k < 2; ++k)
        for (int32_t j = 0; j < 2; ++j)
            for (int32_t i = 0; i < 3; ++i) {
                const std::string id = std::to_string(1 + i + 3 * j + 6 * k), x = std::to_string(i) + ".",
                                  y = std::to_string(j) + ".", z = std::to_string(k) + ".";
                out += Card({"GRID", id.c_str(), "", x.c_str(), y.c_str(), z.c_str()});
            }
    out += Card({"CHEXA", "1", "1", "1", "2", "5", "4", "7", "8", "+H1"}) + Card({"+H1", "11", "10"});
    out += Card({"CHEXA", "2", "1", "2", "3", "6", "5", "8", "9", "+H2"}) + Card({"+H2", "12", "11"});
    out += Card({"PSOLID", "1", "1"}) + Card({"PSHELL", "2", "1", "0.1"}) + Card({"MAT1", "1", "200.", "", "0.3"});
    out += Card({"CQUAD4", "3", "2", "1", "2", "5", "4"});
    out += Card({"CTETRA", "4", "1", "1", "2", "4", "7"});
    out += Card({"CTRIAX6", "6", "1", "1", "2", "3", "", "6"});
    return out;
}

}  // namespace

TEST_F(BulkReadTest, ElementPressures)
{
    ReadDeck("BEGIN BULK\n" + BulkLoadsMesh() +
             Card({"PLOAD4", "5", "1", "2.0", "", "", "", "1", "8"}) +   // brick face with grids 1 and 8
             Card({"PLOAD4", "5", "3", "2.0", "3.0", "2.0", "2.0"}) +    // varying, a plate: face 1
             Card({"PLOAD4", "5", "1", "2.0", "", "", "", "1", "12"}) +  // grids that name no face
             Card({"PLOAD2", "6", "10.0", "3", "1", "2"}) +
             Card({"PLOAD2", "7", "10.0", "3", "THRU", "5"}) +  // 5 does not exist
             Card({"PLOAD", "8", "1.0", "5", "4", "1", "2"}) +  // the quadrilateral, in another order
             Card({"PLOAD", "8", "1.0", "2", "4", "7"}) +       // the tetrahedron's face
             Card({"PLOAD", "8", "1.0", "1", "3", "9"}) +       // no face
             Card({"PLOADX1", "9", "6", "5.0", "", "1", "3", "180.0"}) +
             Card({"PLOADX1", "9", "6", "5.0", "6.0", "6", "1", "90.0"}) +
             Card({"PLOAD1", "10", "1", "FZ", "FR", "0.", "1.", "1.", "2."}) + Card({"PLOAD1", "10", "1", "MZ", "FR"}) +
             Card({"PLOAD1", "10", "1", "FZ", "LE"}) +
             Card({"PLOAD3", "11", "4.0", "1", "1", "8", "77", "1", "8"}) +  // the second element does not exist
             "ENDDATA\n");
    const std::vector<LoadRecord> p4 = Loads(5);
    ASSERT_EQ(p4.size(), 2u);
    EXPECT_EQ(p4[0].kind, 42);
    EXPECT_EQ(p4[0].entity, 1);
    EXPECT_EQ(p4[0].dir[0], 3);
    EXPECT_EQ(p4[0].option[0], 0);
    EXPECT_NEAR(p4[0].value[0], 2.0, 1e-12);
    EXPECT_EQ(p4[0].value[1], 0.0);
    EXPECT_EQ(p4[1].entity, 3);
    EXPECT_EQ(p4[1].dir[0], 1);
    EXPECT_EQ(p4[1].option[0], 1);
    EXPECT_NEAR(p4[1].value[1], 3.0, 1e-12);
    EXPECT_TRUE(Printed("Skipping Pressure on Element 1. Its grids name no face of the element."));
    EXPECT_EQ(Loads(6).size(), 3u);
    EXPECT_EQ(Loads(7).size(), 2u);
    EXPECT_TRUE(Printed("Element 5 Does Not Exist."));
    const std::vector<LoadRecord> p = Loads(8);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].entity, 1);  // the brick's face 1 has the same grids as the quadrilateral: lower ID first
    EXPECT_EQ(p[0].dir[0], 1);
    EXPECT_EQ(p[1].entity, 4);
    EXPECT_EQ(p[1].dir[0], 3);
    EXPECT_TRUE(Printed("Skipping Pressure on Nodes 1 3 9 . No matching Element Face."));
    const std::vector<LoadRecord> edge = Loads(9);
    ASSERT_EQ(edge.size(), 2u);
    EXPECT_NEAR(edge[0].value[0], -5.0, 1e-12);
    EXPECT_EQ(edge[0].dir[0], 3);
    EXPECT_NEAR(edge[1].value[0], 5.0, 1e-12);
    EXPECT_EQ(edge[1].dir[0], 5);
    EXPECT_TRUE(Printed("Ignoring Varying Pressure on Element 6."));
    EXPECT_TRUE(Printed("Ignoring Direction for Pressure on Element 6."));
    const std::vector<LoadRecord> dist = Loads(10);
    ASSERT_EQ(dist.size(), 1u);
    EXPECT_EQ(dist[0].kind, 41);
    EXPECT_EQ(dist[0].dir[0], 6);
    EXPECT_NEAR(dist[0].value[0], 1.0, 1e-12);
    EXPECT_NEAR(dist[0].value[1], 2.0, 1e-12);
    EXPECT_TRUE(Printed("Skipping distributed moments on Element 1."));
    EXPECT_TRUE(Printed("Unable to interpret distributed loads on Element 1."));
    const std::vector<LoadRecord> p3 = Loads(11);
    ASSERT_EQ(p3.size(), 1u);
    EXPECT_EQ(p3[0].entity, 1);
    EXPECT_NEAR(p3[0].value[0], -4.0, 1e-12);
    EXPECT_TRUE(Printed("Element 77 Does Not Exist."));
}

// Element temperatures: a list and a range on continuations; a range far past the model's elements
// is clipped to them.
TEST_F(BulkReadTest, ElementTemperatures)
{
    ReadDeck("BEGIN BULK\n" + BulkLoadsMesh() + Card({"TEMPP1", "3", "1", "100.0", "", "", "", "", "", "+T"}) +
             Card({"+T", "2", "THRU", "4", "", "", "", "", "", "+U"}) + Card({"+U", "3", "THRU", "99999999"}) +
             Card({"TEMPRB", "4", "2", "50.0", "", "", "", "", "", "+V"}) + Card({"+V", "1.", "2."}) + "ENDDATA\n");
    for (int32_t id : {1, 2, 3, 4}) EXPECT_NEAR(Temperature(DBT_ELEM_TEMP, 3, id), 100.0, 1e-12) << id;
    EXPECT_NEAR(Temperature(DBT_ELEM_TEMP, 3, 6), 100.0, 1e-12);
    EXPECT_FALSE(Db_RecordExists(DBT_ELEM_TEMP, 3, 7));
    EXPECT_NEAR(Temperature(DBT_ELEM_TEMP, 4, 2), 50.0, 1e-12);
}

// A load or constraint card without its set ID would stop the read there: the deck is refused
// before anything is written, the cards named with their count and the first one's line.
TEST_F(BulkReadTest, LoadCardWithoutItsSetRefusesTheDeck)
{
    ReadDeck("BEGIN BULK\n" + Card({"GRID", "1", "", "0.", "0.", "0."}) +
             Card({"FORCE", "1", "1", "0", "1.0", "1.0", "0.0", "0.0"}) + Card({"LOAD", "9", "1.0", "2.0", "1"}) +
             Card({"FORCE", "", "1", "0", "1.0", "0.0", "1.0", "0.0"}) + Card({"SPC1", "X", "123", "1"}) +
             Card({"FORCE", "2", "1", "0", "1.0", "0.0", "0.0", "1.0"}) + "ENDDATA\n");
    EXPECT_TRUE(Printed("2 card(s) without an ID or set ID from 1 to 99999999: FORCE"));
    EXPECT_TRUE(Printed("Deck not read: the model is as it was before the import"));
    EXPECT_EQ(Count(DBT_NODE), 0);
    EXPECT_EQ(Count(DBT_LOAD_SET), 0);
    EXPECT_EQ(Count(DBT_CONSTRAINT_SET), 0);
}
