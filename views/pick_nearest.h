// The nearest-entity search of graphic picks: the skeleton every picker follows (walk, layer and
// group checks, selection state, nearest or candidate, marker), the pickers of points and nodes,
// the candidate list and its choice (Select list dialog 425), and the early give-up of the hover
// pass. Owns the candidate list and the Select list; the pick mode is kept with the selection and
// the layer that is never picked by Layer Management.
#pragma once
#include <cstdint>

#include "input/pick_types.h"
#include "platform/win/win_defs.h"

struct ViewDrawState;

struct PickCandidate {
    float key;  // minus the depth under the cursor
    int32_t entityId;
    int32_t valueId;  // differs from entityId for materials and properties picked through elements
    int32_t entityType;
};

void Pick_SetMode(PickMode mode);
PickMode Pick_Mode();
int32_t Pick_NoPickLayer();

// The pick tolerance of a drawing, in view-plane units.
double Pick_Tolerance(const ViewDrawState* ds);
// Points (type 3) and nodes (7): the ID found or -1; in a region pick the last ID added.
// *best is the distance in and out. filterList: a bit set (DBT_ID_BITS) the node must be in, 0
// none.
int32_t Pick_FindNearest(ViewDrawState* ds, int32_t type, int32_t viewId, int32_t groupLimit, double x, double y,
                         double* best, int32_t shape, bool hover, bool drawMarker, int32_t filterList);
// The snap's search: the nearest point or node of the view at (u, v), whatever the selection.
int32_t Pick_SnapNearest(const ViewDrawState* ds, int32_t type, double u, double v);
// Whether an entity on this layer may be picked in the drawing's view.
bool Pick_LayerPickable(const ViewDrawState* ds, int32_t layer);

// The dialog a pick fills: the Select list runs over it while it exists.
void Pick_SetServedDialog(HWND dlg);
void Pick_ClearCandidates();
void Pick_AddCandidate(const PickCandidate& c);
int32_t Pick_CandidateCount();
// The choice among the candidates: the chosen value ID or -1; the entity ID into *entityId.
int32_t Pick_ChooseCandidate(int32_t entityType, int32_t* entityId, bool hover);
intptr_t Pick_CandidateListProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Shrinks the list to its items and moves OK and Cancel up by as much.
void Pick_FitCandidateList(HWND dlg);
// The Select list while it runs (the views forward clicks to it), else 0.
HWND Pick_CandidateDialog();
int32_t Pick_CandidateHighlightType();

bool Pick_ShouldAbort(const ViewDrawState* ds);
// XOR hollow circle of the marker size + 2 pixels at a view-plane point or a pixel.
void Pick_DrawMarker(const ViewDrawState* ds, double u, double v);
void Pick_DrawMarkerAt(HWND view, int32_t x, int32_t y, int32_t radius);
// Whether a pick marker is on a view that has not been drawn whole since; a whole paint of a view
// (0: of every view) forgets its markers.
bool Pick_MarkersShown();
void Pick_ForgetMarkers(HWND view);

void Pick_NearestReset();
