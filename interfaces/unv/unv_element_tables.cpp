// The element tables of the universal file as data: the descriptors the reader takes (element
// type, topology, how the file's nodes reach the slots) and the written form of each element type.
#include "interfaces/unv/unv_element_tables.h"

#include "core/records/element_record.h"

namespace {

// File node k (from 0) into slot dest[k]; -1: not kept.
constexpr int8_t TRIA6[] = {0, 4, 1, 5, 2, 6};
// Planar elements keep corners in slots 0 to 3 and midside nodes in 4 to 7, while the file goes
// round the edge. File node 1 lies between the first two corners and so goes to slot 4.
constexpr int8_t QUAD8[] = {0, 4, 1, 5, 2, 6, 3, 7};
// Solids keep base corners in slots 0 to 3 and top corners in 4 to 7. A three-cornered base leaves
// slot 3 empty, so the fourth node of a tetrahedron goes to slot 4.
constexpr int8_t TETRA4[] = {0, 1, 2, 4};
constexpr int8_t WEDGE6[] = {0, 1, 2, 4, 5, 6};
constexpr int8_t BRICK8[] = {0, 1, 2, 3, 4, 5, 6, 7};
// Midside nodes of solids use slots 8 to 11 on the base edges, 12 to 15 between base and top, and
// 16 to 19 on the top edges. The file gives the apex last, so file node 9 goes to slot 4.
constexpr int8_t TETRA10[] = {0, 8, 1, 9, 2, 10, 12, 13, 14, 4};
// A wedge leaves slots 3, 7, 11, 15 and 19 empty, the places a brick uses for its fourth corner
// and the edges that go with it.
constexpr int8_t WEDGE15[] = {0, 8, 1, 9, 2, 10, 12, 13, 14, 4, 16, 5, 17, 6, 18};
constexpr int8_t BRICK20[] = {0, 8, 1, 9, 2, 10, 3, 11, 12, 13, 14, 15, 4, 16, 5, 17, 6, 18, 7, 19};
constexpr int8_t IN_ORDER[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

constexpr int8_t ENDS_OF_2[] = {0, 1};
// The middle node is dropped: file nodes 0 and 2 become the two ends.
constexpr int8_t ENDS_OF_3[] = {0, -1, 1};
// Two nodes lie between neighbouring corners, so the corners are file nodes 0, 3 and 6. The list
// stops at the last corner.
constexpr int8_t CUBIC_TRIA[] = {0, -1, -1, 1, -1, -1, 2};
constexpr int8_t CUBIC_QUAD[] = {0, -1, -1, 1, -1, -1, 2, -1, -1, 3};
// Twelve file nodes for the fifteen-node wedge: nothing reaches slots 12 to 14, the edges between
// base and top.
constexpr int8_t WEDGE_102[] = {0, 8, 1, 9, 2, 10, 4, 16, 5, 17, 6, 18};
// File nodes 0, 3 and 6 are the base corners, and 9, 12 and 15 the top ones, in slots 4 to 6.
constexpr int8_t WEDGE_103[] = {0, -1, -1, 1, -1, -1, 2, -1, -1, 4, -1, -1, 5, -1, -1, 6};
// Sixteen file nodes for the twenty-node brick: slots 12 to 15 get nothing.
constexpr int8_t BRICK_105[] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 16, 5, 17, 6, 18, 7, 19};
constexpr int8_t BRICK_106[] = {0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5, -1, -1, 6, -1, -1, 7};
// Nine nodes go round the base and six lie between base and top, so the top corners are file nodes
// 15, 18 and 21.
constexpr int8_t WEDGE_114[] = {0, -1, -1, 1, -1, -1, 2, -1, -1, -1, -1, -1, -1, -1, -1, 4, -1, -1, 5, -1, -1, 6};
// Twelve nodes go round the base and eight lie between, so the top corners are file nodes 20, 23,
// 26 and 29.
constexpr int8_t BRICK_117[] = {0,  -1, -1, 1,  -1, -1, 2,  -1, -1, 3,  -1, -1, -1, -1, -1,
                                -1, -1, -1, -1, -1, 4,  -1, -1, 5,  -1, -1, 6,  -1, -1, 7};

// Gives two initialisers, the list and its length. The size in bytes equals the number of entries
// only because an entry is one byte and the argument is the array itself; a pointer would give the
// wrong length.
#define LIST(a) a, static_cast<int8_t>(sizeof(a))

// Short names for the table's flag column, where they are combined with a bitwise or, as in the
// row for 43.
constexpr int32_t F = UNV_DESC_PLANE_STRESS, M = UNV_DESC_MIDSIDE, R = UNV_DESC_NODE_LIST, I = UNV_DESC_INTERPOLATION;

// A descriptor has one row, and the order of rows does not matter to the search. A null list means
// that the row brings no node order of its own; Unv_TopologyOrder has one for its topology. Rows
// can share type and topology, as 61 and 91 do, so the number to write cannot be derived from here
// and Unv_WrittenForm chooses it.
const UnvDescriptor DESCRIPTORS[] = {
    {11, ELEM_ROD, TOPO_LINE2, 0, nullptr, 0},
    {21, ELEM_BEAM, TOPO_LINE2, 0, nullptr, 0},
    {22, ELEM_BEAM, TOPO_LINE2, 0, nullptr, 0},
    {23, ELEM_CURVED_BEAM, TOPO_LINE2, 0, nullptr, 0},
    {24, ELEM_BEAM, TOPO_LINE2, M, LIST(ENDS_OF_3)},
    {31, ELEM_TUBE, TOPO_LINE2, 0, nullptr, 0},
    {32, ELEM_CURVED_TUBE, TOPO_LINE2, 0, nullptr, 0},
    {41, ELEM_PLANE_STRAIN, TOPO_TRIA3, F, nullptr, 0},
    {44, ELEM_PLANE_STRAIN, TOPO_QUAD4, F, nullptr, 0},
    {42, ELEM_PLANE_STRAIN_PARABOLIC, TOPO_TRIA6, F, nullptr, 0},
    {45, ELEM_PLANE_STRAIN_PARABOLIC, TOPO_QUAD8, F, nullptr, 0},
    {43, ELEM_PLANE_STRAIN, TOPO_TRIA3, F | M, LIST(CUBIC_TRIA)},
    {46, ELEM_PLANE_STRAIN, TOPO_QUAD4, F | M, LIST(CUBIC_QUAD)},
    {51, ELEM_PLANE_STRAIN, TOPO_TRIA3, 0, nullptr, 0},
    {54, ELEM_PLANE_STRAIN, TOPO_QUAD4, 0, nullptr, 0},
    {52, ELEM_PLANE_STRAIN_PARABOLIC, TOPO_TRIA6, 0, nullptr, 0},
    {55, ELEM_PLANE_STRAIN_PARABOLIC, TOPO_QUAD8, 0, nullptr, 0},
    {53, ELEM_PLANE_STRAIN, TOPO_TRIA3, M, LIST(CUBIC_TRIA)},
    {56, ELEM_PLANE_STRAIN, TOPO_QUAD4, M, LIST(CUBIC_QUAD)},
    {61, ELEM_PLATE, TOPO_TRIA3, 0, nullptr, 0},
    {64, ELEM_PLATE, TOPO_QUAD4, 0, nullptr, 0},
    {62, ELEM_PLATE_PARABOLIC, TOPO_TRIA6, 0, nullptr, 0},
    {65, ELEM_PLATE_PARABOLIC, TOPO_QUAD8, 0, nullptr, 0},
    {63, ELEM_PLATE, TOPO_TRIA3, M, LIST(CUBIC_TRIA)},
    {66, ELEM_PLATE, TOPO_QUAD4, M, LIST(CUBIC_QUAD)},
    {71, ELEM_MEMBRANE, TOPO_QUAD4, 0, nullptr, 0},
    {72, ELEM_MEMBRANE_PARABOLIC, TOPO_TRIA6, 0, nullptr, 0},
    {73, ELEM_MEMBRANE, TOPO_TRIA3, M, LIST(CUBIC_TRIA)},
    {74, ELEM_MEMBRANE, TOPO_TRIA3, 0, nullptr, 0},
    {75, ELEM_MEMBRANE_PARABOLIC, TOPO_QUAD8, 0, nullptr, 0},
    {76, ELEM_MEMBRANE, TOPO_QUAD4, M, LIST(CUBIC_QUAD)},
    {81, ELEM_AXISYMMETRIC, TOPO_TRIA3, 0, nullptr, 0},
    {84, ELEM_AXISYMMETRIC, TOPO_QUAD4, 0, nullptr, 0},
    {82, ELEM_AXISYMMETRIC_PARABOLIC, TOPO_TRIA6, 0, nullptr, 0},
    {85, ELEM_AXISYMMETRIC_PARABOLIC, TOPO_QUAD8, 0, nullptr, 0},
    {91, ELEM_PLATE, TOPO_TRIA3, 0, nullptr, 0},
    {94, ELEM_PLATE, TOPO_QUAD4, 0, nullptr, 0},
    {92, ELEM_PLATE_PARABOLIC, TOPO_TRIA6, 0, nullptr, 0},
    {95, ELEM_PLATE_PARABOLIC, TOPO_QUAD8, 0, nullptr, 0},
    {93, ELEM_PLATE, TOPO_TRIA3, M, LIST(CUBIC_TRIA)},
    {96, ELEM_PLATE, TOPO_QUAD4, M, LIST(CUBIC_QUAD)},
    {101, ELEM_SOLID, TOPO_WEDGE6, 0, nullptr, 0},
    {102, ELEM_SOLID_PARABOLIC, TOPO_WEDGE15, 0, LIST(WEDGE_102)},
    {103, ELEM_SOLID, TOPO_WEDGE6, 0, LIST(WEDGE_103)},
    {104, ELEM_SOLID, TOPO_BRICK8, 0, nullptr, 0},
    {105, ELEM_SOLID_PARABOLIC, TOPO_BRICK20, 0, LIST(BRICK_105)},
    {106, ELEM_SOLID, TOPO_BRICK8, 0, LIST(BRICK_106)},
    {111, ELEM_SOLID, TOPO_TETRA4, 0, nullptr, 0},
    {112, ELEM_SOLID, TOPO_WEDGE6, 0, nullptr, 0},
    {113, ELEM_SOLID_PARABOLIC, TOPO_WEDGE15, 0, nullptr, 0},
    {114, ELEM_SOLID, TOPO_WEDGE6, 0, LIST(WEDGE_114)},
    {115, ELEM_SOLID, TOPO_BRICK8, 0, nullptr, 0},
    {116, ELEM_SOLID_PARABOLIC, TOPO_BRICK20, 0, nullptr, 0},
    {117, ELEM_SOLID, TOPO_BRICK8, 0, LIST(BRICK_117)},
    {118, ELEM_SOLID_PARABOLIC, TOPO_TETRA10, 0, nullptr, 0},
    {121, ELEM_RIGID, TOPO_RIGID, R, nullptr, 0},
    {122, ELEM_RIGID, TOPO_RIGID, R, nullptr, 0},
    {136, ELEM_SPRING, TOPO_LINE2, 0, nullptr, 0},
    {137, ELEM_SPRING, TOPO_LINE2, 0, nullptr, 0},
    {141, ELEM_SPRING, TOPO_LINE2, 0, nullptr, 0},
    {151, ELEM_GAP, TOPO_LINE2, 0, nullptr, 0},
    {161, ELEM_MASS, TOPO_POINT1, 0, nullptr, 0},
    {171, ELEM_PLOT_ONLY, TOPO_LINE2, 0, LIST(ENDS_OF_2)},
    {172, ELEM_PLOT_ONLY, TOPO_LINE2, M, LIST(ENDS_OF_3)},
    {181, ELEM_RIGID, TOPO_RIGID, R | I, nullptr, 0},
    {191, ELEM_BEAM, TOPO_LINE2, 0, nullptr, 0},
    {193, ELEM_BEAM, TOPO_LINE2, 0, nullptr, 0},
    {196, ELEM_BEAM, TOPO_LINE2, 0, nullptr, 0},
    {192, ELEM_ROD, TOPO_LINE2, 0, nullptr, 0},
    {194, ELEM_ROD, TOPO_LINE2, 0, nullptr, 0},
    {195, ELEM_ROD, TOPO_LINE2, 0, nullptr, 0},
};

}  // namespace

// Null for a number the table lacks, so callers have to test the result. The pointer leads into
// the static table and stays valid.
const UnvDescriptor* Unv_FindDescriptor(int32_t descriptor)
{
    for (const UnvDescriptor& d : DESCRIPTORS)
        if (d.descriptor == descriptor) return &d;
    return nullptr;
}

// Points dest at a static list and returns its length; entry k is the slot of file node k. The
// lists repeat the orders in Unv_WrittenForm, so a change has to be made in both or nodes come
// back in other slots.
int32_t Unv_TopologyOrder(int32_t topology, const int8_t** dest)
{
    switch (topology) {
    case TOPO_TRIA6: *dest = TRIA6; return static_cast<int32_t>(sizeof TRIA6);
    case TOPO_QUAD8: *dest = QUAD8; return static_cast<int32_t>(sizeof QUAD8);
    case TOPO_TETRA4: *dest = TETRA4; return static_cast<int32_t>(sizeof TETRA4);
    case TOPO_WEDGE6: *dest = WEDGE6; return static_cast<int32_t>(sizeof WEDGE6);
    case TOPO_BRICK8: *dest = BRICK8; return static_cast<int32_t>(sizeof BRICK8);
    case TOPO_TETRA10: *dest = TETRA10; return static_cast<int32_t>(sizeof TETRA10);
    case TOPO_WEDGE15: *dest = WEDGE15; return static_cast<int32_t>(sizeof WEDGE15);
    case TOPO_BRICK20: *dest = BRICK20; return static_cast<int32_t>(sizeof BRICK20);
    // The plain topologies take their nodes in order, as many as they have.
    case TOPO_POINT1: *dest = IN_ORDER; return 1;
    case TOPO_LINE2: *dest = IN_ORDER; return 2;
    case TOPO_TRIA3: *dest = IN_ORDER; return 3;
    case TOPO_QUAD4: *dest = IN_ORDER; return 4;
    // A topology not named above gets the whole list, twenty nodes in order.
    default: *dest = IN_ORDER; return static_cast<int32_t>(sizeof IN_ORDER);
    }
}

// The range takes in the rod 11 and the tubes 31 and 32 as well as the beams. Of 191 to 196, only
// the three numbers the table reads as beams count; the rods 192, 194 and 195 do not.
bool Unv_HasBeamRecord(int32_t descriptor)
{
    return (descriptor >= 11 && descriptor <= 32) || descriptor == 191 || descriptor == 193 || descriptor == 196;
}

// Returns the descriptor to write and fills slots with the slot of each file node in turn, ended
// by -1. The array needs 21 places, for a twenty-node brick and the end mark. A result of 0 means
// that the element has no written form; slots is then untouched and must not be read.
int32_t Unv_WrittenForm(int32_t elemType, int32_t topology, uint8_t springKind, int32_t formulation, int8_t* slots)
{
    auto set = [slots](std::initializer_list<int8_t> order) {
        int32_t n = 0;
        for (int8_t s : order) slots[n++] = s;
        slots[n] = -1;
    };
    // The numbers are passed as three-node triangle, four-node quadrilateral, six-node triangle
    // and eight-node quadrilateral, which is why a call such as planar(41, 44, 42, 45) does not
    // count upwards.
    auto planar = [&](int32_t tria3, int32_t quad4, int32_t tria6, int32_t quad8) -> int32_t {
        switch (topology) {
        case TOPO_TRIA3: set({0, 1, 2}); return tria3;
        case TOPO_QUAD4: set({0, 1, 2, 3}); return quad4;
        case TOPO_TRIA6: set({0, 4, 1, 5, 2, 6}); return tria6;
        case TOPO_QUAD8: set({0, 4, 1, 5, 2, 6, 3, 7}); return quad8;
        default: return 0;
        }
    };
    // Only the plane-strain types look at this bit; for the others it changes nothing.
    const bool planeStress = (formulation & UNV_PLANE_STRESS_BIT) != 0;
    switch (elemType) {
    case ELEM_ROD: set({0, 1}); return 11;
    case ELEM_BAR: set({0, 1}); return 21;
    case ELEM_TUBE: set({0, 1}); return 31;
    case ELEM_BEAM: set({0, 1}); return 22;
    case ELEM_SPRING: set({0, 1}); return springKind ? 136 : 137;
    case ELEM_CURVED_BEAM: set({0, 1}); return 23;
    case ELEM_CURVED_TUBE: set({0, 1}); return 32;
    case ELEM_MEMBRANE:
    case ELEM_MEMBRANE_PARABOLIC: return planar(41, 44, 42, 45);
    case ELEM_PLATE:
    case ELEM_PLATE_PARABOLIC: return planar(91, 94, 92, 95);
    case ELEM_PLANE_STRAIN:
    case ELEM_PLANE_STRAIN_PARABOLIC:
        // Plane stress (the formulation bit) goes out as the descriptors the reader takes for it.
        return planeStress ? planar(41, 44, 42, 45) : planar(51, 54, 52, 55);
    case ELEM_AXISYMMETRIC:
    case ELEM_AXISYMMETRIC_PARABOLIC: return planar(81, 84, 82, 85);
    case ELEM_SOLID:
    case ELEM_SOLID_PARABOLIC:
        // The topology alone picks the number: both solid types share these cases, so an element
        // goes out by the nodes it has, not by its type.
        switch (topology) {
        case TOPO_TETRA4: set({0, 1, 2, 4}); return 111;
        case TOPO_WEDGE6: set({0, 1, 2, 4, 5, 6}); return 112;
        case TOPO_BRICK8: set({0, 1, 2, 3, 4, 5, 6, 7}); return 115;
        case TOPO_TETRA10: set({0, 8, 1, 9, 2, 10, 12, 13, 14, 4}); return 118;
        case TOPO_WEDGE15: set({0, 8, 1, 9, 2, 10, 12, 13, 14, 4, 16, 5, 17, 6, 18}); return 113;
        case TOPO_BRICK20: set({0, 8, 1, 9, 2, 10, 3, 11, 12, 13, 14, 15, 4, 16, 5, 17, 6, 18, 7, 19}); return 116;
        default: return 0;
        }
    case ELEM_MASS: set({0}); return 161;
    // Only slot 0 is listed, since the dependent nodes are kept in a list outside the slots.
    case ELEM_RIGID: set({0}); return 122;
    default: return 0;
    }
}
