// Autoscale: fitting every open view to the whole model or to what it shows, the box of a view's
// visible nodes and points, and the copy of all open views' records to another set and back that
// gives the view dialogs their Cancel. Owns no state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
struct ViewRecord;

// The general scratch set: the view dialogs keep the open views' records there while they run.
constexpr int32_t VIEW_SCRATCH_SET = 99999999;

// Copies the record of every open window's view (slot 0 up) from one set to the other; false at the
// first read or write that fails, the destination then partly written.
bool View_CopyViewTable(int32_t destinationSet, int32_t sourceSet);
// Deletes the scratch copies that View_CopyViewTable made of the open views.
void View_DropViewTableCopy(int32_t set);

// Centres model views on the model (XY plots: both axis ranges "Automatic"), the kind of the active
// view deciding which kind is touched; regenerate recomputes the extents and drops the depth lists.
// Returns false when no window is open.
bool View_Autoscale(bool regenerate);
// Fits every model view to what it shows and gives XY plots the "Auto - Group" ranges.
void View_AutoscaleVisible();
// Centres and scales one model view on its visible nodes and points (the whole model at
// magnification 1 when nothing measurable is visible).
void View_FitVisible(int32_t slot, ViewRecord* view);
// The box (x min, x max, y min, y max, z min, z max) of the visible nodes and points of the view
// the draw state holds; all zeros when there is none.
void View_VisibleExtents(const ViewDrawState* ds, double box[6]);
