// Decks written from fixture models and read back through the prep7 reader into an empty model:
// nodes, elements and properties agree, and an independent parse of the deck agrees with the
// model read back element by element (coordinates, node sets, signed volumes).
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "interfaces/ansys/ansys_writer.h"
#include "tests/interfaces/ansys_write/ans_write_fixture.h"
#include "tests/support/tarko_child.h"

namespace {

// Compares a model with itself after a trip through a deck: one snapshot is taken from the
// database, the deck is written and read back, and a second snapshot is matched to the first by
// ID. Take and the dump read whatever model is loaded at the time, so the first snapshot must
// precede the read-back, and the dump made afterwards describes the model that came back. The sets
// ignore node order; the dump keeps it for the outside script.
struct Snapshot {
    std::map<int32_t, std::vector<double>> nodes;
    std::map<int32_t, std::pair<int32_t, std::set<int32_t>>> elements;  // topology, node set
    std::map<int32_t, std::vector<double>> properties;                  // the first values
};

Snapshot Take()
{
    Snapshot s;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t at = id;
        if (Db_Read(at, &n)) s.nodes[id] = {n.x, n.y, n.z};
    }
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t at = id;
        // A record that cannot be read is left out of the snapshot, not stored as an empty entry.
        if (!Db_Read(at, &e)) continue;
        std::set<int32_t> nodes;
        // A zero marks an unused node slot.
        for (int32_t k : e.node)
            if (k != 0) nodes.insert(k);
        s.elements[id] = {e.topology, nodes};
    }
    for (int32_t id : Db_Ids(DBT_PROPERTY)) {
        PropertyRecord p;
        int32_t at = id;
        // The low byte of propType holds the element kind. A mass yields one value and the others
        // two, so index 0 is the only one present for every property.
        if (Db_Read(at, &p))
            // Masses keep their values at 7, 11 and 12.
            s.properties[id] = (p.propType & 0xff) == ELEM_MASS ? std::vector<double>{p.value[7]}
                                                                : std::vector<double>{p.value[0], p.value[1]};
    }
    return s;
}

void AnsRoundTripWriteDump(const std::string& path)
{
    std::ofstream out(path);
    // Seventeen significant digits bring a double back exactly; the stream's default of six would
    // turn 1000.125 into 1000.12.
    out.precision(17);
    // The loop binds to a member of the temporary Snapshot, which keeps the whole of it alive
    // until the loop ends.
    for (const auto& [id, xyz] : Take().nodes)
        out << "N " << id << " " << xyz[0] << " " << xyz[1] << " " << xyz[2] << "\n";
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t at = id;
        if (!Db_Read(at, &e)) continue;
        out << "E " << id << " " << e.topology;
        // Unused slots are written as zeros, so each element line has the same number of columns.
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; ++k) out << " " << e.node[k];
        out << "\n";
    }
}

class AnsRoundTrip : public AnsWriteTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::string ModelFixture() override { return GetParam(); }
};

TEST_P(AnsRoundTrip, ReadBackEqualsTheModelAndTheIndependentParseAgrees)
{
    state.revision = 5;
    const Snapshot before = Take();
    const std::string deck = Deck();
    ReadBackIntoEmptyModel();
    const Snapshot after = Take();
    // Without elements the loops below would have nothing to check and would pass.
    ASSERT_FALSE(before.elements.empty());
    size_t written = 0;
    for (const auto& [id, element] : before.elements) {
        // A pyramid has no ANSYS layout: it is reported and left out.
        if (element.first == TOPO_PYRAMID) {
            EXPECT_TRUE(Has(Messages(), "Element Type not supported by Translator for Element " + std::to_string(id)));
            continue;
        }
        ++written;
        auto it = after.elements.find(id);
        ASSERT_NE(it, after.elements.end()) << "element " << id;
        EXPECT_EQ(it->second.first, element.first) << "topology of element " << id;
        EXPECT_EQ(it->second.second, element.second) << "nodes of element " << id;
    }
    // Together with the lookups above, equal counts mean that the read-back added no element of
    // its own.
    EXPECT_EQ(after.elements.size(), written) << deck << Messages();
    for (const auto& [id, xyz] : before.nodes) {
        auto it = after.nodes.find(id);
        if (it == after.nodes.end()) continue;  // a node no element names need not come back
        // The tolerance is near 1e-6 for values around zero and grows with their size: a
        // coordinate of 1000 may differ by about 0.001.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(it->second[k], xyz[k], 1e-6 * (1 + std::fabs(xyz[k]))) << "node " << id;
    }
    for (const auto& [id, values] : before.properties) {
        auto it = after.properties.find(id);
        ASSERT_NE(it, after.properties.end()) << "property " << id << "\n" << deck;
        EXPECT_NEAR(it->second[0], values[0], 1e-6 * (1 + std::fabs(values[0]))) << "property " << id;
    }
    const std::string dump = dir + "/model.txt";
    AnsRoundTripWriteDump(dump);
    const std::string script = std::string(TARKO_FIXTURES) + "/../support/ansys_geometry_check.py";
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {script, DeckPath(), dump});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The leading blank matters: "10 differences" contains "0 differences" but not " 0
    // differences".
    EXPECT_NE(run.out.find(" 0 differences"), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, AnsRoundTrip,
                         ::testing::Values("brick_2x2x2.txt", "plate_4x4.txt", "mixed.txt", "beam_frame.txt"));

}  // namespace
