// One drawing into a view: set-up, decorations, abort poll, text and labels.
#include "views/view_draw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/records/view_record.h"
#include "core/util/txt_format.h"
#include "core/util/vec_math.h"
#include "core/record_address.h"
#include "geometry/topology.h"
#include "core/msg/message_ask.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "views/view_gl_hooks.h"
#include "views/color_palette.h"
#include "views/view_caches.h"
#include "views/view_draw_state.h"
#include "views/view_passes.h"
#include "views/view_post_hooks.h"
#include "views/view_redraw.h"
#include "core/msg/listing.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_renderer.h"
#include "platform/win/win_paint.h"
#include "views/view_temp_draw.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDS_OK_TO_ABORT = 20600;
constexpr int32_t GROUP_CATEGORY_SOLID = 21;
constexpr int32_t GROUP_CATEGORY_TEXT = 5;
constexpr int32_t VIEW_LABEL_FONT_BASE = 11;  // pixel height of font code 0

// State shared by all drawings of the program. There is a single group record, and ds->group
// points into it, so setting up another drawing that shows a group overwrites the group of one
// still in progress.
struct DrawModuleState {
    bool keyAbortAllowed = true;
    // One-shot request: View_DrawBackground clears it when it acts on it.
    bool axesOnlyRequest = false;
    GroupRecord group;  // the group shown by the drawing in progress
    ViewRendererEntries renderer;
    ViewPostHooks post;
};
DrawModuleState s_draw;

// Turns a colour into the 24 bits of red, green and blue that GDI takes. An indexed colour is
// looked up when there is a palette; otherwise the upper byte is simply cut off.
uint32_t Resolve(const ViewDrawState* ds, uint32_t color)
{
    if ((color & COLOR_INDEX_FLAG) != 0 && ds->palette != 0) return Color_ToRgb(ds->palette, color) & 0xFFFFFFu;
    return color & 0xFFFFFFu;
}

uint32_t Device(const ViewDrawState* ds, uint16_t word) { return Color_ToDevice(ds->deviceKind, ds->palette, word); }

// Relies on the order of the style constants: whatever is numbered from VIEW_STYLE_XY_VS_ID up
// counts as an XY plot.
bool IsXyView(const ViewRecord* v) { return v->display_style >= VIEW_STYLE_XY_VS_ID; }

}  // namespace

void View_SetRenderer(const ViewRendererEntries& entries) { s_draw.renderer = entries; }
const ViewRendererEntries& View_Renderer() { return s_draw.renderer; }
void View_SetPostHooks(const ViewPostHooks& hooks) { s_draw.post = hooks; }
const ViewPostHooks& View_PostHooks() { return s_draw.post; }

HDC View_WindowDC(HWND window)
{
    // The window layer keeps every window's raster at its client size; a display shows it.
    return window != 0 ? Win_GetDC(window) : 0;
}

// Returns the drawing state to its defaults but keeps the renderer and post hooks, which were
// installed from outside and would otherwise have to be set again.
void View_DrawReset()
{
    const ViewRendererEntries kept = s_draw.renderer;
    const ViewPostHooks keptPost = s_draw.post;
    s_draw = DrawModuleState{};
    s_draw.renderer = kept;
    s_draw.post = keptPost;
}

// Returns the negative slot when the window shows no view, leaving ds and record untouched, else
// 0. Without read the caller's record is used as it stands, so it must already be filled.
int32_t View_BeginDraw(HWND window, ViewDrawState* ds, ViewRecord* record, bool read)
{
    const int32_t slot = View_SlotOfWindow(window);
    if (slot < 0) return slot;
    int32_t viewId = View_IdOfSlot(slot);
    if (read) {
        int32_t key = viewId;
        if (viewId <= 0 || !Db_Read(key, record)) {
            View_InitDefault(record, 1);
            // Zero sends View_SetupDrawState down its path for a view that has no stored record.
            viewId = 0;
        }
        View_ValidateSettings(record, false, false);
    }
    // Pass -1 marks neither a first nor a second pass and leaves the stereo shift at zero.
    View_SetupDrawState(window, View_WindowDC(window), ds, viewId, record, 0, false, 0, -1);
    return 0;
}

// Prepares ds for one drawing. It keeps the pointer to record, so the record must outlive the
// drawing, and it may change its render mode and digit counts. View_EndDraw releases what the
// drawing then creates through ds.
void View_SetupDrawState(HWND window, HDC dc, ViewDrawState* ds, int32_t viewId, ViewRecord* record, int32_t deviceKind,
                         bool quick, int32_t quickKind, int32_t pass)
{
    // Clears the fonts and point buffer as plain values without freeing them, so a ds used before
    // has to go through View_EndDraw first.
    std::memset(ds, 0, sizeof *ds);
    ds->deviceKind = deviceKind;
    ds->changesOnly = quick ? 1 : 0;
    ds->pollMode = static_cast<uint8_t>(quickKind);
    ds->window = window;
    ds->dc = dc;
    ds->windowDc = View_WindowDC(window);
    // Text for device kinds 1 and 3 is measured on the window's device context; without one the
    // target takes its place.
    if (ds->windowDc == 0) ds->windowDc = dc;
    ds->deviceScale = 1;
    ds->fontCode = -1;
    ds->frameFactor = 1.0;
    ds->palette = Color_Palette();
    // Passes 0 and 2 count as first, 1 and 3 as second. Passes 2 and 3 also get opposite stereo
    // shifts below.
    if (pass == 1 || pass == 3) ds->secondPass = 1;
    if (pass == 0 || pass == 2) ds->firstPass = 1;
    if (viewId > 0) {
        ds->viewId = viewId;
    } else {
        ds->newView = 1;
        ds->viewId = Db_NextId(1, DBT_VIEW, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        // Caches found under the id taken for this view do not belong to it, so they go before
        // anything is drawn from them.
        if (!Id_IsNone(ds->viewId)) View_InvalidateCaches(ds->viewId, true, true, true, true, true, true);
    }
    if (!View_GlDrawsViews()) record->render_mode = 0;
    if (record->contour_digits == 0) record->contour_digits = 5;
    if (record->legend_digits == 0) record->legend_digits = 4;
    double aspect = 1.0;
    if ((deviceKind == 0 || deviceKind == 2) && dc != 0) {
        const int ay = GetDeviceCaps(dc, ASPECTY);
        if (ay > 0) aspect = static_cast<double>(GetDeviceCaps(dc, ASPECTX)) / ay;
    }
    // The view's own ratio applies just when the aspect item is off, and a ratio of zero or less
    // counts as 1. With square pixels and a ratio of 1.25, aspect becomes 1.25.
    if (record->item_draw[VIEW_ITEM_ASPECT] == 0) aspect *= record->aspect_ratio > 0 ? record->aspect_ratio : 1.0;
    ds->aspect = aspect;
    ds->groupShown = record->group != 0 ? 1 : 0;
    if (ds->groupShown) {
        int32_t key = record->group;
        if (Db_Read(key, &s_draw.group)) ds->group = &s_draw.group;
        else ds->groupShown = 0;  // a group that does not read shows the whole model
    }
    if (dc != 0) {
        if (ds->palette != 0) {
            SelectPalette(dc, (HPALETTE)ds->palette, FALSE);
            RealizePalette(dc);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP);
    }
    ds->view = record;
    RECT rc{0, 0, 0, 0};
    if (window != 0) Win_GetClientRect(window, &rc);
    if (deviceKind == 2) {
        // On paper the view fills the place the print job gave its picture.
        const RECT& d = List_Settings().destination;
        if (d.right > d.left && d.bottom > d.top) rc = d;
    }
    if (deviceKind == 1 && dc != 0) {
        const int32_t longer = std::max(rc.right - rc.left, rc.bottom - rc.top);
        // Logical units are made finer so that the longer side comes near 16000. A window of 800
        // by 600 gives a scale of 20 and an extent of 16000 by 12000. Above 16000 pixels the
        // integer division yields 0, hence the lower limit of 1.
        ds->deviceScale = longer > 0 ? 16000 / longer : 1;
        if (ds->deviceScale < 1) ds->deviceScale = 1;
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, (rc.right - rc.left) * ds->deviceScale, (rc.bottom - rc.top) * ds->deviceScale, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        rc.right *= ds->deviceScale;
        rc.bottom *= ds->deviceScale;
    } else if (deviceKind == 3 && dc != 0) {
        IntersectClipRect(dc, rc.left, rc.top, rc.right - 2, rc.bottom - 2);
    }
    // Computes symbolLength, which the stereo shifts below are made from, so it must come first.
    View_SetupWindowScale(ds, rc.left, rc.top, rc.right, rc.bottom);
    if (pass == 2) ds->stereoShift = -(ds->symbolLength * 0.25 * record->stereo_separation);
    if (pass == 3) ds->stereoShift = ds->symbolLength * 0.25 * record->stereo_separation;
    const double err = record->curve_error;
    // The angle of an arc segment whose chord leaves the circle by err percent of the radius: 2 *
    // acos(1 - err / 100), in degrees. An error of 1 gives about 16.2 degrees, an error of 0 gives
    // 0.
    ds->segmentAngle = 2.0 * std::acos(1.0 - err / 100.0) * 180.0 / M_PI;
}

// Derives the projection, clip box and symbol sizes from a pixel rectangle whose right and bottom
// edges are exclusive. ds must already hold its view, device kind, scale and device contexts.
void View_SetupWindowScale(ViewDrawState* ds, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // An empty rectangle, as from a window without client area, is widened to one pixel.
    if (right <= left) right = left + 1;
    if (bottom <= top) bottom = top + 1;
    View_SetupProjection(ds, ds->view, left, top, right - 1, bottom - 1);
    const ViewRecord* v = ds->view;
    // Read after the projection is set up, because View_SetupDrawState cleared modelDiagonal to
    // zero. A diagonal of 10 at 10 percent gives about 1.73.
    ds->deformLength = std::sqrt(3.0) * ds->modelDiagonal * v->deform_relative_percent / 100.0;
    int32_t dpi = 96;
    // Kinds 1 and 3 take their resolution from the window and multiply it by the device scale
    // afterwards. If no resolution can be had, 96 stands.
    HDC measure = (ds->deviceKind == 1 || ds->deviceKind == 3) ? ds->windowDc : ds->dc;
    if (measure != 0) {
        const int32_t dx = GetDeviceCaps(measure, LOGPIXELSX), dy = GetDeviceCaps(measure, LOGPIXELSY);
        if (dx > 0 && dy > 0) dpi = std::min(dx, dy);
    }
    if (ds->deviceKind == 1 || ds->deviceKind == 3) dpi *= ds->deviceScale;
    const int32_t size = v->item_label_mode[VIEW_ITEM_SYMBOLS];
    // The size counts hundredths of an inch: 5 at 96 dots per inch is 4.8, rounded to 5 pixels. It
    // does not fall below 1.
    ds->symbolSize = std::max(1, Vec_Round(size * dpi / 100.0));
    // Fills the box as x min, x max, y min, y max from two opposite window corners. Depth is left
    // unbounded, so just the window's sides clip.
    View_ScreenToModel(ds, ds->winLeft, ds->winTop, &ds->clipBox[0], &ds->clipBox[2]);
    View_ScreenToModel(ds, ds->winRight, ds->winBottom, &ds->clipBox[1], &ds->clipBox[3]);
    ds->clipBox[4] = -DBL_MAX;
    ds->clipBox[5] = DBL_MAX;
    const double bw = ds->clipBox[1] - ds->clipBox[0], bh = ds->clipBox[3] - ds->clipBox[2];
    // A fifteenth of the shorter side of the clip box, plus a fifth of that for each size step
    // above 1. A box of 30 by 15 with size 6 gives 1 * (5 / 5 + 1) = 2 model units.
    ds->symbolLength = std::min(bw, bh) / 15.0 * ((size - 1) / 5.0 + 1.0);
}

// Counterpart of View_SetupDrawState and View_DrawBackground: puts back the group lists, frees the
// buffer and fonts, and resets the device context. It is needed after an aborted drawing too.
void View_EndDraw(HWND window, ViewDrawState* ds)
{
    // what was drawn outside WM_PAINT (highlights, feedback) shows when the loop next waits
    if (ds->dc != 0 && window != 0) Win_MarkPainted(window);
    // The same condition under which View_DrawBackground extends the lists. A list that was not
    // extended has 0 saved and is left alone.
    if (!ds->changesOnly && ds->groupShown) {
        View_RestoreGroupList(ds, 2, &ds->savedGroupLists[0]);
        View_RestoreGroupList(ds, 3, &ds->savedGroupLists[1]);
    }
    delete[] ds->pointBuffer;
    ds->pointBuffer = nullptr;
    if (s_draw.renderer.releaseCache != nullptr) s_draw.renderer.releaseCache(ds);
    if (ds->dc != 0) {
        // The stock font replaces the drawing font first, because a font must not be deleted while
        // it is selected into a device context.
        SelectObject(ds->dc, GetStockObject(SYSTEM_FONT));
        SelectPalette(ds->dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    }
    if (ds->drawFont != 0) DeleteObject(ds->drawFont);
    if (ds->measureFont != 0) {
        if (ds->windowDc != 0) SelectObject(ds->windowDc, GetStockObject(SYSTEM_FONT));
        DeleteObject(ds->measureFont);
    }
    ds->drawFont = ds->measureFont = 0;
    ds->fontCode = -1;
    // savedRop is nonzero just when View_DrawBackground switched to XOR drawing.
    if (ds->pollMode == 2 && ds->dc != 0 && ds->savedRop != 0) SetROP2(ds->dc, ds->savedRop);
}

// Adds the curves (category 2) or surfaces (3) of the group's solids to its list while a drawing
// runs. savedSet tells View_RestoreGroupList what to undo: 0 nothing, -1 a list made here, above 0
// the set that holds the original. The lists live in the database, so without the restore the
// group would stay extended.
void View_ExtendGroupList(ViewDrawState* ds, int32_t category, int32_t* savedSet)
{
    *savedSet = 0;
    if (ds->group == nullptr || (category != 2 && category != 3)) return;
    GroupRecord* g = &s_draw.group;
    const int32_t solids = g->listSet[GROUP_CATEGORY_SOLID];
    if (solids <= 0 || Id_IsNone(IdList_Next(DBT_GROUP_LIST, solids, -1))) return;
    const int32_t spare = Db_NextSet(1, DBT_GROUP_LIST, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(spare)) return;
    if (g->listSet[category] > 0) {
        // Keep the group's own list to put back when the drawing ends.
        if (!IdList_Assign(DBT_GROUP_LIST, g->listSet[category], spare)) {
            Db_DeleteSet(DBT_GROUP_LIST, spare);
            return;
        }
        *savedSet = spare;
    } else {
        *savedSet = -1;
        // The group had no list of this category, so the spare set itself becomes the list, and -1
        // has it deleted later.
        g->listSet[category] = spare;
    }
    const int32_t list = g->listSet[category];
    for (int32_t solid = IdList_Next(DBT_GROUP_LIST, solids, -1); !Id_IsNone(solid);
         solid = IdList_Next(DBT_GROUP_LIST, solids, solid)) {
        int32_t flag = 0, count = 0;
        int32_t* ids = nullptr;
        const bool got =
            category == 2 ? Vol_GetCurves(solid, &flag, &count, &ids) : Vol_GetSurfaces(solid, &flag, &count, &ids);
        if (!got) continue;  // a solid whose topology cannot be read adds nothing
        for (int32_t i = 0; i < count; i++)
            if (ids[i] != 0) IdList_Add(DBT_GROUP_LIST, list, ids[i]);
        // The arrays go back through the release call of their own kind, with the flag that came
        // with them.
        if (category == 2) Vol_FreeCurves(flag, ids);
        else Vol_FreeSurfaces(flag, ids);
    }
}

// Undoes View_ExtendGroupList: deletes a list made for the drawing, or copies the original back
// and deletes the copy. Clearing savedSet at the end makes a second call do nothing.
void View_RestoreGroupList(ViewDrawState* ds, int32_t category, int32_t* savedSet)
{
    (void)ds;
    if (category != 2 && category != 3) return;
    GroupRecord* g = &s_draw.group;
    if (*savedSet == -1) {
        if (g->listSet[category] > 0) Db_DeleteSet(DBT_GROUP_LIST, g->listSet[category]);
        g->listSet[category] = 0;
    } else if (*savedSet > 0) {
        if (g->listSet[category] > 0) IdList_Assign(DBT_GROUP_LIST, *savedSet, g->listSet[category]);
        Db_DeleteSet(DBT_GROUP_LIST, *savedSet);
    }
    *savedSet = 0;
}

// Prepares the group lists, fills the background and draws what lies beneath the model. False
// means that nothing more is to be drawn: the drawing was aborted, the window is minimised, or the
// axes were all that was asked for. View_EndDraw is still needed then.
bool View_DrawBackground(HWND window, ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    if (!ds->changesOnly && ds->groupShown) {
        if (v->item_draw[VIEW_ITEM_CURVE]) View_ExtendGroupList(ds, 2, &ds->savedGroupLists[0]);
        if (v->item_draw[VIEW_ITEM_SURFACE]) View_ExtendGroupList(ds, 3, &ds->savedGroupLists[1]);
    }
    HDC dc = ds->dc;
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, Resolve(ds, Device(ds, 0)));
    // With XOR, drawing the same thing a second time takes it off the screen again.
    if (ds->pollMode == 2 && ds->changesOnly) ds->savedRop = SetROP2(dc, R2_XORPEN);
    // Animation and certain trace displays get a filled background even when the view does not ask
    // for a solid one.
    const bool fillStyle = v->background_solid != 0 || v->deform_style == DEFORM_STYLE_ANIMATE ||
                           v->deform_style == DEFORM_STYLE_ANIMATE_MULTISET ||
                           (v->deform_style == DEFORM_STYLE_TRACE &&
                            (v->skip_deformation == 0 || v->item_color_mode[VIEW_ITEM_TRACE_STYLE] != 0));
    const bool erase =
        !ds->changesOnly || ((ds->pollMode == 1 || ds->pollMode == 2) && View_ShowOptions().eraseBackground != 0);
    const bool onPaper = ds->deviceKind != 0 && List_Settings().transparentBack;
    // The second pass draws over the picture of the first, so filling here would wipe that out.
    if (fillStyle && erase && !ds->secondPass && !onPaper) {
        const uint16_t word = static_cast<uint16_t>(v->background_color);
        const uint32_t color = Device(ds, word);
        // The rectangle reaches two or three pixels past the window on each side, which keeps its
        // outline out of sight.
        const int32_t pts[8] = {ds->winLeft - 2,  ds->winTop - 2,    ds->winRight + 3, ds->winTop - 2,
                                ds->winRight + 3, ds->winBottom + 3, ds->winLeft - 2,  ds->winBottom + 3};
        if (s_draw.renderer.polygon != nullptr)
            s_draw.renderer.polygon(ds, 4, pts, color, -1, color, (word >> 8) & 0xF, false, true, true);
        SetBkColor(dc, Resolve(ds, color));
    }
    SetBkMode(dc, TRANSPARENT);
    if (ds->abortFlag) return false;
    const bool minimised = window != 0 && Win_IsIconic(window);
    if (!ds->changesOnly) {
        if (!IsXyView(v) && (v->item_draw[VIEW_ITEM_VIEW_AXES] || minimised) && s_draw.renderer.viewAxes != nullptr)
            s_draw.renderer.viewAxes(window, ds);
        // A minimised window shows the axes or the letters XY inside a white frame, and the model
        // is not drawn.
        if (minimised) {
            if (IsXyView(v)) {
                const uint32_t white = 0x00FFFFFFu;
                View_DrawText(ds, "XY", ds->pixCenterX, ds->pixCenterY, white, white,
                              v->item_label_mode[VIEW_ITEM_LABELS], 0, 0);
            }
            HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
            const RECT frame{ds->winLeft, ds->winTop, ds->winRight + 1, ds->winBottom + 1};
            FrameRect(dc, &frame, white);
            DeleteObject(white);
            return false;
        }
        if (s_draw.axesOnlyRequest) {
            // Cleared before the test, so the request holds for one drawing. If the view does not
            // show its axes, the full drawing goes on.
            s_draw.axesOnlyRequest = false;
            if (v->item_draw[VIEW_ITEM_VIEW_AXES]) return false;
        }
    }
    if (!IsXyView(v)) {
        // Room for one full circle at the current segment angle, at least 1500 points. At 16.2
        // degrees 24 would do, so 1500 is used; at 0.1 degrees it is 3602. The limit of 0.09 also
        // keeps an angle of 0 out of the division.
        ds->pointBufferSize =
            ds->segmentAngle <= 0.09 ? 10000 : std::max(1500, Vec_Round(360.0 / ds->segmentAngle) + 2);
        // Two integers per point. The pointer is null when memory runs out, so code that uses the
        // buffer has to test it.
        ds->pointBuffer = new (std::nothrow) int32_t[static_cast<size_t>(2 * ds->pointBufferSize)]();
    }
    if (ds->changesOnly || IsXyView(v)) return true;
    if (v->item_draw[VIEW_ITEM_ORIGIN]) {
        double p[3];
        const double zero = 0.0;
        if (View_ProjectEntity(ds, 0, 0, p, &zero, &zero, &zero) && p[0] >= ds->clipBox[0] && p[0] <= ds->clipBox[1] &&
            p[1] >= ds->clipBox[2] && p[1] <= ds->clipBox[3]) {
            int32_t x, y;
            View_ModelToScreen(ds, p[0], p[1], &x, &y);
            const int32_t r = ds->symbolSize + 2 * ds->deviceScale;
            const uint16_t edge = static_cast<uint16_t>(v->item_color[VIEW_ITEM_LABELS]);
            HPEN pen = CreatePen(PS_SOLID, 1, Resolve(ds, Device(ds, edge)));
            HBRUSH brush =
                CreateSolidBrush(Resolve(ds, Device(ds, static_cast<uint16_t>(v->item_color[VIEW_ITEM_ORIGIN]))));
            HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
            // GDI leaves out the right and bottom edge, so the extra 1 centres the circle: with x
            // = 100 and r = 5 it covers columns 95 to 105.
            Ellipse(dc, x - r, y - r, x + r + 1, y + r + 1);
            // Pen and brush are taken out of the device context before they are deleted.
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
    }
    if ((v->item_draw[VIEW_ITEM_WORKPLANE] || v->item_draw[VIEW_ITEM_GRID]) && s_draw.renderer.workplane != nullptr) {
        const uint16_t word = static_cast<uint16_t>(v->item_color[VIEW_ITEM_WORKPLANE]);
        // Bits 12 to 14 of the colour word travel as an argument of their own: 0x3005 passes 3.
        s_draw.renderer.workplane(ds, Device(ds, word), (word >> 12) & 7);
    }
    if (v->item_draw[VIEW_ITEM_CLIP_PLANES] && ds->group != nullptr && s_draw.renderer.planeSymbol != nullptr) {
        const uint16_t word = static_cast<uint16_t>(v->item_color[VIEW_ITEM_CLIP_PLANES]);
        for (int32_t i = 0; i < 6; i++) {
            if (!ds->group->planeOn[i]) continue;
            const double none[3] = {0, 0, 0};
            s_draw.renderer.planeSymbol(ds, ds->group->planePoint[i], ds->group->planeNormal[i], none, Device(ds, word),
                                        (word >> 12) & 7, true);
        }
    }
    return true;
}

// Draws what lies on top of the model: text, traces, post overlays, legends, titles and the
// border. False as soon as the text, trace or post overlay step reports false, and the later steps
// are then skipped.
bool View_DrawOverlays(HWND window, ViewDrawState* ds)
{
    ViewRecord* v = const_cast<ViewRecord*>(ds->view);
    const ViewRendererEntries& r = s_draw.renderer;
    if (v->item_draw[VIEW_ITEM_TEXT] && r.text != nullptr) {
        bool ok = true;
        if (ds->changesOnly) ok = View_ForEachChanged(ds, DBT_TEXT, SET_MAIN, r.text);
        else if (ds->groupShown) ok = View_ForEachInGroup(ds, GROUP_CATEGORY_TEXT, r.text);
        else ok = View_ForEachInSet(ds, DBT_TEXT, SET_MAIN, r.text);
        if (!ok) return false;
    }
    if (!IsXyView(v) && !ds->changesOnly) {
        const ViewPostHooks& post = s_draw.post;
        if (v->freebody_flags[0] != 0 && post.freebodyMarks != nullptr) post.freebodyMarks(ds);
        if (ds->traceData && r.traces != nullptr && !r.traces(ds)) return false;
        if (r.postOverlays != nullptr && !r.postOverlays(window, ds)) return false;
        if (v->item_draw[VIEW_ITEM_GRID] && r.snapGrid != nullptr) r.snapGrid(ds);
        const int32_t style = v->contour_style;
        const bool iso = style == CONTOUR_STYLE_ISOSURFACE;
        const bool cut = iso || style == CONTOUR_STYLE_SECTION_CUT;
        // Isosurfaces and section cuts count as contoured even when elements are not drawn, since
        // they make faces of their own.
        const bool contoured = style != CONTOUR_STYLE_NONE && (v->item_draw[VIEW_ITEM_ELEMENT] || cut);
        // A single isosurface gets neither the max/min markers nor the contour legend.
        const bool singleIso = iso && v->item_label_mode[VIEW_ITEM_ISOSURFACE] != 0;
        if (contoured && (style == CONTOUR_STYLE_CONTOUR || (iso && !singleIso)) &&
            v->item_label_mode[VIEW_ITEM_CONTOUR_STYLE] == VIEW_CONTOUR_LABELS_MAX_MIN && post.maxMinMarkers != nullptr)
            post.maxMinMarkers(ds);
        if (contoured && v->item_draw[VIEW_ITEM_CONTOUR_LEGEND] && !singleIso && post.contourLegend != nullptr)
            post.contourLegend(ds);
        if (v->item_draw[VIEW_ITEM_VIEW_LEGEND] && post.viewLegend != nullptr) post.viewLegend(ds);
        if (v->item_draw[VIEW_ITEM_POST_TITLES] &&
            (v->deform_style != DEFORM_STYLE_NONE || ds->traceData || style != CONTOUR_STYLE_NONE) &&
            post.titles != nullptr)
            post.titles(ds);
    }
    if (ds->deviceKind != 0 && List_Settings().drawBorder && ds->dc != 0) {
        // A frame one pixel inside the drawing rectangle, in black or white against the background.
        const uint32_t color =
            Resolve(ds, Color_ContrastBW(ds->deviceKind, ds->palette, static_cast<uint16_t>(v->background_color)));
        const int32_t u = ds->deviceScale;
        HPEN pen = CreatePen(PS_SOLID, 1, color);
        HGDIOBJ old = SelectObject(ds->dc, pen);
        // Polyline does not close a figure, so the first corner is repeated as the fifth point.
        const POINT frame[5] = {{ds->winLeft + u, ds->winTop + u},
                                {ds->winRight - u, ds->winTop + u},
                                {ds->winRight - u, ds->winBottom - u},
                                {ds->winLeft + u, ds->winBottom - u},
                                {ds->winLeft + u, ds->winTop + u}};
        Polyline(ds->dc, frame, 5);
        SelectObject(ds->dc, old);
        DeleteObject(pen);
    }
    // v is the caller's record, so the new style remains after the drawing. It is set after the
    // titles step, which still tests the former style.
    if (ds->traceData && v->item_color_mode[VIEW_ITEM_TRACE_STYLE] != 0) v->deform_style = DEFORM_STYLE_TRACE;
    // Comes last so that it lies over the finished picture, and just for a full drawing on the
    // screen.
    if (ds->deviceKind == 0 && !ds->changesOnly) View_DrawXorOverlay(ds);
    return true;
}

void View_SetKeyAbort(bool allow) { s_draw.keyAbortAllowed = allow; }
void View_SetAxesOnlyRequest(bool on) { s_draw.axesOnlyRequest = on; }

// Reports whether the user wants to stop. A flag once set stays set and is returned without
// another look at the queue; quickKind 2 is not interrupted.
bool View_PollAbort(uint8_t* abortFlag, int32_t quickKind)
{
    if (quickKind == 2) return false;
    if (*abortFlag) return true;
    MSG m;
    static const UINT kAlways[] = {WM_CHAR, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN, WM_RBUTTONDOWN};
    static const UINT kKeys[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_MOUSEWHEEL};
    // The messages are looked at but not removed, so the click or key that stops the drawing still
    // reaches its window afterwards.
    for (UINT msg : kAlways)
        if (Win_PeekMessage(&m, 0, msg, msg, PM_NOREMOVE)) *abortFlag = 1;
    if (s_draw.keyAbortAllowed)
        for (UINT msg : kKeys)
            if (Win_PeekMessage(&m, 0, msg, msg, PM_NOREMOVE)) *abortFlag = 1;
    return *abortFlag != 0;
}

// Polls into a flag of its own, so that input alone does not abort: abortFlag is set just when the
// user also answers yes. A flag that is already set is left set.
bool View_AskAbort(uint8_t* abortFlag, int32_t quickKind)
{
    uint8_t fresh = 0;
    if (View_PollAbort(&fresh, quickKind) && Msg_Ask(MB_YESNO, IDS_OK_TO_ABORT) == 1) *abortFlag = 1;
    return *abortFlag != 0;
}

void View_TextExtent(ViewDrawState* ds, const char* text, int32_t length, SIZE* out)
{
    *out = SIZE{0, 0};
    // For scaled devices the text is measured on the window with the unscaled measuring font, then
    // multiplied: 40 by 14 at scale 20 becomes 800 by 280.
    if (ds->deviceKind == 1 || ds->deviceKind == 3) {
        GetTextExtentPoint32(ds->windowDc, text, length, out);
        out->cx *= ds->deviceScale;
        out->cy *= ds->deviceScale;
        return;
    }
    GetTextExtentPoint32(ds->dc, text, length, out);
    // Some device contexts report a width without a height; twice the width of "0" then stands in,
    // so a 6 pixel digit gives 12.
    if (out->cy == 0 && out->cx > 0) {
        SIZE zero{0, 0};
        GetTextExtentPoint32(ds->dc, "0", 1, &zero);
        out->cy = 2 * zero.cx;
    }
}

// Makes the font for a code current and updates textHeight. Asking for the code already in use
// costs nothing, so callers can ask before each text.
void View_SelectFont(ViewDrawState* ds, int32_t fontCode)
{
    if (fontCode == ds->fontCode) return;
    // Codes wrap round at VIEW_FONT_CODES and negative ones become 0. Code 3 gives 11 + 3 = 14
    // pixels.
    const int32_t code = fontCode < 0 ? 0 : fontCode % VIEW_FONT_CODES;
    const int32_t pixels = VIEW_LABEL_FONT_BASE + code;
    HFONT oldDraw = ds->drawFont, oldMeasure = ds->measureFont;
    const bool scaled = ds->deviceKind == 1 || ds->deviceKind == 3;
    // A negative height asks GDI for the height of the characters without the internal leading.
    // Code 3 at scale 20 asks for -280.
    ds->drawFont = CreateFont(-pixels * (scaled ? ds->deviceScale : 1), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                              0, VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
    if (ds->drawFont != 0) SelectObject(ds->dc, ds->drawFont);
    ds->measureFont = 0;
    if (scaled && ds->windowDc != 0) {
        ds->measureFont = CreateFont(-pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                     VARIABLE_PITCH | FF_SWISS, "DejaVu Sans");
        if (ds->measureFont != 0) SelectObject(ds->windowDc, ds->measureFont);
    }
    // The former fonts are deleted after the new ones have been selected, when the device contexts
    // no longer hold them.
    if (oldDraw != 0) DeleteObject(oldDraw);
    if (oldMeasure != 0) DeleteObject(oldMeasure);
    ds->fontCode = fontCode;
    SIZE zero;
    View_TextExtent(ds, "0", 1, &zero);
    ds->textHeight = zero.cy;
}

// Draws one line of text placed around x, y. Alignment 0 centres, 1 starts at the point and 2 ends
// there, horizontally and vertically alike. False means that nothing was drawn.
bool View_DrawText(ViewDrawState* ds, const char* text, int32_t x, int32_t y, uint32_t entityColor, uint32_t labelColor,
                   int32_t fontCode, int32_t alignH, int32_t alignV)
{
    // Tests the reference point and not the text box, so a label near the border can still run out
    // of the window.
    if (x < ds->winLeft || x > ds->winRight || y < ds->winTop || y > ds->winBottom) return false;
    View_SelectFont(ds, fontCode);
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    SIZE size;
    View_TextExtent(ds, text, length, &size);
    // The device context aligns at the top left, so the shift is made by hand: for a 40 pixel text
    // at x = 100 it starts at 80, 100 or 60 for alignment 0, 1 or 2.
    if (alignH == 0) x -= size.cx / 2;
    if (alignH == 2) x -= size.cx;
    if (alignV == 0) y -= size.cy / 2;
    if (alignV == 2) y -= size.cy;
    // The mode combines two choices: 2 and 3 put the background colour behind the text, 1 and 3
    // use the entity's colour instead of the label's.
    const int32_t mode = ds->view->item_color_mode[VIEW_ITEM_LABELS];
    HDC dc = ds->dc;
    if (mode == 2 || mode == 3) {
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, Resolve(ds, Device(ds, static_cast<uint16_t>(ds->view->background_color))));
    } else {
        SetBkMode(dc, TRANSPARENT);
    }
    SetTextColor(dc, Resolve(ds, (mode == 1 || mode == 3) ? entityColor : labelColor));
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOut(dc, x, y, text, length);
    // The rest of the drawing expects the transparent mode that View_SetupDrawState selected.
    SetBkMode(dc, TRANSPARENT);
    return true;
}

// Draws an id, with its prefix letter when the labels item is on. A negative id leaves the number
// out, and an entity colour of COLOR_NONE falls back to the label colour.
void View_DrawIdLabel(ViewDrawState* ds, char prefix, int32_t id, int32_t x, int32_t y, uint16_t labelWord,
                      uint16_t entityWord, int32_t fontCode, int32_t alignH, int32_t alignV)
{
    char text[32];
    int32_t n = 0;
    if (ds->view->item_draw[VIEW_ITEM_LABELS] && prefix != 0) text[n++] = prefix;
    text[n] = '\0';
    if (id >= 0) std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%d", id);
    const uint16_t entity = entityWord == COLOR_NONE ? labelWord : entityWord;
    View_DrawText(ds, text, x, y, Device(ds, entity), Device(ds, labelWord), fontCode, alignH, alignV);
}

namespace {

// Writes the value without blanks at either end, since padding would shift a centred or
// right-aligned label. At most 30 characters are kept, which fits the 40 byte buffers of the
// callers.
void FormatValue(double value, int32_t width, int32_t digits, char* out, size_t size)
{
    const char* s = Txt_FormatRealFirst(value, width, digits, true);
    while (*s == ' ') s++;
    std::snprintf(out, size, "%.30s", s);
    size_t n = std::strlen(out);
    while (n > 0 && out[n - 1] == ' ') out[--n] = '\0';
}

}  // namespace

// The box that View_DrawValueLabel would cover. Formatting, font and alignment have to stay in
// step with View_DrawText, or the box no longer fits the label. It selects the font in ds and does
// not test the window limits.
RECT View_ValueLabelBox(ViewDrawState* ds, double value, int32_t width, int32_t digits, int32_t x, int32_t y,
                        int32_t fontCode, int32_t alignH, int32_t alignV)
{
    char text[40];
    FormatValue(value, width, digits, text, sizeof text);
    View_SelectFont(ds, fontCode);
    SIZE size;
    View_TextExtent(ds, text, static_cast<int32_t>(std::strlen(text)), &size);
    if (alignH == 0) x -= size.cx / 2;
    if (alignH == 2) x -= size.cx;
    if (alignV == 0) y -= size.cy / 2;
    if (alignV == 2) y -= size.cy;
    return RECT{x, y, x + size.cx, y + size.cy};
}

void View_DrawValueLabel(ViewDrawState* ds, double value, int32_t width, int32_t digits, int32_t x, int32_t y,
                         uint16_t labelWord, uint16_t entityWord, int32_t fontCode, int32_t alignH, int32_t alignV)
{
    char text[40];
    FormatValue(value, width, digits, text, sizeof text);
    const uint16_t entity = entityWord == COLOR_NONE ? labelWord : entityWord;
    View_DrawText(ds, text, x, y, Device(ds, entity), Device(ds, labelWord), fontCode, alignH, alignV);
}

void View_DrawValueIdLabel(ViewDrawState* ds, double value, int32_t id, int32_t width, int32_t digits, int32_t x,
                           int32_t y, uint16_t labelWord, uint16_t entityWord, int32_t fontCode, int32_t alignH,
                           int32_t alignV)
{
    if (id == 0) {
        View_DrawValueLabel(ds, value, width, digits, x, y, labelWord, entityWord, fontCode, alignH, alignV);
        return;
    }
    char value_text[40], text[64];
    FormatValue(value, width, digits, value_text, sizeof value_text);
    // At most 30 characters of value, two brackets and 11 for the id make 43, so 64 bytes are
    // enough.
    std::snprintf(text, sizeof text, "%s(%d)", value_text, id);
    const uint16_t entity = entityWord == COLOR_NONE ? labelWord : entityWord;
    View_DrawText(ds, text, x, y, Device(ds, entity), Device(ds, labelWord), fontCode, alignH, alignV);
}

// The smallest screen rectangle around the client areas of the open windows; all zeros when none
// can be measured. Windows at (100,100)-(500,400) and (300,50)-(700,350) give (100,50)-(700,400).
void View_ModelWindowsRect(RECT* out)
{
    *out = RECT{0, 0, 0, 0};
    bool any = false;
    for (int32_t slot = 0; slot < View_WindowCount(); slot++) {
        HWND h = View_WindowOfSlot(slot);
        RECT rc;
        if (h == 0 || !Win_GetClientRect(h, &rc)) continue;
        POINT a{rc.left, rc.top}, b{rc.right, rc.bottom};
        Win_ClientToScreen(h, &a);
        Win_ClientToScreen(h, &b);
        // The first rectangle replaces the zeros; merging with them would stretch the result to
        // the screen origin.
        if (!any) {
            *out = RECT{a.x, a.y, b.x, b.y};
            any = true;
            continue;
        }
        out->left = std::min(out->left, a.x);
        out->top = std::min(out->top, a.y);
        out->right = std::max(out->right, b.x);
        out->bottom = std::max(out->bottom, b.y);
    }
}
