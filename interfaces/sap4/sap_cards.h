// The card layouts of the SAP4 input deck as one table: per card its printf format, its columns and
// what its fields mean. The writers print through Sap_CardFormat; the node order of solids too.
#pragma once
#include <cstdint>

enum SapCardId : int32_t {
    SAP_CARD_CONTROL,
    SAP_CARD_NODE,
    SAP_CARD_TRUSS_CONTROL,
    SAP_CARD_TRUSS_MATERIAL,
    SAP_CARD_TRUSS_ELEMENT,
    SAP_CARD_BEAM_CONTROL,
    SAP_CARD_BEAM_MATERIAL,
    SAP_CARD_BEAM_SECTION,
    SAP_CARD_BEAM_FIXED_END,
    SAP_CARD_BEAM_ELEMENT,
    SAP_CARD_MEMBRANE_CONTROL,
    SAP_CARD_PLANE_CONTROL,
    SAP_CARD_PLANAR_SET,
    SAP_CARD_PLANAR_ELASTIC,
    SAP_CARD_PLANAR_EXPANSION,
    SAP_CARD_PLANAR_ELEMENT,
    SAP_CARD_BRICK_CONTROL,
    SAP_CARD_PLATE_CONTROL,
    SAP_CARD_PLATE_MATERIAL,
    SAP_CARD_PLATE_STIFFNESS,
    SAP_CARD_PLATE_ELEMENT,
    SAP_CARD_BOUNDARY_CONTROL,
    SAP_CARD_SPRING_ELEMENT,
    SAP_CARD_BOUNDARY_ELEMENT,
    SAP_CARD_SOLID_CONTROL,
    SAP_CARD_SOLID_MATERIAL,
    SAP_CARD_SOLID_ELASTIC,
    SAP_CARD_SOLID_SHEAR,
    SAP_CARD_SOLID_OUTPUT_1,
    SAP_CARD_SOLID_OUTPUT_2,
    SAP_CARD_SOLID_OUTPUT_3,
    SAP_CARD_SOLID_ELEMENT,
    SAP_CARD_SOLID_NODES_8,
    SAP_CARD_SOLID_NODES_16,
    SAP_CARD_SOLID_NODES_LAST,
    SAP_CARD_BRICK_MATERIAL,
    SAP_CARD_BRICK_PRESSURE,
    SAP_CARD_BRICK_GRAVITY,
    SAP_CARD_BRICK_ELEMENT,
    SAP_CARD_SOLID_PRESSURE_HEAD,
    SAP_CARD_SOLID_PRESSURE_VALUES,
    SAP_CARD_PIPE_CONTROL,
    SAP_CARD_PIPE_MATERIAL,
    SAP_CARD_PIPE_ELASTIC,
    SAP_CARD_PIPE_SECTION,
    SAP_CARD_PIPE_ELEMENT,
    SAP_CARD_PIPE_CENTRE,
    SAP_CARD_FACTORS_4,
    SAP_CARD_FACTORS_5,
    SAP_CARD_NODAL_LOAD,
    SAP_CARD_END,
    SAP_CARD_MULTIPLIERS,
    SAP_CARD_EIGEN,
    SAP_CARD_TIME_CONTROL,
    SAP_CARD_TIME_LOAD,
    SAP_CARD_GROUND,
    SAP_CARD_FUNCTION_HEAD,
    SAP_CARD_SPECTRUM,
    SAP_CARD_COUNT,
};

struct SapCard {
    SapCardId id;
    const char* format;   // printf layout; "%ld" fields take long, "%i" int, "%s" formatted numbers
    const char* columns;  // field widths in order, e.g. "5 5 5"
    const char* meaning;  // the fields in order
};

extern const SapCard SAP_CARDS[SAP_CARD_COUNT];
const char* Sap_CardFormat(SapCardId id);

// Written node k (0 based, SAP4 nodes 1 to 20) of a type 8 solid: the model's node slot, -1 none.
// shape: 0 brick, 1 wedge, 2 tetrahedron.
int32_t Sap_SolidNodeSlot(int32_t shape, int32_t k);
