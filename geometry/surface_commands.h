// Surface commands of the Geometry and Modify menus: boundary surfaces built from loops of curves
// (the loop ordering, the split of a selection into loops, the hole and plane tests) and the arc
// to spline conversion of swept cross-sections. Each command gathers its input through the
// standard dialogs and hands it to functions that tests call directly.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "platform/win/win_defs.h"

// One curve of an ordered loop or chain: run from its end to its start when reversed.
struct LoopEntry {
    int32_t curve;
    bool reversed;
};

// Orders curves head to tail, the loop starting with the first entry. With closed the chain must
// close; two curves may then touch at both ends. A mapping surface (0 none) settles ends that
// meet ambiguously in space by their surface parameters. Prints 10437 naming the two curves
// that do not join and returns false.
bool Surf_OrderBoundaryLoop(bool closed, const std::vector<int32_t>& entries, int32_t mappingId,
                            const SurfaceRecord* mapping, std::vector<LoopEntry>* loop);

// Splits a set of curves into connected groups: the group with the largest sample box first.
// False when a curve cannot be read while the boxes are measured.
bool Surf_SplitBoundaryLoops(const std::vector<int32_t>& curves, std::vector<std::vector<int32_t>>* groups);

bool Surf_HolesInsideOuter(const BoundaryRecord* record);
// The plane of the boundary's samples within 1/100 of their box diagonal.
bool Surf_BoundaryPlane(const BoundaryRecord* record, double origin[3], double normal[3], double axis[3]);
void Surf_ReverseBoundary(BoundaryRecord* record);

// Orders each loop (outer first) into the record's curve list with its flags; the mapping
// settings of the record stay. Prints 10436 past 750 curves, 10437 for a loop that does not close.
bool Surf_FillBoundaryLoops(const std::vector<std::vector<int32_t>>& loops, BoundaryRecord* record);

// What became of a boundary build: stored, a loop to select again, or given up.
enum BoundaryBuild : int32_t { BOUNDARY_STORED = 0, BOUNDARY_RESELECT = 1, BOUNDARY_FAILED = 2 };

// Builds the boundary of the given loops (split from one set when a single loop is given and
// split is set) under id: the hole question, the merge of coincident end points, the turn to face
// the workplane and the store. record brings the mapping settings.
BoundaryBuild Surf_ApplyBoundary(int32_t id, const std::vector<std::vector<int32_t>>& loops, bool split,
                                 BoundaryRecord* record);

// The commands.
bool Surf_BoundaryCmd(HWND owner, int32_t editId, int32_t scratchId);
void Surf_EditBoundaryCmd(HWND owner);
void Surf_MapBoundaryCmd(HWND owner);
// Maps the boundaries onto a surface (0: planar again), moving their references; refuses a
// boundary surface with 11191.
bool Surf_ApplyBoundaryMapping(const std::vector<int32_t>& boundaries, int32_t surfaceId);
intptr_t Surf_BoundaryMappingDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Replaces the arc or circle at position index of the list by cubic splines of at most about
// 90 degrees each (an arc under 45 degrees stays); the arc itself stays in the model.
bool Curve_ArcToSplines(const CurveRecord* arc, std::vector<int32_t>* entries, size_t index);

bool Surf_RunMenuCommand(int32_t id, HWND owner, bool* created);
