// Element type and topology tables.
#include "entities/elements/elem_types.h"

#include "core/records/element_record.h"

namespace {

// Default topology per element type 0 .. 34.
const int32_t kDefaultTopology[ELEM_TYPE_COUNT] = {
    TOPO_NONE,                                                                  // 0 NONE
    TOPO_LINE2,   TOPO_LINE2,  TOPO_LINE2, TOPO_LINE2, TOPO_LINE2,              // 1 - 5
    TOPO_LINE2,   TOPO_LINE2,  TOPO_LINE2, TOPO_LINE2, TOPO_LINE2,              // 6 - 10
    TOPO_QUAD4,   TOPO_QUAD4,  TOPO_QUAD4, TOPO_QUAD4, TOPO_QUAD4, TOPO_QUAD4,  // 11 - 16
    TOPO_QUAD4,   TOPO_QUAD4,  TOPO_QUAD4, TOPO_QUAD4, TOPO_QUAD4, TOPO_QUAD4,  // 17 - 22
    TOPO_QUAD4,   TOPO_QUAD4,                                                   // 23, 24
    TOPO_BRICK8,  TOPO_BRICK8,                                                  // 25, 26 SOLID
    TOPO_POINT1,  TOPO_POINT1,                                                  // 27 MASS, 28 MASS MATRIX
    TOPO_RIGID,                                                                 // 29 RIGID
    TOPO_LINE2,   TOPO_LINE2,                                                   // 30, 31
    TOPO_QUAD4,                                                                 // 32 PLOT PLANAR
    TOPO_NONE,                                                                  // 33 SLIDE LINE
    TOPO_CONTACT,                                                               // 34 CONTACT PAIR
};

// One edge of a parabolic topology. All three numbers are node slots of the element, not node IDs:
// the midside slot, then the corner slots at the two ends of its edge.
struct MidsideEdge {
    int8_t slot, a, b;
};

// Midside slots start at 4, as in the quad, so slot 3 stays unused in a six-node triangle.
const MidsideEdge kTria6Midsides[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 0}};
const MidsideEdge kQuad8Midsides[] = {{4, 0, 1}, {5, 1, 2}, {6, 2, 3}, {7, 3, 0}};
// The base corners are slots 0 to 2 and the apex is slot 4, so the edges that rise from the base
// all end at 4. Slots 3, 5 to 7 and 11 belong to no corner or edge.
const MidsideEdge kTetra10Midsides[] = {{8, 0, 1}, {9, 1, 2}, {10, 2, 0}, {12, 0, 4}, {13, 1, 4}, {14, 2, 4}};
// Numbered as the brick below with its fourth column left out: slots 3, 7, 11 and 15 are skipped,
// and every other slot keeps its place.
const MidsideEdge kWedge15Midsides[] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 0}, {12, 0, 4}, {13, 1, 5},
                                        {14, 2, 6}, {16, 4, 5}, {17, 5, 6}, {18, 6, 4}};
const MidsideEdge kBrick20Midsides[] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 0, 4}, {13, 1, 5},
                                        {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 7, 4}};

const MidsideEdge* MidsideTable(int32_t topology, int32_t* count)
{
    switch (topology) {
    case TOPO_TRIA6: *count = 3; return kTria6Midsides;
    case TOPO_QUAD8: *count = 4; return kQuad8Midsides;
    case TOPO_TETRA10: *count = 6; return kTetra10Midsides;
    case TOPO_WEDGE15: *count = 9; return kWedge15Midsides;
    case TOPO_BRICK20: *count = 12; return kBrick20Midsides;
    // The zero count goes with the null table, so a loop over count never reads through the
    // pointer.
    default: *count = 0; return nullptr;
    }
}

}  // namespace

int32_t Elem_DefaultTopology(int32_t elemType)
{
    if (elemType < 1 || elemType >= ELEM_TYPE_COUNT) return TOPO_NONE;
    // Parabolic types get a linear topology here too: 26 gives TOPO_BRICK8. A record stored with
    // that topology has its type turned back to 25 by Elem_Store.
    return kDefaultTopology[elemType];
}

bool Elem_SetParabolic(int32_t* elemType, bool parabolic)
{
    const int32_t t = *elemType;
    // Within 11 to 26 each odd code is a linear type and the even code after it is its parabolic
    // twin; the parity tests below hold only inside this range.
    const bool planarOrSolid = t >= ELEM_SHEAR && t <= ELEM_SOLID_PARABOLIC;
    if (parabolic) {
        if (!planarOrSolid) return false;  // codes outside 11 to 26 have no parabolic twin
        if (t % 2 == 1) *elemType = t + 1;
        return true;
    }
    // 26 becomes 25 and 25 stays. An even code outside the range, such as 28, is left as it is and
    // still counts as linear.
    if (planarOrSolid && t % 2 == 0) *elemType = t - 1;
    return true;
}

int32_t Elem_CornerSlots(int32_t topology, uint8_t* gap)
{
    uint8_t g = 0;
    int32_t n = 0;
    switch (topology) {
    case TOPO_LINE2: n = 2; break;
    case TOPO_TRIA3:
    case TOPO_TRIA6: n = 3; break;
    case TOPO_QUAD4:
    case TOPO_QUAD8: n = 4; break;
    case TOPO_TETRA4:
    case TOPO_TETRA10:
        // One past the last corner slot, not the number of corners: the four corners sit in 0, 1,
        // 2 and 4, so a loop up to 5 has to skip slot 3.
        n = 5;
        g = 1;
        break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
        n = 7;
        g = 1;
        break;
    case TOPO_BRICK8:
    case TOPO_BRICK20: n = 8; break;
    case TOPO_POINT1:
    case TOPO_RIGID: n = 1; break;
    default: n = 0; break;  // Line3, pyramid, node lists, contact segments, none
    }
    if (gap) *gap = g;
    return n;
}

int32_t Elem_NodeSlots(int32_t topology)
{
    switch (topology) {
    // One past the last midside slot in the tables above (6 here), so the count takes in the
    // unused slots and must change with those tables.
    case TOPO_TRIA6: return 7;
    case TOPO_QUAD8: return 8;
    case TOPO_TETRA10: return 15;
    case TOPO_WEDGE15: return 19;
    case TOPO_BRICK20: return 20;
    default: return Elem_CornerSlots(topology, nullptr);
    }
}

bool Elem_IsCornerSlot(int32_t topology, int32_t slot)
{
    uint8_t gap = 0;
    const int32_t n = Elem_CornerSlots(topology, &gap);
    if (slot < 0 || slot >= n) return false;
    // In a triangle slot 3 already fails the range test; in a tetrahedron or wedge it lies below n
    // and only the gap rules it out.
    return !(gap && slot == 3);
}

int32_t Elem_MidsideSlots(int32_t topology, int32_t slot[], int32_t endA[], int32_t endB[])
{
    int32_t count = 0;
    const MidsideEdge* t = MidsideTable(topology, &count);
    // Only the first count entries of the three arrays are written; the rest keep what the caller
    // had there.
    for (int32_t i = 0; i < count; ++i) {
        slot[i] = t[i].slot;
        endA[i] = t[i].a;
        endB[i] = t[i].b;
    }
    return count;
}

bool Elem_TypeHasNoMaterial(int32_t elemType)
{
    switch (elemType) {
    case ELEM_LINK:
    case ELEM_SPRING:
    case ELEM_DOF_SPRING:
    case ELEM_GAP:
    case ELEM_PLOT_ONLY:
    case ELEM_LAMINATE:
    case ELEM_LAMINATE_PARABOLIC:
    case ELEM_MASS:
    case ELEM_MASS_MATRIX:
    case ELEM_RIGID:
    case ELEM_STIFFNESS_MATRIX:
    case ELEM_PLOT_PLANAR:
    case ELEM_SLIDE_LINE:
    case ELEM_CONTACT_PAIR: return true;
    // Type 0 and codes outside the table also end here, so false does not prove that the type is
    // valid.
    default: return false;
    }
}
