// The Mesh Control commands that set mesh attributes and approaches on geometry: the property of
// points, curves, surfaces, volumes and solids, a curve's offsets, orientation and releases, and
// each surface's approach with its corners or master surface. Each returns true when records
// were written.
#pragma once
#include <cstdint>

#include "core/records/curve_record.h"
#include "platform/win/win_defs.h"

bool Mesh_PointAttributesCmd(HWND parent);
bool Mesh_CurveAttributesCmd(HWND parent);
bool Mesh_SurfaceAttributesCmd(HWND parent);
// entityType 6 selects volumes, 39 solids; both store into the solid/volume entry.
bool Mesh_SolidAttributesCmd(HWND parent, int32_t entityType);
bool Mesh_ApproachCmd(HWND parent);

// The label of the releases button: "Releases...(56/-)" style digits of the released freedoms.
void Mesh_ReleaseLabel(const char* base, const CurveRecord& c, char* out, int32_t size);
