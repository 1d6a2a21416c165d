// Autoscale All / Regenerate All / Visible, the visible box of a view and the copy of the open
// views' records that the view dialogs restore on Cancel.
#include "views/view_autoscale.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/curve_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "core/group_codes.h"
#include "entities/elements/elem_types.h"
#include "geometry/topology.h"
#include "platform/win/win.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_options.h"
#include "views/view_post_hooks.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"
#include "views/xy_data.h"

namespace {

// One record buffer for the table copy; the program has one thread.
ViewRecord s_copyBuffer;

// Relies on the order of the style codes: VIEW_STYLE_XY_VS_ID and everything above it count as XY
// plots.
bool AutoscaleIsXyPlot(const ViewRecord& v) { return v.display_style >= VIEW_STYLE_XY_VS_ID; }

template <typename Record> bool ReadEntity(int32_t type, int32_t id, Record* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}

bool AutoscaleLayerShown(const ViewDrawState* ds, int32_t layer)
{
    // Showing all layers bypasses the view's layer list; otherwise a view without a positive ID
    // shows none.
    if (ds->view->show_all_layers != 0) return true;
    return ds->viewId > 0 && IdList_Contains(DBT_VIEW_LAYER_LIST, ds->viewId, layer);
}

// Calls visit(id) for every candidate of a kind: the view group's members of that category when
// the group filter is on, else every entity of the type.
template <typename Visit> void ForEachCandidate(const ViewDrawState* ds, int32_t type, int32_t category, Visit visit)
{
    if (ds->groupShown != 0 && ds->group != nullptr) {
        const int32_t list = ds->group->listSet[category];
        // With the filter on, a group without a list for this category gives no candidates, rather
        // than falling back to the whole model.
        if (list <= 0) return;
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id))
            visit(id);
        return;
    }
    for (int32_t id : Db_Ids(type)) visit(id);
}

// The box holds min and max in pairs per axis. It must start inverted, with minima at DBL_MAX and
// maxima at -DBL_MAX, so that the first point sets both ends.
void Grow(double box[6], double x, double y, double z, bool* found)
{
    const double p[3] = {x, y, z};
    for (int32_t k = 0; k < 3; k++) {
        if (p[k] < box[2 * k]) box[2 * k] = p[k];
        if (p[k] > box[2 * k + 1]) box[2 * k + 1] = p[k];
    }
    *found = true;
}

// Adds the IDs of a geometry entity's defining points to the list; true when it gave any.
template <typename Get, typename Free> bool AddPoints(int32_t list, int32_t id, Get get, Free release)
{
    int32_t flag = 0, count = 0;
    int32_t* ids = nullptr;
    if (!get(id, false, &flag, &count, &ids)) return false;
    bool any = false;
    // The add stands left of the || so that it runs for each positive ID, even once any is true.
    for (int32_t i = 0; i < count; i++)
        if (ids != nullptr && ids[i] > 0) any = IdList_Add(DBT_ID_BITS, list, ids[i]) || any;
    // The array came from get, so it is handed back through the matching release; a failed get
    // returns before this.
    release(flag, ids);
    return any;
}

// The window and record of a slot, skipping minimised windows and records that do not read.
bool SlotView(int32_t slot, HWND* window, int32_t* viewId, ViewRecord* view)
{
    *window = View_WindowOfSlot(slot);
    *viewId = View_IdOfSlot(slot);
    if (*window == 0 || *viewId <= 0 || Win_IsIconic(*window)) return false;
    return Db_Read(*viewId, view, SET_MAIN);
}

// Callers count down from here to slot 0. With all views on and no window open this is -1, and
// their loops do not run.
int32_t FirstSlot() { return View_AllViews() ? View_WindowCount() - 1 : 0; }

}  // namespace

// Stops at the first record that fails to read or write; views copied before that stay in the
// destination set.
bool View_CopyViewTable(int32_t destinationSet, int32_t sourceSet)
{
    const int32_t count = View_WindowCount();
    for (int32_t slot = 0; slot < count; slot++) {
        const int32_t viewId = View_IdOfSlot(slot);
        if (viewId <= 0) continue;
        if (!Db_Read(viewId, &s_copyBuffer, sourceSet)) return false;
        if (!Db_Write(viewId, &s_copyBuffer, destinationSet)) return false;
    }
    return true;
}

// Goes by the views open at the time of this call, so it matches an earlier copy only while the
// same windows are open.
void View_DropViewTableCopy(int32_t set)
{
    const int32_t count = View_WindowCount();
    for (int32_t slot = 0; slot < count; slot++) {
        int32_t key = View_IdOfSlot(slot);
        if (key > 0) Db_Delete(DBT_VIEW, key, set);
    }
}

bool View_Autoscale(bool regenerate)
{
    if (View_WindowCount() <= 0) return false;
    if (regenerate) {
        // Done before the views are centred, so that the old extents are already marked stale by
        // then.
        if (ModelHeader* h = Db_Header()) h->extentsStale = 1;
        View_InvalidateAllCaches(false, true, false, false, false, false);
    }
    ViewRecord active;
    // The active view decides which kind is autoscaled. If it is a model view, other model views
    // are centred and XY plots keep their ranges; if it is an XY plot, the reverse holds.
    const bool xyTouched = Db_Read(View_IdOfSlot(0), &active, SET_MAIN) && AutoscaleIsXyPlot(active);
    for (int32_t slot = FirstSlot(); slot >= 0; slot--) {
        HWND window;
        int32_t viewId;
        ViewRecord v;
        if (!SlotView(slot, &window, &viewId, &v)) continue;
        if (!AutoscaleIsXyPlot(v) && !xyTouched) {
            View_CenterOnModel(&v);
            View_DropPerspectiveCaches(&v, viewId);
        } else if (AutoscaleIsXyPlot(v) && xyTouched) {
            v.item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_AUTOMATIC;
            v.item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_AUTOMATIC;
        }
        Db_Write(viewId, &v, SET_MAIN);
    }
    // Comes after the loop so that the repaint finds all the new records in the table.
    View_Redraw(View_IdOfSlot(0), View_AllViews(), false);
    return true;
}

void View_AutoscaleVisible()
{
    for (int32_t slot = FirstSlot(); slot >= 0; slot--) {
        HWND window;
        int32_t viewId;
        ViewRecord v;
        if (!SlotView(slot, &window, &viewId, &v)) continue;
        // Unlike View_Autoscale, each view is treated by its own kind, whatever the active view
        // is.
        if (AutoscaleIsXyPlot(v)) {
            v.item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_AUTO_GROUP;
            v.item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_AUTO_GROUP;
        } else {
            View_FitVisible(slot, &v);
            View_DropPerspectiveCaches(&v, viewId);
        }
        Db_Write(viewId, &v, SET_MAIN);
    }
    if (View_WindowCount() > 0) View_Redraw(View_IdOfSlot(0), View_AllViews(), false);
}

// Changes only the record passed in; storing it and dropping the perspective caches is left to the
// caller.
void View_FitVisible(int32_t slot, ViewRecord* view)
{
    ModelHeader* h = Db_Header();
    // The scale below is measured against the header's extents, so stale ones are recomputed
    // first.
    if (h != nullptr && h->extentsStale != 0) View_ComputeModelExtents();
    const HWND window = View_WindowOfSlot(slot);
    // The draw state converts coordinates only; it is released on every path.
    ViewRecord copy = *view;
    ViewDrawState ds;
    View_SetupDrawState(window, window != 0 ? View_WindowDC(window) : 0, &ds, View_IdOfSlot(slot), &copy, 0, false, 0,
                        -1);
    const auto prepare = View_PostHooks().prepare;
    // The hook works on the copy, so the caller's record does not take on its changes. Without a
    // hook the view counts as prepared.
    const bool prepared = prepare == nullptr || prepare(&ds, &copy, 0);
    double box[6] = {0, 0, 0, 0, 0, 0};
    if (prepared) View_VisibleExtents(&ds, box);
    View_EndDraw(window, &ds);
    double model[6] = {0, 0, 0, 0, 0, 0};
    if (h != nullptr) std::memcpy(model, h->extents, sizeof model);
    const double d =
        std::sqrt((model[1] - model[0]) * (model[1] - model[0]) + (model[3] - model[2]) * (model[3] - model[2]) +
                  (model[5] - model[4]) * (model[5] - model[4]));
    const double hv = std::sqrt((box[1] - box[0]) * (box[1] - box[0]) + (box[3] - box[2]) * (box[3] - box[2]) +
                                (box[5] - box[4]) * (box[5] - box[4]));
    // A failed preparation leaves the box empty: the view is centred on the whole model.
    if (!prepared || !(hv >= 1e-15) || !std::isfinite(d / hv)) {
        View_CenterOnModel(view);
        return;
    }
    // Saved before the centre and scale are overwritten, otherwise the previous position would be
    // lost.
    View_SavePosition(view);
    for (int32_t k = 0; k < 3; k++) view->center[k] = (box[2 * k] + box[2 * k + 1]) / 2.0;
    // Scale is the model diagonal over the visible one: a 300 x 400 model (500) with a 30 x 40
    // visible part (50) gives 10.
    view->scale = d / hv;
}

// Gathers IDs into a scratch set first and measures afterwards, so a node shared by several
// elements is read once. Mesh and geometry each use their own pass and grow the same box, which is
// in model coordinates.
void View_VisibleExtents(const ViewDrawState* ds, double box[6])
{
    for (int32_t k = 0; k < 3; k++) {
        box[2 * k] = DBL_MAX;
        box[2 * k + 1] = -DBL_MAX;
    }
    bool found = false;
    const ViewRecord* v = ds->view;
    const int32_t list = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (list > 0) {
        bool anyElement = false;
        if (v->item_draw[VIEW_ITEM_ELEMENT] != 0) {
            ForEachCandidate(ds, DBT_ELEMENT, GCAT_ELEMENT, [&](int32_t id) {
                ElementRecord e;
                if (!ReadEntity(DBT_ELEMENT, id, &e) || !AutoscaleLayerShown(ds, e.layer)) return;
                // Set as soon as one element is on a shown layer; loose nodes are then left out of
                // the box.
                anyElement = true;
                uint8_t gap = 0;
                int32_t corners = Elem_CornerSlots(e.topology, &gap);
                if (corners > ELEM_NODE_SLOTS) corners = ELEM_NODE_SLOTS;
                for (int32_t s = 0; s < corners; s++) {
                    // With gap set, slot 3 holds no corner: seven slots are visited as 0, 1, 2, 4,
                    // 5, 6.
                    if (s == 3 && gap != 0) continue;
                    if (e.node[s] > 0) IdList_Add(DBT_ID_BITS, list, e.node[s]);
                }
            });
        }
        if (!anyElement && v->item_draw[VIEW_ITEM_NODE] != 0) {
            ForEachCandidate(ds, DBT_NODE, GCAT_NODE, [&](int32_t id) {
                NodeRecord n;
                if (ReadEntity(DBT_NODE, id, &n) && AutoscaleLayerShown(ds, n.layer)) IdList_Add(DBT_ID_BITS, list, id);
            });
        }
        // Layers are not checked again here, so a corner node on a hidden layer still counts when
        // its element is shown.
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
            NodeRecord n;
            if (ReadEntity(DBT_NODE, id, &n)) Grow(box, n.x, n.y, n.z, &found);
        }
        Db_DeleteSet(DBT_ID_BITS, list);
    }
    const int32_t points = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    if (points > 0) {
        bool anyGeometry = false;
        if (v->item_draw[VIEW_ITEM_SURFACE] != 0) {
            ForEachCandidate(ds, DBT_SURFACE, GCAT_SURFACE, [&](int32_t id) {
                SurfaceRecord s;
                // AddPoints comes first in the || because it must run for each surface, not just
                // until one has given points.
                if (ReadEntity(DBT_SURFACE, id, &s) && AutoscaleLayerShown(ds, s.layer))
                    anyGeometry = AddPoints(points, id, Surf_GetPoints, Surf_FreePoints) || anyGeometry;
            });
        }
        if (v->item_draw[VIEW_ITEM_CURVE] != 0) {
            ForEachCandidate(ds, DBT_CURVE, GCAT_CURVE, [&](int32_t id) {
                CurveRecord c;
                if (ReadEntity(DBT_CURVE, id, &c) && AutoscaleLayerShown(ds, c.layer))
                    anyGeometry = AddPoints(points, id, Curve_GetPoints, Curve_FreePoints) || anyGeometry;
            });
        }
        // Loose points matter only when no surface or curve supplied any, as with nodes and
        // elements above.
        if (!anyGeometry && v->item_draw[VIEW_ITEM_POINT] != 0) {
            ForEachCandidate(ds, DBT_POINT, GCAT_POINT, [&](int32_t id) {
                PointRecord p;
                if (ReadEntity(DBT_POINT, id, &p) && AutoscaleLayerShown(ds, p.layer))
                    IdList_Add(DBT_ID_BITS, points, id);
            });
        }
        for (int32_t id = IdList_Next(DBT_ID_BITS, points, -1); !Id_IsNone(id);
             id = IdList_Next(DBT_ID_BITS, points, id)) {
            PointRecord p;
            if (ReadEntity(DBT_POINT, id, &p)) Grow(box, p.x, p.y, p.z, &found);
        }
        Db_DeleteSet(DBT_ID_BITS, points);
    }
    // Replaces the inverted start values. The zero box has no diagonal, which makes
    // View_FitVisible centre on the whole model.
    if (!found) std::memset(box, 0, 6 * sizeof(double));
}
