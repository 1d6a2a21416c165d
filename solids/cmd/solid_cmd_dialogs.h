// Dialog procedures of the solid-building commands: Solid Primitives (336) and Patterns (340).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"
#include "solids/solid_cmd.h"

intptr_t Kernel_PatternDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Kernel_PatternEnableControls(HWND dlg);
// Reads the chosen kind's fields into a copy; stores the whole record only when every one passed.
bool Kernel_PatternReadControls(HWND dlg, BodyPattern* pattern);

intptr_t Kernel_PrimitiveDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Kernel_PrimitiveUpdateControls(HWND dlg, const PrimitiveOptions& o);
bool Kernel_PrimitiveReadControls(HWND dlg, PrimitiveOptions* o);
