// The Solid menu commands over bodies: the dialog of the primitives, and the picks and prompts of
// the Booleans, fillets and chamfers, shells and slices. The operations they end in, with their
// plain forms for program files and tests, are in solids/solid_cmd.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Geometry / Solid / Primitives...: the dialog, then Kernel_MakePrimitives.
bool Kernel_PrimitivesCmd(HWND owner);
// Geometry / Solid / Add, Remove, Common: the selections, then Kernel_BooleanSolids.
bool Kernel_BooleanCmd(HWND owner, int32_t operation);
// Geometry / Solid / Fillet, Chamfer: with curves the automation form (no dialogs).
bool Kernel_FilletChamferCmd(HWND owner, bool chamfer, const int32_t* curves, int32_t count, double value);
bool Kernel_ShellCmd(HWND owner);
bool Kernel_SliceSolidCmd(HWND owner);
bool Kernel_SliceMatchCmd(HWND owner);
