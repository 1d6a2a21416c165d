// The Mesh Control commands that set mesh sizes: the model's default size, sizes at points, sizes
// along curves (by count or element size, with bias and spacing), interactive sizing, custom
// spacing along a curve, mapped divisions on three- and four-sided surfaces and mesh points on
// surfaces. Each returns true when records were written; the records are written by
// mesh/mesh_control_records.h.
#pragma once
#include <cstdint>

#include "mesh/mesh_control_records.h"
#include "platform/win/win_defs.h"

bool Mesh_DefaultSizeCmd(HWND parent);
bool Mesh_SizeAtPointCmd(HWND parent);
bool Mesh_SizeAlongCurveCmd(HWND parent);
bool Mesh_InteractiveSizeCmd(HWND parent);
bool Mesh_CustomSizeAlongCurveCmd(HWND parent);
bool Mesh_MappedDivisionsCmd(HWND parent);
bool Mesh_PointsOnSurfaceCmd(HWND parent);
