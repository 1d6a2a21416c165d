// Linked meshing of two faces of one solid: the vertices of master and slave paired by walking
// along the solid's edges, and the slave's boundary nodes made at its own curves' division
// points, chain by chain between paired vertices.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

struct NodeRecord;
struct SurfaceRecord;

constexpr int32_t MSG_LINK_SIZE_MISMATCH = 11210;

// Pairs the vertices of the master and slave faces of solid (both directions in pointMap); edgeMap
// (may be null) records every edge walked with the master vertex it started from. A master vertex
// whose walk reaches no slave vertex stays unpaired. False when a record or engine call fails or
// the faces' loop counts differ.
bool Link_MatchFaceVertices(int32_t solid, int32_t masterId, const SurfaceRecord* master, int32_t slaveId,
                            const SurfaceRecord* slave, std::map<int32_t, int32_t>* pointMap,
                            std::map<int32_t, int32_t>* edgeMap);

// At vertex v, where *edge meets two other edges, continues along the side of one of the edge's
// two faces that holds *edge (at 15-degree corners): true with *edge replaced when that side goes
// on through v.
bool Link_FollowFaceSide(int32_t vertex, int32_t* edge, const int32_t faces[2]);

// Makes the slave's boundary nodes: between consecutive paired vertices, the master nodes on the
// chain of master edges take the division points of the chain of slave edges in order. New nodes
// go to newNodes (0 none) and slaveNodes, their masters to paired (bit-set lists); nodeMap gets
// master -> slave. False (11210 printed when the counts differ) when the chains do not agree.
bool Link_MapBoundaryNodes(int32_t masterId, int32_t slaveId, const std::map<int32_t, int32_t>& pointMap,
                           int32_t masterNodes, std::map<int32_t, int32_t>* nodeMap, int32_t newNodes,
                           int32_t slaveNodes, int32_t paired);

// A new node copied from a master node, its counters cleared, at xyz; 0 on failure.
int32_t Link_CopyNode(const NodeRecord& master, const double xyz[3]);

// A face's oriented edge list (signed curve IDs, each loop ended by a 0) with its suppressed loops
// dropped; loops gets their number. False when the list cannot be had or the outer loop would go.
bool Link_OrientedLoops(int32_t surfaceId, std::vector<int32_t>* list, int32_t* loops);

// True when both surfaces are faces of one solid body of one engine; solid gets its ID.
bool Link_SameSolid(const SurfaceRecord* a, const SurfaceRecord* b, int32_t* solid);
