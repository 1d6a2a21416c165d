// The element tables of the universal file: the reader's descriptors with their element type,
// topology and node placement, and the writer's descriptor and slot order per element type.
#pragma once
#include <cstdint>
#include <initializer_list>

enum : int32_t {
    UNV_DESC_PLANE_STRESS = 0x1,   // the formulation's plane-stress bit is set
    UNV_DESC_MIDSIDE = 0x2,        // midside nodes are dropped, named once with the count
    UNV_DESC_NODE_LIST = 0x4,      // the nodes beyond the first form a node list
    UNV_DESC_INTERPOLATION = 0x8,  // an interpolation (constraint) element
};
constexpr int32_t UNV_PLANE_STRESS_BIT = 0x400000;

struct UnvDescriptor {
    int32_t descriptor;
    int32_t elemType;
    int32_t topology;
    int32_t flags;
    const int8_t* dest;  // explicit placement (file node k into slot dest[k]); null: by topology
    int8_t destCount;
};

const UnvDescriptor* Unv_FindDescriptor(int32_t descriptor);  // null: not taken
// Placement by topology: file node k into slot dest[k]; the count of entries.
int32_t Unv_TopologyOrder(int32_t topology, const int8_t** dest);
bool Unv_HasBeamRecord(int32_t descriptor);
// The written descriptor of an element (0: not written) and its slots in file order into slots
// (21 entries, -1 after the last).
int32_t Unv_WrittenForm(int32_t elemType, int32_t topology, uint8_t springKind, int32_t formulation, int8_t* slots);
