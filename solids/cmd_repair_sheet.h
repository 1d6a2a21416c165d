// Sheets made of single faces for the stitching and repair commands: a face copied into a sheet
// body of its own, saved as a solid and faceted, and the removal of such sheets again when the
// command that made them does not go through.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"

struct SolidRecord;
struct SurfaceRecord;

// Reads a solid or surface record by ID (false for IDs below 1 and missing records).
bool Kernel_ReadSolidRecord(int32_t id, SolidRecord* r);
bool Kernel_ReadSurfaceRecord(int32_t id, SurfaceRecord* s);
// The members of bit-set list 1 of an entity type after a selection, in ID order.
std::vector<int32_t> Kernel_SelectedIds(int32_t type);

// Copies a face of the current engine into a one-face sheet with the scale, saved under title and
// faceted. *solid gets the new sheet's solid ID and *sheetFace its face handle (0 when the copy
// has other than one face with a surface record). False, nothing left behind, when the engine
// refuses the copy or the save.
bool Kernel_FaceToSheet(int32_t face, double scale, const char* title, int32_t* solid, int32_t* sheetFace);
// Saves a body made by the current engine under title, facets it and gives its solid ID (0 when
// the save failed; the body is then deleted).
int32_t Kernel_SaveFacetedBody(int32_t body, const char* title);
// Deletes every solid of the list that still exists.
void Kernel_DeleteSolids(const std::vector<int32_t>& solids);
// The face handle of a surface's single-face solid: its first surface's record; 0 when none.
int32_t Kernel_OnlyFaceOf(int32_t solid, int32_t* surfaceId);
// Imprints two bodies of the current engine with each other (their intersection curves split the
// faces of both). The first engine's imprint marks only the body it is given first, so it is
// asked again the other way round. True when either body was imprinted.
bool Kernel_ImprintEachOther(int32_t a, int32_t b);
// The solid IDs of the current engine that exist now.
std::vector<int32_t> Kernel_SolidsOfEngine(int32_t engine);
