// Helpers shared by the files of Update Database: counting one reference and walking a set.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/db/db.h"
#include "core/record_address.h"

// Module state of Update Database (update_database.cpp).
void Update_MarkError();
// True while the consistency check runs the recount: the walks then change nothing but count.
bool Update_Checking();
// While set, Model_ReportDanglingRef hands each missing reference (missing type and ID, owner type,
// owner's set or 0, owner ID) to the sink instead of printing it, and the walks only count.
typedef void (*UpdateDanglingSink)(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set,
                                   int32_t ownerId);
void Update_SetDanglingSink(UpdateDanglingSink sink);
bool Update_HasDanglingSink();
// While set, the walks' counter changes go nowhere (a look for missing records): a change made of
// many counters at once is then not handed on at all.
void Update_SetCountsDropped(bool dropped);
bool Update_CountsDropped();

// The referable types and how many leading reference counters each carries; the recount clears
// these and the consistency check compares them.
struct UpdateCounted {
    int32_t type;
    int32_t counters;
    int32_t firstId;
};
extern const UpdateCounted UPDATE_COUNTED[11];

// Raises the counter of (type, main set, id) for the referring kind when the record exists; reports
// it as missing otherwise (unless report is false). ID 0 is no reference.
void Update_Count(int32_t type, int32_t id, int32_t kind, int32_t ownerType, int32_t set, int32_t ownerId,
                  bool report = true);
// As Update_Count, but ID 0 is a missing reference to record 0.
void Update_Require(int32_t type, int32_t id, int32_t kind, int32_t ownerType, int32_t set, int32_t ownerId);

inline int32_t Update_First(int32_t type, int32_t set, int32_t from = ID_MIN)
{
    return Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, from, 1);
}
inline int32_t Update_Next(int32_t type, int32_t set, int32_t id)
{
    return Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1);
}

template <typename T> bool Update_Read(int32_t type, int32_t set, int32_t id, T* record)
{
    std::memset(record, 0, sizeof *record);
    return Db_ReadAs(type, id, record, set);
}

// The recount walks, in the order the update runs them.
void Update_ClearCounters();
void Update_CountPoints();
void Update_CountCurves();
void Update_CountSurfaces();
void Update_CountVolumes();
void Update_CountSolidVolumes();
void Update_CountNodes();
void Update_CountElements();
void Update_CountProperties();
void Update_CountMaterials();
void Update_CountCsys();
void Update_CountLoadsAndConstraints();
void Update_CountContactSegments();
// Every walk above in its order: the update and the read-only checker run this one sequence, so a
// walk added here is checked too.
void Update_CountReferences();
void Update_RecomputeIdStatistics();
void Update_FinishOutput();
