// Redraw, regenerate, paint and the entity walkers.
#include "views/view_redraw.h"
#include "views/pick_nearest.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/group_record.h"
#include "core/records/view_record.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "views/anim_store.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_passes.h"
#include "views/view_post_hooks.h"
#include "views/view_record_ops.h"
#include "views/view_gl_hooks.h"
#include "views/view_renderer.h"
#include "views/xy_draw.h"
#include "views/view_windows.h"

namespace {

// Counts entities handed to the callback. A smaller value ends an aborted drawing sooner but costs
// more polls.
constexpr int32_t VIEW_POLL_EVERY = 200;

// A window handle of 0 marks an unused entry.
struct PaintEntry {
    HWND window;
    int32_t state;
};

struct RedrawState {
    PaintEntry paint[VIEW_MAX_WINDOWS];
    bool bringToFront = false;
};
RedrawState s_redraw;

// Finds the window's entry and remembers the first unused one in the same pass. The unused entry
// is taken only after the whole table was searched, so a window never gets two entries. Returns
// nullptr when the window has none and make is false or the table is full.
PaintEntry* PaintOf(HWND window, bool make)
{
    PaintEntry* free = nullptr;
    for (PaintEntry& e : s_redraw.paint) {
        if (e.window == window) return &e;
        if (e.window == 0 && free == nullptr) free = &e;
    }
    if (!make || free == nullptr) return nullptr;
    *free = PaintEntry{window, 0};
    return free;
}

void SetPaintState(HWND window, int32_t state)
{
    // With a full table the state is dropped; View_PaintState then reports 0 and the next paint
    // draws the window in full.
    if (PaintEntry* e = PaintOf(window, true)) e->state = state;
}

// Polls before the 201st entity and after every further 200; true when the walk must end.
bool PollDue(ViewDrawState* ds, int32_t done)
{
    // Between polls the flag is still read, so an abort raised elsewhere ends the walk at the next
    // entity.
    if (done == 0 || done % VIEW_POLL_EVERY != 0) return ds->abortFlag != 0;
    return View_PollAbort(&ds->abortFlag, ds->pollMode);
}

// Calls fn for open windows that are not iconic: every one of them, or just the one showing
// viewId. A view without a window gives a negative slot and fn is not called.
template <typename Fn> void ForEachWindow(int32_t viewId, bool allViews, Fn fn)
{
    if (allViews) {
        for (int32_t slot = 0; slot < View_WindowCount(); slot++) {
            HWND h = View_WindowOfSlot(slot);
            if (h != 0 && !Win_IsIconic(h)) fn(h);
        }
        return;
    }
    const int32_t slot = viewId == 0 ? 0 : View_SlotOfView(viewId);
    HWND h = View_WindowOfSlot(slot);
    if (slot >= 0 && h != 0 && !Win_IsIconic(h)) fn(h);
}

// Every style IsAnimated accepts is accepted here too; DEFORM_STYLE_DEFORM is the one that is
// deformed but stands still.
bool IsDeformed(int32_t style)
{
    return style == DEFORM_STYLE_DEFORM || style == DEFORM_STYLE_ANIMATE || style == DEFORM_STYLE_ANIMATE_MULTISET ||
           style == DEFORM_STYLE_TRACE;
}

bool IsAnimated(int32_t style)
{
    return style == DEFORM_STYLE_ANIMATE || style == DEFORM_STYLE_ANIMATE_MULTISET || style == DEFORM_STYLE_TRACE;
}

// A rendered view draws through OpenGL: every model style, Draw Model and Features only on a
// full paint (a quick one draws its changes through the GDI renderer).
bool DrawsThroughGl(const ViewRecord* v, bool changesOnly)
{
    const ViewRendererEntries& r = View_Renderer();
    const bool modelStyle = v->display_style >= VIEW_STYLE_DRAW_MODEL && v->display_style <= VIEW_STYLE_FREE_FACE;
    // The glView pointer is tested here, which is why RunRenderer may call it without a test of
    // its own.
    return modelStyle && v->render_mode != 0 && r.glView != nullptr && View_GlDrawsViews() &&
           (v->display_style > VIEW_STYLE_FEATURES || !changesOnly);
}

// The adjustments of a full drawing of a model view for its pass; gives the pass to draw.
int32_t AdjustForPass(ViewRecord* v, int32_t viewId, int32_t pass)
{
    // Pass codes: -1 is a drawing not yet split, 2 then 3 are the two eyes, 0 then 1 the
    // undeformed underlay and the model. A first pass is chosen only from -1, so the second call,
    // with 3 or 1, keeps its pass. Stereo is tested first: a stereo view with an underlay already
    // has pass 2 below and does not start pass 0.
    if (v->item_draw[VIEW_ITEM_STEREO]) {
        if (pass == -1) pass = 2;
        if (viewId > 0) View_InvalidateCaches(viewId, false, true, false, false, false, false);
        View_ApplyStereoPass(v, pass);
    }
    if (IsAnimated(v->deform_style)) {
        // The frames of an animation are drawn once the frame store exists; until then the
        // window shows the first frame.
        if (viewId > 0) View_InvalidateCaches(viewId, false, true, true, false, true, true);
        if (v->skip_deformation) View_ApplySkipDeformation(v);
        // The two other animated styles take their number of frames from this count;
        // View_DrawWindow copies it into the record that sizes the frame store.
        if (v->deform_style != DEFORM_STYLE_ANIMATE) Anim_CountSetFrames(v);
        if (v->item_color_mode[VIEW_ITEM_ANIMATED_STYLE] == 1) View_ApplyAnimatedStyle(v);
    }
    // The OpenGL lists draw the undeformed underlay themselves; a separate pass would build the
    // lists without results, and the second pass would replay them.
    if (IsDeformed(v->deform_style) && v->item_draw[VIEW_ITEM_UNDEFORMED_MODEL] && !DrawsThroughGl(v, false)) {
        // Only the depth caches are dropped, on both passes, because the undeformed and the
        // deformed shape do not share depths.
        if (viewId > 0) View_InvalidateCaches(viewId, false, true, false, false, false, false);
        if (pass == -1) {
            pass = 0;
            View_ApplyUndeformedPass(v);
        }
    }
    if (v->contour_style == CONTOUR_STYLE_ISOSURFACE) View_AdjustForIsoSurface(v);
    if (v->contour_style == CONTOUR_STYLE_SECTION_CUT) View_AdjustForSectionCut(v);
    return pass;
}

// The renderer of the view's style; false ends the drawing.
bool RunRenderer(HWND window, ViewDrawState* ds)
{
    const ViewRendererEntries& r = View_Renderer();
    const ViewRecord* v = ds->view;
    const bool cut = v->contour_style == CONTOUR_STYLE_ISOSURFACE || v->contour_style == CONTOUR_STYLE_SECTION_CUT;
    // An entry that is not installed counts as success, so the background and overlays are still
    // drawn.
    auto call = [&](bool (*fn)(HWND, ViewDrawState*)) { return fn == nullptr || fn(window, ds); };
    if (DrawsThroughGl(v, ds->changesOnly != 0)) return r.glView(window, ds);
    switch (v->display_style) {
    case VIEW_STYLE_DRAW_MODEL:
    case VIEW_STYLE_FEATURES: return call(r.wireframe);
    case VIEW_STYLE_FREE_EDGE:
        if (!cut) {
            // Colour mode 2 puts the free edges on top of a complete wireframe. A wireframe that
            // returns false ends the drawing before the edges.
            if (v->item_color_mode[VIEW_ITEM_FREE_EDGE] == 2 && !call(r.wireframe)) return false;
            return call(r.freeEdge);
        }
        return call(r.hiddenLine);
    case VIEW_STYLE_QUICK_HIDDEN:
    case VIEW_STYLE_FULL_HIDDEN: return call(r.hiddenLine);
    case VIEW_STYLE_FREE_FACE: return call(r.freeFace);
    default: return View_DrawXyPlot(window, ds);  // the XY styles, on every device
    }
}

}  // namespace

// Looks up without making an entry, so asking about an unknown window uses no room in the table
// and gives 0.
int32_t View_PaintState(HWND window)
{
    const PaintEntry* e = PaintOf(window, false);
    return e != nullptr ? e->state : 0;
}

void View_SetPaintState(HWND window, int32_t state) { SetPaintState(window, state); }

void View_RedrawReset() { s_redraw = RedrawState{}; }

// Draws no model itself: it marks the windows as not drawn and invalidates them, and View_OnPaint
// does the drawing later. The change log is cleared even when no window is open, since a full
// drawing does not need it.
void View_Redraw(int32_t viewId, bool allViews, bool axesOnly)
{
    if (View_WindowCount() > 0) {
        if (axesOnly) View_SetAxesOnlyRequest(true);
        s_redraw.bringToFront = false;
        if (allViews) {
            for (int32_t slot = View_WindowCount() - 1; slot >= 0; slot--) {
                HWND h = View_WindowOfSlot(slot);
                if (h == 0 || Win_IsIconic(h)) continue;
                ViewRecord v;
                int32_t key = View_IdOfSlot(slot);
                // One transparent view is enough, because the loop below blanks all windows; the
                // search then stops. Views that cannot be read are passed over.
                if (!Db_Read(key, &v) || v.background_solid != 0) continue;
                // A transparent background shows what lies behind: blank every window first.
                s_redraw.bringToFront = true;
                for (int32_t k = 0; k < View_WindowCount(); k++) {
                    HWND w = View_WindowOfSlot(k);
                    if (w == 0 || Win_IsIconic(w)) continue;
                    if (HDC dc = View_WindowDC(w)) PatBlt(dc, 0, 0, 32767, 32767, BLACKNESS);
                }
                break;
            }
        }
        ForEachWindow(viewId, allViews, [](HWND h) {
            // The state must go to 0, otherwise View_OnPaint would take the stored picture as
            // current and merely validate the window.
            SetPaintState(h, 0);
            Win_InvalidateRect(h, nullptr, false);
        });
    }
    Db_ClearChangeLog();
}

void View_Regenerate(int32_t viewId, bool allViews, bool model, bool depth, bool post, bool free, bool sectionCut,
                     bool gl)
{
    ForEachWindow(viewId, allViews, [&](HWND h) {
        const int32_t slot = View_SlotOfWindow(h);
        View_InvalidateCaches(View_IdOfSlot(slot), model, depth, post, free, sectionCut, gl);
    });
    if (ModelHeader* header = Db_Header()) {
        // A one-shot request: it marks the extents box out of date and is cleared at once. The
        // next View_DrawWindow recomputes the box.
        if (header->settings4528[5] != 0) {
            header->extentsStale = 1;
            header->settings4528[5] = 0;
        }
    }
    View_Redraw(viewId, allViews, false);
    Db_ClearChangeLog();
}

void View_PaintNow(int32_t viewId, bool allViews, int32_t quickKind)
{
    ForEachWindow(viewId, allViews, [&](HWND h) {
        RECT update;
        const int32_t state = View_PaintState(h);
        // A window whose picture is stored needs no full paint, so its pending update is dropped
        // before the changes are drawn. In state 0 the update stays pending, and the full paint
        // still follows the quick one.
        if (Win_GetUpdateRect(h, &update) && (state == 1 || state == 17)) View_PaintAnimated(h);
        View_DrawWindow(h, 0, 0, 0, true, quickKind);
    });
    // Cleared only after the last window, as each window draws from the same log.
    Db_ClearChangeLog();
}

void View_ClearChangesAndRedraw(int32_t viewId, bool allViews, bool axesOnly)
{
    Db_ClearChangeLog();
    View_Redraw(viewId, allViews, axesOnly);
}

void View_OnPaint(HWND window)
{
    const int32_t state = View_PaintState(window);
    if (state == 1 || state == 17) {
        View_PaintAnimated(window);
        return;
    }
    View_DrawWindow(window, 0, 0, 0, false, 0);
}

void View_PaintAnimated(HWND window)
{
    // The window's picture lives in its own device context: nothing to copy back.
    Win_ValidateRect(window, nullptr);
}

void View_DrawWindow(HWND window, HDC metafileDc, HDC printerDc, HGDIOBJ palette, bool quick, int32_t quickKind)
{
    (void)palette;
    // Device kinds: 0 screen, 1 or 3 metafile, 2 printer. For a metafile, quick only selects kind
    // 3 and is then switched off, so the whole picture is drawn.
    int32_t deviceKind = 0;
    HDC dc = 0;
    bool store = false;
    if (metafileDc != 0) {
        deviceKind = quick ? 3 : 1;
        quick = false;
        dc = metafileDc;
    } else if (printerDc != 0) {
        deviceKind = 2;
        dc = printerDc;
    } else {
        dc = View_WindowDC(window);
        store = quickKind != 2;
    }
    const bool printed = deviceKind == 1 || deviceKind == 2;
    if (deviceKind == 0 && !quick) Pick_ForgetMarkers(window);  // drawn over by the whole picture
    const int32_t slot = View_SlotOfWindow(window);
    if (slot < 0 || dc == 0) {
        // Without validation the system would keep sending paint messages for a window that cannot
        // be drawn.
        Win_ValidateRect(window, nullptr);
        return;
    }
    // Keys may abort the drawing only if Shift, Ctrl and Alt are all up when it starts; 0x8000 is
    // the key-down bit. Key abort is switched on again at the end.
    const bool keys = !(Win_GetKeyState(VK_SHIFT) & 0x8000) && !(Win_GetKeyState(VK_CONTROL) & 0x8000) &&
                      !(Win_GetKeyState(VK_MENU) & 0x8000);
    if (quickKind != 2) View_SetKeyAbort(keys);
    RECT rc{0, 0, 0, 0};
    Win_GetClientRect(window, &rc);
    if (rc.right > rc.left && rc.bottom > rc.top) {
        const bool minimised = Win_IsIconic(window);
        // An animated view is drawn once per frame, each frame kept in the window's frame store.
        if (deviceKind == 0 && quickKind != 2) Anim_FreeFrames(window);
        // Starts at 1 and is raised once frame 0 is complete. If the store reports 12 frames, the
        // loop goes on with frames 1 to 11.
        int32_t frames = 1;
        bool animate = false;
        ViewRecord animView;
        int32_t pass = -1;
        for (int32_t frame = 0; frame < frames; frame++) {
            pass = -1;
            bool completed = false;
            // Runs once for a plain view and twice for a split one: pass 2 becomes 3, pass 0
            // becomes 1, and neither 3 nor 1 asks for another round.
            for (bool again = true; again;) {
                again = false;
                // Read afresh for each pass and frame, because the adjustments below change the
                // copy and must not pile up.
                ViewRecord record;
                int32_t viewId = View_IdOfSlot(slot);
                int32_t key = viewId;
                if (viewId <= 0 || !Db_Read(key, &record)) {
                    // A view that cannot be read is drawn with the defaults. Its id becomes 0,
                    // which keeps the cache calls below from running.
                    View_InitDefault(&record, 1);
                    viewId = 0;
                }
                const bool xy = record.display_style >= VIEW_STYLE_XY_VS_ID;
                if (xy) record.render_mode = 0;
                if (frame == 0) {
                    animate = deviceKind == 0 && !quick && !xy && !minimised && record.render_mode == 0 &&
                              IsAnimated(record.deform_style);
                    animView = record;
                }
                if (quick && xy) break;  // a quick paint of an XY plot draws nothing
                if (ModelHeader* h = Db_Header(); h != nullptr && h->extentsStale != 0) {
                    View_ComputeModelExtents();
                    // A quick paint turns into a full one here, since what is on screen was drawn
                    // with the old box.
                    quick = false;
                }
                if (quick && (quickKind == 1 || quickKind == 2)) {
                    View_ApplyShowOverride(&record, quickKind);
                } else if (!quick && !minimised && !xy) {
                    pass = AdjustForPass(&record, viewId, pass);
                    // The frame store takes as many frames as the multi-set count found.
                    if (frame == 0) animView.anim_frames = record.anim_frames;
                }
                // Comes after the overrides and pass adjustments, so that the values they set are
                // checked as well.
                View_ValidateSettings(&record, quick, false);
                ViewDrawState ds;
                View_SetupDrawState(window, dc, &ds, viewId, &record, deviceKind, quick, quickKind, pass);
                // A results view gets its display tables before the renderer reads them.
                const ViewPostHooks& post = View_PostHooks();
                const bool results = record.output_set > 0 &&
                                     (record.deform_style != DEFORM_STYLE_NONE ||
                                      record.contour_style != CONTOUR_STYLE_NONE || record.freebody_flags[0] != 0);
                // A failed preparation is turned into an abort, which skips background, renderer
                // and overlays; View_EndDraw still runs.
                if (!xy && results && post.prepare != nullptr && ds.abortFlag == 0 &&
                    !post.prepare(&ds, &record, frame) && ds.abortFlag == 0)
                    ds.abortFlag = 1;
                bool go = ds.abortFlag == 0 && View_DrawBackground(window, &ds);
                if (go) go = RunRenderer(window, &ds) && ds.abortFlag == 0;
                if (go && (pass == 2 || pass == 0)) {
                    // The left eye is followed by the right, the undeformed underlay by the model.
                    if (viewId > 0) View_InvalidateCaches(viewId, false, true, false, false, false, false);
                    pass = pass == 2 ? 3 : 1;
                    again = true;
                } else if (go) {
                    // Reached only in the last pass, so overlays are drawn once, on top of both
                    // pictures.
                    View_DrawOverlays(window, &ds);
                    completed = true;
                }
                View_EndDraw(window, &ds);
            }
            // A still view ends after one round; an aborted frame ends the animation.
            if (!animate || !completed) break;
            if (frame == 0) {
                // The store is made after frame 0 is drawn, because the frame count is known only
                // then. Without a store the window is blanked.
                if (!Anim_AllocFrames(window, dc, &animView, true)) {
                    PatBlt(dc, 0, 0, rc.right, rc.bottom, BLACKNESS);
                    break;
                }
                frames = static_cast<int32_t>(Anim_Store(window)->frame_count);
            }
            if (!Anim_StoreFrame(window, dc, frame)) break;
        }
        if (animate && Anim_Store(window) != nullptr) Anim_StartTimer(false);
        // After stereo the depth caches belong to a single eye and would be wrong for the next
        // drawing.
        if (pass >= 2 && View_IdOfSlot(slot) > 0)
            View_InvalidateCaches(View_IdOfSlot(slot), false, true, false, false, false, false);
        // Also set after an aborted drawing: later paint messages only validate the window until
        // View_Redraw puts the state back to 0.
        if (store && !quick && !minimised) SetPaintState(window, 1);
    }
    if (!printed && !quick && quickKind != 2) Win_ValidateRect(window, nullptr);
    View_SetKeyAbort(true);
    if (deviceKind == 0 && View_Renderer().afterPaint != nullptr) View_Renderer().afterPaint();
}

// False means that a callback returned false. An abort returns true, so callers must look at
// ds->abortFlag to tell it from a finished walk.
bool View_ForEachInSet(ViewDrawState* ds, int32_t type, int32_t set, ViewDrawCallback callback)
{
    int32_t done = 0;
    for (int32_t id : Db_Ids(type, set)) {
        if (PollDue(ds, done)) return true;
        if (!callback(ds, id, 0)) return false;
        done++;
    }
    return true;
}

bool View_ForEachChanged(ViewDrawState* ds, int32_t type, int32_t set, ViewDrawCallback callback)
{
    int32_t done = 0, cursor = 0;
    bool existed = false;
    for (int32_t id = Db_NextChange(type, set, &cursor, &existed); !Id_IsNone(id);
         id = Db_NextChange(type, set, &cursor, &existed)) {
        if (PollDue(ds, done)) return true;
        // Set before the callback, which can then tell an entity created since the log was cleared
        // from a changed one.
        ds->newEntity = existed ? 0 : 1;
        if (!callback(ds, id, 0)) return false;
        done++;
    }
    return true;
}

bool View_ForEachInGroup(ViewDrawState* ds, int32_t category, ViewDrawCallback callback)
{
    // No group, a category out of range or an empty list is a finished walk, not a failure.
    if (ds->group == nullptr || category < 0 || category >= GROUP_CATEGORIES) return true;
    const int32_t list = ds->group->listSet[category];
    if (list <= 0) return true;
    int32_t done = 0;
    for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); !Id_IsNone(id);
         id = IdList_Next(DBT_GROUP_LIST, list, id)) {
        if (PollDue(ds, done)) return true;
        // The callback's result is ignored: one entity that fails does not end the walk, unlike in
        // View_ForEachInSet.
        callback(ds, id, 0);
        done++;
    }
    return true;
}

bool View_ForEachFiltered(ViewDrawState* ds, int32_t type, int32_t set, ViewDrawFilter filter,
                          ViewDrawCallback callback)
{
    int32_t done = 0;
    for (int32_t id : Db_Ids(type, set)) {
        // Rejected entities are not counted, so the poll interval measures entities drawn, not
        // entities looked at.
        if (!filter(set, id, ds)) continue;
        if (PollDue(ds, done)) return true;
        callback(ds, id, 0);
        done++;
    }
    return true;
}
