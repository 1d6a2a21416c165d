// Mid-surfaces of thin-walled solids and offset sheets: single mid-surfaces between two faces,
// the automatic extraction over many faces (opposite faces within a target thickness, duplicates
// removed, sheets imprinted with each other, left-over faces removed), trimming a sheet to a
// solid, and plate properties from the wall thickness the engine recorded on each sheet.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr double MIDSURFACE_THICKNESS_FACTOR = 1.025;
constexpr double MIDSURFACE_DUPLICATE_TOLERANCE = 1e-8;

// Offsets each solid face (surface IDs) by offset into a new sheet; 11084 for a surface that is
// not a solid face (the loop ends), 13009 for one the engine refuses. True when the last succeeded.
bool Kernel_OffsetSurfaces(const int32_t* surfaces, int32_t count, double offset);
bool Kernel_OffsetSurfaceCmd(HWND owner);
// The mid-surface between two solid faces (inSolid: of one solid body, cut to it); 13024, 13027,
// 13028 or 13029 for unsuitable picks, nothing changed. On success both faces go to the
// construction layer.
bool Kernel_MidsurfaceSingle(int32_t first, int32_t second, bool inSolid);
bool Kernel_MidsurfaceSingleCmd(HWND owner, bool inSolid);
// Trims a sheet solid to a solid.
bool Kernel_MidsurfaceTrimToSolid(int32_t sheet, int32_t solid);
bool Kernel_MidsurfaceTrimToSolidCmd(HWND owner);
// Automatic: mid-surfaces of the faces (of the first face's solid body) whose walls are no
// thicker than target (13025 when target <= 0). The new sheets are titled "Mid-Surface". True
// when any sheet was made.
bool Kernel_ExtractMidsurfacesOf(const int32_t* surfaces, int32_t count, double target);
bool Kernel_ExtractMidsurfaces(HWND owner);
// The group "Midsurfaces" (next free group ID): the surfaces, the curves on them and those
// curves' points. The group ID, 0 when it cannot be written.
int32_t Kernel_MidsurfaceGroup(const int32_t* surfaces, int32_t count);
// Generate: the mid-surfaces alone (faces of either engine, one body, no solid check), offset
// times the factor as the wall limit; true when any sheet was made.
bool Kernel_MidsurfaceGenerate(const int32_t* surfaces, int32_t count, double offset);
bool Kernel_MidsurfaceGenerateCmd(HWND owner);
// Intersect: every pair of the sheets (and, when allowed, solids) of the surfaces imprinted with
// each other. Cleanup: sheet faces no longer between their source faces moved to a new layer
// "Mid-Surfaces to Delete" (none: no layer). True when the model changed.
bool Kernel_MidsurfaceIntersect(const int32_t* surfaces, int32_t count, bool solidsToo);
bool Kernel_MidsurfaceIntersectCmd(HWND owner);
bool Kernel_MidsurfaceCleanup(const int32_t* surfaces, int32_t count);
bool Kernel_MidsurfaceCleanupCmd(HWND owner);
// Gives every sheet face among the surfaces a plate property of its own with material and the
// sheet's (or face's) thickness; true when any property was written.
bool Kernel_MidsurfaceAssignAttributes(const int32_t* surfaces, int32_t count, int32_t material);
bool Kernel_MidsurfaceAttributesCmd(HWND owner);
