// Update Database: clears every reference counter of the model and counts each reference again,
// reports references to missing records, checks elements against their properties, purges solid
// geometry whose engine object is gone and recomputes the header's per-type ID statistics.
// Owns the clean flag of the running update and the hooks to subsystems it cannot call directly.
#pragma once
#include <cstdint>

// Services of other subsystems the update uses when they are installed; each may be null.
struct ModelUpdateHooks {
    bool (*compact)();                         // replaces Db_Compact (tests); false when it failed
    void (*invalidateViewCaches)();            // drops the display caches of all views
    void (*setWaitCursor)(bool wait);          // wait cursor on, or the arrow back
    void (*deleteBodyFiles)(int32_t solidId);  // deletes the body streams of a deleted solid
    void (*clearElementGeometryRefs)();        // clears element references to deleted geometry
};
void Model_SetUpdateHooks(const ModelUpdateHooks* hooks);  // null: none installed

// Runs the update, compacting the database first when asked. True when no error
// was found; the model header's not-rebuilt mark stays set otherwise. announceClean false leaves
// out the closing "No Errors" line (a reader that lost part of its file says so itself).
bool Model_UpdateDatabase(bool compact, bool announceClean = true);

// Prints one reference to a missing record (10071 for records kept in their parent's set, else
// 10072) and marks the running update as having found errors.
void Model_ReportDanglingRef(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set, int32_t ownerId);

// Deletes points, curves, surfaces and solids whose engine handle is 0, with the loads and
// constraints on them, after asking. False when the user refused (nothing is deleted then).
bool Model_PurgeOrphanSolidGeometry();

void Model_ResetUpdate();  // tests: no hooks installed, clean flag set
