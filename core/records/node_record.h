// Node records (DBT_NODE, 7): one per node of the model in the main set, keyed by node ID.
// Stored by Ent_StoreNode; loads, elements and constraints raise the counters at the start.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

enum : int32_t { NODE_KIND_NODE = 0, NODE_KIND_SCALAR = 1, NODE_KIND_EXTRA = 2 };

struct NodeRecord {
    static constexpr int32_t DB_TYPE = DBT_NODE;
    int32_t refCount[3];        // 0: [0] loads and temperatures (kinds 13, 15), [1] elements and contact
                                //    segments (kind 8), [2] constraints and equations (kinds 18, 20)
    int32_t reserved12[2];      // 12: zero
    int32_t outCsys;            // 20: output coordinate system
    int32_t defCsys;            // 24: definition coordinate system
    int32_t nodeKind;           // 28: NODE_KIND_*
    double x;                   // 32
    double y;                   // 40
    double z;                   // 48
    uint8_t permConstraint[6];  // 56: TX, TY, TZ, RX, RY, RZ
    uint8_t unused62[2];        // 62
    int32_t layer;              // 64
    uint16_t color;             // 68
    uint8_t unused70[2];        // 70
};

static_assert(sizeof(NodeRecord) == 72);
static_assert(offsetof(NodeRecord, refCount) == 0);
static_assert(offsetof(NodeRecord, reserved12) == 12);
static_assert(offsetof(NodeRecord, outCsys) == 20);
static_assert(offsetof(NodeRecord, defCsys) == 24);
static_assert(offsetof(NodeRecord, nodeKind) == 28);
static_assert(offsetof(NodeRecord, x) == 32);
static_assert(offsetof(NodeRecord, y) == 40);
static_assert(offsetof(NodeRecord, z) == 48);
static_assert(offsetof(NodeRecord, permConstraint) == 56);
static_assert(offsetof(NodeRecord, unused62) == 62);
static_assert(offsetof(NodeRecord, layer) == 64);
static_assert(offsetof(NodeRecord, color) == 68);
static_assert(offsetof(NodeRecord, unused70) == 70);
