// Helpers shared by the attribute dialogs of the mesh controls (not for other subsystems).
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/surface_record.h"
#include "mesh/mesh_control_records.h"
#include "platform/win/win_defs.h"

extern const int32_t MESHATTR_PLANE_TYPES[];
extern const int32_t MESHATTR_PLANE_TYPE_COUNT;

// The property's element type is one of types; false when it cannot be read.
bool MeshAttr_PropertyTypeIn(int32_t property, const int32_t* types, int32_t count);
// The property's element type, -1 when there is none or it cannot be read.
int32_t MeshAttr_PropertyType(int32_t property);
// A property field: 0 for None, else an existing property (the field reader refuses others).
bool MeshAttr_ReadPropertyField(HWND dlg, int32_t control, int32_t* property);
// Selection into IDs in increasing order; false when none was chosen.
bool MeshAttr_SelectIds(HWND parent, int32_t entityType, int32_t titleId, std::vector<int32_t>* ids);
