// The section values' triangulator; see sect_triangulate.h.
#include "entities/sections/sect_triangulate.h"

namespace {

// Holds one triangulator for the whole program and forwards requests to it. Until one is
// installed, requests return false and leave their output vectors untouched.
SectionTriangulator s_triangulator = nullptr;

}  // namespace

void Section_InstallTriangulator(SectionTriangulator triangulator) { s_triangulator = triangulator; }

bool Section_Triangulate(const std::vector<std::vector<double>>& loops, double maxEdge, std::vector<double>* xy,
                         std::vector<int32_t>* triangles)
{
    return s_triangulator != nullptr && s_triangulator(loops, maxEdge, xy, triangles);
}
