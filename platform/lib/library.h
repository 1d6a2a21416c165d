// Shared libraries loaded by file name with dlopen (absolute paths only, so the search path never
// chooses what runs) and bound through their entry table (lib_entry_table.h).
// Owns nothing between calls: handles belong to the caller.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/lib/lib_entry_table.h"

typedef void* LibHandle;

// The absolute path of fileName in the running program's own folder; false when it does not fit.
bool Lib_PathBesideProgram(const char* fileName, char* out, size_t outSize);
// Like Lib_PathBesideProgram, but the file in the program's folder whose name equals fileName
// regardless of case; false when there is none.
bool Lib_FindBesideProgram(const char* fileName, char* out, size_t outSize);
// Loads the library at an absolute path; null when the path is relative or dlopen fails (the
// reason then is in Lib_LastError).
LibHandle Lib_Load(const char* absolutePath);
// Entry `ordinal` (from 1) of the library's entry table; null when the table is missing or the
// ordinal is outside it.
LibEntry Lib_Entry(LibHandle lib, int32_t ordinal);
// Binds entries 1..count into out[0..count-1]; on a missing one returns its ordinal, else 0.
int32_t Lib_BindEntries(LibHandle lib, LibEntry* out, int32_t count);
// An exported symbol by name; null when the library does not export it.
void* Lib_Symbol(LibHandle lib, const char* name);
void Lib_Unload(LibHandle lib);
// The last loader error text ("" when none).
const char* Lib_LastError();
// Forgets the last error (for tests).
void Lib_Reset();
