// Field readers and writers of dialog controls: writers format numbers, IDs and titles (ID..title)
// the same way everywhere; readers validate as they read, and a refused value is printed as an
// error with a box, the field is refocused (WM_DLG_FOCUS_FIELD) and the reader returns false.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t DLG_TEXT_SIZE = 160;      // field texts: 159 characters and the terminator
constexpr int32_t DLG_TITLE_CHARS = 25;     // titles in ID..title texts
constexpr double DLG_REAL_LIMIT = 9.99e30;  // readable reals lie within +-this

// ---- writers and control operations (a missing control is skipped)
void Dlg_Enable(HWND dlg, int32_t id, bool enable);
void Dlg_ShowEnable(HWND dlg, int32_t id, bool on);
void Dlg_ClearField(HWND dlg, int32_t id);
void Dlg_LimitText(HWND dlg, int32_t id, int32_t bufferSize);
void Dlg_SetInt(HWND dlg, int32_t id, int32_t value);
void Dlg_SetReal(HWND dlg, int32_t id, double value, int32_t width, int32_t digits);
// Trims title in its buffer (an empty one becomes "Untitled") and shows it.
void Dlg_SetTitle(HWND dlg, int32_t id, char* title);
void Dlg_SetResText(HWND dlg, int32_t id, int32_t stringId);
void Dlg_SetIdText(HWND dlg, int32_t id, int32_t number, const char* text);
void Dlg_SetIdResText(HWND dlg, int32_t id, int32_t number, int32_t stringId);
bool Dlg_FormatIdResText(char out[DLG_TEXT_SIZE], int32_t number, int32_t stringId);
// ID..title of an entity into out (DLG_TEXT_SIZE bytes); false when its record cannot be read.
bool Dlg_FormatEntityTitle(char* out, int32_t type, int32_t set, int32_t entityId);
void Dlg_SetEntityTitle(HWND dlg, int32_t id, int32_t type, int32_t set, int32_t entityId);
// Labels of three coordinate fields by system kind (0 X Y Z, 1 R T Z, 2 R T P).
void Dlg_SetCoordLabels(HWND dlg, int32_t first, int32_t second, int32_t third, int32_t kind, bool keepPrefix);
// Selects the first combo-box item that begins with text (case ignored).
bool Dlg_SelectComboString(HWND dlg, int32_t id, const char* text);

// ---- readers
// List box: the selected item; other controls: the window text. The length; 0 for an empty text,
// a list box without selection or a missing control (the last two leave buf as it was).
int32_t Dlg_GetText(HWND dlg, int32_t id, char* buf, int32_t size);
bool Dlg_GetTextNonBlank(HWND dlg, int32_t id, char* buf, int32_t size);
bool Dlg_IsBlank(HWND dlg, int32_t id);
// Index of the first checked and enabled button of first..last, else fallback (a negative
// fallback is refused with a message).
int32_t Dlg_GetRadio(HWND dlg, int32_t first, int32_t last, int32_t fallback);
bool Dlg_GetReal(HWND dlg, int32_t id, double* value);
bool Dlg_GetRealNonZero(HWND dlg, int32_t id, double* value);
bool Dlg_GetRealInRange(double lowest, double highest, HWND dlg, int32_t id, double* value);
bool Dlg_GetInt(HWND dlg, int32_t id, int32_t* value);
bool Dlg_GetIntInRange(int32_t lowest, int32_t highest, HWND dlg, int32_t id, int32_t* value);
// mode 0: the entity must exist; 1: it must not.
bool Dlg_GetEntityId(int32_t mode, int32_t type, int32_t set, HWND dlg, int32_t id, int32_t* entityId);
// text (DLG_TEXT_SIZE bytes) begins with '"' (exact title) or '\'' (part of a title); replaced
// by the one matching item's whole text.
bool Dlg_FindComboItem(HWND dlg, int32_t id, char* text);
