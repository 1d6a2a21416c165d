// Models of the fixture files written by our deck writer and read back into an empty model: the
// same nodes, elements (type, topology, formulation, nodes), property types and values of the
// elements, and as many groups.
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/db/model_direct.h"
#include "core/records/material_record.h"
#include "entities/materials/matl_constants.h"
#include "interfaces/abaqus/abaqus_writer.h"
#include "tests/interfaces/abaqus_read/abq_read_fixture.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"

namespace {

class AbqRoundTripTest : public AbqReadTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(AbqRoundTripTest, WrittenDeckReadsBackToTheSameMesh)
{
    const std::string source = dir + "/source.mod", deck = dir + "/written.inp";
    ASSERT_EQ(BuildModelFromFixture(GetParam(), source), "");
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(source.c_str(), &s));
    AbqWriterHooks hooks{};
    hooks.clock = [] { return static_cast<time_t>(0); };
    Abq_InstallHooks(hooks);
    ASSERT_TRUE(Abq_WriteMeshDeck(deck.c_str(), 1, nullptr));
    MeshSnapshot before = MeshTest_Read();
    // the writer refuses pyramids (it says so): they are not in the deck
    for (auto it = before.elements.begin(); it != before.elements.end();)
        it = it->second.topology == TOPO_PYRAMID ? before.elements.erase(it) : std::next(it);
    std::map<int32_t, PropertyRecord> props;
    for (const auto& [id, e] : before.elements) Get(DBT_PROPERTY, SET_MAIN, e.property, &props[e.property]);
    // the materials the properties name: modulus, Poisson's ratio and density come back
    std::map<int32_t, MaterialRecord> materials;
    for (const auto& [id, p] : props)
        if (p.material > 0) Get(DBT_MATERIAL, SET_MAIN, p.material, &materials[p.material]);
    const int32_t groups = Count(DBT_GROUP);
    AbaqusWriter_Reset();
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    ASSERT_TRUE(ModelDirect_Create((dir + "/read.mod").c_str(), &s));

    Msg_SetErrorOccurred(false);
    Abq_ReadModel(deck.c_str());
    EXPECT_FALSE(Printed("Errors have Occurred")) << AllLines();
    const MeshSnapshot after = MeshTest_Read();
    ASSERT_EQ(after.nodes.size(), before.nodes.size());
    for (const auto& [id, n] : before.nodes) {
        ASSERT_TRUE(after.nodes.count(id)) << "node " << id;
        const NodeRecord& m = after.nodes.at(id);
        EXPECT_NEAR(m.x, n.x, 1e-6 * (1 + std::fabs(n.x))) << "node " << id;
        EXPECT_NEAR(m.y, n.y, 1e-6 * (1 + std::fabs(n.y))) << "node " << id;
        EXPECT_NEAR(m.z, n.z, 1e-6 * (1 + std::fabs(n.z))) << "node " << id;
    }
    ASSERT_EQ(after.elements.size(), before.elements.size());
    for (const auto& [id, e] : before.elements) {
        ASSERT_TRUE(after.elements.count(id)) << "element " << id;
        const ElementRecord& m = after.elements.at(id);
        EXPECT_EQ(m.elemType, e.elemType) << "element " << id;
        EXPECT_EQ(m.topology, e.topology) << "element " << id;
        // a model formulation of 0 is written as the standard element, which reads back as 0x10000
        if (e.formulation != 0) EXPECT_EQ(m.formulation, e.formulation) << "element " << id;
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k)
            EXPECT_EQ(m.node[k], e.node[k]) << "element " << id << " slot " << k;
        PropertyRecord p;
        ASSERT_TRUE(Get(DBT_PROPERTY, SET_MAIN, m.property, &p)) << "element " << id;
        const PropertyRecord& q = props[e.property];
        // one property used by linear and parabolic twins takes the type of its last element
        auto family = [](int32_t t) {
            return t >= ELEM_SHEAR && t <= ELEM_SOLID_PARABOLIC ? t - (t - ELEM_SHEAR) % 2 : t;
        };
        EXPECT_EQ(family(p.propType), family(q.propType)) << "element " << id;
        const int32_t v = q.propType == ELEM_MASS ? 7 : 0;  // the value the deck carries
        EXPECT_NEAR(p.value[v], q.value[v], 1e-6 * (1 + std::fabs(q.value[v]))) << "element " << id;
        if (q.material <= 0 || !materials.count(q.material)) continue;
        MaterialRecord m2;
        ASSERT_TRUE(Get(DBT_MATERIAL, SET_MAIN, p.material, &m2)) << "element " << id;
        const MaterialRecord& m1 = materials.at(q.material);
        for (const int32_t k : {static_cast<int32_t>(MATL_V_E1), static_cast<int32_t>(MATL_V_NU12), 49})
            EXPECT_NEAR(m2.value[k], m1.value[k], 1e-6 * (1 + std::fabs(m1.value[k])))
                << "element " << id << " value " << k;
    }
    EXPECT_GE(Count(DBT_GROUP), groups);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AbqRoundTripTest,
                         ::testing::Values("brick_2x2x2.txt", "plate_4x4.txt", "beam_frame.txt", "mixed.txt",
                                           "plate_hole.txt", "bracket.txt"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             return n.substr(0, n.find('.'));
                         });

namespace {

// The deck lines that a second write must repeat. Left out: comments, the heading (title, date),
// and the sets of groups (G1, G2 ...): the deck's own sets come back as groups, which the second
// write adds as sets of their own.
std::vector<std::string> DeckBody(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    bool skip = false;
    while (std::getline(in, line)) {
        if (line.rfind("**", 0) == 0) continue;
        auto groupSet = [&](const char* start) {
            const size_t n = std::strlen(start);
            return line.rfind(start, 0) == 0 && line.size() > n && std::isdigit(static_cast<unsigned char>(line[n]));
        };
        if (!line.empty() && line[0] == '*')
            skip = line.rfind("*HEADING", 0) == 0 || groupSet("*ELSET, ELSET=G") || groupSet("*NSET, NSET=G");
        if (!skip) out.push_back(line);
    }
    return out;
}

}  // namespace

// A deck of model data read, written, read into an empty model and written again: the second deck
// repeats the first line by line. The writer here covers the mesh, sections, model-level
// boundary conditions, initial conditions and amplitudes; it writes no *MATERIAL yet, so the
// second model's material is the empty one made for the section (reported, not an error).
TEST_F(AbqReadTest, WrittenAnalysisDeckReadsBackToTheSameDeck)
{
    ReadDeck(std::string(AbqCubeNodes()) +
             "*ELEMENT, TYPE=C3D8, ELSET=BLOCK\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
             "*MATERIAL, NAME=STEEL\n*ELASTIC\n200000., 0.3\n*SOLID SECTION, ELSET=BLOCK, MATERIAL=STEEL\n"
             "*AMPLITUDE, NAME=RAMP\n0., 0., 1., 1., 2., 0.5\n"
             "*INITIAL CONDITIONS, TYPE=TEMPERATURE\n1, 20.\n2, 30.\n"
             "*INITIAL CONDITIONS, TYPE=VELOCITY\n3, 1, 2.5\n"
             "*BOUNDARY\n1, ENCASTRE\n2, 1, 3\n4, 2\n");
    AbqWriterHooks hooks{};
    hooks.clock = [] { return static_cast<time_t>(0); };
    Abq_InstallHooks(hooks);
    auto write = [&](const std::string& path) {
        AbqWriteOptions o;
        Abq_InitOptions(&o, 1, 0, 0);
        o.writeKinematicSet = 1;
        o.kinematicConstraintSet = 1;
        o.writeInitialConditions = 1;
        o.initialConditionLoadSet = 1;
        EXPECT_TRUE(Abq_WriteMeshDeck(path.c_str(), 1, &o));
    };
    const std::string first = dir + "/first.inp", second = dir + "/second.inp";
    write(first);
    AbaqusWriter_Reset();
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Create((dir + "/again.mod").c_str(), &s));
    Msg_SetErrorOccurred(false);
    Abq_ReadModelReset();
    Abq_ReadModel(first.c_str());
    EXPECT_FALSE(Printed("Errors have Occurred")) << AllLines();
    write(second);
    const std::vector<std::string> a = DeckBody(first), b = DeckBody(second);
    EXPECT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
}
