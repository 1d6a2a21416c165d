// Commands and dialogs declared apart from the model header
// editing/modify/mod_update_refs.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_refs.h"
#include "platform/win/win_defs.h"

// entityType 9, 3 or 7; field MOD_REF_OUTPUT only for nodes. A coordinate system never takes a
// reference that leads back to itself. False when the first selected record cannot be read.
bool Mod_UpdateReferenceCmd(HWND window, int32_t entityType, int32_t field, int32_t title);
bool Mod_UpdateConstraintsCmd(HWND window);
// (DBT_ELEMENT, DBT_PROPERTY) or (DBT_PROPERTY, DBT_MATERIAL).
bool Mod_UpdatePropertyCmd(HWND window, int32_t entityType, int32_t referencedType, int32_t title);
