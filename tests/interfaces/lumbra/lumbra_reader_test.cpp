// The Lumbra neutral file reader: the frame's file as the writer wrote it (the committed golden
// file) read into an empty model within the format's losses, and packets written by hand from the
// card layouts: header IDs that name no record, packets passed over whole or in part, reserved
// frames, a quadratic wedge on two node cards, pressures by flag string, line loads, material
// references on solids, and forces and enforced motions in a coordinate frame.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/db/db_typed.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "interfaces/lumbra/lumbra_reader.h"
#include "tests/interfaces/tovel/tovel_read_fixture.h"

namespace {

std::string LmbHeader(int type, long id, long iv, long kc, long n1 = 0, long n2 = 0, long n3 = 0, long n4 = 0)
{
    char line[96];
    std::snprintf(line, sizeof line, "%2d%8ld%8ld%8ld%8ld%8ld%8ld%8ld%8d\n", type, id, iv, kc, n1, n2, n3, n4, 0);
    return line;
}

std::string LmbReals(std::initializer_list<double> values)
{
    std::string card;
    for (double v : values) {
        char text[32];
        std::snprintf(text, sizeof text, "%16.9E", v);
        card += text;
    }
    return card + "\n";
}

std::string LmbInts(std::initializer_list<long> values)
{
    std::string card;
    for (long v : values) {
        char text[16];
        std::snprintf(text, sizeof text, "%8ld", v);
        card += text;
    }
    return card + "\n";
}

std::string LmbNode(long id, double x, double y, double z)
{
    return LmbHeader(1, id, 0, 2) + LmbReals({x, y, z}) + "1G       6       0       0  000000\n";
}

class LumbraReaderTest : public TovelReadFixture {
protected:
    void SetUp() override
    {
        TovelReadFixture::SetUp();
        Lmb_PresetZeroDisplacementAnswer(1);
    }
    void TearDown() override
    {
        Lmb_PresetZeroDisplacementAnswer(-1);
        TovelReadFixture::TearDown();
    }
    bool ReadText(const std::string& text)
    {
        const std::string path = dir + "/model.lbn";
        std::ofstream(path, std::ios::binary) << text;
        return Lmb_ReadModelFile(path.c_str());
    }
};

// The frame back from its neutral file: the nodes exactly, the elements with their IDs and nodes
// (the curved beam and the gap had no packet), the material, the rod, plate and beam values, the
// loads of both sets and the zero displacements as the two constraint sets.
TEST_F(LumbraReaderTest, FrameNeutralFileReadsBack)
{
    const std::string golden = std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/lumbra/golden/frame.lbn";
    ASSERT_TRUE(Lmb_ReadModelFile(golden.c_str())) << Log();
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 16);
    NodeRecord n{};
    ASSERT_TRUE(Db_Read(17, &n));
    EXPECT_DOUBLE_EQ(n.x, 0.125);
    EXPECT_DOUBLE_EQ(n.z, -6.25);
    const struct {
        int32_t id, type, topology;
        int32_t nodes[8];
    } want[] = {
        {1, ELEM_ROD, TOPO_LINE2, {1, 2}},
        {2, ELEM_BEAM, TOPO_LINE2, {2, 3}},
        {4, ELEM_PLATE, TOPO_QUAD4, {4, 5, 6, 7}},
        {6, ELEM_MASS, TOPO_POINT1, {5}},
        {7, ELEM_PLATE, TOPO_TRIA3, {4, 5, 6}},
        {8, ELEM_BAR, TOPO_LINE2, {1, 4}},
        {10, ELEM_SOLID, TOPO_BRICK8, {8, 9, 12, 13, 14, 15, 16, 17}},
        {11, ELEM_SOLID, TOPO_WEDGE6, {8, 9, 12, 0, 14, 15, 16}},
        {12, ELEM_SOLID, TOPO_TETRA4, {8, 9, 13, 0, 14}},
    };
    for (const auto& w : want) {
        ElementRecord e{};
        ASSERT_TRUE(Db_Read(w.id, &e)) << w.id;
        EXPECT_EQ(e.elemType, w.type) << w.id;
        EXPECT_EQ(e.topology, w.topology) << w.id;
        for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(e.node[k], w.nodes[k]) << w.id << " slot " << k;
    }
    EXPECT_EQ(Db_CountRecords(DBT_ELEMENT), 10);
    // The mass of different inertias (configuration 35) keeps its values.
    PropertyRecord mass{};
    ASSERT_TRUE(Db_Read(7, &mass));
    EXPECT_EQ(mass.propType, ELEM_MASS);
    EXPECT_DOUBLE_EQ(mass.value[7], 2.0);
    EXPECT_DOUBLE_EQ(mass.value[1], 0.1);
    EXPECT_DOUBLE_EQ(mass.value[3], 0.2);
    MaterialRecord m{};
    ASSERT_TRUE(Db_Read(1, &m));
    EXPECT_EQ(m.matlType, MATL_ISOTROPIC);
    EXPECT_DOUBLE_EQ(m.value[0], 210000.0);
    EXPECT_DOUBLE_EQ(m.value[6], 0.3);
    EXPECT_DOUBLE_EQ(m.value[49], 7.85e-9);
    PropertyRecord rod{}, plate{}, beam{};
    ASSERT_TRUE(Db_Read(1, &rod));
    EXPECT_EQ(rod.propType, ELEM_ROD);
    EXPECT_DOUBLE_EQ(rod.value[0], 2.5);
    ASSERT_TRUE(Db_Read(3, &plate));
    EXPECT_EQ(plate.propType, ELEM_PLATE);
    EXPECT_DOUBLE_EQ(plate.value[0], 0.5);
    ASSERT_TRUE(Db_Read(2, &beam));
    EXPECT_EQ(beam.propType, ELEM_BEAM);
    EXPECT_DOUBLE_EQ(beam.value[0], 100.0);
    EXPECT_DOUBLE_EQ(beam.value[4], 1406.0);
    EXPECT_EQ(Dofs(1, 1), "111111");
    EXPECT_EQ(Dofs(1, 3), "001100");
    EXPECT_EQ(Dofs(2, 17), "110000");
    double force[3][3] = {};
    int32_t moments = 0, displacements = 0;
    for (int32_t set : {1, 2})
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord l{};
            ASSERT_TRUE(Db_Read(id, &l, set));
            if (l.kind == LOAD_FORCE)
                for (int32_t a = 0; a < 3; ++a) force[set][a] += l.value[a];
            moments += l.kind == LOAD_MOMENT ? 1 : 0;
            if (l.kind == LOAD_DISPLACEMENT) {
                ++displacements;
                EXPECT_DOUBLE_EQ(l.value[2], -0.01);
                // Z alone is given: X and Y stay free.
                EXPECT_FALSE(LoadRec_ComponentOn(l, 0) || LoadRec_ComponentOn(l, 1));
                EXPECT_TRUE(LoadRec_ComponentOn(l, 2));
            }
        }
    EXPECT_DOUBLE_EQ(force[1][0], 15.0);
    EXPECT_DOUBLE_EQ(force[1][2], -2.5);
    EXPECT_DOUBLE_EQ(force[2][0], 0.5);
    EXPECT_DOUBLE_EQ(force[2][2], -5.0);
    EXPECT_EQ(moments, 1);
    EXPECT_EQ(displacements, 1);
    EXPECT_EQ(Db_CountRecords(DBT_NODAL_TEMP, 2), 2);
}

// Packets written by hand from the card layouts, each with what the reader must make of it.
TEST_F(LumbraReaderTest, HandWrittenPacketsAndTheirRefusals)
{
    std::string file = LmbHeader(26, 0, 0, 3) + "a\nb\nc\n";  // a summary of three cards, passed over
    for (int k = 1; k <= 20; ++k) file += LmbNode(k, k, 0.5 * k, 0.0);
    file += LmbHeader(1, 0, 0, 2) + LmbReals({9, 9, 9}) + "\n";   // ID 0
    file += LmbHeader(1, -5, 0, 2) + LmbReals({9, 9, 9}) + "\n";  // negative
    file += " 1               0       2                                      \n" + LmbReals({9, 9, 9}) + "\n";  // none
    file += LmbHeader(42, 7, 0, 2) + "x\ny\n";  // an unknown packet
    file += LmbHeader(1, 30, 0, 3) + LmbReals({1, 2, 3}) + "1G       6       0       0  000000\nextra\n";
    file += LmbHeader(5, 2, 2, 4) + "1\n2\n3\n4\n";  // a reserved frame
    // Frame 5: origin (1, 0, 0), axes turned a quarter about Z.
    file += LmbHeader(5, 5, 1, 4) + LmbReals({1, 0, 0, 1, 0}) + LmbReals({1, 1, 1, 0, 0}) + LmbReals({-1, 0, 1, 0, 0}) +
            LmbReals({0, 0, 1});
    // A quadratic wedge: ten nodes on the first card, five on the second.
    file += LmbHeader(2, 40, 7, 3) + LmbInts({15, 0, 1, 0}) + LmbInts({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) +
            LmbInts({11, 12, 13, 14, 15});
    // A solid naming material 1 (property -1) and the material itself.
    file += LmbHeader(2, 41, 8, 2) + LmbInts({8, 0, -1, 0}) + LmbInts({1, 2, 3, 4, 5, 6, 7, 8});
    std::string material = LmbHeader(3, 1, 1, 20);
    for (int c = 1; c <= 20; ++c) material += c == 6 ? LmbReals({0, 200, 0, 0, 0.25}) : LmbReals({0});
    file += material;
    // The last three cards are zeros as written (passed over quietly), or hold a value (named).
    std::string valued = LmbHeader(3, 2, 1, 20);
    for (int c = 1; c <= 20; ++c) valued += c == 6 ? LmbReals({0, 300, 0, 0, 0.3}) : LmbReals({c == 19 ? 4.0 : 0.0});
    file += valued;
    file += LmbHeader(2, 42, 4, 2) + LmbInts({4, 0, 3, 0}) + LmbInts({1, 2, 3, 4});
    file += LmbHeader(4, 3, 1, 2, 4, 4, 0, 9) + LmbReals({1, 0.02, 1, 0, 0}) + LmbReals({0, 0, 0, 0});
    file += LmbHeader(2, 43, 2, 2) + LmbInts({2, 2, 4, 0}) + LmbInts({1, 2, 5, 0});
    file += LmbHeader(6, 42, 3, 2) + "11000100011110000 2\n" + LmbReals({7.5});   // face 1, negated
    file += LmbHeader(6, 42, 3, 2) + "11011000011110000 0\n" + LmbReals({1.0});   // two components
    file += LmbHeader(6, 43, 3, 2) + "00101000011000000 0\n" + LmbReals({2, 4});  // direction 2
    file += LmbHeader(6, 99, 3, 2) + "11000100011100000 0\n" + LmbReals({1.0});   // no element 99
    file += LmbHeader(7, 2, 3, 2) + "       5111000\n" + LmbReals({1, 0, 0});     // X of frame 5
    // Enforced motions in frame 5 that leave components free: X and Z, then RY alone.
    file += LmbHeader(8, 3, 3, 2) + "       5101000\n" + LmbReals({0.01, 0.03});
    file += LmbHeader(8, 3, 3, 2) + "       5000010\n" + LmbReals({0.002});
    file += LmbHeader(11, 42, 3, 1) + LmbReals({55});
    file += LmbHeader(99, 0, 0, 0);
    ASSERT_TRUE(ReadText(file)) << Log();
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 21) << Log();
    EXPECT_TRUE(Logged("Skipped Data Packet Type 1, ID 0.")) << Log();
    EXPECT_TRUE(Logged("Skipped Data Packet Type 1, ID -5.")) << Log();
    EXPECT_TRUE(Logged("Skipped Data Packet Type 1, ID -1.")) << Log();
    EXPECT_TRUE(Logged("Skipped Data Packet Type 42, ID 7.")) << Log();
    EXPECT_TRUE(Logged("Skipped Last 1 lines of Data Packet Type 1, ID 30.")) << Log();
    EXPECT_FALSE(Logged("Data Packet Type 3, ID 1.")) << Log();
    EXPECT_TRUE(Logged("Skipped Last 3 lines of Data Packet Type 3, ID 2.")) << Log();
    EXPECT_TRUE(Logged("Skipping Reserved Coordinate System 2.")) << Log();
    EXPECT_FALSE(Logged("Skipped Data Packet Type 5, ID 2.")) << Log();
    EXPECT_TRUE(Logged("Unable to translate pressures with multiple components.")) << Log();
    EXPECT_TRUE(Logged("Element 99 Does Not Exist.")) << Log();
    ElementRecord wedge{};
    ASSERT_TRUE(Db_Read(40, &wedge));
    EXPECT_EQ(wedge.topology, TOPO_WEDGE15);
    const int32_t slots[15] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18};
    for (int32_t k = 0; k < 15; ++k) EXPECT_EQ(wedge.node[slots[k]], k + 1) << k;
    ElementRecord solid{};
    ASSERT_TRUE(Db_Read(41, &solid));
    PropertyRecord made{};
    ASSERT_TRUE(Db_Read(solid.property, &made));
    EXPECT_EQ(made.propType, ELEM_SOLID);
    EXPECT_EQ(made.material, 1);
    CsysRecord frame{};
    ASSERT_TRUE(Db_Read(5, &frame));
    EXPECT_NEAR(frame.angles[2], 90.0, 1e-9);
    int32_t pressures = 0, lineLoads = 0, forces = 0, motions = 0;
    for (int32_t id : Db_Ids(DBT_LOAD, 3)) {
        LoadRecord l{};
        ASSERT_TRUE(Db_Read(id, &l, 3));
        if (l.kind == LOAD_PRESSURE) {
            ++pressures;
            EXPECT_EQ(l.entity, 42);
            EXPECT_EQ(LoadRec_Face(l), 1);
            EXPECT_DOUBLE_EQ(l.value[0], -7.5);
        } else if (l.kind == LOAD_DISTRIBUTED) {
            ++lineLoads;
            EXPECT_EQ(LoadRec_DirCode(l), 2);  // the byte the load commands and writers use
            EXPECT_DOUBLE_EQ(l.value[1], 4.0);
        } else if (l.kind == LOAD_FORCE) {
            ++forces;
            // The frame's X is the global Y.
            EXPECT_EQ(l.entity, 2);
            EXPECT_NEAR(l.value[0], 0.0, 1e-12);
            EXPECT_NEAR(l.value[1], 1.0, 1e-12);
        } else if (l.kind == LOAD_DISPLACEMENT || l.kind == LOAD_ROTATION) {
            ++motions;
            // The global vector, the flags still naming the frame's components the packet gives:
            // the frame's X is the global Y, its Y the global -X.
            const bool rotation = l.kind == LOAD_ROTATION;
            const double want[3] = {rotation ? -0.002 : 0.0, rotation ? 0.0 : 0.01, rotation ? 0.0 : 0.03};
            EXPECT_EQ(l.entity, 3);
            EXPECT_EQ(l.csys, 5);
            for (int32_t a = 0; a < 3; ++a) {
                EXPECT_NEAR(l.value[a], want[a], 1e-12) << l.kind << " " << a;
                EXPECT_EQ(LoadRec_ComponentOn(l, a), rotation ? a == 1 : a != 1) << l.kind << " " << a;
            }
        }
    }
    EXPECT_EQ(pressures, 1);
    EXPECT_EQ(lineLoads, 1);
    EXPECT_EQ(forces, 1);
    EXPECT_EQ(motions, 2);
    EXPECT_EQ(Db_CountRecords(DBT_ELEM_TEMP, 3), 1);
}

// A file cut inside a packet, before its end packet 99, is refused with its cut and reads nothing.
TEST_F(LumbraReaderTest, TruncatedFileStopsCleanly)
{
    const std::string file = LmbNode(1, 0, 0, 0) + LmbHeader(3, 1, 1, 20) + LmbReals({0}) + LmbReals({0});
    ReadText(file);
    EXPECT_NE(Log().find("the file is cut after 6 lines: it ends before its end packet 99"), std::string::npos) << Log();
    EXPECT_EQ(Db_CountRecords(DBT_NODE), 0);
    EXPECT_EQ(Db_CountRecords(DBT_MATERIAL), 0);
}

// Every cut of the frame's file, inside a header or a card, reads without fault.
TEST_F(LumbraReaderTest, EveryCutOfTheFrameFileReadsWithoutFault)
{
    const std::string text = Read(std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/lumbra/golden/frame.lbn");
    for (size_t cut = 0; cut < text.size(); cut += 29) ReadText(text.substr(0, cut));
    EXPECT_LE(Db_CountRecords(DBT_NODE), 16);
}

}  // namespace
