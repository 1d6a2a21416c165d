// Constraints on points, curves and surfaces: the working record the define dialog edits, its
// application to entities, and the expansion of such constraints onto nodes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct GeometryConstraintRecord;

// Working state of dialog 321.
struct BcGeometryState {
    uint8_t dof[6];
    uint16_t color;
    int32_t layer;
    bool edit;
};
BcGeometryState& Bc_GeometryState();

// Replaces the constraints on the entities of the type in the active set by the working record:
// the old ones deleted and uncounted, one new record per entity under the next free IDs.
bool Bc_ApplyGeometry(int32_t entityType, const std::vector<int32_t>& entities);

// Expands (optionally for good) or compresses the constraints on geometry of the set: type 0 all,
// else only those on the listed entities of the type. False when an expansion failed.
bool Bc_ExpandGeometric(int32_t set, bool expand, bool convert, int32_t entityType,
                        const std::vector<int32_t>& entities);
