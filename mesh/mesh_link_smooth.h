// Smoothing of a linked (slave) surface mesh whose copied interior nodes could not be placed
// exactly: Laplacian passes in space, then in the surface's parameters, boundary nodes held. A
// move that would turn an element over is refused, so the slave mesh never inverts.
#pragma once
#include <cstdint>
#include <vector>

struct SurfaceRecord;

struct LinkSmoothParams {
    int32_t nodes;        // bit-set list of the nodes to smooth
    int32_t elements;     // bit-set list of the elements that connect them
    int32_t surface;      // the surface the nodes lie on
    int32_t spacePasses;  // most passes in space
    int32_t paramPasses;  // most passes in the surface parameters; 0 = no parameter stage
    int32_t fixedNodes;   // bit-set list of nodes that stay; 0 = the surface's boundary nodes
    double tolerance;     // largest move of a converged pass; 0.0 = automatic
};

struct LinkSmoothNode {
    bool fixed;
    double pos[3];
    double next[3];
    int32_t id;
};

struct LinkSmoothEdge {
    int32_t a, b;
    bool active;
};

// False when the fixed nodes cannot be collected; no node moved then.
bool Link_SmoothSlaveMesh(const LinkSmoothParams* params);

// Shifts u or v of the nodes of a closed face by its period so that no edge crosses the seam.
void Link_UnwrapPeriodicParams(const SurfaceRecord* surface, std::vector<LinkSmoothNode>* nodes,
                               const std::vector<LinkSmoothEdge>& edges);
// The same on given closure and periods (index 0 u, 1 v), for faces whose engine answered.
void Link_UnwrapParams(const bool closed[2], const double period[2], std::vector<LinkSmoothNode>* nodes,
                       const std::vector<LinkSmoothEdge>& edges);
