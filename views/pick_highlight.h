// Pre-highlight and pick filters: while a dialog waits for a pick, the entity a click would take
// is highlighted (two change-log records and an update paint, only when it changes); node and
// element picks can be limited to free edges, free faces, constrained or loaded entities
// (dialogs 342 and 343). Owns the highlight guard, the filter flags and their settings.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

void Pick_HighlightUnderCursor(HWND view, UINT msg, WPARAM keys, LPARAM l, bool reset);
void Pick_HighlightCandidate(HWND listDialog);
// The list of nodes (7) or elements (8) that pass the filters on: false when a free-edge or
// free-face filter cannot apply in the view; *list 0 when no filter applies.
bool Pick_BuildFilterList(int32_t entityType, int32_t viewId, bool freeEdge, bool freeFace, bool constraint, bool load,
                          int32_t* list);
bool Pick_LoadMagnitudeFilter(double value);
void Pick_SetConstraintFilter(HWND dlg, bool on);
void Pick_SetLoadFilter(HWND dlg, int32_t entityType, bool on);
void Pick_SetFreeEdgeFilter(bool on);
void Pick_SetFreeFaceFilter(bool on);
// The four flags: free edge, free face, constraint, load.
void Pick_FilterFlags(bool* freeEdge, bool* freeFace, bool* constraint, bool* load);
intptr_t Pick_ConstraintFilterProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Pick_LoadFilterProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Pick_EnableLoadFilterFields(HWND dlg);

struct PickFilterSettings {
    uint8_t constraintAllSets;
    int32_t constraintSet;
    uint8_t dof[6];
    uint8_t loadAllSets;
    int32_t loadSet;
    int32_t loadEntityType;
    int32_t loadType;
    uint8_t magnitudeMode;  // 0 any, 1 above, 2 below, 3 between, 4 outside
    double minimum, maximum;
};
PickFilterSettings& Pick_Filters();

// The TrackPick preference (null: on) and the paint of a changed highlight (null: the views'
// update paint); both for the shell and for tests.
void Pick_SetTrackPickReader(bool (*reader)());
void Pick_SetHighlightPaint(void (*paint)());
// Restarts the quick-info timer for the highlighted entity (the shell's tooltip; null: none).
void Pick_SetQuickInfoTimer(void (*start)(int32_t x, int32_t y, int32_t view, int32_t type, int32_t set, int32_t id));

void Pick_HighlightReset();
