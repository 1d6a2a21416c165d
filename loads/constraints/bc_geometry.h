// Constraints on points, curves and surfaces: Model > Constraint > On Point/Curve/Surface...
// with dialog 321; Model > Constraint > Expand... with dialog 322; Modify > Edit > Constraint....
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

bool Bc_OnGeometryCmd(HWND parent, int32_t entityType);
intptr_t Bc_GeometryDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Bc_ReadGeometryDialog(HWND dlg, bool store);

// Expands (optionally for good) or compresses the constraints on geometry of the set: type 0 all,
// else only those on the listed entities of the type. False when an expansion failed.
bool Bc_ExpandGeometric(int32_t set, bool expand, bool convert, int32_t entityType,
                        const std::vector<int32_t>& entities);
void Bc_ExpandGeometricCmd(HWND parent);
intptr_t Bc_ExpandGeometricDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);

void Bc_EditCmd(HWND parent);
