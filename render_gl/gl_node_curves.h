// Geometry curves drawn through the nodes that lie on them, ordered along the curve, at the
// nodes' displayed (deformed) positions, so curves follow the deformed mesh.
#pragma once
#include <cstdint>
#include <vector>

struct ViewDrawState;

// The displayed positions of one curve's strip: nodes (IDs with their curve parameters) ordered by
// the absolute parameter, those without a cache index left out.
struct GlCurveNode {
    int32_t id;
    double parameter;
};
void Gl_CurveStrip(const ViewDrawState* ds, std::vector<GlCurveNode> nodes, std::vector<double>* xyz);
// Draws every visible curve as a line strip through its linked nodes (context current).
void Gl_DrawCurvesThroughNodes(ViewDrawState* ds);
