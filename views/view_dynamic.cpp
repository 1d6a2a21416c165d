// Dynamic display: the drag steps of the five modes, storing the dragged view and the dialog.
#include "views/view_dynamic.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/command_ids.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "views/view_gl_hooks.h"
#include "views/anim_store.h"
#include "views/view_autoscale.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_dyn_wire.h"
#include "views/view_options.h"
#include "views/view_pick.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_rotate.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_DYNAMIC = 244, IDC_MODE_FIRST = 14001, IDC_MODE_LAST = 14005, IDC_OPTIONS = 12001;
constexpr int32_t IDM_OPTIONS = 3121;  // the options popup menu resource
constexpr double DYNAMIC_DEG_TO_RAD = 0.017453292519943295;
constexpr UINT MSG_NC_LBUTTONUP = 0x00A2;
constexpr uint32_t DYN_FRAME_MS = 10;
// Radio buttons 14001..14005 in the order rotate XY, rotate Z, pan, zoom, rotate about the axis.
constexpr int32_t kModeOfButton[5] = {DYN_MODE_ROTATE_XY, DYN_MODE_ROTATE_Z, DYN_MODE_PAN, DYN_MODE_ZOOM,
                                      DYN_MODE_ROTATE_AXIS};

DynamicSettings s_dynamicSettings;
bool s_dynamicSettingsSet = false;

struct DynamicRun {
    int32_t viewId;
    HWND window;
    ViewRecord view;     // the working copy the drag changes
    ViewRecord mapping;  // the copy the drag's draw state maps with (it points at it for the whole drag)
    ViewDrawState ds;
    bool drawing;
    int32_t prev[2], cur[2], press[2];
    double savedCenter[3], savedScale;
    bool rotated, panned, zoomed, dragging, routing;
    int32_t mode;
    bool singleAxis, modelAxes;
    DynamicWireframe wire;  // the quick picture that follows the mouse
    bool framed;            // a frame was drawn in this run; lastFrame is its tick
    uint32_t lastFrame;
    bool gl;             // the view is drawn through OpenGL: the steps go to its dynamic frames
    bool glOwnRun;       // the OpenGL drag set up this run itself (outside the dialog)
    double glAngles[3];  // the orientation the OpenGL frames turn
    double glOffset[3];  // the centre's offset from the rotation centre in view axes, at the press
};
DynamicRun s_run;

int32_t BoxShort() { return std::max(1, std::min(s_run.ds.winWidth, s_run.ds.winHeight)); }

void Mul(const double a[3][3], const double b[3][3], double out[3][3])
{
    for (int32_t i = 0; i < 3; i++)
        for (int32_t j = 0; j < 3; j++) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

// Right-handed rotation by angle degrees about unit vector u.
void AxisMatrix(const double u[3], double angle, double q[3][3])
{
    const double g = std::cos(angle * DYNAMIC_DEG_TO_RAD), s = std::sin(angle * DYNAMIC_DEG_TO_RAD), c = 1 - g;
    q[0][0] = g + u[0] * u[0] * c;
    q[1][1] = g + u[1] * u[1] * c;
    q[2][2] = g + u[2] * u[2] * c;
    q[0][1] = u[0] * u[1] * c - s * u[2];
    q[1][0] = u[0] * u[1] * c + s * u[2];
    q[0][2] = u[0] * u[2] * c + s * u[1];
    q[2][0] = u[0] * u[2] * c - s * u[1];
    q[1][2] = u[1] * u[2] * c - s * u[0];
    q[2][1] = u[1] * u[2] * c + s * u[0];
}

// Turns the orientation matrix by angle about u (view coordinates) and stores the angles.
void TurnAbout(const double u[3], double angle)
{
    double m[3][3], q[3][3], out[3][3];
    Vec_RotationFromAngles(s_run.view.rotation[0], s_run.view.rotation[1], s_run.view.rotation[2], m);
    AxisMatrix(u, angle, q);
    Mul(m, q, out);
    for (auto& row : out) Vec_Normalize(&row[0], &row[1], &row[2], true);
    Vec_AnglesFromRotation(out, &s_run.view.rotation[0], &s_run.view.rotation[1], &s_run.view.rotation[2]);
}

// Turns the working view about screen axis 0..2 (or, with Model Axes, about that model axis).
void Dyn_RotateAboutScreenAxis(int32_t axis, double angle)
{
    double u[3] = {0, 0, 0};
    if (s_run.modelAxes) {
        double m[3][3];
        Vec_RotationFromAngles(s_run.view.rotation[0], s_run.view.rotation[1], s_run.view.rotation[2], m);
        for (int32_t k = 0; k < 3; k++) u[k] = m[axis][k];
    } else {
        u[axis] = 1;
    }
    TurnAbout(u, angle);
}

// Turns the working view about its rotation axis (a model direction).
void Dyn_RotateAboutAxis(double angle)
{
    double a[3] = {s_run.view.rotation_axis[0], s_run.view.rotation_axis[1], s_run.view.rotation_axis[2]};
    if (std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) < 1e-15) a[0] = 1.0;
    double m[3][3];
    Vec_RotationFromAngles(s_run.view.rotation[0], s_run.view.rotation[1], s_run.view.rotation[2], m);
    // The model direction in view coordinates: rows of m are the model axes there.
    double u[3];
    for (int32_t k = 0; k < 3; k++) u[k] = a[0] * m[0][k] + a[1] * m[1][k] + a[2] * m[2][k];
    Vec_Normalize(&u[0], &u[1], &u[2], true);
    TurnAbout(u, angle);
}

void Dyn_DragStep()
{
    ViewRecord& v = s_run.view;
    const double k = std::fabs(View_DynamicSettings()->speed);
    const double w = BoxShort();
    int32_t dx = s_run.prev[0] - s_run.cur[0], dy = s_run.prev[1] - s_run.cur[1];
    const bool rotates =
        s_run.mode == DYN_MODE_ROTATE_XY || s_run.mode == DYN_MODE_ROTATE_Z || s_run.mode == DYN_MODE_ROTATE_AXIS;
    const bool aboutCentre = rotates && v.use_rotation_center != 0;
    double d[3] = {0, 0, 0};
    if (aboutCentre) {
        // The centre's offset from the rotation centre in view axes, kept through the turn.
        double m[3][3];
        Vec_RotationFromAngles(v.rotation[0], v.rotation[1], v.rotation[2], m);
        const double o[3] = {v.center[0] - v.rotation_center[0], v.center[1] - v.rotation_center[1],
                             v.center[2] - v.rotation_center[2]};
        for (int32_t i = 0; i < 3; i++) d[i] = m[0][i] * o[0] + m[1][i] * o[1] + m[2][i] * o[2];
    }
    switch (s_run.mode) {
    case DYN_MODE_ROTATE_XY:
        s_run.rotated = true;
        if (s_run.singleAxis) {
            if (std::abs(dx) >= std::abs(dy)) dy = 0;
            else dx = 0;
        }
        if (dy != 0) Dyn_RotateAboutScreenAxis(0, dy * 180.0 * k / w);
        if (dx != 0) Dyn_RotateAboutScreenAxis(1, dx * 180.0 * k / w);
        break;
    case DYN_MODE_ROTATE_Z: {
        s_run.rotated = true;
        const double cx = s_run.ds.winLeft + s_run.ds.winWidth / 2, cy = s_run.ds.winTop + s_run.ds.winHeight / 2;
        const double c[3] = {s_run.cur[0] - cx, s_run.cur[1] - cy, 0},
                     p[3] = {s_run.prev[0] - cx, s_run.prev[1] - cy, 0};
        if ((std::fabs(c[0]) > 1 || std::fabs(c[1]) > 1) && (std::fabs(p[0]) > 1 || std::fabs(p[1]) > 1)) {
            double angle = Vec_AngleBetween(c, p);
            if (c[0] * p[1] - c[1] * p[0] > 0) angle = -angle;
            if (std::fabs(angle) > 1e-8) Dyn_RotateAboutScreenAxis(2, angle);
        }
        break;
    }
    case DYN_MODE_ROTATE_AXIS:
        s_run.rotated = true;
        Dyn_RotateAboutAxis((std::abs(dx) >= std::abs(dy) ? dx : dy) * 180.0 * k / w);
        break;
    case DYN_MODE_PAN: {
        s_run.panned = true;
        double a[3], b[3];
        int32_t picked = 0;
        View_ScreenToModel3D(&s_run.ds, false, s_run.press[0], s_run.press[1], 0, &a[0], &a[1], &a[2], &picked);
        View_ScreenToModel3D(&s_run.ds, false, s_run.cur[0], s_run.cur[1], 0, &b[0], &b[1], &b[2], &picked);
        for (int32_t i = 0; i < 3; i++) v.center[i] = s_run.savedCenter[i] + a[i] - b[i];
        break;
    }
    case DYN_MODE_ZOOM:
        s_run.zoomed = true;
        v.scale = View_DynamicZoomScale(s_run.savedScale, s_run.cur[1] - s_run.press[1], s_run.ds.winHeight,
                                        View_DynamicSettings()->speed);
        break;
    default: break;
    }
    if (aboutCentre) {
        // The rotation centre stays where it was on the screen.
        double m[3][3];
        Vec_RotationFromAngles(v.rotation[0], v.rotation[1], v.rotation[2], m);
        for (int32_t i = 0; i < 3; i++)
            v.center[i] = v.rotation_center[i] + m[i][0] * d[0] + m[i][1] * d[1] + m[i][2] * d[2];
    }
    // The quick picture follows: turned vertices after a rotation, then the new window mapping.
    if (rotates) {
        double matrix[9];
        View_BuildMatrix(v.rotation, matrix);
        Dyn_Transform(&s_run.wire, matrix);
    }
    Dyn_UpdateMapping(&s_run.wire, &s_run.ds, &v);
    Dyn_Project(&s_run.wire);
}

// Writes the dragged rotation, centre and scale into the stored view and repaints it.
void Dyn_StoreView()
{
    ViewRecord stored;
    if (!View_ReadRecord(s_run.viewId, &stored)) return;
    std::memcpy(stored.rotation, s_run.view.rotation, sizeof stored.rotation);
    std::memcpy(stored.center, s_run.view.center, sizeof stored.center);
    stored.scale = s_run.view.scale;
    View_WriteRecord(s_run.viewId, &stored);
    if (s_run.rotated || ((s_run.panned || s_run.zoomed) && stored.item_draw[VIEW_ITEM_PERSPECTIVE] != 0))
        View_InvalidateCaches(s_run.viewId, false, true, false, false, false, false);
    // A window playing its animation through OpenGL lists only takes its lists back; any other is
    // drawn in full at once.
    const HWND active = View_WindowOfSlot(0);
    if (active == 0) return;
    if (Anim_IsAnimating(false) && Anim_HasGlFrames(active)) View_GlSelectSlotState(0);
    else View_DrawWindow(active, nullptr, nullptr, nullptr, false, 0);
}

// The press of a drag: a fresh mapping from the working copy (it may have moved since the last
// drag), the press point, the capture, the mode by the keys held, and the centre and scale saved.
void StartPress(HWND window, int32_t x, int32_t y, WPARAM keys)
{
    s_run.mapping = s_run.view;
    View_SetupProjection(&s_run.ds, &s_run.mapping, s_run.ds.winLeft, s_run.ds.winTop, s_run.ds.winRight,
                         s_run.ds.winBottom);
    s_run.press[0] = s_run.prev[0] = x;
    s_run.press[1] = s_run.prev[1] = y;
    s_run.dragging = true;
    Win_SetCapture(window);
    s_run.mode = View_DynamicModeForKeys((keys & VIEW_MK_SHIFT) != 0, (keys & VIEW_MK_CONTROL) != 0,
                                         (Win_GetKeyState(VK_MENU) & 0x8000) != 0, View_DynamicSettings()->mode);
    std::memcpy(s_run.savedCenter, s_run.view.center, sizeof s_run.savedCenter);
    s_run.savedScale = s_run.view.scale;
    s_run.rotated = s_run.panned = s_run.zoomed = false;
}

// The moves queued meanwhile are dropped, so the drag never lags behind the mouse and a flood of
// them costs no memory.
void DropQueuedMoves(HWND window)
{
    MSG m;
    while (Win_PeekMessage(&m, window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {}
}

// The rotation centre in view coordinates of the press mapping, or the no-centre mark.
void GlRotationCentre(double out[3])
{
    out[0] = out[1] = out[2] = GL_NO_ROTATION_CENTRE;
    if (s_run.view.use_rotation_center == 0) return;
    double c[3] = {s_run.view.rotation_center[0], s_run.view.rotation_center[1], s_run.view.rotation_center[2]};
    View_ProjectEntity(&s_run.ds, 0, 0, out, &c[0], &c[1], &c[2]);
}

// Turns the kept OpenGL orientation about the rotation axis (a model direction).
void Dyn_RotateAboutAxisGl(double angle)
{
    double keep[3];
    std::memcpy(keep, s_run.view.rotation, sizeof keep);
    std::memcpy(s_run.view.rotation, s_run.glAngles, sizeof keep);
    Dyn_RotateAboutAxis(angle);
    std::memcpy(s_run.glAngles, s_run.view.rotation, sizeof keep);
    std::memcpy(s_run.view.rotation, keep, sizeof keep);
}

// One step of an OpenGL drag: the turn, move or zoom handed to the renderer as one frame.
void Dyn_DragStepGl(bool final)
{
    ViewRecord& v = s_run.view;
    const double k = std::fabs(View_DynamicSettings()->speed);
    const double w = BoxShort();
    const int32_t dx = s_run.prev[0] - s_run.cur[0], dy = s_run.prev[1] - s_run.cur[1];
    const int32_t larger = std::abs(dx) >= std::abs(dy) ? dx : dy;
    double rc[3];
    GlRotationCentre(rc);
    switch (s_run.mode) {
    case DYN_MODE_ROTATE_XY: {
        s_run.rotated = true;
        // Only the larger of the two moves turns (the horizontal one on a tie).
        const float deg[2] = {std::abs(dx) >= std::abs(dy) ? 0.0f : static_cast<float>(dy * 140.0 * k / w),
                              std::abs(dx) >= std::abs(dy) ? static_cast<float>(dx * 140.0 * k / w) : 0.0f};
        View_GlRotateXYFrame(s_run.viewId, deg, s_run.ds.center, s_run.glAngles, rc, final);
        break;
    }
    case DYN_MODE_ROTATE_Z: {
        s_run.rotated = true;
        const double cx = s_run.ds.winLeft + s_run.ds.winWidth / 2, cy = s_run.ds.winTop + s_run.ds.winHeight / 2;
        const double c[3] = {s_run.cur[0] - cx, s_run.cur[1] - cy, 0},
                     p[3] = {s_run.prev[0] - cx, s_run.prev[1] - cy, 0};
        double angle = 0;
        if ((std::fabs(c[0]) > 1 || std::fabs(c[1]) > 1) && (std::fabs(p[0]) > 1 || std::fabs(p[1]) > 1)) {
            angle = Vec_AngleBetween(c, p);
            if (c[0] * p[1] - c[1] * p[0] > 0) angle = -angle;
        }
        if (std::fabs(angle) <= 1e-8) angle = 0;
        View_GlRotateZFrame(s_run.viewId, static_cast<float>(angle), s_run.ds.center, s_run.glAngles, rc, final);
        break;
    }
    case DYN_MODE_ROTATE_AXIS:
        s_run.rotated = true;
        Dyn_RotateAboutAxisGl(larger * 140.0 * k / w);
        View_GlRotateAxisFrame(s_run.viewId, s_run.ds.center, s_run.glAngles, rc, final);
        break;
    case DYN_MODE_PAN: {
        s_run.panned = true;
        double a[3], b[3], centre[3];
        int32_t picked = 0;
        View_ScreenToModel3D(&s_run.ds, false, s_run.press[0], s_run.press[1], 0, &a[0], &a[1], &a[2], &picked);
        View_ScreenToModel3D(&s_run.ds, false, s_run.cur[0], s_run.cur[1], 0, &b[0], &b[1], &b[2], &picked);
        for (int32_t i = 0; i < 3; i++) v.center[i] = s_run.savedCenter[i] + a[i] - b[i];
        View_ProjectEntity(&s_run.ds, 0, 0, centre, &v.center[0], &v.center[1], &v.center[2]);
        View_GlPanFrame(s_run.viewId, centre, s_run.glAngles, final);
        break;
    }
    case DYN_MODE_ZOOM:
        s_run.zoomed = true;
        v.scale = View_DynamicZoomScale(s_run.savedScale, s_run.cur[1] - s_run.press[1], s_run.ds.winHeight,
                                        View_DynamicSettings()->speed);
        View_GlZoomFrame(s_run.viewId, s_run.ds.center, s_run.glAngles,
                         static_cast<float>(s_run.savedScale > 0 ? v.scale / s_run.savedScale : 1.0), final, final);
        break;
    default: break;
    }
}

// The end of an OpenGL drag: the turned orientation (the rotation centre kept in place) is stored.
void Dyn_EndDragGl()
{
    ViewRecord& v = s_run.view;
    if (s_run.mode == DYN_MODE_ROTATE_XY || s_run.mode == DYN_MODE_ROTATE_Z || s_run.mode == DYN_MODE_ROTATE_AXIS) {
        if (v.use_rotation_center != 0) {
            double m[3][3];
            Vec_RotationFromAngles(v.rotation[0], v.rotation[1], v.rotation[2], m);
            for (int32_t i = 0; i < 3; i++)
                v.center[i] = v.rotation_center[i] + m[i][0] * s_run.glOffset[0] + m[i][1] * s_run.glOffset[1] +
                              m[i][2] * s_run.glOffset[2];
        }
        s_run.rotated = true;
    }
    Dyn_StoreView();
}

}  // namespace

DynamicSettings* View_DynamicSettings()
{
    if (!s_dynamicSettingsSet) View_DynamicSettingsReset();
    return &s_dynamicSettings;
}

void View_DynamicSettingsReset()
{
    s_dynamicSettings = DynamicSettings{DYN_MODE_ROTATE_XY, 1, 2.0};
    s_dynamicSettingsSet = true;
}

int32_t View_DynamicModeForKeys(bool shift, bool ctrl, bool alt, int32_t chosen)
{
    if (ctrl && alt) return DYN_MODE_ROTATE_AXIS;
    if (ctrl) return DYN_MODE_PAN;
    if (shift) return DYN_MODE_ZOOM;
    if (alt) return DYN_MODE_ROTATE_Z;
    return chosen;
}

double View_DynamicZoomScale(double savedScale, double e, double h, double speed)
{
    if (!(h > 0)) return savedScale;
    if (e < 0) return std::max(0.0001, savedScale * (e * speed / (2 * h) + 1));
    return savedScale * (e * speed / (h / 2) + 1);
}

bool View_DynamicRouting() { return s_run.routing; }

bool View_DynamicGlDragRuns() { return s_run.glOwnRun; }

bool View_DynamicDragGl(HWND window, UINT msg, WPARAM keys, LPARAM position, bool start)
{
    if (start) {
        // A drag of an OpenGL view outside the dialog: a run of its own from the active view.
        if (s_run.routing || s_run.dragging || !View_GlDrawsViews() || View_WindowCount() <= 0) return false;
        ViewRecord v;
        const int32_t id = View_IdOfSlot(0);
        if (id <= 0 || View_WindowOfSlot(0) != window || !View_ReadRecord(id, &v) || v.render_mode != 1) return false;
        if (s_run.drawing) View_EndDraw(s_run.window, &s_run.ds);
        s_run = DynamicRun{};
        s_run.singleAxis = true;
        s_run.viewId = id;
        s_run.window = window;
        s_run.view = v;
        s_run.gl = s_run.glOwnRun = true;
        s_run.mapping = s_run.view;
        s_run.drawing = View_BeginDraw(s_run.window, &s_run.ds, &s_run.mapping, false) >= 0;
        if (!s_run.drawing) {
            s_run.gl = s_run.glOwnRun = false;
            return false;
        }
    }
    if (!s_run.gl || !s_run.drawing) return false;
    const int32_t x = static_cast<int16_t>(LOWORD(position)), y = static_cast<int16_t>(HIWORD(position));
    switch (msg) {
    case WM_LBUTTONDOWN: {
        if (window != s_run.window || View_WindowOfSlot(0) != window) return true;
        StartPress(window, x, y, keys);
        std::memcpy(s_run.glAngles, s_run.view.rotation, sizeof s_run.glAngles);
        // The centre's offset from the rotation centre in view axes, put back after the turn.
        double m[3][3];
        Vec_RotationFromAngles(s_run.view.rotation[0], s_run.view.rotation[1], s_run.view.rotation[2], m);
        const double o[3] = {s_run.view.center[0] - s_run.view.rotation_center[0],
                             s_run.view.center[1] - s_run.view.rotation_center[1],
                             s_run.view.center[2] - s_run.view.rotation_center[2]};
        for (int32_t i = 0; i < 3; i++) s_run.glOffset[i] = m[0][i] * o[0] + m[1][i] * o[1] + m[2][i] * o[2];
        return true;
    }
    case WM_MOUSEMOVE: {
        if (!s_run.dragging) return true;
        s_run.cur[0] = x, s_run.cur[1] = y;
        Dyn_DragStepGl(false);
        DropQueuedMoves(window);
        s_run.prev[0] = x, s_run.prev[1] = y;
        return true;
    }
    case WM_RBUTTONDOWN:
        // A right press ends only a run of its own; in the dialog it is not the drag's.
        if (!s_run.glOwnRun) return false;
        [[fallthrough]];
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case MSG_NC_LBUTTONUP:
        if (s_run.dragging) {
            s_run.cur[0] = x, s_run.cur[1] = y;
            s_run.dragging = false;
            Win_ReleaseCapture();
            Dyn_DragStepGl(true);
            std::memcpy(s_run.view.rotation, s_run.glAngles, sizeof s_run.glAngles);
            Dyn_EndDragGl();
        }
        // A run of its own ends with its button, whether or not the press began a drag.
        if (s_run.glOwnRun) {
            View_EndDraw(s_run.window, &s_run.ds);
            s_run.drawing = s_run.gl = s_run.glOwnRun = false;
        }
        return true;
    default: return false;
    }
}

bool View_DynamicDrag(HWND window, UINT msg, WPARAM keys, LPARAM position)
{
    // An OpenGL drag started outside the dialog keeps the mouse until its button is released.
    if (s_run.glOwnRun) return View_DynamicDragGl(window, msg, keys, position, false);
    if (!s_run.routing) return false;
    if (s_run.gl) {
        if (msg == WM_LBUTTONDOWN) Anim_StopTimer(false);
        return View_DynamicDragGl(window, msg, keys, position, false);
    }
    const int32_t x = static_cast<int16_t>(LOWORD(position)), y = static_cast<int16_t>(HIWORD(position));
    switch (msg) {
    case WM_LBUTTONDOWN:
        Anim_StopTimer(false);
        if (window != s_run.window || View_WindowOfSlot(0) != window) return true;
        if (!s_run.drawing) return true;
        StartPress(window, x, y, keys);
        return true;
    case WM_MOUSEMOVE: {
        if (!s_run.dragging) return true;
        s_run.cur[0] = x, s_run.cur[1] = y;
        Dyn_DragStep();
        // At most one frame per tick interval: a burst of moves delivered one by one costs one
        // picture, and the release draws the view in full anyway.
        if (const uint32_t now = Win_GetTickCount(); !s_run.framed || now - s_run.lastFrame >= DYN_FRAME_MS) {
            Dyn_Draw(&s_run.wire, s_run.window, &s_run.ds);
            s_run.framed = true;
            s_run.lastFrame = now;
        }
        DropQueuedMoves(window);
        s_run.prev[0] = x, s_run.prev[1] = y;
        return true;
    }
    case WM_LBUTTONUP:
    case MSG_NC_LBUTTONUP:
        if (!s_run.dragging) return true;
        s_run.cur[0] = x, s_run.cur[1] = y;
        s_run.dragging = false;
        Win_ReleaseCapture();
        Dyn_DragStep();
        Dyn_StoreView();
        return true;
    default: return false;
    }
}

namespace {

// Copies the rotation centre settings of the stored view into the working copy.
void Dyn_ReloadRotationCenter()
{
    ViewRecord v;
    if (!View_ReadRecord(s_run.viewId, &v)) return;
    s_run.view.use_rotation_center = v.use_rotation_center;
    std::memcpy(s_run.view.rotation_center, v.rotation_center, sizeof v.rotation_center);
    std::memcpy(s_run.view.rotation_axis, v.rotation_axis, sizeof v.rotation_axis);
}

// The Options popup just below its button, checked from the run's options.
void Options(HWND dlg)
{
    const HMENU menu = Win_LoadMenuId(IDM_OPTIONS);
    const HMENU popup = menu != 0 ? Win_GetSubMenu(menu, 0) : 0;
    if (popup == 0) {
        if (menu != 0) Win_DestroyMenu(menu);
        return;
    }
    Win_CheckMenuItem(popup, CMD_ROTATE_METHOD_SINGLE_AXIS, s_run.singleAxis ? MF_CHECKED : MF_UNCHECKED);
    Win_CheckMenuItem(popup, CMD_ROTATE_METHOD_MODEL_AXES, s_run.modelAxes ? MF_CHECKED : MF_UNCHECKED);
    Win_CheckMenuItem(popup, CMD_VIEW_ROTATE_USE_ROTATION_CENTER,
                      s_run.view.use_rotation_center != 0 ? MF_CHECKED : MF_UNCHECKED);
    RECT r{};
    Win_GetWindowRect(Win_GetDlgItem(dlg, IDC_OPTIONS), &r);
    const int32_t command = Win_TrackPopupMenu(popup, TPM_RETURNCMD, r.left, r.bottom, dlg);
    Win_DestroyMenu(menu);
    switch (command) {
    case CMD_ROTATE_METHOD_SINGLE_AXIS: s_run.singleAxis = !s_run.singleAxis; break;
    case CMD_ROTATE_METHOD_MODEL_AXES: s_run.modelAxes = !s_run.modelAxes; break;
    case CMD_ROTATE_METHOD_AUTOCENTER: {
        ModelHeader* h = Db_Header();
        if (h == nullptr) break;
        if (h->extentsStale != 0) View_ComputeModelExtents();
        for (int32_t k = 0; k < 3; k++) s_run.view.center[k] = (h->extents[2 * k] + h->extents[2 * k + 1]) / 2;
        Dyn_StoreView();
        break;
    }
    case CMD_VIEW_ROTATE_USE_ROTATION_CENTER:
        if (View_ToggleRotationCenter(View_AllViews())) Dyn_ReloadRotationCenter();
        break;
    case CMD_VIEW_ROTATE_ROTATION_CENTER:
    case CMD_VIEW_ROTATE_ROTATION_AXIS: {
        // The input dialogs take the mouse for picking while they run.
        s_run.routing = false;
        const bool changed = command == CMD_VIEW_ROTATE_ROTATION_CENTER ? View_SetRotationCenter(dlg, View_AllViews())
                                                                        : View_SetRotationAxis(dlg, View_AllViews());
        s_run.routing = true;
        if (!changed) break;
        Dyn_ReloadRotationCenter();
        if (command == CMD_VIEW_ROTATE_ROTATION_AXIS) {
            Win_CheckRadioButton(dlg, IDC_MODE_FIRST, IDC_MODE_LAST, IDC_MODE_LAST);
            View_DynamicSettings()->mode = DYN_MODE_ROTATE_AXIS;
        }
        break;
    }
    default: break;
    }
}

intptr_t DynamicProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 2);
        int32_t button = IDC_MODE_FIRST;
        for (int32_t i = 0; i < 5; i++)
            if (kModeOfButton[i] == View_DynamicSettings()->mode) button = IDC_MODE_FIRST + i;
        Win_CheckRadioButton(dlg, IDC_MODE_FIRST, IDC_MODE_LAST, button);
        if (!s_run.gl) Dyn_Draw(&s_run.wire, s_run.window, &s_run.ds);
        s_run.routing = true;
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id >= IDC_MODE_FIRST && id <= IDC_MODE_LAST)
            View_DynamicSettings()->mode = kModeOfButton[id - IDC_MODE_FIRST];
        if (id == IDC_OPTIONS) Options(dlg);
        if (id == IDOK || id == IDCANCEL) {
            s_run.routing = false;
            s_run.dragging = false;
            Win_ReleaseCapture();
            Win_EndDialog(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

}  // namespace

int32_t View_DynamicDisplayDialog(HWND parent)
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr || (h->recordCount[DBT_ELEMENT] <= 0 && h->recordCount[DBT_CURVE] <= 0)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, VIEW_MSG_NO_GEOMETRY);
        return 1;
    }
    if (View_WindowCount() <= 0) return 1;
    if (s_run.drawing) View_EndDraw(s_run.window, &s_run.ds);  // an OpenGL drag left unfinished
    s_run = DynamicRun{};
    s_run.singleAxis = true;
    s_run.viewId = View_IdOfSlot(0);
    s_run.window = View_WindowOfSlot(0);
    if (s_run.viewId <= 0 || !View_ReadRecord(s_run.viewId, &s_run.view)) return 1;
    if (!View_CopyViewTable(VIEW_SCRATCH_SET, SET_MAIN)) {
        View_DropViewTableCopy(VIEW_SCRATCH_SET);
        return 1;
    }
    // The draw state of the run: its device, palette and the mapping each drag starts from.
    s_run.mapping = s_run.view;
    s_run.drawing = View_BeginDraw(s_run.window, &s_run.ds, &s_run.mapping, false) >= 0;
    intptr_t result = 1;
    bool ran = false;
    if (s_run.drawing) {
        // Sources: what the view draws, else whatever the model has, so the picture is never empty.
        bool elements = s_run.view.item_draw[VIEW_ITEM_ELEMENT] != 0,
             curves = s_run.view.item_draw[VIEW_ITEM_CURVE] != 0;
        const bool hasElements = h->recordCount[DBT_ELEMENT] > 0, hasCurves = h->recordCount[DBT_CURVE] > 0;
        if (hasElements && !hasCurves && !elements) elements = true;
        else if (hasCurves && !hasElements && !curves) curves = true;
        if (!elements && !curves) (hasCurves ? curves : elements) = true;
        int32_t vertexCap = 0, polylineCap = 0;
        Dyn_Capacity(h->recordCount[DBT_NODE], h->recordCount[DBT_ELEMENT], h->recordCount[DBT_POINT],
                     h->recordCount[DBT_CURVE], elements, curves, &vertexCap, &polylineCap);
        Dyn_Reset(&s_run.wire, vertexCap, polylineCap);
        // An OpenGL view turns through the renderer's frames and needs no quick wireframe.
        s_run.gl = s_run.view.render_mode == 1 && View_GlDrawsViews();
        if (s_run.gl || (Dyn_CreateSurface(&s_run.wire, s_run.window, &s_run.ds, View_DynamicSettings()->redraw) &&
                         Dyn_Build(&s_run.wire, &s_run.ds, elements, curves)))
            result = Dlg_Modal(parent, IDD_DYNAMIC, DynamicProc), ran = true;
        Dyn_DeleteSurface(&s_run.wire);
    }
    s_run.routing = false;
    if (s_run.drawing) View_EndDraw(s_run.window, &s_run.ds);
    s_run.drawing = false;
    Dyn_Reset(&s_run.wire, 0, 0);
    if (ran && result != IDOK) {
        View_CopyViewTable(SET_MAIN, VIEW_SCRATCH_SET);
        View_InvalidateCaches(s_run.viewId, true, true, true, true, true, true);
        View_Redraw(s_run.viewId, false, false);
    }
    View_DropViewTableCopy(VIEW_SCRATCH_SET);
    return static_cast<int32_t>(result);
}
