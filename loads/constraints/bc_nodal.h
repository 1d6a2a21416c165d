// Nodal constraints: the DOF patterns of the define dialog, its working record, and writing that
// record onto nodes. Constraining a node sets its output system.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

struct NodalConstraintRecord;

// The DOF patterns of the dialog's buttons 12001 to 12010 (index 0..9), 1 = fixed.
extern const uint8_t BC_DOF_PATTERNS[10][6];

// Working state of dialog 128: the record, the output system chosen, edit mode and its node.
struct BcNodalState {
    uint8_t dof[6];
    uint16_t color;
    int32_t layer;
    int32_t csys;
    bool edit;
    int32_t node;
};
BcNodalState& Bc_NodalState();

// Writes the working record onto the nodes (ascending): overwrite or combine with an existing
// constraint (asking 15011 at the first one), the output system asked about (15012) only for a
// constrained node whose system changes. False when cancelled or at a failed write.
bool Bc_ApplyNodal(const std::vector<int32_t>& nodes);
