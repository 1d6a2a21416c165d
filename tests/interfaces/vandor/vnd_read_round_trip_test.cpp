// Models written by the Vandor writer and read back into an empty model by the reader: the nodes,
// systems, materials, elements with their releases, offsets and properties, loads, temperatures
// and constraints are those of the model written, but for the file's own forms (extra orientation
// nodes, property IDs taken from real-constant sets, couplings as rigid elements).
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "core/analysis_codes.h"
#include "core/lists/entity_store.h"
#include "core/records/constraint_record.h"
#include "core/records/csys_record.h"
#include "core/records/function_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/util/line_reader.h"
#include "interfaces/vandor/vandor_reader.h"
#include "tests/interfaces/vandor/vnd_write_fixture.h"

namespace {

// Numbers are compared as text, so six significant digits absorb the rounding of the file's own
// number format. Anything below 1e-9 in size becomes 0, which also makes -0 and a leftover such as
// 1e-17 equal to 0. The density 2.7e-09 used below is just above that limit and is still compared.
std::string VndRtNumber(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return text;
}

// What the round trip keeps, one line per entity, for the nodes and elements given (the
// written model's) and every load set, in order, of the model.
std::vector<std::string> VndRtSummary(const std::set<int32_t>& nodes, const std::set<int32_t>& elements,
                                      int32_t constraintSet)
{
    std::vector<std::string> out;
    // A node that is not there gives a line of its own instead of stopping, so it shows up as a
    // difference between the two summaries. Nodes outside the given set, such as added orientation
    // nodes, are not listed.
    for (int32_t id : nodes) {
        NodeRecord n{};
        if (!Db_Read(id, &n)) {
            out.push_back("node " + std::to_string(id) + " missing");
            continue;
        }
        out.push_back("node " + std::to_string(id) + " " + VndRtNumber(n.x) + " " + VndRtNumber(n.y) + " " +
                      VndRtNumber(n.z));
    }
    // Systems and materials are listed from the open model, not from given IDs, so one too many
    // after the read is a difference as well.
    for (int32_t id : Db_Ids(DBT_CSYS)) {
        CsysRecord c{};
        Db_Read(id, &c);
        out.push_back("csys " + std::to_string(id) + " " + std::to_string(c.kind) + " " + VndRtNumber(c.origin[0]) +
                      " " + VndRtNumber(c.origin[1]) + " " + VndRtNumber(c.origin[2]));
    }
    for (int32_t id : Db_Ids(DBT_MATERIAL)) {
        MaterialRecord m{};
        Db_Read(id, &m);
        std::string line = "material " + std::to_string(id) + " type " + std::to_string(m.matlType);
        for (int32_t k : {0, 6, 36, 42, 48, 49}) line += " " + VndRtNumber(m.value[k]);
        out.push_back(line);
    }
    for (int32_t id : elements) {
        ElementRecord e{};
        if (!Db_Read(id, &e)) {
            out.push_back("element " + std::to_string(id) + " missing");
            continue;
        }
        std::string line = "element " + std::to_string(id) + " type " + std::to_string(e.elemType) + " topo " +
                           std::to_string(e.topology) + " nodes";
        for (int32_t slot = 0; slot < ELEM_NODE_SLOTS; ++slot) line += " " + std::to_string(e.node[slot]);
        line += " rel";
        for (int32_t i = 0; i < 6; ++i) line += std::to_string(e.releaseA[i]);
        line += "/";
        for (int32_t i = 0; i < 6; ++i) line += std::to_string(e.releaseB[i]);
        // Orientation and offsets are written out for the line element types up to
        // ELEM_CURVED_BEAM only; a difference in these fields on another type would not show.
        if (e.elemType <= ELEM_CURVED_BEAM) {
            line += " orient";
            for (int32_t i = 0; i < 3; ++i) line += " " + VndRtNumber(e.orient[i]);
            line += " offsets";
            for (int32_t i = 0; i < 3; ++i) line += " " + VndRtNumber(e.offsetA[i]);
            for (int32_t i = 0; i < 3; ++i) line += " " + VndRtNumber(e.offsetB[i]);
        }
        // The property's contents stand in the line but not its ID, because the reader may give
        // the property another ID than the written model had.
        PropertyRecord p{};
        if (e.property != 0 && Db_Read(e.property, &p)) {
            // The file's group gives the property its type, linear or parabolic: the twins count as one.
            const int32_t twin = p.propType == ELEM_PLATE_PARABOLIC || p.propType == ELEM_SOLID_PARABOLIC ||
                                         p.propType == ELEM_LAMINATE_PARABOLIC
                                     ? p.propType - 1
                                     : p.propType;
            line += " property " + std::to_string(twin) + " material " + std::to_string(p.material);
            // The value slots compared depend on the property type, and a slot in neither list can
            // differ unseen. The two plies of the laminate test use slots 10 to 13, all in the
            // second list.
            const std::vector<int32_t> mass = {7, 11, 12, 1, 3, 6}, other = {0, 1, 2, 3, 4, 10, 11, 12, 13, 16, 17};
            for (int32_t k : p.propType == ELEM_MASS ? mass : other) line += " " + VndRtNumber(p.value[k]);
            for (int32_t k = 0; k < 4; ++k) line += " m" + std::to_string(p.materialSlot[k]);
        }
        out.push_back(line);
    }
    // Load sets are named by their position, not their ID: sets 3 and 7 would be listed as 1 and
    // 2. A set without loads adds no line but still takes a number, so the sets after it keep
    // their place.
    int32_t ordinal = 0;
    for (int32_t set : Db_Ids(DBT_LOAD_SET)) {
        ++ordinal;
        // Sorted text makes the order and the IDs of the loads irrelevant, while a multiset still
        // keeps two equal loads as two lines.
        std::multiset<std::string> loads;
        // Nodal loads by node and kind as one vector: the file gives each component a line of its own.
        std::map<std::pair<int32_t, int32_t>, std::array<double, 3>> nodal;
        for (int32_t id : Db_Ids(DBT_LOAD, set)) {
            LoadRecord l{};
            Db_Read(id, &l, set);
            if (l.kind >= LOAD_FORCE && l.kind <= LOAD_ROTATION) {
                // A new key starts with three zeros, so the sum needs no first case. One record
                // with (5, -2, 0) and two records with (5, 0, 0) and (0, -2, 0) on the same node
                // and kind give the same line.
                std::array<double, 3>& v = nodal[{l.entity, l.kind}];
                for (int32_t i = 0; i < 3; ++i) v[i] += l.value[i];
                continue;
            }
            std::string line = "kind " + std::to_string(l.kind) + " on " + std::to_string(l.entity) + " dir " +
                               std::to_string(l.dir[0]) + std::to_string(l.dir[1]) + std::to_string(l.dir[2]);
            for (int32_t i = 0; i < 4; ++i) line += " " + VndRtNumber(l.value[i]);
            loads.insert(line);
        }
        for (const auto& [key, v] : nodal)
            loads.insert("kind " + std::to_string(key.second) + " on " + std::to_string(key.first) + " " +
                         VndRtNumber(v[0]) + " " + VndRtNumber(v[1]) + " " + VndRtNumber(v[2]));
        for (int32_t id : Db_Ids(DBT_NODAL_TEMP, set)) {
            TemperatureRecord t{};
            Db_ReadAs(DBT_NODAL_TEMP, id, &t, set);
            loads.insert("temperature on " + std::to_string(id) + " " + VndRtNumber(t.temperature));
        }
        for (const std::string& l : loads) out.push_back("load set " + std::to_string(ordinal) + " " + l);
    }
    // The file holds one constraint set: the one chosen for the write, the only one read.
    for (int32_t set : Db_Ids(DBT_CONSTRAINT_SET, SET_MAIN, constraintSet, constraintSet))
        for (int32_t id : Db_Ids(DBT_CONSTRAINT, set)) {
            // The six freedoms become one run of digits, so a node with its first three held reads
            // 111000.
            NodalConstraintRecord c{};
            Db_Read(id, &c, set);
            std::string line = "constraint on " + std::to_string(id) + " ";
            for (int32_t i = 0; i < 6; ++i) line += std::to_string(c.dof[i]);
            out.push_back(line);
        }
    return out;
}

std::string VndRtJoin(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// A test that needs its own model sets modelText and then calls TearDown and SetUp, because the
// model opened before the test body began was made from the default text. Edits to records come
// after that, and RoundTrip last, since it replaces the open model.
class VndRoundTripTest : public VndWriteTest {
protected:
    std::string modelText = "title \"Empty\"\n";
    // Names the set for the written model's summary only; the model read back is always asked for
    // set 1. It has to agree with the constraint set chosen in the write options.
    int32_t chosenConstraints = 1;
    std::string ModelText() override { return modelText; }

    // Writes the open model, takes its summary, reads the file into a new empty model and gives
    // both summaries (written, read) with the read's messages.
    void RoundTrip(int32_t analysisType, std::vector<int32_t> loadSets, std::function<void(VndWriteOptions*)> options,
                   std::string* written, std::string* read)
    {
        Write(analysisType, std::move(loadSets), std::move(options));
        // The IDs are collected from the written model and used for both summaries, so an element
        // the reader loses appears as missing. The search text ends in a comma so that element 1
        // is not found in the line of element 11.
        std::set<int32_t> nodes, elements;
        for (int32_t id : Db_Ids(DBT_NODE)) nodes.insert(id);
        for (int32_t id : Db_Ids(DBT_ELEMENT)) elements.insert(id);
        // Elements the writer left out (reported) are not in the file.
        for (auto it = elements.begin(); it != elements.end();)
            it = Has(VndAnswersText(), "EL," + std::to_string(*it) + ",") ? std::next(it) : elements.erase(it);
        *written = VndRtJoin(VndRtSummary(nodes, elements, chosenConstraints));
        // From here the open model is the new empty one. The written summary had to be taken
        // before this, and it survives as plain text along with the ID sets.
        ModelDirect_Reset();
        Cfb_Reset();
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        // A failure here leaves only this method; the read summary then stays empty and the
        // comparison in the test fails too.
        ASSERT_TRUE(ModelDirect_Create((dir + "/empty.mod").c_str(), &s));
        Txt_ResetReader();
        Vnd_ReadModelReset();
        Vnd_ReadModel(VndAnswers().path.c_str());
        *read = VndRtJoin(VndRtSummary(nodes, elements, 1));
    }
    // Reads the file from disk at each call, once for every element checked.
    std::string VndAnswersText() { return Read(VndAnswers().path); }
};

TEST_F(VndRoundTripTest, PlatesLaminatesAndPressures)
{
    modelText = "title \"Panel\"\nmaterial 1 E=70000 nu=0.33 rho=2.7e-09 title=\"Aluminium\"\n"
                "property 1 PLATE 1 2.0 title=\"Skin\"\nproperty 2 LAMINATE 1 title=\"Layup\"\n"
                "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
                "node 7 3 0 0\nnode 8 3 1 0\n"
                "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Tria3 1 2 3 5\n"
                "element 3 LAMINATE Quad4 2 3 7 8 6\nloadset 1 title=\"Pressures\"\n";
    // Opens the model again, now from the text above.
    TearDown();
    SetUp();
    // Ply 1 gets 0.25 in slot 10 and 0 in slot 11, ply 2 gets 0.5 in slot 12 and 45 in slot 13.
    Edit<PropertyRecord>(DBT_PROPERTY, 2, [](PropertyRecord& p) {
        for (int i : {1, 2}) {
            p.materialSlot[i - 1] = 1;
            p.value[8 + 2 * i] = 0.25 * i;
            p.value[9 + 2 * i] = 45.0 * (i - 1);
        }
    });
    int32_t id = 1;
    // The number serves as element and face at once: 10 on face 1 of element 1, the quadrilateral,
    // and 20 on face 2 of element 2, the triangle.
    for (int32_t face : {1, 2}) {
        LoadRecord r{};
        r.kind = LOAD_PRESSURE;
        r.entity = face;
        r.dir[0] = static_cast<uint8_t>(face);
        r.value[0] = 10.0 * face;
        ASSERT_TRUE(Db_WriteAs(DBT_LOAD, id++, &r, 1));
    }
    std::string written, read;
    RoundTrip(ATYPE_STATIC, {1}, nullptr, &written, &read);
    EXPECT_EQ(read, written) << Messages();
}

TEST_F(VndRoundTripTest, BeamFrameWithReleasesOffsetsLoadsAndConstraints)
{
    std::ifstream f(FixtureModelPath("beam_frame.txt"));
    std::stringstream text;
    text << f.rdbuf();
    modelText = text.str();
    TearDown();
    SetUp();
    // Appears in the summary as the last digit of the element's second release group.
    Edit<ElementRecord>(DBT_ELEMENT, 3, [](ElementRecord& e) { e.releaseB[5] = 1; });
    // The same offset at both ends moves the beam sideways without turning it.
    Edit<ElementRecord>(DBT_ELEMENT, 5, [](ElementRecord& e) {
        e.offsetA[1] = 0.1;
        e.offsetB[1] = 0.1;
    });
    std::string written, read;
    // Constraint set 1 here matches the default of chosenConstraints, so the written summary lists
    // the set that goes into the file.
    RoundTrip(
        ATYPE_STATIC, {1, 2}, [](VndWriteOptions* o) { o->constraintSet = 1; }, &written, &read);
    EXPECT_EQ(read, written) << Messages();
}

// Elements that the writer leaves out are dropped from both summaries by RoundTrip, so this
// compares the ones that reached the file.
TEST_F(VndRoundTripTest, SolidsOfEveryWrittenTopology)
{
    std::ifstream f(FixtureModelPath("mixed.txt"));
    std::stringstream text;
    text << f.rdbuf();
    modelText = text.str();
    TearDown();
    SetUp();
    std::string written, read;
    RoundTrip(ATYPE_STATIC, {}, nullptr, &written, &read);
    EXPECT_EQ(read, written) << Messages();
}

}  // namespace

namespace {

TEST_F(VndRoundTripTest, HeatTransferTemperaturesAndConvection)
{
    std::ifstream f(FixtureModelPath("bracket.txt"));
    std::stringstream text;
    text << f.rdbuf();
    // Keeps the model text up to its first load set and puts one set with two nodal temperatures
    // in place of everything after it.
    modelText = text.str().substr(0, text.str().find("loadset 1")) +
                "loadset 1 title=\"Heated foot\"\nload 1 temperature 17 100\nload 1 temperature 18 100\n";
    TearDown();
    SetUp();
    // Convection is outside the range of kinds summed by node, so it is compared as a load of its
    // own with direction 200 and the values 15 0 25 0. This checks the face as well as both
    // numbers.
    LoadRecord c{};
    c.kind = LOAD_CONVECTION;
    c.entity = 7;
    c.dir[0] = 2;  // the brick's top face
    c.value[0] = 15.0;
    c.value[2] = 25.0;
    ASSERT_TRUE(Db_WriteAs(DBT_LOAD, 1, &c, 1));
    chosenConstraints = 0;  // a heat-transfer file holds no structural constraints
    std::string written, read;
    RoundTrip(ATYPE_SS_HEAT, {1}, nullptr, &written, &read);
    EXPECT_EQ(read, written) << Messages();
}

}  // namespace
