// Scratch records of the element and curve sweeps: the extrusion vector of a node (type 71, set 1,
// keyed by node ID; with thickness correction the contributing elements' own normals follow in
// sets 2, 3, ...) and the translation of a layer of an advanced extrusion (type 71, set 4, keyed by
// layer number). Both share the 48-byte layout of the type.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_SWEEP_VECTOR = 71;
constexpr int32_t SWEEP_VECTOR_SET = 1;
constexpr int32_t SWEEP_LAYER_SET = 4;

struct NodeVectorRecord {
    static constexpr int32_t DB_TYPE = DBT_SWEEP_VECTOR;
    double vector[3];  // 0: the node's (mean, unit) extrusion vector
    double count;      // 24: elements that contributed to it
    double spare[2];   // 32
};
static_assert(sizeof(NodeVectorRecord) == 48);
static_assert(offsetof(NodeVectorRecord, vector) == 0);
static_assert(offsetof(NodeVectorRecord, count) == 24);
static_assert(offsetof(NodeVectorRecord, spare) == 32);

struct LayerShiftRecord {
    static constexpr int32_t DB_TYPE = DBT_SWEEP_VECTOR;
    double shift[3];  // 0: translation of the layer from the source nodes
    double spare[3];  // 24
};
static_assert(sizeof(LayerShiftRecord) == 48);
static_assert(offsetof(LayerShiftRecord, shift) == 0);
static_assert(offsetof(LayerShiftRecord, spare) == 24);
