// The function commands and their dialogs: Model > Function... and Modify > Edit > Function...
// over dialog 247, whose entry methods fill the working list (single values, ramps, equations,
// range scaling and repetition), and Modal Freq... over dialog 279.
#pragma once
#include <cstdint>

#include "loads/functions/func_clipboard.h"
#include "loads/functions/func_freq_table.h"
#include "loads/functions/func_worklist.h"

#include "platform/win/win_defs.h"

struct FunctionRecord;

// Model > Function...: create (funcId -1 or not an existing function) or edit; 1 on OK, else 0.
int32_t Func_DefineCmd(HWND parent, int32_t funcId);
// Modify > Edit > Function...: choose a function and edit it.
void Func_EditCmd(HWND parent);

// Dialog 247 and its parts.
intptr_t Func_DefineDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Func_ShowFunction(HWND dlg, int32_t funcId, const FunctionRecord* rec, bool load, bool ask);
bool Func_StoreFromDialog(HWND dlg, int32_t* funcId, FunctionRecord* rec, bool store);
void Func_UpdateEntryControls(HWND dlg);
void Func_FillPointList(HWND dlg, int32_t selectPoint);
void Func_AddListRow(HWND dlg, int32_t listId, double x, double y, bool select);
int32_t Func_DialogType(HWND dlg);
bool Func_AddEntries(HWND dlg);

// Modal Freq...: dialog 279, then a new function of type vs. Frequency with a band of points
// around the frequency of each output set in the chosen range. The new ID, 0 when cancelled or failed.
int32_t Func_FreqTableFromModes(HWND parent);
intptr_t Func_FreqTableDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// The function library, installed by the shell: Load... reads an entry the user picks into rec
// and its points into the working list; Save... appends function funcId of the model. Both
// report their own failures. Null: Load... and Save... do nothing.
struct FuncLibraryHooks {
    bool (*read)(HWND owner, FunctionRecord* rec);
    bool (*write)(const FunctionRecord* rec, int32_t funcId);
};
void Func_SetLibraryHooks(const FuncLibraryHooks* hooks);
