// Geometry link lists: the node IDs meshed on each point, curve, surface and solid or volume, kept
// run-length coded in chunks of link records under the geometry's ID (chunk c in set c). Also the
// map from nodes back to the geometry that holds them.
#pragma once
#include <cstdint>
#include <vector>

#include "core/lists/id_list_records.h"

// One node-to-geometry record (DBT_ID_ORDER, keyed by node ID).
struct GeomMapRecord {
    static constexpr int32_t DB_TYPE = DBT_ID_ORDER;
    int32_t geomType;   // 0: 3, 4, 5 or 53
    int32_t geomId;     // 4
    int32_t movedDown;  // 8: 1 when an earlier mapping of the node moved one set down
    int32_t zero;       // 12
};
static_assert(sizeof(GeomMapRecord) == 16);

// Services of other subsystems that the descent through a geometry needs when they are installed:
// the faces of a solid (surface IDs, as the engine lists them), the node IDs of an element face
// or edge (false when the face cannot be formed), and the curves and points that bound a solid's
// face or end a solid's edge (curve and point IDs, as the engine lists them; false when it
// cannot answer).
struct GeomLinkNeighbours {
    int32_t (*solidFaces)(int32_t solidId, int32_t* faces, int32_t capacity);
    bool (*elementFaceNodes)(const void* element, int32_t face, int32_t nodes[8], bool edge);
    bool (*solidBounds)(int32_t geomType, int32_t geomId, std::vector<int32_t>* curves, std::vector<int32_t>* points);
};
void IdList_SetGeomLinkNeighbours(const GeomLinkNeighbours* neighbours);

int32_t IdList_GeomLinkType(int32_t entityType);  // link record type, 0 for none
bool IdList_AddGeomLink(int32_t geomType, int32_t geomId, int32_t nodeId);
// The entry number (from 1) holding the node, 0 when absent; with descend also below the geometry.
int32_t IdList_FindGeomLink(int32_t geomType, int32_t geomId, int32_t nodeId, bool descend, int32_t* foundType,
                            int32_t* foundId);
bool IdList_RemoveGeomLink(int32_t geomType, int32_t geomId, int32_t nodeId);
bool IdList_DeleteGeomLinkEntry(int32_t geomType, int32_t geomId, int32_t chunk, int32_t position);
void IdList_DeleteGeomLinks(int32_t geomType, int32_t geomId);
bool IdList_CollectGeomLinks(int32_t geomType, int32_t geomId, int32_t bitsType, int32_t bitsSet, bool clearFirst,
                             bool descend, bool skipOwn);
bool IdList_MoveGeomLinks(int32_t bitsType, int32_t bitsSet, int32_t geomType, int32_t geomId, bool replace);
void IdList_PurgeGeomLinks(int32_t bitsType, int32_t bitsSet, int32_t nodeId);
void IdList_RenumberGeomLinks(int32_t mapType, int32_t mapSet);
bool IdList_CollectGeomElements(int32_t geomType, int32_t geomId, int32_t bitsType, int32_t bitsSet, bool clearFirst,
                                bool onGeometryOnly, bool byFaceOrEdge);
bool IdList_CollectGeomFaces(int32_t geomType, int32_t geomId, int32_t orderSet, bool clearFirst, bool lines,
                             bool planar, bool solids, bool onGeometryOnly, bool bottom);
// The same faces in the same order, gathered in memory for one call: no scratch set and no
// order list in the model file.
struct GeomFace {
    int32_t element;
    int32_t face;
};
bool IdList_GatherGeomFaces(int32_t geomType, int32_t geomId, bool lines, bool planar, bool solids, bool onGeometryOnly,
                            bool bottom, std::vector<GeomFace>* faces);
bool IdList_MapNodesToGeometry(int32_t bitsType, int32_t bitsSet, int32_t orderSet, bool clearFirst, bool keepEarlier,
                               bool points, bool curves, bool surfaces, bool solids);

void IdList_ResetGeomLinks();  // tests: no neighbours installed
