// Which geometry a new midside node belongs to: containment tests of points, curves and surfaces
// in curves, surfaces and solids or volumes, an optional cache of one solid's topology, and the
// tie that adds the node to the chosen entity's link list. Used by order conversion and the meshers.
#pragma once
#include <cstdint>
#include <vector>

#include "core/lists/geom_links.h"

struct ElementRecord;

// The mapping set the midside operations fill with the end nodes' geometry ties.
constexpr int32_t ELEM_NODE_MAP_SET = 99999999;

// One ID list as a list function gave it: engine memory (flag nonzero) or a heap block.
struct TopoList {
    int32_t flag = 0;
    int32_t count = 0;
    int32_t* ids = nullptr;
};

// The surfaces and curves of one volume or solid, each surface's curves and each curve's points.
struct TopologyCache {
    int32_t surfaceCount = 0;
    int32_t curveCount = 0;
    TopoList surfaces, curves;
    std::vector<TopoList> surfaceCurves;  // one per surface, in surface order
    std::vector<TopoList> curvePoints;    // one per curve, in curve order
    bool built = false;
};

bool Elem_CurveHasPoint(int32_t curve, int32_t type, int32_t id, const TopologyCache* cache);
bool Elem_SurfaceHasEntity(int32_t surface, int32_t type, int32_t id, const TopologyCache* cache);
bool Elem_SolidHasEntity(int32_t solid, int32_t type, int32_t id, const TopologyCache* cache);
bool Elem_FindCommonSurface(int32_t solid, int32_t typeA, int32_t idA, int32_t typeB, int32_t idB, int32_t* surface,
                            const TopologyCache* cache, int32_t preferred);
bool Elem_FindCommonCurve(int32_t surface, int32_t typeA, int32_t idA, int32_t typeB, int32_t idB, int32_t* curve,
                          const TopologyCache* cache);

// False (nothing kept) when a surface's curves or a curve's points cannot be listed.
bool Elem_BuildTopologyCache(int32_t solid, TopologyCache* cache);
void Elem_FreeTopologyCache(TopologyCache* cache);

// Replaces *map by the first tie of the node (the mapping set, then the sets below it) that lies
// on the element's parent geometry; unchanged when none does.
void Elem_PickNodeGeometry(const ElementRecord& element, int32_t mapSet, int32_t node, const TopologyCache* cache,
                           GeomMapRecord* map);

// Ties the midside node of edge A-B to the geometry the ends and the element share; outputs (0, 0)
// unless a tie was made. False when an end has no mapping record, or for a repeated edge whose
// ends have a single tie each.
bool Elem_TieMidsideNode(const ElementRecord& element, int32_t nodeA, int32_t nodeB, int32_t preferredSurface,
                         int32_t midside, int32_t mapSet, int32_t fallbackList, bool repeat, const TopologyCache* cache,
                         int32_t* geomType, int32_t* geomId);
