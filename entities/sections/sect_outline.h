// Section outline records: a general section's outline kept in the model as chunks of 80 points
// (DBT_SECTION_OUTLINE, set = the property's outline set, ID = chunk number), stored, loaded,
// copied, replaced and deleted as a whole.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/section_outline_record.h"

struct PropertyRecord;

// Outlines longer than this are refused on load: a stored count beyond it is damage, not data.
constexpr int32_t SECT_MAX_OUTLINE_POINTS = 80 * 65536;

// Deletes every chunk of the set; nothing for set 0.
void Sect_DeleteOutline(int32_t set);
// Replaces the set's chunks with count points (set 0: the first free set of the type). Returns the
// set, also for count 0 (nothing written); 0 when a write failed or no set is free.
int32_t Sect_StoreOutline(int32_t set, int32_t count, const SectionPoint* points);
// Reads chunks 1, 2, ... until the outline is complete or a chunk is missing. The array holds
// max(count + 10, minCapacity) zero-filled points; count is what the chunks read actually held
// (never the stored count alone). addOrigin appends an SPT_EXTRA point at (0, 0). False (count 0,
// minCapacity points) when chunk 1 is missing or its count is negative or beyond any sane size.
bool Sect_LoadOutline(int32_t set, int32_t minCapacity, bool addOrigin, int32_t* count,
                      std::vector<SectionPoint>* points);
// Copies the outline of a property (value 54) chunk by chunk into the first free set; 0 for none.
int32_t Sect_CopyOutline(int32_t propertyId);
// Refills the property's outline set from source (same chunk numbers), then deletes source when
// asked. Nothing happens when the property cannot be read.
void Sect_ReplaceOutline(int32_t source, int32_t propertyId, bool deleteSource);
// Refills set from source (same chunk numbers; set deleted first).
void Sect_ReplaceOutlineSet(int32_t source, int32_t set);
// Multiplies the coordinates of every point of the set's outline by factor (unit conversion).
void Sect_ScaleOutline(int32_t set, double factor);
// A deleted property's outline goes with it: for a bar, beam or curved beam property whose value
// 54 names an outline set, that set is deleted unless another such property still names it.
void Sect_DeletePropertyOutline(const PropertyRecord* deleted);
// Copies the chunks of set from, in order up to the first missing one, into a new free set; 0 none.
int32_t Sect_CopyOutlineSet(int32_t from);
