// Element records (DBT_ELEMENT, 8): one per element in the main set, keyed by element ID, with the
// element type and topology codes. Node lists of rigid and slide-line elements are ID tables (37).
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

#include "core/lists/id_list_records.h"

enum : int32_t {
    ELEM_NONE = 0,
    ELEM_ROD = 1,
    ELEM_BAR = 2,
    ELEM_TUBE = 3,
    ELEM_LINK = 4,
    ELEM_BEAM = 5,
    ELEM_SPRING = 6,
    ELEM_DOF_SPRING = 7,
    ELEM_CURVED_BEAM = 8,
    ELEM_GAP = 9,
    ELEM_PLOT_ONLY = 10,
    ELEM_SHEAR = 11,
    ELEM_SHEAR_PARABOLIC = 12,
    ELEM_MEMBRANE = 13,
    ELEM_MEMBRANE_PARABOLIC = 14,
    ELEM_BENDING_PLATE = 15,
    ELEM_BENDING_PLATE_PARABOLIC = 16,
    ELEM_PLATE = 17,
    ELEM_PLATE_PARABOLIC = 18,
    ELEM_PLANE_STRAIN = 19,
    ELEM_PLANE_STRAIN_PARABOLIC = 20,
    ELEM_LAMINATE = 21,
    ELEM_LAMINATE_PARABOLIC = 22,
    ELEM_AXISYMMETRIC = 23,
    ELEM_AXISYMMETRIC_PARABOLIC = 24,
    ELEM_SOLID = 25,
    ELEM_SOLID_PARABOLIC = 26,
    ELEM_MASS = 27,
    ELEM_MASS_MATRIX = 28,
    ELEM_RIGID = 29,
    ELEM_STIFFNESS_MATRIX = 30,
    ELEM_CURVED_TUBE = 31,
    ELEM_PLOT_PLANAR = 32,
    ELEM_SLIDE_LINE = 33,
    ELEM_CONTACT_PAIR = 34,
};
constexpr int32_t ELEM_TYPE_COUNT = 35;

enum : int32_t {
    TOPO_LINE2 = 0,
    TOPO_LINE3 = 1,
    TOPO_TRIA3 = 2,
    TOPO_TRIA6 = 3,
    TOPO_QUAD4 = 4,
    TOPO_QUAD8 = 5,
    TOPO_TETRA4 = 6,
    TOPO_WEDGE6 = 7,
    TOPO_BRICK8 = 8,
    TOPO_POINT1 = 9,
    TOPO_TETRA10 = 10,
    TOPO_WEDGE15 = 11,
    TOPO_BRICK20 = 12,
    TOPO_RIGID = 13,
    TOPO_PYRAMID = 14,  // unnamed; listed as "Unknown"
    TOPO_MASTER_SLAVE = 15,
    TOPO_CONTACT = 16,
    TOPO_NONE = 31,  // still to be chosen
};

constexpr int32_t ELEM_NODE_SLOTS = 20;

struct ElementRecord {
    static constexpr int32_t DB_TYPE = DBT_ELEMENT;
    int32_t refCount[2];            // 0: [0] loads, temperatures and geometric conditions naming it,
                                    //    [1] curve, surface, volume, node and element kinds
    int32_t reserved8;              // 8
    int32_t property;               // 12: 0 for PLOT ONLY, RIGID and PLOT PLANAR
    int32_t elemType;               // 16: ELEM_* (only the low byte is ever non-zero)
    int32_t orientNode;             // 20: 0 = the vector at 144 is used
    int32_t node[ELEM_NODE_SLOTS];  // 24: node slots 0 to 19, 0 = empty
    int32_t nodeListA;              // 104: set of a node list (DBT_ID_TABLE), 0 = none
    int32_t nodeListB;              // 108: slave nodes of a slide line
    int32_t masterSegment;          // 112: contact segments of a contact pair
    int32_t slaveSegment;           // 116
    int32_t attachTo;               // 120: geometry the element was meshed on ("AttachTo")
    int32_t topology;               // 124: TOPO_*
    uint16_t color;                 // 128
    uint8_t reserved130[2];         // 130
    int32_t layer;                  // 132
    int32_t formulation;            // 136: copied from the model's formulation table
    uint8_t reserved140[4];         // 140
    double orient[3];               // 144: line elements: orientation vector; planar: [0] material angle
    double offsetA[3];              // 168: [0] plate offset for types 13 to 22
    double offsetB[3];              // 192
    uint8_t releaseA[6];            // 216: TX..RZ, non-zero = released (RIGID: connected freedoms)
    uint8_t releaseB[6];            // 222: RIGID: [0] interpolation flag
    uint8_t materialAngleSet;       // 228
    uint8_t reserved229[3];         // 229
};

static_assert(sizeof(ElementRecord) == 232);
static_assert(offsetof(ElementRecord, refCount) == 0);
static_assert(offsetof(ElementRecord, refCount) + 4 == 4);
static_assert(offsetof(ElementRecord, reserved8) == 8);
static_assert(offsetof(ElementRecord, property) == 12);
static_assert(offsetof(ElementRecord, elemType) == 16);
static_assert(offsetof(ElementRecord, orientNode) == 20);
static_assert(offsetof(ElementRecord, node) == 24);
static_assert(offsetof(ElementRecord, node) + 4 == 28);
static_assert(offsetof(ElementRecord, nodeListA) == 104);
static_assert(offsetof(ElementRecord, nodeListB) == 108);
static_assert(offsetof(ElementRecord, masterSegment) == 112);
static_assert(offsetof(ElementRecord, slaveSegment) == 116);
static_assert(offsetof(ElementRecord, attachTo) == 120);
static_assert(offsetof(ElementRecord, topology) == 124);
static_assert(offsetof(ElementRecord, color) == 128);
static_assert(offsetof(ElementRecord, reserved130) == 130);
static_assert(offsetof(ElementRecord, layer) == 132);
static_assert(offsetof(ElementRecord, formulation) == 136);
static_assert(offsetof(ElementRecord, reserved140) == 140);
static_assert(offsetof(ElementRecord, orient) == 144);
static_assert(offsetof(ElementRecord, offsetA) == 168);
static_assert(offsetof(ElementRecord, offsetB) == 192);
static_assert(offsetof(ElementRecord, releaseA) == 216);
static_assert(offsetof(ElementRecord, releaseB) == 222);
static_assert(offsetof(ElementRecord, materialAngleSet) == 228);
static_assert(offsetof(ElementRecord, reserved229) == 229);

// One entry of an element's node list: the ID-table row of the ID lists.
using NodeListEntry = IdTableRecord;
