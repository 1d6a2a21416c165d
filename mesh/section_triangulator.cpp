// The planar triangulator lent to the section values (entities/sections/sect_triangulate.h), which
// lie below the meshers: installed from here when the program starts.
#include <cstdint>
#include <vector>

#include "core/link_anchor.h"
#include "entities/sections/sect_triangulate.h"
#include "mesh/tri2d.h"

namespace {

// Converts loops of flat x, y values into numbered input points, runs the planar mesher on them
// and copies out its vertices and usable triangles. The mesher has one shared state, so begin,
// run, copy and reset must keep this order. A static object registers the function during static
// initialisation.
bool TriangulateSection(const std::vector<std::vector<double>>& loops, double maxEdge, std::vector<double>* xy,
                        std::vector<int32_t>* triangles)
{
    std::vector<std::vector<TriInputPoint>> input(loops.size());
    for (size_t l = 0; l < loops.size(); l++)
        for (size_t k = 0; k + 1 < loops[l].size(); k += 2)
            input[l].push_back({loops[l][k], loops[l][k + 1], static_cast<int32_t>(input[l].size()) + 1, 0});
    if (!Mesh_TriBegin(input, 1, nullptr, true, maxEdge, 0) || !Mesh_TriRun()) {
        Mesh_TriReset();
        return false;
    }
    const TriMeshState* s = Mesh_TriState();
    // Cleared only after success; a failed run leaves the caller's vectors alone.
    xy->clear();
    triangles->clear();
    // Vertices outside the region are copied too, because the triangle corners index this full
    // table: corner c is at xy[2c] and xy[2c + 1].
    for (int32_t v = 0; v < s->vertexCount; v++) {
        xy->push_back(s->vertices[static_cast<size_t>(v)].x);
        xy->push_back(s->vertices[static_cast<size_t>(v)].y);
    }
    for (int32_t t = 0; t < s->triangleCount; t++) {
        const TriMeshTriangle& tr = s->triangles[static_cast<size_t>(t)];
        if (tr.state != TRISTATE_INSIDE && tr.state != TRISTATE_DONE) continue;
        triangles->insert(triangles->end(), {tr.corner[0], tr.corner[1], tr.corner[2]});
    }
    Mesh_TriReset();
    return true;
}

struct SectionTriangulatorInstaller {
    SectionTriangulatorInstaller() { Section_InstallTriangulator(TriangulateSection); }
} s_sectionTriangulatorInstaller;

}  // namespace

TARKO_LINK_ANCHOR(SectionTriangulator)
