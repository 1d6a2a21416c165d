// The program-ID bracket of body operations, one for both engines: before an operation it notes
// the program IDs of one or two bodies' faces, edges and vertices (with straight edges' end IDs
// and vertex points); afterwards it gives lost IDs back, reports moved vertices and re-ended
// straight edges, resolves duplicate IDs and deletes the records of vanished entities.
#pragma once
#include <cstdint>

// Where the two engines' brackets differ.
struct SolidIdRules {
    // Points reported again in program units (kernel point times the body's scale factor);
    // otherwise the kernel point as it is.
    bool programUnits = false;
    // Only the snapshot's first body is walked, and the second's solid record is deleted whenever
    // it had an ID; otherwise every snapshot body and result body is walked, and a snapshot body
    // that no longer exists has its solid record deleted.
    bool targetOnly = false;
};

// The first engine's rules and the second's.
constexpr SolidIdRules SOLID_IDS_FIRST_ENGINE = {false, false};
constexpr SolidIdRules SOLID_IDS_SECOND_ENGINE = {true, true};

// Program ID of an entity (-1 when it has none); set adds one only when there is none.
int32_t SolidIds_Get(int32_t handle);
void SolidIds_SetIfAbsent(int32_t handle, int32_t id);

// Opens the bracket on body and tool (0 for none); true when the three tables were made. A second
// snapshot replaces an open one.
bool SolidIds_Snapshot(int32_t body, int32_t tool);
// Closes the bracket; results are the bodies an operation made (count may be 0). False only when
// no bracket is open.
bool SolidIds_Reconcile(const SolidIdRules& rules, int32_t count, const int32_t* results);
bool SolidIds_Open();
