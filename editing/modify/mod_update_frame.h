// The frame every Modify > Update command shares: select the entities into selection list 1,
// walk them in ascending ID order, move reference counts from an old to a new referenced entity,
// and clear the selection lists when the command ends.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

constexpr int32_t MOD_SELECTION = 1;

// The selection dialog for entityType with the title message; the IDs selected, in ascending
// order (empty on Cancel or when nothing was chosen). The selection stays in bit list 1.
std::vector<int32_t> Mod_SelectForUpdate(HWND window, int32_t entityType, int32_t title);
// The members of bit list `list` in ascending order.
std::vector<int32_t> Mod_ListMembers(int32_t list);
// Clears selection list 1 (bits and ranges).
void Mod_EndUpdate();
// Moves one reference of the referring kind from entity oldId to newId of type (0, and coordinate
// systems 0 to 2, have no counter).
void Mod_MoveReference(int32_t type, int32_t oldId, int32_t newId, int32_t referringKind);

// The dialogs of the update commands: init fills the controls, ok reads them (false keeps the
// dialog open), changed follows a click on control id; any may be null. True after OK.
struct ModDialogHandlers {
    void (*init)(HWND dlg);
    bool (*ok)(HWND dlg);
    void (*changed)(HWND dlg, int32_t id);
    int32_t focus;   // the control that takes the focus at start
};
bool Mod_RunDialog(HWND window, int32_t dialogId, const ModDialogHandlers& handlers);

// A node's global position; false when it cannot be read.
bool Mod_NodePosition(int32_t node, double p[3]);

bool Mod_ReadRecord(int32_t type, int32_t id, void* record, int32_t size);
bool Mod_WriteRecord(int32_t type, int32_t id, void* record, int32_t size);
