// Element face and edge tables and the face lookup.
#include "entities/elements/elem_faces.h"

#include "core/records/element_record.h"

namespace {

// Turns a face or edge number of an element into node slots, using constant tables chosen by
// topology. Gdi_ElementFaceNodes gets its table from Elem_FaceTable, picks the row for the face,
// applies the caller's permissions and replaces slots by node IDs; Elem_EdgeTable serves edges
// separately. A face number is its row position plus one, so inserting or reordering rows
// renumbers the faces. Nothing is kept between calls, and the returned tables stay valid for the
// whole run.
constexpr uint8_t P = ELEM_FACE_PLAIN, R = ELEM_FACE_BACK, E = ELEM_FACE_EDGE;

// Planar tables run front, back, then edges, so face 3 is the edge from slot 0 to slot 1. The back
// starts at the same corner and goes round the other way. Entries past the count are -1 and must
// not be used as indices.
const ElemFaceEntry kTria3Faces[] = {
    {{0, 1, 2, -1, -1, -1, -1, -1}, 3, 1, P},  {{0, 2, 1, -1, -1, -1, -1, -1}, 3, 1, R},
    {{0, 1, -1, -1, -1, -1, -1, -1}, 2, 0, E}, {{1, 2, -1, -1, -1, -1, -1, -1}, 2, 0, E},
    {{2, 0, -1, -1, -1, -1, -1, -1}, 2, 0, E},
};
// Triangles leave slot 3 out: corners are 0 to 2, midsides 4 to 6. Reversing the corners reorders
// the midsides as well: the back runs 0-2, 2-1, 1-0, whose midsides are 6, 5 and 4.
const ElemFaceEntry kTria6Faces[] = {
    {{0, 1, 2, 4, 5, 6, -1, -1}, 6, 1, P},    {{0, 2, 1, 6, 5, 4, -1, -1}, 6, 1, R},
    {{0, 1, 4, -1, -1, -1, -1, -1}, 3, 0, E}, {{1, 2, 5, -1, -1, -1, -1, -1}, 3, 0, E},
    {{2, 0, 6, -1, -1, -1, -1, -1}, 3, 0, E},
};
const ElemFaceEntry kQuad4Faces[] = {
    {{0, 1, 2, 3, -1, -1, -1, -1}, 4, 0, P},   {{0, 3, 2, 1, -1, -1, -1, -1}, 4, 0, R},
    {{0, 1, -1, -1, -1, -1, -1, -1}, 2, 0, E}, {{1, 2, -1, -1, -1, -1, -1, -1}, 2, 0, E},
    {{2, 3, -1, -1, -1, -1, -1, -1}, 2, 0, E}, {{3, 0, -1, -1, -1, -1, -1, -1}, 2, 0, E},
};
const ElemFaceEntry kQuad8Faces[] = {
    {{0, 1, 2, 3, 4, 5, 6, 7}, 8, 0, P},      {{0, 3, 2, 1, 7, 6, 5, 4}, 8, 0, R},
    {{0, 1, 4, -1, -1, -1, -1, -1}, 3, 0, E}, {{1, 2, 5, -1, -1, -1, -1, -1}, 3, 0, E},
    {{2, 3, 6, -1, -1, -1, -1, -1}, 3, 0, E}, {{3, 0, 7, -1, -1, -1, -1, -1}, 3, 0, E},
};
// The fourth corner is slot 4, not 3. In the solid tables two faces meeting at an edge run along
// it in opposite directions, here 0 to 1 in face 1 and 1 to 0 in face 2; a changed row has to keep
// this or the faces no longer turn consistently.
const ElemFaceEntry kTetra4Faces[] = {
    {{0, 1, 2, -1, -1, -1, -1, -1}, 3, 1, P},
    {{0, 4, 1, -1, -1, -1, -1, -1}, 3, 1, P},
    {{1, 4, 2, -1, -1, -1, -1, -1}, 3, 1, P},
    {{2, 4, 0, -1, -1, -1, -1, -1}, 3, 1, P},
};
const ElemFaceEntry kTetra10Faces[] = {
    {{0, 1, 2, 8, 9, 10, -1, -1}, 6, 1, P},
    {{0, 4, 1, 12, 13, 8, -1, -1}, 6, 1, P},
    {{1, 4, 2, 13, 14, 9, -1, -1}, 6, 1, P},
    {{2, 4, 0, 14, 12, 10, -1, -1}, 6, 1, P},
};
const ElemFaceEntry kWedge6Faces[] = {
    {{0, 1, 2, -1, -1, -1, -1, -1}, 3, 1, P}, {{4, 6, 5, -1, -1, -1, -1, -1}, 3, 1, P},
    {{0, 4, 5, 1, -1, -1, -1, -1}, 4, 0, P},  {{1, 5, 6, 2, -1, -1, -1, -1}, 4, 0, P},
    {{2, 6, 4, 0, -1, -1, -1, -1}, 4, 0, P},
};
// Side 0, 4, 5, 1 has the edges 0-4, 4-5, 5-1 and 1-0, hence the midsides 12, 16, 13 and 8 in that
// order.
const ElemFaceEntry kWedge15Faces[] = {
    {{0, 1, 2, 8, 9, 10, -1, -1}, 6, 1, P},  {{4, 6, 5, 18, 17, 16, -1, -1}, 6, 1, P},
    {{0, 4, 5, 1, 12, 16, 13, 8}, 8, 0, P},  {{1, 5, 6, 2, 13, 17, 14, 9}, 8, 0, P},
    {{2, 6, 4, 0, 14, 18, 12, 10}, 8, 0, P},
};
const ElemFaceEntry kBrick8Faces[] = {
    {{0, 1, 2, 3, -1, -1, -1, -1}, 4, 0, P}, {{4, 7, 6, 5, -1, -1, -1, -1}, 4, 0, P},
    {{0, 4, 5, 1, -1, -1, -1, -1}, 4, 0, P}, {{1, 5, 6, 2, -1, -1, -1, -1}, 4, 0, P},
    {{2, 6, 7, 3, -1, -1, -1, -1}, 4, 0, P}, {{3, 7, 4, 0, -1, -1, -1, -1}, 4, 0, P},
};
const ElemFaceEntry kBrick20Faces[] = {
    {{0, 1, 2, 3, 8, 9, 10, 11}, 8, 0, P},   {{4, 7, 6, 5, 19, 18, 17, 16}, 8, 0, P},
    {{0, 4, 5, 1, 12, 16, 13, 8}, 8, 0, P},  {{1, 5, 6, 2, 13, 17, 14, 9}, 8, 0, P},
    {{2, 6, 7, 3, 14, 18, 15, 10}, 8, 0, P}, {{3, 7, 4, 0, 15, 19, 12, 11}, 8, 0, P},
};

// The midside slot stands between the corners here but last in a face table: quad edge 1-2 is {1,
// 5, 2} here and {1, 2, 5} there.
const ElemEdgeEntry kEdgeLine2[] = {{0, -1, 1}};
// For triangles and quads these rows keep the order of the edge rows in the face tables, so row 0
// here is face 3.
const ElemEdgeEntry kEdgeTria3[] = {{0, -1, 1}, {1, -1, 2}, {2, -1, 0}};
const ElemEdgeEntry kEdgeTria6[] = {{0, 4, 1}, {1, 5, 2}, {2, 6, 0}};
const ElemEdgeEntry kEdgeQuad4[] = {{0, -1, 1}, {1, -1, 2}, {2, -1, 3}, {3, -1, 0}};
const ElemEdgeEntry kEdgeQuad8[] = {{0, 4, 1}, {1, 5, 2}, {2, 6, 3}, {3, 7, 0}};
const ElemEdgeEntry kEdgeTetra4[] = {{0, -1, 1}, {1, -1, 2}, {2, -1, 0}, {0, -1, 4}, {1, -1, 4}, {2, -1, 4}};
const ElemEdgeEntry kEdgeTetra10[] = {{0, 8, 1}, {1, 9, 2}, {2, 10, 0}, {0, 12, 4}, {1, 13, 4}, {2, 14, 4}};
const ElemEdgeEntry kEdgeWedge6[] = {{0, -1, 1}, {1, -1, 2}, {2, -1, 0}, {4, -1, 5}, {5, -1, 6},
                                     {6, -1, 4}, {0, -1, 4}, {1, -1, 5}, {2, -1, 6}};
const ElemEdgeEntry kEdgeWedge15[] = {{0, 8, 1},  {1, 9, 2},  {2, 10, 0}, {4, 16, 5}, {5, 17, 6},
                                      {6, 18, 4}, {0, 12, 4}, {1, 13, 5}, {2, 14, 6}};
const ElemEdgeEntry kEdgeBrick8[] = {{0, -1, 1}, {1, -1, 2}, {2, -1, 3}, {3, -1, 0}, {4, -1, 5}, {5, -1, 6},
                                     {6, -1, 7}, {7, -1, 4}, {0, -1, 4}, {1, -1, 5}, {2, -1, 6}, {3, -1, 7}};
const ElemEdgeEntry kEdgeBrick20[] = {{0, 8, 1},  {1, 9, 2},  {2, 10, 3}, {3, 11, 0}, {4, 16, 5}, {5, 17, 6},
                                      {6, 18, 7}, {7, 19, 4}, {0, 12, 4}, {1, 13, 5}, {2, 14, 6}, {3, 15, 7}};

// Taking the array by reference lets the compiler deduce its length, so a count follows its table
// when rows are added.
template <typename T, int32_t N> constexpr int32_t Count(const T (&)[N]) { return N; }

}  // namespace

// Either output pointer may be null. A topology without a case gives a count of 0, so a loop over
// the count needs no separate null test.
const ElemFaceEntry* Elem_FaceTable(int32_t topology, int32_t* count, bool* midside)
{
    const ElemFaceEntry* t = nullptr;
    int32_t n = 0;
    bool mid = false;
    switch (topology) {
    case TOPO_TRIA3:
        t = kTria3Faces;
        n = Count(kTria3Faces);
        break;
    case TOPO_TRIA6:
        t = kTria6Faces;
        n = Count(kTria6Faces);
        mid = true;
        break;
    case TOPO_QUAD4:
        t = kQuad4Faces;
        n = Count(kQuad4Faces);
        break;
    case TOPO_QUAD8:
        t = kQuad8Faces;
        n = Count(kQuad8Faces);
        mid = true;
        break;
    case TOPO_TETRA4:
        t = kTetra4Faces;
        n = Count(kTetra4Faces);
        break;
    case TOPO_TETRA10:
        t = kTetra10Faces;
        n = Count(kTetra10Faces);
        mid = true;
        break;
    case TOPO_WEDGE6:
        t = kWedge6Faces;
        n = Count(kWedge6Faces);
        break;
    case TOPO_WEDGE15:
        t = kWedge15Faces;
        n = Count(kWedge15Faces);
        mid = true;
        break;
    case TOPO_BRICK8:
        t = kBrick8Faces;
        n = Count(kBrick8Faces);
        break;
    case TOPO_BRICK20:
        t = kBrick20Faces;
        n = Count(kBrick20Faces);
        mid = true;
        break;
    default: break;
    }
    if (count != nullptr) *count = n;
    if (midside != nullptr) *midside = mid;
    return t;
}

const ElemEdgeEntry* Elem_EdgeTable(int32_t topology, int32_t* count)
{
    const ElemEdgeEntry* t = nullptr;
    int32_t n = 0;
    switch (topology) {
    case TOPO_LINE2:
        t = kEdgeLine2;
        n = Count(kEdgeLine2);
        break;
    case TOPO_TRIA3:
        t = kEdgeTria3;
        n = Count(kEdgeTria3);
        break;
    case TOPO_TRIA6:
        t = kEdgeTria6;
        n = Count(kEdgeTria6);
        break;
    case TOPO_QUAD4:
        t = kEdgeQuad4;
        n = Count(kEdgeQuad4);
        break;
    case TOPO_QUAD8:
        t = kEdgeQuad8;
        n = Count(kEdgeQuad8);
        break;
    case TOPO_TETRA4:
        t = kEdgeTetra4;
        n = Count(kEdgeTetra4);
        break;
    case TOPO_TETRA10:
        t = kEdgeTetra10;
        n = Count(kEdgeTetra10);
        break;
    case TOPO_WEDGE6:
        t = kEdgeWedge6;
        n = Count(kEdgeWedge6);
        break;
    case TOPO_WEDGE15:
        t = kEdgeWedge15;
        n = Count(kEdgeWedge15);
        break;
    case TOPO_BRICK8:
        t = kEdgeBrick8;
        n = Count(kEdgeBrick8);
        break;
    case TOPO_BRICK20:
        t = kEdgeBrick20;
        n = Count(kEdgeBrick20);
        break;
    default: break;
    }
    if (count != nullptr) *count = n;
    return t;
}

bool Gdi_ElementFaceNodes(const ElementRecord& element, int32_t face, int32_t nodes[ELEM_FACE_NODES],
                          uint8_t allowReversed, uint8_t allowEdges, uint8_t* edgeFlag, uint8_t* triangleFlag,
                          uint8_t* midsideFlag)
{
    // Cleared before the first possible return, so a refused face leaves zeros instead of the
    // results of an earlier call. The flag pointers are written untested and must not be null.
    for (int32_t i = 0; i < ELEM_FACE_NODES; i++) nodes[i] = 0;
    *edgeFlag = *triangleFlag = *midsideFlag = 0;
    int32_t count = 0;
    bool midside = false;
    const ElemFaceEntry* table = Elem_FaceTable(element.topology, &count, &midside);
    // Numbers start at 1, so 0 and negatives must be refused before face - 1 becomes an index.
    if (table == nullptr || face < 1 || face > count) return false;
    const ElemFaceEntry& f = table[face - 1];
    if (f.kind == ELEM_FACE_BACK && allowReversed == 0) return false;
    if (f.kind == ELEM_FACE_EDGE && allowEdges == 0) return false;
    // Face 4 of a TOPO_TRIA6 element is row 3 with slots 1, 2 and 5: three IDs are filled in and
    // nodes 3 to 7 stay 0. The midside flag set below follows the topology, not whether those
    // slots hold a node.
    for (int32_t i = 0; i < f.count; i++) nodes[i] = element.node[f.slot[i]];
    *edgeFlag = f.kind == ELEM_FACE_EDGE ? 1 : 0;
    *triangleFlag = f.triangle;
    *midsideFlag = midside ? 1 : 0;
    return true;
}
