// Inside tests, selection state and the finish of an outline.
#include "views/pick_region.h"

#include <algorithm>

#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/records/view_record.h"
#include "views/pick_feedback.h"
#include "views/pick_field.h"
#include "input/select_entities.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Decides which entities a region pick takes, by shape and by what the open selection already
// holds. A finished outline is closed, boxed in pixels, converted to the view plane and boxed
// again before the pick runs, because the inside tests read those points and boxes from the shared
// rubber-band state. Selection state is expanded from range records into two ID lists, which
// region picks then query; a single pick reads the records directly. The lists must therefore be
// rebuilt before a region pick whenever the ranges have changed.
struct RegionState {
    bool allInside = false;
    bool (*reader)() = nullptr;
};
RegionState s_region;

// Even-odd crossing count of the closed outline; eps is the least y difference of an edge.
template <typename T> bool InsideOutline(const T (*pts)[2], int32_t count, double x, double y, double eps, bool pixels)
{
    // Counts the edges crossed to the left of the point at its height; an odd total means inside.
    // The last point must repeat the first, since the loop joins only neighbouring points.
    int32_t crossings = 0;
    for (int32_t j = 0; j + 1 < count; j++) {
        const double x1 = pts[j][0], y1 = pts[j][1], x2 = pts[j + 1][0], y2 = pts[j + 1][1];
        const double dy = y2 - y1;
        // Level edges have no single crossing and would divide by zero below. Whole pixel rows
        // differ by 0 or by at least 1, so the limit of 1.0 drops exactly the level ones.
        if (pixels ? std::abs(dy) < eps : std::abs(dy) <= eps) continue;
        if (y < std::min(y1, y2) || y > std::max(y1, y2)) continue;
        const double xe = x1 + (y - y1) * (x2 - x1) / dy;
        // The edge (0,0) to (4,8) at y = 2 gives xe = 0 + 2 * 4 / 8 = 1, so x = 3 counts and x = 1
        // does not. At x = 5 the point is past both ends and counts without needing xe.
        if (x > std::max(x1, x2) || (x >= std::min(x1, x2) && x > xe)) crossings++;
    }
    return (crossings & 1) != 0;
}

}  // namespace

namespace {

// The inside test in view-plane coordinates or in pixels (whole numbers held exactly as doubles).
bool Inside(int32_t shape, double x, double y, bool pixels)
{
    const RubberBandState& rb = Pick_Feedback();
    const PickCursor& c = Pick_Cursor();
    switch (shape) {
    case SHAPE_DRAG_BOX:
    case SHAPE_REGION_BOX:
    case SHAPE_DRAG_CIRCLE:
    case SHAPE_REGION_CIRCLE: {
        // dragged shapes run from anchor 0 to the cursor, entered ones through region points 0 and 1
        double ax, ay, bx, by;
        if (shape == SHAPE_DRAG_BOX || shape == SHAPE_DRAG_CIRCLE) {
            ax = pixels ? rb.anchors[0].px : rb.anchors[0].vx;
            ay = pixels ? rb.anchors[0].py : rb.anchors[0].vy;
            bx = pixels ? c.px : c.vx;
            by = pixels ? c.py : c.vy;
        } else {
            // An entered shape needs both its points; with fewer, nothing is inside.
            if (rb.regionCount < 2) return false;
            ax = pixels ? rb.regionPixels[0][0] : rb.regionPlane[0][0];
            ay = pixels ? rb.regionPixels[0][1] : rb.regionPlane[0][1];
            bx = pixels ? rb.regionPixels[1][0] : rb.regionPlane[1][0];
            by = pixels ? rb.regionPixels[1][1] : rb.regionPlane[1][1];
        }
        if (shape == SHAPE_DRAG_BOX || shape == SHAPE_REGION_BOX)
            return x >= std::min(ax, bx) && x <= std::max(ax, bx) && y >= std::min(ay, by) && y <= std::max(ay, by);
        // Compares squares, so no root is taken. With centre (0,0) and rim point (3,4) the limit
        // is 25, and (5,0) is still inside.
        return (x - ax) * (x - ax) + (y - ay) * (y - ay) <= (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
    }
    case SHAPE_REGION_POLYGON:
    case SHAPE_REGION_FREEHAND: {
        if (rb.regionCount < 3) return false;
        if (pixels) {
            // The box rejects far points cheaply before the edge walk. It is valid only after
            // Pick_FinishRegion has filled it.
            if (x < rb.pixelBox[0] || x > rb.pixelBox[1] || y < rb.pixelBox[2] || y > rb.pixelBox[3]) return false;
            return InsideOutline(rb.regionPixels, rb.regionCount, x, y, 1.0, true);
        }
        if (x < rb.planeBox[0] || x > rb.planeBox[1] || y < rb.planeBox[2] || y > rb.planeBox[3]) return false;
        return InsideOutline(rb.regionPlane, rb.regionCount, x, y, 1e-8, false);
    }
    default: return false;
    }
}

}  // namespace

bool Pick_InsideShape(int32_t shape, double x, double y) { return Inside(shape, x, y, false); }
bool Pick_InsideShapePixels(int32_t shape, int32_t x, int32_t y) { return Inside(shape, x, y, true); }

bool Pick_BuildSelectionState(int32_t rangeType, int32_t rangeSet)
{
    // Both lists are emptied first so that IDs from an earlier state of the selection do not
    // linger.
    Db_DeleteSet(DBT_ID_BITS, PICK_SET_SELECTED);
    Db_DeleteSet(DBT_ID_BITS, PICK_SET_EXCLUDED);
    for (int32_t rid : Db_Ids(rangeType, rangeSet)) {
        IdRangeRecord r{};
        int32_t key = rid;
        if (!Db_ReadAs(rangeType, key, &r, rangeSet)) continue;
        // An end of 0 means the single ID in from. A step below 1 is taken as 1, which also keeps
        // the loop below moving: 10 to 20 by 4 gives 10, 14, 18.
        const int32_t last = r.to == 0 ? r.from : r.to;
        const int32_t step = r.step < 1 ? 1 : r.step;
        // The 64-bit counter can step past the largest 32-bit ID without wrapping, so a range
        // ending there still stops. A negative start adds nothing.
        for (int64_t id = r.from; id <= last && id >= 0; id += step) {
            const int32_t i = static_cast<int32_t>(id);
            // Records act in order: after adding 1 to 10, removing 5 and adding 5 again, 5 is
            // selected. Exclusions go to their own list, which a later add or remove does not
            // touch.
            if (r.mode < 0) IdList_Add(DBT_ID_BITS, PICK_SET_EXCLUDED, i);
            else if (r.mode == 0) IdList_Remove(DBT_ID_BITS, PICK_SET_SELECTED, i);
            else IdList_Add(DBT_ID_BITS, PICK_SET_SELECTED, i);
        }
    }
    return true;
}

bool Pick_PassesSelectionState(int32_t id, int32_t rangeType, int32_t rangeSet, int32_t mode, int32_t shape)
{
    // Without an open selection there is no state to compare with, so every ID passes.
    if (!Sel_State().open) return true;
    int32_t status = 0;
    if (shape != 0) {
        // Exclusion is tested first because an ID can be in both lists.
        if (IdList_Contains(DBT_ID_BITS, PICK_SET_EXCLUDED, id)) status = -1;
        else if (IdList_Contains(DBT_ID_BITS, PICK_SET_SELECTED, id)) status = 1;
    } else {
        for (int32_t rid : Db_Ids(rangeType, rangeSet)) {
            IdRangeRecord r{};
            int32_t key = rid;
            if (!Db_ReadAs(rangeType, key, &r, rangeSet)) continue;
            const int32_t last = r.to == 0 ? r.from : r.to;
            const int32_t step = r.step < 1 ? 1 : r.step;
            if (id >= r.from && id <= last && (id - r.from) % step == 0) {
                // A later record covering the ID overrides an earlier one, as in the built lists,
                // but an exclusion is final and ends the walk.
                status = r.mode;
                if (r.mode < 0) break;
            }
        }
    }
    // Mode 1 passes only IDs that are neither selected nor excluded, mode 0 only selected ones,
    // and mode -1 those not yet excluded.
    switch (mode) {
    case 1: return status == 0;
    case 0: return status == 1;
    case -1: return status != -1;
    default: return false;
    }
}

void Pick_FinishRegion()
{
    RubberBandState& rb = Pick_Feedback();
    if (!rb.regionActive || rb.regionCount < 1) return;
    const int32_t shape = rb.shapeCode;
    // the outline goes from the screen first, drawn again as it was shown: closing it below would
    // make that drawing differ and leave a segment behind
    Pick_EraseShape();
    Pick_SetShape(shape);
    const int32_t n = rb.regionCount;
    rb.regionPixels[n][0] = rb.regionPixels[0][0];
    rb.regionPixels[n][1] = rb.regionPixels[0][1];
    // Counting the repeated first point turns four corners into five points, which gives the edge
    // walk its four edges.
    rb.regionCount = n + 1;
    rb.pixelBox[0] = rb.pixelBox[1] = rb.regionPixels[0][0];
    rb.pixelBox[2] = rb.pixelBox[3] = rb.regionPixels[0][1];
    for (int32_t i = 1; i < rb.regionCount; i++) {
        rb.pixelBox[0] = std::min(rb.pixelBox[0], rb.regionPixels[i][0]);
        rb.pixelBox[1] = std::max(rb.pixelBox[1], rb.regionPixels[i][0]);
        rb.pixelBox[2] = std::min(rb.pixelBox[2], rb.regionPixels[i][1]);
        rb.pixelBox[3] = std::max(rb.pixelBox[3], rb.regionPixels[i][1]);
    }
    ViewDrawState ds;
    ViewRecord rec;
    // The plane points need a live draw state for the conversion. If none can be set up, the
    // region pick is not run.
    if (View_BeginDraw(rb.regionWindow, &ds, &rec, true) < 0) return;
    rb.cursor.viewId = ds.viewId;
    for (int32_t i = 0; i < rb.regionCount; i++)
        View_ScreenToModel(&ds, rb.regionPixels[i][0], rb.regionPixels[i][1], &rb.regionPlane[i][0],
                           &rb.regionPlane[i][1]);
    View_EndDraw(rb.regionWindow, &ds);
    rb.planeBox[0] = rb.planeBox[1] = rb.regionPlane[0][0];
    rb.planeBox[2] = rb.planeBox[3] = rb.regionPlane[0][1];
    for (int32_t i = 1; i < rb.regionCount; i++) {
        rb.planeBox[0] = std::min(rb.planeBox[0], rb.regionPlane[i][0]);
        rb.planeBox[1] = std::max(rb.planeBox[1], rb.regionPlane[i][0]);
        rb.planeBox[2] = std::min(rb.planeBox[2], rb.regionPlane[i][1]);
        rb.planeBox[3] = std::max(rb.planeBox[3], rb.regionPlane[i][1]);
    }
    // Runs last, as the inside tests need the closed outline and both boxes.
    Pick_IntoDialogField(true, shape, false);
}

void Pick_SetAllInside(bool on) { s_region.allInside = on; }
// An installed reader takes precedence, so the value set through Pick_SetAllInside has no effect
// until the reader is null again.
bool Pick_AllInside() { return s_region.reader != nullptr ? s_region.reader() : s_region.allInside; }
void Pick_SetAllInsideReader(bool (*reader)()) { s_region.reader = reader; }

// Also removes the installed reader, so it has to be set again afterwards.
void Pick_RegionReset() { s_region = RegionState{}; }
