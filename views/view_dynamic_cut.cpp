// Dynamic section cut and isosurface strips.
#include "views/view_dynamic_cut.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/model_header.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/plane_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/pic_messages.h"
#include "views/view_gl_hooks.h"
#include "views/view_options.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

// Runs the strip that slides a section plane or an isosurface by scroll bar or typed value.
// View_DynamicCutDialog fills the shared state and its range before the dialog opens, and the
// dialog procedure then turns scroll and focus messages into a new value. Whatever its source, the
// value passes through the edit field: callers write the field, and Dyn_ApplyCutValue reads it
// back, clamps it and asks the OpenGL hook for a frame. An isosurface value is also written to the
// view record at each step, which is why Cancel writes back the copy read at the start.
constexpr int32_t IDD_SECTION = 337, IDD_ISOSURFACE = 338;
constexpr int32_t IDC_MIN = 17000, IDC_MAX = 17001, IDC_SCROLL = 20001, IDC_CUT_VALUE = 10501, IDC_CUT_DELTA = 10502;
constexpr int32_t IDC_PLANE = 12001, IDC_CUT_APPLY = 12505;
constexpr double CUT_BIG = 9.99e30, TINY = 1e-15;

// A single instance serves both strips, so two of them cannot run side by side. Edits of the
// cutting plane land in work and not in the stored record.
struct DynState {
    DynamicCutState cut;
    int32_t viewId;
    ViewRecord work;
};
DynState s_dyn;

void SetScroll(HWND dlg, int32_t position)
{
    Win_SendDlgItemMessage(dlg, IDC_SCROLL, SBM_SETPOS, static_cast<WPARAM>(position), 1);
}

int32_t ScrollPosition(HWND dlg)
{
    return static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDC_SCROLL, SBM_GETPOS, 0, 0));
}

void ShowRange(HWND dlg)
{
    Dlg_SetReal(dlg, IDC_MIN, s_dyn.cut.minimum, 10, 7);
    Dlg_SetReal(dlg, IDC_MAX, s_dyn.cut.maximum, 10, 7);
}

void ShowCutControl(HWND dlg, int32_t id, bool on)
{
    Win_ShowWindow(Win_GetDlgItem(dlg, id), on ? SW_SHOWNA : SW_HIDE);
}

double ClampToCut(double v)
{
    return v < s_dyn.cut.minimum ? s_dyn.cut.minimum : (v > s_dyn.cut.maximum ? s_dyn.cut.maximum : v);
}

// Needs viewId and work to be set already. Without a model header the box is all zeros and the
// range collapses to 0..0. The value restarts at the minimum because a value measured along the
// former normal means nothing on the new one.
void ResetSectionRange()
{
    const ModelHeader* h = Db_Header();
    double box[6] = {};
    if (h != nullptr) std::memcpy(box, h->extents, sizeof box);
    Dyn_SectionRange(&s_dyn.work, box, &s_dyn.cut.minimum, &s_dyn.cut.maximum);
    s_dyn.cut.value = s_dyn.cut.minimum;
    const GlDynamicEntries* gl = View_GlDynamicEntries();
    if (gl->prepareSectionCut != nullptr) gl->prepareSectionCut(s_dyn.viewId, &s_dyn.work);
}

}  // namespace

DynamicCutState* Dyn_State() { return &s_dyn.cut; }

void Dyn_SetView(int32_t viewId, const ViewRecord* view)
{
    s_dyn.viewId = viewId;
    s_dyn.work = *view;
}

void Dyn_SectionRange(const ViewRecord* v, const double box[6], double* minimum, double* maximum)
{
    double n[3];
    // The tiny offset keeps the divisions by n[0] defined when the normal has no x part. For the
    // normal (0, 0, 1) theta comes out near -90 degrees, phi near 0 and u near (0, 0, 1).
    for (int32_t k = 0; k < 3; k++) n[k] = v->section_normal[k] + TINY;
    const double theta = -std::atan(n[2] / n[0]);
    const double phi = std::atan(n[1] / (n[0] / std::cos(theta)));
    // Both angles come from atan, so their cosines are not negative and u does not point towards
    // negative x. The normals (1, 0, 0) and (-1, 0, 0) both give about (1, 0, 0), which is why a
    // and b may need swapping at the end.
    const double u[3] = {std::cos(phi) * std::cos(theta), std::sin(phi), -std::cos(phi) * std::sin(theta)};
    const double* o = v->section_origin;
    const double* nn = v->section_normal;
    const double length = std::sqrt(nn[0] * nn[0] + nn[1] * nn[1] + nn[2] * nn[2]);
    double lo = CUT_BIG, hi = -CUT_BIG, cmin[3] = {}, cmax[3] = {};
    for (int32_t ix = 0; ix < 2; ix++)
        for (int32_t iy = 0; iy < 2; iy++)
            for (int32_t iz = 0; iz < 2; iz++) {
                const double c[3] = {box[ix], box[2 + iy], box[4 + iz]};
                double d = 0;
                // The distance to the plane only serves to pick the two extreme corners. The
                // origin shifts all eight distances alike, so it does not change the choice; on a
                // tie the first corner met stays. A zero normal gives 0 for each corner, and both
                // extremes are then the first one.
                for (int32_t k = 0; k < 3; k++) d += (c[k] - o[k]) * nn[k];
                if (length > 0) d /= length;
                if (d < lo) {
                    lo = d;
                    std::memcpy(cmin, c, sizeof c);
                }
                if (d > hi) {
                    hi = d;
                    std::memcpy(cmax, c, sizeof c);
                }
            }
    const double dx = cmax[0] - cmin[0], dy = cmax[1] - cmin[1], dz = cmax[2] - cmin[2];
    // Half of what the corner diagonal exceeds its x part by; each corner's x is moved outwards by
    // it before projecting. For normal (1, 1, 0) and a box 10 by 4 by 3 from the origin, the
    // corners are (0, 0, 0) and (10, 4, 0), h is (10.770 - 10) / 2 = 0.385, and the range becomes
    // about -0.27 to 10.17 instead of 0 to 9.90.
    const double h = (std::sqrt(dx * dx + dy * dy + dz * dz) - std::fabs(dx)) / 2;
    const double s = cmax[0] < cmin[0] ? h : -h;
    double a = u[0] * (cmin[0] + s) + u[1] * cmin[1] + u[2] * cmin[2];
    double b = u[0] * (cmax[0] - s) + u[1] * cmax[1] + u[2] * cmax[2];
    if (a > b) std::swap(a, b);
    *minimum = a;
    *maximum = b;
}

// The field is the input, so a caller with a new value must write it there first. An unreadable
// field leaves value, picture and record as they were. move is false when the scroll box already
// stands where it should.
void Dyn_ApplyCutValue(HWND dlg, bool move)
{
    double v = 0;
    if (!Dlg_GetReal(dlg, IDC_CUT_VALUE, &v)) return;
    v = ClampToCut(v);
    s_dyn.cut.value = v;
    const double span = s_dyn.cut.maximum - s_dyn.cut.minimum;
    // With a range of 20 to 70, the value 32.5 gives 12.5 / 50 * 10000 = 2500. An empty range puts
    // the box at 0 instead of dividing by zero.
    if (move) SetScroll(dlg, span != 0 ? Vec_Round((v - s_dyn.cut.minimum) / span * DYN_SCROLL_RANGE) : 0);
    const GlDynamicEntries* gl = View_GlDynamicEntries();
    if (s_dyn.cut.section) {
        if (gl->sectionFrame != nullptr) gl->sectionFrame(s_dyn.viewId, v);
        return;
    }
    if (gl->isoSurfaceFrame != nullptr) gl->isoSurfaceFrame(s_dyn.viewId, v);
    // The record is read afresh and only two of its fields are changed, so that nothing else from
    // the working copy reaches the database.
    ViewRecord stored;
    if (!View_ReadRecord(s_dyn.viewId, &stored)) return;
    stored.item_label_mode[VIEW_ITEM_ISOSURFACE] = 1;
    stored.isosurface_value = v;
    View_WriteRecord(s_dyn.viewId, &stored);
}

// With step set, code gives direction and size and thumb is ignored; otherwise thumb is the new
// position.
void Dyn_CutScroll(HWND dlg, int32_t code, int32_t thumb, bool step)
{
    DynamicCutState& c = s_dyn.cut;
    const double span = c.maximum - c.minimum;
    int32_t position = ScrollPosition(dlg);
    if (step) {
        double delta = 0;
        if (!Dlg_GetRealInRange(0, CUT_BIG, dlg, IDC_CUT_DELTA, &delta)) return;
        c.delta = delta;
        const bool right = code == SB_LINERIGHT || code == SB_PAGERIGHT;
        const bool page = code == SB_PAGELEFT || code == SB_PAGERIGHT;
        // A nonzero delta moves the value and derives the position: from 20 in a range of 20 to
        // 70, a page right with delta 0.5 gives 25 and position 1000. A zero delta moves the box
        // by 100 or 200 and derives the value: 2500 paged right becomes 2700, that is 33.5.
        if (delta != 0) {
            if (std::fabs(span) < TINY) return;
            double v = 0;
            if (!Dlg_GetReal(dlg, IDC_CUT_VALUE, &v)) return;
            v = ClampToCut(v) + (right ? 1 : -1) * (page ? 10 : 1) * delta;
            c.value = v;
            position = Vec_Round((v - c.minimum) * DYN_SCROLL_RANGE / span);
        } else {
            position += (right ? 1 : -1) * (page ? 200 : 100);
            position = position < 0 ? 0 : (position > DYN_SCROLL_RANGE ? DYN_SCROLL_RANGE : position);
            c.value = c.minimum + position / static_cast<double>(DYN_SCROLL_RANGE) * span;
        }
    } else {
        position = thumb;
        c.value = c.minimum + position / static_cast<double>(DYN_SCROLL_RANGE) * span;
    }
    SetScroll(dlg, position < 0 ? 0 : (position > DYN_SCROLL_RANGE ? DYN_SCROLL_RANGE : position));
    // Must come before the apply call, which takes its value from this field.
    Dlg_SetReal(dlg, IDC_CUT_VALUE, c.value, 10, 7);
    Dyn_ApplyCutValue(dlg, false);
}

intptr_t View_DynamicCutDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    DynamicCutState& c = s_dyn.cut;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Win_SendDlgItemMessage(dlg, IDC_SCROLL, SBM_SETRANGE, 0, DYN_SCROLL_RANGE);
        ShowRange(dlg);
        Dlg_SetReal(dlg, IDC_CUT_VALUE, c.value, 10, 7);
        Dlg_SetReal(dlg, IDC_CUT_DELTA, c.delta, 10, 7);
        ShowCutControl(dlg, IDC_CUT_APPLY, false);
        Dyn_ApplyCutValue(dlg, false);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w), code = HIWORD(w);
        if (id == IDOK || id == IDCANCEL) {
            Win_EndDialog(dlg, id);
        } else if (id == IDC_CUT_VALUE && code == EN_SETFOCUS) {
            ShowCutControl(dlg, IDOK, false);
            ShowCutControl(dlg, IDCANCEL, false);
            ShowCutControl(dlg, IDC_CUT_APPLY, true);
        } else if (id == IDC_CUT_VALUE && code == EN_KILLFOCUS) {
            ShowCutControl(dlg, IDOK, true);
            ShowCutControl(dlg, IDCANCEL, true);
            ShowCutControl(dlg, IDC_CUT_APPLY, false);
            Dyn_ApplyCutValue(dlg, true);
        } else if (id == IDC_PLANE && c.section) {
            // The plane is edited in the working copy; an in-plane direction starts the dialog.
            const double* n = s_dyn.work.section_normal;
            double axis[3];
            // The cross product with (1, 0, 0) vanishes for a normal along x, so that case uses
            // (0, 1, 0): the normal (1, 0, 0) yields the axis (0, 0, 1).
            if (std::fabs(n[1]) < TINY && std::fabs(n[2]) < TINY) {
                axis[0] = -n[2];
                axis[1] = 0;
                axis[2] = n[0];  // normal x (0, 1, 0)
            } else {
                axis[0] = 0;
                axis[1] = n[2];
                axis[2] = -n[1];  // normal x (1, 0, 0)
            }
            Win_ShowWindow(dlg, SW_HIDE);
            Dlg_DefinePlane(dlg, STR_CUTTING_PLANE_TITLE, s_dyn.work.section_origin, s_dyn.work.section_normal, axis);
            Win_ShowWindow(dlg, SW_SHOW);
            ResetSectionRange();
            ShowRange(dlg);
            Dlg_SetReal(dlg, IDC_CUT_VALUE, c.value, 10, 7);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_HSCROLL: {
        const int32_t code = LOWORD(w);
        if (code == SB_LINELEFT || code == SB_LINERIGHT || code == SB_PAGELEFT || code == SB_PAGERIGHT) {
            Dyn_CutScroll(dlg, code, 0, true);
        } else if (code == SB_THUMBTRACK) {
            Dyn_CutScroll(dlg, code, HIWORD(w), false);
        } else if (code == SB_LEFT || code == SB_RIGHT) {
            // The value itself is not set here; the apply call picks it up from the field.
            const bool left = code == SB_LEFT;
            SetScroll(dlg, left ? 0 : DYN_SCROLL_RANGE);
            Dlg_SetReal(dlg, IDC_CUT_VALUE, left ? c.minimum : c.maximum, 10, 7);
            Dyn_ApplyCutValue(dlg, false);
        }
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t View_DynamicCutDialog(HWND parent, bool section)
{
    if (View_WindowCount() <= 0) return IDOK;
    const int32_t id = View_IdOfSlot(0);
    ViewRecord original;
    if (!View_ReadRecord(id, &original)) return IDOK;
    s_dyn.viewId = id;
    s_dyn.work = original;
    // State, view id and working copy must be complete before Dlg_Modal, because WM_INITDIALOG
    // already shows the range and draws the first frame.
    s_dyn.cut = DynamicCutState{section, 0, 0, 0, 0};
    if (section) {
        ResetSectionRange();
    } else {
        const GlDynamicEntries* gl = View_GlDynamicEntries();
        if (gl->buildContourData != nullptr) gl->buildContourData(id, &s_dyn.work, 1.0);
        // Read after buildContourData has had the working copy. Index 11 serves as the lower end
        // and index 0 as the upper, so the levels are taken to run from high to low.
        s_dyn.cut.minimum = s_dyn.work.contour_level_values[11];
        s_dyn.cut.maximum = s_dyn.work.contour_level_values[0];
        s_dyn.cut.value = s_dyn.cut.minimum;
        const int32_t vector =
            s_dyn.work.item_draw[VIEW_ITEM_ISOSURFACE] ? s_dyn.work.deform_vector : s_dyn.work.contour_vector;
        if (gl->prepareIsoSurface != nullptr) gl->prepareIsoSurface(id, &s_dyn.work, vector);
    }
    const intptr_t r = Dlg_Modal(parent, section ? IDD_SECTION : IDD_ISOSURFACE, View_DynamicCutDialogProc);
    if (r == IDCANCEL) View_WriteRecord(id, &original);
    return r;
}
