// The Cross Section Definition dialog (312), opened from a bar or beam property page: the shape
// and its dimensions, recovery and reference points on a live sketch, the element y axis, and a
// general section taken from a meshed surface. Owns the state of the one open dialog.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t SECT_DLG = 312;

// Runs the dialog on the record the property page edits; OK writes the section values into the
// page's fields, Cancel restores the property's general-section outline.
void Section_DefineCmd(HWND page);
intptr_t Section_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Section_DlgInit(HWND dlg);
void Section_DlgShowFields(HWND dlg);
// Rebuilds the outline from the fields (defaults: the shape's default points first; commit: report
// the first invalid field and, when valid, copy the entries into the edited property). False for
// invalid entries.
bool Section_DlgApply(HWND dlg, bool takeDefaults, bool commit);
