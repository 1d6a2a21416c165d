// The free-edge and free-face tables of a set of elements: edges that one element only has and
// faces that one element only has, written as type-65 and type-66 records into a view's set (the
// view caches them) or into a set a command names and deletes itself.
#pragma once
#include <cstdint>

// Which elements take part and how. Renderers pass the view ID, their group filter and list,
// Show All Layers and polling on; commands pass an ID list with the all-layers flag set.
struct GdiFreeSelection {
    int32_t targetSet;  // view ID or the caller's set; 0 = listing mode (edges only)
    uint8_t useList;    // take the members of (listType, listId), else every element
    uint8_t allLayers;  // else only layers visible in the target set's view
    int32_t listType;
    int32_t listId;
    uint8_t midnodes;      // edges: 1 skips midside nodes; faces: 1 uses them
    uint8_t allElements;   // edges: Line2 and Rigid take part; faces: planar elements take part
    uint8_t poll;          // poll for an abort every hundred elements
    uint8_t* abortFlag;    // may be null when poll is off
    uint8_t noSolidEdges;  // edges: solids take no part (the command form)
};

// Fills DBT_FREE_EDGE of the target set, numbered 1, 2, ... by chain position at the lower node,
// then by lower node ID; in listing mode leaves every edge in the type-68 table (set k at ID lo
// holds the k-th edge from node lo). False when a record write fails, true when done or after an
// abort (the set is then partial and the caller drops it).
bool Gdi_BuildFreeEdges(const GdiFreeSelection& s);
// Fills DBT_FREE_FACE of the target set (IDs without gaps), in memory when it can and through
// scratch database tables otherwise. False when a write fails (the set is then deleted), true when
// done or after an abort (nothing written).
bool Gdi_BuildFreeFaces(const GdiFreeSelection& s);

// The command form over an ID list (DBT_ID_BITS): every layer, no polling; edges of line and
// planar elements (and spokes) corner to corner, faces of solids by their corners. The number of records written, -1
// when the build failed (the set is then deleted).
int32_t Gdi_BuildFreeEdges(int32_t elementList, int32_t tableSet);
int32_t Gdi_BuildFreeFaces(int32_t elementList, int32_t tableSet);

// Tests: make the in-memory face table fail to get its memory so the database method runs.
void Gdi_SetFreeFaceMemoryFailure(bool fail);
// Tests: let that many record writes of the builders succeed and fail the rest (-1: no limit).
void Gdi_SetFreeWriteLimit(int32_t writes);
