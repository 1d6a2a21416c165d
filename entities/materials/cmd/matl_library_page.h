// Page 392 of library material types (type 6), built from the material definition file. Owns the
// page state (the first entry shown).
#pragma once
#include "entities/materials/matl_library_type.h"

#include <cstdint>
#include <string>
#include <vector>

#include "core/records/material_record.h"
#include "platform/win/win_defs.h"

// Page 392: head fields (id -1: none), the rows from page start.
void Matl_FillLibraryPage(HWND dlg, int32_t id, int32_t pageStart);
bool Matl_ReadLibraryPage(HWND dlg, int32_t* id, int32_t pageStart, bool finishing);
intptr_t Matl_LibraryDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

void Matl_LibraryReset();
