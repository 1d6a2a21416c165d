// Element faces of elemental loads: which faces of the selected elements a load goes on (by face
// number, near a surface, near a coordinate value, or grown over adjacent faces), and the search
// settings of a load block.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/win/win_defs.h"

struct ElementRecord;
struct LoadEntryState;

// Faces chosen per element, at most six each, in the order found.
using FaceMarks = std::map<int32_t, std::vector<uint8_t>>;

// Whether face exists on the topology; Line2 has faces 1-4 in the thermal mode, else 1 and 2
// only with lineFaces. When it does not and report is set, "Face %i does not exist on Element %ld.".
bool Elem_FaceExists(int32_t topology, int32_t face, int32_t element, bool report, bool box, bool lineFaces);
// The edge face (3 to 6) of a Tria or Quad element joining nodes a and b in either order.
bool Elem_EdgeFace(const ElementRecord& element, int32_t a, int32_t b, int32_t* face);

struct FaceSearch {
    int32_t method;        // FACE_METHOD_*
    int32_t code;          // face number, or direction code of a distributed load
    int32_t surface;       // near surface
    int32_t csys;          // near coordinates
    int32_t startElement;  // adjacent faces
    double tolerance;      // near methods; angle in degrees for adjacent faces
    double value;          // near coordinates
    int32_t axis;          // near coordinates: 0 to 2
    bool lineFaces;        // faces 1 and 2 of line elements count
};
// Marks the faces of the elements (missing ones skipped) by the search; marks are cleared first.
// False when the surface of the near-surface method is missing.
bool Load_SelectElementFaces(const std::vector<int32_t>& elements, const FaceSearch& search, FaceMarks* marks);
// The search settings of a block.
FaceSearch Load_FaceSearchOf(const LoadEntryState& block, bool lineFaces);
