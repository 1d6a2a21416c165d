// Shared pieces of the load-set option dialogs: the header line, reals and integers shown only
// when nonzero, lists of fixed choices, function lists headed by "None", the Copy... choice of
// another set, and the read-edit-write frame of the commands.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct LoadSetRecord;

constexpr int32_t LSD_ID_TEXT = 30000, LSD_TITLE_TEXT = 30001;

// Set ID in 30000, title (or "Untitled") in 30001.
void Lsd_ShowHeader(HWND dlg, int32_t setId, const LoadSetRecord* rec);
void Lsd_ShowReal(HWND dlg, int32_t id, double value);         // always, 10 wide, 7 digits
void Lsd_ShowRealNonZero(HWND dlg, int32_t id, double value);  // blank for 0
void Lsd_ShowIntNonZero(HWND dlg, int32_t id, int32_t value);
// A list of count fixed choices "n..text", the line of value selected (the first when absent).
void Lsd_FillChoices(HWND dlg, int32_t id, const char* const* texts, int32_t count, int32_t value);
// The number of the selected choice; 0 when nothing is selected.
int32_t Lsd_GetChoice(HWND dlg, int32_t id);
// Function list headed by "None", showing function; disabled when the model has no function.
void Lsd_FillFunctions(HWND dlg, int32_t id, int32_t function);
// 0 or an existing function (message 10013 otherwise, field focused).
bool Lsd_GetFunction(HWND dlg, int32_t id, int32_t* function);
// Asks for another load set to copy from; true when its record was read into out.
bool Lsd_ChooseSetToCopy(HWND dlg, LoadSetRecord* out);
// The model holds more than one load set.
bool Lsd_SeveralSets();
// Reads the active set's record, runs edit on it and writes it on true, keeping the function
// references of the record (old -1, new +1). False when nothing was written.
bool Lsd_EditActiveSet(HWND parent, bool (*edit)(HWND parent, int32_t setId, LoadSetRecord* buffer));
