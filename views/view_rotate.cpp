// Rotation of views through the orientation matrix, orientations, toolbar rotate, align commands
// and the rotation centre switch.
#include "views/view_rotate.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "platform/win/win.h"
#include "views/view_caches.h"
#include "views/view_options.h"
#include "views/view_projection.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

// Turns views by editing the three orientation angles kept in a view record. A turn rebuilds the
// orientation matrix from the angles, multiplies it by an axis rotation and converts the product
// back; the alignments build a matrix from a coordinate system, a vector or the workplane and
// convert its transpose. After new angles are set, the view's caches are invalidated, the record
// is written and the view is redrawn, in that order. Slot 0 is taken as the active view, and the
// rotate settings are one shared static block filled on first use.
constexpr double ROTATE_DEG_TO_RAD = 0.017453292519943295;

ViewRotateSettings s_rotateSettings;
bool s_rotateSettingsSet = false;

// Right-handed rotation by t degrees about unit axis a.
void AxisRotation(const double a[3], double t, double r[3][3])
{
    // Sums cos * I, (1 - cos) * a * aT and sin * K, where K is the cross-product matrix of a, so a
    // must have unit length. For a = (0, 0, 1) and t = 90 the first row comes out as (0, -1, 0).
    const double c = std::cos(t * ROTATE_DEG_TO_RAD), s = std::sin(t * ROTATE_DEG_TO_RAD);
    const double k[3][3] = {{0, -a[2], a[1]}, {a[2], 0, -a[0]}, {-a[1], a[0], 0}};
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++) r[i][j] = (i == j ? c : 0.0) + (1 - c) * a[i] * a[j] + s * k[i][j];
}

// t must not be the same array as m, because elements are written while others are still to be
// read. For a rotation matrix the transpose is also the inverse.
void Transpose(const double m[3][3], double t[3][3])
{
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++) t[i][j] = m[j][i];
}

// *viewId may already be written when this returns false, so callers use it only after a true
// result.
bool ReadActiveForRotate(int32_t* viewId, ViewRecord* v)
{
    if (View_WindowCount() <= 0) return false;
    *viewId = View_IdOfSlot(0);
    return *viewId > 0 && View_ReadRecord(*viewId, v);
}

}  // namespace

// Returns the shared block itself: a write through the pointer affects later turns until the reset
// overwrites it.
ViewRotateSettings* View_RotateSettings()
{
    if (!s_rotateSettingsSet) View_RotateSettingsReset();
    return &s_rotateSettings;
}

void View_RotateSettingsReset()
{
    s_rotateSettings = ViewRotateSettings{
        10.0, {{35.26439, -45, 0}, {-60, 0, -54.73561}, {30, 30, 0}}, {"&Isometric", "Dim&etric", "Trimetri&c"}};
    s_rotateSettingsSet = true;
}

void View_RotateAboutAxis(int32_t viewId, ViewRecord* v, bool modelAxes, int32_t axis, double angle, bool quick)
{
    if (axis < 0 || axis > 2) return;
    double m[3][3];
    Vec_RotationFromAngles(v->rotation[0], v->rotation[1], v->rotation[2], m);
    double a[3] = {0, 0, 0};
    // Row k of m is model axis k in screen coordinates. Turning about that row leaves the row
    // itself unchanged in the product, so the chosen model axis stays put while the other two
    // move.
    if (modelAxes)
        for (int32_t k = 0; k < 3; k++) a[k] = m[axis][k];
    else a[axis] = 1.0;
    double r[3][3], out[3][3];
    AxisRotation(a, angle, r);
    // r stands on the right because its axis is given in screen coordinates. A row times r turns
    // in the opposite sense to a column: with m the identity, axis 2 and angle 90, the x row (1,
    // 0, 0) becomes (0, -1, 0).
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++) out[i][j] = m[i][0] * r[0][j] + m[i][1] * r[1][j] + m[i][2] * r[2][j];
    // Brings the rows back to unit length before the angles are extracted, so that rounding errors
    // do not build up over repeated turns.
    for (auto& row : out) Vec_Normalize(&row[0], &row[1], &row[2], true);
    Vec_AnglesFromRotation(out, &v->rotation[0], &v->rotation[1], &v->rotation[2]);
    View_RotateApply(viewId, v, quick);
}

void View_RotateApply(int32_t viewId, ViewRecord* v, bool quick)
{
    View_InvalidateCaches(viewId, false, true, false, false, false, false);
    View_WriteRecord(viewId, v);
    // The redraw is given the id and not v, so the record must be stored first for the new angles
    // to be drawn.
    View_Redraw(viewId, false, quick);
}

bool View_OrientationAngles(int32_t button, double angles[3])
{
    static const double kStandard[6][3] = {{0, 0, 0}, {0, -90, 0}, {-90, 0, 0}, {180, 0, 0}, {0, 90, 0}, {90, 0, 0}};
    const int32_t i = button - VIEW_ORIENT_TOP;
    // 12001 gives index 0, the first standard row; 12007 gives 6, which is orientation[0] of the
    // settings. For an ID outside the range angles is left untouched.
    if (i < 0 || i > 8) return false;
    const double* a = i < 6 ? kStandard[i] : View_RotateSettings()->orientation[i - 6];
    std::memcpy(angles, a, 3 * sizeof(double));
    return true;
}

bool View_SetRotationAngles(const double angles[3], bool quick)
{
    int32_t viewId;
    ViewRecord v;
    if (!ReadActiveForRotate(&viewId, &v)) return false;
    bool changed = false;
    for (int32_t k = 0; k < 3; k++) {
        // Wrapping comes before the comparison, so 270 given for a stored -90 counts as no change.
        // The comparison is exact, without a tolerance.
        const double a = Vec_WrapAngle(angles[k]);
        if (a != v.rotation[k]) changed = true;
        v.rotation[k] = a;
    }
    if (!changed) return false;
    View_RotateApply(viewId, &v, quick);
    return true;
}

void View_ToolbarRotate(int32_t command, int32_t modifier, bool reverse)
{
    const int32_t axis = command - VIEW_CMD_TOOLBAR_ROTATE_X;
    if (axis < 0 || axis > 2) return;
    int32_t viewId;
    ViewRecord v;
    if (!ReadActiveForRotate(&viewId, &v)) return;
    const double delta = View_RotateSettings()->deltaAngle;
    double angle = 0.0;
    bool model = true;
    switch (modifier) {
    case 0: angle = -delta; break;
    case 1: angle = -delta, model = false; break;
    case 2: angle = -90.0; break;
    case 3: angle = -90.0, model = false; break;
    // Another modifier leaves the angle at 0; the view is then still stored and repainted.
    default: break;
    }
    // With a step of 10, modifier 1 and reverse, the result is +10 about the screen axis.
    if (reverse) angle = -angle;
    View_RotateAboutAxis(viewId, &v, model, axis, angle, false);
}

void View_AlignAnglesForCsys(const double c[3], double out[3])
{
    double m[3][3], t[3][3];
    Vec_RotationFromAngles(c[0], c[1], c[2], m);
    // Bringing the system's axes onto the screen axes takes the inverse of its own rotation, which
    // the transpose supplies.
    Transpose(m, t);
    Vec_AnglesFromRotation(t, &out[0], &out[1], &out[2]);
}

void View_AlignAnglesForVector(const double v[3], double out[3])
{
    const double d[3] = {-v[0], -v[1], -v[2]};
    double x[3] = {-d[2], 0.0, d[0]};  // (0, -1, 0) x d
    // A vector along Y makes the cross product zero, so a fixed x is used instead. For v = (0, 5,
    // 0), d is (0, -5, 0), x becomes (0, 0, -1) and y is (5, 0, 0).
    if (x[0] == 0 && x[1] == 0 && x[2] == 0) x[0] = 0, x[1] = 0, x[2] = -1;
    const double y[3] = {d[1] * x[2] - d[2] * x[1], d[2] * x[0] - d[0] * x[2], d[0] * x[1] - d[1] * x[0]};
    double rows[3][3] = {{0, 0, 0}, {x[0], x[1], x[2]}, {y[0], y[1], y[2]}};
    Vec_PointsToAxes(rows);
    double t[3][3];
    Transpose(rows, t);
    Vec_AnglesFromRotation(t, &out[0], &out[1], &out[2]);
}

void View_AlignToAngles(const double angles[3], bool allViews)
{
    int32_t viewId;
    ViewRecord v;
    if (!ReadActiveForRotate(&viewId, &v)) return;
    // Stores the angles as given, without wrapping, and leaves the repaint to the single call at
    // the end.
    const auto set = [&](int32_t id, ViewRecord* r) {
        std::memcpy(r->rotation, angles, 3 * sizeof(double));
        View_InvalidateCaches(id, false, true, false, false, false, false);
        View_WriteRecord(id, r);
    };
    set(viewId, &v);
    if (allViews && View_WindowCount() > 1)
        for (int32_t slot = 0; slot < View_WindowCount(); slot++) {
            const HWND window = View_WindowOfSlot(slot);
            const int32_t id = View_IdOfSlot(slot);
            ViewRecord o;
            if (window == 0 || id <= 0 || Win_IsIconic(window) || !View_ReadRecord(id, &o)) continue;
            set(id, &o);
        }
    View_Redraw(viewId, allViews, false);
}

bool View_AlignToCsysId(int32_t csysId, bool allViews)
{
    double c[3] = {0, 0, 0};
    // IDs up to CSYS_GLOBAL_SPH need no record and keep the zero angles. False means that the
    // system could not be read; the result does not tell whether a view was turned.
    if (csysId > CSYS_GLOBAL_SPH) {
        CsysRecord r;
        int32_t key = csysId;
        if (!Db_Read(key, &r)) return false;
        std::memcpy(c, r.angles, sizeof c);
    }
    double angles[3];
    View_AlignAnglesForCsys(c, angles);
    View_AlignToAngles(angles, allViews);
    return true;
}

void View_AlignToWorkplane()
{
    ViewWorkplane wp;
    View_GetWorkplane(&wp);
    const double* n = wp.normal;
    const double* x = wp.xAxis;
    // y = normal x xAxis completes a right-handed set: normal (0, 0, 1) and xAxis (1, 0, 0) give
    // (0, 1, 0).
    const double y[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
    const double m[3][3] = {{x[0], x[1], x[2]}, {y[0], y[1], y[2]}, {n[0], n[1], n[2]}};
    double t[3][3], angles[3];
    Transpose(m, t);
    Vec_AnglesFromRotation(t, &angles[0], &angles[1], &angles[2]);
    View_AlignToAngles(angles, View_AllViews());
}

bool View_ToggleRotationCenter(bool allViews)
{
    if (View_WindowCount() <= 0) return false;
    const int32_t viewId = View_IdOfSlot(0);
    if (viewId <= 0) return false;
    ViewRecord v;
    if (View_ReadRecord(viewId, &v) && v.display_style < VIEW_STYLE_XY_VS_ID) {
        v.use_rotation_center = v.use_rotation_center != 0 ? 0 : 1;
        View_WriteRecord(viewId, &v);
    }
    // The loop stops at slot 1 because the active view was handled above, and a second inversion
    // would undo the first. Each view inverts its own flag, so views that differed before still
    // differ afterwards.
    if (allViews)
        for (int32_t slot = View_WindowCount() - 1; slot >= 1; slot--) {
            const HWND window = View_WindowOfSlot(slot);
            const int32_t id = View_IdOfSlot(slot);
            ViewRecord o;
            if (window == 0 || id <= 0 || Win_IsIconic(window) || !View_ReadRecord(id, &o)) continue;
            o.use_rotation_center = o.use_rotation_center != 0 ? 0 : 1;
            View_WriteRecord(id, &o);
        }
    View_Redraw(viewId, allViews, false);
    return true;
}
