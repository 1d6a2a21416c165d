// Constraints on points, curves and surfaces: Model > Constraint > On Point/Curve/Surface... with
// dialog 321; Model > Constraint > Expand... with dialog 322; Modify > Edit > Constraint....
#pragma once
#include "loads/constraints/bc_geometry.h"

#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

bool Bc_OnGeometryCmd(HWND parent, int32_t entityType);
intptr_t Bc_GeometryDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Bc_ReadGeometryDialog(HWND dlg, bool store);

void Bc_ExpandGeometricCmd(HWND parent);
intptr_t Bc_ExpandGeometricDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);

void Bc_EditCmd(HWND parent);
