// Modify/Associativity: attaches chosen nodes or elements to a point, curve, surface or
// solid/volume, or detaches them, through the geometry link lists and the elements' attachTo
// field. Owns the choices of dialog 358 while it is up.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct AssocOptions {
    int32_t entityType;    // 7 nodes, 8 elements
    bool attach;           // "Attach To", else "Detach From"
    int32_t geometryType;  // 0 any, 3 point, 4 curve, 5 surface, 53 solid/volume
    int32_t geometryId;
    bool allNodes;  // "Interior Nodes Only" not checked
};

// Whether an element of elemType may be attached to geometry of geometryType.
bool Mod_AssocAccepts(int32_t geometryType, int32_t elemType);

// The work after the selection (bit list listSet of entity type options.entityType) and the dialog;
// prints the attached or detached count and gives it. attachNodes: elements also attach their nodes.
int32_t Mod_ApplyAssociativity(const AssocOptions& options, int32_t listSet, bool attachNodes);
