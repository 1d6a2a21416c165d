// What the outside deck judge expects of the bracket fixture: its grids and elements as meshio and
// gmsh see them; read back from the fixture's own lines. Shared by the program-file deck tests.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The judge's expectation from the fixture's "node" and "element" lines; solid names the card of
// the bricks (CHEXA1 in the COSMIC dialect, which meshio does not read and gmsh does).
std::string ExpectationFromFixture(const std::string& fixture, const std::string& solid = "CHEXA")
{
    std::istringstream in(ReadFile(FixtureModelPath(fixture)));
    std::string line, nodes, elements;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "node") {
            std::string id, x, y, z;
            words >> id >> x >> y >> z;
            nodes += (nodes.empty() ? "\"" : ", \"") + id + "\": [" + x + ", " + y + ", " + z + "]";
        } else if (kind == "element") {
            std::string id, type, topology, property, n, list;
            words >> id >> type >> topology >> property;
            while (words >> n) list += (list.empty() ? "" : ", ") + n;
            const std::string card = type == "ROD" ? "CROD" : solid;
            elements += (elements.empty() ? "[\"" : ", [\"") + card + "\", [" + list + "]]";
        }
    }
    return "{\"digits\": 6, \"nodes\": {" + nodes + "}, \"elements\": [" + elements + "], \"card_counts\": {\"" +
           solid +
           "\": 7, \"CROD\": 1},"
           " \"meshio_types\": {\"CROD\": {\"2\": \"line\"}, \"CHEXA\": {\"8\": \"hexahedron\"}},"
           " \"gmsh_types\": {\"CROD\": {\"2\": \"line\"}, \"CHEXA\": {\"8\": \"hexahedron\"},"
           " \"CHEXA1\": {\"8\": \"hexahedron\"}}}";
}

}  // namespace
