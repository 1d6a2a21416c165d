// The load definition dialog (317): the kind list, direction and value methods, the five value
// rows with their functions and the options of the kind, all on the command's working block.
#pragma once
#include "loads/loads/load_entry_values.h"

#include <cstdint>

#include "platform/win/win_defs.h"

struct GeometryLoadRecord;
struct LoadEntryState;

constexpr int32_t DLG_LOAD_DEFINE = 317;

// Runs dialog 317 on the block (the block's record and texts change only on OK). The result: 1 OK.
intptr_t Load_RunDefineDlg(HWND parent, LoadEntryState* block);
intptr_t Load_DefineDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Shows, labels and enables the controls for the selected kind and the boxes checked.
void Load_DefineDlgEnable(HWND dlg, int32_t entityType);
// OK: reads the dialog into the block; false (with the message and the field refocused) when refused.
bool Load_ReadDefineDlg(HWND dlg);
