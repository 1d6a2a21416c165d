// Dynamic cutting-plane and isosurface frames: one list of cut triangles rebuilt per move of the
// command's scroll bar and drawn with the window's stored projection over its edge lists, and
// the entries through which the commands reach them.
#include <cmath>

#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "platform/gl/gl_device.h"
#include "platform/win/win.h"
#include "render_gdi/gdi_axes.h"
#include "render_gdi/post_view_data.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_slots.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

// Redraws a view's window during interactive commands in two ways. Cut frames recompute the
// triangles, compile them into a list kept in the window's slot and record it among the slot's
// current lists; drag frames replay those current lists under a new centre, zoom or orientation.
// The cut commands must run a prepare entry first, since their frames work on the record copy it
// leaves. The slot's projection values, the current lists and one zoom factor are the state that
// links successive frames.
constexpr int32_t DYNCUT_ITEM_FILLED_EDGES = 26;
constexpr int32_t DYNCUT_ITEM_CURVE = 3;
constexpr int32_t DYNCUT_ITEM_LIGHTING = 28;
constexpr int32_t DYNCUT_ITEM_ISOSURFACE = 76;

// Returns the lowest slot that shows the view and owns a context, or -1. When several windows show
// the same view, the later ones are not found.
int32_t CutSlotOf(int32_t viewId)
{
    for (int32_t s = 0; s < GL_WINDOW_SLOTS; s++) {
        const GlSlotState* st = Gl_Slot(s);
        if (st != nullptr && st->viewId == viewId && st->context != nullptr) return s;
    }
    return -1;
}

// Shared body of the section and isosurface frames. It cuts, draws under the slot's stored
// projection, records the lists for replay, swaps, and then draws the overlays. False means that
// nothing was drawn.
bool DrawCutFrame(ViewDrawState* ds, double value, bool section)
{
    // The module is tested first, so the slots are searched only when OpenGL is loaded.
    const int32_t slot = ds->view != nullptr && Gl_ModuleLoaded() ? CutSlotOf(ds->viewId) : -1;
    if (slot < 0 || ds->dc == nullptr) return false;
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = Gl_Slot(slot);
    const ViewRecord& v = *ds->view;
    // Must come before the other OpenGL calls, which act on whichever context is current.
    gl.GL_MakeCurrent(ds->dc, s->context);
    gl.GL_LineWidth(1);
    gl.GL_PointSize(0.5);
    gl.GL_DrawBuffer(GLC_BACK);
    gl.GL_Enable(GLC_DEPTH_TEST);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    // The cut fills the shared triangle list in memory, and the list compiled below is made from
    // it.
    if (section) Gl_DrawSectionCut(ds, value, 1.0);
    else Gl_DrawIsoSurface(ds, value);

    // The projection and orientation the last full render stored.
    const double depth = 100.0 * s->depthUnit;
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_LoadIdentity();
    gl.GL_Ortho(-s->halfWidth, s->halfWidth, -s->halfHeight, s->halfHeight, -depth, depth);
    gl.GL_Viewport(s->viewport[0], s->viewport[1], s->viewport[2], s->viewport[3]);
    // The stored centre has its y with the opposite sign to x and z, hence the one positive term.
    // ReplayFrame uses the same convention.
    gl.GL_Translatef(-s->center[0], s->center[1], -s->center[2]);
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_LoadIdentity();
    // OpenGL applies the last rotation first, so a vertex turns about z, then y, then x.
    gl.GL_Rotated(v.rotation[0], 1, 0, 0);
    gl.GL_Rotated(v.rotation[1], 0, 1, 0);
    gl.GL_Rotated(v.rotation[2], 0, 0, 1);

    const int32_t list = s->lists[section ? GL_LIST_SECTION_CUT : GL_LIST_ISOSURFACE_FRAME];
    // Set outside the list, so it is not recorded; ReplayFrame has to switch culling off itself
    // before it calls this list.
    gl.GL_Disable(GLC_CULL_FACE);
    // Compiling under the slot's existing list number replaces the previous frame's triangles, and
    // executing at the same time draws them without a second call.
    gl.GL_NewList(static_cast<uint32_t>(list), GLC_COMPILE_AND_EXECUTE);
    gl.GL_PolygonMode(GLC_FRONT_AND_BACK, GLC_FILL);
    if (v.item_draw[DYNCUT_ITEM_LIGHTING] != 0) gl.GL_Enable(GLC_LIGHTING);
    const bool single =
        !section && v.item_draw[DYNCUT_ITEM_ISOSURFACE] == 0 && v.item_color_mode[DYNCUT_ITEM_ISOSURFACE] != 0;
    if (single) {
        float r, g, b;
        Gl_ColorRgb(ds, static_cast<uint16_t>(v.item_color[DYNCUT_ITEM_ISOSURFACE]), &r, &g, &b);
        gl.GL_Color3f(r, g, b);
    }
    Gl_EmitCutTriangles(ds, single);
    gl.GL_EndList();
    if (Gl_Switches()->cullBackFaces) gl.GL_Enable(GLC_CULL_FACE);
    // The edge and curve lists that follow are called with lighting off.
    gl.GL_Disable(GLC_LIGHTING);

    // The deformation style chooses between the undeformed and deformed lists; 0 stands for no
    // list, both here and in the slot's current lists.
    const bool undeformed = v.deform_style == 0;
    const int32_t edges =
        v.item_draw[DYNCUT_ITEM_FILLED_EDGES] != 0 ? s->lists[undeformed ? GL_LIST_EDGES : GL_LIST_DEFORMED_EDGES] : 0;
    const int32_t curves =
        v.item_draw[DYNCUT_ITEM_CURVE] != 0 ? s->lists[undeformed ? GL_LIST_CURVES : GL_LIST_NODE_CURVES] : 0;
    if (edges != 0) gl.GL_CallList(static_cast<uint32_t>(edges));
    if (curves != 0) gl.GL_CallList(static_cast<uint32_t>(curves));
    // The order is edges, curves, cut, second overlay. ReplayFrame reads the cells by the same
    // positions, and clearing the last keeps an older overlay from being replayed.
    s->currentLists[0] = edges, s->currentLists[1] = curves, s->currentLists[2] = list, s->currentLists[3] = 0;
    gl.GL_Flush();
    SwapBuffers(ds->dc);
    // Set after the swap so that later OpenGL drawing lands on the visible picture.
    gl.GL_DrawBuffer(GLC_FRONT);
    // What a full picture of the view carries over the model (the view axes, text, legend and
    // titles) goes over each frame too, so that the window, and a picture saved from it, show them.
    const HWND window = View_WindowOfSlot(slot);
    if (window) {
        if (v.item_draw[VIEW_ITEM_VIEW_AXES] != 0) {
            const int32_t kind = ds->deviceKind;
            ds->deviceKind = 2;  // drawn into the finished picture, as over a full render
            Gdi_DrawViewAxes(window, ds);
            ds->deviceKind = kind;
        }
        View_DrawOverlays(window, ds);
    }
    return true;
}

}  // namespace

bool Gl_DynamicSectionFrame(ViewDrawState* ds, double level) { return DrawCutFrame(ds, level, true); }
bool Gl_DynamicIsoSurfaceFrame(ViewDrawState* ds, double value) { return DrawCutFrame(ds, value, false); }

// The dynamic commands' entries: each sets up a drawing of the view's window around its step.

namespace {

// Kept between calls because the frame entries receive only a view number. There is one copy, so
// preparing another view replaces it, and frames should follow the prepare step of their own view.
ViewRecord s_dynamicView;  // the record the command works on, from its last prepare step

// Builds a temporary draw state over the client area of the view's window, runs the step on it and
// returns the step's result. It returns false without running the step when there is no window,
// record or device context.
template <typename Step> bool InWindow(int32_t viewId, ViewRecord* record, Step step)
{
    const int32_t slot = CutSlotOf(viewId);
    const HWND window = slot >= 0 ? View_WindowOfSlot(slot) : HWND{};
    if (!window || record == nullptr) return false;
    HDC dc = View_WindowDC(window);
    if (dc == nullptr) return false;
    RECT rc{};
    Win_GetClientRect(window, &rc);
    ViewDrawState ds;
    View_SetupDrawState(window, dc, &ds, viewId, record, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, rc.right - rc.left, rc.bottom - rc.top);
    const bool ok = step(&ds);
    // Ends the drawing whether or not the step succeeded, pairing with the setup above.
    View_EndDraw(window, &ds);
    return ok;
}

bool PrepareSection(int32_t viewId, const void* record)
{
    // Copied before the window is looked up, so the record is replaced even when no window shows
    // the view.
    s_dynamicView = *static_cast<const ViewRecord*>(record);
    return InWindow(viewId, &s_dynamicView, [](ViewDrawState* ds) {
        Gl_PrepareSectionCut(ds);
        // The contour levels a full picture works out, for the legend drawn over each frame.
        Post_BuildContourData(ds, &s_dynamicView);
        return true;
    });
}

bool BuildContour(int32_t viewId, void* record, double factor)
{
    ViewRecord* v = static_cast<ViewRecord*>(record);
    // Works on the caller's record, not the kept copy. The output set is read inside the step,
    // which InWindow does not run for a null record.
    return InWindow(viewId, v, [&](ViewDrawState* ds) { return Gl_BuildContourData(ds, factor, v->output_set); });
}

bool PrepareIso(int32_t viewId, const void* record, int32_t vector)
{
    s_dynamicView = *static_cast<const ViewRecord*>(record);
    // The captured references stay valid because InWindow runs the step before it returns.
    return InWindow(viewId, &s_dynamicView, [&](ViewDrawState* ds) {
        Gl_PrepareIsoSurface(ds, vector);
        Post_BuildContourData(ds, &s_dynamicView);
        return true;
    });
}

void SectionFrame(int32_t viewId, double value)
{
    InWindow(viewId, &s_dynamicView, [&](ViewDrawState* ds) { return Gl_DynamicSectionFrame(ds, value); });
}

void IsoFrame(int32_t viewId, double value)
{
    InWindow(viewId, &s_dynamicView, [&](ViewDrawState* ds) { return Gl_DynamicIsoSurfaceFrame(ds, value); });
}

}  // namespace

void Gl_InstallDynamicEntries()
{
    // Filled by position, so the order here must match the members of GlDynamicEntries.
    const GlDynamicEntries e{PrepareSection, BuildContour, PrepareIso, SectionFrame, IsoFrame};
    Gl_SetDynamicEntries(&e);
}

namespace {

// Zoom of the drag in progress, relative to the half extents stored in the slot. Pan and rotation
// frames read it, so they keep a zoom that has not yet been folded into those extents.
double s_zoom = 1.0;

// Draws the window of the view from its current lists (overlays, model and edge lists).
bool ReplayFrame(int32_t viewId, const double centre[3], const double angles[3], double zoom, bool final,
                 const double shift[3] = nullptr)
{
    // Common body of the drag frames: it changes only the matrices and calls the slot's current
    // lists, with no cutting or model work.
    const int32_t slot = Gl_ModuleLoaded() ? CutSlotOf(viewId) : -1;
    const HWND window = slot >= 0 ? View_WindowOfSlot(slot) : HWND{};
    HDC dc = window ? View_WindowDC(window) : nullptr;
    // Written as a negation so that a NaN zoom is refused along with zero and negative ones; the
    // half extents are divided by it below.
    if (dc == nullptr || !(zoom > 0.0) || !std::isfinite(zoom)) return false;
    const GlModuleTable& gl = g_glModule;
    GlSlotState* s = Gl_Slot(slot);
    gl.GL_MakeCurrent(dc, s->context);
    gl.GL_LineWidth(1);
    gl.GL_PointSize(0.5);
    gl.GL_DrawBuffer(GLC_BACK);
    gl.GL_Enable(GLC_DEPTH_TEST);
    gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    const double depth = 100.0 * s->depthUnit;
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_LoadIdentity();
    // Dividing the extents enlarges the picture: a half width of 10 at zoom 2 shows -5..5.
    gl.GL_Ortho(-s->halfWidth / zoom, s->halfWidth / zoom, -s->halfHeight / zoom, s->halfHeight / zoom, -depth, depth);
    gl.GL_Viewport(s->viewport[0], s->viewport[1], s->viewport[2], s->viewport[3]);
    gl.GL_Translatef(-centre[0], centre[1], -centre[2]);
    if (shift != nullptr) gl.GL_Translatef(shift[0], shift[1], shift[2]);
    gl.GL_MatrixMode(GLC_MODELVIEW);
    gl.GL_LoadIdentity();
    gl.GL_Rotated(angles[0], 1, 0, 0);
    gl.GL_Rotated(angles[1], 0, 1, 0);
    gl.GL_Rotated(angles[2], 0, 0, 1);
    if (final) {
        // Only the last frame of a drag stores its centre and angles. The zoom and the extra shift
        // are not stored here.
        for (int i = 0; i < 3; i++) s->center[i] = static_cast<float>(centre[i]), s->angles[i] = angles[i];
    }
    const int32_t* cur = s->currentLists;
    // The cut lists are compiled without their culling state, so they are recognised by number and
    // drawn with culling off, as in their first frame.
    const bool cutOverlay =
        cur[2] != 0 && (cur[2] == s->lists[GL_LIST_SECTION_CUT] || cur[2] == s->lists[GL_LIST_ISOSURFACE_FRAME]);
    if (cur[2] != 0) {
        if (cutOverlay) gl.GL_Disable(GLC_CULL_FACE);
        gl.GL_CallList(static_cast<uint32_t>(cur[2]));
        if (cutOverlay && Gl_Switches()->cullBackFaces) gl.GL_Enable(GLC_CULL_FACE);
    }
    gl.GL_MatrixMode(GLC_PROJECTION);
    gl.GL_PushMatrix();
    // A shift along z in an orthographic projection changes depth but not the position on screen,
    // so it decides which lines win the depth test. A positive shift moves towards the viewer.
    gl.GL_Translatef(0, 0, s->depthOffset / 250.0f);
    if (cur[3] != 0) gl.GL_CallList(static_cast<uint32_t>(cur[3]));
    gl.GL_PopMatrix();
    gl.GL_PushMatrix();
    gl.GL_Translatef(0, 0, s->depthUnit / 100.0f);
    if (cur[0] != 0) gl.GL_CallList(static_cast<uint32_t>(cur[0]));
    // Adds to the shift above: with depthUnit 50 and depthOffset 25, list 0 is moved by 0.5 and
    // list 1 by 0.6 in all.
    gl.GL_Translatef(0, 0, s->depthOffset / 250.0f);
    if (cur[1] != 0 && Gl_Switches()->dynamicEdges) gl.GL_CallList(static_cast<uint32_t>(cur[1]));
    // Drops both shifts, leaving the projection without an offset for whatever is drawn next.
    gl.GL_PopMatrix();
    gl.GL_Flush();
    SwapBuffers(dc);
    return true;
}

}  // namespace

double* Gl_DynamicZoom() { return &s_zoom; }

bool Gl_DynamicPanFrame(int32_t viewId, const double centre[3], const double angles[3], bool final)
{
    return ReplayFrame(viewId, centre, angles, s_zoom, final);
}

// The zoom given replaces the current factor instead of multiplying it. finish has an effect only
// together with final, and a frame that fails leaves both factor and extents unchanged.
bool Gl_DynamicZoomFrame(int32_t viewId, const double centre[3], const double angles[3], float zoom, bool final,
                         bool finish)
{
    if (!ReplayFrame(viewId, centre, angles, zoom, final)) return false;
    if (final) {
        s_zoom = zoom;
        if (finish) {
            // A successful replay has already shown that the slot exists and that the zoom is
            // positive and finite, so neither is tested again.
            GlSlotState* s = Gl_Slot(CutSlotOf(viewId));
            s->halfWidth /= zoom;
            s->halfHeight /= zoom;
            // Half width 10 at zoom 2 becomes 5 at zoom 1: the same picture, now held by the slot.
            // Without the reset the next frame would apply the zoom twice.
            s_zoom = 1.0;
        }
    }
    return true;
}

namespace {

// Turns the orientation of the angles about one of its axes (0 x, 1 y, 2 z) by degrees, rows
// normalised, and writes the angles back.
void TurnAngles(double angles[3], int axis, double degrees)
{
    double m[3][3];
    Vec_RotationFromAngles(angles[0], angles[1], angles[2], m);
    const double r = degrees * M_PI / 180.0, c = std::cos(r), sn = std::sin(r);
    // The two columns that mix are the ones other than the axis: 1 and 2 for x, 2 and 0 for y, 0
    // and 1 for z.
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    for (auto& row : m) {
        // Both cells are read first, because the second result needs the old value of the first.
        const double a = row[i], b = row[j];
        row[i] = c * a + sn * b;
        row[j] = -sn * a + c * b;
    }
    // Increments accumulate over a drag, so the rows are brought back to unit length before the
    // angles are taken from them.
    for (auto& row : m) Vec_Normalize(&row[0], &row[1], &row[2], true);
    Vec_AnglesFromRotation(m, &angles[0], &angles[1], &angles[2]);
}

bool RotateFrame(int32_t viewId, const double centre[3], double angles[3], const double rotationCentre[3], bool final)
{
    // A first coordinate of 99999999 marks no rotation centre.
    if (rotationCentre == nullptr || rotationCentre[0] == GL_NO_ROTATION_CENTRE)
        return ReplayFrame(viewId, centre, angles, s_zoom, final);
    // A second translation with the signs of the first: centre (5, 4, 0) and rotation centre (2,
    // 1, 0) give (-3, 3, 0).
    const double shift[3] = {-(centre[0] - rotationCentre[0]), centre[1] - rotationCentre[1],
                             -(centre[2] - rotationCentre[2])};
    return ReplayFrame(viewId, centre, angles, s_zoom, final, shift);
}

}  // namespace

bool Gl_DynamicRotateZFrame(int32_t viewId, float degrees, const double centre[3], double angles[3],
                            const double rotationCentre[3], bool final)
{
    // The caller's angles are updated before the frame is attempted, so they change even when no
    // window shows the view.
    TurnAngles(angles, 2, degrees);
    return RotateFrame(viewId, centre, angles, rotationCentre, final);
}

bool Gl_DynamicRotateXYFrame(int32_t viewId, const float degrees[2], const double centre[3], double angles[3],
                             const double rotationCentre[3], bool final)
{
    // x is turned before y, and the order matters because rotations do not commute. A zero
    // increment skips the trip through the matrix, which could alter the angles by rounding.
    if (degrees[0] != 0.0f) TurnAngles(angles, 0, degrees[0]);
    if (degrees[1] != 0.0f) TurnAngles(angles, 1, degrees[1]);
    return RotateFrame(viewId, centre, angles, rotationCentre, final);
}

bool Gl_DynamicRotateAxisFrame(int32_t viewId, const double centre[3], double angles[3], const double rotationCentre[3],
                               bool final)
{
    // A turn by 0 degrees leaves the orientation as it is but rewrites the angles in the form that
    // the matrix conversion gives.
    TurnAngles(angles, 2, 0.0);
    return RotateFrame(viewId, centre, angles, rotationCentre, final);
}
