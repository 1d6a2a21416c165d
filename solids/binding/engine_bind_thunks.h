// The adapters between the program-side solid-engine table and an engine library's exports whose
// arguments come another way (parameter pairs as arrays, one-byte flags, an interval as an array,
// integer results of the face reparameterisation), and which exports each engine builds.
#pragma once
#include <cstdint>

struct SolidEngine;

// Sets the adapted entries of engine's (0 or 1) table; an entry whose export the engine has not
// built stays null. The library must be loaded and bound by ordinal.
void KernelBind_Thunks(int32_t engine, SolidEngine* table);
// Sets the entry behind Kernel_CurveToBSpline (engine_bind_curves.cpp): program lines, arcs,
// circles, cubic segments and B-splines made into engine curves by the engine's curve makers.
void KernelBind_Curves(int32_t engine, SolidEngine* table);
// Sets the sheet makers of the surface commands (engine_bind_sheets.cpp): extruded, revolved,
// swept, ruled and lofted sheets, sheets through points, planes, cylinders, cones, spheres and the
// fitted and trimmed faces, which the adapter saves under their titles and facets.
void KernelBind_Sheets(int32_t engine, SolidEngine* table);
// Whether engine builds the export of an ordinal the table uses; the exports it has not built are
// do-nothing stand-ins that must never be called through the table's types.
bool KernelBind_EngineBuilds(int32_t engine, int32_t ordinal);
