// The material store and the function references of materials: the only writer of material
// records that keeps the material counters of the functions a material uses as tables.
#pragma once
#include <cstdint>

struct MaterialRecord;
struct MaterialFunctionRecord;

// Writes material id, then moves the function counters from the record it replaces to the new one.
// With funcRecord given, the stored function record is replaced by it (writeFuncRecord) or deleted.
// A failed write returns false and leaves the stored records and every counter as they were.
bool Matl_Store(int32_t id, const MaterialRecord* record, const MaterialFunctionRecord* funcRecord,
                bool writeFuncRecord, bool announce);

// Adds delta to the material counter of every function in the 50 slots of stored material id.
void Matl_AdjustFunctionRefs(int32_t id, int32_t delta);
// The same over the 70 slots of the stored function record of material id.
void Matl_AdjustExtraFunctionRefs(int32_t id, int32_t delta);
