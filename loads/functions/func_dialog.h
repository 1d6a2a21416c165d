// The function commands and their dialogs: Model > Function... and Modify > Edit > Function...
// over dialog 247, the entry methods that fill the working list (single values, ramps,
// equations, range scaling and repetition), clipboard transfer of the points as plain text, and
// the frequency table built around the modes of output sets (dialog 279).
#pragma once
#include <cstdint>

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

// Range edits of the working list (points with from - 1e-15 <= x <= to + 1e-15). ScaleRange maps
// each such point to (x * xScale + xAdd, y * yScale + yAdd), a scale below 1e-15 in size taken as
// 1; RepeatRange adds copies k = 1..copies shifted by k * increment in x. False with a message
// when the range holds no point. *pointId: the last point inserted.
bool Func_ScaleRange(double from, double to, double xScale, double xAdd, double yScale, double yAdd, int32_t* pointId);
bool Func_RepeatRange(double from, double to, double increment, int32_t copies, int32_t* pointId);
// Linear ramp from (x, y) to (toX, toY) by deltaX into the working list: x = x0 + i * deltaX,
// with toX itself taken when the last step reaches it within a relative 1e-9. False when a write
// fails or the arguments make no ramp (toX not above x, deltaX not positive).
bool Func_AddRamp(double x, double y, double toX, double toY, double deltaX, int32_t* pointId);

// Clipboard: Put writes the working list as lines "x TAB y LF"; Get reads such text (fields split
// at blanks, tabs or commas) into the working list, asking whether to clear it first.
void Func_CopyToClipboard();
void Func_PasteFromClipboard();
// The text of the working list as Put writes it.
void Func_FormatPointText(char** text, int32_t* length);   // malloc'd; caller frees
// Reads point text of length bytes (not NUL-terminated): each line of x and y (a missing y reads
// 0); lines that do not parse or give a value that is not finite are skipped. add is called per
// point and may stop the reading by returning false. The number of points given to add.
int32_t Func_ParsePointText(const char* text, int32_t length, bool (*add)(double x, double y, void* context),
                            void* context);

// Modal Freq...: dialog 279, then a new function of type vs. Frequency with a band of points
// around the frequency of each output set in the chosen range. The new ID, 0 when cancelled or failed.
int32_t Func_FreqTableFromModes(HWND parent);
intptr_t Func_FreqTableDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// The table itself for output sets first..last, n points per mode (odd) and spread percent.
int32_t Func_BuildFreqTable(int32_t first, int32_t last, int32_t n, double spread);

// The working list of dialog 247.
void Func_ClearWorkList();
int32_t Func_WorkPointCount();
bool Func_ReadWorkPoint(int32_t pointId, double* x, double* y);

// The function library, installed by the shell: Load... reads an entry the user picks into rec
// and its points into the working list; Save... appends function funcId of the model. Both
// report their own failures. Null: Load... and Save... do nothing.
struct FuncLibraryHooks {
    bool (*read)(HWND owner, FunctionRecord* rec);
    bool (*write)(const FunctionRecord* rec, int32_t funcId);
};
void Func_SetLibraryHooks(const FuncLibraryHooks* hooks);
