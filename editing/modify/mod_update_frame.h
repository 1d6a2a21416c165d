// The frame every Modify > Update command shares, its model side: walk the selection list in
// ascending ID order, move reference counts from an old to a new referenced entity, and clear the
// selection lists when the command ends. The selection and the dialogs are in cmd/mod_update_dialogs.h.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

constexpr int32_t MOD_SELECTION = 1;

// The members of bit list `list` in ascending order.
std::vector<int32_t> Mod_ListMembers(int32_t list);
// Clears selection list 1 (bits and ranges).
void Mod_EndUpdate();
// Moves one reference of the referring kind from entity oldId to newId of type (0, and coordinate
// systems 0 to 2, have no counter).
void Mod_MoveReference(int32_t type, int32_t oldId, int32_t newId, int32_t referringKind);

// A node's global position; false when it cannot be read.
bool Mod_NodePosition(int32_t node, double p[3]);

bool Mod_ReadRecord(int32_t type, int32_t id, void* record, int32_t size);
bool Mod_WriteRecord(int32_t type, int32_t id, void* record, int32_t size);

// The selection of the services that also run as menu commands (element order, quad splitting)
// when they are given no list: the commands install the selection dialog (Mod_InstallUpdateHooks);
// without it nothing is selected. The IDs selected in ascending order, the selection in bit list 1.
using ModSelectHook = std::vector<int32_t> (*)(HWND window, int32_t entityType, int32_t title);
void Mod_SetSelectHook(ModSelectHook select);
std::vector<int32_t> Mod_SelectThroughHook(HWND window, int32_t entityType, int32_t title);
